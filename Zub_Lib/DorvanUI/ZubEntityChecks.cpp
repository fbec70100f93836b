// Entity tests of the user-interface library: the reference point of a line, the kind of an
// element and its type name.
#include <cmath>
#include <cwchar>

#include "DorvanUI.h"
#include "MyEntityAccess.h"
#include "EedEntityHelpers.h"
#include "MyPointHelpers.h"
#include "MyTrans.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "afxmsgbox.h"
#include "detail/ZubScopedChain.h"

namespace {

// Answers questions about entities: which end of a line lies nearer to a pick, whether a type name
// counts as a line, and which kind an element has. The type-name checks read group 0 from the
// entity's data list through TypeGroup. check_line_entity returns RTNORM even after a failure, so
// its caller has to look at the output value.
constexpr const wchar_t* kSource = L"CHECK";
constexpr std::size_t kTypeNameBuffer = 260;

// The entity's type name, or null when its data or group 0 cannot be had.
const resbuf* TypeGroup(const resbuf* list) {
    // The string found belongs to the list, so it may be used only while the caller's ScopedChain
    // lives.
    for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 0) return rb->resval.rstring != nullptr ? rb : nullptr;
    return nullptr;
}

}  // namespace

int get_P_bezug(const ads_name entity, const ads_point picked, ads_point reference) {
    ads_point start = {0, 0, 0}, end = {0, 0, 0};
    if (get_ApEp(entity, start, end) != RTNORM) ZubInternalError(0, kSource, __LINE__);
    ads_point startDcs, endDcs, pickDcs;
    copy_point(start, startDcs);
    copy_point(end, endDcs);
    copy_point(picked, pickDcs);
    // Nearness is measured in display coordinates without depth, as the user sees it; start and
    // end keep their original coordinates for the reference point and the angle.
    for (double* p : {static_cast<double*>(startDcs), static_cast<double*>(endDcs), static_cast<double*>(pickDcs)}) {
        if (trans_UCS_DCS(p) != RTNORM) ZubInternalError(0, kSource, __LINE__);
        p[2] = 0.0;
    }
    const double toStart = std::hypot(pickDcs[0] - startDcs[0], pickDcs[1] - startDcs[1]);
    const double toEnd = std::hypot(pickDcs[0] - endDcs[0], pickDcs[1] - endDcs[1]);
    double angle = 0.0;
    // The angle runs from the chosen end towards the other. With display distances 1 to the start
    // and 9 to the end, the start is taken; equal distances take the end.
    if (toEnd > toStart) {
        copy_point(start, reference);
        angle = My_angle(start, end);
    } else {
        copy_point(end, reference);
        angle = My_angle(end, start);
    }
    c_sysvar(L"SNAPANG", &angle, RTREAL);
    return RTNORM;
}

int check_line_entity(const ads_name entity, int* isLine) {
    if (isLine == nullptr) return RTNORM;
    *isLine = 0;
    if (entity == nullptr || entity[0] == 0 || entity[1] == 0) {
        ZubInternalError(0, kSource, __LINE__);
        return RTNORM;
    }
    zub::detail::ScopedChain list(acdbEntGet(entity));
    const resbuf* type = TypeGroup(list.get());
    if (type == nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return RTNORM;
    }
    // Whole names are compared, so "LWPOLYLINE" does not count.
    for (const wchar_t* name : {L"LINE", L"3DFACE", L"POLYLINE"})
        if (std::wcscmp(type->resval.rstring, name) == 0) *isLine = 1;
    return RTNORM;
}

int get_entity_type(const ads_name entity, ACHAR* typeName) {
    zub::detail::ScopedChain list(acdbEntGet(entity));
    const resbuf* type = TypeGroup(list.get());
    // The caller's buffer must hold 260 characters: a name of 259 and its terminator just fit.
    // Nothing is written on failure.
    if (type == nullptr || typeName == nullptr || std::wcslen(type->resval.rstring) >= kTypeNameBuffer) return RTERROR;
    std::wcscpy(typeName, type->resval.rstring);
    return RTNORM;
}

int get_TYPE_3D(const ads_name entity, int* kind) {
    ads_name element = {entity[0], entity[1]};
    ads_name linked = {0, 0};
    // The type comes from the linked element if there is one, but the heights below are read from
    // the entity passed in.
    if (get_3dobj(entity, linked) == RTNORM) {
        element[0] = linked[0];
        element[1] = linked[1];
    }
    int type = EED_NO_TYPE;
    if (get_TYPE(element, &type) != RTNORM) ZubInternalError(0, kSource, __LINE__);
    if (type == EED_POLYLINE) {
        *kind = EED_POLYLINE;
        return RTNORM;
    }
    // Heights 0 and 2.5 give kind 1; a difference under 1e-5 gives 0.
    double first = 0.0, second = 0.0;
    (void)get_Hoehe(entity, &first, &second);
    *kind = std::fabs(first - second) >= 1e-5 ? 1 : 0;
    return RTNORM;
}

void check_memo(const void* memory) {
    // A null pointer is only reported, and control returns to the caller.
    if (memory != nullptr) return;
    ZubInternalError(0, kSource, __LINE__);
    AfxMessageBox(L"Sorry, no more memory", MB_OK);
}
