// A small dialog module for the end-to-end tests of the headless windows. Commands:
//   UIDEMO     modal dialog 200: a layer name, a colour from a drop-down list (item data = the
//              colour number) and "Current"; OK makes the layer with that colour (and current
//              when checked).
//   UINUMBERS  modeless dialog 201 beside a loop asking "Point: ": each point gets a TEXT of the
//              dialog's number, which then steps by one. The dialog's Close button ends the loop
//              (it sends Enter to the command line) and the command destroys the dialog.
//   UISHEET    a property sheet of two pages: page 210 holds a scale (0.01 to 3000) that Apply
//              writes to USERR1, page 211 a flag that Apply writes to USERI1.
#include <memory>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbText.h"
#include "AecRmDialogs.h"
#include "ArchUiDemo.h"
#include "accmd.h"
#include "acedcmd.h"
#include "acedinput.h"
#include "acedsysvar.h"
#include "acrxdefs.h"
#include "afxdlgs.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"ARCH_UI_DEMO";
constexpr const wchar_t* kModule = L"ArchUiDemo";

// The module joins the application's resource chain, so that its dialog templates are found.
AFX_EXTENSION_MODULE extensionModule = {};

// ---- UIDEMO ---------------------------------------------------------------------------------

class LayerDialog : public CDialog {
public:
    LayerDialog() : CDialog(IDD_LAYER) {}

    CString m_name;
    int m_current = 0;
    int m_colour = 7;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        auto* colours = static_cast<CComboBox*>(GetDlgItem(IDC_LAYER_COLOUR));
        const wchar_t* names[] = {L"red", L"yellow", L"green"};
        for (int i = 0; i < 3; ++i) colours->SetItemData(colours->AddString(names[i]), static_cast<DWORD_PTR>(i + 1));
        colours->SetCurSel(0);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_LAYER_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 255);
        DDX_Check(pDX, IDC_LAYER_CURRENT, m_current);
    }
    void OnOK() override {
        if (!UpdateData(TRUE)) return;
        auto* colours = static_cast<CComboBox*>(GetDlgItem(IDC_LAYER_COLOUR));
        int sel = colours->GetCurSel();
        m_colour = sel >= 0 ? static_cast<int>(colours->GetItemData(sel)) : 7;
        EndDialog(IDOK);
    }
};

void uiDemo() {
    LayerDialog dlg;
    if (dlg.DoModal() != IDOK || dlg.m_name.IsEmpty()) return;
    std::wstring colour = std::to_wstring(dlg.m_colour);
    const wchar_t* name = dlg.m_name.GetString();
    acedCommand(RTSTR, L"._-LAYER", RTSTR, dlg.m_current ? L"_M" : L"_N", RTSTR, name, RTSTR, L"_C", RTSTR,
                colour.c_str(), RTSTR, name, RTSTR, L"", RTNONE);
}

// ---- UINUMBERS ------------------------------------------------------------------------------

class NumbersDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    NumbersDialog() : CDialog(IDD_NUMBERS) {}

    int m_number = 1;

    void Step() {
        ++m_number;
        SetDlgItemInt(IDC_NUMBER, static_cast<UINT>(m_number));
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NUMBER, m_number); }
    // The typed number is kept when the field loses the focus (a pick in the drawing).
    void OnNumberKillFocus() { UpdateData(TRUE); }
    LRESULT OnKeepFocus(WPARAM, LPARAM) { return FALSE; }
    void OnOK() override {
        acDocManager->sendStringToExecute(curDoc(), L"\n");
        EndDialog(IDOK);
    }
};

BEGIN_MESSAGE_MAP(NumbersDialog, CDialog)
ON_EN_KILLFOCUS(IDC_NUMBER, &NumbersDialog::OnNumberKillFocus)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &NumbersDialog::OnKeepFocus)
END_MESSAGE_MAP()

void addText(const ads_point p, int number) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return;
    auto* text = new AcDbText(AcGePoint3d(p[0], p[1], p[2]), std::to_wstring(number).c_str());
    if (space->appendAcDbEntity(text) == Acad::eOk) text->close();
    else delete text;
    space->close();
}

void uiNumbers() {
    auto dlg = std::make_unique<NumbersDialog>();
    if (!dlg->Create(IDD_NUMBERS)) return;
    dlg->UpdateData(FALSE);
    ads_point p;
    while (acedGetPoint(nullptr, L"\nPoint: ", p) == RTNORM) {
        addText(p, dlg->m_number);
        dlg->Step();
    }
    dlg->DestroyWindow();
}

// ---- UISHEET --------------------------------------------------------------------------------

void setVar(const wchar_t* name, resbuf value) { acedSetVar(name, &value); }

class ScalePage : public AecRmCPropertyPage {
public:
    ScalePage() : AecRmCPropertyPage(kModule, IDD_PAGE_SCALE) {}
    double m_scale = 1.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_SCALE, m_scale);
        DDV_MinMaxDouble(pDX, m_scale, 0.01, 3000);
    }
    BOOL OnApply() override {
        resbuf v{};
        v.restype = RTREAL;
        v.resval.rreal = m_scale;
        setVar(L"USERR1", v);
        return TRUE;
    }
};

class FlagPage : public AecRmCPropertyPage {
public:
    FlagPage() : AecRmCPropertyPage(kModule, IDD_PAGE_FLAG) {}
    int m_flag = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, IDC_FLAG, m_flag); }
    BOOL OnApply() override {
        UpdateData(TRUE);
        resbuf v{};
        v.restype = RTSHORT;
        v.resval.rint = static_cast<short>(m_flag);
        setVar(L"USERI1", v);
        return TRUE;
    }
};

void uiSheet() {
    ScalePage scale;
    FlagPage flag;
    AecRmCPropertySheet sheet(kModule, IDS_SHEET_CAPTION);
    sheet.AddPage(&scale);
    sheet.AddPage(&flag);
    sheet.DoModal();
}

}  // namespace

extern "C" ARCHUIDEMO_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        if (AfxInitExtensionModule(extensionModule, GetModuleHandleW(L"ArchUiDemo.arx")))
            new CDynLinkLibrary(extensionModule);
        acedRegCmds->addCommand(kGroup, L"UIDEMO", L"UIDEMO", ACRX_CMD_MODAL, uiDemo);
        acedRegCmds->addCommand(kGroup, L"UINUMBERS", L"UINUMBERS", ACRX_CMD_MODAL, uiNumbers);
        acedRegCmds->addCommand(kGroup, L"UISHEET", L"UISHEET", ACRX_CMD_MODAL, uiSheet);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
        AfxTermExtensionModule(extensionModule);
    }
    return AcRx::kRetOK;
}
