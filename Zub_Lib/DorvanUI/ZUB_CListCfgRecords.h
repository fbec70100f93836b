// Configuration values in the order they were added, owned by the list, names compared without
// regard to case, with one walk forward or backward at a time. Failures are reported under
// "Cfglibex".
#pragma once

#include "ZUB_CObjCfgRecord.h"
#include "collList.h"
#include "detail/CfgListWalk.h"

class ZUB_CCfgPlavex;

class DORVANUI_EXPORT ZUB_CListCfgRecords : public CObList {
public:
    ZUB_CListCfgRecords() = default;
    ZUB_CListCfgRecords(const ZUB_CListCfgRecords&) = delete;
    ZUB_CListCfgRecords& operator=(const ZUB_CListCfgRecords&) = delete;
    virtual ~ZUB_CListCfgRecords();

    // Takes the record over and appends it, also when its name is listed already (reported as a
    // double). 1, or 0 for null.
    int AddValue(ZUB_CObjCfgRecord* record);
    // The first record of that name (any case), or null. Ends a running walk.
    ZUB_CObjCfgRecord* GetRecordFromName(const wchar_t* name);
    ZUB_CObjCfgRecord* GetFirstRecord();
    ZUB_CObjCfgRecord* GetNextRecord();
    ZUB_CObjCfgRecord* GetLastRecord();
    ZUB_CObjCfgRecord* GetPrevRecord();
    int IsAnyChanged() const;
    void DeleteAllRecords();
    // Replaces the records by copies of the other's; an empty other list is reported, gives 0 and
    // keeps this list.
    int Reinit(const ZUB_CListCfgRecords& other);
    // Checks each value that has a definition (CheckWithDefinition). 0 for an empty list of
    // values or of definitions, or a definition without a key; else the outcome of the last
    // definition's check (1 for a key without a value).
    int CheckAllValues(ZUB_CCfgPlavex& definitions);
    // Removes the record from the list and deletes it.
    void DeleteRecord(ZUB_CObjCfgRecord* record);

private:
    dorvanui::detail::CfgListWalk<ZUB_CObjCfgRecord> m_walk;
};
