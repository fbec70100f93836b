// The editor reactor: which command ends run the update engine, the per-command switches, the
// skipped command end, REGENALL, and the rooms that a copy or an inserted drawing brings.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbIdMapping.h"
#include "AcEditor.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "aced/command_exec.h"
#include "accmd.h"
#include "ArchCRaumEditorReact.h"
#include "QuorvelReactors.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "kavrax_fixture.h"
#include "polyline_rooms.h"

namespace {

using kavraxtest::Entries;
using kavraxtest::QueueRecorder;
using kavraxtest::emptyQueue;
using kavraxtest::newNode;
using kavraxtest::queueOf;
using kavraxtest::rectangle;
using B = QuorvelSpaceBase;
using P = QuorvelSpacePrefs;
using G = QuorvelSpaceGraphicsReact;

class EditorReactor : public kavraxtest::PolylineRooms {
protected:
    void SetUp() override {
        PolylineRooms::SetUp();
        // The application's own reactor pointer is kept and put back in TearDown, because the
        // application object outlives each test.
        previous = GetAppFromDbx().pEditorReactor;
        GetAppFromDbx().pEditorReactor = &reactor;
        // Registered with the editor as well, so that commands really run, cloning and insertion
        // reach this reactor; many tests call its methods directly instead.
        acedEditor->addReactor(&reactor);
    }
    void TearDown() override {
        // The reactor is a member of the fixture, so it must leave the editor's list before the
        // fixture is destroyed, or the editor would keep a dangling pointer.
        acedEditor->removeReactor(&reactor);
        GetAppFromDbx().pEditorReactor = previous;
        // This and the graphics reactor's switch are global state; a value left set would change
        // how the next test's commands behave.
        GetAppFromDbx().bSkipNextCommandEnded = 0;
        G::setDoNothing(0);
        PolylineRooms::TearDown();
    }
    // Opens the object for read, hands it to the callable and closes it afterwards. The result is
    // kept over the close, so the callable must return a value, which is why some of them end in
    // return 0. A callable that changes the object has to upgrade the open itself.
    template <class Read>
    auto withObject(const AcDbObjectId& id, Read read) {
        B* object = nullptr;
        EXPECT_EQ(acdbOpenObject(object, id, AcDb::kForRead), Acad::eOk);
        auto result = read(object);
        object->close();
        return result;
    }
    static int graphicsReactors(const B* object) {
        int count = 0;
        const AcDbVoidPtrArray* reactors = object->reactors();
        // The list can be null, and it mixes two kinds of entry: persistent reactors are stored as
        // tagged ids and not as pointers. They have to be sorted out before the cast, which would
        // otherwise follow an invalid address.
        for (int i = 0; reactors != nullptr && i < reactors->length(); ++i)
            if (!acdbIsPersistentReactor((*reactors)[i]) &&
                G::cast(static_cast<AcRxObject*>((*reactors)[i])) != nullptr)
                ++count;
        return count;
    }

    ArchCRaumEditorReact reactor;
    ArchCRaumEditorReact* previous = nullptr;
};

TEST_F(EditorReactor, ListedCommandEndsRunTheEngine) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    struct Case {
        const wchar_t* command;
        bool runs;
    };
    // MOVE is written in lower case here and still runs the engine, so the comparison ignores
    // case.
    const Case cases[] = {{L"LINE", false}, {L"QSAVE", false}, {L"-XREF", true}, {L"XREFATTACH", true},
                          {L"move", true},  {L"AUDIT", true},  {L"GRIP_STRETCH", true}, {L"U", true}};
    for (const Case& c : cases) {
        // A case that does not run the engine leaves its entry behind; emptying first keeps the
        // cases apart.
        emptyQueue(db.get());
        // The entry is the probe: it is gone after the command end if the engine ran, and still
        // there if it did not.
        P::appendIdRoomToUpdate(room, 0x10, db.get());
        reactor.commandEnded(c.command);
        EXPECT_EQ(queueOf(db.get()).empty(), c.runs) << std::wstring(c.command);
        CString last, expected = c.command;
        // The name is remembered in upper case whatever the spelling passed in, so move is
        // expected back as MOVE.
        expected.MakeUpper();
        ArchCRaumEditorReact::getLastCommandName(last);
        EXPECT_EQ(last, expected);
    }
}

TEST_F(EditorReactor, CommandStartSetsTheGraphicsReactorSwitches) {
    struct Case {
        const wchar_t* command;
        int undo;
        int doNothing;
    };
    // Undo sets both switches. Move and the stretch commands clear both, which leaves the graphics
    // reactors working, while LINE is no undo but still keeps them idle. The cases share one
    // reactor, so MOVE after u also shows that the undo switch is taken back.
    const Case cases[] = {{L"UNDO", 1, 1}, {L"u", 1, 1}, {L"MOVE", 0, 0}, {L"grip_stretch", 0, 0},
                          {L"STRETCH", 0, 0}, {L"LINE", 0, 1}};
    for (const Case& c : cases) {
        reactor.commandWillStart(c.command);
        EXPECT_EQ(G::getIsUndo(), c.undo) << std::wstring(c.command);
        EXPECT_EQ(G::getDoNothing(), c.doNothing) << std::wstring(c.command);
    }
    reactor.commandCancelled(L"UNDO");
    EXPECT_EQ(G::getIsUndo(), 0);
}

TEST_F(EditorReactor, SkippedCommandEndOnlyResetsTheSwitchesOnce) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.bSkipNextCommandEnded = 1;
    // All three switches are raised by hand so that their fall to 0 can only come from the skipped
    // command end.
    G::setIsUndo(1);
    G::setInExplode(1);
    QuorvelBlockReact::setbPositionHasChanged(1);
    emptyQueue(db.get());
    P::appendIdRoomToUpdate(room, 0x10, db.get());
    reactor.commandEnded(L"MOVE");
    EXPECT_EQ(G::getIsUndo(), 0);
    EXPECT_EQ(G::getbInExplode(), 0);
    EXPECT_EQ(QuorvelBlockReact::getbPositionHasChanged(), 0);
    EXPECT_EQ(app.bSkipNextCommandEnded, 0);
    EXPECT_EQ(queueOf(db.get()), (Entries{{room, 0x10}})) << "the engine did not run";
    // The skip flag was used up by the first call, so the same command now works off the entry
    // that was left waiting.
    reactor.commandEnded(L"MOVE");
    EXPECT_TRUE(queueOf(db.get()).empty());
}

TEST_F(EditorReactor, RegenAllRedrawsEveryRoomAndNode) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    const AcDbObjectId node = newNode();
    emptyQueue(db.get());
    QueueRecorder recorder(db.get());
    // The test queues nothing itself: the command end has to queue both objects with 0x8 and run
    // the engine within this one call.
    reactor.commandEnded(L"REGENALL");
    for (const AcDbObjectId& id : {room, node}) EXPECT_EQ(recorder.clearedBits(id), std::vector<int>{0x8});
    EXPECT_TRUE(queueOf(db.get()).empty());
}

TEST_F(EditorReactor, RoomCopiedIntoAnotherDrawingWithoutItsNodeLeavesTheHierarchy) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    const AcDbObjectId node = newNode();
    withObject(room, [&](B* r) {
        // withObject opens for read only, and setting the parent needs write access.
        EXPECT_EQ(r->upgradeOpen(), Acad::eOk);
        r->setObjectIdMember(B::kIdParent, node);
        return 0;
    });
    auto dest = std::make_unique<AcDbDatabase>(true, true);
    // The new drawing becomes the working one for the cloning. The old one must be set again
    // before dest is destroyed at the end of the test.
    acdbHostApplicationServices()->setWorkingDatabase(dest.get());
    ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(dest.get()), 1);
    // Only the room is cloned. Its node stays behind, so the parent id has no counterpart in the
    // new drawing and has to become null.
    AcDbObjectIdArray sources;
    sources.append(room);
    AcDbObjectId owner = dest->modelSpaceId();
    AcDbIdMapping map;
    ASSERT_EQ(db->wblockCloneObjects(sources, owner, map, AcDb::kDrcIgnore), Acad::eOk);
    // The pair goes in with the source id as key; compute looks it up and fills in the id of the
    // clone.
    AcDbIdPair pair(room, AcDbObjectId::kNull, false);
    ASSERT_TRUE(map.compute(pair));
    const AcDbObjectId copy = pair.value();
    withObject(copy, [&](B* c) {
        EXPECT_TRUE(c->getObjectIdMember(B::kIdParent).isNull());
        // Exactly one: the clone must get its graphics reactor, but not a second one on top.
        EXPECT_EQ(graphicsReactors(c), 1);
        return 0;
    });
    EXPECT_TRUE(P::getIdArrayRoom(dest.get()).contains(copy));
    // The reactor's list of cloned objects has to be empty again afterwards, or the next cloning
    // would handle these objects a second time.
    EXPECT_TRUE(reactor.objectsThatAreCloned().isEmpty());
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(EditorReactor, InsertedDrawingBringsRoomSettingsOnlyWhereThereAreNone) {
    roomFrom({rectangle(0, 0, 4, 3)});
    P::setDoubleMember(P::kRoomHeight, 2.5, db.get());
    // Without settings of its own the target takes over the height 2.5 of the inserted drawing;
    // with settings it keeps its 3.3. The room is registered in both cases.
    for (const bool hasSettings : {false, true}) {
        auto dest = std::make_unique<AcDbDatabase>(true, true);
        acdbHostApplicationServices()->setWorkingDatabase(dest.get());
        if (hasSettings) {
            ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(dest.get()), 1);
            P::setDoubleMember(P::kRoomHeight, 3.3, dest.get());
        }
        AcDbObjectId block;
        ASSERT_EQ(dest->insert(block, L"PLAN", db.get()), Acad::eOk);
        EXPECT_FALSE(P::getObjectId(dest.get()).isNull());
        EXPECT_DOUBLE_EQ(P::getDoubleMember(P::kRoomHeight, dest.get()), hasSettings ? 3.3 : 2.5);
        EXPECT_EQ(P::getIdArrayRoom(dest.get()).length(), 1) << "the inserted room is registered";
        // Needed in each pass, because dest is destroyed at the end of the loop body and must not
        // be the working drawing then.
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
}

// The edit that the command STRETCH of these tests makes.
std::function<void()> g_stretch;

TEST_F(EditorReactor, StretchOfTheWallsUpdatesTheRoomOnceAtTheCommandsEnd) {
    ASSERT_EQ(aecProvideViewReps(db.get()), Acad::eOk);
    // Centred walls 0.24 wide around (0, 0)-(5, 4): bottom, right, top, left.
    const AcGePoint3d corners[] = {{0, 0, 0}, {5, 0, 0}, {5, 4, 0}, {0, 4, 0}};
    AcDbObjectIdArray walls;
    for (int i = 0; i < 4; ++i) {
        AcDbObjectId id;
        // The modulo closes the ring: the fourth wall runs from corner 3 back to corner 0.
        ASSERT_EQ(aecAddWall(db.get(), corners[i], corners[(i + 1) % 4], 0.24, 2.5, AecDbWall::kCenter, id), Acad::eOk);
        walls.append(id);
    }
    AcDbObjectId spaceId;
    ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({1, 1}, {3, 3})), L"S", 2.5, false, spaceId),
              Acad::eOk);
    const AcDbObjectId room = newRoom({spaceId});
    withRoom(room, [&](QuorvelSpace* r) {
        for (int i = 0; i < walls.length(); ++i) r->addBoundingAecWall(walls[i]);
        // The volume is expected from this height and not from the 2.5 of the walls and the space.
        r->setdRaumhoehe(2.8);
    });
    const auto figures = [&] {
        return withObject(room, [](B* r) {
            return std::vector<double>{r->getdFlaecheNetto(), r->getDoubleMember(B::kUmfang), r->getDoubleMember(B::kVolumen)};
        });
    };
    // Net area, perimeter and volume in the order figures() returns them. The tolerance covers the
    // rounded 50.1133, which is exactly 50.11328.
    const auto expectFigures = [&](std::vector<double> expected) {
        const std::vector<double> got = figures();
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-4) << i;
    };
    P::appendIdRoomToUpdate(room, 0x1, db.get());
    GetAppFromDbx().updateRooms(db.get());
    // The walls take 0.12 off each side, so the room measures 4.76 x 3.76 = 17.8976, its perimeter
    // is 2 x 8.52 = 17.04 and its volume 17.8976 x 2.8.
    expectFigures({17.8976, 17.04, 50.1133});

    // The right wall to x = 6 with the ends of the bottom and top walls, in one command.
    Entries queuedDuringTheCommand;
    g_stretch = [&] {
        const auto baseline = [](const AcDbObjectId& id, const AcGePoint3d& start, const AcGePoint3d& end) {
            AecDbWall* wall = nullptr;
            // ASSERT leaves only this lambda and not the test, which is also why the lambda
            // returns nothing.
            ASSERT_EQ(acdbOpenObject(wall, id, AcDb::kForWrite), Acad::eOk);
            wall->setBaseline(start, end);
            wall->close();
        };
        baseline(walls[0], {0, 0, 0}, {6, 0, 0});
        baseline(walls[1], {6, 0, 0}, {6, 4, 0});
        baseline(walls[2], {6, 4, 0}, {0, 4, 0});
        // Read while the command is still active. Three walls have changed by now, yet the room
        // stands in the queue once, with the geometry bit.
        queuedDuringTheCommand = queueOf(db.get());
    };
    // The command is a plain function and cannot capture anything, so the edit reaches it through
    // the global g_stretch. It bears the name STRETCH because the reactor decides by the command
    // name.
    acedRegCmds->addCommand(L"KAVRAX_ENGINE_TEST", L"STRETCH", L"STRETCH", ACRX_CMD_MODAL, [] { g_stretch(); });
    emptyQueue(db.get());
    QueueRecorder recorder(db.get());
    // Run through the editor, so that the registered reactor gets the start and the end of the
    // command as in a real session.
    const aced::CommandResult result = aced::runTypedCommand(L"STRETCH");
    acedRegCmds->removeGroup(L"KAVRAX_ENGINE_TEST");
    EXPECT_EQ(result.status, aced::CommandResult::Status::Ended) << result.message;
    EXPECT_EQ(queuedDuringTheCommand, (Entries{{room, 0x1}})) << "the wall reactor queues, the command's end works";
    EXPECT_EQ(recorder.clearedBits(room).front(), 0x1);
    // The inner width grows from 4.76 to 5.76: 5.76 x 3.76 = 21.6576, and the perimeter is 2 x
    // 9.52 = 19.04.
    expectFigures({21.6576, 19.04, 21.6576 * 2.8});
    EXPECT_TRUE(queueOf(db.get()).empty());
}

}  // namespace
