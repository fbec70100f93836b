// What a room or hierarchy node draws itself in plan views: the info circle around its stamp
// (green with a parent in the drawing, yellow with one in the external database, red without),
// the labelled box of an external parent and leaders to its data objects; and its listing.
// Every drawn piece takes the next selection marker of the one counter of a drawing call.
#include "QuorvelSpaceBase.h"

#include <cmath>
#include <memory>

#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbCurve.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "AcGiWorldDraw.h"
#include "ArchCService.h"
#include "CHierarchiebez_Common.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_MVBlock.h"
#include "ZubBindUI.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "acedads.h"
#include "adsdef.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr Adesk::UInt16 kRed = 1, kYellow = 2, kGreen = 3, kMagenta = 6;
// Height of an equilateral triangle with side 1, used for the markers in drawToDataArray.
constexpr double kHalfSqrt3 = 0.8660254037844;

// Has to be called before the geometry it is meant for, because colour and marker apply to what is
// drawn after they are set. The marker is used first and then counted up, so the caller's counter
// ends on the next free one.
void nextPiece(int& marker, AcGiViewportDraw* mode, Adesk::UInt16 color) {
    mode->subEntityTraits().setColor(color);
    mode->subEntityTraits().setSelectionMarker(marker++);
}

// The leader from the circle (centre c, radius r) to `target`, cut at the circle and at the
// outline when both meet it.
void leader(const AcGePoint3d& c, double r, const AcGePoint3d& target, AcDbEntity* outline, AcGePoint3d& from,
            AcGePoint3d& to) {
    // The uncut line from centre to target is the fallback. It stays when either intersection is
    // missing, for instance when the target lies inside the circle.
    from = c;
    to = target;
    AcDbLine line(c, target);
    AcDbCircle circle(c, AcGeVector3d::kZAxis, r);
    AcGePoint3d onCircle, onOutline;
    if (QuorvelSpaceBase::schnittpunkt(&circle, &line, onCircle) != 0 &&
        QuorvelSpaceBase::schnittpunkt(outline, &line, onOutline) != 0) {
        from = onCircle;
        to = onOutline;
    }
}

// The caller owns the polyline, which is never added to a database. Z is dropped, so the outline
// lies at elevation 0.
AcDbPolyline* closedOutline(const AcGePoint3d* corners, int count) {
    auto* outline = new AcDbPolyline();
    for (int i = 0; i < count; ++i) outline->addVertexAt(i, AcGePoint2d(corners[i].x, corners[i].y));
    outline->setClosed(Adesk::kTrue);
    return outline;
}

}  // namespace

int QuorvelSpaceBase::schnittpunkt(AcDbEntity* entity, AcDbEntity* line, AcGePoint3d& point) {
    if (entity == nullptr || line == nullptr) return 0;
    AcGePoint3dArray points;
    // Neither entity is extended, so only real crossings count. An error and an empty result both
    // give 0 and leave `point` unchanged; of several crossings the first one reported is taken.
    if (entity->intersectWith(line, AcDb::kOnBothOperands, points) != Acad::eOk || points.isEmpty()) return 0;
    point = points[0];
    return 1;
}

int QuorvelSpaceBase::doDraw(AcGiViewportDraw* mode) {
    if (mode == nullptr) return 0;
    const AcGiRegenType type = mode->regenType();
    if (type != kAcGiStandardDisplay && type != kAcGiForExplode && type != kAcGiSaveWorldDrawForProxy) return 0;
    // Parallel includes the opposite direction, so a view from straight below passes as well as
    // one from above.
    return mode->viewport().viewDir().isParallelTo(AcGeVector3d::kZAxis) ? 1 : 0;
}

// Returning false tells AutoCAD that the graphics depend on the view, which makes it call
// subViewportDraw for each viewport.
Adesk::Boolean QuorvelSpaceBase::subWorldDraw(AcGiWorldDraw*) { return Adesk::kFalse; }

void QuorvelSpaceBase::subViewportDraw(AcGiViewportDraw* mode) {
    int marker = 0;
    if (doDraw(mode) == 0) return;
    // The index of the current scale is also used as the reason for getbTakeBlock; a negative one
    // means there is no scale to draw for.
    const int index = ZUB_CMvBLockDef::getIndexCurScaleKavrin();
    if (index < 0 || getbTakeBlock(static_cast<eReason>(index)) == 0) return;
    // Drawn before the rest and on the same counter, so the info circle's marker is not a fixed
    // number.
    if (QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kShowPrimitives, nullptr) != 0) drawDirtySymbol(marker, mode);
    zeichne(marker, mode);
}

void QuorvelSpaceBase::zeichne(int& marker, AcGiViewportDraw* mode) {
    if (GetAppFromDbx().bUpdateHasRun == 0 ||
        QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kInfoGraphics, nullptr) == 0)
        return;
    CString dimension;
    if (IsPlavex() != 0 && GetPlavexVarString(L"D_DIM", dimension) != 0 && dimension.CompareNoCase(L"3") == 0) return;
    AcGePoint3d c;
    double r = 0.0;
    getCenterAndRadius(c, r);
    // Box, leaders and triangles are sized from the radius too, so without one nothing at all is
    // drawn.
    if (std::abs(r) < zub::detail::kTolerance) return;
    // A parent in the drawing takes precedence for the colour. An object with both kinds of parent
    // gets a green circle and still the yellow box below.
    const Adesk::UInt16 color = getbHasParentInDwg() != 0 ? kGreen : getbHasParentInDB() != 0 ? kYellow : kRed;
    nextPiece(marker, mode, color);
    mode->geometry().circle(c, r, AcGeVector3d::kZAxis);
    if (getbHasParentInDB() != 0) zeichneParentOfDB(marker, mode);
    drawToDataArray(marker, mode);
}

void QuorvelSpaceBase::zeichneParentOfDB(int& marker, AcGiViewportDraw* mode) {
    // The box stands where setzeParentInDB put the external parent's symbol (point member 0),
    // for rooms and nodes alike.
    zeichneExternes(marker, mode, getPoint3dMemberDB(), kYellow, getTitleForDBDraw(), 0);
}

// The separator stays empty when the standard designation is missing or cannot be opened, and the
// title is then the parent's full number.
CString QuorvelSpaceBase::getTitleForDBDraw() const {
    CString separator;
    const AcDbObjectId standard = ArchCHierarchiebezeichnung::getIdSTANDARD(nullptr);
    if (!standard.isNull()) {
        const AcDbObjectPointer<AcDbObject> object(standard, AcDb::kForRead);
        if (object.openStatus() == Acad::eOk) {
            auto* designation = ArchCHierarchiebezeichnung::cast(object);
            if (ZUB_CHECK(designation != nullptr)) separator = designation->getcStrTrennzeichen();
        }
    }
    CString title = getCStringMember(kParentDbNummer);
    if (!separator.IsEmpty()) {
        // Cuts off the last part of the number, using only the first character of the separator:
        // "A.01.03" with "." becomes "A.01". A separator at position 0 does not cut, since nothing
        // would be left of the title.
        const int at = title.ReverseFind(separator[0]);
        if (at > 0) title = title.Left(at);
    }
    return title;
}

void QuorvelSpaceBase::zeichneExternes(int& marker, AcGiViewportDraw* mode, const AcGePoint3d& p, int color,
                                       const CString& title, int endFlag) {
    AcGePoint3d c;
    double r = 0.0;
    getCenterAndRadius(c, r);
    const double h = 0.2 * r;
    double dx = 0.0, dy = 0.0;
    // Describes a text entity for measuring only: group 40 is the height, 1 the string, 7 the text
    // style.
    resbuf* text = acutBuildList(0, L"TEXT", 40, h, 1, title.GetString(), 7, L"STANDARD", 0);
    ads_point lo = {0, 0, 0}, hi = {0, 0, 0};
    if (text != nullptr && acedTextBox(text, lo, hi) == RTNORM) {
        dx = std::abs(hi[0] - lo[0]) / 2.0;
        dy = std::abs(hi[1] - lo[1]) / 2.0;
    }
    // Frees the list whether or not the measuring succeeded.
    acutRelRb(text);
    (void)dy;
    // Half the text width plus two percent. The box height follows the width and not the text
    // height: dx 10 gives w 10.2, a box 20.4 wide and 15.3 high.
    const double w = 1.02 * dx;
    const AcGePoint3d corners[4] = {{p.x - w, p.y - 0.75 * w, 0.0}, {p.x + w, p.y - 0.75 * w, 0.0},
                                    {p.x + w, p.y + 0.75 * w, 0.0}, {p.x - w, p.y + 0.75 * w, 0.0}};
    // Serves only to cut the leader at the box; what appears on screen is the polygon drawn from
    // the same corners.
    std::unique_ptr<AcDbPolyline> outline(closedOutline(corners, 4));
    AcGePoint3d from, to;
    leader(c, r, p, outline.get(), from, to);
    const auto k = static_cast<Adesk::UInt16>(color);
    nextPiece(marker, mode, k);
    mode->geometry().polygon(4, corners);
    nextPiece(marker, mode, k);
    const AcGePoint3d line[2] = {from, to};
    mode->geometry().polyline(2, line);
    nextPiece(marker, mode, k);
    // The small dot sits at the end on the info circle when endFlag is 0, otherwise at the end on
    // the box.
    mode->geometry().circle(endFlag != 0 ? to : from, 0.05 * r, AcGeVector3d::kZAxis);
    nextPiece(marker, mode, k);
    // The text starts at its lower left corner, so half its width and half its height are taken
    // off to centre it on p.
    mode->geometry().text(AcGePoint3d(p.x - dx, p.y - h / 2.0, p.z), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, h,
                          1.0, 0.0, title.GetString());
}

void QuorvelSpaceBase::drawToDataArray(int& marker, AcGiViewportDraw* mode) {
    AcGePoint3d c;
    double r = 0.0;
    getCenterAndRadius(c, r);
    // `third` is the distance from the triangle's centroid to its base, which puts the centroid on
    // the anchor point. With r 12 the side is 3, the base lies 0.866 below the anchor and the tip
    // 1.732 above it.
    const double a = r / 4.0, third = a * kHalfSqrt3 / 3.0;
    const AcDbObjectIdArray data = getObjectIdArrayMember(kIdsData);
    for (int i = 0; i < data.length(); ++i) {
        // A data object that is null, unreadable or of no known kind has no anchor: skipped.
        const AcDbObjectPointer<AcDbEntity> entity(data[i], AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk) continue;
        AcGePoint3d q;
        bool anchored = true;
        if (auto* text = AcDbText::cast(entity)) {
            q = text->position();
        } else if (auto* circle = AcDbCircle::cast(entity)) {
            // Circles must be tested before curves, because AcDbCircle is itself an AcDbCurve: the
            // curve branch would put the anchor on the circumference instead of the centre.
            q = circle->center();
        } else if (auto* curve = AcDbCurve::cast(entity)) {
            // The anchor is the middle of the parameter range, not of the length. An open polyline
            // with four vertices runs from 0 to 3, so 1.5 is the middle of its second segment,
            // however long the others are.
            double start = 0.0, end = 0.0;
            anchored = curve->getStartParam(start) == Acad::eOk && curve->getEndParam(end) == Acad::eOk &&
                       curve->getPointAtParam((start + end) / 2.0, q) == Acad::eOk;
        } else if (auto* block = AcDbBlockReference::cast(entity)) {
            q = block->position();
        } else {
            anchored = false;
        }
        if (!anchored) continue;
        const AcGePoint3d triangle[3] = {{q.x - a / 2.0, q.y - third, 0.0}, {q.x + a / 2.0, q.y - third, 0.0},
                                         {q.x, q.y + 2.0 * third, 0.0}};
        std::unique_ptr<AcDbPolyline> outline(closedOutline(triangle, 3));
        AcGePoint3d from, to;
        leader(c, r, q, outline.get(), from, to);
        // Each anchored object uses two markers, one for the leader and one for the triangle, and
        // a skipped object uses none, so a marker does not give the index in `data`.
        nextPiece(marker, mode, kMagenta);
        const AcGePoint3d line[2] = {from, to};
        mode->geometry().polyline(2, line);
        nextPiece(marker, mode, kMagenta);
        mode->geometry().polygon(3, triangle);
    }
}

void QuorvelSpaceBase::subList() const {
    AcDbEntity::subList();
    auto* self = const_cast<QuorvelSpaceBase*>(this);
    const auto line = [](UINT number, const CString& value) {
        CString text;
        // The message text is the format string, so each message passed through here needs exactly
        // one string placeholder.
        text.Format(KavrinGetMessage(number), value.GetString());
        ZUB_printf(text.GetString());
    };
    ZUB_printf(L"\n");
    CString path;
    self->getNameRaumbuch(path, 0);
    line(5169, path);
    line(5170, self->getcStrRaumbezeichnung());
    line(5171, getCStringMember(kNummer));
    // The areas, perimeter and volume are listed as stored, without the display conversion and
    // suffixes that getAttribValue applies.
    line(5177, ZubPrintlf(getdFlaecheNetto(), 8, 0));
    line(5178, ZubPrintlf(getDoubleMember(kUmfang), 8, 0));
    line(5179, ZubPrintlf(getDoubleMember(kVolumen), 8, 0));
    if (getbHasParent() != 0) line(5176, self->getcStrNameParent());
    else ZUB_printf(KavrinGetMessage(5175));
    ZUB_printf(L"\n");
}
