/*
 * Runs a folder choice driven by events from the UI driver instead of a real window when the
 * dialog has OFN_ENABLEHOOK set; otherwise the base class takes over. Each quoted path becomes the
 * current view, and the notification methods then run as they would for a user's click. They can
 * read the view back through GetFolderPathText while DoModal is still looping.
 */
#include "CExplorerFileDialog.h"

#include <filesystem>

#include "fileapi.h"
#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

bool isFolder(const std::wstring& windowsPath) {
    auto native = win::paths::toNative(windowsPath);
    // With an error code, is_directory reports a failure as false instead of throwing.
    std::error_code ec;
    return native && std::filesystem::is_directory(*native, ec);
}

}  // namespace

BOOL CExplorerFileDialog::GetFolderPathText(std::wstring& path) const {
    if (!isFolder(view_)) return FALSE;
    path = view_;
    return TRUE;
}

INT_PTR CExplorerFileDialog::DoModal() {
    if (!(m_ofn.Flags & OFN_ENABLEHOOK)) return CFileDialog::DoModal();
    wchar_t current[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    view_ = current;
    chosen_.clear();
    OnInitDialog();
    OnInitDone();
    OnFolderChange();
    const std::wstring title = caption_;
    win::ui::record({0, "file", title, L"opens in \"" + view_ + L"\""});
    for (;;) {
        std::wstring rest;
        auto event = win::ui::takeEvent(L"folder", &rest);
        if (!event) {
            win::ui::record({0, "file", title, L"-> cancel (unanswered)"});
            return IDCANCEL;
        }
        // The size test comes first because a lone quote is both front and back, and size minus 2
        // would wrap around.
        if (rest.size() < 2 || rest.front() != L'"' || rest.back() != L'"') {
            if (!win::equalNoCase(rest, L"cancel"))
                win::ui::reportError(L"@folder needs a path in double quotes or cancel, not \"" + rest + L"\"");
            win::ui::record({0, "file", title, L"-> cancel"});
            return IDCANCEL;
        }
        view_ = rest.substr(1, rest.size() - 2);
        // The view changes even when the path is no folder; GetFolderPathText then returns FALSE.
        if (isFolder(view_)) ::SetCurrentDirectoryW(view_.c_str());
        OnFolderChange();
        OnFileNameChange();
        // A nonzero result means the choice is refused, so the loop waits for another event.
        if (!OnFileNameOK()) {
            chosen_ = view_;
            win::ui::record({0, "file", title, L"-> \"" + chosen_ + L"\""});
            return IDOK;
        }
        win::ui::record({0, "file", title, L"OK refused at \"" + view_ + L"\""});
    }
}
