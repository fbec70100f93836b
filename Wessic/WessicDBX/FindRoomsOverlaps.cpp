// Wall overlap clean-up: where walls touch, their plan outlines draw the same stretch twice or
// run into each other's body. Pair by pair, doubled stretches are cut out and edges that run
// into another wall are cut at its face, so that the edges meet end to end along the room faces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "FindRoomsDetail.h"

namespace wessic {

namespace {

bool liesOn(const AcGePoint2d& p, const AcGeLineSeg2d& seg, const AcGeTol& tol) {
    const AcGePoint2d s = seg.startPoint(), e = seg.endPoint();
    const AcGeVector2d d = e - s;
    const double len2 = d.x * d.x + d.y * d.y;
    double t = len2 > 0.0 ? ((p.x - s.x) * d.x + (p.y - s.y) * d.y) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return p.distanceTo(AcGePoint2d(s.x + t * d.x, s.y + t * d.y)) <= tol.equalPoint();
}

double paramOn(const AcGePoint2d& p, const AcGeLineSeg2d& seg) {
    const AcGeVector2d d = seg.endPoint() - seg.startPoint();
    const double len2 = d.x * d.x + d.y * d.y;
    return len2 > 0.0 ? ((p.x - seg.startPoint().x) * d.x + (p.y - seg.startPoint().y) * d.y) / len2 : 0.0;
}

AcGePoint2d pointAt(const AcGeLineSeg2d& seg, double t) {
    const AcGePoint2d s = seg.startPoint();
    const AcGeVector2d d = seg.endPoint() - s;
    return AcGePoint2d(s.x + t * d.x, s.y + t * d.y);
}

bool sameSegment(const AcGePoint2d& p, const AcGePoint2d& q, const AcGeLineSeg2d& seg, const AcGeTol& tol) {
    return (p.isEqualTo(seg.startPoint(), tol) && q.isEqualTo(seg.endPoint(), tol)) ||
           (p.isEqualTo(seg.endPoint(), tol) && q.isEqualTo(seg.startPoint(), tol));
}

void resolveEdgeOverlaps(WallStruct* a, WallStruct* b, CObArray* edges, const AcGeTol& tol) {
    for (INT_PTR ia = 0; ia < a->m_pEdges->GetSize(); ++ia) {
        WallEdge* ea = edgeAt(a->m_pEdges, ia);
        if (ea->m_bArc) continue;
        const AcGePoint2d sA = ea->m_seg.startPoint(), eA = ea->m_seg.endPoint();
        WallEdge* overlapping = nullptr;
        bool covered = false;
        AcGePoint2d ovS, ovE;
        std::vector<WallEdge*> touching;
        for (INT_PTR ib = 0; ib < b->m_pEdges->GetSize() && overlapping == nullptr; ++ib) {
            WallEdge* eb = edgeAt(b->m_pEdges, ib);
            if (eb->m_bArc) continue;
            const AcGePoint2d sB = eb->m_seg.startPoint(), eB = eb->m_seg.endPoint();
            if (!liesOn(sB, ea->m_seg, tol) && !liesOn(eB, ea->m_seg, tol)) continue;
            if (!ea->m_seg.isColinearTo(eb->m_seg, tol)) {
                if (!sB.isEqualTo(sA, tol) && !sB.isEqualTo(eA, tol) && !eB.isEqualTo(sA, tol) && !eB.isEqualTo(eA, tol))
                    touching.push_back(eb);
                continue;
            }
            const double t0 = std::clamp(paramOn(sB, ea->m_seg), 0.0, 1.0);
            const double t1 = std::clamp(paramOn(eB, ea->m_seg), 0.0, 1.0);
            const AcGePoint2d p = pointAt(ea->m_seg, std::min(t0, t1)), q = pointAt(ea->m_seg, std::max(t0, t1));
            if (p.isEqualTo(q, tol) || sameSegment(p, q, ea->m_seg, tol)) continue;
            overlapping = eb;
            ovS = p;
            ovE = q;
            covered = sameSegment(p, q, eb->m_seg, tol);
        }
        if (overlapping != nullptr) {
            if (ovS.isEqualTo(sA, tol)) ea->m_seg.set(ovE, eA);
            else if (ovS.isEqualTo(eA, tol)) ea->m_seg.set(sA, ovE);
            else if (ovE.isEqualTo(sA, tol)) ea->m_seg.set(ovS, eA);
            else if (ovE.isEqualTo(eA, tol)) ea->m_seg.set(sA, ovS);
            else {
                ea->m_seg.set(sA, ovS);
                auto* piece = new WallEdge(ea);
                piece->m_seg.set(ovE, eA);
                edges->Add(piece);
                a->m_pEdges->Add(piece);
            }
            if (covered) {
                overlapping->m_bUsed = true;
            } else {
                const AcGePoint2d sB = overlapping->m_seg.startPoint(), eB = overlapping->m_seg.endPoint();
                if (ovS.isEqualTo(sB, tol)) overlapping->m_seg.set(ovE, eB);
                else if (ovS.isEqualTo(eB, tol)) overlapping->m_seg.set(ovE, sB);
                else if (ovE.isEqualTo(sB, tol)) overlapping->m_seg.set(ovS, eB);
                else if (ovE.isEqualTo(eB, tol)) overlapping->m_seg.set(ovS, sB);
            }
            continue;
        }
        // An edge of B ends on this edge's inside: the part of this edge inside B's body goes.
        if (touching.size() != 1) continue;
        const WallEdge* t = touching.front();
        const AcGePoint2d sB = t->m_seg.startPoint(), eB = t->m_seg.endPoint();
        const AcGePoint2d P = liesOn(sB, ea->m_seg, tol) ? sB : eB;
        const double len = sB.distanceTo(eB);
        if (len == 0.0) continue;
        const AcGeVector2d normal((sB.y - eB.y) / len, (eB.x - sB.x) / len);
        const double offset = (sB.x * eB.y - sB.y * eB.x) / len;
        auto signedDistance = [&](const AcGePoint2d& x) { return x.x * normal.x + x.y * normal.y + offset; };
        bool found = false;
        double q = 0.0;
        for (INT_PTR ib = 0; ib < b->m_pEdges->GetSize() && !found; ++ib) {
            const WallEdge* other = edgeAt(b->m_pEdges, ib);
            if (other == t) continue;
            const double d0 = signedDistance(other->m_seg.startPoint()), d1 = signedDistance(other->m_seg.endPoint());
            if (std::fabs(d0) < 0.0001 || std::fabs(d1) < 0.0001 || (d0 > 0.0) != (d1 > 0.0)) continue;
            found = true;
            q = std::max(d0, d1);
        }
        if (!found) continue;
        if ((q > 0.0) == (signedDistance(sA) > 0.0)) ea->m_seg.set(P, eA);
        else ea->m_seg.set(P, sA);
    }
}

}  // namespace

void resolveWallOverlaps(std::vector<std::unique_ptr<WallStruct>>& walls, CObArray* edges, const AcGeTol& tol) {
    const int n = static_cast<int>(walls.size());
    const bool meter = n > 10;
    if (meter) startFinderMeter(32759, 0, n * (n - 1));
    // Two walls act on each other only where an end of one edge lies on an edge of the other, so
    // only walls whose extents meet are paired, in the same order as all pairs would be. Cutting
    // only shortens edges: the extents taken here hold the edges throughout.
    std::vector<BoxIndex::Box> boxes;
    const double margin = 2.0 * tol.equalPoint();
    for (const auto& wall : walls) {
        BoxIndex::Box box{0.0, 0.0, 0.0, 0.0};
        bool first = true;
        for (INT_PTR k = 0; k < wall->m_pEdges->GetSize(); ++k) {
            const WallEdge* e = edgeAt(wall->m_pEdges, k);
            for (const AcGePoint2d& p : {e->m_seg.startPoint(), e->m_seg.endPoint()}) {
                if (first) box = {p.x, p.y, p.x, p.y};
                box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
                first = false;
            }
        }
        boxes.push_back({box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin});
    }
    const BoxIndex index(boxes);
    long long reported = 0;
    for (int i = 0; i < n; ++i)
        for (int j : index.meeting(index.box(i))) {
            if (j <= i) continue;
            resolveEdgeOverlaps(walls[j].get(), walls[i].get(), edges, tol);
            resolveEdgeOverlaps(walls[i].get(), walls[j].get(), edges, tol);
            // The meter counts every pair, met or not.
            const long long ordinal = static_cast<long long>(i) * n - static_cast<long long>(i) * (i + 1) / 2 + (j - i);
            if (meter && ordinal / 5 > reported / 5) {
                reported = ordinal;
                setStatusBarProgressMeterPos(static_cast<int>(ordinal));
            }
        }
    // Edges marked as doubled leave their walls and the list (which keeps its order).
    for (auto& wall : walls)
        for (INT_PTR k = wall->m_pEdges->GetSize() - 1; k >= 0; --k)
            if (edgeAt(wall->m_pEdges, k)->m_bUsed) wall->m_pEdges->RemoveAt(k);
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < edges->GetSize(); ++i) {
        WallEdge* e = edgeAt(edges, i);
        if (e->m_bUsed) delete e;
        else edges->SetAt(kept++, e);
    }
    edges->SetSize(kept);
    if (meter) restoreStatusBar();
}

}  // namespace wessic
