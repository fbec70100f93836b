// AcDbBlockReference (INSERT): a placed copy of a block table record, with its attributes.
//
// The block transform takes the block's coordinates to world coordinates: translate the
// block's origin to the origin, scale by the scale factors, rotate about the entity z axis by
// the rotation, take the entity coordinate system of the normal to world, and move to the
// position: blockTransform = T(position) * ECS(normal) * Rz(rotation) * S(scale) * T(-origin).
// The position is a world point; DXF gives it in the entity coordinate system.
//
// Attributes are parts of the reference (see AcDbSequenceEnd.h). A reference registers itself
// with its block table record (getBlockReferenceIds) when it is closed in a database and
// unregisters when it is erased or points to another block.
//
// Filing. DWG: entity fields, HardPointerId block, Point3d position (ECS), Scale3d scale,
// Double rotation, Vector3d normal, then the attribute parts. DXF: 100 "AcDbBlockReference",
// 66 1 (only when attributes follow), 2 block name, 10 position (ECS), 41, 42, 43 scale,
// 50 rotation (degrees), 210 normal.
#pragma once

#include <memory>
#include <string>

#include "AcDbEntity.h"
#include "AcDbSequenceEnd.h"
#include "AcGeScale3d.h"

class AcDbAttribute;

class AcDbBlockReference : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbBlockReference);
    AcDbBlockReference();
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRec);
    ~AcDbBlockReference() override;

    AcDbObjectId blockTableRecord() const;
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId blockTableRec);
    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGeScale3d scaleFactors() const;
    // A zero factor is refused (eInvalidInput).
    Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
    double rotation() const;
    Acad::ErrorStatus setRotation(double angle);
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    AcGeMatrix3d blockTransform() const;
    // Decomposes the matrix into position, normal, rotation and scale; eInvalidInput when it
    // is singular or shears.
    Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& xform);

    // Appends a new attribute (not in a database): for a reference in a database it enters the
    // database at once (open for write for the caller to close); else the reference keeps it.
    Acad::ErrorStatus appendAttribute(AcDbAttribute* pAttr);
    Acad::ErrorStatus appendAttribute(AcDbObjectId& attId, AcDbAttribute* pAttr);
    // The caller deletes the iterator.
    AcDbObjectIterator* attributeIterator() const;
    Acad::ErrorStatus openSequenceEnd(AcDbSequenceEnd*& pEndSequence, AcDb::OpenMode mode);

    Adesk::Boolean isPlanar() const override { return Adesk::kFalse; }
    void getEcs(AcGeMatrix3d& retVal) const override;

    ACDB_DECLARE_COMPLEX_ENTITY_SETTERS;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    acdbents::PartList& parts() const { return *m_parts; }

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr gsSelectionMark, const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
    // The block transform is multiplied by the matrix; attributes follow.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // Copies of the block's entities (attribute definitions included) transformed by the block
    // transform, keeping their own properties; circles and arcs under a non-uniform scale
    // become ellipses, nested references stay references. The attributes of the reference are
    // not part of the result. eNotApplicable when the block cannot be found; the status of the
    // first entity that cannot be transformed (nothing is handed out then).
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    // The extents of the block's entities transformed, and of the visible attributes.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& stretchPoints) const override;
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       AcGePoint3dArray& points, Adesk::IntPtr thisGsMarker,
                                       Adesk::IntPtr otherGsMarker) const override;
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
    Acad::ErrorStatus subClose() override;

private:
    void registerWithBlock(bool add);
    AcDbObjectId resolvedBlock() const;

    AcDbObjectId m_block;
    // A block named in a file before its record was read; looked up when the block is asked for.
    mutable std::wstring m_blockName;
    AcGePoint3d m_ocsPosition;   // in the entity coordinate system (as DXF files it)
    AcGeScale3d m_scale;
    double m_rotation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AcDbObjectId m_registeredWith;   // the block record that lists this reference
    std::unique_ptr<acdbents::PartList> m_parts;
};
