// The host's list of loaded applications at the ADS level.
#include "acedads.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "rxdlinker.h"

// Returns one RTSTR node per application, in the order of acrxLoadedApps, or null when there are
// none. Names are copied to malloc memory because acutRelRb frees node texts from there, while the
// originals need delete[].
resbuf* acedArxLoaded() {
    AcArray<ACHAR*>* apps = acrxLoadedApps();
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (int i = 0; i < apps->length(); ++i) {
        ACHAR* name = (*apps)[i];
        resbuf* node = acutNewRb(RTSTR);
        const std::size_t size = (std::wcslen(name) + 1) * sizeof(ACHAR);
        node->resval.rstring = static_cast<ACHAR*>(std::malloc(size));
        std::memcpy(node->resval.rstring, name, size);
        (tail != nullptr ? tail->rbnext : head) = node;
        tail = node;
        delete[] name;
    }
    delete apps;
    return head;
}
