// How texts and attributes draw themselves, and their insertion snap.
//
// A text is one text primitive at its position, in the plane of its normal, running in the
// direction of its rotation (about the normal, from the x axis of the entity coordinate
// system), in its text style with its own height, width factor and obliquing angle. An
// invisible attribute draws nothing; an attribute definition shows its tag.
#include <cstdlib>
#include <cwchar>

#include "AcDbAttribute.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbText.h"
#include "AcDbTextStyleTable.h"
#include "AcGeMatrix3d.h"
#include "AcGiTextStyle.h"
#include "AcGiWorldDraw.h"

Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& style, const AcDbObjectId& textStyleId) {
    AcDbTextStyleTableRecord* rec = nullptr;
    if (textStyleId.isNull() || acdbOpenObject(rec, textStyleId, AcDb::kForRead) != Acad::eOk)
        return Acad::eInvalidInput;
    AcGiTextStyle s;
    s.setStyleName(rec->nameText().c_str());
    const ACHAR* name = nullptr;
    if (rec->fileName(name) == Acad::eOk) s.setFileName(name);
    if (rec->bigFontFileName(name) == Acad::eOk) s.setBigFontFileName(name);
    if (rec->textSize() > 0.0) s.setTextSize(rec->textSize());
    s.setXScale(rec->xScale());
    s.setObliquingAngle(rec->obliquingAngle());
    rec->close();
    style = s;
    return Acad::eOk;
}

AcGePoint2d AcGiTextStyle::extents(const ACHAR* text) const {
    const ACHAR* shown = text != nullptr ? text : L"";
    const double width = acdbTextWidth(shown, m_textSize, m_xScale) * m_tracking;
    bool descends = false;
    for (const ACHAR* c = shown; *c != 0 && !descends; ++c) descends = std::wcschr(L"gjpqy,;", *c) != nullptr;
    const double height = descends ? m_textSize * 4.0 / 3.0 : m_textSize;
    return m_vertical ? AcGePoint2d(height, width) : AcGePoint2d(width, height);
}

Adesk::Boolean AcDbText::subWorldDraw(AcGiWorldDraw* mode) {
    ACHAR* shown = nullptr;
    if (const auto* attr = AcDbAttribute::cast(this)) {
        if (attr->isInvisible()) return Adesk::kTrue;
    } else if (const auto* def = AcDbAttributeDefinition::cast(this)) {
        shown = def->tag();
    }
    AcGeMatrix3d ecs;
    ecs.setToPlaneToWorld(normal());
    AcGeVector3d direction = ecs.getCsXAxis();
    direction.rotateBy(rotation(), normal());
    AcGiTextStyle style;
    fromAcDbTextStyle(style, textStyle());
    style.setTextSize(height());
    style.setXScale(widthFactor());
    style.setObliquingAngle(oblique());
    mode->geometry().text(position(), normal(), direction, shown != nullptr ? shown : textStringConst(), -1,
                          Adesk::kTrue, style);
    std::free(shown);
    return Adesk::kTrue;
}

Acad::ErrorStatus AcDbText::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr, const AcGePoint3d&,
                                              const AcGePoint3d&, const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                              AcDbIntArray&) const {
    if (osnapMode != AcDb::kOsModeIns) return Acad::eOk;
    snapPoints.append(position());
    if (!isDefaultAlignment()) snapPoints.append(alignmentPoint());
    return Acad::eOk;
}
