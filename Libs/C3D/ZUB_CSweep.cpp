/*
 * Turns a profile and a sweep line into a mesh of quads. Points collect in two arrays; the first
 * draw computes the rings by sliding the profile from corner to corner along the sweep line, each
 * ring made from the one before. DrawQuads then joins neighbouring rings into faces and hands the
 * builder to a callable that makes either a drawing entity or a block record. Points have to be
 * added before that first successful computation to take part.
 */
#include "ZUB_CSweep.h"

#include "ZUB_CFours.h"
#include "ZUB_CPlane.h"
#include "ZUB_CStrLine3D.h"
#include "acedss.h"
#include "adscodes.h"
#include "detail/C3DConstants.h"

using namespace c3d::detail;

namespace {

const wchar_t* const kSource = L"CSWEEP";

// The face-record vertex number of a point (0-based index), negative when its edge is hidden.
short vertexNumber(int index, int visible) {
    // Numbers start at 1 because a 0 could not carry the sign: index 7 gives 8 when visible and -8
    // when hidden.
    const auto number = static_cast<short>(index + 1);
    return visible != 0 ? number : static_cast<short>(-number);
}

}  // namespace

ZUB_CSweep::ZUB_CSweep(int sweepLineCapacity, int profileCapacity) {
    if (sweepLineCapacity < 2 || profileCapacity < 2) {
        C3D_Assert(0, kSource, __LINE__);
        return;
    }
    // An array above the point arrays' limit is reported by the array and stays unusable.
    sweepLine.SetArraySize(static_cast<unsigned>(sweepLineCapacity));
    profile.SetArraySize(static_cast<unsigned>(profileCapacity));
    // One ring fewer than sweep-line points: capacities 5 and 4 need 4 * 4 = 16 entries.
    ringPoints.SetArraySize(static_cast<unsigned>(sweepLineCapacity - 1) * static_cast<unsigned>(profileCapacity));
    if (acedSSAdd(nullptr, nullptr, envelopeSet) != RTNORM) {
        C3D_Assert(0, kSource, __LINE__);
        return;
    }
    profileFlags.assign(static_cast<std::size_t>(profileCapacity), 0);
    sweepLineFlags.assign(static_cast<std::size_t>(sweepLineCapacity), 0);
    // Set last, so the destructor frees the selection set only when one was created.
    valid = 1;
}

ZUB_CSweep::~ZUB_CSweep() {
    if (valid) acedSSFree(envelopeSet);
    sweepLinePresent = profilePresent = computed = 0;
}

int ZUB_CSweep::AddPointToSweepLine(ZUB_CPoint3D& point, int visible) {
    if (!valid) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (sweepLineCount > 0) {
        ZUB_CPoint3D lastPoint;
        // The skipped point's visible flag is dropped as well; the stored point keeps its own.
        if (sweepLine.ReadPoint(lastPoint, static_cast<unsigned>(sweepLineCount - 1)) && point == lastPoint) return 1;
    }
    // The write comes first because a full array refuses it, which keeps the flag index below
    // within its vector.
    if (!sweepLine.WritePoint(point, static_cast<unsigned>(sweepLineCount))) return 0;
    sweepLineFlags[static_cast<std::size_t>(sweepLineCount)] = visible;
    ++sweepLineCount;
    sweepLinePresent = 1;
    return 1;
}

int ZUB_CSweep::AddPointToProfile(ZUB_CPoint3D& point, int visible) {
    if (!valid) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (!profile.WritePoint(point, static_cast<unsigned>(profileCount))) return 0;
    profileFlags[static_cast<std::size_t>(profileCount)] = visible;
    ++profileCount;
    profilePresent = 1;
    return 1;
}

int ZUB_CSweep::ReadRingPoint(int j, int r, ZUB_CPoint3D& point) {
    // With 4 profile points, point 1 of ring 2 is at 2 * 4 + 1 = 9. The stored ring count is used
    // so that profile points added later do not shift the index.
    return ringPoints.ReadPoint(point, static_cast<unsigned>(r * ringProfileCount + j));
}

int ZUB_CSweep::CalculateSweep() {
    if (!valid || profileCount == 0 || sweepLineCount < 3) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // Both counts must be stored before the loops, since ReadRingPoint computes its index from
    // ringProfileCount.
    ringSweepLineCount = sweepLineCount;
    ringProfileCount = profileCount;
    for (int j = 0; j < profileCount; ++j) {
        ZUB_CPoint3D p;
        if (!profile.ReadPoint(p, static_cast<unsigned>(j))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        // The ring array may not exist (a capacity above the limit): already reported.
        if (!ringPoints.WritePoint(p, static_cast<unsigned>(j))) return 0;
    }
    for (int k = 0; k + 2 < sweepLineCount; ++k) {
        ZUB_CPoint3D u, v, w;
        if (!sweepLine.ReadPoint(u, static_cast<unsigned>(k)) || !sweepLine.ReadPoint(v, static_cast<unsigned>(k + 1)) ||
            !sweepLine.ReadPoint(w, static_cast<unsigned>(k + 2))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        // Both vectors start at the corner V, a back to the previous point and b on to the next,
        // so their normalized sum bisects the angle.
        ZUB_CPoint3D a = u - v;
        ZUB_CPoint3D b = w - v;
        // A next point equal to V is treated as a straight run, which leads to a perpendicular
        // cut.
        if (b.Zero()) b = -a;
        if (a.Zero()) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        a.Normalize();
        b.Normalize();

        // The cut plane at V: through the corner's bisector and its normal, or, on a straight
        // run or a reversal, perpendicular to the incoming segment.
        ZUB_CPoint3D first, second;
        if (!IsParallelVector(a, b)) {
            first = a + b;
            second = a * b;
        } else {
            // Each of the three is perpendicular to a, and one vanishes when a runs along an axis:
            // a = (0, 0, 1) makes pu zero and leaves pv and pw. The choices below look for two
            // that span the plane.
            const ZUB_CPoint3D pu(-a.GetY(), a.GetX(), 0.0, kZero);
            const ZUB_CPoint3D pv(-a.GetZ(), 0.0, a.GetX(), kZero);
            const ZUB_CPoint3D pw(0.0, -a.GetZ(), a.GetY(), kZero);
            const ZUB_CPoint3D* pair[2] = {&pu, &pv};
            if (pu.Zero()) {
                pair[0] = &pv;
                pair[1] = &pw;
            } else if (pv.Zero()) {
                pair[1] = &pw;
            } else if (!pw.Zero() && IsParallelVector(pu, pv)) {
                // Reached for a = (0, 0.6, 0.8), where pu and pv both lie along x; pv and pw = (0,
                // -0.8, 0.6) are taken instead.
                if (!IsParallelVector(pv, pw)) {
                    pair[0] = &pv;
                    pair[1] = &pw;
                } else {
                    pair[1] = &pw;
                }
            }
            first = *pair[0];
            second = *pair[1];
        }
        ZUB_CPlane cut;
        if (!cut.SetEquation(v + first, v, v + second, 1)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        // Every point of ring k moves along the segment S(k) -> S(k+1) onto the plane.
        for (int j = 0; j < profileCount; ++j) {
            ZUB_CPoint3D q, moved;
            if (!ReadRingPoint(j, k, q)) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            ZUB_CStrLine3D line;
            line.SetPoint1(q);
            // a is the unit vector of the incoming segment, so the point slides parallel to it.
            // Ring k is read to write ring k + 1, which is why the rings must be built in
            // ascending order.
            line.SetPoint2(q + a);
            if (!cut.InterPointStraigth(line, moved) ||
                !ringPoints.WritePoint(moved, static_cast<unsigned>((k + 1) * profileCount + j))) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
        }
    }
    computed = 1;
    return 1;
}

int ZUB_CSweep::RingsReady(int line) {
    if (!valid) {
        C3D_Assert(0, kSource, line);
        return 0;
    }
    // A failed computation leaves the flag 0, so the next draw tries again with the points present
    // by then.
    if (!computed) computed = CalculateSweep();
    return computed;
}

int ZUB_CSweep::DrawQuads(double smoothing, const std::function<int(ZUB_CFours&)>& create) {
    if (!RingsReady(__LINE__)) return 0;
    const int np = ringProfileCount, ns = ringSweepLineCount;
    if (np * (ns - 1) < 0 || (np - 1) * (ns - 2) < 0) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    ZUB_CFours fours;
    if (!fours.SetArray(ringPoints)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // Ring by ring, in profile order; the quad builder reports a refused face itself (the
    // 1000th one among them).
    for (int k = 0; k + 2 < ns; ++k) {
        for (int j = 0; j + 1 < np; ++j) {
            // With np = 4, k = 1, j = 2 this gives ring = 6 and next = 10, and the face numbers 7,
            // 8, 12, 11.
            const int ring = k * np + j, next = (k + 1) * np + j;
            const std::size_t sj = static_cast<std::size_t>(j), sk = static_cast<std::size_t>(k);
            // The sign at a vertex applies to the edge that starts there. The first and third
            // edges run along rings k and k + 1 and take sweep-line flags; the second and fourth
            // run along the sweep and take the flags of profile points j + 1 and j.
            if (!fours.AddNewFace(vertexNumber(ring, sweepLineFlags[sk]), vertexNumber(ring + 1, profileFlags[sj + 1]),
                                  vertexNumber(next + 1, sweepLineFlags[sk + 1]), vertexNumber(next, profileFlags[sj])))
                return 0;
        }
    }
    if (!fours.HideSmoothEdges(smoothing)) return 0;
    return create(fours);
}

int ZUB_CSweep::DrawProfileFaces(const wchar_t* layer, int colour, double smoothing) {
    return DrawQuads(smoothing, [&](ZUB_CFours& fours) { return fours.CreateMesh(layer, colour, 0); });
}

int ZUB_CSweep::DrawProfileFaces(const wchar_t* layer, int colour, ZUB_CMakeBlock& block, double smoothing) {
    return DrawQuads(smoothing, [&](ZUB_CFours& fours) { return fours.CreateMesh(layer, block, colour, 0); });
}

int ZUB_CSweep::GetEnvelopeSelectionSet(ads_name set) {
    if (!valid) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // Only the name is copied; the set is freed with the sweep, so the caller must neither free it
    // nor use it afterwards.
    set[0] = envelopeSet[0];
    set[1] = envelopeSet[1];
    return 1;
}
