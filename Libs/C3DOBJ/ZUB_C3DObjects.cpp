// The 3D object itself: construction, reading the body from a drawing entity or from the 3D faces
// of a layer.
#include "ZUB_C3DObjects.h"

#include <cmath>
#include <new>

#include "ZUB_C3DIntersPMesh.h"
#include "ZUB_C3DObjPolygon.h"
#include "ZUB_CArc.h"
#include "ZUB_CCircle.h"
#include "ZUB_CFaces.h"
#include "ZUB_CStrLine3D.h"
#include "PDB_Error.h"
#include "ZubResString.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedprint.h"
#include "acedss.h"
#include "detail/C3DObjConstants.h"
#include "detail/ZubCheck.h"

using namespace c3dobj::detail;

namespace {

constexpr const wchar_t* kSource = L"C3DOCORE";

void printCannotSelect() { acutPrintf(L"%ls", ZubLoadResString(kMsgCannotSelect)); }

// Face table of `count` records: room for 500, or for count + 20 beyond that.
std::size_t faceTableRoom(int count) {
    return static_cast<std::size_t>(count > kFaceTableRecords ? count + kFaceTableSpare : kFaceTableRecords);
}

}  // namespace

ZUB_C3DObjects::ZUB_C3DObjects() : ZUB_C3DObjects(kDefaultVertexCapacity) {}

ZUB_C3DObjects::ZUB_C3DObjects(unsigned int capacity) : ZUB_CPoly3D(capacity), intersections(10), holePolygons(10) {}

ZUB_C3DObjects::ZUB_C3DObjects(const ZUB_CPoly3D& poly)
    : ZUB_CPoly3D(poly), sourceKind(kKindPolyline), intersections(10), holePolygons(10) {
    facesLoaded = hasFaces;
}

// Takes over the polyline part of the face set through the base, then copies its face table.
// validFlag starts at 0 and turns 1 only once the records are in, so a null table or a negative
// count leaves a body that isn't marked valid.
ZUB_C3DObjects::ZUB_C3DObjects(ZUB_CFaces& faces)
    : ZUB_CPoly3D(static_cast<const ZUB_CPoly3D&>(faces)),
      validFlag(0),
      sourceKind(kKindPolyline),
      intersections(10),
      holePolygons(10) {
    short count = 0;
    const C3D_FaceRecord* records = faces.GetResult(&count);
    if (records == nullptr || count < 0) return;
    try {
        faceRecords.assign(faceTableRoom(count), C3D_FaceRecord{0, {0, 0, 0, 0}});
    } catch (const std::bad_alloc&) {
        // Without a table the body claims no faces.
        ZubInternalError(0, kSource, __LINE__);
        faceRecords.clear();
        faceCount = 0;
        hasFaces = 0;
        return;
    }
    std::copy(records, records + count, faceRecords.begin());
    faceCount = count;
    hasFaces = 1;
    validFlag = 1;
    facesLoaded = 1;
}

ZUB_C3DObjects::~ZUB_C3DObjects() {
    // The set is freed only if this object owns it and its length can still be asked for. A
    // failure is passed over here, without the check that FreeFaceSelection makes.
    if (selectionOwned && faceSelection[0] != 0 && faceSelection[1] != 0) {
        Adesk::Int32 length = 0;
        if (acedSSLength(faceSelection, &length) == RTNORM) acedSSFree(faceSelection);
    }
    ClearIntersections();
    ClearHolePolygons();
    DeleteArrayOfPlanes(&facePlanes);
}

void ZUB_C3DObjects::ClearIntersections() {
    // The list holds bare pointers, so each record is deleted by hand. GetNext moves pos on before
    // the delete, and RemoveAll then drops the dead pointers.
    for (POSITION pos = intersections.GetHeadPosition(); pos != nullptr;)
        delete intersections.GetNext(pos);
    intersections.RemoveAll();
}

void ZUB_C3DObjects::ClearHolePolygons() {
    for (POSITION pos = holePolygons.GetHeadPosition(); pos != nullptr;)
        delete holePolygons.GetNext(pos);
    holePolygons.RemoveAll();
}

// Owning no set counts as success. The flag is cleared before the call, so even if freeing fails,
// neither a later call nor the destructor frees the same set again.
int ZUB_C3DObjects::FreeFaceSelection() {
    if (!selectionOwned) return 1;
    selectionOwned = 0;
    const int freed = acedSSFree(faceSelection) == RTNORM;
    faceSelection[0] = faceSelection[1] = 0;
    selectionLength = 0;
    return ZUB_CHECK_AS(kSource, freed) ? 1 : 0;
}

int ZUB_C3DObjects::ReadObject(const ads_name name) {
    if (selected) return 0;
    CopyAds_Name(entityName, name);
    return ReadObjectHeader(1, nullptr);
}

int ZUB_C3DObjects::ReadObject(int promptMessage) {
    if (selected) return 0;
    // The prompt's buffer is overwritten by the next text loaded: keep a copy.
    const std::wstring prompt = ZubLoadResString(static_cast<UINT>(promptMessage != 0 ? promptMessage : kMsgSelectObject));
    return ReadObjectHeader(0, prompt.c_str());
}

// Finds the entity, its kind and its header fields; the geometry is left to EntityToGeometry. Only
// a pick can go round the loop: a miss or an entity without data asks again, while cancelling, an
// unsupported kind or an incomplete header ends the call. By name, each outcome returns on the
// first pass.
int ZUB_C3DObjects::ReadObjectHeader(int byName, const wchar_t* prompt) {
    for (;;) {
        if (!byName) {
            const int status = acedEntSel(prompt, entityName, pickPoint);
            if (status == RTCAN) return 0;
            if (status != RTNORM) {
                printCannotSelect();
                continue;
            }
        }
        resbuf* data = acdbEntGet(entityName);
        if (data == nullptr) {
            printCannotSelect();
            if (!byName) continue;
            return 0;
        }
        // data keeps the head of the list for acutRelRb, since entityData is passed by address
        // below and may be moved on.
        entityData = data;
        int expected = 1;
        const int kind = GetCodeEntity(&entityData);
        switch (kind) {
            case kKind3DFace:
                sourceKind = kKind3DFace;
                break;
            case kKindPolyline:
                if (sourceKind == kKindNone) {
                    sourceKind = kKindPolyline;
                    expected = 4;
                }
                break;
            case kKindLine:
            case kKindArc:
            case kKindCircle:
                if (sourceKind == kKindNone) sourceKind = static_cast<short>(kind);
                break;
            default:
                sourceKind = kKindNone;
                acutRelRb(data);
                entityData = nullptr;
                return 0;
        }
        int counted = 0;
        for (resbuf* rb = entityData; rb != nullptr && counted < expected; rb = rb->rbnext) {
            switch (GetCodeGroup(rb)) {
                case kGroupLayer:
                    layerName = rb->resval.rstring != nullptr ? rb->resval.rstring : L"";
                    ++counted;
                    break;
                case kGroupFirstPoint:
                    elevation = rb->resval.rpoint[2];
                    elevationZero = std::fabs(elevation) <= 1e-12 ? 1 : 0;
                    ++counted;
                    break;
                case kGroupFlags:
                    polyFlags = rb->resval.rint;
                    hasFaces = (polyFlags & kPolyFaceMesh) != 0 ? 1 : 0;
                    // A polyface mesh needs its vertex and face counts too. Layer, first point,
                    // flags and normal make four groups and the two counts make six, so raising
                    // the number here keeps the scan from stopping at the normal.
                    if (hasFaces) expected = 6;
                    ++counted;
                    break;
                case kGroupVertexCount:
                    vertexCount = rb->resval.rint;
                    ++counted;
                    break;
                case kGroupFaceCount:
                    faceCount = rb->resval.rint;
                    ++counted;
                    break;
                case kGroupNormal:
                    SetNormal(rb->resval.rpoint);
                    ++counted;
                    break;
                default:
                    break;
            }
        }
        // A header with too few groups isn't accepted, and the kind goes back to none so that a
        // later read can set it afresh.
        if (counted == expected)
            selected = 1;
        else
            sourceKind = kKindNone;
        acutRelRb(data);
        entityData = nullptr;
        return selected;
    }
}

// Turns the entity found by ReadObject into points. Lines, polylines and 3D faces return from
// their own case; arcs and circles leave the switch and share the direction step at the end.
// segments is handed to the calls that turn curves into straight pieces.
int ZUB_C3DObjects::EntityToGeometry(int segments) {
    if (!ZUB_CHECK_AS(kSource, selected)) return 0;
    switch (sourceKind) {
        case kKindLine: {
            ZUB_CStrLine3D line;
            if (!ZUB_CHECK_AS(kSource, line.ReadLine(entityName))) return 0;
            if (!ZUB_CHECK_AS(kSource, AddPoint(line.GetPoint1()) != -1 && AddPoint(line.GetPoint2()) != -1))
                return 0;
            vertexCount = GetCount();
            return 1;
        }
        case kKindPolyline: {
            if (!ZUB_CHECK_AS(kSource, ReadPolyline())) return 0;
            // Mesh faces refer to points by number, so a mesh returns before the outline steps
            // below, which could remove or reorder points.
            if (hasFaces || (polyFlags & kPolyFaceMesh) != 0) {
                facesLoaded = 1;
                return 1;
            }
            if (!ZUB_CHECK_AS(kSource, TransformStart(nullptr))) return 0;
            // After a failure ok skips the remaining steps, but TransformRemove still runs to
            // match TransformStart.
            int ok = ZUB_CHECK_AS(kSource, CompressAll(1));
            if (ok && !IsAntiClockWise()) ok = ZUB_CHECK_AS(kSource, DirectionChange());
            if (ok && IsBulge()) ok = ZUB_CHECK_AS(kSource, AllBulgesToLine(segments));
            TransformRemove();
            return ok;
        }
        case kKindArc: {
            ZUB_CArc arc;
            if (!ZUB_CHECK_AS(kSource, arc.ReadArc(entityName))) return 0;
            if (!ZUB_CHECK_AS(kSource, arc.ChangeArcToPolyline(*this, 1, arc.GetEndAngle() - arc.GetStartAngle(),
                                                               segments)))
                return 0;
            break;
        }
        case kKindCircle: {
            ZUB_CCircle circle;
            if (!ZUB_CHECK_AS(kSource, circle.ReadCircle(entityName))) return 0;
            if (!ZUB_CHECK_AS(kSource, circle.ChangeToPolyline(*this, 1, segments))) return 0;
            break;
        }
        case kKind3DFace:
            return Read3DFaces();
        default:
            ZubInternalError(0, kSource, __LINE__);
            return 0;
    }
    // Arcs and circles: counter-clockwise in plan.
    selected = 1;
    vertexCount = GetCount();
    if (!ZUB_CHECK_AS(kSource, TransformStart(0, 1))) return 0;
    int ok = 1;
    if (!IsAntiClockWise()) ok = ZUB_CHECK_AS(kSource, DirectionChange());
    TransformRemove();
    return ok;
}

int ZUB_C3DObjects::Select3DFaces() {
    if (!ZUB_CHECK_AS(kSource, FreeFaceSelection())) return 0;
    // RTDXF0 stands in for group code 0, because a plain 0 ends the argument list of
    // acutBuildList. The filter keeps 3D faces on the layer read with the header, and _X searches
    // the whole drawing without a pick.
    resbuf* filter = acutBuildList(RTDXF0, L"3DFACE", kGroupLayer, layerName.c_str(), 0);
    if (!ZUB_CHECK_AS(kSource, filter != nullptr)) return 0;
    const int status = acedSSGet(L"_X", nullptr, nullptr, filter, faceSelection);
    acutRelRb(filter);
    if (!ZUB_CHECK_AS(kSource, status == RTNORM)) return 0;
    // Ownership is noted before the length is checked, so a set that proves too large is still
    // freed later.
    selectionOwned = 1;
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK_AS(kSource, acedSSLength(faceSelection, &length) == RTNORM)) return 0;
    selectionLength = static_cast<int>(length);
    return ZUB_CHECK_AS(kSource, selectionLength >= 1 && selectionLength < kMaxLayerFaces) ? 1 : 0;
}

// Reads the 3D faces of the whole layer, not just the one selected. It succeeds as a whole or not
// at all: faceCount, hasFaces and facesLoaded are set after the last face. Points added before a
// failure stay in the array.
int ZUB_C3DObjects::Read3DFaces() {
    if (!ZUB_CHECK_AS(kSource, selected)) return 0;
    if (!Select3DFaces()) return 0;  // reported there
    facesLoaded = 0;
    try {
        faceRecords.assign(faceTableRoom(0), C3D_FaceRecord{0, {0, 0, 0, 0}});
    } catch (const std::bad_alloc&) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    int result = 1;
    int written = 0;
    for (int i = 0; i < selectionLength && result; ++i) {
        ads_name face;
        if (!ZUB_CHECK_AS(kSource, acedSSName(faceSelection, i, face) == RTNORM &&
                                       acedSSMemb(face, faceSelection) == RTNORM)) {
            result = 0;
            break;
        }
        resbuf* data = acdbEntGet(face);
        if (!ZUB_CHECK_AS(kSource, data != nullptr)) {
            result = 0;
            break;
        }
        short corner[4] = {0, 0, 0, 0};
        int cornersRead = 0;
        int edgeBits = 0;
        for (const resbuf* rb = data; rb != nullptr; rb = rb->rbnext) {
            if (rb->restype >= 10 && rb->restype <= 13) {
                ZUB_CPoint3D p(rb->resval.rpoint, 1e-12);
                const int index = AddPoint(p);
                // A full vertex pool ends the read; the faces read so far are not loaded.
                if (!ZUB_CHECK_AS(kSource, index >= 0)) {
                    result = 0;
                    break;
                }
                // AddPoint counts from 0 and face records count from 1, so index 0 becomes number
                // 1. That leaves 0 free for "no corner" and lets the sign mark a hidden edge,
                // which 0 could not carry.
                corner[rb->restype - 10] = static_cast<short>(index + 1);
                ++cornersRead;
            } else if (rb->restype == kGroupFlags) {
                edgeBits = rb->resval.rint;
            }
        }
        // The list is released before result is tested, so a read stopped by a full vertex pool
        // still gives it back.
        if (!ZUB_CHECK_AS(kSource, acutRelRb(data) == RTNORM)) result = 0;
        if (!result || !ZUB_CHECK_AS(kSource, cornersRead == 4)) {
            result = 0;
            break;
        }
        C3D_FaceRecord record{4, {corner[0], corner[1], corner[2], corner[3]}};
        // Only three corners are signed here, as the fourth may turn out to repeat the third.
        // Corners 1, 2, 3, 4 with the bit kFaceEdgeBits[1] set give 1, -2, 3, 4.
        for (int c = 0; c < 3; ++c)
            if (edgeBits & kFaceEdgeBits[c]) record.vertex[c] = static_cast<short>(-record.vertex[c]);
        // A 3D face with three corners repeats the third as the fourth. Numbers are compared, not
        // positions, so this relies on AddPoint giving the same index for the same position.
        // Corners 5, 6, 7, 7 with no edge hidden are stored as 5, 6, 7, 0 with count 3.
        if (corner[2] == corner[3]) {
            record.count = 3;
            record.vertex[3] = 0;
        } else if (edgeBits & kFaceEdgeBits[3]) {
            record.vertex[3] = static_cast<short>(-record.vertex[3]);
        }
        faceRecords[static_cast<std::size_t>(written++)] = record;
    }
    if (!result) return 0;
    vertexCount = GetCount();
    faceCount = written;
    hasFaces = 1;
    facesLoaded = 1;
    return 1;
}

// The sign only marks the edge, so it is dropped: -3 reads the point at index 2. The 0 in a
// triangle's fourth place returns 0 without a read. corner must be 0 to 3.
int ZUB_C3DObjects::ReadFaceVertex(const C3D_FaceRecord& face, int corner, ZUB_CPoint3D& point) {
    const int number = std::abs(face.vertex[corner]);
    return number >= 1 && ReadPoint(point, static_cast<unsigned>(number - 1)) ? 1 : 0;
}

const C3D_FaceRecord* ZUB_C3DObjects::Face(int f) const {
    // Both upper bounds matter, since faceCount can come from an entity's header before the table
    // holds any record. The pointer leads into the table and is good only until faceRecords is
    // assigned again.
    if (f < 0 || f >= faceCount || static_cast<std::size_t>(f) >= faceRecords.size()) return nullptr;
    return &faceRecords[static_cast<std::size_t>(f)];
}
