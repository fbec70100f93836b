// ZUB_CCircle: a circle of the 3D class library (centre and radius, each with a set flag), and
// the library's free angle functions.
//
// Angles are radians, counter-clockwise from the X axis in the XY plane, in [0, 2pi).
//
// The zero point: every construction seeds the C library's generator from the clock (seconds),
// draws one number q (0..32767) and makes the marker point (r, r, r), r = -100000 + q/32767 *
// 200000, that stands for "no result" in the intersection functions. Objects built within one
// second share it, and the reseeding affects every other user of the generator. The clock can be
// replaced (SetSeedClock) so that tests do not depend on the time.
//
// Failed preconditions are reported once (source CCIRCLE) or shown as a numbered message, and
// the operation returns 0 with the object unchanged (a failed read keeps what it read).
#pragma once

#include "adsdef.h"

#include "ZUB_CPoint3D.h"

class ZUB_CPoly3D;
class ZUB_CStrLine3D;

class DORVAN18_EXPORT ZUB_CCircle {
public:
    // Seconds that seed the zero-point draw.
    using SeedClock = long long (*)();

    // Radius 0, both flags 0, centre at the origin.
    ZUB_CCircle();
    // Radius flag 1 only when |radius| > 1e-12; no centre.
    explicit ZUB_CCircle(double radius);
    ZUB_CCircle(double radius, const ZUB_CPoint3D& centre);
    virtual ~ZUB_CCircle();

    // Reads the CIRCLE entity of that name (values in its own coordinate system): 1, or 0 after
    // a message.
    virtual int ReadCircle(ads_name name);
    // Lets the user pick a circle: 1; 0 on cancel or after a message.
    virtual int ReadCircle();
    // The full circle as a closed polyline of `segments` vertices (0: the library default,
    // which is 0 and so fails), counter-clockwise from angle 0 for direction 1, clockwise
    // otherwise.
    virtual int ChangeToPolyline(ZUB_CPoly3D& out, int direction, int segments);

    void SetPoint(const double point[3]);
    void SetRadius(double radius);
    ZUB_CPoint3D GetPoint() const { return centre; }
    double GetRadius() const { return radius; }
    int IsPointZero(const ZUB_CPoint3D& p) const;
    void SetPointZero(ZUB_CPoint3D& p) const;
    // centre + r (cos angle, sin angle, 0); needs radius and centre.
    int GetPointAtAngle(ZUB_CPoint3D& out, double angle) const;
    // |distance(p, centre) - radius| < 1e-12; needs the radius.
    int IsPointOnCircle(const ZUB_CPoint3D& p) const;
    // Where the unbounded line meets the circle taken as a sphere (the same as the circle for a
    // line in its plane): 1 with p1, p2 (equal for a tangent), else 0 with both the zero point.
    int InterCircleStrNoInside(const ZUB_CStrLine3D& line, ZUB_CPoint3D& p1, ZUB_CPoint3D& p2);

    // Replaces the clock that seeds the zero point; null restores the system clock.
    static void SetSeedClock(SeedClock clock);
    // Segments per full circle used for a count of 0: 0, and nothing changes it.
    static int GetDefaultSegmentCount();

protected:
    // Reads a circle (byName 1: the given name, else the user picks one).
    int ReadCircleMy(ads_name name, int byName);
    // Seeds the generator from the clock and draws the zero point.
    void MakeZeroPoint();
    // Whether radius and centre are set: a missing radius is shown to the user, a missing centre
    // reported as failing at `line`.
    [[nodiscard]] int RadiusAndCentreSet(int line) const;

    double radius = 0.0;
    int radiusSet = 0;
    ZUB_CPoint3D centre;
    int centreSet = 0;
    ZUB_CPoint3D zeroPoint;
};

// degrees * pi / 180.
DORVAN18_EXPORT double AngleGradToRadians(double degrees);
// radians / pi * 180.
DORVAN18_EXPORT double AngleRadiansToGrad(double radians);
// Direction of a -> b in the XY plane, in [0, 2pi).
DORVAN18_EXPORT double AngleForTwoPoints(const ZUB_CPoint3D& a, const ZUB_CPoint3D& b);
// The angle between p1 - vertex and p2 - vertex, in [-pi, pi]: negative when the turn from the
// first to the second is clockwise seen along z (or, for a turn in a vertical plane, along -x,
// then -y).
DORVAN18_EXPORT double AngleForThreePoints(const ZUB_CPoint3D& vertex, const ZUB_CPoint3D& p1,
                                                 const ZUB_CPoint3D& p2);
