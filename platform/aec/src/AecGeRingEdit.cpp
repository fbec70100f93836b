// Editing rings: meeting curves, the part between two points and splitting along a chain.
#include <algorithm>
#include <cmath>

#include "AcGeLine2d.h"
#include "AecGe.h"
#include "AecGeDetail.h"

std::vector<AcGePoint2d> AecGeRing::intersectWith(const AcGeCurve2d& curve, double tol) const {
    if (curve.isKindOf(AcGe::kLineSeg2d)) return intersectWith(AecGeRingSeg(static_cast<const AcGeLineSeg2d&>(curve)), tol);
    if (curve.isKindOf(AcGe::kCircArc2d)) return intersectWith(AecGeRingSeg(static_cast<const AcGeCircArc2d&>(curve)), tol);
    if (!curve.isKindOf(AcGe::kLine2d) || isEmpty()) return {};
    // An unbounded line: the segment of it that crosses the ring's extents.
    const auto& line = static_cast<const AcGeLine2d&>(curve);
    const AcGeVector2d d = line.direction();
    if (d.isZeroLength()) return {};
    AcGePoint2d a, b;
    getExtents(a, b);
    const AcGePoint2d p = line.closestPointTo(AcGePoint2d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0));
    const double reach = a.distanceTo(b) + 1.0;
    return intersectWith(AecGeRingSeg(p - d * reach, p + d * reach), tol);
}

bool AecGeRing::chainBetween(const AcGePoint2d& from, const AcGePoint2d& to, AecGeChain& chain, double tol) const {
    int i0 = 0, i1 = 0;
    double t0 = 0.0, t1 = 0.0;
    if (!locate(from, i0, t0, kFirstPoint, tol) || !locate(to, i1, t1, kSecondPoint, tol)) return false;
    const int n = length();
    // Going forward from (i0, t0): the end lies ahead on the same segment, or a later one.
    const bool sameSegmentAhead = i0 == i1 && t1 > t0 + 1e-12;
    AecGeRingSeg before, rest, piece;
    m_segs[static_cast<std::size_t>(i0)].split(t0, before, rest);
    if (sameSegmentAhead) {
        rest.split((t1 - t0) / (1.0 - t0), piece, before);
        piece.setStartPoint(from);
        piece.setEndPoint(to);
        chain.append(piece);
        return true;
    }
    if (rest.length() > tol) chain.append(rest);
    for (int k = 1; k < n; ++k) {
        const int i = (i0 + k) % n;
        if (i == i1) break;
        chain.append(m_segs[static_cast<std::size_t>(i)]);
    }
    // (When the end lies behind the start on the same segment, the loop went round the ring.)
    AecGeRingSeg last;
    m_segs[static_cast<std::size_t>(i1)].split(t1, last, rest);
    if (last.length() > tol) chain.append(last);
    return !chain.isEmpty();
}

bool AecGeRing::split(const AecGeChain& cut, AecGeRing& first, AecGeRing& second, double tol) const {
    if (cut.isEmpty() || cut.startPoint().distanceTo(cut.endPoint()) <= tol) return false;
    AecGeChain back, forth;
    if (!chainBetween(cut.endPoint(), cut.startPoint(), back, tol) ||
        !chainBetween(cut.startPoint(), cut.endPoint(), forth, tol))
        return false;
    AecGeChain reversed = cut;
    reversed.reverse();
    first = AecGeRing();
    first.append(cut);
    first.append(back);
    first.finalize(tol);
    second = AecGeRing();
    second.append(forth);
    second.append(reversed);
    second.finalize(tol);
    return true;
}
