#include "QuorvelSpaceSketch.h"

#include "rxclass.h"

ACRX_CONS_DEFINE_MEMBERS(QuorvelSpaceSketch, AcDbEntity, 0)
