/*
 * Ends the sheet for a page, noting its active index first.
 */
#include "OptionsPage.h"

#include "OptionsSheet.h"

void COptionsPage::endSheet(int code) {
    if (m_pSheet == nullptr) return;
    m_pSheet->m_iStartPage = m_pSheet->GetActiveIndex();
    m_pSheet->EndDialog(code);
}
