// Writing a 3D object back to the drawing, erasing its source, hiding edges at points.
#include "ZUB_C3DObjects.h"

#include <cstdlib>

#include "ZUB_CStrLine3D.h"
#include "ZubDxfCreate.h"
#include "ZubEntityCreate.h"
#include "acedads.h"
#include "acedss.h"
#include "detail/C3DObjConstants.h"
#include "detail/ZubCheck.h"

using namespace c3dobj::detail;

namespace {

constexpr const wchar_t* kSource = L"C3DO_EXT";
constexpr int kByLayer = -1;

}  // namespace

// Writes the faces as one mesh when asMesh is 1 and as separate 3D faces for other values. The new
// entities then become the object's source, so a later DeleteSourceEntity erases them and not the
// ones read before. To remove the old source, erase it before calling this.
int ZUB_C3DObjects::WriteObject(int asMesh) {
    if (!ZUB_CHECK_AS(kSource, selected)) return 0;
    if (!ZUB_CHECK_AS(kSource, writeLock == 0)) return 0;
    // Both steps work on the faces that are about to be written, so they come before faceCount and
    // the records are used.
    if (!ZUB_CHECK_AS(kSource, CompressMeshVertices() && HideCoplanarEdges())) return 0;
    if (asMesh == 1) {
        if (!ZUB_CHECK_AS(kSource, RxPMeshCreate(layerName.c_str(), kByLayer, faceCount, faceRecords.data(), *this,
                                                 0, 0)))
            return 0;
        if (!ZUB_CHECK_AS(kSource, acdbEntLast(entityName) == RTNORM)) return 0;
        sourceKind = kKindPolyline;
        return 1;
    }
    if (!FreeFaceSelection()) return 0;  // reported there
    // With two null names acedSSAdd creates an empty set. It is marked as owned at once, so that
    // it can be released even if a later step fails.
    if (!ZUB_CHECK_AS(kSource, acedSSAdd(nullptr, nullptr, faceSelection) == RTNORM)) return 0;
    selectionOwned = 1;
    selectionLength = 0;
    if (!ZUB_CHECK_AS(kSource, faceCount > 0)) return 0;
    for (int f = 0; f < faceCount; ++f) {
        const C3D_FaceRecord& face = faceRecords[static_cast<std::size_t>(f)];
        const int corners = face.count == 3 ? 3 : 4;
        ZUB_CPoint3D p[4];
        int hidden[4] = {0, 0, 0, 0};
        for (int c = 0; c < corners; ++c) {
            if (!ZUB_CHECK_AS(kSource, ReadFaceVertex(face, c, p[c]))) return 0;
            // The sign of a corner number belongs to the edge that starts there: -5 hides the edge
            // from this corner to the next, 5 shows it.
            hidden[c] = face.vertex[c] < 1 ? 1 : 0;
        }
        int made = 0;
        if (corners == 3) {
            // The four-corner creator refuses a repeated corner: a triangle goes by its three.
            ads_point a, b, c;
            p[0].GetAdsPoint(a);
            p[1].GetAdsPoint(b);
            p[2].GetAdsPoint(c);
            made = dxf_face(layerName.c_str(), 3, a, b, c, c, hidden[0], hidden[1], hidden[2], 0, kByLayer) == RTNORM;
        } else {
            made = dxf_face_points(layerName.c_str(), kByLayer, p[0], p[1], p[2], p[3], hidden[0], hidden[1],
                                   hidden[2], hidden[3]);
        }
        // The creators do not hand back a name, so the new face is fetched as the last entity in
        // the drawing; nothing else may be created in between.
        ads_name last;
        if (!ZUB_CHECK_AS(kSource, made && acdbEntLast(last) == RTNORM &&
                                       acedSSAdd(last, faceSelection, faceSelection) == RTNORM))
            return 0;
        // Kept in step with the set, because DeleteSourceEntity uses it as the upper bound for its
        // index.
        ++selectionLength;
    }
    sourceKind = kKind3DFace;
    return 1;
}

// Erases the mesh by its name or the 3D faces one by one from the set. With nothing selected, or a
// source of another kind, there is nothing to erase and the result is 1.
int ZUB_C3DObjects::DeleteSourceEntity() {
    if (!selected) return 1;
    if (!ZUB_CHECK_AS(kSource, writeLock == 0)) return 0;
    if (sourceKind == kKindPolyline) return acdbEntDel(entityName) == RTNORM ? 1 : 0;
    if (sourceKind != kKind3DFace) return 1;
    // Faces are erased only through a set this object owns; otherwise the result starts at 0 and
    // the loop does not run. The first failure also ends the loop.
    int result = selectionOwned;
    for (int i = 0; i < selectionLength && result == 1; ++i) {
        ads_name face;
        if (!ZUB_CHECK_AS(kSource, acedSSName(faceSelection, i, face) == RTNORM &&
                                       acedSSMemb(face, faceSelection) == RTNORM)) {
            result = 0;
            break;
        }
        result = acdbEntDel(face) == RTNORM ? 1 : 0;
    }
    // The set is released even after a failed erase.
    if (selectionOwned && !FreeFaceSelection()) result = 0;  // reported there
    return result;
}

int ZUB_C3DObjects::HideEdgesAtPoints(ZUB_CArray3D& points) {
    for (int k = 0; k < points.GetCount(); ++k) {
        ZUB_CPoint3D point(kEdgePointTolerance);
        if (!points.ReadPoint(point, static_cast<unsigned>(k))) continue;
        // The last two edges through the point: one in each of the two faces sharing it.
        int lastFace = -1, lastEdge = -1, beforeFace = -1, beforeEdge = -1;
        for (int f = 0; f < faceCount; ++f) {
            const C3D_FaceRecord& face = faceRecords[static_cast<std::size_t>(f)];
            const int corners = face.count == 3 ? 3 : 4;
            for (int e = 0; e < corners; ++e) {
                if (face.vertex[e] < 0) continue;
                ZUB_CPoint3D a, b;
                if (!ZUB_CHECK_AS(kSource, ReadFaceVertex(face, e, a) && ReadFaceVertex(face, (e + 1) % corners, b)))
                    return 0;
                const ZUB_CStrLine3D edge(a, b);
                // The point must lie inside the edge; one that coincides with an end would also
                // match the other edges meeting there.
                if (edge.PointLocated(point) && point != a && point != b) {
                    beforeFace = lastFace;
                    beforeEdge = lastEdge;
                    lastFace = f;
                    lastEdge = e;
                }
            }
        }
        if (lastFace < 0) continue;
        short& last = faceRecords[static_cast<std::size_t>(lastFace)].vertex[lastEdge];
        // Only the sign changes, so the vertex number survives: 7 becomes -7, and -7 stays -7.
        last = static_cast<short>(-std::abs(last));
        if (beforeFace >= 0 && beforeFace != lastFace && beforeEdge != lastEdge) {
            short& before = faceRecords[static_cast<std::size_t>(beforeFace)].vertex[beforeEdge];
            before = static_cast<short>(-std::abs(before));
        }
    }
    return 1;
}
