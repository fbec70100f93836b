/*
 * Holds free text, for which MIN and MAX limit the length rather than the content.
 */
#include "CFmExtData.h"

int CFmExtDataString::isValid(const CString& candidate) const {
    const int minimum = ZubFmAtoi(getMin());
    const int maximum = ZubFmAtoi(getMax());
    const int length = candidate.GetLength();
    // With limits 2 and 5, "abc" passes, while "abcdef" has length 6 and goes to doValidation.
    if (minimum <= maximum && minimum <= length && length <= maximum) return 1;
    return doValidation();
}

void CFmExtDataString::setValue(const CString& text) {
    if (isValid(text)) m_value = text;
}

void CFmExtDataString::init() {
    if (m_pElement != nullptr) m_value = getDefault();
}

CString CFmExtDataString::getcStrValue(const int& mode) const { return finalize(getValue(), mode); }
