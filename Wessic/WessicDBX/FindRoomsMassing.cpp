// The plan outlines of mass elements and columns, and their cut-outs from the rooms they stand
// in.
#include <cmath>
#include <numbers>

#include "AcDbDatabase.h"
#include "AcGeCircArc2d.h"
#include "AcGeMatrix3d.h"
#include "AecDbMassElem.h"
#include "AecGe.h"
#include "AecsDbMember.h"
#include "FindRoomsDetail.h"

namespace {

// Maps the ring from the plane of a coordinate system (x and y axes, origin) into plan.
void toPlan(AecGeRing& ring, const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y) {
    // A ring point (u, v) lands at origin + u * x + v * y; the z parts of origin and axes are
    // dropped.
    ring.transformBy(AcGeMatrix2d().setCoordSystem(AcGePoint2d(origin.x, origin.y), AcGeVector2d(x.x, x.y),
                                                   AcGeVector2d(y.x, y.y)));
}

// Builds the outline around the local origin from the element's own sizes and lets toPlan move and
// turn it into place last. The unique_ptr frees a half-built ring on the early returns.
AecGeRing* massElementRing(const AecDbMassElem* element) {
    const int kind = element->shape();
    if (kind != kAecMassBox && kind != kAecMassCylinder && kind != kAecMassExtrusion) return nullptr;
    AcGeMatrix3d ecs;
    element->getEcs(ecs);
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    ecs.getCoordSystem(origin, x, y, z);
    // The element's z axis must point up, so a tilted or upside-down element gives no outline.
    if (!z.isEqualTo(AcGeVector3d::kZAxis)) return nullptr;
    auto ring = std::make_unique<AecGeRing>();
    if (kind == kAecMassBox) {
        const double w = element->width(), d = element->depth();
        ring->append(AecGeRingSeg(AcGePoint2d(-w / 2, -d / 2), AcGePoint2d(w / 2, -d / 2)));
        ring->append(AecGeRingSeg(AcGePoint2d(w / 2, -d / 2), AcGePoint2d(w / 2, d / 2)));
        ring->append(AecGeRingSeg(AcGePoint2d(w / 2, d / 2), AcGePoint2d(-w / 2, d / 2)));
        ring->append(AecGeRingSeg(AcGePoint2d(-w / 2, d / 2), AcGePoint2d(-w / 2, -d / 2)));
    } else if (kind == kAecMassCylinder) {
        const double r = element->radius();
        constexpr double pi = std::numbers::pi;
        // Two half circles give each segment two different ends, (r, 0) and (-r, 0), where one
        // full circle would start and end at the same point.
        ring->append(AecGeRingSeg(AcGeCircArc2d(AcGePoint2d::kOrigin, r, 0.0, pi, AcGeVector2d::kXAxis, true)));
        ring->append(AecGeRingSeg(AcGeCircArc2d(AcGePoint2d::kOrigin, r, pi, 2 * pi, AcGeVector2d::kXAxis, true)));
    } else {
        const double w = element->width(), d = element->depth();
        AecDbProfileDef* definition = nullptr;
        if (aecOpenObject(definition, element->profileDefId(), AcDb::kForRead) != Acad::eOk) return nullptr;
        const bool hasRing = definition->profile().ringCount() > 0;
        // The ring is copied before the definition is closed, and further rings of the profile are
        // ignored.
        if (hasRing) *ring = definition->profile().rings()[0];
        definition->close();
        if (!hasRing) return nullptr;
        if (ring->signedArea() > 0.0) ring->reverse();
        AcGePoint2d a, b;
        ring->getExtents(a, b);
        // The differences are taken with a as the upper left and b as the lower right corner. A
        // profile without width or height stops here, since both are divisors in the scaling
        // below.
        if (b.x - a.x <= 0.0 || a.y - b.y <= 0.0) return nullptr;
        // Stretches the profile to the element's width and depth: a profile 2 wide on an element 6
        // wide is scaled by 3 in x.
        ring->transformBy(AcGeMatrix2d().setCoordSystem(AcGePoint2d::kOrigin, AcGeVector2d(w / (b.x - a.x), 0.0),
                                                        AcGeVector2d(0.0, d / (a.y - b.y))));
        // The extents are read again because the scaling has changed them. The shift is half the
        // scaled size, so an outline from 0 to 6 comes to lie from -3 to 3.
        ring->getExtents(a, b);
        ring->transformBy(AcGeMatrix2d::translation(AcGeVector2d(-(b.x - a.x) / 2, -(a.y - b.y) / 2)));
    }
    toPlan(*ring, origin, x, y);
    return ring.release();
}

// Goes through the style's components, moves each usable shape ring by its component's offset and
// keeps the latest one, so that a later usable component replaces an earlier one. The ring is
// placed in plan after the loop, once, with the member's y and z axes as plane axes.
AecGeRing* memberRing(const AecsDbMember* member, AcDbDatabase* db) {
    AcGeMatrix3d ecs;
    member->getEcs(ecs);
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    ecs.getCoordSystem(origin, x, y, z);
    // The member's own length axis becomes the normal of the outline's plane.
    const AcGeVector3d planeX = y, planeY = z;
    AecsDbMemberStyle* style = nullptr;
    if (aecOpenObject(style, member->styleId(), AcDb::kForRead) != Acad::eOk) return nullptr;
    std::unique_ptr<AecGeRing> ring;
    if (style->componentCount() > 0) {
        const AecsStructuralMemberContext context(db);
        std::vector<AcGeVector2d> offsets;
        member->getComponentOffsets(context, offsets);
        for (int i = 0; i < style->componentCount(); ++i) {
            const AecsMemberComponent* component = style->componentAt(i);
            if (component == nullptr || component->shapeDefId.isNull()) continue;
            AecsDbMemberShapeDef* shape = nullptr;
            // A shape that cannot be opened costs this component alone; the ring of an earlier one
            // stays.
            if (aecOpenObject(shape, component->shapeDefId, AcDb::kForRead) != Acad::eOk) continue;
            AecGeRingArray rings;
            if (shape->getRings(2, rings) == Acad::eOk && !rings.empty()) {
                auto candidate = std::make_unique<AecGeRing>(rings.front());
                if (candidate->isValid()) {
                    // The offset list can be shorter than the component list; a component without
                    // an offset stays where its shape puts it.
                    if (i < static_cast<int>(offsets.size()))
                        candidate->transformBy(AcGeMatrix2d::translation(offsets[i]));
                    if (candidate->signedArea() > 0.0) candidate->reverse();
                    ring = std::move(candidate);
                }
            }
            // Reached with or without a usable ring, so each shape that was opened is closed
            // again.
            shape->close();
        }
    }
    style->close();
    if (!ring) return nullptr;
    toPlan(*ring, origin, planeX, planeY);
    return ring.release();
}

}  // namespace

// Holds the entity open for reading while the outline is worked out and closes it on the common
// way out, also when it is neither kind and the result stays null.
AecGeRing* getMassingRing(AcDbObjectId id, AcDbDatabase* db) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return nullptr;
    AecGeRing* ring = nullptr;
    if (const auto* element = AecDbMassElem::cast(entity)) ring = massElementRing(element);
    else if (const auto* member = AecsDbMember::cast(entity)) ring = memberRing(member, db);
    entity->close();
    return ring;
}

namespace wessic {

// Works in two passes: first one record per element that has an outline, then each finished
// boundary takes the free records standing in it. The boundaries need their rings and subtraction
// lists by then, as both decide where an element belongs.
void addMassCutOuts(const AcArray<AcDbObjectId>& elementIds, CRoomObArray* rooms) {
    if (elementIds.isEmpty()) return;
    AcDbDatabase* db = nullptr;
    {
        // The first element supplies the database for all of them; if it cannot be opened, nothing
        // is cut out.
        AcDbObject* first = nullptr;
        if (acdbOpenObject(first, elementIds[0], AcDb::kForRead) != Acad::eOk) return;
        db = first->database();
        first->close();
    }
    if (db == nullptr) return;
    std::vector<Massing*> records;
    for (int i = 0; i < elementIds.length(); ++i) {
        AecGeRing* ring = getMassingRing(elementIds[i], db);
        if (ring == nullptr) continue;
        auto* m = new Massing;
        m->m_pRing = ring;
        m->m_bOwned = true;
        m->m_bUsed = false;
        m->m_idElement = elementIds[i];
        records.push_back(m);
    }
    for (INT_PTR r = 0; r < rooms->GetSize(); ++r) {
        RoomBoundary* b = rooms->boundaryAt(static_cast<int>(r));
        if (!b->m_bFinished || b->m_pRing == nullptr) continue;
        for (Massing* m : records) {
            // A record goes to the first boundary in array order that accepts it and is passed
            // over afterwards, so an element is cut out once.
            if (m->m_bUsed || !m->m_pRing->isInside(*b->m_pRing)) continue;
            // An element inside a hole of this boundary does not stand in its floor; the record
            // stays free for another boundary, such as the one that forms the hole.
            bool inHole = false;
            for (int k = 0; k < b->m_iSubtractionCount && !inHole; ++k) {
                const AecGeRing* hole = rooms->boundaryAt(b->getSubtractionAt(k))->m_pRing;
                inHole = hole != nullptr && m->m_pRing->isInside(*hole);
            }
            if (inHole) continue;
            // Leaves the cut-out with no positive signed area, so it runs against the
            // counterclockwise outer rings.
            if (m->m_pRing->signedArea() > 0.0) m->m_pRing->reverse();
            b->m_pMassings->Add(m);
            b->m_aCutOutIds.append(m->m_idElement);
            // The count must grow together with m_pMassings and m_aCutOutIds.
            ++b->m_iMassingCount;
            m->m_bOwned = false;
            m->m_bUsed = true;
        }
    }
    // Attached records now belong to their boundaries' lists; those that found no room are deleted
    // here, and with m_bOwned still set their rings go with them.
    for (Massing* m : records)
        if (!m->m_bUsed) delete m;
}

}  // namespace wessic
