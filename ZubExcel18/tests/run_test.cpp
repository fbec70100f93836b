#include <gtest/gtest.h>

#include <fstream>

#include "ZubExcelRun.h"
#include "ZubMetaFile.h"
#include "run_fixture.h"
#include "win/text.h"
#include "xl/Workbook.h"
#include "arch_fixtures.h"

namespace {

// The library is loaded (and so started by its entry) before any test uses it, and unloaded
// after the last, as the host does: its entry then also ends it.
class LoadedLibrary : public ::testing::Environment {
public:
    void SetUp() override {
        // The folder is set before the load, which names the library without a path.
        win::setModuleFolder(arch::testing::moduleFolder().string());
        // This load is held until the last test has ended, so the load and free of each
        // ExcelRunTest only change the count and the library's static state lives on between
        // tests.
        module_ = LoadLibraryW(L"ZubExcel18.dll");
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }

private:
    HMODULE module_ = nullptr;
};
// The variable exists to make the call happen during static initialization, before the tests
// start. The framework takes over the environment and deletes it.
const auto* const loaded = ::testing::AddGlobalTestEnvironment(new LoadedLibrary);

std::shared_ptr<xl::Workbook> onlyWorkbook() {
    auto all = xl::workbooks();
    // Null stands for no workbook as well as for several, so asserting the result also checks the
    // count.
    return all.size() == 1 ? all[0] : nullptr;
}

const xl::Cell* cellOf(const xl::Workbook& book, const wchar_t* name) {
    // Looks on the active sheet only. The name must be a readable cell, since value() throws
    // otherwise; a cell that the sheet does not hold gives null. The pointer leads into the book,
    // which must outlive it.
    return book.sheets()[size_t(book.activeSheet())].cell(xl::parseCell(name).value());
}

std::wstring textOf(const xl::Workbook& book, const wchar_t* name) {
    const xl::Cell* c = cellOf(book, name);
    // The marker tells a cell that does not exist from one that holds neither text nor number,
    // which gives an empty string.
    if (!c) return L"(none)";
    if (auto* s = std::get_if<std::wstring>(&c->value)) return *s;
    // Numbers come out with six decimals, 1.1 as 1.100000, so expected values must be made with
    // to_wstring too.
    if (auto* n = std::get_if<double>(&c->value)) return std::to_wstring(*n);
    return L"";
}

TEST_F(ExcelRunTest, ChoosesTheVersionPathFromTheRegistrations) {
    struct Case {
        const char* what;
        bool ten, nine, eight;
        bool toNine;  // SetToExcel9 after construction
        int result;
        int instance;  // 10, 9 or 0: where the workbook lands
    };
    const Case cases[] = {
        {"both", true, true, false, false, 1, 10},
        {".9 only", false, true, false, false, 1, 9},
        {"version 8 only", false, false, true, false, 0, 0},
        {"both, the caller chooses 9", true, true, false, true, 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own registry and drive, so no registration of one case is seen by the
        // next. start is not used because it can only register both versions or none.
        ZubRegTestFolder reg;
        std::filesystem::create_directories(reg.driveC() / "Program Files/Microsoft Office/OFFICE");
        // Gives the server path that registerOnly writes a file to point to.
        std::ofstream(reg.driveC() / "Program Files/Microsoft Office/OFFICE/EXCEL.EXE") << "x";
        xl::registerServer();
        if (c.ten) registerOnly(L"", xl::CLSID_Application);
        if (c.nine) registerOnly(L".9", xl::CLSID_Application9);
        // Version 8 is registered under the class id of version 9, so the result 0 shows that the
        // ProgID decides and not the class behind it.
        if (c.eight) registerOnly(L".8", xl::CLSID_Application9);
        {
            // The run ends with this block, so an instance found below has outlived it.
            ZubCExcelRun run;
            // With both registered the run would use version 10; this call overrides the choice.
            if (c.toNine) run.SetToExcel9();
            run.SetTableName(L"Rooms");
            EXPECT_EQ(run.AddValue(L"A1", L"Room", eZubExcelValue), 1);
            EXPECT_EQ(run.RunExcel(1), c.result);
            EXPECT_EQ(run.RunExcel(1), c.result);  // every run
        }
        // The false asks for an existing instance without starting one.
        EXPECT_EQ(xl::instance(xl::CLSID_Application, false) != nullptr, c.instance == 10);
        EXPECT_EQ(xl::instance(xl::CLSID_Application9, false) != nullptr, c.instance == 9);
        // Drops the instances as well; the second case expects no version 10 instance although the
        // first has started one.
        xl::revokeServer();
    }
}

TEST(ExcelRunNames, DefaultExtensionsAndTemplates) {
    struct Case {
        const wchar_t* name;
        const wchar_t* completed;
    };
    // Only a dot after the last backslash counts as an extension: C:\a.b\plan gets one although
    // its folder has a dot. Another extension is kept, and an empty name stays empty.
    for (const Case& c : {Case{L"plan", L"plan.xls"}, {L"plan.xls", L"plan.xls"}, {L"plan.dwg", L"plan.dwg"},
                          {L"C:\\a.b\\plan", L"C:\\a.b\\plan.xls"}, {L"", L""}}) {
        CString name = c.name;
        ZubCExcelRun::AppendDefaultExtension(name, L"xls");
        EXPECT_STREQ(name, c.completed);
    }
    ZubRegTestFolder reg;
    std::ofstream(reg.driveC() / "Spaces.xlt") << "x";
    ZubCExcelRun run;
    run.SetTemplateName(L"C:\\Spaces");
    // The template name is completed first and then looked up on the drive; a file that does not
    // exist leaves the name empty.
    EXPECT_STREQ(run.GetTemplateName(), L"C:\\Spaces.xlt");
    run.SetTemplateName(L"C:\\Missing");
    EXPECT_STREQ(run.GetTemplateName(), L"");
    run.SetProgressText(L"busy");
    // Null leaves the earlier text in place.
    run.SetProgressText(nullptr);
    EXPECT_STREQ(run.GetProgressText(), L"busy");
    // Twenty characters are one more than an element's name can have, so nothing is added.
    EXPECT_EQ(run.AddValue(L"ABCDEFGHIJKLMNOPQRST", L"x", eZubExcelValue), 0);
    EXPECT_EQ(run.AddValue(L"B5", L"Null", eZubExcelPicture), 0);  // pictures need their own class
    EXPECT_EQ(run.AddValue(L"B5", L"", eZubExcelValue), 1);
    // The order is column, then row: this is B6.
    run.SetStartCell(2, 6);
    int column = 0, row = 0;
    run.GetStartCell(column, row);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 6);
}

TEST_F(ExcelRunTest, StartUpExportsByOrdinal) {
    start(false);  // nothing registered
    EXPECT_EQ(ZubCMetaFile::IsOffice95Alone(), 1);
    auto setNoAcadApp = reinterpret_cast<int (*)(int)>(GetProcAddress(module_, MAKEINTRESOURCEA(104)));
    ASSERT_NE(setNoAcadApp, nullptr);
    // The function returns the previous setting, so the first call gives 0. The second gives the 1
    // just set and restores 0.
    EXPECT_EQ(setNoAcadApp(1), 0);
    EXPECT_EQ(setNoAcadApp(0), 1);
    for (WORD ordinal : {102, 103, 105, 106}) EXPECT_NE(GetProcAddress(module_, MAKEINTRESOURCEA(ordinal)), nullptr);
    // The flag is static and the library stays loaded, so the 1 found above has to be cleared for
    // the later tests.
    ZubCMetaFile::m_bOffice95Alone = 0;
}

TEST_F(ExcelRunTest, FillsANewWorkbookWithoutTemplate) {
    start();
    {
        ZubCExcelRun run;
        // A missing template does not stop the run; it starts from a plain new workbook.
        run.SetTemplateName(L"C:\\missing.xlt");
        run.AddValue(L"A1", L"Room", eZubExcelValue);
        EXPECT_EQ(run.RunExcel(1), 0);  // no sheet name: nothing starts
        EXPECT_EQ(xl::instance(xl::CLSID_Application, false), nullptr);
        // The failed run has kept its elements, so only the name is needed and A1 is still written
        // below.
        run.SetTableName(L"Rooms");
        run.AddValue(L"B2", L"1.10", eZubExcelValue);
        // The semicolon between the arguments reaches the workbook as a comma.
        run.AddValue(L"B3", L"=SUM(B2;B2)", eZubExcelFormula);
        run.AddValue(L"5:9", L"", eZubExcelGroup);
        auto* font = new ZubCExcelStElementFont(L"A1");
        font->SetSize(12);
        font->SetFonType(eZubExcelFontBold);
        run.AddValue(font);
        run.SetToOptWidth(L"A:B");
        EXPECT_EQ(run.RunExcel(1), 1);
    }
    auto book = onlyWorkbook();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->name(), L"Book1");
    ASSERT_EQ(book->sheets().size(), 1u);
    EXPECT_EQ(book->sheets()[0].name(), L"Rooms");
    EXPECT_EQ(textOf(*book, L"B2"), std::to_wstring(1.1));
    EXPECT_EQ(cellOf(*book, L"B3")->formula, L"=SUM(B2,B2)");
    EXPECT_EQ(book->sheets()[0].rowLevel(7), 1);
    EXPECT_TRUE(cellOf(*book, L"A1")->style.bold);
    EXPECT_EQ(cellOf(*book, L"A1")->style.fontSize, 12);
    EXPECT_NE(book->sheets()[0].columnWidth(1), xl::kDefaultColumnWidth);  // fitted
    // The run leaves saving to the user.
    EXPECT_FALSE(book->saved());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ExcelRunTest, ARejectedFormulaEndsTheWalkWithOneMessage) {
    start();
    {
        ZubCExcelRun run;
        run.SetTableName(L"Rooms");
        run.AddValue(L"A1", L"first", eZubExcelValue);
        // The missing closing bracket makes the program refuse the formula. Elements are written
        // in the order they were added, so A1 is already in place and A2 is never reached.
        run.AddValue(L"B4", L"=SUM(B2:B3", eZubExcelFormula);
        run.AddValue(L"A2", L"after", eZubExcelValue);
        run.SetToOptWidth(L"A:A");
        EXPECT_EQ(run.RunExcel(1), 0);  // the table is not written whole
    }
    auto book = onlyWorkbook();
    ASSERT_TRUE(book);
    EXPECT_EQ(textOf(*book, L"A1"), L"first");
    EXPECT_EQ(textOf(*book, L"A2"), L"(none)");
    EXPECT_NE(book->sheets()[0].columnWidth(1), xl::kDefaultColumnWidth);  // still fitted
    EXPECT_FALSE(book->saved());
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this tests the prefix.
    EXPECT_EQ(shown[0].rfind(L"MS Excel: ", 0), 0u);
    EXPECT_NE(shown[0].find(L"=SUM(B2:B3"), std::wstring::npos);
}

TEST_F(ExcelRunTest, AnOpenedWorkbookIsFilledFromItsSelectedCell) {
    start();
    struct Case {
        int startColumn, startRow;
        const wchar_t* selected;
        const wchar_t* element;
        const wchar_t* lands;
    };
    // Elements move by the distance from the start cell, A1 unless set, to the selected cell. From
    // A1 to D10 that is 3 columns and 9 rows, so B2 lands on E11. With the start cell B6 the
    // element B6 lands on D10 itself.
    const Case cases[] = {
        {-1, -1, L"D10", L"A1", L"D10"},
        {-1, -1, L"D10", L"B2", L"E11"},
        {2, 6, L"D10", L"B6", L"D10"},
        {-1, -1, L"A1", L"B2", L"B2"},
    };
    for (const Case& c : cases) {
        xl::Instance* app = xl::userInstance(true);
        // A new workbook in each round becomes the active one, so the values of earlier cases
        // cannot satisfy the check. An empty optional means that the call succeeded.
        ASSERT_EQ(xl::newWorkbook(*app), std::nullopt);
        ASSERT_EQ(xl::selectCell(*app, c.selected), std::nullopt);
        ZubCExcelRun run;
        run.SetTableName(L"ignored");
        run.AddValue(c.element, L"here", eZubExcelValue);
        run.SetToStartFromSelectedCell(1);
        if (c.startColumn > 0) run.SetStartCell(c.startColumn, c.startRow);
        EXPECT_EQ(run.RunExcelFileOpenied(), 1);
        auto book = xl::activeWorkbook(*app);
        EXPECT_EQ(textOf(*book, c.lands), L"here") << c.element << " to " << c.lands;
        EXPECT_EQ(book->sheets()[0].name(), L"Sheet1");  // the sheet keeps its name
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ExcelRunTest, NoRunningProgramForTheOpenedWorkbookRun) {
    start();
    ZubCExcelRun run;
    run.SetTableName(L"Rooms");
    run.AddValue(L"A1", L"x", eZubExcelValue);
    // This run does not start the program itself; without a running one it fails with a message.
    EXPECT_EQ(run.RunExcelFileOpenied(), 0);
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(L"MS Excel: ", 0), 0u);
    // A running program is reused by a new-workbook run.
    xl::Instance* app = xl::userInstance(true);
    xl::newWorkbook(*app);
    EXPECT_EQ(run.RunExcel(1), 1);
    // One workbook is the user's and the other comes from the run, which can still be used after
    // its failure.
    EXPECT_EQ(xl::workbooks().size(), 2u);
}

// Which edges of a cell carry a line: "L", "T", "B", "R" with "=" for double and "-" for single.
std::wstring edgesOf(const xl::Workbook& book, const wchar_t* name) {
    const xl::Cell* c = cellOf(book, name);
    // A missing cell looks like one without lines, so an empty expectation accepts both.
    if (!c) return L"";
    std::wstring out;
    auto add = [&](const xl::BorderEdge& e, wchar_t side) {
        if (e.lineStyle == xl::kLineNone) return;
        out += side;
        out += e.lineStyle == xl::kLineDouble ? L'=' : L'-';
    };
    // The order left, top, bottom, right is fixed, and the expected strings must follow it.
    add(c->style.left, L'L');
    add(c->style.top, L'T');
    add(c->style.bottom, L'B');
    add(c->style.right, L'R');
    return out;
}

TEST_F(ExcelRunTest, StylesAndBordersReadBack) {
    start();
    struct Probe {
        const wchar_t* cell;
        const wchar_t* edges;
    };
    struct Case {
        const char* what;
        const wchar_t* name;
        int outsides, edges, lineType;
        std::vector<Probe> probes;
    };
    // The columns after the range are outsides, edges and lineType. With outsides 1 only the rim
    // of the range gets lines, on the sides in edges: 15 is all four and 2 the left. With outsides
    // 0 each probed cell has all four sides although edges is 1. Line type 1 reads back as double
    // and 0 as single.
    const Case cases[] = {
        {"outline", L"B2:D5", 1, 15, 1, {{L"B2", L"L=T="}, {L"C2", L"T="}, {L"C3", L""}, {L"D5", L"B=R="}, {L"B5", L"L=B="}}},
        {"corners swapped", L"D5:B2", 1, 15, 1, {{L"B2", L"L=T="}, {L"C3", L""}, {L"D5", L"B=R="}}},
        {"bottom on every cell", L"B2:D5", 0, 1, 0, {{L"B2", L"L-T-B-R-"}, {L"C3", L"L-T-B-R-"}}},
        {"single cell", L"C3", 1, 15, 0, {{L"C3", L"L-T-B-R-"}}},
        {"left edge only", L"B9:B12", 1, 2, 0, {{L"B9", L"L-"}, {L"B12", L"L-"}, {L"B13", L""}}},
        {"past column Z", L"AA5:AB6", 1, 15, 0, {{L"AA5", L"L-T-"}, {L"AB6", L"B-R-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            ZubCExcelRun run;
            run.SetTableName(L"Rooms");
            auto* border = new ZubCExcelStElementBorder(c.name, L"Null", c.outsides, eZubExcelStBrdDirects(c.edges));
            border->SetLineType(eZubExcelStBrdLineTypes(c.lineType));
            COLORREF red = 0x0000FF;
            border->SetColor(red);
            run.AddValue(border);
            EXPECT_EQ(run.RunExcel(1), 1);
        }
        // The workbooks of earlier cases stay open, so the newest is the last in the list.
        auto all = xl::workbooks();
        for (const Probe& p : c.probes) EXPECT_EQ(edgesOf(*all.back(), p.cell), p.edges) << win::toUtf8(p.cell);
    }
    {
        ZubCExcelRun run;
        run.SetTableName(L"Rooms");
        run.AddValue(L"C3", L"text", eZubExcelValue);
        COLORREF green = 0x00FF00;
        run.AddValue(new ZubCExcelStElementFont(L"C3", green));  // size 0: unchanged
        auto* both = new ZubCExcelStElementFont(L"D3");
        // The value 3 sets bold and italic together.
        both->SetFonType(eZubExcelStFontTypes(3));
        run.AddValue(both);
        run.AddValue(new ZubCExcelStElementInterior(L"E3"));
        EXPECT_EQ(run.RunExcel(1), 1);
    }
    auto book = xl::workbooks().back();
    EXPECT_EQ(cellOf(*book, L"C3")->style.fontSize, 11);
    EXPECT_EQ(cellOf(*book, L"C3")->style.fontColour, 0x00FF00u);
    EXPECT_TRUE(cellOf(*book, L"D3")->style.bold && cellOf(*book, L"D3")->style.italic);
    EXPECT_TRUE(cellOf(*book, L"E3")->style.filled);
    // An interior made without a colour uses its default; a COLORREF holds blue in the high byte,
    // so this is pure blue.
    EXPECT_EQ(cellOf(*book, L"E3")->style.fillColour, 0xFF0000u);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
