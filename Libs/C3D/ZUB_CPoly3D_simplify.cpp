// Simplification and arc flattening of ZUB_CPoly3D. Both work on the projected outline, keep
// bulges and per-vertex flags in step with the vertices and write the result back into the
// vertices at the end (ProjectionToPoints).
#include "ZUB_CPoly3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZUB_CArc.h"
#include "ZUB_CStrLine3D.h"
#include "detail/C3DConstants.h"

using namespace c3d::detail;

namespace {

const wchar_t* const kSource = L"CPOLY3D";

// AllBulgesToLine builds the flattened outline in a work array of this many points.
constexpr int kFlattenRoom = 300;

// A run of merged arcs stays below a full turn, which no single bulge can express.
constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr double kFullTurnMargin = 1e-9;

}  // namespace

int ZUB_CPoly3D::SegmentArc(ZUB_CArc& arc, const ZUB_CPoint3D& from, const ZUB_CPoint3D& to, double b, int anti) {
    return anti ? arc.SetArcFromBulge(from, to, b) : arc.SetArcFromBulge(to, from, -b);
}

int ZUB_CPoly3D::CompressAll(int mergeArcs) {
    if (!transformActive) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    int n = GetCount();
    if (n <= 2) return 1;
    if (!projectionValid && !RefreshProjection()) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    const int closed = (polyFlags & kPolyClosed) != 0 ? 1 : 0;
    if (closed) {
        // A closing vertex that repeats the first one goes first.
        ZUB_CPoint3D first;
        ZUB_CPoint3D lastPoint;
        if (!projected.ReadPoint(first, 0) || !projected.ReadPoint(lastPoint, static_cast<unsigned>(n - 1))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        if (lastPoint == first) {
            n = DeletePoint(static_cast<unsigned>(n - 1));
            if (n < 0) return 0;
        }
    }
    const int anti = IsAntiClockWise();
    scratch.assign(static_cast<std::size_t>(n), 0.0);
    ZUB_CArray3D work(static_cast<unsigned>(n), kZero);
    std::vector<int> newFlags(static_cast<std::size_t>(n), 0);

    const int kept = CompressCollinear(n, closed, work, newFlags);
    int result = kept >= 0 ? 1 : 0;
    if (result && mergeArcs) result = CompressMergeArcs(kept, closed, anti, work, newFlags);
    std::vector<double>().swap(scratch);

    if (result && projected.GetCount() < n && !ProjectionToPoints()) {
        projectionValid = 0;  // `projected` no longer matches the vertices
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (!result) projectionValid = 0;
    return result;
}

int ZUB_CPoly3D::CompressCollinear(int n, int closed, ZUB_CArray3D& work, std::vector<int>& newFlags) {
    const double eps = ZUB_CPoint3D().GetEps();
    std::vector<double> newBulges(static_cast<std::size_t>(n), 0.0);
    int k = 0;
    int afterArc = 0;
    int duplicate = 0;
    ZUB_CPoint3D remembered;
    for (int i = 0; i < n; ++i) {
        int prev = i - 1;
        int next = i + 1;
        if (closed) {
            if (prev < 0) prev = n - 1;
            if (next >= n) next = 0;
        }
        const double b = GetBulge(static_cast<unsigned>(i));
        // The closing segment of a closed outline ends at vertex 0.
        if (i == 0 && closed && std::fabs(GetBulge(static_cast<unsigned>(n - 1))) > eps) afterArc = 1;

        const bool ends = prev < 0 || next >= n;
        ZUB_CPoint3D p;
        ZUB_CPoint3D before;
        ZUB_CPoint3D after;
        if (!projected.ReadPoint(p, static_cast<unsigned>(i)) ||
            (!ends && (!projected.ReadPoint(before, static_cast<unsigned>(prev)) ||
                       !projected.ReadPoint(after, static_cast<unsigned>(next))))) {
            C3D_Assert(0, kSource, __LINE__);
            return -1;
        }
        bool keep = false;
        if (ends) {
            keep = true;
            // The end of an open outline may start an arc, whose end vertex must stay too.
            if (std::fabs(b) >= eps) afterArc = 1;
        } else if (std::fabs(b) >= eps) {
            keep = true;  // an arc starts here
            afterArc = 1;
        } else if (afterArc) {
            keep = true;  // an arc ends here
            afterArc = 0;
        } else {
            ZUB_CStrLine3D segment(before, after);
            keep = !segment.PointLocated(p) || (duplicate && p == remembered);
        }
        if (!keep) {
            // Of two equal consecutive vertices on a straight run the second is kept.
            if (!duplicate && after == p) {
                duplicate = 1;
                remembered = p;
            }
            continue;
        }
        duplicate = 0;
        if (!work.WritePoint(p, static_cast<unsigned>(k))) {
            C3D_Assert(0, kSource, __LINE__);
            return -1;
        }
        newBulges[static_cast<std::size_t>(k)] = b;
        newFlags[static_cast<std::size_t>(k)] = flags[static_cast<std::size_t>(i)];
        ++k;
    }
    for (int i = 0; i < k; ++i) {
        const auto u = static_cast<std::size_t>(i);
        flags[u] = newFlags[u];
        scratch[u] = newBulges[u];
        bulges[u] = newBulges[u];
    }
    std::fill(bulges.begin() + std::min<std::size_t>(static_cast<std::size_t>(k), bulges.size()), bulges.end(), 0.0);
    projected = work;
    return k;
}

int ZUB_CPoly3D::CompressMergeArcs(int m, int closed, int anti, ZUB_CArray3D& work, std::vector<int>& newFlags) {
    if (m < 1) return 1;
    const double eps = ZUB_CPoint3D().GetEps();
    const auto bulgeAt = [this](int i) { return bulges[static_cast<std::size_t>(i)]; };

    // Start where a straight segment ends, so that no run of arcs wraps round the start.
    int start = 0;
    if (closed) {
        for (int v = 0; v < m; ++v) {
            if (std::fabs(bulgeAt(v == 0 ? m - 1 : v - 1)) < eps) {
                start = v;
                break;
            }
        }
    }
    work.SetArrayNull();
    work.SetArraySize(static_cast<unsigned>(m));
    int k = 0;
    int run = 0;
    double angleSum = 0.0;
    int runIndex = 0;
    ZUB_CArc runArc;
    for (int step = 0; step < m; ++step) {
        const int i = closed ? (start + step) % m : step;
        const int j = i + 1 < m ? i + 1 : 0;
        const double b = bulgeAt(i);
        ZUB_CPoint3D p;
        if (!projected.ReadPoint(p, static_cast<unsigned>(i))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        const bool lastOfOpen = !closed && i == m - 1;  // has no segment
        if (!lastOfOpen && std::fabs(b) > eps) {
            ZUB_CPoint3D q;
            if (!projected.ReadPoint(q, static_cast<unsigned>(j))) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            if (run == 0) {
                if (!SegmentArc(runArc, p, q, b, anti)) {
                    C3D_Assert(0, kSource, __LINE__);
                    return 0;
                }
                run = 1;
                angleSum = BulgeToAngle(b);
                runIndex = k;
            } else {
                ZUB_CArc arc;
                if (!SegmentArc(arc, p, q, b, anti)) {
                    C3D_Assert(0, kSource, __LINE__);
                    return 0;
                }
                const double merged = angleSum + BulgeToAngle(b);
                if (arc.GetPoint() == runArc.GetPoint() && std::fabs(merged) < kFullTurn - kFullTurnMargin) {
                    angleSum = merged;
                    scratch[static_cast<std::size_t>(runIndex)] = std::tan(angleSum / 4.0);
                    ++run;
                    continue;  // merged into the run
                }
                run = 0;  // the next arc segment starts a new run
                angleSum = 0.0;
            }
        } else {
            run = 0;
            angleSum = 0.0;
        }
        if (!work.WritePoint(p, static_cast<unsigned>(k))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        scratch[static_cast<std::size_t>(k)] = b;
        newFlags[static_cast<std::size_t>(k)] = flags[static_cast<std::size_t>(i)];
        ++k;
    }
    if (k == m) return 1;  // nothing merged
    projected = work;
    for (int i = 0; i < k; ++i) {
        const auto u = static_cast<std::size_t>(i);
        flags[u] = newFlags[u];
        bulges[u] = scratch[u];
    }
    std::fill(bulges.begin() + std::min<std::size_t>(static_cast<std::size_t>(k), bulges.size()), bulges.end(), 0.0);
    return 1;
}

int ZUB_CPoly3D::AllBulgesToLine(int segments) {
    if (!transformActive) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (!IsBulge()) return 1;
    if (!projectionValid && !RefreshProjection()) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    std::vector<int> markers(kFlattenRoom, 0);
    const int anti = IsAntiClockWise();
    ZUB_CArray3D work(kFlattenRoom, kZero);
    const int n = GetCount();
    const int closed = (polyFlags & kPolyClosed) != 0 ? 1 : 0;
    int k = 0;
    int previousArc = 0;
    int firstArc = 0;
    int lastArc = 0;
    for (int i = 0; i < n; ++i, ++k) {
        if (k >= kFlattenRoom) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        ZUB_CPoint3D p;
        if (!projected.ReadPoint(p, static_cast<unsigned>(i)) || !work.WritePoint(p, static_cast<unsigned>(k))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        double b = GetBulge(static_cast<unsigned>(i));
        // The last vertex of an open outline starts no segment: its bulge is not flattened.
        if (!closed && i == n - 1) b = 0.0;
        if (std::fabs(b) < kZero) {
            previousArc = 0;
            continue;
        }
        ZUB_CPoint3D q;
        if (!projected.ReadPoint(q, static_cast<unsigned>(i + 1 < n ? i + 1 : 0))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        if (q == p) continue;  // a segment without length has no arc
        if (i == 0) firstArc = 1;
        if (i == n - 1) lastArc = 1;
        if (!anti) {
            b = -b;
            Swap(p, q);
        }
        const int firstMark = previousArc ? k : k + 1;  // the vertex two arcs share is marked too
        ZUB_CArc arc(p, q, b);
        ZUB_CPoly3D chords;
        if (!arc.ChangeArcToPolyline(chords, b > 0.0 ? 1 : 0, std::fabs(BulgeToAngle(b)), segments)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        // The points strictly between the arc's ends, in the outline's direction.
        const int inner = chords.GetCount() - 2;
        for (int t = 0; t < inner; ++t) {
            const int from = anti ? 1 + t : inner - t;
            if (k + 1 >= kFlattenRoom) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            ZUB_CPoint3D c;
            if (!chords.ReadPoint(c, static_cast<unsigned>(from)) || !work.WritePoint(c, static_cast<unsigned>(k + 1))) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            ++k;
        }
        for (int mark = firstMark; mark <= k; ++mark) markers[static_cast<std::size_t>(mark)] = 1;
        previousArc = 1;
        arcsFlattened = 1;
    }
    projected = work;
    if (!ProjectionToPoints()) {
        projectionValid = 0;  // `projected` no longer matches the vertices
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (firstArc && lastArc) markers[0] = 1;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) flags[static_cast<std::size_t>(i)] = markers[static_cast<std::size_t>(i)];
    std::fill(bulges.begin(), bulges.end(), 0.0);
    orientation = 2;
    return 1;
}
