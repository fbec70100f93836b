// Texts of the older element model: copies on the host's heap, numbers typed as texts, and the
// progress mark on the command line.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// A copy on the host's heap (the caller frees it with free); null for a null text or when no
// memory is left.
DORVAN18_EXPORT ACHAR* Mystrsave(const ACHAR* text);
// The real is set to 0 first; a text of the digits 0 to 9 and at most one "." is converted and
// gives 0; any other character, a sign included, or a second point gives -1.
int text_to_real(const ACHAR* text, double* value);
// The integer is set to 0 first; a text of digits only is converted and gives 0, else -1.
int text_to_int(const ACHAR* text, int* value);
// Prints "." on the command line.
void print_dot();
}
