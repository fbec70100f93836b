// The object store of one database: stubs by handle, the objects they own, the open model,
// notifications, the header variables and the undo log.
//
// Every AcDbObjectId points to an AcDbStub. Stubs live as long as their store and are never
// reused: erased objects keep their stubs and objects (undo can bring them back). The store
// owns the objects through their stubs (std::unique_ptr); deleting the store deletes them,
// after telling their reactors goodbye. Stubs sit in chunks that never move (ids point at
// them), found by handle through a hash table, and listed in handle order on demand.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "AcDbHandle.h"
#include "AcDbDxfItem.h"
#include "AcDbObject.h"
#include "AcDbObjectId.h"
#include "core/Header.h"
#include "core/KeyTable.h"
#include "core/UndoLog.h"

class AcDbDatabase;
class AcDbDatabaseReactor;
class AcDbObjectReactor;

class AcDbStub {
public:
    AcDbHandle handle;
    acdbcore::Store* store = nullptr;
    std::unique_ptr<AcDbObject> object;   // null for a handle known before its object
};

namespace acdbcore {

struct XDataApp {
    std::wstring appName;
    AcDbDxfItemList items;   // the groups after 1001
};

// Per-object bookkeeping, owned by the object (AcDbObject::m_state).
struct ObjectState {
    AcDbStub* stub = nullptr;
    AcDbObjectId owner;
    AcDbObjectId extDict;
    std::vector<AcDbObjectId> persistentReactors;
    std::vector<AcDbObjectReactor*> reactors;          // not owned
    std::vector<XDataApp> xdata;
    std::unique_ptr<AcDbVoidPtrArray> reactorList;     // what reactors() hands out

    int readers = 0;
    bool writer = false;
    int notifiers = 0;
    bool notifying = false;
    bool erased = false;
    bool permanentlyErased = false;

    // Per write open.
    bool modified = false;
    bool modifiedXData = false;
    bool modifiedGraphics = false;
    bool openedForModifySent = false;
    bool eraseToggled = false;
    bool newObject = false;
    bool undoing = false;
    bool cancelling = false;

    std::uint64_t undoGroupRecorded = 0;   // the undo group that holds this object's copy
    bool goodbyeSent = false;

    static ObjectState& of(const AcDbObject* obj);
};

ObjectState& stateOf(const AcDbObject* obj);

class Store {
public:
    explicit Store(AcDbDatabase* db);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    AcDbDatabase* database() const { return m_db; }
    std::uint64_t sessionNumber() const { return m_session; }
    static Store* bySessionNumber(std::uint64_t number);
    // Deletes every object (goodbye to their reactors first); called by the database's
    // destructor while the database is still whole.
    void destroyObjects();

    // Stubs. The null handle has none: stubOf and makeStub give null for it.
    AcDbStub* stubOf(const AcDbHandle& handle) const;
    AcDbStub* makeStub(const AcDbHandle& handle);     // the existing one when there is one
    AcDbHandle handseed() const { return m_handseed; }
    bool setHandseed(const AcDbHandle& seed);
    // The object behind an id of this store, without opening it; null when there is none.
    static AcDbObject* peek(AcDbObjectId id);
    // All stubs in handle order. Valid until the next stub is made.
    std::span<AcDbStub* const> stubs() const;
    std::size_t stubCount() const { return m_stubOrder.size(); }
    // Room for n more stubs at once (a file about to be read), instead of growing as they come.
    void reserveStubs(std::size_t n);
    // The highest handle that has a stub; 0 when there is none.
    Adesk::UInt64 topHandle() const { return m_topHandle; }

    // Adds a new object under the next handle (or the given one): the object is then open for
    // write. eAlreadyInDb when it is in a database, eHandleExists when the handle is taken.
    Acad::ErrorStatus addObject(AcDbObject* obj, AcDbObjectId& id,
                                const AcDbHandle& handle = AcDbHandle());

    // For file readers: gives the object of id the handle of the file. Its ids then point to
    // the stub of that handle (made earlier as a forward reference, or new); id is updated, and
    // so are the roots. eHandleExists when another object has the handle. The old stub stays
    // empty: ids copied before the move no longer reach the object.
    Acad::ErrorStatus moveToHandle(AcDbObjectId& id, const AcDbHandle& handle);

    // The open model (see AcDbObject.h).
    static Acad::ErrorStatus open(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                  bool openErased);
    static Acad::ErrorStatus close(AcDbObject* obj);
    static Acad::ErrorStatus upgradeOpen(AcDbObject* obj);
    static Acad::ErrorStatus downgradeOpen(AcDbObject* obj);
    static Acad::ErrorStatus erase(AcDbObject* obj, bool erasing);
    static void assertWriteEnabled(AcDbObject* obj, bool autoUndo, bool recordModified);

    // Notifications to the object's transient reactors, then its persistent ones (opened for
    // notify), in the order they were added.
    static void notify(const AcDbObject* obj, const std::function<void(AcDbObjectReactor*)>& transient,
                       const std::function<void(AcDbObject*)>& persistent);
    void notifyDatabase(const std::function<void(AcDbDatabaseReactor*)>& call) const;
    std::vector<AcDbDatabaseReactor*>& databaseReactors() const { return m_dbReactors; }

    // Header variables; changes go through changeHeader, which records undo and notifies.
    const Header& header() const { return m_header; }
    void changeHeader(const wchar_t* name, const std::function<void(Header&)>& change);
    void setHeaderRaw(const Header& header) { m_header = header; }

    // Undo.
    UndoLog& undoLog() { return m_undo; }
    // Files the object for undo if this group has no copy yet.
    void recordChange(AcDbObject* obj);
    void recordErase(AcDbObject* obj, bool wasErased);
    Acad::ErrorStatus undo(int groups);

    // Well-known ids, set when the database is built or read.
    struct Roots {
        AcDbObjectId blockTable, layerTable, linetypeTable, textStyleTable, regAppTable,
            viewportTable, viewTable, ucsTable, dimStyleTable, namedObjects;
    } roots;

    std::wstring fileName;
    bool noDocument = false;

private:
    void placeInOrder(AcDbStub* stub);

    AcDbDatabase* m_db;
    std::uint64_t m_session;
    std::vector<std::unique_ptr<AcDbStub[]>> m_stubChunks;   // the stubs; full but the last
    std::size_t m_lastChunkUsed = 0;
    std::size_t m_lastChunkSize = 0;
    KeyTable<AcDbStub*> m_stubByHandle;
    // Every stub, in handle order up to m_sortedStubs; the ones made far out of order since
    // then follow, and are merged in when somebody asks for the list.
    mutable std::vector<AcDbStub*> m_stubOrder;
    mutable std::size_t m_sortedStubs = 0;
    Adesk::UInt64 m_topHandle = 0;
    AcDbHandle m_handseed{1};
    mutable std::vector<AcDbDatabaseReactor*> m_dbReactors;
    Header m_header;
    UndoLog m_undo;
};

// The store of an object's database (null when it is in none).
Store* storeOf(const AcDbObject* obj);
Store* storeOf(AcDbObjectId id);

}  // namespace acdbcore
