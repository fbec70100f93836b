// The handle of an entity given by its ADS name, as hexadecimal text.
#pragma once

#include "CString.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Writes the entity's handle as hexadecimal text into `buffer`, which holds at least 17
// characters. RTNORM (5100), or RTERROR (-5001) when the entity has no object id or cannot be
// opened; the buffer then holds an empty text.
DORVAN18_EXPORT int get_handle(const ads_name ent, ACHAR* buffer);

// The same into a string, which is empty on failure; returns get_handle's status. Used within
// the library only.
int get_handle_string(const ads_name ent, CString& handle);
