// What a value reads of its field: its limits, default, prefix and suffix, the unique flag and
// the validation step.
#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "ZubSpacesApp.h"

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
