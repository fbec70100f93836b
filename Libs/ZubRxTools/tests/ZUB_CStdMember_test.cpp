// The typed member store: layout, accessors, change protocol, copy, and its DWG and DXF filing
// through the memory DWG filer and the item DXF filer.
#include "ZUB_CStdMember.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZubBindUIDouble.h"

#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbXrecord.h"
#include "ZubReportRecorder.h"
#include "ZubBindUI.h"
#include "ZubWorkingDrawing.h"
#include "dbmain.h"

namespace {

// What the store asked of its owner, in order.
struct OwnerLog {
    // One entry per callback in call order: "write" plus the autoUndo and recordModified digits,
    // or "update" plus kind:index. "write 11" followed by "update 4:0" means write access was
    // asked for with both flags set, then string member 0 was announced as changed.
    std::vector<std::string> events;
    // Handed to the store by logUndoFiler. It stays null unless a test sets it, as the partial
    // undo test does.
    AcDbDwgFiler* undoFiler = nullptr;
    const ZUB_CStdMember* store = nullptr;       // for reading the id member inside ArchSetOwnerId
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> ownerCalls;
    // What id member 0 of the store held at the moment of each owner call. It fills only while the
    // store pointer is set, so it can be shorter than ownerCalls.
    std::vector<AcDbObjectId> storedAtOwnerCall;
};
// The callbacks receive only the class and the object, so they reach the running test's log
// through this pointer. SetUp aims it at the fixture's log and TearDown clears it.
OwnerLog* gLog = nullptr;

// Dereferences the log without a null check, as the other two store callbacks do, so a store with
// callbacks may only be changed between SetUp and TearDown.
AcDbDwgFiler* logUndoFiler(AcRxClass*, AcDbObject*) {
    return gLog->undoFiler;
}
int logPerformUpdate(AcRxClass*, AcDbObject*, int memberType, int index) {
    gLog->events.push_back("update " + std::to_string(memberType) + ":" + std::to_string(index));
    return 1;
}
void logWriteEnabled(AcRxClass*, AcDbObject*, int autoUndo, int recordModified) {
    gLog->events.push_back("write " + std::to_string(autoUndo) + std::to_string(recordModified));
}

}  // namespace

namespace {

// The owner setter of the binding's test double records each call.
const bool kOwnerCallsRecorded = [] {
    // The flag exists only so that its initialiser installs the recorder once at program start.
    // The lambda captures nothing and goes through gLog, which lets one installation serve all the
    // tests in turn.
    zubtest::ownerIdSetter() = [](AcDbObjectId objectId, AcDbObjectId ownerId) {
        // The setter stays installed when no fixture is active, so a call made then has to be
        // ignored.
        if (gLog == nullptr) return;
        gLog->ownerCalls.emplace_back(objectId, ownerId);
        // Read during the call, not after it: this is the only moment at which a test can tell
        // whether the owner was set before or after the id was stored.
        if (gLog->store != nullptr) gLog->storedAtOwnerCall.push_back(gLog->store->getObjectIdMember(0));
    };
    return true;
}();

}  // namespace

namespace {

// Counts in kind order 0..9.
using Layout = std::array<int, 10>;

// Gives each test a working drawing that holds one closed Xrecord as the owner of its stores, and
// a log of its own. Stores are built with makeStore, whose layout counts ints, doubles, ids,
// points and strings, then arrays of the same five in the same order. Events and DWG and DXF
// blocks number or order the kinds alike, so "update 6:0" is double array 0.
class StdMemberTest : public ZubWorkingDrawing {
protected:
    void SetUp() override {
        ZubWorkingDrawing::SetUp();
        // Set before a test body can build a store, since the callbacks need the log from the
        // first change on.
        gLog = &log;
        owner = new AcDbXrecord();
        // Adding the object fills in ownerId and passes ownership to the database, so the fixture
        // must not delete owner. The assertion ends SetUp early if that fails.
        ASSERT_EQ(db->addAcDbObject(ownerId, owner), Acad::eOk);
        owner->close();
        // Three table ids that a drawing has anyway. The tests need only distinct, valid ids to
        // store and compare, not what the tables contain.
        pool = {db->blockTableId(), db->layerTableId(), db->linetypeTableId()};
    }
    void TearDown() override {
        // Cleared before the drawing is torn down, so that an owner setter call during the
        // teardown is not recorded.
        gLog = nullptr;
        ZubWorkingDrawing::TearDown();
    }
    // A store laid out for the test's owner; callbacks only when asked for.
    std::unique_ptr<ZUB_CStdMember> makeStore(const Layout& n, bool callbacks = false, int autoUndo = 1) {
        auto s = std::make_unique<ZUB_CStdMember>();
        if (callbacks) {
            s->setCallUndoFiler(logUndoFiler);
            s->setCallPerformUpdate(logPerformUpdate);
            s->setCallAssertWriteEnabled(logWriteEnabled);
        }
        // The autoUndo argument comes back as the first digit of a "write" event: 1 gives "write
        // 11", 0 gives "write 01" in the undo test. A refused layout fails the calling test here
        // but still returns the store.
        EXPECT_EQ(s->initStandardMember(AcDbXrecord::desc(), owner, autoUndo, 1, n[0], n[1], n[2], n[3],
                                        n[4], n[5], n[6], n[7], n[8], n[9]),
                  1);
        return s;
    }

    OwnerLog log;
    AcDbXrecord* owner = nullptr;  // owned by db
    AcDbObjectId ownerId;
    std::vector<AcDbObjectId> pool;
};

// The element type follows from the braces, and the setters need the exact array type:
// arrayOf({1.0, 2.0}) makes doubles, while arrayOf({1, 2}) makes ints.
template <class T>
AcArray<T> arrayOf(std::initializer_list<T> values) {
    AcArray<T> a;
    for (const T& v : values) a.append(v);
    return a;
}

// Turns the array into a vector so that EXPECT_EQ can compare contents and order in one step and
// print both sides when they differ.
std::vector<std::wstring> toVector(const CStringArray& a) {
    std::vector<std::wstring> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.emplace_back(a[i].GetString());
    return v;
}

// Empties the array first, so one that is reused holds the given values alone.
void fillStrings(CStringArray& a, std::initializer_list<const wchar_t*> values) {
    a.RemoveAll();
    for (const wchar_t* v : values) a.Add(CString(v));
}

// ---- layout and addressing ----------------------------------------------------------------

TEST_F(StdMemberTest, LayoutRefusesMissingOwnerAndNegativeCounts) {
    struct Case { const char* desc; bool withClass; bool withOwner; Layout n; };
    // Each row breaks a single precondition and leaves the others valid, so a refusal can only
    // come from the one named.
    const Case cases[] = {
        {"no owner class", false, true, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no owner object", true, false, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"negative scalar count", true, true, {1, -1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"negative array count", true, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CStdMember s;
        EXPECT_EQ(s.initStandardMember(c.withClass ? AcDbXrecord::desc() : nullptr,
                                       c.withOwner ? owner : nullptr, 1, 1, c.n[0], c.n[1], c.n[2],
                                       c.n[3], c.n[4], c.n[5], c.n[6], c.n[7], c.n[8], c.n[9]),
                  0);
        EXPECT_TRUE(zubtest::recordedReports().empty()) << "layout failures are not reported";
        // The store stays invalid: every accessor and every filing operation refuses.
        EXPECT_EQ(s.getIntMember(0), 0);
        // Index 0 lies inside the layout asked for in the first two rows, so there the report
        // stems from the refused layout and not from a bad index.
        EXPECT_EQ(zubtest::recordedReports().size(), 1u);
        AcDbDwgMemoryFiler dwg;
        AcDbDxfItemFiler dxf;
        EXPECT_EQ(s.dwgOutStdMember(&dwg), Acad::eInvalidOwnerObject);
        EXPECT_EQ(s.dwgInStdMember(&dwg), Acad::eInvalidOwnerObject);
        EXPECT_EQ(s.dxfOutStdMember(&dxf), Acad::eInvalidOwnerObject);
        EXPECT_EQ(s.dxfInStdMember(&dxf), Acad::eInvalidOwnerObject);
        EXPECT_EQ(s.applyPartialUndoStdMember(&dwg), Acad::eInvalidOwnerObject);
        // The refusal has to come before the version item is written; otherwise a failed save
        // would leave the start of a block in the stream.
        EXPECT_EQ(dwg.itemCount(), 0);
        EXPECT_TRUE(dxf.items().empty());
        // The list outlives the loop pass, and the next case expects it to be empty right after
        // its own refused layout.
        zubtest::recordedReports().clear();
    }
}

TEST_F(StdMemberTest, DefaultsAndBadAddressesGiveEmptyValues) {
    // With one member of each kind, index 0 is the last valid index everywhere and index 1 is the
    // first bad one, which catches a bounds check that is off by one.
    auto s = makeStore({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    CStringArray strings;
    // Index 0 gives the layout's defaults; index 1 (the count), -1 and kind errors give the
    // same empty values after exactly one report each.
    for (int index : {0, 1, -1}) {
        SCOPED_TRACE(index);
        zubtest::recordedReports().clear();
        EXPECT_EQ(s->getIntMember(index), 0);
        EXPECT_EQ(s->getDoubleMember(index), 0.0);
        EXPECT_EQ(s->getObjectIdMember(index), AcDbObjectId::kNull);
        EXPECT_EQ(s->getPoint3dMember(index), AcGePoint3d::kOrigin);
        EXPECT_EQ(s->getCStringMember(index), CString());
        EXPECT_TRUE(s->getIntArrayMember(index).isEmpty());
        EXPECT_TRUE(s->getDoubleArrayMember(index).isEmpty());
        EXPECT_TRUE(s->getObjectIdArrayMember(index).isEmpty());
        EXPECT_TRUE(s->getPoint3dArrayMember(index).isEmpty());
        // The string array accessor fills a caller's array, so it tells success by its result: 1
        // for a valid index, 0 for a bad one.
        EXPECT_EQ(s->getCStringArrayMember(index, strings), index == 0 ? 1 : 0);
        // Ten accessors are called in each pass, so a bad index must give 10 reports; a valid one
        // gives none although the values look the same.
        EXPECT_EQ(zubtest::recordedReports().size(), index == 0 ? 0u : 10u);
    }
    // A setter at the laid-out count is refused; the store does not grow.
    zubtest::recordedReports().clear();
    s->setIntMember(1, 5, 1);
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);
    EXPECT_EQ(s->getIntMember(1), 0);
    // One report comes from the refused setter and a second from the read just made, so the list
    // holds 2.
    EXPECT_EQ(zubtest::recordedReports().size(), 2u);
}

// ---- the change protocol ------------------------------------------------------------------

TEST_F(StdMemberTest, SettersChangeOnlyRealDifferencesAndNotifyAfterStoring) {
    auto s = makeStore({1, 1, 0, 1, 1, 0, 1, 0, 0, 1}, true);
    struct Case { const char* desc; std::function<void()> set; std::vector<std::string> events; };
    CStringArray abc, abcUpper;
    fillStrings(abc, {L"a", L"b"});
    fillStrings(abcUpper, {L"a", L"B"});
    // The rows share one store and run in order, each building on the value left by the one
    // before. The second row sets 7 again and expects silence only because the first stored it, so
    // rows cannot be reordered or removed on their own. A row with no events proves that an equal
    // value does not even ask for write access. The last argument of a setter is the notify flag:
    // with 0 the value is stored but no "update" follows.
    const Case cases[] = {
        {"int change notified", [&] { s->setIntMember(0, 7, 1); }, {"write 11", "update 0:0"}},
        {"equal int: no write access", [&] { s->setIntMember(0, 7, 1); }, {}},
        {"int change, notify 0", [&] { s->setIntMember(0, 8, 0); }, {"write 11"}},
        {"double within 1e-5", [&] { s->setDoubleMember(0, 0.000009, 1); }, {}},
        {"double by 1e-5", [&] { s->setDoubleMember(0, 0.00001, 1); }, {"write 11", "update 1:0"}},
        {"point change", [&] { s->setPoint3dMember(0, AcGePoint3d(1, 0, 0), 1); }, {"write 11", "update 3:0"}},
        {"string", [&] { s->setCStringMember(0, L"Raum", 1); }, {"write 11", "update 4:0"}},
        {"string differing in case", [&] { s->setCStringMember(0, L"RAUM", 1); }, {"write 11", "update 4:0"}},
        {"double array", [&] { s->setDoubleArrayMember(0, arrayOf({1.0, 2.0}), 1); }, {"write 11", "update 6:0"}},
        {"double array within 1e-5", [&] { s->setDoubleArrayMember(0, arrayOf({1.000001, 2.0}), 1); }, {}},
        {"string array", [&] { s->setCStringArrayMember(0, abc, 1); }, {"write 11", "update 9:0"}},
        {"string array, case", [&] { s->setCStringArrayMember(0, abcUpper, 1); }, {"write 11", "update 9:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Cleared for each row, so that the comparison covers this setter's events alone and not
        // those of earlier rows.
        log.events.clear();
        c.set();
        EXPECT_EQ(log.events, c.events);
    }
    EXPECT_EQ(s->getIntMember(0), 8);
    // Shows that 0.000009 was skipped, not stored silently: measured from 0, the later 0.00001 is
    // a full 1e-5 away and counts as a change. From a stored 0.000009 it would differ by only
    // 0.000001 and raise no event.
    EXPECT_DOUBLE_EQ(s->getDoubleMember(0), 0.00001);
    EXPECT_EQ(s->getCStringMember(0), CString(L"RAUM"));
    // The first element is still 1.0, so an array within the tolerance is left alone as a whole
    // and small differences do not creep in.
    EXPECT_EQ(s->getDoubleArrayMember(0), arrayOf({1.0, 2.0}));
    CStringArray out;
    // Filled beforehand to show that the accessor keeps what the caller's array already holds.
    fillStrings(out, {L"old"});
    EXPECT_EQ(s->getCStringArrayMember(0, out), 1);
    EXPECT_EQ(toVector(out), (std::vector<std::wstring>{L"a", L"B", L"old"})) << "member strings go first";
    EXPECT_TRUE(zubtest::recordedReports().empty());
}

TEST_F(StdMemberTest, HardOwnershipIdsGetTheStoreOwnerBeforeTheyAreStored) {
    // Two id members and two id arrays: index 0 of each becomes hard ownership, while index 1
    // keeps its default kind as the counterexample.
    auto s = makeStore({0, 0, 2, 0, 0, 0, 0, 2, 0, 0});
    log.store = s.get();
    s->setIdType(0, ZUB_CStdMember::kHardOwnershipId);
    s->setIdArrayType(0, ZUB_CStdMember::kHardOwnershipId);

    s->setObjectIdMember(0, pool[0], 1);
    ASSERT_EQ(log.ownerCalls.size(), 1u);
    EXPECT_EQ(log.ownerCalls[0], std::make_pair(pool[0], ownerId));
    // The recorder read member 0 during the call and still found null, so the owner was set first.
    EXPECT_EQ(log.storedAtOwnerCall[0], AcDbObjectId::kNull) << "owner set before the id is stored";
    // Ends the reading of member 0, which holds pool[0] by now and says nothing about the array
    // that follows.
    log.store = nullptr;

    s->setObjectIdArrayMember(0, arrayOf({pool[1], AcDbObjectId::kNull, pool[2]}), 1);
    // One call came from the id member and two from the three-element array, so 1 + 2 = 3; a null
    // entry has no object to give an owner to.
    ASSERT_EQ(log.ownerCalls.size(), 3u) << "null ids of the array are skipped";
    EXPECT_EQ(log.ownerCalls[1].first, pool[1]);
    EXPECT_EQ(log.ownerCalls[2].first, pool[2]);

    // Other kinds only store.
    s->setObjectIdMember(1, pool[0], 1);
    s->setObjectIdArrayMember(1, arrayOf({pool[0]}), 1);
    // The count is still 3 after two more setters, so ids of the default kind get no owner call.
    EXPECT_EQ(log.ownerCalls.size(), 3u);
    EXPECT_EQ(s->getObjectIdMember(1), pool[0]);
}

TEST_F(StdMemberTest, PartialUndoRecordRestoresTheOldValue) {
    // Passing 0 for autoUndo makes the events below read "write 01". The records themselves go to
    // the filer that the undo callback hands out.
    auto s = makeStore({1, 0, 0, 0, 1, 1, 0, 0, 0, 0}, true, /*autoUndo=*/0);
    AcDbDwgMemoryFiler undo(AcDb::kUndoFiler, db.get());
    log.undoFiler = &undo;
    s->setIntMember(0, 4, 1);
    s->setCStringMember(0, L"neu", 1);
    s->setIntArrayMember(0, arrayOf({1, 2, 3}), 1);

    // Apply the records through a second undo filer, which takes the records the replay
    // writes again (for redo). Each record gives the value before its change.
    AcDbDwgMemoryFiler redo(AcDb::kUndoFiler, db.get());
    // Swapped before the replay starts: applying a record changes the store and so writes a new
    // record, which must not land in the stream being read.
    log.undoFiler = &redo;
    undo.rewind();
    log.events.clear();
    // One pass for each of the three setters above. Reading them first to last works only because
    // they touch different members. Had one int gone from 0 to 4 to 5, its records would hold 0
    // and 4, and forward order would end at 4 instead of 0.
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        void* cls = nullptr;
        Adesk::Int16 op = -1;
        // A record opens with the owner's class address and an Int16 operation code. The caller
        // takes these two off the stream, and applyPartialUndoStdMember continues right behind
        // them.
        ASSERT_EQ(undo.readAddress(&cls), Acad::eOk);
        ASSERT_EQ(undo.readInt16(&op), Acad::eOk);
        EXPECT_EQ(cls, AcDbXrecord::desc());
        EXPECT_EQ(op, 0);
        ASSERT_EQ(s->applyPartialUndoStdMember(&undo), Acad::eOk);
    }
    // The three records are used up to the last byte. A replay that read too little or too much
    // would have thrown the next header out of step.
    EXPECT_EQ(undo.tell(), static_cast<Adesk::Int64>(undo.bytes().size()));
    // Applied in forward order, each record set its member back to the value before its change.
    EXPECT_EQ(s->getIntMember(0), 0);
    EXPECT_EQ(s->getCStringMember(0), CString());
    EXPECT_TRUE(s->getIntArrayMember(0).isEmpty());
    // A replayed change follows the same protocol as a setter: write access first, then
    // notification of the same kind and index.
    EXPECT_EQ(log.events, (std::vector<std::string>{"write 01", "update 0:0", "write 01", "update 4:0",
                                                    "write 01", "update 5:0"}));
    EXPECT_GT(redo.itemCount(), 0) << "the replay records again for redo";
}

TEST_F(StdMemberTest, AssignmentCopiesDeeplyAndNeedsAnOwner) {
    auto a = makeStore({1, 0, 0, 0, 0, 1, 0, 0, 0, 1});
    a->setIntMember(0, 3, 0);
    a->setIntArrayMember(0, arrayOf({1, 2}), 0);
    CStringArray names;
    fillStrings(names, {L"x"});
    a->setCStringArrayMember(0, names, 0);

    // Laid out with no members at all, so the values read from it below show that assignment takes
    // over the source's layout as well as its contents.
    auto b = makeStore({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    *b = *a;
    // Changed after the copy was made; if both stores shared one array, the copy would now hold 9.
    a->setIntArrayMember(0, arrayOf({9}), 0);
    EXPECT_EQ(b->getIntMember(0), 3);
    EXPECT_EQ(b->getIntArrayMember(0), arrayOf({1, 2})) << "the copy does not share arrays";
    CStringArray out;
    EXPECT_EQ(b->getCStringArrayMember(0, out), 1);
    EXPECT_EQ(toVector(out), std::vector<std::wstring>{L"x"});

    // Default-constructed and never given an owner through initStandardMember. Assignment brings
    // values but no owner, so the read below gives 0 instead of the copied 3.
    ZUB_CStdMember ownerless;
    ownerless = *a;
    zubtest::recordedReports().clear();
    EXPECT_EQ(ownerless.getIntMember(0), 0);
    EXPECT_EQ(zubtest::recordedReports().size(), 1u) << "a store without owner stays invalid";
}

// ---- filing -------------------------------------------------------------------------------

// A double, a hard-ownership id and a soft-ownership id array: kinds, values, id groups and the
// reserved block in their order.
TEST_F(StdMemberTest, DxfGroupSequenceOfAStore) {
    auto s = makeStore({0, 1, 1, 0, 0, 0, 0, 1, 0, 0});
    s->setIdType(0, ZUB_CStdMember::kHardOwnershipId);
    s->setIdArrayType(0, ZUB_CStdMember::kSoftOwnershipId);
    s->setDoubleMember(0, 2.5, 0);
    s->setObjectIdMember(0, pool[0], 0);
    s->setObjectIdArrayMember(0, arrayOf({pool[1], pool[2]}), 0);

    AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
    ASSERT_EQ(s->dxfOutStdMember(&f), Acad::eOk);
    // The whole list is compared, so order, group codes and values are all fixed by it. A scalar
    // kind is a count followed by its values; an array kind is a count, then a length and the
    // elements for each array. Here the id arrays read 1, 2, then two ids. The group of an id
    // follows its kind: 360 for hard and 350 for soft ownership.
    AcDbDxfItemList expected = {
        AcDbDxfItem::ofInt(70, 2),
        AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofInt(90, 3),   // id kinds
        AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofInt(90, 2),   // id-array kinds
        AcDbDxfItem::ofInt(90, 0),                              // ints
        AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofReal(40, 2.5),
        AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofId(360, pool[0]),
        AcDbDxfItem::ofInt(90, 0), AcDbDxfItem::ofInt(90, 0),   // points, strings
        AcDbDxfItem::ofInt(90, 0), AcDbDxfItem::ofInt(90, 0),   // int and double arrays
        AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofInt(90, 2),
        AcDbDxfItem::ofId(350, pool[1]), AcDbDxfItem::ofId(350, pool[2]),
        AcDbDxfItem::ofInt(90, 0), AcDbDxfItem::ofInt(90, 0),   // point and string arrays
    };
    // The reserved block closes the store: 20 zero integers that are written even when nothing
    // uses them.
    for (int i = 0; i < 20; ++i) expected.push_back(AcDbDxfItem::ofInt(90, 0));
    EXPECT_EQ(f.items(), expected);
}

// The DWG form of the smallest real store (one double, a time stamp), item by item, and the
// item a hard-ownership id member is written as.
TEST_F(StdMemberTest, DwgFormOfAStore) {
    auto s = makeStore({0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    s->setDoubleMember(0, 4711.25, 0);
    AcDbDwgMemoryFiler f(AcDb::kFileFiler, db.get());
    ASSERT_EQ(s->dwgOutStdMember(&f), Acad::eOk);
    f.rewind();
    Adesk::Int16 version = 0;
    ASSERT_EQ(f.readInt16(&version), Acad::eOk);
    EXPECT_EQ(version, 2);
    std::vector<Adesk::Int32> counts;
    // The four counts in front of the double are those of the id kinds, the id-array kinds, the
    // ints and the doubles, so only the last is 1.
    for (int i = 0; i < 4; ++i) {
        Adesk::Int32 v = -1;
        ASSERT_EQ(f.readInt32(&v), Acad::eOk);
        counts.push_back(v);
    }
    EXPECT_EQ(counts, (std::vector<Adesk::Int32>{0, 0, 0, 1}));
    double t = 0.0;
    ASSERT_EQ(f.readDouble(&t), Acad::eOk);
    EXPECT_EQ(t, 4711.25);
    // What remains is 3 empty scalar kinds (ids, points, strings), 5 empty array kinds and the 20
    // reserved values: 28 zeros in all.
    for (int i = 0; i < 3 + 5 + 20; ++i) {
        Adesk::Int32 v = -1;
        ASSERT_EQ(f.readInt32(&v), Acad::eOk) << "Int32 " << i;
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(f.tell(), static_cast<Adesk::Int64>(f.bytes().size()));

    auto owning = makeStore({0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    owning->setIdType(0, ZUB_CStdMember::kHardOwnershipId);
    owning->setObjectIdMember(0, pool[0], 0);
    AcDbDwgMemoryFiler g(AcDb::kFileFiler, db.get());
    ASSERT_EQ(owning->dwgOutStdMember(&g), Acad::eOk);
    // Int16 (3 bytes), kind list (count 1 and kind 3), id-array kinds, ints, doubles, id count:
    // six Int32 of 5 bytes; then the id item with the hard-ownership tag 23.
    ASSERT_GT(g.bytes().size(), 33u);
    EXPECT_EQ(g.bytes()[33], 23);
}

// Both filers carry every kind, ids of every reference kind, and reserved values.
TEST_F(StdMemberTest, RoundTripsThroughDwgAndDxf) {
    // Values are chosen to be lost easily: a negative int, letters outside ASCII, a null id in an
    // array and an empty string at the front of one. The double has to lie at least 1e-5 from the
    // default 0, or the setter would take it as unchanged and store nothing.
    auto fill = [&](ZUB_CStdMember& s) {
        s.setIdType(1, ZUB_CStdMember::kHardPointerId);
        s.setIdArrayType(0, ZUB_CStdMember::kHardOwnershipId);
        s.setIntMember(0, -17, 0);
        s.setDoubleMember(0, 1e-3, 0);
        s.setObjectIdMember(0, pool[0], 0);
        s.setObjectIdMember(1, pool[1], 0);
        s.setPoint3dMember(0, AcGePoint3d(1, 2, 3), 0);
        s.setCStringMember(0, L"Gr\u00f6\u00dfe", 0);
        s.setIntArrayMember(0, arrayOf({4, 5}), 0);
        s.setDoubleArrayMember(0, arrayOf({0.5}), 0);
        s.setObjectIdArrayMember(0, arrayOf({pool[2], AcDbObjectId::kNull}), 0);
        s.setPoint3dArrayMember(0, arrayOf({AcGePoint3d(7, 8, 9)}), 0);
        CStringArray names;
        fillStrings(names, {L"", L"b"});
        s.setCStringArrayMember(0, names, 0);
    };
    const Layout n = {1, 1, 2, 1, 1, 1, 1, 1, 1, 1};
    auto expectFilled = [&](const ZUB_CStdMember& s) {
        EXPECT_EQ(s.getIntMember(0), -17);
        // Compared exactly and not within the tolerance, since filing must keep the double bit for
        // bit.
        EXPECT_EQ(s.getDoubleMember(0), 1e-3);
        EXPECT_EQ(s.getObjectIdMember(0), pool[0]);
        EXPECT_EQ(s.getObjectIdMember(1), pool[1]);
        EXPECT_EQ(s.getPoint3dMember(0), AcGePoint3d(1, 2, 3));
        EXPECT_EQ(s.getCStringMember(0), CString(L"Gr\u00f6\u00dfe"));
        EXPECT_EQ(s.getIntArrayMember(0), arrayOf({4, 5}));
        EXPECT_EQ(s.getDoubleArrayMember(0), arrayOf({0.5}));
        EXPECT_EQ(s.getObjectIdArrayMember(0), arrayOf({pool[2], AcDbObjectId::kNull}));
        EXPECT_EQ(s.getPoint3dArrayMember(0), arrayOf({AcGePoint3d(7, 8, 9)}));
        CStringArray out;
        s.getCStringArrayMember(0, out);
        EXPECT_EQ(toVector(out), (std::vector<std::wstring>{L"", L"b"}));
    };
    auto source = makeStore(n);
    fill(*source);
    {
        SCOPED_TRACE("DWG");
        AcDbDwgMemoryFiler f(AcDb::kCopyFiler, db.get());
        ASSERT_EQ(source->dwgOutStdMember(&f), Acad::eOk);
        // Taken before the rewind and the read, because reading counts as well.
        const int written = f.itemCount();
        f.rewind();
        // Laid out like the source but with no id kinds set, so reading cannot depend on the
        // target knowing them beforehand.
        auto target = makeStore(n);
        ASSERT_EQ(target->dwgInStdMember(&f), Acad::eOk);
        expectFilled(*target);
        // The count peeks are reads too; the stream is fully consumed.
        EXPECT_EQ(f.tell(), static_cast<Adesk::Int64>(f.bytes().size()));
        // More than the 20 items that the reserved block alone accounts for.
        EXPECT_GT(written, 20);
    }
    {
        SCOPED_TRACE("DXF");
        AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
        ASSERT_EQ(source->dxfOutStdMember(&f), Acad::eOk);
        f.rewindFiler();
        auto target = makeStore(n);
        ASSERT_EQ(target->dxfInStdMember(&f), Acad::eOk);
        EXPECT_TRUE(f.atEndOfObject());
        expectFilled(*target);
    }
    EXPECT_TRUE(zubtest::recordedReports().empty());
}

// A store laid out with 2 ints reads objects written with 3 and with 1.
TEST_F(StdMemberTest, ReadingMergesOverTheLayout) {
    struct Case { const char* desc; int written; std::vector<int> expected; };
    const Case cases[] = {
        {"file holds more: the store grows", 3, {10, 11, 12}},
        {"file holds fewer: the rest keep their values", 1, {10, -2}},
    };
    for (bool dxf : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.desc) + (dxf ? " (DXF)" : " (DWG)"));
            auto writer = makeStore({c.written, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            for (int i = 0; i < c.written; ++i) writer->setIntMember(i, 10 + i, 0);
            auto reader = makeStore({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            // Negative markers cannot be mistaken for the written values 10, 11 and 12, so a
            // member that was not overwritten shows at once.
            reader->setIntMember(0, -1, 0);
            reader->setIntMember(1, -2, 0);
            if (dxf) {
                AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
                ASSERT_EQ(writer->dxfOutStdMember(&f), Acad::eOk);
                f.rewindFiler();
                ASSERT_EQ(reader->dxfInStdMember(&f), Acad::eOk);
            } else {
                AcDbDwgMemoryFiler f(AcDb::kFileFiler, db.get());
                ASSERT_EQ(writer->dwgOutStdMember(&f), Acad::eOk);
                f.rewind();
                ASSERT_EQ(reader->dwgInStdMember(&f), Acad::eOk);
            }
            std::vector<int> got;
            // Reads as many members as the case expects. With three written, index 2 lies beyond
            // the reader's own layout of 2, and only a store that has grown returns 12 there
            // without a report.
            for (int i = 0; i < static_cast<int>(c.expected.size()); ++i) got.push_back(reader->getIntMember(i));
            EXPECT_EQ(got, c.expected);
            EXPECT_TRUE(zubtest::recordedReports().empty()) << "no member beyond the merged count";
        }
    }
}

// Version 1 blocks have no kind lists: the owner's kinds stay and decide how ids are read.
TEST_F(StdMemberTest, VersionOneBlockKeepsTheOwnersKinds) {
    AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
    // Version 1: ints, doubles, one id as group 360, points, strings; then five array counts and
    // the reserved block.
    f.setItems({AcDbDxfItem::ofInt(70, 1), AcDbDxfItem::ofInt(90, 0), AcDbDxfItem::ofInt(90, 0),
                AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofId(360, pool[1]), AcDbDxfItem::ofInt(90, 0),
                AcDbDxfItem::ofInt(90, 0)});
    for (int i = 0; i < 5 + 20; ++i) f.appendItem(AcDbDxfItem::ofInt(90, 0));
    auto s = makeStore({0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    // Must be set before the read: a version 1 block says nothing about kinds, and the id waits in
    // the stream as group 360.
    s->setIdType(0, ZUB_CStdMember::kHardOwnershipId);
    ASSERT_EQ(s->dxfInStdMember(&f), Acad::eOk);
    EXPECT_EQ(s->getObjectIdMember(0), pool[1]);
    // Written again, the block is version 2 and the id keeps group 360.
    AcDbDxfItemFiler out(AcDb::kFileFiler, db.get());
    ASSERT_EQ(s->dxfOutStdMember(&out), Acad::eOk);
    EXPECT_EQ(out.items()[0], AcDbDxfItem::ofInt(70, 2));
    // Position 7 follows from the version 2 order: the version, the id-kind list (1 and the kind),
    // the empty id-array kind list, no ints, no doubles, the id count, then the id.
    EXPECT_EQ(out.items()[7], AcDbDxfItem::ofId(360, pool[1]));
}

TEST_F(StdMemberTest, DxfStreamNotStartingWithVersionGivesStatus50) {
    auto s = makeStore({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true);
    s->setIntMember(0, 5, 0);
    AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
    // A block that lacks only its version item: two empty kind lists, then one int with the value
    // 9. Had the read gone on regardless, member 0 would have changed from 5 to 9.
    f.setItems({AcDbDxfItem::ofInt(90, 0), AcDbDxfItem::ofInt(90, 0), AcDbDxfItem::ofInt(90, 1),
                AcDbDxfItem::ofInt(90, 9)});
    EXPECT_EQ(s->dxfInStdMember(&f), Acad::eInvalidDxfCode);
    EXPECT_EQ(f.filerStatus(), Acad::eInvalidDxfCode);
    EXPECT_EQ(std::wstring(f.errorMessage()), L"\nError: expected group code 70");
    EXPECT_EQ(f.position(), 0u) << "the wrong item is pushed back";
    EXPECT_EQ(s->getIntMember(0), 5) << "nothing is read";
}

// A filer error ends the read: the kinds before it stay merged, the rest keep their values.
TEST_F(StdMemberTest, FailingFilerStopsTheRead) {
    auto writer = makeStore({1, 1, 0, 1, 0, 0, 0, 0, 0, 0});
    writer->setIntMember(0, 1, 0);
    writer->setDoubleMember(0, 2.0, 0);
    writer->setPoint3dMember(0, AcGePoint3d(3, 3, 3), 0);
    // The reader has the writer's layout but other values, so each member shows whether it came
    // from the file or stayed. A new one is built for each filer, as a partly read store is no
    // longer a clean start.
    auto freshReader = [&] {
        auto r = makeStore({1, 1, 0, 1, 0, 0, 0, 0, 0, 0});
        r->setDoubleMember(0, -1.0, 0);
        r->setPoint3dMember(0, AcGePoint3d(-1, -1, -1), 0);
        return r;
    };
    {
        SCOPED_TRACE("DWG cut inside the double members");
        AcDbDwgMemoryFiler f(AcDb::kFileFiler, db.get());
        ASSERT_EQ(writer->dwgOutStdMember(&f), Acad::eOk);
        // Int16 (3 bytes), two kind lists (count 0), the ints (count 1, one value) and the
        // double count: 5 bytes per Int32.
        std::vector<std::uint8_t> bytes = f.bytes();
        const std::size_t cut = 3 + 5 + 5 + 5 + 5 + 5;  // up to and with the double count
        // The cut stands at 3 + 5 * 5 = 28 bytes and 4 more are kept, so the count of one double
        // can be read but its value cannot.
        bytes.resize(cut + 4);                            // half a double
        f.setBytes(bytes);
        f.rewind();
        auto r = freshReader();
        // Only failure is demanded here, not a particular status.
        EXPECT_NE(r->dwgInStdMember(&f), Acad::eOk);
        EXPECT_EQ(r->getIntMember(0), 1);
        EXPECT_EQ(r->getDoubleMember(0), -1.0) << "the list being read is dropped";
        EXPECT_EQ(r->getPoint3dMember(0), AcGePoint3d(-1, -1, -1));
    }
    {
        SCOPED_TRACE("DXF item fails inside the double members");
        AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
        ASSERT_EQ(writer->dxfOutStdMember(&f), Acad::eOk);
        AcDbDxfItemFiler in(AcDb::kFileFiler, db.get());
        in.setItems(f.items());
        // Reads: 70; the two kind lists and the ints (each count looked at, then read), then
        // the double count: the tenth read fails, after the ints.
        auto r = freshReader();
        // Counted from 0. The version takes 1 read, the two empty kind lists 2 each and the ints
        // 3, which makes 8, so index 9 is the second read of the double count.
        in.failAtItem(9, Acad::eFilerError);
        EXPECT_EQ(r->dxfInStdMember(&in), Acad::eFilerError);
        EXPECT_EQ(r->getIntMember(0), 1);
        EXPECT_EQ(r->getDoubleMember(0), -1.0);
        EXPECT_EQ(r->getPoint3dMember(0), AcGePoint3d(-1, -1, -1));
    }
}

// A negative count in the file is an error; it neither empties nor sizes anything.
TEST_F(StdMemberTest, NegativeCountIsAnError) {
    // Both members hold 7 beforehand, so a count that emptied, resized or overwrote either kind
    // would show.
    auto reader = [&] {
        auto r = makeStore({1, 0, 0, 0, 0, 1, 0, 0, 0, 0});
        r->setIntMember(0, 7, 0);
        r->setIntArrayMember(0, arrayOf({7}), 0);
        return r;
    };
    {
        SCOPED_TRACE("DWG: negative int count");
        AcDbDwgMemoryFiler f(AcDb::kFileFiler, db.get());
        f.writeInt16(2);
        f.writeInt32(0);
        f.writeInt32(0);
        f.writeInt32(-5);
        f.rewind();
        auto r = reader();
        // Cleared after the reader is built, so that the single report expected below belongs to
        // the read.
        zubtest::recordedReports().clear();
        EXPECT_EQ(r->dwgInStdMember(&f), Acad::eInvalidInput);
        EXPECT_EQ(r->getIntMember(0), 7);
        EXPECT_EQ(zubtest::recordedReports().size(), 1u);
    }
    {
        SCOPED_TRACE("DWG: negative count of int arrays");
        AcDbDwgMemoryFiler f(AcDb::kFileFiler, db.get());
        f.writeInt16(2);
        for (int i = 0; i < 7; ++i) f.writeInt32(0);  // kind lists, ints, doubles, ids, points, strings
        // Stands where the count of int arrays is expected, past all the scalar kinds, so the
        // check is shown to cover array kinds too.
        f.writeInt32(-2000000000);
        f.rewind();
        auto r = reader();
        EXPECT_EQ(r->dwgInStdMember(&f), Acad::eInvalidInput);
        EXPECT_EQ(r->getIntArrayMember(0), arrayOf({7}));
    }
    {
        SCOPED_TRACE("DXF: negative int count");
        AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
        f.setItems({AcDbDxfItem::ofInt(70, 2), AcDbDxfItem::ofInt(90, 0), AcDbDxfItem::ofInt(90, 0),
                    AcDbDxfItem::ofInt(90, -1)});
        auto r = reader();
        EXPECT_EQ(r->dxfInStdMember(&f), Acad::eInvalidInput);
        EXPECT_EQ(r->getIntMember(0), 7);
    }
}

// A huge count with little data behind it ends at the end of the data, without allocating for
// the count.
TEST_F(StdMemberTest, HugeCountEndsAtTheEndOfTheData) {
    AcDbDwgMemoryFiler f(AcDb::kFileFiler, db.get());
    f.writeInt16(2);
    for (int i = 0; i < 7; ++i) f.writeInt32(0);
    // The largest Int32. Even at 8 bytes for each array, reserving room for this many would take
    // about 16 GiB. The data holds just one array, of length 1 with the value 42.
    f.writeInt32(2147483647);  // int arrays
    f.writeInt32(1);
    f.writeInt32(42);
    f.rewind();
    auto r = makeStore({0, 0, 0, 0, 0, 1, 0, 0, 0, 0});
    // The first array is read in full, and the stream runs out at the length of the second, so the
    // size of the count never matters.
    EXPECT_EQ(r->dwgInStdMember(&f), Acad::eEndOfFile);
    EXPECT_TRUE(r->getIntArrayMember(0).isEmpty()) << "a kind read in part is dropped";
}

}  // namespace
