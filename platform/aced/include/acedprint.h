// Output to the host's command line.
//
// Texts go to the command line as they are; by the host's habit they start with "\n" rather than
// end with it. Formats are wide printf formats with the original platform's meaning: %s is a wide
// string, %S an 8-bit one.
#pragma once

#include "adesk.h"

// Formats and prints; RTNORM, or RTERROR for a null format.
int acutPrintf(const ACHAR* format, ...);

// Prints the text as it is; RTNORM, or RTERROR for null.
int acedPrompt(const ACHAR* text);
