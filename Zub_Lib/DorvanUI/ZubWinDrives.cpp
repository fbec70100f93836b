// The message mode of the file-picking lists and the names of drives.
#include "ZubWinDrives.h"

#include <cwchar>

#include "PDB_Error.h"
#include "fileapi.h"
#include "winlegacy.h"

namespace {

constexpr const wchar_t* kSource = L"WINDRVS";
constexpr int kWindowsFolderSize = 160;

// The state behind all functions here. The folder text outlasts the mode: ZUB_ExitMsg clears the
// count and the flag only.
struct MessageMode {
    int starts = 0;
    bool showVolumeNames = false;
    wchar_t windowsFolder[kWindowsFolderSize] = {};
};

MessageMode& mode() {
    static MessageMode m;
    return m;
}

}  // namespace

int ZUB_InitMsg(int showVolumeNames, int /*unused*/) {
    MessageMode& m = mode();
    // Only the first start reads its argument. After ZUB_InitMsg(1, 0) a nested ZUB_InitMsg(0, 0)
    // still leaves the volume names on.
    if (++m.starts == 1) {
        m.showVolumeNames = showVolumeNames != 0;
        const UINT length = GetWindowsDirectoryW(m.windowsFolder, kWindowsFolderSize);
        // GetWindowsDirectoryW gives 0 on failure and the size it needs when the buffer is too
        // small. In both cases the folder stays empty and the volume names are switched off, yet
        // the start counts.
        if (length == 0 || length >= static_cast<UINT>(kWindowsFolderSize)) {
            m.windowsFolder[0] = L'\0';
            m.showVolumeNames = false;
        }
    }
    return 1;
}

void ZUB_ExitMsg() {
    MessageMode& m = mode();
    if (--m.starts < 1) {
        // An end without a start would take the count below zero; put back to 0, the next start is
        // again the first one.
        m.starts = 0;
        m.showVolumeNames = false;
    }
}

int GetWindowsFolder(wchar_t* buffer, int size) {
    const int length = static_cast<int>(std::wcslen(mode().windowsFolder));
    // `size` must include the end mark: `C:\Windows` has 10 characters and needs a size of 11.
    if (buffer == nullptr || length >= size) return 0;
    std::wmemcpy(buffer, mode().windowsFolder, length + 1);
    return length;
}

const wchar_t* GetVolumeName(const wchar_t* root) {
    static wchar_t name[MAX_PATH];
    name[0] = L'\0';
    if (root == nullptr || !GetVolumeInformationW(root, name, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0)) {
        ZubInternalError(0, kSource, __LINE__);
        return nullptr;
    }
    return name;
}

bool MessageModeShowsVolumes() { return mode().starts > 0 && mode().showVolumeNames; }

std::wstring DriveEntryText(wchar_t letter, bool valued) {
    if (!MessageModeShowsVolumes()) return std::wstring(L"<") + letter + L":>";
    std::wstring text = std::wstring(1, letter) + (valued ? L":" : L": ");
    if (letter >= L'C') {
        // The floppy drives A and B are not asked.
        const wchar_t root[] = {letter, L':', L'\\', L'\0'};
        // A volume without a name leaves this empty, and the entry is then the letter part alone.
        wchar_t volume[MAX_PATH] = {};
        if (GetVolumeInformationW(root, volume, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0) && volume[0] != L'\0')
            text += std::wstring(L"\t[") + volume + L"]";
    }
    return text;
}

// Reads the form that DriveEntryText writes at present. An entry made before the mode changed is
// not recognised: `<C:>` gives 0 while volume names are shown, as its second character is no
// colon.
wchar_t DriveOfEntry(const wchar_t* entry) {
    if (entry == nullptr) return 0;
    const bool letterFirst = MessageModeShowsVolumes();
    const std::size_t length = std::wcslen(entry);
    if (letterFirst) return length >= 2 && entry[1] == L':' ? entry[0] : 0;
    // Only the first four characters are tested; text after the closing bracket does not matter.
    return length >= 4 && entry[0] == L'<' && entry[2] == L':' && entry[3] == L'>' ? entry[1] : 0;
}
