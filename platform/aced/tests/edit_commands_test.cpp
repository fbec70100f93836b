// The host's editing commands typed from the script: what each does to a small drawing, the
// notifications around it, and one U that restores the drawing exactly.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "AcDbArc.h"
#include "AcDbAuditInfo.h"
#include "AcDbDwgFiler.h"
#include "AcDbExtents.h"
#include "accmd.h"
#include "acedcmd.h"
#include "acedsysvar.h"
#include "acedss.h"
#include "arch_test_wall.h"
#include "edit_fixture.h"

namespace {

using Status = aced::CommandResult::Status;

// Types editing commands with scripted answers into the host and checks the drawing, the command
// line output and the logged notifications. run() feeds the answers and returns how the command
// finished; modelSpace() gives the entities for inspection, and entities() gives a text of the
// drawing that is compared before and after. The log and the captured output grow from command to
// command, so tests clear them before they look for something new. Further tests run commands from
// module code through acedCommand, and give the commands custom entities whose own members have to
// do the work.
AcGePoint3d startOf(AcDbObjectId id) {
    AcDbLine* line = nullptr;
    EXPECT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    const AcGePoint3d p = line->startPoint();
    line->close();
    return p;
}

// Serves lines only: the typed open fails for an entity of another class. The point is copied
// before the line is closed, as the pointer must not be used afterwards.
AcGePoint3d endOf(AcDbObjectId id) {
    AcDbLine* line = nullptr;
    EXPECT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    const AcGePoint3d p = line->endPoint();
    line->close();
    return p;
}

}  // namespace

class EditCommands : public EditCommandTest {};

// Each case runs in a drawing of its own: the line and the case's entities are made, the command
// runs, check() looks at the result, and one U must bring back the text taken before the command.
TEST_F(EditCommands, EachCommandChangesTheDrawingAndOneUndoRestoresIt) {
    struct Case {
        const char* desc;
        std::function<void()> draw;  // the entities of the case (a line L from 0,0 to 10,0 is there)
        // %L and %O in the answers stand for the line and for the case's other entity; the loop
        // puts the tokens in, because the ids do not exist yet when the table is built.
        std::wstring command, answers;
        std::function<void()> check;
    };
    // Declared before the table because its lambdas capture both by reference and so see the
    // values of the current pass.
    AcDbObjectId l, other;
    const Case cases[] = {
        {"MOVE of a line by @2,0", [] {}, L"MOVE", L"%L <Enter> 0,0 @2,0",
         [&] { EXPECT_TRUE(startOf(l).isEqualTo(AcGePoint3d(2, 0, 0))); }},
        {"COPY twice", [] {}, L"COPY", L"%L <Enter> 0,0 0,1 0,2 <Enter>",
         [&] {
             // The line and two copies. Both displacements count from the base point 0,0, so the
             // second copy starts at (0,2) and not at (0,3).
             const auto ids = modelSpace();
             ASSERT_EQ(ids.size(), 3u);
             EXPECT_TRUE(startOf(ids[2]).isEqualTo(AcGePoint3d(0, 2, 0)));
             EXPECT_TRUE(startOf(l).isEqualTo(AcGePoint3d(0, 0, 0)));
         }},
        {"ROTATE 90 about 0,0", [] {}, L"ROTATE", L"%L <Enter> 0,0 90",
         [&] { EXPECT_TRUE(endOf(l).isEqualTo(AcGePoint3d(0, 10, 0))); }},
        {"ROTATE by reference", [] {}, L"ROTATE", L"%L <Enter> 0,0 R 45 135",
         [&] { EXPECT_TRUE(endOf(l).isEqualTo(AcGePoint3d(0, 10, 0))); }},
        {"SCALE 2 doubles an arc's radius",
         [&] { other = append(new AcDbArc(AcGePoint3d(20, 0, 0), 3.0, 0.0, 1.0)); }, L"SCALE", L"%O <Enter> 20,0 2",
         [&] {
             // The arc is scaled about its own centre: radius 3 times 2 is 6.
             EXPECT_DOUBLE_EQ(read<double>(other, [](AcDbEntity& e) { return AcDbArc::cast(&e)->radius(); }), 6.0);
         }},
        {"MIRROR keeps the source", [] {}, L"MIRROR", L"%L <Enter> 0,1 1,1 <Enter>",
         [&] {
             // The mirror line is y = 1, so (0,0) goes to (0,2). The final Enter takes the
             // default, which keeps the source.
             const auto ids = modelSpace();
             ASSERT_EQ(ids.size(), 2u);
             EXPECT_TRUE(startOf(ids[1]).isEqualTo(AcGePoint3d(0, 2, 0)));
             EXPECT_TRUE(startOf(l).isEqualTo(AcGePoint3d(0, 0, 0)));
         }},
        {"MIRROR erasing the source", [] {}, L"MIRROR", L"%L <Enter> 0,1 1,1 Y",
         [&] {
             // With Y the source goes, and the image is the one entity left in model space.
             EXPECT_EQ(modelSpace().size(), 1u);
             EXPECT_TRUE(startOf(modelSpace()[0]).isEqualTo(AcGePoint3d(0, 2, 0)));
         }},
        {"STRETCH of a rectangle's right edge by @1,0",
         [&] { other = polyline({{{20, 0}, 0}, {{25, 0}, 0}, {{25, 4}, 0}, {{20, 4}, 0}}); }, L"STRETCH",
         L"C 24,-1 26,5 <Enter> 0,0 @1,0",
         [&] {
             // The window covers x from 24 to 26 and so catches only the two right corners. They
             // move by 1, and 5 x 4 becomes 6 x 4 = 24; the line ends at x = 10 and stays.
             EXPECT_DOUBLE_EQ(area(other), 24.0);
             EXPECT_TRUE(startOf(l).isEqualTo(AcGePoint3d(0, 0, 0)));
         }},
        {"STRETCH moves what lies wholly inside", [] {}, L"STRETCH", L"C -1,-1 11,1 <Enter> 0,0 @0,3",
         [&] { EXPECT_TRUE(endOf(l).isEqualTo(AcGePoint3d(10, 3, 0))); }},
        {"ERASE", [] {}, L"ERASE", L"%L <Enter>", [&] { EXPECT_TRUE(l.isErased()); }},
        {"EXPLODE of a block reference with an attribute",
         [&] { other = insertWithAttribute(blockWithAttribute(L"B"), AcGePoint3d(20, 0, 0)); }, L"EXPLODE",
         L"%O <Enter>",
         [&] {
             // The reference is erased and replaced by what its block holds: the line, moved to
             // the insertion point, and the attribute definition in place of the attribute. ids[0]
             // is the line that was there before.
             EXPECT_TRUE(other.isErased());
             const auto ids = modelSpace();
             ASSERT_EQ(ids.size(), 3u);
             EXPECT_EQ(className(ids[1]), "AcDbLine");
             EXPECT_EQ(className(ids[2]), "AcDbAttributeDefinition");
             EXPECT_TRUE(startOf(ids[1]).isEqualTo(AcGePoint3d(20, 0, 0)));
         }},
        {"EXPLODE of a polyline with an arc",
         [&] { other = polyline({{{20, 0}, 0}, {{25, 0}, 1}, {{25, 4}, 0}}, false); }, L"EXPLODE", L"%O <Enter>",
         [&] {
             // An open polyline of three vertices has two segments; the second starts at the
             // vertex with bulge 1 and becomes the arc.
             const auto ids = modelSpace();
             ASSERT_EQ(ids.size(), 3u);
             EXPECT_EQ(className(ids[1]), "AcDbLine");
             EXPECT_EQ(className(ids[2]), "AcDbArc");
         }},
        {"-ARRAY of 2 rows and 3 columns", [] {}, L"-ARRAY", L"%L <Enter> R 2 3 5 20",
         [&] {
             // Two rows 5 apart and three columns 20 apart make 6 items with the source. The last
             // is one row up and two columns along: (2 x 20, 1 x 5) = (40,5).
             const auto ids = modelSpace();
             ASSERT_EQ(ids.size(), 6u);
             EXPECT_TRUE(startOf(ids.back()).isEqualTo(AcGePoint3d(40, 5, 0)));
         }},
        {"-ARRAY polar of 4 items", [] {}, L"-ARRAY", L"%L <Enter> P 0,0 4 <Enter> Y",
         [&] {
             // Enter takes the full circle, so four items stand 90 degrees apart. The third is
             // turned by 180 degrees and its end (10,0) lands on (-10,0).
             const auto ids = modelSpace();
             ASSERT_EQ(ids.size(), 4u);
             EXPECT_TRUE(endOf(ids[2]).isEqualTo(AcGePoint3d(-10, 0, 0)));
         }},
        {"CHPROP of layer and colour", [&] { layer(L"WALLS"); }, L"CHPROP", L"%L <Enter> LA WALLS C red <Enter>",
         [&] {
             const std::wstring layerName = read<std::wstring>(l, [](AcDbEntity& e) {
                 // layer() hands over a malloc'ed copy.
                 std::unique_ptr<ACHAR, decltype(&std::free)> name(e.layer(), &std::free);
                 return name ? std::wstring(name.get()) : std::wstring();
             });
             EXPECT_EQ(layerName, L"WALLS");
             // The colour name red is stored as index 1.
             EXPECT_EQ(read<int>(l, [](AcDbEntity& e) { return int(e.colorIndex()); }), 1);
         }},
        {"CHANGE of the elevation", [] {}, L"CHANGE", L"%L <Enter> P E 3 <Enter>",
         [&] { EXPECT_TRUE(endOf(l).isEqualTo(AcGePoint3d(10, 0, 3))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Starting from an empty drawing keeps the counts and positions in modelSpace() the same
        // whichever case ran before.
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
        // Appended first, so the checks can rely on the line being ids[0] and on new entities
        // coming after it.
        l = line(0, 0, 10, 0);
        c.draw();
        // Taken after the case's entities are made and before the command: U has to undo the
        // command and leave those entities in place.
        const std::string before = entities();
        std::wstring answers = c.answers;
        // token() is called only where a mark is found, so an id in other from an earlier case
        // does no harm to a case without %O. The 2 below is the length of a mark.
        for (auto [mark, id] : {std::pair{L"%L", l}, std::pair{L"%O", other}})
            for (auto at = answers.find(mark); at != std::wstring::npos; at = answers.find(mark))
                answers.replace(at, 2, token(id));
        ASSERT_EQ(run(c.command, answers), Status::Ended);
        // An empty queue shows that the command took all its answers; one left over would be read
        // by the next command.
        EXPECT_TRUE(win::ui::inputQueue().empty());
        c.check();
        // Without this a command that does nothing would also pass the comparison after U.
        EXPECT_NE(entities(), before);
        ASSERT_EQ(run(L"U"), Status::Ended);
        EXPECT_EQ(entities(), before);
    }
}

// -ARRAY refuses an array of more items than MAXARRAY before it copies anything: 32767 x 32767
// would run until memory is gone.
TEST_F(EditCommands, ArrayBeyondMaxArrayCopiesNothing) {
    const AcDbObjectId a = line(0, 0, 10, 0);
    resbuf rb{};
    ASSERT_EQ(acedGetVar(L"MAXARRAY", &rb), RTNORM);
    EXPECT_EQ(rb.restype, RTLONG);
    EXPECT_EQ(rb.resval.rlong, 100000);
    // The first asks for 32767 x 32767, over a thousand million items, the second for just one
    // more than the limit. The answers stop at the counts, because the refusal comes before any
    // distance is asked for.
    for (const wchar_t* answers : {L" <Enter> R 32767 32767", L" <Enter> P 0,0 100001"}) {
        run(L"-ARRAY", token(a) + answers);
        EXPECT_EQ(modelSpace().size(), 1u);
        EXPECT_TRUE(win::ui::inputQueue().empty());
    }
    rb.restype = RTLONG;
    rb.resval.rlong = 4;
    ASSERT_EQ(acedSetVar(L"MAXARRAY", &rb), RTNORM);
    // 1 x 5 is one more than the limit of 4 and is refused, while the 2 x 2 below meets it exactly
    // and is carried out. The source counts as an item: 4 entities afterwards, not 5.
    run(L"-ARRAY", token(a) + L" <Enter> R 1 5");
    EXPECT_EQ(modelSpace().size(), 1u);
    run(L"-ARRAY", token(a) + L" <Enter> R 2 2 5 20");
    EXPECT_EQ(modelSpace().size(), 4u);
    // Puts the default back, so that the small limit does not outlast this test.
    rb.resval.rlong = 100000;
    acedSetVar(L"MAXARRAY", &rb);
}

// The expected lists are complete and in order, so an extra notification fails the test as much as
// a missing one.
TEST_F(EditCommands, NotificationsComeInTheHostsOrder) {
    const AcDbObjectId a = line(0, 0, 10, 0);
    watch(a);
    // Typed in lower case, but reported to the reactors as MOVE.
    run(L"move", token(a) + L" <Enter> 0,0 @2,0");
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"commandWillStart MOVE", "modified AcDbLine", "commandEnded MOVE"}));

    log_.lines.clear();
    run(L"COPY", token(a) + L" <Enter> 0,0 0,1 <Enter>");
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"commandWillStart COPY", "copied AcDbLine", "commandEnded COPY"}));

    log_.lines.clear();
    run(L"ERASE", token(a) + L" <Enter>");
    // OOPS brings the same object back: it is reported as unerased, not as a new entity, and the
    // id stays good.
    run(L"OOPS");
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"commandWillStart ERASE", "erased AcDbLine", "commandEnded ERASE",
                                                    "commandWillStart OOPS", "unerased AcDbLine", "commandEnded OOPS"}));
    EXPECT_FALSE(a.isErased());

    log_.lines.clear();
    // Cancelled at the second point, before anything is moved: no "modified" between start and
    // cancel, and the line stays at (2,0) where the first MOVE put it.
    EXPECT_EQ(run(L"MOVE", token(a) + L" <Enter> 0,0 <Esc>"), Status::Cancelled);
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"commandWillStart MOVE", "commandCancelled MOVE"}));
    EXPECT_TRUE(startOf(a).isEqualTo(AcGePoint3d(2, 0, 0)));
}

// The cases share one drawing and one snapshot, which works because none of them may change
// anything.
TEST_F(EditCommands, BadInputLeavesTheDrawingAsItWas) {
    const AcDbObjectId a = line(0, 0, 10, 0);
    const std::string before = entities();
    // message is a part of the expected output. status depends on how the case leaves the command:
    // Esc after a repeated question gives Cancelled, Enter gives Ended.
    struct Case {
        const char* desc;
        std::wstring command, answers, message;
        Status status;
    };
    const Case cases[] = {
        {"an unknown option is asked again", L"MIRROR", token(a) + L" <Enter> 0,1 1,1 Maybe <Esc>",
         L"Invalid option keyword.", Status::Cancelled},
        {"an unknown property is asked again", L"CHPROP", token(a) + L" <Enter> Thickness <Enter>",
         L"Invalid option keyword.", Status::Ended},
        {"a zero scale factor is asked again", L"SCALE", token(a) + L" <Enter> 0,0 0 <Esc>",
         L"Value must be positive and nonzero.", Status::Cancelled},
        {"a window with nothing in it selects nothing", L"MOVE", L"W 100,100 110,110 <Enter>", L"0 found",
         Status::Ended},
        {"STRETCH without a crossing window stretches nothing", L"STRETCH", token(a) + L" <Enter>",
         L"nothing is stretched", Status::Ended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Several cases expect the same message, so one left from the case before would hide that
        // it is missing.
        aced::output::clearCaptured();
        EXPECT_EQ(run(c.command, c.answers), c.status);
        EXPECT_NE(aced::output::captured().find(c.message), std::wstring::npos) << win::toUtf8(aced::output::captured());
        EXPECT_EQ(entities(), before);
        EXPECT_TRUE(win::ui::inputQueue().empty());
    }
}

TEST_F(EditCommands, SelectionLoopOptionsAndThePickFirstSet) {
    // a and b are horizontal at y = 0 and y = 5, c is vertical at x = 20, out of reach of the
    // fence at x = 5.
    const AcDbObjectId a = line(0, 0, 10, 0), b = line(0, 5, 10, 5), c = line(20, 0, 20, 10);
    // Fence across a and b, then remove b, add c by point: a and c move.
    run(L"MOVE", L"F 5,-1 5,6 <Enter> R " + token(b) + L" A 20,5 <Enter> 0,0 @0,1");
    EXPECT_TRUE(startOf(a).isEqualTo(AcGePoint3d(0, 1, 0)));
    EXPECT_TRUE(startOf(b).isEqualTo(AcGePoint3d(0, 5, 0)));
    EXPECT_TRUE(startOf(c).isEqualTo(AcGePoint3d(20, 1, 0)));
    // P takes the previous selection; CP a crossing polygon.
    run(L"MOVE", L"P <Enter> 0,0 @0,-1");
    // The previous selection is the final one, a and c: taking it again moves a back from y = 1 to
    // 0.
    EXPECT_TRUE(startOf(a).isEqualTo(AcGePoint3d(0, 0, 0)));
    // The polygon is a square from (4,4) to (6,6), which only b at y = 5 crosses. The first Enter
    // closes the polygon, the second ends the selection.
    run(L"ERASE", L"CP 4,4 6,4 6,6 4,6 <Enter> <Enter>");
    EXPECT_TRUE(b.isErased());
    run(L"OOPS");
    // A pick-first set is used without asking, once.
    ads_name ss, name;
    nameOf(c, name);
    // With a null name for the set, acedSSAdd makes a new set that holds the entity.
    ASSERT_EQ(acedSSAdd(name, nullptr, ss), RTNORM);
    acedSSSetFirst(ss, nullptr);
    // The set can be freed before the command runs; ERASE still finds c as picked first.
    acedSSFree(ss);
    run(L"ERASE");
    EXPECT_TRUE(c.isErased());
    // The pick-first set is used up, so ERASE asks again. Enter selects nothing, and a must still
    // be there.
    EXPECT_EQ(run(L"ERASE", L"<Enter>"), Status::Ended);
    EXPECT_FALSE(a.isErased());
}

namespace {

// Moves everything in the drawing up by 2. The empty string ends the selection as Enter would, and
// RTNONE ends the argument list.
void moveFromCode() {
    ads_name ss;
    // Nothing selected means that there is no set to free, hence the early return.
    if (acedSSGet(L"_X", nullptr, nullptr, nullptr, ss) != RTNORM) return;
    const ads_point from = {0, 0, 0}, to = {0, 2, 0};
    acedCommand(RTSTR, L"_.MOVE", RTPICKS, ss, RTSTR, L"", RTPOINT, from, RTPOINT, to, RTNONE);
    // The set belongs to the caller and has to be given back after the command.
    acedSSFree(ss);
}

// PLINE fed over several calls, as modules draw: the command waits between them.
void plineInSteps() {
    const ads_point pts[] = {{0, 0, 0}, {5, 0, 0}, {5, 4, 0}, {0, 4, 0}};
    // Starts the command and returns while it still waits for its first point; the following calls
    // continue it.
    acedCommand(RTSTR, L"_.PLINE", RTNONE);
    for (const auto& p : pts) acedCommand(RTPOINT, p, RTNONE);
    // The keyword closes the polyline and ends PLINE, so nothing is left open when the module's
    // command returns.
    acedCommand(RTSTR, L"_C", RTNONE);
}

}  // namespace

TEST_F(EditCommands, ModulesFeedACommandOverSeveralCalls) {
    acedRegCmds->addCommand(L"EDIT_TESTS", L"PLINESTEPS", L"PLINESTEPS", ACRX_CMD_MODAL, &plineInSteps);
    EXPECT_EQ(run(L"PLINESTEPS"), Status::Ended);
    // Removed right after use, so that later tests do not find the command.
    acedRegCmds->removeGroup(L"EDIT_TESTS");
    ASSERT_EQ(modelSpace().size(), 1u);
    EXPECT_DOUBLE_EQ(area(modelSpace()[0]), 20.0);
    // The inner PLINE ends before the command that fed it, so its line is the last but one.
    EXPECT_EQ(log_.lines.back(), "commandEnded PLINESTEPS");
    EXPECT_EQ(log_.lines[log_.lines.size() - 2], "commandEnded PLINE");
}

TEST_F(EditCommands, ACommandThatCannotDoItsWorkFails) {
    const arch::testing::TempFolder dir("plot-fails");
    // The folder "missing" is not created, so the plot file cannot be opened for writing.
    const std::wstring file = win::fromUtf8(dir.file("missing/plan.plt"));
    EXPECT_EQ(run(L"-PLOT", L"N <Enter> <Enter> <Enter> Y " + file + L" Y"), Status::Failed);
    // A failed command reports commandFailed in place of commandEnded, not in addition to it.
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"commandWillStart -PLOT", "commandFailed -PLOT"}));
}

TEST_F(EditCommands, ModulesCallMoveWithASelectionSet) {
    // The circle gives the selection a second entity, so that MOVE gets more than one.
    const AcDbObjectId a = line(0, 0, 10, 0), b = circle(5, 5, 1);
    acedRegCmds->addCommand(L"EDIT_TESTS", L"MOVEALL", L"MOVEALL", ACRX_CMD_MODAL, &moveFromCode);
    EXPECT_EQ(run(L"MOVEALL"), Status::Ended);
    acedRegCmds->removeGroup(L"EDIT_TESTS");
    EXPECT_TRUE(startOf(a).isEqualTo(AcGePoint3d(0, 2, 0)));
    // The inner command's notifications lie between those of the outer one.
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"commandWillStart MOVEALL", "commandWillStart MOVE",
                                                    "commandEnded MOVE", "commandEnded MOVEALL"}));
    // One U takes the whole command back.
    run(L"U");
    // The MOVE inside MOVEALL is no undo step of its own.
    EXPECT_TRUE(startOf(a).isEqualTo(AcGePoint3d(0, 0, 0)));
    (void)b;
}

TEST_F(EditCommands, CustomEntitiesFollowThroughTheirOwnMembers) {
    // The class has to be registered and the hierarchy rebuilt before a wall is made or cast.
    ArchTestWall::rxInit();
    acrxBuildClassHierarchy();
    std::vector<std::string> calls;
    // The reporter is static and captures the local list by reference, so it must be reset before
    // this test returns. It notes only the names of the members, not the points.
    ArchTestWall::reporter = [&](const ACHAR* member, const AcGePoint3d&, const AcGePoint3d&) {
        calls.push_back(win::toUtf8(member));
    };
    const AcDbObjectId w = append(new ArchTestWall(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
    // Reads both ends anew on each call. The static cast is valid because w is known to be a wall.
    auto wall = [&] {
        return read<std::pair<AcGePoint3d, AcGePoint3d>>(w, [](AcDbEntity& e) {
            auto* x = static_cast<ArchTestWall*>(&e);
            return std::make_pair(x->start(), x->end());
        });
    };
    run(L"MOVE", token(w) + L" <Enter> 0,0 @1,0");
    EXPECT_TRUE(wall().first.isEqualTo(AcGePoint3d(1, 0, 0)));
    // Turned about its start (1,0), the wall from (1,0) to (5,0) comes to run up to (1,4).
    run(L"ROTATE", token(w) + L" <Enter> 1,0 90");
    EXPECT_TRUE(wall().second.isEqualTo(AcGePoint3d(1, 4, 0)));
    // The window from (0,3) to (2,5) holds only the end (1,4), which moves to (1,6) while the
    // start stays.
    run(L"STRETCH", L"C 0,3 2,5 <Enter> 0,0 @0,2");
    EXPECT_TRUE(wall().first.isEqualTo(AcGePoint3d(1, 0, 0)));
    EXPECT_TRUE(wall().second.isEqualTo(AcGePoint3d(1, 6, 0)));
    run(L"EXPLODE", token(w) + L" <Enter>");
    ArchTestWall::reporter = nullptr;
    EXPECT_TRUE(w.isErased());
    ASSERT_EQ(modelSpace().size(), 1u);
    EXPECT_TRUE(endOf(modelSpace()[0]).isEqualTo(AcGePoint3d(1, 6, 0)));
    // MOVE and ROTATE each go through transformBy. STRETCH first asks for the points and then
    // moves the chosen ones, and EXPLODE calls the wall's own explode.
    EXPECT_EQ(calls, (std::vector<std::string>{"transformBy", "transformBy", "getStretchPoints", "moveStretchPointsAt",
                                               "explode"}));
}

TEST_F(EditCommands, OffsetAndPeditOnCurves) {
    // A 4 x 4 square whose right side is a half circle outward, offset by 0.5 outward: its
    // straight sides move out, the half circle grows by 0.5 and the two left corners stay sharp.
    const AcDbObjectId p = polyline({{{0, 0}, 0}, {{4, 0}, 1}, {{4, 4}, 0}, {{0, 4}, 0}});
    EXPECT_EQ(run(L"OFFSET", L"0.5 " + token(p) + L" 10,2 <Enter>"), aced::CommandResult::Status::Ended);
    auto ids = modelSpace();
    ASSERT_EQ(ids.size(), 2u);
    // The left side moves to x = -0.5 and the height grows from 4 to 5, so the straight part is
    // 4.5 x 5. The half circle goes from radius 2 to 2.5 about the same centre.
    EXPECT_NEAR(area(ids[1]), 4.5 * 5 + M_PI * 2.5 * 2.5 / 2, 1e-9);
    // Through a point, inward: a line moves to the point's side.
    const AcDbObjectId l = line(20, 0, 30, 0);
    run(L"OFFSET", L"T " + token(l) + L" 25,-3 <Enter>");
    ids = modelSpace();
    // The polyline, its offset, the line and the line's offset, in the order they were made.
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_TRUE(startOf(ids[3]).isEqualTo(AcGePoint3d(20, -3, 0)));
    // A module's OFFSET through acedCommand: the offset curve becomes the last entity.
    ads_name e, last;
    nameOf(l, e);
    const ads_point side = {25, 5, 0};
    // The real number is the distance, and the empty string ends the loop that asks for the next
    // object. The point above the line picks the side: y = 2.
    EXPECT_EQ(acedCommand(RTSTR, L"._OFFSET", RTREAL, 2.0, RTENAME, e, RTPOINT, side, RTSTR, L"", RTNONE), RTNORM);
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    EXPECT_TRUE(startOf(idOf(last)).isEqualTo(AcGePoint3d(20, 2, 0)));
    // One U for each of the three OFFSETs, which leaves the polyline and the line.
    for (int k = 0; k < 3; ++k) run(L"U");

    // PEDIT Join of four lines (one of them turned the other way) into a closed polyline.
    const AcDbObjectId a = line(0, 10, 5, 10), b = line(5, 10, 5, 14), c = line(0, 14, 5, 14), d = line(0, 14, 0, 10);
    const std::string before = entities();
    // The first Enter agrees to turn the line a into a polyline. Joined, the path goes (0,10),
    // (5,10), (5,14), (0,14) and back; c was drawn from left to right and has to be reversed for
    // it.
    EXPECT_EQ(run(L"PEDIT", token(a) + L" <Enter> J " + token(b) + L" " + token(c) + L" " + token(d) + L" <Enter> <Enter>"),
              aced::CommandResult::Status::Ended);
    EXPECT_NE(aced::output::captured().find(L"3 segments added to polyline"), std::wstring::npos);
    ids = modelSpace();
    // The four lines are used up and one new polyline stands for them at the end of model space.
    EXPECT_TRUE(a.isErased() && b.isErased() && c.isErased() && d.isErased());
    const AcDbObjectId joined = ids.back();
    EXPECT_DOUBLE_EQ(area(joined), 20.0);
    EXPECT_TRUE(read<bool>(joined, [](AcDbEntity& e) { return bool(AcDbPolyline::cast(&e)->isClosed()); }));
    // Open and a width; then one U takes each PEDIT back.
    run(L"PEDIT", token(joined) + L" O W 0.25 X");
    EXPECT_FALSE(read<bool>(joined, [](AcDbEntity& e) { return bool(AcDbPolyline::cast(&e)->isClosed()); }));
    // The first U takes back the opening and the width, the second the Join, which brings back the
    // four lines.
    run(L"U");
    run(L"U");
    EXPECT_EQ(entities(), before);

    // An old-style 2D polyline is converted in its place, keeping its handle.
    const AcDbObjectId old = polyline2d({AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0), AcGePoint3d(3, 3, 0)}, 0.0);
    run(L"PEDIT", token(old) + L" C X");
    // Read through the old id, which now leads to an object of the new class.
    EXPECT_EQ(className(old), "AcDbPolyline");
    // C closes the two sides into a right triangle: 3 x 3 / 2 = 4.5.
    EXPECT_DOUBLE_EQ(area(old), 4.5);
}

TEST_F(EditCommands, OffsetTakesTheSideThePointLiesOn) {
    // Points close to a convex corner of a 10 x 10 square: the outer offset runs nearer to them
    // than the inner one, but the side of the curve decides. Each case on a square of its own,
    // given counter-clockwise or clockwise.
    struct Case {
        const char* desc;
        bool clockwise;
        const wchar_t* point;
        // An offset of 1 turns the side of 10 into 8 inward, area 64, or into 12 outward, area
        // 144, so the area alone tells which side was taken.
        double area;
    };
    const Case cases[] = {
        {"inside, next to the corner (10,0)", false, L"9.999,0.001", 64.0},
        {"outside, next to the corner (10,0)", false, L"10.001,-0.001", 144.0},
        {"inside, clockwise square", true, L"9.999,0.001", 64.0},
        {"outside beside an edge, clockwise square", true, L"5,10.5", 144.0},
        {"outside, on the line of the edge leaving the corner", false, L"10,-0.001", 144.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // From (0,0) the clockwise square goes up first, the other one to the right. Left and
        // right of an edge swap between them, but the expected side must not.
        const AcDbObjectId square = c.clockwise ? polyline({{{0, 0}, 0}, {{0, 10}, 0}, {{10, 10}, 0}, {{10, 0}, 0}})
                                                : polyline({{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{0, 10}, 0}});
        // The squares and their offsets pile up in one drawing, so the check is for one entity
        // more than before. The token names the square itself, so the ones lying over it do not
        // matter.
        const std::size_t before = modelSpace().size();
        run(L"OFFSET", L"1 " + token(square) + L" " + c.point + L" <Enter>");
        const auto ids = modelSpace();
        ASSERT_EQ(ids.size(), before + 1);
        EXPECT_NEAR(area(ids.back()), c.area, 1e-9);
    }
    // A point on a closed curve counts as inside it: on an edge, 0.001 from a corner.
    const AcDbObjectId onEdge = polyline({{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{0, 10}, 0}});
    run(L"OFFSET", L"1 " + token(onEdge) + L" 10,0.001 <Enter>");
    EXPECT_NEAR(area(modelSpace().back()), 64.0, 1e-9);
    // An open polyline: left or right of its nearest segment.
    const AcDbObjectId open = polyline({{{20, 0}, 0}, {{30, 0}, 0}, {{30, 10}, 0}}, false);
    // The point is 0.001 from both segments and to the left of each, so the offset runs above the
    // first one and starts at (20,1).
    run(L"OFFSET", L"1 " + token(open) + L" 29.999,0.001 <Enter>");
    const AcGePoint3d start = read<AcGePoint3d>(modelSpace().back(), [](AcDbEntity& e) {
        AcGePoint3d p;
        AcDbCurve::cast(&e)->getStartPoint(p);
        return p;
    });
    EXPECT_TRUE(start.isEqualTo(AcGePoint3d(20, 1, 0)));
}

namespace {

// A module's entity that names another entity; its audit reports the name when it leads nowhere
// and, when asked to fix, points it at model space.
class EditTestTag : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(EditTestTag);
    AcDbObjectId ref;

    // The base class audits first. A reference that can be opened is good; otherwise one error is
    // counted, and it is counted as fixed only if the audit was asked to fix.
    Acad::ErrorStatus audit(AcDbAuditInfo* info) override {
        AcDbEntity::audit(info);
        AcDbObject* obj = nullptr;
        // Opening an erased object fails with the default arguments, so a reference to one counts
        // as broken just like a null id.
        if (acdbOpenAcDbObject(obj, ref, AcDb::kForRead) == Acad::eOk) {
            obj->close();
            return Acad::eOk;
        }
        info->errorsFound(1);
        std::wstring fix;
        if (info->fixErrors()) {
            // Needed before the member changes, so that the old value is recorded for undo and the
            // object counts as modified.
            assertWriteEnabled();
            ref = database()->modelSpaceId();
            fix = L"set to: *MODEL_SPACE";
            info->errorsFixed(1);
        }
        // Printed in both modes; without a fix the last column is an empty string.
        info->printError(L"EditTestTag", L"Name", L"not found", fix.c_str());
        return Acad::eOk;
    }
};

ACRX_DXF_DEFINE_MEMBERS(EditTestTag, AcDbEntity, 0, 0, 0, EDITTESTTAG, EditTests)

}  // namespace

// Three audits in a row: the first only reports, the second repairs, and the third must find
// nothing left.
TEST_F(EditCommands, AuditReportsAndFixesABrokenReference) {
    EditTestTag::rxInit();
    acrxBuildClassHierarchy();
    const AcDbObjectId gone = line(0, 0, 1, 1);
    auto* tag = new EditTestTag;
    tag->ref = gone;
    const AcDbObjectId t = append(tag);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, gone, AcDb::kForWrite), Acad::eOk);
    // Erased only after the tag has taken the id, so the tag keeps naming an object that can no
    // longer be opened.
    ent->erase();
    ent->close();

    run(L"AUDIT", L"N");
    // The two spaces before the line end are the separator in front of the empty fix column.
    EXPECT_NE(aced::output::captured().find(L"EditTestTag  Name  not found  \n"), std::wstring::npos);
    EXPECT_NE(aced::output::captured().find(L"Total errors found 1 fixed 0"), std::wstring::npos);
    // The next search is for the same words, so the first report has to go.
    aced::output::clearCaptured();
    run(L"AUDIT", L"Y");
    EXPECT_NE(aced::output::captured().find(L"EditTestTag  Name  not found  set to: *MODEL_SPACE"), std::wstring::npos);
    EXPECT_NE(aced::output::captured().find(L"Total errors found 1 fixed 1"), std::wstring::npos);
    EXPECT_EQ(read<AcDbObjectId>(t, [](AcDbEntity& e) { return static_cast<EditTestTag&>(e).ref; }), db()->modelSpaceId());
    aced::output::clearCaptured();
    run(L"AUDIT", L"Y");
    // The repaired reference leads to model space, which can be opened, so neither count goes up.
    EXPECT_NE(aced::output::captured().find(L"Total errors found 0 fixed 0"), std::wstring::npos);
}

TEST_F(EditCommands, ListShowsHandleLayerAndData) {
    // From (0,0) to (3,4) the length is a whole number: the root of 9 + 16 is 5.
    const AcDbObjectId a = line(0, 0, 3, 4, L"WALLS");
    run(L"LIST", token(a) + L" <Enter>");
    const std::wstring out = aced::output::captured();
    // Room for the 16 hexadecimal digits of a 64-bit handle and the terminating null.
    ACHAR hex[17];
    a.handle().getIntoAsciiBuffer(hex);
    // The parts are looked for one by one, so their order and the text between them are left open.
    // The handle is read from the entity, because its value depends on what the drawing already
    // holds.
    for (const std::wstring& part : {std::wstring(L"LINE    Layer: \"WALLS\""), std::wstring(L"Space: Model space"),
                                     L"Handle = " + std::wstring(hex), std::wstring(L"to point,   X=3.0000  Y=4.0000"),
                                     std::wstring(L"Length = 5.0000")})
        EXPECT_NE(out.find(part), std::wstring::npos) << win::toUtf8(part);
}
