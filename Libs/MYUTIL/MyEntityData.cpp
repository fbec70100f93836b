/*
 * Reads face corners, reference handles and attribute texts out of entity and extended-data lists.
 * Lies_REF_Elemente works on a list the caller already has; the other functions start from an
 * entity name and fetch the list themselves. FindeAttribut builds on find_attrib_entity: that call
 * finds the attribute entity, whose list is then read again for the text. Handles are collected
 * through app_HANLIST into a list that the caller owns and must release.
 */
#include "MyEntityData.h"

#include <cwchar>
#include <cwctype>

#include "MyEntityAccess.h"
#include "MyTrans.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;

const resbuf* findGroup(const resbuf* rb, int code) {
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

// The loop ends at the shorter text's terminator, so the last comparison tells L"AB" from L"ABC".
bool equalNoCase(const ACHAR* a, const ACHAR* b) {
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::towupper(*a) != std::towupper(*b)) return false;
    return *a == *b;
}

}  // namespace

int get_points_of_face(const ads_name face, ads_point p10, ads_point p11, ads_point p12, ads_point p13) {
    int type = EED_NO_TYPE;
    if (get_TYPE(face, &type) != RTNORM || type != EED_FACE) return RTERROR;
    RbChain list(acdbEntGet(face));
    if (!ZUB_CHECK(list)) return RTERROR;
    double* const corners[4] = {p10, p11, p12, p13};
    bool last = false;
    // Group 13 ends the scan; without one the result is RTERROR, though corners met before are
    // already written and converted.
    for (const resbuf* rb = list.get(); rb != nullptr && !last; rb = rb->rbnext) {
        if (rb->restype < 10 || rb->restype > 13) continue;
        for (int i = 0; i < 3; ++i) corners[rb->restype - 10][i] = rb->resval.rpoint[i];
        trans_WCS_UCS(corners[rb->restype - 10]);
        last = rb->restype == 13;
    }
    return last ? RTNORM : RTERROR;
}

int Lies_REF_Elemente(const resbuf* list, const ACHAR* kind, hanlist** handles) {
    if (!ZUB_CHECK(kind != nullptr && (std::wcscmp(kind, L"LOE") == 0 || std::wcscmp(kind, L"3D") == 0))) return 0;
    const resbuf* rb = list;
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 1000 && rb->resval.rstring != nullptr && std::wcscmp(rb->resval.rstring, kind) == 0) break;
    // With the items 1000 L"LOE", 1005 L"2A", 1005 L"0" and 1002, the kind L"LOE" appends just
    // L"2A".
    for (rb = rb ? rb->rbnext : nullptr; rb != nullptr && rb->restype != 1002; rb = rb->rbnext) {
        if (rb->restype != 1005 || rb->resval.rstring == nullptr) continue;
        const ACHAR* handle = rb->resval.rstring;
        if (*handle == 0 || std::wcscmp(handle, L"0") == 0) continue;
        app_HANLIST(handles, handle);  // reports a refused append itself
    }
    return *handles != nullptr ? 1 : 0;
}

int find_attrib_entity(const ads_name insert, const ACHAR* tag, ads_name attribute) {
    ads_name current = {insert[0], insert[1]};
    for (;;) {
        ads_name next;
        if (acdbEntNext(current, next) != RTNORM) return RTERROR;
        RbChain data(acdbEntGet(next));
        if (!ZUB_CHECK(data)) return RTERROR;
        const resbuf* type = findGroup(data.get(), 0);
        // Attributes directly follow their block reference in the database, so the first entity of
        // another type ends the walk.
        if (type == nullptr || type->resval.rstring == nullptr || std::wcscmp(type->resval.rstring, L"ATTRIB") != 0)
            return RTERROR;
        const resbuf* name = findGroup(data.get(), 2);
        if (tag != nullptr && name != nullptr && name->resval.rstring != nullptr && equalNoCase(name->resval.rstring, tag)) {
            copy_entity(next, attribute);
            return RTNORM;
        }
        copy_entity(next, current);
    }
}

int FindeAttribut(const ads_name insert, const ACHAR* tag, ACHAR* text) {
    ads_name attribute;
    if (find_attrib_entity(insert, tag, attribute) != RTNORM) return RTERROR;
    RbChain data(acdbEntGet(attribute));
    const resbuf* value = findGroup(data.get(), 1);
    // A text of 255 characters still fits with its terminator; one of 256 is refused before the
    // copy.
    if (!ZUB_CHECK(value != nullptr && value->resval.rstring != nullptr &&
                   std::wcslen(value->resval.rstring) < kMyAttributeTextSize))
        return RTERROR;
    std::wcscpy(text, value->resval.rstring);
    return RTNORM;
}
