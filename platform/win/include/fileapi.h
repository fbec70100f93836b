// Files, folders and drives.
//
// Every path goes through the drive table and the case-insensitive name resolution of
// win::paths::toNative; paths handed back are in Windows form (win::paths::fromNative).
//
// Attributes: FILE_ATTRIBUTE_DIRECTORY comes from the file system; FILE_ATTRIBUTE_READONLY of a
// file is its owner's write permission (cleared for read-only). Hidden, system, archive and
// temporary are kept with the file in the extended attribute "user.archrooms.attributes", or,
// where the file system has none, for the life of the process. A file that never had its
// attributes set counts as FILE_ATTRIBUTE_ARCHIVE, as a newly written file on Windows does; a
// file with none of the attributes reads as FILE_ATTRIBUTE_NORMAL. As on Windows, a read-only
// file is neither deleted nor overwritten by a copy, whatever the process's rights.
//
// Searches (FindFirstFileW) match "*" and "?" without regard to case, "*.*" and a trailing ".*"
// also match names without a dot, a trailing "." matches only names without one. Matches come
// sorted by name without regard to case, "." and ".." first (they are left out at a drive
// root). 8.3 short names exist only where win::paths::setShortName gave one; they resolve in
// paths and match in searches. GetShortPathNameW hands back the path as it is.
#pragma once

#include "wintypes.h"

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using PSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

#define FILE_CASE_SENSITIVE_SEARCH 0x00000001
#define FILE_CASE_PRESERVED_NAMES 0x00000002
#define FILE_UNICODE_ON_DISK 0x00000004
#define FILE_PERSISTENT_ACLS 0x00000008

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
using PWIN32_FIND_DATAW = WIN32_FIND_DATAW*;
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;
using WIN32_FIND_DATA = WIN32_FIND_DATAW;
using LPWIN32_FIND_DATA = WIN32_FIND_DATAW*;

// INVALID_FILE_ATTRIBUTES when the path does not exist (ERROR_FILE_NOT_FOUND, or
// ERROR_PATH_NOT_FOUND when its folder does not exist either).
DWORD GetFileAttributesW(LPCWSTR fileName);
// Read-only, hidden, system, archive and temporary; FILE_ATTRIBUTE_NORMAL clears them all.
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes);

// Copies contents, last-write time and attributes. With `failIfExists`, an existing target
// gives ERROR_FILE_EXISTS; a read-only or hidden target is refused (ERROR_ACCESS_DENIED).
BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);
BOOL DeleteFileW(LPCWSTR fileName);
// Renames a file or folder, across file systems too for files; an existing target gives
// ERROR_ALREADY_EXISTS. A change of letter case alone renames.
BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName);
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
BOOL RemoveDirectoryW(LPCWSTR pathName);

// The handle is INVALID_HANDLE_VALUE when nothing matches (ERROR_FILE_NOT_FOUND) or the folder
// does not exist (ERROR_PATH_NOT_FOUND). FindNextFileW ends with ERROR_NO_MORE_FILES.
HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findFileData);
BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findFileData);
BOOL FindClose(HANDLE findFile);

// The functions that hand back a path return its length without the terminating zero, or, when
// the buffer is too small, the size needed with it (and leave the buffer alone); 0 on failure.
DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD bufferLength);
// Pure text work as on Windows: relative paths are joined to the current directory, "." and
// ".." resolved; `filePart` (may be null) points at the last name in the buffer.
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);
DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR pathName);
// The process's temporary folder, ending with a backslash.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);
// "<path>\<first three characters of prefix><hex number>.TMP" into a buffer of MAX_PATH. With
// `unique` 0 a number is chosen and the empty file is created; otherwise nothing is created.
// Returns the number used, 0 on failure.
UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefixString, UINT unique, LPWSTR tempFileName);

// Drives are the drive table's letters, addressed by "X:\" (or "X:"); null means the drive of
// the current directory. A mapped folder that exists is a fixed drive unless
// win::setDriveType says otherwise; a drive whose folder is missing is not ready.
UINT GetDriveTypeW(LPCWSTR rootPathName);
// Figures of the file system behind the drive's folder, in 4096-byte clusters of 8 sectors.
BOOL GetDiskFreeSpaceW(LPCWSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters);
// The volume name set by win::setVolumeName (winlegacy.h; empty unless set), a serial number of
// the file system, 255 characters per name and "NTFS".
BOOL GetVolumeInformationW(LPCWSTR rootPathName, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                           LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength,
                           LPDWORD fileSystemFlags, LPWSTR fileSystemNameBuffer, DWORD fileSystemNameSize);

// Returns at once, with the virtual clock of the run (win/ui_driver.h) moved on by the time.
void Sleep(DWORD milliseconds);

#define GetFileAttributes GetFileAttributesW
#define SetFileAttributes SetFileAttributesW
#define CopyFile CopyFileW
#define DeleteFile DeleteFileW
#define MoveFile MoveFileW
#define CreateDirectory CreateDirectoryW
#define RemoveDirectory RemoveDirectoryW
#define FindFirstFile FindFirstFileW
#define FindNextFile FindNextFileW
#define GetShortPathName GetShortPathNameW
#define GetFullPathName GetFullPathNameW
#define GetCurrentDirectory GetCurrentDirectoryW
#define SetCurrentDirectory SetCurrentDirectoryW
#define GetTempPath GetTempPathW
#define GetTempFileName GetTempFileNameW
#define GetDriveType GetDriveTypeW
#define GetDiskFreeSpace GetDiskFreeSpaceW
#define GetVolumeInformation GetVolumeInformationW

namespace win {

// Makes a drive letter report the given DRIVE_* type (a removable drive without its folder is
// then a drive with no medium in it); DRIVE_UNKNOWN returns to what the drive table tells.
void setDriveType(wchar_t letter, UINT type);

}  // namespace win
