// Windows paths at the Linux file-system boundary.
//
// Stored texts keep drive letters and backslashes; only here are they mapped: a drive letter goes
// through the drive table to a folder, "\" becomes "/", and each name component is resolved
// without regard to case against what exists on disk, as the original file system did. The part
// that does not exist yet keeps the caller's spelling (so files can be created under it).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win::paths {

// Maps drive letter (A-Z, either case) to a Linux folder. An empty folder removes the mapping.
// Without any mapping, "C:" is the root of a per-process folder chosen by the host or a test
// (see setDefaultDriveRoot); other unmapped drives do not exist.
void setDrive(wchar_t letter, const std::string& folder);
std::optional<std::string> driveFolder(wchar_t letter);

// The folder that stands for "C:" while no explicit mapping is made. Defaults to
// $ARCH_DRIVE_C when set, else "<temp>/arch-drive-c".
void setDefaultDriveRoot(const std::string& folder);

// A Windows (or already Linux) path to the Linux path to use with the C library. Relative paths
// stay relative (resolved against the current directory). Returns the mapped path even when it
// does not exist; components that exist in another letter case are replaced by their real
// spelling. An unknown drive gives std::nullopt.
std::optional<std::string> toNative(std::wstring_view windowsPath);

// A Linux path back to Windows form: a path below a mapped drive folder becomes "X:\...", others
// keep their slashes turned into backslashes.
std::wstring fromNative(const std::string& nativePath);

// 8.3 short names. Linux has none; an installation (or a test) gives them to the entries that
// need one, as "PROGRA~1" for "C:\Program Files". A path component that names no entry is then
// also looked up as a short name in its folder, and searches (FindFirstFileW) match the short
// name too and hand it back in cAlternateFileName. `longPath` is the entry's Windows path;
// `shortName` (compared without regard to case) applies in the entry's folder.
void setShortName(std::wstring_view longPath, std::wstring_view shortName);
// The long name of the short name `shortName` in the Linux folder `nativeFolder`, if one is set.
std::optional<std::string> longNameOf(const std::string& nativeFolder, const std::string& shortName);
// The short name set for the Linux path `nativePath`, if any.
std::optional<std::wstring> shortNameOf(const std::string& nativePath);
void clearShortNames();

// The process's temporary folder in Linux form ($TMPDIR or /tmp), ending without a slash.
std::string tempFolder();

}  // namespace win::paths
