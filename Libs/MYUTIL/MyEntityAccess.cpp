// Readers of whole entities: type, end points, heights, the linked 3D element, names and the
// polyline's first segment.
#include "MyEntityAccess.h"

#include <cmath>
#include <cwchar>
#include <memory>

#include "AcDb2dPolyline.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "CString.h"
#include "MyTrans.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "acedss.h"
#include "acedsysvar.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;

constexpr const ACHAR* kApp = L"PLAVEX-ARCH";

// Module-wide scratch of the readers, as the element model keeps it.
struct Scratch {
    ads_name measured = {0, 0};          // the element get_Hoehe measures
    ads_point corners[4] = {};           // its face corners
    double discardedThickness = 0.0;     // what get_ApEp does not hand out of a polyline
    double discardedBulge = 0.0;
    ads_name lookedUp = {0, 0};          // the entity existing_handle found
};
// get_Hoehe passes `measured` to get_3dobj, which ends up in existing_handle and writes
// `lookedUp`. The two need separate slots, or the inner lookup would overwrite the outer result.
Scratch scratch;

// The search includes the item it is given, so passing an item already found continues from there
// and makes the order of groups count.
const resbuf* findGroup(const resbuf* rb, int code) {
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

void copyPoint(const double* from, ads_point to) {
    for (int i = 0; i < 3; ++i) to[i] = from[i];
}

// Copies the text into a buffer of `size` characters when it fits with its terminator.
bool copyBounded(const ACHAR* text, ACHAR* buffer, std::size_t size) {
    // The terminator needs a place as well: with a size of 256 the longest text accepted has 255
    // characters.
    if (text == nullptr || std::wcslen(text) >= size) return false;
    std::wcscpy(buffer, text);
    return true;
}

int readTextGroup(const ads_name ent, int code, CString& text) {
    RbChain list(acdbEntGet(ent));
    const resbuf* group = findGroup(list.get(), code);
    if (group == nullptr || group->resval.rstring == nullptr) return RTERROR;
    // The CString takes its own copy, because the group's text belongs to the list that is
    // released on return.
    text = group->resval.rstring;
    return RTNORM;
}

// Reading into a CString first lets the length be checked before the caller's buffer is written. A
// missing group is a plain RTERROR, while a name that is too long is also reported.
int readTextGroupBounded(const ads_name ent, int code, ACHAR* buffer) {
    CString text;
    if (readTextGroup(ent, code, text) != RTNORM) return RTERROR;
    if (!ZUB_CHECK(copyBounded(text.GetString(), buffer, kMyNameBufferSize))) return RTERROR;
    return RTNORM;
}

}  // namespace

int get_TYPE(const ads_name ent, int* type) {
    RbChain list(acdbEntGet(ent));
    if (!list) return RTERROR;
    static constexpr struct {
        const ACHAR* name;
        int type;
    } kTypes[] = {{L"LINE", EED_LINE}, {L"3DFACE", EED_FACE}, {L"POLYLINE", EED_POLYLINE},
                  {L"LWPOLYLINE", EED_POLYLINE}, {L"ARC", EED_ARC}};
    // Group 0 items with an unknown name are passed over, so the first known name decides and 99
    // is set only after the whole list has been searched.
    for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != 0 || rb->resval.rstring == nullptr) continue;
        for (const auto& known : kTypes) {
            if (std::wcscmp(rb->resval.rstring, known.name) != 0) continue;
            *type = known.type;
            return RTNORM;
        }
    }
    *type = EED_NO_TYPE;
    return RTERROR;
}

int get_ApEp(const ads_name ent, ads_point start, ads_point end) {
    int type = EED_NO_TYPE;
    if (!ZUB_CHECK(get_TYPE(ent, &type) == RTNORM)) return RTERROR;
    // Success without writing the points: a caller that may meet an arc has to initialize them
    // itself.
    if (type == EED_ARC) return RTNORM;
    // read_pl_first_segment signals failure with 0, not RTERROR, so its result is translated here.
    // This branch returns before the conversion below, which is why polyline points stay in world
    // coordinates.
    if (type == EED_POLYLINE)
        return read_pl_first_segment(ent, start, end, &scratch.discardedThickness, &scratch.discardedBulge) == RTNORM
                   ? RTNORM
                   : RTERROR;
    RbChain list(acdbEntGet(ent));
    if (!ZUB_CHECK(list)) return RTERROR;
    const resbuf* first = findGroup(list.get(), 10);
    // The search for group 11 starts at the group 10 found, so the two points are taken in list
    // order.
    const resbuf* second = first ? findGroup(first, 11) : nullptr;
    if (!ZUB_CHECK(second != nullptr)) return RTERROR;
    copyPoint(first->resval.rpoint, start);
    copyPoint(second->resval.rpoint, end);
    trans_WCS_UCS(start);
    trans_WCS_UCS(end);
    return RTNORM;
}

int get_Hoehe(const ads_name ent, double* heightStart, double* heightEnd) {
    // With no linked 3D element to be found, the entity itself is measured.
    if (get_3dobj(ent, scratch.measured) != RTNORM) copy_entity(ent, scratch.measured);
    int type = EED_NO_TYPE;
    // The heights are set to 0 only after this check, so an unreadable type leaves the caller's
    // values alone.
    if (get_TYPE(scratch.measured, &type) != RTNORM) return RTERROR;
    *heightStart = 0.0;
    *heightEnd = 0.0;
    if (type == EED_ARC) return RTNORM;
    RbChain list(acdbEntGet(scratch.measured));
    if (type != EED_FACE) {
        if (!list) return RTERROR;
        // Group 39 may be absent from the list; the height then stays 0.
        if (const resbuf* thickness = findGroup(list.get(), 39)) *heightStart = thickness->resval.rreal;
        *heightEnd = *heightStart;
        return RTNORM;
    }
    if (!ZUB_CHECK(list)) return RTERROR;
    for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
        if (rb->restype < 10 || rb->restype > 13) continue;
        // Groups 10 to 13 become indexes 0 to 3. For corners (0,0,0), (10,0,0), (10,0,3) and
        // (0,0,2) the heights below are 2 at the start, from indexes 0 and 3, and 3 at the end,
        // from 1 and 2.
        copyPoint(rb->resval.rpoint, scratch.corners[rb->restype - 10]);
        if (rb->restype == 13) break;
    }
    // A vertical wall face: corners 1 and 2 are the bottom edge, 4 above 1 and 3 above 2.
    *heightStart = acutDistance(scratch.corners[0], scratch.corners[3]);
    *heightEnd = acutDistance(scratch.corners[1], scratch.corners[2]);
    return RTNORM;
}

int get_3dobj(const ads_name ent, ads_name object3d) {
    RbChain list(My_entgetx(ent));
    if (!list) return RTERROR;
    // Handles whose entity is missing or erased are skipped, so a stale handle in front does not
    // hide a live one behind it. The first item that is not a handle ends the search.
    for (const resbuf* rb = first3dEntryItem(list.get()); rb != nullptr && rb->restype == 1005; rb = rb->rbnext)
        if (My_handent(rb->resval.rstring, object3d) == RTNORM) return RTNORM;
    object3d[0] = 0;
    object3d[1] = 0;
    return RTERROR;
}

// The whole text must equal "3D", so a "3D_REF" entry is not taken for one. The result points into
// the caller's list, lives only as long as that list, and may be an item of another group, so
// callers check for 1005 themselves.
const resbuf* first3dEntryItem(const resbuf* list) {
    const resbuf* rb = list;
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 1000 && rb->resval.rstring != nullptr && std::wcscmp(rb->resval.rstring, L"3D") == 0) break;
    if (rb == nullptr) return nullptr;
    rb = rb->rbnext;
    return (rb != nullptr && rb->restype == 1070) ? rb->rbnext : rb;
}

int copy_entity(const ads_name source, ads_name destination) {
    destination[0] = source[0];
    destination[1] = source[1];
    return RTNORM;
}

int compare_entity(const ads_name a, const ads_name b) { return (a[0] == b[0] && a[1] == b[1]) ? 0 : -1; }

int entcmp(const ads_name a, const ads_name b) { return compare_entity(a, b); }

// An unknown set counts as empty, so a loop over the count simply does not run.
int My_sslength(const ads_name set, Adesk::Int32* count) {
    if (acedSSLength(set, count) != RTNORM) *count = 0;
    return RTNORM;
}

int get_Layer_cstr(const ads_name ent, CString& layer) { return readTextGroup(ent, 8, layer); }

int get_blockname_cstr(const ads_name ent, CString& name) { return readTextGroup(ent, 2, name); }

int get_Layer(const ads_name ent, ACHAR* layer) { return readTextGroupBounded(ent, 8, layer); }

int get_blockname(const ads_name ent, ACHAR* name) { return readTextGroupBounded(ent, 2, name); }

resbuf* My_entgetx(const ads_name ent) {
    // A single-item chain on the stack: the braces clear its next pointer, which ends the list of
    // application names after this one.
    resbuf app{};
    app.restype = RTSTR;
    app.resval.rstring = const_cast<ACHAR*>(kApp);
    return acdbEntGetX(ent, &app);
}

int existing_handle(const ACHAR* handle) {
    // The lookup goes into scratch storage, so testing a handle needs no output from the caller.
    // Finding the name is not enough, since a handle can still lead to an erased entity;
    // existing_enti settles that by reading its list.
    if (handle == nullptr || acdbHandEnt(handle, scratch.lookedUp) != RTNORM) return RTERROR;
    return existing_enti(scratch.lookedUp);
}

int My_handent(const ACHAR* handle, ads_name ent) {
    if (existing_handle(handle) != RTNORM) return RTERROR;
    // The handle is resolved a second time, now into the caller's variable, which therefore stays
    // untouched when the entity does not exist or is erased.
    if (!ZUB_CHECK(acdbHandEnt(handle, ent) == RTNORM)) return RTERROR;
    return RTNORM;
}

int existing_enti(const ads_name ent) {
    RbChain list(acdbEntGet(ent));
    return list ? RTNORM : RTERROR;
}

// A null `item` matches the end of the chain, so the last item comes back.
resbuf* vorgaenger_von(resbuf* head, const resbuf* item) {
    if (head == nullptr || head == item) return nullptr;
    for (resbuf* rb = head; rb != nullptr; rb = rb->rbnext)
        if (rb->rbnext == item) return rb;
    return nullptr;
}

int get_dwgprefix_cstr(CString& folder) {
    resbuf value{};
    if (!ZUB_CHECK(acedGetVar(L"DWGPREFIX", &value) == RTNORM && value.restype == RTSTR)) return RTERROR;
    folder = value.resval.rstring;
    // The host allocates the string for acedGetVar and leaves it to the caller to free, which has
    // to wait until the folder has been copied.
    std::free(value.resval.rstring);
    return RTNORM;
}

int get_dwgprefix(ACHAR* folder) {
    CString value;
    if (get_dwgprefix_cstr(value) != RTNORM) return RTERROR;
    if (!ZUB_CHECK(copyBounded(value.GetString(), folder, kMyPathBufferSize))) return RTERROR;
    return RTNORM;
}

// Failure is 0 here, not RTERROR, so test the result against RTNORM. A lightweight polyline holds
// its vertices itself; an old-style one keeps them as separate entities, which are opened one by
// one.
int read_pl_first_segment(const ads_name ent, ads_point start, ads_point end, double* thickness, double* bulge) {
    AcDbObjectId id;
    if (!ZUB_CHECK(acdbGetObjectId(id, ent) == Acad::eOk)) return 0;
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    if (!ZUB_CHECK(entity.openStatus() == Acad::eOk)) return 0;
    AcGePoint3d first, second;
    if (auto* lw = AcDbPolyline::cast(entity.object())) {
        if (!ZUB_CHECK(lw->numVerts() >= 2)) return 0;
        lw->getPointAt(0, first);
        lw->getPointAt(1, second);
        if (!ZUB_CHECK(lw->getBulgeAt(0, *bulge) == Acad::eOk)) return 0;
        *thickness = lw->thickness();
    } else if (auto* pl = AcDb2dPolyline::cast(entity.object())) {
        // The iterator is allocated for the caller, who has to delete it.
        std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
        int read = 0;
        for (it->start(); !it->done() && read < 2; it->step(), ++read) {
            // The vertex's own position is in the polyline's object coordinates; vertexPosition
            // gives it in world coordinates, matching getPointAt in the other branch.
            AcDbObjectPointer<AcDb2dVertex> vertex(it->objectId(), AcDb::kForRead);
            if (!ZUB_CHECK(vertex.openStatus() == Acad::eOk)) return 0;
            (read == 0 ? first : second) = pl->vertexPosition(*vertex.object());
            // The bulge stored at a vertex shapes the segment that begins there, so vertex 0
            // carries the one for the first segment.
            if (read == 0) *bulge = vertex->bulge();
        }
        if (!ZUB_CHECK(read == 2)) return 0;
        *thickness = pl->thickness();
    } else {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    // start and end are written only after both vertices have been read. The bulge may already
    // have been set when an old-style polyline fails on its second vertex.
    for (int i = 0; i < 3; ++i) {
        start[i] = first[i];
        end[i] = second[i];
    }
    return RTNORM;
}
