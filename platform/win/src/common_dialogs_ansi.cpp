// The open-file dialog of 8-bit programs: the wide dialog with its texts converted from and to
// code page 1252.
#include <cstring>
#include <string>
#include <vector>

#include "commdlg.h"
#include "win/codepage.h"

namespace {

std::wstring wide(LPCSTR text) { return text ? win::fromCp1252(text) : std::wstring(); }

// A filter is a list of texts, each ended by a zero, the list by an empty one.
std::wstring wideFilter(LPCSTR filter) {
    std::wstring out;
    if (!filter) return out;
    for (const char* p = filter; *p; p += std::strlen(p) + 1) {
        out += win::fromCp1252(p);
        out += L'\0';
    }
    out += L'\0';
    return out;
}

// Copies `text` with its terminator into an 8-bit buffer of `size` bytes; false when it does
// not fit.
bool copyOut(const std::wstring& text, LPSTR buffer, DWORD size) {
    const std::string bytes = win::toCp1252(text);
    if (!buffer || bytes.size() + 1 > size) return false;
    std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
    return true;
}

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) {
    if (!ofn || ofn->lStructSize == 0 || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
    const std::wstring filter = wideFilter(ofn->lpstrFilter);
    const std::wstring initialDir = wide(ofn->lpstrInitialDir);
    const std::wstring title = wide(ofn->lpstrTitle);
    const std::wstring defExt = wide(ofn->lpstrDefExt);
    std::vector<wchar_t> file(ofn->nMaxFile, L'\0');
    const std::wstring initial = wide(ofn->lpstrFile).substr(0, ofn->nMaxFile - 1);
    initial.copy(file.data(), initial.size());
    std::vector<wchar_t> fileTitle(ofn->lpstrFileTitle ? ofn->nMaxFileTitle : 0, L'\0');

    OPENFILENAMEW w{};
    w.lStructSize = sizeof(w);
    w.hwndOwner = ofn->hwndOwner;
    w.hInstance = ofn->hInstance;
    w.lpstrFilter = ofn->lpstrFilter ? filter.c_str() : nullptr;
    w.nFilterIndex = ofn->nFilterIndex;
    w.lpstrFile = file.data();
    w.nMaxFile = ofn->nMaxFile;
    w.lpstrFileTitle = fileTitle.empty() ? nullptr : fileTitle.data();
    w.nMaxFileTitle = static_cast<DWORD>(fileTitle.size());
    w.lpstrInitialDir = ofn->lpstrInitialDir ? initialDir.c_str() : nullptr;
    w.lpstrTitle = ofn->lpstrTitle ? title.c_str() : nullptr;
    w.Flags = ofn->Flags;
    w.lpstrDefExt = ofn->lpstrDefExt ? defExt.c_str() : nullptr;
    w.lCustData = ofn->lCustData;
    if (!GetOpenFileNameW(&w)) return FALSE;

    // Code page 1252 has one byte per character, so the offsets stay as they are.
    if (!copyOut(file.data(), ofn->lpstrFile, ofn->nMaxFile)) return FALSE;
    if (!fileTitle.empty()) copyOut(fileTitle.data(), ofn->lpstrFileTitle, ofn->nMaxFileTitle);
    ofn->nFileOffset = w.nFileOffset;
    ofn->nFileExtension = w.nFileExtension;
    ofn->nFilterIndex = w.nFilterIndex;
    return TRUE;
}
