// The boxes that hold a point, found through the grid, are those a scan of every box in order
// finds: borders included, overlapping boxes in the order they were added, boxes far larger
// than the others, boxes added after the grid was laid out, and points outside everything.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ZubPointBoxIndex.h"

namespace {

struct Box {
    double x0, y0, x1, y1;
};

std::vector<int> scan(const std::vector<Box>& boxes, size_t count, double x, double y) {
    std::vector<int> found;
    for (size_t i = 0; i < count; ++i) {
        const Box& b = boxes[i];
        if (std::fmin(b.x0, b.x1) <= x && x <= std::fmax(b.x0, b.x1) && std::fmin(b.y0, b.y1) <= y &&
            y <= std::fmax(b.y0, b.y1))
            found.push_back(static_cast<int>(i));
    }
    return found;
}

TEST(ZubPointBoxIndex, FindsWhatAScanInOrderFinds) {
    // A jittered grid of rooms with now and then a box over much of the plan, corners given in
    // either order.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> size(2.5, 6.0), at(-5.0, 250.0);
    std::vector<Box> boxes;
    double y = 0.0;
    for (int r = 0; r < 40; ++r) {
        const double h = size(random);
        double x = 0.0;
        for (int c = 0; c < 40; ++c) {
            const double w = size(random);
            boxes.push_back({x, y, x + w, y + h});
            if (c % 13 == 5) boxes.push_back({x + w, y + h, x - 1000.0, y - 1000.0});
            x += w;
        }
        y += h;
    }
    ZubPointBoxIndex index;
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(index.add(boxes[i].x0, boxes[i].y0, boxes[i].x1, boxes[i].y1), static_cast<int>(i));
        if (i % 97 != 0) continue;
        // While boxes are still added: at the new box's corners and somewhere.
        for (const auto& [px, py] : {std::pair{boxes[i].x0, boxes[i].y0}, std::pair{boxes[i].x1, boxes[i].y1},
                                     std::pair{at(random), at(random)}})
            EXPECT_EQ(index.at(px, py), scan(boxes, i + 1, px, py)) << px << "," << py;
    }
    for (int k = 0; k < 500; ++k) {
        const double px = at(random), py = at(random);
        EXPECT_EQ(index.at(px, py), scan(boxes, boxes.size(), px, py)) << px << "," << py;
    }
}

TEST(ZubPointBoxIndex, EdgeCases) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        double x, y;
        std::vector<int> want;
    };
    std::vector<Box> row;  // enough boxes for a grid
    for (int i = 0; i < 40; ++i) row.push_back({i * 1.0, 0.0, i + 1.0, 1.0});
    std::vector<Box> rowThenFar = row, rowThenPoint = row;
    rowThenFar.push_back({1e12, 1e12, 1e12 + 1.0, 1e12 + 1.0});
    rowThenPoint.push_back({7.5, 0.5, 7.5, 0.5});
    const Case cases[] = {
        {"no boxes", {}, 0.0, 0.0, {}},
        {"a shared border belongs to both", row, 3.0, 0.5, {2, 3}},
        {"the last corner", row, 40.0, 1.0, {39}},
        {"outside every box", row, 20.5, 1.5, {}},
        {"a box far away", rowThenFar, 1e12 + 0.5, 1e12 + 0.5, {40}},
        {"a box of no size", rowThenPoint, 7.5, 0.5, {7, 40}},
        {"a point at infinity", row, inf, 0.5, {}},
        {"not a number", row, std::nan(""), 0.5, {}},
    };
    for (const Case& c : cases) {
        ZubPointBoxIndex index;
        for (const Box& b : c.boxes) index.add(b.x0, b.y0, b.x1, b.y1);
        EXPECT_EQ(index.at(c.x, c.y), c.want) << c.name;
    }
}

}  // namespace
