// One host system variable read or set by type, redrawing and highlighting the members of a
// selection set, temporary vectors, and pauses until the user presses Return. Results: RTNORM,
// or RTERROR; a refused get or set, and a set whose length or member cannot be had, are
// reported.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// A text value read into a caller's buffer: at most 259 characters and the terminator; a longer
// value is refused and the buffer stays as it was.
inline constexpr int kPbSysVarTextSize = 260;

extern "C" {
DORVAN18_EXPORT int pb_get_aktuelle_sysvariable_real(const ACHAR* name, double* value);
int pb_get_aktuelle_sysvariable_short(const ACHAR* name, short* value);
DORVAN18_EXPORT int pb_get_aktuelle_sysvariable_string(const ACHAR* name, ACHAR* text);
DORVAN18_EXPORT int pb_set_aktuelle_sysvariable_real(const ACHAR* name, double value);
DORVAN18_EXPORT int pb_set_aktuelle_sysvariable_short(const ACHAR* name, short value);
int pb_set_aktuelle_sysvariable_string(const ACHAR* name, const ACHAR* text);
int pb_set_aktuelle_sysvariable_point(const ACHAR* name, const ads_point point);

// Highlights every member (the host's redraw mode 3).
DORVAN18_EXPORT int pb_ausleuchten_elements_set(const ads_name set);
// Highlights the members one at a time, pausing (pb_weiter) after each; they stay highlighted.
int pb_ausleuchten_elements_step(const ads_name set);
// Redraws every member in the host's redraw mode.
int pb_redraw_elements_set(const ads_name set, int mode);
// Temporary vectors from point i to point i + 1, then a pause ("\nFortfahren mit Return");
// RTNORM whatever the pause gives.
int pb_draw_points_temp(const ads_point* points, int count, int color);
// Asks for a point with the prompt (the point is thrown away): RTNORM for any answer but a
// cancel (a point, a plain Return), RTERROR for a cancel.
DORVAN18_EXPORT int pb_stopk(const ACHAR* prompt);
// pb_stopk with "\nWeiter mit RETURN".
int pb_weiter();
}
