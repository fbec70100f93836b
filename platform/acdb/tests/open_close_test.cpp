// Opening and closing by id: open counts, refusals and their status numbers.
#include "fixtures.h"

#include "dbobjptr.h"

namespace {

// The numbers callers compare and log; they must never move.
TEST(ErrorStatus, NumbersAreTheHosts) {
    struct Case { const char* desc; Acad::ErrorStatus es; int number; };
    const Case cases[] = {
        {"ok", Acad::eOk, 0},
        {"not implemented", Acad::eNotImplementedYet, 1},
        {"not applicable", Acad::eNotApplicable, 2},
        {"invalid input", Acad::eInvalidInput, 3},
        {"out of memory", Acad::eOutOfMemory, 6},
        {"null id", Acad::eNullObjectId, 16},
        {"key not found", Acad::eKeyNotFound, 22},
        {"key refused", Acad::eDuplicateKey, 33},
        {"store not valid", Acad::eInvalidOwnerObject, 34},
        {"object to be deleted", Acad::eObjectToBeDeleted, 36},
        {"end of items", Acad::eEndOfFile, 41},
        {"not that kind of class", Acad::eNotThatKindOfClass, 46},
        {"invalid DXF code", Acad::eInvalidDxfCode, 50},
        {"invalid result buffer", Acad::eInvalidResBuf, 51},
        {"bad DXF sequence", Acad::eBadDxfSequence, 52},
        {"was erased", Acad::eWasErased, 80},
        {"was open for read", Acad::eWasOpenForRead, 82},
        {"was notifying", Acad::eWasNotifying, 85},
        {"on locked layer", Acad::eOnLockedLayer, 87},
        {"duplicate record name", Acad::eDuplicateRecordName, 95},
        {"zero grip offset", Acad::eInvalidOffset, 157},
        {"primary clone refused", Acad::eCopyIsPrimary, 221},
        {"make me proxy", Acad::eMakeMeProxy, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // The expected number is a written literal, so an enumerator put in ahead of others cannot
        // shift their values unnoticed.
        EXPECT_EQ(static_cast<int>(c.es), c.number);
    }
}

// One row of the table below: the object is held open in the first mode while a second open is
// tried, and expected is the status of that second open.
struct OpenCase {
    const char* desc;
    AcDb::OpenMode first;
    AcDb::OpenMode second;
    Acad::ErrorStatus expected;
};

// Readers share the object, a writer shuts out readers and other writers, and an open for notify
// gets in beside either of them.
const OpenCase kOpenCases[] = {
    {"read while open for read", AcDb::kForRead, AcDb::kForRead, Acad::eOk},
    {"write while open for read elsewhere", AcDb::kForRead, AcDb::kForWrite, Acad::eWasOpenForRead},
    {"read while open for write", AcDb::kForWrite, AcDb::kForRead, Acad::eWasOpenForWrite},
    {"write while open for write", AcDb::kForWrite, AcDb::kForWrite, Acad::eWasOpenForWrite},
    {"notify while open for read", AcDb::kForRead, AcDb::kForNotify, Acad::eOk},
    {"notify while open for write", AcDb::kForWrite, AcDb::kForNotify, Acad::eOk},
};

TEST_F(DbTest, SecondOpenFollowsTheTable) {
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(c.desc);
        const AcDbObjectId id = addXrecord(L"TARGET");
        AcDbObject* first = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(first, id, c.first), Acad::eOk);
        AcDbObject* second = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(second, id, c.second), c.expected);
        // A granted open needs a close of its own, even though both pointers are the same object.
        // A refused one leaves the pointer null, with nothing to close.
        if (c.expected == Acad::eOk) {
            EXPECT_EQ(second, first) << "every open hands out the one object";
            EXPECT_EQ(second->close(), Acad::eOk);
        } else {
            EXPECT_EQ(second, nullptr);
        }
        EXPECT_EQ(first->close(), Acad::eOk);
        // After both closes the object is free again.
        AcDbObject* again = nullptr;
        // Write is the strictest probe: by the table above, a single reader or writer left over
        // from this row would make it fail.
        ASSERT_EQ(acdbOpenAcDbObject(again, id, AcDb::kForWrite), Acad::eOk);
        // Each row adds its own record under the same name, so this one is erased before the next
        // pass.
        again->erase();
        again->close();
    }
}

TEST_F(DbTest, NullAndUnknownIdsAreRefused) {
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(obj, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
    AcDbObjectId forward;
    // Passing true makes an id for a handle that has no object. The id is not null, so the open
    // below fails with eUnknownHandle and not with eNullObjectId.
    ASSERT_EQ(db->getAcDbObjectId(forward, true, AcDbHandle(0x7777)), Acad::eOk);
    EXPECT_EQ(acdbOpenAcDbObject(obj, forward, AcDb::kForRead), Acad::eUnknownHandle);
    EXPECT_EQ(obj, nullptr);
}

TEST_F(DbTest, WrongClassClosesAgain) {
    const AcDbObjectId id = addXrecord(L"X");
    AcDbDictionary* dict = nullptr;
    // The record exists but is no dictionary. The caller gets a null pointer and so could not
    // close anything; the call itself has to undo its open, or the write open below would be
    // refused.
    EXPECT_EQ(acdbOpenObject(dict, id, AcDb::kForWrite), Acad::eNotThatKindOfClass);
    EXPECT_EQ(dict, nullptr);
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk) << "the refused open left nothing open";
    obj->close();
}

TEST_F(DbTest, ErasedObjectsOpenOnlyWhenAsked) {
    const AcDbObjectId id = addXrecord(L"GONE");
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(obj->erase(), Acad::eOk);
    // The second erase comes within the same open, so the erased state takes effect at the call
    // and does not wait for the close.
    EXPECT_EQ(obj->erase(), Acad::eAlreadyErased);
    obj->close();
    EXPECT_TRUE(id.isErased());
    EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eWasErased);
    // The last argument asks for erased objects too. Without it the open just above fails with
    // eWasErased, and there would be no way to reach the object for erase(false).
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_TRUE(obj->isErased());
    // Passing false takes the erase back. It is done under a write open, as erasing is.
    EXPECT_EQ(obj->erase(false), Acad::eOk);
    obj->close();
    EXPECT_FALSE(id.isErased());
}

TEST_F(DbTest, EraseNeedsWriteAccess) {
    const AcDbObjectId id = addXrecord(L"X");
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
    // A reader is refused by status, and the object stays open, so the close below is still due.
    EXPECT_EQ(obj->erase(), Acad::eNotOpenForWrite);
    obj->close();
}

TEST_F(DbTest, UpgradeNeedsTheOnlyReader) {
    const AcDbObjectId id = addXrecord(L"X");
    AcDbObject* a = nullptr;
    AcDbObject* b = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(a, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenAcDbObject(b, id, AcDb::kForRead), Acad::eOk);
    // With two readers the upgrade is refused and a simply remains a reader. Once b has closed, a
    // is the only one left and the same call succeeds.
    EXPECT_EQ(a->upgradeOpen(), Acad::eHadMultipleReaders);
    EXPECT_FALSE(a->isWriteEnabled());
    b->close();
    EXPECT_EQ(a->upgradeOpen(), Acad::eOk);
    EXPECT_TRUE(a->isWriteEnabled());
    EXPECT_EQ(acdbOpenAcDbObject(b, id, AcDb::kForRead), Acad::eWasOpenForWrite);
    EXPECT_EQ(a->downgradeOpen(), Acad::eOk);
    EXPECT_FALSE(a->isWriteEnabled());
    EXPECT_TRUE(a->isReadEnabled());
    EXPECT_EQ(acdbOpenAcDbObject(b, id, AcDb::kForRead), Acad::eOk) << "readers share again";
    // The downgrade above already made a a reader, so there is no write access left to give up.
    EXPECT_EQ(a->downgradeOpen(), Acad::eNotOpenForWrite);
    b->close();
    a->close();
}

// The forced close: refused for write because of readers, open for read once more, close until
// the next close is the last, close once more; then a write open works.
TEST_F(DbTest, ClosingUntilReallyClosing) {
    const AcDbObjectId id = addXrecord(L"X");
    AcDbObject* holders[3] = {};
    // All three pointers are the same object; what grows is its count of readers, which the closes
    // through obj further down bring back to zero.
    for (AcDbObject*& h : holders) ASSERT_EQ(acdbOpenAcDbObject(h, id, AcDb::kForRead), Acad::eOk);
    AcDbObject* obj = nullptr;
    // The refused write open must not count as a reader, or numReaders() below would not be 4:
    // three holders and the one read open that follows.
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite, true), Acad::eWasOpenForRead);
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead, true), Acad::eOk);
    EXPECT_EQ(obj->numReaders(), 4);
    int closes = 0;
    // isReallyClosing() turns true when one open is left. From 4 readers the loop closes at 4, 3
    // and 2, which makes three closes, and the fourth close after the loop is the last.
    while (!obj->isReallyClosing()) {
        obj->close();
        ++closes;
    }
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(obj->close(), Acad::eOk);
    // The object belongs to the database and outlives its last close, so the pointer can still be
    // called and answers with a status.
    EXPECT_EQ(obj->close(), Acad::eInvalidOpenState) << "nothing left to close";
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    // A writer is alone on the object, so its very first close is already the last.
    EXPECT_TRUE(obj->isReallyClosing());
    obj->close();
}

TEST_F(DbTest, ReadersAreLimited) {
    const AcDbObjectId id = addXrecord(L"X");
    std::vector<AcDbObject*> opened;
    AcDbObject* obj = nullptr;
    while (acdbOpenAcDbObject(obj, id, AcDb::kForRead) == Acad::eOk) opened.push_back(obj);
    // The loop stops at its first refusal, so 256 opens were granted and the 257th was not. The
    // open below repeats the refused call to see its status.
    EXPECT_EQ(opened.size(), 256u);
    EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eAtMaxReaders);
    // Each granted open is paid back with one close, though the entries all point to one object.
    for (AcDbObject* o : opened) o->close();
}

TEST_F(DbTest, NewObjectsAreOpenForWriteUntilClosed) {
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* xrec = new AcDbXrecord;
    EXPECT_TRUE(xrec->isWriteEnabled()) << "not in a database: always writable";
    EXPECT_EQ(xrec->close(), Acad::eOk) << "closing an object in no database does nothing";
    AcDbObjectId id;
    // From here on the record is in the database and has an id, but it is still open for write
    // from its creation. Others are refused until xrec is closed, and that close also ends its
    // time as a new object.
    ASSERT_EQ(nod->setAt(L"NEW", xrec, id), Acad::eOk);
    nod->close();
    EXPECT_TRUE(xrec->isNewObject());
    AcDbObject* other = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(other, id, AcDb::kForRead), Acad::eWasOpenForWrite);
    xrec->close();
    EXPECT_EQ(acdbOpenAcDbObject(other, id, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(other->isNewObject());
    other->close();
}

TEST_F(DbTest, HandOverPutsTheNewObjectInPlace) {
    const AcDbObjectId id = addXrecord(L"X");
    AcDbXrecord* oldRec = nullptr;
    ASSERT_EQ(acdbOpenObject(oldRec, id, AcDb::kForWrite), Acad::eOk);
    auto* newRec = new AcDbXrecord;
    // Success is reported as eObjectToBeDeleted, not eOk: the old object has given its id to
    // newRec, is in no database any more and must be deleted by the caller.
    ASSERT_EQ(oldRec->handOverTo(newRec), Acad::eObjectToBeDeleted);
    EXPECT_EQ(newRec->objectId(), id);
    EXPECT_TRUE(oldRec->objectId().isNull());
    delete oldRec;
    // The new object comes out of the hand-over open and needs its own close before others can use
    // it.
    newRec->close();
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(obj, newRec);
    obj->close();
}

}  // namespace

namespace {

// The object pointer closes on every way out, keeps the open's status and deletes what is not
// in a database.
TEST_F(DbTest, ObjectPointerClosesOnScopeExit) {
    const AcDbObjectId id = addXrecord(L"HELD");
    {
        // The constructor does the open and throws nothing at the caller here; the result has to
        // be read from openStatus() before the object is used.
        AcDbObjectPointer<AcDbXrecord> held(id, AcDb::kForWrite);
        ASSERT_EQ(held.openStatus(), Acad::eOk);
        EXPECT_TRUE(held->isWriteEnabled());
        AcDbObject* other = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(other, id, AcDb::kForRead), Acad::eWasOpenForWrite);
    }
    AcDbObject* again = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(again, id, AcDb::kForWrite), Acad::eOk) << "closed at scope exit";
    again->close();

    // A failed open leaves the pointer holding nothing, so there is nothing for it to close later.
    // The write open further down relies on this.
    AcDbObjectPointer<AcDbDictionary> wrongClass(id, AcDb::kForRead);
    EXPECT_EQ(wrongClass.openStatus(), Acad::eNotThatKindOfClass);
    EXPECT_EQ(wrongClass.object(), nullptr);
    AcDbObjectPointer<AcDbXrecord> none(AcDbObjectId(), AcDb::kForRead);
    EXPECT_EQ(none.openStatus(), Acad::eNullObjectId);

    AcDbObjectPointer<AcDbXrecord> moved(id, AcDb::kForRead);
    // The move takes over the open object and empties the source, so it is closed once and not
    // twice.
    AcDbObjectPointer<AcDbXrecord> target = std::move(moved);
    EXPECT_EQ(moved.object(), nullptr);
    EXPECT_EQ(target.openStatus(), Acad::eOk);
    AcDbXrecord* handedOn = nullptr;
    // Releasing gives the caller the raw pointer together with the duty to close it.
    ASSERT_EQ(target.release(handedOn), Acad::eOk);
    EXPECT_EQ(target.object(), nullptr);
    ASSERT_EQ(acdbOpenAcDbObject(again, id, AcDb::kForWrite), Acad::eWasOpenForRead)
        << "a released object stays open";
    handedOn->close();

    AcDbObjectPointer<AcDbXrecord> fresh;
    ASSERT_EQ(fresh.create(), Acad::eOk);
    EXPECT_TRUE(fresh->objectId().isNull());
    // The object was never added to a database, so the smart pointer is its only owner. After this
    // close it holds nothing, which is why the next one reports eNullObjectId.
    EXPECT_EQ(fresh.close(), Acad::eOk) << "a new object is deleted, not closed";
    EXPECT_EQ(fresh.close(), Acad::eNullObjectId);
}

}  // namespace

namespace {

// An object opened elsewhere is taken over and closed with the pointer.
TEST_F(DbTest, ObjectPointerTakesOverAnOpenObject) {
    const AcDbObjectId id = addXrecord(L"TAKEN");
    AcDbXrecord* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
    {
        AcDbObjectPointer<AcDbXrecord> held;
        // The open passes to held without being closed or reopened, and from now on the end of the
        // scope closes it.
        ASSERT_EQ(held.acquire(opened), Acad::eOk);
        EXPECT_EQ(opened, nullptr) << "the caller's pointer gets what was held: nothing";
        EXPECT_EQ(held->objectId(), id);
    }
    AcDbObject* again = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(again, id, AcDb::kForWrite), Acad::eOk) << "closed with the pointer";
    again->close();
    AcDbObjectPointer<AcDbXrecord> empty;
    AcDbXrecord* none = nullptr;
    // A null pointer brings no object to take over and is refused with the same status as a null
    // id.
    EXPECT_EQ(empty.acquire(none), Acad::eNullObjectId);
}

}  // namespace
