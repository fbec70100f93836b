/*
 * Collects audit messages as text, one line of four fields per call, taking a null field as empty.
 */
#include "AcDbAuditInfo.h"

void AcDbAuditInfo::printError(const ACHAR* name, const ACHAR* value, const ACHAR* validation,
                               const ACHAR* defaultValue) {
    auto text = [](const ACHAR* s) { return std::wstring(s != nullptr ? s : L""); };
    m_lines += text(name) + L"  " + text(value) + L"  " + text(validation) + L"  " + text(defaultValue) + L"\n";
}
