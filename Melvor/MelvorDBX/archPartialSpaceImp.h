// One node of the partition tree of a partial space. A node covers a region of the space (an AEC
// profile: outer ring first, then holes). A leaf is one partial area with its AEC area object,
// its area group and its names; an inner node carries the dividing curve (line 0, lightweight
// polyline 1, arc 2) that cuts its region into the regions of its two children. Only the root
// draws the outline.
//
// Node pointers belong to the entity's tree: valid while the entity is open and its tree
// unchanged.
#pragma once

#include <string>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGeVector3d.h"
#include "AecGe.h"
#include "acadstrc.h"
#include "acdb.h"

class AcDbCurve;
class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbEntity;
class AcDbPolyline;
class AcGePlane;
class AcGiWorldDraw;

#ifndef MELVORDBX_EXPORT
#define MELVORDBX_EXPORT
#endif

// Failure codes of a subdivision.
enum PsSubdivideStatus {
    kPsDivided = -1,
    kPsEndOffOutline = 1,
    kPsCurveNotPlaced = 4,
    kPsCurvesMeet = 5,
    kPsBadCurve = 7,
};

class MELVORDBX_EXPORT archPartialSpaceImp {
public:
    archPartialSpaceImp() = default;
    virtual ~archPartialSpaceImp();
    archPartialSpaceImp(const archPartialSpaceImp&) = delete;
    archPartialSpaceImp& operator=(const archPartialSpaceImp&) = delete;

    // Filing of the node record (the entity's record version 1 or 2; writing gives version 2).
    virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
    virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
    virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, int version);

    virtual Adesk::Boolean worldDraw(AcGiWorldDraw* mode);
    virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& entity) const;
    virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
    virtual void list() const {}
    virtual Acad::ErrorStatus intersectWith(const AcDbEntity* entity, AcDb::Intersect kind, AcGePoint3dArray& points,
                                            Adesk::IntPtr thisMarker, Adesk::IntPtr otherMarker) const;
    virtual Acad::ErrorStatus intersectWith(const AcDbEntity* entity, AcDb::Intersect kind, const AcGePlane& plane,
                                            AcGePoint3dArray& points, Adesk::IntPtr thisMarker,
                                            Adesk::IntPtr otherMarker) const;
    virtual Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    virtual Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points);
    virtual Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    virtual Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                            AcDbIntArray& geomIds);
    virtual Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::IntPtr marker, const AcGePoint3d& pick,
                                             const AcGePoint3d& last, const AcGeMatrix3d& view,
                                             AcGePoint3dArray& points, AcDbIntArray& geomIds) const;

    // Accessors (status 0).
    bool hasAreaAssignment() const { return m_hasAreaAssignment != 0; }
    Acad::ErrorStatus setHasAreaAssignment(int value);
    Acad::ErrorStatus areaPointer(AcDbObjectId& id) const;
    Acad::ErrorStatus setAreaPointer(AcDbObjectId id);
    Acad::ErrorStatus parentPtr(archPartialSpaceImp*& parent) const;
    Acad::ErrorStatus setParentPtr(archPartialSpaceImp* parent);
    Acad::ErrorStatus partialSpaceEntPtr(AcDbObjectId& id) const;
    Acad::ErrorStatus setPartialSpaceEntPtr(AcDbObjectId id);
    Acad::ErrorStatus parentIsEntity(int& value) const;
    Acad::ErrorStatus setParentIsEntity(int value);
    bool isTerminal() const { return m_isTerminal != 0; }
    Acad::ErrorStatus setIsTerminal(int value);
    Acad::ErrorStatus hierarchyLevel(Adesk::Int16& level) const;
    Acad::ErrorStatus setHierarchyLevel(Adesk::Int16 level);
    Acad::ErrorStatus firstGsMarker(Adesk::Int32& marker) const;
    Acad::ErrorStatus setFirstGsMarker(Adesk::Int32 marker);
    Acad::ErrorStatus areaGroupPtr(AcDbObjectId& id) const;
    // Stores the id, takes the group's name and hands it to the node's area object. Always 0.
    Acad::ErrorStatus setAreaGroupPtr(AcDbObjectId id);
    const std::wstring& areaGroupName() const { return m_areaGroupName; }
    const std::wstring& spaceName() const { return m_spaceName; }
    bool areaOutlineDirty() const { return m_areaOutlineDirty != 0; }

    Acad::ErrorStatus profile(AecGeProfile& profile) const;
    // Takes the rings with positive area, the greatest first (the first of equal ones), then the
    // others in order; rebuilds the boundary polyline, the children's outlines and the area
    // outlines. 3 and nothing changed when no ring has a positive area.
    Acad::ErrorStatus setProfile(const AecGeProfile& profile);
    const AecGeRing* outermostRing() const;
    Acad::ErrorStatus area(double& value) const;
    // The leaf whose outer ring holds the point strictly inside (holes not looked at), or null.
    archPartialSpaceImp* findByPoint(const AcGePoint2d& point);
    // Appends every leaf's area id; 1 when every leaf answered.
    int getAllAecDbArea(AcDbObjectIdArray& ids) const;

    // Subdivision of this leaf by the picked curves.
    bool subdivideSpace(const AcDbObjectIdArray& curveIds, int& status, int& level, int& count);
    // Recomputes both children's outlines from this node's outline and dividing curve.
    bool updateBorderline();

    // Area objects.
    bool assignAreaStyle(AcDbObjectId& id);
    bool assignAreaStyleRecursiv(AcDbObjectIdArray& ids);
    void updateAreaBoundary();
    void assignSpaceName(const std::wstring& name);

    // Border removal.
    bool checkIfDelBorderPossible(int& caseCode) const;
    void checkIfPointOnBorder(const AcDbCurve* border, bool& ok) const;
    void deleteBorder(archPartialSpaceImp* keep, archPartialSpaceImp* drop);
    void deleteBorder(archPartialSpaceImp* a, archPartialSpaceImp* b, archPartialSpaceImp* keep);
    int getPsiLevelRelative(const archPartialSpaceImp* target) const;
    void resetBorderPoly(AcDbCurve* curve, int type);
    void resetSubspace1(archPartialSpaceImp* child);
    void resetSubspace2(archPartialSpaceImp* child);

    // Queries.
    void findClosestBorder(AcGePoint2d point, double& distance, archPartialSpaceImp*& node);
    archPartialSpaceImp* findByGsMarker(long marker);
    void findAllTerminalContainedPsImp(AcDbVoidPtrArray& leaves);
    bool findAdjacentPsiPair(const AcDbVoidPtrArray& nodes, const AcDbCurve* curve, archPartialSpaceImp*& first,
                             archPartialSpaceImp*& second) const;
    archPartialSpaceImp* getOutermostPsi();
    // Copies of the root's outline and then of every drawn border (each after those below it).
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const;
    bool checkIntegrity() const { return true; }

    // Screen marking: the node's outer ring (both forms), or its dividing curve (inner nodes
    // only). Marking twice takes the marking away.
    void highlightBoundary() const;
    void highlightBorders() const { highlightBoundary(); }
    void highlightBorder() const;

    bool getCurvePtr(AcDbCurve*& curve) const;
    void setCurvePtr(AcDbCurve* curve) { m_curve = curve; }
    int getCurveType() const { return static_cast<unsigned char>(m_curveType); }
    void setCurveType(int type) { m_curveType = static_cast<Adesk::Int8>(type & 0xff); }
    void subspacePtrs(archPartialSpaceImp*& first, archPartialSpaceImp*& second) const;
    void setSubspacePtrs(archPartialSpaceImp* first, archPartialSpaceImp* second);
    bool getBoundaryCurvePtr(AcDbPolyline*& polyline) const;
    void setIsValid(bool valid) { m_isValid = valid ? 1 : 0; }
    void getPsEntObjectId(AcDbObjectId& id) const { id = m_partialSpaceEnt; }
    int getHierarchyLevel() const { return m_hierarchyLevel; }
    void setHierarchyLevel(int level) { m_hierarchyLevel = static_cast<Adesk::Int16>(level & 0xffff); }
    static int getCurrentHierarchySetting();
    static void setCurrentHierarchySetting(int setting);
    static void resetGsMarkerCounter();

private:
    // Takes the new outer ring of a child (routed around the crossed holes of the parent).
    bool updateBoundary(AecGeRing ring, const std::vector<int>& crossedHoles, const AecGeRingArray& parentHoles);
    void replaceBoundaryPolyline(const AecGeRing& ring);
    archPartialSpaceImp* newChild() const;
    void freeChildren();

    int m_hasAreaAssignment = 0;
    AcDbObjectId m_areaPointer;
    archPartialSpaceImp* m_parent = nullptr;
    AcDbObjectId m_partialSpaceEnt;
    int m_parentIsEntity = 0;
    int m_isTerminal = 1;
    Adesk::Int16 m_hierarchyLevel = 0;
    int m_areaOutlineDirty = 0;
    int m_reservedFlag = 0;
    std::wstring m_areaGroupName;
    std::wstring m_spaceName;
    Adesk::Int32 m_firstGsMarker = 0;
    AcDbObjectId m_areaGroup;
    archPartialSpaceImp* m_subspace1 = nullptr;
    archPartialSpaceImp* m_subspace2 = nullptr;
    AcDbCurve* m_curve = nullptr;
    Adesk::Int8 m_curveType = 0;
    AecGeProfile m_profile;
    AcDbPolyline* m_boundary = nullptr;
    Adesk::Int16 m_curveGripStart = 0;
    Adesk::Int16 m_curveGripCount = 0;
    int m_isValid = 0;
};

// Splits the ring along the curve whose ends lie on it: `first` runs along the ring outside the
// curve's interval and closes over the curve, `second` along the interval and back over it. New
// rings (the caller's); false when an end cannot be located on the ring.
MELVORDBX_EXPORT bool splitRingByCurve(const AecGeRing& ring, const AcDbCurve* curve, int type, AecGeRing*& first,
                                       AecGeRing*& second);
