// ZUB_CStrLine3D: a straight line of the 3D class library, given by two points with is-set flags,
// and the host's infinite line through them.
//
// The host line follows SetLine alone (the point constructors, operator=, += and -= go through
// it); SetPoint1, SetPoint2 and reading an entity change only the points and flags. PointRepose,
// IntersectionPoint, DistanceToPoint and UpdateDirection work on the host line; PointLocated on
// both; CenterPoint, DistanceNormalWithinSign and StretchStretch on the points alone. A point
// whose flag is unset reads as the origin. Nothing unsets a point again.
#pragma once

#include "AcGeLine3d.h"
#include "adsdef.h"

#include "ZUB_CPoint3D.h"

class DORVAN18_EXPORT ZUB_CStrLine3D {
public:
    // Both points at the origin, both flags 0.
    ZUB_CStrLine3D();
    ZUB_CStrLine3D(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2);
    // The source's points (whatever its flags) and then its flags; the direction is not copied.
    ZUB_CStrLine3D(const ZUB_CStrLine3D& other);
    virtual ~ZUB_CStrLine3D();

    // Reads the LINE entity of that name; 1, or 0 after a message.
    virtual int ReadLine(ads_name name);
    // Lets the user pick a LINE entity; 1, or 0 on cancel or after a message.
    virtual int ReadLine();

    ZUB_CStrLine3D& operator=(const ZUB_CStrLine3D& other);
    // Moves both points (both flags become 1) and the host line.
    void operator+=(const ZUB_CPoint3D& v);
    void operator-=(const ZUB_CPoint3D& v);

    void SetLine(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2);
    void SetPoint1(const ZUB_CPoint3D& p);
    void SetPoint2(const ZUB_CPoint3D& p);
    ZUB_CPoint3D GetPoint1() const;
    ZUB_CPoint3D GetPoint2() const;
    // The middle of the two points; the origin unless both are set.
    ZUB_CPoint3D CenterPoint() const;
    // 1 when both points are set and the host line passes within p's tolerance of p.
    int PointRepose(const ZUB_CPoint3D& p) const;
    // 1 when p lies on the segment between the two points (within the tolerances).
    int PointLocated(ZUB_CPoint3D& p) const;
    // Signed distance of p from the line in the XY plane, positive on the left of point 1 ->
    // point 2 seen from above; 0 when the points coincide in x and y. Flags are not looked at.
    double DistanceNormalWithinSign(const ZUB_CPoint3D& p) const;
    // Both flags set: stores the host line's unit direction.
    void UpdateDirection();
    // Both flags set: distance of p from the infinite host line; else 0.
    double DistanceToPoint(const ZUB_CPoint3D& p) const;
    // Unit direction stored by UpdateDirection; (0,0,0) until then.
    ZUB_CPoint3D GetDirection() const { return direction; }

    // Reads a LINE entity into the points; with given 0 the user picks it first.
    int ReadLineMy(ads_name name, int given);

private:
    friend int IntersectionPoint(ZUB_CStrLine3D& l1, ZUB_CStrLine3D& l2, ZUB_CPoint3D& x, int* on2);
    friend int IntersectionPointRay(const ZUB_CStrLine3D& l, const ZUB_CPoint3D& p, const ZUB_CPoint3D& dir,
                                    ZUB_CPoint3D& x, int* on);
    friend int StretchStretch(ZUB_CStrLine3D& l1, ZUB_CStrLine3D& l2, ZUB_CPoint3D& s, ZUB_CPoint3D& e);
    friend class ZUB_CStrLine3DTestAccess;  // lets the tests reach the offset
    friend class ZUB_CPoly3D;               // the parallel outline moves its edges by a distance

    // An offset copy: moved by direction x ref scaled to dist; an unset line when a flag is unset.
    ZUB_CStrLine3D OffSetMain(double dist, const ZUB_CPoint3D& ref) const;

    ZUB_CPoint3D point1;
    ZUB_CPoint3D point2;
    int point1Set = 0;
    int point2Set = 0;
    ZUB_CPoint3D direction;
    ZUB_CPoint3D axis;  // (0, 0, 1): the reference direction of the offset by a distance
    AcGeLine3d hostLine;
};

// Intersection x of the two infinite host lines: 1, with *on2 = 1 when x lies on l2's segment;
// 0 for parallel or skew lines (x unchanged, *on2 = 0).
DORVAN18_EXPORT int IntersectionPoint(ZUB_CStrLine3D& l1, ZUB_CStrLine3D& l2, ZUB_CPoint3D& x, int* on2);
// 1 when the intersection lies on both segments.
DORVAN18_EXPORT int IntersectionPointCross(ZUB_CStrLine3D& l1, ZUB_CStrLine3D& l2, ZUB_CPoint3D& x);
// Intersection of l with the line from p along dir (to p + 1000 dir); 0 unless both of l's
// points are set.
DORVAN18_EXPORT int IntersectionPointRay(const ZUB_CStrLine3D& l, const ZUB_CPoint3D& p, const ZUB_CPoint3D& dir,
                                         ZUB_CPoint3D& x, int* on);
// The overlap s..e of two collinear segments running the same way: 1; 0 when they do not
// overlap, l2 runs against l1, a point is unset or l1 has no length. Collinearity is not tested.
DORVAN18_EXPORT int StretchStretch(ZUB_CStrLine3D& l1, ZUB_CStrLine3D& l2, ZUB_CPoint3D& s, ZUB_CPoint3D& e);
