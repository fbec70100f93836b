#include <cwchar>

#include "PbNeu3d.h"
#include "acedads.h"

int pb_remove_3d_entry(resbuf* chain) {
    if (chain == nullptr) return RTERROR;
    resbuf* beforeOpening = nullptr;  // the item in front of the entry's opening item
    resbuf* opening = nullptr;
    for (resbuf *previous = nullptr, *at = chain; at != nullptr; previous = at, at = at->rbnext) {
        if (at->restype == 1000 && at->resval.rstring != nullptr && std::wcscmp(at->resval.rstring, L"3D") == 0) {
            opening = previous;
            break;
        }
    }
    // The entry begins with the item before "3D"; the chain's head is never cut.
    if (opening == nullptr || opening == chain) return RTERROR;
    for (resbuf* at = chain; at != nullptr; at = at->rbnext)
        if (at->rbnext == opening) beforeOpening = at;
    if (beforeOpening == nullptr) return RTERROR;
    resbuf* closing = opening->rbnext->rbnext;
    while (closing != nullptr && closing->restype != 1002) closing = closing->rbnext;
    if (closing == nullptr) return RTERROR;
    beforeOpening->rbnext = closing->rbnext;
    closing->rbnext = nullptr;
    acutRelRb(opening);
    return RTNORM;
}
