// The static access to the room settings of a drawing: members, registries, the update queue,
// the room-number counter and the values that live while the drawing is open.
#include <cwchar>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDrawingSetup.h"
#include "PDB_Error.h"
#include "QuorvelReactors.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGrossArea.h"
#include "ZubCollectionCache.h"
#include "ZubDbHelpers.h"
#include "detail/ZubCheck.h"

namespace {

// One flag for the whole process, not one per drawing: apart from setExtraUpdate, it tells how the
// latest opening in openSettings that got as far as the class check ended, whichever drawing that
// was for.
int g_extraUpdate = 0;
// Built on first use and shared by all drawings of the process; getCurDwgPath and setCurDwgPath
// are its readers and writers here.
CString& currentDrawingPath() {
    static CString path;
    return path;
}

// ---- opening -------------------------------------------------------------------------------------

int openSettings(QuorvelSpacePrefs*& pObj, AcDbDatabase* pDb, bool forWrite) {
    // Cleared before anything can fail, so that a caller who ignores the result finds null and not
    // a stale pointer.
    pObj = nullptr;
    AcDbObjectId id;
    // The dictionary is searched by name only when the cache has no id for this drawing. The id is
    // kept before the object is opened, so the class check below has to run on every call, for
    // cached ids too.
    if (!ZubCollectionCache::find(ZubCollectionCache::kRoomSettings, pDb, id)) {
        if (ArchCPreferences::getIdFromPrefName(id, QuorvelSpacePrefs::kEntryName, pDb) == 0) return 0;
        ZubCollectionCache::keep(ZubCollectionCache::kRoomSettings, pDb, id);
    }
    // Opening also fails when the object is already open in a conflicting mode, for example for
    // write further up the call chain. Getters then give their default and setters do nothing,
    // just as if the drawing had no settings.
    AcDbObjectPointer<AcDbObject> obj(id, forWrite ? AcDb::kForWrite : AcDb::kForRead);
    if (obj.openStatus() != Acad::eOk) return 0;
    if (QuorvelSpacePrefs::cast(obj) == nullptr) {
        // "RAUMPREFS" of another class: older settings that the spaces application may convert.
        if (!forWrite && ArchCPreferences::cast(obj) != nullptr) g_extraUpdate = 1;
        return 0;
    }
    // Opening the right class in either mode withdraws an earlier request for conversion.
    g_extraUpdate = 0;
    AcDbObject* opened = nullptr;
    // Releasing takes the object out of the holder without closing it. On a result of 1 it is
    // therefore still open, and closing it falls to whoever receives pObj.
    obj.release(opened);
    pObj = QuorvelSpacePrefs::cast(opened);
    return 1;
}

// The settings object of `pDb` open in the mode, held; the holder is empty without one.
AcDbObjectPointer<QuorvelSpacePrefs> openHeld(AcDbDatabase* pDb, bool forWrite) {
    AcDbObjectPointer<QuorvelSpacePrefs> held;
    QuorvelSpacePrefs* prefs = nullptr;
    // The holder takes over the open object and closes it when it goes out of scope, which is what
    // pairs each successful opening here with a close.
    if (openSettings(prefs, pDb, forWrite) != 0) held.acquire(prefs);
    return held;
}

// Runs `read` on the settings object of `pDb` open for read; `fallback` without one.
template <class R, class Read>
R withRead(AcDbDatabase* pDb, R fallback, Read read) {
    // The holder outlives the call of `read`, and the result is built before the object is closed.
    // R is taken from `fallback` and returned by value, so arrays come back as copies that stay
    // valid after the close.
    const AcDbObjectPointer<QuorvelSpacePrefs> prefs = openHeld(pDb, false);
    return prefs != nullptr ? read(prefs.object()) : fallback;
}

// Runs `change` on the settings object of `pDb` open for write; nothing without one.
template <class Change>
void withWrite(AcDbDatabase* pDb, Change change) {
    // `change` runs while the object is open for write, so it must work through the pointer it is
    // given: opening the same settings again inside it would fail and quietly do nothing.
    const AcDbObjectPointer<QuorvelSpacePrefs> prefs = openHeld(pDb, true);
    if (prefs != nullptr) change(prefs.object());
}

}  // namespace

// On 1 the caller owns the opening and has to close pObj; on 0 pObj is null and there is nothing
// to close.
int QuorvelSpacePrefs::openForRead(QuorvelSpacePrefs*& pObj, AcDbDatabase* pDb) { return openSettings(pObj, pDb, false); }
int QuorvelSpacePrefs::openForWrite(QuorvelSpacePrefs*& pObj, AcDbDatabase* pDb) { return openSettings(pObj, pDb, true); }

AcDbObjectId QuorvelSpacePrefs::getObjectId(AcDbDatabase* pDb) {
    // The object is really opened to learn its id, so an entry of another class gives the null id
    // here.
    return withRead(pDb, AcDbObjectId(), [](QuorvelSpacePrefs* p) { return p->objectId(); });
}

int QuorvelSpacePrefs::needExtraUpdate() { return g_extraUpdate; }
void QuorvelSpacePrefs::setExtraUpdate(int flag) { g_extraUpdate = flag; }

// ---- members -------------------------------------------------------------------------------------

int QuorvelSpacePrefs::getIntMember(eIntMember index, AcDbDatabase* pDb) {
    // A result of 0 can be a stored 0 or a drawing without settings; callers that must tell them
    // apart have to open the object themselves.
    return withRead(pDb, 0, [&](QuorvelSpacePrefs* p) { return p->m_member.getIntMember(index); });
}
double QuorvelSpacePrefs::getDoubleMember(eDoubleMember index, AcDbDatabase* pDb) {
    return withRead(pDb, 0.0, [&](QuorvelSpacePrefs* p) { return p->m_member.getDoubleMember(index); });
}
CString QuorvelSpacePrefs::getCStringMember(eCStringMember index, AcDbDatabase* pDb) {
    return withRead(pDb, CString(), [&](QuorvelSpacePrefs* p) { return p->m_member.getCStringMember(index); });
}
AcDbObjectId QuorvelSpacePrefs::getObjectIdMember(eObjectIdMember index, AcDbDatabase* pDb) {
    return withRead(pDb, AcDbObjectId(), [&](QuorvelSpacePrefs* p) { return p->m_member.getObjectIdMember(index); });
}
AcDbIntArray QuorvelSpacePrefs::getIntArrayMember(eIntArrayMember index, AcDbDatabase* pDb) {
    return withRead(pDb, AcDbIntArray(), [&](QuorvelSpacePrefs* p) { return p->m_member.getIntArrayMember(index); });
}
AcGeDoubleArray QuorvelSpacePrefs::getDoubleArrayMember(eDoubleArrayMember index, AcDbDatabase* pDb) {
    return withRead(pDb, AcGeDoubleArray(),
                    [&](QuorvelSpacePrefs* p) { return p->m_member.getDoubleArrayMember(index); });
}
AcDbObjectIdArray QuorvelSpacePrefs::getObjectIdArrayMember(eObjectIdArrayMember index, AcDbDatabase* pDb) {
    return withRead(pDb, AcDbObjectIdArray(),
                    [&](QuorvelSpacePrefs* p) { return p->m_member.getObjectIdArrayMember(index); });
}
// Unlike the getters that return a value, this one reports an error when the settings cannot be
// opened and leaves `strings` as it was, so the result has to be checked before the array is used.
int QuorvelSpacePrefs::getCStringArrayMember(eCStringArrayMember index, CStringArray& strings, AcDbDatabase* pDb) {
    const AcDbObjectPointer<QuorvelSpacePrefs> prefs = openHeld(pDb, false);
    if (prefs == nullptr) {
        ZubInternalErrorText(0, __FILE__, __LINE__, L"Blocknamen-Array darf nicht leer sein!");
        return 0;
    }
    prefs->m_member.getCStringArrayMember(index, strings);
    return 1;
}

void QuorvelSpacePrefs::setIntMember(eIntMember index, int value, AcDbDatabase* pDb) {
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_member.setIntMember(index, value, 1); });
}
void QuorvelSpacePrefs::setDoubleMember(eDoubleMember index, double value, AcDbDatabase* pDb) {
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_member.setDoubleMember(index, value, 1); });
}
void QuorvelSpacePrefs::setCStringMember(eCStringMember index, const CString& value, AcDbDatabase* pDb) {
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_member.setCStringMember(index, value, 1); });
}
void QuorvelSpacePrefs::setObjectIdMember(eObjectIdMember index, const AcDbObjectId& value, AcDbDatabase* pDb) {
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_member.setObjectIdMember(index, value, 1); });
}
void QuorvelSpacePrefs::setIntArrayMember(eIntArrayMember index, const AcDbIntArray& value, AcDbDatabase* pDb) {
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_member.setIntArrayMember(index, value, 1); });
}
void QuorvelSpacePrefs::setDoubleArrayMember(eDoubleArrayMember index, const AcGeDoubleArray& value,
                                             AcDbDatabase* pDb) {
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_member.setDoubleArrayMember(index, value, 1); });
}
void QuorvelSpacePrefs::setObjectIdArrayMember(eObjectIdArrayMember index, const AcDbObjectIdArray& value,
                                               AcDbDatabase* pDb) {
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_member.setObjectIdArrayMember(index, value, 1); });
}
void QuorvelSpacePrefs::setCStringArrayMember(eCStringArrayMember index, const CStringArray& value,
                                              AcDbDatabase* pDb) {
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_member.setCStringArrayMember(index, value, 1); });
}

double QuorvelSpacePrefs::getdTolFindRooms(AcDbDatabase* pDb) { return getDoubleMember(kTolFindRooms, pDb); }
void QuorvelSpacePrefs::setdTolFindRooms(double tolerance, AcDbDatabase* pDb) {
    setDoubleMember(kTolFindRooms, tolerance, pDb);
}
int QuorvelSpacePrefs::getbAccessNeedUpdate(AcDbDatabase* pDb) { return getIntMember(kAccessNeedUpdate, pDb); }
void QuorvelSpacePrefs::setbAccessNeedUpdate(int flag, AcDbDatabase* pDb) { setIntMember(kAccessNeedUpdate, flag, pDb); }
int QuorvelSpacePrefs::getbInitStandardDone(AcDbDatabase* pDb) {
    return withRead(pDb, 0, [](QuorvelSpacePrefs* p) { return p->getbInitStandard(); });
}
int QuorvelSpacePrefs::setbInitStandardDone(int done, AcDbDatabase* pDb) {
    // Stays 0 when the settings cannot be opened for write; otherwise the object's own answer is
    // passed on.
    int result = 0;
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { result = p->setbInitStandard(done); });
    return result;
}

// ---- registries ------------------------------------------------------------------------------------

AcDbObjectIdArray QuorvelSpacePrefs::getIdArrayRoom(AcDbDatabase* pDb) {
    // The caller gets a copy: changes to it reach the drawing only through setIdArrayRoom. Code
    // that already holds the object open can use idArrayRoomDirect and spare the copy.
    return withRead(pDb, AcDbObjectIdArray(), [](QuorvelSpacePrefs* p) { return p->m_rooms; });
}
void QuorvelSpacePrefs::setIdArrayRoom(const AcDbObjectIdArray& ids, AcDbDatabase* pDb) {
    // Replaces the whole registry and does not append; to add one room, read the list, extend it
    // and set it again.
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_rooms = ids; });
}
AcDbObjectIdArray QuorvelSpacePrefs::getIdArrayHier(AcDbDatabase* pDb) {
    return withRead(pDb, AcDbObjectIdArray(), [](QuorvelSpacePrefs* p) { return p->m_hierarchies; });
}
void QuorvelSpacePrefs::setIdArrayHier(const AcDbObjectIdArray& ids, AcDbDatabase* pDb) {
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_hierarchies = ids; });
}

// ---- update queue ----------------------------------------------------------------------------------
// The queue changes at every edit of a room. Its changes reach the undo log as records of what
// changed (the length before an append with the reasons it widened, the head an update took off),
// so that an edit does not copy the whole settings object with its lists of every room.

namespace {

// These kinds share one Int16 with the member store's records, so a new kind needs a value that
// the store does not use: applyPartialUndo passes every value it does not know on to the store.
constexpr Adesk::Int16 kQueueAppended = 1;  // the member store's own records are 0
constexpr Adesk::Int16 kQueueHeadTaken = 2;

}  // namespace

void QuorvelSpacePrefs::assertMemberWriteEnabled(int autoUndo, int recordModified) {
    // Only the automatic undo copy is held back while the queue is stored; the modified mark still
    // goes through, so the change is saved with the drawing.
    assertWriteEnabled(autoUndo != 0 && !m_storingQueue, recordModified != 0);
}

AcDbDwgFiler* QuorvelSpacePrefs::beginQueueChange(Adesk::Int16 kind) {
    // Write access is asserted without an automatic undo copy, because the short record started
    // here takes its place. Callers need this call even when undo is off and null comes back.
    assertWriteEnabled(false, true);
    AcDbDwgFiler* undo = undoFiler();
    if (undo == nullptr) return nullptr;
    // The class address comes first because undo uses it to choose the class in applyPartialUndo,
    // and the kind follows. After these two the caller must write exactly the fields that
    // applyPartialUndo reads for that kind, in the same order and widths.
    undo->writeAddress(desc());
    undo->writeInt16(kind);
    return undo;
}

void QuorvelSpacePrefs::storeQueue(const AcDbObjectIdArray* ids, const AcDbIntArray& bits) {
    // The flag is up just for the two store calls, which ask for write access through
    // assertMemberWriteEnabled. Left set, it would suppress the undo copy of later, unrelated
    // member changes.
    m_storingQueue = true;
    // A null `ids` means that only reasons changed, and the possibly long id list is not written
    // again.
    if (ids != nullptr) m_member.setObjectIdArrayMember(kQueueIds, *ids, 1);
    m_member.setIntArrayMember(kQueueReasons, bits, 1);
    m_storingQueue = false;
}

Acad::ErrorStatus QuorvelSpacePrefs::applyPartialUndo(AcDbDwgFiler* pFiler, AcRxClass* pClass) {
    // Records headed by another class belong to the base part and are passed on with nothing read
    // from them.
    if (pClass != desc()) return ArchCBasisNOD::applyPartialUndo(pFiler, pClass);
    Adesk::Int16 kind = 0;
    if (pFiler->readInt16(&kind) != Acad::eOk) return pFiler->filerStatus();
    // The store continues reading after the kind, which has already been taken from the filer
    // here.
    if (kind != kQueueAppended && kind != kQueueHeadTaken) return m_member.applyPartialUndoStdMember(pFiler);
    // The undo works on copies and stores them at the end, so a record that cannot be read whole
    // leaves the queue as it is.
    AcDbObjectIdArray ids = m_member.getObjectIdArrayMember(kQueueIds);
    AcDbIntArray bits = m_member.getIntArrayMember(kQueueReasons);
    if (kind == kQueueHeadTaken) {
        AcDbSoftPointerId id;
        Adesk::Int32 reasons = 0, hadReasons = 0;
        if (pFiler->readSoftPointerId(&id) != Acad::eOk || pFiler->readInt32(&reasons) != Acad::eOk ||
            pFiler->readInt32(&hadReasons) != Acad::eOk)
            return pFiler->filerStatus();
        ids.insertAt(0, id);
        // The third field tells a head whose reasons were 0 from a head that had no entry in the
        // reasons array; in the second case no entry is put back, so both arrays regain their
        // former lengths.
        if (hadReasons != 0) bits.insertAt(0, reasons);
        storeQueue(&ids, bits);
        return Acad::eOk;
    }
    // Example: queue A, B with reasons 1, 2, then B and C are appended with 4. The queue becomes
    // A, B, C with 1, 6, 4, and the record holds length 2, one widened entry, place 1, old reasons
    // 2. Undo cuts both arrays to 2 and sets entry 1 back to 2.
    Adesk::Int32 length = 0, widened = 0;
    if (pFiler->readInt32(&length) != Acad::eOk || pFiler->readInt32(&widened) != Acad::eOk)
        return pFiler->filerStatus();
    if (length < 0 || widened < 0) return Acad::eInvalidInput;
    // The arrays are only ever shortened here. A record that changed reasons alone has the current
    // length, so the ids are not stored again.
    const bool idsChanged = length < ids.length();
    if (idsChanged) ids.setLogicalLength(length);
    if (length < bits.length()) bits.setLogicalLength(length);
    for (Adesk::Int32 i = 0; i < widened; ++i) {
        Adesk::Int32 at = 0, reasons = 0;
        if (pFiler->readInt32(&at) != Acad::eOk || pFiler->readInt32(&reasons) != Acad::eOk)
            return pFiler->filerStatus();
        // A place outside the shortened reasons array is read, to keep the filer in step, but not
        // applied.
        if (at >= 0 && at < bits.length()) bits[at] = reasons;
    }
    storeQueue(idsChanged ? &ids : nullptr, bits);
    return Acad::eOk;
}

bool QuorvelSpacePrefs::mergeIntoQueue(AcDbObjectIdArray& queueIds, AcDbIntArray& queueBits,
                                       const AcDbObjectId& id, int reasons, bool& appended) {
    // A null id or an empty reason mask never enters the queue.
    if (id.isNull() || reasons == 0) return false;
    int at = -1;
    if (queueIds.find(id, at)) {
        // An id is queued once and its reasons are collected by OR, so 2 and then 4 give 6 and the
        // room keeps its place. True is returned even if the bits were already set; `appended`
        // stays as it was, which tells the caller that the id list did not change.
        if (at < queueBits.length()) queueBits[at] |= reasons;
        return true;
    }
    queueIds.append(id);
    queueBits.append(reasons);
    appended = true;
    return true;
}

void QuorvelSpacePrefs::appendIdRoomToUpdate(const AcDbObjectId& id, int reasons, AcDbDatabase* pDb) {
    if (id.isNull() || reasons == 0) return;
    AcDbObjectIdArray ids;
    ids.append(id);
    appendIdRoomToUpdate(ids, reasons, pDb);
}

void QuorvelSpacePrefs::appendIdRoomToUpdate(const AcDbObjectIdArray& ids, int reasons, AcDbDatabase* pDb) {
    if (ids.isEmpty() || reasons == 0) return;
    int running = 0;
    {
        // Closed before the update runs.
        const AcDbObjectPointer<QuorvelSpacePrefs> prefs = openHeld(pDb, true);
        if (prefs == nullptr) return;
        // Read while the object is still open, since `prefs` is gone after this block.
        running = prefs->m_inUpdate;
        prefs->appendIdRoomToUpdateDirect(ids, reasons);
    }
    // While setbIsInUpdate has marked an update as running, the new entries just wait in the
    // queue.
    if (running == 0) updateRooms();
}

void QuorvelSpacePrefs::appendIdRoomToUpdateDirect(const AcDbObjectId& id, int reasons) {
    if (id.isNull() || reasons == 0) return;
    AcDbObjectIdArray ids;
    ids.append(id);
    appendIdRoomToUpdateDirect(ids, reasons);
}

void QuorvelSpacePrefs::appendIdRoomToUpdateDirect(const AcDbObjectIdArray& ids, int reasons) {
    if (ids.isEmpty() || reasons == 0) return;
    // This is a reference into the member store, not a copy. It shows the old reasons only until
    // storeQueue replaces them, so the comparison for the undo record must come before that call.
    const AcDbIntArray& before = m_member.intArrayMemberRef(kQueueReasons);
    AcDbObjectIdArray queueIds = m_member.getObjectIdArrayMember(kQueueIds);
    AcDbIntArray queueBits = before;
    // The length before appending is what undo cuts the queue back to.
    const int length = queueIds.length();
    bool changed = false, appended = false;
    if (ids.length() == 1) {
        changed = mergeIntoQueue(queueIds, queueBits, ids[0], reasons, appended);
    } else {
        // Many ids at once: their places in the queue through an index, not a search each.
        std::unordered_map<const AcDbStub*, int> places;
        // Filled from the back so that, if an id stands in the queue twice, its first place wins,
        // as it does with the search used for a single id.
        for (int i = queueIds.length() - 1; i >= 0; --i) places[queueIds[i].stub()] = i;
        for (int i = 0; i < ids.length(); ++i) {
            if (ids[i].isNull()) continue;
            // The place offered is the one the id gets if it is appended next. An id that occurs
            // twice in `ids` is therefore appended the first time and merged into that new entry
            // the second time.
            auto [place, added] = places.try_emplace(ids[i].stub(), queueIds.length());
            if (!added) {
                if (place->second < queueBits.length()) queueBits[place->second] |= reasons;
                changed = true;
                continue;
            }
            queueIds.append(ids[i]);
            queueBits.append(reasons);
            changed = appended = true;
        }
    }
    // Reached without a change when all the given ids were null; no undo record is written then.
    if (!changed) return;
    // The entries already queued whose reasons widened, for the undo record.
    std::vector<std::pair<int, int>> widened;
    // Only entries that existed before are compared. Appended ones need no old value, because undo
    // removes them by length.
    for (int i = 0; i < before.length() && i < length; ++i)
        if (queueBits[i] != before[i]) widened.emplace_back(i, before[i]);
    if (AcDbDwgFiler* undo = beginQueueChange(kQueueAppended)) {
        undo->writeInt32(length);
        undo->writeInt32(static_cast<Adesk::Int32>(widened.size()));
        for (const auto& [at, old] : widened) {
            undo->writeInt32(at);
            undo->writeInt32(old);
        }
    }
    // The ids are handed over only if one was added; widened reasons alone leave the stored id
    // list untouched.
    storeQueue(appended ? &queueIds : nullptr, queueBits);
}

int QuorvelSpacePrefs::getNumRoomsToUpdate(AcDbDatabase* pDb) {
    // Reads the length through a reference, so that asking for the count does not copy the queue.
    return withRead(pDb, 0, [](QuorvelSpacePrefs* p) { return p->m_member.objectIdArrayMemberRef(kQueueIds).length(); });
}

int QuorvelSpacePrefs::getFirstRoomToUpdate(AcDbObjectId& id, int& reasons, AcDbDatabase* pDb) {
    // Both outputs are reset first, so they are null and 0 for an empty queue and for a drawing
    // without settings.
    id = AcDbObjectId::kNull;
    reasons = 0;
    return withRead(pDb, 0, [&](QuorvelSpacePrefs* p) {
        const AcDbObjectIdArray& ids = p->m_member.objectIdArrayMemberRef(kQueueIds);
        const AcDbIntArray& bits = p->m_member.intArrayMemberRef(kQueueReasons);
        if (ids.isEmpty()) return 0;
        id = ids[0];
        // The head is only looked at and stays queued until setFirstRoomUpdateOk takes it off; a
        // loop that leaves out that call gets the same room again. Without any stored reasons the
        // room is still reported, with reasons 0.
        reasons = bits.isEmpty() ? 0 : bits[0];
        return 1;
    });
}

int QuorvelSpacePrefs::getKeyFirstRoomToUpdate(AcDbDatabase* pDb) {
    AcDbObjectId id;
    int reasons = 0;
    getFirstRoomToUpdate(id, reasons, pDb);
    // A 0 does not prove that the queue is empty; getNumRoomsToUpdate or the result of
    // getFirstRoomToUpdate does.
    return reasons;
}

void QuorvelSpacePrefs::setKeyFirstRoomToUpdate(int reasons, AcDbDatabase* pDb) {
    withWrite(pDb, [&](QuorvelSpacePrefs* p) {
        AcDbIntArray bits = p->m_member.getIntArrayMember(kQueueReasons);
        // An unchanged value is skipped, which also keeps an empty step out of the undo log.
        if (bits.isEmpty() || bits[0] == reasons) return;
        // Uses the record of an append that added nothing: the current length, one changed entry,
        // place 0 and its old reasons. With two rooms and reasons 6, 1, setting the head to 2
        // writes 2, 1, 0, 6, and undo only turns the 2 back into 6.
        if (AcDbDwgFiler* undo = p->beginQueueChange(kQueueAppended)) {
            undo->writeInt32(p->m_member.objectIdArrayMemberRef(kQueueIds).length());
            undo->writeInt32(1);
            undo->writeInt32(0);
            undo->writeInt32(bits[0]);
        }
        // The new value replaces the old reasons, where appending would OR them, so bits can be
        // cleared here as well.
        bits[0] = reasons;
        p->storeQueue(nullptr, bits);
    });
}

void QuorvelSpacePrefs::setFirstRoomUpdateOk(AcDbDatabase* pDb) {
    withWrite(pDb, [&](QuorvelSpacePrefs* p) {
        AcDbObjectIdArray ids = p->m_member.getObjectIdArrayMember(kQueueIds);
        AcDbIntArray bits = p->m_member.getIntArrayMember(kQueueReasons);
        if (ids.isEmpty()) return;
        // Written before the removal, while the head can still be read. The last field says
        // whether a reasons entry existed, so that undo puts back as many entries as were taken.
        if (AcDbDwgFiler* undo = p->beginQueueChange(kQueueHeadTaken)) {
            undo->writeSoftPointerId(ids[0]);
            undo->writeInt32(bits.isEmpty() ? 0 : bits[0]);
            undo->writeInt32(bits.isEmpty() ? 0 : 1);
        }
        ids.removeAt(0);
        if (!bits.isEmpty()) bits.removeAt(0);
        p->storeQueue(&ids, bits);
    });
}

int QuorvelSpacePrefs::getbIsInUpdate(AcDbDatabase* pDb) {
    return withRead(pDb, 0, [](QuorvelSpacePrefs* p) { return p->m_inUpdate; });
}
void QuorvelSpacePrefs::setbIsInUpdate(int running, AcDbDatabase* pDb) {
    // The mark is a plain member outside the member store, and appendIdRoomToUpdate reads it to
    // decide whether to call the update hook. Whoever sets it must reset it on every way out.
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_inUpdate = running; });
}
void QuorvelSpacePrefs::updateRooms() {}

// ---- other values ----------------------------------------------------------------------------------

int QuorvelSpacePrefs::RoomNumber(int step, AcDbDatabase* pDb) {
    // Opened for read first, because a step of 0 just asks for the current number and needs no
    // write access.
    const AcDbObjectPointer<QuorvelSpacePrefs> prefs = openHeld(pDb, false);
    if (prefs == nullptr) return 0;
    if (step == 0) return prefs->m_roomNumber;
    const int increment = prefs->m_member.getIntMember(kRoomNumberIncrement);
    // The upgrade fails while someone else also has the object open; the number is then returned
    // without having moved on.
    if (!ZUB_CHECK(prefs->upgradeOpen() == Acad::eOk)) return prefs->m_roomNumber;
    // The step counts increments, not numbers: from 1 with an increment of 10, a step of 2 gives
    // 21 and a step of -1 then gives 11.
    prefs->m_roomNumber += step * increment;
    return prefs->m_roomNumber;
}

void QuorvelSpacePrefs::setNextRoomNumber(int value, AcDbDatabase* pDb) {
    // Sets the current number itself: RoomNumber(0) then returns `value`, while RoomNumber(1)
    // already adds one increment to it.
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_roomNumber = value; });
}

ZUB_CAecGrossArea* QuorvelSpacePrefs::getGrossAreaPointer(AcDbDatabase* pDb) {
    return withRead(pDb, static_cast<ZUB_CAecGrossArea*>(nullptr),
                    [](QuorvelSpacePrefs* p) {
                        // Made on demand although the object is open only for read: the collector
                        // is a helper in memory and no part of the filed data. The settings object
                        // keeps ownership, so callers must not delete the pointer or hold it
                        // beyond the life of that object.
                        if (!p->m_grossArea) p->m_grossArea = std::make_shared<ZUB_CAecGrossArea>();
                        return p->m_grossArea.get();
                    });
}

int QuorvelSpacePrefs::doCollectedUpdate(AcDbDatabase* pDb, int force) {
    // A nonzero `force` runs the collector even when automatic gross areas are switched off in the
    // drawing.
    if (force == 0 && getIntMember(kAutoGrossArea, pDb) == 0) return 0;
    ZUB_CAecGrossArea* collector = getGrossAreaPointer(pDb);
    if (collector == nullptr) return 0;
    // Both calls above have closed the settings again, so they are not held open while the
    // collector works.
    collector->doCollectedUpdate();
    return 1;
}

int QuorvelSpacePrefs::addScaleReactor(AcDbDatabase* pDb) {
    QuorvelScaleReact* reactor = nullptr;
    AcDbDatabase* db = nullptr;
    {
        // Closed before the drawing setup is opened.
        const AcDbObjectPointer<QuorvelSpacePrefs> prefs = openHeld(pDb, false);
        // An existing reactor ends the call with 0, so that it is not attached to the drawing
        // setup a second time.
        if (prefs == nullptr || prefs->m_scaleReactor) return 0;
        prefs->m_scaleReactor = std::make_shared<QuorvelScaleReact>();
        reactor = prefs->m_scaleReactor.get();
        // Taken from the object and not from pDb, which may be null for the working drawing; the
        // setup then surely belongs to the same drawing as the settings.
        db = prefs->database();
    }
    AecDbDrawingSetup* opened = nullptr;
    AcDbObjectPointer<AecDbDrawingSetup> setup;
    // The opened setup is handed to the holder at once, so it is closed on every return from here
    // on.
    if (aecOpenDrawingSetup(db, opened, AcDb::kForRead) != Acad::eOk || setup.acquire(opened) != Acad::eOk) return 0;
    ZubAddReactor(setup, reactor);
    return 1;
}

AcDbObjectId QuorvelSpacePrefs::getIdOrigLayer(AcDbDatabase* pDb) {
    return withRead(pDb, AcDbObjectId(), [](QuorvelSpacePrefs* p) { return p->m_origLayer; });
}
int QuorvelSpacePrefs::setIdOrigLayer(const AcDbObjectId& layerId, AcDbDatabase* pDb) {
    // Set with the object open for read: the value lives only while the drawing is open, so it
    // needs neither an undo record nor a modified mark. setOrigColor and setPtLegende work the
    // same way.
    return withRead(pDb, 0, [&](QuorvelSpacePrefs* p) {
        p->m_origLayer = layerId;
        return 1;
    });
}
int QuorvelSpacePrefs::getOrigColor(AcDbDatabase* pDb) {
    // The fallback equals the value the member starts with, so a drawing without settings looks
    // like one where no colour was remembered.
    return withRead(pDb, -1, [](QuorvelSpacePrefs* p) { return p->m_origColor; });
}
int QuorvelSpacePrefs::setOrigColor(int color, AcDbDatabase* pDb) {
    return withRead(pDb, 0, [&](QuorvelSpacePrefs* p) {
        p->m_origColor = color;
        return 1;
    });
}
AcGePoint3d QuorvelSpacePrefs::getPtLegende(AcDbDatabase* pDb) {
    // The origin is also a valid legend point, so it does not show whether the settings were
    // found.
    return withRead(pDb, AcGePoint3d::kOrigin, [](QuorvelSpacePrefs* p) { return p->m_legendPoint; });
}
int QuorvelSpacePrefs::setPtLegende(const AcGePoint3d& point, AcDbDatabase* pDb) {
    return withRead(pDb, 0, [&](QuorvelSpacePrefs* p) {
        p->m_legendPoint = point;
        return 1;
    });
}
AcDbObjectId QuorvelSpacePrefs::getIdCurViewCfg(AcDbDatabase* pDb) {
    return withRead(pDb, AcDbObjectId(), [](QuorvelSpacePrefs* p) { return p->m_curViewCfg; });
}
void QuorvelSpacePrefs::setIdCurViewCfg(const AcDbObjectId& id, AcDbDatabase* pDb) {
    // Needs write access, unlike the setters just above, and gives no sign when the settings
    // cannot be opened that way.
    withWrite(pDb, [&](QuorvelSpacePrefs* p) { p->m_curViewCfg = id; });
}

int QuorvelSpacePrefs::getCurDwgPath(wchar_t* buffer, int size) {
    const CString& path = currentDrawingPath();
    // The size must leave room for the terminating null: a path of 10 characters needs at least
    // 11. An empty path fits into 1, and sizes of 0 or less are refused.
    if (buffer == nullptr || size <= path.GetLength()) return 0;
    std::wmemcpy(buffer, path.GetString(), static_cast<std::size_t>(path.GetLength()) + 1);
    return 1;
}

int QuorvelSpacePrefs::setCurDwgPath(const CString& path) {
    currentDrawingPath() = path;
    return 1;
}

int QuorvelSpacePrefs::isAutoValueAttrib(const CString& tag, AcDbDatabase* pDb) {
    CStringArray tags;
    // Compared with the tags stored in this drawing and not with fixed names, so a renamed tag is
    // still recognised by its position.
    if (getCStringArrayMember(kAttributeTags, tags, pDb) == 0) return 0;
    // Ten of the 17 positions count as automatic; others, such as kNUMMER, kZIMMER or kBODEN, give
    // 0. The size check allows for a drawing whose tag list is shorter, and upper and lower case
    // are treated alike.
    for (int position : {kWOHNBEZ, kNUMMER_2, kM2, kM1, kRBNR, kRBNR_2, kW_M3, kM2_B, kM2_OE, kM2_MR})
        if (position < tags.GetSize() && tag.CompareNoCase(tags[position]) == 0) return 1;
    return 0;
}
