// The project file project.pvx of a project folder: its designation and its template drawing,
// in the section "PLAVEX Project" (keys "Projektbezeichnung" and "Vorgabezeichnung"; the
// template "Arch.Dwt" when none is set).
//
// Opening checks the file: one without its key but with key lines is written anew in proper
// form, one that yields no designation is deleted. The destructor writes the file when the
// modified flag is set (so a folder without a file gets one). Failures are reported under
// "PvxManager"; a missing folder shows message 20236, an unreadable file message 20006.
#pragma once

#include "CString.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

class DORVANUI_EXPORT ZUB_CProjectFile {
public:
    ZUB_CProjectFile();
    explicit ZUB_CProjectFile(const wchar_t* folder);
    ZUB_CProjectFile(const ZUB_CProjectFile&) = delete;
    ZUB_CProjectFile& operator=(const ZUB_CProjectFile&) = delete;
    virtual ~ZUB_CProjectFile();

    // 1 when the folder exists (the object is then valid), else 0.
    int Open(const wchar_t* folder);
    // 1 (also when not valid, reading nothing); a missing file sets the modified flag and the
    // template "Arch.Dwt".
    int ReadFile();
    // Both keys into the file: 1 when both were written; 0 when not valid.
    int WriteFile();

    int IsValid() const { return m_valid; }
    int IsRead() const { return m_read; }
    const CString& GetPath() const { return m_path; }

    // Public as the callers change them; a caller that changes one sets m_modified.
    CString m_designation;
    CString m_template;
    int m_modified = 0;

private:
    void CheckFile();
    int ReadKeyLines();

    int m_iniWasActive = 0;
    int m_valid = 0;
    CString m_path;
    int m_read = 0;
};
