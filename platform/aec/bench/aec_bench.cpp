// Walls and spaces on generated grid plans: rooms of 4 x 3 units, one wall of width 0.24 on every
// cell edge, 40 x 25 (1,000 rooms) and 100 x 100 (10,000 rooms), saved as DXF. Against R, the
// time to open that DXF file, it reports and checks: the outline pieces of all walls (aim <= 2 R),
// a space by a point in every room (aim <= 3 R; the areas sum to 10.3776 per room) and the union
// of all wall footprints into one profile (aim <= 3 R; a hole per room). Per step the large plan
// may take at most 15 times the time of the small one. Each time is the best of a few runs.
// Then the same two plans drawn by script, one -AECWALLADD command per wall into a new drawing
// (2,065 and 20,200 walls, checked by count): the larger within 12 times the time of the smaller.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDxfFile.h"
#include "AcDbHostApplicationServices.h"
#include "AecHostCommands.h"
#include "aced/command_exec.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "win/ui_driver.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "arch_bench.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "win/paths.h"

namespace {

using arch::testing::bestSeconds;

constexpr double kCellX = 4.0, kCellY = 3.0, kWidth = 0.24;

bool writePlan(const std::wstring& path, int cols, int rows) {
    AcDbDatabase db(true, true);
    AcDbObjectId id;
    const auto wall = [&](double x0, double y0, double x1, double y1) {
        return aecAddWall(&db, AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0), kWidth, 2.5, AecDbWall::kCenter, id) ==
               Acad::eOk;
    };
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (!wall(c * kCellX, r * kCellY, (c + 1) * kCellX, r * kCellY)) return false;
    for (int c = 0; c <= cols; ++c)
        for (int r = 0; r < rows; ++r)
            if (!wall(c * kCellX, r * kCellY, c * kCellX, (r + 1) * kCellY)) return false;
    return acdbWriteDxfFile(&db, path.c_str()) == Acad::eOk;
}

struct Result {
    int rooms = 0;
    double open = 0, pieces = 0, spaces = 0, unite = 0;
    std::size_t pieceCount = 0;
    double spaceArea = 0, unionArea = 0;
    int holes = 0;
};

std::unique_ptr<AcDbDatabase> open(const std::wstring& path) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    std::wstring message;
    if (acdbReadDxfFile(db.get(), path.c_str(), &message) != Acad::eOk)
        std::fprintf(stderr, "cannot open the plan: %ls\n", message.c_str());
    return db;
}

Result measure(const arch::testing::TempFolder& folder, int cols, int rows) {
    Result r;
    r.rooms = cols * rows;
    const std::wstring plan = win::paths::fromNative(folder.file("grid-" + std::to_string(r.rooms) + ".dxf"));
    if (!writePlan(plan, cols, rows)) std::fprintf(stderr, "cannot write the plan\n");
    std::unique_ptr<AcDbDatabase> db;
    r.open = bestSeconds([&] { db = open(plan); }, [&] { db.reset(); });

    r.pieces = bestSeconds([&] {
        std::vector<AecWallPiece> pieces;
        aecWallOutlinePieces(db.get(), pieces);
        r.pieceCount = pieces.size();
    });

    r.spaces = bestSeconds(
        [&] {
            AecWallLoops loops(db.get(), 0.0);
            double total = 0.0;
            for (int c = 0; c < cols; ++c)
                for (int k = 0; k < rows; ++k) {
                    AecGeProfile outline;
                    if (!loops.outlineAround(AcGePoint2d((c + 0.5) * kCellX, (k + 0.5) * kCellY), outline)) continue;
                    AcDbObjectId id;
                    if (aecAddSpace(db.get(), outline, L"Room", 2.5, true, id) == Acad::eOk) total += outline.area();
                }
            r.spaceArea = total;
        },
        [&] { db = open(plan); });

    r.unite = bestSeconds([&] {
        AecGeRingArray footprints;
        aecWallFootprints(db.get(), footprints);
        AecGeProfile all;
        for (const AecGeRing& ring : footprints) all.appendRing(ring);
        std::unique_ptr<AecGeProfile> united(all.unite(AecGeProfile()));
        r.unionArea = united ? united->area() : 0.0;
        r.holes = united ? united->ringCount() - 1 : 0;
    });
    return r;
}

// The plan drawn by script into a new drawing, one wall command per wall: its time, or a
// negative one when the drawing does not hold every wall.
double scriptedWalls(int cols, int rows, int& walls) {
    aced::documents::closeAll(false);
    AcApDocument* doc = nullptr;
    if (aced::documents::newDrawing(doc) != Acad::eOk) return -1.0;
    std::vector<std::array<double, 4>> lines;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < cols; ++c) lines.push_back({c * kCellX, r * kCellY, (c + 1) * kCellX, r * kCellY});
    for (int c = 0; c <= cols; ++c)
        for (int r = 0; r < rows; ++r) lines.push_back({c * kCellX, r * kCellY, c * kCellX, (r + 1) * kCellY});
    const auto at = [](double x, double y) { return std::to_wstring(x) + L"," + std::to_wstring(y); };
    const double seconds = bestSeconds(
        [&] {
            for (const auto& l : lines) {
                auto& queue = win::ui::inputQueue();
                queue.pushToken(at(l[0], l[1]));
                queue.pushToken(at(l[2], l[3]));
                queue.pushToken(L"");
                aced::runTypedCommand(L"-AECWALLADD");
            }
        },
        [] {}, 1);
    AcDbBlockTableRecord* space = nullptr;
    walls = 0;
    if (acdbOpenObject(space, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(), AcDb::kForRead) ==
        Acad::eOk) {
        for (AcDbObjectId id : space->entityIds()) {
            AcDbObject* obj = nullptr;
            if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) continue;
            if (AecDbWall::cast(obj) != nullptr) ++walls;
            obj->close();
        }
        space->close();
    }
    aced::documents::closeAll(false);
    return walls == static_cast<int>(lines.size()) ? seconds : -1.0;
}

}  // namespace

int main() {
    arch::testing::TempFolder folder("aec-bench");
    arch::testing::pointPlatformAtTestFolder(folder.path());
    struct Plan { int cols, rows; double spaceArea, unionArea; };
    const Plan plans[] = {{40, 25, 10377.6, 1678.8576}, {100, 100, 103776.0, 16392.0576}};
    std::vector<Result> results;
    bool met = true;
    std::printf("%7s %9s %9s %9s %9s %9s %11s %11s %7s\n", "rooms", "open s", "pieces s", "spaces s", "union s",
                "pieces", "space area", "union area", "holes");
    for (const Plan& p : plans) {
        const Result r = measure(folder, p.cols, p.rows);
        std::printf("%7d %9.3f %9.3f %9.3f %9.3f %9zu %11.4f %11.4f %7d\n", r.rooms, r.open, r.pieces, r.spaces,
                    r.unite, r.pieceCount, r.spaceArea, r.unionArea, r.holes);
        std::printf("        pieces %.2f R (aim <= 2), spaces %.2f R (aim <= 3), union %.2f R (aim <= 3)\n",
                    r.pieces / r.open, r.spaces / r.open, r.unite / r.open);
        std::fflush(stdout);
        if (r.pieces > 2 * r.open || r.spaces > 3 * r.open || r.unite > 3 * r.open) met = false;
        if (std::abs(r.spaceArea - p.spaceArea) > 1e-6 * p.spaceArea || std::abs(r.unionArea - p.unionArea) > 1e-3 ||
            r.holes != r.rooms) {
            std::printf("        wrong result: space area %.4f (want %.4f), union area %.4f (want %.4f), %d holes\n",
                        r.spaceArea, p.spaceArea, r.unionArea, p.unionArea, r.holes);
            met = false;
        }
        results.push_back(r);
    }
    const Result& small = results[0];
    const Result& large = results[1];
    const double growth[] = {large.pieces / small.pieces, large.spaces / small.spaces, large.unite / small.unite};
    std::printf("10,000 rooms vs 1,000: pieces %.1f x, spaces %.1f x, union %.1f x (aim <= 15)\n", growth[0], growth[1],
                growth[2]);
    for (double g : growth)
        if (g > 15) met = false;

    aced::output::setEcho(false);
    aecStartProduct();
    int smallWalls = 0, largeWalls = 0;
    const double smallScript = scriptedWalls(40, 25, smallWalls);
    const double largeScript = scriptedWalls(100, 100, largeWalls);
    if (smallScript < 0 || largeScript < 0) {
        std::printf("walls by script: wrong result, %d and %d walls drawn\n", smallWalls, largeWalls);
        met = false;
    } else {
        std::printf("walls by script: %d walls %.3f s, %d walls %.3f s: x %.1f for x %.1f walls (aim <= 12)\n",
                    smallWalls, smallScript, largeWalls, largeScript, largeScript / smallScript,
                    static_cast<double>(largeWalls) / smallWalls);
        if (largeScript > 12 * smallScript) met = false;
    }
    std::printf(met ? "aims met\n" : "aims missed\n");
    return 0;
}
