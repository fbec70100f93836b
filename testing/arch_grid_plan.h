// Generated floor plans for the benchmarks: a grid of rooms whose column widths and row heights
// are drawn uniformly from 2.5 to 6.0 (a jittered grid), and the lines of it that the room
// finder and its reference are given.
#pragma once

#include <random>
#include <vector>

namespace arch::testing {

struct GridPlan {
    std::vector<double> xs, ys;  // grid lines, left to right and bottom up

    int columns() const { return static_cast<int>(xs.size()) - 1; }
    int rows() const { return static_cast<int>(ys.size()) - 1; }
};

// The column widths first, then the row heights, from one random stream seeded with `seed`.
inline GridPlan makeGridPlan(int columns, int rows, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> size(2.5, 6.0);
    GridPlan g;
    g.xs.push_back(0.0);
    g.ys.push_back(0.0);
    for (int i = 0; i < columns; ++i) g.xs.push_back(g.xs.back() + size(random));
    for (int i = 0; i < rows; ++i) g.ys.push_back(g.ys.back() + size(random));
    return g;
}

struct PlanLine {
    double x0, y0, x1, y1;
};

// Every grid edge, one line each: the rows bottom up, then the columns left to right.
inline std::vector<PlanLine> gridEdges(const GridPlan& g) {
    std::vector<PlanLine> lines;
    for (int r = 0; r <= g.rows(); ++r)
        for (int c = 0; c < g.columns(); ++c) lines.push_back({g.xs[c], g.ys[r], g.xs[c + 1], g.ys[r]});
    for (int c = 0; c <= g.columns(); ++c)
        for (int r = 0; r < g.rows(); ++r) lines.push_back({g.xs[c], g.ys[r], g.xs[c], g.ys[r + 1]});
    return lines;
}

// The faces of walls of width `wall` centred on the grid edges, corners clean: each room's clear
// outline, then the outer outline split per wall.
inline std::vector<PlanLine> wallFaces(const GridPlan& g, double wall) {
    const int columns = g.columns(), rows = g.rows();
    const double h = wall / 2.0;
    std::vector<PlanLine> lines;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double x0 = g.xs[c] + h, x1 = g.xs[c + 1] - h, y0 = g.ys[r] + h, y1 = g.ys[r + 1] - h;
            lines.push_back({x0, y0, x1, y0});
            lines.push_back({x1, y0, x1, y1});
            lines.push_back({x1, y1, x0, y1});
            lines.push_back({x0, y1, x0, y0});
        }
    const double left = -h, bottom = -h, right = g.xs.back() + h, top = g.ys.back() + h;
    for (int c = 0; c < columns; ++c) {
        const double a = c == 0 ? left : g.xs[c], b = c == columns - 1 ? right : g.xs[c + 1];
        lines.push_back({a, bottom, b, bottom});
        lines.push_back({b, top, a, top});
    }
    for (int r = 0; r < rows; ++r) {
        const double a = r == 0 ? bottom : g.ys[r], b = r == rows - 1 ? top : g.ys[r + 1];
        lines.push_back({right, a, right, b});
        lines.push_back({left, b, left, a});
    }
    return lines;
}

// Every grid line as one line across the whole plan, crossing all the others: the rows bottom
// up, then the columns left to right.
inline std::vector<PlanLine> gridLinesAcross(const GridPlan& g) {
    std::vector<PlanLine> lines;
    for (double y : g.ys) lines.push_back({g.xs.front(), y, g.xs.back(), y});
    for (double x : g.xs) lines.push_back({x, g.ys.front(), x, g.ys.back()});
    return lines;
}

// The faces of walls of width `wall` centred on the grid lines, each face one line across the
// whole plan to the outer faces, so that the faces cross at every junction.
inline std::vector<PlanLine> crossingWallFaces(const GridPlan& g, double wall) {
    const double h = wall / 2.0;
    const double left = g.xs.front() - h, right = g.xs.back() + h, bottom = g.ys.front() - h, top = g.ys.back() + h;
    std::vector<PlanLine> lines;
    for (double y : g.ys) lines.push_back({left, y - h, right, y - h}), lines.push_back({left, y + h, right, y + h});
    for (double x : g.xs) lines.push_back({x - h, bottom, x - h, top}), lines.push_back({x + h, bottom, x + h, top});
    return lines;
}

}  // namespace arch::testing
