// Boxes around plan geometry and a uniform grid of boxes, for finding quickly what may meet or
// hold what.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "AecGe.h"

namespace aecge {

// Axis-aligned boxes and a hash grid over them, which cut exact geometry tests down to pairs whose
// boxes meet. boxOf turns a segment or ring into a Box, a vector of boxes builds a Grid, and query
// gives the indices of those overlapping a box, leaving the exact test to the caller. The grid
// keeps a reference to the caller's vector, so that vector must outlive it and stay unchanged. A
// fresh Box is inverted (low corner at infinity), so the first add sets it and an untouched one
// counts as empty.
struct Box {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    void add(const AcGePoint2d& p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    Box grown(double d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    bool overlaps(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    bool holds(const AcGePoint2d& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    bool empty() const { return x0 > x1; }
};

inline Box boxOf(const AecGeRingSeg& seg) {
    AecGeRing ring;
    ring.append(seg);
    AcGePoint2d a, b;
    ring.getExtents(a, b);
    Box box;
    // getExtents returns the top left corner in a and the bottom right in b, so the low and high
    // corners are recombined from both.
    box.add(AcGePoint2d(a.x, b.y));
    box.add(AcGePoint2d(b.x, a.y));
    return box;
}

inline Box boxOf(const AecGeRing& ring) {
    Box box;
    if (ring.isEmpty()) return box;
    AcGePoint2d a, b;
    ring.getExtents(a, b);
    box.add(AcGePoint2d(a.x, b.y));
    box.add(AcGePoint2d(b.x, a.y));
    return box;
}

// A uniform grid of boxes: the entries whose boxes may overlap a box.
class Grid {
public:
    explicit Grid(const std::vector<Box>& boxes) : m_boxes(boxes), m_stamp(boxes.size(), 0) {
        double total = 0.0;
        std::size_t n = 0;
        for (const Box& b : boxes)
            if (!b.empty()) total += std::max(b.x1 - b.x0, b.y1 - b.y0), ++n;
        // The mean of the boxes' longer sides keeps a typical box to a few cells: sides 2 and 4
        // give 3. The lower limit avoids dividing by zero when all boxes are points.
        m_cell = n == 0 ? 1.0 : std::max(total / static_cast<double>(n), 1e-9);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            if (b.empty()) continue;
            const long long cx0 = cell(b.x0), cx1 = cell(b.x1), cy0 = cell(b.y0), cy1 = cell(b.y1);
            if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 4096) {
                m_large.push_back(i);
                continue;
            }
            for (long long x = cx0; x <= cx1; ++x)
                for (long long y = cy0; y <= cy1; ++y) m_cells[key(x, y)].push_back(i);
        }
    }

    // Candidates overlapping `box`, each once, in ascending order.
    std::vector<std::size_t> query(const Box& box) {
        std::vector<std::size_t> out;
        ++m_round;
        const auto take = [&](std::size_t i) {
            // The stamp lets a box filed under several cells through once per round, without
            // clearing anything between queries. The overlap check also drops entries of other
            // cells that share a key.
            if (m_stamp[i] == m_round || !m_boxes[i].overlaps(box)) return;
            m_stamp[i] = m_round;
            out.push_back(i);
        };
        const long long cx0 = cell(box.x0), cx1 = cell(box.x1), cy0 = cell(box.y0), cy1 = cell(box.y1);
        // When the box covers more cells than are filled, going through all boxes is cheaper; that
        // loop includes the large ones.
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > static_cast<long long>(m_cells.size()) + 16) {
            for (std::size_t i = 0; i < m_boxes.size(); ++i) take(i);
        } else {
            for (long long x = cx0; x <= cx1; ++x)
                for (long long y = cy0; y <= cy1; ++y) {
                    auto it = m_cells.find(key(x, y));
                    if (it == m_cells.end()) continue;
                    for (std::size_t i : it->second) take(i);
                }
            for (std::size_t i : m_large) take(i);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    long long cell(double v) const { return static_cast<long long>(std::floor(v / m_cell)); }
    static std::uint64_t key(long long x, long long y) {
        return (static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL) ^ static_cast<std::uint64_t>(y);
    }
    const std::vector<Box>& m_boxes;
    std::vector<unsigned> m_stamp;
    unsigned m_round = 0;
    double m_cell = 1.0;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_cells;
    std::vector<std::size_t> m_large;
};

}  // namespace aecge
