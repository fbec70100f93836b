/*
 * Reads the drawing unit at construction and hands it to set, which derives the factor and from it
 * the decimals; double2String builds its number format from those decimals.
 */
#include "CZeFactor.h"

#include <cmath>

#include "ArchCService.h"
#include "PDB_Error.h"
#include "detail/ZubTolerance.h"

CZeFactor::CZeFactor() {
    int unit = eMeter;
    if (GetPlavexVarInt(L"DWG_UNIT", unit) == 0) {
        ZubInternalError(0, L"CZeFaktor", 74);
        unit = eMeter;
    }
    set(unit);
}

void CZeFactor::set(int unit) {
    static constexpr double kFactors[] = {1.0, 100.0, 1000.0};
    m_unit = unit;
    if (unit >= eMeter && unit <= eMillimeter) m_factor = kFactors[unit];
    using zub::detail::kTolerance;
    if (std::fabs(m_factor - 100.0) < kTolerance) m_decimals = 1;
    else if (std::fabs(m_factor - 1.0) < kTolerance) m_decimals = 3;
    else m_decimals = 0;
}

void CZeFactor::double2String(CString& text, double value) const {
    CString format;
    // The doubled percent sign survives the first Format: 3 decimals give "%.3lf".
    format.Format(L"%%.%dlf", m_decimals);
    text.Format(format, value);
}
