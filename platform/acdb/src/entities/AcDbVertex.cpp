// The vertex classes. Filing order (DWG), after the entity fields:
//   AcDb2dVertex           Point3d position, Double bulge, start width, end width, tangent,
//                          Int16 vertex type, Boolean tangent used
//   AcDb3dPolylineVertex   Point3d position, Int16 vertex type
//   AcDbPolyFaceMeshVertex Point3d position
//   AcDbFaceRecord         four Int16 vertex numbers (negative: invisible edge)
// DXF: 100 "AcDbVertex", 100 class marker, 10, then 40, 41, 42, 70, 50 (2D; 50 only with a
// tangent), 70 (3D and mesh vertices), 70 128 and 71-74 (face records).
#include "AcDbVertex.h"

#include <cstdlib>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

// Implements the vertex entities owned by polylines and meshes: positions for 2D, 3D and polyface
// vertices, and a face record that holds vertex numbers instead of a point. The four concrete
// classes share the DXF name VERTEX, so the subclass marker and the bits in group 70 tell them
// apart. DWG files the type as its own field, while DXF packs it into those bits, and each class
// translates between the two. Reading goes into locals first, and the members are assigned once
// the filer has reported success.
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbVertex, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AcDb2dVertex, AcDbVertex, 0, 0, 0, VERTEX, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDb3dPolylineVertex, AcDbVertex, 0, 0, 0, VERTEX, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbPolyFaceMeshVertex, AcDbVertex, 0, 0, 0, VERTEX, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbFaceRecord, AcDbVertex, 0, 0, 0, VERTEX, ObjectDBX Classes)

namespace {

// Bits of DXF group 70. They are combined with OR, so a reader must test single bits and not
// compare the whole value.
enum VertexFlag : Adesk::Int16 {
    kExtraFitVertex = 1,
    kTangentGiven = 2,
    kSplineFitVertex = 8,
    kSplineFrameControl = 16,
    k3dPolylineVertex = 32,
    kMeshVertex = 64,
    kPolyfaceVertex = 128,
};

AcGePoint3d pointOf(const resbuf& rb) { return {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]}; }

}  // namespace

AcDbVertex::AcDbVertex() = default;
AcDbVertex::~AcDbVertex() = default;

// ---- AcDb2dVertex ----------------------------------------------------------------------------

AcDb2dVertex::AcDb2dVertex() = default;
// The tangent is only stored. Whether it counts depends on m_tangentUsed, which this constructor
// leaves at its default.
AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth, double endWidth,
                           double tangent)
    : m_position(position), m_bulge(bulge), m_startWidth(startWidth), m_endWidth(endWidth), m_tangent(tangent) {}
AcDb2dVertex::~AcDb2dVertex() = default;

AcDb::Vertex2dType AcDb2dVertex::vertexType() const { return m_type; }
AcGePoint3d AcDb2dVertex::position() const { return m_position; }
double AcDb2dVertex::startWidth() const { return m_startWidth; }
double AcDb2dVertex::endWidth() const { return m_endWidth; }
// Follows the DXF meaning, the tangent of a quarter of the arc's angle: 0 is a straight segment
// and 1 a half circle.
double AcDb2dVertex::bulge() const { return m_bulge; }
bool AcDb2dVertex::isTangentUsed() const { return m_tangentUsed; }
double AcDb2dVertex::tangent() const { return m_tangent; }

Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& position) {
    return setField(this, m_position, position);
}

Acad::ErrorStatus AcDb2dVertex::setStartWidth(double width) {
    return setField(this, m_startWidth, width);
}

Acad::ErrorStatus AcDb2dVertex::setEndWidth(double width) {
    return setField(this, m_endWidth, width);
}

Acad::ErrorStatus AcDb2dVertex::setBulge(double bulge) {
    return setField(this, m_bulge, bulge);
}

// Changes the flag alone. The angle survives ignoreTangent, so calling useTangent later brings the
// same tangent back into effect.
Acad::ErrorStatus AcDb2dVertex::useTangent() {
    return setField(this, m_tangentUsed, true);
}

Acad::ErrorStatus AcDb2dVertex::ignoreTangent() {
    return setField(this, m_tangentUsed, false);
}

// Stores the angle without turning it on; useTangent has to be called as well for it to be filed
// in DXF.
Acad::ErrorStatus AcDb2dVertex::setTangent(double tangent) {
    return setField(this, m_tangent, tangent);
}

Acad::ErrorStatus AcDb2dVertex::subTransformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Only the position goes through the matrix. Widths, bulge and tangent keep their values here.
    m_position.transformBy(xform);
    return Acad::eOk;
}

// Files the tangent angle even when it is unused, next to its flag, so a DWG round trip keeps
// both. DXF output drops an unused angle.
Acad::ErrorStatus AcDb2dVertex::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbVertex::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint3d(m_position);
    pFiler->writeDouble(m_bulge);
    pFiler->writeDouble(m_startWidth);
    pFiler->writeDouble(m_endWidth);
    pFiler->writeDouble(m_tangent);
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_type));
    pFiler->writeBoolean(m_tangentUsed);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDb2dVertex::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbVertex::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d p;
    double bulge = 0.0, sw = 0.0, ew = 0.0, tangent = 0.0;
    Adesk::Int16 type = 0;
    bool used = false;
    pFiler->readPoint3d(&p);
    pFiler->readDouble(&bulge);
    pFiler->readDouble(&sw);
    pFiler->readDouble(&ew);
    pFiler->readDouble(&tangent);
    pFiler->readInt16(&type);
    if (pFiler->readBoolean(&used) != Acad::eOk) return pFiler->filerStatus();
    // The number must be a known enumerator before it is cast to Vertex2dType below. The filer is
    // marked as failed as well, so the error does not rest on the return value alone.
    if (type < AcDb::k2dVertex || type > AcDb::k2dCurveFitVertex) {
        pFiler->setFilerStatus(Acad::eFilerError);
        return Acad::eFilerError;
    }
    m_position = p;
    m_bulge = bulge;
    m_startWidth = sw;
    m_endWidth = ew;
    m_tangent = tangent;
    m_type = static_cast<AcDb::Vertex2dType>(type);
    m_tangentUsed = used;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbVertex::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbVertex");
    pFiler->writeSubclassMarker(L"AcDb2dVertex");
    pFiler->writePoint3d(dxf(10), m_position);
    pFiler->writeDouble(dxf(40), m_startWidth);
    pFiler->writeDouble(dxf(41), m_endWidth);
    pFiler->writeDouble(dxf(42), m_bulge);
    // Builds group 70 from the tangent flag and at most one type bit. A spline control vertex with
    // a tangent gives 2 + 16 = 18, and a plain vertex without one gives 0.
    Adesk::Int16 flags = m_tangentUsed ? kTangentGiven : 0;
    if (m_type == AcDb::k2dSplineFitVertex) flags |= kSplineFitVertex;
    if (m_type == AcDb::k2dSplineCtlVertex) flags |= kSplineFrameControl;
    if (m_type == AcDb::k2dCurveFitVertex) flags |= kExtraFitVertex;
    pFiler->writeInt16(dxf(70), flags);
    // Group 50 appears only together with the tangent bit. Reading a file without it leaves the
    // vertex's present angle as it was.
    if (m_tangentUsed) pFiler->writeDouble(dxf(50), degreesFromRadians(m_tangent));
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDb2dVertex::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbVertex::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Position, widths, bulge and tangent start from the current values, so groups missing from
    // the file change nothing.
    AcGePoint3d p = m_position;
    double bulge = m_bulge, sw = m_startWidth, ew = m_endWidth, tangent = m_tangent;
    // Unlike the other values, the flags start at 0 and not at the current state. Without group 70
    // the vertex becomes a plain one with its tangent switched off.
    Adesk::Int16 flags = 0;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 10: p = pointOf(rb); return true;
        case 40: sw = rb.resval.rreal; return true;
        case 41: ew = rb.resval.rreal; return true;
        case 42: bulge = rb.resval.rreal; return true;
        case 50: tangent = radiansFromDegrees(rb.resval.rreal); return true;
        case 70: flags = rb.resval.rint; return true;
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    m_position = p;
    m_bulge = bulge;
    m_startWidth = sw;
    m_endWidth = ew;
    m_tangent = tangent;
    // The flags are decoded after the loop, so the order in which groups 50 and 70 arrive makes no
    // difference.
    m_tangentUsed = (flags & kTangentGiven) != 0;
    // The type bits are tested in a fixed order, since a file may set more than one. A value of 24
    // (8 + 16) becomes a control vertex, because the frame bit is tested first.
    m_type = (flags & kSplineFrameControl) ? AcDb::k2dSplineCtlVertex
             : (flags & kSplineFitVertex)  ? AcDb::k2dSplineFitVertex
             : (flags & kExtraFitVertex)   ? AcDb::k2dCurveFitVertex
                                           : AcDb::k2dVertex;
    return Acad::eOk;
}

// ---- AcDb3dPolylineVertex ----------------------------------------------------------------------

AcDb3dPolylineVertex::AcDb3dPolylineVertex() = default;
AcDb3dPolylineVertex::AcDb3dPolylineVertex(const AcGePoint3d& position) : m_position(position) {}
AcDb3dPolylineVertex::~AcDb3dPolylineVertex() = default;

AcDb::Vertex3dType AcDb3dPolylineVertex::vertexType() const { return m_type; }
AcGePoint3d AcDb3dPolylineVertex::position() const { return m_position; }

Acad::ErrorStatus AcDb3dPolylineVertex::setPosition(const AcGePoint3d& position) {
    return setField(this, m_position, position);
}

Acad::ErrorStatus AcDb3dPolylineVertex::subTransformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The position is transformed directly, with no ECS step: this class keeps no normal.
    m_position.transformBy(xform);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolylineVertex::subGetGeomExtents(AcDbExtents& extents) const {
    // A single point yields a box whose two corners coincide.
    extents = AcDbExtents(m_position, m_position);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolylineVertex::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbVertex::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint3d(m_position);
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_type));
    return pFiler->filerStatus();
}

// Position and type are held in locals until both the filer status and the type range have been
// checked, so a failure leaves the vertex as it was.
Acad::ErrorStatus AcDb3dPolylineVertex::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbVertex::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d p;
    Adesk::Int16 type = 0;
    pFiler->readPoint3d(&p);
    if (pFiler->readInt16(&type) != Acad::eOk) return pFiler->filerStatus();
    // Guards the cast below against numbers that are not one of the 3D vertex types.
    if (type < AcDb::k3dSimpleVertex || type > AcDb::k3dFitVertex) {
        pFiler->setFilerStatus(Acad::eFilerError);
        return Acad::eFilerError;
    }
    m_position = p;
    m_type = static_cast<AcDb::Vertex3dType>(type);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolylineVertex::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbVertex::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbVertex");
    pFiler->writeSubclassMarker(L"AcDb3dPolylineVertex");
    pFiler->writePoint3d(dxf(10), m_position);
    // The 3D bit is set for all types and the spline bits are added to it: 32 for a simple vertex,
    // 40 for a fit vertex and 48 for a control vertex.
    Adesk::Int16 flags = k3dPolylineVertex;
    if (m_type == AcDb::k3dFitVertex) flags |= kSplineFitVertex;
    if (m_type == AcDb::k3dControlVertex) flags |= kSplineFrameControl;
    pFiler->writeInt16(dxf(70), flags);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDb3dPolylineVertex::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbVertex::dxfInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d p = m_position;
    // Starting at 0 makes a vertex without group 70 a simple one, whatever its type was before.
    Adesk::Int16 flags = 0;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 10: p = pointOf(rb); return true;
        case 70: flags = rb.resval.rint; return true;
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    m_position = p;
    // The control bit wins over the fit bit. The 3D bit itself is not checked, since this class
    // has already been chosen by the time its fields are read.
    m_type = (flags & kSplineFrameControl) ? AcDb::k3dControlVertex
             : (flags & kSplineFitVertex)  ? AcDb::k3dFitVertex
                                           : AcDb::k3dSimpleVertex;
    return Acad::eOk;
}

// ---- AcDbPolyFaceMeshVertex --------------------------------------------------------------------

AcDbPolyFaceMeshVertex::AcDbPolyFaceMeshVertex() = default;
AcDbPolyFaceMeshVertex::AcDbPolyFaceMeshVertex(const AcGePoint3d& position) : m_position(position) {}
AcDbPolyFaceMeshVertex::~AcDbPolyFaceMeshVertex() = default;

AcGePoint3d AcDbPolyFaceMeshVertex::position() const { return m_position; }

Acad::ErrorStatus AcDbPolyFaceMeshVertex::setPosition(const AcGePoint3d& position) {
    return setField(this, m_position, position);
}

Acad::ErrorStatus AcDbPolyFaceMeshVertex::subTransformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_position.transformBy(xform);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMeshVertex::subGetGeomExtents(AcDbExtents& extents) const {
    // The box has no size of its own; it only places the vertex.
    extents = AcDbExtents(m_position, m_position);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMeshVertex::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbVertex::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint3d(m_position);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbPolyFaceMeshVertex::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbVertex::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d p;
    // The position is the one field of this class, so a single status check covers the whole read.
    if (pFiler->readPoint3d(&p) != Acad::eOk) return pFiler->filerStatus();
    m_position = p;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMeshVertex::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbVertex::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbVertex");
    pFiler->writeSubclassMarker(L"AcDbPolyFaceMeshVertex");
    pFiler->writePoint3d(dxf(10), m_position);
    // Both bits are set, giving 64 + 128 = 192. A face record writes 128 alone, and that
    // difference separates the two kinds of VERTEX within a mesh.
    pFiler->writeInt16(dxf(70), static_cast<Adesk::Int16>(kMeshVertex | kPolyfaceVertex));
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbPolyFaceMeshVertex::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbVertex::dxfInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d p = m_position;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        if (rb.restype == 10) {
            p = pointOf(rb);
            return true;
        }
        // Group 70 is claimed but not stored: the class has no type to restore, and its flags are
        // written as a constant.
        return rb.restype == 70;
    });
    if (es != Acad::eOk) return es;
    m_position = p;
    return Acad::eOk;
}

// ---- AcDbFaceRecord ----------------------------------------------------------------------------

AcDbFaceRecord::AcDbFaceRecord() = default;
// The numbers are stored as given, sign included, so a negative argument creates a face with that
// edge hidden.
AcDbFaceRecord::AcDbFaceRecord(Adesk::Int16 vtx0, Adesk::Int16 vtx1, Adesk::Int16 vtx2, Adesk::Int16 vtx3)
    : m_vertices{vtx0, vtx1, vtx2, vtx3} {}
AcDbFaceRecord::~AcDbFaceRecord() = default;

// Returns the number without its sign. Visibility is reported separately by isEdgeVisibleAt, so
// callers do not have to know how it is encoded.
Acad::ErrorStatus AcDbFaceRecord::getVertexAt(Adesk::UInt16 faceIdx, Adesk::Int16& vtxIdx) const {
    if (faceIdx > 3) return Acad::eInvalidIndex;
    vtxIdx = static_cast<Adesk::Int16>(std::abs(m_vertices[faceIdx]));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::setVertexAt(Adesk::UInt16 faceIdx, Adesk::Int16 vtxIdx) {
    // Negative numbers are refused, because the sign is reserved for visibility. A bad index is
    // reported in preference to a bad number when both are wrong.
    if (faceIdx > 3 || vtxIdx < 0) return faceIdx > 3 ? Acad::eInvalidIndex : Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The edge's visibility must be read before the slot is overwritten. Setting 7 in a slot that
    // holds -3 stores -7, so the edge stays hidden. Setting 0 loses this state, because zero has
    // no sign.
    const bool invisible = m_vertices[faceIdx] < 0;
    m_vertices[faceIdx] = static_cast<Adesk::Int16>(invisible ? -vtxIdx : vtxIdx);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::isEdgeVisibleAt(Adesk::UInt16 faceIdx, Adesk::Boolean& visible) const {
    if (faceIdx > 3) return Acad::eInvalidIndex;
    // A slot holding 0 reports a visible edge, since only negative values mean hidden.
    visible = m_vertices[faceIdx] >= 0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::makeEdgeVisibleAt(Adesk::UInt16 faceIdx) {
    if (faceIdx > 3) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Taking the absolute value makes the call repeatable: both 5 and -5 end up as 5.
    m_vertices[faceIdx] = static_cast<Adesk::Int16>(std::abs(m_vertices[faceIdx]));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::makeEdgeInvisibleAt(Adesk::UInt16 faceIdx) {
    if (faceIdx > 3) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Taking the absolute value before negating keeps an edge that is already hidden as it is: -5
    // stays -5, where a bare negation would show it again. A slot of 0 remains 0 and therefore
    // still counts as visible.
    m_vertices[faceIdx] = static_cast<Adesk::Int16>(-std::abs(m_vertices[faceIdx]));
    return Acad::eOk;
}

// A face refers to vertices by number and holds no coordinates, so there is nothing to transform.
// Reporting success lets a caller transform a face record like the other vertices.
Acad::ErrorStatus AcDbFaceRecord::subTransformBy(const AcGeMatrix3d&) { return Acad::eOk; }

Acad::ErrorStatus AcDbFaceRecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbVertex::dwgOutFields(pFiler); es != Acad::eOk) return es;
    // The signs are written along with the numbers, so edge visibility needs no field of its own.
    for (Adesk::Int16 v : m_vertices) pFiler->writeInt16(v);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbFaceRecord::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbVertex::dwgInFields(pFiler); es != Acad::eOk) return es;
    Adesk::Int16 v[4] = {0, 0, 0, 0};
    for (Adesk::Int16& x : v) pFiler->readInt16(&x);
    // The reads in the loop are not checked one by one, so the filer's status is tested here,
    // before the members are overwritten.
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    for (int i = 0; i < 4; ++i) m_vertices[i] = v[i];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbVertex::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbVertex");
    pFiler->writeSubclassMarker(L"AcDbFaceRecord");
    // A face has no position, but DXF still files group 10 for it, so the origin is written as a
    // filler.
    pFiler->writePoint3d(dxf(10), AcGePoint3d::kOrigin);
    pFiler->writeInt16(dxf(70), static_cast<Adesk::Int16>(kPolyfaceVertex));
    // Slots 0 to 3 go to groups 71 to 74, with a hidden edge as a negative number. Unused slots
    // are written too, as 0.
    for (int i = 0; i < 4; ++i) pFiler->writeInt16(dxf(71 + i), m_vertices[i]);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbFaceRecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbVertex::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Seeded from the current numbers, so a file that leaves out group 74 keeps the present fourth
    // slot.
    Adesk::Int16 v[4] = {m_vertices[0], m_vertices[1], m_vertices[2], m_vertices[3]};
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        if (rb.restype >= 71 && rb.restype <= 74) {
            // The group code gives the slot directly: 71 fills v[0] and 74 fills v[3]. The sign is
            // kept as read.
            v[rb.restype - 71] = rb.resval.rint;
            return true;
        }
        // The filler point and the constant flags are claimed so that they do not count as unknown
        // groups, but their values are dropped.
        return rb.restype == 10 || rb.restype == 70;
    });
    if (es != Acad::eOk) return es;
    for (int i = 0; i < 4; ++i) m_vertices[i] = v[i];
    return Acad::eOk;
}
