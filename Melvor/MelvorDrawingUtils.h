// Small operations on a drawing that the retail commands share: a layer made sure of with a
// colour, a text style looked up, an entity moved to the bottom of the draw order, the named
// group of an entity found and dissolved, and the border polylines on a layer collected. Each
// opens what it needs and closes it again; none shows a message.
#pragma once

#include <functional>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;

// The id of the layer, made with the colour when missing (an empty linetype name: layer "0"'s
// linetype) or given the colour when it has another; its linetype stays. With makeCurrent it is
// thawed, unlocked, switched on and made the current layer. Null database: the working one. The
// null id for an empty name or a layer table that cannot be had.
MELVOR_EXPORT AcDbObjectId ensureLayer(const wchar_t* name, int colour, const wchar_t* linetype, bool makeCurrent,
                                       AcDbDatabase* database = nullptr);
// The text style of that name; the null id when it is missing or the table cannot be opened.
MELVOR_EXPORT AcDbObjectId getTextStyleId(AcDbDatabase* database, const wchar_t* styleName);
// Puts the entity at the bottom of the draw order of model space (its table made when missing).
MELVOR_EXPORT void moveEntityToBottom(AcDbObjectId entityId, AcDbDatabase* database = nullptr);
// True, with its id, for the first entry of the group dictionary of the entity's drawing, in
// dictionary order, that `matches` (key, group id) accepts; false when the entity or the
// dictionary cannot be opened.
MELVOR_EXPORT bool findGroupOf(AcDbObjectId entityId, const std::function<bool(const wchar_t*, AcDbObjectId)>& matches,
                               AcDbObjectId& groupId);
// True, with its id, for the first group of the entity's drawing, in dictionary order, that holds it.
MELVOR_EXPORT bool findGroupOfEntity(AcDbObjectId entityId, AcDbObjectId& groupId);
// Dissolves the group: each of its entities not yet in ids is appended, the group is erased and
// removed from the group dictionary. Nothing changes when either cannot be opened.
MELVOR_EXPORT void explodeGroup(AcDbObjectId groupId, AcDbObjectIdArray& ids);
// Appends the lightweight polylines of model space on the layer; the length of ids afterwards,
// 0 when model space cannot be opened.
MELVOR_EXPORT int collectPolylinesOnLayer(AcDbDatabase* database, AcDbObjectId layerId, AcDbObjectIdArray& ids);
