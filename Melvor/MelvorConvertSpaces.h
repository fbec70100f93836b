// Conversion of the older rooms of a drawing into the retail edition's tagged spaces.
#pragma once

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// Converts every room of the working drawing; `interactive` is true from the command and false
// for the automatic conversion after a drawing's start-up (which never makes spaces
// associative).
MELVOR_EXPORT void convertSpaces(bool interactive);
// The command ARCH_CONV_SPACES.
void convertSpacesCommand();
