// The layer-definition file LAYER.DEF: which colour and line type a layer gets when the product
// creates it.
//
//   ZUB_CObjLayerDef   one line of the file: a definition (text, layer name or wildcard pattern,
//                      line type, colour) or a comment
//   ZUB_CListLayerDef  the lines in file order, owning its records, with a walk and a lookup by name
//   ZUB_CLayerDef      the list with the file's location, reading and writing
//
// The file lives in the project folder ("PLVXPRJ" + "\LAYER.DEF") or in the product's common
// folder ("PLAVEX" + "\COMMON\LAYER.DEF"). On disk every character is one byte (its code, 0-255)
// and lines end with CR LF; DOS umlauts are converted on reading (ZUB_ChangePlatformSymbols). A definition line has fixed columns, counted from 1:
//
//   1-24 text | 25-55 layer name or pattern | 56-75 line type | 76- colour number
//
// Fields lose their trailing blanks (only those); the colour is read like atoi (no digits give 0)
// and kept without a range check. A line starting with ";" is a comment, kept whole. Lines of
// fewer than 2 characters with their line end are skipped. A layer-name field containing one of
// "#@*?[" is a wildcard pattern.
//
// Lookup as test_layer does it: GetRecordFromLayerName for the exact name, then a walk with
// GetFirstRecord/GetNextRecord for the first record whose name is a pattern matching the layer.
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

// One line of LAYER.DEF.
class ZUB_CObjLayerDef : public CObject {
public:
    enum Kind { kEmpty = 0, kDefinition = 1, kComment = 2 };

    // An empty record: kind 0, empty texts, colour -1.
    DORVAN18_EXPORT ZUB_CObjLayerDef();
    // Copies text, names, colour and kind of a record that is not empty; a copy of an empty
    // record stays empty.
    ZUB_CObjLayerDef(const ZUB_CObjLayerDef& other);
    ~ZUB_CObjLayerDef() override;

    // Makes the record a comment line with the text; null: reported, 0.
    DORVAN18_EXPORT int SetComment(LPCWSTR text);
    // At most 31 characters; null or longer: reported, 0. The kind does not change.
    DORVAN18_EXPORT int SetLayerName(LPCWSTR name);
    // At most 20 characters; null or longer: reported, 0. The kind does not change.
    DORVAN18_EXPORT int SetLineType(LPCWSTR name);

    // Parses one line without its line end (a final line feed is tolerated). A comment (first
    // character ";" or a line feed) resets the record and keeps the whole line; any other line
    // must have at least 76 characters, else it is reported, the result is 0 and the record
    // stays as it was.
    int SetFromLine(LPCWSTR line);
    // The line that represents the record, without a line end: the comment text, or the columns
    // of a definition with the colour in decimal from column 76. Empty for an empty record (and,
    // after a report, for a definition that cannot be formatted).
    CString GetLine();

    LPCWSTR GetLayerName() const { return m_layerName; }
    LPCWSTR GetLineType() const { return m_lineType; }
    int GetColor() const { return m_color; }
    int GetKind() const { return m_kind; }
    // The whole comment, or the text columns 1-24 of a definition.
    LPCWSTR GetText() const { return m_text.GetString(); }

private:
    ZUB_CObjLayerDef& operator=(const ZUB_CObjLayerDef&) = delete;
    void Reset();

    int m_kind = kEmpty;
    CString m_text;
    wchar_t m_layerName[32] = {};
    wchar_t m_lineType[21] = {};
    int m_color = -1;
    CString m_lineBuffer;
};

// The records of LAYER.DEF in file order. The list owns its records and deletes them.
//
// A walk (GetFirstRecord/GetNextRecord, GetLastRecord/GetPrevRecord) must not be interleaved
// with GetRecordFromLayerName, which ends it.
class ZUB_CListLayerDef : public CObList {
public:
    ZUB_CListLayerDef();
    ~ZUB_CListLayerDef() override;

    // The first record whose layer name equals `layerName` without regard to case; null for an
    // empty list, a null or empty name, or when there is none. Ends any walk.
    DORVAN18_EXPORT ZUB_CObjLayerDef* GetRecordFromLayerName(LPCWSTR layerName);
    // Starts a forward walk: the first record, null for an empty list.
    DORVAN18_EXPORT ZUB_CObjLayerDef* GetFirstRecord();
    // The next record of the forward walk; null at the end or when no forward walk is under way.
    DORVAN18_EXPORT ZUB_CObjLayerDef* GetNextRecord();
    ZUB_CObjLayerDef* GetLastRecord();
    ZUB_CObjLayerDef* GetPrevRecord();

    // Takes the record over. When a record of the same layer name is already there (without
    // regard to case; empty names never count) the given record is deleted; 1 either way.
    // Null: 0.
    DORVAN18_EXPORT int AddValue(ZUB_CObjLayerDef* record);
    // Deletes and removes a record of this list (compared by identity): 1; else 0.
    DORVAN18_EXPORT int DeleteValue(ZUB_CObjLayerDef* record);
    // Like AddValue, but a record whose name is not a pattern with "?" or "*" goes just before
    // the first nameless record (a comment) after the first run of named records. Without such
    // a place the result is 0 and the record stays the caller's.
    int InsertValue(ZUB_CObjLayerDef* record);
    // Deletes every record.
    void RemoveAllValues();

    int HasRecords() const { return m_hasRecords; }

private:
    // The position of the first record named `layerName` (without case); null for an empty name.
    POSITION FindName(LPCWSTR layerName) const;

    int m_hasRecords = 0;
    cfglib::CfgDefWalk m_walk;
};

// LAYER.DEF with its location. Reading appends to the list; nothing is cached between objects.
class ZUB_CLayerDef : public ZUB_CListLayerDef {
public:
    // No file chosen.
    DORVAN18_EXPORT ZUB_CLayerDef();
    // InitFileName(projectFlag).
    DORVAN18_EXPORT explicit ZUB_CLayerDef(int projectFlag);
    // InitFileName(fileName).
    explicit ZUB_CLayerDef(LPCWSTR fileName);
    DORVAN18_EXPORT ~ZUB_CLayerDef() override;

    // Chooses the project file (flag not 0) or the common file (0). An unset folder value gives
    // no file without a report; a missing project file is reported only when the full product
    // runs, a missing common file always. Result: 1 when the chosen file exists.
    int InitFileName(int projectFlag);
    // The name is upper-cased and given the extension ".DEF". A full path ("X:...") of an
    // existing file is used as it is; any other name selects the common file when it contains
    // "LAYER.DEF", else the project file. 1 or 0 (null name or no file: reported).
    int InitFileName(LPCWSTR fileName);

    // Appends the file's records: 1 when every line was read. Without an existing file: 0, not
    // reported. A bad line is reported and ends reading with 0; what was read before stays.
    DORVAN18_EXPORT int ReadAllValues();
    // Writes every record: 1 on success. The lines are formatted first and written to a
    // temporary file beside the target, which replaces the target only when all was written;
    // on any failure (reported) the file on disk is left as it was. Without a chosen file or
    // with an empty list: 0.
    DORVAN18_EXPORT int SaveValuesInFile();

    // The chosen path ("" when none) and whether it existed when chosen.
    LPCWSTR GetFileName() const { return m_file.path(); }
    int FileExists() const { return m_file.fileExists(); }

private:
    cfglib::CfgDefLocation m_file;  // the path, the name-set flag and the file-exists flag
    ZUB_CObjLayerDef m_workRecord;
};
