// The area list of the floor-area tree and the about box of the spaces application.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "AecDrawingSetup.h"
#include "CStdioFile.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "ZubAreaList.h"
#include "aced/command_exec.h"
#include "arch_fixtures.h"
#include "afxres_chain.h"
#include "arch_working_drawing.h"
#include "win/paths.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// The list name is the drawing's name cut at its last dot plus "_Area.csv", so "site.v2.dwg" keeps
// its inner dot. A name without an extension gives an empty list name.
TEST(AreaList, FileNameAndRecords) {
    const std::vector<std::pair<std::wstring, std::wstring>> names = {
        {L"C:\\plans\\Floor 1.dwg", L"C:\\plans\\Floor 1_Area.csv"},
        {L"site.v2.dwg", L"site.v2_Area.csv"},
        {L"Floor", L""},
    };
    for (const auto& [drawing, list] : names)
        EXPECT_EQ(std::wstring(areaListFileName(drawing.c_str()).GetString()), list);
    // A record ends in a bare \n here. The file tests below expect \r\n, because CStdioFile opens
    // in text mode and translates line ends as it writes.
    const std::vector<std::tuple<std::wstring, double, std::wstring>> records = {
        {L"Gross Floor Area", 25.0, L"\"Gross Floor Area\";25.00\n"},
        {L"Hall \"A\"", 12.345, L"\"Hall \"\"A\"\"\";12.35\n"},  // inner quotes doubled
        {L"", 0.0, L"\"\";0.00\n"},
    };
    for (const auto& [name, area, record] : records)
        EXPECT_EQ(std::wstring(areaListRecord(name.c_str(), area).GetString()), record);
}

class AreaListDrawing : public arch::testing::WorkingDrawing {
protected:
    // The base class goes first, since the content below is added to the drawing it provides.
    void SetUp() override {
        WorkingDrawing::SetUp();
        aecEnsureStandardContent(db.get());
        aecEnsureZoneContent(db.get());
    }
    // The zone is made without a parent and stays a root until attach() puts it under another. The
    // map is case-sensitive, so "Gross Floor Area" and "gross floor area" are two entries; a
    // repeated name would replace the first id.
    AcDbObjectId zone(const std::wstring& name) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddZone(db.get(), name.c_str(), AcDbObjectId::kNull, AcGePoint3d::kOrigin, id), Acad::eOk);
        zones[name] = id;
        return id;
    }
    void attach(const AcDbObjectId& parent, const AcDbObjectId& child) {
        int added = 0;
        EXPECT_EQ(aecAttachToZone(parent, child, added), Acad::eOk);
    }
    // A square space of the side length in `parent`.
    void space(const AcDbObjectId& parent, double side) {
        AcDbObjectId id;
        // The squares start at the origin and may overlap, as the list works from the area alone.
        // A side of 4000 gives 16,000,000 square units, which the factor 0.000001 turns into
        // 16.00.
        const std::vector<AcGePoint2d> outline = {{0, 0}, {side, 0}, {side, side}, {0, side}};
        // ASSERT_EQ returns from this void helper on failure, so no null id reaches attach().
        ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing(outline)), L"S", 2.5, false, id), Acad::eOk);
        attach(parent, id);
    }
    void setUnit(int code) {
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        setup->setLengthUnit(code);
        setup->close();
    }
    // The list written for the roots, as the bytes of the file.
    std::string written(std::initializer_list<std::wstring> roots, double factor) {
        AcDbObjectIdArray ids;
        // at() throws for a name that zone() never made, so a misspelt root fails the test instead
        // of passing a null id to the list.
        for (const std::wstring& name : roots) ids.append(zones.at(name));
        const fs::path path = folder.path() / "Plan_Area.csv";
        CStdioFile file;
        // This has to be EXPECT, because the fatal ASSERT macros need a function returning void
        // and this one returns the bytes.
        EXPECT_TRUE(file.Open(path.wstring().c_str(), CFile::modeCreate | CFile::modeWrite));
        writeAreaList(file, ids, factor);
        file.Close();
        // Binary mode keeps the \r\n pairs as they are on disk, so the comparison covers the line
        // ends too.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    arch::testing::TempFolder folder{"kavrax-area-list"};
    std::map<std::wstring, AcDbObjectId> zones;
};

TEST_F(AreaListDrawing, UnitFactorFollowsTheLengthUnit) {
    // Code 25 scales by 0.000001, as from square millimetres to square metres, and code 24 by
    // 0.0001. Codes 2 and 31 leave the area unscaled.
    const std::vector<std::pair<int, double>> cases = {{2, 1.0}, {24, 0.0001}, {25, 0.000001}, {31, 1.0}};
    for (const auto& [unit, factor] : cases) {
        setUnit(unit);
        // Starting from 0.0 shows that the factor 1.0 is written by the function and not left over
        // from the caller.
        double got = 0.0;
        getAreaUnitFactor(db.get(), got);
        EXPECT_DOUBLE_EQ(got, factor) << unit;
    }
    double got = 0.0;
    // Without a drawing the factor falls back to 1.0, so areas pass through unchanged.
    getAreaUnitFactor(nullptr, got);
    EXPECT_DOUBLE_EQ(got, 1.0);
}

TEST_F(AreaListDrawing, TheGrossFloorAreaTreeInPreOrder) {
    // Gross Floor Area holds NGF (with "Office "A"" and Store) and KGF; Other stands alone.
    const AcDbObjectId gross = zone(L"Gross Floor Area"), net = zone(L"NGF"), office = zone(L"Office \"A\"");
    const AcDbObjectId store = zone(L"Store"), construction = zone(L"KGF");
    zone(L"Other");
    // This second root differs from the first in case alone and has no spaces. If it were picked,
    // the list would show 0.00 instead of the tree.
    zone(L"gross floor area");
    // Siblings are listed in the order they are attached, so NGF with its children comes before
    // KGF. Changing these calls changes the expected text.
    attach(gross, net);
    attach(net, office);
    attach(net, store);
    attach(gross, construction);
    // Spaces hang on the leaf zones and the parents add them up: NGF is 16 + 9 = 25, and Gross
    // Floor Area is 25 + 1 = 26.
    space(office, 4000);   // 16 m² in millimetres
    space(store, 3000);    // 9 m²
    space(construction, 1000);  // 1 m²
    double mm = 0.0;
    setUnit(25);
    getAreaUnitFactor(db.get(), mm);

    const std::string tree =
        "\"Gross Floor Area\";26.00\r\n\"NGF\";25.00\r\n\"Office \"\"A\"\"\";16.00\r\n\"Store\";9.00\r\n"
        "\"KGF\";1.00\r\nEOF\r\n";
    // The arrays behind the initializer_list members live as long as the cases array, because
    // aggregate initialisation extends their lifetime.
    struct Case {
        const char* desc;
        std::initializer_list<std::wstring> roots;
        std::string expected;
    };
    // A single root is taken under any name. Among several, the first one called "Gross Floor
    // Area" in any case wins. If none matches, nothing is written, not even the EOF line. Store
    // counts as a root here simply because its id is passed as one.
    const Case cases[] = {
        {"the only root, whatever its name", {L"Gross Floor Area"}, tree},
        {"the first root of that name in any case", {L"Other", L"Gross Floor Area", L"gross floor area"}, tree},
        {"a lone root of another name", {L"Other"}, "\"Other\";0.00\r\nEOF\r\n"},
        {"two roots of other names", {L"Other", L"Store"}, ""},
        {"no root", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(written(c.roots, mm), c.expected) << c.desc;
}

TEST(AboutCommand, ShowsTheAboutBoxFromTheApplicationsTexts) {
    win::ui::inputQueue().clear();
    win::ui::clearTranscript();
    // The script answers the dialog with resource id 100. The queue must be empty afterwards,
    // which shows that the dialog came up and used the answer.
    win::ui::inputQueue().loadScript(L"@dialog 100 ok\n");
    const HINSTANCE before = AfxGetResourceHandle();
    aced::runTypedCommand(L"Kavrin_About");
    EXPECT_EQ(AfxGetResourceHandle(), before) << "the resources are switched back";
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    EXPECT_TRUE(win::ui::inputQueue().empty());
    std::vector<std::wstring> opened;
    for (const win::ui::UiRecord& r : win::ui::transcript())
        if (r.kind == "open") opened.push_back(r.text);
    EXPECT_EQ(opened, std::vector<std::wstring>{L"About Space Management Module"});
}

// ---- the stamp-block update --------------------------------------------------------------------

class StampBlocks : public AreaListDrawing {
protected:
    void SetUp() override {
        AreaListDrawing::SetUp();
        CZubAecSpacesApp::initStandardDictEntries(db.get());
        // The application object outlives the test, so its folders are saved here and put back in
        // TearDown; otherwise later tests would look for blocks in this test's folder.
        CZubAecSpacesApp& app = GetAppFromDbx();
        savedDir = app.strBlockDir;
        savedLangDir = app.strBlockLangDir;
        app.strBlockDir = L"C:\\StampBlocks";
        app.strBlockLangDir = L"English";
    }
    void TearDown() override {
        CZubAecSpacesApp& app = GetAppFromDbx();
        app.strBlockDir = savedDir;
        app.strBlockLangDir = savedLangDir;
        AreaListDrawing::TearDown();
    }
    // A block drawing of one line at the Windows path.
    static void writeBlock(const std::wstring& path) {
        // The directories are created through the native path, while saveAs below takes the
        // Windows path.
        const auto native = win::paths::toNative(path);
        ASSERT_TRUE(native.has_value());
        fs::create_directories(fs::path(*native).parent_path());
        // The first flag builds a default drawing, so model space exists for the line. The second
        // keeps the database independent of any document.
        AcDbDatabase block(true, true);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, block.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
        space->appendAcDbEntity(line);
        line->close();
        space->close();
        ASSERT_EQ(block.saveAs(path.c_str()), Acad::eOk);
    }
    // A room of the working drawing using the stamp blocks (one per plot scale).
    void room(std::initializer_list<const wchar_t*> blocks) {
        auto* room = new QuorvelSpace();
        ASSERT_EQ(room->Initialisierung(L"ZUB_RAUM"), 1);
        CStringArray names;
        for (const wchar_t* b : blocks) names.Add(b);
        room->setCStringArrayMember(QuorvelSpaceBase::kStampBlocks, names);
        room->close();
    }
    bool hasBlock(const wchar_t* name) {
        AcDbBlockTable* table = nullptr;
        // A block table that cannot be opened counts as not having the block.
        if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
        const bool has = table->has(name);
        table->close();
        return has;
    }
    CString savedDir, savedLangDir;
};

TEST_F(StampBlocks, TheRoomsBlocksComeFromTheLanguageFolder) {
    writeBlock(L"C:\\StampBlocks\\English\\ROOMSTAMP.Dwg");
    writeBlock(L"C:\\StampBlocks\\NOTUSED.Dwg");
    // Both rooms name ROOMSTAMP, and the empty entry stands for a scale without a block. NOTUSED
    // lies outside the language folder and no room names it, so it must not come in.
    room({L"ROOMSTAMP", L""});
    room({L"ROOMSTAMP", L"MISSING"});
    // The update starts from the rooms of the drawing, so this first makes sure that both are
    // found there.
    EXPECT_EQ(QuorvelSpacePrefs::getIdArrayRoom(db.get()).length(), 2);
    aced::runTypedCommand(L"Arch_Space_Blocks_Update");
    EXPECT_TRUE(hasBlock(L"ROOMSTAMP"));
    EXPECT_FALSE(hasBlock(L"MISSING")) << "a block without its file is left alone";
    EXPECT_FALSE(hasBlock(L"NOTUSED"));
    // The updating flag must be back at 0 once the command has ended.
    EXPECT_EQ(GetAppFromDbx().bKavraxUpdating, 0);
}

}  // namespace
