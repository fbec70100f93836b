/*
 * Keeps the objects of one database, each under a stub found by its handle, and controls how they
 * are opened, closed, erased, reported to reactors and undone. An id leads to its stub, and the
 * stub to the object and its store. The ObjectState of an object holds the open counts and flags
 * that all these operations share. A writer opens the object, calls assertWriteEnabled before
 * changing it, and closes it: the middle step files the old state for undo and sets the flags that
 * close turns into notifications. undo then replays the records, newest first.
 */
#include "core/Store.h"

#include <algorithm>

#include "AcDbDatabase.h"
#include "AcDbDatabaseReactor.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbEntity.h"
#include "AcDbObjectReactor.h"

namespace acdbcore {

namespace {

constexpr int kMaxReaders = 256;

// The map is made on first use, so a store built during static initialisation finds it ready. It
// does not own the stores: the constructor enters them and the destructor takes them out.
std::map<std::uint64_t, Store*>& registry() {
    static std::map<std::uint64_t, Store*> stores;
    return stores;
}

std::uint64_t nextSessionNumber() {
    static std::uint64_t last = 0;
    // Numbers start at 1 and are not handed out again, so a number kept after its store is gone
    // finds null and not a later store.
    return ++last;
}

// The per-open flags go back to their state of a fresh open.
void resetOpenFlags(ObjectState& s) {
    s.modified = false;
    s.modifiedXData = false;
    s.modifiedGraphics = false;
    s.openedForModifySent = false;
    s.eraseToggled = false;
}

}  // namespace

// The state is dereferenced without a test, so obj must not be null here or in stateOf; storeOf
// tests for null first.
ObjectState& ObjectState::of(const AcDbObject* obj) { return *obj->m_state; }

ObjectState& stateOf(const AcDbObject* obj) { return ObjectState::of(obj); }

Store* storeOf(const AcDbObject* obj) {
    if (obj == nullptr) return nullptr;
    const ObjectState& s = stateOf(obj);
    return s.stub != nullptr ? s.stub->store : nullptr;
}

Store* storeOf(AcDbObjectId id) {
    AcDbStub* stub = id.stub();
    return stub != nullptr ? stub->store : nullptr;
}

Store::Store(AcDbDatabase* db) : m_db(db), m_session(nextSessionNumber()) {
    registry()[m_session] = this;
}

Store::~Store() {
    // The objects go while the store is still registered, so reactors that hear goodbye can still
    // find it by its session number.
    destroyObjects();
    registry().erase(m_session);
}

Store* Store::bySessionNumber(std::uint64_t number) {
    auto it = registry().find(number);
    return it == registry().end() ? nullptr : it->second;
}

void Store::destroyObjects() {
    // Everybody hears goodbye while all objects still exist; then they go, in handle order.
    // By index: a reactor may still make stubs, which the list takes at its end.
    stubs();
    for (std::size_t i = 0; i < m_stubOrder.size(); ++i) {
        AcDbObject* obj = m_stubOrder[i]->object.get();
        if (obj == nullptr || stateOf(obj).goodbyeSent) continue;
        // Set before the call, so an object says goodbye once even if destruction is started again
        // from a reactor.
        stateOf(obj).goodbyeSent = true;
        notify(obj, [obj](AcDbObjectReactor* r) { r->goodbye(obj); }, nullptr);
    }
    // Only the objects go here; the stubs stay, so an id kept elsewhere still leads to a stub and
    // peek gives null for it.
    for (std::size_t i = 0; i < m_stubOrder.size(); ++i) m_stubOrder[i]->object.reset();
}

AcDbStub* Store::stubOf(const AcDbHandle& handle) const {
    if (handle.isNull()) return nullptr;
    AcDbStub* const* stub = m_stubByHandle.find(handle.value());
    return stub != nullptr ? *stub : nullptr;
}

AcDbStub* Store::makeStub(const AcDbHandle& handle) {
    if (handle.isNull()) return nullptr;
    auto [slot, made] = m_stubByHandle.tryEmplace(handle.value());
    // Asking again for a handle gives the same stub, whether or not it has an object yet. That
    // lets ids refer to objects that are added later.
    if (!made) return *slot;
    // Stubs come from chunks that grow with the drawing, so neither a small database nor a
    // large one pays an allocation per stub.
    if (m_lastChunkUsed == m_lastChunkSize) {
        // The new chunk is as large as the number of stubs so far, within limits: 10 stubs give
        // 32, 100 give 100 and 10000 give 4096. Chunks are never resized, so the address of a
        // stub, which ids hold, stays valid.
        m_lastChunkSize = std::clamp<std::size_t>(m_stubOrder.size(), 32, 4096);
        m_stubChunks.push_back(std::make_unique<AcDbStub[]>(m_lastChunkSize));
        m_lastChunkUsed = 0;
    }
    AcDbStub* stub = &m_stubChunks.back()[m_lastChunkUsed++];
    stub->handle = handle;
    stub->store = this;
    *slot = stub;
    // The handle must be set by now, as the place in the list depends on it.
    placeInOrder(stub);
    // Keeps the seed above the handles in use: with the seed at 0x20, a stub for 0x50 moves it to
    // 0x51.
    if (handle >= m_handseed) m_handseed = AcDbHandle(handle.value() + 1);
    return stub;
}

void Store::reserveStubs(std::size_t n) {
    m_stubByHandle.reserve(m_stubOrder.size() + n);
    m_stubOrder.reserve(m_stubOrder.size() + n);
}

void Store::placeInOrder(AcDbStub* stub) {
    // New handles mostly come above all others (the seed, a file read in handle order) or a
    // few places below the top (a file's objects after its block records): they go straight
    // to their place. Others wait at the end until somebody asks for the list.
    constexpr std::size_t kNearTop = 32;
    const Adesk::UInt64 value = stub->handle.value();
    if (value > m_topHandle) m_topHandle = value;
    // Placing directly works only while the whole list is sorted. Once a stub waits at the end,
    // later ones join it there.
    if (m_sortedStubs == m_stubOrder.size()) {
        std::size_t at = m_stubOrder.size();
        const std::size_t stop = at > kNearTop ? at - kNearTop : 0;
        while (at > stop && m_stubOrder[at - 1]->handle.value() > value) --at;
        // With handles 10, 20, 30 and a new 25 the search stops behind 20, and the stub goes
        // between 20 and 30. If the search gave up after 32 steps with a larger handle still in
        // front, this test fails and the stub goes to the end.
        if (at == 0 || m_stubOrder[at - 1]->handle.value() < value) {
            m_stubOrder.insert(m_stubOrder.begin() + static_cast<std::ptrdiff_t>(at), stub);
            ++m_sortedStubs;
            return;
        }
    }
    m_stubOrder.push_back(stub);
}

std::span<AcDbStub* const> Store::stubs() const {
    // Sorts only the waiting tail and merges it into the sorted front. The span returned is valid
    // until the next new stub, which may move the list's memory.
    if (m_sortedStubs < m_stubOrder.size()) {
        auto byHandle = [](const AcDbStub* a, const AcDbStub* b) { return a->handle < b->handle; };
        const auto tail = m_stubOrder.begin() + static_cast<std::ptrdiff_t>(m_sortedStubs);
        std::sort(tail, m_stubOrder.end(), byHandle);
        std::inplace_merge(m_stubOrder.begin(), tail, m_stubOrder.end(), byHandle);
        m_sortedStubs = m_stubOrder.size();
    }
    return m_stubOrder;
}

bool Store::setHandseed(const AcDbHandle& seed) {
    if (seed.isNull()) return false;
    // The top handle counts stubs without an object too, so a seed cannot lead to a handle that
    // something already refers to. With 0x2F on top, 0x2F is refused and 0x30 accepted.
    if (seed.value() <= m_topHandle) return false;
    m_handseed = seed;
    return true;
}

// Neither the open state nor erasure is looked at, so erased objects are returned as well.
AcDbObject* Store::peek(AcDbObjectId id) {
    AcDbStub* stub = id.stub();
    return stub != nullptr ? stub->object.get() : nullptr;
}

// On success the store owns the object, which is then open for write and has to be closed by the
// caller. On an error the object stays the caller's and id is not changed.
Acad::ErrorStatus Store::addObject(AcDbObject* obj, AcDbObjectId& id, const AcDbHandle& handle) {
    if (obj == nullptr) return Acad::eNullObjectPointer;
    ObjectState& s = stateOf(obj);
    if (s.stub != nullptr) return Acad::eAlreadyInDb;
    AcDbHandle use = handle.isNull() ? m_handseed : handle;
    AcDbStub* stub = makeStub(use);
    if (stub == nullptr) return Acad::eNullHandle;
    // A stub without an object is fine: it was made for a reference, and ids that already point to
    // it now find this object.
    if (stub->object != nullptr) return Acad::eHandleExists;
    stub->object.reset(obj);
    s.stub = stub;
    s.readers = 0;
    s.notifiers = 0;
    s.writer = true;
    s.newObject = true;
    resetOpenFlags(s);
    id = AcDbObjectId(stub);
    if (m_undo.recording()) {
        UndoRecord rec;
        rec.kind = UndoRecord::kCreated;
        rec.stub = stub;
        m_undo.add(std::move(rec));
        s.undoGroupRecorded = m_undo.currentSerial();   // no copy needed in this group
    }
    notifyDatabase([this, obj](AcDbDatabaseReactor* r) { r->objectAppended(m_db, obj); });
    return Acad::eOk;
}

Acad::ErrorStatus Store::moveToHandle(AcDbObjectId& id, const AcDbHandle& handle) {
    AcDbStub* from = id.stub();
    if (from == nullptr || from->store != this || from->object == nullptr || handle.isNull())
        return Acad::eInvalidInput;
    if (from->handle == handle) return Acad::eOk;
    // Cannot be null, as a null handle was refused above.
    AcDbStub* to = makeStub(handle);
    if (to->object != nullptr) return Acad::eHandleExists;
    // The old stub stays behind empty. Only id and the store's root ids are carried over, so ids
    // kept elsewhere would find nothing; the move belongs before others refer to the object.
    to->object = std::move(from->object);
    stateOf(to->object.get()).stub = to;
    const AcDbObjectId newId(to);
    for (AcDbObjectId* root : {&roots.blockTable, &roots.layerTable, &roots.linetypeTable,
                               &roots.textStyleTable, &roots.regAppTable, &roots.viewportTable,
                               &roots.viewTable, &roots.ucsTable, &roots.dimStyleTable,
                               &roots.namedObjects}) {
        if (*root == id) *root = newId;
    }
    // Comes after the loop, which compares the roots with the old id.
    id = newId;
    return Acad::eOk;
}

Acad::ErrorStatus Store::open(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                              bool openErased) {
    // Cleared first, so each failing return leaves the caller with null and not an old pointer.
    obj = nullptr;
    if (id.isNull()) return Acad::eNullObjectId;
    AcDbObject* target = peek(id);
    if (target == nullptr) return Acad::eUnknownHandle;
    ObjectState& s = stateOf(target);
    // Tested before the erased flag, so openErased does not bring back an object whose creation
    // was undone.
    if (s.permanentlyErased) return Acad::ePermanentlyErased;
    if (s.erased && !openErased) return Acad::eWasErased;
    switch (mode) {
    case AcDb::kForRead: {
        if (s.writer) return Acad::eWasOpenForWrite;
        if (s.readers >= kMaxReaders) return Acad::eAtMaxReaders;
        // The object may refuse. The count goes up only after it agrees, so a refusal leaves the
        // state as it was.
        Acad::ErrorStatus es = target->subOpen(mode);
        if (es != Acad::eOk) return es;
        ++s.readers;
        break;
    }
    case AcDb::kForWrite: {
        // While close notifications run the writer flag is already off, so this test is what keeps
        // a reactor from opening the object for write in the middle of them.
        if (s.notifying) return Acad::eWasNotifying;
        if (s.writer) return Acad::eWasOpenForWrite;
        if (s.readers > 0) return Acad::eWasOpenForRead;
        Acad::ErrorStatus es = target->subOpen(mode);
        if (es != Acad::eOk) return es;
        s.writer = true;
        resetOpenFlags(s);
        break;
    }
    // A notify open goes through whether there are readers or a writer, and subOpen is not called.
    // This is how persistent reactors are reached while others hold them.
    case AcDb::kForNotify:
        ++s.notifiers;
        break;
    default:
        return Acad::eInvalidOpenState;
    }
    obj = target;
    return Acad::eOk;
}

namespace {

// The notifications of a write open that ends (close or downgrade); the object is open for
// notify meanwhile, so reactors may read it but not write it.
void sendCloseNotifications(AcDbObject* obj) {
    ObjectState& s = stateOf(obj);
    Store* store = storeOf(obj);
    // A write open that changed nothing sends nothing from here; close still sends objectClosed.
    if (!s.modified && !s.modifiedXData) return;
    s.notifying = true;
    if (s.modifiedXData)
        Store::notify(obj, [obj](AcDbObjectReactor* r) { r->modifiedXData(obj); },
                      [obj](AcDbObject* p) { p->modifiedXData(obj); });
    if (s.modified) {
        Store::notify(obj, [obj](AcDbObjectReactor* r) { r->modified(obj); },
                      [obj](AcDbObject* p) { p->modified(obj); });
        if (s.modifiedGraphics) {
            Store::notify(obj,
                          [obj](AcDbObjectReactor* r) {
                              if (auto* er = AcDbEntityReactor::cast(r)) er->modifiedGraphics(obj);
                          },
                          nullptr);
        }
        // Sub-entities (attributes, vertices) tell their entity's reactors.
        if (AcDbObject* owner = Store::peek(s.owner); owner != nullptr && owner->isKindOf(AcDbEntity::desc())) {
            Store::notify(owner, [owner, obj](AcDbObjectReactor* r) { r->subObjModified(owner, obj); },
                          [owner, obj](AcDbObject* p) { p->subObjModified(owner, obj); });
        }
        if (store != nullptr)
            store->notifyDatabase([store, obj](AcDbDatabaseReactor* r) {
                r->objectModified(store->database(), obj);
            });
    }
    s.notifying = false;
}

}  // namespace

Acad::ErrorStatus Store::close(AcDbObject* obj) {
    if (obj == nullptr) return Acad::eNullObjectPointer;
    ObjectState& s = stateOf(obj);
    if (s.stub == nullptr) return Acad::eOk;   // not in a database: the creator deletes it
    if (s.writer) {
        obj->subClose();
        if (Store* store = storeOf(obj)) store->m_undo.finishPartial();
        // Off before the notifications, so that reactors can open the object for read.
        s.writer = false;
        sendCloseNotifications(obj);
        // After the notifications, which read these flags, and before objectClosed: a reactor may
        // open the object for write again from there, and a later reset would wipe the flags of
        // that new open.
        resetOpenFlags(s);
        s.newObject = false;
        const AcDbObjectId id = obj->objectId();
        notify(obj, [id](AcDbObjectReactor* r) { r->objectClosed(id); },
               [id](AcDbObject* p) { p->objectClosed(id); });
        return Acad::eOk;
    }
    // When an object is open for read and for notify at once, a close ends a read open first.
    if (s.readers > 0) {
        obj->subClose();
        --s.readers;
        return Acad::eOk;
    }
    if (s.notifiers > 0) {
        --s.notifiers;
        return Acad::eOk;
    }
    return Acad::eInvalidOpenState;
}

Acad::ErrorStatus Store::upgradeOpen(AcDbObject* obj) {
    ObjectState& s = stateOf(obj);
    if (s.stub == nullptr || s.writer) return Acad::eOk;
    if (s.notifying) return Acad::eWasNotifying;
    if (s.readers == 0) return Acad::eNotOpenForRead;
    // Only a sole reader may become the writer; another reader would see the object change under
    // it.
    if (s.readers > 1) return Acad::eHadMultipleReaders;
    s.readers = 0;
    s.writer = true;
    resetOpenFlags(s);
    return Acad::eOk;
}

Acad::ErrorStatus Store::downgradeOpen(AcDbObject* obj) {
    ObjectState& s = stateOf(obj);
    if (s.stub == nullptr) return Acad::eOk;
    if (!s.writer) return Acad::eNotOpenForWrite;
    if (Store* store = storeOf(obj)) store->m_undo.finishPartial();
    s.writer = false;
    sendCloseNotifications(obj);
    resetOpenFlags(s);
    // Set after the notifications. Unlike close, this path calls no subClose and sends no
    // objectClosed, and newObject keeps its value because the object remains open.
    s.readers = 1;
    return Acad::eOk;
}

Acad::ErrorStatus Store::erase(AcDbObject* obj, bool erasing) {
    ObjectState& s = stateOf(obj);
    const bool resident = s.stub != nullptr;
    if (resident && !s.writer) return Acad::eNotOpenForWrite;
    if (erasing == s.erased) return erasing ? Acad::eAlreadyErased : Acad::eWasNotErased;
    // The object can refuse here, before anything is recorded or changed.
    Acad::ErrorStatus es = obj->subErase(erasing);
    if (es != Acad::eOk) return es;
    Store* store = storeOf(obj);
    // Recorded before the flag changes, as the record keeps the state to return to.
    if (store != nullptr) store->recordErase(obj, s.erased);
    s.erased = erasing;
    // Erasing and unerasing within one open cancel out, and the flag is false again.
    s.eraseToggled = !s.eraseToggled;
    notify(obj, [obj, erasing](AcDbObjectReactor* r) { r->erased(obj, erasing); },
           [obj, erasing](AcDbObject* p) { p->erased(obj, erasing); });
    if (store != nullptr)
        store->notifyDatabase([store, obj, erasing](AcDbDatabaseReactor* r) {
            r->objectErased(store->database(), obj, erasing);
        });
    // The extension dictionary belongs to the object and follows it.
    if (resident && !s.extDict.isNull()) {
        AcDbObject* dict = nullptr;
        // Opened with erased objects allowed, since unerasing the owner has to reach a dictionary
        // that was erased with it. If it cannot be opened, the owner's erase still counts as done.
        if (open(dict, s.extDict, AcDb::kForWrite, true) == Acad::eOk) {
            if (stateOf(dict).erased != erasing) erase(dict, erasing);
            close(dict);
        }
    }
    return Acad::eOk;
}

void Store::assertWriteEnabled(AcDbObject* obj, bool autoUndo, bool recordModified) {
    ObjectState& s = stateOf(obj);
    // Does nothing for an object outside a database or not open for write. During undo it returns
    // too, so reading old values back neither records new undo data nor sends notifications.
    if (s.stub == nullptr || !s.writer || s.undoing) return;
    Store* store = s.stub->store;
    // Files the object as it is now, so callers must call assertWriteEnabled before they change a
    // field.
    if (autoUndo) store->recordChange(obj);
    if (!s.openedForModifySent) {
        // Set before the calls, so a reactor that leads back here does not start the same round
        // again.
        s.openedForModifySent = true;
        notify(obj, [obj](AcDbObjectReactor* r) { r->openedForModify(obj); },
               [obj](AcDbObject* p) { p->openedForModify(obj); });
        store->notifyDatabase([store, obj](AcDbDatabaseReactor* r) {
            r->objectOpenedForModify(store->database(), obj);
        });
    }
    if (recordModified) s.modified = true;
}

void Store::notify(const AcDbObject* obj, const std::function<void(AcDbObjectReactor*)>& transient,
                   const std::function<void(AcDbObject*)>& persistent) {
    const ObjectState& s = stateOf(obj);
    if (transient) {
        // Runs over a copy, because a reactor may add or remove reactors while it is called. One
        // added during the round is not called in it.
        const std::vector<AcDbObjectReactor*> reactors = s.reactors;
        for (AcDbObjectReactor* r : reactors) {
            // A reactor removed by an earlier one in this round hears nothing more.
            if (std::find(s.reactors.begin(), s.reactors.end(), r) != s.reactors.end()) transient(r);
        }
    }
    if (persistent && s.stub != nullptr) {
        const std::vector<AcDbObjectId> ids = s.persistentReactors;
        for (AcDbObjectId id : ids) {
            AcDbObject* reactor = nullptr;
            // Persistent reactors that are erased or have no object are passed over without an
            // error.
            if (open(reactor, id, AcDb::kForNotify, false) != Acad::eOk) continue;
            persistent(reactor);
            // Ends this notify open only: the reactor object may be open for write elsewhere.
            --stateOf(reactor).notifiers;
        }
    }
}

void Store::notifyDatabase(const std::function<void(AcDbDatabaseReactor*)>& call) const {
    const std::vector<AcDbDatabaseReactor*> reactors = m_dbReactors;
    for (AcDbDatabaseReactor* r : reactors) {
        if (std::find(m_dbReactors.begin(), m_dbReactors.end(), r) != m_dbReactors.end()) call(r);
    }
}

void Store::changeHeader(const wchar_t* name, const std::function<void(Header&)>& change) {
    notifyDatabase([this, name](AcDbDatabaseReactor* r) { r->headerSysVarWillChange(m_db, name); });
    // One copy of the header per undo group is enough: it dates from before the first change, so
    // restoring it takes back later changes of other variables in the group too.
    if (m_undo.recording() && !m_undo.headerRecorded()) {
        UndoRecord rec;
        rec.kind = UndoRecord::kHeader;
        rec.header = std::make_unique<Header>(m_header);
        m_undo.add(std::move(rec));
        m_undo.markHeaderRecorded();
    }
    change(m_header);
    notifyDatabase([this, name](AcDbDatabaseReactor* r) { r->headerSysVarChanged(m_db, name, true); });
}

void Store::recordChange(AcDbObject* obj) {
    if (!m_undo.recording()) return;
    ObjectState& s = stateOf(obj);
    // Three changes in one group file one copy, taken before the first. Undoing the group returns
    // to that state, so the later states need no record.
    if (s.undoGroupRecorded == m_undo.currentSerial()) return;
    AcDbDwgMemoryFiler filer(AcDb::kUndoFiler, m_db);
    obj->dwgOutFields(&filer);
    UndoRecord rec;
    rec.kind = UndoRecord::kChanged;
    rec.stub = s.stub;
    rec.bytes = filer.bytes();
    m_undo.add(std::move(rec));
    s.undoGroupRecorded = m_undo.currentSerial();
}

void Store::recordErase(AcDbObject* obj, bool wasErased) {
    if (!m_undo.recording()) return;
    UndoRecord rec;
    // Each switch gets its own record, unlike the field copies. Erase then unerase records false,
    // then true; undo applies true, then false, and ends with the object not erased as before.
    rec.kind = UndoRecord::kErased;
    rec.stub = stateOf(obj).stub;
    rec.wasErased = wasErased;
    m_undo.add(std::move(rec));
}

Acad::ErrorStatus Store::undo(int groups) {
    // Ends the group still being collected, so that it is the first one undone.
    m_undo.closePending();
    Acad::ErrorStatus result = Acad::eOk;
    for (int n = 0; n < groups; ++n) {
        std::vector<UndoRecord> group = m_undo.popGroup();
        // With nothing to undo the caller gets eUndoNotAvailable. Asked for 3 groups when there
        // are 2, it undoes both and returns their result.
        if (group.empty()) return n == 0 ? Acad::eUndoNotAvailable : result;
        m_undo.setReplaying(true);
        // Backwards, because a later record describes a state built on the earlier ones: an
        // object's creation is undone after its changes.
        for (auto it = group.rbegin(); it != group.rend(); ++it) {
            UndoRecord& rec = *it;
            if (rec.kind == UndoRecord::kHeader) {
                if (rec.header) m_header = *rec.header;
                continue;
            }
            AcDbObject* obj = rec.stub != nullptr ? rec.stub->object.get() : nullptr;
            if (obj == nullptr) continue;
            ObjectState& s = stateOf(obj);
            if (s.writer || s.readers > 0) {   // the caller still holds it: leave it
                // The same status is returned when the object is only open for read. The other
                // records are still undone.
                result = Acad::eWasOpenForWrite;
                continue;
            }
            switch (rec.kind) {
            case UndoRecord::kCreated:
                // An undone creation does not delete the object. The stub keeps it and open
                // refuses it from now on, so pointers and ids held elsewhere do not dangle.
                s.erased = true;
                s.permanentlyErased = true;
                notify(obj, [obj](AcDbObjectReactor* r) { r->unappended(obj); },
                       [obj](AcDbObject* p) { p->unappended(obj); });
                notifyDatabase([this, obj](AcDbDatabaseReactor* r) { r->objectUnAppended(m_db, obj); });
                break;
            case UndoRecord::kChanged: {
                AcDbDwgMemoryFiler filer(AcDb::kUndoFiler, m_db);
                filer.setBytes(std::move(rec.bytes));
                // Together the two flags let the object read its fields as if open for write,
                // while assertWriteEnabled returns early because of undoing.
                s.undoing = true;
                s.writer = true;
                obj->dwgInFields(&filer);
                s.writer = false;
                s.undoing = false;
                // The copy for this group is used up, so the mark is cleared and the next change
                // files a new one.
                s.undoGroupRecorded = 0;
                notify(obj, [obj](AcDbObjectReactor* r) { r->modifyUndone(obj); },
                       [obj](AcDbObject* p) { p->modifyUndone(obj); });
                break;
            }
            case UndoRecord::kErased: {
                const bool erasing = rec.wasErased;
                // The object is already in the state to return to, so reactors hear nothing.
                if (s.erased == erasing) break;
                s.erased = erasing;
                notify(obj, [obj, erasing](AcDbObjectReactor* r) { r->erased(obj, erasing); },
                       [obj, erasing](AcDbObject* p) { p->erased(obj, erasing); });
                notifyDatabase([this, obj, erasing](AcDbDatabaseReactor* r) {
                    r->objectErased(m_db, obj, erasing);
                });
                break;
            }
            case UndoRecord::kPartial: {
                AcDbDwgMemoryFiler filer(AcDb::kUndoFiler, m_db);
                filer.setBytes(std::move(rec.bytes));
                void* cls = nullptr;
                // The bytes begin with the address of the class the data belongs to, which must be
                // read off before the object gets the rest. Without it the record is skipped.
                if (filer.readAddress(&cls) != Acad::eOk) break;
                s.undoing = true;
                s.writer = true;
                obj->applyPartialUndo(&filer, static_cast<AcRxClass*>(cls));
                s.writer = false;
                s.undoing = false;
                break;
            }
            case UndoRecord::kHeader:
                // Header records were dealt with before the switch, as they have no object.
                break;
            }
        }
        m_undo.setReplaying(false);
    }
    return result;
}

}  // namespace acdbcore
