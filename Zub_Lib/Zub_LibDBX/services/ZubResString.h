// The texts of the core library's language library, by number.
#pragma once

#include "wintypes.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Text `id` of the language library, loaded while the resource manager has switched to it.
// The pointer leads into one buffer of the library, valid until the next call. A missing string,
// or one of 2048 characters or more, gives an empty text.
DORVAN18_EXPORT const wchar_t* ZubLoadResString(UINT id);
