// Windows error codes of file operations and their counterparts among the C library's errno
// values, shared by CFileException and the file classes.
#pragma once

#include "wintypes.h"

namespace afx::file_errors {

inline constexpr LONG kFileNotFound = 2;
inline constexpr LONG kPathNotFound = 3;
inline constexpr LONG kTooManyOpenFiles = 4;
inline constexpr LONG kAccessDenied = 5;
inline constexpr LONG kInvalidHandle = 6;
inline constexpr LONG kCurrentDirectory = 16;
inline constexpr LONG kNoMoreFiles = 18;
inline constexpr LONG kWriteProtect = 19;
inline constexpr LONG kSeek = 25;
inline constexpr LONG kWriteFault = 29;
inline constexpr LONG kReadFault = 30;
inline constexpr LONG kGenFailure = 31;
inline constexpr LONG kSharingViolation = 32;
inline constexpr LONG kLockViolation = 33;
inline constexpr LONG kSharingBufferExceeded = 36;
inline constexpr LONG kHandleEof = 38;
inline constexpr LONG kHandleDiskFull = 39;
inline constexpr LONG kFileExists = 80;
inline constexpr LONG kInvalidParameter = 87;
inline constexpr LONG kDiskFull = 112;
inline constexpr LONG kInvalidName = 123;
inline constexpr LONG kNegativeSeek = 131;
inline constexpr LONG kDirNotEmpty = 145;
inline constexpr LONG kBadPathname = 161;
inline constexpr LONG kAlreadyExists = 183;
inline constexpr LONG kFilenameTooLong = 206;

// The Windows error for an errno value (ENOENT gives "file not found"; callers that know the
// folder is missing use kPathNotFound).
LONG fromErrno(int error);

}  // namespace afx::file_errors
