// The envelope of a sweep: the two side planes of its bounding box that are normal to y, filled
// between the path of one profile point and the border of the side's rectangle. The work is done
// in x and z; a side is identified by its pass (0 at max.y, 1 at min.y).
#include <cmath>
#include <numbers>

#include "ZUB_CFaces.h"
#include "ZUB_CPlane.h"
#include "ZUB_CPoly3D.h"
#include "ZUB_CStrLine3D.h"
#include "ZUB_CSweep.h"
#include "acedads.h"
#include "acedss.h"
#include "adscodes.h"
#include "detail/C3DConstants.h"

using namespace c3d::detail;

namespace {

const wchar_t* const kSource = L"CSWEEP";
// How near a coordinate must be to the box's extreme to count as on its border.
constexpr double kBorderTol = 1e-5;
// Points of one envelope polygon.
constexpr unsigned kPolygonCapacity = 200;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool near(double a, double b) { return std::fabs(a - b) < kBorderTol; }

double sideY(int pass, const ZUB_CPoint3D& min, const ZUB_CPoint3D& max) { return pass == 0 ? max.GetY() : min.GetY(); }

// On the border of the box's side rectangles, by x and z alone.
bool onBorderXZ(const ZUB_CPoint3D& p, const ZUB_CPoint3D& min, const ZUB_CPoint3D& max) {
    return near(p.GetX(), min.GetX()) || near(p.GetX(), max.GetX()) || near(p.GetZ(), min.GetZ()) ||
           near(p.GetZ(), max.GetZ());
}

// Both ends within the tolerance of the same one of the four border values.
bool alongBorder(const ZUB_CPoint3D& p, const ZUB_CPoint3D& q, const ZUB_CPoint3D& min, const ZUB_CPoint3D& max) {
    return (near(p.GetX(), min.GetX()) && near(q.GetX(), min.GetX())) ||
           (near(p.GetX(), max.GetX()) && near(q.GetX(), max.GetX())) ||
           (near(p.GetZ(), min.GetZ()) && near(q.GetZ(), min.GetZ())) ||
           (near(p.GetZ(), max.GetZ()) && near(q.GetZ(), max.GetZ()));
}

// The angle of p about the centre in the xz plane, in [0, 2pi).
double angleAbout(const ZUB_CPoint3D& p, const ZUB_CPoint3D& centre) {
    double a = std::atan2(p.GetZ() - centre.GetZ(), p.GetX() - centre.GetX());
    if (a < 0.0) a += kTwoPi;
    return a;
}

int mod4(int c) { return ((c % 4) + 4) % 4; }

}  // namespace

int ZUB_CSweep::DrawEnvelopeProfileFaces(const wchar_t* layer, int colour, ZUB_CMakeBlock& /*block*/,
                                         int hideEdges) {
    return DrawEnvelopeProfileFaces(layer, colour, hideEdges);
}

int ZUB_CSweep::DrawEnvelopeProfileFaces(const wchar_t* layer, int colour, int hideEdges) {
    if (!RingsReady(__LINE__)) return 0;
    ZUB_CPoint3D min, max;
    const int count = (ringSweepLineCount - 1) * ringProfileCount;
    for (int i = 0; i < count; ++i) {
        ZUB_CPoint3D p;
        if (!ringPoints.ReadPoint(p, static_cast<unsigned>(i))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        if (i == 0) {
            min = p;
            max = p;
            continue;
        }
        min.Set(std::fmin(min.GetX(), p.GetX()), std::fmin(min.GetY(), p.GetY()), std::fmin(min.GetZ(), p.GetZ()));
        max.Set(std::fmax(max.GetX(), p.GetX()), std::fmax(max.GetY(), p.GetY()), std::fmax(max.GetZ(), p.GetZ()));
    }

    acedSSFree(envelopeSet);
    ads_name sideSet = {0, 0};
    if (acedSSAdd(nullptr, nullptr, envelopeSet) != RTNORM || acedSSAdd(nullptr, nullptr, sideSet) != RTNORM) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    int result = 1;
    // A flat sweep has one side only: both passes would build it.
    const int passes = near(min.GetY(), max.GetY()) ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        const int j = FindEnvelopeProfilePoint(sideY(pass, min, max));
        if (j < 0) {
            C3D_Assert(0, kSource, __LINE__);
            result = 0;
            break;
        }
        // A failed side ends that side only, but the call no longer counts as done.
        if (!DrawEnvelopeSide(pass, j, min, max, layer, colour, sideSet, hideEdges)) result = 0;
        Adesk::Int32 length = 0;
        if (acedSSLength(sideSet, &length) != RTNORM) {
            C3D_Assert(0, kSource, __LINE__);
            result = 0;
            break;
        }
        bool gathered = true;
        for (Adesk::Int32 i = length - 1; i >= 0 && gathered; --i) {
            ads_name entity;
            gathered = acedSSName(sideSet, i, entity) == RTNORM && acedSSAdd(entity, envelopeSet, envelopeSet) == RTNORM;
        }
        if (!gathered) {
            C3D_Assert(0, kSource, __LINE__);
            result = 0;
            break;
        }
        acedSSFree(sideSet);
        acedSSAdd(nullptr, nullptr, sideSet);
    }
    acedSSFree(sideSet);
    return result;
}

int ZUB_CSweep::FindEnvelopeProfilePoint(double y) {
    int best = -1;
    double bestLength = -1.0;
    for (int j = 0; j < ringProfileCount; ++j) {
        ZUB_CPoint3D start;
        if (!ReadRingPoint(j, 0, start)) {
            C3D_Assert(0, kSource, __LINE__);
            return -1;
        }
        if (!near(start.GetY(), y)) continue;
        double length = 0.0;
        ZUB_CPoint3D previous = start;
        for (int r = 1; r < ringSweepLineCount - 1; ++r) {
            ZUB_CPoint3D p;
            if (!ReadRingPoint(j, r, p)) {
                C3D_Assert(0, kSource, __LINE__);
                return -1;
            }
            // The path must keep the side's y, since the envelope works in x and z: the caller
            // reports that it does not.
            if (!near(p.GetY(), y)) return -1;
            length += Distance(previous, p);
            previous = p;
        }
        if (length > bestLength) {
            bestLength = length;
            best = j;
        }
    }
    return best;
}

int ZUB_CSweep::FindBorderRing(int j, int start, int step, int mode, const ZUB_CPoint3D& min,
                               const ZUB_CPoint3D& max) {
    ZUB_CPoint3D previous;
    for (int r = start; r >= 0 && r < ringSweepLineCount - 1; r += step) {
        ZUB_CPoint3D p;
        if (!ReadRingPoint(j, r, p)) {
            C3D_Assert(0, kSource, __LINE__);
            return -1;
        }
        if (mode == 0) {
            if (onBorderXZ(p, min, max)) return r;
        } else if (r != start && !alongBorder(previous, p, min, max)) {
            return r - step;
        }
        previous = p;
    }
    return -1;
}

int ZUB_CSweep::IsPointOnEnvelopeBorder(const ZUB_CPoint3D& point, const ZUB_CPoint3D& min, const ZUB_CPoint3D& max,
                                        int pass) const {
    return onBorderXZ(point, min, max) && near(point.GetY(), sideY(pass, min, max)) ? 1 : 0;
}

int ZUB_CSweep::GetEnvelopeCutPoint(int j, int ring, int pass, const ZUB_CPoint3D& min, const ZUB_CPoint3D& max,
                                    ZUB_CPoint3D& point) {
    ZUB_CPoint3D a, p0, p1, p2;
    if (!ReadRingPoint(j, ring, a) || !ReadRingPoint(0, ring, p0)) {
        C3D_Assert(0, kSource, __LINE__);
        return -1;
    }
    if (IsPointOnEnvelopeBorder(p0, min, max, pass)) {
        point = p0;
        return 1;
    }
    if (ringProfileCount < 2) {
        point = a;
        return 1;
    }
    if (!ReadRingPoint(1, ring, p1)) {
        C3D_Assert(0, kSource, __LINE__);
        return -1;
    }
    if (IsPointOnEnvelopeBorder(p1, min, max, pass)) {
        point = p1;
        return 1;
    }
    if (IsPointOnEnvelopeBorder(p1, min, max, 1 - pass)) {
        point = p1;
        point.SetY(sideY(pass, min, max));
        return 1;
    }
    if (ringProfileCount < 3) {
        point = a;
        return 1;
    }
    ZUB_CPlane plane;
    if (!ReadRingPoint(2, ring, p2) || !plane.SetEquation(p0, p1, p2, 1)) {
        C3D_Assert(0, kSource, __LINE__);
        return -1;
    }
    // The ring's plane against the lines of the rectangle's edges: the meeting point nearest to P0.
    const double y = sideY(pass, min, max);
    const ZUB_CPoint3D corners[4] = {ZUB_CPoint3D(min.GetX(), y, min.GetZ(), kZero),
                                     ZUB_CPoint3D(max.GetX(), y, min.GetZ(), kZero),
                                     ZUB_CPoint3D(max.GetX(), y, max.GetZ(), kZero),
                                     ZUB_CPoint3D(min.GetX(), y, max.GetZ(), kZero)};
    int found = 0;
    double nearest = 0.0;
    for (int e = 0; e < 4; ++e) {
        ZUB_CStrLine3D edge;
        edge.SetPoint1(corners[e]);
        edge.SetPoint2(corners[(e + 1) % 4]);
        ZUB_CPoint3D hit;
        if (!plane.InterPointStraigth(edge, hit)) continue;
        const double gap = Distance(hit, p0);
        if (!found || gap < nearest) {
            point = hit;
            nearest = gap;
            found = 1;
        }
    }
    return found;
}

int ZUB_CSweep::DrawEnvelopeSide(int pass, int j, const ZUB_CPoint3D& min, const ZUB_CPoint3D& max,
                                 const wchar_t* layer, int colour, ads_name sideSet, int hideEdges) {
    const double y = sideY(pass, min, max);
    ZUB_CArray3D rectangle(4, kZero);
    rectangle.WritePoint(ZUB_CPoint3D(min.GetX(), y, min.GetZ(), kZero), 0);
    rectangle.WritePoint(ZUB_CPoint3D(max.GetX(), y, min.GetZ(), kZero), 1);
    rectangle.WritePoint(ZUB_CPoint3D(max.GetX(), y, max.GetZ(), kZero), 2);
    rectangle.WritePoint(ZUB_CPoint3D(min.GetX(), y, max.GetZ(), kZero), 3);
    const ZUB_CPoint3D centre((min.GetX() + max.GetX()) / 2.0, y, (min.GetZ() + max.GetZ()) / 2.0, kZero);
    ZUB_CStrLine3D edges[4];
    for (unsigned e = 0; e < 4; ++e) {
        ZUB_CPoint3D from, to;
        rectangle.ReadPoint(from, e);
        rectangle.ReadPoint(to, (e + 1) % 4);
        edges[e].SetLine(from, to);
    }

    ZUB_CPoint3D first;
    if (!ReadRingPoint(j, 0, first)) return 0;
    const int startsOnBorder = IsPointOnEnvelopeBorder(first, min, max, pass);
    const int lastRing = ringSweepLineCount - 2;
    int r = 0, s = 0;
    bool done = false;
    while (!done) {
        ZUB_CPoly3D polygon(kPolygonCapacity);
        int k = 0;
        bool fromCut = false;  // the polygon begins at the cut point of ring 0
        if (!startsOnBorder && r == 0) {
            ZUB_CPoint3D s0, sLast;
            if (!sweepLine.ReadPoint(s0, 0) || !sweepLine.ReadPoint(sLast, static_cast<unsigned>(lastRing))) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            if (s0 == sLast) {
                // A closed path starts at its first touch of the border, if it has one.
                const int touch = FindBorderRing(j, 0, +1, 0, min, max);
                if (touch >= 0) s = r = touch;
                else fromCut = true;
            } else {
                fromCut = true;
            }
        }
        if (fromCut) {
            ZUB_CPoint3D cut;
            if (GetEnvelopeCutPoint(j, 0, pass, min, max, cut) != 1 || !polygon.WritePoint(cut, 0) ||
                !polygon.WritePoint(first, 1)) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            k = 2;
            r = 0;
        } else {
            // Where the path leaves the border; a path along the border to its end ends the side.
            r = FindBorderRing(j, r, +1, 1, min, max);
            if (r < 0) return 1;
            ZUB_CPoint3D leave;
            if (!ReadRingPoint(j, r, leave) || !polygon.WritePoint(leave, 0)) return 0;
            k = 1;
        }

        int t = FindBorderRing(j, r + 1, +1, 0, min, max);
        ZUB_CPoint3D endCut;
        if (t < 0) {
            done = true;
            t = lastRing;
            if (s == 0 && GetEnvelopeCutPoint(j, lastRing, pass, min, max, endCut) != 1) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
        }
        // A polygon holds 200 points: a piece that does not fit ends the side.
        for (int ring = r + 1; ring <= t; ++ring) {
            ZUB_CPoint3D p;
            if (!ReadRingPoint(j, ring, p) || !polygon.WritePoint(p, static_cast<unsigned>(k++))) return 0;
        }
        r = t;
        if (done && s > 0) {
            // Through the seam back to the first touch (ring 0 repeats the last ring's vertex).
            for (int ring = 1; ring <= s; ++ring) {
                ZUB_CPoint3D p;
                if (!ReadRingPoint(j, ring, p) || !polygon.WritePoint(p, static_cast<unsigned>(k++))) return 0;
            }
            t = s;
        }
        if (done && s == 0 && !polygon.WritePoint(endCut, static_cast<unsigned>(k++))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }

        // The sense in which the piece turns about the centre at its end: the rectangle's corners
        // are walked against it.
        ZUB_CPoint3D endPoint, beforeEnd;
        if (!ReadRingPoint(j, t, endPoint) || !ReadRingPoint(j, t - 1, beforeEnd)) return 0;
        const int other = (t + ringSweepLineCount - 4) % lastRing;
        if (beforeEnd == centre && !ReadRingPoint(j, other, beforeEnd)) return 0;
        if (endPoint == centre) {
            endPoint = beforeEnd;
            if (!ReadRingPoint(j, other, beforeEnd)) return 0;
        }
        if (beforeEnd == centre || endPoint == centre) return 0;
        double turn = angleAbout(endPoint, centre) - angleAbout(beforeEnd, centre);
        if (std::fabs(turn) > std::numbers::pi) turn = -turn;
        const int step = turn > 0.0 ? -1 : 1;

        ZUB_CPoint3D pieceEnd, pieceStart;
        polygon.ReadPoint(pieceEnd, static_cast<unsigned>(polygon.GetCount() - 1));
        polygon.ReadPoint(pieceStart, 0);
        int e0 = -1, e1 = -1;
        for (int e = 0; e < 4; ++e) {
            if (e0 < 0 && edges[e].PointRepose(pieceEnd)) e0 = e;
            if (e1 < 0 && edges[e].PointRepose(pieceStart)) e1 = e;
        }
        if (e0 < 0 || e1 < 0) return 0;
        // Corners that do not fit are left out.
        int c = e0;
        do {
            ZUB_CPoint3D corner;
            if (!rectangle.ReadPoint(corner, static_cast<unsigned>(mod4(c + (step > 0 ? 1 : 0))))) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            polygon.AddPoint(corner);
            c += step;
        } while (mod4(c) != e1);

        polygon.SetPolyFlags(kPolyClosed);
        if (!polygon.SetPlaneEquation() || !polygon.TransformStart(nullptr)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        if (!CreateEnvelopeFaceMesh(polygon, layer, colour, hideEdges)) return 0;
        ads_name mesh;
        if (acdbEntLast(mesh) != RTNORM || acedSSAdd(mesh, sideSet, sideSet) != RTNORM) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
    }
    return 1;
}

int ZUB_CSweep::CreateEnvelopeFaceMesh(ZUB_CPoly3D& polygon, const wchar_t* layer, int colour, int hideEdges) {
    // The face set and the mesh creator report their own failures.
    ZUB_CFaces faces(polygon, nullptr);
    if (!faces.Decompose(0)) return 0;
    return faces.CreateMesh(layer, colour, hideEdges);
}
