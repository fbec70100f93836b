/*
 * Works out how far a text's start lies from its alignment point, first in the text's own flat
 * plane, then turned by the rotation and normal into the world, and subtracts that from the
 * alignment point. The helper builds the measuring style from the text-style record and hands back
 * the record's x scale, which the main routine divides out again. The text is changed only after
 * every value has been read from it.
 */
#include "LabelExport.h"

#include "AcDbObjectPointer.h"
#include "AcDbText.h"
#include "AcDbTextStyleTable.h"
#include "AcGeMatrix3d.h"
#include "AcGiTextStyle.h"

namespace {

// The style the text is measured with, and the x scale of its text style (1 for the default).
AcGiTextStyle measuringStyle(const AcDbText* text, double& xScale) {
    AcGiTextStyle style;
    xScale = 1.0;
    if (AcDbObjectPointer<AcDbTextStyleTableRecord> record(text->textStyle(), AcDb::kForRead);
        record.openStatus() == Acad::eOk) {
        const ACHAR* name = nullptr;
        if (record->fileName(name) == Acad::eOk) style.setFileName(name);
        if (record->bigFontFileName(name) == Acad::eOk) style.setBigFontFileName(name);
        xScale = record->xScale();
        style.setXScale(xScale);
        style.setObliquingAngle(record->obliquingAngle());
        style.setVertical(record->isVertical());
    }
    style.setTextSize(text->height());
    style.setTrackingPercent(1.0);
    style.setBackward(text->isMirroredInX());
    style.setUpsideDown(text->isMirroredInY());
    style.setOverlined(false);
    style.setUnderlined(false);
    // The caller divides by this scale, so zero or less becomes 1.
    if (xScale <= 0.0) xScale = 1.0;
    return style;
}

}  // namespace

void adjustAlignmentForExport(AcDbText* text) {
    if (text == nullptr) return;
    double sx = 1.0;
    const AcGiTextStyle style = measuringStyle(text, sx);
    const ACHAR* string = text->textStringConst();
    const AcGePoint2d extents = style.extents(string);
    const double ex = extents.x, ey = extents.y;
    const double h = text->height(), wf = text->widthFactor();
    // The measured width already contains the style's x scale; the text's own factor replaces it.
    // Measured 10 with scale 0.8 and factor 1.2 gives 15.
    const double w = ex * wf / sx;
    const AcGePoint3d P = text->alignmentPoint();
    const double r = text->rotation();
    if (string == nullptr || string[0] == 0) {
        text->setPosition(P);
        return;
    }
    const AcDb::TextHorzMode horizontal = text->horizontalMode();
    const AcDb::TextVertMode vertical = text->verticalMode();
    const bool tall = ey > 1.04 * h;
    // The part of the measured height beyond the text height. With height 2.5 and extent 3.2 it is
    // 0.7: bottom text rises by 0.7, and middle text, being tall, gets 1.6 - 0.7 = 0.9.
    const double d = vertical == AcDb::kTextBottom || horizontal == AcDb::kTextMid ? ey - h : 0.0;

    double xOffs = 0.0, height = h, widthFactor = wf;
    switch (horizontal) {
    case AcDb::kTextCenter:
    case AcDb::kTextMid: xOffs = w * 0.5; break;
    case AcDb::kTextRight: xOffs = w; break;
    case AcDb::kTextAlign:
        xOffs = P.distanceTo(text->position());
        // Distance 12 over width 10 turns height 2.5 into 3; zero width keeps the height.
        if (w > 0.0) height = h * xOffs / w;
        break;
    case AcDb::kTextFit:
        xOffs = P.distanceTo(text->position());
        if (w > 0.0) widthFactor = wf * xOffs / w;
        break;
    default: break;
    }
    double yOffs = 0.0;
    if (horizontal == AcDb::kTextMid) {
        yOffs = tall ? (h + d) * 0.5 - d : ey * 0.5;
    } else {
        switch (vertical) {
        case AcDb::kTextVertMid: yOffs = h * 0.5; break;
        // Top: the text hangs from its alignment point by its height.
        case AcDb::kTextTop: yOffs = h; break;
        default: yOffs = -d; break;
        }
    }
    AcGeVector3d shift(xOffs, yOffs, 0.0);
    shift.rotateBy(r, AcGeVector3d::kZAxis);
    AcGeMatrix3d plane;
    plane.setToPlaneToWorld(text->normal());
    shift.transformBy(plane);
    text->setPosition(P - shift);
    if (widthFactor != wf) text->setWidthFactor(widthFactor);
    if (height != h) text->setHeight(height);
}
