// Ends of wall lines and of their faces moved to given heights, and whole walls of two lines.
#include <cmath>

#include "MyEntityAccess.h"
#include "MyEntityData.h"
#include "MyPointHelpers.h"
#include "MydWalls.h"
#include "ZubBindUI.h"
#include "acedads.h"
#include "detail/ZubCheck.h"

namespace {

using LineMove = int (*)(const ads_point, const ads_name);
using LineMove3d = int (*)(const ads_point, double, const ads_name);

// Moves ends of wall lines and their faces, for single lines and for walls of two lines, and also
// moves face corners on their own. Where a line is involved it moves first, and its face follows
// only if that succeeded. The variants differ mainly in how the top is found: from a given height,
// the end's present height, the face's top edge or the old top z. Whichever it is,
// set_face_end_corners writes the resulting bottom and top pair, so any old value must be read
// before that call.
double distance(const ads_point a, const ads_point b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void raised(const ads_point p, double height, ads_point out) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2] + height;
}

int move3dLine(const ads_point point, double height, const ads_name line, int atStart) {
    const int status = atStart ? set_line_start(point, line) : set_line_end(point, line);
    // The face's result is dropped, so a line without a 3D twin still counts as moved.
    if (status == RTNORM) mod_face_end_with_height(line, point, height, atStart);
    return status;
}

int moveWall(LineMove move, const ads_point p1, const ads_point p2, const ads_name line1, const ads_name line2) {
    int status = move(p1, line1);
    if (existing_enti(line2) == RTNORM) status = move(p2, line2);
    return status;
}

int moveWall3d(LineMove3d move, const ads_point p1, const ads_point p2, const ads_name line1, const ads_name line2,
               double height) {
    int status = move(p1, height, line1);
    if (existing_enti(line2) == RTNORM) status = move(p2, height, line2);
    return status;
}

// The face of the line for a corner update: the user-interface library loaded and a 3D twin.
bool faceOf(const ads_name line, ads_name face) {
    // face is filled only when this gives true; callers must not use it otherwise.
    return ArchIsAcadLoaded() && get_3dobj(line, face) == RTNORM;
}

}  // namespace

int modify_beginof3D_line(const ads_point point, double height, const ads_name line) {
    return move3dLine(point, height, line, 1);
}

int modify_endof3D_line(const ads_point point, double height, const ads_name line) {
    return move3dLine(point, height, line, 0);
}

int modify_beginofwall(const ads_point p1, const ads_point p2, const ads_name line1, const ads_name line2) {
    return moveWall(modify_beginofline, p1, p2, line1, line2);
}

int modify_endofwall(const ads_point p1, const ads_point p2, const ads_name line1, const ads_name line2) {
    return moveWall(modify_endofline, p1, p2, line1, line2);
}

int modify_beginof3D_wall(const ads_point p1, const ads_point p2, const ads_name line1, const ads_name line2,
                          double height) {
    return moveWall3d(modify_beginof3D_line, p1, p2, line1, line2, height);
}

int modify_endof3D_wall(const ads_point p1, const ads_point p2, const ads_name line1, const ads_name line2,
                        double height) {
    return moveWall3d(modify_endof3D_line, p1, p2, line1, line2, height);
}

int modify_element(const ads_name line, const ads_point oldPoint, const ads_point newPoint) {
    int type = EED_NO_TYPE;
    ads_point start, end;
    if (!ZUB_CHECK(get_TYPE(line, &type) == RTNORM) || !ZUB_CHECK(get_ApEp(line, start, end) == RTNORM))
        return RTERROR;
    int status;
    // The called functions take the new top from the face's top edge. With heights 2.5 and 3.0
    // over length 4, an end moved out to 6 becomes 3.25 high.
    if (compare_point(oldPoint, start) == 0)
        status = modify_beginofline(newPoint, line);
    else if (ZUB_CHECK(compare_point(oldPoint, end) == 0))
        status = modify_endofline(newPoint, line);
    else
        return RTERROR;
    ZUB_CHECK(status == RTNORM);
    return status;
}

int modify_element_same_h(const ads_name element, const ads_point oldPoint, const ads_point newPoint) {
    double heightStart = 0.0, heightEnd = 0.0;
    ads_point start, end;
    // Both heights are read before anything moves. Failure to read them, or the end points, is
    // reported but still ends in RTNORM with nothing changed.
    if (!ZUB_CHECK(get_Hoehe(element, &heightStart, &heightEnd) == RTNORM) ||
        !ZUB_CHECK(get_ApEp(element, start, end) == RTNORM))
        return RTNORM;
    // The matching end's own height goes along: with 2.5 at the start and 3.0 at the end, a moved
    // end stays 3.0 high wherever it lands, which can change the slope of the top edge.
    if (compare_point(oldPoint, start) == 0)
        ZUB_CHECK(modify_beginof3D_line(newPoint, heightStart, element) == RTNORM);
    else if (ZUB_CHECK(compare_point(oldPoint, end) == 0))
        ZUB_CHECK(modify_endof3D_line(newPoint, heightEnd, element) == RTNORM);
    return RTNORM;
}

int mod_face_end_with_height(const ads_name line, const ads_point point, double height, int atStart) {
    ads_name face;
    if (!faceOf(line, face)) return RTERROR;
    ads_point top;
    raised(point, height, top);
    const int status = set_face_end_corners(face, point, top, atStart);
    // Has the host redraw the face, and only after the new corners were stored.
    if (status == RTNORM) acdbEntUpd(face);
    return status;
}

int mod_face_end_same_height(const ads_name line, const ads_point point, int atStart) {
    ads_name face;
    int type = EED_NO_TYPE;
    // The type test stops a twin that is not a 3DFACE before its corners are asked for.
    if (!faceOf(line, face) || get_TYPE(face, &type) != RTNORM || type != EED_FACE) return RTERROR;
    ads_point c10, c11, c12, c13;
    if (!ZUB_CHECK(get_points_of_face(face, c10, c11, c12, c13) == RTNORM)) return RTERROR;
    ads_point top;
    // The height is the length of that end's upright before the move, set vertically over the new
    // point.
    raised(point, atStart ? distance(c10, c13) : distance(c11, c12), top);
    return set_face_end_corners(face, point, top, atStart);
}

int move_face_corner_interpolated(const ads_name face, const ads_point oldPoint, const ads_point newPoint,
                                  ads_point top) {
    ads_point c10, c11, c12, c13;
    if (!ZUB_CHECK(get_points_of_face(face, c10, c11, c12, c13) == RTNORM)) return RTERROR;
    // At equal distances the start pair is moved. The comparison includes z, unlike the plan test
    // in move_face_corner_keep_top.
    const int atStart = distance(oldPoint, c10) <= distance(oldPoint, c11) ? 1 : 0;
    // The top is computed from the unmoved face, beyond its ends too, and is handed out even if
    // storing the corners then fails.
    if (get_Pans_ob(face, newPoint, top) != RTNORM) return RTERROR;
    return set_face_end_corners(face, newPoint, top, atStart);
}

int move_face_corner_keep_top(const ads_name face, const ads_point oldPoint, const ads_point newPoint) {
    ads_point c10, c11, c12, c13;
    if (!ZUB_CHECK(get_points_of_face(face, c10, c11, c12, c13) == RTNORM)) return RTERROR;
    int atStart;
    if (compare_point(oldPoint, c10) == 0)
        atStart = 1;
    else if (ZUB_CHECK(compare_point(oldPoint, c11) == 0))
        atStart = 0;
    else
        return RTERROR;
    // The top keeps its level, not its height over the bottom: with the bottom going from z 0 to
    // 0.5 and the top at 2.5, the upright shrinks to 2.0, where mod_face_end_same_height would
    // raise the top to 3.0.
    const ads_point top = {newPoint[0], newPoint[1], atStart ? c13[2] : c12[2]};
    return set_face_end_corners(face, newPoint, top, atStart);
}
