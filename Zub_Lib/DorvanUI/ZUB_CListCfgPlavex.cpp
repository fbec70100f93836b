// The list of configuration key definitions.
#include "ZUB_CListCfgPlavex.h"

#include <cwchar>

// Keeps key definitions in one owned list where the first of each key wins, found by exact key or
// walked through the shared m_walk. A lookup ends a running walk, and since adding looks the key
// up first, adding ends it too.
ZUB_CListCfgPlavex::~ZUB_CListCfgPlavex() { DeleteAllRecords(); }

ZUB_CObjPlavexCfg* ZUB_CListCfgPlavex::GetRecordFromName(const wchar_t* key) {
    m_walk.stop();
    if (key == nullptr) return nullptr;
    for (POSITION at = GetHeadPosition(); at != nullptr;) {
        auto* definition = static_cast<ZUB_CObjPlavexCfg*>(GetNext(at));
        if (std::wcscmp(definition->GetName(), key) == 0) return definition;
    }
    return nullptr;
}

ZUB_CObjPlavexCfg* ZUB_CListCfgPlavex::GetFirstRecord() { return m_walk.first(*this); }
ZUB_CObjPlavexCfg* ZUB_CListCfgPlavex::GetNextRecord() { return m_walk.next(*this); }
ZUB_CObjPlavexCfg* ZUB_CListCfgPlavex::GetLastRecord() { return m_walk.last(*this); }
ZUB_CObjPlavexCfg* ZUB_CListCfgPlavex::GetPrevRecord() { return m_walk.prev(*this); }

int ZUB_CListCfgPlavex::AddRecord(ZUB_CObjPlavexCfg* definition) {
    if (definition == nullptr) return 0;
    if (GetRecordFromName(definition->GetName()) != nullptr) {
        // A repeated key still counts as success, but the caller's pointer is dead after this
        // call.
        delete definition;
        return 1;
    }
    AddTail(definition);
    m_walk.setFilled(true);
    return 1;
}

void ZUB_CListCfgPlavex::DeleteAllRecords() {
    m_walk.stop();
    while (!IsEmpty()) delete static_cast<ZUB_CObjPlavexCfg*>(RemoveHead());
    m_walk.setFilled(false);
}
