// How block references draw themselves, and their insertion snap.
//
// The block's entities are drawn under the block transform (pushed as a model transform), each
// with its own traits where ByBlock takes the reference's and layer "0" the reference's layer;
// attribute definitions are not drawn. The attributes follow in world coordinates.
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcGiWorldDraw.h"
#include "draw/draw_traits.h"

Adesk::Boolean AcDbBlockReference::subWorldDraw(AcGiWorldDraw* mode) {
    acdbdraw::NestingGuard guard;
    if (!guard.ok()) return Adesk::kTrue;
    AcGiSubEntityTraits& traits = mode->subEntityTraits();
    const acdbdraw::Inherited own = acdbdraw::current(traits);

    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        ids = btr->entityIds();
        btr->close();
    }
    mode->geometry().pushModelTransform(blockTransform());
    for (AcDbObjectId id : ids) {
        if (id.isErased() || mode->regenAbort()) continue;
        AcDbEntity* ent = nullptr;
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) continue;
        if (AcDbAttributeDefinition::cast(ent) == nullptr) {
            acdbdraw::applyNested(traits, ent, own);
            ent->worldDraw(mode);
        }
        ent->close();
    }
    mode->geometry().popModelTransform();

    AcDbObjectIdArray parts;
    AcDbObjectId seqend;
    if (acdbGetComplexEntityParts(this, parts, seqend) == Acad::eOk) {
        for (int i = 0; i < parts.length(); ++i) {
            if (parts[i].isErased()) continue;
            AcDbEntity* attr = nullptr;
            if (acdbOpenAcDbEntity(attr, parts[i], AcDb::kForRead) != Acad::eOk) continue;
            acdbdraw::applyNested(traits, attr, own);
            attr->worldDraw(mode);
            attr->close();
        }
    }
    acdbdraw::restore(traits, own);
    return Adesk::kTrue;
}

Acad::ErrorStatus AcDbBlockReference::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr, const AcGePoint3d&,
                                                        const AcGePoint3d&, const AcGeMatrix3d&,
                                                        AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    if (osnapMode == AcDb::kOsModeIns) snapPoints.append(position());
    return Acad::eOk;
}
