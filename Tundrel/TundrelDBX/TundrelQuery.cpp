#include "TundrelQuery.h"

#include "AecDbOpening.h"
#include "rxclass.h"

ACRX_CONS_DEFINE_MEMBERS(TundrelQuery, AecQuery, 0)

AcRxClass* TundrelQuery::worksWith() const { return AecDbOpenFiller::desc(); }
