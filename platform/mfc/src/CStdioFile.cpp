/*
 * Adds text mode to CFile while working on the same C stream. Opening fixes the mode in m_text;
 * binary Read and Write go straight to CFile, whereas text reads fetch translated bytes one at a
 * time through readTextByte. Writes first build the complete translated byte string and then hand
 * it over in one call. Strings are converted to and from code page 1252 in both modes, and stream
 * errors are cleared before they are thrown.
 */
#include "CStdioFile.h"

#include <cerrno>
#include <string>

#include "win/codepage.h"

namespace {

constexpr int kCtrlZ = 0x1A;

}  // namespace

// A constructor cannot return FALSE, so the details Open leaves in the local error object are
// thrown as a new exception.
CStdioFile::CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags) {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

BOOL CStdioFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (!CFile::Open(lpszFileName, nOpenFlags, pError)) return FALSE;
    m_pStream = m_stream;
    // Text is the default: without typeBinary the file is translated.
    m_text = !(nOpenFlags & typeBinary);
    return TRUE;
}

void CStdioFile::Close() {
    // Cleared before closing, so no stale stream pointer remains even if the close fails and
    // throws.
    m_pStream = nullptr;
    if (int error = closeStream()) throwErrno(CFileException::diskFull, error);
}

// Unlike Close, this ignores the result of closing and so reports no failure.
void CStdioFile::Abort() {
    m_pStream = nullptr;
    closeStream();
}

// One byte as a text-mode read gives it: "\r\n" as "\n", EOF at Ctrl+Z (which stays unread, so
// every later read ends there too). Read errors throw.
int CStdioFile::readTextByte() {
    std::FILE* stream = openStream();
    auto next = [&] {
        int c = std::getc(stream);
        if (c == EOF && std::ferror(stream)) {
            // errno is copied first because later calls may change it. Clearing the flag keeps a
            // later end of file from being taken for this error.
            int error = errno;
            std::clearerr(stream);
            throwErrno(CFileException::genericException, error);
        }
        return c;
    };
    int c = next();
    if (!m_text || c == EOF) return c;
    if (c == kCtrlZ) {
        std::ungetc(c, stream);
        return EOF;
    }
    if (c == '\r') {
        int following = next();
        if (following == '\n') return '\n';
        // A lone '\r' is ordinary data: "a\rb" yields all three bytes, with the 'b' pushed back
        // for the next call.
        if (following != EOF) std::ungetc(following, stream);
    }
    return c;
}

BOOL CStdioFile::ReadString(CString& rString) {
    std::wstring line;
    // Tells an empty line (TRUE with an empty string) from the end of the file (FALSE). The line
    // break itself is dropped.
    bool any = false;
    for (int c; (c = readTextByte()) != EOF;) {
        any = true;
        if (c == '\n') break;
        line += win::fromCp1252(static_cast<unsigned char>(c));
    }
    rString = CString(std::move(line));
    return any;
}

// Keeps the '\n', unlike the CString form. With nMax 4, the line "abcdef\n" arrives as "abc",
// "def" and "\n". With nMax 1 nothing is read and an empty string is returned, not null.
LPWSTR CStdioFile::ReadString(LPWSTR lpsz, UINT nMax) {
    if (!lpsz || nMax == 0) AfxThrowInvalidArgException();
    UINT n = 0;
    while (n + 1 < nMax) {
        int c = readTextByte();
        if (c == EOF) break;
        lpsz[n++] = win::fromCp1252(static_cast<unsigned char>(c));
        if (c == '\n') break;
    }
    lpsz[n] = 0;
    return (n > 0 || nMax == 1) ? lpsz : nullptr;
}

void CStdioFile::WriteString(LPCWSTR lpsz) {
    if (!lpsz) AfxThrowInvalidArgException();
    std::FILE* stream = openStream();
    std::string bytes;
    for (const wchar_t* p = lpsz; *p; ++p) {
        if (m_text && *p == L'\n') {
            bytes += "\r\n";
            continue;
        }
        auto byte = win::toCp1252(*p);
        // A character that code page 1252 lacks is written as '?'.
        bytes += byte ? static_cast<char>(*byte) : '?';
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
        int error = errno;
        std::clearerr(stream);
        throwErrno(CFileException::diskFull, error);
    }
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    if (!m_text) return CFile::Read(lpBuf, nCount);
    if (nCount == 0) return 0;
    if (!lpBuf) AfxThrowInvalidArgException();
    auto* out = static_cast<unsigned char*>(lpBuf);
    UINT n = 0;
    // The room check comes first, so no byte is taken from the stream and then lost. Bytes are
    // counted after translation: "a\r\nb" counts as 3.
    for (int c; n < nCount && (c = readTextByte()) != EOF;) out[n++] = static_cast<unsigned char>(c);
    return n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    if (!m_text) {
        CFile::Write(lpBuf, nCount);
        return;
    }
    std::FILE* stream = openStream();
    if (nCount == 0) return;
    if (!lpBuf) AfxThrowInvalidArgException();
    const auto* in = static_cast<const unsigned char*>(lpBuf);
    std::string bytes;
    for (UINT i = 0; i < nCount; ++i) {
        if (in[i] == '\n') bytes += '\r';
        bytes += static_cast<char>(in[i]);
    }
    // Compared with the expanded size, not nCount: the 3 bytes "a\nb" are written as 4.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
        int error = errno;
        std::clearerr(stream);
        throwErrno(CFileException::genericException, error);
    }
}
