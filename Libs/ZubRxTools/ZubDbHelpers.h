// Small helpers over the host's object database: the working database, appending an entity to
// model space, transient reactors, sending a command string to the host and closing an object
// however often it is open.
#pragma once

#include "AcDbObjectId.h"
#include "adesk.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbDatabase;
class AcDbEntity;
class AcDbObject;
class AcDbObjectReactor;

// The host's working database; null when there is none.
DORVAN18_EXPORT AcDbDatabase* ZUB_getPointerToCurrentDatabase();

// Appends the new entity `pEnt` to the model space of `pDb` (null: the working database).
// 1 with its id in `id`: the entity is then in the database and still open for write, and the
// caller closes it. 0 (reported) when a step fails: a new entity is then deleted and `id` is
// null. An entity that is in a database already is refused and left alone (never deleted).
DORVAN18_EXPORT int InDenModelSpace(AcDbObjectId& id, AcDbEntity* pEnt, AcDbDatabase* pDb = nullptr);

// Adds the transient reactor to the open object unless its reactor list holds it already;
// removes it only when the list holds it. Null arguments do nothing.
DORVAN18_EXPORT void ZubAddReactor(AcDbObject* pObj, AcDbObjectReactor* pReactor);
DORVAN18_EXPORT void ZubRemoveReactor(AcDbObject* pObj, AcDbObjectReactor* pReactor);

// Hands the text to the document manager as typed input of the current document (activating
// it, echoing the text). Always 1; without a current document or text nothing is sent.
DORVAN18_EXPORT int ZUB_SendCommandToAutoCAD(const ACHAR* command);

// Closes the object of `id` (erased ones included) however often it is open for read: when a
// write open is refused because readers hold it, every read open is closed. An object that can
// be opened for write is opened and closed once; a null id and any other refusal do nothing.
DORVAN18_EXPORT void ZUB_doReallyCloseObject(AcDbObjectId id);
