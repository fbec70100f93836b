/*
 * Labels the create button by the current mode, ends the sheet when it is pressed, and has the
 * rooms made on Apply. The mode and the making of rooms come from the shared UI state, which may
 * be null.
 */
#include "OptionsCreatePage.h"

#include "OptionsProperty.h"
#include "ZubSpacesApp.h"

BEGIN_MESSAGE_MAP(COptionsCreatePage, COptionsPage)
ON_BN_CLICKED(COptionsCreatePage::kCreateButton, &COptionsCreatePage::OnCreate)
END_MESSAGE_MAP()

namespace {
constexpr int kModeNewSpaces = 1;
constexpr UINT kTextCreateSpace = 5253;
constexpr UINT kTextCreateGroup = 5254;
}  // namespace

BOOL COptionsCreatePage::OnInitDialog() {
    const BOOL result = COptionsPage::OnInitDialog();
    const COptionsUiState* state = COptionsProperty::getUiState();
    const int mode = state != nullptr ? state->getMode() : 0;
    if (CWnd* button = GetDlgItem(kCreateButton))
        button->SetWindowText(KavrinGetMessage(mode == kModeNewSpaces ? kTextCreateSpace : kTextCreateGroup));
    return result;
}

void COptionsCreatePage::OnCreate() {
    if (m_pSheet == nullptr) return;
    // The page index is stored before EndDialog, while the sheet is still open.
    m_pSheet->m_iStartPage = m_pSheet->GetPageIndex(this);
    m_pSheet->EndDialog(kCreateButton);
}

BOOL COptionsCreatePage::OnApply() {
    // The Space description page, applied first, has usually made the rooms already and moved
    // the mode on; then nothing is made here.
    const COptionsUiState* state = COptionsProperty::getUiState();
    const int created = state != nullptr ? state->createSpacesOnApply() : 0;
    // A negative count means failure, and FALSE keeps the sheet open. Zero, also used without a
    // state, goes on to the base page.
    if (created < 0) return FALSE;
    if (created > 0) CancelToClose();
    return COptionsPage::OnApply();
}
