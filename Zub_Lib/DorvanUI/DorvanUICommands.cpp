// DorvanUI's commands and the language switch.
#include "DorvanUICommands.h"

#include <cwctype>

#include "CLangChange.h"
#include "CResourceManager.h"
#include "CString.h"
#include "DorvanUI.h"
#include "DorvanUIResources.h"
#include "DorvanUISiblings.h"
#include "ZubReg.h"
#include "accmd.h"
#include "acedprint.h"
#include "afxmsgbox.h"
#include "libloaderapi.h"
#include "rxclass.h"
#include "rxmfcapi.h"

namespace {

constexpr wchar_t kCommandGroup[] = L"ARCH_COMMANDS";
constexpr wchar_t kVersionText[] = L"DorvanUI, 15.0";
constexpr unsigned kEnglishLanguageId = 9;

using SiblingHook = void (*)(DWORD languageId);

// The leading digits of the text as a number; 0 without any.
int LeadingNumber(const CString& text) {
    int value = 0;
    for (int i = 0; i < text.GetLength() && std::iswdigit(static_cast<wint_t>(text[i])); ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > 100000) break;  // no language has such a number; keep it from overflowing
    }
    return value;
}

void WriteLanguageToUser(int number) {
    CString text;
    text.Format(L"%d", number);
    SetPlavex14VarToUser(L"PLVXLANG", text);
}

void RegisterCommand(const wchar_t* globalName, const wchar_t* localName, AcRxFunctionPtr handler) {
    AcEdCommandStack* commands = acedRegCmds;
    const int status = commands != nullptr
                           ? commands->addCommand(kCommandGroup, globalName, localName, ACRX_CMD_MODAL, handler, nullptr,
                                                  -1, nullptr)
                           : kAcEdCmdInvalidInput;
    if (status != kAcEdCmdOk) acutPrintf(L"\nDorvan error by command registry '%s'", globalName);
}

void InitSiblingLanguage(const DorvanUISibling& sibling, unsigned languageId) {
    if (!IsApplicationLoaded(sibling.fileName)) return;
    HMODULE module = LoadLibraryW(sibling.fileName);
    if (module == nullptr) return;
    if (auto hook = reinterpret_cast<SiblingHook>(GetProcAddress(module, sibling.hookName))) hook(languageId);
    FreeLibrary(module);
}

}  // namespace

void InitApplication() {
    // DorvanUI's reports go into the core library's internal-error log, which Dorvan18 started.
    CString stored;
    if (GetPlavex14VarFromUser(L"PLVXLANG", stored)) {
        SetCurrentLanguageNumber(LeadingNumber(stored));
    } else {
        WriteLanguageToUser(CurrentLanguageNumber());
    }
    // Only the English library is installed with the system: a language without a library of its
    // own starts on the English one rather than on none, which would leave every dialog and text
    // of DorvanUI missing.
    if (!LoadOwnLanguageLibrary(GetLangLCID(CurrentLanguageNumber())) && OwnLanguageLibrary() == nullptr)
        LoadOwnLanguageLibrary(kEnglishLanguageId);
    RegisterCommand(L"Dorvan", L"PlvxLibrary", &ShowLibraryVersion);
    RegisterCommand(L"ArchLang", L"PlvxLang", &ChangeLanguage);
    acrxBuildClassHierarchy();
}

void ShowLibraryVersion() { AfxMessageBox(kVersionText, MB_OK | MB_ICONINFORMATION); }

void ChangeLanguage() {
    dorvanui::CResourceManager scope(1);
    CLangChange dialog(CurrentLanguageNumber(), acedGetAcadFrame());
    if (dialog.DoModal() != IDOK || dialog.GetLanguage() == CurrentLanguageNumber()) return;
    SetCurrentLanguageNumber(dialog.GetLanguage());
    WriteLanguageToUser(CurrentLanguageNumber());
    const unsigned languageId = GetLangLCID(CurrentLanguageNumber());
    LoadOwnLanguageLibrary(languageId);
    InitSiblingLanguages(languageId);
}

void SaveLanguageToUser() { WriteLanguageToUser(CurrentLanguageNumber()); }

void InitSiblingLanguages(unsigned languageId) {
    for (const DorvanUISibling& sibling : kDorvanUISiblings) InitSiblingLanguage(sibling, languageId);
}
