// Sorted lists of file, subfolder and drive names.
#include "ZubFilelist.h"

#include <cwchar>
#include <string>

#include "PDB_Error.h"
#include "ZubFilelistWalk.h"
#include "ZubPathParts.h"
#include "ZubWinDrives.h"
#include "fileapi.h"
#include "wincrt.h"
#include "winlegacy.h"

namespace {

// Builds sorted linked lists of names from a folder search and the drive mask. Both open functions
// run openList, which gathers the matches in a private list, adds marker and drives if asked, and
// hands over the head at the end. Each insert allocates a node and its name, and FilelistClose
// frees both, so the caller must close what it opened.
constexpr const wchar_t* kSource = L"FLIST";

wchar_t* copyName(const wchar_t* name) {
    const std::size_t length = std::wcslen(name);
    auto* copy = new wchar_t[length + 1];
    // The extra character is the terminator.
    std::wmemcpy(copy, name, length + 1);
    return copy;
}

wchar_t upper(wchar_t letter) { return letter >= L'a' && letter <= L'z' ? letter - L'a' + L'A' : letter; }

// The common part of FilelistOpen and FilelistOpenSimple.
int openList(FilelistEntry** list, const wchar_t* path, int attributes, bool withMarkerAndDrives) {
    // A list already in use is refused, since replacing its head would lose the old nodes.
    if (list == nullptr || *list != nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    const bool folders = (attributes & kFilelistFolders) != 0;
    const std::wstring pattern = dorvanui::filelist::SearchPattern(path, folders, kSource);
    if (pattern.empty()) return 0;
    FilelistEntry* names = nullptr;
    dorvanui::filelist::WalkMatches(pattern, folders, withMarkerAndDrives, kSource, [&](const WIN32_FIND_DATAW& found) {
        if (!FilelistInsertSorted(&names, found.cFileName)) ZubInternalError(0, kSource, __LINE__);
    });
    if (withMarkerAndDrives && folders) {
        // The marker is set in front after the walk instead of being sorted in, so it stays first.
        if (dorvanui::filelist::BelowRoot(path)) {
            auto* marker = new FilelistEntry{names, copyName(kFilelistRootMarker)};
            names = marker;
        }
        // Drives are sorted in a list of their own and then appended, which keeps them behind the
        // folders.
        FilelistEntry* drives = nullptr;
        if (!FilelistAddDrives(&drives, GetPathDrive(path))) ZubInternalError(0, kSource, __LINE__);
        FilelistAppendList(&names, drives);
    }
    *list = names;
    return 1;
}

}  // namespace

int FilelistOpen(FilelistEntry** list, const wchar_t* path, int attributes) {
    return openList(list, path, attributes, true);
}

int FilelistOpenSimple(FilelistEntry** list, const wchar_t* path, int attributes) {
    return openList(list, path, attributes, false);
}

int FilelistClose(FilelistEntry** list) {
    if (list == nullptr) return 1;
    for (FilelistEntry* node = *list; node != nullptr;) {
        // The link must be read before its node is deleted.
        FilelistEntry* next = node->next;
        delete[] node->name;
        delete node;
        node = next;
    }
    *list = nullptr;
    return 1;
}

int FilelistInsertSorted(FilelistEntry** list, const wchar_t* name) {
    if (list == nullptr || name == nullptr) return 0;
    // Walking the links themselves lets an insert at the head need no special case. "B" put into
    // "a", "b", "c" passes the equal "b" and lands before "c".
    FilelistEntry** at = list;
    while (*at != nullptr && _wcsicmp((*at)->name, name) <= 0) at = &(*at)->next;
    *at = new FilelistEntry{*at, copyName(name)};
    return 1;
}

const wchar_t* FilelistGetName(const FilelistEntry* list, int index) {
    if (index < 0) return nullptr;
    for (; list != nullptr; list = list->next)
        if (index-- == 0) return list->name;
    return nullptr;
}

void FilelistAppendList(FilelistEntry** list, FilelistEntry* tail) {
    if (list == nullptr) return;
    // For an empty list this is the head itself, so the tail becomes the list.
    FilelistEntry** at = list;
    while (*at != nullptr) at = &(*at)->next;
    *at = tail;
}

int FilelistAddDrives(FilelistEntry** list, wchar_t ownDrive) {
    if (list == nullptr) return 0;
    const DWORD mask = GetLogicalDrives();
    if (mask == 0) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    ownDrive = upper(ownDrive);
    for (int index = 0; index < 26; ++index) {
        const wchar_t letter = static_cast<wchar_t>(L'A' + index);
        // Bit 0 stands for A: a mask of 12 means C and D, and with own drive C only D remains.
        if ((mask & (1u << index)) == 0 || letter == ownDrive) continue;
        const wchar_t root[] = {letter, L':', L'\\', L'\0'};
        // A letter of the mask whose folder is gone tells no type worth offering.
        if (GetDriveTypeW(root) <= DRIVE_NO_ROOT_DIR) continue;
        if (!FilelistInsertSorted(list, DriveEntryText(letter, false).c_str())) {
            ZubInternalError(0, kSource, __LINE__);
            FilelistClose(list);
            return 0;
        }
    }
    return 1;
}
