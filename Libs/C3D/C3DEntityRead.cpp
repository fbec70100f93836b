/*
 * Fetches an entity's group list and hands it to the caller's `take` callback, after letting the
 * user pick the entity when no name is given. Success rests on a tally: the matching type group
 * counts one, and so does each group that `take` accepts, until `needed` is reached.
 */
#include "detail/C3DEntityRead.h"

#include <cwchar>

#include "ZUB_CPoint3D.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedprint.h"
#include "detail/C3DConstants.h"
#include "detail/C3DMessages.h"

namespace c3d::detail {

int ReadEntityGroups(ads_name name, int given, const wchar_t* prompt, const wchar_t* type, int needed,
                     int notThatKind, const std::function<bool(const resbuf&)>& take) {
    for (;;) {
        if (!given) {
            ads_point picked;
            const int status = acedEntSel(prompt, name, picked);
            if (status == RTCAN) return 0;
            if (status != RTNORM) {
                acutPrintf(L"%ls", MessageText(kMsgCannotReadEntity));
                continue;
            }
        }
        resbuf* data = acdbEntGet(name);
        if (data == nullptr) {
            acutPrintf(L"%ls", MessageText(kMsgCannotReadEntity));
            // A failed pick is asked for again, but a given name would fail the same way forever,
            // so it ends here.
            if (!given) continue;
            return 0;
        }
        int counted = 0;
        for (const resbuf* rb = data; rb != nullptr && counted < needed; rb = rb->rbnext) {
            if (rb->restype == 0) {
                if (rb->resval.rstring != nullptr && std::wcscmp(rb->resval.rstring, type) == 0) ++counted;
            } else if (take(*rb)) {
                ++counted;
            }
        }
        // Frees the whole chain, strings included, so `take` must copy whatever it keeps.
        acutRelRb(data);
        if (counted >= needed) return 1;
        C3D_Message(notThatKind);
        return 0;
    }
}

}  // namespace c3d::detail
