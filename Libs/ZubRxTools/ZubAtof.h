// Text to number for texts typed with a decimal comma or point.
#pragma once

#include "adesk.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The number the text denotes, every comma read as a decimal point: "12,5" and "12.5" give 12.5.
// Leading blanks are skipped and reading stops at the first character that cannot continue the
// number ("3x" gives 3.0); a text without a number and a null text give 0.0. The result never
// depends on the process locale, and the locale is left alone.
DORVAN18_EXPORT double ZUB_atof(const ACHAR* text);
