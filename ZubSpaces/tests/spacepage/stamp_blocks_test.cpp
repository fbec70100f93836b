// The Space description page's room-stamp block list and the stamp values it hands the sheet,
// on two rooms made from walls.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AcDbObjectPointer.h"
#include "AecApp.h"
#include "CHierarchiebez_Common.h"
#include "CTableToAcad.h"
#include "OptionsProperty.h"
#include "propertypage1.h"
#include "propertypage1_objects.h"
#include "space_page_fixture.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new spacepage::KavraxEnvironment);

using Prefs = QuorvelSpacePrefs;

using spacepage::SheetState;
using spacepage::Probe;
class StampBlocks : public spacepage::RoomsDrawing {
protected:
    void SetUp() override {
        RoomsDrawing::SetUp();
        COptionsProperty::setUiState(&state);
        rooms = makeTwoRooms();
        ASSERT_EQ(rooms.length(), 2);
        g_iVariesMask = 0;
        for (int& bits : g_aiVariesMaskReason) bits = 0;
        GetAppFromDbx().bCheckStandardOnOptions = 1;
    }
    void TearDown() override {
        COptionsProperty::setUiState(nullptr);
        RoomsDrawing::TearDown();
    }
    void runSheet(COptionsProperty& sheet, const std::wstring& script) {
        sheet.m_page1.m_bToolTips = 0;  // "type 0" then finds the in-cell edit
        win::ui::inputQueue().loadScript(script);
        sheet.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
        win::ui::clearRunFailure();
    }
    static std::vector<std::wstring> row(CListCtrl& list, int r) {
        std::vector<std::wstring> cells;
        for (int c = 0; c < 5; ++c) cells.emplace_back(list.GetItemText(r, c).GetString());
        return cells;
    }
    AcDbObjectIdArray rooms;
    SheetState state;
};

TEST_F(StampBlocks, TheCheckBoxStepsThroughTheShownStates) {
    struct Case {
        const char* desc;
        int varies;  // bit 1 of the variant's varies mask
        std::vector<int> states;
    };
    const Case cases[] = {
        {"a variant that did not vary", 0, {1, 0, 1}},
        {"a variant whose shown state varied", 1, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
        COptionsProperty sheet(nullptr);
        CMyPropertyPage1& page = sheet.m_page1;
        std::vector<int> states;
        std::vector<std::wstring> hiddenRow;
        Probe probe{[&] {
            if (states.empty() && hiddenRow.empty()) {
                page.m_aiTakeBlock[1] = 0;
                g_aiVariesMaskReason[1] = c.varies;
                page.fillBlockList();
                hiddenRow = row(page.m_listBlocks, 1);
                return;
            }
            states.push_back(page.m_aiTakeBlock[1]);
        }};
        runSheet(sheet, L"@probe\n"
                        L"@dialog sheet cell 1063 1 0 click\n@probe\n@dialog sheet cell 1063 1 0 click\n@probe\n"
                        L"@dialog sheet cell 1063 1 0 click\n@probe\n@dialog sheet cancel\n");
        EXPECT_EQ(hiddenRow, (std::vector<std::wstring>{L"Block for", L"", L"", L"", L""}));
        EXPECT_EQ(states, c.states);
        g_aiVariesMaskReason[1] = 0;
    }
}

TEST_F(StampBlocks, NumberCellsTakeOnlyWhatTheyCanStore) {
    struct Case {
        const char* desc;
        int col;
        const wchar_t* typed;
        std::wstring shown, afterRefill;
        double stored;
    };
    // Variant 1 starts with height 2.5 and width factor 1.
    const Case cases[] = {
        {"a height of two decimals", 3, L"2.26", L"2.3", L"2.26", 2.26},
        {"a height of 0 is refused", 3, L"0", L"2.50", L"2.50", 2.5},
        {"a height that is no number", 3, L"abc", L"2.50", L"2.50", 2.5},
        {"varies typed into the height", 3, L" varies", L"2.50", L"2.50", 2.5},
        {"a width factor of 0", 4, L"0", L"0.00", L" varies", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
        COptionsProperty sheet(nullptr);
        CMyPropertyPage1& page = sheet.m_page1;
        std::wstring shown, refilled;
        double stored = -1;
        bool first = true;
        Probe probe{[&] {
            if (first) {
                first = false;
                page.m_aiTakeBlock[1] = 1;
                page.m_adTexthoehe[1] = 2.5;
                page.m_adBreitenfaktor[1] = 1.0;
                page.m_acStrBlockName[1] = L"Number.dwg";
                page.fillBlockList();
                return;
            }
            shown = page.m_listBlocks.GetItemText(1, c.col).GetString();
            stored = c.col == 3 ? page.m_adTexthoehe[1] : page.m_adBreitenfaktor[1];
            page.fillBlockList();
            refilled = page.m_listBlocks.GetItemText(1, c.col).GetString();
        }};
        const std::wstring cell = L"@dialog sheet cell 1063 1 " + std::to_wstring(c.col) + L" click\n";
        runSheet(sheet, L"@probe\n" + cell + L"@dialog sheet type 0 \"" + c.typed + L"\"\n@dialog sheet key Enter\n@probe\n"
                        L"@dialog sheet cancel\n");
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(refilled, c.afterRefill);
        EXPECT_DOUBLE_EQ(stored, c.stored);
    }
}

TEST_F(StampBlocks, DefaultsForNewSpacesGiveTheStampTheirValues) {
    Prefs::setDoubleMember(Prefs::kRoomHeight, 2.8, db.get());
    {
        AcDbObjectPointer<ArchCHierarchiebezeichnung> standard(ArchCHierarchiebezeichnung::getIdSTANDARD(db.get()),
                                                               AcDb::kForWrite);
        standard->setbFillRaumnummer(1);
        standard->setiNumFillRaumnummer(3);
        standard->setcStrFillRaumnummer(L"0");
    }
    Prefs::setNextRoomNumber(7, db.get());
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    COptionsProperty sheet(nullptr);
    std::vector<std::wstring> values;
    Probe probe{[&] {
        for (int i = 0; i < 15; ++i) values.emplace_back(sheet.m_arrAttributeValues[i].GetString());
    }};
    runSheet(sheet, L"@probe\n@dialog sheet cancel\n");
    ASSERT_EQ(values.size(), 15u);
    EXPECT_EQ(values[9], L"2.8");
    for (const int i : {5, 6, 10, 14}) EXPECT_EQ(values[static_cast<std::size_t>(i)], L"0.00") << i;
    EXPECT_EQ(values[0], L"Group");
    EXPECT_EQ(values[1], L"7");
    EXPECT_EQ(values[7], L"007");
    EXPECT_EQ(values[8], L"007");
}

TEST_F(StampBlocks, TheStoredPreviewTypeChoosesTheCheckedRadio) {
    AecAppDbx* kavrax = AecAppDbx::find(L"Kavrax");
    ASSERT_NE(kavrax, nullptr);
    ASSERT_NE(kavrax->profile(), nullptr);
    kavrax->profile()->setInt(L"Settings", L"PreviewType", 1);
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    COptionsProperty sheet(nullptr);
    CMyPropertyPage1& page = sheet.m_page1;
    int prompt = -1, value = -1;
    bool tagVisible = true;
    Probe probe{[&] {
        prompt = static_cast<int>(page.GetDlgItem(1121)->SendMessage(BM_GETCHECK, 0, 0));
        value = static_cast<int>(page.GetDlgItem(1122)->SendMessage(BM_GETCHECK, 0, 0));
        tagVisible = page.GetDlgItem(1120)->IsWindowVisible() != 0;
    }};
    runSheet(sheet, L"@probe\n@dialog sheet click 1122\n@dialog sheet ok\n");
    EXPECT_EQ(prompt, BST_CHECKED);
    EXPECT_EQ(value, BST_UNCHECKED);
    EXPECT_FALSE(tagVisible);
    // VALUE chosen and OK: stored for the next showing.
    EXPECT_EQ(kavrax->profile()->getInt(L"Settings", L"PreviewType", -1), 2);
}

TEST_F(StampBlocks, TheInsertTableDialogRemembersWhatOkAccepted) {
    struct Showing {
        const char* desc;
        const wchar_t* script;
        std::vector<std::wstring> shown;  // layer of lines, layer of texts, text size, block
    };
    // One process: the first showing has the defaults, OK keeps its values, Cancel keeps none.
    const Showing showings[] = {
        {"first: the defaults", L"@probe\n@dialog 150 type 1136 \"Lines\"\n@dialog 150 type 1138 \"0.5\"\n@dialog 150 ok\n",
         {L"0", L"0", L"0.3", L"Kavrin"}},
        {"after OK", L"@probe\n@dialog 150 type 1136 \"Other\"\n@dialog 150 cancel\n", {L"Lines", L"0", L"0.5", L"Kavrin"}},
        {"after Cancel", L"@probe\n@dialog 150 cancel\n", {L"Lines", L"0", L"0.5", L"Kavrin"}},
    };
    for (const Showing& s : showings) {
        SCOPED_TRACE(s.desc);
        CTableToAcad dialog(nullptr);
        dialog.setDatabase(db.get());
        std::vector<std::wstring> shown;
        bool blockListed = false;
        Probe probe{[&] {
            for (const int id : {1136, 1137, 1138, 1135}) {
                CString text;
                dialog.GetDlgItem(id)->GetWindowText(text);
                shown.emplace_back(text.GetString());
            }
            // The drawing has no block "Kavrin": it is added beside the drawing's blocks.
            blockListed = dialog.m_cmbBlock.FindStringExact(-1, L"Kavrin") >= 0 &&
                          dialog.m_cmbBlock.FindStringExact(-1, L"*Model_Space") >= 0;
        }};
        win::ui::inputQueue().loadScript(s.script);
        dialog.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
        win::ui::clearRunFailure();
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0], s.shown[0]);
        EXPECT_EQ(shown[1], s.shown[1]);
        EXPECT_DOUBLE_EQ(std::stod(shown[2]), std::stod(s.shown[2]));
        EXPECT_EQ(shown[3], s.shown[3]);
        EXPECT_TRUE(blockListed);
    }
}

TEST_F(StampBlocks, TheBlockNamesComeFromTheLanguageFolderElseFromTheBlockFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = spacepage::tempFolder() / "blocks";
    fs::remove_all(folder);
    fs::create_directories(folder / "English");
    fs::create_directories(folder / "Empty");
    fs::create_directories(folder / "Folder.dwg");
    const auto touch = [](const fs::path& file) { std::ofstream(file) << "0\nEOF\n"; };
    touch(folder / "Room.dwg");
    touch(folder / "Number.dxf");  // a drawing kept as DXF
    touch(folder / "notes.txt");
    touch(folder / "Locked.dwg");
    fs::permissions(folder / "Locked.dwg", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    touch(folder / "English" / "Raum.dwg");
    struct Case {
        const char* desc;
        const wchar_t* subFolder;
        int varies;
        std::vector<std::wstring> names;
    };
    const Case cases[] = {
        {"the language folder", L"English", 0, {L"Raum.dwg"}},
        {"a language folder that is missing", L"French", 0, {L"Number.dwg", L"Room.dwg"}},
        {"an empty language folder", L"Empty", 0, {L"Number.dwg", L"Room.dwg"}},
        {"names that vary", L"English", 4, {L"Raum.dwg", L" varies"}},
    };
    CZubAecSpacesApp& app = GetAppFromDbx();
    const CString savedFolder = app.strBlockDir, savedSub = app.strBlockLangDir;
    app.strBlockDir = folder.wstring().c_str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        app.strBlockLangDir = c.subFolder;
        theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
        COptionsProperty sheet(nullptr);
        CMyPropertyPage1& page = sheet.m_page1;
        std::vector<std::wstring> names;
        int count = -1;
        Probe probe{[&] {
            g_aiVariesMaskReason[1] = c.varies;
            auto* combo = static_cast<CComboBox*>(page.GetDlgItem(1038));
            page.m_listBlocks.m_iAktZeile = 1;
            page.m_listBlocks.m_iAktSpalte = 2;
            count = page.m_listBlocks.FillComboBox(*combo);
            for (int i = 0; i < combo->GetCount(); ++i) {
                std::vector<wchar_t> text(static_cast<std::size_t>(combo->GetLBTextLen(i)) + 1, L'\0');
                combo->GetLBText(i, text.data());
                names.emplace_back(text.data());
            }
            g_aiVariesMaskReason[1] = 0;
        }};
        runSheet(sheet, L"@probe\n@dialog sheet cancel\n");
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(count, static_cast<int>(c.names.size()));
    }
    app.strBlockDir = savedFolder;
    app.strBlockLangDir = savedSub;
}

}  // namespace
