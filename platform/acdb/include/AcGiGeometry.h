// AcGiGeometry: the primitives an entity draws with, and the model transform stack; its two
// kinds AcGiWorldGeometry (view-independent drawing) and AcGiViewportGeometry (per viewport).
//
// Coordinates are model coordinates: the product of the model transforms pushed (outermost
// first) takes them to the world. pushModelTransform(normal) pushes the entity coordinate
// system of that normal (the arbitrary-axis rule). Every push must be popped by the drawable
// that pushed it.
//
// Each primitive takes the traits current when it is called (AcGiSubEntityTraits.h). The
// Boolean results follow the host: false normally; true asks the drawable to stop drawing
// (the regeneration was aborted).
#pragma once

#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcGeArrays.h"
#include "AcGiDrawable.h"
#include "adesk.h"

class AcDbPolyline;
class AcGiTextStyle;   // AcGiTextStyle.h
class AcGiEdgeData;    // per-edge colours, layers, visibility (not modelled)
class AcGiFaceData;    // per-face colours, normals (not modelled)
class AcGiVertexData;  // per-vertex normals (not modelled)
struct resbuf;

// A clip boundary for pushClipBoundary: a polygon in the plane through m_ptPoint with normal
// m_vNormal, in the clip space of m_xToClipSpace, with optional front and back planes.
struct AcGiClipBoundary {
    AcGeVector3d m_vNormal = AcGeVector3d::kZAxis;
    AcGePoint3d m_ptPoint;
    AcGePoint2dArray m_aptPoints;
    AcGeMatrix3d m_xToClipSpace;
    AcGeMatrix3d m_xInverseBlockRefXForm;
    Adesk::Boolean m_bClippingFront = Adesk::kFalse;
    Adesk::Boolean m_bClippingBack = Adesk::kFalse;
    double m_dFrontClipZ = 0.0;
    double m_dBackClipZ = 0.0;
    Adesk::Boolean m_bDrawBoundary = Adesk::kFalse;
};

class AcGiGeometry {
public:
    virtual ~AcGiGeometry() = default;

    // The product of the model transforms pushed, and its inverse.
    virtual void getModelToWorldTransform(AcGeMatrix3d& modelToWorld) const = 0;
    virtual void getWorldToModelTransform(AcGeMatrix3d& worldToModel) const = 0;
    virtual Adesk::Boolean pushModelTransform(const AcGeVector3d& normal) = 0;
    virtual Adesk::Boolean pushModelTransform(const AcGeMatrix3d& xMat) = 0;
    virtual Adesk::Boolean popModelTransform() = 0;

    virtual Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const = 0;
    // The circle through three points.
    virtual Adesk::Boolean circle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) const = 0;
    // From startVector (a direction from the centre) counter-clockwise about the normal by
    // sweepAngle radians.
    virtual Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                       const AcGeVector3d& startVector, double sweepAngle,
                                       AcGiArcType arcType = kAcGiArcSimple) const = 0;
    // The arc from start through point to end.
    virtual Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                                       AcGiArcType arcType = kAcGiArcSimple) const = 0;
    // Segments through the points; baseSubEntMarker, when not -1, numbers the segments from it.
    virtual Adesk::Boolean polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                                    const AcGeVector3d* pNormal = nullptr,
                                    Adesk::LongPtr lBaseSubEntMarker = -1) const = 0;
    // A closed outline, filled by the fill type.
    virtual Adesk::Boolean polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) const = 0;
    // A rows x columns grid of vertices (row by row).
    virtual Adesk::Boolean mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* pVertexList,
                                const AcGiEdgeData* pEdgeData = nullptr, const AcGiFaceData* pFaceData = nullptr,
                                const AcGiVertexData* pVertexData = nullptr,
                                bool bAutoGenerateNormals = true) const = 0;
    // Faces over the vertices: the face list holds, per face, its vertex count and then the
    // vertex indices (a negative count marks a hole of the face before it).
    virtual Adesk::Boolean shell(Adesk::UInt32 nbVertex, const AcGePoint3d* pVertexList, Adesk::UInt32 faceListSize,
                                 const Adesk::Int32* pFaceList, const AcGiEdgeData* pEdgeData = nullptr,
                                 const AcGiFaceData* pFaceData = nullptr, const AcGiVertexData* pVertexData = nullptr,
                                 const resbuf* pResBuf = nullptr, bool bAutoGenerateNormals = true) const = 0;
    // A line of text at position in the plane of normal, running along direction.
    virtual Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                const AcGeVector3d& direction, double height, double width, double oblique,
                                const ACHAR* pMsg) const = 0;
    // The same in a text style, whose size, width factor and obliquing angle the text takes;
    // length -1: up to the terminating zero. raw: the message's control codes are not
    // interpreted.
    virtual Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                const AcGeVector3d& direction, const ACHAR* pMsg, Adesk::Int32 length,
                                Adesk::Boolean raw, const AcGiTextStyle& textStyle) const = 0;
    // Infinite in both directions, and from the first point through the second.
    virtual Adesk::Boolean xline(const AcGePoint3d& p1, const AcGePoint3d& p2) const = 0;
    virtual Adesk::Boolean ray(const AcGePoint3d& basePoint, const AcGePoint3d& throughPoint) const = 0;
    // The segments of a lightweight polyline, numSegs of them from fromIndex (0: all).
    virtual Adesk::Boolean pline(const AcDbPolyline& lwBuf, Adesk::UInt32 fromIndex = 0,
                                 Adesk::UInt32 numSegs = 0) const = 0;
    // Draws another drawable with the current traits as its starting traits.
    virtual Adesk::Boolean draw(AcGiDrawable* pDrawable) const = 0;
    virtual Adesk::Boolean pushClipBoundary(AcGiClipBoundary* pBoundary) = 0;
    virtual void popClipBoundary() = 0;
};

class AcGiWorldGeometry : public AcGiGeometry {
public:
    // The extents of what the drawable draws, when it knows them better than its primitives.
    virtual void setExtents(AcGePoint3d* pNewExtents) const = 0;
};

class AcGiViewportGeometry : public AcGiGeometry {
public:
    // Primitives in the viewport's eye coordinates.
    virtual Adesk::Boolean polylineEye(Adesk::UInt32 nbPoints, const AcGePoint3d* pPoints) const = 0;
    virtual Adesk::Boolean polygonEye(Adesk::UInt32 nbPoints, const AcGePoint3d* pPoints) const = 0;
};
