// Which spreadsheet versions are registered as automation servers, and where their program is.
#pragma once

#include "afx.h"
#include "winreg.h"

#ifndef ZUBEXCEL18_EXPORT
#define ZUBEXCEL18_EXPORT
#endif

// Holder of one open registry key; closes it when closed or destroyed.
class ZUBEXCEL18_EXPORT ZubCRegKey {
public:
    ZubCRegKey() = default;
    ~ZubCRegKey() { Close(); }
    ZubCRegKey(const ZubCRegKey&) = delete;
    ZubCRegKey& operator=(const ZubCRegKey&) = delete;

    int Open(HKEY root, const wchar_t* subKey);           // KEY_READ
    int OpenQuery(HKEY root, const wchar_t* subKey);      // KEY_QUERY_VALUE
    int Create(HKEY root, const wchar_t* subKey);         // KEY_ALL_ACCESS
    void Close();
    // A text value; null or "" names the default value. The string is emptied first.
    int Read(const wchar_t* name, CString& value);
    int Write(const wchar_t* name, const wchar_t* value);
    int Read(const wchar_t* name, DWORD& value);
    int Write(const wchar_t* name, DWORD value);
    int Exists(const wchar_t* name);
    int SubKeys(CStringArray& names);
    int Values(CStringArray& names);
    int DeleteSubKey(const wchar_t* subKey);
    HKEY Handle() const { return m_hKey; }

private:
    int OpenWith(HKEY root, const wchar_t* subKey, REGSAM access);
    HKEY m_hKey = nullptr;
};

// The search behind the four questions: version 8, version 9, the version-independent
// identifier (one switch at a time), or with all three 0 the oldest version.
ZUBEXCEL18_EXPORT int FindExcelProgramPath(CString& path, int version8, int version9, int versionIndependent);
// The path with every component's long name (`fileLevel` 1 for the last component a file).
ZUBEXCEL18_EXPORT void ExpandLongPath(const CString& shortPath, CString& result, int fileLevel);

extern "C" {
ZUBEXCEL18_EXPORT int IsOfficeXP(CString& path);
ZUBEXCEL18_EXPORT int IsOffice2000(CString& path);
ZUBEXCEL18_EXPORT int IsOffice97(CString& path);
ZUBEXCEL18_EXPORT int IsOffice95(CString& path);
}
