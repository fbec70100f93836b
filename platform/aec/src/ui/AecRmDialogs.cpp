// Resource-aware dialogs, sheets and pages of the AEC framework.
#include "AecRmDialogs.h"

#include "libloaderapi.h"

namespace {

// Asks the module's own resources first and falls back to AfxFindDialogTemplate when the module
// isn't loaded or has no dialog with this id. An empty module name goes straight to the fallback.
const win::res::DialogTemplate* templateOf(const std::wstring& module, UINT id) {
    if (HINSTANCE m = AecRmFindResourceModule(module.c_str()))
        if (const auto* t = win::res::findDialog(m, id)) return t;
    return AfxFindDialogTemplate(id);
}

}  // namespace

HINSTANCE AecRmFindResourceModule(const wchar_t* moduleName) {
    if (!moduleName || !*moduleName) return nullptr;
    const std::wstring name = moduleName;
    // The order decides the result: for "Foo" a loaded FooEnu.dll wins over FooDeu.dll, and either
    // wins over Foo.arx. GetModuleHandleW finds modules already loaded and adds no reference, so a
    // caller must not free the handle.
    for (const wchar_t* suffix : {L"Enu.dll", L"Deu.dll", L".arx", L".dbx", L".dll"})
        if (HMODULE m = GetModuleHandleW((name + suffix).c_str())) return m;
    return nullptr;
}

CString AecRmHelpFile(const wchar_t* moduleName) { return CString(moduleName ? moduleName : L"") + L".hlp"; }

AecRmCDialog::AecRmCDialog(const wchar_t* moduleName, UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), module_(moduleName ? moduleName : L"") {}

const win::res::DialogTemplate* AecRmCDialog::FindTemplate() const { return templateOf(module_, m_nIDTemplate); }

BEGIN_MESSAGE_MAP(AecRmCPropertyPage, CPropertyPage)
ON_MESSAGE(WM_HELP, &AecRmCPropertyPage::OnHelpMessage)
ON_COMMAND(IDHELP, &AecRmCPropertyPage::OnHelpCommand)
END_MESSAGE_MAP()

AecRmCPropertyPage::AecRmCPropertyPage(const wchar_t* moduleName, UINT nIDTemplate)
    : CPropertyPage(nIDTemplate), module_(moduleName ? moduleName : L"") {}

const win::res::DialogTemplate* AecRmCPropertyPage::FindTemplate() const { return templateOf(module_, m_nIDTemplate); }

void AecRmCPropertyPage::OnHelpPage() {}

// WM_HELP and the IDHELP command both end in OnHelpPage. TRUE reports the message as handled.
LRESULT AecRmCPropertyPage::OnHelpMessage(WPARAM, LPARAM) {
    OnHelpPage();
    return TRUE;
}

void AecRmCPropertyPage::OnHelpCommand() { OnHelpPage(); }

AecRmCPropertySheet::AecRmCPropertySheet(const wchar_t* moduleName, UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), module_(moduleName ? moduleName : L"") {}

// Uses the module's string when it has one under this id, otherwise the base class lookup, which
// also serves an empty or unloaded module name.
std::wstring AecRmCPropertySheet::LoadCaption(UINT nIDCaption) const {
    if (HINSTANCE m = AecRmFindResourceModule(module_.c_str()))
        if (auto s = win::res::findString(m, nIDCaption)) return std::wstring(s->text);
    return CPropertySheet::LoadCaption(nIDCaption);
}
