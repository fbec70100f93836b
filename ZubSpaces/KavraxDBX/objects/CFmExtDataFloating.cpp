/*
 * Holds a floating-point value that is checked against MIN and MAX when set, but taken unchecked
 * from DEFAULT or the drawing.
 */
#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "ZubAtof.h"
#include "ZubSpacesUtil.h"

int CFmExtDataFloating::isValid(double candidate) const {
    const double minimum = ZUB_atof(getMin());
    const double maximum = ZUB_atof(getMax());
    // Limits in reverse order, such as 10 and 5, contain no number, so every candidate then goes
    // to doValidation.
    if (maximum >= minimum && minimum <= candidate && candidate <= maximum) return 1;
    return doValidation();
}

void CFmExtDataFloating::setValue(double value) {
    if (isValid(value)) m_value = value;
}

void CFmExtDataFloating::setValue(const CString& text) { setValue(ZUB_atof(text)); }

void CFmExtDataFloating::init() {
    if (m_pElement == nullptr) return;
    m_value = ZUB_atof(getDefault());
    m_decimals = m_pElement->m_nFloating;
}

CString CFmExtDataFloating::getcStrValue(const int& mode) const {
    // The decimals setting shapes the display form alone; a negative one means no fixed number of
    // decimals.
    const CString text = mode != 0 || m_decimals < 0 ? ZubFmLf(getValue()) : ZubPrintlf(getValue(), m_decimals, 1);
    return finalize(text, mode);
}

CString CFmExtDataFloating::getDwgFileValue() const { return ZubFmLf(m_value); }

void CFmExtDataFloating::setDwgFileValue(const CString& text) { m_value = ZUB_atof(text); }
