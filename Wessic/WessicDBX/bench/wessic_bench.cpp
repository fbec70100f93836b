// The room finder on generated grid plans of 10 x 10, 32 x 32 and 100 x 100 rooms (column widths
// and row heights uniform in 2.5 to 6.0, walls 0.2):
//   single lines:   one line per grid edge (220 / 2,112 / 20,200 lines), a room per cell;
//   crossing lines: the faces of the walls, each one line across the plan, crossing at every
//                   junction (16 / 132 / 404 lines): every piece between them, rooms, pieces of
//                   wall and junctions ((2n + 1)^2);
//   double lines:   each room's clear outline and the outer outline split per wall, corners clean
//                   (440 / 4,224 / 40,400 lines, a room per cell);
//   walls:          one wall of width 0.2 on every grid edge (a room per cell).
// It reports the finder's time (the call alone, the best of five runs) with the rooms it found
// and their total area, checks both, and compares with the reference: the polygonize of a
// general-purpose geometry library on the same lines (lines that cross are noded first, as
// polygonize needs; for walls their faces), measured in the same run. Aims: at 10,000 rooms no
// slower than the reference; from 1,024 to 10,000 rooms no worse than n log n (x 12).
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AecDbBase.h"
#include "AecDbWall.h"
#include "AecGe.h"
#include "FindRooms.h"
#include "arch_bench.h"
#include "arch_grid_plan.h"
#include "arch_polygonize_reference.h"
#include "finder_drawing.h"

namespace {

constexpr double kWall = 0.2;
// Runs of each timing, of which the best counts: enough that a busy machine rarely spoils the
// small plans' times, which the growth is worked out from.
constexpr int kRuns = 5;

using arch::testing::GridPlan;
using arch::testing::PlanLine;

// A drawing as the finder finds it after the module is loaded.
struct Drawing : FinderDrawing {
    void line(double x0, double y0, double x1, double y1) {
        AcDbObjectId id;
        if (aecPostToDatabase(new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0)), &db, id) == Acad::eOk)
            ids.append(id);
    }
    void wall(double x0, double y0, double x1, double y1) {
        AcDbObjectId id;
        if (aecAddWall(&db, AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0), kWall, 2.5, AecDbWall::kCenter, id) ==
            Acad::eOk)
            ids.append(id);
    }
    AcArray<AcDbObjectId> ids;
};

struct Result {
    int entities = 0, boundaries = 0, rooms = 0;
    double area = 0.0, seconds = 0.0;
};

Result measure(const std::vector<PlanLine>& lines, bool asWalls) {
    Drawing d;
    for (const PlanLine& l : lines) asWalls ? d.wall(l.x0, l.y0, l.x1, l.y1) : d.line(l.x0, l.y0, l.x1, l.y1);
    Result r;
    r.entities = d.ids.length();
    AcArray<AcDbObjectId> none;
    std::unique_ptr<CRoomObArray> rooms;
    r.seconds = arch::testing::bestSeconds(
        [&] {
            r.boundaries = asWalls ? getRoomsArray(d.ids, none, rooms.get(), 0.005)
                                   : getRoomsArrayFrom2dSegments(d.ids, rooms.get(), 0.005);
        },
        [&] { rooms = std::make_unique<CRoomObArray>(); }, kRuns);
    for (int i = 0; i < rooms->GetSize(); ++i) {
        const RoomBoundary* b = rooms->boundaryAt(i);
        if (!b->m_bFinished || !b->m_bIsRoom) continue;
        ++r.rooms;
        r.area += std::fabs(b->m_pRing->signedArea());
    }
    return r;
}

// The area inside the clear outlines of the rooms.
double clearArea(const GridPlan& g) {
    double area = 0.0;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.columns(); ++c) area += (g.xs[c + 1] - g.xs[c] - kWall) * (g.ys[r + 1] - g.ys[r] - kWall);
    return area;
}

}  // namespace

int main() {
    struct Kind {
        const char* name;
        std::vector<PlanLine> (*lines)(const GridPlan&);           // what the finder is given
        std::vector<PlanLine> (*referenceLines)(const GridPlan&);  // what the reference polygonizes
        bool asWalls, crossing;
        int (*rooms)(int n);
        double (*area)(const GridPlan&);
    };
    const auto faces = [](const GridPlan& g) { return arch::testing::wallFaces(g, kWall); };
    const auto crossingFaces = [](const GridPlan& g) { return arch::testing::crossingWallFaces(g, kWall); };
    const auto cells = [](int n) { return n * n; };
    const Kind kinds[] = {
        {"single lines", arch::testing::gridEdges, arch::testing::gridEdges, false, false, cells,
         [](const GridPlan& g) { return g.xs.back() * g.ys.back(); }},
        {"crossing lines", crossingFaces, crossingFaces, false, true, [](int n) { return (2 * n + 1) * (2 * n + 1); },
         [](const GridPlan& g) { return (g.xs.back() + kWall) * (g.ys.back() + kWall); }},
        {"double lines", faces, faces, false, false, cells, clearArea},
        {"walls", arch::testing::gridEdges, faces, true, false, cells, clearArea},
    };
    const int sizes[] = {10, 32, 100};
    bool met = true;
    std::printf("%-14s %7s %9s %11s %7s %12s %9s %11s %9s\n", "input", "cells", "entities", "boundaries", "rooms",
                "area", "finder s", "reference s", "ref rooms");
    for (const Kind& k : kinds) {
        double seconds[3] = {};
        for (int s = 0; s < 3; ++s) {
            const int n = sizes[s];
            const GridPlan g = arch::testing::makeGridPlan(n, n, 2425u + static_cast<unsigned>(n));
            const Result r = measure(k.lines(g), k.asWalls);
            const auto reference = arch::testing::polygonizeReference(k.referenceLines(g), kRuns, k.crossing);
            seconds[s] = r.seconds;
            std::printf("%-14s %7d %9d %11d %7d %12.3f %9.3f %11.3f %9d\n", k.name, n * n, r.entities, r.boundaries,
                        r.rooms, r.area, r.seconds, reference.seconds, reference.polygons);
            const int rooms = k.rooms(n);
            const double area = k.area(g);
            if (r.rooms != rooms || std::fabs(r.area - area) > 1e-9 * area) {
                std::printf("        wrong result: %d rooms of %.9f (want %d of %.9f)\n", r.rooms, r.area, rooms, area);
                met = false;
            }
            if (k.crossing && reference.polygons != rooms) {
                std::printf("        the reference found %d pieces (want %d)\n", reference.polygons, rooms);
                met = false;
            }
            if (n == sizes[2] && r.seconds > reference.seconds) met = false;
        }
        const double growth = seconds[1] > 0.0 ? seconds[2] / seconds[1] : 0.0;
        std::printf("        1,024 -> 10,000 rooms: x %.1f (aim <= 12)\n", growth);
        if (growth > 12.0) met = false;
    }
    std::printf(met ? "aims met\n" : "aims missed\n");
    return 0;
}
