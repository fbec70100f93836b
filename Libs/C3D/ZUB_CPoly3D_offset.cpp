// The parallel outline of a closed ZUB_CPoly3D: every edge moved sideways in the working
// projection, consecutive moved edges intersected.
#include <vector>

#include "ZUB_CCircle.h"
#include "ZUB_CPoly3D.h"
#include "ZUB_CStrLine3D.h"
#include "detail/C3DConstants.h"

using namespace c3d::detail;

namespace {

const wchar_t* const kSource = L"CPOLY3D";

// -1, 0 or 1: the sense of the turn at the centre from a to b.
int turnSign(const ZUB_CPoint3D& centre, const ZUB_CPoint3D& a, const ZUB_CPoint3D& b) {
    const double angle = AngleForThreePoints(centre, a, b);
    return angle > 0.0 ? 1 : (angle < 0.0 ? -1 : 0);
}

}  // namespace

int ZUB_CPoly3D::OffSet(ZUB_CPoly3D& result, double d) {
    const int n = GetCount();
    if (n < 2) return 0;
    if (polyFlags != kPolyClosed || !transformActive) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }

    // Work on a counter-clockwise copy: its edges then move outward for a positive distance.
    ZUB_CPoly3D copy;
    copy = *this;
    bool clockwise = false;
    if (!copy.IsAntiClockWise()) {
        if (!copy.DirectionChange()) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        clockwise = true;
    }
    std::vector<ZUB_CPoint3D> corners(static_cast<std::size_t>(n));
    double cx = 0.0, cy = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!copy.Read2DPoint(corners[static_cast<std::size_t>(i)], static_cast<unsigned>(i))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        cx += corners[static_cast<std::size_t>(i)].GetX();
        cy += corners[static_cast<std::size_t>(i)].GetY();
    }
    const ZUB_CPoint3D centre(cx / n, cy / n, 0.0, kZero);

    // Offset edge i runs from vertex i to vertex i + 1 (vertex 0 after the last), moved by d to
    // the right of its direction: direction x (0, 0, 1).
    std::vector<ZUB_CStrLine3D> moved(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ZUB_CStrLine3D edge;
        edge.SetLine(corners[static_cast<std::size_t>(i)], corners[static_cast<std::size_t>((i + 1) % n)]);
        ZUB_CStrLine3D line = edge.OffSetMain(d, edge.axis);
        if (!line.point1Set || !line.point2Set) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        moved[static_cast<std::size_t>(i)].SetLine(line.GetPoint1(), line.GetPoint2());
    }

    result.SetSize(static_cast<unsigned>(n));  // a sized result keeps its size
    result.CopyProjection(copy);
    ZUB_CArray3D written(static_cast<unsigned>(n), kZero);
    std::vector<int> writtenFlags;
    int m = 0;
    int previous = n - 1;
    for (int i = 0; i < n; ++i) {
        ZUB_CStrLine3D& prev = moved[static_cast<std::size_t>(previous)];
        ZUB_CStrLine3D& current = moved[static_cast<std::size_t>(i)];
        ZUB_CPoint3D x;
        int onCurrent = 0;
        // Parallel consecutive edges (a vertex inside a straight edge) have no corner.
        if (!IntersectionPoint(prev, current, x, &onCurrent)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        // The corner must lie beyond the start of the previous edge; else that edge has vanished
        // at this distance, and the outline cannot be offset (a zero angle counts as vanished).
        const int s1 = turnSign(centre, prev.GetPoint1(), prev.GetPoint2());
        const int s2 = turnSign(centre, prev.GetPoint1(), x);
        if (s1 == 0 || s1 != s2) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        // A corner beyond the end of the current edge makes that edge vanish: it is skipped and
        // the previous edge stays.
        const int t1 = turnSign(centre, current.GetPoint1(), current.GetPoint2());
        const int t2 = turnSign(centre, x, current.GetPoint2());
        if (t1 == 0 || t1 != t2) continue;
        if (!written.WritePoint(x, static_cast<unsigned>(m))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        writtenFlags.push_back(flags[static_cast<std::size_t>(i)]);
        ++m;
        previous = i;
    }

    result.projected = written;
    if (m == 0 || !result.ProjectionToPoints()) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    for (int k = 0; k < m; ++k) result.flags[static_cast<std::size_t>(k)] = writtenFlags[static_cast<std::size_t>(k)];
    if (clockwise && !result.DirectionChange()) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    return 1;
}
