// Filing order (DWG): entity fields, Point3d centre, Double width, height, Int16 number,
// Boolean on, Point2d view centre, Double view height, twist, Vector3d view direction,
// Point3d target, Double lens length, front clip, back clip, Point2d snap base, Vector2d snap
// spacing, grid spacing, Double snap angle, Int16 circle sides, Int32 status flags, Int32 count
// and the frozen layers (soft pointers).
// DXF: 100 "AcDbViewport", 10, 40, 41, 68, 69, 12, 13, 14, 15, 16, 17, 42, 43, 44, 45, 50, 51,
// 72, 331..., 90.
#include "AcDbViewport.h"

#include <algorithm>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "core/DwgCount.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

// Stores one viewport as a single data record, m_d, which the getters read, the setters change and
// the two pairs of filing methods save and load. Setters that check their argument do so before
// asking beginWrite for access, so a refused value leaves neither a change nor an undo record. The
// view scale is not stored but derived from the paper height and the view height. Both readers
// fill a local record and move it into m_d only once reading has succeeded, so a failed read keeps
// the previous viewport data.
ACRX_DXF_DEFINE_MEMBERS(AcDbViewport, AcDbEntity, 0, 0, 0, VIEWPORT, ObjectDBX Classes)

AcDbViewport::AcDbViewport() = default;
AcDbViewport::~AcDbViewport() = default;

AcGePoint3d AcDbViewport::centerPoint() const { return m_d.center; }
double AcDbViewport::width() const { return m_d.width; }
double AcDbViewport::height() const { return m_d.height; }
Adesk::Int16 AcDbViewport::number() const { return m_d.number; }
// Stores the number without beginWrite, so there is no check for write access and no change is
// recorded, unlike the setters below.
void AcDbViewport::setNumberRaw(Adesk::Int16 number) { m_d.number = number; }
bool AcDbViewport::isOn() const { return m_d.on; }
AcGePoint2d AcDbViewport::viewCenter() const { return m_d.viewCenter; }
double AcDbViewport::viewHeight() const { return m_d.viewHeight; }
// Held in radians, just as it was set or read; only the DXF methods convert it to and from
// degrees.
double AcDbViewport::twistAngle() const { return m_d.twist; }
AcGeVector3d AcDbViewport::viewDirection() const { return m_d.viewDirection; }
AcGePoint3d AcDbViewport::viewTarget() const { return m_d.target; }
double AcDbViewport::lensLength() const { return m_d.lensLength; }
// Paper height over view height: a viewport 200 high that shows 400 units gives 0.5. The fallback
// of 1.0 avoids a division by zero, since the readers store a view height without checking it.
double AcDbViewport::customScale() const { return m_d.viewHeight > 0.0 ? m_d.height / m_d.viewHeight : 1.0; }

// Generates setters for fields where every value is accepted; a field with a range rule needs a
// written-out setter like those below.
#define ACDB_VIEWPORT_SETTER(NAME, TYPE, FIELD)                                 \
    Acad::ErrorStatus AcDbViewport::NAME(TYPE value) {                          \
        if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es; \
        m_d.FIELD = value;                                                      \
        return Acad::eOk;                                                       \
    }

ACDB_VIEWPORT_SETTER(setCenterPoint, const AcGePoint3d&, center)
ACDB_VIEWPORT_SETTER(setViewCenter, const AcGePoint2d&, viewCenter)
ACDB_VIEWPORT_SETTER(setTwistAngle, double, twist)
ACDB_VIEWPORT_SETTER(setViewTarget, const AcGePoint3d&, target)
#undef ACDB_VIEWPORT_SETTER

Acad::ErrorStatus AcDbViewport::setWidth(double width) {
    // Zero is allowed here, unlike in setViewHeight, because nothing divides by the width.
    if (width < 0.0) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_d.width = width;
    return Acad::eOk;
}

// Leaves the view height alone, so customScale changes with it: going from 200 to 100 over a view
// height of 400 turns 0.5 into 0.25. Call setCustomScale afterwards to keep a given scale.
Acad::ErrorStatus AcDbViewport::setHeight(double height) {
    if (height < 0.0) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_d.height = height;
    return Acad::eOk;
}

// Changes the flag only. The number stays as it is, and dxfOutFields combines the two for group
// 68.
Acad::ErrorStatus AcDbViewport::setOn() {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_d.on = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setOff() {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_d.on = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewHeight(double height) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(height > 0.0)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_d.viewHeight = height;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewDirection(const AcGeVector3d& direction) {
    // A zero vector has no direction to look along. Other vectors are stored with the length they
    // come with, not made unit length.
    if (direction.isZeroLength()) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_d.viewDirection = direction;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setLensLength(double length) {
    if (!(length > 0.0)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_d.lensLength = length;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setCustomScale(double scale) {
    if (!(scale > 0.0) || !(m_d.height > 0.0)) return Acad::eInvalidInput;
    return setViewHeight(m_d.height / scale);
}

// Adds only ids that are not yet in the list, so a layer frozen twice, or repeated in layerIds, is
// held once.
Acad::ErrorStatus AcDbViewport::freezeLayersInViewport(const AcDbObjectIdArray& layerIds) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    for (AcDbObjectId id : layerIds)
        if (std::find(m_d.frozenLayers.begin(), m_d.frozenLayers.end(), id) == m_d.frozenLayers.end())
            m_d.frozenLayers.push_back(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::thawLayersInViewport(const AcDbObjectIdArray& layerIds) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Removes every copy of the id, which matters because the readers append ids without looking
    // for duplicates. An id that is not frozen is simply passed over.
    for (AcDbObjectId id : layerIds)
        m_d.frozenLayers.erase(std::remove(m_d.frozenLayers.begin(), m_d.frozenLayers.end(), id),
                               m_d.frozenLayers.end());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::thawAllLayersInViewport() {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_d.frozenLayers.clear();
    return Acad::eOk;
}

bool AcDbViewport::isLayerFrozenInViewport(const AcDbObjectId& layerId) const {
    return std::find(m_d.frozenLayers.begin(), m_d.frozenLayers.end(), layerId) != m_d.frozenLayers.end();
}

// Replaces whatever the caller's array held; the ids come in stored order.
Acad::ErrorStatus AcDbViewport::getFrozenLayerList(AcDbObjectIdArray& ids) const {
    ids.removeAll();
    for (AcDbObjectId id : m_d.frozenLayers) ids.append(id);
    return Acad::eOk;
}

// Moves the centre and scales the paper size; with a scale factor of 2, 100 x 50 becomes 200 x
// 100. The rectangle has no rotation of its own, so a turn or a mirror affects only the centre.
// The view height stays, so customScale grows by the same factor.
Acad::ErrorStatus AcDbViewport::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    bool mirrored = false;
    // Tested before beginWrite, so a refused matrix records no change. One factor must serve both
    // width and height, hence similarities only.
    if (!isSimilarity(xform, scale, mirrored)) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_d.center.transformBy(xform);
    m_d.width *= scale;
    m_d.height *= scale;
    return Acad::eOk;
}

// The paper rectangle around the centre, flat in z: centre (5, 5, 0), width 4 and height 2 give
// (3, 4, 0) to (7, 6, 0). The view fields play no part.
Acad::ErrorStatus AcDbViewport::subGetGeomExtents(AcDbExtents& extents) const {
    const AcGeVector3d half(m_d.width / 2.0, m_d.height / 2.0, 0.0);
    extents = AcDbExtents(m_d.center - half, m_d.center + half);
    return Acad::eOk;
}

// The values carry no codes, so their order and types are the format: any change here must be
// matched in dwgInFields.
Acad::ErrorStatus AcDbViewport::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    const Data& d = m_d;
    pFiler->writePoint3d(d.center);
    pFiler->writeDouble(d.width);
    pFiler->writeDouble(d.height);
    pFiler->writeInt16(d.number);
    pFiler->writeBoolean(d.on);
    pFiler->writePoint2d(d.viewCenter);
    pFiler->writeDouble(d.viewHeight);
    pFiler->writeDouble(d.twist);
    pFiler->writeVector3d(d.viewDirection);
    pFiler->writePoint3d(d.target);
    pFiler->writeDouble(d.lensLength);
    pFiler->writeDouble(d.frontClip);
    pFiler->writeDouble(d.backClip);
    pFiler->writePoint2d(d.snapBase);
    pFiler->writeVector2d(d.snapSpacing);
    pFiler->writeVector2d(d.gridSpacing);
    pFiler->writeDouble(d.snapAngle);
    pFiler->writeInt16(d.circleSides);
    pFiler->writeInt32(d.statusFlags);
    // The count has to precede the ids, as the reader uses it to know how many follow.
    pFiler->writeInt32(static_cast<Adesk::Int32>(d.frozenLayers.size()));
    for (AcDbObjectId id : d.frozenLayers) pFiler->writeSoftPointerId(id);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbViewport::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    // Starts from defaults, not from m_d as dxfInFields does, because every field is present in
    // the stream.
    Data d;
    Adesk::Int32 count = 0;
    pFiler->readPoint3d(&d.center);
    pFiler->readDouble(&d.width);
    pFiler->readDouble(&d.height);
    pFiler->readInt16(&d.number);
    pFiler->readBoolean(&d.on);
    pFiler->readPoint2d(&d.viewCenter);
    pFiler->readDouble(&d.viewHeight);
    pFiler->readDouble(&d.twist);
    pFiler->readVector3d(&d.viewDirection);
    pFiler->readPoint3d(&d.target);
    pFiler->readDouble(&d.lensLength);
    pFiler->readDouble(&d.frontClip);
    pFiler->readDouble(&d.backClip);
    pFiler->readPoint2d(&d.snapBase);
    pFiler->readVector2d(&d.snapSpacing);
    pFiler->readVector2d(&d.gridSpacing);
    pFiler->readDouble(&d.snapAngle);
    pFiler->readInt16(&d.circleSides);
    pFiler->readInt32(&d.statusFlags);
    // The count is checked against kMaxPlausibleCount before the loop relies on it, so a damaged
    // value does not drive a huge read.
    if (acdbcore::readCount(pFiler, count, kMaxPlausibleCount) != Acad::eOk) return pFiler->filerStatus();
    for (Adesk::Int32 i = 0; i < count; ++i) {
        AcDbSoftPointerId id;
        pFiler->readSoftPointerId(&id);
        d.frozenLayers.push_back(id);
    }
    // The single reads above are not checked one by one; the filer's status is tested here, before
    // m_d is replaced.
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    m_d = std::move(d);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    const Data& d = m_d;
    pFiler->writeSubclassMarker(L"AcDbViewport");
    pFiler->writePoint3d(dxf(10), d.center);
    pFiler->writeDouble(dxf(40), d.width);
    pFiler->writeDouble(dxf(41), d.height);
    // Zero when off, otherwise the number, but at least 1 so that the reader sees the viewport as
    // on: on with number -1 writes 1, off with number 3 writes 0.
    pFiler->writeInt16(dxf(68), static_cast<Adesk::Int16>(d.on ? (d.number > 0 ? d.number : 1) : 0));
    // Written separately so that the number survives when the viewport is off.
    pFiler->writeInt16(dxf(69), d.number);
    pFiler->writePoint2d(dxf(12), d.viewCenter);
    pFiler->writePoint2d(dxf(13), d.snapBase);
    pFiler->writeVector2d(dxf(14), d.snapSpacing);
    pFiler->writeVector2d(dxf(15), d.gridSpacing);
    pFiler->writeVector3d(dxf(16), d.viewDirection);
    pFiler->writePoint3d(dxf(17), d.target);
    pFiler->writeDouble(dxf(42), d.lensLength);
    pFiler->writeDouble(dxf(43), d.frontClip);
    pFiler->writeDouble(dxf(44), d.backClip);
    pFiler->writeDouble(dxf(45), d.viewHeight);
    pFiler->writeDouble(dxf(50), degreesFromRadians(d.snapAngle));
    pFiler->writeDouble(dxf(51), degreesFromRadians(d.twist));
    pFiler->writeInt16(dxf(72), d.circleSides);
    for (AcDbObjectId id : d.frozenLayers) pFiler->writeObjectId(dxf(331), id);
    pFiler->writeInt32(dxf(90), d.statusFlags);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbViewport::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Starts from the current values, so a group absent from the input leaves its field unchanged.
    Data d = m_d;
    // Group 331 appends, so without this the old layers would remain beside those read.
    d.frozenLayers.clear();
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        const double* p = rb.resval.rpoint;
        switch (rb.restype) {
        case 10: d.center.set(p[0], p[1], p[2]); return true;
        case 40: d.width = rb.resval.rreal; return true;
        case 41: d.height = rb.resval.rreal; return true;
        // Only the sign matters: zero and negative values mean off. The number itself comes from
        // group 69.
        case 68: d.on = rb.resval.rint > 0; return true;
        case 69: d.number = rb.resval.rint; return true;
        case 12: d.viewCenter.set(p[0], p[1]); return true;
        case 13: d.snapBase.set(p[0], p[1]); return true;
        case 14: d.snapSpacing.set(p[0], p[1]); return true;
        case 15: d.gridSpacing.set(p[0], p[1]); return true;
        case 16: d.viewDirection.set(p[0], p[1], p[2]); return true;
        case 17: d.target.set(p[0], p[1], p[2]); return true;
        case 42: d.lensLength = rb.resval.rreal; return true;
        case 43: d.frontClip = rb.resval.rreal; return true;
        case 44: d.backClip = rb.resval.rreal; return true;
        case 45: d.viewHeight = rb.resval.rreal; return true;
        case 50: d.snapAngle = radiansFromDegrees(rb.resval.rreal); return true;
        case 51: d.twist = radiansFromDegrees(rb.resval.rreal); return true;
        case 72: d.circleSides = rb.resval.rint; return true;
        case 90: d.statusFlags = rb.resval.rlong; return true;
        case 331: {
            const AcDbObjectId id = itemId(rb);
            // Names that match no object give a null id, which is dropped, though the group still
            // counts as taken.
            if (!id.isNull()) d.frozenLayers.push_back(id);
            return true;
        }
        // Declined groups go back to readGroups, which tries them as late entity properties and
        // otherwise skips them.
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    m_d = std::move(d);
    return Acad::eOk;
}
