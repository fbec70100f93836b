// ZUB_CPlane: a plane of the 3D class library, a x + b y + c z + d = 0 from three points.
//
// The index tells which coefficients vanish (they are compared with the first point's tolerance,
// strictly, and stored as exactly 0): 0 none, 1 a, 2 b, 3 c, 4 a and b (horizontal), 5 a and c,
// 6 b and c; -1 until an equation is set. The Hesse normal form (unit normal pointing from the
// origin towards the plane, and the distance) is computed on first need. For a plane through
// the origin, where that rule gives no direction, the unit normal is the one whose first
// non-zero component is positive.
//
// Every construction seeds the process-wide generator with 15256; GetTwoPoints draws from it,
// so the intersection of two planes is the same on every run.
//
// Failures give 0 without a report, except the three-point constructor (a failed equation is
// reported, source CPLANE) and AllocArrayOfPlanes.
#pragma once

#include "AcGePlane.h"

#include "ZUB_CPoint3D.h"

class ZUB_CStrLine3D;

struct ZUB_SPlane {
    double a;
    double b;
    double c;
    double d;
    short index;  // -1 until an equation is set
};

class DORVAN18_EXPORT ZUB_CPlane {
public:
    // An unset plane.
    ZUB_CPlane();
    // SetEquation(p1, p2, p3, 0); a failure is reported and the plane stays unset.
    ZUB_CPlane(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, const ZUB_CPoint3D& p3);
    // An unset plane that then copies the source (CopyFrom).
    ZUB_CPlane(const ZUB_CPlane& other);
    virtual ~ZUB_CPlane();

    virtual void CopyFrom(const ZUB_CPlane* source);
    // Copies everything of the source and marks this plane set, whatever the source's state.
    virtual void CopyFrom(const ZUB_CPlane& source);
    virtual ZUB_CPlane& operator=(const ZUB_CPlane* source);
    virtual ZUB_CPlane& operator=(const ZUB_CPlane& source);

    // Settings shared by all planes; 0 or less means the built-in 1e-12 and 10.
    static void SetDefaultEps(double value);
    static void SetDefaultResLineLength(double value);

    // Sets the equation from three points not on one line: 1; 0 and unchanged otherwise. A set
    // plane changes only when force is not 0 (else 1 and unchanged).
    int SetEquation(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, const ZUB_CPoint3D& p3, int force);
    // Same index and each of a, b, c, d within the plane tolerance.
    int operator==(const ZUB_CPlane& other) const;
    // The mean of the coefficients' differences is at least the plane tolerance.
    int IsDifferent(const ZUB_CPlane& other) const;
    short GetIndex() const;
    // The plane's own record when set, else null.
    const ZUB_SPlane* GetEquation() const;
    int GetEquationCopy(ZUB_SPlane& out) const;
    ZUB_CPlane* GetpPlane() { return this; }
    // Computes the Hesse normal form once: 1; 0 when unset or the normal has no length.
    int NormalForm();
    int GetNormal(ZUB_CPoint3D& normal);
    double GetDistance() const { return distance; }
    // |a x + b y + c z + d| at most p's tolerance (the equation is not normalised).
    int PointLocated(ZUB_CPoint3D& p) const;
    // Where the infinite line meets the plane: 1; 0 when the line's points coincide or it runs
    // parallel to the plane.
    int InterPointStraigth(const ZUB_CStrLine3D& line, ZUB_CPoint3D& p) const;
    // Two pseudo-random points of the plane (coordinates drawn in -10..10): 1; 0 when unset.
    int GetTwoPoints(ZUB_CPoint3D& a, ZUB_CPoint3D& b);

private:
    // The equation through the three points into this plane: 1; 0 when they lie on one line.
    int EquationFromPoints(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, const ZUB_CPoint3D& p3);
    // Takes the equation and host plane of a computed candidate.
    void takeEquation(const ZUB_CPlane& candidate);
    double RandomBetween(double lo, double hi);

    friend int PlaneIntersectionLine(ZUB_CPlane& p, ZUB_CPlane& q, ZUB_CStrLine3D& line);

    int set = 0;
    ZUB_SPlane equation{0, 0, 0, 0, -1};
    int seed;
    int randomNumber = 0;
    int normalFormReady = 0;
    ZUB_CPoint3D unitNormal;
    double distance = 0;
    AcGePlane hostPlane;
    int hostPlaneSet = 0;
};

// The two planes are parallel (or the same).
DORVAN18_EXPORT int IsParallel(const ZUB_CPlane* p, const ZUB_CPlane* q);
// The line both planes share, as a segment of the result line length: 1; 0 when parallel.
DORVAN18_EXPORT int InterStraigth(const ZUB_CPlane* p, const ZUB_CPlane* q, ZUB_CStrLine3D& line);
DORVAN18_EXPORT int PlanesParallel(ZUB_CPlane& p, ZUB_CPlane& q);
DORVAN18_EXPORT int PlaneIntersectionLine(ZUB_CPlane& p, ZUB_CPlane& q, ZUB_CStrLine3D& line);
// Unit direction of the planes' common line: 1; 0 for equal planes or any failed step.
DORVAN18_EXPORT int PlaneIntersectionDirection(const ZUB_CPlane* p, const ZUB_CPlane* q, ZUB_CPoint3D& direction);
// *p becomes a new array of n unset planes (free with DeleteArrayOfPlanes): 1; 0 with *p null
// and a report when it cannot be made.
DORVAN18_EXPORT int AllocArrayOfPlanes(ZUB_CPlane** p, int n);
DORVAN18_EXPORT void DeleteArrayOfPlanes(ZUB_CPlane** p);
