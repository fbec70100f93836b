/*
 * Lets the user pick a language by radio button: the constructor takes the present number,
 * OnInitDialog checks the matching button, and OnOK turns the checked button back into the number
 * that GetLanguage returns.
 */
#include "CLangChange.h"

#include "CImageList.h"
#include "afxres_chain.h"
#include "ddx.h"

namespace {

constexpr int kDialog = 129;
constexpr int kIcon = 124;
constexpr int kFirstRadio = 1000;  // German; 1000 + n stands for language n
constexpr int kLastRadio = 1004;
constexpr int kEnglishRadio = 1001;
constexpr int kLanguageGroup = 1007;

}  // namespace

BEGIN_MESSAGE_MAP(CLangChange, CDialog)
END_MESSAGE_MAP()

CLangChange::CLangChange(int language, CWnd* parent) : CDialog(kDialog, parent), m_language(language) {
    m_hIcon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIcon));
}

void CLangChange::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Control(pDX, kEnglishRadio, m_english);
    DDX_Control(pDX, kFirstRadio, m_german);
    DDX_Control(pDX, kLanguageGroup, m_group);
}

BOOL CLangChange::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_hIcon != nullptr) {
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
    }
    // Language 3 checks button 1003; a number outside 1 to 4, such as 7, falls back to button
    // 1000.
    const int radio = m_language >= 1 && m_language <= 4 ? kFirstRadio + m_language : kFirstRadio;
    CheckRadioButton(kFirstRadio, kLastRadio, radio);
    return TRUE;
}

void CLangChange::OnOK() {
    // When the data exchange fails, the dialog stays open and the language is unchanged.
    if (!UpdateData(TRUE)) return;
    for (int id = kFirstRadio; id <= kLastRadio; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED) m_language = id - kFirstRadio;
    EndDialog(IDOK);
}
