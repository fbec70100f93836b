#include "EedChainItems.h"

#include "acedads.h"

namespace eed {

void appendEntry(resbuf* chain, resbuf* items) {
    acdbRegApp(kApp);  // a drawing without the application's data may not know it yet
    bool hasMarker = false, hasApp = false;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        hasMarker = hasMarker || rb->restype == -3;
        hasApp = hasApp || rb->restype == 1001;
    }
    resbuf* tail = lastItem(chain);
    if (!hasMarker) {
        tail->rbnext = acutNewRb(-3);
        tail = tail->rbnext;
    }
    if (!hasApp) {
        tail->rbnext = acutBuildList(1001, kApp, RTNONE);
        tail = tail->rbnext;
    }
    tail->rbnext = items;
}

}  // namespace eed
