// The Options, Evaluation and Database pages of the options sheet, driven by script in a working
// drawing with the room preferences made, and the about box.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "AboutDlg.h"
#include "AcDbObjectPointer.h"
#include "OptionsProperty.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZubReportRecorder.h"
#include "ZubSpacesApp.h"
#include "afxres_chain.h"
#include "arch_working_drawing.h"
#include "arch_module_sandbox.h"
#include "editable_list_fixture.h"
#include "pages_fixture.h"
#include "ui_fixture.h"
#include "win/paths.h"

using namespace optionstest;

namespace {

namespace fs = std::filesystem;
using Prefs = QuorvelSpacePrefs;

// Drive C: of the test, as the platform maps it.
fs::path native(const wchar_t* windowsPath) { return win::paths::toNative(windowsPath).value_or(""); }

// The Database page of the sheet, added when the sheet did not add it (the front end not found).
CMyPropertyPage7& databasePage(COptionsProperty& sheet) {
    // A negative index means that the sheet does not hold the page. The check avoids adding it
    // twice, and the call must come before DoModal for the script to find the page.
    if (sheet.GetPageIndex(&sheet.m_page7) < 0) sheet.AddPage(&sheet.m_page7);
    return sheet.m_page7;
}

// Answers the sheet's questions about mode and selection. The sheet keeps a pointer to it, so a
// test can change mode or spaces and the next sheet sees the change.
struct PagesUiState : COptionsUiState {
    int mode = 1;
    AcDbObjectIdArray spaces, groups;
    int getMode() const override { return mode; }
    const AcDbObjectIdArray& getSelectedSpaces() const override { return spaces; }
    const AcDbObjectIdArray& getSelectedGroups() const override { return groups; }
    int getNumNewAecSpaces() const override { return 0; }
    int getNumNewGeometries() const override { return 0; }
};

// Common ground for the page tests: a new working database, a registered ui state and emptied
// records for each test. Tests set preferences and selection first, then run a sheet through show,
// and read results from a probe while it is open or from the database afterwards.
class OptionsPages : public UiTest {
protected:
    PagesUiState ui;
    std::unique_ptr<AcDbDatabase> db;

    void SetUp() override {
        UiTest::SetUp();
        db = std::make_unique<AcDbDatabase>(true, true);
        // Set before the standard entries and any space are made; space() names no database when
        // it creates a room.
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_TRUE(CZubAecSpacesApp::initStandardDictEntries(db.get()));
        COptionsProperty::setUiState(&ui);
        // The recorded boxes and the application state outlive a test, so both are reset here;
        // checks for exactly one box depend on it.
        zubtest::clearRecorded();
        pagestest::app() = pagestest::AppState{};
    }
    // Releases in reverse: the sheet forgets ui, which dies with the fixture, and the database
    // stops being the working one before it is destroyed.
    void TearDown() override {
        COptionsProperty::setUiState(nullptr);
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        UiTest::TearDown();
    }

    // Shows the sheet with the spaces application's resources, as the application does.
    static INT_PTR show(COptionsProperty& sheet, const wchar_t* lines) {
        // The script has to be set first, because DoModal does not return until the sheet is
        // closed.
        script(lines);
        const HINSTANCE before = AfxGetResourceHandle();
        // The dialog templates are looked up through this handle, so it is switched for the run
        // and put back afterwards for whatever runs next.
        AfxSetResourceHandle(AecRmFindResourceModule(L"Kavrax"));
        const INT_PTR result = sheet.DoModal();
        AfxSetResourceHandle(before);
        // Checked here for each run, so that a script step that failed is reported even when the
        // result code happens to be the expected one.
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
        return result;
    }

    AcDbObjectId space(double height) {
        auto* room = new QuorvelSpace();
        EXPECT_EQ(room->Initialisierung(L"ZUB_RAUM"), 1);
        room->setdRaumhoehe(height);
        const AcDbObjectId id = room->objectId();
        // The room must be closed before the sheet or heightOf opens it by id.
        room->close();
        return id;
    }
    // A space that cannot be opened gives -1.0, which matches none of the heights used here.
    static double heightOf(const AcDbObjectId& id) {
        AcDbObjectPointer<QuorvelSpace> room(id, AcDb::kForRead);
        return room.openStatus() == Acad::eOk ? room->getdRaumhoehe() : -1.0;
    }
    // A control missing from the page counts as disabled, and in visible as hidden, so a false
    // answer alone does not prove that the control exists.
    static bool enabled(CWnd& page, int id) { return page.GetDlgItem(id) && page.GetDlgItem(id)->IsWindowEnabled(); }
    static bool visible(CWnd& page, int id) { return page.GetDlgItem(id) && page.GetDlgItem(id)->IsWindowVisible(); }
    static std::wstring text(CWnd& page, int id) {
        CString value;
        page.GetDlgItemText(id, value);
        return value.GetString();
    }
    static std::wstring str(const CString& s) { return s.GetString(); }
};

// ---- Options -----------------------------------------------------------------------------

TEST_F(OptionsPages, OptionsShowsTheSpaceDefaultsAndItsLabelsInModeOne) {
    // Stored before the sheet is built, so that the page finds 2.75 when it loads.
    Prefs::setDoubleMember(Prefs::kRoomHeight, 2.75, db.get());
    COptionsProperty sheet(nullptr);
    CMyPropertyPage2& page = sheet.m_page2;
    std::wstring height, create, errorSymbol;
    // Starts with the opposite of what is expected, so the test fails if the probe never runs.
    bool hatchShown = true, boundariesShown = true;
    ProbeEvents look{[&] {
        height = text(page, 1035);
        create = text(page, 1029);
        errorSymbol = text(page, 1013);
        hatchShown = visible(page, 1018);
        boundariesShown = visible(page, 1024);
    }};
    EXPECT_EQ(show(sheet, L"@dialog sheet page \"Options\"\n@probe\n@dialog sheet cancel\n"), IDCANCEL);
    EXPECT_EQ(height, L"2.75");
    EXPECT_EQ(create, L"Create new space");
    EXPECT_EQ(errorSymbol, L"Display error symbol");
    EXPECT_FALSE(hatchShown);
    EXPECT_FALSE(boundariesShown);
}

TEST_F(OptionsPages, DifferingHeightsStayUntouchedUntilTheOverviewShowsOneSpace) {
    ui.mode = 14;
    ui.spaces.append(space(2.5));
    ui.spaces.append(space(2.6));
    COptionsProperty sheet(nullptr);
    CMyPropertyPage2& page = sheet.m_page2;
    page.applyToSpace(1);  // the sheet steps on while the page was never shown: nothing is written
    EXPECT_DOUBLE_EQ(heightOf(ui.spaces[1]), 2.6);
    bool enabledWithBoth = true, enabledSingle = false;
    std::wstring single;
    ProbeEvents look{[&] {
        // The script probes twice: first with the overview off and both spaces selected, then
        // after box 1111 is checked, which makes m_bOverview nonzero.
        if (sheet.m_bOverview == 0) {
            enabledWithBoth = enabled(page, 1035);
        } else {
            enabledSingle = enabled(page, 1035);
            single = text(page, 1035);
        }
    }};
    // Apply runs while the heights differ and another field has been edited. The two heights must
    // come through unchanged, 2.5 and 2.6, and not be made equal.
    EXPECT_EQ(show(sheet, L"@dialog sheet page \"Options\"\n@probe\n@dialog sheet type 1160 \"2\"\n@dialog sheet apply\n@dialog sheet check 1111 on\n"
                          L"@probe\n@dialog sheet cancel\n"),
              IDCANCEL);
    EXPECT_FALSE(enabledWithBoth);
    EXPECT_DOUBLE_EQ(heightOf(ui.spaces[0]), 2.5);
    EXPECT_DOUBLE_EQ(heightOf(ui.spaces[1]), 2.6);
    EXPECT_TRUE(enabledSingle);
    // The overview starts at the first space, so its 2.5 is shown and can be edited.
    EXPECT_EQ(single, L"2.5");
}

TEST_F(OptionsPages, TypingGoesToTheStampAndTraceableSwitchesTheSubdivision) {
    // With the traceable mode on at the start, the subdivision is enabled, and unchecking 1014 has
    // something to switch off.
    Prefs::setIntMember(Prefs::kTraceableMode, 1, db.get());
    COptionsProperty sheet(nullptr);
    CMyPropertyPage2& page = sheet.m_page2;
    bool before = false, after = true;
    // One probe serves both calls: the first finds before false and fills it, the second finds it
    // true and fills after. Should the control be disabled at the first call, after keeps its true
    // and the test fails.
    ProbeEvents look{[&] {
        if (before) after = enabled(page, 1015);
        else before = enabled(page, 1015);
    }};
    EXPECT_EQ(show(sheet, L"@dialog sheet page \"Options\"\n@dialog sheet type 1035 \"3.1\"\n"
                          L"@dialog sheet type 1041 \"+0.05\"\n@dialog sheet type 1048 \"-0.2\"\n"
                          L"@dialog sheet type 1119 \"H=\"\n@dialog sheet type 1037 \" m\"\n"
                          L"@dialog sheet type 1039 \" m2\"\n@dialog sheet type 1040 \" m3\"\n"
                          L"@probe\n@dialog sheet check 1014 off\n@probe\n@dialog sheet cancel\n"),
              IDCANCEL);
    // The sheet was cancelled, yet the values are there: typing goes straight into the sheet's
    // arrays. Fields 1035, 1041 and 1048 land at indexes 9, 11 and 12.
    EXPECT_EQ(str(sheet.m_arrAttributeValues[9]), L"3.1");
    EXPECT_EQ(str(sheet.m_arrAttributeValues[11]), L"+0.05");
    EXPECT_EQ(str(sheet.m_arrAttributeValues[12]), L"-0.2");
    // Same order as the typed fields 1119, 1037, 1039 and 1040, which fill indexes 0 to 3.
    const wchar_t* affixes[] = {L"H=", L" m", L" m2", L" m3"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(str(sheet.m_arrAffixes[k]), affixes[k]) << k;
    EXPECT_TRUE(before);
    EXPECT_FALSE(after) << "unchecking the traceable mode disables the subdivision at once";
}

TEST_F(OptionsPages, ApplyStoresTheOptionsButNotAnUntouchedWidthOrAGroupsSpaceDefaults) {
    // Three decimals on purpose: the page shows two, so storing the displayed text would turn
    // 0.123 into 0.12.
    Prefs::setDoubleMember(Prefs::kOpenPolylineDistance, 0.123, db.get());
    Prefs::setDoubleMember(Prefs::kRoomHeight, 2.75, db.get());
    {
        COptionsProperty sheet(nullptr);
        // Another field is edited so that OK has something to store while the distance stays
        // untouched.
        EXPECT_EQ(show(sheet, L"@dialog sheet page \"Options\"\n@dialog sheet type 1160 \"5\"\n@dialog sheet ok\n"), IDOK);
    }
    EXPECT_EQ(Prefs::getIntMember(Prefs::kRoomNumberIncrement, db.get()), 5);
    EXPECT_DOUBLE_EQ(Prefs::getDoubleMember(Prefs::kOpenPolylineDistance, db.get()), 0.123) << "shown as 0.12, kept";
    EXPECT_DOUBLE_EQ(Prefs::getDoubleMember(Prefs::kRoomHeight, db.get()), 2.75);

    ui.mode = 2;  // the defaults for space groups: the space values are not loaded
    {
        COptionsProperty sheet(nullptr);
        EXPECT_EQ(show(sheet, L"@dialog sheet page \"Options\"\n@dialog sheet type 1184 \"0.5\"\n"
                              L"@dialog sheet type 1039 \" qm\"\n@dialog sheet ok\n"),
                  IDOK);
    }
    // The counterpart to the untouched width: a typed distance is stored.
    EXPECT_DOUBLE_EQ(Prefs::getDoubleMember(Prefs::kOpenPolylineDistance, db.get()), 0.5);
    EXPECT_EQ(str(Prefs::getcStrSuffixArea(db.get())), L" qm");
    // Still 2.75: as mode 2 never loaded the space values, OK must not write them back, or an
    // empty height would replace it.
    EXPECT_DOUBLE_EQ(Prefs::getDoubleMember(Prefs::kRoomHeight, db.get()), 2.75);
}

TEST_F(OptionsPages, AToleranceOutOfRangeGetsTheRangeMessage) {
    COptionsProperty sheet(nullptr);
    // 20000000 exceeds the limit of 10000000, so Apply brings up the message, which @answer
    // closes. The 5 typed afterwards is within range again before Cancel.
    show(sheet, L"@dialog sheet page \"Options\"\n@dialog sheet type 1117 \"20000000\"\n@dialog sheet apply\n"
                L"@answer OK\n@dialog sheet type 1117 \"5\"\n@dialog sheet cancel\n");
    const auto boxes = records("msgbox");
    // Stops the test here when no box came up, as the next line reads the first one.
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find(L"Please enter a number between 0 and 10000000."), std::wstring::npos) << boxes[0];
}

TEST_F(OptionsPages, ButtonsEndTheSheetWithTheirCodes) {
    ui.mode = 13;
    ui.spaces.append(space(2.5));
    // Each button closes the sheet with its own control number as the result, so every code needs
    // a new sheet.
    for (int code : {1113, 1114}) {
        COptionsProperty sheet(nullptr);
        CString line;
        line.Format(L"@dialog sheet page \"Options\"\n@dialog sheet click %d\n", code);
        EXPECT_EQ(show(sheet, line.GetString()), code);
        // m_iStartPage is a page index: these buttons leave it at 1, whereas 1029 below sets it to
        // 0.
        EXPECT_EQ(sheet.m_iStartPage, 1) << code;
    }
    ui.mode = 1;
    COptionsProperty sheet(nullptr);
    EXPECT_EQ(show(sheet, L"@dialog sheet page \"Options\"\n@dialog sheet click 1029\n"), 1029);
    EXPECT_EQ(sheet.m_iStartPage, 0);
}

TEST_F(OptionsPages, BothSpreadsheetTemplatesAreAskedAndTheChosenOnesShown) {
    // Two answers for the two questions: a path for the first template and an empty string for the
    // second, which stands for no choice.
    pagestest::app().chosenTemplates = {L"C:\\T\\mine.xlt", L""};
    COptionsProperty sheet(nullptr);
    show(sheet, L"@dialog sheet page \"Options\"\n@dialog sheet click 1159\n@dialog sheet cancel\n");
    // Only the first answer is stored, under index 0; the empty one neither replaces a template
    // nor appears in the message.
    EXPECT_EQ(pagestest::app().storedTemplates, std::vector<CString>{L"0:C:\\T\\mine.xlt"});
    const auto& boxes = zubtest::recordedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"New Excel-Template is: \n'C:\\T\\mine.xlt'"), std::wstring::npos) << boxes[0];
}

// ---- Evaluation --------------------------------------------------------------------------

TEST_F(OptionsPages, EvaluationWithoutSpreadsheetAndWithoutTraceableCalculation) {
    Prefs::setIntMember(Prefs::kTraceableMode, 0, db.get());
    // Contradicts the traceable mode, which is off. The page has to resolve this by showing the
    // box unchecked and disabled, and OK then writes 0 over this 1.
    Prefs::setIntMember(Prefs::kAddTraceable, 1, db.get());
    COptionsProperty sheet(nullptr);
    CMyPropertyPage4& page = sheet.m_page4;
    // Each variable starts with a value the test would reject, so a probe that does not run cannot
    // pass unnoticed.
    bool insert = true, excel = false, styles = true, subdivision = true;
    int subdivisionCheck = -1;
    ProbeEvents look{[&] {
        insert = enabled(page, 1139);
        excel = enabled(page, 1034);
        styles = visible(page, 1126);
        subdivision = enabled(page, 1020);
        subdivisionCheck = static_cast<int>(page.IsDlgButtonChecked(1020));
    }};
    EXPECT_EQ(show(sheet, L"@dialog sheet page \"Evaluation\"\n@probe\n@dialog sheet ok\n"), IDOK);
    EXPECT_FALSE(insert) << "no spreadsheet version on this machine";
    EXPECT_TRUE(excel);
    EXPECT_FALSE(styles);
    EXPECT_FALSE(subdivision);
    EXPECT_EQ(subdivisionCheck, 0);
    EXPECT_EQ(Prefs::getIntMember(Prefs::kAddTraceable, db.get()), 0);
}

TEST_F(OptionsPages, AttributeListAddsAtTheTopAndMovesTheSelectedEntry) {
    Prefs::setIntMember(Prefs::kEvaluationKind, 1, db.get());
    CStringArray none;
    // Empties the stored columns, so that the two entries counted later can only come from the two
    // additions.
    Prefs::setCStringArrayMember(Prefs::kEvaluationColumns, none, db.get());
    COptionsProperty sheet(nullptr);
    CMyPropertyPage4& page = sheet.m_page4;
    CStringArray afterAdd, afterMove;
    int selected = -1;
    ProbeEvents look{[&] {
        // An empty afterAdd marks the first probe, which adds two entries and prepares the move.
        // The second probe, after the click on 1079, skips this block and reads the result.
        if (afterAdd.GetSize() == 0) {
            page.OnAddAttribute();
            page.OnAddAttribute();
            Prefs::getCStringArrayMember(Prefs::kEvaluationColumns, afterAdd, nullptr);
            CStringArray three;
            for (const wchar_t* tag : {L"A", L"B", L"C"}) three.Add(tag);
            Prefs::setCStringArrayMember(Prefs::kEvaluationColumns, three, nullptr);
            // Refills the list from the preference just written. It has to precede the selection,
            // which is meant for B in row 1 of the new three rows.
            page.fillAttributeList();
            page.m_listAttributes.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            return;
        }
        Prefs::getCStringArrayMember(Prefs::kEvaluationColumns, afterMove, nullptr);
        selected = page.m_listAttributes.GetNextItem(-1, LVNI_SELECTED);
    }};
    // Button 1079 moves the selected row up by one: A, B, C with B selected becomes B, A, C. The
    // selection goes along to row 0, so repeated clicks would keep moving the same entry.
    EXPECT_EQ(show(sheet, L"@dialog sheet page \"Evaluation\"\n@probe\n@dialog sheet click 1079\n@probe\n"
                          L"@dialog sheet cancel\n"),
              IDCANCEL);
    ASSERT_EQ(afterAdd.GetSize(), 2);
    EXPECT_EQ(str(afterAdd[0]), L"zus. Attribut");
    EXPECT_EQ(str(afterAdd[1]), L"zus. Attribut");
    ASSERT_EQ(afterMove.GetSize(), 3);
    EXPECT_EQ(str(afterMove[0]), L"B");
    EXPECT_EQ(str(afterMove[1]), L"A");
    EXPECT_EQ(selected, 0);
}

TEST_F(OptionsPages, TotalsOffDisablesItsOptionsAndStartKeepsARefusedLayer) {
    Prefs::setIntMember(Prefs::kEvaluationKind, 2, db.get());
    Prefs::setCStringMember(Prefs::kSketchTextLayer, L"Z_129", db.get());
    // These globals are shared by the whole program, so all three are set rather than relying on
    // what an earlier test left.
    g_bSummenBilden = g_bProzentWerte = g_bGruppenBilden = 1;
    COptionsProperty sheet(nullptr);
    CMyPropertyPage4& page = sheet.m_page4;
    bool percent = true, groups = true;
    ProbeEvents look{[&] {
        percent = enabled(page, 1027);
        groups = enabled(page, 1128);
    }};
    // 261 characters, a layer name that the page refuses. The old name Z_129 must then stay.
    const std::wstring tooLong(261, L'L');
    const std::wstring lines = L"@dialog sheet page \"Evaluation\"\n@dialog sheet check 1127 off\n@probe\n"
                               L"@dialog sheet type 1011 \"" + tooLong + L"\"\n@dialog sheet type 1010 \"Z_DIM\"\n"
                               L"@dialog sheet click 1034\n";
    // The refused name neither stops the start, since the sheet still ends with 1034, nor blocks
    // the valid Z_DIM typed after it.
    EXPECT_EQ(show(sheet, lines.c_str()), 1034);
    EXPECT_EQ(sheet.m_iStartPage, sheet.GetPageIndex(&page));
    EXPECT_EQ(g_bSummenBilden, 0);
    // Switching the totals off disables the two dependent boxes but keeps their settings at 1, so
    // they are still there when totals are switched on again.
    EXPECT_EQ(g_bProzentWerte, 1);
    EXPECT_EQ(g_bGruppenBilden, 1);
    EXPECT_FALSE(percent);
    EXPECT_FALSE(groups);
    EXPECT_EQ(str(Prefs::getCStringMember(Prefs::kSketchTextLayer, db.get())), L"Z_129");
    EXPECT_EQ(str(Prefs::getCStringMember(Prefs::kSketchDimLayer, db.get())), L"Z_DIM");
    // Puts the global back for later tests; the other two still have the value 1.
    g_bSummenBilden = 1;
}

// ---- Database ----------------------------------------------------------------------------

TEST_F(OptionsPages, SelectingADatabaseStoresItsConnectionAndShowsIt) {
    // No connection is stored yet in this new drawing, so whatever the page shows comes from the
    // file chosen below.
    COptionsProperty sheet(nullptr);
    CMyPropertyPage7& page = databasePage(sheet);
    std::wstring folder, name;
    ProbeEvents look{[&] {
        folder = text(page, 1103);
        name = text(page, 1104);
    }};
    show(sheet, L"@dialog sheet page \"Database\"\n@dialog sheet click 1105\n@file \"C:\\Data\\Rooms.mdb\"\n@probe\n"
                L"@dialog sheet cancel\n");
    // Stored although the sheet was cancelled: choosing a file takes effect at once. DBQ gets the
    // full path, DefaultDir only the folder with its closing backslash.
    EXPECT_EQ(str(Prefs::getCStringMember(Prefs::kDbConnection, db.get())),
              L"ODBC;DSN=Microsoft Access-Datenbank;DBQ=C:\\Data\\Rooms.mdb;DefaultDir=C:\\Data\\;DriverId=25;"
              L"FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;");
    EXPECT_EQ(folder, L"C:\\Data\\");
    EXPECT_EQ(name, L"Rooms.mdb");
    EXPECT_EQ(str(pagestest::app().newPathForDB), L"C:\\Data\\Rooms.mdb");
}

TEST_F(OptionsPages, NewNeedsTheTemplateAndMakesTheDatabaseFromIt) {
    const fs::path main = native(L"C:\\Kavrax");
    fs::create_directories(main);
    fs::create_directories(native(L"C:\\Data"));
    // A template left by an earlier run would hide the message that the first part waits for.
    fs::remove(main / "ZubSpacesEmpty.Mdb");
    pagestest::app().mainDirectory = L"C:\\Kavrax";
    COptionsProperty sheet(nullptr);
    databasePage(sheet);
    // No @file answer in this script: with the template missing, the button shows its message
    // without asking for a file.
    show(sheet, L"@dialog sheet page \"Database\"\n@dialog sheet click 1106\n@dialog sheet cancel\n");
    const auto& boxes = zubtest::recordedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"Vorlagedatenbank C:\\Kavrax\\ZubSpacesEmpty.Mdb nicht gefunden!"), std::wstring::npos)
        << boxes[0];
    // The failed attempt must leave the connection empty.
    EXPECT_EQ(str(Prefs::getCStringMember(Prefs::kDbConnection, db.get())), L"");

    // A recognisable text in place of a real database, which is enough to tell later whether the
    // file was copied. The temporary stream closes with the statement, before the sheet needs the
    // file.
    std::ofstream(main / "ZubSpacesEmpty.Mdb") << "empty rooms";
    const fs::path made = native(L"C:\\Data\\New.mdb");
    // With the target gone, only the copy made by the page can create it.
    fs::remove(made);
    show(sheet, L"@dialog sheet page \"Database\"\n@dialog sheet click 1106\n@file \"C:\\Data\\New.mdb\"\n"
                L"@dialog sheet cancel\n");
    EXPECT_NE(str(Prefs::getCStringMember(Prefs::kDbConnection, db.get())).find(L"DBQ=C:\\Data\\New.mdb;"),
              std::wstring::npos);
    std::ifstream copied(made);
    std::string content;
    std::getline(copied, content);
    EXPECT_EQ(content, "empty rooms");

    // Gives the existing database a content different from the template, so that a second copy
    // over it would be noticed.
    std::ofstream(made) << "rooms of the user";
    show(sheet, L"@dialog sheet page \"Database\"\n@dialog sheet click 1106\n@file \"C:\\Data\\New.mdb\"\n"
                L"@dialog sheet cancel\n");
    std::ifstream kept(made);
    std::getline(kept, content);
    EXPECT_EQ(content, "rooms of the user") << "an existing database is never overwritten";
}

TEST_F(OptionsPages, ParentButtonsFollowTheFirstSpaceAndAutoSaveWaitsForApply) {
    ui.mode = 13;
    ui.spaces.append(space(2.5));
    struct Case {
        int parentKey;
        bool newParent, removeParent;
    };
    // Both runs use the same space, and only its parent key changes. Key 0 means no parent, so a
    // new one can be set and none removed; key 7 turns this round.
    for (const Case& c : {Case{0, true, false}, Case{7, false, true}}) {
        {
            // The inner block closes the room, which is open for writing, before the sheet has to
            // open it.
            AcDbObjectPointer<QuorvelSpace> room(ui.spaces[0], AcDb::kForWrite);
            ASSERT_EQ(room.openStatus(), Acad::eOk);
            room->QuorvelSpaceBase::setIntMember(QuorvelSpaceBase::kParentDbKey, c.parentKey);
        }
        COptionsProperty sheet(nullptr);
        CMyPropertyPage7& page = databasePage(sheet);
        // Set to the opposite of the expected answers in each run, so results of a probe that did
        // not run fail.
        bool newParent = !c.newParent, removeParent = !c.removeParent, database = true;
        ProbeEvents look{[&] {
            newParent = enabled(page, 1096);
            removeParent = enabled(page, 1107);
            database = enabled(page, 1095);
        }};
        show(sheet, L"@dialog sheet page \"Database\"\n@probe\n@dialog sheet check 1183 on\n@dialog sheet cancel\n");
        EXPECT_EQ(newParent, c.newParent) << c.parentKey;
        EXPECT_EQ(removeParent, c.removeParent) << c.parentKey;
        EXPECT_FALSE(database);
        EXPECT_EQ(pagestest::app().autoSaveToMdb, 0) << "Cancel keeps the switch";
    }
    COptionsProperty sheet(nullptr);
    databasePage(sheet);
    // The same check mark as in the loop, but confirmed with OK, which is what carries the switch
    // over to the application.
    show(sheet, L"@dialog sheet page \"Database\"\n@dialog sheet check 1183 on\n@dialog sheet ok\n");
    EXPECT_EQ(pagestest::app().autoSaveToMdb, 1);
    EXPECT_EQ(show(sheet, L"@dialog sheet page \"Database\"\n@dialog sheet click 1098\n"), 1098);
}

TEST_F(OptionsPages, RemoveParentClearsTheDatabaseParentAndEndsTheSheet) {
    ui.mode = 13;
    {
        COptionsProperty sheet(nullptr);
        CMyPropertyPage7& page = databasePage(sheet);
        bool open = false;
        // Calls the handler directly, as there is no selected space. The window handle read right
        // afterwards tells whether the sheet is still open.
        ProbeEvents look{[&] {
            page.OnRemoveParent();  // nothing selected: nothing happens
            open = sheet.m_hWnd != nullptr;
        }};
        // IDCANCEL and not 1107 shows that the handler did not end the sheet; the script's own
        // Cancel did.
        EXPECT_EQ(show(sheet, L"@dialog sheet page \"Database\"\n@probe\n@dialog sheet cancel\n"), IDCANCEL);
        EXPECT_TRUE(open);
    }
    ui.spaces.append(space(2.5));
    {
        // Gives the space the parent key 7, so that the 0 read at the end is a real change. The
        // block closes the room again before the sheet runs.
        AcDbObjectPointer<QuorvelSpace> room(ui.spaces[0], AcDb::kForWrite);
        room->QuorvelSpaceBase::setIntMember(QuorvelSpaceBase::kParentDbKey, 7);
    }
    COptionsProperty sheet(nullptr);
    databasePage(sheet);
    // With a space selected, the same button removes the parent and closes the sheet with its own
    // number.
    EXPECT_EQ(show(sheet, L"@dialog sheet page \"Database\"\n@dialog sheet click 1107\n"), 1107);
    // Opened only now, after the sheet is closed, to read what was really stored in the space.
    AcDbObjectPointer<QuorvelSpace> room(ui.spaces[0], AcDb::kForRead);
    EXPECT_EQ(room->QuorvelSpaceBase::getIntMember(QuorvelSpaceBase::kParentDbKey), 0);
}

// ---- About box ---------------------------------------------------------------------------

TEST_F(OptionsPages, TheAboutBoxShowsTheVersionLineAndClosesWithOk) {
    const HINSTANCE before = AfxGetResourceHandle();
    // The box is shown without show(), so the test itself switches to the module holding the
    // dialog template and restores the handle afterwards.
    AfxSetResourceHandle(AecRmFindResourceModule(L"Kavrax"));
    CAboutDlg about;
    std::wstring version;
    // The text has to be read while the box is open, because its controls are gone once DoModal
    // returns.
    ProbeEvents look{[&] { version = text(about, 1162); }};
    script(L"@probe\n@dialog 100 ok\n");
    EXPECT_EQ(about.DoModal(), IDOK);
    AfxSetResourceHandle(before);
    EXPECT_EQ(version, L"Kavrax, Version 2.0");
}

}  // namespace
