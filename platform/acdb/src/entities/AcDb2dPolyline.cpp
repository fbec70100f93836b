// Filing order (DWG): entity fields, Int16 type, Boolean closed, Boolean linetype generation,
// Double default start width, default end width, elevation, thickness, Vector3d normal, then
// the parts (entities/detail/parts.h).
// DXF: 100 "AcDb2dPolyline", 66 1, 10 (0, 0, elevation), 39 (when not 0), 70, 40, 41,
// 75 (when not simple), 210.
#include "AcDb2dPolyline.h"

#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGePlane.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/entity_geom.h"
#include "entities/detail/ocs_plane.h"
#include "entities/detail/parts.h"

using namespace acdbents;

// AcDb3dPolyline registers the same DXF name, POLYLINE; in a file the subclass marker and bit 8 of
// group 70 tell the two apart.
ACRX_DXF_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve, 0, 0, 0, POLYLINE, ObjectDBX Classes)

namespace {

// Bits of group 70, which are combined by OR. Bits not named here are ignored on reading.
enum PolylineFlag : Adesk::Int16 { kClosed = 1, kCurveFit = 2, kSplineFit = 4, kPlinegen = 128 };

// Curve type group 75 of spline-fit polylines.
constexpr Adesk::Int16 kQuadSpline = 5, kCubicSpline = 6;

}  // namespace

// Each constructor makes the part list, so the other methods use m_parts without a null test.
AcDb2dPolyline::AcDb2dPolyline() : m_parts(std::make_unique<PartList>()) {}

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation,
                               Adesk::Boolean closed, double defStartWidth, double defEndWidth,
                               const AcGeDoubleArray* bulges)
    : m_type(type), m_closed(closed), m_defStartWidth(defStartWidth), m_defEndWidth(defEndWidth),
      m_elevation(elevation), m_parts(std::make_unique<PartList>()) {
    // The z of the given points is dropped in favour of the elevation, which all vertices share. A
    // null or short bulge array is allowed: with four vertices and two bulges, the last two
    // vertices get 0.0 and so start straight segments.
    for (int i = 0; i < vertices.length(); ++i) {
        const double bulge = bulges != nullptr && i < bulges->length() ? (*bulges)[i] : 0.0;
        auto* v = new AcDb2dVertex(AcGePoint3d(vertices[i].x, vertices[i].y, elevation), bulge, defStartWidth,
                                   defEndWidth);
        AcDbObjectId id;
        m_parts->append(this, v, id, false);
    }
}

// Destroying the unique_ptr needs the complete PartList type, which is known in this file.
AcDb2dPolyline::~AcDb2dPolyline() = default;

AcDb::Poly2dType AcDb2dPolyline::polyType() const { return m_type; }

// Only the stored type changes; no fit or spline vertices are made or removed here.
Acad::ErrorStatus AcDb2dPolyline::setPolyType(AcDb::Poly2dType type) {
    return setField(this, m_type, type);
}

Acad::ErrorStatus AcDb2dPolyline::makeClosed() {
    return setField(this, m_closed, true);
}

Acad::ErrorStatus AcDb2dPolyline::makeOpen() {
    return setField(this, m_closed, false);
}

Adesk::Boolean AcDb2dPolyline::isClosed() const { return m_closed; }
double AcDb2dPolyline::defaultStartWidth() const { return m_defStartWidth; }
double AcDb2dPolyline::defaultEndWidth() const { return m_defEndWidth; }
double AcDb2dPolyline::thickness() const { return m_thickness; }
AcGeVector3d AcDb2dPolyline::normal() const { return m_normal; }
double AcDb2dPolyline::elevation() const { return m_elevation; }
Adesk::Boolean AcDb2dPolyline::isLinetypeGenerationOn() const { return m_plinegen; }

// Affects the default only; vertices already in the list keep their own widths.
Acad::ErrorStatus AcDb2dPolyline::setDefaultStartWidth(double width) {
    return setField(this, m_defStartWidth, width);
}

Acad::ErrorStatus AcDb2dPolyline::setDefaultEndWidth(double width) {
    return setField(this, m_defEndWidth, width);
}

Acad::ErrorStatus AcDb2dPolyline::setThickness(double thickness) {
    return setField(this, m_thickness, thickness);
}

// A zero vector has no direction and is refused. Others are stored at unit length, so (0, 0, 5)
// becomes (0, 0, 1), which the conversions between object and world coordinates rely on.
Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    return setField(this, m_normal, unitNormal(normal));
}

Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation) {
    // The elevation is held twice, in the field and as the z of every vertex, so both must change
    // together. Write access is obtained first, so a refusal leaves both as they were.
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_elevation = elevation;
    return m_parts->forEachWrite([elevation](AcDbEntity* part) {
        AcDb2dVertex* v = AcDb2dVertex::cast(part);
        // Parts that are not 2D vertices are passed over with eOk, so they do not count as a
        // failure.
        if (v == nullptr) return Acad::eOk;
        AcGePoint3d p = v->position();
        p.z = elevation;
        return v->setPosition(p);
    });
}

Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOn() {
    return setField(this, m_plinegen, true);
}

Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOff() {
    return setField(this, m_plinegen, false);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* pNewVertex) {
    AcDbObjectId id;
    return appendVertex(id, pNewVertex);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& objId, AcDb2dVertex* pNewVertex) {
    if (pNewVertex == nullptr) return Acad::eNullEntityPointer;
    // A vertex that already has an id belongs to a database and cannot be added again.
    if (!pNewVertex->objectId().isNull()) return Acad::eAlreadyInDb;
    // Done before the append, so that the new vertex agrees with the others in z.
    pNewVertex->setElevationRaw(m_elevation);
    return m_parts->append(this, pNewVertex, objId, false);
}

// The caller must delete the iterator.
AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const { return new AcDbObjectIterator(m_parts->entries()); }

Acad::ErrorStatus AcDb2dPolyline::openSequenceEnd(AcDbSequenceEnd*& pEndSequence, AcDb::OpenMode mode) {
    // Cleared first, so the caller gets null when there is no sequence end.
    pEndSequence = nullptr;
    if (m_parts->seqend.isNull()) return Acad::eNullObjectId;
    return acdbOpenObject(pEndSequence, m_parts->seqend, mode);
}

// Only x and y come from the vertex; the height comes from the polyline. With elevation 5 and the
// Z axis as normal, a vertex at (2, 3) gives the world point (2, 3, 5).
AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDb2dVertex& vert) const {
    const AcGePoint3d p = vert.position();
    return ocsToWcs(AcGePoint3d(p.x, p.y, m_elevation), m_normal);
}

Acad::ErrorStatus AcDb2dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    // The object coordinate origin, raised to the elevation, lies in the plane whatever the
    // vertices are, so this works for an empty polyline too.
    plane.set(ocsToWcs(AcGePoint3d(0.0, 0.0, m_elevation), m_normal), m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

void AcDb2dPolyline::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_normal); }

ACDB_DEFINE_COMPLEX_ENTITY_SETTERS(AcDb2dPolyline, AcDbCurve)

Acad::ErrorStatus AcDb2dPolyline::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    bool mirrored = false;
    // Bulges describe circular arcs, and an uneven scale would turn these into elliptical ones
    // that a bulge cannot express. The test comes before any change.
    if (!isSimilarity(xform, scale, mirrored)) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Must be built from the old normal and elevation, before the next lines overwrite them; the
    // vertex loop still maps through it.
    const OcsPlaneImage image(xform, m_normal, m_elevation);
    m_elevation = image.elevation();
    m_normal = image.normal();
    // Widths and thickness are lengths and grow with the scale. A bulge is a ratio and does not:
    // at scale 2 a width of 0.5 becomes 1.0, while a bulge of 1.0 stays.
    m_defStartWidth *= scale;
    m_defEndWidth *= scale;
    m_thickness *= scale;
    const double elevation = m_elevation;
    return m_parts->forEachWrite([&](AcDbEntity* part) {
        AcDb2dVertex* v = AcDb2dVertex::cast(part);
        if (v == nullptr) return Acad::eOk;
        const AcGePoint3d p = v->position();
        const AcGePoint3d o = image.map(p.x, p.y);
        // Takes the stored elevation as z, so that each vertex agrees with the field exactly.
        v->setPosition(AcGePoint3d(o.x, o.y, elevation));
        v->setStartWidth(v->startWidth() * scale);
        v->setEndWidth(v->endWidth() * scale);
        // A mirror image runs its arcs the other way round, so a bulge of 0.5 becomes -0.5.
        if (mirrored) v->setBulge(-v->bulge());
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb2dPolyline::subExplode(AcDbVoidPtrArray& entitySet) const {
    Path path;
    // Without a path nothing is added to entitySet.
    if (!entityPath(this, path)) return Acad::eInvalidInput;
    explodePath(path, m_normal, this, entitySet);
    return Acad::eOk;
}

// Gives one world point per vertex, in the order of the parts. That position is the index
// subMoveGripPointsAt expects, so the two loops must skip the same parts. The two integer arrays
// are left unfilled.
Acad::ErrorStatus AcDb2dPolyline::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    m_parts->forEachRead([&](const AcDbEntity* part) {
        if (const AcDb2dVertex* v = AcDb2dVertex::cast(part)) gripPoints.append(vertexPosition(*v));
    });
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    AcDbIntArray modes, ids;
    return subGetGripPoints(stretchPoints, modes, ids);
}

Acad::ErrorStatus AcDb2dPolyline::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The offset comes in world coordinates, but vertices are stored in object coordinates. Only
    // its x and y are applied below, so a move along the normal is dropped and the polyline stays
    // flat: with the Z axis as normal, (1, 2, 7) moves a vertex by (1, 2).
    const AcGeVector3d d = wcsToOcs(offset, m_normal);
    int index = 0;
    return m_parts->forEachWrite([&](AcDbEntity* part) {
        AcDb2dVertex* v = AcDb2dVertex::cast(part);
        if (v == nullptr) return Acad::eOk;
        // The counter must advance for every vertex, moved or not, or later indices would hit the
        // wrong ones.
        const bool move = indices.contains(index++);
        if (!move) return Acad::eOk;
        const AcGePoint3d p = v->position();
        return v->setPosition(AcGePoint3d(p.x + d.x, p.y + d.y, p.z));
    });
}

Acad::ErrorStatus AcDb2dPolyline::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // Stretch points are the grip points, so the same indices apply.
    return subMoveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDb2dPolyline::subErase(Adesk::Boolean erasing) {
    // The parts go first; if that fails, the polyline's own state is not changed. With erasing
    // false the same path brings both back.
    if (Acad::ErrorStatus es = m_parts->eraseAll(erasing); es != Acad::eOk) return es;
    return AcDbCurve::subErase(erasing);
}

Acad::ErrorStatus AcDb2dPolyline::subClose() {
    // Runs before the base class closes the object, while it is still open for write. A polyline
    // outside a database, or open for read, has nothing flushed.
    if (isWriteEnabled() && database() != nullptr) m_parts->flush(this);
    return AcDbCurve::subClose();
}

Acad::ErrorStatus AcDb2dPolyline::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(pFiler); es != Acad::eOk) return es;
    // The order and the widths of these fields are the stream format, and dwgInFields must read
    // them in the same way.
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_type));
    pFiler->writeBoolean(m_closed);
    pFiler->writeBoolean(m_plinegen);
    pFiler->writeDouble(m_defStartWidth);
    pFiler->writeDouble(m_defEndWidth);
    pFiler->writeDouble(m_elevation);
    pFiler->writeDouble(m_thickness);
    pFiler->writeVector3d(m_normal);
    return m_parts->dwgOut(pFiler);
}

Acad::ErrorStatus AcDb2dPolyline::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(pFiler); es != Acad::eOk) return es;
    // Values go into locals first, and this class's members are assigned only after the parts were
    // read too, so a failed read leaves these members unchanged.
    Adesk::Int16 type = 0;
    bool closed = false, plinegen = false;
    double sw = 0.0, ew = 0.0, elevation = 0.0, thickness = 0.0;
    AcGeVector3d normal;
    pFiler->readInt16(&type);
    pFiler->readBoolean(&closed);
    pFiler->readBoolean(&plinegen);
    pFiler->readDouble(&sw);
    pFiler->readDouble(&ew);
    pFiler->readDouble(&elevation);
    pFiler->readDouble(&thickness);
    if (pFiler->readVector3d(&normal) != Acad::eOk) return pFiler->filerStatus();
    // The number must lie within the enum's range before the cast below. The filer is marked as
    // failed as well, so that its status tells of the bad value.
    if (type < AcDb::k2dSimplePoly || type > AcDb::k2dCubicSplinePoly) {
        pFiler->setFilerStatus(Acad::eFilerError);
        return Acad::eFilerError;
    }
    if (Acad::ErrorStatus es = m_parts->dwgIn(pFiler); es != Acad::eOk) return es;
    m_type = static_cast<AcDb::Poly2dType>(type);
    m_closed = closed;
    m_plinegen = plinegen;
    m_defStartWidth = sw;
    m_defEndWidth = ew;
    m_elevation = elevation;
    m_thickness = thickness;
    m_normal = unitNormal(normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDb2dPolyline");
    // Group 66 announces that vertex entities follow; they are not written by this method.
    pFiler->writeInt16(dxf(66), 1);
    // The point only carries the elevation in its z; dxfInFields takes nothing else from it.
    pFiler->writePoint3d(dxf(10), AcGePoint3d(0.0, 0.0, m_elevation));
    if (m_thickness != 0.0) pFiler->writeDouble(dxf(39), m_thickness);
    // A closed polyline with linetype generation gets 1 + 128 = 129. A closed quadratic spline
    // gets 1 + 4 = 5, and group 75 then tells the kind of spline. A curve-fit one has bit 2 and no
    // group 75.
    Adesk::Int16 flags = m_closed ? kClosed : 0;
    if (m_plinegen) flags |= kPlinegen;
    if (m_type == AcDb::k2dFitCurvePoly) flags |= kCurveFit;
    if (m_type == AcDb::k2dQuadSplinePoly || m_type == AcDb::k2dCubicSplinePoly) flags |= kSplineFit;
    pFiler->writeInt16(dxf(70), flags);
    pFiler->writeDouble(dxf(40), m_defStartWidth);
    pFiler->writeDouble(dxf(41), m_defEndWidth);
    if (m_type == AcDb::k2dQuadSplinePoly) pFiler->writeInt16(dxf(75), kQuadSpline);
    if (m_type == AcDb::k2dCubicSplinePoly) pFiler->writeInt16(dxf(75), kCubicSpline);
    pFiler->writeVector3d(dxf(210), m_normal);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDb2dPolyline::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(pFiler); es != Acad::eOk) return es;
    Adesk::Int16 flags = 0, curveType = 0;
    // Starts from the present values, so a group absent from the input leaves its field as it is.
    // The flags start at 0 instead: without group 70 the polyline becomes open and simple.
    double sw = m_defStartWidth, ew = m_defEndWidth, elevation = m_elevation, thickness = m_thickness;
    AcGeVector3d normal = m_normal;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 10: elevation = rb.resval.rpoint[2]; return true;
        case 39: thickness = rb.resval.rreal; return true;
        case 70: flags = rb.resval.rint; return true;
        case 40: sw = rb.resval.rreal; return true;
        case 41: ew = rb.resval.rreal; return true;
        case 75: curveType = rb.resval.rint; return true;
        case 210: normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        // Known groups whose values are not kept; they are accepted so that they do not count as
        // foreign.
        case 66: case 71: case 72: case 73: case 74: return true;
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    m_closed = (flags & kClosed) != 0;
    m_plinegen = (flags & kPlinegen) != 0;
    // The spline bit wins over the curve-fit bit. Any curve type but 5, a missing one included, is
    // read as cubic.
    if (flags & kSplineFit) m_type = curveType == kQuadSpline ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly;
    else if (flags & kCurveFit) m_type = AcDb::k2dFitCurvePoly;
    else m_type = AcDb::k2dSimplePoly;
    m_defStartWidth = sw;
    m_defEndWidth = ew;
    m_elevation = elevation;
    m_thickness = thickness;
    m_normal = unitNormal(normal);
    return Acad::eOk;
}
