// DorvanUI's about box (dialog 106 of the language library): the calling application's name and
// version, a caption naming the product, and DorvanUI's two pictures.
#pragma once

#include "ArchBitmap.h"
#include "CDialog.h"
#include "CStatic.h"

class CAboutDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    CAboutDialog();

    CString m_cStrAppName, m_cStrVersion, m_cStrProductTitle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPaint();
    void OnContextMenu(CWnd* pWnd, CPoint pos);

private:
    CStatic m_firstFrame, m_secondFrame;
    CString m_versionLine;
    ArchBitmap m_firstPicture, m_secondPicture;
};
