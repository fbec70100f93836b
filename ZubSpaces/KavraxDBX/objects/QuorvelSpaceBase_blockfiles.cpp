// Finding the file of a stamp block in the block folder or its language folder.
#include "QuorvelSpaceBase.h"

#include "ZubSpacesApp.h"
#include "fileapi.h"

namespace {

bool fileExists(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path.GetString());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A stamp block name comes from drawing data: only a plain file name may reach the file system.
bool isPlainFileName(const CString& name) {
    return name.Find(L"..") < 0 && name.FindOneOf(L"\\/:") < 0;
}

}  // namespace

int HoleBodenBlockPfad(CString& path, CString& name) {
    if (name.IsEmpty()) return 0;
    const CZubAecSpacesApp& app = GetAppFromDbx();
    path = app.strBlockDir;
    if (path.IsEmpty() || !isPlainFileName(name)) return 0;
    const CString first = path + L"\\" + name + L".dwg";
    if (fileExists(first)) {
        path = first;
        return 1;
    }
    if (!app.strBlockLangDir.IsEmpty() && isPlainFileName(app.strBlockLangDir)) {
        const CString second = path + L"\\" + app.strBlockLangDir + L"\\" + name + L".dwg";
        if (fileExists(second)) {
            path = second;
            return 1;
        }
    }
    return 0;
}
