// The about box of the spaces application (dialog 100): the module's name and version (text 5404
// of the language library) in static 1162, and OK.
#pragma once

#include "AecRmDialogs.h"
#include "CString.h"

class CAboutDlg : public AecRmCDialog {
public:
    enum { IDD = 100 };
    static constexpr int kIdVersion = 1162;
    static constexpr UINT kTextVersion = 5404;

    explicit CAboutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    CString m_cStrVersion;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
