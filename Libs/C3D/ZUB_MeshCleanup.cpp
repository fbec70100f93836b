// Clean-up of face records before they are written as a polyface mesh, for the face set's table
// and for a polyline's own face records (one algorithm for both), and the plane functions.
//
// Compressing drops the points that no face uses and renumbers the faces (signs, and so edge
// visibility, are kept; numbers outside 1 .. N stay as they are). Hiding edges makes every edge
// that two coplanar neighbouring faces share invisible in both, so that a flat region shows only
// its outline.
#include "ZUB_MeshCleanup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "ZUB_CFaces.h"
#include "ZUB_CPoly3D.h"
#include "ZUB_CStrLine3D.h"

namespace {

const wchar_t* const kFacesSource = L"CFACESEX";
const wchar_t* const kPolySource = L"CPOLYEXT";

int cornerCount(const C3D_FaceRecord& face) { return face.count == 4 ? 4 : 3; }

// Reads point |number| - 1.
int readNumbered(ZUB_CArray3D& points, short number, ZUB_CPoint3D& out) {
    const int index = std::abs(number) - 1;
    if (index < 0) return 0;
    return points.ReadPoint(out, static_cast<unsigned>(index));
}

// The 0-based indices of the points some face uses, in their order. Sets allUsed when every
// point of the N is used.
std::vector<int> usedPoints(const C3D_FaceRecord* faces, int count, int n, bool& allUsed) {
    std::vector<char> used(static_cast<std::size_t>(std::max(n, 0)), 0);
    for (int f = 0; f < count; ++f)
        for (short v : faces[f].vertex) {
            const int index = std::abs(v) - 1;
            if (index >= 0 && index < n) used[static_cast<std::size_t>(index)] = 1;
        }
    std::vector<int> kept;
    for (int p = 0; p < n; ++p)
        if (used[static_cast<std::size_t>(p)]) kept.push_back(p);
    allUsed = static_cast<int>(kept.size()) == n;
    return kept;
}

// Reads the kept points before anything changes: 1, or 0 when one cannot be read.
int readKept(ZUB_CArray3D& points, const std::vector<int>& kept, std::vector<ZUB_CPoint3D>& out) {
    out.assign(kept.size(), ZUB_CPoint3D());
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (!points.ReadPoint(out[i], static_cast<unsigned>(kept[i]))) return 0;
    return 1;
}

// Gives each face vertex the new number of its point (1, 2, ... over the kept points).
void renumberFaces(C3D_FaceRecord* faces, int count, int n, const std::vector<int>& kept) {
    std::vector<int> newNumber(static_cast<std::size_t>(std::max(n, 0)), 0);
    for (std::size_t i = 0; i < kept.size(); ++i) newNumber[static_cast<std::size_t>(kept[i])] = static_cast<int>(i) + 1;
    for (int f = 0; f < count; ++f)
        for (short& v : faces[f].vertex) {
            const int old = std::abs(v);
            if (old < 1 || old > n) continue;
            const int m = newNumber[static_cast<std::size_t>(old - 1)];
            if (m != 0 && m != old) v = static_cast<short>(v < 0 ? -m : m);
        }
}

// Replaces the points by the kept ones: 1, or 0 when one cannot be written.
int writeKept(ZUB_CArray3D& points, const std::vector<ZUB_CPoint3D>& kept) {
    points.SetArrayNull();
    if (kept.empty()) return 1;
    points.SetArraySize(static_cast<unsigned>(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (!points.WritePoint(kept[i], static_cast<unsigned>(i))) return 0;
    return 1;
}

// The third corner of a face at its edge starting at position e: the corner two on; when that
// one lies on the edge's line (a quadrilateral with a straight corner), the one before e.
// 1, or 0 when a triangle's third corner lies on the line or a point cannot be read.
int thirdCorner(ZUB_CArray3D& points, const C3D_FaceRecord& face, int e, const ZUB_CStrLine3D& edgeLine,
                short& third) {
    const int corners = cornerCount(face);
    third = face.vertex[(e + 2) % corners];
    ZUB_CPoint3D p;
    if (!readNumbered(points, third, p)) return 0;
    if (!edgeLine.PointRepose(p)) return 1;
    if (corners != 4) return 0;
    third = face.vertex[(e + corners - 1) % corners];
    return 1;
}

int hideCoplanarEdges(C3D_FaceRecord* faces, int count, ZUB_CArray3D& points, const wchar_t* source) {
    for (int f = 0; f < count; ++f) {
        const int cornersF = cornerCount(faces[f]);
        for (int e = 0; e < cornersF; ++e) {
            const short a = faces[f].vertex[e];
            const short b = faces[f].vertex[(e + 1) % cornersF];
            int g = -1;
            int k = -1;
            for (int h = f + 1; h < count && g < 0; ++h) {
                const int cornersH = cornerCount(faces[h]);
                for (int pos = 0; pos < cornersH; ++pos) {
                    const short c = faces[h].vertex[pos];
                    const short d = faces[h].vertex[(pos + 1) % cornersH];
                    if ((std::abs(a) == std::abs(c) && std::abs(b) == std::abs(d)) ||
                        (std::abs(a) == std::abs(d) && std::abs(b) == std::abs(c))) {
                        g = h;
                        k = pos;
                        break;
                    }
                }
            }
            if (g < 0) continue;
            ZUB_CPoint3D pa, pb;
            if (!readNumbered(points, a, pa) || !readNumbered(points, b, pb)) {
                C3D_Assert(0, source, __LINE__);
                return 0;
            }
            const ZUB_CStrLine3D edgeLine(pa, pb);
            short thirdF = 0, thirdG = 0;
            if (!thirdCorner(points, faces[f], e, edgeLine, thirdF) ||
                !thirdCorner(points, faces[g], k, edgeLine, thirdG)) {
                C3D_Assert(0, source, __LINE__);
                return 0;
            }
            int coplanar = 0;
            if (!IsCoplanarAtEdge(points, &coplanar, a, b, thirdF, thirdG, kCoplanarTolerance)) {
                C3D_Assert(0, source, __LINE__);
                return 0;
            }
            if (coplanar) {
                faces[f].vertex[e] = static_cast<short>(-std::abs(a));
                faces[g].vertex[k] = static_cast<short>(-std::abs(faces[g].vertex[k]));
            }
        }
    }
    return 1;
}

}  // namespace

// ---- Coplanarity and planes ---------------------------------------------------------------------

int IsCoplanarAtEdge(ZUB_CArray3D& points, int* coplanar, short a, short b, short c, short d, double tolerance) {
    if (coplanar == nullptr) {
        C3D_Assert(0, kFacesSource, __LINE__);
        return 0;
    }
    *coplanar = 0;
    ZUB_CPoint3D pa, pb, pc, pd;
    if (!readNumbered(points, a, pa) || !readNumbered(points, b, pb) || !readNumbered(points, c, pc) ||
        !readNumbered(points, d, pd)) {
        C3D_Assert(0, kFacesSource, __LINE__);
        return 0;
    }
    const ZUB_CPoint3D u = pa - pb;
    const ZUB_CPoint3D v = pc - pb;
    const ZUB_CPoint3D w = pd - pb;
    if (u.Zero() || v.Zero() || w.Zero()) return 1;
    ZUB_CPoint3D m = u * v;
    ZUB_CPoint3D k = w * u;
    m.Normalize();
    k.Normalize();
    if (m == k || m == -k) {
        *coplanar = 1;
        return 1;
    }
    // The dot product of unit vectors may stray past 1 by rounding.
    const double cosine = std::clamp(m.DotProduct(k), -1.0, 1.0);
    double alpha = std::fabs(std::acos(cosine));
    if (alpha >= std::numbers::pi / 2.0) alpha = std::numbers::pi - alpha;
    *coplanar = alpha < tolerance ? 1 : 0;
    return 1;
}

int PlaneFromThreePoints(const ZUB_CPoint3D& p0, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, ZUB_CPlane& plane) {
    return plane.SetEquation(p0, p1, p2, 1);
}

int PlaneFromFourPoints(const ZUB_CPoint3D& p0, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, const ZUB_CPoint3D& p3,
                        ZUB_CPlane& plane) {
    if (ZUB_CStrLine3D(p0, p1).PointRepose(p2)) return plane.SetEquation(p0, p1, p3, 1);
    return plane.SetEquation(p0, p1, p2, 1);
}

// ---- The face set's table -----------------------------------------------------------------------

int ZUB_CFaces::ComressPolyfacemesh() {
    if (facesInUse == 0) return 1;
    if (!outlineSet || !polygonSet || static_cast<int>(faces.size()) < facesInUse) {
        C3D_Assert(0, kFacesSource, __LINE__);
        return 0;
    }
    return CompressToUsedPoints(faces.data(), facesInUse, kFacesSource);
}

int ZUB_CFaces::MakeInvisiblePMesh() {
    if (facesInUse == 0) return 1;
    if (!outlineSet || !polygonSet || static_cast<int>(faces.size()) < facesInUse) {
        C3D_Assert(0, kFacesSource, __LINE__);
        return 0;
    }
    return hideCoplanarEdges(faces.data(), facesInUse, *this, kFacesSource);
}

// ---- A polyline's own face records --------------------------------------------------------------

int ZUB_CPoly3D::CompressMeshVertices() {
    if (!hasFaces) return 1;
    if (faceCount < 0 || static_cast<int>(faceRecords.size()) < faceCount) {
        C3D_Assert(0, kPolySource, __LINE__);
        return 0;
    }
    return CompressToUsedPoints(faceRecords.data(), faceCount, kPolySource);
}

int ZUB_CPoly3D::CompressToUsedPoints(C3D_FaceRecord* records, int count, const wchar_t* source) {
    const int n = GetCount();
    bool allUsed = false;
    const std::vector<int> kept = usedPoints(records, count, n, allUsed);
    if (allUsed) return 1;
    std::vector<ZUB_CPoint3D> keptPoints;
    if (!readKept(*this, kept, keptPoints)) {
        C3D_Assert(0, source, __LINE__);
        return 0;
    }
    renumberFaces(records, count, n, kept);
    TransformRemove();
    if (!writeKept(*this, keptPoints)) {
        C3D_Assert(0, source, __LINE__);
        return 0;
    }
    vertexCount = static_cast<int>(kept.size());
    bulges.clear();
    sized = 0;
    arcsFlattened = 0;
    return 1;
}

int ZUB_CPoly3D::HideCoplanarEdges() {
    if (!hasFaces) return 1;
    if (faceCount < 0 || static_cast<int>(faceRecords.size()) < faceCount) {
        C3D_Assert(0, kPolySource, __LINE__);
        return 0;
    }
    return hideCoplanarEdges(faceRecords.data(), faceCount, *this, kPolySource);
}
