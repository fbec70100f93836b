// Making folders for the other modules' output files.
#include "DorvanUI.h"

#include "ZubFileUtils.h"
#include "fileapi.h"

int ZUB_MakeDir(const CString& path, int createAll) {
    CString folder = path;
    folder.TrimRight(L'\\');
    if (folder.IsEmpty()) return 0;
    if (ZUB_ExistDirectory(folder)) return 1;
    if (createAll) {
        // Every folder on the way, from the first one below the drive or the root.
        for (int at = folder.Find(L'\\', 0); at > 0; at = folder.Find(L'\\', at + 1)) {
            const CString upper = folder.Left(at);
            if (upper.GetLength() == 2 && upper[1] == L':') continue;
            if (!ZUB_ExistDirectory(upper)) CreateDirectoryW(upper, nullptr);
        }
    }
    CreateDirectoryW(folder, nullptr);
    return ZUB_ExistDirectory(folder) ? 1 : 0;
}
