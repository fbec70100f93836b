/*
 * Collects walls that join end to end, starting from one wall and asking each opened wall for its
 * successor until none fits. The array being filled doubles as the record of visited walls, so a
 * closed loop of walls ends when only visited ones are left to follow. The two flags carry the
 * combination of end codes from one search to the next. The free functions work on single ids or a
 * finished array and do not touch that state.
 */
#include "ArchGetWallsGroundPlan.h"

#include <vector>

#include "AecDbWall.h"
#include "detail/ZubScopedObject.h"

namespace {

using zub::detail::ScopedObject;

constexpr int kStartCode = 1;
constexpr int kEndCode = 3;
constexpr int kCombinations = 4;

}  // namespace

int ArchGetWallsGroundPlan::ReadInArrayAecWalls(const AcDbObjectId& startWall, AcDbObjectIdArray& walls) {
    if (walls.isEmpty()) m_bFarFlag = m_bNearFlag = 1;
    if (walls.contains(startWall)) return 1;
    // Wall by wall rather than by recursion: a long chain cannot run the stack out.
    for (AcDbObjectId next = startWall; !next.isNull();) {
        // Appended before it is opened, so the search below already skips this wall; when the open
        // fails, its id stays in the array.
        walls.append(next);
        AecDbWall* raw = nullptr;
        if (aecOpenObject(raw, next, AcDb::kForRead) != Acad::eOk) return 0;
        ScopedObject<AecDbWall> wall(raw);
        next = GetBestConnectedWall(walls, wall.get());
    }
    return 1;
}

AecGeRing* ArchGetWallsGroundPlan::ConvertArrayAecWalls(const AcDbObjectIdArray&) { return nullptr; }

AcDbObjectId ArchGetWallsGroundPlan::GetBestConnectedWall(const AcDbObjectIdArray& walls, AecDbWall* wall) {
    std::vector<AecDbWall::Connection> connections;
    if (wall == nullptr || wall->getConnections(connections) != Acad::eOk) return AcDbObjectId();
    // The first pass tries the flags as they stand, and each later pass steps the state down by
    // one, 0 wrapping to 3. With far 1 and near 0 the sum is 2 + 0 + 4 - 1 = 5, which gives state
    // 1: far 0, near 1.
    for (int pass = 0; pass < kCombinations; ++pass) {
        if (pass > 0) {
            // (far, near): (1, 1) → (1, 0) → (0, 1) → (0, 0) → (1, 1).
            const int state = ((m_bFarFlag ? 2 : 0) + (m_bNearFlag ? 1 : 0) + kCombinations - 1) % kCombinations;
            m_bFarFlag = state / 2;
            m_bNearFlag = state % 2;
        }
        const int codeHere = m_bNearFlag ? kStartCode : kEndCode;
        const int codeThere = m_bFarFlag ? kEndCode : kStartCode;
        for (const AecDbWall::Connection& c : connections) {
            if (walls.contains(c.wallId)) continue;
            if (c.codeHere == codeHere && c.codeThere == codeThere) return c.wallId;
        }
    }
    return AcDbObjectId();
}

int isAecWall(const AcDbObjectId& id) {
    AecDbWall* wall = nullptr;
    if (!id.isValid() || aecOpenObject(wall, id, AcDb::kForRead) != Acad::eOk) return 0;
    wall->close();
    return 1;
}

int isAecWallEntity(const ads_name entity) {
    AcDbObjectId id;
    return acdbGetObjectId(id, entity) == Acad::eOk ? isAecWall(id) : 0;
}

void highlightWalls(const AcDbObjectIdArray& walls, bool on) {
    for (int i = 0; i < walls.length(); ++i) {
        AcDbEntity* raw = nullptr;
        if (acdbOpenObject(raw, walls[i], AcDb::kForRead) != Acad::eOk) continue;
        ScopedObject<AcDbEntity> entity(raw);
        if (on) entity->highlight(0, true);
        else entity->unhighlight(0, true);
    }
}

int checkWallConnections(const AcDbObjectId& id) {
    AecDbWall* raw = nullptr;
    if (aecOpenObject(raw, id, AcDb::kForRead) != Acad::eOk) return 0;
    ScopedObject<AecDbWall> wall(raw);
    std::vector<AecDbWall::Connection> connections;
    wall->getConnections(connections);
    return 1;
}
