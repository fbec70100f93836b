// The FM-Data page of the options sheet driven as a user would: a field added and named in the
// defaults of spaces and written to the FM folder's Standard.csv on OK; the value of a field given
// to two spaces at once, " varies" before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AcDbObjectPointer.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "OptionsProperty.h"
#include "QuorvelSpace.h"
#include "ZubSpacesApp.h"
#include "arch_working_drawing.h"
#include "editable_list_fixture.h"
#include "ui_fixture.h"
#include "win/paths.h"

namespace {

namespace fs = std::filesystem;
using optionstest::ProbeEvents;

// Runs the complete options sheet from scripted input and checks what is left behind: a CSV file
// on disk or the values stored in two spaces. PageUi answers the sheet's questions about mode and
// selection, and the fixture registers it together with an emptied FM folder and a new working
// database. Folder, field lists and selection must be ready before DoModal, which returns only
// when the script has closed the sheet. Whatever is visible only while the sheet is open is
// collected by a probe.
struct PageUi : COptionsUiState {
    int mode = 1;
    AcDbObjectIdArray spaces, groups;
    int getMode() const override { return mode; }
    const AcDbObjectIdArray& getSelectedSpaces() const override { return spaces; }
    const AcDbObjectIdArray& getSelectedGroups() const override { return groups; }
    int getNumNewAecSpaces() const override { return 0; }
    int getNumNewGeometries() const override { return 0; }
};

// Binary mode keeps the line ends as written. A file that cannot be opened gives an empty string,
// so the search in the test fails with a message.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FmPage : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        db = std::make_unique<AcDbDatabase>(true, true);
        // Must come before room() and the sheet, as neither is handed a database of its own.
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(db.get()), 1);
        native = fs::path(*win::paths::toNative(L"C:\\FmPage"));
        // Removes what an earlier run wrote; an old Standard.csv could otherwise satisfy the test.
        fs::remove_all(native);
        fs::create_directories(native);
        CFmExtensionList::setPath(L"C:\\FmPage");
        // Follows setPath so that the lists are read from the new folder and not kept from the
        // previous one.
        GetAppFromDbx().setToReloadFmExtensionLists();
        COptionsProperty::setUiState(&ui);
        // As while the options loop shows the sheet: the stamps wait until it is closed.
        GetAppFromDbx().bOptionsDialogClosed = 0;
    }
    // Undoes the shared state in an order that leaves no dangling pointers: the sheet lets go of
    // ui, a member of this fixture, and the working database is cleared before db is destroyed.
    void TearDown() override {
        GetAppFromDbx().bOptionsDialogClosed = 1;
        COptionsProperty::setUiState(nullptr);
        GetAppFromDbx().setToReloadFmExtensionLists();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        UiTest::TearDown();
    }
    AcDbObjectId room() {
        auto* r = new QuorvelSpace();
        EXPECT_EQ(r->Initialisierung(L"ZUB_RAUM"), 1);
        const AcDbObjectId id = r->objectId();
        // Closed here so that the sheet and the helpers below can open the space again by its id.
        r->close();
        return id;
    }
    // Names and values are parallel arrays: the value at index 0 belongs to the name at index 0,
    // AREA2.
    void storeValue(const AcDbObjectId& id, const wchar_t* value) {
        AcDbObjectPointer<QuorvelSpaceBase> r(id, AcDb::kForWrite);
        CStringArray names, values;
        names.Add(L"AREA2");
        values.Add(value);
        r->setCStringArrayMember(QuorvelSpaceBase::kFmNames, names);
        r->setCStringArrayMember(QuorvelSpaceBase::kFmValues, values);
    }
    // Looks only at index 0, which is enough because storeValue writes a single field; a space
    // without values gives an empty string.
    CString valueOf(const AcDbObjectId& id) {
        AcDbObjectPointer<QuorvelSpaceBase> r(id, AcDb::kForRead);
        CStringArray values;
        r->getCStringArrayMember(QuorvelSpaceBase::kFmValues, values);
        return values.GetSize() > 0 ? values[0] : CString();
    }

    PageUi ui;
    std::unique_ptr<AcDbDatabase> db;
    fs::path native;
};

TEST_F(FmPage, AFieldAddedAndNamedIsWrittenToStandardCsv) {
    COptionsProperty sheet(nullptr);
    // The name is typed as "area2" but expected in the file as AREA2, so the page must use the
    // same renaming rule as the definitions list.
    script(L"@dialog sheet page \"FM-Data\"\n@dialog sheet click 1084\n@dialog sheet label 1156 0 \"area2\"\n"
           L"@dialog sheet ok\n");
    sheet.DoModal();
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    // "Standard.csv" is the file the cache read the list "STANDARD" from, whatever its letter case.
    const std::string written = readAll(win::paths::toNative(L"C:\\FmPage\\Standard.csv").value_or(""));
    // The line break in front and the semicolon behind demand the whole name at the start of a
    // line; AREA20 would not match.
    EXPECT_NE(written.find("\nAREA2;"), std::string::npos) << written;
}

TEST_F(FmPage, AValueTypedForTwoSpacesGoesToBoth) {
    ui.mode = 14;
    // Written before the sheet opens, with the same field name that storeValue uses. The temporary
    // stream closes at the end of the statement, so the file is complete by then.
    std::ofstream(native / "STANDARD.csv", std::ios::binary) << "# fields\r\nAREA2;Area;;2;3;;;;0;;;;;-1;1;\r\n";
    ui.spaces.append(room());
    ui.spaces.append(room());
    storeValue(ui.spaces[0], L"Pine");
    storeValue(ui.spaces[1], L"Beech");
    COptionsProperty sheet(nullptr);
    script(L"@dialog sheet page \"FM-Data\"\n@probe\n@dialog sheet cell 1155 0 1 click\n@dialog sheet type 0 \"Oak\"\n"
           L"@dialog sheet key Enter\n@probe\n@dialog sheet ok\n");
    std::vector<CString> shown;
    // Runs at each @probe line: shown[0] is the cell before typing, shown[1] the cell after Enter.
    ProbeEvents look{[&] { shown.push_back(sheet.m_pageFmExtension.m_valueList.GetItemText(0, 1)); }};
    sheet.DoModal();
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    ASSERT_EQ(shown.size(), 2u);
    // Pine and Beech differ, so the cell shows neither; the text begins with a blank.
    EXPECT_STREQ(shown[0].GetString(), L" varies");
    EXPECT_STREQ(shown[1].GetString(), L"Oak");
    EXPECT_STREQ(valueOf(ui.spaces[0]).GetString(), L"Oak");
    EXPECT_STREQ(valueOf(ui.spaces[1]).GetString(), L"Oak");
}

}  // namespace
