/*
 * Keeps a running list of the area groups in a drawing and hands out copies of it. The watcher's
 * constructor registers with the AEC message manager and then collects what model space already
 * holds; objectAppended adds later arrivals. The drawing's room preferences hold the watcher:
 * ensureAreaGroupWatcher puts it there, deleteAreaGroupWatcher takes it away, and
 * ZUB_GetAllAreaGroups reads it in between.
 */
#include "KavrinNewObjectMsg.h"

#include "AcDbBlockTable.h"
#include "AcDbObjectPointer.h"
#include "AecDbZone.h"
#include "PDB_Error.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesUIDetail.h"

namespace {

constexpr const wchar_t* kSource = L"KavrinCmd";

// The drawing's room preferences open for read; nothing held when they cannot be read.
AcDbObjectPointer<QuorvelSpacePrefs> preferencesOf(AcDbDatabase* db) {
    AcDbObjectPointer<QuorvelSpacePrefs> prefs;
    QuorvelSpacePrefs* opened = nullptr;
    // acquire hands the already open object to the smart pointer, which closes it when it goes out
    // of scope.
    if (QuorvelSpacePrefs::openForRead(opened, db) && opened != nullptr) prefs.acquire(opened);
    return prefs;
}

}  // namespace

KavrinNewObjectMsg::KavrinNewObjectMsg(AcRxClass* cls, AcDbDatabase* db) : m_pDb(db), m_pClass(cls) {
    if (AecMsgManager* manager = AecMsgManager::forDatabase(db))
        if (manager->addObjectAppended(cls, this) == Acad::eOk) m_registered = 1;
}

KavrinNewObjectMsg::~KavrinNewObjectMsg() {
    // The manager is looked up again through m_pDb, so the watcher has to be deleted while its
    // database still exists.
    if (m_registered)
        if (AecMsgManager* manager = AecMsgManager::forDatabase(m_pDb)) manager->removeObjectAppended(m_pClass, this);
    m_pDb = nullptr;
    m_ids.setLogicalLength(0);
}

CWatchNewAecDbAreaGroup::CWatchNewAecDbAreaGroup(AcDbDatabase* db) : KavrinNewObjectMsg(AecDbZone::desc(), db) {
    if (db != nullptr)
        m_ids = zubspaces::modelSpaceEntities(db, [](const AcDbEntity& e) { return e.isKindOf(AecDbZone::desc()); });
}

void CWatchNewAecDbAreaGroup::objectAppended(AcDbObject* object) {
    if (object == nullptr) return;
    const AcDbObjectId id = object->objectId();
    if (!id.isNull() && !m_ids.contains(id)) m_ids.append(id);
}

void ensureAreaGroupWatcher(AcDbDatabase* pDb) {
    const AcDbObjectPointer<QuorvelSpacePrefs> prefs = preferencesOf(pDb);
    if (prefs.object() == nullptr) return;
    if (prefs->getMsgNewAecDbAreaGroup() == nullptr)
        prefs->setMsgNewAecDbAreaGroup(new CWatchNewAecDbAreaGroup(prefs->database()));
}

void deleteAreaGroupWatcher(AcDbDatabase* pDb) {
    const AcDbObjectPointer<QuorvelSpacePrefs> prefs = preferencesOf(pDb);
    if (prefs.object() == nullptr) return;
    // The watcher's destructor unregisters it; clearing the pointer afterwards lets
    // ensureAreaGroupWatcher make a new one.
    delete prefs->getMsgNewAecDbAreaGroup();
    prefs->setMsgNewAecDbAreaGroup(nullptr);
}

AcDbObjectIdArray* ZUB_GetAllAreaGroups(AcDbDatabase* pDb) {
    const AcDbObjectPointer<QuorvelSpacePrefs> prefs = preferencesOf(pDb);
    if (prefs.object() == nullptr) return nullptr;
    const CWatchNewAecDbAreaGroup* watcher = prefs->getMsgNewAecDbAreaGroup();
    // A drawing with a watcher but no area groups gives an empty array, not null.
    return watcher != nullptr ? new AcDbObjectIdArray(watcher->ids()) : nullptr;
}

AcDbBlockTableRecordIterator* ZUB_GetBlockTableIter(AcDbBlockTableRecord* record) {
    if (record == nullptr) {
        ZubInternalError(0, kSource, 994);
        return nullptr;
    }
    AcDbBlockTableRecordIterator* it = nullptr;
    if (record->newIterator(it, true, true) != Acad::eOk || it == nullptr) {
        ZubInternalError(0, kSource, 982);
        return nullptr;
    }
    return it;
}
