// The entities' shared geometry: a curve as a chain of straight and circular segments in world
// coordinates, with the queries every curve class needs (points, lengths, nearest points,
// extents, areas and intersections).
//
// Segment parameter t runs from 0 at the segment's start to 1 at its end; an arc runs
// counter-clockwise about its (unit) normal from angle a0 to a1 (a1 >= a0) measured from its
// unit x axis, so a clockwise polyline arc is stored with the normal turned over.
// Tolerances: a point lies on a segment when it is at most tol from it, tol = pathTol() of the
// paths involved (1e-9 times their size, at least the global equalPoint), so that the same
// drawing far from the origin answers the same.
#pragma once

#include <vector>

#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"

class AcDbExtents;

namespace acdbents {

struct Seg {
    enum Kind { kLine, kArc };
    Kind kind = kLine;
    AcGePoint3d p0, p1;          // start and end point (arcs too)
    AcGePoint3d center;          // arcs only
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    AcGeVector3d xAxis = AcGeVector3d::kXAxis;
    double radius = 0.0;
    double a0 = 0.0, a1 = 0.0;
    // Whether intersections and nearest points may run beyond the start and the end (lines: the
    // unbounded line; arcs: the whole circle).
    bool extendStart = false, extendEnd = false;

    static Seg line(const AcGePoint3d& a, const AcGePoint3d& b);
    // The arc about center in the plane of normal from angle a0 to a1 (a1 >= a0) measured from
    // xAxis (both unit vectors, perpendicular).
    static Seg arc(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& xAxis,
                   double radius, double a0, double a1);
    // The arc from a to b with the polyline bulge (tan of a quarter of the included angle,
    // positive counter-clockwise about planeNormal); a straight segment when the bulge is 0 or
    // the points coincide.
    static Seg bulged(const AcGePoint3d& a, const AcGePoint3d& b, double bulge,
                      const AcGeVector3d& planeNormal);

    AcGeVector3d yAxis() const { return normal.crossProduct(xAxis); }
    AcGePoint3d pointAtAngle(double angle) const;
    AcGePoint3d eval(double t) const;
    AcGeVector3d deriv(double t) const;   // d point / d t
    double length() const;
    bool isFullCircle() const;
    // The nearest point's t; with extension the t may leave [0, 1] (lines) or the arc range.
    double closestT(const AcGePoint3d& p, bool useExtension) const;
    // The t of a point on the arc's circle, in [0, 1] when inside the arc, else the nearer
    // overshoot (negative before, above 1 after).
    double arcT(const AcGePoint3d& p) const;
    void reverse();
    void transformBy(const AcGeMatrix3d& m);   // similarities only
};

using Path = std::vector<Seg>;

double pathTol(const Path& a, const Path* b = nullptr);
double pathLength(const Path& path);
void addToExtents(const Path& path, AcDbExtents& ext);
// A normal of the plane the path lies in (Newell's rule over its points), zero when it has no
// area and is straight.
AcGeVector3d pathNormal(const Path& path);
// The signed area enclosed by the path closed with its chord, about the unit normal n.
double pathArea(const Path& path, const AcGeVector3d& n);

// The intersections of a and b (each segment's own extension flags apply), appended to out
// without duplicates (tol), in the order of a's segments and parameters. When plane is given,
// both are projected along its normal first and the points answered lie on a.
void intersectPaths(const Path& a, const Path& b, std::vector<AcGePoint3d>& out,
                    const AcGeVector3d* projectionNormal = nullptr);

// A copy of the path projected along n onto the plane through the origin normal to n. Arcs in
// planes normal to n stay arcs; other arcs are flattened. source, t0 and t1 tell for each
// projected segment the segment of the path it came from and the t range it covers there.
struct Projected {
    Path path;
    std::vector<int> source;
    std::vector<double> t0, t1;
};
Projected projectPath(const Path& src, const AcGeVector3d& n);

// Transforms every segment; matrices other than similarities flatten the arcs first.
void transformPath(Path& path, const AcGeMatrix3d& m);

// The points where two segments meet (their own extension flags apply), within tol.
void segmentIntersections(const Seg& a, const Seg& b, double tol, std::vector<AcGePoint3d>& out);

// Appends p unless a point within tol is already there.
void addUnique(std::vector<AcGePoint3d>& pts, const AcGePoint3d& p, double tol);

// Flattened copy: arcs replaced by chords, at most maxDev from the arc and at least minPerTurn
// chords per full turn.
Path flatten(const Path& path, double maxDev, int minPerTurn = 8);

}  // namespace acdbents
