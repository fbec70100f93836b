// ZUB_CArc: a circular arc of the 3D class library, a ZUB_CCircle with a start and an end angle
// (each with a set flag). The arc runs counter-clockwise from the start to the end angle; when
// the end is not greater than the start it passes through angle 0 (equal angles: a full turn).
//
// An arc can be built from the end points and the bulge of a polyline segment (SetArcFromBulge),
// which is how the polylines expand their arc segments. Failures as for ZUB_CCircle (source
// CARC).
#pragma once

#include "ZUB_CCircle.h"

class DORVAN18_EXPORT ZUB_CArc : public ZUB_CCircle {
public:
    // The default circle, both angles 0 and unset.
    ZUB_CArc();
    ZUB_CArc(const ZUB_CPoint3D& centre, double radius, double start, double end);
    // The arc of the segment start -> end with that bulge; all flags stay 0 when none exists
    // (bulge 0).
    ZUB_CArc(const ZUB_CPoint3D& start, const ZUB_CPoint3D& end, double bulge);
    ~ZUB_CArc() override;

    // Reads the ARC entity of that name: 1, or 0 after a message.
    virtual int ReadArc(ads_name name);
    // Lets the user pick an arc: 1; 0 on cancel or after a message.
    virtual int ReadArc();
    // The arc as an open polyline: `segments` per full circle over the included angle `sweep`,
    // plus a vertex at every quarter angle passed; start to end for direction 1, reversed
    // otherwise.
    virtual int ChangeArcToPolyline(ZUB_CPoly3D& out, int direction, double sweep, int segments);

    void SetStartAngle(double angle);
    void SetEndAngle(double angle);
    double GetStartAngle() const { return startAngle; }
    double GetEndAngle() const { return endAngle; }
    int GetStartPoint(ZUB_CPoint3D& out) const;
    int GetEndPoint(ZUB_CPoint3D& out) const;
    // The point halfway along the arc (not the circle's centre).
    int ArcCenterPoint(ZUB_CPoint3D& out) const;
    int IsPointOnArc(const ZUB_CPoint3D& p) const;
    // As InterCircleStrNoInside, with points off the arc replaced by the zero point: 1 when one
    // is left.
    int InterArcStrNoInside(const ZUB_CStrLine3D& line, ZUB_CPoint3D& p1, ZUB_CPoint3D& p2);
    // The arc of the segment start -> end with bulge b, worked in the XY plane at the height of
    // start: 1; 0 and nothing set when |b| < 1e-12 or no centre is found.
    int SetArcFromBulge(const ZUB_CPoint3D& start, const ZUB_CPoint3D& end, double bulge);
    int ReadArcMy(ads_name name, int byName);

protected:
    double startAngle = 0.0;
    double endAngle = 0.0;
    int startSet = 0;
    int endSet = 0;
};

// The signed included angle of a bulge segment, 4 atan(bulge).
DORVAN18_EXPORT double BulgeToAngle(double bulge);
