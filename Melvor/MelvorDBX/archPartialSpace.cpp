/*
 * Keeps the division of a room into partial spaces as a tree of archPartialSpaceImp nodes and
 * shows it to the host as one custom entity. The entity owns the root and passes drawing, grips,
 * snapping and transforming on to it; the link to the space, the counters and the inverse of the
 * space's placement it holds itself. Division and border changes take a node, which the searches
 * by point or marker can supply. Once read from a file, the entity has a subSpReactor on its
 * space, which carries later moves and outline changes into the tree.
 */
#include "archPartialSpace.h"

#include <memory>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "MelvorDisplay.h"
#include "acedprint.h"
#include "adscodes.h"
#include "afxmsgbox.h"

// Defines the class descriptor behind rxInit and desc, which the application calls at load and
// unload, and ties the class to its DXF name.
ACRX_DXF_DEFINE_MEMBERS(archPartialSpace, AcDbEntity, 29, 6, 1, ARCH_PARTIAL_SPACE,
                        "MelvorDBX: partial spaces of rooms\nHoldrak")

namespace {

// The newest record layout this module reads. Both readers turn a higher number into a proxy, so a
// change to the fields written by dwgOutFields needs a higher version and a branch for it in
// dwgInFields.
constexpr Adesk::UInt16 kVersion = 2;
constexpr const ACHAR* kVersionMessage = L"nError: expected object version group code %d";

}  // namespace

archPartialSpace::archPartialSpace() = default;

// Starts with an undivided room: one root node that is also the leaf, so the counts of subspaces
// and levels and the highest marker are all 1. The inverse of the placement is kept because
// subSpReactor::modified needs the old placement after the space has already moved. A reactor
// needs this entity's object id, which a new entity has only once it is in a database, so none is
// attached here.
archPartialSpace::archPartialSpace(const AecGeProfile& profile, AcDbObjectId spaceId, const AcGeMatrix3d& spaceEcs)
    : rootPsImp(new archPartialSpaceImp()),
      m_spaceMatrixInverse(spaceEcs.inverse()),
      m_archSpace(spaceId),
      m_subSpacesCount(1),
      m_numLevels(1),
      m_currLevel(100),
      m_maxGsMarker(1) {
    rootPsImp->setProfile(profile);
    rootPsImp->setAreaGroupPtr(AcDbObjectId());
    rootPsImp->setParentPtr(nullptr);
    rootPsImp->setHierarchyLevel(Adesk::Int16(1));
    rootPsImp->setIsTerminal(1);
    rootPsImp->setParentIsEntity(1);
    rootPsImp->setHasAreaAssignment(0);
    // Must agree with m_maxGsMarker, which also starts at 1.
    rootPsImp->setFirstGsMarker(1);
    rootPsImp->setIsValid(true);
}

// The entity owns the tree, so node pointers handed out by the searches end with it.
archPartialSpace::~archPartialSpace() { delete rootPsImp; }

// ---- accessors ----

Acad::ErrorStatus archPartialSpace::archSpacePtr(AcDbObjectId& id) const {
    assertReadEnabled();
    id = m_archSpace;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpace::setArchSpacePtr(AcDbObjectId id) {
    // Comes before the change, here and in the other setters: with its default arguments
    // assertWriteEnabled records the object for undo and marks it modified, and a call after the
    // assignment would record the new value as the old one.
    assertWriteEnabled();
    m_archSpace = id;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpace::subSpacesCount(Adesk::Int16& value) const {
    assertReadEnabled();
    value = m_subSpacesCount;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpace::setSubSpacesCount(Adesk::Int16 value) {
    assertWriteEnabled();
    m_subSpacesCount = value;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpace::numLevels(Adesk::Int16& value) const {
    assertReadEnabled();
    value = m_numLevels;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpace::setNumLevels(Adesk::Int16 value) {
    assertWriteEnabled();
    m_numLevels = value;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpace::currLevel(Adesk::Int16& value) const {
    assertReadEnabled();
    value = m_currLevel;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpace::setCurrLevel(Adesk::Int16 value) {
    assertWriteEnabled();
    m_currLevel = value;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpace::maxGsMarker(Adesk::Int32& value) const {
    assertReadEnabled();
    value = m_maxGsMarker;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpace::setMaxGsMarker(Adesk::Int32 value) {
    assertWriteEnabled();
    m_maxGsMarker = value;
    return Acad::eOk;
}
const AcGeMatrix3d& archPartialSpace::spaceMatrixInverse() const {
    assertReadEnabled();
    return m_spaceMatrixInverse;
}
void archPartialSpace::setSpaceMatrixInverse(const AcGeMatrix3d& matrix) {
    assertWriteEnabled();
    m_spaceMatrixInverse = matrix;
}

// ---- tree operations ----

Acad::ErrorStatus archPartialSpace::setProfile(const AecGeProfile& profile) {
    assertWriteEnabled();
    return rootPsImp != nullptr ? rootPsImp->setProfile(profile) : Acad::eOk;
}

void archPartialSpace::updateBoundary(const AecGeProfile* profile) {
    assertWriteEnabled();
    // A null profile leaves the outline as it is.
    if (rootPsImp != nullptr && profile != nullptr) rootPsImp->setProfile(*profile);
}

int archPartialSpace::getAllAecDbArea(AcDbObjectIdArray& ids) const {
    return rootPsImp != nullptr ? rootPsImp->getAllAecDbArea(ids) : 0;
}

// The node found still belongs to the tree. dwgInFields deletes and rebuilds the tree, so a caller
// must look the node up again after the entity has been read anew, for example by an undo.
archPartialSpaceImp* archPartialSpace::findPsImpByPoint(const AcGePoint2d& point) const {
    return rootPsImp != nullptr ? rootPsImp->findByPoint(point) : nullptr;
}

archPartialSpaceImp* archPartialSpace::findPsImpByGsMarker(Adesk::Int32 marker) const {
    assertReadEnabled();
    return rootPsImp != nullptr ? rootPsImp->findByGsMarker(marker) : nullptr;
}

// True for a point strictly inside the root's outermost ring; a location other than kAecGeInside,
// or a missing ring, gives false.
bool archPartialSpace::pointInOutermostPsi(const AcGePoint2d& point) const {
    const AecGeRing* ring = rootPsImp != nullptr ? rootPsImp->outermostRing() : nullptr;
    return ring != nullptr && ring->pointLocation(point) == kAecGeInside;
}

Acad::ErrorStatus archPartialSpace::setSubSpaceEntPtr(AcDbObjectId id) {
    // A missing tree is reported with the same status as a null id.
    if (rootPsImp == nullptr || id.isNull()) return Acad::eNullObjectId;
    return rootPsImp->setPartialSpaceEntPtr(id);
}

// Divides the leaf along the curves. The leaf's method reports through status, level and count,
// and the entity's own counters change only after success, so a refused division leaves them as
// they were.
bool archPartialSpace::subdivideSpace(const AcDbObjectIdArray& curveIds, archPartialSpaceImp* leaf) {
    assertWriteEnabled();
    if (leaf == nullptr) return false;
    int status = 0, level = 0, count = 0;
    if (!leaf->subdivideSpace(curveIds, status, level, count)) {
        // On failure the status is the number of the text to show, which melvorText looks up.
        AfxMessageBox(melvorText(static_cast<unsigned int>(status)), MB_OK);
        return false;
    }
    // The level replaces the old value, while the other two counters add up. The marker counter
    // grows by one less than the subspace counter: with a count of 2 on a new room, the subspaces
    // go from 1 to 3 and the highest marker from 1 to 2.
    m_numLevels = static_cast<Adesk::Int16>(level);
    m_subSpacesCount = static_cast<Adesk::Int16>(m_subSpacesCount + count);
    m_maxGsMarker += count - 1;
    return true;
}

void archPartialSpace::subdivideSpaceAndCreateArea(const AcDbObjectIdArray& curveIds, archPartialSpaceImp* leaf,
                                                   AcDbObjectIdArray& areaIds) {
    areaIds.setLogicalLength(0);
    if (leaf == nullptr) return;
    // A failed division keeps the leaf's area object (for a whole room: its space).
    if (subdivideSpace(curveIds, leaf)) leaf->assignAreaStyleRecursiv(areaIds);
}

void archPartialSpace::updateAreaBoundaries() const {
    assertReadEnabled();
    if (rootPsImp != nullptr) rootPsImp->updateAreaBoundary();
}

// Asks for a redraw without changing any data of the entity.
void archPartialSpace::forceUpdate() {
    assertWriteEnabled();
    recordGraphicsModified();
}

void archPartialSpace::deleteBorder(archPartialSpaceImp* node, archPartialSpaceImp* first,
                                    archPartialSpaceImp* second) {
    assertWriteEnabled();
    if (node != nullptr) node->deleteBorder(first, second);
}

void archPartialSpace::deleteBorder(archPartialSpaceImp* node, archPartialSpaceImp* first,
                                    archPartialSpaceImp* second, archPartialSpaceImp* third) {
    assertWriteEnabled();
    if (node != nullptr) node->deleteBorder(first, second, third);
}

// Tries a new dividing curve on the node and takes it back when the borderline cannot be formed
// with it. On success the node keeps the curve and the previous one is deleted, so the curve
// passed in must be a different object from the one the node holds. On false the curve is not
// deleted and remains the caller's.
bool archPartialSpace::modBorder(archPartialSpaceImp* node, AcDbCurve* curve, int curveType) {
    assertWriteEnabled();
    if (node == nullptr || curve == nullptr) return false;
    AcDbCurve* previous = nullptr;
    node->getCurvePtr(previous);
    const int previousType = node->getCurveType();
    node->setCurvePtr(curve);
    node->setCurveType(curveType);
    if (node->updateBorderline()) {
        node->updateAreaBoundary();
        // Deleted only now, because the way back below still needs it.
        delete previous;
        return true;
    }
    node->setCurvePtr(previous);
    node->setCurveType(previousType);
    // The failed attempt may have left its traces in the borderline, so it is formed again from
    // the restored curve and type.
    node->updateBorderline();
    return false;
}

void archPartialSpace::setSpaceName(const std::wstring& name) {
    if (rootPsImp != nullptr) rootPsImp->assignSpaceName(name);
}

// Returns the colour index of one display component of the group, with the representation and the
// component named by texts from the language library. The names thus follow the language in use.
// The result -1 stands for a representation that is not found as well as for a null override id.
Adesk::Int16 archPartialSpace::getColorOfAreaGroup(AcDbObjectId groupId) {
    const CString repName = melvorText(12), componentName = melvorText(6);
    const AcDbObjectId repId = findDisplayRepByName(AecDbZone::desc(), repName.GetString());
    if (repId.isNull()) return -1;
    const AcDbObjectId propsId = getOrCreateDisplayOverride(groupId, repId);
    if (propsId.isNull()) return -1;
    return getComponentColorIndex(propsId, componentName.GetString());
}

// ---- host entity operations ----

Adesk::Boolean archPartialSpace::subWorldDraw(AcGiWorldDraw* mode) {
    assertReadEnabled();
    // The marker counter is shared by all entities of this class, so it is set back before the
    // tree is drawn; otherwise the numbering would run on from the entity drawn before, and a
    // picked marker would no longer fit this tree.
    archPartialSpaceImp::resetGsMarkerCounter();
    return rootPsImp != nullptr ? rootPsImp->worldDraw(mode) : Adesk::kFalse;
}

Acad::ErrorStatus archPartialSpace::subGetGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AcDbPolyline* outline = nullptr;
    // Without an outline curve the base class answers.
    if (rootPsImp == nullptr || !rootPsImp->getBoundaryCurvePtr(outline)) return AcDbEntity::subGetGeomExtents(extents);
    return outline->getGeomExtents(extents);
}

Acad::ErrorStatus archPartialSpace::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                                     AcDbIntArray& geomIds) const {
    assertReadEnabled();
    return rootPsImp != nullptr ? rootPsImp->getGripPoints(points, osnapModes, geomIds) : Acad::eNotImplementedYet;
}

Acad::ErrorStatus archPartialSpace::subGetStretchPoints(AcGePoint3dArray& points) const {
    assertReadEnabled();
    return rootPsImp != nullptr ? rootPsImp->getStretchPoints(points) : Acad::eNotImplementedYet;
}

Acad::ErrorStatus archPartialSpace::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    assertWriteEnabled();
    return rootPsImp != nullptr ? rootPsImp->moveGripPointsAt(indices, offset) : Acad::eNotImplementedYet;
}

Acad::ErrorStatus archPartialSpace::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    assertWriteEnabled();
    return rootPsImp != nullptr ? rootPsImp->moveStretchPointsAt(indices, offset) : Acad::eNotImplementedYet;
}

Acad::ErrorStatus archPartialSpace::subTransformBy(const AcGeMatrix3d& xform) {
    assertWriteEnabled();
    return rootPsImp != nullptr ? rootPsImp->transformBy(xform) : Acad::eNotImplementedYet;
}

Acad::ErrorStatus archPartialSpace::subGetTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& entity) const {
    assertReadEnabled();
    return rootPsImp != nullptr ? rootPsImp->getTransformedCopy(xform, entity) : Acad::eNotImplementedYet;
}

Acad::ErrorStatus archPartialSpace::subExplode(AcDbVoidPtrArray& entities) const {
    assertReadEnabled();
    return rootPsImp != nullptr ? rootPsImp->explode(entities) : Acad::eNotImplementedYet;
}

Acad::ErrorStatus archPartialSpace::subIntersectWith(const AcDbEntity* entity, AcDb::Intersect kind,
                                                     AcGePoint3dArray& points, Adesk::IntPtr thisMarker,
                                                     Adesk::IntPtr otherMarker) const {
    assertReadEnabled();
    if (rootPsImp == nullptr) return Acad::eNotImplementedYet;
    AcDbPolyline* outline = nullptr;
    // The entity is asked to intersect the outline, so the roles are exchanged and the two markers
    // are passed in reverse order. The tree then adds its own intersections to the same array.
    if (rootPsImp->getBoundaryCurvePtr(outline)) entity->intersectWith(outline, kind, points, otherMarker, thisMarker);
    return rootPsImp->intersectWith(entity, kind, points, thisMarker, otherMarker);
}

Acad::ErrorStatus archPartialSpace::subIntersectWith(const AcDbEntity* entity, AcDb::Intersect kind,
                                                     const AcGePlane& plane, AcGePoint3dArray& points,
                                                     Adesk::IntPtr thisMarker, Adesk::IntPtr otherMarker) const {
    assertReadEnabled();
    if (rootPsImp == nullptr) return Acad::eNotImplementedYet;
    AcDbPolyline* outline = nullptr;
    if (rootPsImp->getBoundaryCurvePtr(outline))
        entity->intersectWith(outline, kind, plane, points, otherMarker, thisMarker);
    return rootPsImp->intersectWith(entity, kind, plane, points, thisMarker, otherMarker);
}

Acad::ErrorStatus archPartialSpace::subGetOsnapPoints(AcDb::OsnapMode mode, Adesk::IntPtr marker,
                                                      const AcGePoint3d& pick, const AcGePoint3d& last,
                                                      const AcGeMatrix3d& view, AcGePoint3dArray& points,
                                                      AcDbIntArray& geomIds) const {
    assertReadEnabled();
    if (rootPsImp == nullptr) return Acad::eNotImplementedYet;
    return rootPsImp->getOsnapPoints(mode, marker, pick, last, view, points, geomIds);
}

Acad::ErrorStatus archPartialSpace::audit(AcDbAuditInfo*) {
    if (rootPsImp != nullptr) rootPsImp->checkIntegrity();
    return Acad::eOk;
}

// ---- filing ----

Acad::ErrorStatus archPartialSpace::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
    // The version follows the base class data and comes before the fields, since dwgInFields
    // decides by it what to read. The order and types from here on must match that method exactly,
    // as a DWG record carries no field names.
    filer->writeUInt16(kVersion);
    filer->writeSoftPointerId(m_archSpace);
    filer->writeInt16(m_subSpacesCount);
    filer->writeInt16(m_numLevels);
    filer->writeInt16(m_currLevel);
    filer->writeInt32(m_maxGsMarker);
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    // The matrix is stored as its origin and three axes, from which setCoordSystem builds it
    // again.
    m_spaceMatrixInverse.getCoordSystem(origin, x, y, z);
    filer->writePoint3d(origin);
    filer->writeVector3d(x);
    filer->writeVector3d(y);
    filer->writeVector3d(z);
    if (rootPsImp != nullptr) rootPsImp->dwgOutFields(filer);
    return filer->filerStatus();
}

// Reads the record in the order of dwgOutFields. It also runs on a living object, for instance on
// undo, and so replaces existing state. With eMakeMeProxy the host keeps the record as a proxy
// instead of losing its data.
Acad::ErrorStatus archPartialSpace::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    if (AcDbEntity::dwgInFields(filer) != Acad::eOk) return Acad::eMakeMeProxy;
    Adesk::UInt16 version = 0;
    filer->readUInt16(&version);
    if (version > kVersion) return Acad::eMakeMeProxy;
    bool good = true;
    if (version == 1 || version == 2) {
        AcDbSoftPointerId space;
        good &= filer->readSoftPointerId(&space) == Acad::eOk;
        m_archSpace = space;
        good &= filer->readInt16(&m_subSpacesCount) == Acad::eOk;
        good &= filer->readInt16(&m_numLevels) == Acad::eOk;
        good &= filer->readInt16(&m_currLevel) == Acad::eOk;
        good &= filer->readInt32(&m_maxGsMarker) == Acad::eOk;
        AcGePoint3d origin;
        AcGeVector3d x, y, z;
        good &= filer->readPoint3d(&origin) == Acad::eOk;
        good &= filer->readVector3d(&x) == Acad::eOk;
        good &= filer->readVector3d(&y) == Acad::eOk;
        good &= filer->readVector3d(&z) == Acad::eOk;
        m_spaceMatrixInverse.setCoordSystem(origin, x, y, z);
        // An object that is read again already has a tree, which would leak if it were merely
        // overwritten.
        delete rootPsImp;
        rootPsImp = new archPartialSpaceImp();
        if (rootPsImp->dwgInFields(filer, version) != Acad::eOk) {
            delete rootPsImp;
            // Half a tree is not kept, and the null pointer keeps the destructor from deleting it
            // a second time.
            rootPsImp = nullptr;
            good = false;
        }
    }
    // The reactor is transient and is not stored in the drawing, so it is attached anew when a
    // file is read. Reading for undo or copying uses other filer types and skips this, which
    // avoids a second reactor on the same space.
    if (filer->filerType() == AcDb::kFileFiler && good) {
        if (AcDbObjectPointer<AcDbObject> space(m_archSpace, AcDb::kForRead); space.openStatus() == Acad::eOk) {
            space->addReactor(new subSpReactor(objectId()));
        } else {
            acutPrintf(L"\n%s", melvorText(13).GetString());
            // A partial space whose space cannot be opened becomes a proxy.
            good = false;
        }
    }
    if (filer->filerStatus() != Acad::eOk) acutPrintf(L"\n%s", melvorText(13).GetString());
    return good && filer->filerStatus() == Acad::eOk ? Acad::eOk : Acad::eMakeMeProxy;
}

Acad::ErrorStatus archPartialSpace::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    // A DXF file carries the whole DWG record instead, so that the tree survives a save.
    if (filer->filerType() == AcDb::kFileFiler) return Acad::eNotImplementedYet;
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeItem(AcDb::kDxfSubclass, L"archPartialSpace");
    filer->writeItem(AcDb::kDxfInt16, kVersion);
    return filer->filerStatus();
}

Acad::ErrorStatus archPartialSpace::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
    if (es != Acad::eOk || !filer->atSubclassData(L"archPartialSpace")) return filer->filerStatus();
    resbuf item;
    if (filer->readItem(&item) != Acad::eOk || item.restype != AcDb::kDxfInt16) {
        // The unexpected item goes back to the filer, so that it is not swallowed, before the
        // error names the group code that was expected.
        filer->pushBackItem();
        filer->setError(Acad::eInvalidDxfCode, kVersionMessage, AcDb::kDxfInt16);
        return filer->filerStatus();
    }
    if (static_cast<Adesk::UInt16>(item.resval.rint) > kVersion) return Acad::eMakeMeProxy;
    return filer->filerStatus();
}

// ---- space reactor ----

void subSpReactor::goodbye(const AcDbObject* object) {
    // Detaches first, since the reactor was created with new and ends itself here; nothing may
    // touch its members after the delete.
    object->removeReactor(this);
    delete this;
}

// Follows a change of the space in two steps: the whole tree is moved by the change of placement,
// then the root takes the new outline. If the partial space cannot be opened, its stored inverse
// stays old as well, so the next call that succeeds covers both moves together.
void subSpReactor::modified(const AcDbObject* object) {
    AcDbObjectPointer<archPartialSpace> partial(m_partialSpace, AcDb::kForWrite);
    if (partial.openStatus() != Acad::eOk) return;
    if (const AecDbGeo* geo = AecDbGeo::cast(object)) {
        AcGeMatrix3d ecs;
        geo->getEcs(ecs);
        // The space's change of placement in world coordinates: back through the old placement,
        // then out through the new one. Composing the other way round is right only while the
        // space is unturned, and moves the borders of a slightly turned space off its outline.
        const AcGeMatrix3d t = ecs * partial->spaceMatrixInverse();
        // Example: a space moves from x = 10 to x = 15 unturned. The old inverse takes a border
        // point at 12 to 2 within the space, and the new placement puts it at 17.
        partial->transformBy(t);
        // Must follow the transform, which still needs the old inverse. Without this line the next
        // change would apply the same move again.
        partial->setSpaceMatrixInverse(ecs.inverse());
    }
    if (const AecDbSpace* space = AecDbSpace::cast(object)) {
        AecGeProfile outline;
        // The outline is taken in world coordinates and after the move, so it replaces the root's
        // profile as it stands and must not be transformed again.
        if (space->getWorldProfile(outline) == Acad::eOk) partial->updateBoundary(&outline);
    }
}
