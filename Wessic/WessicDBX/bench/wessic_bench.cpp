// The room finder on generated grid plans of 10 x 10, 32 x 32 and 100 x 100 rooms (column widths
// and row heights uniform in 2.5 to 6.0, walls 0.2):
//   single lines: one line per grid edge (220 / 2,112 / 20,200 lines);
//   double lines: each room's clear outline and the outer outline split per wall, corners clean
//                 (440 / 4,224 / 40,400 lines, a room per cell);
//   walls:        one wall of width 0.2 on every grid edge (a room per cell).
// It reports the finder's time (the call alone, the best of a few runs) with the rooms it found,
// checks the counts, and compares with the reference: the polygonize of a general-purpose
// geometry library on the same lines (for walls on their faces, the double lines), measured in
// the same run. Aims: no slower than the reference; from 1,024 to 10,000 rooms no worse than
// n log n (x 13).
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AecDbBase.h"
#include "AecDbWall.h"
#include "FindRooms.h"
#include "arch_bench.h"
#include "arch_grid_plan.h"
#include "arch_polygonize_reference.h"
#include "finder_drawing.h"

namespace {

constexpr double kWall = 0.2;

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

void drawLines(Drawing& d, const std::vector<PlanLine>& lines) {
    for (const PlanLine& l : lines) d.line(l.x0, l.y0, l.x1, l.y1);
}

void singleLines(Drawing& d, const GridPlan& g) { drawLines(d, arch::testing::gridEdges(g)); }

void doubleLines(Drawing& d, const GridPlan& g) { drawLines(d, arch::testing::wallFaces(g, kWall)); }

void walls(Drawing& d, const GridPlan& g) {
    for (const PlanLine& l : arch::testing::gridEdges(g)) d.wall(l.x0, l.y0, l.x1, l.y1);
}

struct Result {
    int entities = 0, boundaries = 0, rooms = 0;
    double seconds = 0.0;
};

Result measure(const GridPlan& g, void (*build)(Drawing&, const GridPlan&), bool fromWalls) {
    Drawing d;
    build(d, g);
    Result r;
    r.entities = d.ids.length();
    AcArray<AcDbObjectId> none;
    const int runs = 3;
    r.seconds = arch::testing::bestSeconds(
        [&] {
            CRoomObArray rooms;
            r.boundaries = fromWalls ? getRoomsArray(d.ids, none, &rooms, 0.005)
                                     : getRoomsArrayFrom2dSegments(d.ids, &rooms, 0.005);
            r.rooms = rooms.getRoomFinishedCount();
        },
        [] {}, runs);
    return r;
}

std::vector<PlanLine> faces(const GridPlan& g) { return arch::testing::wallFaces(g, kWall); }

}  // namespace

int main() {
    struct Kind {
        const char* name;
        void (*build)(Drawing&, const GridPlan&);
        bool fromWalls;
        bool roomPerCell;
        std::vector<PlanLine> (*referenceLines)(const GridPlan&);  // what the reference polygonizes
    };
    const Kind kinds[] = {
        {"single lines", singleLines, false, false, arch::testing::gridEdges},
        {"double lines", doubleLines, false, true, faces},
        {"walls", walls, true, true, faces},
    };
    const int sizes[] = {10, 32, 100};
    bool met = true;
    std::printf("%-13s %7s %9s %11s %7s %9s %11s\n", "input", "cells", "entities", "boundaries", "rooms", "finder s",
                "reference s");
    for (const Kind& k : kinds) {
        double seconds[3] = {};
        for (int s = 0; s < 3; ++s) {
            const int n = sizes[s];
            const GridPlan g = arch::testing::makeGridPlan(n, n, 2425u + static_cast<unsigned>(n));
            const Result r = measure(g, k.build, k.fromWalls);
            const double reference = arch::testing::polygonizeReference(k.referenceLines(g)).seconds;
            seconds[s] = r.seconds;
            std::printf("%-13s %7d %9d %11d %7d %9.3f %11.3f\n", k.name, n * n, r.entities, r.boundaries, r.rooms,
                        r.seconds, reference);
            if (k.roomPerCell && r.rooms != n * n) {
                std::printf("        wrong result: %d rooms (want %d)\n", r.rooms, n * n);
                met = false;
            }
            if (r.seconds > reference) met = false;
        }
        const double growth = seconds[1] > 0.0 ? seconds[2] / seconds[1] : 0.0;
        std::printf("        1,024 -> 10,000 rooms: x %.1f (aim <= 13)\n", growth);
        if (growth > 13.0) met = false;
    }
    std::printf(met ? "aims met\n" : "aims missed\n");
    return 0;
}
