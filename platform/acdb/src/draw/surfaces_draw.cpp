// How faces, solids, meshes and points draw themselves: 3D faces and 2D solids as polygons
// (a face with hidden edges draws its visible edges as polylines instead), polyface meshes as
// one shell, points as a polyline of one point twice.
#include <vector>

#include "AcDbFace.h"
#include "AcDbPoint.h"
#include "AcDbPolyFaceMesh.h"
#include "AcDbSequenceEnd.h"
#include "AcDbSolid.h"
#include "AcDbVertex.h"
#include "AcGiWorldDraw.h"

// The first pass fetches the corners and learns whether any edge is hidden; the second, run only
// then, draws the visible edges one by one. A face with all four edges hidden draws nothing.
Adesk::Boolean AcDbFace::subWorldDraw(AcGiWorldDraw* mode) {
    AcGePoint3d pts[4];
    bool allVisible = true;
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
        getVertexAt(i, pts[i]);
        Adesk::Boolean visible = Adesk::kTrue;
        isEdgeVisibleAt(i, visible);
        allVisible = allVisible && visible;
    }
    if (allVisible) {
        mode->geometry().polygon(4, pts);
        return Adesk::kTrue;
    }
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
        Adesk::Boolean visible = Adesk::kTrue;
        isEdgeVisibleAt(i, visible);
        if (!visible) continue;
        // Edge i runs from corner i to the next one, and the remainder closes the ring: edge 3
        // runs from corner 3 to corner 0.
        const AcGePoint3d edge[2] = {pts[i], pts[(i + 1) % 4]};
        mode->subEntityTraits().setSelectionMarker(i + 1);
        mode->geometry().polyline(2, edge);
    }
    // The edges carry the markers 1 to 4; without this the last one drawn would leave its marker
    // on whatever follows.
    mode->subEntityTraits().setSelectionMarker(0);
    return Adesk::kTrue;
}

Adesk::Boolean AcDbSolid::subWorldDraw(AcGiWorldDraw* mode) {
    // The corners go round as 0, 1, 3, 2 (the host's order of a solid's points).
    AcGePoint3d p[4];
    for (Adesk::UInt16 i = 0; i < 4; ++i) getPointAt(i, p[i]);
    // Corners stored as (0,0), (1,0), (0,1), (1,1) give the outline (0,0), (1,0), (1,1), (0,1); in
    // stored order two sides would cross.
    const AcGePoint3d outline[4] = {p[0], p[1], p[3], p[2]};
    mode->subEntityTraits().setFillType(kAcGiFillAlways);
    mode->geometry().polygon(4, outline);
    mode->subEntityTraits().setFillType(kAcGiFillNever);
    return Adesk::kTrue;
}

Adesk::Boolean AcDbPolyFaceMesh::subWorldDraw(AcGiWorldDraw* mode) {
    AcDbObjectIdArray parts;
    AcDbObjectId seqend;
    if (acdbGetComplexEntityParts(this, parts, seqend) != Acad::eOk) return Adesk::kTrue;
    std::vector<AcGePoint3d> vertices;
    std::vector<Adesk::Int32> faces;
    for (int i = 0; i < parts.length(); ++i) {
        if (parts[i].isErased()) continue;
        AcDbEntity* part = nullptr;
        if (acdbOpenAcDbEntity(part, parts[i], AcDb::kForRead) != Acad::eOk) continue;
        if (const auto* v = AcDbPolyFaceMeshVertex::cast(part)) {
            vertices.push_back(v->position());
        } else if (const auto* f = AcDbFaceRecord::cast(part)) {
            std::vector<Adesk::Int32> corners;
            for (Adesk::UInt16 k = 0; k < 4; ++k) {
                Adesk::Int16 index = 0;
                // Face records number the vertices from 1, with a negative sign for a hidden edge
                // and 0 for an unused corner: -3 becomes index 2. The sign is dropped here, so the
                // shell is not told of hidden edges.
                if (f->getVertexAt(k, index) == Acad::eOk && index != 0) corners.push_back((index < 0 ? -index : index) - 1);
            }
            if (corners.size() >= 3) {
                // The shell's face list puts a corner count before each face's indices: corners 1,
                // 2, 3, 4 become 4, 0, 1, 2, 3. The size passed to shell() is therefore the length
                // of this list, not the number of faces.
                faces.push_back(static_cast<Adesk::Int32>(corners.size()));
                faces.insert(faces.end(), corners.begin(), corners.end());
            }
        }
        part->close();
    }
    if (!vertices.empty() && !faces.empty())
        mode->geometry().shell(static_cast<Adesk::UInt32>(vertices.size()), vertices.data(),
                               static_cast<Adesk::UInt32>(faces.size()), faces.data());
    return Adesk::kTrue;
}

Adesk::Boolean AcDbPoint::subWorldDraw(AcGiWorldDraw* mode) {
    const AcGePoint3d pts[2] = {position(), position()};
    mode->geometry().polyline(2, pts);
    return Adesk::kTrue;
}
