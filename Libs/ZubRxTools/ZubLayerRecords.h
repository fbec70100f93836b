// Layer records of a drawing: opening a layer by id, its colour, visibility and lock state, the
// visible layers, adding a record, and the translation between layer names and ids.
//
// Results are 1 for success and 0 for failure; every failed step is reported once through the
// internal-error log (ZubInternalError), host statuses of refused write upgrades as "es=%X".
// Records are opened and closed inside each call; only openLayer hands its open record out.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "adesk.h"
#include "dbmain.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbDatabase;
class AcDbLayerTableRecord;
class CString;

// Opens the layer `id` in `mode` (erased records too when `openErased` is not 0). The pointer
// is set to null first. A null id gives 0 without a report; an object that cannot be opened or
// is no layer record is reported and gives 0. On 1 the caller closes the record.
DORVAN18_EXPORT int openLayer(AcDbLayerTableRecord*& layer, AcDbObjectId id, AcDb::OpenMode mode,
                              int openErased);

// The colour index of the layer; 256 (reported) when the layer cannot be opened.
DORVAN18_EXPORT Adesk::UInt16 getColorFromLayer(AcDbObjectId id);

// kInvisible for a layer that is off or frozen, else kVisible. A null id or a layer that cannot
// be opened gives 0 and leaves `visibility` alone.
DORVAN18_EXPORT int getlayerVisibility(AcDbObjectId id, AcDb::Visibility& visibility);

// Lock or unlock the layer; `previousState` receives the lock state before the call (1 locked).
// 1 whenever the layer could be opened (a refused write upgrade is reported and leaves the layer
// as it was); a null id or a layer that cannot be opened gives 0 and leaves `previousState`.
DORVAN18_EXPORT int lockLayer(AcDbObjectId id, int& previousState);
DORVAN18_EXPORT int unlockLayer(AcDbObjectId id, int& previousState);
// Reads the lock state only.
int isLayerLocked(AcDbObjectId id, int& state);

// Appends the ids of the layers that are neither off nor frozen (erased records skipped) of
// `database` (null: the current one). With `maxCount` above 0 the walk stops at that many with 1;
// a walk that ends before reaching it gives 0. Without a maximum the result is 1. The array is
// appended to, never cleared.
int getVisibleLayerIds(AcDbObjectIdArray& ids, int maxCount, AcDbDatabase* database);

// Adds the layer `name` with `color` and the line type `linetypeId` (null: "CONTINUOUS" of that
// database) to `database` (null: the current one); `id` receives the new layer's id (null on
// failure). 1 or 0.
int addLayerRecord(const ACHAR* name, AcDbObjectId& id, Adesk::UInt16 color, AcDbObjectId linetypeId,
                   AcDbDatabase* database);

// Makes sure the layer `name` exists in the working drawing, with `makeCurrent` not 0 also making
// it current; RTNORM or RTERROR. The layer maker of the product is test_layer, which gives a new
// layer the colour and line type of the project's layer definitions; it stands above this
// library, so the frame hands it over at start-up.
using ZubLayerMaker = int (*)(const ACHAR* name, int makeCurrent);
// Tells the layer lookup which function makes missing layers; null forgets it.
DORVAN18_EXPORT void SetLayerMaker(ZubLayerMaker makeLayer);

// The id of the layer `name` in `database` (null: the current one); 1 when found. A missing
// layer is created when `create` is not 0: through the AEC layer keys first when the tool-set
// product has registered itself, then with the layer maker handed over (none handed over is
// reported as a failure to make it); the layer is made in `database` itself, whichever drawing is
// current. 0 with a null id when the layer is neither found nor made.
DORVAN18_EXPORT int ZUB_GetLayerIdFromLayerName(AcDbObjectId& id, const ACHAR* name, const int& create,
                                                AcDbDatabase* database = nullptr);

// The name of the layer `id`; "0" with 1 for a null id. A record that cannot be opened is
// reported and gives 0 with the name "0".
DORVAN18_EXPORT int ZUB_GetLayerNameFromLayerId(CString& name, AcDbObjectId id);

// Removes the blanks (code 32) at both ends in place; null for null.
ACHAR* trimBlanks(ACHAR* text);
