// The Assignments page and its children list, on two rooms made from walls under one space group.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AcDbObjectPointer.h"
#include "AecDbWall.h"
#include "OptionsProperty.h"
#include "QuorvelSpaceGroup.h"
#include "propertypage5.h"
#include "space_page_fixture.h"

namespace {

// Runs the property sheet on a scripted input queue and compares what the children list shows with
// what the drawing objects hold. The fixture puts two rooms with the same number under one group
// and points the shared theSpacesAppUI at it. Each test then loads a script whose @probe lines run
// the test's lambda while the modal sheet is open, and judges the collected values mostly after
// DoModal has returned. Sort column and direction are static members of the list class, so they
// carry over from sheet to sheet and the fixture has to set them.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new spacepage::KavraxEnvironment);

using B = QuorvelSpaceBase;

using spacepage::SheetState;
using spacepage::Probe;
class Assignments : public spacepage::RoomsDrawing {
protected:
    void SetUp() override {
        RoomsDrawing::SetUp();
        // The sheet class is given the address of a fixture member, so TearDown has to take it
        // back before the fixture is destroyed.
        COptionsProperty::setUiState(&state);
        rooms = makeTwoRooms();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests may index
        // rooms[0] and rooms[1] unchecked.
        ASSERT_EQ(rooms.length(), 2);
        auto* node = new QuorvelSpaceGroup();
        ASSERT_EQ(node->Initialisierung(L"ZUB_HIER"), 1);
        group = node->objectId();
        // The id is taken before the close, because the pointer may not be used afterwards. The
        // close has to come before the group is opened for write again below.
        node->close();
        // Both rooms get "3", so the check at the end of the setup has a duplicate to find.
        setNumbers(L"3", L"3");
        {
            // The inner block closes the group at its end; checkNumbers opens the same group for
            // write again right after it.
            AcDbObjectPointer<QuorvelSpaceGroup> g(group, AcDb::kForWrite);
            ASSERT_EQ(g->HinzuObjekte(rooms), 1);
        }
        checkNumbers();
        theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kEineGruppe;
        theSpacesAppUI.m_aIdsHierarchien.append(group);
        // No column sorted yet: the rows keep the order of the fill.
        ZUB_CEditableListCtrl::m_iLastSort = CKinderListCtrl::kColumns;
        ZUB_CEditableListCtrl::m_iSortierung = 1;
    }
    void TearDown() override {
        ZUB_CEditableListCtrl::m_iLastSort = 0;
        ZUB_CEditableListCtrl::m_iSortierung = 1;
        COptionsProperty::setUiState(nullptr);
        RoomsDrawing::TearDown();
    }
    // The qualified call runs the base class version even where QuorvelSpace has its own. The
    // numbers are only written here; a test that needs the collision state brought up to date
    // calls checkNumbers afterwards.
    void setNumbers(const wchar_t* first, const wchar_t* second) {
        for (int i = 0; i < 2; ++i) {
            AcDbObjectPointer<QuorvelSpace> room(rooms[i], AcDb::kForWrite);
            room->QuorvelSpaceBase::setCStringMember(B::kNummer, i == 0 ? first : second);
        }
    }
    void checkNumbers() {
        AcDbObjectPointer<QuorvelSpaceGroup> g(group, AcDb::kForWrite);
        g->numberCheck();
    }
    // An object that cannot be opened yields "?", so the comparison in the test fails instead of a
    // null pointer being used.
    CString numberOf(const AcDbObjectId& id) {
        AcDbObjectPointer<QuorvelSpaceBase> object(id, AcDb::kForRead);
        return object.openStatus() == Acad::eOk ? object->getCStringMember(B::kNummer) : CString(L"?");
    }
    // Puts the step that opens the Assignments page before the script. DoModal returns only when
    // the sheet ends, so the whole script is queued first and must itself contain the step that
    // closes the sheet. A failed script step is reported without stopping the test, and the
    // failure is then cleared so that a second run in the same test starts without it.
    INT_PTR runSheet(COptionsProperty& sheet, const std::wstring& script) {
        sheet.m_page5.m_bToolTips = 0;
        win::ui::inputQueue().loadScript(L"@dialog sheet page \"Assignments\"\n" + script);
        const INT_PTR code = sheet.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
        win::ui::clearRunFailure();
        return code;
    }
    static std::vector<std::wstring> row(CListCtrl& list, int r) {
        std::vector<std::wstring> cells;
        for (int c = 0; c < CKinderListCtrl::kColumns; ++c) cells.emplace_back(list.GetItemText(r, c).GetString());
        return cells;
    }
    // Returns 1 or 0, which leaves the tests' starting value -1 to mean that no probe ran.
    int fixEnabled(COptionsProperty& sheet) {
        return sheet.m_page5.GetDlgItem(CMyPropertyPage5::kIdFixCollisions)->IsWindowEnabled() ? 1 : 0;
    }
    AcDbObjectIdArray rooms;
    AcDbObjectId group;
    SheetState state;
};

// The first probe copies the rows with both rooms numbered 3, then control 1083 is clicked and the
// second probe copies them again. The sheet ends with Cancel, and the numbers are read from the
// rooms after that, so the new number has to outlast Cancel.
TEST_F(Assignments, DuplicateNumbersShowInBracketsUntilFixCollisionsNumbersThemAnew) {
    COptionsProperty sheet(nullptr);
    CKinderListCtrl& list = sheet.m_page5.m_listKinder;
    std::vector<std::vector<std::wstring>> before, after;
    int enabledBefore = -1, enabledAfter = -1, collisionBefore = -1, collisionAfter = -1, titles = -1;
    bool first = true;
    Probe probe{[&] {
        auto& rows = first ? before : after;
        for (int r = 0; r < list.GetItemCount(); ++r) rows.push_back(row(list, r));
        (first ? enabledBefore : enabledAfter) = fixEnabled(sheet);
        (first ? collisionBefore : collisionAfter) = list.m_bKollision;
        // A column that does not exist has no width. Column 5 with a width and column 6 without
        // one therefore mean six columns, 0 to 5.
        if (first) titles = list.GetColumnWidth(5) > 0 && list.GetColumnWidth(6) <= 0 ? 6 : -1;
        first = false;
    }};
    runSheet(sheet, L"@probe\n@dialog sheet click 1083\n@probe\n@dialog sheet cancel\n");
    // One row for the group and one for each of the two rooms.
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(titles, 6);
    EXPECT_EQ(before[0][2], L"");
    EXPECT_EQ(before[0][4], L"---");
    EXPECT_EQ(before[1][0], L"->");
    EXPECT_EQ(before[1][2], L"3");
    EXPECT_EQ(before[2][2], L"3");
    // With no column sorted, row 0 is the group and row r belongs to rooms[r - 1].
    for (int r : {1, 2}) {
        const std::wstring& roomBook = before[static_cast<std::size_t>(r)][1];
        EXPECT_TRUE(roomBook.size() >= 2 && roomBook.front() == L'<' && roomBook.back() == L'>') << roomBook;
        AcDbObjectPointer<QuorvelSpace> room(rooms[r - 1], AcDb::kForRead);
        CString height;
        // Three decimals, as in the list: a height of 2.5 gives "2.500".
        height.Format(L"%5.3lf", room->getdRaumhoehe());
        EXPECT_EQ(before[static_cast<std::size_t>(r)][5], height.GetString());
    }
    EXPECT_EQ(collisionBefore, 1);
    EXPECT_EQ(enabledBefore, 1);
    // Either room may be the one that is renumbered, so the pair is checked without regard to
    // which is which.
    std::vector<std::wstring> numbers{numberOf(rooms[0]).GetString(), numberOf(rooms[1]).GetString()};
    std::sort(numbers.begin(), numbers.end());
    EXPECT_NE(numbers[0], numbers[1]);
    EXPECT_TRUE(numbers[0] == L"3" || numbers[1] == L"3") << "one of the two keeps its number";
    ASSERT_EQ(after.size(), 3u);
    for (const auto& cells : after) EXPECT_NE(cells[1].front(), L'<') << cells[1];
    EXPECT_EQ(collisionAfter, 0);
    EXPECT_EQ(enabledAfter, 0);
}

TEST_F(Assignments, AGroupWithoutAreaShowsAZeroMeanHeightAndOpensNothingForTypeOrHeight) {
    auto* node = new QuorvelSpaceGroup();
    ASSERT_EQ(node->Initialisierung(L"ZUB_HIER"), 1);
    const AcDbObjectId empty = node->objectId();
    node->close();
    // Drops the fixture's group, so the sheet shows the childless one alone.
    theSpacesAppUI.m_aIdsHierarchien.setLogicalLength(0);
    theSpacesAppUI.m_aIdsHierarchien.append(empty);
    COptionsProperty sheet(nullptr);
    CKinderListCtrl& list = sheet.m_page5.m_listKinder;
    std::wstring height;
    int rows = -1, enabled = -1;
    std::vector<int> opened;
    Probe probe{[&] {
        // rows is still -1 at the first probe, which reads the cells. The two later probes follow
        // the clicks on columns 4 and 5 and each record whether an edit field or a combo box is
        // open, hence the two zeros expected below.
        if (rows < 0) {
            rows = list.GetItemCount();
            height = list.GetItemText(0, CKinderListCtrl::kColHeight).GetString();
            enabled = fixEnabled(sheet);
            return;
        }
        opened.push_back(list.m_EditInList.m_bAktiv || list.isComboOpen() ? 1 : 0);
    }};
    runSheet(sheet, L"@probe\n@dialog sheet cell 1077 0 4 click\n@probe\n@dialog sheet cell 1077 0 5 click\n@probe\n"
                    L"@dialog sheet cancel\n");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(height, L"<0.000>");
    EXPECT_EQ(enabled, 0) << "no child, no collision";
    EXPECT_EQ(opened, (std::vector<int>{0, 0}));
}

// The typed "2,75" has to come back as "2.750" in the cell and as 2.75 in the room. The change is
// in the drawing as soon as Enter is pressed, so Cancel could no longer take it back; the probe
// finds it disabled and OK renamed.
TEST_F(Assignments, AHeightTypedWithACommaReachesTheRoomAndCancelBecomesClose) {
    COptionsProperty sheet(nullptr);
    CKinderListCtrl& list = sheet.m_page5.m_listKinder;
    std::wstring shown, okText;
    bool cancelEnabled = true;
    AcDbObjectId edited;
    Probe probe{[&] {
        shown = list.GetItemText(1, CKinderListCtrl::kColHeight).GetString();
        list.getIdFromItem(edited, 1);
        CString text;
        sheet.GetDlgItem(IDOK)->GetWindowText(text);
        okText = text.GetString();
        cancelEnabled = sheet.GetDlgItem(IDCANCEL)->IsWindowEnabled() != 0;
    }};
    runSheet(sheet, L"@dialog sheet cell 1077 1 5 click\n@dialog sheet type 0 \"2,75\"\n@dialog sheet key Enter\n@probe\n"
                    L"@dialog sheet close\n");
    EXPECT_EQ(shown, L"2.750");
    EXPECT_EQ(okText, L"Close");
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(edited, rooms[0]);
    // Opened after the sheet has gone, so this checks the stored height and not the text of the
    // cell.
    AcDbObjectPointer<QuorvelSpace> room(rooms[0], AcDb::kForRead);
    ASSERT_EQ(room.openStatus(), Acad::eOk);
    EXPECT_DOUBLE_EQ(room->getdRaumhoehe(), 2.75);
}

TEST_F(Assignments, TheTypeOfARoomIsChosenFromTheDrawingsSpaceStyles) {
    COptionsProperty sheet(nullptr);
    CKinderListCtrl& list = sheet.m_page5.m_listKinder;
    std::vector<std::wstring> offered;
    std::wstring cell;
    bool first = true;
    Probe probe{[&] {
        if (first) {
            first = false;
            // If the click opened no combo box, offered stays empty and the comparison at the end
            // fails, rather than the probe using a null pointer.
            for (int i = 0; list.m_pComboInList != nullptr && i < list.m_pComboInList->GetCount(); ++i) {
                CString text;
                list.m_pComboInList->GetLBText(i, text);
                offered.emplace_back(text.GetString());
            }
            cell = list.GetItemText(1, CKinderListCtrl::kColType).GetString();
            return;
        }
        EXPECT_EQ(std::wstring(list.GetItemText(1, CKinderListCtrl::kColType).GetString()), cell)
            << "closed without a choice: the cell keeps its text";
    }};
    runSheet(sheet, L"@dialog sheet cell 1077 1 4 click\n@probe\n@dialog sheet key Escape\n@probe\n@dialog sheet cancel\n");
    EXPECT_EQ(offered, (std::vector<std::wstring>{kAecStandardStyle})) << "the one space style of the drawing";
}

// The script clicks the button twice. After the first click, with no entry chosen, the probe must
// still run; then the group's row 0 is chosen and the second click ends the sheet with the
// button's id as its code. That is why the script needs no closing step.
TEST_F(Assignments, AddAndRemoveEndTheSheetOnlyWithAChosenEntry) {
    struct Case {
        const char* desc;
        int button;
    };
    for (const Case& c : {Case{"add", 1086}, Case{"remove", 1085}}) {
        SCOPED_TRACE(c.desc);
        // The id list outlives the sheet, so without this the second pass would find the entry of
        // the first as well.
        theSpacesAppUI.m_aIdsForAction.setLogicalLength(0);
        COptionsProperty sheet(nullptr);
        int stillOpen = 0;
        Probe probe{[&] { ++stillOpen; }};
        const std::wstring click = L"@dialog sheet click " + std::to_wstring(c.button) + L"\n";
        const INT_PTR code = runSheet(sheet, click + L"@probe\n@dialog sheet cell 1077 0 0 click\n" + click);
        EXPECT_EQ(stillOpen, 1) << "without a chosen entry nothing happens";
        EXPECT_EQ(code, c.button);
        EXPECT_EQ(sheet.m_iStartPage, sheet.GetPageIndex(&sheet.m_page5));
        ASSERT_EQ(theSpacesAppUI.m_aIdsForAction.length(), 1);
        EXPECT_EQ(theSpacesAppUI.m_aIdsForAction[0], group);
    }
}

TEST_F(Assignments, ColumnsSortBothWaysAndHeightsCloseTogetherCompareEqual) {
    setNumbers(L"1", L"2");
    checkNumbers();
    COptionsProperty sheet(nullptr);
    CKinderListCtrl& list = sheet.m_page5.m_listKinder;
    std::vector<std::vector<std::wstring>> orders;
    Probe probe{[&] {
        std::vector<std::wstring> numbers;
        for (int r = 0; r < list.GetItemCount(); ++r) numbers.emplace_back(list.GetItemText(r, 2).GetString());
        orders.push_back(numbers);
    }};
    runSheet(sheet, L"@dialog sheet header 1077 2\n@probe\n@dialog sheet header 1077 2\n@probe\n@dialog sheet cancel\n");
    ASSERT_EQ(orders.size(), 2u);
    // Read after both clicks, so it describes the second order, and the first must be the reverse.
    // The test therefore holds whichever way the first click sorts. The group's empty number sorts
    // along with the rooms: upwards gives "", "1", "2".
    const int direction = ZUB_CEditableListCtrl::m_iSortierung;
    std::vector<std::wstring> up{L"", L"1", L"2"}, down{L"2", L"1", L""};
    EXPECT_EQ(orders[0], direction > 0 ? down : up);
    EXPECT_EQ(orders[1], direction > 0 ? up : down);

    // Heights up to 1e-5 apart count as equal: 2.5 against 2.500005 gives 0, 2.5 against 2.6 gives
    // -1 times the current direction.
    for (const double second : {2.5 + 5e-6, 2.6}) {
        for (int i = 0; i < 2; ++i) {
            AcDbObjectPointer<QuorvelSpace> room(rooms[i], AcDb::kForWrite);
            room->setdRaumhoehe(i == 0 ? 2.5 : second);
        }
        const int expected = second > 2.5 + 1e-5 ? -1 : 0;
        EXPECT_EQ(CKinderListCtrl::CompareItems(static_cast<LPARAM>(rooms[0].asOldId()),
                                                static_cast<LPARAM>(rooms[1].asOldId()), CKinderListCtrl::kColHeight),
                  expected * ZUB_CEditableListCtrl::m_iSortierung)
            << second;
    }
}

// The probes see the drop-down open and then closed. The result IDCANCEL shows that the sheet was
// still there for the Cancel step, so Enter did not reach the OK button.
TEST_F(Assignments, EnterWithTheNameDropDownOpenClosesOnlyTheDropDown) {
    COptionsProperty sheet(nullptr);
    std::vector<int> open;
    Probe probe{[&] { open.push_back(sheet.m_page5.m_listKinder.isComboOpen()); }};
    const INT_PTR code = runSheet(sheet, L"@dialog sheet cell 1077 1 3 click\n@probe\n@dialog sheet key Enter\n@probe\n"
                                         L"@dialog sheet cancel\n");
    EXPECT_EQ(open, (std::vector<int>{1, 0}));
    EXPECT_EQ(code, IDCANCEL);
}

}  // namespace
