// Text files as lists of lines, through the class library's text-mode files (code page 1252,
// CR LF on disk).
#include "ZubFileUtils.h"

#include "CStdioFile.h"
#include "PDB_Error.h"
#include "fileapi.h"
#include "win/atomic_file.h"
#include "win/codepage.h"
#include "win/paths.h"

#include <optional>
#include <string>

int ZubReadTextFile(LPCWSTR path, CStringList& lines) {
    if (path == nullptr) return 0;
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return 0;
    lines.RemoveAll();
    int result = 0;
    CStdioFile file;
    CFileException openError;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText, &openError)) {
        ZubInternalErrorText(0, __FILE__, __LINE__, path);
        return 0;
    }
    try {
        // An empty line ends the list as the end of the file does.
        CString line;
        while (file.ReadString(line) && !line.IsEmpty()) {
            lines.AddTail(line);
            result = 1;
        }
        file.Close();
    } catch (CFileException* e) {
        if (e->m_cause == CFileException::endOfFile)
            result = 1;
        else
            ZubInternalErrorText(0, __FILE__, __LINE__, path);
        e->Delete();
        file.Abort();
    }
    return result;
}

int ZubWriteTextFile(LPCWSTR path, const CStringList& lines) {
    if (path == nullptr) return 0;
    // The whole text first, then the file replaced in one step: a failure part way leaves the
    // file before as it was.
    std::wstring text;
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) {
        const CString& line = lines.GetNext(pos);
        if (line.IsEmpty()) break;
        text += line.GetString();
        if (line[line.GetLength() - 1] != L'\n') text += L'\n';
    }
    std::wstring crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (const wchar_t c : text) {
        if (c == L'\n') crlf += L'\r';
        crlf += c;
    }
    const auto native = win::paths::toNative(path);
    const auto failed = native ? win::writeFileAtomically(*native, win::toCp1252(crlf)) : std::optional<std::string>("no such drive");
    if (failed) {
        ZubInternalErrorText(0, __FILE__, __LINE__, path);
        return 0;
    }
    return 1;
}
