// The break of the wall line: its ends moved, the new line after the gap linked into the wall's
// lists, or the wall deleted with its faces.
#include <cmath>

#include "BogPolyElement.h"
#include "BrkParts.h"
#include "EedLists.h"
#include "MyEntityAccess.h"
#include "MyPointHelpers.h"
#include "MySets.h"
#include "MydWalls.h"
#include "MyEntityData.h"
#include "acedads.h"
#include "acutgeom.h"
#include "acedgraph.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedSet.h"
#include "detail/ZubTolerance.h"

namespace wallbreak {

namespace {

using zub::detail::kTolerance;

constexpr int kListNameSize = 20;

// The plan distance of P from the line through A and E.
double offLine(const ads_point a, const ads_point e, const ads_point p) {
    const double length = planDistance(a, e);
    const double cross = (e[0] - a[0]) * (p[1] - a[1]) - (e[1] - a[1]) * (p[0] - a[0]);
    return std::fabs(cross) / length;
}

// Moves the start or the end of the wall to the point: a line's group 10 or 11, a face's corner
// pair of that end with the top over the point on its top edge.
int moveWallEnd(const ads_name wall, const ads_point point, bool atStart) {
    int type = EED_NO_TYPE;
    get_TYPE(wall, &type);
    if (type == EED_LINE) {
        const int status = atStart ? set_line_start(point, wall) : set_line_end(point, wall);
        ZUB_CHECK(status == RTNORM);
        return status;
    }
    if (!ZUB_CHECK(type == EED_FACE)) return RTERROR;
    ads_point bottomStart, bottomEnd, topEnd, topStart, top;
    if (!ZUB_CHECK(get_points_of_face(wall, bottomStart, bottomEnd, topEnd, topStart) == RTNORM)) return RTERROR;
    if (face_interpolation(bottomStart, topStart, bottomEnd, topEnd, point, top) != RTNORM) return RTERROR;
    const int status = set_face_end_corners(wall, point, top, atStart ? 1 : 0);
    ZUB_CHECK(status == RTNORM);
    return status;
}

// The new line joins the wall's "W" list after the wall and its "R" list on the side the wall
// runs against.
int linkPiece(const ads_name wall, const ads_name piece, const ACHAR* wallList, const ACHAR* roomList) {
    zub::detail::ScopedSet set(piece);
    if (!ZUB_CHECK(set.ok())) return RTERROR;
    if (wallList[0] != L'\0' && !ZUB_CHECK(insert_obj_in_ll(wallList, set.get(), wall, 0) == RTNORM)) return RTERROR;
    if (roomList[0] != L'\0' &&
        !ZUB_CHECK(insert_obj_in_ll(roomList, set.get(), wall, switch_before(wall) == 1 ? 1 : 0) == RTNORM))
        return RTERROR;
    return RTNORM;
}

}  // namespace

double planDistance(const ads_point a, const ads_point b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

void onWallHeight(const ads_point a, const ads_point e, const ads_point p, ads_point out) {
    const double length = planDistance(a, e);
    const double t = length < kTolerance ? 0.0 : planDistance(a, p) / length;
    out[0] = p[0];
    out[1] = p[1];
    out[2] = a[2] + t * (e[2] - a[2]);
}

bool pointsOnWall(const ads_point a, const ads_point e, const ads_point p1, const ads_point p2) {
    if (planDistance(a, e) < kTolerance) return false;
    const double along = acutDistance(a, p1) + acutDistance(p1, p2) + acutDistance(p2, e) - acutDistance(a, e);
    if (std::fabs(along) >= kTolerance) return false;
    // The sum of the distances hardly grows for a point beside the line: its distance counts too.
    if (offLine(a, e, p1) > kTolerance || offLine(a, e, p2) > kTolerance) return false;
    return p_auf_strecke(a, e, p1) == RTNORM && p_auf_strecke(a, e, p2) == RTNORM;
}

int breakWallLine(const ads_name wall, const ads_point a, const ads_point e, const ads_point p1, const ads_point p2,
                  LineBreak& result) {
    if (!ZUB_CHECK(point_on_element(wall, p1) == 0 && point_on_element(wall, p2) == 0)) return RTERROR;
    ACHAR layer[kMyNameBufferSize] = {};
    if (!ZUB_CHECK(get_Layer(wall, layer) == RTNORM)) return RTERROR;
    ACHAR wallList[kListNameSize] = {}, roomList[kListNameSize] = {};
    if (get_lname(wall, L"W", wallList) != RTNORM) wallList[0] = L'\0';
    if (get_lname(wall, L"R", roomList) != RTNORM) roomList[0] = L'\0';

    const bool atStart = pcmp(p1, a) == 0, atEnd = pcmp(p2, e) == 0;
    if (atStart && atEnd) {
        // Out of every list first, its cross-reference membership handed on, then deleted.
        int status = del_linked_lists(wall);
        if (!ZUB_CHECK(status == RTNORM)) return status;
        status = entdel3d(wall);
        if (!ZUB_CHECK(status == RTNORM)) return status;
        result.endCase = BRKW_WHOLE_WALL;
        result.deleted = 1;
        return RTNORM;
    }
    if (atStart) {
        result.endCase = BRKW_AT_START;
        return moveWallEnd(wall, p2, true);
    }
    if (atEnd) {
        result.endCase = BRKW_AT_END;
        return moveWallEnd(wall, p1, false);
    }
    result.endCase = BRKW_INSIDE;
    int status = moveWallEnd(wall, p1, false);
    if (status != RTNORM) return status;
    status = cr_line(p2, e, layer, result.piece);
    if (!ZUB_CHECK(status == RTNORM)) return status;
    result.hasPiece = true;
    status = linkPiece(wall, result.piece, wallList, roomList);
    acedRedraw(wall, 1);
    acedRedraw(result.piece, 1);
    return status;
}

}  // namespace wallbreak
