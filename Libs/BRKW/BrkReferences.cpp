// The "3D" entry of a wall line: 1000 "3D", an optional 1070 count of its faces, then one 1005
// handle per face.
#include <cwchar>

#include "BrkParts.h"
#include "EedEntityHelpers.h"
#include "acedads.h"
#include "detail/ZubCheck.h"

namespace wallbreak {

namespace {

resbuf* entryName(resbuf* chain) {
    for (; chain != nullptr; chain = chain->rbnext)
        if (chain->restype == 1000 && chain->resval.rstring != nullptr && std::wcscmp(chain->resval.rstring, L"3D") == 0)
            return chain;
    return nullptr;
}

resbuf* countAfter(resbuf* name) {
    return name->rbnext != nullptr && name->rbnext->restype == 1070 ? name->rbnext : nullptr;
}

}  // namespace

int addFaceHandle(resbuf* chain, const ACHAR* handle) {
    resbuf* name = entryName(chain);
    resbuf* count = name != nullptr ? countAfter(name) : nullptr;
    // Without a count the entry takes the handle as every writer of references does.
    if (count == nullptr) return write_3d_ref(chain, handle, 0);
    resbuf* item = acutBuildList(1005, handle, RTNONE);
    if (!ZUB_CHECK(item != nullptr)) return RTERROR;
    item->rbnext = count->rbnext;
    count->rbnext = item;
    ++count->resval.rint;
    return RTNORM;
}

int removeFaceHandle(resbuf* chain, const ACHAR* handle) {
    resbuf* name = entryName(chain);
    if (name == nullptr) return RTERROR;
    resbuf* count = countAfter(name);
    resbuf* before = count != nullptr ? count : name;
    for (; before->rbnext != nullptr && before->rbnext->restype == 1005; before = before->rbnext) {
        resbuf* item = before->rbnext;
        if (item->resval.rstring == nullptr || std::wcscmp(item->resval.rstring, handle) != 0) continue;
        before->rbnext = item->rbnext;
        item->rbnext = nullptr;
        acutRelRb(item);
        if (count != nullptr && count->resval.rint > 0) --count->resval.rint;
        return RTNORM;
    }
    return RTERROR;
}

}  // namespace wallbreak
