// A user's file current.pvx: per user name, the project folder the user works in, in the
// section "PLAVEX Current". Opening repairs a file without its section header; the destructor
// writes the file when the modified flag is set. Failures are reported under "PvxManager".
#pragma once

#include "CString.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

class DORVANUI_EXPORT ZUB_CPrctsCurrFile {
public:
    explicit ZUB_CPrctsCurrFile(const wchar_t* userName);
    ZUB_CPrctsCurrFile(const wchar_t* userName, const wchar_t* folder);
    ZUB_CPrctsCurrFile(const ZUB_CPrctsCurrFile&) = delete;
    ZUB_CPrctsCurrFile& operator=(const ZUB_CPrctsCurrFile&) = delete;
    virtual ~ZUB_CPrctsCurrFile();

    // 1, also for a folder that does not exist (the object then stays not valid); 0 for a null
    // folder or a repair that failed.
    int Open(const wchar_t* userName, const wchar_t* folder);
    // The user's project folder: 1 when it exists; 0 (and an empty folder) when not, or when
    // not valid. A missing file sets the modified flag and gives 1.
    int ReadFile();
    int WriteFile();

    int IsValid() const { return m_valid; }
    const CString& GetPath() const { return m_path; }

    CString m_userName;
    CString m_projectFolder;
    int m_modified = 0;

private:
    int RepairFile();

    int m_iniWasActive = 0;
    int m_valid = 0;
    CString m_path;
};
