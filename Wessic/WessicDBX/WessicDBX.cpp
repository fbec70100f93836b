// The module entry of WessicDBX. It registers nothing yet: its functions are reached by name.
#include "acrxdefs.h"

#ifndef WESSICDBX_EXPORT
#define WESSICDBX_EXPORT
#endif

extern "C" WESSICDBX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode, void*) { return AcRx::kRetOK; }
