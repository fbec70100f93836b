// The room finder on generated grid plans of 10 x 10, 32 x 32 and 100 x 100 rooms (column widths
// and row heights uniform in 2.5 to 6.0, walls 0.2):
//   single lines: one line per grid edge (220 / 2,112 / 20,200 lines);
//   double lines: each room's clear outline and the outer outline split per wall, corners clean
//                 (440 / 4,224 / 40,400 lines, a room per cell);
//   walls:        one wall of width 0.2 on every grid edge (a room per cell).
// It reports the finder's time (the call alone, the best of a few runs) with the rooms it found,
// checks the counts, and compares with the reference: the polygonize of a general-purpose
// geometry library on the same lines on the same machine (0.007 / 0.042 / 0.45 s for single
// lines, 2.9 s for 10,000 rooms of double lines). Aims: no slower than the reference; from 1,024
// to 10,000 rooms no worse than n log n (x 13).
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AecDbBase.h"
#include "AecDbWall.h"
#include "FindRooms.h"
#include "arch_bench.h"
#include "finder_drawing.h"

namespace {

constexpr double kWall = 0.2;

struct Grid {
    std::vector<double> xs, ys;  // grid lines
};

Grid makeGrid(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> size(2.5, 6.0);
    Grid g;
    g.xs.push_back(0.0);
    g.ys.push_back(0.0);
    for (int i = 0; i < n; ++i) g.xs.push_back(g.xs.back() + size(random));
    for (int i = 0; i < n; ++i) g.ys.push_back(g.ys.back() + size(random));
    return g;
}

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

// Calls f(x0, y0, x1, y1) for every grid edge: the rows bottom up, then the columns left to right.
template <class F>
void forEachGridEdge(const Grid& g, F&& f) {
    const int n = static_cast<int>(g.xs.size()) - 1;
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c < n; ++c) f(g.xs[c], g.ys[r], g.xs[c + 1], g.ys[r]);
    for (int c = 0; c <= n; ++c)
        for (int r = 0; r < n; ++r) f(g.xs[c], g.ys[r], g.xs[c], g.ys[r + 1]);
}

void singleLines(Drawing& d, const Grid& g) {
    forEachGridEdge(g, [&](double x0, double y0, double x1, double y1) { d.line(x0, y0, x1, y1); });
}

void doubleLines(Drawing& d, const Grid& g) {
    const int n = static_cast<int>(g.xs.size()) - 1;
    const double h = kWall / 2.0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const double x0 = g.xs[c] + h, x1 = g.xs[c + 1] - h, y0 = g.ys[r] + h, y1 = g.ys[r + 1] - h;
            d.line(x0, y0, x1, y0), d.line(x1, y0, x1, y1), d.line(x1, y1, x0, y1), d.line(x0, y1, x0, y0);
        }
    const double left = -h, bottom = -h, right = g.xs.back() + h, top = g.ys.back() + h;
    for (int c = 0; c < n; ++c) {
        const double a = c == 0 ? left : g.xs[c], b = c == n - 1 ? right : g.xs[c + 1];
        d.line(a, bottom, b, bottom), d.line(b, top, a, top);
    }
    for (int r = 0; r < n; ++r) {
        const double a = r == 0 ? bottom : g.ys[r], b = r == n - 1 ? top : g.ys[r + 1];
        d.line(right, a, right, b), d.line(left, b, left, a);
    }
}

void walls(Drawing& d, const Grid& g) {
    forEachGridEdge(g, [&](double x0, double y0, double x1, double y1) { d.wall(x0, y0, x1, y1); });
}

struct Result {
    int entities = 0, boundaries = 0, rooms = 0;
    double seconds = 0.0;
};

Result measure(int n, void (*build)(Drawing&, const Grid&), bool fromWalls) {
    Drawing d;
    build(d, makeGrid(n, 2425u + static_cast<unsigned>(n)));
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

}  // namespace

int main() {
    struct Kind {
        const char* name;
        void (*build)(Drawing&, const Grid&);
        bool fromWalls;
        bool roomPerCell;
        double reference[3];  // seconds; 0 when there is none
    };
    const Kind kinds[] = {
        {"single lines", singleLines, false, false, {0.007, 0.042, 0.45}},
        {"double lines", doubleLines, false, true, {0.0, 0.0, 2.9}},
        {"walls", walls, true, true, {0.0, 0.0, 0.0}},
    };
    const int sizes[] = {10, 32, 100};
    bool met = true;
    std::printf("%-13s %7s %9s %11s %7s %9s %11s\n", "input", "cells", "entities", "boundaries", "rooms", "finder s",
                "reference s");
    for (const Kind& k : kinds) {
        double seconds[3] = {};
        for (int s = 0; s < 3; ++s) {
            const int n = sizes[s];
            const Result r = measure(n, k.build, k.fromWalls);
            seconds[s] = r.seconds;
            std::printf("%-13s %7d %9d %11d %7d %9.3f", k.name, n * n, r.entities, r.boundaries, r.rooms, r.seconds);
            if (k.reference[s] > 0.0) std::printf(" %11.3f", k.reference[s]);
            std::printf("\n");
            if (k.roomPerCell && r.rooms != n * n) {
                std::printf("        wrong result: %d rooms (want %d)\n", r.rooms, n * n);
                met = false;
            }
            if (k.reference[s] > 0.0 && r.seconds > k.reference[s]) met = false;
        }
        const double growth = seconds[1] > 0.0 ? seconds[2] / seconds[1] : 0.0;
        std::printf("        1,024 -> 10,000 rooms: x %.1f (aim <= 13)\n", growth);
        if (growth > 13.0) met = false;
    }
    std::printf(met ? "aims met\n" : "aims missed\n");
    return 0;
}
