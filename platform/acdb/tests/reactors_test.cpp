// Notifications of object and database reactors, and their order.
#include <algorithm>

#include "fixtures.h"

namespace {

// Checks which notifications the reactors of an object and of a database receive, and in what
// order. The recorders append one text per callback to a vector owned by the test; where both
// kinds share a vector, it shows how their calls interleave. A typical test attaches the
// recorders, changes an object through a write open, closes it and compares the log with the
// expected list. The recorders live on the stack and are registered by address, so they must be
// taken off, or the database must go, before they do.
class RecordingReactor : public AcDbEntityReactor {
public:
    explicit RecordingReactor(std::vector<std::wstring>& log) : m_log(log) {}
    void openedForModify(const AcDbObject*) override { m_log.push_back(L"openedForModify"); }
    void modified(const AcDbObject*) override { m_log.push_back(L"modified"); }
    void modifiedXData(const AcDbObject*) override { m_log.push_back(L"modifiedXData"); }
    void modifiedGraphics(const AcDbObject*) override { m_log.push_back(L"modifiedGraphics"); }
    void subObjModified(const AcDbObject*, const AcDbObject*) override { m_log.push_back(L"subObjModified"); }
    void erased(const AcDbObject*, Adesk::Boolean e) override { m_log.push_back(e ? L"erased" : L"unerased"); }
    void objectClosed(const AcDbObjectId) override { m_log.push_back(L"objectClosed"); }
    void unappended(const AcDbObject*) override { m_log.push_back(L"unappended"); }
    void modifyUndone(const AcDbObject*) override { m_log.push_back(L"modifyUndone"); }
    void goodbye(const AcDbObject*) override { m_log.push_back(L"goodbye"); }
    void cancelled(const AcDbObject*) override { m_log.push_back(L"cancelled"); }

private:
    // Only a reference, so the tests declare the vector before the reactor and it is destroyed
    // after it.
    std::vector<std::wstring>& m_log;
};

// The database side of the recording. Its object entries start with "db ", which tells them from
// those of an object's reactor in the same log; header changes are logged with the variable's
// name, as in "will TILEMODE".
class RecordingDbReactor : public AcDbDatabaseReactor {
public:
    explicit RecordingDbReactor(std::vector<std::wstring>& log) : m_log(log) {}
    void objectAppended(const AcDbDatabase*, const AcDbObject*) override { m_log.push_back(L"db appended"); }
    void objectOpenedForModify(const AcDbDatabase*, const AcDbObject*) override {
        m_log.push_back(L"db openedForModify");
    }
    void objectModified(const AcDbDatabase*, const AcDbObject*) override { m_log.push_back(L"db modified"); }
    void objectErased(const AcDbDatabase*, const AcDbObject*, Adesk::Boolean e) override {
        m_log.push_back(e ? L"db erased" : L"db unerased");
    }
    void objectUnAppended(const AcDbDatabase*, const AcDbObject*) override { m_log.push_back(L"db unappended"); }
    void headerSysVarWillChange(const AcDbDatabase*, const ACHAR* name) override {
        m_log.push_back(std::wstring(L"will ") + name);
    }
    void headerSysVarChanged(const AcDbDatabase*, const ACHAR* name, Adesk::Boolean) override {
        m_log.push_back(std::wstring(L"changed ") + name);
    }

private:
    std::vector<std::wstring>& m_log;
};

using Log = std::vector<std::wstring>;

TEST_F(DbTest, CloseOfAModifiedObjectNotifiesInOrder) {
    const AcDbObjectId id = addEntity();
    Log log;
    RecordingReactor reactor(log);
    RecordingDbReactor dbReactor(log);
    db->addReactor(&dbReactor);
    TestEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenObject(ent, id, AcDb::kForWrite), Acad::eOk);
    // Added after the open, yet it still hears openedForModify: that goes out at the first change,
    // not when the object is opened for write.
    ent->addReactor(&reactor);
    ent->setPoint(AcGePoint3d(9, 9, 9));
    ent->setColorIndex(1);   // a second change: no second openedForModify
    resbuf* xd = acutBuildList(1001, L"ACAD", 1000, L"x", 0);
    // The point and the colour were changed before this, yet modified is expected after
    // modifiedXData: it is held back and sent once for all the changes.
    ent->setXData(xd);
    // The chain still belongs to the test after setXData and is released here.
    acutRelRb(xd);
    ent->close();
    const Log expected = {L"openedForModify", L"db openedForModify", L"modifiedXData", L"modified",
                          L"modifiedGraphics", L"db modified", L"objectClosed"};
    EXPECT_EQ(log, expected);
    db->removeReactor(&dbReactor);
    // A read open is enough to take a reactor off.
    ASSERT_EQ(acdbOpenObject(ent, id, AcDb::kForRead), Acad::eOk);
    ent->removeReactor(&reactor);
    ent->close();
}

TEST_F(DbTest, UnchangedWriteOpenOnlyCloses) {
    const AcDbObjectId id = addEntity();
    Log log;
    RecordingReactor reactor(log);
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    // Adding a reactor is no change to the object: the close that follows sends objectClosed and
    // neither openedForModify nor modified.
    obj->addReactor(&reactor);
    obj->close();
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
    obj->close();   // a read close tells nobody
    // One entry for two closes, so only the close of the write open was reported.
    const Log expected = {L"objectClosed"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
    obj->removeReactor(&reactor);
    obj->close();
}

TEST_F(DbTest, EraseNotifiesAtTheCall) {
    const AcDbObjectId id = addEntity();
    Log log;
    RecordingReactor reactor(log);
    RecordingDbReactor dbReactor(log);
    db->addReactor(&dbReactor);
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    obj->addReactor(&reactor);
    obj->erase();
    // A marker in the log that parts what erase() sent from what close() sent. Both erased entries
    // must stand before it and objectClosed after it.
    log.push_back(L"-- after erase");
    obj->close();
    const Log expected = {L"erased", L"db erased", L"-- after erase", L"objectClosed"};
    EXPECT_EQ(log, expected);
    db->removeReactor(&dbReactor);
    obj->removeReactor(&reactor);
}

TEST_F(DbTest, UndoNotifiesUnappendedAndModifyUndone) {
    Log log;
    RecordingReactor reactor(log);
    db->startUndoGroup();
    // This creation is in a group of its own, the next one is in no group, and the change of the
    // point is in a second group. That makes three steps to undo.
    const AcDbObjectId created = addEntity();
    db->endUndoGroup();
    const AcDbObjectId changed = addEntity();
    db->startUndoGroup();
    TestEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenObject(ent, changed, AcDb::kForWrite), Acad::eOk);
    ent->addReactor(&reactor);
    ent->setPoint(AcGePoint3d(5, 5, 5));
    ent->close();
    db->endUndoGroup();
    // Attached only now, outside the groups. Three undo calls still reach back to the first
    // creation, so opening for read and adding a reactor are no undo steps.
    ASSERT_EQ(acdbOpenObject(ent, created, AcDb::kForRead), Acad::eOk);
    ent->addReactor(&reactor);
    ent->close();
    // Drops what the change and its close have logged, so that only the undo calls are compared.
    log.clear();
    // Takes back the change of the point, the newest step, and gives modifyUndone.
    db->undo(1);
    db->undo(1);   // the loose creation of "changed"
    db->undo(1);
    const Log expected = {L"modifyUndone", L"unappended", L"unappended"};
    EXPECT_EQ(log, expected) << "newest first: the change, then both creations";
    // The reactor cannot be taken off an object whose creation was undone: the database goes
    // first, while the reactor still lives.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();
}

TEST_F(DbTest, DatabaseReactorsHearAppendsAndHeaderChanges) {
    Log log;
    RecordingDbReactor dbReactor(log);
    db->addReactor(&dbReactor);
    addXrecord(L"X");
    db->setTilemode(false);
    db->removeReactor(&dbReactor);
    // Stops the test on a short log, since size() - 2 below would wrap around on a log with fewer
    // than two entries.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), L"db appended") << "at the add, before anything else";
    // The header change was made last, so its pair of entries ends the log, the warning before the
    // report.
    EXPECT_EQ(log[log.size() - 2], L"will TILEMODE");
    EXPECT_EQ(log.back(), L"changed TILEMODE");
    EXPECT_EQ(std::count(log.begin(), log.end(), L"db modified"), 2) << "the dictionary and the new entry";
}

TEST_F(DbTest, PersistentReactorHearsItsObject) {
    Log log;
    // The log is reached through a static pointer, since the reactor here is a database object and
    // not a recorder built around a vector.
    TestPersistentReactor::log = &log;
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* reactorObj = new TestPersistentReactor;
    AcDbObjectId reactorId;
    ASSERT_EQ(nod->setAt(L"REACTOR", reactorObj, reactorId), Acad::eOk);
    reactorObj->close();
    nod->close();

    const AcDbObjectId id = addEntity();
    TestEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenObject(ent, id, AcDb::kForWrite), Acad::eOk);
    // The entity is given the id of the reactor object, not an address as with addReactor.
    ent->addPersistentReactor(reactorId);
    ent->close();
    // The reactor may already have logged the write open that attached it; the test is about the
    // next one.
    log.clear();

    ASSERT_EQ(acdbOpenObject(ent, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_TRUE(ent->hasPersistentReactor(reactorId));
    AcDbVoidPtrArray* list = ent->reactors();
    ASSERT_EQ(list->length(), 1);
    // The list holds untyped pointers, so an entry has to be asked whether it is persistent before
    // its object id is taken from it.
    EXPECT_TRUE(acdbIsPersistentReactor(list->at(0)));
    EXPECT_EQ(acdbPersistentReactorObjectId(list->at(0)), reactorId);
    ent->setPoint(AcGePoint3d(7, 7, 7));
    // The point was changed first, but erased is expected ahead of modified: the erase is told at
    // the call, the change only later.
    ent->erase();
    ent->close();
    // The reactor object stays in the database and may outlive the local log, so the static
    // pointer is cleared before the log goes.
    TestPersistentReactor::log = nullptr;
    const Log expected = {L"persistent openedForModify", L"persistent erased", L"persistent modified",
                          L"persistent objectClosed"};
    EXPECT_EQ(log, expected);
}

// A reactor of an attribute-like sub-entity: the owning entity's reactors hear subObjModified.
TEST_F(DbTest, SubEntityChangeReachesTheOwnersReactors) {
    const AcDbObjectId ownerId = addEntity();
    auto* sub = new TestEntity;
    AcDbObjectId subId;
    ASSERT_EQ(db->addAcDbObject(subId, sub), Acad::eOk);
    // This link leads from the changed entity to the one whose reactors are told.
    sub->setOwnerId(ownerId);
    sub->close();
    Log log;
    RecordingReactor reactor(log);
    AcDbObject* owner = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(owner, ownerId, AcDb::kForRead), Acad::eOk);
    owner->addReactor(&reactor);
    owner->close();
    TestEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenObject(ent, subId, AcDb::kForWrite), Acad::eOk);
    ent->setPoint(AcGePoint3d(1, 1, 1));
    ent->close();
    // The recorder sits on the owner alone. The owner itself was not changed, so it gets
    // subObjModified and no modified.
    const Log expected = {L"subObjModified"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(acdbOpenAcDbObject(owner, ownerId, AcDb::kForRead), Acad::eOk);
    owner->removeReactor(&reactor);
    owner->close();
}

TEST_F(DbTest, ReactorMayReadButNotWriteTheNotifier) {
    // Tries both opens from inside the callback and keeps the two results, which are compared
    // after the close has returned.
    struct Probe : AcDbObjectReactor {
        Acad::ErrorStatus readStatus = Acad::eOk, writeStatus = Acad::eOk;
        void modified(const AcDbObject* obj) override {
            AcDbObject* p = nullptr;
            readStatus = acdbOpenAcDbObject(p, obj->objectId(), AcDb::kForRead);
            // The read open was granted during the notification and needs its own close, or the
            // write attempt would meet a reader left by this probe.
            if (p != nullptr) p->close();
            writeStatus = acdbOpenAcDbObject(p, obj->objectId(), AcDb::kForWrite);
        }
    } probe;
    const AcDbObjectId id = addEntity();
    TestEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenObject(ent, id, AcDb::kForWrite), Acad::eOk);
    ent->addReactor(&probe);
    ent->setPoint(AcGePoint3d(2, 2, 2));
    ent->close();
    EXPECT_EQ(probe.readStatus, Acad::eOk);
    // The refusal has a status of its own, so a reactor can tell a notifier from an object that is
    // merely open elsewhere.
    EXPECT_EQ(probe.writeStatus, Acad::eWasNotifying);
    ent->removeReactor(&probe);
}

TEST_F(DbTest, GoodbyeWhenTheDatabaseGoes) {
    Log log;
    RecordingReactor reactor(log);
    const AcDbObjectId id = addEntity();
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
    obj->addReactor(&reactor);
    obj->close();
    // The host is told to let go of the database first, so it is not left with a pointer to a
    // deleted one.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();
    // The recorder was never taken off; goodbye is its last call, and the reactor must still be
    // alive to receive it.
    const Log expected = {L"goodbye"};
    EXPECT_EQ(log, expected);
}

}  // namespace
