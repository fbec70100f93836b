// Buffered files of the class library, read and written line by line.
//
// Text mode (the default; typeBinary turns it off) behaves as the original's text files:
//   - text is kept on disk in the 8-bit code page 1252; characters it lacks are written as "?";
//   - writing turns every "\n" into "\r\n"; reading turns "\r\n" back into "\n", keeps a lone
//     "\r", and ends at a Ctrl+Z byte (0x1A) as at the end of the file.
// ReadString(CString&) returns the line without its line end; FALSE only when nothing at all
// was left to read (an empty line gives TRUE and an empty string). The end of the file is not an
// error; a read error throws CFileException* (genericException), a write error diskFull.
#pragma once

#include <cstdio>

#include "CFile.h"
#include "CString.h"
#include "wintypes.h"

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    // Opens the file or throws CFileException*.
    CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags);

    BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Close() override;
    void Abort() override;

    // Writes the text, without adding a line end.
    virtual void WriteString(LPCWSTR lpsz);
    // Reads at most nMax - 1 characters up to and including the next "\n" (which stays); null at
    // the end of the file.
    virtual LPWSTR ReadString(LPWSTR lpsz, UINT nMax);
    virtual BOOL ReadString(CString& rString);

    // In text mode Read and Write translate line ends as above (bytes are not converted).
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;

    std::FILE* m_pStream = nullptr;  // the open stream, null when closed

private:
    int readTextByte();

    bool m_text = true;
};
