/*
 * Implements the nodes of a binary tree that divides an outline: a divided node owns a border
 * curve and two children, a leaf stands for one partial area and may point at its area object. A
 * new outline enters through setProfile, runs down the tree by updateBorderline and reaches the
 * area objects through updateAreaBoundary. Drawing, grips, snapping and filing visit both children
 * before the node's own curve, and that order fixes marker numbers, grip indices and the record
 * layout. Moving grips relies on the index ranges noted when the points were last collected, and
 * finding a node by marker relies on the last drawing.
 */
#include "archPartialSpaceImp.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "AcDbArc.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectPointer.h"
#include "adscodes.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiWorldDraw.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "MelvorGeometry.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr double kOnOutline = zub::detail::kTolerance;

// The selection-marker counter of the tree being drawn (one for all partial spaces).
Adesk::Int32 gsMarkerCounter = 0;
// One value for all trees in the module; it is not filed with the drawing.
int currentHierarchySetting = 0;

// A null curve gives null; otherwise the caller owns the clone.
AcDbCurve* copyOf(const AcDbCurve* curve) {
    return curve != nullptr ? static_cast<AcDbCurve*>(curve->clone()) : nullptr;
}

}  // namespace

// On success the caller owns both rings; on failure both pointers are null. Callers that need a
// fixed order of the pieces must sort them afterwards, as the divide code does by side.
bool splitRingByCurve(const AecGeRing& ring, const AcDbCurve* curve, int type, AecGeRing*& first,
                      AecGeRing*& second) {
    first = second = nullptr;
    AecGeChain* raw = nullptr;
    if (!curveToChain(curve, type, raw)) return false;
    std::unique_ptr<AecGeChain> chain(raw);
    // The cut has to run in the ring's own direction. A chain whose ends lie at positions 7 and 2
    // along the ring is reversed to run from 2 to 7.
    if (ring.positionAlong(chain->startPoint()) > ring.positionAlong(chain->endPoint())) chain->reverse();
    auto a = std::make_unique<AecGeRing>(), b = std::make_unique<AecGeRing>();
    // The platform's split gives the piece along the cut first; ours runs along the ring outside
    // the interval and closes over the curve, which is the same region.
    if (!ring.split(*chain, *a, *b, kOnOutline)) return false;
    first = a.release();
    second = b.release();
    return true;
}

// Frees the whole subtree in memory. Area objects in the drawing are not erased by this.
archPartialSpaceImp::~archPartialSpaceImp() {
    freeChildren();
    delete m_boundary;
}

// The pointers are cleared because the node may live on as a leaf, and the destructor calls this
// again.
void archPartialSpaceImp::freeChildren() {
    delete m_subspace1;
    delete m_subspace2;
    delete m_curve;
    m_subspace1 = m_subspace2 = nullptr;
    m_curve = nullptr;
}

// ---- accessors ----

Acad::ErrorStatus archPartialSpaceImp::setHasAreaAssignment(int value) {
    // dwgOutFields files m_areaPointer only when this flag is set, so flag and pointer have to be
    // set together for the link to survive saving.
    m_hasAreaAssignment = value;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::areaPointer(AcDbObjectId& id) const {
    id = m_areaPointer;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::setAreaPointer(AcDbObjectId id) {
    m_areaPointer = id;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::parentPtr(archPartialSpaceImp*& parent) const {
    parent = m_parent;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::setParentPtr(archPartialSpaceImp* parent) {
    // Sets only the upward link; the parent's child pointers are not changed.
    m_parent = parent;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::partialSpaceEntPtr(AcDbObjectId& id) const {
    id = m_partialSpaceEnt;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::setPartialSpaceEntPtr(AcDbObjectId id) {
    m_partialSpaceEnt = id;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::parentIsEntity(int& value) const {
    value = m_parentIsEntity;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::setParentIsEntity(int value) {
    m_parentIsEntity = value;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::setIsTerminal(int value) {
    // Changes only the flag. Clear it only on a node with both children in place: the grip, snap,
    // intersection and filing methods use them without a test when the node is not a leaf.
    m_isTerminal = value;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::hierarchyLevel(Adesk::Int16& level) const {
    level = m_hierarchyLevel;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::setHierarchyLevel(Adesk::Int16 level) {
    m_hierarchyLevel = level;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::firstGsMarker(Adesk::Int32& marker) const {
    marker = m_firstGsMarker;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::setFirstGsMarker(Adesk::Int32 marker) {
    m_firstGsMarker = marker;
    return Acad::eOk;
}
Acad::ErrorStatus archPartialSpaceImp::areaGroupPtr(AcDbObjectId& id) const {
    id = m_areaGroup;
    return Acad::eOk;
}

Acad::ErrorStatus archPartialSpaceImp::setAreaGroupPtr(AcDbObjectId id) {
    // The new id is kept even when the group cannot be opened; the name then stays as it was and
    // the result is still eOk. Only this node changes, not its children.
    m_areaGroup = id;
    {
        // The inner block closes the group before the area object is opened for writing.
        AcDbObjectPointer<AecDbZone> group(id, AcDb::kForRead);
        if (group.openStatus() != Acad::eOk) return Acad::eOk;
        m_areaGroupName = group->name();
    }
    // The area object shows its group in its description.
    AcDbObjectPointer<AecDbSpace> area(m_areaPointer, AcDb::kForWrite);
    if (area.openStatus() == Acad::eOk) area->setDescription(m_areaGroupName.c_str());
    return Acad::eOk;
}

Acad::ErrorStatus archPartialSpaceImp::profile(AecGeProfile& copy) const {
    copy = m_profile;
    return Acad::eOk;
}

const AecGeRing* archPartialSpaceImp::outermostRing() const {
    // Points into m_profile, so it must not be held across a change of the profile. Null when
    // there is no ring.
    return m_profile.isEmpty() ? nullptr : &m_profile.rings()[0];
}

Acad::ErrorStatus archPartialSpaceImp::area(double& value) const {
    value = m_profile.area();
    return Acad::eOk;
}

bool archPartialSpaceImp::getCurvePtr(AcDbCurve*& curve) const {
    // Lends the node's own curve, which the caller must not delete. The result is true even for a
    // leaf, so test the pointer.
    curve = m_curve;
    return true;
}
void archPartialSpaceImp::subspacePtrs(archPartialSpaceImp*& first, archPartialSpaceImp*& second) const {
    first = m_subspace1;
    second = m_subspace2;
}
void archPartialSpaceImp::setSubspacePtrs(archPartialSpaceImp* first, archPartialSpaceImp* second) {
    // The node owns the new children from here on, but the old ones are not freed and the
    // children's parent links are not set.
    m_subspace1 = first;
    m_subspace2 = second;
}
bool archPartialSpaceImp::getBoundaryCurvePtr(AcDbPolyline*& polyline) const {
    polyline = m_boundary;
    return polyline != nullptr;
}
int archPartialSpaceImp::getCurrentHierarchySetting() { return currentHierarchySetting; }
void archPartialSpaceImp::setCurrentHierarchySetting(int setting) { currentHierarchySetting = setting; }
// Has to run before a tree is drawn: findByGsMarker expects an undivided root's outline to have
// number 1.
void archPartialSpaceImp::resetGsMarkerCounter() { gsMarkerCounter = 1; }

// ---- profile ----

void archPartialSpaceImp::replaceBoundaryPolyline(const AecGeRing& ring) {
    // The new polyline is complete before the old one is freed, and m_boundary then matches ring 0
    // of the profile.
    auto* polyline = new AcDbPolyline();
    polyline->setDatabaseDefaults();
    polyline->setOwnerId(m_partialSpaceEnt);
    ringToClosedPolyline(ring, *polyline);
    delete m_boundary;
    m_boundary = polyline;
}

// Brings the largest ring to the front, since the other methods take ring 0 as the outer outline
// and the rest as holes. Ring areas of 4, 100 and 9 are stored in the order 100, 4, 9; of two
// equally large rings the earlier one is taken.
Acad::ErrorStatus archPartialSpaceImp::setProfile(const AecGeProfile& given) {
    // A profile without a ring of positive area is refused before anything changes.
    int outer = -1;
    double greatest = 0.0;
    for (int i = 0; i < given.ringCount(); ++i) {
        const double a = given.rings()[i].area();
        if (a > greatest) {
            greatest = a;
            outer = i;
        }
    }
    if (outer < 0) return Acad::eInvalidInput;
    if (m_hasAreaAssignment) m_areaOutlineDirty = 1;
    m_profile = AecGeProfile(given.rings()[outer]);
    for (int i = 0; i < given.ringCount(); ++i)
        if (i != outer) m_profile.appendRing(given.rings()[i]);
    replaceBoundaryPolyline(m_profile.rings()[0]);
    // The border goes first: it hands the leaves their new outlines and marks them, and
    // updateAreaBoundary then writes the marked ones.
    if (!m_isTerminal) updateBorderline();
    updateAreaBoundary();
    return Acad::eOk;
}

// Only a point strictly inside a leaf's outer ring counts, so one on a border or on the outline
// finds nothing. Holes are not tested: a point within a hole still finds the leaf around it.
archPartialSpaceImp* archPartialSpaceImp::findByPoint(const AcGePoint2d& point) {
    if (!m_isTerminal) {
        archPartialSpaceImp* found = m_subspace1 != nullptr ? m_subspace1->findByPoint(point) : nullptr;
        if (found == nullptr && m_subspace2 != nullptr) found = m_subspace2->findByPoint(point);
        return found;
    }
    const AecGeRing* ring = outermostRing();
    return ring != nullptr && ring->pointLocation(point) == kAecGeInside ? this : nullptr;
}

// The result is a success flag, not a count. Leaves without an area object add a null id, and
// after a 0 the array may already hold some of the ids.
int archPartialSpaceImp::getAllAecDbArea(AcDbObjectIdArray& ids) const {
    if (m_isTerminal) {
        ids.append(m_areaPointer);
        return 1;
    }
    if (m_subspace1 == nullptr || m_subspace1->getAllAecDbArea(ids) != 1) return 0;
    return m_subspace2 != nullptr && m_subspace2->getAllAecDbArea(ids) == 1 ? 1 : 0;
}

// ---- drawing, grips, snapping, transformation ----

Adesk::Boolean archPartialSpaceImp::worldDraw(AcGiWorldDraw* mode) {
    if (m_parentIsEntity) {
        // After a reset the outline is 1. With one border that border gets 2; if the second child
        // is divided too, its border gets 2 and the root's border 3, as children are drawn first.
        mode->subEntityTraits().setSelectionMarker(gsMarkerCounter);
        if (m_boundary != nullptr) {
            mode->geometry().pline(*m_boundary);
            ++gsMarkerCounter;
        }
    }
    // A leaf below the root draws nothing, since its edges are already covered by the root's
    // outline and the borders.
    if (m_isTerminal) return Adesk::kFalse;
    if (m_subspace1 != nullptr) m_subspace1->worldDraw(mode);
    if (m_subspace2 != nullptr) m_subspace2->worldDraw(mode);
    if (m_isValid && m_curve != nullptr) {
        mode->subEntityTraits().setSelectionMarker(gsMarkerCounter);
        m_curve->worldDraw(mode);
        // Remembered so that findByGsMarker can lead a picked border back to its node.
        m_firstGsMarker = gsMarkerCounter;
    }
    // Advances even when no curve was drawn, which leaves a gap in the numbers.
    ++gsMarkerCounter;
    return Adesk::kTrue;
}

Acad::ErrorStatus archPartialSpaceImp::getTransformedCopy(const AcGeMatrix3d&, AcDbEntity*&) const {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus archPartialSpaceImp::transformBy(const AcGeMatrix3d& xform) {
    if (m_profile.ringCount() > 0) {
        // The profile is flat, so only the x and y rows count, and the shift moves from column 3
        // to column 2: a move by (5, 3, 0) puts 5 in entry[0][2] and 3 in entry[1][2].
        AcGeMatrix2d plane;
        plane.entry[0][0] = xform.entry[0][0];
        plane.entry[0][1] = xform.entry[0][1];
        plane.entry[0][2] = xform.entry[0][3];
        plane.entry[1][0] = xform.entry[1][0];
        plane.entry[1][1] = xform.entry[1][1];
        plane.entry[1][2] = xform.entry[1][3];
        m_profile.transformBy(plane);
    }
    // Profile, polyline and curve are separate copies of the geometry and must all take the same
    // matrix. No refitting is needed then, and the area objects are neither moved nor marked here.
    if (m_boundary != nullptr) m_boundary->transformBy(xform);
    if (!m_isTerminal) {
        if (m_subspace1 != nullptr) m_subspace1->transformBy(xform);
        if (m_subspace2 != nullptr) m_subspace2->transformBy(xform);
        if (m_curve != nullptr) m_curve->transformBy(xform);
    }
    return Acad::eOk;
}

Acad::ErrorStatus archPartialSpaceImp::intersectWith(const AcDbEntity* entity, AcDb::Intersect kind,
                                                     AcGePoint3dArray& points, Adesk::IntPtr thisMarker,
                                                     Adesk::IntPtr otherMarker) const {
    // Only borders contribute points; the root's outline does not. Results are appended to what
    // the array already holds.
    if (m_isTerminal) return Acad::eOk;
    m_subspace1->intersectWith(entity, kind, points, thisMarker, otherMarker);
    m_subspace2->intersectWith(entity, kind, points, thisMarker, otherMarker);
    if (m_curve != nullptr) m_curve->intersectWith(entity, kind, points, thisMarker, otherMarker);
    return Acad::eOk;
}

Acad::ErrorStatus archPartialSpaceImp::intersectWith(const AcDbEntity* entity, AcDb::Intersect kind,
                                                     const AcGePlane& plane, AcGePoint3dArray& points,
                                                     Adesk::IntPtr thisMarker, Adesk::IntPtr otherMarker) const {
    // Same walk as above, with the platform's variant that intersects in projection onto `plane`.
    if (m_isTerminal) return Acad::eOk;
    m_subspace1->intersectWith(entity, kind, plane, points, thisMarker, otherMarker);
    m_subspace2->intersectWith(entity, kind, plane, points, thisMarker, otherMarker);
    if (m_curve != nullptr) m_curve->intersectWith(entity, kind, plane, points, thisMarker, otherMarker);
    return Acad::eOk;
}

Acad::ErrorStatus archPartialSpaceImp::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                                     AcDbIntArray& geomIds) {
    if (m_isTerminal) return Acad::eOk;
    m_subspace1->getGripPoints(points, osnapModes, geomIds);
    m_subspace2->getGripPoints(points, osnapModes, geomIds);
    // Notes which part of the common list belongs to this curve. If the children added 3 points
    // and the curve adds 3 more, start is 3 and count is 3, so indices 3 to 5 are its own.
    m_curveGripStart = static_cast<Adesk::Int16>(points.length());
    if (m_curve != nullptr) m_curve->getGripPoints(points, osnapModes, geomIds);
    m_curveGripCount = static_cast<Adesk::Int16>(points.length() - m_curveGripStart);
    return Acad::eOk;
}

Acad::ErrorStatus archPartialSpaceImp::getStretchPoints(AcGePoint3dArray& points) {
    if (m_isTerminal) return Acad::eOk;
    m_subspace1->getStretchPoints(points);
    m_subspace2->getStretchPoints(points);
    // Stretch points use the same two members as grips, so the ranges fit whichever list was
    // collected last.
    m_curveGripStart = static_cast<Adesk::Int16>(points.length());
    if (m_curve != nullptr) m_curve->getStretchPoints(points);
    m_curveGripCount = static_cast<Adesk::Int16>(points.length() - m_curveGripStart);
    return Acad::eOk;
}

namespace {

// Moves the points of the node's curve that the index list names; the border follows.
template <class Move>
Acad::ErrorStatus moveCurvePoints(const AcDbIntArray& indices, int start, int count, AcDbCurve*& curve,
                                  const Move& move, const std::function<bool()>& update) {
    // Turns list indices into the curve's own: with start 3 and count 3, index 4 becomes local
    // index 1. Indices outside the range belong to other nodes and are ignored.
    AcDbIntArray local;
    for (int i = 0; i < count; ++i)
        if (indices.contains(start + i)) local.append(i);
    if (local.isEmpty() || curve == nullptr) return Acad::eOk;
    // Copied before the move, because a border that no longer divides the outline has to be put
    // back.
    std::unique_ptr<AcDbCurve> kept(copyOf(curve));
    move(curve, local);
    if (update()) return Acad::eOk;
    // `curve` refers to the node's m_curve, so the replacement takes effect in the node itself,
    // and the second update computes the children's outlines from the restored border.
    delete curve;
    curve = kept.release();
    update();
    return Acad::eNotApplicable;
}

}  // namespace

Acad::ErrorStatus archPartialSpaceImp::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // Expects the ranges of a preceding getGripPoints. The children's borders move first; this
    // node's own update then recomputes the outlines below it. A successful move only marks the
    // leaves, and their area objects follow at the next updateAreaBoundary.
    if (m_isTerminal) return Acad::eOk;
    m_subspace1->moveGripPointsAt(indices, offset);
    m_subspace2->moveGripPointsAt(indices, offset);
    return moveCurvePoints(
        indices, m_curveGripStart, m_curveGripCount, m_curve,
        [&](AcDbCurve* c, const AcDbIntArray& local) { c->moveGripPointsAt(local, offset); },
        [this] { return updateBorderline(); });
}

Acad::ErrorStatus archPartialSpaceImp::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // Works like moveGripPointsAt but needs the ranges from getStretchPoints.
    if (m_isTerminal) return Acad::eOk;
    m_subspace1->moveStretchPointsAt(indices, offset);
    m_subspace2->moveStretchPointsAt(indices, offset);
    return moveCurvePoints(
        indices, m_curveGripStart, m_curveGripCount, m_curve,
        [&](AcDbCurve* c, const AcDbIntArray& local) { c->moveStretchPointsAt(local, offset); },
        [this] { return updateBorderline(); });
}

Acad::ErrorStatus archPartialSpaceImp::getOsnapPoints(AcDb::OsnapMode mode, Adesk::IntPtr marker,
                                                      const AcGePoint3d& pick, const AcGePoint3d& last,
                                                      const AcGeMatrix3d& view, AcGePoint3dArray& points,
                                                      AcDbIntArray& geomIds) const {
    // Leaves offer no snap points; all of them come from border curves.
    if (m_isTerminal) return Acad::eOk;
    m_subspace1->getOsnapPoints(mode, marker, pick, last, view, points, geomIds);
    m_subspace2->getOsnapPoints(mode, marker, pick, last, view, points, geomIds);
    if (m_curve != nullptr) m_curve->getOsnapPoints(mode, marker, pick, last, view, points, geomIds);
    return Acad::eOk;
}

// ---- filing ----

namespace {

constexpr const ACHAR* kVersionMessage = L"nError: expected object version group code %d";

}  // namespace

Acad::ErrorStatus archPartialSpaceImp::dxfOutFields(AcDbDxfFiler* filer) const {
    // Writes a version and the class name, but no outline, child or border.
    filer->writeItem(AcDb::kDxfInt16, static_cast<Adesk::UInt16>(1));
    filer->writeItem(AcDb::kDxfSubclass, L"archPartialSpaceImp");
    return filer->filerStatus();
}

Acad::ErrorStatus archPartialSpaceImp::dxfInFields(AcDbDxfFiler* filer) {
    resbuf item;
    if (filer->readItem(&item) != Acad::eOk || item.restype != AcDb::kDxfInt16) {
        // The unexpected group goes back to the filer before the error is set, so that it is not
        // lost to the next reader.
        filer->pushBackItem();
        filer->setError(Acad::eInvalidDxfCode, kVersionMessage, AcDb::kDxfInt16);
        return filer->filerStatus();
    }
    // A higher version than the one written above is not interpreted; the object is left to become
    // a proxy.
    if (item.resval.rint > 1) return Acad::eMakeMeProxy;
    return filer->filerStatus();
}

// The order of the calls is the record layout and must stay in step with dwgInFields. A node needs
// its outline polyline before it is filed, since the reader expects one for each node.
Acad::ErrorStatus archPartialSpaceImp::dwgOutFields(AcDbDwgFiler* filer) const {
    m_profile.dwgOutFields(filer);
    if (m_boundary != nullptr) writeCompactPolyline(filer, m_boundary);
    filer->writeBoolean(m_hasAreaAssignment != 0);
    if (m_hasAreaAssignment) filer->writeSoftPointerId(m_areaPointer);
    filer->writeSoftPointerId(m_partialSpaceEnt);
    filer->writeBoolean(m_parentIsEntity != 0);
    filer->writeBoolean(m_isTerminal != 0);
    filer->writeInt16(m_hierarchyLevel);
    filer->writeInt32(m_firstGsMarker);
    filer->writeBoolean(m_isValid != 0);
    filer->writeBoolean(m_areaOutlineDirty != 0);
    filer->writeBoolean(m_reservedFlag != 0);
    // A leaf files its group; a divided node files its children, each as a whole record, and then
    // its border. The parent link is not written, as the nesting implies it, nor is the group's
    // name.
    if (m_isTerminal) {
        filer->writeSoftPointerId(m_areaGroup);
    } else {
        m_subspace1->dwgOutFields(filer);
        m_subspace2->dwgOutFields(filer);
        // The type precedes the curve because the reader needs it to know what to build.
        filer->writeInt8(m_curveType);
        writeCompactCurve(filer, m_curve, m_curveType);
        filer->writeInt16(m_curveGripStart);
        filer->writeInt16(m_curveGripCount);
    }
    return filer->filerStatus();
}

namespace {

// Turns the filer's boolean into the int flags of the node; a failed read leaves the value 0.
Acad::ErrorStatus readFlag(AcDbDwgFiler* filer, int& value) {
    Adesk::Boolean flag = false;
    const Acad::ErrorStatus es = filer->readBoolean(&flag);
    value = flag ? 1 : 0;
    return es;
}

}  // namespace

// Reads versions 1 and 2, which differ only in how polyline and border are stored: as full entity
// records in version 1 and in compact form in version 2. The version comes from the caller and
// holds for the whole tree.
Acad::ErrorStatus archPartialSpaceImp::dwgInFields(AcDbDwgFiler* filer, int version) {
    Acad::ErrorStatus es = m_profile.dwgInFields(filer);
    if (es != Acad::eOk) return es;
    // A profile without a ring is turned away because ring 0 is used as the outline throughout.
    if (m_profile.ringCount() < 1 || !m_profile.isValid()) return Acad::eMakeMeProxy;
    auto* boundary = new AcDbPolyline();
    boundary->setDatabaseDefaults();
    delete m_boundary;
    // Attached before it is read, so that the node frees it if one of the early returns is taken.
    m_boundary = boundary;
    if (version == 1) {
        if ((es = boundary->dwgInFields(filer)) != Acad::eOk) return es;
    } else if (version == 2) {
        if (!readCompactPolyline(filer, boundary)) return Acad::eMakeMeProxy;
    } else {
        return Acad::eMakeMeProxy;
    }
    if ((es = readFlag(filer, m_hasAreaAssignment)) != Acad::eOk) return es;
    if (m_hasAreaAssignment) {
        AcDbSoftPointerId id;
        if ((es = filer->readSoftPointerId(&id)) != Acad::eOk) return es;
        m_areaPointer = id;
    }
    AcDbSoftPointerId entity;
    if ((es = filer->readSoftPointerId(&entity)) != Acad::eOk) return es;
    m_partialSpaceEnt = entity;
    // The chain reads in the order of dwgOutFields and stops at the first error, which is then
    // returned.
    if ((es = readFlag(filer, m_parentIsEntity)) != Acad::eOk || (es = readFlag(filer, m_isTerminal)) != Acad::eOk ||
        (es = filer->readInt16(&m_hierarchyLevel)) != Acad::eOk || (es = filer->readInt32(&m_firstGsMarker)) != Acad::eOk ||
        (es = readFlag(filer, m_isValid)) != Acad::eOk || (es = readFlag(filer, m_areaOutlineDirty)) != Acad::eOk ||
        (es = readFlag(filer, m_reservedFlag)) != Acad::eOk)
        return es;
    if (m_isTerminal) {
        AcDbSoftPointerId group;
        if ((es = filer->readSoftPointerId(&group)) != Acad::eOk) return es;
        m_areaGroup = group;
    } else {
        for (archPartialSpaceImp** slot : {&m_subspace1, &m_subspace2}) {
            delete *slot;
            *slot = new archPartialSpaceImp();
            (*slot)->m_parent = this;
            // A child that fails to load is removed again, so that no half-read subtree stays
            // attached.
            if ((es = (*slot)->dwgInFields(filer, version)) != Acad::eOk) {
                delete *slot;
                *slot = nullptr;
                return es;
            }
        }
        if ((es = filer->readInt8(&m_curveType)) != Acad::eOk) return es;
        delete m_curve;
        m_curve = nullptr;
        if (version == 1) {
            AcDbCurve* curve = nullptr;
            // The codes are those of curveTypeOf: 0 line, 1 polyline, 2 arc. With any other code
            // no curve is read.
            if (m_curveType == 0) curve = new AcDbLine();
            else if (m_curveType == 1) curve = new AcDbPolyline();
            else if (m_curveType == 2) curve = new AcDbArc();
            if (curve != nullptr) {
                curve->setDatabaseDefaults();
                m_curve = curve;
                if ((es = curve->dwgInFields(filer)) != Acad::eOk) return es;
            }
        } else if (!readCompactCurve(filer, m_curve, m_curveType)) {
            return Acad::eMakeMeProxy;
        }
        if ((es = filer->readInt16(&m_curveGripStart)) != Acad::eOk ||
            (es = filer->readInt16(&m_curveGripCount)) != Acad::eOk)
            return es;
    }
    // The mark is dropped when reading from a drawing file; other filers, such as undo or cloning,
    // keep it, so an outline still waiting to be written is not forgotten.
    if (filer->filerType() == AcDb::kFileFiler) m_areaOutlineDirty = 0;
    return filer->filerStatus();
}

void archPartialSpaceImp::highlightBoundary() const {
    // Marks the outer ring only, not the holes; a node without a profile marks nothing.
    if (const AecGeRing* ring = outermostRing(); ring != nullptr) markRingOnScreen(*ring);
}

void archPartialSpaceImp::highlightBorder() const {
    // A leaf has no border to mark.
    if (m_isTerminal || m_curve == nullptr) return;
    AecGeChain* raw = nullptr;
    if (!curveToChain(m_curve, getCurveType(), raw)) return;
    // curveToChain hands over a new chain, which is freed when the marking is done.
    const std::unique_ptr<AecGeChain> chain(raw);
    markRingOnScreen(*chain);
}
