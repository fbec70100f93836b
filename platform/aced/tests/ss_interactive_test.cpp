// The user's selection (acedSSGet without a mode) answered from the script.
#include "aced/command_exec.h"
#include "acedss.h"
#include "ads_fixture.h"

namespace {

// Feeds scripted answers to acedSSGet without a mode and checks status, members and their order.
// handleToken writes an entity as "#" and its hex handle, so a script can name it without a point.
// run() queues the text, makes the call and copies the ids out before freeing the set. The later
// tests add a filter, cancelling, a layer that is off, and commands whose selections are read back
// through "P" and "_I".
std::wstring handleToken(AcDbObjectId id) {
    // A handle has 64 bits, which is at most 16 hex digits plus the terminator.
    ACHAR hex[17];
    id.handle().getIntoAsciiBuffer(hex);
    return std::wstring(L"#") + hex;
}

}  // namespace

class UserSelectTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        a = line(0, 0, 10, 0, L"WALLS");
        b = line(0, 5, 10, 5, L"WALLS");
        c = circle(20, 20, 2, L"DOORS");
    }

    // Runs the selection on the script; the members, or the status when it failed.
    std::pair<int, std::vector<AcDbObjectId>> run(const std::wstring& text, const resbuf* filter = nullptr) {
        script(text);
        ads_name ss;
        const int rc = acedSSGet(nullptr, nullptr, nullptr, filter, ss);
        std::vector<AcDbObjectId> out;
        // On failure ss is neither read nor freed, and the member list stays empty.
        if (rc != RTNORM) return {rc, out};
        Adesk::Int32 n = 0;
        acedSSLength(ss, &n);
        for (Adesk::Int32 i = 0; i < n; ++i) {
            ads_name e;
            acedSSName(ss, i, e);
            out.push_back(idOf(e));
        }
        acedSSFree(ss);
        return {rc, out};
    }

    AcDbObjectId a, b, c;
};

using Ids = std::vector<AcDbObjectId>;

TEST_F(UserSelectTest, PicksByHandlePointAndWindowUntilEnter) {
    struct Case {
        const char* desc;
        std::wstring script;
        Ids expected;
    };
    // Members come in the order they were picked. In "remove and add again" ALL gives a, b, c, the
    // pick at 5,0 removes a, and its handle puts it back at the end: b, c, a. The box from 9,6 to
    // 8,-1 cuts both lines; the one from -1,4 to 11,6 encloses only b at y 5.
    const Case cases[] = {
        {"a handle and a point on a line", handleToken(c) + L" 5,5 <Enter>", {c, b}},
        {"a pick twice counts once", L"5,0 5,0 <Enter>", {a}},
        {"a window", L"W -1,-1 11,6 <Enter>", {a, b}},
        {"a crossing", L"C 5,-1 6,1 <Enter>", {a}},
        {"a point on nothing opens a box: to the left a crossing", L"9,6 8,-1 <Enter>", {a, b}},
        {"a point on nothing opens a box: to the right a window", L"-1,4 11,6 <Enter>", {b}},
        {"remove and add again", L"ALL R 5,0 A " + handleToken(a) + L" <Enter>", {b, c, a}},
        {"undo the last pick", L"5,0 5,5 U <Enter>", {a}},
        {"last and previous", L"L <Enter>", {c}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.desc);
        const auto [rc, got] = run(cs.script);
        ASSERT_EQ(rc, RTNORM);
        EXPECT_EQ(got, cs.expected);
        // Input left over would answer the next case's prompts.
        EXPECT_TRUE(win::ui::inputQueue().empty());
    }
    // Depends on the table's last row, which selected c; a row added after it changes what "P"
    // returns.
    const auto [rc, got] = run(L"P <Enter>");
    EXPECT_EQ(got, (Ids{c})) << "the previous selection";
}

TEST_F(UserSelectTest, FilterAppliesToPicksAndCancelEndsWithoutASet) {
    RbPtr walls(acutBuildList(8, L"WALLS", 0));
    auto [rc, got] = run(L"ALL <Enter>", walls.get());
    EXPECT_EQ(got, (Ids{a, b}));

    std::tie(rc, got) = run(L"5,0 <Esc>");
    EXPECT_EQ(rc, RTCAN);
    std::tie(rc, got) = run(L"<Enter>");
    EXPECT_EQ(rc, RTERROR) << "nothing selected";
    // An unknown word does not end the selection: it is reported once, and the pick after it still
    // counts.
    std::tie(rc, got) = run(L"what 5,0 <Enter>");
    EXPECT_EQ(rc, RTNORM);
    EXPECT_EQ(got, (Ids{a}));
    ASSERT_EQ(badAnswers().size(), 1u);
    EXPECT_NE(badAnswers()[0].find(L"*Invalid selection*"), std::wstring::npos);
    EXPECT_NE(aced::output::captured().find(L"1 found"), std::wstring::npos);
}

TEST_F(UserSelectTest, PicksSkipLayersThatAreOff) {
    AcDbLayerTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, layer(L"WALLS"), AcDb::kForWrite), Acad::eOk);
    rec->setIsOff(true);
    // Closed before the selection runs, since a record open for write cannot be opened for reading
    // elsewhere.
    rec->close();
    const auto [rc, got] = run(L"ALL <Enter>");
    EXPECT_EQ(got, (Ids{c}));
}

TEST_F(UserSelectTest, SelectCommandsSetThePreviousAndThePickFirstSelection) {
    script(L"SELECT 5,5 <Enter>");
    // The first queued input is taken out and run as the command; the rest stays queued to answer
    // its prompts.
    ASSERT_EQ(aced::runTypedCommand(win::ui::inputQueue().take()->text).status, aced::CommandResult::Status::Ended);
    auto [rc, got] = run(L"P <Enter>");
    EXPECT_EQ(got, (Ids{b}));

    script(L"SELECTFIRST " + handleToken(c) + L" 5,0 <Enter>");
    ASSERT_EQ(aced::runTypedCommand(win::ui::inputQueue().take()->text).status, aced::CommandResult::Status::Ended);
    ads_name first;
    ASSERT_EQ(acedSSGet(L"_I", nullptr, nullptr, nullptr, first), RTNORM);
    Adesk::Int32 n = 0;
    acedSSLength(first, &n);
    EXPECT_EQ(n, 2);
    acedSSFree(first);
    // Clears the pick-first set, so that it does not stay behind after the test.
    acedSSSetFirst(nullptr, nullptr);
}
