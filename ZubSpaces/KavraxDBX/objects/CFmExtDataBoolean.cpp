/*
 * Keeps a yes/no choice as 1 or 0 and shows it as the field's MAX text for 1 or its MIN text for
 * 0.
 */
#include "CFmExtData.h"
#include "CFmExtensionElement.h"

CString CFmExtDataBoolean::getcStrValue(const int& mode) const {
    return finalize(m_value != 0 ? getMax() : getMin(), mode);
}

CString CFmExtDataBoolean::getDwgFileValue() const {
    CString text;
    text.Format(L"%d", m_value);
    return text;
}

void CFmExtDataBoolean::setDwgFileValue(const CString& text) { m_value = ZubFmAtoi(text) != 0 ? 1 : 0; }

void CFmExtDataBoolean::setValue(const CString& text) {
    // The MAX text may stand anywhere in the input, in either case: with MAX "Ja", "ja, neu" gives
    // 1 and "Nein" gives 0.
    CString upper = text;
    CString yes = getMax();
    upper.MakeUpper();
    yes.MakeUpper();
    m_value = upper.Find(yes.GetString()) >= 0 ? 1 : 0;
}

void CFmExtDataBoolean::init() {
    if (m_pElement != nullptr) m_value = ZubFmAtoi(getDefault());
}

void CFmExtDataBoolean::switchValue() {
    if (m_pElement == nullptr || m_pElement->getbUnicValue()) {
        m_value = m_value != 0 ? 0 : 1;
    } else if (!getbUnicValue()) {
        // While values may differ, repeated calls go from undecided to 1, then 0, then back to
        // undecided.
        m_bUnicValue = 1;
        m_value = 1;
    } else if (m_value != 0) {
        m_value = 0;
    } else {
        m_bUnicValue = 0;
    }
}
