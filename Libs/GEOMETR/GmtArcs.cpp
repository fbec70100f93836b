// Arcs in the plan: bulges and included angles, arc middles, circles crossed by segments.
#include <cmath>
#include <numbers>

#include "GmtState.h"
#include "GmtVector.h"

namespace {

constexpr double kPi = std::numbers::pi;

double eps() { return gmt::tolerances().epsilon; }

// An x within epsilon counts as exactly vertical, so the sign of y alone picks plus or minus kPi /
// 2. Right angles therefore come out as exactly that constant, which the limits in K_Blg_Punkt4
// compare against.
double planAtan2(double y, double x) {
    if (std::fabs(x) < eps() || x == 0.0) return y > 0.0 ? kPi / 2.0 : -kPi / 2.0;
    return std::atan2(y, x);
}

// The host's angle of a plan direction, 0 to 2*pi.
double hostAngle(const double from[3], const double to[3]) {
    double angle = std::atan2(to[1] - from[1], to[0] - from[0]);
    if (angle < 0.0) angle += 2.0 * kPi;
    return angle;
}

}  // namespace

double K_Angel_Blg(double bulge) { return 4.0 * std::atan(bulge); }

// The cross product of the two arms serves as the sine part and their dot product as the cosine
// part; the arm lengths cancel, and z is ignored. Counter-clockwise is positive: with P at the
// origin, A (1,0) and B (0,1) give cross 1 and dot 0, hence pi/2.
double K_PM_Angle(const double p[3], const double a[3], const double b[3]) {
    const double ax = a[0] - p[0], ay = a[1] - p[1];
    const double bx = b[0] - p[0], by = b[1] - p[1];
    return planAtan2(ax * by - bx * ay, ax * bx + ay * by);
}

double K_Blg_Punkt4(const double centre[3], const double start[3], const double middle[3], const double end[3]) {
    const double x1 = K_PM_Angle(centre, start, middle);
    const double x2 = K_PM_Angle(centre, middle, end);
    // A bulge is the tangent of a quarter of the included angle. Two counter-clockwise quarter
    // turns add up to pi, and tan(pi/4) gives 1, a half circle.
    if (x1 >= 0.0 && x2 >= 0.0) return std::tan((x1 + x2) / 4.0);
    if (std::fabs(x1) <= kPi / 2.0 && std::fabs(x2) <= kPi / 2.0) return -std::tan(std::fabs(x1 + x2) / 4.0);
    const double x3 = K_PM_Angle(centre, end, start);
    const double included = x3 > 0.0 ? 2.0 * kPi - x3 : 2.0 * kPi + x3;
    const double bulge = std::fabs(std::tan(included / 4.0));
    return x3 > 0.0 ? bulge : -bulge;
}

// Averages the two plan angles and, where the range runs through angle 0 in the given direction,
// turns the result by half a circle. From 3*pi/2 to pi/2 with a positive direction the average is
// pi, and the added pi leads to angle 0. The radius comes from P1 alone and the height from the
// centre.
double* K_Arc_Mitte(const double centre[3], const double p1[3], const double p2[3], short direction, double out[3]) {
    const double a1 = hostAngle(centre, p1);
    const double a2 = hostAngle(centre, p2);
    double middle = (a1 + a2) / 2.0;
    if ((direction > 0 && a1 > a2) || (direction < 0 && a1 < a2)) middle += kPi;
    const double radius = std::hypot(p1[0] - centre[0], p1[1] - centre[1]);
    out[0] = centre[0] + radius * std::cos(middle);
    out[1] = centre[1] + radius * std::sin(middle);
    out[2] = centre[2];
    return out;
}

// The tolerance bounds the difference of the radii, 1e-6 while the library is started; before that
// only identical radii pass.
int K_Cr_Punkte_2(const double centre[3], const double p1[3], const double p2[3]) {
    const double r1 = std::hypot(p1[0] - centre[0], p1[1] - centre[1]);
    const double r2 = std::hypot(p2[0] - centre[0], p2[1] - centre[1]);
    return gmt::below(r1 - r2, gmt::tolerances().radius) ? 1 : 0;
}

int K_Linie_Kr(double radius, const double centre[3], const double p1[3], const double p2[3], double out1[3],
               double out2[3]) {
    for (int k = 0; k < 3; ++k) out1[k] = out2[k] = 0.0;
    const double dx = p2[0] - p1[0], dy = p2[1] - p1[1];
    const double fx = p1[0] - centre[0], fy = p1[1] - centre[1];
    const double a = dx * dx + dy * dy;
    // A segment without length crosses no circle.
    if (a <= eps()) return 0;
    // Putting P1 + t * d into the circle equation and dividing by a gives t*t + b*t + c = 0. For
    // radius 1 about the origin and a segment from (-2,0) to (0.5,0), b is -1.6 and c is 0.48, so
    // the root is 0.4 and t is 0.4 or 1.2.
    const double b = 2.0 * (fx * dx + fy * dy) / a;
    const double c = (fx * fx + fy * fy - radius * radius) / a;
    const double discriminant = b * b / 4.0 - c;
    if (discriminant < 0.0) return 0;
    const double root = std::sqrt(discriminant);
    const double t1 = -b / 2.0 - root;
    const double t2 = -b / 2.0 + root;
    const double d[3] = {dx, dy, p2[2] - p1[2]};
    if (t1 >= 0.0 && t1 <= 1.0)
        for (int k = 0; k < 3; ++k) out1[k] = p1[k] + t1 * d[k];
    if (t2 >= 0.0 && t2 <= 1.0)
        for (int k = 0; k < 3; ++k) out2[k] = p1[k] + t2 * d[k];
    // The 1 speaks for the endless line: it is also returned when both crossings lie outside the
    // segment and both outputs stay null vectors. A tangent line has root 0 and yields the same
    // point twice.
    return 1;
}

int K_Point_Bgn(const double centre[3], double startAngle, double endAngle, const double point[3]) {
    const double angle = hostAngle(centre, point);
    // Both bounds must use the 0 to 2*pi range of hostAngle. Equal bounds fall through to the test
    // below, which then accepts every direction, a full circle.
    if (endAngle > startAngle) return (angle >= startAngle && angle <= endAngle) ? 1 : 0;
    return ((angle >= startAngle && angle <= 2.0 * kPi) || (angle >= 0.0 && angle <= endAngle)) ? 1 : 0;
}
