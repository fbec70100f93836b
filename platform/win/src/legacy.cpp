// Older Windows calls over the drive table and the UI transcript (winlegacy.h).
#include "winlegacy.h"

#include <cwchar>
#include <string>

#include "errhandlingapi.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/ui_driver.h"
#include "winerror.h"

// Starts no process itself; it passes the command line to the transcript. The 33 reports success,
// since WinExec callers take values above 31 as such.
UINT WinExec(LPCSTR commandLine, UINT /*showCommand*/) {
    const std::wstring text = commandLine ? win::fromCp1252(commandLine) : std::wstring();
    if (text.empty()) {
        win::ui::record({0, "process", text, L"not started: empty command line"});
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    win::ui::record({0, "process", text, L"started"});
    return 33;
}

HWND FindWindowW(LPCWSTR /*className*/, LPCWSTR /*windowName*/) { return nullptr; }

// Bit 0 stands for A, so drives C and D alone give 4 + 8 = 12.
DWORD GetLogicalDrives() {
    DWORD mask = 0;
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter)
        if (win::paths::driveFolder(letter)) mask |= 1u << (letter - L'A');
    return mask;
}

// The length is 10 without the terminator. A size of 10 leaves the buffer untouched and returns
// 11, the size needed; a size of 11 copies all and returns 10.
UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) {
    static constexpr wchar_t kFolder[] = L"C:\\Windows";
    constexpr UINT length = sizeof(kFolder) / sizeof(wchar_t) - 1;
    if (buffer == nullptr || size <= length) return length + 1;
    std::wmemcpy(buffer, kFolder, length + 1);
    return length;
}

// Converts without any time zone shift. The outputs are written only on success.
BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime) {
    if (fileTime == nullptr || fatDate == nullptr || fatTime == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The high half is widened before the shift, which would otherwise exceed its 32 bits. The
    // ticks are 100 ns long.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    // Seconds since 1601-01-01; before 1970 the time lies before 1980 anyway.
    constexpr ULONGLONG kSecondsTo1970 = 11644473600ULL;
    const ULONGLONG seconds = ticks / 10000000ULL;
    // The subtraction below is unsigned and would wrap for earlier times.
    if (seconds < kSecondsTo1970) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ULONGLONG unixSeconds = seconds - kSecondsTo1970;
    // The FAT time keeps two-second units, so odd seconds round down: 13:45:31 is packed as 13, 45
    // and 15.
    const unsigned secondOfDay = static_cast<unsigned>(unixSeconds % 86400ULL);
    // The civil date of the day count (days from 1970-01-01, proleptic Gregorian calendar),
    // counted in eras of 400 years from 0000-03-01.
    const ULONGLONG z = unixSeconds / 86400ULL + 719468ULL;
    const ULONGLONG era = z / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. For 2000-02-29, z is 730484, era 4 and
    // dayOfEra 146096, which gives yearOfEra 399 and dayOfYear 365.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March, so the leap day ends the year; each run of five months has 153
    // days. Day 365 gives month 11 and day 29, which the next lines turn into February of 1999 + 1
    // = 2000.
    const unsigned monthShifted = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthShifted + 2) / 5 + 1;
    const unsigned month = monthShifted < 10 ? monthShifted + 3 : monthShifted - 9;
    const ULONGLONG year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // The year field has seven bits counted from 1980, so 1980 + 127 = 2107 is the last that fits.
    if (year < 1980 || year > 2107) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *fatDate = static_cast<WORD>(((year - 1980) << 9) | (month << 5) | day);
    *fatTime = static_cast<WORD>(((secondOfDay / 3600) << 11) | (((secondOfDay / 60) % 60) << 5) | ((secondOfDay % 60) / 2));
    return TRUE;
}

namespace win {
namespace {

// The letter must already be A to Z, since it indexes the array unchecked; both callers test it
// first.
std::wstring& volumeNameSlot(wchar_t letter) {
    static std::wstring names[26];
    return names[letter - L'A'];
}

wchar_t upperLetter(wchar_t letter) { return letter >= L'a' && letter <= L'z' ? letter - L'a' + L'A' : letter; }

}  // namespace

// Anything but a drive letter is ignored.
void setVolumeName(wchar_t letter, const std::wstring& name) {
    letter = upperLetter(letter);
    if (letter >= L'A' && letter <= L'Z') volumeNameSlot(letter) = name;
}

// Gives an empty string both for a drive without a name and for a character that is no drive
// letter.
std::wstring volumeNameOf(wchar_t letter) {
    letter = upperLetter(letter);
    return letter >= L'A' && letter <= L'Z' ? volumeNameSlot(letter) : std::wstring();
}

}  // namespace win
