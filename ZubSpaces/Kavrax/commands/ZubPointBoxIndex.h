// Axis-aligned boxes kept in a uniform grid, so that a picked point is tested only against the
// few outlines whose extents hold it instead of against every outline of the drawing. Boxes are
// numbered in the order they are added; a query gives the numbers of the boxes that hold the
// point (borders included), ascending, so that "the first outline that holds the point" stays
// the same as with a scan in order.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

class ZubPointBoxIndex {
public:
    // Adds the box with corners (x0, y0) and (x1, y1), in any order; its number is the count of
    // boxes before it.
    int add(double x0, double y0, double x1, double y1) {
        boxes_.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
        const int number = static_cast<int>(boxes_.size()) - 1;
        // The grid's cell size follows the boxes' sizes: it is chosen again whenever the count
        // has doubled, so that adding stays linear overall.
        if (boxes_.size() >= 2 * placedAtRebuild_ && boxes_.size() >= kFirstGrid) rebuild();
        else place(number);
        return number;
    }

    int size() const { return static_cast<int>(boxes_.size()); }

    std::vector<int> at(double x, double y) const {
        std::vector<int> found;
        const auto take = [&](int number) {
            const Box& b = boxes_[static_cast<size_t>(number)];
            if (b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1) found.push_back(number);
        };
        for (int number : wide_) take(number);
        if (cell_ > 0.0 && onGrid(x) && onGrid(y)) {
            const auto it = cells_.find(key(cellOf(x), cellOf(y)));
            if (it != cells_.end())
                for (int number : it->second) take(number);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    struct Box {
        double x0, y0, x1, y1;
    };
    static constexpr size_t kFirstGrid = 16;     // fewer boxes are scanned
    static constexpr double kMostCells = 64.0;   // a box over more cells in x or y is scanned
    static constexpr double kFarthestCell = 1e9;

    std::int64_t cellOf(double v) const { return static_cast<std::int64_t>(std::floor(v / cell_)); }
    static std::uint64_t key(std::int64_t ix, std::int64_t iy) {
        return (static_cast<std::uint64_t>(ix) << 32) ^ (static_cast<std::uint64_t>(iy) & 0xffffffffu);
    }

    // Whether v lies where grid cells can be numbered.
    bool onGrid(double v) const { return std::isfinite(v) && std::fabs(v / cell_) < kFarthestCell; }

    void place(int number) {
        const Box& b = boxes_[static_cast<size_t>(number)];
        if (cell_ <= 0.0 || !onGrid(b.x0) || !onGrid(b.y0) || !onGrid(b.x1) || !onGrid(b.y1) ||
            (b.x1 - b.x0) / cell_ > kMostCells || (b.y1 - b.y0) / cell_ > kMostCells) {
            wide_.push_back(number);
            return;
        }
        for (std::int64_t ix = cellOf(b.x0); ix <= cellOf(b.x1); ++ix)
            for (std::int64_t iy = cellOf(b.y0); iy <= cellOf(b.y1); ++iy) cells_[key(ix, iy)].push_back(number);
    }

    void rebuild() {
        double sum = 0.0;
        size_t counted = 0;
        for (const Box& b : boxes_) {
            const double side = std::max(b.x1 - b.x0, b.y1 - b.y0);
            if (std::isfinite(side) && side > 0.0) sum += side, ++counted;
        }
        cell_ = counted > 0 ? sum / static_cast<double>(counted) : 0.0;
        cells_.clear();
        wide_.clear();
        for (int number = 0; number < size(); ++number) place(number);
        placedAtRebuild_ = boxes_.size();
    }

    std::vector<Box> boxes_;
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
    std::vector<int> wide_;  // boxes not in the grid
    double cell_ = 0.0;      // 0: no grid yet
    size_t placedAtRebuild_ = 0;
};
