// The info graphics of a hierarchy node: the base's circle around its stamp, a connection line
// from that circle to the circle of each child, coloured by whether the child's number is unique
// among its siblings, a red cross for a node without children, the symbols of the children kept
// in the external database and the preview of a running grip edit. The connection geometry is
// computed once per update (setzePositonArray) and only read while drawing.
#include "QuorvelSpaceGroup.h"

#include <cmath>

#include "AcDbCircle.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcGiWorldDraw.h"
#include "ArchCService.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_MVBlock.h"
#include "ZubBindUI.h"
#include "ZubInfoCross.h"
#include "ZubSpacesApp.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr Adesk::UInt16 kRed = 1, kGreen = 3, kMagenta = 6, kWhite = 7;
// Half-diagonals of the crosses, in stamp radii.
constexpr double kEmptyCross = 0.70742, kDirtyCross = 0.707;

// The connection's colour by the child's numbering state.
Adesk::UInt16 colourOf(int numberInfo) {
    switch (numberInfo) {
        case QuorvelSpaceGroup::kEindeutig: return kGreen;
        case QuorvelSpaceGroup::kDoppelt: return kRed;
        case 2: return kMagenta;
        default: return kWhite;
    }
}

void nextPiece(int& marker, AcGiViewportDraw* mode, Adesk::UInt16 colour) {
    mode->subEntityTraits().setColor(colour);
    mode->subEntityTraits().setSelectionMarker(marker++);
}

void line(AcGiViewportDraw* mode, const AcGePoint3d& from, const AcGePoint3d& to) {
    const AcGePoint3d points[2] = {from, to};
    mode->geometry().polyline(2, points);
}

// Whether connections are drawn at all: not in the full product's 3D mode, not before the
// update engine has run for the drawing, not with the info graphics off.
bool connectionsShown() {
    CString dimension;
    if (IsPlavex() != 0 && GetPlavexVarString(L"D_DIM", dimension) != 0 && dimension.CompareNoCase(L"3") == 0)
        return false;
    return GetAppFromDbx().bUpdateHasRun != 0 &&
           QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kInfoGraphics, nullptr) != 0;
}

// The first point where the line leaves the circle, at the height z; `fallback` when it does not.
AcGePoint3d leaveCircle(AcDbLine& segment, const AcGePoint3d& centre, double radius, const AcGePoint3d& fallback) {
    AcDbCircle circle(AcGePoint3d(centre.x, centre.y, 0.0), AcGeVector3d::kZAxis, radius);
    AcGePoint3d point;
    if (QuorvelSpaceBase::schnittpunkt(&circle, &segment, point) == 0) return fallback;
    point.z = fallback.z;
    return point;
}

}  // namespace

void QuorvelSpaceGroup::subViewportDraw(AcGiViewportDraw* mode) {
    if (doDraw(mode) == 0) return;
    const int index = ZUB_CMvBLockDef::getIndexCurScaleKavrin();
    if (index < 0 || getbTakeBlock(static_cast<eReason>(index)) == 0) return;
    int marker = 0;
    if (QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kShowPrimitives, nullptr) != 0) drawDirtySymbol(marker, mode);
    zeichne(marker, mode);
    zeichneVerbindungen(marker, mode);
}

int QuorvelSpaceGroup::zeichneVerbindungen(int& marker, AcGiViewportDraw* mode) {
    if (!connectionsShown()) return 1;
    AcGePoint3d c;
    double r = 0.0;
    getCenterAndRadius(c, r);
    // A stamp radius within the tolerance of 0 shows no info graphics.
    if (r < zub::detail::kTolerance) return 1;
    if (m_endPoints.isEmpty()) {
        ZubDrawInfoCross(marker, mode, c, kEmptyCross * r, c.z, kRed);
    } else {
        const int removed = getiIndexToRemove();
        const bool dragging = mode->isDragging();
        for (int i = 0; i < m_endPoints.length(); ++i) {
            if (i == removed) continue;
            AcGePoint3d from = i < m_startPoints.length() ? m_startPoints[i] : c;
            AcGePoint3d to = m_endPoints[i];
            if (dragging) {
                from = c;
                if (i < m_childCentres.length()) to = m_childCentres[i];
            }
            const Adesk::UInt16 colour = colourOf(getNumberInfo(i));
            nextPiece(marker, mode, colour);
            line(mode, from, to);
            nextPiece(marker, mode, colour);
            mode->geometry().circle(to, 0.05 * r, AcGeVector3d::kZAxis);
        }
    }
    zeichneChildOfDB(marker, mode);
    if (!getIdToAppend().isNull()) {
        const AcGePoint3d at = getPosToAppend();
        const double radius = getdRadiusToAppend();
        nextPiece(marker, mode, kGreen);
        line(mode, c, at);
        nextPiece(marker, mode, kGreen);
        mode->geometry().circle(at, 1.05 * radius, AcGeVector3d::kZAxis);
        nextPiece(marker, mode, kGreen);
        mode->geometry().circle(at, radius / 1.05, AcGeVector3d::kZAxis);
    }
    return 1;
}

void QuorvelSpaceGroup::zeichneChildOfDB(int& marker, AcGiViewportDraw* mode) {
    const AcGePoint3dArray positions = getPtArrayChildOfDB();
    for (int i = 0; i < positions.length(); ++i) zeichneExternes(marker, mode, positions[i], 2, L"db", 1);
}

void QuorvelSpaceGroup::drawDirtySymbol(int& marker, AcGiViewportDraw* draw) {
    if (draw == nullptr || draw->isDragging() || getbWallsAreOk() != 0) return;
    AcGePoint3d c;
    double r = 0.0;
    getCenterAndRadius(c, r);
    ZubDrawInfoCross(marker, draw, c, kDirtyCross * r, 0.0, kRed);
}

int QuorvelSpaceGroup::setzePositonArray() {
    AcGePoint3d c;
    double r = 0.0;
    getCenterAndRadius(c, r);
    const AcGePoint3d c0(c.x, c.y, 0.0);
    AcGePoint3dArray centres, starts, ends;
    const AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    for (int i = 0; i < children.length(); ++i) {
        AcDbObjectPointer<AcDbObject> child(children[i], AcDb::kForRead);
        if (!ZUB_CHECK(child.openStatus() == Acad::eOk)) continue;
        QuorvelSpaceBase* object = QuorvelSpaceBase::cast(child.object());
        if (object == nullptr) continue;
        AcGePoint3d ci;
        double ri = 0.0;
        object->getCenterAndRadius(ci, ri);
        centres.append(ci);
        AcDbLine segment(c0, AcGePoint3d(ci.x, ci.y, 0.0));
        segment.setNormal(AcGeVector3d::kZAxis);
        starts.append(leaveCircle(segment, c, r, c));
        ends.append(leaveCircle(segment, ci, ri, ci));
    }
    assertWriteEnabled();
    m_childCentres = centres;
    m_startPoints = starts;
    m_endPoints = ends;
    return 1;
}

Acad::ErrorStatus QuorvelSpaceGroup::subGetGeomExtents(AcDbExtents& extents) const {
    const Acad::ErrorStatus es = QuorvelSpaceBase::subGetGeomExtents(extents);
    if (es != Acad::eOk) return es;
    if (QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kInfoGraphics, nullptr) == 0) return Acad::eOk;
    extents.addPoint(getCenterMVBlockRef());
    for (int i = 0; i < m_endPoints.length(); ++i) extents.addPoint(m_endPoints[i]);
    return Acad::eOk;
}
