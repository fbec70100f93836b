// Valued lists of names: the dated listing of a folder and the drives with their order values.
#include <cwchar>
#include <string>

#include "PDB_Error.h"
#include "ZubFilelist.h"
#include "ZubFilelistWalk.h"
#include "ZubPathParts.h"
#include "ZubWinDrives.h"
#include "fileapi.h"
#include "wincrt.h"
#include "winlegacy.h"

namespace {

constexpr const wchar_t* kSource = L"LFILE";
// Sits outside the by-date ordering: the marker is appended to its own chain before the dated
// entries are linked on.
constexpr int kRootMarkerValue = -2;
// Drive A is given 50 and each later letter one less, so C has 48 and Z has 25.
constexpr int kDriveValueBase = 50;

// Copies the name with its terminator, so the caller's text may go away after the call. Node and
// name are separate allocations, which LfileRemove frees together.
LfileEntry* newEntry(LfileEntry* next, int value, const wchar_t* name) {
    const std::size_t length = std::wcslen(name);
    auto* copy = new wchar_t[length + 1];
    std::wmemcpy(copy, name, length + 1);
    return new LfileEntry{next, value, copy};
}

// The place of entry `index`: the link that points at it, null when there is none.
LfileEntry** linkOf(LfileEntry** list, int index) {
    // Handing out the link instead of the node lets LfileRemove unhook the first entry and a
    // middle one by the same assignment.
    if (list == nullptr || index < 0) return nullptr;
    LfileEntry** at = list;
    for (; *at != nullptr; at = &(*at)->next)
        if (index-- == 0) return at;
    return nullptr;
}

const LfileEntry* entryAt(const LfileEntry* list, int index) {
    if (index < 0) return nullptr;
    for (; list != nullptr; list = list->next)
        if (index-- == 0) return list;
    return nullptr;
}

// The last-write time in the DOS packing; the low word of the file time when it cannot be packed
// (reported).
int dosTimeValue(const FILETIME& written) {
    WORD date = 0, time = 0;
    // The date goes into the high word so that it outweighs the time when values are compared. 1
    // January 2024, 12:00 packs to date 0x5821 and time 0x6000, together 0x58216000.
    if (FileTimeToDosDateTime(&written, &date, &time)) return static_cast<int>((static_cast<DWORD>(date) << 16) | time);
    ZubInternalError(0, kSource, __LINE__);
    return static_cast<int>(written.dwLowDateTime & 0xFFFF);
}

}  // namespace

int LfileInsertSorted(LfileEntry** list, int value, const wchar_t* name) {
    if (list == nullptr || name == nullptr) return 0;
    // Expects a list already in name order, compared without regard to case. Equal names are
    // walked past, so a duplicate lands behind those already there.
    LfileEntry** at = list;
    while (*at != nullptr && _wcsicmp((*at)->name, name) <= 0) at = &(*at)->next;
    *at = newEntry(*at, value, name);
    return 1;
}

int LfileAppend(LfileEntry** list, int value, const wchar_t* name) {
    if (list == nullptr || name == nullptr) return 0;
    LfileEntry** at = list;
    while (*at != nullptr) at = &(*at)->next;
    *at = newEntry(nullptr, value, name);
    return 1;
}

int LfileInsertByValue(LfileEntry** list, int value, const wchar_t* name) {
    if (list == nullptr || name == nullptr) return 0;
    // Keeps the values falling. Entries of equal value stay in the order of their insertion: a
    // second 30 put into 30, 10 goes between the two.
    LfileEntry** at = list;
    while (*at != nullptr && (*at)->value >= value) at = &(*at)->next;
    *at = newEntry(*at, value, name);
    return 1;
}

const wchar_t* LfileGetName(const LfileEntry* list, int index) {
    const LfileEntry* entry = entryAt(list, index);
    return entry ? entry->name : nullptr;
}

int LfileGetValue(const LfileEntry* list, int index) {
    const LfileEntry* entry = entryAt(list, index);
    // -1 stands for "no such entry" and stays distinct from the root marker's -2.
    return entry ? entry->value : -1;
}

int LfileRemove(LfileEntry** list, int index) {
    LfileEntry** at = linkOf(list, index);
    if (at == nullptr) return 0;
    // The entry is unlinked before it is freed, because its `next` is still needed to close the
    // gap.
    LfileEntry* gone = *at;
    *at = gone->next;
    delete[] gone->name;
    delete gone;
    return 1;
}

// Removes the head until none is left, so `*list` ends as null and can be filled again.
void LfileClose(LfileEntry** list) {
    if (list == nullptr) return;
    while (*list != nullptr) LfileRemove(list, 0);
}

int LfileAddDrives(LfileEntry** list, wchar_t ownDrive) {
    if (list == nullptr) return 0;
    const DWORD mask = GetLogicalDrives();
    if (mask == 0) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    // The loop below compares with capital letters only. A drive of 0 matches none of them, so
    // nothing is left out.
    if (ownDrive >= L'a' && ownDrive <= L'z') ownDrive = ownDrive - L'a' + L'A';
    for (int index = 0; index < 26; ++index) {
        const wchar_t letter = static_cast<wchar_t>(L'A' + index);
        // Bit 0 of the mask is drive A, bit 2 is drive C.
        if ((mask & (1u << index)) == 0 || letter == ownDrive) continue;
        const wchar_t root[] = {letter, L':', L'\\', L'\0'};
        // Drops the two lowest type codes, unknown type and no root; removable, fixed, network and
        // other drives pass.
        if (GetDriveTypeW(root) <= DRIVE_NO_ROOT_DIR) continue;
        // The place in the list follows the entry text; the value is only stored with it.
        if (!LfileInsertSorted(list, kDriveValueBase - index, DriveEntryText(letter, true).c_str())) {
            ZubInternalError(0, kSource, __LINE__);
            // Empties the whole list, including entries that the caller had in it before the call.
            LfileClose(list);
            return 0;
        }
    }
    return 1;
}

int FilelistOpenByDate(LfileEntry** list, const wchar_t* path, int attributes, const wchar_t* skipName) {
    // The list must start out empty, because its head is overwritten at the end and earlier
    // entries would be lost.
    if (list == nullptr || *list != nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    const bool folders = (attributes & kFilelistFolders) != 0;
    const std::wstring pattern = dorvanui::filelist::SearchPattern(path, folders, kSource);
    if (pattern.empty()) return 0;
    LfileEntry* entries = nullptr;
    if (folders && dorvanui::filelist::BelowRoot(path)) LfileAppend(&entries, kRootMarkerValue, kFilelistRootMarker);
    LfileEntry* dated = nullptr;
    dorvanui::filelist::WalkMatches(pattern, folders, true, kSource, [&](const WIN32_FIND_DATAW& found) {
        // The name to be left out is compared without regard to case.
        if (skipName != nullptr && _wcsicmp(found.cFileName, skipName) == 0) return;
        LfileInsertByValue(&dated, dosTimeValue(found.ftLastWriteTime), found.cFileName);
    });
    // The root marker stays first whatever the dates; the drives come after everything.
    LfileEntry** tail = &entries;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = dated;
    if (folders) {
        // The drives get a chain of their own because LfileAddDrives inserts by name and clears
        // its list on failure; given `entries`, it would mix drives among the files or delete
        // them. A failure is only reported, and the listing goes out without drives.
        LfileEntry* drives = nullptr;
        if (!LfileAddDrives(&drives, GetPathDrive(path))) ZubInternalError(0, kSource, __LINE__);
        while (*tail != nullptr) tail = &(*tail)->next;
        *tail = drives;
    }
    *list = entries;
    // Also reached when nothing matched; the list may then be empty.
    return 1;
}
