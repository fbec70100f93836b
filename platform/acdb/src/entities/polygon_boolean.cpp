/*
 * Builds the union, intersection or difference of two sets of closed rings by cutting their edges
 * where they meet, keeping the pieces that bound the result and chaining them into rings again.
 * All points sit in one pool and edges hold indices into it, so two pieces touch exactly when
 * their indices are equal. Both sets must be cut before any piece is classified, because shared
 * edges are found by comparing indices. Directions matter throughout: edges keep the direction of
 * their ring, and outer rings of both inputs are expected to run the same way round.
 */
#include "entities/detail/polygon_boolean.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace acdbents {

namespace {

// Points are shared through a pool, so that pieces meet at identical indices.
class PointPool {
public:
    explicit PointPool(double tol) : m_tol(tol) {}
    // Returns the first stored point within the tolerance, else stores a new one. With tolerance
    // 0.01, (0, 0) and then (0.005, 0) both give index 0, and the first position is the one kept.
    int add(const AcGePoint2d& p) {
        for (std::size_t i = 0; i < m_pts.size(); ++i)
            if (m_pts[i].distanceTo(p) <= m_tol) return static_cast<int>(i);
        m_pts.push_back(p);
        return static_cast<int>(m_pts.size() - 1);
    }
    const AcGePoint2d& operator[](int i) const { return m_pts[static_cast<std::size_t>(i)]; }

private:
    double m_tol;
    std::vector<AcGePoint2d> m_pts;
};

struct Edge {
    int a, b;
};

struct Cut {
    double t;
    int point;
};

// Positive when v points to the left of u: (1, 0) and (0, 1) give 1.
double cross(const AcGeVector2d& u, const AcGeVector2d& v) { return u.x * v.y - u.y * v.x; }

// Where segment pq meets segment rs: parameters on both and the point; collinear overlaps give
// the ends of each that lie on the other.
void meet(const AcGePoint2d& p, const AcGePoint2d& q, const AcGePoint2d& r, const AcGePoint2d& s, double tol,
          std::vector<std::pair<double, double>>& params) {
    const AcGeVector2d d1 = q - p, d2 = s - r;
    const double l1 = d1.length(), l2 = d2.length();
    // A segment this short has no usable direction, and the parameters below divide by its length.
    if (l1 <= tol || l2 <= tol) return;
    auto paramOn = [](const AcGePoint2d& x, const AcGePoint2d& a, const AcGeVector2d& d) {
        return (x - a).dotProduct(d) / d.lengthSqrd();
    };
    auto distToLine = [](const AcGePoint2d& x, const AcGePoint2d& a, const AcGeVector2d& d) {
        return std::abs(cross(d, x - a)) / d.length();
    };
    const double denom = cross(d1, d2);
    // Scaling by both lengths makes this a test of the sine of the angle, independent of how long
    // the segments are.
    if (std::abs(denom) <= 1e-12 * l1 * l2) {
        if (distToLine(r, p, d1) > tol) return;
        const double m1 = tol / l1, m2 = tol / l2;
        // For (0,0)-(10,0) and (5,0)-(15,0), r gives the pair (0.5, 0) and s at t = 1.5 is left
        // out; the second loop adds q as (1, 0.5).
        for (const AcGePoint2d& x : {r, s}) {
            const double t = paramOn(x, p, d1);
            if (t >= -m1 && t <= 1.0 + m1) params.emplace_back(t, paramOn(x, r, d2));
        }
        for (const AcGePoint2d& x : {p, q}) {
            const double u = paramOn(x, r, d2);
            if (u >= -m2 && u <= 1.0 + m2) params.emplace_back(paramOn(x, p, d1), u);
        }
        return;
    }
    // Solves p + t·d1 = r + u·d2 by crossing both sides with d2 and then d1. For (0,0)-(4,0) and
    // (1,-1)-(1,1), denom is 8, so t = 2/8 = 0.25 and u = 4/8 = 0.5.
    const AcGeVector2d w = r - p;
    const double t = cross(w, d2) / denom;
    const double u = cross(w, d1) / denom;
    // The distance tolerance as a parameter on each segment: 0.01 on a length of 10 allows 0.001
    // beyond the ends.
    const double m1 = tol / l1, m2 = tol / l2;
    if (t < -m1 || t > 1.0 + m1 || u < -m2 || u > 1.0 + m2) return;
    params.emplace_back(t, u);
}

// Winding number of the point about the rings of edges.
int winding(const AcGePoint2d& pt, const std::vector<Edge>& edges, const PointPool& pool) {
    int w = 0;
    for (const Edge& e : edges) {
        const AcGePoint2d& a = pool[e.a];
        const AcGePoint2d& b = pool[e.b];
        // An edge includes its lower end and excludes its upper one, so a corner level with the
        // point is counted once and horizontal edges not at all.
        if (a.y <= pt.y) {
            if (b.y > pt.y && cross(b - a, pt - a) > 0.0) ++w;
        } else if (b.y <= pt.y && cross(b - a, pt - a) < 0.0) {
            --w;
        }
    }
    return w;
}

// The modulo supplies the closing edge from last point to first. Edges whose ends fell together in
// the pool are dropped, as they have no direction.
std::vector<Edge> ringEdges(const Rings& rings, PointPool& pool) {
    std::vector<Edge> edges;
    for (const Ring& ring : rings) {
        const std::size_t n = ring.size();
        if (n < 3) continue;
        std::vector<int> ids;
        for (const AcGePoint2d& p : ring) ids.push_back(pool.add(p));
        for (std::size_t i = 0; i < n; ++i)
            if (ids[i] != ids[(i + 1) % n]) edges.push_back({ids[i], ids[(i + 1) % n]});
    }
    return edges;
}

// Cuts every edge of x where edges of y meet it (and y's where x's meet them).
void cutEdges(std::vector<Edge>& x, std::vector<Edge>& y, PointPool& pool, double tol) {
    std::vector<std::vector<Cut>> cx(x.size()), cy(y.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        for (std::size_t j = 0; j < y.size(); ++j) {
            // Copies, not references: pool.add below can make the vector grow and move its points.
            const AcGePoint2d p = pool[x[i].a], q = pool[x[i].b], r = pool[y[j].a], s = pool[y[j].b];
            std::vector<std::pair<double, double>> params;
            meet(p, q, r, s, tol, params);
            for (const auto& [t, u] : params) {
                // A cut slightly beyond an end, such as t = 1.0005, is pulled back to the end
                // point.
                const AcGePoint2d at = p + (q - p) * std::clamp(t, 0.0, 1.0);
                const int id = pool.add(at);
                cx[i].push_back({t, id});
                cy[j].push_back({u, id});
            }
        }
    }
    auto apply = [](std::vector<Edge>& edges, std::vector<std::vector<Cut>>& cuts) {
        std::vector<Edge> out;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            std::vector<Cut>& c = cuts[i];
            // Cuts arrive in the order of the other set's edges. Sorted by t, cuts 5 at 0.7 and 4
            // at 0.3 on edge 0-1 give 0-4, 4-5, 5-1.
            std::sort(c.begin(), c.end(), [](const Cut& l, const Cut& r) { return l.t < r.t; });
            int prev = edges[i].a;
            for (const Cut& cut : c) {
                if (cut.point == prev || cut.point == edges[i].b) continue;
                out.push_back({prev, cut.point});
                prev = cut.point;
            }
            if (prev != edges[i].b) out.push_back({prev, edges[i].b});
        }
        edges = std::move(out);
    };
    apply(x, cx);
    apply(y, cy);
}

enum class Where { kInside, kOutside, kSameEdge, kOppositeEdge };

// Shared edges are looked for first, since a midpoint on the other boundary has no dependable
// winding number. Otherwise the midpoint speaks for the whole piece, because cutting has left no
// crossing inside it. other holds the cut pieces, otherRings the uncut edges.
Where classify(const Edge& e, const std::vector<Edge>& other, const std::vector<Edge>& otherRings,
               const PointPool& pool) {
    for (const Edge& f : other) {
        if (f.a == e.a && f.b == e.b) return Where::kSameEdge;
        if (f.a == e.b && f.b == e.a) return Where::kOppositeEdge;
    }
    const AcGePoint2d mid = pool[e.a] + (pool[e.b] - pool[e.a]) * 0.5;
    return winding(mid, otherRings, pool) != 0 ? Where::kInside : Where::kOutside;
}

// Chains directed edges into closed rings. At a point with several ways on, the one turning
// most to the right is taken, which keeps touching rings apart.
Rings chain(const std::vector<Edge>& edges, const PointPool& pool) {
    std::multimap<int, std::size_t> from;
    for (std::size_t i = 0; i < edges.size(); ++i) from.emplace(edges[i].a, i);
    std::vector<bool> used(edges.size(), false);
    Rings rings;
    for (std::size_t start = 0; start < edges.size(); ++start) {
        if (used[start]) continue;
        std::vector<int> ring;
        std::size_t cur = start;
        used[cur] = true;
        ring.push_back(edges[cur].a);
        bool closed = false;
        for (std::size_t guard = 0; guard <= edges.size(); ++guard) {
            const int at = edges[cur].b;
            if (at == edges[start].a) {
                closed = true;
                break;
            }
            ring.push_back(at);
            const AcGeVector2d in = pool[at] - pool[edges[cur].a];
            std::size_t best = edges.size();
            double bestTurn = 0.0;
            const auto range = from.equal_range(at);
            for (auto it = range.first; it != range.second; ++it) {
                if (used[it->second]) continue;
                const AcGeVector2d out = pool[edges[it->second].b] - pool[at];
                // Lies between -pi and pi with right turns negative, so the smallest value is the
                // sharpest right turn.
                const double turn = std::atan2(cross(in, out), in.dotProduct(out));   // left positive
                if (best == edges.size() || turn < bestTurn) {
                    best = it->second;
                    bestTurn = turn;
                }
            }
            // A dead end. The open chain is thrown away below, and its edges stay marked as used.
            if (best == edges.size()) break;
            used[best] = true;
            cur = best;
        }
        if (!closed || ring.size() < 3) continue;
        Ring out;
        for (int id : ring) out.push_back(pool[id]);
        rings.push_back(std::move(out));
    }
    return rings;
}

// Drops points on the straight line between their neighbours.
Ring simplify(const Ring& ring, double tol) {
    Ring out = ring;
    bool changed = true;
    while (changed && out.size() > 3) {
        changed = false;
        for (std::size_t i = 0; i < out.size() && out.size() > 3; ++i) {
            const AcGePoint2d& a = out[(i + out.size() - 1) % out.size()];
            const AcGePoint2d& b = out[i];
            const AcGePoint2d& c = out[(i + 1) % out.size()];
            const AcGeVector2d d = c - a;
            const double len = d.length();
            if (len <= tol || std::abs(cross(d, b - a)) / len > tol) continue;
            // A point on the line but outside the stretch a-c is the tip of a spike, and removing
            // it would change the outline.
            if ((b - a).dotProduct(d) < 0.0 || (b - a).dotProduct(d) > d.lengthSqrd()) continue;
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
    }
    return out;
}

}  // namespace

// Sums triangles fanned from the first point, positive for counterclockwise rings. The square
// (0,0), (2,0), (2,2), (0,2) gives (4 + 4) / 2 = 4.
double ringArea(const Ring& ring) {
    if (ring.size() < 3) return 0.0;
    const AcGePoint2d& o = ring.front();
    double sum = 0.0;
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) sum += cross(ring[i] - o, ring[i + 1] - o);
    return 0.5 * sum;
}

Rings polygonBoolean(const Rings& a, const Rings& b, BoolOp op, double tol) {
    PointPool pool(tol);
    std::vector<Edge> ea = ringEdges(a, pool), eb = ringEdges(b, pool);
    // Copied before cutting, for the winding tests.
    const std::vector<Edge> ringsA = ea, ringsB = eb;
    cutEdges(ea, eb, pool, tol);
    std::vector<Edge> kept;
    for (const Edge& e : ea) {
        const Where w = classify(e, eb, ringsB, pool);
        switch (op) {
        case BoolOp::kUnion:
            if (w == Where::kOutside || w == Where::kSameEdge) kept.push_back(e);
            break;
        case BoolOp::kIntersection:
            if (w == Where::kInside || w == Where::kSameEdge) kept.push_back(e);
            break;
        // On an edge shared in opposite directions b lies on the far side, so subtracting it
        // leaves that piece of a's boundary standing.
        case BoolOp::kDifference:
            if (w == Where::kOutside || w == Where::kOppositeEdge) kept.push_back(e);
            break;
        }
    }
    // Shared edges were settled in the loop over a; taking them here too would put them in the
    // result twice.
    for (const Edge& e : eb) {
        const Where w = classify(e, ea, ringsA, pool);
        switch (op) {
        case BoolOp::kUnion:
            if (w == Where::kOutside) kept.push_back(e);
            break;
        case BoolOp::kIntersection:
            if (w == Where::kInside) kept.push_back(e);
            break;
        case BoolOp::kDifference:
            // Reversed because the boundary of b now bounds the result from the other side. A
            // counterclockwise square of side 2 inside one of side 10 comes out clockwise, giving
            // rings of area 100 and -4.
            if (w == Where::kInside) kept.push_back({e.b, e.a});
            break;
        }
    }
    Rings out;
    for (Ring& ring : chain(kept, pool)) {
        Ring r = simplify(ring, tol);
        // Drops slivers. The absolute value keeps holes, whose area is negative.
        if (std::abs(ringArea(r)) > tol * tol) out.push_back(std::move(r));
    }
    return out;
}

}  // namespace acdbents
