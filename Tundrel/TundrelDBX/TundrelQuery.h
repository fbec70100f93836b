// The schedule-data query of the module: for doors and windows (the openings' common class) it
// answers what its base answers and the value "Versatz" (function 500), the offset of the
// opening across the wall that holds it.
#pragma once

#include "AecPropertySets.h"
#include "TundrelClass.h"

class AecDbOpenFiller;

class TUNDRELDBX_EXPORT TundrelQuery : public AecQuery {
public:
    ACRX_DECLARE_MEMBERS(TundrelQuery);
    static constexpr int kVersatz = 500;

    AcRxClass* worksWith() const override;
    // Function 500: a double holding the offset, status 0; status 2 (value untouched) for an
    // object that is no opening or whose anchor or wall cannot be opened. Other functions: the
    // base's answer.
    Acad::ErrorStatus getData(const AcDbObject* object, int function, _variant_t& value,
                              AecUnitType& unitType) const override;
    // The base's functions, then 500 "Versatz".
    void initFunctions() override;
};

// The offset of the opening across its wall (drawing units); false when it cannot be computed
// (no anchor or wall, or an anchor reference outside 0 to 2).
TUNDRELDBX_EXPORT bool openingOffsetAcrossWall(const AecDbOpenFiller* opening, double& offset);
