// Distances and angles as texts in the drawing's units, and texts back to numbers.
//
// Distance units: 1 scientific ("1.5000E+01"), 2 decimal ("15.0000"); -1 means the working
// database's LUNITS and LUPREC. The host's engineering, architectural and fractional units (3, 4,
// 5) are not built: those calls give RTERROR.
// Angle units: 0 decimal degrees ("45.0000"), 1 degrees/minutes/seconds ("45d30'15\""), 2 grads
// ("50.0000g"), 3 radians ("0.7854r"), 4 surveyor's units ("N 45d0'0\" E"); -1 means AUNITS and
// AUPREC. Angles are texts of the angle as given (ANGBASE and ANGDIR play no part), turned into
// [0, 2pi). Numbers use "." as the decimal point whatever the locale.
#pragma once

#include <cstddef>

#include "adsdef.h"

// The forms without a buffer size assume a buffer of at least this many characters.
#define ACUT_UNITS_BUFFER 133

// val as text with prec digits after the point (0..8; 16 at most). RTNORM; RTERROR for a unit
// that is not built, a null buffer or one too small.
int acdbRToS(ads_real val, int unit, int prec, ACHAR* str, size_t bufsize);
int acdbRToS(ads_real val, int unit, int prec, ACHAR* str);
// An angle in radians as text; prec counts the decimals (for unit 1 and 4 the precision of the
// minutes and seconds: 0 whole degrees, 1-2 minutes, 3-4 seconds, more: decimals of seconds).
int acdbAngToS(ads_real val, int unit, int prec, ACHAR* str, size_t bufsize);
int acdbAngToS(ads_real val, int unit, int prec, ACHAR* str);

// The number a text denotes in the given distance unit (decimal and scientific texts are
// accepted in either). Blanks around it are allowed. RTNORM; RTERROR for a null text or result, a
// text that is not a number or a unit that is not built.
int acdbDisToF(const ACHAR* str, int unit, ads_real* v);
// The angle in radians, in [0, 2pi), a text in the given angle unit denotes. A suffix "d", "g"
// or "r" names the unit of the number before it whatever unit is given; "45d30'15\"" is read as
// degrees, minutes and seconds; surveyor's bearings ("N45d30'E", "S 10d W", "N", "E") are read in
// any unit. RTNORM; RTERROR as for acdbDisToF.
int acdbAngToF(const ACHAR* str, int unit, ads_real* v);
