// Grips and object snaps of the standard entities, and the grip edit from the script.
#include "AcEditor.h"
#include "aced/command_exec.h"
#include "aced/grips.h"
#include "acedss.h"
#include "ads_fixture.h"

namespace {

// Writes an entity as # and its handle in hex, the form in which the script picks it: handle 2A
// gives "#2A". The 17 characters hold the 16 hex digits of a 64-bit handle and the end of the
// text.
std::wstring handleToken(AcDbObjectId id) {
    ACHAR hex[17];
    id.handle().getIntoAsciiBuffer(hex);
    return std::wstring(L"#") + hex;
}

// Notes start, end and cancel of commands in one list, so a single comparison checks both the
// names and their order. The editor is given a pointer to it, so it has to be removed before it
// goes out of scope.
class CommandNames : public AcEditorReactor {
public:
    std::vector<std::wstring> events;
    void commandWillStart(const ACHAR* cmd) override { events.push_back(std::wstring(L"start ") + cmd); }
    void commandEnded(const ACHAR* cmd) override { events.push_back(std::wstring(L"ended ") + cmd); }
    void commandCancelled(const ACHAR* cmd) override { events.push_back(std::wstring(L"cancelled ") + cmd); }
};

}  // namespace

TEST_F(AdsTest, GripPointsOfTheStandardEntities) {
    const AcDbObjectId l = line(0, 0, 10, 0);
    const AcDbObjectId c = circle(5, 5, 2);
    const AcDbObjectId t = append(new AcDbText(AcGePoint3d(1, 2, 0), L"T"));
    const AcDbObjectId ref = insertWithAttribute(blockWithAttribute(L"B"), AcGePoint3d(7, 8, 0));
    struct Case {
        const char* desc;
        AcDbObjectId id;
        std::vector<AcGePoint3d> expected;
    };
    // The points are compared by index, so their order counts. For the circle at 5,5 with radius 2
    // the quadrants come at 0, 90, 180 and 270 degrees: 7,5, then 5,7, then 3,5, then 5,3.
    const Case cases[] = {
        {"line: start, middle, end", l, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}},
        {"circle: centre and quadrants", c, {{5, 5, 0}, {7, 5, 0}, {5, 7, 0}, {3, 5, 0}, {5, 3, 0}}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.desc);
        const AcGePoint3dArray got = aced::grips::gripPoints(cs.id);
        // The loop uses the length of got to index expected, so a different length has to stop the
        // test here.
        ASSERT_EQ(got.length(), static_cast<int>(cs.expected.size()));
        for (int i = 0; i < got.length(); ++i) EXPECT_TRUE(got[i].isEqualTo(cs.expected[static_cast<std::size_t>(i)]));
    }
    // Just the first grip is compared for the text and the block reference; how many they have is
    // left open.
    EXPECT_TRUE(aced::grips::gripPoints(t)[0].isEqualTo(AcGePoint3d(1, 2, 0)));
    EXPECT_TRUE(aced::grips::gripPoints(ref)[0].isEqualTo(AcGePoint3d(7, 8, 0)));

    // Insertion snaps of texts and block references; end and middle snaps of lines.
    EXPECT_EQ(aced::grips::snapPoints(t, AcDb::kOsModeIns, AcGePoint3d(1, 2, 0)).length(), 1);
    EXPECT_TRUE(aced::grips::snapPoints(ref, AcDb::kOsModeIns, AcGePoint3d())[0].isEqualTo(AcGePoint3d(7, 8, 0)));
    // The point 9,0 is close to the end at 10,0, yet both ends come back: the nearest one is not
    // singled out here.
    EXPECT_EQ(aced::grips::snapPoints(l, AcDb::kOsModeEnd, AcGePoint3d(9, 0, 0)).length(), 2);
    EXPECT_TRUE(aced::grips::snapPoints(l, AcDb::kOsModeMid, AcGePoint3d(9, 0, 0))[0].isEqualTo(AcGePoint3d(5, 0, 0)));
}

TEST_F(AdsTest, GripEditFromTheScriptMovesALineEnd) {
    const AcDbObjectId l = line(0, 0, 10, 0);
    line(0, 5, 10, 5);
    ads_name all;
    ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, all), RTNORM);   // both lines: the previous selection
    acedSSFree(all);
    CommandNames names;
    acedEditor->addReactor(&names);
    // The handle picks the line, 10,0 hits the grip at its end, and @2,3 counts from that grip, so
    // the end goes to 12,3.
    script(L"GRIPEDIT " + handleToken(l) + L" 10,0 @2,3");
    // take() removes the command name and leaves the three answers in the queue for the command to
    // read.
    const aced::CommandResult result = aced::runTypedCommand(win::ui::inputQueue().take()->text);
    acedEditor->removeReactor(&names);
    EXPECT_EQ(result.status, aced::CommandResult::Status::Ended);
    // Reactors are told GRIP_STRETCH, although the script types GRIPEDIT.
    EXPECT_EQ(names.events, (std::vector<std::wstring>{L"start GRIP_STRETCH", L"ended GRIP_STRETCH"}));

    AcDbLine* moved = nullptr;
    ASSERT_EQ(acdbOpenObject(moved, l, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(moved->endPoint().isEqualTo(AcGePoint3d(12, 3, 0)));
    EXPECT_TRUE(moved->startPoint().isEqualTo(AcGePoint3d(0, 0, 0)));
    moved->close();

    // The gripped line alone is the previous selection now.
    ads_name previous, first;
    ASSERT_EQ(acedSSGet(L"P", nullptr, nullptr, nullptr, previous), RTNORM);
    Adesk::Int32 length = 0;
    EXPECT_EQ(acedSSLength(previous, &length), RTNORM);
    // The earlier selection held two lines, so a length of 1 shows that the grip edit replaced it.
    EXPECT_EQ(length, 1);
    AcDbObjectId id;
    EXPECT_EQ(acedSSName(previous, 0, first), RTNORM);
    EXPECT_EQ(acdbGetObjectId(id, first), Acad::eOk);
    EXPECT_EQ(id, l);
    acedSSFree(previous);
}

TEST_F(AdsTest, GripEditAsksAgainForAPointOffTheGripsAndCanBeCancelled) {
    const AcDbObjectId c = circle(5, 5, 2);
    // Grips are hit within a few pixels: a view 9 units high, as a user working on the circle.
    script(L"ZOOM _W 0,0 16,9");
    aced::runTypedCommand(win::ui::inputQueue().take()->text);
    // 7,5 lies on the circle because 5 + 2 = 7. After 6,6 is refused the prompt asks again, 5,5
    // hits the centre grip, and @1,0 takes the centre to 6,5.
    script(L"GRIPEDIT 7,5 6,6 5,5 @1,0");   // picked on the circle; 6,6 is no grip; the centre moves
    EXPECT_EQ(aced::runTypedCommand(win::ui::inputQueue().take()->text).status, aced::CommandResult::Status::Ended);
    AcDbCircle* circ = nullptr;
    ASSERT_EQ(acdbOpenObject(circ, c, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(circ->center().isEqualTo(AcGePoint3d(6, 5, 0)));
    EXPECT_DOUBLE_EQ(circ->radius(), 2.0);
    // The circle is closed before the next GRIPEDIT, which could not open it for write while it is
    // still open for read.
    circ->close();
    EXPECT_NE(aced::output::captured().find(L"No grip at that point."), std::wstring::npos);

    // The centre is at 6,5 now, so the right quadrant is at 6 + 2 = 8. The first 8,5 picks the
    // circle, the second hits that grip, and Esc answers the question for the new place.
    script(L"GRIPEDIT 8,5 8,5 <Esc>");
    EXPECT_EQ(aced::runTypedCommand(win::ui::inputQueue().take()->text).status, aced::CommandResult::Status::Cancelled);
    ASSERT_EQ(acdbOpenObject(circ, c, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(circ->radius(), 2.0);
    circ->close();
}
