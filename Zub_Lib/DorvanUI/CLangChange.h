// The language dialog (dialog 129 of the language library): one radio button per language,
// 1000 + the language number.
#pragma once

#include "CButton.h"
#include "CDialog.h"

class CLangChange : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    CLangChange(int language, CWnd* parent);
    // The language number chosen (unchanged when the dialog was cancelled or nothing was chosen).
    int GetLanguage() const { return m_language; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int m_language;
    HICON m_hIcon = nullptr;
    CButton m_cancel, m_english, m_german, m_group;
};
