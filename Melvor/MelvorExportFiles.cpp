/*
 * Reads text variables of the host, derives an export file's name from the drawing's, and makes
 * way for the export on disk, with a message box when the folder or the old file stands in the
 * way.
 */
#include "MelvorExportFiles.h"

#include <cstdlib>

#include "MelvorTexts.h"
#include "acedsysvar.h"
#include "adscodes.h"
#include "afxmsgbox.h"
#include "fileapi.h"

bool readTextVariable(const wchar_t* name, CString& value) {
    value.Empty();
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR || rb.resval.rstring == nullptr) return false;
    // The host allocates the string for the caller, so it is copied before it is freed.
    value = rb.resval.rstring;
    std::free(rb.resval.rstring);
    return true;
}

CString withExportExtension(const CString& drawingName, const CString& extension) {
    const int kept = drawingName.GetLength() > 3 ? drawingName.GetLength() - 3 : 0;
    return drawingName.Left(kept) + extension;
}

bool prepareExportFile(const CString& folder, const CString& file, unsigned folderMessage, unsigned deleteMessage) {
    const DWORD folderAttributes = GetFileAttributesW(folder);
    // A plain file with the folder's name does not count as the folder; creating the folder then
    // fails and the message follows.
    const bool isFolder = folderAttributes != INVALID_FILE_ATTRIBUTES && (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!isFolder && !CreateDirectoryW(folder, nullptr)) {
        AfxMessageBox(melvorText(folderMessage), MB_OK);
        return false;
    }
    if (GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES && !DeleteFileW(file)) {
        AfxMessageBox(file, MB_OK);
        AfxMessageBox(melvorText(deleteMessage), MB_OK);
        return false;
    }
    return true;
}
