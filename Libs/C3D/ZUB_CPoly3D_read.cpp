// Reading a ZUB_CPoly3D from a drawing entity: choosing the entity (picked or by name) and its
// header, then its vertices, bulges and face records.
//
// Lightweight, 2D and 3D polylines are read as plan outlines (z = 0, the elevation kept in the
// header); polyface meshes and 3D faces in full 3D with their face records. The entity is opened
// for read and closed within each call. Failures are reported with the source "CPOLY3D14Ext";
// vertices and bulges stored before a failure stay in the polyline.
#include "ZUB_CPoly3D.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "AcDb2dPolyline.h"
#include "AcDb3dPolyline.h"
#include "AcDbFace.h"
#include "AcDbPolyFaceMesh.h"
#include "AcDbPolyline.h"
#include "PDB_Error.h"
#include "acedentsel.h"
#include "acedprint.h"
#include "adscodes.h"
#include "detail/C3DConstants.h"
#include "detail/C3DMessages.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"

namespace {

constexpr const wchar_t* kSource = L"CPOLY3D14Ext";

// Largest distance from zero at which an elevation still counts as zero for elevationZero; the
// elevation itself is stored unrounded.
constexpr double kElevationZero = 1e-12;
// Room for face records kept in a fresh table, and the extra room beyond a larger count.
constexpr int kFaceTableSize = 1000;
constexpr int kFaceTableSpare = 20;

// Kinds of entity read into a polyline (values of polyFlags).
constexpr int kKindPlanar = 0;

// Prints nothing when the number has no text. The text goes through "%s", so a percent sign in it
// is not taken as a format.
void printMessage(int number) {
    if (const wchar_t* text = c3d::detail::MessageText(number)) acutPrintf(L"\n%s", text);
}

using zub::detail::ScopedObject;

// Walks the vertices of a 2D or 3D polyline in order, opening each for read and handing it to
// `store` with its index; store yields whether the vertex was kept. `count` ends as the number
// kept. 0 at the first vertex that cannot be opened or kept (reported), else 1.
template <class Vertex, class Polyline, class Store>
int readVertexChain(Polyline& polyline, int& count, Store store) {
    std::unique_ptr<AcDbObjectIterator> it(polyline.vertexIterator());
    count = 0;
    for (it->start(); !it->done(); it->step()) {
        Vertex* raw = nullptr;
        // The null test comes first, so a null id is never passed to acdbOpenObject.
        if (!ZUB_CHECK_AS(kSource,
                          !it->objectId().isNull() && acdbOpenObject(raw, it->objectId(), AcDb::kForRead) == Acad::eOk))
            return 0;
        ScopedObject<Vertex> vertex(raw);
        // The index is the number kept so far and grows only after a success, so the stored
        // vertices are numbered 0, 1, 2 without gaps.
        if (!ZUB_CHECK_AS(kSource, store(*vertex, static_cast<unsigned int>(count)))) return 0;
        ++count;
    }
    return 1;
}

}  // namespace

using c3d::detail::kMsgCannotReadEntity;
using c3d::detail::kMsgNoVertexStorage;
using c3d::detail::kMsgNotAccepted;
using c3d::detail::kMsgNothingSelected;
using c3d::detail::kMsgSelectPolyline;
using c3d::detail::kMsgUnknownKind;

// Only selects: it checks the kind and fills the header, and ReadPolyline must follow to fetch the
// vertices. The name is copied first because SelectPolyMy works on entityName.
int ZUB_CPoly3D::ReadPolyFromEntity(ads_name name, unsigned int accepted) {
    CopyAds_Name(entityName, name);
    return SelectPolyMy(accepted, 1);
}

int ZUB_CPoly3D::SelectPolyline(unsigned int accepted) { return SelectPolyMy(accepted, 0); }

// Opens the entity named by entityName, fills the header (flags, counts, elevation, normal) and
// compares its kind with the mask `accepted`. By name there is a single pass. When picking, a
// missed pick, an entity that cannot be opened or an unknown type asks again, while a cancel or a
// known kind outside the mask ends with 0.
int ZUB_CPoly3D::SelectPolyMy(unsigned int accepted, int byName) {
    for (;;) {
        if (!byName) {
            const int status = acedEntSel(c3d::detail::MessageText(kMsgSelectPolyline), entityName, pickPoint);
            // A cancel must be tested before the general status check, which would otherwise
            // prompt again and leave the user no way out.
            if (status == RTCAN) return 0;
            if (status != RTNORM) {
                printMessage(kMsgCannotReadEntity);
                continue;
            }
        }
        polyFlags = kKindPlanar;
        AcDbObjectId id;
        AcDbEntity* raw = nullptr;
        if (acdbGetObjectId(id, entityName) != Acad::eOk || acdbOpenAcDbEntity(raw, id, AcDb::kForRead) != Acad::eOk) {
            if (byName) return 0;
            printMessage(kMsgCannotReadEntity);
            continue;
        }
        ScopedObject<AcDbEntity> entity(raw);
        bool known = true;
        // Header of the flat kinds. A zero normal is not taken over: normal and normalSet then
        // keep their previous values.
        auto planarHeader = [this](double elev, const AcGeVector3d& n) {
            elevation = elev;
            elevationZero = std::fabs(elev) <= kElevationZero ? 1 : 0;
            const ZUB_CPoint3D candidate(n.x, n.y, n.z, normal.GetEps());
            if (!candidate.Zero()) {
                normal = candidate;
                normalSet = 1;
            }
        };
        // Header of the kinds that carry no plane of their own. It lowers normalSet but leaves the
        // vector in normal untouched; the 3D polyline branch clears that itself.
        auto spatialHeader = [this]() {
            elevation = 0.0;
            elevationZero = 1;
            normalSet = 0;
        };
        if (auto* lw = AcDbPolyline::cast(entity.get())) {
            polyFlags = lw->isClosed() ? kPolyClosed : kKindPlanar;
            vertexCount = static_cast<int>(lw->numVerts());
            faceCount = 0;
            planarHeader(lw->elevation(), lw->normal());
        } else if (auto* p2 = AcDb2dPolyline::cast(entity.get())) {
            polyFlags = p2->isClosed() ? kPolyClosed : kKindPlanar;
            // The number of vertices is not taken from the header here; Read2dPolyline sets it
            // after walking the chain. The same holds for 3D polylines.
            vertexCount = 0;
            faceCount = 0;
            planarHeader(p2->elevation(), p2->normal());
        } else if (auto* p3 = AcDb3dPolyline::cast(entity.get())) {
            polyFlags = kPoly3D | (p3->isClosed() ? kPolyClosed : 0);
            vertexCount = 0;
            faceCount = 0;
            spatialHeader();
            normal.Set(0.0, 0.0, 0.0);
        } else if (auto* mesh = AcDbPolyFaceMesh::cast(entity.get())) {
            polyFlags = kPolyMeshOrFace;
            vertexCount = mesh->numVertices();
            faceCount = mesh->numFaces();
            spatialHeader();
        } else if (auto* face = AcDbFace::cast(entity.get())) {
            AcGePoint3d first, last;
            face->getVertexAt(0, first);
            face->getVertexAt(3, last);
            polyFlags = kPolyMeshOrFace;
            vertexCount = first == last ? 3 : 4;
            faceCount = 1;
            spatialHeader();
        } else {
            known = false;
        }
        // The header is complete, so the entity is let go before any message or new prompt;
        // ReadPolyline opens it again by name.
        entity.reset();
        if (!known) {
            if (byName) return 0;
            C3D_Message(kMsgUnknownKind);
            printMessage(kMsgCannotReadEntity);
            continue;
        }
        const unsigned int kind = static_cast<unsigned int>(polyFlags);
        // Every bit of the kind must be in the mask: a closed 3D polyline needs both kPoly3D and
        // kPolyClosed. An open flat polyline has kind 0, so it passes with any mask, even 0.
        if ((accepted & kind) == kind) {
            selected = 1;
            return selected;
        }
        if (!byName) C3D_Message(kMsgNotAccepted);
        // entityName now names the refused entity: an earlier selection must not make the
        // following ReadPolyline read it (ZUB_CPoly3DRead.RefusedKindAfterAcceptedOne).
        selected = 0;
        return 0;
    }
}

// Second step after a successful selection: opens the entity again through entityName and hands it
// to the reader for its type. The caller must have given the vertex array a size before; this
// method does not do it. The readers rely on vertexCount and faceCount from the selection.
int ZUB_CPoly3D::ReadPolyline() {
    if (!selected) {
        C3D_Message(kMsgNothingSelected);
        return 0;
    }
    if (GetArraySize() == 0) {
        C3D_Message(kMsgNoVertexStorage);
        return 0;
    }
    AcDbObjectId id;
    AcDbEntity* raw = nullptr;
    if (!ZUB_CHECK_AS(kSource, acdbGetObjectId(id, entityName) == Acad::eOk &&
                                   acdbOpenAcDbEntity(raw, id, AcDb::kForRead) == Acad::eOk))
        return 0;
    ScopedObject<AcDbEntity> entity(raw);
    if (auto* lw = AcDbPolyline::cast(entity.get())) return ReadLwPolyline(lw);
    if (auto* p2 = AcDb2dPolyline::cast(entity.get())) return Read2dPolyline(p2);
    if (auto* p3 = AcDb3dPolyline::cast(entity.get())) return Read3dPolyline(p3);
    if (auto* mesh = AcDbPolyFaceMesh::cast(entity.get())) return ReadPolyFaceMesh(mesh);
    if (auto* face = AcDbFace::cast(entity.get())) return ReadFace(face);
    // Reached only for a type that SelectPolyMy does not recognise, for instance when entityName
    // was changed after the selection.
    ZubInternalError(0, kSource, __LINE__);
    return 0;
}

// Runs over the vertexCount taken at selection. The bulge at an index belongs to the segment that
// starts there, so point and bulge are stored under the same index. A polyline without vertices
// gives 0.
int ZUB_CPoly3D::ReadLwPolyline(AcDbPolyline* entity) {
    if (!ZUB_CHECK_AS(kSource, entity != nullptr && entity->isReadEnabled())) return 0;
    for (int i = 0; i < vertexCount; ++i) {
        AcGePoint3d point;
        double bulge = 0.0;
        const auto index = static_cast<unsigned int>(i);
        if (!ZUB_CHECK_AS(kSource, entity->getPointAt(index, point) == Acad::eOk &&
                                       entity->getBulgeAt(index, bulge) == Acad::eOk))
            return 0;
        ZUB_CPoint3D vertex;
        vertex.Set(point.x, point.y, 0.0);
        if (!ZUB_CHECK_AS(kSource, WritePoint(vertex, index) && SetBulge(bulge, index))) return 0;
    }
    return vertexCount > 0 ? 1 : 0;
}

// Vertex positions of a 2D polyline are in the entity's own coordinate system, so they are turned
// into world coordinates before z is dropped. With the normal (0, 0, -1), for example, the own x
// axis points along world -x, and the position (2, 3) is stored as (-2, 3).
int ZUB_CPoly3D::Read2dPolyline(AcDb2dPolyline* entity) {
    if (!ZUB_CHECK_AS(kSource, entity != nullptr && entity->isReadEnabled())) return 0;
    AcGeMatrix3d toWorld;
    entity->getEcs(toWorld);
    int k = 0;
    const int ok = readVertexChain<AcDb2dVertex>(*entity, k, [&](AcDb2dVertex& vertex, unsigned int index) {
        const AcGePoint3d world = toWorld * vertex.position();
        ZUB_CPoint3D point;
        point.Set(world.x, world.y, 0.0);
        return WritePoint(point, index) && SetBulge(vertex.bulge(), index);
    });
    // Set after a failure too, so vertexCount matches the vertices that were stored.
    vertexCount = k;
    return ok && k > 0 ? 1 : 0;
}

// Positions of 3D polyline vertices are already world coordinates and need no matrix. The segments
// are straight, and the zero bulge is written explicitly so that no value from an earlier read
// stays at that index.
int ZUB_CPoly3D::Read3dPolyline(AcDb3dPolyline* entity) {
    if (!ZUB_CHECK_AS(kSource, entity != nullptr && entity->isReadEnabled())) return 0;
    int k = 0;
    const auto store = [&](AcDb3dPolylineVertex& vertex, unsigned int index) {
        const AcGePoint3d world = vertex.position();
        ZUB_CPoint3D point;
        point.Set(world.x, world.y, 0.0);
        return WritePoint(point, index) && SetBulge(0.0, index);
    };
    const int ok = readVertexChain<AcDb3dPolylineVertex>(*entity, k, store);
    vertexCount = k;
    return ok && k > 0 ? 1 : 0;
}

// Vertices and face records come out of one chain and are told apart by type, with separate
// counters. Both totals must match those taken from the mesh at selection, otherwise the result is
// 0.
int ZUB_CPoly3D::ReadPolyFaceMesh(AcDbPolyFaceMesh* entity) {
    if (!ZUB_CHECK_AS(kSource, entity != nullptr && entity->isReadEnabled())) return 0;
    // 1000 faces or fewer get a table of 1000 entries; 1500 faces get 1520.
    const int room = faceCount > kFaceTableSize ? faceCount + kFaceTableSpare : kFaceTableSize;
    try {
        // Overwrites the records of an earlier read. Entries that stay unused keep count 0.
        faceRecords.assign(static_cast<std::size_t>(room), C3D_FaceRecord{0, {0, 0, 0, 0}});
    } catch (const std::bad_alloc&) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    std::unique_ptr<AcDbObjectIterator> it(entity->vertexIterator());
    int k = 0;
    int faces = 0;
    int ok = 1;
    for (it->start(); ok && !it->done(); it->step()) {
        AcDbEntity* raw = nullptr;
        if (!ZUB_CHECK_AS(kSource, !it->objectId().isNull() &&
                                       acdbOpenAcDbEntity(raw, it->objectId(), AcDb::kForRead) == Acad::eOk)) {
            ok = 0;
            break;
        }
        ScopedObject<AcDbEntity> part(raw);
        if (auto* vertex = AcDbPolyFaceMeshVertex::cast(part.get())) {
            const AcGePoint3d p = vertex->position();
            ZUB_CPoint3D point;
            point.Set(p.x, p.y, p.z);
            const auto index = static_cast<unsigned int>(k);
            if (!ZUB_CHECK_AS(kSource, WritePoint(point, index) && SetBulge(0.0, index))) {
                ok = 0;
                break;
            }
            ++k;
        } else if (auto* face = AcDbFaceRecord::cast(part.get())) {
            if (faces >= static_cast<int>(faceRecords.size())) {
                // More faces than the mesh announced: the table has no room for them.
                ZubInternalError(0, kSource, __LINE__);
                ok = 0;
                break;
            }
            // Starts as a quadrilateral; the corner loop lowers the count to 3 when the fourth
            // corner is absent.
            C3D_FaceRecord record{4, {0, 0, 0, 0}};
            for (Adesk::UInt16 c = 0; c < 4; ++c) {
                Adesk::Int16 v = 0;
                Adesk::Boolean visible = Adesk::kTrue;
                if (!ZUB_CHECK_AS(kSource, face->getVertexAt(c, v) == Acad::eOk &&
                                               face->isEdgeVisibleAt(c, visible) == Acad::eOk)) {
                    ok = 0;
                    break;
                }
                // Vertex numbers in a face record start at 1, so 0 in the fourth place means that
                // there is no such corner.
                if (c == 3 && v == 0) record.count = 3;
                // The sign carries the visibility of the edge that starts at this corner. A
                // triangle 5, 6, 7 with its second edge hidden is stored as 5, -6, 7, 0 with count
                // 3.
                record.vertex[c] = static_cast<short>(visible ? v : -v);
            }
            // The break in the corner loop leaves only that loop; this one ends the walk before
            // the half-filled record reaches the table.
            if (!ok) break;
            faceRecords[static_cast<std::size_t>(faces++)] = record;
        } else {
            ZubInternalError(0, kSource, __LINE__);
            ok = 0;
            break;
        }
    }
    // Raised after a stopped walk as well, since the table exists by then; only the return value
    // tells whether the read is complete.
    hasFaces = 1;
    if (!ok) return 0;  // reported where it stopped
    if (!ZUB_CHECK_AS(kSource, k == vertexCount)) return 0;
    if (!ZUB_CHECK_AS(kSource, faces == faceCount)) return 0;
    return k > 0 ? 1 : 0;
}

// Stores the corners as vertices and builds one face record that refers to them. It writes no
// bulges.
int ZUB_CPoly3D::ReadFace(AcDbFace* entity) {
    if (!ZUB_CHECK_AS(kSource, entity != nullptr && entity->isReadEnabled())) return 0;
    try {
        // At least one entry is needed, because the record at index 0 is used right below.
        faceRecords.assign(static_cast<std::size_t>(std::max(1, faceCount)), C3D_FaceRecord{0, {0, 0, 0, 0}});
    } catch (const std::bad_alloc&) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    C3D_FaceRecord& record = faceRecords[0];
    int read = 0;
    for (int c = 0; c < vertexCount && c < 4; ++c) {
        AcGePoint3d p;
        Adesk::Boolean visible = Adesk::kTrue;
        const auto corner = static_cast<Adesk::UInt16>(c);
        // A failure only ends the loop; `read` then stays below vertexCount, and the check after
        // the loop reports it.
        if (entity->getVertexAt(corner, p) != Acad::eOk || entity->isEdgeVisibleAt(corner, visible) != Acad::eOk)
            break;
        ZUB_CPoint3D point;
        point.Set(p.x, p.y, p.z);
        if (!WritePoint(point, static_cast<unsigned int>(c))) break;
        // Corners are numbered from 1 because the sign marks a hidden edge and 0 could not carry
        // one. Four corners with the third edge hidden give 1, 2, -3, 4.
        record.vertex[c] = static_cast<short>(visible ? c + 1 : -(c + 1));
        ++read;
    }
    record.count = static_cast<short>(vertexCount);
    hasFaces = 1;
    if (!ZUB_CHECK_AS(kSource, read == vertexCount)) return 0;
    return 1;
}
