// The module entry of MelvorDBX. It registers nothing yet: the partial-space classes come with
// the partial spaces.
#include "acrxdefs.h"
#include "rxdlinker.h"

#ifndef MELVORDBX_EXPORT
#define MELVORDBX_EXPORT
#endif

extern "C" MELVORDBX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) acrxDynamicLinker->unlockApplication(appId);
    return AcRx::kRetOK;
}
