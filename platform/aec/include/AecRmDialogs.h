// The AEC framework's resource-aware dialog, property sheet and property page: each takes its
// texts and templates from a named module's language resources ("Kavrax": the language library
// KavraxEnu, else KavraxDeu, else the module Kavrax itself), and falls back to the resource chain
// when no such module is loaded.
#pragma once

#include <string>

#include "afxdlgs.h"

// The module whose resources a module name stands for; null when none of its modules is loaded.
HINSTANCE AecRmFindResourceModule(const wchar_t* moduleName);
// The help file of an AEC application: its module name with the extension ".hlp".
CString AecRmHelpFile(const wchar_t* moduleName);

class AecRmCDialog : public CDialog {
public:
    AecRmCDialog(const wchar_t* moduleName, UINT nIDTemplate, CWnd* pParentWnd = nullptr);

protected:
    const win::res::DialogTemplate* FindTemplate() const override;

private:
    std::wstring module_;
};

class AecRmCPropertyPage : public CPropertyPage {
    DECLARE_MESSAGE_MAP()

public:
    AecRmCPropertyPage(const wchar_t* moduleName, UINT nIDTemplate);

    // The page's help: Help pressed or F1 on the page.
    virtual void OnHelpPage();

protected:
    const win::res::DialogTemplate* FindTemplate() const override;
    LRESULT OnHelpMessage(WPARAM, LPARAM);
    void OnHelpCommand();

private:
    std::wstring module_;
};

class AecRmCPropertySheet : public CPropertySheet {
public:
    AecRmCPropertySheet(const wchar_t* moduleName, UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

protected:
    std::wstring LoadCaption(UINT nIDCaption) const override;

private:
    std::wstring module_;
};
