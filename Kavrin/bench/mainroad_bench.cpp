// The main job on generated floor plans of 100, 1,000 and 10,000 rooms (walls 0.24 on a grid
// whose column widths and row heights are uniform in 2.5 to 6.0), in one process as the host runs
// it: the host's product start, a new drawing, Kavrax loaded through the dynamic linker, the
// room stamp blocks defined, the walls drawn; then the commands a user types, each timed once:
//   view      ZOOM E;
//   rooms     ArchRoomByPoint with a picked point in every room (the room finder, a room per pick
//             and the update engine after each, as the command runs them);
//   update    the update engine over every room for every reason;
//   wall      GRIPEDIT of one wall's end in the middle of the plan, with the update of its rooms
//             at the command's end (the best of a few edits);
//   room book SELECTFIRST ALL and Arch_Space_Excel, the workbook saved as .xlsx.
// Before it prints a plan's figures it checks them: every cell became a room, the rooms' net
// areas sum to the cells' inner areas, the wall edit left both as they were, a workbook was
// written. It reports the time per room of each step and of them together, and the peak memory
// of the plan per room. The peer is the same job written with general-purpose libraries (ezdxf,
// shapely's polygonize, openpyxl), run on the plan's wall faces in a new process when
// python3-shapely is there; its rooms and area are checked against ours too.
// Plans of up to 1,000 rooms are run three times, each step's best time kept.
// Aims: per room, the 10,000-room plan within 1.5 times the 1,000-room plan; the whole
// 10,000-room job under a minute; faster than the peer at every size; the wall edit at 10,000
// rooms within 1.2 times that at 100.
// Sizes may be given as arguments (rooms, rounded to a grid), e.g. "mainroad_bench 1000".
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AecApp.h"
#include "AecDbWall.h"
#include "AecHostCommands.h"
#include "QuorvelSpace.h"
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
#include "mainroad_plan.h"
#include "roombook_drawing.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"
#include "xl/Application.h"

namespace {

namespace fs = std::filesystem;
using arch::testing::GridPlan;
using arch::testing::PlanLine;

using mainroadbench::defineStampBlocks;
using mainroadbench::drawWalls;
using mainroadbench::expectedArea;
using mainroadbench::kWall;
using mainroadbench::netAreaOf;
using mainroadbench::pointText;
using mainroadbench::typed;
using mainroadbench::wallEditSeconds;
constexpr int kPeerLimit = 300;

double secondsOf(const std::function<void()>& run) { return arch::testing::bestSeconds(run, [] {}, 1); }

// The plan's wall faces as LINE entities of a DXF file, and the picked points, for the peer.
bool writePeerInput(const GridPlan& g, const fs::path& dxf, const fs::path& picks) {
    std::FILE* out = std::fopen(dxf.c_str(), "w");
    if (out == nullptr) return false;
    std::fprintf(out, "0\nSECTION\n2\nENTITIES\n");
    for (const PlanLine& l : arch::testing::wallFaces(g, kWall))
        std::fprintf(out, "0\nLINE\n8\n0\n10\n%.6f\n20\n%.6f\n30\n0.0\n11\n%.6f\n21\n%.6f\n31\n0.0\n", l.x0, l.y0, l.x1,
                     l.y1);
    std::fprintf(out, "0\nENDSEC\n0\nEOF\n");
    std::fclose(out);
    out = std::fopen(picks.c_str(), "w");
    if (out == nullptr) return false;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.columns(); ++c)
            std::fprintf(out, "%.6f,%.6f\n", (g.xs[c] + g.xs[c + 1]) / 2, (g.ys[r] + g.ys[r + 1]) / 2);
    return std::fclose(out) == 0;
}

// The peer in a new process: its time, or a negative one when it did not run or its rooms or
// area differ from ours.
double peerSeconds(const GridPlan& g, const fs::path& folder, int rooms, double area) {
    std::string python;
    for (const char* candidate : {"python3", "/usr/bin/python3"})
        if (python.empty() &&
            std::system((std::string(candidate) + " -W ignore -c 'import ezdxf, shapely, openpyxl' >/dev/null 2>&1").c_str()) == 0)
            python = candidate;
    if (python.empty()) return -1.0;
    const fs::path dxf = folder / "peer-plan.dxf", picks = folder / "peer-picks.txt", book = folder / "peer.xlsx";
    const fs::path said = folder / "peer-said.txt";
    if (!writePeerInput(g, dxf, picks)) return -1.0;
    // The peer gets at most kPeerLimit seconds: beyond that its figure is the limit, marked ">".
    const fs::path peer = arch::testing::programFolder() / "mainroad_peer.py";  // copied there by the build
    const std::string command = "timeout " + std::to_string(kPeerLimit) + " " + python + " -W ignore '" + peer.string() + "' '" +
                                dxf.string() + "' '" + picks.string() + "' '" + book.string() + "' > '" +
                                said.string() + "'";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) return seconds >= kPeerLimit ? kPeerLimit : -1.0;
    int peerRooms = 0;
    double peerArea = 0.0, inside = 0.0;
    std::FILE* in = std::fopen(said.c_str(), "r");
    const bool read = in != nullptr && std::fscanf(in, "rooms %d area %lf seconds %lf", &peerRooms, &peerArea, &inside) == 3;
    if (in != nullptr) std::fclose(in);
    if (!read || peerRooms != rooms || std::abs(peerArea - area) > 1e-6 * area) {
        std::printf("the peer's result differs: %d rooms, area %.4f (ours %d, %.4f)\n", peerRooms, peerArea, rooms, area);
        return -1.0;
    }
    return seconds;
}

struct Figures {
    int rooms = 0;
    double view = 0, byPoint = 0, update = 0, wall = 0, book = 0;
    double peakBytes = 0;
    double perRoom() const { return rooms > 0 ? (view + byPoint + update + book) / rooms : 0.0; }
};

bool runPlan(int columns, int rows, const fs::path& out, Figures& f) {
    const GridPlan g = arch::testing::makeGridPlan(columns, rows, 4242u + static_cast<unsigned>(columns * rows));
    const double before = arch::testing::memoryBytes();
    arch::testing::resetPeakMemory();
    AcApDocument* doc = nullptr;
    if (aced::documents::newDrawing(doc) != Acad::eOk) {
        std::printf("no new drawing\n");
        return false;
    }
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    defineStampBlocks(db);
    const AcDbObjectIdArray walls = drawWalls(db, g);
    CZubAecSpacesApp::initStandardDictEntries(db);

    bool viewed = false;
    f.view = secondsOf([&] { viewed = typed(L"ZOOM", {L"E"}); });
    std::vector<std::wstring> picks;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) picks.push_back(pointText((g.xs[c] + g.xs[c + 1]) / 2, (g.ys[r] + g.ys[r + 1]) / 2));
    win::ui::inputQueue().clear();
    for (const std::wstring& p : picks) win::ui::inputQueue().pushToken(p);
    win::ui::inputQueue().pushToken(L"");
    aced::CommandResult result;
    f.byPoint = secondsOf([&] { result = aced::runTypedCommand(L"ArchRoomByPoint"); });
    win::ui::clearTranscript();
    aced::output::clearCaptured();
    f.update = secondsOf([&] { GetAppFromDbx().updateAllRooms(zubreason::kEveryReason, db); });

    const double want = expectedArea(g);
    int made = 0;
    const double area = netAreaOf(db, made);
    f.rooms = made;
    if (!viewed || result.status != aced::CommandResult::Status::Ended || made != columns * rows ||
        std::abs(area - want) > 1e-6 * want) {
        std::printf("wrong result: %d rooms of %.4f m2 (want %d of %.4f)\n", made, area, columns * rows, want);
        return false;
    }
    bool edited = false;
    f.wall = wallEditSeconds(walls, columns, rows, edited);
    int after = 0;
    const double areaAfter = netAreaOf(db, after);
    if (!edited || after != made || std::abs(areaAfter - want) > 1e-6 * want) {
        std::printf("the wall edit changed the rooms: %d rooms of %.4f m2\n", after, areaAfter);
        return false;
    }

    std::vector<std::wstring> errors;
    std::vector<fs::path> books;
    bool selected = false, booked = false;
    f.book = secondsOf([&] {
        selected = typed(L"SELECTFIRST", {L"ALL", L""});
        booked = typed(L"Arch_Space_Excel", {});
        books = xl::saveUnsavedWorkbooks(out, errors);
    });
    if (!selected || !booked || books.size() != 1 || !errors.empty() || fs::file_size(books[0]) == 0) {
        std::printf("no workbook was written\n");
        return false;
    }
    for (const fs::path& book : books) fs::remove(book);
    acDocManager->closeDocument(doc);
    f.peakBytes = arch::testing::memoryBytes("VmHWM") - before;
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

    std::printf("%7s | %8s %9s %9s %9s %9s | %9s %8s | %9s %8s | %9s  (ms per room)\n", "rooms", "view", "by point",
                "update", "room book", "together", "whole s", "peak MB", "KB/room", "peer s", "wall edit ms");
    std::fflush(stdout);
    double smallPerRoom = 0.0, lastPerRoom = 0.0, firstWall = 0.0, lastWall = 0.0;
    bool fasterThanPeer = true;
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
            f.view = std::min(f.view, once.view);
            f.byPoint = std::min(f.byPoint, once.byPoint);
            f.update = std::min(f.update, once.update);
            f.wall = std::min(f.wall, once.wall);
            f.book = std::min(f.book, once.book);
        }
        const GridPlan g = arch::testing::makeGridPlan(columns, rows, 4242u + static_cast<unsigned>(columns * rows));
        const double peer = peerSeconds(g, out, f.rooms, expectedArea(g));
        const double whole = f.perRoom() * f.rooms;
        const auto ms = [&](double seconds) { return 1000.0 * seconds / f.rooms; };
        std::printf("%7d | %8.3f %9.3f %9.3f %9.3f %9.3f | %9.2f %8.1f | %9.1f %8s | %9.2f\n", f.rooms, ms(f.view),
                    ms(f.byPoint), ms(f.update), ms(f.book), 1000.0 * f.perRoom(), whole, f.peakBytes / 1e6,
                    f.peakBytes / 1024.0 / f.rooms,
                    peer < 0 ? "-" : peer >= kPeerLimit ? (">" + std::to_string(kPeerLimit)).c_str() : std::to_string(peer).substr(0, 7).c_str(),
                    1000.0 * f.wall);
        std::fflush(stdout);
        if (peer >= 0 && peer <= whole) fasterThanPeer = false;
        if (size <= 1000) smallPerRoom = f.perRoom();
        if (firstWall == 0.0) firstWall = f.wall;
        lastPerRoom = f.perRoom();
        lastWall = f.wall;
    }
    if (sizes.size() > 1) {
        std::printf("per room, largest plan against the 1,000-room plan: x %.2f (aim: at most x 1.5)\n",
                    smallPerRoom > 0.0 ? lastPerRoom / smallPerRoom : 0.0);
        std::printf("wall edit, largest plan against the smallest: x %.2f (aim: at most x 1.2)\n",
                    firstWall > 0.0 ? lastWall / firstWall : 0.0);
    }
    std::printf(fasterThanPeer ? "faster than the peer at every size it ran\n" : "the peer was faster at some size\n");
    acrx::endSession([] { aced::documents::closeAll(false); });
    return 0;
}
