/*
 * Shows message boxes titled with the program's file name and picks an icon where the caller named
 * none. A prompt given as a resource id is loaded into a buffer and then takes the same path as
 * plain text.
 */
#include "afxmsgbox.h"

#include <string>

#include "afxres_chain.h"
#include "libloaderapi.h"

namespace {

// The application's title until an application object gives one: the program's file title.
std::wstring applicationTitle() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut, so the title stays empty.
    std::wstring title(path, n < MAX_PATH ? n : 0);
    auto slash = title.find_last_of(L"\\/");
    if (slash != std::wstring::npos) title.erase(0, slash + 1);
    auto dot = title.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) title.erase(dot);
    return title;
}

UINT withDefaultIcon(UINT type) {
    // An icon chosen by the caller wins; otherwise MB_YESNO, for example, gets the question mark.
    if (type & MB_ICONMASK) return type;
    switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL: return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL: return type | MB_ICONQUESTION;
    default: return type;
    }
}

}  // namespace

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT nIDHelp) {
    std::wstring caption = applicationTitle();
    MSGBOXPARAMSW params{};
    params.cbSize = sizeof(params);
    params.lpszText = lpszText ? lpszText : L"";
    params.lpszCaption = caption.c_str();
    params.dwStyle = withDefaultIcon(nType);
    params.dwContextHelpId = nIDHelp;
    return MessageBoxIndirectW(&params);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    // Texts longer than 4095 characters are cut.
    wchar_t text[4096];
    AfxLoadString(nIDPrompt, text, 4096);
    // -1 stands for "no help id given", and the prompt's id is used instead.
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
