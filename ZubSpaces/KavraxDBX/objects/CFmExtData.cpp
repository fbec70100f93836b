#include "CFmExtData.h"

#include <cstdlib>
#include <string>

#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "ZubSpacesApp.h"

CFmExtData::CFmExtData(CFmExtensionElement* element) : m_pElement(element) {}
CFmExtData::~CFmExtData() = default;

CString CFmExtData::finalize(const CString& text, int mode) const {
    if (!getbUnicValue()) return CString(KavrinGetMessage(5004));
    if (mode != 0) return text;
    return m_pElement->getPrefix() + text + m_pElement->getSuffix();
}

CString CFmExtData::getMin() const { return m_pElement->getMin(); }
CString CFmExtData::getMax() const { return m_pElement->getMax(); }
CString CFmExtData::getDefault() const { return m_pElement->getDefault(); }

int CFmExtData::getbUnicValue() const {
    if (m_pElement == nullptr || m_pElement->getbUnicValue()) return 1;
    return m_bUnicValue;
}

int CFmExtData::doValidation() const { return m_pElement != nullptr ? m_pElement->doValidation() : 1; }

int ZubFmAtoi(const CString& text) {
    const std::wstring s(text.GetString());
    return static_cast<int>(std::wcstol(s.c_str(), nullptr, 10));
}

CString ZubFmLf(double value) {
    CString text;
    text.Format(L"%lf", value);
    return text;
}
