/*
 * Grows a selection set by following the handles stored in the extended data of its members. Each
 * member's data is scanned for the wanted entry names, and the handles behind them are looked up
 * and added to the same set, which the loop is still walking, so references of references are
 * followed too. Handles that lead nowhere are changed in the chain that was read, and the member
 * is written back once after its whole chain has been scanned.
 */
#include "IncReferences.h"

#include <cstdlib>
#include <cwchar>
#include <initializer_list>

#include "MyEntityAccess.h"
#include "MyText.h"
#include "ZubAdsResbuf.h"
#include "acedads.h"
#include "acedprint.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;

bool isFollowedKind(const resbuf* item, std::initializer_list<const ACHAR*> kinds) {
    if (item->restype != 1000 || item->resval.rstring == nullptr) return false;
    for (const ACHAR* kind : kinds)
        if (std::wcscmp(item->resval.rstring, kind) == 0) return true;
    return false;
}

// Resolves one handle item: a dangling one becomes "0" (true: the member must be written), a
// readable entity not yet in the set is added.
bool resolve(resbuf* item, ads_name set) {
    const ACHAR* handle = item->resval.rstring;
    // An item that is already "0" counts as unchanged, so members cleaned by an earlier run are
    // not written again.
    if (handle == nullptr || std::wcscmp(handle, L"0") == 0) return false;
    ads_name named;
    if (My_handent(handle, named) != RTNORM || existing_enti(named) != RTNORM) {
        // The replacement is allocated before the old string is freed, so the item keeps a valid
        // string if the allocation fails.
        ACHAR* zero = Mystrsave(L"0");
        if (!ZUB_CHECK(zero != nullptr)) return false;
        std::free(item->resval.rstring);
        item->resval.rstring = zero;
        return true;
    }
    // Adding only entities that are not yet members also ends cycles: when two elements name each
    // other, the second finds the first already in the set.
    if (acedSSMemb(named, set) != RTNORM) {
        ads_name result;
        acedSSAdd(named, set, result);
    }
    return false;
}

void printHandle(const resbuf* data) {
    for (const resbuf* at = data; at != nullptr; at = at->rbnext)
        if (at->restype == 5) {
            acutPrintf(L"Fehler in entmod, Handle: %s\n", at->resval.rstring);
            return;
        }
    acutPrintf(L"Fehler in entmod, Handle: %s\n", L"");
}

int extend(ads_name set, std::initializer_list<const ACHAR*> kinds) {
    Adesk::Int32 length = 0;
    // The length is asked anew on every pass because resolve may have enlarged the set: one member
    // naming two others raises it from 1 to 3, and both get their turn.
    for (Adesk::Int32 i = 0; acedSSLength(set, &length) == RTNORM && i < length; ++i) {
        ads_name member;
        if (acedSSName(set, i, member) != RTNORM) continue;
        RbChain data(My_entgetx(member));
        if (!ZUB_CHECK(data != nullptr)) continue;
        bool mustWrite = false;
        for (resbuf* at = data.get(); at != nullptr; at = at->rbnext) {
            if (!isFollowedKind(at, kinds)) continue;
            for (resbuf* item = at->rbnext; item != nullptr; item = item->rbnext) {
                if (item->restype != 1005) continue;
                // The call stands first so that it runs for every handle; with the flag in front,
                // short-circuiting would skip all handles after the first change.
                mustWrite = resolve(item, set) || mustWrite;
                // A control item (1002) right after a handle closes the list of this entry. The
                // outer scan resumes behind that handle and looks for the next entry name.
                if (item->rbnext != nullptr && item->rbnext->restype == 1002) {
                    at = item;
                    break;
                }
            }
        }
        if (mustWrite && My_entmod(data.get()) != RTNORM) printHandle(data.get());
    }
    return RTNORM;
}

}  // namespace

int include_objects_3D_3DREF_LOE(ads_name set) { return extend(set, {L"3D", L"3D_REF", L"LOE"}); }

int include_objects_3D_3DREF_LOE_LOEREF(ads_name set) {
    return extend(set, {L"3D", L"3D_REF", L"LOE", L"LOE_REF"});
}

int include_objects_3D(ads_name set) { return extend(set, {L"3D"}); }
