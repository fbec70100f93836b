/*
 * Sets up the outline and index polygon of a face set and manages its face table. The set-up
 * methods raise outlineSet and polygonSet, and TableReady demands both, plus a created table,
 * before faces are added, changed, read or hidden. The table is allocated at full size, with
 * facesInUse marking how much of it counts. Polygon entries are 0-based while face corners are
 * 1-based and may be negative, so code passing between the two must convert. WriteMesh finally
 * hands the table to a callback once decomposition has finished.
 */
#include "ZUB_CFaces.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "detail/C3DFaceRecords.h"

using namespace c3d::detail;

namespace {

const wchar_t* const kSource = L"CFACES";

}  // namespace

ZUB_CPolygon* ZUB_CFaces::workPolygon = nullptr;

ZUB_CFaces::ZUB_CFaces() = default;

ZUB_CFaces::ZUB_CFaces(ZUB_CPoly3D& poly, ZUB_SPlane* plane) {
    // Failures are reported inside; the face set then stays without polygon.
    (void)InstallPolyline(poly, plane);
}

ZUB_CFaces::~ZUB_CFaces() {
    faces.clear();
    vertexFlags.clear();
    solidNames.clear();
}

void ZUB_CFaces::operator+=(const ZUB_CPoint3D& v) { ZUB_CArray3D::operator+=(v); }

// ---- Setting up -------------------------------------------------------------------------------

int ZUB_CFaces::InstallPolyline(ZUB_CPoly3D& poly, ZUB_SPlane* plane) {
    ZUB_CPoly3D::operator=(poly);
    // Taken from the copied flags before anything can fail. An open polyline is still copied and
    // projected, then gives 0 without a report.
    outlineSet = (GetPolyFlags() & kPolyClosed) != 0 ? 1 : 0;
    if (!IsTransformed() && !TransformStart(plane)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (outlineSet) {
        const int n = GetCount();
        const int anti = IsAntiClockWise();
        ZUB_CPolygon::NullPolygonSize();
        if (n <= 0 || !SetPolygonSize(static_cast<unsigned>(n))) {
            C3D_Assert(0, kSource, __LINE__);
            polygonSet = 0;
            return 0;
        }
        for (int i = 0; i < n; ++i) {
            // Only the index list is reversed for a clockwise outline; the points keep their
            // order. Four clockwise points give 3, 2, 1, 0.
            if (!AddNummerToEnd(static_cast<short>(anti ? i : n - 1 - i))) {
                C3D_Assert(0, kSource, __LINE__);
                // outlineSet stays raised, so a later SetPolyline on this object is refused.
                polygonSet = 0;
                return 0;
            }
        }
        polygonSet = 1;
    }
    return outlineSet && polygonSet ? 1 : 0;
}

int ZUB_CFaces::SetPolyline(ZUB_CPoly3D& poly, ZUB_SPlane* plane) {
    if (outlineSet || polygonSet) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    return InstallPolyline(poly, plane);
}

int ZUB_CFaces::SetPolygon(ZUB_CPolygon& polygon, ZUB_SPlane* plane) {
    if (polygonSet || polygon.GetPolygonCount() < 3 || plane == nullptr) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    CopyPolygon(polygon);
    // Raised before the projection, so it stays set if TransformStart fails, and a second
    // SetPolygon is then refused.
    polygonSet = 1;
    if (!IsTransformed() && !TransformStart(plane)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    return outlineSet && polygonSet ? 1 : 0;
}

// Leaves polygonSet alone, so SetPolygon can follow to supply the index list.
void ZUB_CFaces::SetSimplePoly(ZUB_CPoly3D& poly) {
    ZUB_CPoly3D::operator=(poly);
    outlineSet = 1;
}

int ZUB_CFaces::InitWithFaces(ZUB_CPoly3D& mesh) {
    if (outlineSet || polygonSet || (mesh.GetPolyFlags() & kPolyFaceMesh) == 0) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    ZUB_CPoly3D::operator=(mesh);
    // Both flags must be up before InitFaceArrays and AddNewFace, which refuse to work otherwise.
    // The index polygon itself is not filled here.
    outlineSet = 1;
    polygonSet = 1;
    if (!InitFaceArrays()) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    const int count = ZUB_CPoly3D::faceCount;
    // Makes sure the records cover the stated count before the loop indexes them.
    if (count > 0 && static_cast<int>(faceRecords.size()) < count) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        if (!AddNewFace(&faceRecords[static_cast<std::size_t>(i)])) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
    }
    return 1;
}

int ZUB_CFaces::InitFaceArrays() {
    if (!outlineSet || !polygonSet) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    workPolygon = nullptr;
    try {
        // Sized in full at once, because TableReady recognises a created table by its size. Any
        // earlier faces are discarded. If memory runs out both arrays are emptied, so the table
        // then counts as not created.
        faces.assign(kMaxFaces, C3D_FaceRecord{0, {0, 0, 0, 0}});
        vertexFlags.assign(kMaxWorkVertices, 1);
    } catch (const std::bad_alloc&) {
        faces.clear();
        vertexFlags.clear();
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    facesInUse = 0;
    decomposed = 0;
    return 1;
}

// ---- The face table -----------------------------------------------------------------------------

int ZUB_CFaces::TableReady(int line) {
    // The caller's line is passed in so that the report names the place that needed the table.
    if (outlineSet && polygonSet && static_cast<int>(faces.size()) == kMaxFaces) return 1;
    C3D_Assert(0, kSource, line);
    return 0;
}

int ZUB_CFaces::AddNewFace(short a, short b, short c, short d) {
    if (!TableReady(__LINE__)) return 0;
    if (!IsValidFace(a, b, c, d)) return 1;
    // Any non-zero d makes a quadrilateral, also a negative one: (1, 2, 3, -4) has count 4 and a
    // hidden edge from corner 4 back to 1.
    const C3D_FaceRecord record{static_cast<short>(d != 0 ? 4 : 3), {a, b, c, d}};
    return AppendFaceRecord(faces, facesInUse, kMaxFaces, record, kSource);
}

int ZUB_CFaces::AddNewFace(C3D_FaceRecord* record) {
    // Tested before the table, so a null record counts as success even when no table exists.
    if (record == nullptr) return 1;
    if (!TableReady(__LINE__)) return 0;
    if (!IsValidFace(record->vertex[0], record->vertex[1], record->vertex[2], record->vertex[3])) return 1;
    return AppendFaceRecord(faces, facesInUse, kMaxFaces, *record, kSource);
}

int ZUB_CFaces::WriteFace(short index, short a, short b, short c, short d) {
    if (!TableReady(__LINE__)) return 0;
    if (index < 0 || index >= facesInUse) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // Replaces the whole record, including hidden-edge signs, and does not apply the IsValidFace
    // test that adding does.
    faces[static_cast<std::size_t>(index)] = C3D_FaceRecord{static_cast<short>(d != 0 ? 4 : 3), {a, b, c, d}};
    return 1;
}

int ZUB_CFaces::ReadFace(short index, short* a, short* b, short* c, short* d) {
    if (!TableReady(__LINE__)) return 0;
    if (index < 0 || index >= facesInUse || a == nullptr || b == nullptr || c == nullptr || d == nullptr) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    const C3D_FaceRecord& face = faces[static_cast<std::size_t>(index)];
    *a = face.vertex[0];
    *b = face.vertex[1];
    *c = face.vertex[2];
    *d = face.vertex[3];
    return 1;
}

int ZUB_CFaces::DeleteFace(short index) {
    if (!TableReady(__LINE__)) return 0;
    if (index < 0 || index >= facesInUse) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // Copying towards the front is allowed for overlapping ranges. With 5 faces and index 1,
    // records 2 to 4 move to 1 to 3 and slot 4 is cleared below, so indices above the deleted one
    // drop by 1.
    std::copy(faces.begin() + index + 1, faces.begin() + facesInUse, faces.begin() + index);
    --facesInUse;
    faces[static_cast<std::size_t>(facesInUse)] = C3D_FaceRecord{0, {0, 0, 0, 0}};
    return 1;
}

C3D_FaceRecord* ZUB_CFaces::GetResult(short* count) {
    if (count != nullptr) *count = 0;
    if (!TableReady(__LINE__)) return nullptr;
    if (count != nullptr) *count = static_cast<short>(facesInUse);
    // Points into the face set's own table: the caller must not free it, and later changes to the
    // faces show through it.
    return faces.data();
}

void ZUB_CFaces::SetInvisible(short a, short b) {
    if (!TableReady(__LINE__)) return;
    int matches = 0;
    // Stops after two matches, since an edge inside a surface is shared by two faces.
    for (int f = 0; f < facesInUse && matches < 2; ++f) {
        C3D_FaceRecord& face = faces[static_cast<std::size_t>(f)];
        // A count other than 4 is treated as a triangle, whose last edge runs from corner 2 back
        // to corner 0.
        const int corners = face.count == 4 ? 4 : 3;
        for (int e = 0; e < corners; ++e) {
            short& v = face.vertex[e];
            const short w = face.vertex[(e + 1) % corners];
            // Absolute values are compared because a corner may already be negative. Such an edge
            // still counts as a match but is not changed again. For the triangle (1, 2, 3), hiding
            // 2-3 gives (1, -2, 3).
            if (std::abs(v) == a && std::abs(w) == b) {
                ++matches;
                if (v > 0) v = static_cast<short>(-a);
                break;  // the rest of this face is skipped
            }
            if (std::abs(v) == b && std::abs(w) == a) {
                ++matches;
                if (v > 0) v = static_cast<short>(-b);
            }
        }
    }
}

void ZUB_CFaces::SetInvisible(ZUB_CPolygon* p, ZUB_CPolygon* q) {
    if (p == nullptr || q == nullptr) {
        C3D_Assert(0, kSource, __LINE__);
        return;
    }
    const short np = p->GetPolygonCount();
    const short nq = q->GetPolygonCount();
    // An empty polygon skips its loop, so the remainder by np or nq is never taken with 0.
    for (short i = 0; i < np; ++i) {
        const short u = p->ReadNummer(i);
        const short v = p->ReadNummer(static_cast<short>((i + 1) % np));
        for (short k = 0; k < nq; ++k) {
            const short c = q->ReadNummer(k);
            const short d = q->ReadNummer(static_cast<short>((k + 1) % nq));
            if ((c == u && d == v) || (c == v && d == u)) {
                // Polygon entries are 0-based and face corners 1-based: edge 0-3 is hidden as 1-4.
                // One match in q is enough, hence the break.
                SetInvisible(static_cast<short>(u + 1), static_cast<short>(v + 1));
                break;
            }
        }
    }
}

// ---- Mesh output --------------------------------------------------------------------------------

// CreateMesh, which hands the table to the entity creators, is defined with them (ZubMeshCreate.cpp).

int ZUB_CFaces::WriteMesh(const wchar_t* layer, const std::function<int(short, const C3D_FaceRecord*)>& make) {
    // InitFaceArrays clears decomposed, so a set filled by InitWithFaces alone is refused here.
    // The layer is only tested for null; make has to deal with it.
    if (!decomposed || layer == nullptr) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    short count = 0;
    const C3D_FaceRecord* table = GetResult(&count);
    // GetResult has already reported the failure, so it is not reported twice.
    if (table == nullptr) return 0;
    if (make(count, table) == 0) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    return 1;
}
