// ZUB_C3DObjects: a 3D object of the geometry library, a body given as a polyface mesh (the
// point array of the ZUB_CPoly3D base is its vertex pool, the base's face records its faces).
//
// A body is built empty, from a polyline record (a read polyface mesh brings its faces) or from
// the face table of a face set. A body read from the drawing goes through ReadObject (once per
// object: a second call answers 0) and EntityToGeometry; it can be written back as one polyface
// mesh or one 3D face per face, and the entity or the 3D faces it came from can be erased.
//
// The intersections (IntersPolyfacemesh) drape a polygon, a plane section or a rectangle onto
// the faces and return the draped outline; on request the outline is then cut out of the body
// as a hole and, unless the caller keeps the drawing, the body replaces its source entity. Each
// intersection first drops the records of an earlier one.
//
// Failures are reported once to the internal-error log (sources C3DOCORE, C3DO_EXT, C3DO_INT,
// C3DOHOLE) and give 0; what was changed before the failure stays changed. Finding nothing is no
// failure. Fixed sizes: 500 vertices by default, face tables of 500 records (or the count + 20),
// 499 3D faces on a layer, 200 work and outline points. Main thread only.
#pragma once

#include <string>

#include "adsdef.h"
#include "collList.h"

#include "ZUB_CArray3D.h"
#include "ZUB_CPlane.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly3D.h"

class ZUB_CFaces;
class ZUB_CStrLine3D;
class ZUB_C3DIntersPMesh;
class ZUB_C3DObjPolygon;

// The class stays hidden; the members other modules use are exported one by one (the default
// constructor, ReadObject and EntityToGeometry for modules that read bodies from the drawing).
class ZUB_C3DObjects : public ZUB_CPoly3D {
public:
    // An empty body with room for 500 vertices, or for the given number.
    DORVAN18_EXPORT ZUB_C3DObjects();
    explicit ZUB_C3DObjects(unsigned int capacity);
    // The polyline's points, header and entity fields; a polyline with faces makes the body
    // ready for intersections. Source kind 3.
    DORVAN18_EXPORT explicit ZUB_C3DObjects(const ZUB_CPoly3D& poly);
    // The face set's vertex pool and its face table. Without a face table the object is not
    // valid (IsValid 0) and holds no faces.
    DORVAN18_EXPORT explicit ZUB_C3DObjects(ZUB_CFaces& faces);
    // Frees an owned face selection, the records, the hole polygons and the face planes.
    DORVAN18_EXPORT ~ZUB_C3DObjects() override;

    ZUB_C3DObjects(const ZUB_C3DObjects&) = delete;
    ZUB_C3DObjects& operator=(const ZUB_C3DObjects&) = delete;

    // Reads the named entity's header: its kind (LINE, POLYLINE, ARC, CIRCLE, 3DFACE), layer,
    // elevation, flags, counts and normal. 1 when read; 0 for any other kind (source kind -1),
    // an unreadable entity (message 39220) or a body that read an entity before.
    DORVAN18_EXPORT virtual int ReadObject(const ads_name name);
    // The same for an entity the user picks, prompted with the text of that message number
    // (39221 for 0); a missed pick or an unreadable entity is shown and the pick repeated, a
    // cancel gives 0.
    DORVAN18_EXPORT virtual int ReadObject(int promptMessage);
    // Turns the read entity into vertices or faces: a line into its two points, a polyline into
    // its simplified counter-clockwise outline (arcs flattened with `segments` per circle) or, for
    // a polyface mesh, its faces; an arc or a circle into chords; the 3D faces of the entity's
    // layer into shared vertices and faces.
    DORVAN18_EXPORT int EntityToGeometry(int segments);
    // All 3D faces on the layer into the vertex pool (equal corners share a vertex) and the faces.
    int Read3DFaces();
    // All 3D faces on the layer into the face selection: 1 for 1 to 499 faces.
    int Select3DFaces();
    // asMesh 1: one polyface mesh on the layer (unused vertices dropped, edges between coplanar
    // faces hidden), which becomes the body's entity (kind 3). 0: one 3D face per face, collected
    // in the face selection (kind 9). Needs a body read from the drawing.
    int WriteObject(int asMesh);
    // Erases the entity (kind 3) or the 3D faces (kind 9) the body came from; 1 when there is
    // nothing to erase.
    int DeleteSourceEntity();
    // Hides the visible face edges that pass through one of the points (not at their ends).
    int HideEdgesAtPoints(ZUB_CArray3D& points);

    // Drapes the polygon along the direction onto the nearest faces; its edges follow the faces
    // between the vertices (not with verticesOnly). The polygon becomes the draped outline.
    DORVAN18_EXPORT int IntersPolyfacemesh(ZUB_CPoly3D& polygon, ZUB_CPoint3D& direction, int verticesOnly,
                                           int cutHoles, int keepDrawing);
    // The same with a direction per vertex (point i of `directions`); a vertex that misses the
    // body takes the nearest point where its edge's draping surface crosses a face edge.
    DORVAN18_EXPORT int IntersPolyfacemesh(ZUB_CPoly3D& polygon, ZUB_CPoly3D& directions, int verticesOnly,
                                           int cutHoles, int keepDrawing);
    // One connected chain of the body's section with the plane into `outline` (closed).
    DORVAN18_EXPORT int IntersPolyfacemesh(ZUB_CPoly3D& outline, ZUB_CPlane& plane, int cutHoles, int keepDrawing);
    // A rectangle of width (along the direction point) and depth (towards the slope point, or
    // square to the face with perpendicular set), centred on the point where the vertical through
    // the insertion point meets a face, draped onto the body. A point that meets no face gives 1
    // with no points; a direction or slope point at that point is refused.
    DORVAN18_EXPORT int IntersPolyfacemesh(ZUB_CPoly3D& outline, ZUB_CPoint3D& insertionPoint,
                                           ZUB_CPoint3D& directionPoint, ZUB_CPoint3D& slopePoint, double width,
                                           double depth, int perpendicular, int cutHoles, int keepDrawing);

    // The hole cutting after an intersection: the new faces of every face the outline touches
    // added, the cut faces removed and, unless the drawing is kept, the source replaced.
    int CutHoles();
    int BuildHolePolygons();
    int BuildSingleFaceHole(int face);
    int BuildCutFacePolygons();
    // The first edge of the face whose segment holds the point (-1 when none); 0 only when a
    // vertex cannot be read.
    int FindFaceEdgeOfPoint(const C3D_FaceRecord& face, ZUB_CPoint3D& point, int& edge);
    int SplitFacePolygon(int face, ZUB_C3DObjPolygon& hole, int entryEdge, int entryIndex, int exitEdge,
                         int exitIndex, int n);
    int NotchFacePolygon(int face, ZUB_C3DObjPolygon& hole, int edge, int entryIndex, int exitIndex, int n);
    // 1 when both replace the same face and share a work-point number.
    int SharesVertexWith(const ZUB_C3DObjPolygon& a, const ZUB_C3DObjPolygon& b) const;
    int AddHoleFaces();
    int RemoveCutFaces();

    // Steps of the intersections.
    int SetFacePlanes();
    int ProjectAlongDirection(ZUB_CPoly3D& polygon, const ZUB_CPoint3D& direction, int verticesOnly);
    int ProjectAlongDirections(ZUB_CPoly3D& polygon, ZUB_CPoly3D& directions, int verticesOnly);
    int SectionWithPlane(ZUB_CPlane& plane);
    int BuildRectangleOnMesh(ZUB_CPoly3D& polyline, ZUB_CPoint3D& insertionPoint, ZUB_CPoint3D& directionPoint,
                             ZUB_CPoint3D& slopePoint, double width, double depth, int perpendicular);
    int CollectOutline(ZUB_CPoly3D& polygon);
    // The nearest face (within 10000.0, a later face winning a tie) that the unbounded line meets
    // inside or on its boundary; face -1 when none.
    int FindFaceHitByLine(const ZUB_CStrLine3D& line, const ZUB_CPoint3D& start, ZUB_CPoint3D& hit, int& face);
    // The first edge (other than `skipped`) where the section plane leaves the face, at a point
    // other than `from` and, unless `toward` is the origin, between from and toward in plan;
    // edge -1 when none.
    int FindSectionExit(int face, ZUB_CPlane& section, const ZUB_CPoint3D& from, const ZUB_CPoint3D& toward,
                        ZUB_CPoint3D& exitPoint, int& edge, int skipped);
    // where: 1 inside, 2 on the boundary, 0 outside the face.
    int IsPointInFace(const C3D_FaceRecord& face, const ZUB_SPlane* equation, const ZUB_CPoint3D& point, int& where);
    // The first face other than f with the edge a-b in either direction; -1 when none. Always 1.
    int FindNeighbourFace(int a, int b, int f, int& neighbour) const;

    int IsValid() const { return validFlag; }
    int GetIntersectionFound() const { return intersectionFound; }
    int AreFacesLoaded() const { return facesLoaded; }
    short GetSourceKind() const { return sourceKind; }
    const std::wstring& GetLayerName() const { return layerName; }

protected:
    // Worker of both ReadObject forms: the named entity (byName 1) or a pick with the prompt.
    int ReadObjectHeader(int byName, const wchar_t* prompt);
    // The vertex at corner k of the face (sign dropped).
    int ReadFaceVertex(const C3D_FaceRecord& face, int corner, ZUB_CPoint3D& point);
    // Deletes every intersection record / hole polygon and empties the list.
    void ClearIntersections();
    void ClearHolePolygons();
    // Frees the face selection when the body owns it: 1, or 0 after a failed free.
    int FreeFaceSelection();
    // The record after `position` in the intersection list, or null.
    ZUB_C3DIntersPMesh* RecordAt(int index) const;
    // Adds a point to the work points: its number, or -1 when they are full.
    int AddWorkPoint(const ZUB_CPoint3D& point);
    // Follows the section of one record from its hit point towards `toward` (or the fallback
    // when a face gives no exit towards it) across the faces.
    int WalkSection(ZUB_C3DIntersPMesh& record, ZUB_CPlane& section, const ZUB_CPoint3D& toward,
                    const ZUB_CPoint3D* fallback);
    // Appends the record of a vertex that hit the face at `hit`, with the other faces holding
    // that point unless verticesOnly is set.
    int AddHitRecord(int vertex, int face, const ZUB_CPoint3D& hit, int verticesOnly);
    // Appends to the record's face list every other face that holds its hit point.
    int AddFacesAtHitPoint(ZUB_C3DIntersPMesh& record, int hitFace);
    // Frame shared by the polygon, directions and plane forms after the form's own work.
    int FinishIntersection(ZUB_CPoly3D& polygon, int cutHoles, unsigned minimumPoints);
    // The orientation of the face's vertices in the face's plane: 1 anticlockwise.
    int FaceIsAntiClockwise(int face, int& anti);
    // Whether the outline point at index i lies inside face f (boundary included).
    int OutlinePointInFace(int face, int i, int& inside);
    // The record of face f (checked against the face count).
    const C3D_FaceRecord* Face(int f) const;

    int validFlag = 1;
    int intersectionFound = 0;
    short sourceKind = -1;
    ads_name faceSelection = {0, 0};
    std::wstring layerName;  // whole, however long
    int selectionLength = 0;
    int selectionOwned = 0;
    int writeLock = 0;  // nothing sets it; while set, writing and erasing refuse
    ZUB_CPoly3D outline;
    ZUB_CPlane* facePlanes = nullptr;  // one per face, owned
    int facePlaneCount = 0;
    ZUB_CArray3D workPoints;
    CObList intersections;  // of ZUB_C3DIntersPMesh, owned
    CObList holePolygons;   // of ZUB_C3DObjPolygon, owned
    int keepDrawing = 0;
    int facesLoaded = 0;
    ZUB_CPoint3D holeCentre;

    friend class ZUB_C3DObjectsTestAccess;  // lets the tests read the records and set the lock
};
