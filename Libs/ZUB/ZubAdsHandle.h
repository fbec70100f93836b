// The handle of an entity given by its ADS name, as hexadecimal text.
#pragma once

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Writes the entity's handle as hexadecimal text into `buffer`, which holds at least 17
// characters. RTNORM (5100), or RTERROR (-5001) when the entity cannot be opened; the buffer then
// holds an empty text.
DORVAN18_EXPORT int get_handle(const ads_name ent, ACHAR* buffer);
