// The Space description page's room-stamp block list and the stamp values it hands the sheet,
// on two rooms made from walls.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AcDbDwgPreview.h"
#include "AcDbObjectPointer.h"
#include "CImageList.h"
#include "AecApp.h"
#include "CHierarchiebez_Common.h"
#include "CTableToAcad.h"
#include "OptionsProperty.h"
#include "ole_control.h"
#include "propertypage1.h"
#include "propertypage1_objects.h"
#include "space_page_fixture.h"

namespace {

// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest takes ownership of the pointer, so it is not deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new spacepage::KavraxEnvironment);

using Prefs = QuorvelSpacePrefs;

using spacepage::SheetState;
using spacepage::Probe;
// Each test opens the modal sheet on a fresh fixture and drives it with a script. The probe lambda
// runs at each "@probe" of the script, so it sees the page's live controls and members, and what
// it collects is checked after the sheet has closed.
class StampBlocks : public spacepage::RoomsDrawing {
protected:
    void SetUp() override {
        RoomsDrawing::SetUp();
        COptionsProperty::setUiState(&state);
        rooms = makeTwoRooms();
        ASSERT_EQ(rooms.length(), 2);
        // These masks are globals and outlive a test. They are cleared so that a variation set by
        // one test does not show up in the next one.
        g_iVariesMask = 0;
        for (int& bits : g_aiVariesMaskReason) bits = 0;
        GetAppFromDbx().bCheckStandardOnOptions = 1;
    }
    void TearDown() override {
        // The sheet class holds a plain pointer to this fixture's `state`. It is taken back before
        // the member is destroyed with the fixture.
        COptionsProperty::setUiState(nullptr);
        RoomsDrawing::TearDown();
    }
    // DoModal does not return until the sheet is closed, so the whole script is queued beforehand
    // and has to end with a cancel or ok. A failed script is reported here and then cleared, so
    // that the next case of a loop starts without it.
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

// Row 1 starts at state 0 and its check box cell is clicked three times. Without variation the
// state goes 0, 1, 0, 1; with the reason bit set, state 2 joins the cycle and it goes 0, 1, 2, 0.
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
            // Tells the first probe from the later ones. row() returns five strings even for a
            // blank row, so after the first pass `hiddenRow` is no longer empty and the following
            // probes record states.
            if (states.empty() && hiddenRow.empty()) {
                page.m_aiTakeBlock[1] = 0;
                g_aiVariesMaskReason[1] = c.varies;
                page.fillBlockList();
                hiddenRow = row(page.m_listBlocks, 1);
                return;
            }
            states.push_back(page.m_aiTakeBlock[1]);
        }};
        // The first probe prepares the row before any click. Each of the three clicks on row 1,
        // column 0 of list 1063 is then followed by its own probe, which gives the three entries
        // of `states`.
        runSheet(sheet, L"@probe\n"
                        L"@dialog sheet cell 1063 1 0 click\n@probe\n@dialog sheet cell 1063 1 0 click\n@probe\n"
                        L"@dialog sheet cell 1063 1 0 click\n@probe\n@dialog sheet cancel\n");
        EXPECT_EQ(hiddenRow, (std::vector<std::wstring>{L"Block for", L"", L"", L"", L""}));
        EXPECT_EQ(states, c.states);
        // The mask is global: left set, it would still be there when the next case opens its
        // sheet, before that case's first probe overwrites it.
        g_aiVariesMaskReason[1] = 0;
    }
}

// Types into a cell of row 1, presses Enter, and compares the cell text, the stored number and the
// text after a refill. 2.26 shows as 2.3 right after the edit but is stored unrounded, so the
// refill shows 2.26. Refused height input leaves 2.5 in place. A width factor of 0 is stored, yet
// the refill shows it as varying.
TEST_F(StampBlocks, NumberCellsTakeOnlyWhatTheyCanStore) {
    struct Case {
        const char* desc;
        int col;
        const wchar_t* typed;
        // `shown` is the cell right after Enter; `afterRefill` is the same cell once the list has
        // been written again from the page's stored values.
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
        // No case expects -1, so a probe that never ran fails the comparison.
        double stored = -1;
        bool first = true;
        Probe probe{[&] {
            if (first) {
                first = false;
                // The row has to be in state 1: in state 0 its name and number cells stay blank
                // and there would be no 2.50 or 1.00 to compare.
                page.m_aiTakeBlock[1] = 1;
                page.m_adTexthoehe[1] = 2.5;
                page.m_adBreitenfaktor[1] = 1.0;
                page.m_acStrBlockName[1] = L"Number.dwg";
                page.fillBlockList();
                return;
            }
            shown = page.m_listBlocks.GetItemText(1, c.col).GetString();
            stored = c.col == 3 ? page.m_adTexthoehe[1] : page.m_adBreitenfaktor[1];
            // The cell text and the stored value are read before this call, because the refill
            // replaces the text that the edit left in the cell.
            page.fillBlockList();
            refilled = page.m_listBlocks.GetItemText(1, c.col).GetString();
        }};
        // The click opens the edit inside the cell, the next script line types into it and Enter
        // ends the edit. The second probe therefore sees the finished input.
        const std::wstring cell = L"@dialog sheet cell 1063 1 " + std::to_wstring(c.col) + L" click\n";
        runSheet(sheet, L"@probe\n" + cell + L"@dialog sheet type 0 \"" + c.typed + L"\"\n@dialog sheet key Enter\n@probe\n"
                        L"@dialog sheet cancel\n");
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(refilled, c.afterRefill);
        EXPECT_DOUBLE_EQ(stored, c.stored);
    }
}

// The next number 7, filled with "0" to three places, appears as "007" in slots 7 and 8 and stays
// "7" in slot 1. The preset height of 2.8 arrives in slot 9.
TEST_F(StampBlocks, DefaultsForNewSpacesGiveTheStampTheirValues) {
    Prefs::setDoubleMember(Prefs::kRoomHeight, 2.8, db.get());
    {
        // The enclosing braces close the object before the sheet opens. While it is open for
        // write, another attempt to open it would be refused.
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
    // Stops the test when the probe did not deliver its 15 values, since the lines below index
    // into the vector.
    ASSERT_EQ(values.size(), 15u);
    EXPECT_EQ(values[9], L"2.8");
    for (const int i : {5, 6, 10, 14}) EXPECT_EQ(values[static_cast<std::size_t>(i)], L"0.00") << i;
    EXPECT_EQ(values[0], L"Group");
    EXPECT_EQ(values[1], L"7");
    EXPECT_EQ(values[7], L"007");
    EXPECT_EQ(values[8], L"007");
}

// A stored type of 1 opens the sheet with radio 1121 checked. Clicking 1122 and leaving with OK
// stores 2.
TEST_F(StampBlocks, TheStoredPreviewTypeChoosesTheCheckedRadio) {
    AecAppDbx* kavrax = AecAppDbx::find(L"Kavrax");
    ASSERT_NE(kavrax, nullptr);
    ASSERT_NE(kavrax->profile(), nullptr);
    kavrax->profile()->setInt(L"Settings", L"PreviewType", 1);
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    COptionsProperty sheet(nullptr);
    CMyPropertyPage1& page = sheet.m_page1;
    // The start values differ from the expected ones, so the checks below also fail when the probe
    // did not run.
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

// The showings depend on each other and must keep this order. The first accepts "Lines" and 0.5;
// the second opens with them, types "Other" and cancels; the third still finds "Lines". Each
// showing builds a new dialog object, so the remembered values have to outlive the object.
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
            // The ids are in the order of Showing::shown: 1136 lines, 1137 texts, 1138 text size,
            // 1135 block.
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
        // Compared as numbers, so that 0.5 and 0.50 count as the same size.
        EXPECT_DOUBLE_EQ(std::stod(shown[2]), std::stod(s.shown[2]));
        EXPECT_EQ(shown[3], s.shown[3]);
        EXPECT_TRUE(blockListed);
    }
}

// A language folder that holds a drawing supplies the names alone; a missing or empty one gives
// way to the block folder. There Number.dxf is listed as Number.dwg, while the text file, the
// write-protected drawing and the directory named like a drawing are left out.
TEST_F(StampBlocks, TheBlockNamesComeFromTheLanguageFolderElseFromTheBlockFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = spacepage::tempFolder() / "blocks";
    // Clears what an earlier run left behind, as any extra drawing would change the expected
    // lists.
    fs::remove_all(folder);
    fs::create_directories(folder / "English");
    fs::create_directories(folder / "Empty");
    fs::create_directories(folder / "Folder.dwg");
    // The temporary stream closes at the end of its statement, so the file is complete when touch
    // returns.
    const auto touch = [](const fs::path& file) { std::ofstream(file) << "0\nEOF\n"; };
    touch(folder / "Room.dwg");
    touch(folder / "Number.dxf");  // a drawing kept as DXF
    touch(folder / "notes.txt");
    touch(folder / "Locked.dwg");
    // Has to follow the touch above, which still needs to write the file.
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
    // The application object is shared by the tests, so both folder settings are kept here and put
    // back at the end.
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
            // Set only while the list is filled and cleared again before the probe ends. With 4 in
            // the mask the entry " varies" follows the drawing names.
            g_aiVariesMaskReason[1] = c.varies;
            auto* combo = static_cast<CComboBox*>(page.GetDlgItem(1038));
            // Makes the block name cell of row 1 the current one, as a click would, and then calls
            // the fill directly.
            page.m_listBlocks.m_iAktZeile = 1;
            page.m_listBlocks.m_iAktSpalte = 2;
            count = page.m_listBlocks.FillComboBox(*combo);
            for (int i = 0; i < combo->GetCount(); ++i) {
                // GetLBTextLen does not count the terminating null that GetLBText writes, hence
                // the extra character.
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

// Follows one row through three updates: a drawing that exists is shown, a missing one leaves the
// previous path while a language folder is set, and the same missing one empties the thumbnail
// without a language folder. Tag mode then swaps the preview for the thumbnail.
TEST_F(StampBlocks, TheThumbnailTakesThePlaceOf1047AndShowsTheCurrentRowsBlockDrawing) {
    namespace fs = std::filesystem;
    const fs::path folder = spacepage::tempFolder() / "thumbnail-blocks";
    fs::remove_all(folder);
    fs::create_directories(folder / "English");
    std::ofstream(folder / "English" / "Number.dwg") << "0\nEOF\n";
    CZubAecSpacesApp& app = GetAppFromDbx();
    const CString savedFolder = app.strBlockDir, savedSub = app.strBlockLangDir;
    app.strBlockDir = folder.wstring().c_str();
    app.strBlockLangDir = L"English";
    // Compared as text with the control's value, so it is joined with backslashes in the same way.
    const CString number = app.strBlockDir + L"\\English\\Number.dwg";

    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    COptionsProperty sheet(nullptr);
    CMyPropertyPage1& page = sheet.m_page1;
    // The flags start at the opposite of what is expected, so that a probe that did not run fails
    // the checks.
    struct Seen {
        bool control = false, sameRect = false, thumbnailShown = true, previewShown = false;
        std::wstring shown, missingKept, missingWithoutSubFolder;
        std::vector<acdb::preview::Shown> previews;
        void* previewWindow = nullptr;
        bool tagShowsThumbnail = false;
    } seen;
    Probe probe{[&] {
        CLSID clsid{};
        seen.control = page.GetDlgItem(1047) == &page.m_thumbnail && afx::ole::controlClassId(page.m_thumbnail, &clsid) &&
                       clsid == CDwgThumbnail::GetClsid();
        // The placement gives both rectangles in the coordinates of the parent, so they can be
        // compared directly, and a hidden window has one too.
        WINDOWPLACEMENT thumbnail{}, preview{};
        page.m_thumbnail.GetWindowPlacement(&thumbnail);
        page.m_blockPreview.GetWindowPlacement(&preview);
        seen.sameRect = CRect(thumbnail.rcNormalPosition) == CRect(preview.rcNormalPosition);
        seen.thumbnailShown = page.m_thumbnail.IsWindowVisible() != 0;
        seen.previewShown = page.m_blockPreview.IsWindowVisible() != 0;

        page.m_aiTakeBlock[1] = 1;
        page.m_acStrBlockName[1] = L"Number.dwg";
        page.m_listBlocks.m_iAktZeile = 1;
        // Empties the record of shown previews, so that the single entry expected later comes from
        // the update that follows.
        acdb::preview::clearShownPreviews();
        page.updateBlockPreview();
        seen.shown = page.m_thumbnail.GetValue().GetString();
        seen.previews = acdb::preview::shownPreviews();
        // Read while the sheet is open; once its windows are destroyed there is no handle left to
        // compare.
        seen.previewWindow = page.m_blockPreview.GetSafeHwnd();
        // Neither in the language folder nor in the block folder: the preview stays as it was.
        page.m_acStrBlockName[1] = L"Missing.dwg";
        page.updateBlockPreview();
        seen.missingKept = page.m_thumbnail.GetValue().GetString();
        // Without a language folder a missing drawing empties the thumbnail.
        app.strBlockLangDir = L"";
        page.updateBlockPreview();
        seen.missingWithoutSubFolder = page.m_thumbnail.GetValue().GetString();
        page.OnAttributeTag();
        seen.tagShowsThumbnail = page.m_thumbnail.IsWindowVisible() && !page.m_blockPreview.IsWindowVisible();
        // Switches back to value mode, so the sheet closes with the block preview in place again.
        page.OnAttributeValue();
    }};
    runSheet(sheet, L"@probe\n@dialog sheet cancel\n");
    // Restored before the checks, because a failing ASSERT leaves the test at once and would skip
    // these lines.
    app.strBlockDir = savedFolder;
    app.strBlockLangDir = savedSub;
    EXPECT_TRUE(seen.control);
    EXPECT_TRUE(seen.sameRect);
    EXPECT_FALSE(seen.thumbnailShown);
    EXPECT_TRUE(seen.previewShown);
    EXPECT_EQ(seen.shown, std::wstring(number.GetString()));
    ASSERT_EQ(seen.previews.size(), 1u);
    EXPECT_EQ(seen.previews[0].file, std::wstring(number.GetString()));
    EXPECT_TRUE(seen.previews[0].shown);
    EXPECT_EQ(seen.previews[0].window, seen.previewWindow);
    EXPECT_EQ(seen.missingKept, std::wstring(number.GetString()));
    EXPECT_EQ(seen.missingWithoutSubFolder, L"");
    EXPECT_TRUE(seen.tagShowsThumbnail);
}

// Gives the first three rows the states 0, 1 and 2 and reads them back. State 0 leaves all but the
// first cell blank; the icons 134, 135 and 136 follow the states in order.
TEST_F(StampBlocks, TheListShowsOneRowPerScaleWithTheIconOfItsShownState) {
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    COptionsProperty sheet(nullptr);
    CMyPropertyPage1& page = sheet.m_page1;
    std::vector<int> widths;
    int u = 0;
    std::vector<std::vector<std::wstring>> rows;
    std::vector<UINT> icons;
    Probe probe{[&] {
        CBlockListCtrl& list = page.m_listBlocks;
        CRect window;
        list.GetWindowRect(&window);
        // The first column takes 20 pixels and the other four share six units as 2, 2, 1 and 1. A
        // list 320 wide gives u = 300 / 6 - 1 = 49, so the columns add up to 20 + 6 * 49 = 314 and
        // stay inside the window.
        u = (window.Width() - 20) / 6 - 1;
        for (int c = 0; c < 5; ++c) widths.push_back(list.GetColumnWidth(c));
        const int shown[] = {0, 1, 2};
        for (int r = 0; r < 3; ++r) {
            page.m_aiTakeBlock[r] = shown[r];
            page.m_acStrBlockName[r] = L"Number.dwg";
            page.m_adTexthoehe[r] = 2.5;
            page.m_adBreitenfaktor[r] = 1.0;
        }
        page.fillBlockList();
        for (int r = 0; r < 3; ++r) {
            rows.push_back(row(list, r));
            LVITEMW item{};
            item.mask = LVIF_IMAGE;
            item.iItem = r;
            list.GetItem(&item);
            // The item holds only an index into the image list, so the icon is taken out of the
            // list and traced back to its resource id.
            icons.push_back(IconResourceId(list.m_pImageList->ExtractIcon(item.iImage)));
        }
    }};
    runSheet(sheet, L"@probe\n@dialog sheet cancel\n");
    ASSERT_GT(u, 0);
    EXPECT_EQ(widths, (std::vector<int>{20, 2 * u, 2 * u, u, u}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"Block for", L"", L"", L"", L""}));
    EXPECT_EQ(rows[1], (std::vector<std::wstring>{L"Block for", L"Plan 1-100", L"Number.dwg", L"2.50", L"1.00"}));
    EXPECT_EQ(rows[2][1], L"Plan 1-200");
    EXPECT_EQ(icons, (std::vector<UINT>{134, 135, 136}));
}

// Typing 42 fills slots 1 and 2 with "42" and slots 7 and 8 with "042", padded by the settings
// made first. The preview does not show the number while PROMPT is checked and takes it over when
// VALUE is clicked.
TEST_F(StampBlocks, TheNumberGoesIntoTheStampValuesAndValuesReachThePreviewOnlyInValueMode) {
    {
        AcDbObjectPointer<ArchCHierarchiebezeichnung> standard(ArchCHierarchiebezeichnung::getIdSTANDARD(db.get()),
                                                               AcDb::kForWrite);
        standard->setbFillRaumnummer(1);
        standard->setiNumFillRaumnummer(3);
        standard->setcStrFillRaumnummer(L"0");
    }
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    COptionsProperty sheet(nullptr);
    CMyPropertyPage1& page = sheet.m_page1;
    std::vector<std::wstring> values;
    CString tag;
    std::wstring whilePrompt, afterValue;
    Probe probe{[&] {
        if (values.empty()) {
            for (const int i : {1, 2, 7, 8}) values.emplace_back(sheet.m_arrAttributeValues[i].GetString());
            CString text;
            // Only the tag is needed: both probes use it to ask the preview for the same
            // attribute.
            sheet.getAttribute(1, tag, text);
            whilePrompt = page.m_blockPreview.GetAttributeValue(tag).GetString();
            return;
        }
        afterValue = page.m_blockPreview.GetAttributeValue(tag).GetString();
    }};
    // 1121 is clicked first, so the typing happens in prompt mode whatever preview type the
    // profile holds from before.
    runSheet(sheet, L"@dialog sheet click 1121\n@dialog sheet type 1012 \"42\"\n@probe\n@dialog sheet click 1122\n@probe\n"
                    L"@dialog sheet cancel\n");
    EXPECT_EQ(values, (std::vector<std::wstring>{L"42", L"42", L"042", L"042"}));
    // With an empty tag the two comparisons below would not be about the number's attribute.
    ASSERT_FALSE(tag.IsEmpty());
    EXPECT_NE(whilePrompt, L"42");  // PROMPT checked: the changed values wait
    EXPECT_EQ(afterValue, L"42");
}

}  // namespace
