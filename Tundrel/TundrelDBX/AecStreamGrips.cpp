#include "AecStreamGrips.h"

#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AecStreamGrips, AecStreamAcad)
