// The plan geometry of walls shared by the wall class, its outline and the loops of outlines.
#pragma once

#include <vector>

#include "AecDbWall.h"

namespace aecwall {

// The one distance of the clean-up: wall ends within it are one point, an end within it of
// another wall's baseline lies on that wall, outline pieces within it of each other are one, a
// piece no longer than it is none, and a gap between walls narrower than it is closed.
inline constexpr double kLinkTol = 1e-4;

struct WallData {
    AcDbObjectId id;
    AecGeRingSeg base;
    double level = 0.0;
    double left = 0.0, right = 0.0, width = 0.0;
};

WallData dataOf(const AecDbWall& wall, AcDbObjectId id);
// The walls of a block table record in drawing order; `self` (open, perhaps for write) stands
// for its own id.
std::vector<WallData> collect(AcDbObjectId blockId, const AecDbWall* self, AcDbObjectId selfId);

// Connections, extensions, footprints and outline pieces of a set of walls.
class Plan {
public:
    explicit Plan(std::vector<WallData> walls);
    ~Plan();
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    const std::vector<WallData>& walls() const;
    // The index of the wall with that id (the first one); walls().size() when none has it.
    std::size_t indexOf(AcDbObjectId id) const;
    std::vector<AecDbWall::Connection> connections(std::size_t wall) const;
    // The footprint ring (counterclockwise) of a wall; empty for a degenerate one.
    const AecGeRing& footprint(std::size_t wall) const;
    // The kept outline pieces of every wall, material on their right.
    const std::vector<std::vector<AecGeRingSeg>>& pieces() const;

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace aecwall
