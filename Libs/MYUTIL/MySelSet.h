// Selection-set helpers of the older C-style code.
#pragma once
#include "adesk.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The number of entities of the set in `length`, 0 when the set is not valid. RTNORM, or the
// host's status for an invalid set.
DORVAN18_EXPORT int My_sslength(const ads_name selection, Adesk::Int32* length);
