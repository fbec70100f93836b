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

// The process's temporary folder in Linux form ($TMPDIR or /tmp), ending without a slash.
std::string tempFolder();

}  // namespace win::paths
