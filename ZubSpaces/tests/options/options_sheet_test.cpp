// The options sheet: its pages by mode, header texts, shared state, keys, end codes and the
// overview across showings. Dorvan18 and KavraxDBX are loaded as the host loads them, and the
// sheet's templates and texts come from KavraxEnu.
#include <filesystem>
#include <fstream>
#include <memory>

#include "AecApp.h"
#include "AecUiCmd.h"
#include "FindRooms.h"
#include "OptionsProperty.h"
#include "QuorvelSpacePrefs.h"
#include "RoomDisplay.h"
#include "ZubReg.h"
#include "ZubReportRecorder.h"
#include "ZubSpacesApp.h"
#include "afxres_chain.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "arch_working_drawing.h"
#include "editable_list_fixture.h"
#include "rxdlinker.h"
#include "ui_fixture.h"
#include "winhelp.h"

using namespace optionstest;

namespace {

namespace fs = std::filesystem;

// The folder is created at the first call and the same path is returned afterwards, so the
// platform setup and the front-end file written by the mode test share one place.
const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"options-sheet-test"};
    return folder.path();
}

class SheetEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The platform is pointed at the test folder before the first module loads. A failed
        // assertion below leaves SetUp at once, so the later steps do not run on a half-loaded
        // host.
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"KavraxDBX.dbx", false));
        // The spaces application as the AEC framework knows it, with its language library
        // KavraxEnu: the texts by number and the templates come from there.
        static AecAppArx kavrax(L"Kavrax", nullptr, nullptr, L"");
        // The object is static because the tests look up its resources by the name Kavrax long
        // after SetUp has returned. A local one would be gone by then.
        ASSERT_EQ(aecAppDispatch(&kavrax, AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
        ASSERT_NE(kavrax.resourceInstance(), nullptr);
        GetAppFromDbx().bKavraxAttached = 1;
    }
};

// The initialiser runs before main, so the environment is registered in time for the test run.
// GoogleTest owns the object and deletes it; it must not be deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SheetEnvironment);

// The application's state as the sheet reads it.
struct UiState : COptionsUiState {
    // Plain fields let a test change the state between two sheets without registering it again.
    int mode = 0;
    AcDbObjectIdArray spaces, groups;
    int newAecSpaces = 0, newGeometries = 0;
    int getMode() const override { return mode; }
    // The array is handed out by reference, so a new selection assigned to the field is what the
    // next call reads.
    const AcDbObjectIdArray& getSelectedSpaces() const override { return spaces; }
    const AcDbObjectIdArray& getSelectedGroups() const override { return groups; }
    int getNumNewAecSpaces() const override { return newAecSpaces; }
    int getNumNewGeometries() const override { return newGeometries; }
};

// Gives n different ids counted up from 500: three give 500, 501 and 502, and zero gives an empty
// array. Two calls start at the same number, so spaces and groups made this way would share ids.
AcDbObjectIdArray fakeIds(int n) {
    AcDbObjectIdArray ids;
    for (int i = 0; i < n; ++i) ids.append(fakeId(500 + i));
    return ids;
}

class OptionsSheet : public UiTest {
protected:
    UiState ui;
    void SetUp() override {
        UiTest::SetUp();
        // Only the address is registered, and it is static to the sheet class, so each sheet built
        // during the test reads this one state.
        COptionsProperty::setUiState(&ui);
        zubtest::clearRecorded();
        win::help::clearCalls();
    }
    void TearDown() override {
        // The state is a member of the fixture and dies with it. Without this reset the sheet
        // class would keep a pointer to a destroyed object.
        COptionsProperty::setUiState(nullptr);
        UiTest::TearDown();
    }
    // Collects the template numbers in page order, so comparing the vectors checks the order as
    // well as which pages are there.
    static std::vector<UINT> pagesOf(const COptionsProperty& sheet) {
        std::vector<UINT> ids;
        for (int i = 0; i < sheet.GetPageCount(); ++i) ids.push_back(sheet.GetPage(i)->TemplateId());
        return ids;
    }
};

TEST_F(OptionsSheet, ModesGiveTheirPagesInOrder) {
    struct Case {
        int mode;
        // The two lists are the pages expected before and after the front end is found.
        std::vector<UINT> pages, withFrontEnd;
        int groupMode;
    };
    // Page 1102 comes in just before 152, or last where 152 is missing, as in mode 16. Modes 9 to
    // 12, 23 and 24 have the same pages either way, and mode 7 has none.
    const Case cases[] = {
        {1, {112, 113, 154, 115, 152}, {112, 113, 154, 115, 1102, 152}, 0},
        {13, {112, 113, 154, 115, 152}, {112, 113, 154, 115, 1102, 152}, 0},
        {14, {112, 113, 154, 115, 152}, {112, 113, 154, 115, 1102, 152}, 0},
        {9, {112, 113, 115}, {112, 113, 115}, 0},
        {10, {112, 113, 115}, {112, 113, 115}, 0},
        {23, {112, 113, 115}, {112, 113, 115}, 0},
        {24, {112, 113, 115}, {112, 113, 115}, 0},
        {2, {112, 113, 115, 152}, {112, 113, 115, 1102, 152}, 1},
        {11, {112, 113, 115}, {112, 113, 115}, 1},
        {12, {112, 113, 115}, {112, 113, 115}, 1},
        {15, {112, 113, 115, 140, 152}, {112, 113, 115, 140, 1102, 152}, 1},
        {16, {112, 113, 115, 140}, {112, 113, 115, 140, 1102}, 1},
        {7, {}, {}, 0},
    };
    // The front end is found once and stays found: every mode without it first (when this process
    // has not found it already).
    for (bool frontEnd : {false, true}) {
        // A front end found earlier in the process cannot be lost again, so the pass without it is
        // left out rather than failed.
        if (!frontEnd && IsFM_Modul()) continue;
        if (frontEnd) {
            // The stream is a temporary that closes at the end of this statement, so the file is
            // complete on disk before the check looks for it.
            std::ofstream(tempFolder() / "KavrinDb.exe") << "front end";
            CheckFM_Module(CString(tempFolder().wstring().c_str()));
            ASSERT_EQ(IsFM_Modul(), 1);
        }
        for (const auto& c : cases) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + (frontEnd ? " with the front end" : ""));
            // The mode must be set before the sheet is built: the pages are compared straight
            // after construction, without showing the sheet.
            ui.mode = c.mode;
            COptionsProperty sheet(nullptr);
            EXPECT_EQ(pagesOf(sheet), frontEnd ? c.withFrontEnd : c.pages);
            EXPECT_EQ(sheet.getbGroupMode(), c.groupMode);
        }
    }
}

TEST_F(OptionsSheet, HeaderTextsCountTheObjects) {
    struct Case {
        const char* desc;
        // The found rooms reach the sheet through the application's room array; the other counts
        // go through the registered state.
        int mode, spaces, groups, found, aec, geometries;
        const wchar_t* text;
    };
    // One existing object is written as a word, "one existing space", but one found room as a
    // digit, "1 new space". A count of zero gives the default text of the spaces or groups.
    const Case cases[] = {
        {"two existing spaces", 14, 2, 0, 0, 0, 0, L"2 existing spaces"},
        {"one existing space", 14, 1, 0, 0, 0, 0, L"one existing space"},
        {"no existing space", 14, 0, 0, 0, 0, 0, L"Default settings for spaces"},
        {"one room found", 10, 0, 0, 1, 0, 0, L"1 new space"},
        {"three rooms found", 10, 0, 0, 3, 0, 0, L"3 new spaces"},
        {"three existing groups", 16, 0, 3, 0, 0, 0, L"3 existing space groups"},
        {"one existing group", 16, 0, 1, 0, 0, 0, L"one existing space group"},
        {"two spaces from AEC spaces", 23, 0, 0, 0, 2, 0, L"2 new spaces"},
        {"no space from polylines", 24, 0, 0, 0, 0, 0, L"Default settings for spaces"},
        {"group defaults", 2, 0, 0, 0, 0, 0, L"Default settings for space groups"},
        {"a new group", 11, 0, 0, 0, 0, 0, L"one new space group"},
        {"a mode without pages", 7, 0, 0, 0, 0, 0, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ui.mode = c.mode;
        ui.spaces = fakeIds(c.spaces);
        ui.groups = fakeIds(c.groups);
        ui.newAecSpaces = c.aec;
        ui.newGeometries = c.geometries;
        auto found = std::make_unique<CRoomObArray>();
        for (int i = 0; i < c.found; ++i) found->Add(new RoomBoundary);
        // No rooms means a null pointer here, not an empty array.
        GetAppFromDbx().pRoomObArray = c.found ? found.get() : nullptr;
        COptionsProperty sheet(nullptr);
        EXPECT_EQ(std::wstring(sheet.getModeText().GetString()), c.text);
        // The getter and the public member must agree, and both are filled without the sheet being
        // shown.
        EXPECT_EQ(std::wstring(sheet.m_cStrModeText.GetString()), c.text);
        // The array is freed at the end of this pass, so the application must let go of it first.
        GetAppFromDbx().pRoomObArray = nullptr;
    }
}

TEST_F(OptionsSheet, SpacesWrapAndHelpContextsFollowTheGroupMode) {
    ui.mode = 14;
    ui.spaces = fakeIds(3);
    COptionsProperty sheet(nullptr);
    // With three spaces the index runs from 0 to 2: next goes from 2 to 0, previous goes from 0
    // back to 2 and then to 1.
    sheet.m_iCurrentSpace = 2;
    sheet.nextSpace();
    EXPECT_EQ(sheet.m_iCurrentSpace, 0);
    sheet.previousSpace();
    EXPECT_EQ(sheet.m_iCurrentSpace, 2);
    sheet.previousSpace();
    EXPECT_EQ(sheet.m_iCurrentSpace, 1);

    EXPECT_EQ(sheet.m_dwHelpContext, 105537);
    sheet.setHelpContext(131183);
    EXPECT_EQ(sheet.m_dwHelpContext, 131183);
    // In group mode context 131183 is turned into 131187, while 131184 is stored unchanged. The
    // switch affects contexts set after it, so the context is set again.
    sheet.setbGroupMode(1);
    sheet.setHelpContext(131183);
    EXPECT_EQ(sheet.m_dwHelpContext, 131187);
    sheet.setHelpContext(131184);
    EXPECT_EQ(sheet.m_dwHelpContext, 131184);
}

class SheetAttributes : public arch::testing::WorkingDrawing {
protected:
    UiState ui;
    void SetUp() override {
        WorkingDrawing::SetUp();
        // The standard entries must be in the drawing first, since the attribute tags are read
        // from its dictionary. The base SetUp has to come before this because it supplies the
        // drawing.
        ASSERT_TRUE(CZubAecSpacesApp::initStandardDictEntries(db.get()));
        ui.mode = 13;
        COptionsProperty::setUiState(&ui);
        zubtest::clearRecorded();
    }
    void TearDown() override {
        // Cleared before the fixture and its state are destroyed, as in the other fixture.
        COptionsProperty::setUiState(nullptr);
        WorkingDrawing::TearDown();
    }
};

TEST_F(SheetAttributes, AffixesSitAroundTheirAttributes) {
    COptionsProperty sheet(nullptr);
    CStringArray tags;
    ASSERT_TRUE(QuorvelSpacePrefs::getCStringArrayMember(QuorvelSpacePrefs::kAttributeTags, tags, db.get()));
    ASSERT_EQ(tags.GetSize(), 17);
    // Each of the 17 attributes gets the same value, so a difference in the results can come only
    // from the affixes.
    for (int i = 0; i < 17; ++i) sheet.setAttributeValue(i, L"v");
    const wchar_t* affixes[] = {L"<0>", L"<1>", L"<2>", L"<3>"};
    for (int k = 0; k < 4; ++k) sheet.setAffix(k, affixes[k]);
    struct Case {
        int index;
        const wchar_t* value;
    };
    // Affix 0 goes in front of attribute 9. Affixes 1 and 3 follow attributes 6 and 10, and affix
    // 2 follows both 5 and 14. Attributes 0 and 16 stand for those without an affix.
    const Case cases[] = {{9, L"<0>v"}, {6, L"v<1>"}, {5, L"v<2>"}, {14, L"v<2>"}, {10, L"v<3>"}, {0, L"v"}, {16, L"v"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CString name, value;
        ASSERT_EQ(sheet.getAttribute(c.index, name, value), 1);
        EXPECT_EQ(std::wstring(name.GetString()), std::wstring(tags[c.index].GetString()));
        EXPECT_EQ(std::wstring(value.GetString()), c.value);
    }
    EXPECT_TRUE(zubtest::recordedReports().empty());
    // Index 17 is one past the last attribute. The call answers 0, makes one report and leaves the
    // caller's value as it was, which the preset text proves.
    CString name = L"kept", value = L"kept";
    EXPECT_EQ(sheet.getAttribute(17, name, value), 0);
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);
    EXPECT_EQ(std::wstring(value.GetString()), L"kept");
}

TEST_F(SheetAttributes, TheSameTextKeepsTheChangeFlag) {
    COptionsProperty sheet(nullptr);
    sheet.setAttributeValue(3, L"Office");
    EXPECT_EQ(sheet.isAttributeChanged(3), 1);
    sheet.clearAttributeChanges();
    // The flag was cleared just before, so storing an equal text must leave it at 0. "office" then
    // sets it again, because the comparison respects case.
    sheet.setAttributeValue(3, L"Office");
    EXPECT_EQ(sheet.isAttributeChanged(3), 0);
    sheet.setAttributeValue(3, L"office");
    EXPECT_EQ(sheet.isAttributeChanged(3), 1);
    sheet.clearAttributeChanges();
    // Affix 2 belongs to attributes 5 and 14, so both count as changed, while attribute 6, which
    // has another affix, does not.
    sheet.setAffix(2, L" m2");
    EXPECT_EQ(sheet.isAttributeChanged(5), 1);
    EXPECT_EQ(sheet.isAttributeChanged(14), 1);
    EXPECT_EQ(sheet.isAttributeChanged(6), 0);
    EXPECT_EQ(sheet.isAttributeChanged(17), 0);
    // Storing at index 17 is reported. The single report expected also covers the query for 17
    // above, which answers 0 silently.
    sheet.setAttributeValue(17, L"x");
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);
}

TEST_F(SheetAttributes, SelectingASpaceThatNoSelectedRoomHasChangesNothing) {
    ui.spaces = fakeIds(2);
    COptionsProperty sheet(nullptr);
    // Starting at 1 instead of 0 shows that a failed search neither moves the index nor resets it
    // to the first space.
    sheet.m_iCurrentSpace = 1;
    sheet.selectSpace(db->blockTableId());  // no room has it as its space
    EXPECT_EQ(sheet.m_iCurrentSpace, 1);
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);
    EXPECT_EQ(sheet.m_page1.m_bLadeObjekt, 0);
}

TEST_F(OptionsSheet, ShowingSetsTitleTooltipsAboutItemAndHelp) {
    // The product name is global and appears in front of the title. It is set back to empty after
    // the showing so that later tests do not see it.
    SetPlavexOtherProduct(L"Holdrak");
    ui.mode = 2;
    COptionsProperty sheet(nullptr);
    std::wstring title, okTip, cancelTip;
    BOOL helpAnswer = FALSE;
    DWORD_PTR helpRequest = 0;
    // The probe runs at the script's @probe line while the sheet is open, the only time its title
    // and tooltips can be read from live windows. The results are copied out to be checked after
    // DoModal returns.
    ProbeEvents look{[&] {
        CString text;
        sheet.GetWindowText(text);
        title = text.GetString();
        okTip = sheet.m_ToolTip.GetToolText(sheet.GetDlgItem(IDOK));
        cancelTip = sheet.m_ToolTip.GetToolText(sheet.GetDlgItem(IDCANCEL));
        // Mode 2 is a group mode, so this context becomes 131187, the number expected both in the
        // help request and in the help call.
        sheet.setHelpContext(131183);
        HELPINFO info{};
        info.cbSize = sizeof(info);
        info.iContextType = HELPINFO_WINDOW;
        // SendMessage returns only after the handler has finished, so the local structure can be
        // passed by address and read on the next line.
        helpAnswer = static_cast<BOOL>(sheet.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)));
        helpRequest = info.dwContextId;
    }};
    // After the probe, the system menu item 16 opens the About box, which is dialog 100 and is
    // closed with OK. Only then is the sheet cancelled.
    script(L"@probe\n@dialog sheet sysmenu 16\n@dialog 100 ok\n@dialog sheet cancel\n");
    // The application shows the sheet with its language resources switched in.
    const HINSTANCE before = AfxGetResourceHandle();
    // The resource handle outlasts this test, so the previous one is put back as soon as the sheet
    // has closed.
    AfxSetResourceHandle(AecRmFindResourceModule(L"Kavrax"));
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    AfxSetResourceHandle(before);
    SetPlavexOtherProduct(L"");
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    EXPECT_EQ(title, L"Holdrak: Space Management Module");
    EXPECT_EQ(okTip, L"Store and finish program");
    EXPECT_EQ(cancelTip, L"Finish program");
    const auto opened = records("open");
    EXPECT_NE(std::find(opened.begin(), opened.end(), L"About Space Management Module"), opened.end());
    EXPECT_TRUE(helpAnswer);
    EXPECT_EQ(helpRequest, 131187u);
    ASSERT_EQ(win::help::calls().size(), 1u);
    EXPECT_EQ(win::help::calls()[0].file, L"Kavrax.hlp");
    EXPECT_EQ(win::help::calls()[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(win::help::calls()[0].data, 131187u);
}

// A page with an editable list, as the pages with in-cell drop-downs are.
class ListPage : public CPropertyPage, public ZUB_CSheetKeyHandler {
public:
    ListPage() : CPropertyPage(3620) {}
    CellList m_list;
    // Passes the key to the list and returns the list's answer, so an open drop-down gets a chance
    // at Enter before the sheet acts on it.
    int handleSheetKey(int key) override { return m_list.passSheetKey(key); }

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 3601, m_list); }
    BOOL OnInitDialog() override {
        // The base call runs the data exchange that binds the list to its control. Columns and
        // rows can be added only after that.
        CPropertyPage::OnInitDialog();
        m_list.InitColumns();
        m_list.FillList({{L"Hall", L"12", L"", L"Oak"}});
        return TRUE;
    }
};

TEST_F(OptionsSheet, SpaceDescriptionTipsForSpacesAndForGroupsAndItsHelp) {
    // The tips of the covering buttons; texts 4109 to 4111 of the group modes are not in the
    // library, so those tips are empty.
    const struct {
        int mode;
        std::vector<std::wstring> tips;
    } cases[] = {
        {1, {L"Import floor coverings", L"Create new floor covering", L"Delete covering selected"}},
        {2, {L"", L"", L""}},
    };
    // A later showing: the standard entries were made sure at the first.
    CZubAecSpacesApp& app = GetAppFromDbx();
    // The flag belongs to the shared application object, so its value is kept and put back at the
    // end.
    const int firstShowing = app.bCheckStandardOnOptions;
    app.bCheckStandardOnOptions = 0;
    for (const auto& c : cases) {
        ui.mode = c.mode;
        COptionsProperty sheet(nullptr);
        std::vector<std::wstring> tips;
        ProbeEvents look{[&] {
            // The controls are asked in the order of the expected tips: import, create, delete.
            for (int control : {1009, 1004, 1005})
                tips.push_back(sheet.m_page1.m_ToolTip.GetToolText(sheet.m_page1.GetDlgItem(control)));
            // Clearing right before the call makes the count of one below belong to this page's
            // help alone, in each pass.
            win::help::clearCalls();
            sheet.m_page1.OnHelpPage();
        }};
        script(L"@probe\n@dialog sheet cancel\n");
        const HINSTANCE before = AfxGetResourceHandle();
        AfxSetResourceHandle(AecRmFindResourceModule(L"Kavrax"));
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        AfxSetResourceHandle(before);
        EXPECT_EQ(tips, c.tips) << c.mode;
        ASSERT_EQ(win::help::calls().size(), 1u);
        EXPECT_EQ(win::help::calls()[0].data, 112u);
    }
    app.bCheckStandardOnOptions = firstShowing;
}

TEST_F(OptionsSheet, EnterClosesAnOpenDropDownFirstAndThenTheSheet) {
    // Mode 7 brings no pages of its own, so the list page added below is the only one and is
    // active when the sheet opens.
    ui.mode = 7;
    COptionsProperty sheet(nullptr);
    ListPage page;
    page.m_list.comboColumn = 3;
    page.m_list.choices = {{L"Oak", 1}, {L"Pine", 2}};
    sheet.AddPage(&page);
    bool openBetween = false, comboBetween = true;
    ProbeEvents look{[&] {
        openBetween = sheet.m_hWnd != nullptr;
        comboBetween = page.m_list.m_pComboInList != nullptr;
    }};
    // The click opens the drop-down in row 0, column 3, and Pine is picked. The first Enter closes
    // it and writes "0 3 Pine"; the probe then finds the sheet open and the drop-down gone. The
    // second Enter ends the sheet with IDOK.
    script(L"@dialog sheet cell 3601 0 3 click\n@dialog sheet select 0 \"Pine\"\n@dialog sheet key Enter\n@probe\n"
           L"@dialog sheet key Enter\n");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    EXPECT_TRUE(openBetween);
    EXPECT_FALSE(comboBetween);
    EXPECT_EQ(page.m_list.writes, std::vector<std::wstring>{L"0 3 Pine"});
}

TEST_F(OptionsSheet, CloseBoxAndEndCodesReopenOnThePageLeft) {
    ui.mode = 1;
    COptionsProperty sheet(nullptr);
    // In mode 1 the pages are 112, 113, 154, 115 and 152, and Evaluation is the one at index 3.
    // The close box counts as cancel but still remembers that page.
    script(L"@dialog sheet page \"Evaluation\"\n@dialog sheet close\n");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(sheet.m_iStartPage, 3);

    // A page that ends the sheet stores the active page first; the next showing opens there.
    std::vector<int> activeAtStart;
    ProbeEvents look{[&] {
        // The active page is read before the start page is changed. The first showing therefore
        // records 3, left by the close box, and the second records the 2 stored here.
        activeAtStart.push_back(sheet.GetActiveIndex());
        sheet.m_iStartPage = 2;
        sheet.EndDialog(1169);
    }};
    script(L"@probe\n");
    EXPECT_EQ(sheet.DoModal(), 1169);
    script(L"@probe\n");
    EXPECT_EQ(sheet.DoModal(), 1169);
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    EXPECT_EQ(activeAtStart, (std::vector<int>{3, 2}));
}

TEST_F(OptionsSheet, ShownAgainForMandatoryFmDataItOpensOnTheFmPage) {
    ui.mode = 13;
    CZubAecSpacesApp& app = GetAppFromDbx();
    for (int state : {0, 1}) {
        COptionsProperty sheet(nullptr);
        // The state is set after the sheet is built, so it takes effect when the sheet is shown,
        // not in its constructor.
        app.iFmValidationState = state;
        bool onFmPage = false;
        ProbeEvents look{[&] { onFmPage = sheet.GetActivePage() == &sheet.m_pageFmExtension; }};
        script(L"@probe\n@dialog sheet cancel\n");
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(onFmPage, state == 1) << state;
    }
    // The application object is shared, so the state goes back to 0 for the following tests.
    app.iFmValidationState = 0;
}

TEST_F(OptionsSheet, TheOverviewIsShownAgainInEveryShowingWhileItIsOn) {
    ui.mode = 14;
    COptionsProperty sheet(nullptr);
    std::vector<bool> shown;
    bool first = true;
    ProbeEvents look{[&] {
        // The overview is switched on in the first showing only. The later two must bring it back
        // from the flag the sheet has kept.
        if (first) sheet.showOverview(1);
        first = false;
        shown.push_back(sheet.m_pOverview && sheet.m_pOverview->m_hWnd && sheet.m_pOverview->IsWindowVisible());
        sheet.EndDialog(1034);
    }};
    for (int showing = 0; showing < 3; ++showing) {
        script(L"@probe\n");
        EXPECT_EQ(sheet.DoModal(), 1034);
        // The window object goes with each showing while the flag stays at 1, and no window may be
        // left over.
        EXPECT_EQ(sheet.m_pOverview, nullptr) << "released with the sheet's window";
        EXPECT_EQ(sheet.m_bOverview, 1);
        EXPECT_EQ(afx::ui::windowCount(), 0);
    }
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true}));
    // The state selects no space, which in mode 14 gives the default header on a newly built
    // sheet. After these showings the header names one space.
    EXPECT_EQ(std::wstring(sheet.getModeText().GetString()), L"one existing space");
    // Switching off must also work while the sheet has no window.
    sheet.showOverview(0);
    EXPECT_EQ(sheet.m_bOverview, 0);
}

}  // namespace
