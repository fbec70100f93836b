/*
 * Holds a dimension that measures the distance between two points along a fixed direction, and
 * draws, edits and files it. Nothing measured is stored: the length and the ends of the dimension
 * line are worked out on demand from the points, the rotation and the normal. Text, text position
 * and normal live in the base class AcDbDimension, the points and the rotation in
 * AcDbRotatedDimension. Edits open the object for write through setField or beginWrite. Both
 * readers collect into local variables and assign the members once reading has succeeded.
 */
#include "AcDbRotatedDimension.h"

#include <cmath>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "AcGiWorldDraw.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

// AcDbDimension is registered without a way to create it by class; objects are made from the
// derived class.
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDimension, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AcDbRotatedDimension, AcDbDimension, 0, 0, 0, DIMENSION, ObjectDBX Classes)

AcDbDimension::AcDbDimension() = default;
AcDbDimension::~AcDbDimension() = default;

AcGePoint3d AcDbDimension::textPosition() const { return m_textPosition; }
Acad::ErrorStatus AcDbDimension::setTextPosition(const AcGePoint3d& point) { return setField(this, m_textPosition, point); }
const ACHAR* AcDbDimension::dimensionText() const { return m_text.c_str(); }
// A null pointer is taken as the empty text, which dxfOutFields leaves out of the file.
Acad::ErrorStatus AcDbDimension::setDimensionText(const ACHAR* text) {
    return setField(this, m_text, std::wstring(text != nullptr ? text : L""));
}
AcGeVector3d AcDbDimension::normal() const { return m_normal; }
Acad::ErrorStatus AcDbDimension::setNormal(const AcGeVector3d& normal) {
    // A zero vector has no direction to normalise, so it is refused before the field is touched.
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    return setField(this, m_normal, unitNormal(normal));
}

AcDbRotatedDimension::AcDbRotatedDimension() = default;
AcDbRotatedDimension::AcDbRotatedDimension(double rotation, const AcGePoint3d& xLine1Point,
                                           const AcGePoint3d& xLine2Point, const AcGePoint3d& dimLinePoint,
                                           const ACHAR* dimText)
    : m_xLine1(xLine1Point), m_xLine2(xLine2Point), m_dimLine(dimLinePoint), m_rotation(rotation) {
    // The text and its position are base class members, so they are set in the body and not in the
    // initialiser list. The text starts at the dimension line point.
    if (dimText != nullptr) m_text = dimText;
    m_textPosition = dimLinePoint;
}
AcDbRotatedDimension::~AcDbRotatedDimension() = default;

AcGePoint3d AcDbRotatedDimension::xLine1Point() const { return m_xLine1; }
// Moving a measured point leaves the text position alone, while the measurement and the drawn
// lines follow because they are derived.
Acad::ErrorStatus AcDbRotatedDimension::setXLine1Point(const AcGePoint3d& point) { return setField(this, m_xLine1, point); }
AcGePoint3d AcDbRotatedDimension::xLine2Point() const { return m_xLine2; }
Acad::ErrorStatus AcDbRotatedDimension::setXLine2Point(const AcGePoint3d& point) { return setField(this, m_xLine2, point); }
AcGePoint3d AcDbRotatedDimension::dimLinePoint() const { return m_dimLine; }
Acad::ErrorStatus AcDbRotatedDimension::setDimLinePoint(const AcGePoint3d& point) { return setField(this, m_dimLine, point); }
double AcDbRotatedDimension::rotation() const { return m_rotation; }
Acad::ErrorStatus AcDbRotatedDimension::setRotation(double rotation) { return setField(this, m_rotation, rotation); }

// Projects the vector between the two points onto the rotated direction. With points (0,0) and
// (3,4) and normal Z, rotation 0 gives 3 and rotation pi/2 gives 4. The absolute value makes the
// order of the points irrelevant.
double AcDbRotatedDimension::measurement() const {
    const AcGeVector3d direction = ecsDirection(m_rotation, m_normal);
    return std::fabs((m_xLine2 - m_xLine1).dotProduct(direction));
}

// Drops both measured points onto the line through m_dimLine along the rotated direction. With
// points (0,0) and (3,4), dimension line point (1,6) and rotation 0, the offsets along x are -1
// and 2, giving the ends (0,6) and (3,6); their distance equals measurement().
void AcDbRotatedDimension::dimensionLineEnds(AcGePoint3d& first, AcGePoint3d& second) const {
    const AcGeVector3d direction = ecsDirection(m_rotation, m_normal);
    first = m_dimLine + direction * (m_xLine1 - m_dimLine).dotProduct(direction);
    second = m_dimLine + direction * (m_xLine2 - m_dimLine).dotProduct(direction);
}

Adesk::Boolean AcDbRotatedDimension::subWorldDraw(AcGiWorldDraw* mode) {
    AcGePoint3d first, second;
    dimensionLineEnds(first, second);
    // Each extension line runs from a measured point to its foot on the dimension line; the third
    // line joins the two feet.
    const AcGePoint3d line1[2] = {m_xLine1, first};
    const AcGePoint3d line2[2] = {m_xLine2, second};
    const AcGePoint3d dimension[2] = {first, second};
    mode->geometry().polyline(2, line1);
    mode->geometry().polyline(2, line2);
    mode->geometry().polyline(2, dimension);
    // True tells the graphics system that no drawing per viewport is needed.
    return Adesk::kTrue;
}

Acad::ErrorStatus AcDbRotatedDimension::subTransformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The direction is taken before the normal changes, because ecsDirection depends on both.
    AcGeVector3d direction = ecsDirection(m_rotation, m_normal);
    AcGeVector3d normal = m_normal;
    direction.transformBy(xform);
    normal.transformBy(xform);
    // The new normal must be in place first: the angle in the next step is measured in its
    // coordinate system. A quarter turn about Z takes rotation 0 to pi/2. Where the matrix reduces
    // a vector to zero, the old value stays.
    if (!normal.isZeroLength()) m_normal = normal.normal();
    if (!direction.isZeroLength()) m_rotation = ecsAngle(direction, m_normal);
    // The measurement needs no step of its own; scaling the points by 2 doubles it.
    m_xLine1.transformBy(xform);
    m_xLine2.transformBy(xform);
    m_dimLine.transformBy(xform);
    m_textPosition.transformBy(xform);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRotatedDimension::subGetGeomExtents(AcDbExtents& extents) const {
    AcGePoint3d first, second;
    dimensionLineEnds(first, second);
    // Starts as a box of one point and grows by the others. The text counts with its position
    // alone, not with the size of its letters.
    extents = AcDbExtents(m_xLine1, m_xLine1);
    for (const AcGePoint3d& p : {m_xLine2, first, second, m_textPosition}) extents.addPoint(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRotatedDimension::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&,
                                                         AcDbIntArray&) const {
    // The order of these four points defines the indices that subMoveGripPointsAt receives, so
    // both lists have to change together.
    gripPoints.append(m_xLine1);
    gripPoints.append(m_xLine2);
    gripPoints.append(m_dimLine);
    gripPoints.append(m_textPosition);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRotatedDimension::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // Nothing to move, so the object is not opened for write.
    if (indices.isEmpty()) return Acad::eOk;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Same order as subGetGripPoints; indices outside 0 to 3 are ignored. An index listed twice
    // moves its point twice.
    AcGePoint3d* points[4] = {&m_xLine1, &m_xLine2, &m_dimLine, &m_textPosition};
    for (int i = 0; i < indices.length(); ++i)
        if (indices[i] >= 0 && indices[i] < 4) *points[indices[i]] += offset;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRotatedDimension::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    // dwgInFields reads these values back in the same order.
    pFiler->writePoint3d(m_xLine1);
    pFiler->writePoint3d(m_xLine2);
    pFiler->writePoint3d(m_dimLine);
    pFiler->writePoint3d(m_textPosition);
    pFiler->writeDouble(m_rotation);
    pFiler->writeString(m_text);
    pFiler->writeVector3d(m_normal);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbRotatedDimension::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d x1, x2, dim, text;
    double rotation = 0.0;
    std::wstring label;
    AcGeVector3d normal;
    pFiler->readPoint3d(&x1);
    pFiler->readPoint3d(&x2);
    pFiler->readPoint3d(&dim);
    pFiler->readPoint3d(&text);
    pFiler->readDouble(&rotation);
    pFiler->readString(label);
    // When this last read reports failure, the members keep their former values.
    if (pFiler->readVector3d(&normal) != Acad::eOk) return pFiler->filerStatus();
    m_xLine1 = x1;
    m_xLine2 = x2;
    m_dimLine = dim;
    m_textPosition = text;
    m_rotation = rotation;
    m_text = std::move(label);
    // Normalised again, since the measuring code needs a normal of unit length.
    m_normal = unitNormal(normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRotatedDimension::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbDimension");
    // The block name and the text are written only when they are not empty.
    if (!m_blockName.empty()) pFiler->writeString(dxf(2), m_blockName.c_str());
    pFiler->writePoint3d(dxf(10), m_dimLine);
    pFiler->writePoint3d(dxf(11), m_textPosition);
    // Type 0 is the rotated kind, the one acdbClassForDxfRecord maps to this class.
    pFiler->writeInt16(dxf(70), 0);
    if (!m_text.empty()) pFiler->writeString(dxf(1), m_text.c_str());
    pFiler->writeVector3d(dxf(210), m_normal);
    // The measured points and the angle belong under the marker of the aligned dimension; the
    // marker of the rotated one closes the record without groups of its own.
    pFiler->writeSubclassMarker(L"AcDbAlignedDimension");
    pFiler->writePoint3d(dxf(13), m_xLine1);
    pFiler->writePoint3d(dxf(14), m_xLine2);
    // Radians in memory, degrees in DXF: pi/2 is written as 90.
    pFiler->writeDouble(dxf(50), degreesFromRadians(m_rotation));
    pFiler->writeSubclassMarker(L"AcDbRotatedDimension");
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbRotatedDimension::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    // The locals start from the present values, so a group absent from the file leaves its member
    // as it was.
    AcGePoint3d x1 = m_xLine1, x2 = m_xLine2, dim = m_dimLine, text = m_textPosition;
    double rotation = m_rotation;
    std::wstring label = m_text, block = m_blockName;
    AcGeVector3d normal = m_normal;
    auto point = [](const resbuf& rb) { return AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); };
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 2: block = itemText(rb); return true;
        case 1: label = itemText(rb); return true;
        case 10: dim = point(rb); return true;
        case 11: text = point(rb); return true;
        case 13: x1 = point(rb); return true;
        case 14: x2 = point(rb); return true;
        case 50: rotation = radiansFromDegrees(rb.resval.rreal); return true;
        // The normal arrives as three coordinates like a point and is turned into a vector; it is
        // normalised on assignment.
        case 210: normal = point(rb).asVector(); return true;
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    m_xLine1 = x1;
    m_xLine2 = x2;
    m_dimLine = dim;
    m_textPosition = text;
    m_rotation = rotation;
    m_text = std::move(label);
    m_blockName = std::move(block);
    m_normal = unitNormal(normal);
    return Acad::eOk;
}
