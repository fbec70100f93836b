/*
 * Implements the behaviour shared by database objects on an ObjectState record held through
 * m_state. A null stub means the object is outside a database, where most open checks are waived;
 * with a stub, the writer, readers and notifiers fields decide what is allowed. Opening, closing,
 * erasing and write tracking are passed on to Store. Setters for the owner, extension dictionary,
 * extended data and persistent reactors do their checks first, then call assertWriteEnabled, and
 * only then change the state.
 */
#include "AcDbObject.h"

#include <algorithm>
#include <cstdint>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbDxfItem.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectReactor.h"
#include "AcDbProxyEntity.h"
#include "AcDbProxyObject.h"
#include "AcDbRegAppTable.h"
#include "core/Store.h"
#include "win/text.h"

using acdbcore::ObjectState;
using acdbcore::Store;
using acdbcore::stateOf;

AcDbObject::AcDbObject() : m_state(std::make_unique<ObjectState>()) {}

// Says goodbye to the transient reactors once, guarded by goodbyeSent. The loop runs over a copy
// of the list because a reactor may call removeReactor from its goodbye, which would invalidate
// iterators into the original.
AcDbObject::~AcDbObject() {
    ObjectState& s = *m_state;
    if (!s.goodbyeSent) {
        s.goodbyeSent = true;
        const std::vector<AcDbObjectReactor*> reactors = s.reactors;
        for (AcDbObjectReactor* r : reactors) r->goodbye(this);
    }
}

// ---- Identity and ownership ------------------------------------------------------------------

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(m_state->stub); }

AcDbObjectId AcDbObject::ownerId() const { return m_state->owner; }

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId objId) {
    // An object with a stub needs to be open for write, except while undo is running, when the
    // owner can be set without it.
    if (m_state->stub != nullptr && !m_state->writer && !m_state->undoing) return Acad::eNotOpenForWrite;
    assertWriteEnabled();
    m_state->owner = objId;
    return Acad::eOk;
}

void AcDbObject::getAcDbHandle(AcDbHandle& handle) const {
    handle = m_state->stub != nullptr ? m_state->stub->handle : AcDbHandle();
}

AcDbDatabase* AcDbObject::database() const {
    return m_state->stub != nullptr && m_state->stub->store != nullptr ? m_state->stub->store->database()
                                                                        : nullptr;
}

// ---- Extension dictionary --------------------------------------------------------------------

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
    // Needs an object that is in a database and open for write. A live dictionary is kept and
    // reported with eAlreadyInDb, while an erased or no longer valid one is replaced by a new one.
    AcDbDatabase* db = database();
    if (db == nullptr) return Acad::eNotInDatabase;
    if (!m_state->writer) return Acad::eNotOpenForWrite;
    if (!m_state->extDict.isNull() && m_state->extDict.isValid() && !m_state->extDict.isErased())
        return Acad::eAlreadyInDb;
    auto* dict = new AcDbDictionary;
    dict->setTreatElementsAsHard(true);
    AcDbObjectId dictId;
    // Until the database has accepted the dictionary it belongs to this function, hence the delete
    // on failure; afterwards it is closed and not deleted.
    if (Acad::ErrorStatus es = db->addAcDbObject(dictId, dict); es != Acad::eOk) {
        delete dict;
        return es;
    }
    dict->setOwnerId(objectId());
    dict->close();
    // Called before the assignment so that the store is told of the write while the old id still
    // stands.
    assertWriteEnabled();
    m_state->extDict = dictId;
    return Acad::eOk;
}

AcDbObjectId AcDbObject::extensionDictionary() const { return m_state->extDict; }

// Detaches the dictionary only when it has no entries; otherwise eContainerNotEmpty comes back and
// the link stays.
Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
    if (m_state->stub != nullptr && !m_state->writer) return Acad::eNotOpenForWrite;
    if (m_state->extDict.isNull()) return Acad::eInvalidInput;
    AcDbDictionary* dict = nullptr;
    // The last argument lets an erased dictionary be opened too, so a link to one can still be
    // cleared; the erase below is then skipped.
    Acad::ErrorStatus es = acdbOpenObject(dict, m_state->extDict, AcDb::kForWrite, true);
    if (es != Acad::eOk) return es;
    if (dict->numEntries() > 0) {
        dict->close();
        return Acad::eContainerNotEmpty;
    }
    if (!dict->isErased()) dict->erase();
    dict->close();
    assertWriteEnabled();
    m_state->extDict.setNull();
    return Acad::eOk;
}

// ---- Open state --------------------------------------------------------------------------------

Acad::ErrorStatus AcDbObject::upgradeOpen() { return Store::upgradeOpen(this); }
Acad::ErrorStatus AcDbObject::downgradeOpen() { return Store::downgradeOpen(this); }

// Gives write access to an object that is being notified. The previous writer flag goes out
// through wasWritable and has to be handed to downgradeToNotify, which takes write access away
// only if it was missing before.
Acad::ErrorStatus AcDbObject::upgradeFromNotify(Adesk::Boolean& wasWritable) {
    wasWritable = m_state->writer;
    if (m_state->writer) return Acad::eOk;
    // Without a notify open or a running notification there is nothing to upgrade from.
    if (m_state->notifiers == 0 && !m_state->notifying) return Acad::eNotOpenForNotify;
    m_state->writer = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeToNotify(Adesk::Boolean wasWritable) {
    if (!wasWritable) m_state->writer = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::close() { return Store::close(this); }

// Does nothing for an object outside a database and is a plain close for one not open for write.
// For a writer, subCancel runs first, then the reactors hear cancelled, and the close comes last.
Acad::ErrorStatus AcDbObject::cancel() {
    ObjectState& s = *m_state;
    if (s.stub == nullptr) return Acad::eOk;
    if (!s.writer) return close();
    s.cancelling = true;
    subCancel();
    Store::notify(this, [this](AcDbObjectReactor* r) { r->cancelled(this); },
                  [this](AcDbObject* p) { p->cancelled(this); });
    // The flags are reset before Store::close, so the close finds neither modified nor
    // modifiedXData set by the cancelled session.
    s.cancelling = false;
    s.modified = false;
    s.modifiedXData = false;
    return Store::close(this);
}

Acad::ErrorStatus AcDbObject::erase(Adesk::Boolean erasing) { return Store::erase(this, erasing); }

// Puts newObject in this object's place under the same stub, so existing ids and the handle now
// lead to newObject. This object must be in a database and open for write, and newObject must not
// be in one. Success is reported as eObjectToBeDeleted, not eOk.
Acad::ErrorStatus AcDbObject::handOverTo(AcDbObject* newObject, Adesk::Boolean keepXData,
                                         Adesk::Boolean keepExtDict) {
    if (newObject == nullptr) return Acad::eNullObjectPointer;
    ObjectState& s = *m_state;
    ObjectState& n = stateOf(newObject);
    if (s.stub == nullptr) return Acad::eNotInDatabase;
    if (!s.writer) return Acad::eNotOpenForWrite;
    if (n.stub != nullptr) return Acad::eAlreadyInDb;
    AcDbStub* stub = s.stub;
    // The release has to precede the reset, which would otherwise delete this object while its
    // method is still running.
    stub->object.release();   // this object leaves the store: the caller deletes it
    stub->object.reset(newObject);
    n.stub = stub;
    n.owner = s.owner;
    // The new object takes over as open for write, so the caller has to close it.
    n.writer = true;
    n.persistentReactors = std::move(s.persistentReactors);
    if (keepXData) n.xdata = std::move(s.xdata);
    if (keepExtDict) {
        // The dictionary's owner id needs no update because the stub behind it is the same.
        // Clearing the old link leaves one object referring to the dictionary.
        n.extDict = s.extDict;
        s.extDict.setNull();
    }
    n.undoGroupRecorded = s.undoGroupRecorded;
    // From here on this object counts as outside a database, with no open state left over.
    s.stub = nullptr;
    s.writer = false;
    s.readers = 0;
    s.persistentReactors.clear();
    return Acad::eObjectToBeDeleted;
}

Adesk::Boolean AcDbObject::isEraseStatusToggled() const { return m_state->eraseToggled; }
Adesk::Boolean AcDbObject::isErased() const { return m_state->erased; }
// An object without a stub can be read at once; otherwise any kind of open will do, a running
// notification included.
Adesk::Boolean AcDbObject::isReadEnabled() const {
    return m_state->stub == nullptr || m_state->readers > 0 || m_state->writer ||
           m_state->notifiers > 0 || m_state->notifying;
}
Adesk::Boolean AcDbObject::isWriteEnabled() const { return m_state->stub == nullptr || m_state->writer; }
Adesk::Boolean AcDbObject::isNotifyEnabled() const {
    return m_state->notifiers > 0 || m_state->notifying || m_state->writer;
}
Adesk::Boolean AcDbObject::isModified() const { return m_state->modified; }
Adesk::Boolean AcDbObject::isModifiedXData() const { return m_state->modifiedXData; }
Adesk::Boolean AcDbObject::isModifiedGraphics() const { return m_state->modifiedGraphics; }
Adesk::Boolean AcDbObject::isNewObject() const { return m_state->newObject; }
Adesk::Boolean AcDbObject::isNotifying() const { return m_state->notifying; }
Adesk::Boolean AcDbObject::isUndoing() const { return m_state->undoing; }
Adesk::Boolean AcDbObject::isCancelling() const { return m_state->cancelling; }
Adesk::Boolean AcDbObject::isReallyClosing() const {
    const ObjectState& s = *m_state;
    // Adds up the opens still held: one writer gives 1 and true, two readers give 2 and false,
    // because one of them remains after the next close.
    return s.readers + (s.writer ? 1 : 0) + s.notifiers <= 1;
}
int AcDbObject::numReaders() const { return m_state->readers; }

void AcDbObject::assertReadEnabled() const {}

void AcDbObject::assertWriteEnabled(Adesk::Boolean autoUndo, Adesk::Boolean recordModified) {
    Store::assertWriteEnabled(this, autoUndo, recordModified);
}

void AcDbObject::assertNotifyEnabled() const {}

// Callers must test for null, which comes back for an object in no store and while the undo log is
// not recording.
AcDbDwgFiler* AcDbObject::undoFiler() {
    Store* store = acdbcore::storeOf(this);
    if (store == nullptr || !store->undoLog().recording()) return nullptr;
    return store->undoLog().beginPartial(m_state->stub);
}

Acad::ErrorStatus AcDbObject::applyPartialUndo(AcDbDwgFiler*, AcRxClass*) {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbObject::audit(AcDbAuditInfo*) { return Acad::eOk; }

// ---- Extended data ---------------------------------------------------------------------------

resbuf* AcDbObject::xData(const ACHAR* regappName) const {
    AcDbDxfItemList items;
    for (const acdbcore::XDataApp& app : m_state->xdata) {
        // A null name selects the data of every application; otherwise names are compared without
        // regard to case.
        if (regappName != nullptr && !win::equalNoCase(app.appName, regappName)) continue;
        // Stored items leave out the 1001 group, so it is put back in front of each application's
        // data. With nothing selected the result is null and not an empty chain.
        items.push_back(AcDbDxfItem::ofText(AcDb::kDxfRegAppName, app.appName));
        items.insert(items.end(), app.items.begin(), app.items.end());
    }
    return items.empty() ? nullptr : acdbItemsToResbufChain(items);
}

namespace {

// Splits a chain into applications; false for a group that is no extended-data group or items
// before the first 1001.
bool parseXData(const resbuf* xdata, std::vector<acdbcore::XDataApp>& apps) {
    apps.clear();
    for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) {
        // The start marker carries no data, so a chain is accepted with or without it.
        if (rb->restype == AcDb::kDxfXDataStart) continue;
        if (rb->restype == AcDb::kDxfRegAppName) {
            acdbcore::XDataApp app;
            app.appName = rb->resval.rstring != nullptr ? rb->resval.rstring : L"";
            if (app.appName.empty()) return false;
            apps.push_back(std::move(app));
            continue;
        }
        // Only groups 1000 to 1071 can follow a name. The chain 1001 "A", 1000, 1040, 1001 "B"
        // gives A two items and B none, which setXData takes as a request to remove B's data.
        if (apps.empty() || rb->restype < 1000 || rb->restype > 1071) return false;
        AcDbDxfItem item;
        if (!AcDbDxfItem::fromResbuf(*rb, item)) return false;
        apps.back().items.push_back(std::move(item));
    }
    return true;
}

// Also false when the table can't be opened. The table is closed again before returning, so no
// read open stays behind.
bool isRegistered(AcDbDatabase* db, const std::wstring& app) {
    AcDbRegAppTable* table = nullptr;
    if (db->getRegAppTable(table, AcDb::kForRead) != Acad::eOk) return false;
    const bool has = table->has(app.c_str());
    table->close();
    return has;
}

}  // namespace

// Replaces data per application and leaves those not named in the chain alone. Parsing and the
// registration checks cover the whole chain before the first change, so one bad group or unknown
// name rejects all of it.
Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
    ObjectState& s = *m_state;
    if (s.stub != nullptr && !s.writer) return Acad::eNotOpenForWrite;
    std::vector<acdbcore::XDataApp> apps;
    if (!parseXData(xdata, apps)) return Acad::eInvalidResBuf;
    AcDbDatabase* db = database();
    // An object in no database is checked against the working database; if there is none either,
    // the registration check is skipped.
    if (db == nullptr) db = acdbHostApplicationServices()->workingDatabase();
    if (db != nullptr) {
        for (const acdbcore::XDataApp& app : apps)
            if (!isRegistered(db, app.appName)) return Acad::eRegappIdNotFound;
    }
    assertWriteEnabled();
    for (acdbcore::XDataApp& app : apps) {
        auto it = std::find_if(s.xdata.begin(), s.xdata.end(), [&](const acdbcore::XDataApp& a) {
            return win::equalNoCase(a.appName, app.appName);
        });
        // A name without items removes that application's data, and is no error if there was none.
        if (app.items.empty()) {
            if (it != s.xdata.end()) s.xdata.erase(it);
        } else if (it != s.xdata.end()) {
            // The new items take the place of the old list; they are not appended to it.
            it->items = std::move(app.items);
        } else {
            s.xdata.push_back(std::move(app));
        }
    }
    s.modifiedXData = true;
    return Acad::eOk;
}

// ---- Reactors ----------------------------------------------------------------------------------

void AcDbObject::addReactor(AcDbObjectReactor* newObj) const {
    if (newObj == nullptr) return;
    // The list holds plain pointers without owning them, and a reactor added twice is kept once.
    // The method can be const because the list lives behind m_state.
    auto& list = m_state->reactors;
    if (std::find(list.begin(), list.end(), newObj) == list.end()) list.push_back(newObj);
}

void AcDbObject::removeReactor(AcDbObjectReactor* newObj) const {
    auto& list = m_state->reactors;
    list.erase(std::remove(list.begin(), list.end(), newObj), list.end());
}

void AcDbObject::addPersistentReactor(AcDbObjectId objId) {
    // A null or known id returns before assertWriteEnabled, so a call that changes nothing is not
    // recorded as a write.
    if (objId.isNull() || hasPersistentReactor(objId)) return;
    assertWriteEnabled();
    m_state->persistentReactors.push_back(objId);
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId objId) {
    auto& list = m_state->persistentReactors;
    auto it = std::find(list.begin(), list.end(), objId);
    // An unknown id is reported, unlike in removeReactor, which ignores an unknown pointer.
    if (it == list.end()) return Acad::eKeyNotFound;
    assertWriteEnabled();
    list.erase(it);
    return Acad::eOk;
}

bool AcDbObject::hasPersistentReactor(AcDbObjectId objId) const {
    const auto& list = m_state->persistentReactors;
    return std::find(list.begin(), list.end(), objId) != list.end();
}

// Persistent reactors appear as their stub addresses with the lowest bit set; transient
// reactors as their (aligned) addresses.
AcDbVoidPtrArray* AcDbObject::reactors() const {
    ObjectState& s = *m_state;
    // The array belongs to the object and is refilled on every call, so callers must not delete
    // it, and a later call changes what an earlier result shows.
    if (!s.reactorList) s.reactorList = std::make_unique<AcDbVoidPtrArray>();
    s.reactorList->setLogicalLength(0);
    for (AcDbObjectReactor* r : s.reactors) s.reactorList->append(r);
    for (AcDbObjectId id : s.persistentReactors)
        s.reactorList->append(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(id.stub()) | 1u));
    return s.reactorList.get();
}

// Tests the tag bit set by reactors(): a stub at 0x1000 is listed as 0x1001 and passes, while an
// aligned transient reactor has the bit clear.
bool acdbIsPersistentReactor(void* pSomething) {
    return (reinterpret_cast<std::uintptr_t>(pSomething) & 1u) != 0;
}

AcDbObjectId acdbPersistentReactorObjectId(void* pSomething) {
    if (!acdbIsPersistentReactor(pSomething)) return AcDbObjectId();
    // Clearing the lowest bit gives back the stub address, 0x1001 becoming 0x1000; the tagged
    // value itself must not be dereferenced.
    return AcDbObjectId(reinterpret_cast<AcDbStub*>(reinterpret_cast<std::uintptr_t>(pSomething) & ~std::uintptr_t{1}));
}

// The notifications do nothing by default, so a derived class overrides just those it needs.
void AcDbObject::cancelled(const AcDbObject*) {}
void AcDbObject::copied(const AcDbObject*, const AcDbObject*) {}
void AcDbObject::erased(const AcDbObject*, Adesk::Boolean) {}
void AcDbObject::goodbye(const AcDbObject*) {}
void AcDbObject::openedForModify(const AcDbObject*) {}
void AcDbObject::modified(const AcDbObject*) {}
void AcDbObject::subObjModified(const AcDbObject*, const AcDbObject*) {}
void AcDbObject::modifyUndone(const AcDbObject*) {}
void AcDbObject::modifiedXData(const AcDbObject*) {}
void AcDbObject::unappended(const AcDbObject*) {}
void AcDbObject::reappended(const AcDbObject*) {}
void AcDbObject::objectClosed(const AcDbObjectId) {}

// ---- Cloning -----------------------------------------------------------------------------------

Acad::ErrorStatus AcDbObject::deepClone(AcDbObject* pOwnerObject, AcDbObject*& pClonedObject,
                                        AcDbIdMapping& idMap, Adesk::Boolean isPrimary) const {
    return subDeepClone(pOwnerObject, pClonedObject, idMap, isPrimary);
}

Acad::ErrorStatus AcDbObject::wblockClone(AcRxObject* pOwnerObject, AcDbObject*& pClonedObject,
                                          AcDbIdMapping& idMap, Adesk::Boolean isPrimary) const {
    return subWblockClone(pOwnerObject, pClonedObject, idMap, isPrimary);
}

// Copies by writing this object to a memory filer and reading it back into a new object of the
// same run-time class. The result is in no database and belongs to the caller; null means that no
// such object could be made.
AcRxObject* AcDbObject::clone() const {
    AcRxClass* cls = isA();
    AcRxObject* made = cls != nullptr ? cls->create() : nullptr;
    AcDbObject* copy = AcDbObject::cast(made);
    if (copy == nullptr) {
        delete made;
        return nullptr;
    }
    AcDbDwgMemoryFiler filer(AcDb::kCopyFiler, database());
    dwgOutFields(&filer);
    // Reading has to start at the beginning of what was just written.
    filer.rewind();
    copy->dwgInFields(&filer);
    // The copy is in no database: it has no owner, no extension dictionary and no persistent
    // reactors of its own yet.
    ObjectState& c = stateOf(copy);
    // Owner, dictionary and reactor ids read from the filer belong to the source object and are
    // cleared.
    c.owner.setNull();
    c.extDict.setNull();
    c.persistentReactors.clear();
    return copy;
}

// These hooks succeed without doing anything, so a class overrides only the steps where it has
// work of its own.
Acad::ErrorStatus AcDbObject::subErase(Adesk::Boolean) { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::subOpen(AcDb::OpenMode) { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::subClose() { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::subCancel() { return Acad::eOk; }

// ---- Opening by id -----------------------------------------------------------------------------

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErasedObject) {
    return Store::open(pObj, id, mode, openErasedObject);
}

Adesk::Boolean AcDbObject::isAProxy() const {
    return isKindOf(AcDbProxyObject::desc()) || isKindOf(AcDbProxyEntity::desc());
}
