// The update queue of the room settings, the room-number counter, the computed attributes and
// the settings' own change hook; what the static access answers without settings.
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "kavrax_fixture.h"

namespace {

using kavraxtest::WorkingDrawing;
using P = QuorvelSpacePrefs;

// The queue as (id, bits) pairs in order.
std::vector<std::pair<AcDbObjectId, int>> queueOf(AcDbDatabase* db) {
    // The queue is kept as two parallel lists, and entry i of one belongs to entry i of the other.
    // Different lengths are reported, and the loop then stops at the shorter one.
    const AcDbObjectIdArray ids = P::getObjectIdArrayMember(P::kQueueIds, db);
    const AcDbIntArray bits = P::getIntArrayMember(P::kQueueReasons, db);
    EXPECT_EQ(ids.length(), bits.length());
    std::vector<std::pair<AcDbObjectId, int>> entries;
    for (int i = 0; i < ids.length() && i < bits.length(); ++i) entries.emplace_back(ids[i], bits[i]);
    return entries;
}

// Fixture with room settings and three lines whose ids serve as queue entries. The queue takes ids
// of plain lines too, so these tests need no real rooms.
class UpdateQueue : public WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        // The settings have to exist before anything is queued: without them the setters do
        // nothing, as the last test shows.
        ASSERT_EQ(P::initStandard(db.get()), 1);
        for (AcDbObjectId& id : ids) {
            auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
            ASSERT_EQ(InDenModelSpace(id, line, db.get()), 1);
            line->close();
        }
    }
    AcDbObjectId ids[3];
};

TEST_F(UpdateQueue, AnIdIsQueuedOnceWithItsReasonsOredAtItsFirstPlace) {
    P::appendIdRoomToUpdate(ids[0], 0x1, db.get());
    P::appendIdRoomToUpdate(ids[1], 0x8, db.get());
    P::appendIdRoomToUpdate(ids[0], 0x10, db.get());
    // This id brings no reason of its own, so its bits in the end are just the 0x200 from the list
    // below.
    P::appendIdRoomToUpdate(ids[2], 0, db.get());
    P::appendIdRoomToUpdate(AcDbObjectId::kNull, 0x4, db.get());
    // The null id in the middle is passed over without ending the run, so ids[1] behind it still
    // gets its bits: 0x8 | 0x200 = 0x208.
    AcDbObjectIdArray several;
    several.append(ids[2]);
    several.append(AcDbObjectId::kNull);
    several.append(ids[1]);
    P::appendIdRoomToUpdate(several, 0x200, db.get());
    using Entries = std::vector<std::pair<AcDbObjectId, int>>;
    EXPECT_EQ(queueOf(db.get()), (Entries{{ids[0], 0x11}, {ids[1], 0x208}, {ids[2], 0x200}}));
    EXPECT_EQ(P::getNumRoomsToUpdate(db.get()), 3);

    AcDbObjectId first;
    int bits = 0;
    // Reading the head does not take it off the queue. Only setFirstRoomUpdateOk removes it, one
    // entry a call, hence the three calls below.
    ASSERT_EQ(P::getFirstRoomToUpdate(first, bits, db.get()), 1);
    EXPECT_EQ(first, ids[0]);
    EXPECT_EQ(bits, 0x11);
    P::setKeyFirstRoomToUpdate(0x10, db.get());
    EXPECT_EQ(P::getKeyFirstRoomToUpdate(db.get()), 0x10) << "replaced, not ored";
    for (int i = 0; i < 3; ++i) P::setFirstRoomUpdateOk(db.get());
    EXPECT_EQ(P::getNumRoomsToUpdate(db.get()), 0);
    // On an empty queue the call returns 0 and also resets both outputs, so the values read before
    // do not linger.
    EXPECT_EQ(P::getFirstRoomToUpdate(first, bits, db.get()), 0);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(bits, 0);
    P::setFirstRoomUpdateOk(db.get());
    P::setKeyFirstRoomToUpdate(0x4, db.get());
    EXPECT_EQ(P::getNumRoomsToUpdate(db.get()), 0) << "an empty queue stays empty";
}

TEST_F(UpdateQueue, QueueingFollowsUndo) {
    // Queued outside the group, so this entry with its 0x1 has to survive the undo. The group
    // widens it and appends a second one, and both changes go back in one step.
    P::appendIdRoomToUpdate(ids[0], 0x1, db.get());
    db->startUndoGroup();
    P::appendIdRoomToUpdate(ids[0], 0x10, db.get());
    P::appendIdRoomToUpdate(ids[1], 0x8, db.get());
    db->endUndoGroup();
    ASSERT_EQ(P::getNumRoomsToUpdate(db.get()), 2);
    db->undo(1);
    using Entries = std::vector<std::pair<AcDbObjectId, int>>;
    EXPECT_EQ(queueOf(db.get()), (Entries{{ids[0], 0x1}}));
}

// The queue's changes are undone from records of what changed, in step with a change of another
// setting in the same command, which is undone from the object's copy.
TEST_F(UpdateQueue, EveryKindOfQueueChangeIsUndoneInOrderWithOtherSettings) {
    using Entries = std::vector<std::pair<AcDbObjectId, int>>;
    // The queue starts as ids[0] with 0x1 and ids[1] with 0x8, the state that the last undo must
    // bring back.
    P::appendIdRoomToUpdate(ids[0], 0x1, db.get());
    P::appendIdRoomToUpdate(ids[1], 0x8, db.get());
    const int increment = P::getIntMember(P::kRoomNumberIncrement, db.get());
    db->startUndoGroup();
    P::appendIdRoomToUpdate(ids[0], 0x10, db.get());  // widened
    P::appendIdRoomToUpdate(ids[2], 0x2, db.get());   // appended
    P::setKeyFirstRoomToUpdate(0x4, db.get());        // replaced
    // A change of another setting between two queue changes, so that both kinds of undo record
    // have to take their turn in the right order.
    P::setIntMember(P::kRoomNumberIncrement, increment + 2, db.get());
    P::setFirstRoomUpdateOk(db.get());                // head taken
    // ids[0] has just left the queue as its head, so it is appended anew at the end with 0x40
    // alone. ids[1] is still queued and keeps its place with 0x8 | 0x40 = 0x48.
    AcDbObjectIdArray both;
    both.append(ids[0]);
    both.append(ids[1]);
    P::appendIdRoomToUpdate(both, 0x40, db.get());    // one appended, one widened
    db->endUndoGroup();
    ASSERT_EQ(queueOf(db.get()), (Entries{{ids[1], 0x48}, {ids[2], 0x2}, {ids[0], 0x40}}));
    // A second group that only takes heads: its undo has to put two entries back in front in their
    // old order.
    db->startUndoGroup();
    P::setFirstRoomUpdateOk(db.get());
    P::setFirstRoomUpdateOk(db.get());
    db->endUndoGroup();
    ASSERT_EQ(queueOf(db.get()), (Entries{{ids[0], 0x40}}));

    // Each undo takes back one group, the latest first.
    db->undo(1);
    EXPECT_EQ(queueOf(db.get()), (Entries{{ids[1], 0x48}, {ids[2], 0x2}, {ids[0], 0x40}}));
    db->undo(1);
    EXPECT_EQ(queueOf(db.get()), (Entries{{ids[0], 0x1}, {ids[1], 0x8}}));
    EXPECT_EQ(P::getIntMember(P::kRoomNumberIncrement, db.get()), increment);
}

// The argument counts steps, and the result is the counter after them: 1 + 2 * 5 = 11, then 11 - 5
// = 6 for -1. The move is kept, and 0 only reads the counter.
TEST_F(UpdateQueue, RoomNumberCounterAdvancesByTheIncrement) {
    EXPECT_EQ(P::RoomNumber(0, db.get()), 1);
    P::setIntMember(P::kRoomNumberIncrement, 5, db.get());
    EXPECT_EQ(P::RoomNumber(2, db.get()), 11);
    EXPECT_EQ(P::RoomNumber(0, db.get()), 11);
    EXPECT_EQ(P::RoomNumber(-1, db.get()), 6);
    P::setNextRoomNumber(40, db.get());
    EXPECT_EQ(P::RoomNumber(0, db.get()), 40);
}

TEST_F(UpdateQueue, ComputedAttributesIgnoreCase) {
    // Tags in lower case must match as well. An empty tag counts as not computed.
    struct Case {
        const wchar_t* tag;
        int computed;
    } cases[] = {{L"m2", 1}, {L"WOHNBEZ", 1}, {L"rbnr_2", 1}, {L"M2_MR", 1}, {L"NUMMER", 0}, {L"ZIMMER", 0}, {L"", 0}};
    for (const Case& c : cases) EXPECT_EQ(P::isAutoValueAttrib(c.tag, db.get()), c.computed) << c.tag;
}

TEST_F(UpdateQueue, AccuracyChangesQueueEveryRoomOnlyInTheTraceableMode) {
    AcDbObjectIdArray rooms;
    // Two lines are entered as rooms and one as a node, so the bits show which registry a change
    // reaches.
    rooms.append(ids[0]);
    rooms.append(ids[1]);
    P::setIdArrayRoom(rooms, db.get());
    AcDbObjectIdArray nodes;
    nodes.append(ids[2]);
    P::setIdArrayHier(nodes, db.get());

    P::setDoubleMember(P::kAreaAccuracy, 0.02, db.get());
    EXPECT_EQ(P::getNumRoomsToUpdate(db.get()), 0);
    // Switching the mode on queues rooms and nodes with 0x410. The accuracy change after it
    // reaches only the rooms, with 0x90.
    P::setIntMember(P::kTraceableMode, 1, db.get());
    using Entries = std::vector<std::pair<AcDbObjectId, int>>;
    EXPECT_EQ(queueOf(db.get()), (Entries{{ids[0], 0x410}, {ids[1], 0x410}, {ids[2], 0x410}}));
    // Emptied first, because otherwise the new bits would be ored into the 0x410.
    for (int i = 0; i < 3; ++i) P::setFirstRoomUpdateOk(db.get());
    P::setDoubleMember(P::kAreaAccuracy, 0.05, db.get());
    EXPECT_EQ(queueOf(db.get()), (Entries{{ids[0], 0x90}, {ids[1], 0x90}}));
    P::setCStringMember(P::kHeightPrefix, L"H=", db.get());
    EXPECT_EQ(P::getNumRoomsToUpdate(db.get()), 2) << "other members queue nothing";
}

TEST(RoomSettingsPath, APathThatDoesNotFitCopiesNothing) {
    P::setCurDwgPath(L"C:\\plans\\a.dwg");
    wchar_t fits[32];
    ASSERT_EQ(P::getCurDwgPath(fits, 32), 1);
    EXPECT_STREQ(fits, L"C:\\plans\\a.dwg");
    // The text put in beforehand shows that a refused call leaves the buffer untouched and does
    // not cut the path to fit.
    wchar_t small[8] = L"keep";
    EXPECT_EQ(P::getCurDwgPath(small, 8), 0);
    EXPECT_STREQ(small, L"keep");
    // The path has 14 characters and needs 15 places with its null, so a size of 14 is refused as
    // well. The array has only 8 places, so this call relies on nothing being written.
    EXPECT_EQ(P::getCurDwgPath(small, 14), 0) << "no room for the terminating null";
}

using NoSettings = WorkingDrawing;

TEST_F(NoSettings, GettersGiveTheirDefaultsAndSettersDoNothing) {
    EXPECT_EQ(P::getDoubleMember(P::kRoomHeight, db.get()), 0.0);
    EXPECT_EQ(P::getOrigColor(db.get()), -1);
    EXPECT_EQ(P::RoomNumber(1, db.get()), 0);
    EXPECT_EQ(P::getNumRoomsToUpdate(db.get()), 0);
    // Without settings there is no queue to append to, and the call must simply return.
    P::appendIdRoomToUpdate(db->modelSpaceId(), 0x1, db.get());
    EXPECT_EQ(P::setOrigColor(3, db.get()), 0);
    // The log may already hold the same message, so the search below starts at the length it has
    // now.
    const std::string before = kavraxtest::kavraxLog();
    CStringArray tags;
    EXPECT_EQ(P::getCStringArrayMember(P::kAttributeTags, tags, db.get()), 0);
    EXPECT_NE(kavraxtest::kavraxLog().find("Blocknamen-Array darf nicht leer sein!", before.size()), std::string::npos)
        << "reported to the module's own log";
}

}  // namespace
