// The top edge of a wall face over a point, gradients, angles and the UCS normal.
#include <cmath>
#include <numbers>

#include "GmtVector.h"
#include "MyEntityAccess.h"
#include "MyEntityData.h"
#include "MyPointHelpers.h"
#include "MydWalls.h"
#include "PbTransforms.h"
#include "acedads.h"
#include "acedsysvar.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;

// Finds the height of a wall face's sloping top edge over a point, and supplies gradient, angle
// and UCS helpers. There are two routes to the top: face_interpolation takes the corners from its
// caller and compares the lengths of the two uprights, while get_Pans_ob reads the corners of an
// element's face and works with z values and plan distances. Both decide whether the point lies
// between the ends by comparing its summed distances to them with the edge length, then add or
// subtract a proportional share of the rise.
double distance(const ads_point a, const ads_point b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The angles from A to B and from A to P agree, or differ by pi, within the tolerance.
bool sameDirection(const ads_point a, const ads_point b, const ads_point p) {
    double difference = std::fabs(My_angle(a, b) - My_angle(a, p));
    const double pi = std::numbers::pi;
    // A difference of pi accepts a P on the far side of A. The 2 pi case treats angles just either
    // side of zero, such as 0 and 6.2831853, as one direction.
    return difference < kTolerance || std::fabs(difference - pi) < kTolerance ||
           std::fabs(difference - 2.0 * pi) < kTolerance;
}

}  // namespace

void P_mit_Laenge_und_Richtung_rechnen(const ads_point p1, const ads_point p2, const ads_point p, double length,
                                       ads_point result) {
    double direction[3], step[3];
    S_Diff(p2, p1, direction);
    // A length near zero, or a direction for which A_Vektor_T fails, gives P itself, so the result
    // is filled on every path.
    if (std::fabs(length) < kTolerance || !A_Vektor_T(direction, length, step)) {
        result[0] = p[0];
        result[1] = p[1];
        result[2] = p[2];
        return;
    }
    S_Add(p, step, result);
}

int face_interpolation(const ads_point a, const ads_point b, const ads_point c, const ads_point d, const ads_point p,
                       ads_point top) {
    // A point on either end skips the direction test, since a P at A has no direction from A.
    if (pcmp(p, a) != 0 && pcmp(p, c) != 0 && !ZUB_CHECK(sameDirection(a, c, p))) return RTERROR;
    const double length = distance(a, c);
    if (!ZUB_CHECK(length >= kTolerance)) return RTERROR;
    const double toA = distance(a, p), toC = distance(c, p);
    const double heightA = distance(a, b), heightC = distance(c, d);
    // With length 4 and heights 2 at A and 3 at C, a P 1 from A gives delta 0.25 and height 2.25.
    // One unit beyond C, toA is 5 and the height 3.25; one unit before A it is 1.75.
    const double delta = toA * std::fabs(heightA - heightC) / length;
    double height;
    if (std::fabs(length - (toA + toC)) < kTolerance)
        height = heightC > heightA ? heightA + delta : heightA - delta;
    else if ((toC > toA && heightC <= heightA) || (toC <= toA && heightC > heightA))
        height = heightA + delta;
    else
        height = heightA - delta;
    // P is moved along the direction from A to B, so the top follows the start upright even if
    // that leans.
    P_mit_Laenge_und_Richtung_rechnen(a, b, p, height, top);
    return RTNORM;
}

int get_Pans_ob(const ads_name element, const ads_point p, ads_point result) {
    int type = EED_NO_TYPE;
    if (get_TYPE(element, &type) != RTNORM) return RTERROR;
    ads_name face = {element[0], element[1]};
    // A face passed in is used directly; any other element is replaced by its 3D twin.
    if (type != EED_FACE && get_3dobj(element, face) != RTNORM) return RTERROR;
    ads_point a, b, c, d;
    if (!ZUB_CHECK(get_points_of_face(face, a, b, c, d) == RTNORM)) return RTERROR;
    const bool falls = d[2] - a[2] >= c[2] - b[2];
    // Lengths are measured in x and y only, so the z of P has no influence on the result.
    const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
    if (!ZUB_CHECK(length >= kTolerance)) return RTERROR;
    const double toA = std::hypot(p[0] - a[0], p[1] - a[1]);
    const double toB = std::hypot(p[0] - b[0], p[1] - b[1]);
    // Over a level bottom with top z 3 at the start, 2 at the end and length 4, a P 1 from the
    // start gives 2 + 3 * 1 / 4 = 2.75.
    const double rise = std::fabs(d[2] - c[2]);
    double z;
    if (std::fabs(length - (toA + toB)) < kTolerance)
        z = falls ? c[2] + toB * rise / length : d[2] + toA * rise / length;
    else if (toA > toB)
        z = falls ? c[2] - toB * rise / length : c[2] + toB * rise / length;
    else  // beyond the start; a point as far from both corners takes the start's rule
        z = falls ? d[2] + toA * rise / length : d[2] - toA * rise / length;
    result[0] = p[0];
    result[1] = p[1];
    result[2] = z;
    return RTNORM;
}

int get_face_height(const ads_point, const ads_point, const resbuf* face, double* height) {
    const resbuf *c10 = nullptr, *c13 = nullptr;
    for (const resbuf* at = face; at != nullptr; at = at->rbnext) {
        // Only the first group of each code counts. An empty chain finds neither and so takes the
        // 2.5 exit below.
        if (at->restype == 10 && c10 == nullptr) c10 = at;
        if (at->restype == 13 && c13 == nullptr) c13 = at;
    }
    if (c10 == nullptr || c13 == nullptr) {
        *height = 2.5;
        return RTERROR;
    }
    *height = distance(c10->resval.rpoint, c13->resval.rpoint);
    return RTNORM;
}

double get_gradient(const ads_point p, const ads_point q) {
    if (distance(p, q) < kTolerance || std::fabs(p[2] - q[2]) < kTolerance) return 0.0;
    const double horizontal = std::hypot(p[0] - q[0], p[1] - q[1]);
    // A vertical pair also gives 0, which keeps the division below from a zero divisor. Otherwise
    // the result is a ratio, not an angle: z 3 against 1 over 4 gives 0.5, and swapping the points
    // gives -0.5.
    if (horizontal < kTolerance) return 0.0;
    return (p[2] - q[2]) / horizontal;
}

double grad_rad(double degrees) { return degrees * std::numbers::pi / 180.0; }

double rad_grad(double radians) { return radians * 180.0 / std::numbers::pi; }

void vector_cross(ads_point out, const ads_point a, const ads_point b) { pb_cross_product(out, a, b); }

int ucs_normal(ads_point normal) {
    resbuf xDir, yDir;
    // If either variable cannot be read, the normal is set to (0, 0, 1) and the status is still
    // RTNORM.
    if (!ZUB_CHECK(acedGetVar(L"UCSXDIR", &xDir) == RTNORM && acedGetVar(L"UCSYDIR", &yDir) == RTNORM)) {
        normal[0] = normal[1] = 0.0;
        normal[2] = 1.0;
        return RTNORM;
    }
    vector_cross(normal, xDir.resval.rpoint, yDir.resval.rpoint);
    return RTNORM;
}
