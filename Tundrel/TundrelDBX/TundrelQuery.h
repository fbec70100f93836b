// The schedule-data query of the module: it answers for doors and windows (the openings'
// common class).
#pragma once

#include "AecPropertySets.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT TundrelQuery : public AecQuery {
public:
    ACRX_DECLARE_MEMBERS(TundrelQuery);
    AcRxClass* worksWith() const override;
};
