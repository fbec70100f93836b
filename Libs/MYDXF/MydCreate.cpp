// Wall lines and their 3D faces: made and linked.
#include <cmath>
#include <cwchar>

#include "EedEntityHelpers.h"
#include "MyPlaneGeometry.h"
#include "MydWalls.h"
#include "PbNeu3d.h"
#include "ZubDxfCreate.h"
#include "ZubTestLayer.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;

// Draws wall lines and, on request, a four-cornered face standing on each, then links the two
// entities. Each entity goes to the drawing through dxf_line or dxf_face, and its name is then
// fetched as the drawing's last entity. The exported wall functions only choose top points,
// heights and edge flags; lineWithFace does the work for all of them, reached directly or through
// raisedWall and twoLines.
constexpr int kByLayer = -1;

// Names the right entity only straight after a successful creation; anything drawn in between
// would be handed out instead.
int lastEntity(ads_name made) { return acdbEntLast(made) == RTNORM ? RTNORM : RTERROR; }

double distance(const ads_point a, const ads_point b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void raised(const ads_point p, double height, ads_point out) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2] + height;
}

int faceWithFlags(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4, const ACHAR* layer,
                  short flags, ads_name made) {
    const int made1 = dxf_face(layer, 4, p1, p2, p3, p4, flags & 1, flags & 2, flags & 4, flags & 8, kByLayer);
    if (made1 != RTNORM) return RTERROR;
    return lastEntity(made);
}

int lineWithFace(const ads_point start, const ads_point end, const ads_point topEnd, const ads_point topStart,
                 const ACHAR* layer, ads_name made, int with3d, short flags) {
    if (cr_line(start, end, layer, made) != RTNORM) return RTERROR;
    if (!with3d) return RTNORM;
    // The face is skipped only when both ends lack height. Heights of 0 and 2.5 still go on to the
    // face, because the second distance is 2.5.
    if (distance(start, topStart) < kTolerance && distance(end, topEnd) < kTolerance) return RTNORM;
    ACHAR layer3d[kZubLayerNameLimit] = {};
    pb_element_layer_name(layer, L'3', layer3d, kZubLayerNameLimit);
    // The layer is tested before drawing, so a refused layer leaves no face behind. The line
    // already exists by now, and made names it even when RTERROR is returned.
    if (!ZUB_CHECK(test_layer(layer3d, 0) == RTNORM)) return RTERROR;
    ads_name face;
    // This corner order becomes groups 10, 11, 12 and 13 of the face; the code that later moves
    // face ends relies on 10 and 13 being the start pair and 11 and 12 the end pair.
    if (faceWithFlags(start, end, topEnd, topStart, layer3d, flags, face) != RTNORM) return RTERROR;
    // A failed link leaves the wall line and its face standing; it is reported only.
    ZUB_CHECK(ref_2d3d(made, face) == RTNORM);
    return RTNORM;
}

int raisedWall(const ads_point start, const ads_point end, double height, const ACHAR* layer, ads_name made,
               int with3d, short flags) {
    ads_point topStart, topEnd;
    raised(start, height, topStart);
    raised(end, height, topEnd);
    return lineWithFace(start, end, topEnd, topStart, layer, made, with3d, flags);
}

// Two wall lines, the second only when it stands at a distance from the first and runs its way.
int twoLines(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4, double startHeight,
             double endHeight, const ACHAR* layer, ads_name first, ads_name second, int with3d) {
    // P1 and P3 share the start height, P2 and P4 the end height, so P3 has to be the point
    // opposite P1.
    ads_point top1, top2, top3, top4;
    raised(p1, startHeight, top1);
    raised(p2, endHeight, top2);
    raised(p3, startHeight, top3);
    raised(p4, endHeight, top4);
    if (lineWithFace(p1, p2, top2, top1, layer, first, with3d, 0) != RTNORM) return RTERROR;
    double apart = 0.0;
    // A failed measurement counts as no distance, which drops the second line without turning the
    // result into an error.
    if (get_parallel_distance(p1, p2, p3, p4, &apart) != RTNORM) apart = 0.0;
    // Only the size of the distance counts, not its sign. On this return second is not written, so
    // a caller that must know whether there is a second line has to preset it.
    if (std::fabs(apart) < kTolerance) return RTNORM;
    return lineWithFace(p3, p4, top4, top3, layer, second, with3d, 0);
}

}  // namespace

int cr_line(const ads_point start, const ads_point end, const ACHAR* layer, ads_name made) {
    const ads_real extrusion[3] = {0.0, 0.0, 1.0};
    if (dxf_line(start, end, layer, kByLayer, L"", start[2], extrusion, 1, 0) != RTNORM) return RTERROR;
    return lastEntity(made);
}

int cr_3dface(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4, const ACHAR* layer,
              ads_name made) {
    return faceWithFlags(p1, p2, p3, p4, layer, 0, made);
}

int cr_3dface_vis(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4, const ACHAR* layer,
                  short flags, ads_name made) {
    return faceWithFlags(p1, p2, p3, p4, layer, flags, made);
}

int cr_line2d3d(const ads_point start, const ads_point end, const ads_point topEnd, const ads_point topStart,
                const ACHAR* layer, ads_name made, int with3d) {
    return lineWithFace(start, end, topEnd, topStart, layer, made, with3d, 0);
}

int cr_line2d3d_vis(const ads_point start, const ads_point end, const ads_point topEnd, const ads_point topStart,
                    const ACHAR* layer, ads_name made, int with3d) {
    // 10 is 2 + 8: edge 2 runs from end to topEnd and edge 4 from topStart back to start, the two
    // uprights.
    return lineWithFace(start, end, topEnd, topStart, layer, made, with3d, 10);
}

int cr_wline(const ads_point start, const ads_point end, double height, const ACHAR* layer, ads_name made,
             int with3d) {
    return raisedWall(start, end, height, layer, made, with3d, 0);
}

int cr_wline_vis(const ads_point start, const ads_point end, double height, const ACHAR* layer, ads_name made,
                 int with3d) {
    return raisedWall(start, end, height, layer, made, with3d, 10);
}

int cr_wline3d(const ads_point start, const ads_point end, const ads_point topEnd, const ads_point topStart,
               const ACHAR* layer, ads_name made, int with3d) {
    return cr_line2d3d(start, end, topEnd, topStart, layer, made, with3d);
}

int cr_wall(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4, double height,
            const ACHAR* layer, ads_name first, ads_name second, int with3d) {
    return twoLines(p1, p2, p3, p4, height, height, layer, first, second, with3d);
}

int cr_3D_wall(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4, double* startHeight,
               double endHeight, const ACHAR* layer, ads_name first, ads_name second, int with3d) {
    // The start height is read here before it is overwritten, and it is overwritten even after a
    // failure. With 2.5 going in and end heights 3.0 and 2.75, the first call slopes from 2.5 to
    // 3.0 and the next from 3.0 to 2.75.
    const int result = twoLines(p1, p2, p3, p4, *startHeight, endHeight, layer, first, second, with3d);
    *startHeight = endHeight;
    return result;
}
