// The plan geometry of the AEC model: segments (straight or circular arc), open chains, closed
// rings and profiles (ordered rings: outer rings and holes), with their exact areas, centroids,
// containment, point location, sampling, drawing and DWG filing, and polygon booleans.
//
// A segment runs from its start to its end point; its bulge is tan(sweep / 4), positive when
// the arc turns counterclockwise, 0 for a straight segment. Arcs answer as AcGeCircArc2d. A
// ring's signed area is positive when it runs counterclockwise. Point locations: 4 inside, 2 on
// the ring (never inside), 1 outside. Extents: A = (min x, max y), B = (max x, min y).
#pragma once

#include <memory>
#include <vector>

#include "AcGeCircArc2d.h"
#include "AcGeLineSeg2d.h"
#include "AcGeMatrix2d.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "acadstrc.h"

class AcDbDatabase;
class AcDbDwgFiler;
class AcDbDxfFiler;
struct resbuf;
class AcDbPolyline;
class AcGiGeometry;

// Tolerances of the AEC geometry.
struct AecGeTol {
    // The global equal-point distance (AcGeContext::gTol), the default of every comparison here.
    static double equalPoint();
    // The boolean tolerance of a length unit code: 2 (m) 0.001, 24 (cm) 0.1, 25 (mm) 1.0,
    // every other code 0.001.
    static double unitTolerance(int unitCode);
    // `requested` raised to the unit tolerance of `database`'s drawing setup (null: the working
    // database; no drawing setup: unit code 2).
    static double booleanTolerance(double requested, AcDbDatabase* database = nullptr);
    // The equal-point distance set for a drawing (null: the working database) through
    // setEqualPoint, kept with its drawing setup for the session and not filed; the global
    // equal-point when none was set or the drawing has no setup.
    static double equalPoint(AcDbDatabase* database);
    // Sets it, making the drawing setup when missing; eInvalidInput for a value not above 0.
    static Acad::ErrorStatus setEqualPoint(AcDbDatabase* database, double value);
};

// Point locations.
enum AecGePointLocation { kAecGeOutside = 1, kAecGeOnBoundary = 2, kAecGeInside = 4 };

class AecGeRingSeg {
public:
    AecGeRingSeg() = default;
    AecGeRingSeg(const AcGePoint2d& start, const AcGePoint2d& end, double bulge = 0.0)
        : m_start(start), m_end(end), m_bulge(bulge) {}
    explicit AecGeRingSeg(const AcGeLineSeg2d& line) : m_start(line.startPoint()), m_end(line.endPoint()) {}
    // From the arc's start to its end point, in its turning sense.
    explicit AecGeRingSeg(const AcGeCircArc2d& arc);

    const AcGePoint2d& startPoint() const { return m_start; }
    const AcGePoint2d& endPoint() const { return m_end; }
    double bulge() const { return m_bulge; }
    bool isArc() const { return m_bulge != 0.0; }
    void setStartPoint(const AcGePoint2d& p) { m_start = p; }
    void setEndPoint(const AcGePoint2d& p) { m_end = p; }

    // Signed sweep (positive counterclockwise), centre and radius of an arc.
    double sweep() const;
    AcGePoint2d center() const;
    double radius() const;
    AcGeCircArc2d arc() const;
    AcGeLineSeg2d line() const { return AcGeLineSeg2d(m_start, m_end); }
    // A new copy of the segment's curve (AcGeLineSeg2d or AcGeCircArc2d), the caller's.
    AcGeCurve2d* curve() const;

    double length() const;
    // The point at the fraction t (0 start, 1 end) of the way along the segment.
    AcGePoint2d pointAt(double t) const;
    AcGePoint2d midPoint() const { return pointAt(0.5); }
    // The two parts before and after the fraction t.
    void split(double t, AecGeRingSeg& first, AecGeRingSeg& second) const;
    void reverse();
    // Points transform; the bulge changes sign under a mirroring (arcs stay exact under
    // similarities).
    void transformBy(const AcGeMatrix2d& xform);

    // Distance from p to the segment.
    double distanceTo(const AcGePoint2d& p) const;
    // Twice the signed area the segment adds to a ring's area (chord term about `ref` plus the
    // circular segment between chord and arc).
    double areaTerm(const AcGePoint2d& ref) const;
    // The ends of the chords the segment is drawn with: a line gives its end; an arc chords of
    // 2pi/34 from its start and one shorter last chord for a remainder above 1e-9, every point
    // computed from the centre. The start point is not included.
    std::vector<AcGePoint2d> drawPoints() const;

private:
    AcGePoint2d m_start, m_end;
    double m_bulge = 0.0;
};

using AecGeRingSegArray = std::vector<AecGeRingSeg>;

// An open list of segments.
class AecGeChain {
public:
    AecGeChain() = default;
    const AecGeRingSegArray& segments() const { return m_segs; }
    int length() const { return static_cast<int>(m_segs.size()); }
    bool isEmpty() const { return m_segs.empty(); }
    void append(const AecGeRingSeg& seg) { m_segs.push_back(seg); }
    void append(const AecGeChain& chain);
    // Appends the polyline's segments (with bulges); a closed one includes its closing segment.
    Acad::ErrorStatus appendPolyline(const AcDbPolyline& polyline);
    void reverse();
    AcGePoint2d startPoint() const;
    AcGePoint2d endPoint() const;

protected:
    AecGeRingSegArray m_segs;
};

class AecGeRing : public AecGeChain {
public:
    AecGeRing() = default;
    // The closed polygon through the points, with bulges (bulges[i] for the segment from
    // points[i]); missing bulges are 0.
    AecGeRing(const std::vector<AcGePoint2d>& points, const std::vector<double>& bulges = {});
    // The axis-parallel rectangle with these opposite corners, counterclockwise.
    static AecGeRing rectangle(const AcGePoint2d& corner1, const AcGePoint2d& corner2);
    // A full circle of two half arcs, counterclockwise from the point at angle 0.
    static AecGeRing circle(const AcGePoint2d& center, double radius);

    // Replaces the ring by the polyline's outline (closed or not: it is closed here).
    // eInvalidInput for fewer than two vertices.
    Acad::ErrorStatus fromPolyline(const AcDbPolyline& polyline);
    // Fills a new closed polyline (at elevation 0) with the ring's vertices and bulges.
    void toPolyline(AcDbPolyline& polyline) const;
    // The curves of the segments, each a new AcGeLineSeg2d or AcGeCircArc2d for the caller.
    std::vector<AcGeCurve2d*> curves() const;

    double signedArea() const;
    double area() const;
    double perimeter() const;
    // The exact centroid (arcs included), computed relative to the first vertex. The first
    // vertex for a ring of zero area.
    AcGePoint2d centroid() const;
    void transformBy(const AcGeMatrix2d& xform);
    void scaleBy(double factor) { transformBy(AcGeMatrix2d::scaling(factor)); }
    void getExtents(AcGePoint2d& a, AcGePoint2d& b) const;

    AecGePointLocation pointLocation(const AcGePoint2d& p, double tol = AecGeTol::equalPoint()) const;
    // This ring lies inside `outer`: no part of it outside `outer` and a part strictly inside.
    // Identical rings are not inside each other.
    bool isInside(const AecGeRing& outer, double tol = AecGeTol::equalPoint()) const;
    // No point of the two rings is shared (within tol) and neither lies inside the other.
    bool isDisjoint(const AecGeRing& other, double tol = AecGeTol::equalPoint()) const;

    // The point of the ring nearest p: its segment, the fraction along that segment and the point.
    // False for an empty ring.
    bool closestPoint(const AcGePoint2d& p, int& segIndex, double& param, AcGePoint2d& point) const;
    // The length along the ring from its start to the point of the ring nearest p.
    double positionAlong(const AcGePoint2d& p) const;
    // A point on the ring (within tol) as segment index and fraction. At a vertex, kFirstPoint
    // takes the segment that starts there and kSecondPoint the one that ends there. False when
    // the point is off the ring.
    enum LocateMode { kFirstPoint, kSecondPoint };
    bool locate(const AcGePoint2d& p, int& segIndex, double& param, LocateMode mode = kFirstPoint,
                double tol = AecGeTol::equalPoint()) const;
    // The points the ring shares with another ring or a segment, each once, in the order of this
    // ring's segments.
    std::vector<AcGePoint2d> intersectWith(const AecGeRing& other, double tol = AecGeTol::equalPoint()) const;
    std::vector<AcGePoint2d> intersectWith(const AecGeRingSeg& seg, double tol = AecGeTol::equalPoint()) const;
    // The points where a curve meets the ring, each once, in the order of this ring's segments:
    // a line segment, a circular arc, or an unbounded line (AcGeLine2d). Other curves meet
    // nothing.
    std::vector<AcGePoint2d> intersectWith(const AcGeCurve2d& curve, double tol = AecGeTol::equalPoint()) const;
    // The part of the ring from the point `from` forward to the point `to` (both on the ring); the
    // whole ring when they coincide. False when a point is off the ring.
    bool chainBetween(const AcGePoint2d& from, const AcGePoint2d& to, AecGeChain& chain,
                      double tol = AecGeTol::equalPoint()) const;
    // Splits the ring along `cut`, whose ends lie on the ring: `first` runs along the cut and
    // back along the ring from the cut's end to its start, `second` along the ring from the
    // cut's start to its end and back along the reversed cut. False when an end of the cut is
    // off the ring or the ends coincide.
    bool split(const AecGeChain& cut, AecGeRing& first, AecGeRing& second, double tol = AecGeTol::equalPoint()) const;

    // Each segment's start point; arcs add the inner points of the fewest equal chords whose
    // sagitta stays within `deviation`, at most `maxCount` chords (deviation 0: maxCount).
    std::vector<AcGePoint2d> samplePoints(double deviation, int maxCount = 128) const;
    // Draws each segment as a polyline at height z: lines as they are, arcs as the chords of
    // AecGeRingSeg::drawPoints.
    void draw(AcGiGeometry& geometry, double z = 0.0) const;

    // Snaps the last end to the first start when they are within tol (no merging of segments).
    void finalize(double tol = AecGeTol::equalPoint());
    // Readies the ring for drawing and queries after its segments changed. Everything is
    // computed on demand, so there is nothing to refresh.
    void prepare() {}
    bool isClosed(double tol = AecGeTol::equalPoint()) const;
    // At least two segments, closed, none of zero length.
    bool isValid(double tol = AecGeTol::equalPoint()) const;
    // Two segments that are not neighbours meet, or neighbours overlap beyond their vertex.
    bool isSelfIntersecting(double tol = AecGeTol::equalPoint()) const;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
};

using AecGeRingArray = std::vector<AecGeRing>;

class AecGeProfile {
public:
    AecGeProfile() = default;
    explicit AecGeProfile(const AecGeRing& outer) : m_rings{outer} {}
    static AecGeProfile rectangle(double width, double height);

    const AecGeRingArray& rings() const { return m_rings; }
    AecGeRingArray& rings() { return m_rings; }
    int ringCount() const { return static_cast<int>(m_rings.size()); }
    void appendRing(const AecGeRing& ring) { m_rings.push_back(ring); }
    bool isEmpty() const { return m_rings.empty(); }

    // Rings count by nesting depth: even depth +|A|, odd depth -|A|, whatever their direction.
    double area() const;
    AcGePoint2d centroid() const;
    AcGePoint2d referencePoint() const { return centroid(); }
    // Inside when an odd number of rings contains the point; on any ring: 2.
    AecGePointLocation pointLocation(const AcGePoint2d& p, double tol = AecGeTol::equalPoint()) const;
    void getExtents(AcGePoint2d& a, AcGePoint2d& b) const;
    void transformBy(const AcGeMatrix2d& xform);
    // Orients rings at even depth counterclockwise and the others clockwise; keeps the order.
    void normalise();
    // At least one valid ring, no two rings crossing, an area other than 0.
    bool isValid(double tol = AecGeTol::equalPoint()) const;

    // Booleans under a tolerance (raised to the working drawing's unit tolerance). A new profile
    // for the caller, normalised (outer rings counterclockwise, each followed by its holes), or
    // null when nothing is left.
    AecGeProfile* subtract(const AecGeProfile& other, double tol = 0.0) const;
    AecGeProfile* unite(const AecGeProfile& other, double tol = 0.0) const;
    AecGeProfile* intersect(const AecGeProfile& other, double tol = 0.0) const;

    // DWG: Int32 ring count; per ring Int32 segment count; per segment Point2d start, Double
    // bulge.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
    // DXF: 90 ring count; per ring 91 segment count, then per segment 10 start point and 42
    // bulge. AecGeProfileDxfReader reads it back.
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

private:
    // The nesting depth of every ring: the number of other rings it lies inside.
    std::vector<int> depths() const;
    AecGeRingArray m_rings;
};

// Reads a profile from its DXF groups (see AecGeProfile::dxfOutFields), handed over one at a
// time in file order.
class AecGeProfileDxfReader {
public:
    // True when the group is one of the profile's (90 starts it; 91, 10 and 42 follow).
    bool take(const resbuf& item);
    // The profile read: eInvalidInput when no ring count was read or the counts disagree with
    // the groups read.
    Acad::ErrorStatus result(AecGeProfile& profile) const;

private:
    struct Ring {
        int count = 0;
        std::vector<AcGePoint2d> points;
        std::vector<double> bulges;
    };
    int m_ringCount = -1;
    std::vector<Ring> m_rings;
};
