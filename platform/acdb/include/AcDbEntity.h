// AcDbEntity: the base of objects with graphics, owned by a block table record.
//
// Properties: colour (256 by layer by default), layer, line type (by layer), line type scale 1,
// visibility, line weight (by layer). A new entity has no layer and no line type; when it is
// appended to a block table record of a database they become that database's current layer
// (CLAYER) and current line type (CELTYPE) unless set before. setDatabaseDefaults sets all
// properties from a database's current values.
//
// The geometric protocol is public and non-virtual; classes override the protected sub...
// members. The defaults: transformBy, explode, grips and intersections answer eNotApplicable,
// getGeomExtents eInvalidExtents, worldDraw true (nothing drawn).
//
// Setters with doSubents also change the entity's sub-entities (attributes, vertices) in
// classes that have them; they require write access.
#pragma once

#include "AcCmColor.h"
#include "AcDbArrays.h"
#include "AcDbExtents.h"
#include "AcDbObject.h"
#include "AcGeArrays.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"

class AcGePlane;
class AcGiWorldDraw;
class AcGiViewportDraw;
class AcGiDrawableTraits;

class AcDbEntity : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbEntity);
    ~AcDbEntity() override;

    // The owning block table record.
    AcDbObjectId blockId() const;

    AcCmColor color() const;
    virtual Acad::ErrorStatus setColor(const AcCmColor& color, Adesk::Boolean doSubents = true);
    Adesk::UInt16 colorIndex() const;
    // 0 by block, 1-255, 256 by layer; anything else is refused with eInvalidInput.
    virtual Acad::ErrorStatus setColorIndex(Adesk::UInt16 color, Adesk::Boolean doSubents = true);

    // The layer's name as a malloc'ed text (free with free or acutDelString); null when the
    // entity has no layer.
    ACHAR* layer() const;
    AcDbObjectId layerId() const;
    // By name: the layer must exist in the entity's database (or, for an entity not in a
    // database, the working database): eKeyNotFound otherwise.
    virtual Acad::ErrorStatus setLayer(const ACHAR* newVal, Adesk::Boolean doSubents = true,
                                       bool allowHiddenLayer = false);
    virtual Acad::ErrorStatus setLayer(AcDbObjectId newVal, Adesk::Boolean doSubents = true,
                                       bool allowHiddenLayer = false);

    ACHAR* linetype() const;
    AcDbObjectId linetypeId() const;
    virtual Acad::ErrorStatus setLinetype(const ACHAR* newVal, Adesk::Boolean doSubents = true);
    virtual Acad::ErrorStatus setLinetype(AcDbObjectId newVal, Adesk::Boolean doSubents = true);

    double linetypeScale() const;
    virtual Acad::ErrorStatus setLinetypeScale(double newVal, Adesk::Boolean doSubents = true);

    AcDb::Visibility visibility() const;
    virtual Acad::ErrorStatus setVisibility(AcDb::Visibility newVal,
                                            Adesk::Boolean doSubents = true);

    AcDb::LineWeight lineWeight() const;
    virtual Acad::ErrorStatus setLineWeight(AcDb::LineWeight newVal,
                                            Adesk::Boolean doSubents = true);

    // Colour, layer, line type, line type scale, visibility and line weight of pEntity.
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* pEntity, Adesk::Boolean doSubents = true);

    // Current colour, layer, line type, scale and line weight of pDb (null: the entity's own
    // database, else the working database); then subSetDatabaseDefaults.
    void setDatabaseDefaults(AcDbDatabase* pDb = nullptr);

    // Geometry.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
    Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& pEnt) const;
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
    virtual void getEcs(AcGeMatrix3d& retVal) const;          // identity by default
    virtual Adesk::Boolean isPlanar() const { return Adesk::kFalse; }
    virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const;

    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const;
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const;
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const;
    Acad::ErrorStatus intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                    AcGePoint3dArray& points, Adesk::IntPtr thisGsMarker = 0,
                                    Adesk::IntPtr otherGsMarker = 0) const;
    Acad::ErrorStatus intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                    const AcGePlane& projPlane, AcGePoint3dArray& points,
                                    Adesk::IntPtr thisGsMarker = 0,
                                    Adesk::IntPtr otherGsMarker = 0) const;

    // Drawing.
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode);
    void viewportDraw(AcGiViewportDraw* mode);
    Adesk::UInt32 setAttributes(AcGiDrawableTraits* traits);
    void list() const;
    Acad::ErrorStatus highlight(Adesk::IntPtr subId = 0, Adesk::Boolean highlightAll = false) const;
    Acad::ErrorStatus unhighlight(Adesk::IntPtr subId = 0, Adesk::Boolean highlightAll = false) const;
    Adesk::Boolean isHighlighted() const;
    Acad::ErrorStatus draw();
    // Marks the graphics as changed; the close of a modified entity then also sends
    // modifiedGraphics to its entity reactors.
    void recordGraphicsModified(Adesk::Boolean setModified = true);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    AcDbEntity();

    virtual void subSetDatabaseDefaults(AcDbDatabase* pDb);
    virtual Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform);
    virtual Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& xform,
                                                    AcDbEntity*& pEnt) const;
    virtual Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const;
    virtual Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const;
    virtual Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints,
                                               AcDbIntArray& osnapModes,
                                               AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices,
                                                  const AcGeVector3d& offset);
    virtual Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& stretchPoints) const;
    virtual Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices,
                                                     const AcGeVector3d& offset);
    virtual Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode,
                                                Adesk::IntPtr gsSelectionMark,
                                                const AcGePoint3d& pickPoint,
                                                const AcGePoint3d& lastPoint,
                                                const AcGeMatrix3d& viewXform,
                                                AcGePoint3dArray& snapPoints,
                                                AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                               AcGePoint3dArray& points,
                                               Adesk::IntPtr thisGsMarker,
                                               Adesk::IntPtr otherGsMarker) const;
    virtual Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                               const AcGePlane& projPlane,
                                               AcGePoint3dArray& points,
                                               Adesk::IntPtr thisGsMarker,
                                               Adesk::IntPtr otherGsMarker) const;
    virtual Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode);
    virtual void subViewportDraw(AcGiViewportDraw* mode);
    virtual Adesk::UInt32 subSetAttributes(AcGiDrawableTraits* traits);
    virtual void subList() const;
    virtual Acad::ErrorStatus subHighlight(Adesk::IntPtr subId, Adesk::Boolean highlightAll) const;
    virtual Acad::ErrorStatus subUnhighlight(Adesk::IntPtr subId,
                                             Adesk::Boolean highlightAll) const;

private:
    AcCmColor m_color;
    AcDbObjectId m_layerId;
    AcDbObjectId m_linetypeId;
    double m_linetypeScale = 1.0;
    AcDb::Visibility m_visibility = AcDb::kVisible;
    AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLayer;
    mutable bool m_highlighted = false;
};

// Opens an entity by id; eNotThatKindOfClass (nothing stays open) when it is no entity.
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErasedEntity = false);
