// The main job on generated floor plans of 100, 1,000 and 10,000 rooms (walls 0.24 on a grid
// whose column widths and row heights are uniform in 2.5 to 6.0), in one process as the host runs
// it: the host's product start, a new drawing, Kavrax loaded through the dynamic linker, the
// room stamp blocks defined, the walls drawn, the view on the whole plan; then, each timed once:
//   rooms     ArchRoomByPoint with a picked point in every room (the room finder, a room per pick
//             and the update engine after each, as the command runs them);
//   update    the update engine over every room for every reason;
//   room book the evaluation of every room into the spreadsheet, saved as .xlsx.
// It reports the time per room of each step and of the three together, checks that every cell
// became a room and a workbook was written, and compares the room finder on the plan's walls
// (the call the command makes, the best of a few runs) with the reference, the polygonize of a
// general-purpose geometry library on the walls' faces, measured in the same run.
// Plans of up to 1,000 rooms are run three times, each step's best time kept.
// Aim: the time per room at 10,000 rooms within 1.5 times that at 100 rooms.
// Sizes may be given as arguments (rooms, rounded to a grid), e.g. "mainroad_bench 1000".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbViewportTable.h"
#include "AecApp.h"
#include "AecDbWall.h"
#include "AecHostCommands.h"
#include "FindRooms.h"
#include "MakeExlProtEntry.h"
#include "QuorvelSpacePrefs.h"
#include "ZubReg.h"
#include "ZubSpacesApp.h"
#include "ZubUpdateReasons.h"
#include "aced/command_exec.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "acrx/linker.h"
#include "arch_bench.h"
#include "arch_fixtures.h"
#include "arch_grid_plan.h"
#include "arch_module_sandbox.h"
#include "arch_polygonize_reference.h"
#include "roombook_drawing.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"
#include "xl/Application.h"

namespace {

namespace fs = std::filesystem;
using arch::testing::GridPlan;
using arch::testing::PlanLine;

constexpr double kWall = 0.24;

double secondsOf(const std::function<void()>& run) { return arch::testing::bestSeconds(run, [] {}, 1); }

// The walls of the plan, one per grid edge; their ids.
AcDbObjectIdArray drawWalls(AcDbDatabase* db, const GridPlan& g) {
    AcDbObjectIdArray ids;
    for (const PlanLine& l : arch::testing::gridEdges(g)) {
        AcDbObjectId id;
        if (aecAddWall(db, AcGePoint3d(l.x0, l.y0, 0), AcGePoint3d(l.x1, l.y1, 0), kWall, 2.5, AecDbWall::kCenter,
                       id) == Acad::eOk)
            ids.append(id);
    }
    return ids;
}

// The room stamp blocks, as a drawing prepared for rooms holds them: "Space1_Centered" with the
// name, number and the two area texts, "Number" with the number alone.
void defineStampBlocks(AcDbDatabase* db) {
    struct Block {
        const wchar_t* name;
        std::vector<std::pair<const wchar_t*, double>> tags;  // tag and its height above the origin
    };
    const Block blocks[] = {{L"Space1_Centered", {{L"ZIMMER", 1.5}, {L"NUMMER", 0.0}, {L"M2", -1.5}, {L"M1", -3.0}}},
                            {L"Number", {{L"NUMMER", 0.0}}}};
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return;
    for (const Block& b : blocks) {
        auto* record = new AcDbBlockTableRecord();
        record->setName(b.name);
        for (const auto& [tag, y] : b.tags) {
            auto* definition = new AcDbAttributeDefinition();
            definition->setPosition(AcGePoint3d(-2.0, y, 0.0));
            definition->setHeight(1.0);
            definition->setTextString(L"-");
            definition->setTag(tag);
            record->appendAcDbEntity(definition);
            definition->close();
        }
        if (table->add(record) != Acad::eOk) {
            delete record;
            continue;
        }
        record->close();
    }
    table->close();
}

// The active view on the whole plan.
void viewWholePlan(AcDbDatabase* db, const GridPlan& g) {
    AcDbViewportTable* table = nullptr;
    if (db->getViewportTable(table, AcDb::kForRead) != Acad::eOk) return;
    AcDbViewportTableRecord* active = nullptr;
    if (table->getAt(L"*Active", active, AcDb::kForWrite) == Acad::eOk) {
        active->setCenterPoint(AcGePoint2d(g.xs.back() / 2, g.ys.back() / 2));
        active->setHeight(std::max(g.xs.back(), g.ys.back()) + 2.0);
        active->close();
    }
    table->close();
}

// The room finder as the command calls it, on every wall of the plan; the best of three runs.
double finderSeconds(AcDbDatabase* db, const AcDbObjectIdArray& walls, int& rooms) {
    AcArray<AcDbObjectId> wallIds, none;
    for (int i = 0; i < walls.length(); ++i) wallIds.append(walls[i]);
    return arch::testing::bestSeconds([&] {
        CRoomObArray found;
        getRoomsArrayEx(wallIds, none, &found, QuorvelSpacePrefs::getdTolFindRooms(db), false,
                        QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kShowOpenPolylines, db),
                        QuorvelSpacePrefs::getDoubleMember(static_cast<QuorvelSpacePrefs::eDoubleMember>(8), db));
        rooms = found.getRoomFinishedCount();
    });
}

struct Figures {
    int rooms = 0;
    double finder = 0, reference = 0, byPoint = 0, update = 0, book = 0;
    double perRoom() const { return rooms > 0 ? (byPoint + update + book) / rooms : 0.0; }
};

bool runPlan(int columns, int rows, const fs::path& out, Figures& f) {
    const GridPlan g = arch::testing::makeGridPlan(columns, rows, 4242u + static_cast<unsigned>(columns * rows));
    AcApDocument* doc = nullptr;
    if (aced::documents::newDrawing(doc) != Acad::eOk) {
        std::printf("no new drawing\n");
        return false;
    }
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    defineStampBlocks(db);
    const AcDbObjectIdArray walls = drawWalls(db, g);
    viewWholePlan(db, g);
    CZubAecSpacesApp::initStandardDictEntries(db);

    int found = 0;
    f.finder = finderSeconds(db, walls, found);
    f.reference = arch::testing::polygonizeReference(arch::testing::wallFaces(g, kWall)).seconds;

    win::ui::inputQueue().clear();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            wchar_t point[64];
            std::swprintf(point, 64, L"%.4f,%.4f", (g.xs[c] + g.xs[c + 1]) / 2, (g.ys[r] + g.ys[r + 1]) / 2);
            win::ui::inputQueue().pushToken(point);
        }
    win::ui::inputQueue().pushToken(L"");
    aced::CommandResult result;
    f.byPoint = secondsOf([&] { result = aced::runTypedCommand(L"ArchRoomByPoint"); });
    win::ui::clearTranscript();
    aced::output::clearCaptured();
    AcDbObjectIdArray rooms = QuorvelSpacePrefs::getIdArrayRoom(db);
    f.rooms = rooms.length();
    if (result.status != aced::CommandResult::Status::Ended || f.rooms != columns * rows || found != f.rooms) {
        std::printf("wrong result: %d rooms made, %d found by the finder (want %d)\n", f.rooms, found, columns * rows);
        return false;
    }
    f.update = secondsOf([&] { GetAppFromDbx().updateAllRooms(zubreason::kEveryReason, db); });

    std::vector<std::wstring> errors;
    std::vector<fs::path> books;
    f.book = secondsOf([&] {
        ExcelAuswertung(rooms, 0);
        books = xl::saveUnsavedWorkbooks(out, errors);
    });
    if (books.empty() || !errors.empty()) {
        std::printf("no workbook was written\n");
        return false;
    }
    for (const fs::path& book : books) fs::remove(book);
    acDocManager->closeDocument(doc);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {100, 1000, 10000};

    aced::output::setEcho(false);  // the prompts of 10,000 picks
    static const arch::testing::TempFolder folder{"mainroad-bench"};
    arch::testing::pointPlatformAtTestFolder(folder.path());
    fs::create_directories(folder.path() / "c" / "Temp");
    const fs::path out = folder.path() / "out";
    fs::create_directories(out);
    if (!roombook::writeTemplate(folder.path() / "c" / "Comprehensible Areas List.xlt")) return 1;
    SetPlavex14VarToUser(L"PLVXTEMP", L"C:\\Temp");
    xl::registerServer();
    xl::registerInstallation(L"C:\\Program Files\\Microsoft Office\\OFFICE\\EXCEL.EXE");
    aecStartProduct();
    AcApDocument* first = nullptr;
    if (aced::documents::newDrawing(first) != Acad::eOk ||
        !acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false) || !acrxDynamicLinker->loadModule(L"Kavrax.arx", false)) {
        std::printf("Kavrax could not be loaded\n");
        return 1;
    }
    AecAppDbx::find(L"Kavrax")->profile()->setString(L"ExcelTemplate", L"Template_1",
                                                     L"C:\\Comprehensible Areas List.xlt");

    std::printf("%7s %10s %12s | %9s %9s %9s %9s  (ms per room)\n", "rooms", "finder s", "reference s", "by point",
                "update", "room book", "together");
    double firstPerRoom = 0.0, lastPerRoom = 0.0;
    for (const int size : sizes) {
        // A grid near `size` rooms, about as wide as high.
        int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(size))));
        while (size % columns != 0 && columns > 1) --columns;
        const int rows = std::max(1, size / columns);
        // The smaller plans are run a few times, each step's best time kept: they take a moment,
        // and the largest plan is compared with them.
        Figures f;
        for (int run = 0; run < (size <= 1000 ? 3 : 1); ++run) {
            Figures once;
            if (!runPlan(columns, rows, out, once)) return 1;
            if (run == 0) f = once;
            f.byPoint = std::min(f.byPoint, once.byPoint);
            f.update = std::min(f.update, once.update);
            f.book = std::min(f.book, once.book);
        }
        const auto ms = [&](double seconds) { return 1000.0 * seconds / f.rooms; };
        std::printf("%7d %10.3f %12.3f | %9.3f %9.3f %9.3f %9.3f\n", f.rooms, f.finder, f.reference, ms(f.byPoint),
                    ms(f.update), ms(f.book), 1000.0 * f.perRoom());
        if (firstPerRoom == 0.0) firstPerRoom = f.perRoom();
        lastPerRoom = f.perRoom();
    }
    if (sizes.size() > 1)
        std::printf("per room, largest against smallest plan: x %.2f (aim: at most x 1.5)\n",
                    firstPerRoom > 0.0 ? lastPerRoom / firstPerRoom : 0.0);
    acrx::endSession([] { aced::documents::closeAll(false); });
    return 0;
}
