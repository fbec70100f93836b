/*
 * Reads and writes files through a stdio stream while taking Windows names and reporting Windows
 * error codes. Open translates the name, opens a descriptor and wraps it in the stream; the
 * transfer and position methods fetch it through openStream, which throws when no file is open.
 * Open reports failure by its return value, the others throw a CFileException carrying the stored
 * name. Stream, handle and close flag are set together in Open and reset together in closeStream.
 */
#include "CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "CFileErrors.h"
#include "errhandlingapi.h"
#include "win/paths.h"

namespace fe = afx::file_errors;

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// The name as the original reports it: "/" turned into "\", a relative name completed with the
// current folder.
CString fullPath(LPCWSTR name) {
    // With the current folder C:\work, "sub/a.txt" becomes "C:\work\sub\a.txt". A name with a
    // drive letter or a leading backslash only has its slashes turned, and if getcwd fails the
    // name stays relative.
    std::wstring path(name);
    for (auto& c : path)
        if (c == L'/') c = L'\\';
    bool hasDrive = path.size() >= 2 && path[1] == L':';
    bool rooted = !path.empty() && path[0] == L'\\';
    if (!hasDrive && !rooted) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd)) {
            std::wstring folder = win::paths::fromNative(cwd);
            if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
            path = folder + path;
        }
    }
    return CString(std::move(path));
}

bool folderExists(const std::string& nativePath) {
    std::size_t slash = nativePath.rfind('/');
    // "a.txt" is looked up in ".", "/a.txt" in "/", and "/x/a.txt" in "/x".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : nativePath.substr(0, slash);
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull) {}

CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull) {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
    // A destructor should not throw, so the result of fclose is dropped. Call Close first to learn
    // whether the last buffered data was written.
    if (m_stream && m_bCloseOnDelete) std::fclose(m_stream);
}

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // Happens before the new name is even checked: after a failed Open the earlier file is closed
    // too, and an error in closing it is not reported.
    if (m_stream) Abort();
    auto fail = [&](LONG osError) {
        SetLastError(static_cast<DWORD>(osError));
        if (pError) {
            pError->m_cause = CFileException::OsErrorToException(osError);
            pError->m_lOsError = osError;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    };
    if (!lpszFileName || !*lpszFileName) return fail(fe::kPathNotFound);
    auto native = win::paths::toNative(lpszFileName);
    if (!native) return fail(fe::kPathNotFound);

    // The low two bits choose the access; a value that is neither modeRead nor modeWrite opens for
    // both.
    const UINT access = nOpenFlags & 0x3;
    int flags = O_CLOEXEC | (access == modeRead ? O_RDONLY : access == modeWrite ? O_WRONLY : O_RDWR);
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        // An existing file loses its content only with modeCreate and without modeNoTruncate.
        if (!(nOpenFlags & modeNoTruncate)) flags |= O_TRUNC;
    }
    int fd = ::open(native->c_str(), flags, 0666);
    if (fd < 0) {
        int error = errno;
        // ENOENT stands for a missing file as well as a missing folder, so the folder is checked
        // to tell them apart. errno was copied first because that check can change it.
        return fail(error == ENOENT && !folderExists(*native) ? fe::kPathNotFound : fe::fromErrno(error));
    }
    struct stat st {};
    // POSIX lets a folder be opened for reading, so the open call alone does not reject it.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {  // Windows does not open folders as files
        ::close(fd);
        return fail(fe::kAccessDenied);
    }
    // The mode has to suit the descriptor's access. With fdopen, "wb" does not truncate; that was
    // settled by the flags above.
    std::FILE* stream = ::fdopen(fd, access == modeRead ? "rb" : access == modeWrite ? "wb" : "r+b");
    if (!stream) {
        int error = errno;
        ::close(fd);
        return fail(fe::fromErrno(error));
    }
    m_stream = stream;
    m_hFile = static_cast<HANDLE>(stream);
    m_bCloseOnDelete = TRUE;
    m_strFileName = fullPath(lpszFileName);
    return TRUE;
}

int CFile::closeStream() {
    if (!m_stream) return 0;
    int result = std::fclose(m_stream);
    // A failed close must not return 0, which means success here, so EIO fills in when errno is
    // empty. The stream is unusable after fclose either way, hence the unconditional reset.
    int error = result == 0 ? 0 : (errno ? errno : EIO);
    m_stream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    return error;
}

void CFile::Close() {
    // The name outlives the stream, so the exception can still tell which file failed.
    if (int error = closeStream()) CFileException::ThrowErrno(error, m_strFileName);
}

void CFile::Abort() { closeStream(); }

std::FILE* CFile::openStream() const {
    if (!m_stream) CFileException::ThrowOsError(fe::kInvalidHandle, m_strFileName);
    return m_stream;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    std::FILE* stream = openStream();
    if (nCount == 0) return 0;
    if (!lpBuf) AfxThrowInvalidArgException();
    std::size_t n = std::fread(lpBuf, 1, nCount, stream);
    // A short count alone is the end of the file and is returned as it is; only a stream error
    // throws. The flag is cleared so that a later read is not blamed for it.
    if (n < nCount && std::ferror(stream)) {
        int error = errno;
        std::clearerr(stream);
        CFileException::ThrowErrno(error, m_strFileName);
    }
    return static_cast<UINT>(n);
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    std::FILE* stream = openStream();
    if (nCount == 0) return;
    if (!lpBuf) AfxThrowInvalidArgException();
    if (std::fwrite(lpBuf, 1, nCount, stream) != nCount) {
        int error = errno;
        std::clearerr(stream);
        CFileException::ThrowErrno(error, m_strFileName);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    std::FILE* stream = openStream();
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : -1;
    if (whence < 0) AfxThrowInvalidArgException();
    // A target before the start of the file, such as -10 from begin, fails with EINVAL and is
    // reported as a negative seek.
    if (::fseeko(stream, static_cast<off_t>(lOff), whence) != 0)
        AfxThrowFileException(CFileException::badSeek, errno == EINVAL ? fe::kNegativeSeek : fe::fromErrno(errno),
                              m_strFileName);
    return GetPosition();
}

ULONGLONG CFile::GetPosition() const {
    std::FILE* stream = openStream();
    off_t pos = ::ftello(stream);
    if (pos < 0) CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
    std::FILE* stream = openStream();
    // Through the stream, so that data still buffered for writing counts.
    off_t pos = ::ftello(stream);
    if (pos < 0 || ::fseeko(stream, 0, SEEK_END) != 0) CFileException::ThrowErrno(errno, m_strFileName);
    off_t length = ::ftello(stream);
    // Puts the position back, so the next read or write continues where it was.
    if (length < 0 || ::fseeko(stream, pos, SEEK_SET) != 0) CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<ULONGLONG>(length);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
    std::FILE* stream = openStream();
    // Buffered data must reach the file before the cut; written afterwards, it could make the file
    // longer again.
    if (std::fflush(stream) != 0 || ::ftruncate(::fileno(stream), static_cast<off_t>(dwNewLen)) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
}

void CFile::Flush() {
    // With no file open this does nothing, whereas Read or Write would throw.
    if (!m_stream) return;
    if (std::fflush(m_stream) != 0) CFileException::ThrowErrno(errno, m_strFileName);
}

CString CFile::GetFileName() const {
    // ReverseFind gives -1 when nothing is found, so a bare name is returned whole. In
    // "C:\a\b.txt" the cut is at 4, which leaves "b.txt".
    int cut = std::max(m_strFileName.ReverseFind(L'\\'), m_strFileName.ReverseFind(L':'));
    return m_strFileName.Mid(cut + 1);
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    // Only the last extension goes: "a.tar.gz" becomes "a.tar".
    return dot < 0 ? name : name.Left(dot);
}

void CFile::Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName) {
    auto from = win::paths::toNative(lpszOldName ? lpszOldName : L"");
    auto to = win::paths::toNative(lpszNewName ? lpszNewName : L"");
    if (!from || !to) CFileException::ThrowOsError(fe::kPathNotFound, lpszOldName);
    if (std::rename(from->c_str(), to->c_str()) != 0) CFileException::ThrowErrno(errno, lpszOldName);
}

void CFile::Remove(LPCWSTR lpszFileName) {
    auto path = win::paths::toNative(lpszFileName ? lpszFileName : L"");
    if (!path) CFileException::ThrowOsError(fe::kPathNotFound, lpszFileName);
    if (::unlink(path->c_str()) != 0) CFileException::ThrowErrno(errno, lpszFileName);
}

// For callers that know the cause better than the error number tells it; only the system code is
// derived from errno.
void CFile::throwErrno(int cause, int error) const {
    AfxThrowFileException(cause, fe::fromErrno(error), m_strFileName);
}
