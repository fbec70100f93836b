/*
 * Turns failures of file operations into exceptions in two steps: an errno value becomes a Windows
 * error code, and that code becomes a cause value of CFileException. Callers that already hold a
 * Windows code enter at the second step, so both routes share one cause table. The exception
 * carries the cause, the Windows code and the file name together, and its message is built later
 * from the cause and the name alone.
 */
#include "CFileException.h"

#include <cerrno>
#include <cwchar>
#include <string>

#include "CFileErrors.h"

namespace afx::file_errors {

// Several errno values share one result, so the mapping cannot be reversed: EACCES, EPERM and
// EISDIR all give 5. An unlisted value becomes kGenFailure rather than 0, because 0 would read as
// success.
LONG fromErrno(int error) {
    switch (error) {
        case 0: return 0;
        case ENOENT: return kFileNotFound;
        case ENOTDIR: return kPathNotFound;
        case ENAMETOOLONG: return kFilenameTooLong;
        case EACCES:
        case EPERM:
        case EISDIR: return kAccessDenied;
        case EROFS: return kWriteProtect;
        case EEXIST: return kFileExists;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case EBADF: return kInvalidHandle;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kDiskFull;
        case EIO: return kGenFailure;
        case ESPIPE: return kSeek;
        case EINVAL: return kInvalidParameter;
        case ENOTEMPTY: return kDirNotEmpty;
        case EBUSY:
        case ETXTBSY: return kSharingViolation;
        default: return kGenFailure;
    }
}

}  // namespace afx::file_errors

namespace fe = afx::file_errors;

CFileException::CFileException(int cause, LONG lOsError, LPCWSTR lpszArchiveName)
    : CException(TRUE), m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

// Causes are coarser than codes. EROFS, for example, becomes 19 and then accessDenied, the same
// cause as code 5; only m_lOsError still tells the two apart.
int CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
        case 0: return none;
        case fe::kFileNotFound: return fileNotFound;
        case fe::kPathNotFound:
        case fe::kInvalidName:
        case fe::kBadPathname:
        case fe::kFilenameTooLong: return badPath;
        case fe::kTooManyOpenFiles: return tooManyOpenFiles;
        case fe::kAccessDenied:
        case fe::kWriteProtect:
        case fe::kFileExists:
        case fe::kAlreadyExists: return accessDenied;
        case fe::kInvalidHandle: return invalidFile;
        case fe::kCurrentDirectory: return removeCurrentDir;
        case fe::kNoMoreFiles: return directoryFull;
        case fe::kSeek:
        case fe::kNegativeSeek: return badSeek;
        case fe::kWriteFault:
        case fe::kReadFault:
        case fe::kGenFailure: return hardIO;
        case fe::kSharingViolation: return sharingViolation;
        case fe::kLockViolation:
        case fe::kSharingBufferExceeded: return lockViolation;
        case fe::kHandleEof: return endOfFile;
        case fe::kHandleDiskFull:
        case fe::kDiskFull: return diskFull;
        default: return genericException;
    }
}

int CFileException::ErrnoToException(int nErrno) { return OsErrorToException(fe::fromErrno(nErrno)); }

// The exception is a heap object thrown by pointer, so whoever catches it has to release it with
// Delete, as AfxWinMain does.
void CFileException::ThrowOsError(LONG lOsError, LPCWSTR lpszFileName) {
    throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCWSTR lpszFileName) {
    throw new CFileException(ErrnoToException(nErrno), fe::fromErrno(nErrno), lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    // Indexed directly by m_cause, so the order must follow the cause values, from none through
    // genericException to endOfFile. A new cause needs its text at the matching position.
    static const wchar_t* const kReasons[] = {
        L"no error occurred",
        L"an unspecified error occurred",
        L"the file was not found",
        L"the path is invalid or does not exist",
        L"too many files are open",
        L"access was denied",
        L"the file handle is invalid",
        L"the current folder cannot be removed",
        L"the folder is full",
        L"the position is invalid",
        L"a hardware error occurred",
        L"the file is in use",
        L"a locked region was accessed",
        L"the disk is full",
        L"the end of the file was reached",
    };
    // Set before the buffer check, so the caller gets a defined help context even when the result
    // is FALSE.
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0) return FALSE;
    // A cause outside the table falls back to the unspecified text instead of indexing past the
    // array.
    const wchar_t* reason = (m_cause >= 0 && m_cause <= endOfFile) ? kReasons[m_cause] : kReasons[genericException];
    std::wstring text = m_strFileName.IsEmpty() ? std::wstring(L"File") : std::wstring(m_strFileName.GetString());
    text += L": ";
    text += reason;
    text += L'.';
    // One place is kept for the terminator: with nMaxError 10, "File: the file was not found." is
    // cut to the 9 characters "File: the".
    std::size_t n = text.size() < nMaxError ? text.size() : nMaxError - 1;
    std::wmemcpy(lpszError, text.data(), n);
    lpszError[n] = 0;
    return TRUE;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCWSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}
