#include "AcGeContext.h"

AcGeTol AcGeContext::gTol;
