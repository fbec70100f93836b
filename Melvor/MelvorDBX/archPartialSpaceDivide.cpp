// Subdivision of a leaf by picked curves and the outlines of divided nodes.
#include <memory>
#include <vector>

#include "AcDbArc.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "archPartialSpaceImp.h"
#include "MelvorGeometry.h"
#include "detail/ZubTolerance.h"

namespace {

// Smallest area, in squared drawing units, that a piece may have when outlines are computed.
constexpr double kMinArea = 0.0001;
constexpr double kOnOutline = zub::detail::kTolerance;

// Drops z, as the tree works in plan. On false the two points are left unset.
bool planEnds(const AcDbCurve* curve, AcGePoint2d& start, AcGePoint2d& end) {
    AcGePoint3d s, e;
    if (curve == nullptr || curve->getStartPoint(s) != Acad::eOk || curve->getEndPoint(e) != Acad::eOk) return false;
    start = AcGePoint2d(s.x, s.y);
    end = AcGePoint2d(e.x, e.y);
    return true;
}

// These codes are filed as m_curveType and choose the class created when a version 1 record is
// read, so they must not be renumbered.
int curveTypeOf(const AcDbObject* object) {
    if (AcDbLine::cast(object) != nullptr) return 0;
    if (AcDbPolyline::cast(object) != nullptr) return 1;
    if (AcDbArc::cast(object) != nullptr) return 2;
    return -1;
}

// The first piece lies left of (or on) the chord from s to e; the pieces are exchanged otherwise.
void orderBySide(const AcGePoint2d& s, const AcGePoint2d& e, AecGeRing*& a, AecGeRing*& b) {
    // For s = (0,0), e = (10,0) and a centroid at (5,2), side is 10 * 2 = 20 and the order stays;
    // at (5,-2) it is -20 and the pieces are exchanged. The curve's direction thus fixes which
    // child gets which piece, however the split orders them.
    const AcGePoint2d c = a->centroid();
    const double side = (s.y - e.y) * c.x + (e.x - s.x) * c.y + (e.y * s.x - s.y * e.x);
    if (side < 0.0) std::swap(a, b);
}

bool onRing(const AecGeRing& ring, const AcGePoint2d& p) {
    return ring.pointLocation(p, kOnOutline) == kAecGeOnBoundary;
}

// A hole of the parent passes to a child when no vertex lies outside the child's outer ring and
// it meets the ring only at its own vertices.
bool holeBelongsTo(const AecGeRing& hole, const AecGeRing& ring) {
    // A vertex on the ring is accepted. That alone would pass a hole whose edge cuts across a
    // recess of the ring with both ends inside, hence the second test on the crossing points.
    for (const AecGeRingSeg& seg : hole.segments())
        if (ring.pointLocation(seg.startPoint()) == kAecGeOutside) return false;
    const AcGeTol tol;
    for (const AcGePoint2d& p : ring.intersectWith(hole)) {
        bool atVertex = false;
        for (const AecGeRingSeg& seg : hole.segments())
            if (p.isEqualTo(seg.endPoint(), tol)) atVertex = true;
        if (!atVertex) return false;
    }
    return true;
}

// The parent's holes that the dividing curve meets, by index.
std::vector<int> findCrossedHoles(const AecGeRingArray& holes, const AcDbCurve* curve) {
    // The indices count holes, not profile rings: index 0 is ring 1 of the profile.
    std::vector<int> crossed;
    for (int k = 0; k < static_cast<int>(holes.size()); ++k) {
        AcDbPolyline outline;
        if (!ringToClosedPolyline(holes[k], outline)) continue;
        AcGePoint3dArray points;
        if (curve->intersectWith(&outline, AcDb::kOnBothOperands, points) == Acad::eOk && points.length() > 0)
            crossed.push_back(k);
    }
    return crossed;
}

// Frees each ring made while placing curves on whichever return is taken, including pieces that a
// later split has replaced.
struct Owned {
    std::vector<AecGeRing*> rings;
    ~Owned() {
        for (AecGeRing* r : rings) delete r;
    }
};

}  // namespace

// The child is not yet attached: the caller must store it in m_subspace1 or m_subspace2, which
// then own it. It has no outline until the parent's updateBorderline gives it one.
archPartialSpaceImp* archPartialSpaceImp::newChild() const {
    auto* child = new archPartialSpaceImp();
    child->m_parent = const_cast<archPartialSpaceImp*>(this);
    child->m_hierarchyLevel = static_cast<Adesk::Int16>(m_hierarchyLevel + 1);
    child->setAreaGroupPtr(m_areaGroup);
    child->m_isTerminal = 1;
    child->m_parentIsEntity = 0;
    child->m_partialSpaceEnt = m_partialSpaceEnt;
    child->m_isValid = 1;
    return child;
}

// Works in two stages: the curves are checked and tried on scratch rings first, and only when each
// has found its piece is the tree built. A failure in the first stage therefore leaves the leaf
// untouched. n curves give n + 1 leaves; an empty list succeeds with a count of 1 and no division.
bool archPartialSpaceImp::subdivideSpace(const AcDbObjectIdArray& curveIds, int& status, int& level, int& count) {
    const AecGeRing* outer = outermostRing();
    if (outer == nullptr) {
        status = kPsCurveNotPlaced;
        return false;
    }
    const AecGeRing r0 = *outer;
    AcDbPolyline outline;
    outline.setDatabaseDefaults();
    outline.setOwnerId(m_partialSpaceEnt);
    ringToClosedPolyline(r0, outline);

    struct Picked {
        std::unique_ptr<AcDbCurve> curve;
        int type = 0;
    };
    std::vector<Picked> curves;
    for (int i = 0; i < curveIds.length(); ++i) {
        AcDbObjectPointer<AcDbObject> object(curveIds[i], AcDb::kForRead);
        if (object.openStatus() != Acad::eOk) {
            // A picked id that cannot be opened counts as a curve that cannot be used.
            status = kPsBadCurve;
            return false;
        }
        const int type = curveTypeOf(object);
        // Fitting works on a copy, so the picked curve in the drawing keeps its shape.
        std::unique_ptr<AcDbCurve> copy(type >= 0 ? static_cast<AcDbCurve*>(object->clone()) : nullptr);
        object.close();
        if (copy == nullptr || !fitCurveToOutline(copy.get(), type, outline)) {
            status = kPsBadCurve;
            return false;
        }
        AcGePoint2d s, e;
        planEnds(copy.get(), s, e);
        for (const AcGePoint2d& p : {s, e}) {
            if (onRing(r0, p)) continue;
            int seg = 0;
            double param = 0.0;
            AcGePoint2d closest;
            // An end that the ring test does not accept still passes when its nearest point on the
            // ring is within the tolerance.
            if (!r0.closestPoint(p, seg, param, closest) || closest.distanceTo(p) > kOnOutline) {
                status = kPsEndOffOutline;
                return false;
            }
        }
        curves.push_back({std::move(copy), type});
    }
    for (size_t i = 0; i < curves.size(); ++i)
        for (size_t j = i + 1; j < curves.size(); ++j) {
            AcGePoint3dArray points;
            // Even a shared end point counts as a meeting. Curves that stay apart can be placed
            // one after another, each inside a single piece.
            if (curves[i].curve->intersectWith(curves[j].curve.get(), AcDb::kOnBothOperands, points) == Acad::eOk &&
                points.length() > 0) {
                status = kPsCurvesMeet;
                return false;
            }
        }

    // Place the curves on the pieces, in list order.
    const int n = static_cast<int>(curves.size());
    Owned owned;
    std::vector<AecGeRing*> pieces(n + 1, nullptr);
    owned.rings.push_back(new AecGeRing(r0));
    pieces[0] = owned.rings.back();
    std::vector<int> pieceOf(n, -1);
    int placed = 1;
    // A split leaves the first piece in its slot and puts the second in the next free one. If
    // curve 0 splits slot 0 into slots 0 and 1 and curve 1 lies on slot 1, pieceOf becomes {0, 1}
    // and the last piece goes to slot 2.
    for (int i = 0; i < n; ++i) {
        AcGePoint2d s, e;
        planEnds(curves[i].curve.get(), s, e);
        int k = -1;
        for (int slot = 0; slot < placed && k < 0; ++slot)
            if (onRing(*pieces[slot], s) && onRing(*pieces[slot], e)) k = slot;
        if (k < 0) continue;
        AecGeRing *a = nullptr, *b = nullptr;
        if (!splitRingByCurve(*pieces[k], curves[i].curve.get(), curves[i].type, a, b)) continue;
        owned.rings.push_back(a);
        owned.rings.push_back(b);
        orderBySide(s, e, a, b);
        pieceOf[i] = k;
        pieces[k] = a;
        pieces[placed++] = b;
    }
    // Past this test no curve was skipped, so curve i put its second piece in slot i + 1. The loop
    // below relies on that when it fills nodes[i + 1].
    if (placed != n + 1) {
        status = kPsCurveNotPlaced;
        return false;
    }

    // Build the tree: each divided node gets its children's outlines before the next curve.
    std::vector<archPartialSpaceImp*> nodes(n + 1, nullptr);
    nodes[0] = this;
    level = m_hierarchyLevel;
    for (int i = 0; i < n; ++i) {
        archPartialSpaceImp* parent = nodes[pieceOf[i]];
        archPartialSpaceImp* first = parent->newChild();
        archPartialSpaceImp* second = parent->newChild();
        nodes[pieceOf[i]] = first;
        nodes[i + 1] = second;
        // Cleared before updateBorderline, which refuses a leaf.
        parent->m_isTerminal = 0;
        // The node now owns the curve and frees it in freeChildren.
        parent->m_curve = curves[i].curve.release();
        parent->m_curveType = static_cast<Adesk::Int8>(curves[i].type);
        parent->m_subspace1 = first;
        parent->m_subspace2 = second;
        // The next curve may divide one of these children, which needs the profile and polyline
        // they receive here.
        if (!parent->updateBorderline()) {
            // A piece too small to keep: the leaf is put back as it was.
            freeChildren();
            m_isTerminal = 1;
            status = kPsCurveNotPlaced;
            return false;
        }
        level = parent->m_hierarchyLevel + 1;
    }
    count = n + 1;
    status = kPsDivided;
    return true;
}

// Recomputes both children's outlines from this node's profile and border, and through
// updateBoundary those of the whole subtree. Area objects are only marked on the way down.
bool archPartialSpaceImp::updateBorderline() {
    if (m_isTerminal || m_curve == nullptr || m_subspace1 == nullptr || m_subspace2 == nullptr || m_boundary == nullptr)
        return false;
    const AecGeRingArray holes(m_profile.rings().begin() + 1, m_profile.rings().end());
    AcGePoint2d s, e;
    if (!planEnds(m_curve, s, e)) return false;
    if (!fitCurveToOutline(m_curve, m_curveType, *m_boundary)) return false;
    AecGeRing *a = nullptr, *b = nullptr;
    if (!splitRingByCurve(m_profile.rings()[0], m_curve, m_curveType, a, b)) return false;
    // The owners stay with the rings while orderBySide exchanges only the raw pointers;
    // updateBoundary takes its ring by value, so both can be freed at the end.
    std::unique_ptr<AecGeRing> ownA(a), ownB(b);
    if (a->area() < kMinArea || b->area() < kMinArea) return false;
    orderBySide(s, e, a, b);
    const std::vector<int> crossed = findCrossedHoles(holes, m_curve);
    // Children fresh from newChild have empty profiles here, and for them there is nothing to put
    // back.
    AecGeProfile kept1, kept2;
    m_subspace1->profile(kept1);
    m_subspace2->profile(kept2);
    if (!m_subspace1->updateBoundary(*a, crossed, holes)) return false;
    if (!m_subspace2->updateBoundary(*b, crossed, holes)) {
        // Both children get their outlines back, so that no child is left half updated.
        if (!kept1.isEmpty()) m_subspace1->setProfile(kept1);
        if (!kept2.isEmpty()) m_subspace2->setProfile(kept2);
        return false;
    }
    return true;
}

bool archPartialSpaceImp::updateBoundary(AecGeRing ring, const std::vector<int>& crossed,
                                         const AecGeRingArray& parentHoles) {
    // Takes a square of side 10 with a hole from 4 to 6 both ways and a border at x = 5: the left
    // piece has area 50, loses the strip of 1 by 2 and keeps 48. The hole is not appended as well,
    // since its vertices at x = 6 lie outside.
    if (ring.area() < kMinArea) return false;
    // The outline runs around the holes the dividing curve goes through.
    for (int k : crossed) {
        AecGeProfile piece(ring);
        std::unique_ptr<AecGeProfile> rest(piece.subtract(AecGeProfile(parentHoles[k])));
        if (rest == nullptr || rest->isEmpty()) return false;
        ring = rest->rings()[0];
    }
    // Tested again, because cutting out holes may have left too little.
    if (ring.area() < kMinArea) return false;
    AecGeProfile next(ring);
    for (const AecGeRing& hole : parentHoles)
        if (holeBelongsTo(hole, ring)) next.appendRing(hole);
    m_profile = next;
    replaceBoundaryPolyline(ring);
    if (!m_isTerminal) {
        // A failed update deeper down may already have shifted the border, so a line gets its
        // former ends back.
        std::unique_ptr<AcDbCurve> kept(static_cast<AcDbCurve*>(m_curve->clone()));
        if (!updateBorderline()) {
            AcDbLine* line = AcDbLine::cast(m_curve);
            const AcDbLine* before = AcDbLine::cast(kept.get());
            if (line != nullptr && before != nullptr) {
                line->setStartPoint(before->startPoint());
                line->setEndPoint(before->endPoint());
            }
            return false;
        }
    } else if (m_hasAreaAssignment) {
        // Only the mark is set; updateAreaBoundary writes the area object later.
        m_areaOutlineDirty = 1;
    }
    return true;
}
