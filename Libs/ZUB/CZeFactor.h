// CZeFactor: the drawing unit of the running product (product variable "DWG_UNIT"), the factor
// between metres and that unit, and the number of decimals numbers are written with.
#pragma once
#include "CString.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class DORVAN18_EXPORT CZeFactor {
public:
    // Units: metres, centimetres, millimetres.
    enum eUnits { eMeter = 0, eCentimeter = 1, eMillimeter = 2 };

    // Takes the unit from the product variable "DWG_UNIT"; when it cannot be read the failure is
    // reported and the unit is metres.
    CZeFactor();
    virtual ~CZeFactor() = default;

    // Stores the unit and, for 0 to 2, its factor (1, 100, 1000); another unit keeps the factor it
    // had (none before the first valid unit). The decimals follow the factor: 1 for 100, 3 for 1,
    // else 0.
    void set(int unit);
    // The value with the object's decimals, "%.<decimals>lf".
    void double2String(CString& text, double value) const;

    int getUnit() const { return m_unit; }
    double getFactor() const { return m_factor; }
    int getDecimals() const { return m_decimals; }

private:
    int m_unit = eMeter;
    double m_factor = 0.0;  // drawing units per metre
    int m_decimals = 0;
};
