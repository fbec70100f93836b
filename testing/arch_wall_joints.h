// Small plans of walls that meet the way drawings made elsewhere have them: an end a few
// micrometres off another wall's face, collinear walls overlapping a micrometre apart, a wall that
// stops short of a face, bent walls, three walls in one point with two nearly straight. Each room
// comes with a point inside it and its area worked out by hand from the wall faces.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace arch::testing {

struct JointWall {
    double x0, y0, x1, y1, width;
};

struct JointRoom {
    double x, y;  // a point inside the room
    double area;
};

struct JointPlan {
    std::string what;
    std::vector<JointWall> walls;
    std::vector<JointRoom> rooms;
};

inline std::vector<JointPlan> wallJointPlans() {
    std::vector<JointPlan> plans;
    // The 6 x 4 room of 0.2 walls drawn as one closed chain (0,0) (6,0) (6,4) (0,4): its clear
    // size is 5.8 x 3.8 = 22.04.
    const std::vector<JointWall> box = {{0, 0, 6, 0, 0.2}, {6, 0, 6, 4, 0.2}, {6, 4, 0, 4, 0.2}, {0, 4, 0, 0, 0.2}};
    const std::vector<JointWall> beside = {{6, 0, 12, 0, 0.2}, {12, 0, 12, 4, 0.2}, {12, 4, 6, 4, 0.2}};

    // A wall from (3,6) down to g above the room's face (y = 3.9 + g): inside the top wall for
    // g >= 0, running -g into the room (0.2 wide) below it.
    for (const double g : {-1e-2, -1e-3, -1e-4, -2e-5, -1e-5, -2e-6, -1e-6, 0.0, 1e-6, 2e-6, 5e-6, 1e-5, 2e-5, 1e-4,
                           1e-3, 1e-2}) {
        JointPlan p{"wall ending g = " + std::to_string(g) + " from the face", box, {{1, 1, 22.04 - 0.2 * std::max(0.0, -g)}}};
        p.walls.push_back({3, 6, 3, 3.9 + g, 0.2});
        plans.push_back(p);
        if (g == 2e-6 || g == 1e-5) {
            p.what += ", a second room beside";
            p.walls.insert(p.walls.end(), beside.begin(), beside.end());
            p.rooms.push_back({9, 1, 22.04});
            plans.push_back(p);
        }
    }

    // The top wall as two collinear walls overlapping from x 2 to 4, their lines 1e-6 apart, and a
    // wall ending on the overlap from outside (one room) or from inside (two of 2.8 x 3.8).
    const std::vector<JointWall> overlapping = {
        {0, 0, 6, 0, 0.2}, {6, 0, 6, 4, 0.2}, {0, 4, 4, 4, 0.2}, {2, 4 + 1e-6, 6, 4 + 1e-6, 0.2}, {0, 4, 0, 0, 0.2}};
    {
        JointPlan p{"T from outside on overlapping collinear walls", overlapping, {{1, 1, 22.04}}};
        p.walls.push_back({3, 6, 3, 4, 0.2});
        plans.push_back(p);
        p = {"T from inside on overlapping collinear walls", overlapping, {{1, 1, 10.64}, {5, 1, 10.64}}};
        p.walls.push_back({3, 0, 3, 4, 0.2});
        plans.push_back(p);
    }

    // A wall from the bottom wall's line up to the top wall's face: on it, a few micrometres into
    // it, or stopping 5 micrometres short of it; two rooms of 2.8 x 3.8 either way.
    for (const double h : {0.0, 5e-6, 2e-5, -5e-6}) {
        JointPlan p{"inner wall ending " + std::to_string(h) + " past the face", box, {{1, 1, 10.64}, {5, 1, 10.64}}};
        p.walls.push_back({3, 0, 3, 3.9 + h, 0.2});
        plans.push_back(p);
    }

    // The bottom wall (0.3, like the others) bent at its middle, down to (3, -d). The room's
    // floor is bounded by the faces 0.15 inside the walls: top y = 3.85, sides x = 0.15 and
    // 5.85, and the two halves' faces y = -k x + c (left) with k = d / 3, c = 0.15 sqrt(1 + k^2),
    // which meet below the middle at y = -d + c. Area: 5.7 (3.85 - yL) + 5.7 (yL - yM) / 2 with
    // yL = -0.15 k + c, yM = -3 k + c.
    const double bendDegrees[] = {3.8, 9.5, 18.9, 36.9, 0.003, -18.9};
    for (const double degrees : bendDegrees) {
        const double k = std::tan(degrees / 2.0 * std::numbers::pi / 180.0), d = 3.0 * k;
        const double c = 0.15 * std::sqrt(1.0 + k * k), yL = -0.15 * k + c, yM = -3.0 * k + c;
        plans.push_back({"bottom wall bent by " + std::to_string(degrees) + " degrees",
                         {{0, 0, 3, -d, 0.3}, {3, -d, 6, 0, 0.3}, {6, 0, 6, 4, 0.3}, {6, 4, 0, 4, 0.3}, {0, 4, 0, 0, 0.3}},
                         {{3, 2, 5.7 * (3.85 - yL) + 5.7 * (yL - yM) / 2.0}}});
    }

    // The top wall bent by a at x 3, where a wall from the bottom wall ends too: three walls in
    // one point, two of them nearly straight. Left room 2.8 x 3.8; the right one is bounded by
    // x 3.1 and 5.9, y 0.1 and the face y = 4 + (x - 3) tan a - 0.1 / cos a, so its area is
    // 2.8 (3.8 - 0.1 (1 / cos a - 1)) + tan a (2.9^2 - 0.1^2) / 2.
    for (const double degrees : {0.003, 1.0}) {
        const double a = degrees * std::numbers::pi / 180.0, e = 3.0 * std::tan(a);
        plans.push_back({"three walls in one point, two bent by " + std::to_string(degrees) + " degrees",
                         {{0, 0, 6, 0, 0.2},
                          {6, 0, 6, 4 + e, 0.2},
                          {6, 4 + e, 3, 4, 0.2},
                          {3, 4, 0, 4, 0.2},
                          {0, 4, 0, 0, 0.2},
                          {3, 0, 3, 4, 0.2}},
                         {{1, 1, 10.64}, {5, 1, 2.8 * (3.8 - 0.1 * (1.0 / std::cos(a) - 1.0)) + std::tan(a) * 4.2}}});
    }
    return plans;
}

}  // namespace arch::testing
