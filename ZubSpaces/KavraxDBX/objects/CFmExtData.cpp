/*
 * Builds the typed value objects and supplies two text conversions. The constructors only store
 * what they are given, without checking limits, and the field pointer is passed to the base, which
 * does not own it.
 */
#include "CFmExtData.h"

#include <cstdlib>
#include <string>

CFmExtData::CFmExtData(CFmExtensionElement* element) : m_pElement(element) {}
CFmExtData::~CFmExtData() = default;

// The entered kinds and the calculator, made by their field from its type code; what a value
// reads of its field is in CFmExtData_field.cpp.
CFmExtDataBoolean::CFmExtDataBoolean(CFmExtensionElement* element, int value) : CFmExtData(element), m_value(value) {}
CFmExtDataCalculator::CFmExtDataCalculator(CFmExtensionElement* element, int decimals)
    : CFmExtComputed(element), m_decimals(decimals) {}
CFmExtDataDateTime::CFmExtDataDateTime(CFmExtensionElement* element, double date) : CFmExtData(element), m_value(date) {}
CFmExtDataFloating::CFmExtDataFloating(CFmExtensionElement* element, double value, int decimals)
    : CFmExtData(element), m_value(value), m_decimals(decimals) {}
CFmExtDataInteger::CFmExtDataInteger(CFmExtensionElement* element, int value) : CFmExtData(element), m_value(value) {}
CFmExtDataString::CFmExtDataString(CFmExtensionElement* element, const CString& value)
    : CFmExtData(element), m_value(value) {}

int ZubFmAtoi(const CString& text) {
    const std::wstring s(text.GetString());
    // Leading blanks are skipped and a sign is accepted, so " -5 m" gives -5. Text without a
    // number gives 0, which callers cannot tell from an entered 0.
    return static_cast<int>(std::wcstol(s.c_str(), nullptr, 10));
}

CString ZubFmLf(double value) {
    CString text;
    // Prints six decimals, so 0.0000004 becomes "0.000000".
    text.Format(L"%lf", value);
    return text;
}
