/*
 * Holds a whole number whose entered text is converted first and then checked against MIN and MAX.
 */
#include "CFmExtData.h"

int CFmExtDataInteger::isValid(int candidate) const {
    const int minimum = ZubFmAtoi(getMin());
    const int maximum = ZubFmAtoi(getMax());
    // With limits 1 and 10, 10 passes silently, while 11 is left to the field's validation kind.
    if (minimum <= maximum && minimum <= candidate && candidate <= maximum) return 1;
    return doValidation();
}

void CFmExtDataInteger::setValue(const CString& text) {
    const int candidate = ZubFmAtoi(text);
    // A refused number leaves the previous value in place.
    if (isValid(candidate)) setValue(candidate);
}

void CFmExtDataInteger::init() {
    if (m_pElement != nullptr) m_value = ZubFmAtoi(getDefault());
}

CString CFmExtDataInteger::getcStrValue(const int& mode) const {
    CString text;
    text.Format(L"%d", getValue());
    return finalize(text, mode);
}

CString CFmExtDataInteger::getDwgFileValue() const { return getcStrValue(1); }

void CFmExtDataInteger::setDwgFileValue(const CString& text) { m_value = ZubFmAtoi(text); }
