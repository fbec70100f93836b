// Configuration values stored in a drawing: the dictionary "ZUB_CONFIGURATION" inside "ARCH" of
// the named-object dictionary holds one extended record per value, named after it, with the
// groups 1 (the name), 70 (the type code 5001, 5003 or 5005) and the value under 40, 70 or 1.
// Reading types the number of group 70 by the DXF group-code rule, so 40 reads as a real too.
//
// The values moved belong to the list given to each operation; the object's own list stays
// empty. Failures are reported under "ZubConfiguration" and give 0; values and records handled
// before a failure stay.
#pragma once

#include "ZUB_CListCfgRecords.h"

class AcDbDatabase;
class AcDbDictionary;
class AcDbXrecord;

class DORVANUI_EXPORT ZubConfiguration : public ZUB_CListCfgRecords {
public:
    ZubConfiguration() = default;
    ~ZubConfiguration() override;

    // Adds every value stored in the drawing (null: the working database) to the list; 0 for a
    // drawing without the dictionary (the list unchanged).
    int ReadAllValues(ZUB_CListCfgRecords& values, AcDbDatabase* database);
    // Stores every value of the list, replacing the records of the same names, under the write
    // lock of the current document. 1 also for an empty list (the dictionary is made).
    int SaveAllValues(ZUB_CListCfgRecords& values, AcDbDatabase* database);
    // Fills the record, which names the key, from the drawing; 0 when nothing is stored for it.
    int ReadValue(ZUB_CObjCfgRecord& record, AcDbDatabase* database);
    // Stores that one value (no document lock taken).
    int SaveValue(ZUB_CObjCfgRecord& record, AcDbDatabase* database);

    // The same for the drawing of a file: the current drawing when it is that file (or, never
    // saved, has that name), else the file read into a side database. Saving into another
    // drawing writes that drawing back to its file.
    static int ReadAllValues(ZUB_CListCfgRecords& values, const wchar_t* fileName);
    static int SaveAllValues(ZUB_CListCfgRecords& values, const wchar_t* fileName);

    // A DXF group code (or a type code below 0 or from 999 on) as the host's result type.
    static int DxfCodeToType(int code);

private:
    AcDbDictionary* OpenDictionary(bool forWrite, AcDbDatabase* database);
    int ReadRecord(const AcDbXrecord& record);
    int WriteRecord(AcDbXrecord& record);
    // Stores the buffer in the open dictionary under the buffer's name: 1, or 0 (reported).
    int StoreBuffer(AcDbDictionary& dictionary);

    ZUB_CObjCfgRecord m_buffer;
};
