// Watchers of new objects: a message object that the AEC framework tells of every new object of
// one class appended to one drawing. CWatchNewAecDbAreaGroup collects the area groups (AEC
// zones) of a drawing: those found when it is made and every one appended afterwards, each once.
// One watcher per drawing lives in the drawing's room settings from the drawing's set-up to its
// clean-up.
//
// ZUB_GetAllAreaGroups and ZUB_GetBlockTableIter are looked up by name by the spaces object
// enabler while Kavrax is attached.
#pragma once

#include "AcDbArrays.h"
#include "AecMsgManager.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbBlockTableRecord;
class AcDbBlockTableRecordIterator;
class AcRxClass;

class KAVRAX_EXPORT KavrinNewObjectMsg : public AecMsgObject {
public:
    KavrinNewObjectMsg(AcRxClass* cls, AcDbDatabase* db);
    ~KavrinNewObjectMsg() override;
    KavrinNewObjectMsg(const KavrinNewObjectMsg&) = delete;
    KavrinNewObjectMsg& operator=(const KavrinNewObjectMsg&) = delete;

    void objectAppended(AcDbObject* object) override = 0;

    const AcDbObjectIdArray& ids() const { return m_ids; }
    int isRegistered() const { return m_registered; }

protected:
    AcDbDatabase* m_pDb;  // not owned
    AcDbObjectIdArray m_ids;
    int m_registered = 0;
    AcRxClass* m_pClass;  // not owned
};

class KAVRAX_EXPORT CWatchNewAecDbAreaGroup : public KavrinNewObjectMsg {
public:
    explicit CWatchNewAecDbAreaGroup(AcDbDatabase* db);
    void objectAppended(AcDbObject* object) override;
};

// The drawing's watcher, made and kept in its room settings when they hold none; and its
// clean-up, which unregisters and deletes it.
KAVRAX_EXPORT void ensureAreaGroupWatcher(AcDbDatabase* pDb);
KAVRAX_EXPORT void deleteAreaGroupWatcher(AcDbDatabase* pDb);

// A copy of the area groups the drawing's watcher knows (the caller deletes it); null for a
// drawing without room settings or without watcher.
extern "C" KAVRAX_EXPORT AcDbObjectIdArray* ZUB_GetAllAreaGroups(AcDbDatabase* pDb);
// A new iterator over the record's entities from the start, skipping erased ones (the caller
// deletes it); null (reported) for a null record or when none can be made.
extern "C" KAVRAX_EXPORT AcDbBlockTableRecordIterator* ZUB_GetBlockTableIter(AcDbBlockTableRecord* record);
