// A values file: one configuration value per line ("WDA 5001 0.300000", "BREAK 5003 2",
// "MODE 5005 1 L"; lines beginning with ";" and empty lines are skipped), 8-bit text with CR LF
// line ends.
//
// Standard files: kind 1 the drawing's own file (beside the drawing, named after it with
// ".CFG"; none for a drawing never saved), kind 0 the project's ARCH.CFG in the PLVXPRJ folder,
// made from the template ARCHW.CFG there when it is missing. Failures are reported under
// "Cfglibex" and give 0; writing happens only on SaveValuesInFile.
#pragma once

#include "CString.h"
#include "ZUB_CListCfgRecords.h"

class DORVANUI_EXPORT ZUB_CCfgFile : public ZUB_CListCfgRecords {
public:
    static constexpr int kDrawingFile = 1;
    static constexpr int kProjectFile = 0;

    ZUB_CCfgFile();
    explicit ZUB_CCfgFile(const wchar_t* name);
    explicit ZUB_CCfgFile(int kind);
    ~ZUB_CCfgFile() override;

    // The name in upper case with the extension ".CFG" ("C:\Proj\a.txt" names C:\PROJ\A.CFG,
    // "a.config" A.CONFIG.CFG). A name with a drive is the file; any other name only chooses the
    // standard file: the project's for names holding ARCH.CFG or ARCHW.CFG, else the drawing's.
    int InitFileName(const wchar_t* name);
    int SetStandardFileName(int kind);
    // Adds the values of the file to the list (not emptied first; doubles are reported). 0 when
    // no existing file is named, or at the first malformed line (the values before it stay).
    int ReadAllValues();
    // Writes the values that have a definition (matched regardless of case, written under the
    // key's spelling; values without one are dropped from the list), replacing the file whole.
    // A value that cannot be written is skipped and reported, the others are written, and the
    // result is 0. 0 and nothing written without a file name or with an empty list.
    int SaveValuesInFile();
    int FileExists() const;
    const CString& GetFileName() const { return m_fileName; }

private:
    CString m_fileName;
    int m_hasName = 0;
    int m_exists = 0;
    ZUB_CObjCfgRecord m_buffer;
    ZUB_CObjCfgRecord* m_last = nullptr;
};
