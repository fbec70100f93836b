// The partial space: a custom entity beside an AEC space that divides the space into partial
// areas by its partition tree (archPartialSpaceImp). It keeps the link to its space, the
// inverse of the space's coordinate system when it was last placed, and four counters; drawing,
// grips, snapping, transformation and the tree operations go to the root node.
//
// DWG record after the entity's fields: UInt16 version 2, soft pointer space, Int16 part count,
// Int16 levels, Int16 current level, Int32 highest marker, Point3d origin and Vector3d x, y, z
// axes of the placement, then the root's node record. DXF: 100 "archPartialSpace", 70 version 2,
// except that a DXF file gets the DWG record (the tree does not travel through DXF groups).
#pragma once

#include "AcDbEntity.h"
#include "AcDbObjectReactor.h"
#include "CString.h"
#include "archPartialSpaceImp.h"

class MELVORDBX_EXPORT archPartialSpace : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(archPartialSpace);
    archPartialSpace();
    // A root over the profile (world coordinates) of the space `spaceId` whose coordinate system
    // is `spaceEcs`.
    archPartialSpace(const AecGeProfile& profile, AcDbObjectId spaceId, const AcGeMatrix3d& spaceEcs);
    ~archPartialSpace() override;

    Acad::ErrorStatus archSpacePtr(AcDbObjectId& id) const;
    Acad::ErrorStatus setArchSpacePtr(AcDbObjectId id);
    Acad::ErrorStatus subSpacesCount(Adesk::Int16& value) const;
    Acad::ErrorStatus setSubSpacesCount(Adesk::Int16 value);
    Acad::ErrorStatus numLevels(Adesk::Int16& value) const;
    Acad::ErrorStatus setNumLevels(Adesk::Int16 value);
    Acad::ErrorStatus currLevel(Adesk::Int16& value) const;
    Acad::ErrorStatus setCurrLevel(Adesk::Int16 value);
    Acad::ErrorStatus maxGsMarker(Adesk::Int32& value) const;
    Acad::ErrorStatus setMaxGsMarker(Adesk::Int32 value);
    const AcGeMatrix3d& spaceMatrixInverse() const;
    void setSpaceMatrixInverse(const AcGeMatrix3d& matrix);
    archPartialSpaceImp* root() const { return rootPsImp; }

    Acad::ErrorStatus setProfile(const AecGeProfile& profile);
    void updateBoundary(const AecGeProfile* profile);
    int getAllAecDbArea(AcDbObjectIdArray& ids) const;
    archPartialSpaceImp* findPsImpByPoint(const AcGePoint2d& point) const;
    archPartialSpaceImp* findPsImpByGsMarker(Adesk::Int32 marker) const;
    bool pointInOutermostPsi(const AcGePoint2d& point) const;
    Acad::ErrorStatus setSubSpaceEntPtr(AcDbObjectId id);
    bool subdivideSpace(const AcDbObjectIdArray& curveIds, archPartialSpaceImp* leaf);
    // Divides the leaf and gives every new leaf a new area object (ids in leaf order). A failed
    // division keeps the leaf's area object and leaves the array empty.
    void subdivideSpaceAndCreateArea(const AcDbObjectIdArray& curveIds, archPartialSpaceImp* leaf,
                                     AcDbObjectIdArray& areaIds);
    void updateAreaBoundaries() const;
    void forceUpdate();
    void deleteBorder(archPartialSpaceImp* node, archPartialSpaceImp* first, archPartialSpaceImp* second);
    void deleteBorder(archPartialSpaceImp* node, archPartialSpaceImp* first, archPartialSpaceImp* second,
                      archPartialSpaceImp* third);
    bool modBorder(archPartialSpaceImp* node, AcDbCurve* curve, int curveType);
    void setSpaceName(const std::wstring& name);
    // The colour of the area group's hatch in its representation for area groups (the module's
    // texts 12 and 6); the group gets its own display properties when it has none. -1 when the
    // representation or the group's properties cannot be had, 0 without the component.
    static Adesk::Int16 getColorOfAreaGroup(AcDbObjectId groupId);

    Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& points) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& entity) const override;
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* entity, AcDb::Intersect kind, AcGePoint3dArray& points,
                                       Adesk::IntPtr thisMarker, Adesk::IntPtr otherMarker) const override;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* entity, AcDb::Intersect kind, const AcGePlane& plane,
                                       AcGePoint3dArray& points, Adesk::IntPtr thisMarker,
                                       Adesk::IntPtr otherMarker) const override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode mode, Adesk::IntPtr marker, const AcGePoint3d& pick,
                                        const AcGePoint3d& last, const AcGeMatrix3d& view, AcGePoint3dArray& points,
                                        AcDbIntArray& geomIds) const override;

private:
    archPartialSpaceImp* rootPsImp = nullptr;
    AcGeMatrix3d m_spaceMatrixInverse;
    AcDbObjectId m_archSpace;
    Adesk::Int16 m_subSpacesCount = 0;
    Adesk::Int16 m_numLevels = 0;
    Adesk::Int16 m_currLevel = 100;
    Adesk::Int32 m_maxGsMarker = 0;
};

// Keeps a partial space in step with its AEC space: moves and turns it with the space and gives
// it the space's new outline. Made with new and added to the space, it belongs to the space:
// it deletes itself when the space's object goes away.
class MELVORDBX_EXPORT subSpReactor : public AcDbEntityReactor {
public:
    explicit subSpReactor(AcDbObjectId partialSpaceId) : m_partialSpace(partialSpaceId) {}
    void modified(const AcDbObject* object) override;
    void goodbye(const AcDbObject* object) override;
    AcDbObjectId partialSpaceId() const { return m_partialSpace; }

private:
    AcDbObjectId m_partialSpace;
};

// The module's texts by number (6, 12, 13).
MELVORDBX_EXPORT CString melvorText(unsigned int number);
