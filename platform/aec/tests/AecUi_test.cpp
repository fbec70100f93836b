// The UI bases of the AEC framework: the create prompt with its floating dialog, object pages
// and the display-properties sheet with its components page and hooked pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "AecUiCmd.h"
#include "AecUiPp.h"
#include "AecUiPromptCreate.h"
#include "afx_ui.h"
#include "ddx.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

// Input queue, run failure, resource handle and working database are global state. The fixture
// resets the queue and the failure before and after each test so that one test's leftovers cannot
// drive the next.
class AecUi : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        win::ui::setStrict(true);
        AfxSetResourceHandle(nullptr);
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
        ASSERT_EQ(aecEnsureZoneContent(&db), Acad::eOk);
    }
    void TearDown() override {
        // Counted before the cleanup below, which would otherwise hide a leaked window. The
        // cleanup then keeps one failure from spreading to later tests.
        EXPECT_EQ(afx::ui::windowCount(), 0) << "a window was left behind";
        afx::ui::destroyRemainingWindows();
        reset();
        win::ui::setStrict(false);
        // The working database points at a member of this fixture, so it is cleared before that
        // member is destroyed.
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    static void reset() {
        win::ui::inputQueue().clear();
        win::ui::clearRunFailure();
    }
    static void script(const wchar_t* text) { win::ui::inputQueue().loadScript(text); }
    AcDbDatabase db{true, true};
};

// A create prompt that records each drag step and what the floating dialog showed.
class TestCreatePrompt : public AecUiPromptCreate {
public:
    // The dialog goes straight to the base class; the test keeps no pointer and reaches it through
    // floatingDialog().
    TestCreatePrompt() : AecUiPromptCreate(new AecUiDlgObjCreate(L"", 2300)) {
        setKeywordList(L"DBOX Next _ DBOX Next");
        setDispPrompt(L"\nInsertion point or [DBOX/Next]: ");
    }
    // Stands in for a command's own loop: it takes drag steps until one returns 0. The returned 3
    // is an arbitrary mark that the test expects back from execute().
    int run() override {
        floatingAtStart = floatingDialog()->isFloating();
        for (;;) {
            const int step = dragStep();
            steps.push_back(step);
            // The edit field is read only while the dialog floats, so texts can hold fewer entries
            // than steps.
            if (floatingDialog()->isFloating()) {
                CString text;
                floatingDialog()->GetDlgItemText(2301, text);
                texts.emplace_back(static_cast<const wchar_t*>(text));
            }
            if (step == 0) break;
        }
        return 3;
    }
    bool floatingAtStart = false;
    std::vector<int> steps;
    std::vector<std::wstring> texts;
};

TEST_F(AecUi, CreatePromptFollowsTheContractWithItsFloatingDialog) {
    struct Case { const wchar_t* input; std::vector<int> steps; };
    // In the first case the point gives step 1, Next gives 2, and DBOX gives 2 when the dialog is
    // left with OK but 0 when it is cancelled. Enter or Esc alone ends the loop at once with 0.
    const Case cases[] = {
        {L"@dialog 2300 type 2301 \"abc\"\n1,2\nNext\nDBOX\n@dialog 2300 ok\nDBOX\n@dialog 2300 cancel\n", {1, 2, 2, 0}},
        {L"<Enter>\n", {0}},
        {L"<Esc>\n", {0}},
    };
    for (const Case& c : cases) {
        reset();
        script(c.input);
        TestCreatePrompt prompt;
        EXPECT_EQ(prompt.execute(), 3);
        EXPECT_TRUE(prompt.floatingAtStart);
        // Collected only for the failure message, to show what the input driver complained about.
        std::wstring errors;
        for (const auto& r : win::ui::transcript())
            if (r.kind == "error") errors += r.text + L"; ";
        EXPECT_EQ(prompt.steps, c.steps) << win::toUtf8(c.input) << win::toUtf8(errors);
        EXPECT_FALSE(prompt.floatingDialog()->isFloating());
        // Only the first case types text and picks a point; the other two end on their first step
        // and have neither to check.
        if (c.steps.size() > 1) {
            EXPECT_EQ(prompt.texts.front(), L"abc");   // the floating dialog took the event
            EXPECT_TRUE(prompt.acquiredPoint().isEqualTo(AcGePoint3d(1, 2, 0)));
        }
    }
}

// A page added by a command object's hook: edits nothing, records that it was loaded.
class ExtraPage : public AecUiPpObject {
public:
    ExtraPage() : AecUiPpObject(L"", 2310) {}
    bool loadFromObject(AcDbObject* object) override {
        loadedClass = object->isA();
        return true;
    }
    // Static because the sheet takes over the page and the test has no access to it afterwards. It
    // has to be cleared before a run whose result depends on it.
    static inline AcRxClass* loadedClass = nullptr;
};

class ZoneSheetCmd : public AecUiCmd {
public:
    void classList(std::vector<AcRxClass*>& classes) override { classes.push_back(AecDbZone::desc()); }
    void sheetHook(AecUiPropertySheet* sheet) override {
        // Both conditions are needed: the sheet's name picks the display-properties sheet, and the
        // edited class limits the page to zone properties. The new page passes to the sheet.
        if (std::wstring(sheet->name()) == kAecDispPropsSheet && sheet->editedClass() == AecDbDispPropsZone::desc())
            sheet->addOwnedPage(new ExtraPage);
    }
};

TEST_F(AecUi, DisplayPropsSheetWritesOnOkOnlyAndOffersHookedPages) {
    // The object is not passed to anything below; being alive is enough for its hook to be called.
    ZoneSheetCmd cmd;
    AcDbObjectId zoneId, zoneRep, spaceRep;
    ASSERT_EQ(aecAddZone(&db, L"Z", AcDbObjectId(), AcGePoint3d(0, 0, 0), zoneId), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(&db, AecDbDispRepZone::desc(), zoneRep, false), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(&db, AecDbDispRepSpacePlan100::desc(), spaceRep, false), Acad::eOk);
    const AcDbObjectId zoneProps = aecDefaultDisplayProps(zoneRep);
    const AcDbObjectId spaceProps = aecDefaultDisplayProps(spaceRep);
    // Opens the properties anew each time, so it sees what was really stored. The component is
    // copied out before the close, and a Hatch component must exist because the result of find()
    // is dereferenced.
    const auto hatch = [&](AcDbObjectId propsId) {
        AecDbDispProps* props = nullptr;
        EXPECT_EQ(aecOpenObject(props, propsId, AcDb::kForRead), Acad::eOk);
        const AecDispCompEnt c = *props->components().find(L"Hatch");
        props->close();
        return c;
    };

    struct Case { const char* name; const wchar_t* input; INT_PTR result; bool hatchVisible; int color; };
    // The order matters, since both cases edit the same properties. Cancel runs first and must
    // leave the initial state, visible with colour 256 (ByLayer). In the second case "red" does
    // not parse, so the first OK keeps the sheet open; after "3" is typed, the second OK stores
    // both the colour and the hidden hatch.
    const Case cases[] = {
        {"Cancel writes nothing",
         L"@dialog sheet select 2201 \"Hatch\"\n@dialog sheet check 2202 off\n@dialog sheet cancel\n", IDCANCEL, true, 256},
        {"a colour that does not parse keeps the sheet, then OK writes",
         L"@dialog sheet select 2201 \"Hatch\"\n@dialog sheet check 2202 off\n@dialog sheet type 2203 \"red\"\n"
         L"@dialog sheet ok\n@dialog sheet type 2203 \"3\"\n@dialog sheet ok\n",
         IDOK, false, 3},
    };
    for (const Case& c : cases) {
        reset();
        ExtraPage::loadedClass = nullptr;
        script(c.input);
        EXPECT_EQ(aecUiEditDisplayProps(zoneId, zoneProps), c.result) << c.name;
        EXPECT_EQ(hatch(zoneProps).isVisible(), c.hatchVisible) << c.name;
        EXPECT_EQ(hatch(zoneProps).colorIndex(), c.color) << c.name;
    }
    // The hook's page was offered for the zone's sheet; it loads when shown.
    reset();
    script(L"@dialog sheet page \"Extra\"\n@dialog sheet cancel\n");
    EXPECT_EQ(aecUiEditDisplayProps(zoneId, zoneProps), IDCANCEL);
    // The page is given the display properties being edited, not the zone they were opened for.
    EXPECT_EQ(ExtraPage::loadedClass, AecDbDispPropsZone::desc());
    // Another class of properties: the hook adds nothing (the page cannot be chosen).
    reset();
    ExtraPage::loadedClass = nullptr;
    script(L"@dialog sheet cancel\n");
    // The edited object is still the zone; only the class of the properties differs, and that is
    // what the hook tests.
    EXPECT_EQ(aecUiEditDisplayProps(zoneId, spaceProps), IDCANCEL);
    EXPECT_EQ(ExtraPage::loadedClass, nullptr);
    // The zone's hatch was switched off earlier, so this also shows that the write did not reach
    // the space's properties.
    EXPECT_TRUE(hatch(spaceProps).isVisible());
}

}  // namespace
