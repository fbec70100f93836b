/*
 * Shows a modal about box with a title, a version line and up to two pictures. ArchAboutApp stores
 * the caller's three texts in the dialog before DoModal; OnInitDialog joins them with string
 * resources, and OnPaint draws the pictures over the two frame controls.
 */
#include "CAboutDialog.h"

#include "CImageList.h"
#include "DorvanUI.h"
#include "DorvanUIResources.h"
#include "ZubReg.h"
#include "afxres_chain.h"
#include "ddx.h"
#include "gdi_objects.h"

namespace {

constexpr int kDialog = 106;
constexpr int kIcon = 124;
constexpr int kVersionLine = 1044;
constexpr int kFirstFrame = 1046;
constexpr int kSecondFrame = 1051;
constexpr int kFirstBitmap = 139;
constexpr int kSecondBitmap = 140;
constexpr UINT kApplicationText = 107;
constexpr UINT kAboutText = 2046;
constexpr UINT kVersionText = 2047;

// Id 139 becomes "#139", the form in which FindResource accepts a numeric id as text.
CString BitmapName(int id) {
    CString name;
    name.Format(L"#%d", id);
    return name;
}

// String `id` along the resource chain; empty when missing.
CString StringResource(UINT id) {
    wchar_t text[512] = {};
    AfxLoadString(id, text, 512);
    return CString(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CAboutDialog, CDialog)
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog() : CDialog(kDialog, nullptr) {}

void CAboutDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kFirstFrame, m_firstFrame);
    DDX_Control(pDX, kSecondFrame, m_secondFrame);
    DDX_Text(pDX, kVersionLine, m_versionLine);
}

BOOL CAboutDialog::OnInitDialog() {
    HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIcon));
    // The base class runs the data exchange that attaches the frame members, so the second frame
    // can be hidden only after this call.
    CDialog::OnInitDialog();
    SetIcon(icon, FALSE);

    m_firstPicture.InitResName(BitmapName(kFirstBitmap));
    if (IsHoldrakADTTools()) {
        m_secondPicture.InitResName(BitmapName(kSecondBitmap));
    } else {
        m_secondFrame.ShowWindow(SW_HIDE);
    }

    if (m_cStrProductTitle.IsEmpty()) {
        // The running product is kept with the backslash that joins it into registry paths.
        CString running = GetPlavexOtherProduct();
        if (!running.IsEmpty() && running[0] == L'\\') running = running.Mid(1);
        if (!running.IsEmpty()) SetWindowText(running);
    } else {
        SetWindowText(StringResource(kAboutText) + L" " + m_cStrProductTitle);
    }
    m_versionLine = StringResource(kApplicationText) + L" " + m_cStrAppName + L". " + StringResource(kVersionText) +
                    L" " + m_cStrVersion + L".";
    // Copies `m_versionLine` into its control; the exchange in the base class ran before the text
    // was put together.
    UpdateData(FALSE);
    return TRUE;
}

void CAboutDialog::OnPaint() {
    CPaintDC paint(this);
    // DrawBitmap loads from the current resource module, so this object has to exist before both
    // drawings and last until they are done.
    dorvanui::CResourceManager own(0);
    m_firstPicture.DrawBitmap(&m_firstFrame);
    if (IsHoldrakADTTools()) m_secondPicture.DrawBitmap(&m_secondFrame);
}

void CAboutDialog::OnContextMenu(CWnd* pWnd, CPoint pos) { CDialog::OnContextMenu(pWnd, pos); }

void ArchAboutApp(const CString& applicationName, const CString& version, const CString& productTitle) {
    // Declared before the dialog and so destroyed after it, which keeps the resource setting in
    // force for the dialog's whole life.
    dorvanui::CResourceManager scope(1);
    CAboutDialog dialog;
    dialog.m_cStrAppName = applicationName;
    dialog.m_cStrVersion = version;
    dialog.m_cStrProductTitle = productTitle;
    dialog.DoModal();
}
