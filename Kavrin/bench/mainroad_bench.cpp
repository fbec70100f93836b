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
#include "AcDbHostApplicationServices.h"
#include "FindRooms.h"
#include "MakeExlProtEntry.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "ZubUpdateReasons.h"
#include "acrx/linker.h"
#include "arch_bench.h"
#include "arch_module_sandbox.h"
#include "arch_polygonize_reference.h"
#include "mainroad_plan.h"

namespace {

namespace fs = std::filesystem;
using arch::testing::GridPlan;
using mainroadbench::drawWalls;
using mainroadbench::kWall;
using mainroadbench::defineStampBlocks;
using mainroadbench::viewWholePlan;

double secondsOf(const std::function<void()>& run) { return arch::testing::bestSeconds(run, [] {}, 1); }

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

    aced::CommandResult result;
    f.byPoint = secondsOf([&] { result = mainroadbench::roomsByPoint(g); });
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

    static const arch::testing::TempFolder folder{"mainroad-bench"};
    if (!mainroadbench::startSession(folder.path())) return 1;
    const fs::path out = folder.path() / "out";
    fs::create_directories(out);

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
