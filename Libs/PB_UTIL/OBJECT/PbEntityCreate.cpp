// Arcs, circles, lines, faces, points and texts from points in the UCS.
#include "PbEntityCreate.h"

#include <cmath>
#include <numbers>

#include "PbAllgem.h"
#include "PbChain.h"
#include "PbTransforms.h"
#include "ZubDxfCreate.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

using pb::Chain;
using zub::detail::kTolerance;
constexpr double kPi = std::numbers::pi;

// Reads the z axis of the current UCS when constructed. A creator must use one instance for both
// the conversion and group 210, because the host interprets the object coordinates by that normal.
struct Normal {
    ads_point n;
    Normal() { pb_ucs_normal(n); }
    // The point in the object system of the normal.
    void toOcs(const ads_point point, ads_point result) const { pb_trans_ucs_ocs(n, point, result); }
};

void toWorld(const ads_point point, ads_point world) {
    // The conversion works in place, so it runs on a copy and the caller's const point stays as it
    // is.
    pb_copy_point_p(point, world);
    pb_trans_ucs_wcs(world);
}

int made(const Chain& chain) { return ZUB_CHECK(chain.make()) ? RTNORM : RTERROR; }

int makeText(const ads_point position, double height, const ACHAR* text, double rotation, int colorFlag,
             int color) {
    const Normal normal;
    pb_trans_angle_ucs_ocs(normal.n, &rotation);
    ads_point at;
    normal.toOcs(position, at);
    // Group 10 is only a placeholder: with a justification in group 72 the host places the text by
    // group 11 and works out group 10 itself.
    const ads_point origin = {0.0, 0.0, 0.0};
    Chain chain;
    chain.text(0, L"TEXT").point(10, origin).real(40, height).text(1, text).real(50, rotation);
    // The flag decides whether group 62 is written, the colour only supplies its value.
    // pb_make_text passes its colour as both, so there 1234 means no group.
    if (colorFlag != pb::kNoColorGroup) chain.integer(62, color);
    chain.integer(72, 1).point(11, at).point(210, normal.n);
    return made(chain);
}

}  // namespace

int pb_make_arc(const ads_point centre, double startAngle, double endAngle, double radius, int color) {
    const Normal normal;
    ads_point at;
    normal.toOcs(centre, at);
    // The angles are by-value parameters, so converting them in place does not reach the caller.
    // Both need it, because groups 50 and 51 are measured in the same object system as the centre.
    pb_trans_angle_ucs_ocs(normal.n, &startAngle);
    pb_trans_angle_ucs_ocs(normal.n, &endAngle);
    Chain chain;
    chain.text(0, L"ARC").point(10, at).real(40, radius).real(50, startAngle).real(51, endAngle).color(color).point(
        210, normal.n);
    return made(chain);
}

int pb_make_circ(const ads_point centre, double radius, int color) {
    const Normal normal;
    ads_point at;
    normal.toOcs(centre, at);
    Chain chain;
    chain.text(0, L"CIRCLE").point(10, at).real(40, radius).color(color).point(210, normal.n);
    return made(chain);
}

int pb_make_line(const ads_point start, const ads_point end, int color) {
    const Normal normal;
    ads_point a, b;
    // Groups 10 and 11 of a LINE are world coordinates, unlike the centre of an ARC or CIRCLE, so
    // toWorld is used and not toOcs. The normal is still written, as it sets the extrusion
    // direction.
    toWorld(start, a);
    toWorld(end, b);
    Chain chain;
    chain.text(0, L"LINE").point(10, a).point(11, b).color(color).point(210, normal.n);
    return made(chain);
}

int pb_make_face(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4, int edgeFlags,
                 int color) {
    ads_point w[4];
    const double* corners[4] = {c1, c2, c3, c4};
    for (int i = 0; i < 4; ++i) toWorld(corners[i], w[i]);
    Chain chain;
    chain.text(0, L"3DFACE").point(10, w[0]).point(11, w[1]).point(12, w[2]).point(13, w[3]);
    // A negative value leaves group 70 out, while 0 writes it explicitly with no edge hidden.
    if (edgeFlags >= 0) chain.integer(70, edgeFlags);
    chain.color(color);
    return made(chain);
}

int pb_make_point_p(const ads_point point, int color) {
    ads_point w;
    toWorld(point, w);
    Chain chain;
    chain.text(0, L"POINT").point(10, w).color(color);
    return made(chain);
}

int pb_make_text(const ads_point position, double height, const ACHAR* text, double rotation, int color) {
    // Expects a UCS rotation from 0 to 2pi and tests it before the conversion into the object
    // system. A rotation of 2.0 becomes about -1.14; exactly pi/2 stays, and so does a value below
    // 0 such as -pi.
    if (rotation > kPi / 2.0 && rotation < 3.0 * kPi / 2.0) rotation -= kPi;
    return makeText(position, height, text, rotation, color, color);
}

int pb_make_text_col(const ads_point position, double height, const ACHAR* text, double rotation, int colorFlag,
                     int color) {
    return makeText(position, height, text, rotation, colorFlag, color);
}

int pb_make_v_face(const ads_point start, const ads_point end, double height, int edgeBits, const ACHAR* layer) {
    // The top corners are listed end first, so the four corners run round the face without
    // crossing. From (0,0,0) to (4,0,0) with height 3 the order is (0,0,0), (4,0,0), (4,0,3),
    // (0,0,3).
    const ads_point top1 = {end[0], end[1], end[2] + height};
    const ads_point top2 = {start[0], start[1], start[2] + height};
    // Bit i of the edge bits hides edge i, as the face creator's flag per edge does.
    const auto hidden = [edgeBits](int edge) { return (edgeBits & (1 << edge)) != 0 ? 1 : 0; };
    // Edge bits of 5 set bits 0 and 2 and so hide the first and third edges.
    return dxf_face(layer, 4, start, end, top1, top2, hidden(0), hidden(1), hidden(2), hidden(3), -1);
}

int pb_punkt_normal(const ads_point p1, const ads_point p2, const ads_point point, ads_point foot) {
    // Sets up the line as a*x + b*y + c = 0. Dividing by l makes (a, b) a unit normal and d the
    // signed distance of the point. For (0,2), (4,2) and point (1,5): b = 1, c = -2, d = 3, foot
    // (1,2). The foot may lie beyond p1 or p2.
    double a = p1[1] - p2[1];
    double b = p2[0] - p1[0];
    if (std::fabs(a) < kTolerance && std::fabs(b) < kTolerance) return RTERROR;
    const double l = std::sqrt(a * a + b * b);
    if (l < kTolerance) return RTERROR;
    a /= l;
    b /= l;
    const double c = (p1[0] * p2[1] - p1[1] * p2[0]) / l;
    const double d = a * point[0] + b * point[1] + c;
    // Everything derived from the inputs is computed by now, so foot may be the same array as
    // point.
    foot[0] = point[0] - d * a;
    foot[1] = point[1] - d * b;
    foot[2] = point[2];
    return RTNORM;
}
