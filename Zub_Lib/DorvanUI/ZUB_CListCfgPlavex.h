// The configuration key definitions in the order they were added, owned by the list (deleted
// when it is emptied or destroyed), with one walk forward or backward at a time.
#pragma once

#include "ZUB_CObjPlavexCfg.h"
#include "collList.h"
#include "detail/CfgListWalk.h"

class DORVANUI_EXPORT ZUB_CListCfgPlavex : public CObList {
public:
    ZUB_CListCfgPlavex() = default;
    ZUB_CListCfgPlavex(const ZUB_CListCfgPlavex&) = delete;
    ZUB_CListCfgPlavex& operator=(const ZUB_CListCfgPlavex&) = delete;
    virtual ~ZUB_CListCfgPlavex();

    // The first definition whose key equals `key` exactly (letter case counts), or null. Ends a
    // running walk.
    ZUB_CObjPlavexCfg* GetRecordFromName(const wchar_t* key);
    // Walks; null on an empty list or at the end. The definition handed out is the current one.
    ZUB_CObjPlavexCfg* GetFirstRecord();
    ZUB_CObjPlavexCfg* GetNextRecord();
    ZUB_CObjPlavexCfg* GetLastRecord();
    ZUB_CObjPlavexCfg* GetPrevRecord();
    // Takes the definition over: appended when its key is new, else deleted (the first
    // definition of a key stays). 1, or 0 for null.
    int AddRecord(ZUB_CObjPlavexCfg* definition);
    void DeleteAllRecords();

private:
    dorvanui::detail::CfgListWalk<ZUB_CObjPlavexCfg> m_walk;
};
