// Conversion of the spaces of older room objects into the retail edition's spaces.
#pragma once

// Converts the spaces of the drawing's older rooms; `mode` 0 is the automatic conversion after
// a drawing's start-up. The number converted.
int convertSpaces(int mode);
// The command ARCH_CONV_SPACES.
void convertSpacesCommand();
