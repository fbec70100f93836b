#include "ArchFmDataQuery.h"

#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(ArchFmDataQuery, AcRxObject)
