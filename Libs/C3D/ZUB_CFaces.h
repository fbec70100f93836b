// ZUB_CFaces: a face set. Turns a closed planar outline into triangles and quadrilaterals and
// hands them to the host as one polyface mesh.
//
// The outline is held twice: as the ZUB_CPoly3D base, which owns the points, and as the
// ZUB_CPolygon base, which lists the outline's vertex numbers (0-based indices of those points)
// in counter-clockwise order. Decompose cuts the outline into convex pieces and fills the face
// table (C3D_FaceRecord, declared with ZUB_CPoly3D): vertex numbers in records are 1-based, a
// negative number hides the edge that starts at that corner. CreateMesh writes the mesh.
//
// States: empty -> outline and polygon set (constructor with a polyline, SetPolyline,
// SetPolygon or InitWithFaces; each only once) -> face table (Decompose or InitWithFaces) ->
// faces added, rewritten, read, deleted -> CreateMesh (needs a completed Decompose).
//
// Limits: the face table holds 1000 records; the add that fills the last one is reported and
// answers 0 (the record stays), every further add is refused. The outline under decomposition
// may have at most 1000 vertices (one convex/reflex flag each): a longer one is refused with a
// report. Each fanned piece adds its centroid to the points, so give the polyline spare capacity.
//
// Failed preconditions are reported once (C3D_Assert, sources CFACES / CFACESEX) and give 0;
// invalid faces are dropped silently. One thread: the pointer to the polygon under work and the
// work array of the index polygons are shared by all face sets.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "adsdef.h"

#include "ZUB_CPoly3D.h"
#include "ZUB_CPolygon.h"
#include "ZUB_CStrLine3D.h"

class ZUB_CMakeBlock;

class DORVAN18_EXPORT ZUB_CFaces : public ZUB_CPolygon, public ZUB_CPoly3D {
public:
    // Most faces a face table holds; also the most vertices an outline under work may have.
    static constexpr int kMaxFaces = 1000;
    static constexpr int kMaxWorkVertices = 1000;

    // Empty polygon and polyline, all flags 0, no tables.
    ZUB_CFaces();
    // As SetPolyline on an empty face set (failures are reported and leave it without polygon).
    ZUB_CFaces(ZUB_CPoly3D& poly, ZUB_SPlane* plane);
    ~ZUB_CFaces() override;

    ZUB_CFaces(const ZUB_CFaces&) = delete;
    ZUB_CFaces& operator=(const ZUB_CFaces&) = delete;

    // Moves every point, as the point array's own operator does.
    void operator+=(const ZUB_CPoint3D& v) override;

    // Copies poly; the outline is set when it is closed (flag 1). An untransformed copy is
    // projected into the plane (TransformStart; a null plane needs the normal or a known plane).
    // The polygon becomes 0 .. n-1, or n-1 .. 0 for a clockwise outline. 1 when both outline and
    // polygon are set (so an open polyline gives 0); 0 with a report when either was set before.
    int SetPolyline(ZUB_CPoly3D& poly, ZUB_SPlane* plane);
    // Takes an index polygon over the points of the polyline set before (at least 3 entries and
    // a plane, else a report and 0); projects the polyline into the plane when it is not yet.
    // 1 when both outline and polygon are set.
    int SetPolygon(ZUB_CPolygon& polygon, ZUB_SPlane* plane);
    // Copies poly and marks the outline set, without any test and without a polygon.
    void SetSimplePoly(ZUB_CPoly3D& poly);
    // Starts from the faces of a polyface mesh read into a polyline (flag 64): copies it, sets
    // both flags, creates the tables and adds the mesh's face records. Not decomposed.
    int InitWithFaces(ZUB_CPoly3D& mesh);

    // Adds a face (d = 0: a triangle). Invalid faces (corners repeated so that nothing is left)
    // are dropped with result 1. The add that fills record 1000 answers 0 after a report (the
    // record stays); a full table refuses the same way without writing.
    int AddNewFace(short a, short b, short c, short d);
    // Copies the record as it is; a null pointer or an invalid face adds nothing (1).
    int AddNewFace(C3D_FaceRecord* record);
    // Overwrites face index (count 4 when d is not 0, else 3).
    int WriteFace(short index, short a, short b, short c, short d);
    int ReadFace(short index, short* a, short* b, short* c, short* d);
    // Removes face index, moving the later faces down.
    int DeleteFace(short index);
    // The face table with the face count in *count; null and count 0 without outline, polygon
    // or table (reported).
    C3D_FaceRecord* GetResult(short* count);
    // Hides the edge between vertex numbers a and b (1-based, either direction) in at most two
    // faces.
    void SetInvisible(short a, short b);
    // Hides every edge of p (cyclic) that is also an edge of q, in either direction.
    void SetInvisible(ZUB_CPolygon* p, ZUB_CPolygon* q);

    // Fills the face table from the outline (keepFaces 0 starts a new table, 1 appends). The
    // outline must be straight (no bulges). 1 on success; 0 after a report, with the faces
    // written so far left in the table.
    int Decompose(int keepFaces);

    // Makes the polyface mesh on the layer in model space (needs a completed Decompose and a
    // layer). invisibleEdges is handed to the mesh creator as its hide-edges flag.
    int CreateMesh(const wchar_t* layer, int colour, int invisibleEdges);
    // The same as a record of the block being built; any non-zero answer of the builder counts
    // as success.
    int CreateMesh(const wchar_t* layer, ZUB_CMakeBlock& builder, int colour, int invisibleEdges);

    // Draws every face as a host 2D solid in model space on the layer (colour -1: by layer), in
    // the plane of the polygon's normal (the zero vector when it has none); the corners go in the
    // order A, B, D, C (D = C for a triangle), as the host's solids take them crosswise, and the
    // edge signs are dropped. Needs a completed Decompose and a layer. The entity of face i is
    // kept as its name i (a new name array per call). 1 when every face became a solid; 0 after
    // a report otherwise, the solids made so far staying in the drawing.
    int CreateSolids(const wchar_t* layer, int colour);
    // The same as records of the block being built; the names stay null, since the solids exist
    // only when the block is written.
    int CreateSolids(const wchar_t* layer, ZUB_CMakeBlock& builder, int colour);

    // Drops the points no face uses (renumbering the faces; the polyline ends without bulges),
    // and hides every edge two coplanar neighbouring faces share. 1 also when there is nothing
    // to do.
    int ComressPolyfacemesh();
    int MakeInvisiblePMesh();

protected:
    // Creates (again) the face table and the vertex flags (all 1); face count and decomposed 0.
    int InitFaceArrays();

private:
    // Decomposition steps (ZUB_CFaces_decompose.cpp).
    [[nodiscard]] int DecomposeRecursive(ZUB_CPolygon& outline);
    [[nodiscard]] int CutBridge(ZUB_CPolygon& outline);
    [[nodiscard]] int ClassifyVertices(int& reflexCount);
    [[nodiscard]] int IsConvexVertex(short vertex, int& convex);
    [[nodiscard]] int FindEar(ZUB_CPolygon& outline, ZUB_CPolygon& piece, int& start, int& end, int& found);
    [[nodiscard]] int FindPieceForward(ZUB_CPolygon& outline, ZUB_CPolygon& piece, int& start, int& end, int& found);
    [[nodiscard]] int FindPieceBackward(ZUB_CPolygon& outline, ZUB_CPolygon& piece, int& start, int& end,
                                        int& found);
    [[nodiscard]] int EdgesCross(ZUB_CStrLine3D& diagonal, int from, int to, int n);
    // Whether the diagonal between two points of the outline runs inside it: 1 inside or along
    // its boundary, 0 outside, -1 when a point cannot be read.
    [[nodiscard]] int DiagonalInside(const ZUB_CPolygon& outline, const ZUB_CPoint3D& from, const ZUB_CPoint3D& to);
    [[nodiscard]] double PolygonArea(const ZUB_CPolygon& polygon);
    // Whether the diagonal from -> to of the outline is blocked: it crosses an edge of either
    // position range (EdgesCross) or runs outside the outline. 0 when a point cannot be read.
    [[nodiscard]] int DiagonalBlocked(const ZUB_CPolygon& outline, const ZUB_CPoint3D& from, const ZUB_CPoint3D& to,
                                      int firstFrom, int firstTo, int secondFrom, int secondTo, int& blocked);
    // Classifies the vertices of a growing piece, then returns to the outline as the polygon
    // under work; reflexCount as ClassifyVertices gives it.
    // The vertex flag at a position for the piece searches: 1 (convex) outside the flags.
    [[nodiscard]] int PieceSearchFlag(int position) const;
    [[nodiscard]] int ClassifyPiece(ZUB_CPolygon& outline, ZUB_CPolygon& piece, int& reflexCount);
    // Grows a piece of FindPieceForward/Backward by the outline position k, at its front or its
    // back; a new piece (first true, then made false) starts with firstA, firstB. From five
    // entries on the piece is classified and, should it turn reflex, k taken off again (convex 0).
    [[nodiscard]] int GrowPiece(ZUB_CPolygon& outline, ZUB_CPolygon& piece, int firstA, int firstB, int k, bool atFront,
                                bool& first, int& convex);
    // Ends one search of FindPieceForward/Backward: keeps the piece (found 1) unless it is too
    // small, degenerate along pi-pj or larger than the outline; else empties it for the next one.
    [[nodiscard]] int SettlePiece(ZUB_CPolygon& piece, int collinear, const ZUB_CPoint3D& pi, const ZUB_CPoint3D& pj,
                                  const ZUB_CPoint3D& last, int& found);
    [[nodiscard]] int AddConvexFaces();
    // Projected point of the vertex at position i of the polygon (1 or 0).
    [[nodiscard]] int ReadPositionPoint(const ZUB_CPolygon& polygon, int position, ZUB_CPoint3D& point);
    [[nodiscard]] int TableReady(int line);
    [[nodiscard]] int InstallPolyline(ZUB_CPoly3D& poly, ZUB_SPlane* plane);
    // Worker of the CreateMesh overloads: hands the result table to `make` (count, records),
    // which writes the mesh and yields 0 on failure.
    [[nodiscard]] int WriteMesh(const wchar_t* layer, const std::function<int(short, const C3D_FaceRecord*)>& make);

    // Worker of the CreateSolids overloads: hands each face's corners A, B, D, C and the normal
    // to `make`, which creates the solid and yields 0 on failure; with recordNames the drawing's
    // newest entity is kept as the face's name.
    using SolidMaker = std::function<int(const ZUB_CPoint3D&, const ZUB_CPoint3D&, const ZUB_CPoint3D&,
                                         const ZUB_CPoint3D&, const ZUB_CPoint3D&)>;
    [[nodiscard]] int WriteSolids(const wchar_t* layer, bool recordNames, const SolidMaker& make);

    std::vector<C3D_FaceRecord> faces;  // the face table: kMaxFaces records once created
    int outlineSet = 0;
    int polygonSet = 0;
    std::vector<int> vertexFlags;  // per position of the polygon under work: 1 convex, 0 reflex
    int facesInUse = 0;
    int decomposed = 0;
    int bridgeCut = 0;
    int firstPass = 0;
    double outlineArea = 0.0;
    int bridgeFace = -1;  // index of the quadrilateral cut at a slit by the current Decompose
    // Entities made when the faces are drawn as 2D solids, one per face.
    std::vector<std::array<Adesk::LongPtr, 2>> solidNames;

    // The outline or piece the decomposition steps work on; null outside them.
    static ZUB_CPolygon* workPolygon;

    friend class ZUB_CFacesTestAccess;  // lets the tests read the flags, the outline area and the names
};
