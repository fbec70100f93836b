/*
 * Searches, releases and modifies ADS result buffer chains and maps group codes to value types.
 * My_entmod uses skip to visit the handle groups one after another and repairs them before the
 * chain goes to acdbEntMod.
 */
#include "ZubAdsResbuf.h"

#include <cstdlib>
#include <cwchar>

#include "ZubAdsString.h"
#include "acedads.h"

namespace {

constexpr int kXDataHandle = 1005;
constexpr ACHAR kNoHandle[] = L"0";

// Whether the handle text names an entity whose data can be read.
bool handleResolves(const ACHAR* handle) {
    ads_name entity = {0, 0};
    if (acdbHandEnt(handle, entity) != RTNORM) return false;
    // A handle can still give a name for an erased entity, so its data is fetched as a second
    // test.
    resbuf* data = acdbEntGet(entity);
    if (data == nullptr) return false;
    acutRelRb(data);
    return true;
}

}  // namespace

resbuf* skip(resbuf* rb, int code) {
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

resbuf* last_rb(resbuf* rb) {
    if (rb == nullptr) return nullptr;
    while (rb->rbnext != nullptr) rb = rb->rbnext;
    return rb;
}

int zub_relrb(resbuf** rb) {
    if (rb != nullptr && *rb != nullptr) {
        acutRelRb(*rb);
        *rb = nullptr;
    }
    return RTNORM;
}

int My_entmod(resbuf* chain) {
    for (resbuf* rb = skip(chain, kXDataHandle); rb != nullptr; rb = skip(rb->rbnext, kXDataHandle)) {
        // A reference to the node's own pointer, so the new text lands in the chain. A null handle
        // is replaced by "0" too.
        ACHAR*& handle = rb->resval.rstring;
        if (handle != nullptr && (std::wcscmp(handle, kNoHandle) == 0 || handleResolves(handle))) continue;
        std::free(handle);
        handle = strsave(kNoHandle);
    }
    return acdbEntMod(chain);
}

int zub_group_type(int code, int dim) {
    if ((code >= 0 && code <= 9) || code == 999) return RTSTR;
    // With dim 3, code 11 is a 2D point and code 16 a 3D point; with dim 7 both are 2D.
    if (code >= 10 && code <= 19) return (dim == 7 || (dim == 3 && code <= 15)) ? RTPOINT : RT3DPOINT;
    if (code >= 20 && code <= 49) return RTREAL;
    if (code >= 50 && code <= 59) return RTANG;
    if (code >= 60 && code <= 79) return RTSHORT;
    if (code >= 210 && code <= 239) return RT3DPOINT;
    if (code == -1 || code == -2) return RTENAME;
    if (code == -3) return RTSHORT;
    if ((code >= 1000 && code <= 1003) || code == 1005) return RTSTR;
    if (code >= 1010 && code <= 1013) return RT3DPOINT;
    if (code >= 1040 && code <= 1042) return RTREAL;
    if (code == 1070) return RTSHORT;
    if (code == 1071) return RTLONG;
    return RTNONE;
}
