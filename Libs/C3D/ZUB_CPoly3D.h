// ZUB_CPoly3D: the polyline and polygon class of the 3D class library.
//
// A ZUB_CArray3D of vertices (the per-vertex int flag marks a vertex generated from an arc) with
// one bulge per vertex, the header of the drawing entity it was read from (flags, elevation,
// normal, mesh counts, face records) and a working projection that maps the vertices into plane
// coordinates, where orientation, point position, simplification and arc flattening are worked.
//
// Bulges: the bulge at vertex i belongs to the segment i -> i+1 (for a closed outline the last
// one to the closing segment); tan(theta/4) of the included angle, counter-clockwise positive as
// seen in the projection; 0 straight.
//
// States:
// - unsized / sized: SetSize allocates the bulges (and the vertex storage when there is none);
//   NullSize frees them again. Bulge accessors on an unsized polyline answer 0 without a report.
// - projection: TransformStart sets one up (a coordinate permutation, or the plane system built
//   from the normal or the plane), TransformRemove drops it. `projected` is refreshed lazily and
//   is meaningful only while transformActive and projectionValid are both 1; the cached
//   orientation is trusted only while projectionValid is 1.
//
// Failures are reported once (source CPOLY3D) and give 0 (DeletePoint -1, GetBulge 0.0). A
// failed operation keeps what it changed before the failure and never frees the storage.
// At most 1500 vertices. Main thread only.
#pragma once

#include <vector>

#include "adsdef.h"

#include "ZUB_CArray3D.h"
#include "ZUB_CPlane.h"
#include "ZUB_CPoint3D.h"

class AcDbEntity;
class AcDbPolyline;
class AcDb2dPolyline;
class AcDb3dPolyline;
class AcDbPolyFaceMesh;
class AcDbFace;
class ZUB_CArc;

// One mesh face: corner count (3 or 4), then four vertex numbers counted from 1 (0 for the
// missing fourth corner of a triangle). A negative number -v means vertex v and hides the edge
// from that corner to the next one of the face (cyclically). Face sets, meshes and polylines
// share this record; face tables hold at most 1000 of them.
struct C3D_FaceRecord {
    short count;
    short vertex[4];
};

// Polyline flags, DXF group-70 values.
inline constexpr int kPolyClosed = 1;
inline constexpr int kPoly3D = 8;
inline constexpr int kPolyFaceMesh = 64;
// Kind of a polyface mesh or a 3D face read into a polyline.
inline constexpr int kPolyMeshOrFace = 72;

class DORVAN18_EXPORT ZUB_CPoly3D : public ZUB_CArray3D {
public:
    // Empty and unsized; orientation unknown, no projection.
    ZUB_CPoly3D();
    // Vertex storage of capacity n (tolerance 1e-12), then SetSize(n).
    explicit ZUB_CPoly3D(unsigned int n);
    // Points copied, SetSize(capacity of the source); when that succeeds the header, bulges,
    // face records, normal and (when set up) the projection are copied. The orientation is not:
    // a copy starts with it unknown. A source without storage gives an empty copy.
    ZUB_CPoly3D(const ZUB_CPoly3D& other);
    // Points copied, SetSize(capacity of the source); a failure is reported.
    explicit ZUB_CPoly3D(const ZUB_CArray3D& other);
    ~ZUB_CPoly3D() override;

    // NullSize, TransformRemove, points assigned, SetSize(capacity of the source), the rest
    // copied as by the copy constructor when sized.
    ZUB_CPoly3D& operator=(const ZUB_CPoly3D& other);
    // Plain point assignment of the base (bulges and header untouched).
    using ZUB_CArray3D::operator=;

    // Only for a source with capacity above 0: a sized polyline is emptied first (NullSize,
    // TransformRemove); the points are assigned and SetSize(capacity of the source) follows.
    void InitFromArray(const ZUB_CArray3D& source);
    // Allocates n zero bulges (1..1500) and, when there is none, vertex storage of capacity n.
    // 0 on a sized polyline (quietly, the size stays) and for n out of range (reported).
    int SetSize(unsigned int n);
    // Back to unsized: bulges, face records, vertex storage and projection dropped, flags and
    // counts 0. Elevation, entity name, pick point and the normal's value stay. Always 1.
    int NullSize();

    // 0.0 when unsized or i is not below the point count.
    double GetBulge(unsigned int i) const;
    // 1 stored; 0 when unsized or i is not below the point count (write the vertex first).
    int SetBulge(double b, unsigned int i);
    // 1 when some vertex in use has a bulge other than 0.0.
    int IsBulge();
    void SetPolyFlags(int flags) { polyFlags = flags; }
    int GetPolyFlags() const { return polyFlags; }

    // Deletes the vertex from the vertices and, when `projected` holds storage, from there too;
    // the bulges move with the vertices. The new point count (also stored in vertexCount), or
    // -1 when the vertex could not be deleted.
    int DeletePoint(unsigned int index) override;

    virtual void SetNormal(const double normal[3]);
    virtual ZUB_CPoint3D& SetNormal(const ZUB_CPoint3D& normal);
    // Writes the normal (also when unset); the result is normalSet.
    virtual int GetNormal(double normal[3]);
    int GetNormal(ZUB_CPoint3D& out) const {
        out = normal;
        return normalSet;
    }
    int IsNormalSet() const { return normalSet; }

    // Reading from the drawing: take the named entity / let the user pick one, when its kind is
    // in the accepted bit set; the result is `selected`. ReadPolyline then reads vertices,
    // bulges and face records of the selected entity (the polyline must be sized for them).
    virtual int ReadPolyFromEntity(ads_name name, unsigned int accepted);
    virtual int SelectPolyline(unsigned int accepted);
    int ReadPolyline();

    // Replaces every arc segment by chords, `segments` per full circle; the new vertices carry
    // flag 1 and every bulge becomes 0. Needs a projection; 1 also when there is no arc. The
    // last vertex of an open outline starts no segment, so its bulge is not flattened. At most
    // 300 points; a longer result fails with the vertices unchanged.
    virtual int AllBulgesToLine(int segments);
    // Drops vertices on the straight segment between their neighbours and, with mergeArcs,
    // merges consecutive arc segments of one circle. Needs a projection; 1 also when nothing
    // changed.
    int CompressAll(int mergeArcs);

    // Face-record clean-up before writing a polyface mesh: drop points no face uses (the
    // polyline ends unsized), hide edges between coplanar neighbouring faces. Defined beside
    // the face sets' clean-up, which shares their algorithm.
    int CompressMeshVertices();
    int HideCoplanarEdges();

    // Working projection. With a plane record (or, when null, the normal or the known plane):
    // the class of the plane picks a permutation (normal along z, y, x) or the plane system.
    int TransformStart(ZUB_SPlane* plane);
    // Coordinate permutation: vertex coordinates i and j become projected coordinates 0 and 1.
    int TransformStart(int i, int j);
    void TransformRemove();
    int IsTransformed() const { return transformActive; }
    // 1 counter-clockwise in the projection (always taken as closed), 0 clockwise, zero area or
    // failed. Cached while the projection is valid.
    int IsAntiClockWise();
    // Projected vertex i; 0 without a projection or beyond the projected count.
    int Read2DPoint(ZUB_CPoint3D& out, unsigned int i);
    // The plane through the vertices (vertex 0, 1 and the first one off their line); 1 at once
    // when the normal or the plane is already known.
    int SetPlaneEquation();
    // Reverses the vertex order keeping vertex 0 first; every segment keeps its bulge, negated.
    // A known orientation flips; an unknown one stays unknown.
    int DirectionChange();
    // The parallel outline of a closed polyline (flags exactly 1) with its projection set up, at
    // distance d in the projection: each segment counts as its chord, a positive d moves the
    // edges outward, a negative one inward. The result gets one corner per edge that survives
    // (with that edge's vertex flag), zero bulges, the source's orientation and a copy of its
    // projection (remove it with TransformRemove); an already sized result keeps its size and
    // must have room for every corner. 1 done; 0 with a report for an open or unprojected
    // polyline, two consecutive parallel edges or an edge that vanishes at this distance; 0
    // without a report for fewer than two vertices. The source is not changed.
    int OffSet(ZUB_CPoly3D& result, double d);
    // For a polyline whose flags are exactly 1 (closed): where = 1 inside, 2 on the boundary,
    // 0 outside. Leaves the polyline counter-clockwise. Other polylines: where 0, result 1.
    int PointPosition(int& where, const ZUB_CPoint3D& point, ZUB_SPlane* plane);

protected:
    // Fills `projected` from the vertices (it needs room for the point count).
    int UpdateProjection();
    // Writes `projected` back into the vertices; the point count becomes the projected count.
    int ProjectionToPoints();
    // The plane system's unit axes from the normal or the plane.
    int BuildLocalAxes();
    // One point into / out of the plane system; in permutation mode out is left unchanged.
    void ToLocal(const ZUB_CPoint3D& in, ZUB_CPoint3D& out);
    void ToWorld(const ZUB_CPoint3D& in, ZUB_CPoint3D& out);
    // Frees `projected`, gives it room for the point count and refreshes it.
    int RefreshProjection();
    // Restarts the projection state (an active one removed, planeKnown kept).
    void RestartTransform();
    // Copies header, bulges, face records, normal and projection of a sized source.
    void CopyFields(const ZUB_CPoly3D& other);
    // Takes over the working projection of a source whose projection is set up: the plane
    // system or permutation, `projected` and its validity; transformActive becomes 1.
    void CopyProjection(const ZUB_CPoly3D& other);
    // Drops the points none of the `count` face records uses and renumbers the records; the
    // polyline ends without bulges. A failed step is reported under `source`: 0.
    int CompressToUsedPoints(C3D_FaceRecord* records, int count, const wchar_t* source);

    std::vector<double> bulges;  // one per vertex slot; exists exactly when sized
    int arcsFlattened = 0;
    int sized = 0;
    resbuf* entityData = nullptr;  // cursor in an entity's data list; not owned, never copied
    double elevation = 0.0;
    int elevationZero = 0;
    int polyFlags = 0;
    int hasFaces = 0;
    int vertexCount = 0;
    int faceCount = 0;
    ads_name entityName = {0, 0};
    ads_point pickPoint = {0.0, 0.0, 0.0};
    int selected = 0;
    int orientation = 2;  // 2 unknown, 0 clockwise, 1 counter-clockwise
    ZUB_CPoint3D normal;
    int normalSet = 0;
    std::vector<C3D_FaceRecord> faceRecords;  // room for the records; faceCount of them in use
    int transformActive = 0;
    int axisIndex[3] = {-1, -1, -1};
    ZUB_CArray3D projected;
    int projectionValid = 0;
    int permutation = 0;
    int identityXY = 0;
    ZUB_CArray3D localAxes;    // plane system: unit X, Y, Z (Z the normal)
    ZUB_CArray3D inverseAxes;  // plane system: the transposed axis matrix, row by row
    double planeNormal[3] = {0.0, 0.0, 0.0};
    int planeKnown = 0;
    ZUB_CPlane plane;  // computes the outline's plane (SetPlaneEquation)
    // The equation record the projection works with: taken from `plane` or from TransformStart's
    // argument; index -1 while none is known.
    ZUB_SPlane planeRecord{0.0, 0.0, 0.0, 0.0, -1};
    std::vector<double> scratch;  // bulges of the simplified outline, only during CompressAll

private:
    // Worker of ReadPolyFromEntity (byName 1) and SelectPolyline (byName 0).
    int SelectPolyMy(unsigned int accepted, int byName);
    // Readers of ReadPolyline by entity kind; each needs the entity open for read.
    int ReadLwPolyline(AcDbPolyline* entity);
    int Read2dPolyline(AcDb2dPolyline* entity);
    int Read3dPolyline(AcDb3dPolyline* entity);
    int ReadPolyFaceMesh(AcDbPolyFaceMesh* entity);
    int ReadFace(AcDbFace* entity);

    // Phases of CompressAll: collinear vertices (the kept count, or -1), then merging arcs of
    // one circle (1 or 0). Both write the new outline into `projected`.
    int CompressCollinear(int n, int closed, ZUB_CArray3D& work, std::vector<int>& newFlags);
    int CompressMergeArcs(int m, int closed, int anti, ZUB_CArray3D& work, std::vector<int>& newFlags);
    // The arc of the segment from -> to with bulge b, built in the outline's orientation.
    int SegmentArc(ZUB_CArc& arc, const ZUB_CPoint3D& from, const ZUB_CPoint3D& to, double b, int anti);

    friend class ZUB_CPoly3DReadAccess;  // helpers of the entity reader
    friend class ZUB_CPoly3DTestAccess;  // lets the tests reach the projection state
};

// At the first group-0 item from *list on whose text names an entity kind (exact case), moves
// *list to it and returns the kind's number: 0 BLOCK, 1 ENDBLK, 2 LINE, 3 POLYLINE, 4 ARC,
// 5 CIRCLE, 6 VERTEX, 7 SEQEND, 8 SOLID, 9 3DFACE, 10 POLYGON, 11 POINT, 12 INSERT,
// 13 LWPOLYLINE; 14 when there is none.
DORVAN18_EXPORT int GetCodeEntity(resbuf** list);
// The item's group code when it is one the library reads, else (and for null) 2000.
DORVAN18_EXPORT int GetCodeGroup(resbuf* item);
DORVAN18_EXPORT void CopyAds_Name(ads_name out, const ads_name in);
