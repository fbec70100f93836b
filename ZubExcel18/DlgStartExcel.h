// The progress dialog of a run: a text and a bar that moves with the elements written.
#pragma once

#include "afxwin.h"
#include "CDialog.h"
#include "CEdit.h"
#include "CProgressCtrl.h"

class CDlgStartExcel : public CDialog {
public:
    enum { IDD = 129 };
    explicit CDlgStartExcel(CWnd* parent = nullptr);

    // A given text replaces the text shown when the dialog initialises.
    void SetText(const wchar_t* text);
    BOOL CreateModeless(CWnd* parent);
    void SetCount(int count) { m_iCount = count; }
    // Moves the bar to done * 100 / count; without a count above 0 the bar stays where it is.
    void SetDone(int done);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    CProgressCtrl m_Progress;
    CEdit m_Text;
    CString m_strText;
    int m_iCount = 0;
    int m_iDone = 0;
    int m_iShown = -1;  // the bar's position set last
};
