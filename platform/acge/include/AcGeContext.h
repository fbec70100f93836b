// AcGeContext: process-wide settings of the geometry library.
//
// gTol is the global tolerance: the default argument of every comparison that takes an AcGeTol,
// and the tolerance of == on points and vectors. It is one object for the whole process (it
// lives in this library), starts at the host's defaults, and callers may change it.
#pragma once

#include "AcGeTol.h"

struct AcGeContext {
    static AcGeTol gTol;
};
