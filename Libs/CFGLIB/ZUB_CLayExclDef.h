// The excluded-layer file LAY_EXKL.DEF: lines that each name two layers and a number.
//
//   ZUB_CObjLayExclDef   one line: "<first name> <number> <second name>"
//   ZUB_CListLayExclDef  the records in file order, owning them, with a walk and a lookup
//   ZUB_CLayExclDef      the list with the file's location, reading and writing
//
// The file lives in the project folder ("PLVXPRJ" + "\LAY_EXKL.DEF") or the product's common
// folder ("PLAVEX" + "\COMMON\LAY_EXKL.DEF"), in the encoding of LAYER.DEF (one byte per
// character, CR LF). Comment lines (";" or a line feed first) and lines of fewer than 2 characters are
// skipped and not kept. A record line has at least 7 characters: the first name up to the first
// blank, one blank, the number up to the next blank (read like atoi), one blank, and the second
// name as the rest of the line (blanks included); each name has 1 to 31 characters. A second line
// for the same pair of names (without regard to case) only changes the number of the first.
//
// Every failure is reported through ZubInternalError; nothing is shown to the user. Dorvan18
// exports the members marked DORVAN18_EXPORT; the rest serve the library itself.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "collList.h"
#include "wintypes.h"

#include "CfgDefLocation.h"
#include "CfgDefWalk.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// One line of LAY_EXKL.DEF.
class ZUB_CObjLayExclDef : public CObject {
public:
    enum Kind { kEmpty = 0, kValid = 1 };
    enum NameField { kFirstName = 0, kSecondName = 1 };

    // An empty record: kind 0, empty names, number -1.
    ZUB_CObjLayExclDef();
    // Copies names and number; the copy is valid when the source is, else it stays empty.
    ZUB_CObjLayExclDef(const ZUB_CObjLayExclDef& other);
    ~ZUB_CObjLayExclDef() override;

    // Parses one line (a final line feed is not part of the second name). A refused line is
    // reported and gives 0; a first name already read stays in the record.
    int SetFromLine(LPCWSTR line);
    // "<first> <number> <second>"; empty for an empty record.
    CString GetLine();
    // 1 when both records are valid and their names are equal without regard to case; the
    // numbers do not count.
    int IsEqual(const ZUB_CObjLayExclDef* other) const;
    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    // Copies a name of at most 31 characters into one of the name fields; null or longer:
    // reported, 0. The kind does not change.
    int SetName(LPCWSTR name, NameField nameField);

    LPCWSTR GetFirstName() const { return m_firstName; }
    LPCWSTR GetSecondName() const { return m_secondName; }
    int IsValid() const { return m_kind == kValid; }

private:
    ZUB_CObjLayExclDef& operator=(const ZUB_CObjLayExclDef&) = delete;

    int m_kind = kEmpty;
    wchar_t m_firstName[32] = {};
    wchar_t m_secondName[32] = {};
    int m_number = -1;
    CString m_lineBuffer;
};

// The records of LAY_EXKL.DEF in file order. The list owns its records and deletes them.
class ZUB_CListLayExclDef : public CObList {
public:
    ZUB_CListLayExclDef();
    ~ZUB_CListLayExclDef() override;

    // Forward walk: the first record (null for an empty list), then the next ones (null at the
    // end or without a walk). FindRecord ends a walk.
    DORVAN18_EXPORT ZUB_CObjLayExclDef* GetFirstRecord();
    DORVAN18_EXPORT ZUB_CObjLayExclDef* GetNextRecord();
    ZUB_CObjLayExclDef* GetLastRecord();
    ZUB_CObjLayExclDef* GetPrevRecord();

    // The first record equal to the given one (IsEqual); null when none. Ends any walk.
    ZUB_CObjLayExclDef* FindRecord(const ZUB_CObjLayExclDef* record);
    // Takes the record over. A record for the same pair of names already there takes the new
    // number and the given record is deleted; otherwise it is appended. 1; null: 0.
    int AddValue(ZUB_CObjLayExclDef* record);
    // Deletes every record.
    void RemoveAllValues();

    int HasRecords() const { return m_hasRecords; }

private:
    int m_hasRecords = 0;
    cfglib::CfgDefWalk m_walk;
};

// LAY_EXKL.DEF with its location. Reading appends to the list.
class ZUB_CLayExclDef : public ZUB_CListLayExclDef {
public:
    // No file chosen.
    DORVAN18_EXPORT ZUB_CLayExclDef();
    explicit ZUB_CLayExclDef(int projectFlag);
    explicit ZUB_CLayExclDef(LPCWSTR fileName);
    DORVAN18_EXPORT ~ZUB_CLayExclDef() override;

    // Chooses the project file (flag not 0) or the common file (0). An unset folder value gives
    // no file without a report; a missing file is reported. Result: 1 when the file exists.
    DORVAN18_EXPORT int InitFileName(int projectFlag);
    // As for LAYER.DEF: a full path of an existing file is used as it is; otherwise a name that
    // contains "LAY_EXKL.DEF" selects the common file, any other the project file.
    int InitFileName(LPCWSTR fileName);

    // Appends the file's records: 1 when every line was read. Without an existing file: 0. A
    // bad line is reported and ends reading with 0; what was read before stays.
    DORVAN18_EXPORT int ReadAllValues();
    // Writes every record through a temporary file beside the target, as for LAYER.DEF; on
    // failure the file is left as it was. Without a chosen file or with an empty list: 0.
    int SaveValuesInFile();

    LPCWSTR GetFileName() const { return m_file.path(); }
    int FileExists() const { return m_file.fileExists(); }

private:
    cfglib::CfgDefLocation m_file;  // the path, the name-set flag and the file-exists flag
    ZUB_CObjLayExclDef m_workRecord;
};
