/*
 * Holds a date as an OLE day number. Mode 0 shows it as locale text, while other modes and the
 * drawing file use the plain number.
 */
#include "CFmExtData.h"
#include "CFmExtensionList.h"
#include "ZubAtof.h"

namespace {
// The range of dates an OLE date can hold: 1 January 100 to 31 December 9999.
constexpr double kMinOleDate = -657434.0;
constexpr double kMaxOleDate = 2958465.99999;
}  // namespace

int CFmExtDataDateTime::isValid(double candidate) const {
    if (candidate >= kMinOleDate && candidate <= kMaxOleDate) return 1;
    // Outside the range the field's validation kind decides, so a date there can still be
    // accepted.
    return doValidation();
}

void CFmExtDataDateTime::setValue(double date) {
    if (isValid(date)) m_value = date;
}

void CFmExtDataDateTime::setValue(const CString& text) { setValue(ZUB_atof(text)); }

void CFmExtDataDateTime::init() {
    if (m_pElement != nullptr) m_value = ZUB_atof(getDefault());
}

CString CFmExtDataDateTime::getcStrValue(const int& mode) const {
    return finalize(mode != 0 ? ZubFmLf(getValue()) : CFmExtensionList::formatTime(getValue()), mode);
}

CString CFmExtDataDateTime::getDwgFileValue() const { return ZubFmLf(m_value); }

// Stored values skip the range check, so loading a drawing raises no validation message.
void CFmExtDataDateTime::setDwgFileValue(const CString& text) { m_value = ZUB_atof(text); }
