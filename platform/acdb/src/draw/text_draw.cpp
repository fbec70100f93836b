// How texts and attributes draw themselves, and their insertion snap.
//
// A text is one text primitive at its position, in the plane of its normal, running in the
// direction of its rotation (about the normal, from the x axis of the entity coordinate
// system). An invisible attribute draws nothing; an attribute definition shows its tag.
#include <cstdlib>

#include "AcDbAttribute.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbText.h"
#include "AcGeMatrix3d.h"
#include "AcGiWorldDraw.h"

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
    mode->geometry().text(position(), normal(), direction, height(), widthFactor(), oblique(),
                          shown != nullptr ? shown : textStringConst());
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
