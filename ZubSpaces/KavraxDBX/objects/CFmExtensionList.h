// CFmExtensionList: the fields of one FM definition file in file order, with the reader and
// writer of that file (20 comment lines, then one line per field), its temporary snapshot and
// dated backup, the FM folder setting, and the lookups the computed values use.
#pragma once

#include <functional>

#include "AcDbArrays.h"
#include "CString.h"
#include "collList.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class CFmExtensionElement;
class CStringArray;
class QuorvelSpaceBase;

class KAVRAXDBX_EXPORT CFmExtensionList : public CObList {
public:
    CFmExtensionList();
    ~CFmExtensionList() override;

    // Reads the file: 1 with its fields; 0 (and no fields) when it is missing or its first line
    // is empty. With `backup` set, the file's modification time is kept and the list is written
    // to the ".tmp" snapshot beside it.
    int readFromFile(const CString& path, int backup);
    // Writes the file; with `backup` set, first turns a ".tmp" snapshot into the dated backup
    // " (<time>).csv" and deletes the snapshot. 1 on success.
    int writeToFile(const CString& path, int backup);

    // Copies the file at `path` to the backup name built from its own modification time; 1 when
    // the copy was made.
    static int keepAsBackup(const CString& path);

    // The FM folder of the current drawing's room preferences; 1 when it is not empty.
    static int getPath(CString& folder);
    static int setPath(const CString& folder);

    CFmExtensionElement* getAt(int index) const;
    CFmExtensionElement* getAt(const CString& name) const;
    // Unlinks the field of that name without deleting it.
    void removeByName(const CString& name);
    void removeAllElements();
    void init();
    int getbUnicValue() const { return m_bUnicValue; }
    void setbUnicValue(int flag);
    QuorvelSpaceBase* getCurSpace() const { return m_pCurSpace; }
    void setCurSpace(QuorvelSpaceBase* space) { m_pCurSpace = space; }
    int getbIsModified() const { return m_bModified; }
    void setModified(int flag) { m_bModified = flag; }
    int getisFromSpace() const { return m_bFromSpace; }
    void setisFromSpace(int flag) { m_bFromSpace = flag; }
    CString getListName() const { return m_name; }
    void setListName(const CString& name) { m_name = name; }
    double getFileTime() const { return m_fileTime; }
    int hasElementValidation(int level) const;
    void getAllAttributes(CStringArray& names, int withTags) const;
    // Removes `field` from `names` and every field that refers to it, directly or through
    // others; each name once, cycles stop.
    void getPossAttributes(CStringArray& names, const CString& field) const;
    // The value of the field named `tag`, else the text of the stamp attribute of that tag of
    // the current object (set to `space` when given), else "".
    CString getValueFromTag(const CString& tag, QuorvelSpaceBase* space, int mode);

    // The date-and-time text of an OLE date in the locale's standard form ("%c"); replaceable
    // (tests, other locales). Used for backup names and modification dates.
    using TimeFormatter = std::function<CString(double oleDate)>;
    static void setTimeFormatter(TimeFormatter formatter);
    static CString formatTime(double oleDate);

    // The fixed first 20 lines of every definition file.
    static const wchar_t* const kCommentLines[20];

private:
    // "<path without extension> (<time>).csv", the time in the locale's form with '.', ':', ',',
    // '~', '*', '#' and '?' made '-'; empty when the time text holds a folder separator.
    static CString backupFileName(const CString& path, double oleDate);
    static CString getTempFileName(const CString& path, const CString& extension);

    CString m_name;
    int m_bUnicValue = 1;
    int m_bModified = 0;
    QuorvelSpaceBase* m_pCurSpace = nullptr;  // not owned
    double m_fileTime = 0.0;
    bool m_fileTimeValid = true;
    int m_bFromSpace = 0;
};
