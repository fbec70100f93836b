/*
 * Treats a set of rings as one region under the even-odd rule: a ring nested in an even number of
 * others adds area, one nested in an odd number is a hole. depths() works the nesting out from the
 * geometry at each call, and area, centroid and normalise take their signs from it, while
 * pointLocation counts the containing rings itself. The rest checks validity and stores the rings.
 * For DXF, the reader collects groups one by one through take(), and result() then checks the
 * counts and builds the profile.
 */
#include <cmath>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AecGe.h"
#include "AecGeDetail.h"
#include "AecGeGrid.h"

AecGeProfile AecGeProfile::rectangle(double width, double height) {
    return AecGeProfile(AecGeRing::rectangle(AcGePoint2d(0.0, 0.0), AcGePoint2d(width, height)));
}

std::vector<int> AecGeProfile::depths() const {
    std::vector<int> depths(m_rings.size(), 0);
    if (m_rings.size() < 2) return depths;
    // Only rings whose extents hold a ring's extents can hold the ring; the grid finds them.
    std::vector<aecge::Box> boxes;
    for (const AecGeRing& ring : m_rings) boxes.push_back(aecge::boxOf(ring));
    aecge::Grid grid(boxes);
    for (std::size_t i = 0; i < m_rings.size(); ++i) {
        const aecge::Box& b = boxes[i];
        if (b.empty()) continue;
        // A ring around this one has extents that hold the middle of its box, so a query with a
        // box shrunk to that point finds the possible containers. Their full extents are compared
        // before the costly isInside.
        const AcGePoint2d mid((b.x0 + b.x1) / 2.0, (b.y0 + b.y1) / 2.0);
        for (std::size_t j : grid.query(aecge::Box{mid.x, mid.y, mid.x, mid.y})) {
            const aecge::Box& o = boxes[j];
            if (j == i || o.x0 > b.x0 || o.y0 > b.y0 || o.x1 < b.x1 || o.y1 < b.y1) continue;
            // Two identical rings do not nest in each other, since isInside asks for some part
            // strictly inside.
            if (m_rings[i].isInside(m_rings[j])) ++depths[i];
        }
    }
    return depths;
}

double AecGeProfile::area() const {
    double total = 0.0;
    // A 10 x 10 ring holding a 4 x 4 ring that holds a 2 x 2 ring has depths 0, 1, 2 and the area
    // 100 - 16 + 4 = 88.
    const std::vector<int> depth = depths();
    for (std::size_t i = 0; i < m_rings.size(); ++i)
        total += (depth[i] % 2 == 0 ? 1.0 : -1.0) * m_rings[i].area();
    return total;
}

AcGePoint2d AecGeProfile::centroid() const {
    if (m_rings.empty()) return AcGePoint2d();
    // Moments are taken about a point near the rings, so that large plan coordinates do not eat up
    // the precision. A 10 x 10 ring centred at x = 5 with a 2 x 2 hole centred at x = 8 gives 5 -
    // 4 * 3 / 96 = 4.875.
    const AcGePoint2d ref = m_rings.front().centroid();
    double total = 0.0, mx = 0.0, my = 0.0;
    const std::vector<int> depth = depths();
    for (std::size_t i = 0; i < m_rings.size(); ++i) {
        const double a = (depth[i] % 2 == 0 ? 1.0 : -1.0) * m_rings[i].area();
        const AcGePoint2d c = m_rings[i].centroid();
        total += a;
        mx += a * (c.x - ref.x);
        my += a * (c.y - ref.y);
    }
    if (total == 0.0) return ref;
    return AcGePoint2d(ref.x + mx / total, ref.y + my / total);
}

AecGePointLocation AecGeProfile::pointLocation(const AcGePoint2d& p, double tol) const {
    int containing = 0;
    for (const AecGeRing& ring : m_rings) {
        const AecGePointLocation where = ring.pointLocation(p, tol);
        // The edge of any ring decides at once, a hole's edge included, whatever the count so far.
        if (where == kAecGeOnBoundary) return kAecGeOnBoundary;
        if (where == kAecGeInside) ++containing;
    }
    return containing % 2 == 1 ? kAecGeInside : kAecGeOutside;
}

void AecGeProfile::getExtents(AcGePoint2d& a, AcGePoint2d& b) const {
    // a is the top left and b the bottom right corner. Without rings both keep these inverted
    // infinities.
    a.set(HUGE_VAL, -HUGE_VAL);
    b.set(-HUGE_VAL, HUGE_VAL);
    for (const AecGeRing& ring : m_rings) {
        AcGePoint2d ra, rb;
        ring.getExtents(ra, rb);
        a.set(std::min(a.x, ra.x), std::max(a.y, ra.y));
        b.set(std::max(b.x, rb.x), std::min(b.y, rb.y));
    }
}

void AecGeProfile::transformBy(const AcGeMatrix2d& xform) {
    for (AecGeRing& ring : m_rings) ring.transformBy(xform);
}

void AecGeProfile::normalise() {
    const std::vector<int> depths = this->depths();
    for (std::size_t i = 0; i < m_rings.size(); ++i) {
        const bool ccw = m_rings[i].signedArea() > 0.0;
        // Even depths end up counter-clockwise and holes clockwise. Reversing a ring does not
        // change what it contains, so the depths taken before the loop stay right.
        if (ccw != (depths[i] % 2 == 0)) m_rings[i].reverse();
    }
}

bool AecGeProfile::isValid(double tol) const {
    bool anyValid = false;
    for (const AecGeRing& ring : m_rings) anyValid = anyValid || ring.isValid(tol);
    if (!anyValid) return false;
    // Rings may touch at points but not cross: a ring crossing another has parts on both sides.
    for (std::size_t i = 0; i < m_rings.size(); ++i)
        for (std::size_t j = i + 1; j < m_rings.size(); ++j) {
            const AecGeRing& a = m_rings[i];
            const AecGeRing& b = m_rings[j];
            if (a.isInside(b, tol) || b.isInside(a, tol) || a.isDisjoint(b, tol)) continue;
            // Touching from outside: no part of either inside the other.
            bool crossing = false;
            for (const AecGeRingSeg& seg : a.segments())
                crossing = crossing || b.pointLocation(seg.midPoint(), tol) == kAecGeInside;
            for (const AecGeRingSeg& seg : b.segments())
                crossing = crossing || a.pointLocation(seg.midPoint(), tol) == kAecGeInside;
            if (crossing) return false;
        }
    return std::abs(area()) > 0.0;
}

Acad::ErrorStatus AecGeProfile::dwgOutFields(AcDbDwgFiler* filer) const {
    // The ring count comes first, then the fields of each ring; dwgInFields relies on this order.
    filer->writeInt32(static_cast<Adesk::Int32>(m_rings.size()));
    for (const AecGeRing& ring : m_rings) ring.dwgOutFields(filer);
    return filer->filerStatus();
}

Acad::ErrorStatus AecGeProfile::dwgInFields(AcDbDwgFiler* filer) {
    Adesk::Int32 count = 0;
    if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
    if (count < 0) return Acad::eInvalidInput;
    AecGeRingArray rings(static_cast<std::size_t>(count));
    for (AecGeRing& ring : rings)
        if (Acad::ErrorStatus es = ring.dwgInFields(filer); es != Acad::eOk) return es;
    // The member is replaced once all rings have been read, so a failed read leaves the profile as
    // it was.
    m_rings = std::move(rings);
    return Acad::eOk;
}

Acad::ErrorStatus AecGeProfile::dxfOutFields(AcDbDxfFiler* filer) const {
    // Group order: 90 with the ring count, then per ring 91 with its vertex count, and per vertex
    // the point followed by 42 with its bulge. AecGeProfileDxfReader::take depends on this order.
    filer->writeInt32(static_cast<AcDb::DxfCode>(90), static_cast<Adesk::Int32>(m_rings.size()));
    for (const AecGeRing& ring : m_rings) {
        filer->writeInt32(static_cast<AcDb::DxfCode>(91), ring.length());
        for (const AecGeRingSeg& seg : ring.segments()) {
            filer->writePoint2d(AcDb::kDxfXCoord, seg.startPoint());
            filer->writeDouble(static_cast<AcDb::DxfCode>(42), seg.bulge());
        }
    }
    return filer->filerStatus();
}

// Returns false for a group that is foreign or comes too early, such as a 91 before the 90 or a 42
// before any point. A negative m_ringCount means that no ring count has been taken yet.
bool AecGeProfileDxfReader::take(const resbuf& item) {
    switch (item.restype) {
    case 90:
        if (m_ringCount >= 0) return false;
        m_ringCount = item.resval.rlong;
        return true;
    case 91:
        if (m_ringCount < 0) return false;
        m_rings.push_back({item.resval.rlong, {}, {}});
        return true;
    case 10:
        if (m_rings.empty()) return false;
        m_rings.back().points.emplace_back(item.resval.rpoint[0], item.resval.rpoint[1]);
        // A zero bulge goes in with each point to keep both lists equally long; a following 42
        // overwrites it, and a vertex without one starts a straight segment.
        m_rings.back().bulges.push_back(0.0);
        return true;
    case 42:
        if (m_rings.empty() || m_rings.back().bulges.empty()) return false;
        m_rings.back().bulges.back() = item.resval.rreal;
        return true;
    default: return false;
    }
}

Acad::ErrorStatus AecGeProfileDxfReader::result(AecGeProfile& profile) const {
    if (m_ringCount < 0 || static_cast<std::size_t>(m_ringCount) != m_rings.size()) return Acad::eInvalidInput;
    AecGeProfile read;
    for (const Ring& ring : m_rings) {
        // A negative count turns into a huge unsigned number here and so fails as well. The
        // caller's profile is assigned after all rings have passed.
        if (static_cast<std::size_t>(ring.count) != ring.points.size()) return Acad::eInvalidInput;
        read.appendRing(AecGeRing(ring.points, ring.bulges));
    }
    profile = std::move(read);
    return Acad::eOk;
}
