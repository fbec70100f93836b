// The AEC area objects of the partial areas and the removal of borders between them.
#include <memory>

#include "AcDbCurve.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AecDbSpace.h"
#include "archPartialSpaceImp.h"
#include "MelvorGeometry.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"archPartialSpaceAreas";

// Erases whatever object the id names, of any class; a null id or an object that cannot be opened
// for writing is passed over without a report.
void eraseObject(AcDbObjectId id) {
    if (id.isNull()) return;
    AcDbObjectPointer<AcDbObject> object(id, AcDb::kForWrite);
    if (object.openStatus() == Acad::eOk) object->erase();
}

// Erases the area object of a divided node. A plain AEC space is the room's own space, which
// the room goes on pointing at: it stays.
void eraseAreaObject(AcDbObjectId id) {
    if (id.isNull()) return;
    AcDbObjectPointer<AcDbObject> object(id, AcDb::kForWrite);
    if (object.openStatus() != Acad::eOk) return;
    if (AecDbArea::cast(object.object()) != nullptr || AecDbSpace::cast(object.object()) == nullptr) object->erase();
}

}  // namespace

// Posts a new area object with the leaf's outline, style and group name, then swaps it in for the
// old one. The old object is erased only after posting has succeeded, so a false result leaves the
// leaf's link and flag as they were and `id` untouched.
bool archPartialSpaceImp::assignAreaStyle(AcDbObjectId& id) {
    AcDbObjectId styleId;
    getAreaStyleId(styleId);
    auto* area = new AecDbArea();
    area->setDatabaseDefaults();
    area->setProfile(m_profile);
    area->setStyle(styleId);
    if (!m_areaGroupName.empty()) area->setDescription(m_areaGroupName.c_str());
    AcDbObjectId newId;
    // Posting closes the area object, or deletes it when it cannot be added.
    if (!ZUB_CHECK_AS(kSource, aecPostToDatabase(area, acdbHostApplicationServices()->workingDatabase(), newId) == Acad::eOk))
        return false;
    // The leaf's previous area object would be left in the drawing referenced by nothing.
    eraseAreaObject(m_areaPointer);
    m_hasAreaAssignment = 1;
    m_areaPointer = newId;
    id = newId;
    return true;
}

// Walks the first child before the second, so the ids come out in leaf order. The result is true
// in either branch; a leaf whose area object could not be made shows only by its id missing from
// the array.
bool archPartialSpaceImp::assignAreaStyleRecursiv(AcDbObjectIdArray& ids) {
    eraseAreaObject(m_areaPointer);
    if (m_subspace1 != nullptr && m_subspace2 != nullptr) {
        m_subspace1->assignAreaStyleRecursiv(ids);
        m_subspace2->assignAreaStyleRecursiv(ids);
        return true;
    }
    AcDbObjectId id;
    if (assignAreaStyle(id) && !id.isNull()) ids.append(id);
    return true;
}

// Carries marked outlines to the area objects. Only leaves write, and only when m_areaOutlineDirty
// is set, so a call on the root after a local change touches just the leaves concerned.
void archPartialSpaceImp::updateAreaBoundary() {
    if (!m_isTerminal) {
        if (m_subspace1 != nullptr) m_subspace1->updateAreaBoundary();
        if (m_subspace2 != nullptr) m_subspace2->updateAreaBoundary();
        return;
    }
    if (!m_areaOutlineDirty) return;
    // Opening as AecDbArea for reading also tests the class: a leaf that points at another kind of
    // object fails here and keeps its mark.
    AcDbObjectPointer<AecDbArea> area(m_areaPointer, AcDb::kForRead);
    // The mark stays when the area object cannot take the outline, so that the next update
    // tries again.
    if (area.openStatus() == Acad::eOk && area->upgradeOpen() == Acad::eOk) {
        area->setProfile(m_profile);
        m_areaOutlineDirty = 0;
    }
}

void archPartialSpaceImp::assignSpaceName(const std::wstring& name) {
    if (!m_isTerminal) {
        if (m_subspace1 != nullptr) m_subspace1->assignSpaceName(name);
        if (m_subspace2 != nullptr) m_subspace2->assignSpaceName(name);
        return;
    }
    // The leaf keeps the name even when its area object cannot be opened to receive it.
    m_spaceName = name;
    AcDbObjectPointer<AecDbSpace> area(m_areaPointer, AcDb::kForWrite);
    if (area.openStatus() == Acad::eOk) area->setName(m_spaceName.c_str());
}

// ---- border removal ----

bool archPartialSpaceImp::checkIfDelBorderPossible(int& caseCode) const {
    // A missing child counts as a leaf. The case code is 0 for two leaves, 1 when only the first
    // child is a leaf, 2 when only the second is and 3 when both are divided. It is set even when
    // the answer is false, which means that a border deeper down ends on this one and would lose
    // its support.
    const bool leaf1 = m_subspace1 == nullptr || m_subspace1->isTerminal();
    const bool leaf2 = m_subspace2 == nullptr || m_subspace2->isTerminal();
    if (leaf1 && leaf2) {
        caseCode = 0;
        return true;
    }
    caseCode = leaf1 ? 1 : (leaf2 ? 2 : 3);
    bool ok = true;
    if (!leaf1) m_subspace1->checkIfPointOnBorder(m_curve, ok);
    if (!leaf2) m_subspace2->checkIfPointOnBorder(m_curve, ok);
    return ok;
}

void archPartialSpaceImp::checkIfPointOnBorder(const AcDbCurve* border, bool& ok) const {
    if (!ok || m_isTerminal || border == nullptr) return;
    AcGePoint3d s, e;
    if (m_curve == nullptr || m_curve->getStartPoint(s) != Acad::eOk || m_curve->getEndPoint(e) != Acad::eOk) {
        ok = false;
        return;
    }
    double param = 0.0;
    // getParamAtPoint succeeds only for a point on the curve, so either end of the inner border
    // lying on `border` rules the removal out.
    if (border->getParamAtPoint(s, param) == Acad::eOk || border->getParamAtPoint(e, param) == Acad::eOk) {
        ok = false;
        return;
    }
    if (m_subspace1 != nullptr && !m_subspace1->isTerminal()) m_subspace1->checkIfPointOnBorder(border, ok);
    if (m_subspace2 != nullptr && !m_subspace2->isTerminal()) m_subspace2->checkIfPointOnBorder(border, ok);
}

void archPartialSpaceImp::deleteBorder(archPartialSpaceImp* keep, archPartialSpaceImp* drop) {
    // Must come first: updateAreaBoundary would otherwise go down to the children instead of
    // writing this node's outline to the area object taken over from `keep`.
    m_isTerminal = 1;
    if (keep != nullptr) {
        m_areaPointer = keep->m_areaPointer;
        m_hasAreaAssignment = 1;
        m_areaOutlineDirty = 1;
        updateAreaBoundary();
        if (drop != nullptr) eraseObject(drop->m_areaPointer);
    }
    // Freed last, because `keep` and `drop` may be these children and are still read above.
    freeChildren();
}

// Joins b's region to a while the rest of the tree survives. The border of b's parent p moves up
// to replace this node's border, p and b disappear, and b's sibling takes p's place under g.
void archPartialSpaceImp::deleteBorder(archPartialSpaceImp* a, archPartialSpaceImp* b, archPartialSpaceImp* keep) {
    if (a == nullptr || b == nullptr) return;
    double lengthFactor = 1.0, areaFactor = 1.0, tol = 0.001;
    getUnitFactors(acdbHostApplicationServices()->workingDatabase(), lengthFactor, areaFactor, tol);
    // The area ids, the choice of `keep` and b's profile are all taken before the tree changes,
    // since b is destroyed together with p.
    const AcDbObjectId areaA = a->m_hasAreaAssignment ? a->m_areaPointer : AcDbObjectId();
    const AcDbObjectId areaB = b->m_hasAreaAssignment ? b->m_areaPointer : AcDbObjectId();
    const int keepCode = keep == a ? 1 : (keep == b ? 2 : 3);
    AecGeProfile pb;
    if (b->profile(pb) != Acad::eOk || pb.isEmpty()) return;
    const int d = b->getPsiLevelRelative(this);
    // d counts the steps from b up to this node. With d = 1, p would be this node itself and could
    // not be dissolved; -1 means b is not below it.
    if (d < 2) return;
    archPartialSpaceImp* p = b->m_parent;
    archPartialSpaceImp* g = p->m_parent;
    resetBorderPoly(p->m_curve, p->m_curveType);
    // The curve now belongs to this node; without clearing the pointer, deleting p would free it.
    p->m_curve = nullptr;
    archPartialSpaceImp* sibling = p->m_subspace1 == b ? p->m_subspace2 : p->m_subspace1;
    if (g->m_subspace1 == p) g->resetSubspace1(sibling);
    else if (g->m_subspace2 == p) g->resetSubspace2(sibling);
    else return;
    // Detaching the sibling keeps it alive when p is deleted; b is still attached and goes with p.
    if (p->m_subspace1 == sibling) p->m_subspace1 = nullptr;
    else p->m_subspace2 = nullptr;
    delete p;
    // The former ancestors of b below this node lose b's region ...
    archPartialSpaceImp* node = g;
    // With d = 2, g is this node and nothing shrinks; with d = 3 only g does. This node keeps its
    // outline, because the region only changes sides inside it.
    for (int i = 0; i < d - 2 && node != nullptr; ++i, node = node->m_parent) {
        AecGeProfile own;
        node->profile(own);
        std::unique_ptr<AecGeProfile> rest(own.subtract(pb, tol));
        if (rest != nullptr) node->setProfile(*rest);
    }
    // ... and a and its ancestors below this node gain it.
    const int da = a->getPsiLevelRelative(this);
    if (da == -1) return;
    node = a;
    // With da = 1 only a grows, with da = 2 a and its parent.
    for (int i = 0; i < da && node != nullptr; ++i, node = node->m_parent) {
        AecGeProfile own;
        node->profile(own);
        std::unique_ptr<AecGeProfile> merged(own.unite(pb, tol));
        if (merged != nullptr) node->setProfile(*merged);
    }
    if (keepCode == 1) {
        eraseObject(areaB);
    } else if (keepCode == 2) {
        a->m_areaPointer = areaB;
        eraseObject(areaA);
    } else {
        return;
    }
    // An area object taken over from b still has b's outline, so it is marked and written again.
    a->m_areaOutlineDirty = 1;
    a->updateAreaBoundary();
}

// Gives 0 for the node itself, 1 for its parent and 2 for its grandparent. The limit of 20 looks
// also ends the walk in a very deep or circular parent chain, with -1.
int archPartialSpaceImp::getPsiLevelRelative(const archPartialSpaceImp* target) const {
    const archPartialSpaceImp* node = this;
    for (int steps = 0; steps < 20 && node != nullptr; ++steps, node = node->m_parent)
        if (node == target) return steps;
    return -1;
}

// Takes ownership of `curve` and frees the old border, so the caller must give up its own pointer.
void archPartialSpaceImp::resetBorderPoly(AcDbCurve* curve, int type) {
    delete m_curve;
    m_curve = curve;
    m_curveType = static_cast<Adesk::Int8>(type);
}

namespace {

// A moved subtree rises by one level as a whole.
void raiseSubtree(archPartialSpaceImp* node) {
    if (node == nullptr) return;
    node->setHierarchyLevel(node->getHierarchyLevel() - 1);
    archPartialSpaceImp *first = nullptr, *second = nullptr;
    node->subspacePtrs(first, second);
    raiseSubtree(first);
    raiseSubtree(second);
}

}  // namespace

// Meant for a child that stood one level deeper: under a node at level 1 its level 3 becomes 2.
// The child replaced is not deleted; that is left to the caller.
void archPartialSpaceImp::resetSubspace1(archPartialSpaceImp* child) {
    if (child != nullptr) {
        child->m_parent = this;
        raiseSubtree(child);
    }
    m_subspace1 = child;
}

void archPartialSpaceImp::resetSubspace2(archPartialSpaceImp* child) {
    if (child != nullptr) {
        child->m_parent = this;
        raiseSubtree(child);
    }
    m_subspace2 = child;
}

// ---- queries ----

void archPartialSpaceImp::findClosestBorder(AcGePoint2d point, double& distance, archPartialSpaceImp*& node) {
    // `distance` goes in as the search limit and comes out as the best distance found. On a tie
    // the border visited first stays, a parent before its children.
    if (m_isTerminal || m_curve == nullptr) return;
    AcGePoint3d closest;
    if (m_curve->getClosestPointTo(AcGePoint3d(point.x, point.y, 0.0), AcGeVector3d::kZAxis, closest) != Acad::eOk)
        return;
    const double d = AcGePoint2d(closest.x, closest.y).distanceTo(point);
    if (d < distance) {
        distance = d;
        node = this;
    }
    if (m_subspace1 != nullptr) m_subspace1->findClosestBorder(point, distance, node);
    if (m_subspace2 != nullptr) m_subspace2->findClosestBorder(point, distance, node);
}

archPartialSpaceImp* archPartialSpaceImp::findByGsMarker(long marker) {
    // An undivided root answers to 1, the number its outline gets in worldDraw after
    // resetGsMarkerCounter. Divided nodes answer to the number of their last drawing.
    if (m_isTerminal) return m_parentIsEntity && marker == 1 ? this : nullptr;
    if (m_firstGsMarker == marker) return this;
    archPartialSpaceImp* found = m_subspace1 != nullptr ? m_subspace1->findByGsMarker(marker) : nullptr;
    if (found == nullptr && m_subspace2 != nullptr) found = m_subspace2->findByGsMarker(marker);
    return found;
}

void archPartialSpaceImp::findAllTerminalContainedPsImp(AcDbVoidPtrArray& leaves) {
    // The array borrows the pointers; dividing the tree or removing a border can make them stale.
    if (m_isTerminal) {
        leaves.append(this);
        return;
    }
    if (m_subspace1 != nullptr) m_subspace1->findAllTerminalContainedPsImp(leaves);
    if (m_subspace2 != nullptr) m_subspace2->findAllTerminalContainedPsImp(leaves);
}

bool archPartialSpaceImp::findAdjacentPsiPair(const AcDbVoidPtrArray& nodes, const AcDbCurve* curve,
                                              archPartialSpaceImp*& first, archPartialSpaceImp*& second) const {
    AcGePoint3d s, e;
    if (curve == nullptr || curve->getStartPoint(s) != Acad::eOk || curve->getEndPoint(e) != Acad::eOk) return false;
    first = second = nullptr;
    for (int i = 0; i < nodes.length(); ++i) {
        auto* node = static_cast<archPartialSpaceImp*>(nodes[i]);
        const AecGeRing* ring = node != nullptr && node->isTerminal() ? node->outermostRing() : nullptr;
        if (ring == nullptr) continue;
        if (ring->pointLocation(AcGePoint2d(s.x, s.y)) != kAecGeOnBoundary ||
            ring->pointLocation(AcGePoint2d(e.x, e.y)) != kAecGeOnBoundary)
            continue;
        // Takes the first two matches in list order. A single match gives false although `first`
        // is then set.
        if (first == nullptr) {
            first = node;
        } else {
            second = node;
            return true;
        }
    }
    return false;
}

archPartialSpaceImp* archPartialSpaceImp::getOutermostPsi() {
    // Gives null when no node up the chain hangs from the entity.
    archPartialSpaceImp* node = this;
    while (node != nullptr && !node->m_parentIsEntity) node = node->m_parent;
    return node;
}

// The clones pass to the caller. Only the root adds an outline, and the children's borders precede
// the node's own.
Acad::ErrorStatus archPartialSpaceImp::explode(AcDbVoidPtrArray& entities) const {
    if (m_parentIsEntity && m_boundary != nullptr) entities.append(m_boundary->clone());
    if (m_isTerminal) return Acad::eOk;
    if (m_subspace1 != nullptr) m_subspace1->explode(entities);
    if (m_subspace2 != nullptr) m_subspace2->explode(entities);
    if (m_isValid && m_curve != nullptr) entities.append(m_curve->clone());
    return Acad::eOk;
}
