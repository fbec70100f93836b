/*
 * Collects triangles and quadrilaterals as point numbers over its own copy of the caller's points,
 * and marks which of their edges are hidden. SetArray has to succeed first, because it sizes the
 * table that AddNewFace fills. HideSmoothEdges then compares faces in pairs through those points
 * and stores its result as minus signs in the same table, so it affects just the faces added
 * before the call.
 */
#include "ZUB_CFours.h"

#include <cstdlib>
#include <new>

#include "ZUB_MeshCleanup.h"

#include "detail/C3DFaceRecords.h"

using namespace c3d::detail;

namespace {

const wchar_t* const kSource = L"CFOURS";

}  // namespace

ZUB_CFours::ZUB_CFours() = default;

ZUB_CFours::~ZUB_CFours() {
    faces.clear();
    faceCount = 0;
}

int ZUB_CFours::SetArray(ZUB_CArray3D& source) {
    if (arraySet) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (source.GetCount() <= 0) return 0;
    points = source;
    try {
        faces.assign(kMaxFaceRecords, C3D_FaceRecord{0, {0, 0, 0, 0}});
    } catch (const std::bad_alloc&) {
        faces.clear();
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    arraySet = 1;
    faceCount = 0;
    return 1;
}

int ZUB_CFours::AddNewFace(short a, short b, short c, short d) {
    // A collapsed face answers 1 ahead of the checks below, so an answer of 1 does not prove that
    // a record was added.
    if (!IsValidFace(a, b, c, d)) return 1;
    if (a == 0 || b == 0 || c == 0 || !arraySet || faces.empty()) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    const int n = points.GetCount();
    if (std::abs(a) > n || std::abs(b) > n || std::abs(c) > n || std::abs(d) > n) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    const C3D_FaceRecord record{static_cast<short>(d != 0 ? 4 : 3), {a, b, c, d}};
    return AppendFaceRecord(faces, faceCount, kMaxFaceRecords, record, kSource);
}

int ZUB_CFours::HideSmoothEdges(double angle) {
    const auto corners = [](const C3D_FaceRecord& face) { return face.count == 4 ? 4 : 3; };
    for (int f = 0; f < faceCount; ++f) {
        C3D_FaceRecord& faceF = faces[static_cast<std::size_t>(f)];
        const int cornersF = corners(faceF);
        for (int e = 0; e < cornersF; ++e) {
            const short a = faceF.vertex[e];
            if (a < 0) continue;
            const short b = faceF.vertex[(e + 1) % cornersF];
            int g = -1, k = -1;
            bool sameDirection = false;
            for (int h = f + 1; h < faceCount && g < 0; ++h) {
                const C3D_FaceRecord& faceH = faces[static_cast<std::size_t>(h)];
                const int cornersH = corners(faceH);
                for (int pos = 0; pos < cornersH; ++pos) {
                    const int c = std::abs(faceH.vertex[pos]);
                    const int d = std::abs(faceH.vertex[(pos + 1) % cornersH]);
                    // a is positive here, but the other numbers may carry the sign of an edge
                    // hidden earlier, so they are compared by magnitude.
                    if ((a == c && std::abs(b) == d) || (a == d && std::abs(b) == c)) {
                        g = h;
                        k = pos;
                        sameDirection = a == c;
                        break;
                    }
                }
            }
            if (g < 0) continue;
            C3D_FaceRecord& faceG = faces[static_cast<std::size_t>(g)];
            const int cornersG = corners(faceG);
            const short thirdF = faceF.vertex[(e + 2) % cornersF];
            // Both third corners are the ones next to b, whichever way face g runs along the edge.
            // With f = (1, 2, 3, 4) and g = (2, 1, 5, 6), edge 1-2 is found reversed at k = 0, so
            // thirdF is 3 and thirdG is vertex[3] = 6.
            const short thirdG = sameDirection ? faceG.vertex[(k + 2) % cornersG] : faceG.vertex[(k + cornersG - 1) % cornersG];
            int coplanar = 0;
            if (!IsCoplanarAtEdge(points, &coplanar, a, b, thirdF, thirdG, angle)) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            if (coplanar) {
                faceF.vertex[e] = static_cast<short>(-a);
                // The edge may already be hidden in g; std::abs keeps it so, where plain negation
                // would show it again.
                faceG.vertex[k] = static_cast<short>(-std::abs(faceG.vertex[k]));
            }
        }
    }
    return 1;
}

// CreateMesh, which hands the faces to the entity creators, is defined with them (ZubMeshCreate.cpp).
