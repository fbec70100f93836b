// Binary files of the class library.
//
// Names are Windows paths, mapped to the Linux file system by win::paths (drive table, "\" to
// "/", name components matched without regard to case). Share modes are accepted and not
// enforced: Linux does not lock files the way Windows does. Failures of Open come back as FALSE
// with the cause in the caller's CFileException (and in GetLastError); failures of the other
// operations throw a new CFileException*, as in the original.
#pragma once

#include <cstdio>

#include "CFileException.h"
#include "CObject.h"
#include "CString.h"
#include "wintypes.h"

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

    // The value of m_hFile while no file is open.
    static const HANDLE hFileNull;

    CFile();
    // Opens the file or throws CFileException*.
    CFile(LPCWSTR lpszFileName, UINT nOpenFlags);
    // Closes an open file (errors are ignored here: a destructor does not throw).
    ~CFile() override;

    // modeCreate creates the file or empties an existing one (keeps it with modeNoTruncate);
    // without modeCreate the file must exist. The position is the start of the file. A file
    // that is open already is closed first.
    virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();
    // Closes without reporting errors.
    virtual void Abort();

    // Reads up to nCount bytes; fewer (0) at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    // Returns the new position; badSeek for a position before the start.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();

    // The full path as opened (a relative name is completed with the current folder, "/"
    // becomes "\"), its last component, and that without its extension.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;

    static void PASCAL Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName);
    static void PASCAL Remove(LPCWSTR lpszFileName);

    HANDLE m_hFile;

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

protected:
    // The open stream; an operation on a closed file throws (invalidFile).
    std::FILE* openStream() const;
    // Closes the stream; 0 or the errno of a failed close.
    int closeStream();
    // Throws a new CFileException of `cause` for errno value `error`, naming this file.
    [[noreturn]] void throwErrno(int cause, int error) const;

    std::FILE* m_stream = nullptr;  // opened in binary mode; text translation is CStdioFile's
    BOOL m_bCloseOnDelete = FALSE;
    CString m_strFileName;
};
