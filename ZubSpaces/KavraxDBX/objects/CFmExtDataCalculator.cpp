/*
 * Computes a field from other fields of its list on each read, so a changed operand shows at the
 * next call. MIN names operand A; MAX names operand B or, for the text cuts 204 to 206, holds a
 * character count.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "ZubAtof.h"
#include "ZubSpacesApp.h"
#include "ZubFmComputing.h"
#include "ZubSpacesUtil.h"
#include "detail/ZubTolerance.h"

namespace {

// The display form of the operand `name`; "" for a field already being computed.
CString operand(CFmExtensionList* list, const CString& name) {
    if (const CFmExtensionElement* field = list->getAt(name); field != nullptr && zubfm::isComputing(field)) return CString();
    return list->getValueFromTag(name, nullptr, 0);
}

}  // namespace

void CFmExtDataCalculator::init() {
    if (m_pElement != nullptr) m_decimals = m_pElement->m_nFloating;
}

CString CFmExtDataCalculator::getcStrValue(const int& mode) const {
    if (m_pElement == nullptr || m_pElement->getpList() == nullptr) return CString();
    // Must come before the guard, which marks this very field as being computed. In a ring of
    // calculators the inner read ends here with an empty text instead of recursing without end.
    if (zubfm::isComputing(m_pElement)) return CString();
    const zubfm::Computing guard(m_pElement);
    CFmExtensionList* list = m_pElement->getpList();
    const CString a = operand(list, getMin());
    const int type = m_pElement->m_type;
    const bool usesB = type <= 203 || type == 207;
    const CString b = usesB ? operand(list, getMax()) : CString();
    const int n = ZubFmAtoi(getMax());
    bool isNumber = true;
    double number = 0.0;
    CString text;
    switch (type) {
        case 200: number = ZUB_atof(a) + ZUB_atof(b); break;
        case 201: number = ZUB_atof(a) - ZUB_atof(b); break;
        case 202: number = ZUB_atof(a) * ZUB_atof(b); break;
        case 203:
            // A divisor this close to zero gives a message text, returned without prefix or
            // suffix.
            if (std::fabs(ZUB_atof(b)) < zub::detail::kTolerance) return CString(KavrinGetMessage(5334));
            number = ZUB_atof(a) / ZUB_atof(b);
            break;
        case 204: isNumber = false; text = n > 0 ? a.Left(n) : a; break;
        case 205: isNumber = false; text = n > 0 ? a.Right(n) : a; break;
        case 206: {
            isNumber = false;
            const int m = ZubFmAtoi(getDefault());
            // MAX is the number of characters to skip and DEFAULT the number to take. "ABCDEF"
            // with 2 and 3 gives "CDE", with 2 and 0 "CDEF", and with 6 an empty text.
            if (n <= 0) text = a;
            else if (a.GetLength() < n + 1) text = CString();
            else text = m < 1 ? a.Mid(n) : a.Mid(n, m);
            break;
        }
        default: isNumber = false; text = a + b; break;
    }
    if (isNumber) text = m_decimals < 0 ? ZubFmLf(number) : ZubPrintlf(number, m_decimals, 1);
    return finalize(text, mode);
}
