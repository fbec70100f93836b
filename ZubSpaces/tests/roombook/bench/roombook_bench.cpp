// The room book of 10,000 rooms to an .xlsx file: the evaluation of the rooms (collection,
// output through automation into the spreadsheet stand-in, and saving the workbook) against
// libxlsxwriter alone writing the same cells with the same fonts. Aim: within 1.3 times. The
// rooms are plain (no sketches, no traceable sections); each time is the best of a few runs.
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AecApp.h"
#include "MakeExlProt.h"
#include "MakeExlProtEntry.h"
#include "QuorvelSpacePrefs.h"
#include "ZubReg.h"
#include "ZubSpacesApp.h"
#include "arch_bench.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "roombook_drawing.h"
#include "rxdlinker.h"
#include "win/text.h"
#include "xl/Application.h"
#include "xl/Xlsx.h"

namespace {

namespace fs = std::filesystem;

// The rooms stand 100 to a row, so this count gives a square plan of 100 by 100. The count in the
// printed result is that of the ids the preferences return, not this constant.
constexpr int kRooms = 10000;
// Side of a square room in drawing units. Rooms stand kSide + 1 apart, so neighbours keep a gap of
// 1 and share no border.
constexpr double kSide = 4.0;

// The same cells written by libxlsxwriter alone: values typed as the stand-in typed them, a
// format per distinct font.
void writeStraight(const xl::Worksheet& sheet, const std::string& file) {
    lxw_workbook* book = workbook_new(file.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Area calculation");
    std::map<std::pair<double, int>, lxw_format*> formats;
    for (const auto& [at, cell] : sheet.cells()) {
        const int key = (cell.style.bold ? 1 : 0) | (cell.style.italic ? 2 : 0);
        // A font not met before gets a null entry from the map, which the reference then fills.
        // The key packs the style into bits: bold 1, italic 2, both 3.
        lxw_format*& format = formats[{cell.style.fontSize, key}];
        if (format == nullptr) {
            format = workbook_add_format(book);
            format_set_font_size(format, cell.style.fontSize);
            if (cell.style.bold) format_set_bold(format);
            if (cell.style.italic) format_set_italic(format);
        }
        // The sheet counts rows and columns from 1, libxlsxwriter from 0: cell (1, 1) goes to (0,
        // 0).
        const auto row = lxw_row_t(at.first - 1);
        const auto column = lxw_col_t(at.second - 1);
        if (const auto* number = std::get_if<double>(&cell.value)) {
            worksheet_write_number(ws, row, column, *number, format);
        } else if (const auto* text = std::get_if<std::wstring>(&cell.value)) {
            worksheet_write_string(ws, row, column, win::toUtf8(*text).c_str(), format);
        }
    }
    // Closing writes the file and frees the workbook with its sheets and formats, so it belongs to
    // the measured time, and the pointers in the map must not be used after it.
    workbook_close(book);
}

}  // namespace

int main() {
    // Static, so the folder outlives the drawing and the other locals of main.
    static const arch::testing::TempFolder folder{"roombook-bench"};
    arch::testing::pointPlatformAtTestFolder(folder.path());
    fs::create_directories(folder.path() / "c" / "Temp");
    fs::create_directories(folder.path() / "out");
    const fs::path templateFile = folder.path() / "c" / "Comprehensible Areas List.xlt";
    // Written under the folder's c directory, with the name that the profile entry below gives on
    // drive C:.
    if (!roombook::writeTemplate(templateFile)) return 1;
    SetPlavex14VarToUser(L"PLVXTEMP", L"C:\\Temp");
    xl::registerServer();
    xl::registerInstallation(L"C:\\Program Files\\Microsoft Office\\OFFICE\\EXCEL.EXE");
    if (!acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false) || !acrxDynamicLinker->loadModule(L"Kavrax.arx", false)) {
        std::printf("Kavrax could not be loaded\n");
        return 1;
    }
    AecAppDbx::find(L"Kavrax")->profile()->setString(L"ExcelTemplate", L"Template_1",
                                                     L"C:\\Comprehensible Areas List.xlt");

    AcDbDatabase db(true, true);
    // The drawing becomes the working one before preferences and rooms go into it.
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    CZubAecSpacesApp::initStandardDictEntries(&db);
    using P = QuorvelSpacePrefs;
    P::setIntMember(P::kEvaluationKind, 0, &db);
    P::setIntMember(P::kAddSketch, 0, &db);
    P::setIntMember(P::kAddTraceable, 0, &db);
    for (int i = 0; i < kRooms; ++i) {
        // Room i = 205 stands in column 5 of row 2: it covers (25, 10) to (29, 14) and bears the
        // number 206.
        const double x = (i % 100) * (kSide + 1), y = (i / 100) * (kSide + 1);
        roombook::roomOver(&db, x, y, x + kSide, y + kSide, std::to_wstring(i + 1).c_str());
    }
    GetAppFromDbx().updateRooms(&db);
    const AcDbObjectIdArray rooms = P::getIdArrayRoom(&db);

    std::vector<std::wstring> errors;
    const double book = arch::testing::bestSeconds([&] {
        // A copy for each run, so that the evaluation starts from the full list whatever it does
        // to the array.
        AcDbObjectIdArray ids = rooms;
        ExcelAuswertung(ids, 0);
        // Saving is measured too, since the comparison also ends with a written file. The errors
        // of all runs gather in one list, which is checked afterwards.
        xl::saveUnsavedWorkbooks(folder.path() / "out", errors);
    });
    const auto workbooks = xl::workbooks();
    if (workbooks.empty() || !errors.empty()) {
        std::printf("no workbook was written\n");
        return 1;
    }
    const xl::Worksheet& sheet = workbooks.back()->sheets()[size_t(workbooks.back()->activeSheet())];
    const std::string straightFile = (folder.path() / "straight.xlsx").string();
    const double straight = arch::testing::bestSeconds([&] { writeStraight(sheet, straightFile); });
    // The aim is only printed: a ratio above it does not change the exit code.
    std::printf("room book of %d rooms (%zu cells): %.3f s; libxlsxwriter alone: %.3f s; ratio %.2f (aim 1.3)\n",
                rooms.length(), sheet.cells().size(), book, straight, book / straight);

    // Where the time goes: the same evaluation in its three stages, each the best of a few runs.
    double collect = 1e300, print = 1e300;
    // The least time is kept for each stage by itself, so the two figures may come from different
    // runs.
    for (int run = 0; run < 3; ++run) {
        // A new protocol for each run, so rows do not pile up from one run to the next.
        ZUB_CExlProtokoll protocol(0);
        AcDbObjectIdArray hierarchies, chosen = rooms;
        const auto start = std::chrono::steady_clock::now();
        protocol.startProtokollierung(hierarchies, chosen, false);
        const auto collected = std::chrono::steady_clock::now();
        protocol.printToExcel(nullptr);
        const auto printed = std::chrono::steady_clock::now();
        collect = std::min(collect, std::chrono::duration<double>(collected - start).count());
        print = std::min(print, std::chrono::duration<double>(printed - collected).count());
    }
    // The list of workbooks was taken before the stage runs, so this is still the workbook of the
    // whole evaluation, the one the straight copy was made from.
    const auto written = workbooks.back();
    const double save = arch::testing::bestSeconds([&] { xl::writeXlsx(*written, folder.path() / "stage.xlsx"); });
    std::printf("stages: collection %.3f s, output into the workbook %.3f s, saving %.3f s\n", collect, print, save);
    // The drawing is a local object, so the host services must let go of it before main ends and
    // destroys it.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    return 0;
}
