// The list of configuration values.
#include "ZUB_CListCfgRecords.h"

#include "PDB_Error.h"
#include "ZUB_CCfgPlavex.h"

namespace {
// Keeps configuration values in one owned list, looked up without regard to case, copied from
// another list, or checked against the key definitions. Lookups, additions and deletions all end
// the walk held in m_walk, so none of them may be used inside a GetFirstRecord/GetNextRecord loop.
constexpr const wchar_t* kSource = L"Cfglibex";
}  // namespace

ZUB_CListCfgRecords::~ZUB_CListCfgRecords() { DeleteAllRecords(); }

int ZUB_CListCfgRecords::AddValue(ZUB_CObjCfgRecord* record) {
    if (record == nullptr) return 0;
    // A double is only reported: it goes to the tail, and lookups keep finding the earlier record
    // until that one is deleted.
    if (GetRecordFromName(record->GetName()) != nullptr) {
        CString report;
        report.Format(L"Value is understudy '%s'", record->GetName());
        ZubInternalErrorText(0, kSource, __LINE__, report);
    }
    AddTail(record);
    m_walk.setFilled(true);
    return 1;
}

ZUB_CObjCfgRecord* ZUB_CListCfgRecords::GetRecordFromName(const wchar_t* name) {
    m_walk.stop();
    if (name == nullptr) return nullptr;
    for (POSITION at = GetHeadPosition(); at != nullptr;) {
        auto* record = static_cast<ZUB_CObjCfgRecord*>(GetNext(at));
        if (record->IsName(name)) return record;
    }
    return nullptr;
}

ZUB_CObjCfgRecord* ZUB_CListCfgRecords::GetFirstRecord() { return m_walk.first(*this); }
ZUB_CObjCfgRecord* ZUB_CListCfgRecords::GetNextRecord() { return m_walk.next(*this); }
ZUB_CObjCfgRecord* ZUB_CListCfgRecords::GetLastRecord() { return m_walk.last(*this); }
ZUB_CObjCfgRecord* ZUB_CListCfgRecords::GetPrevRecord() { return m_walk.prev(*this); }

int ZUB_CListCfgRecords::IsAnyChanged() const {
    for (POSITION at = GetHeadPosition(); at != nullptr;)
        if (static_cast<const ZUB_CObjCfgRecord*>(GetNext(at))->IsChanged()) return 1;
    return 0;
}

void ZUB_CListCfgRecords::DeleteAllRecords() {
    m_walk.stop();
    while (!IsEmpty()) delete static_cast<ZUB_CObjCfgRecord*>(RemoveHead());
    m_walk.setFilled(false);
}

void ZUB_CListCfgRecords::DeleteRecord(ZUB_CObjCfgRecord* record) {
    m_walk.stop();
    // A pointer that is not in the list is neither removed nor deleted. The loop must be left
    // right after RemoveAt, since the position it would advance from is gone.
    for (POSITION at = GetHeadPosition(); at != nullptr; GetNext(at)) {
        if (GetAt(at) == record) {
            RemoveAt(at);
            delete record;
            break;
        }
    }
    m_walk.setFilled(!IsEmpty());
}

int ZUB_CListCfgRecords::Reinit(const ZUB_CListCfgRecords& other) {
    if (other.IsEmpty()) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    // The old records go before the first copy is made, so a failure below leaves only the copies
    // added so far.
    DeleteAllRecords();
    for (POSITION at = other.GetHeadPosition(); at != nullptr;) {
        const auto* source = static_cast<const ZUB_CObjCfgRecord*>(other.GetNext(at));
        auto* copy = new ZUB_CObjCfgRecord(*source);
        // The copy constructor cannot return a failure; a source without a value shows up as a
        // copy without one. Such a copy was never added and is deleted here.
        if (!copy->HasValue() || !AddValue(copy)) {
            if (!copy->HasValue()) delete copy;
            ZubInternalErrorText(0, kSource, __LINE__, source->GetName());
            return 0;
        }
    }
    return 1;
}

int ZUB_CListCfgRecords::CheckAllValues(ZUB_CCfgPlavex& definitions) {
    if (IsEmpty()) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    if (definitions.IsEmpty()) return 0;
    int outcome = 0;
    // The definitions lead, so a value whose key has no definition is not looked at. The check can
    // change values, as it may put in a default after asking the user.
    for (POSITION at = definitions.GetHeadPosition(); at != nullptr;) {
        auto* definition = static_cast<ZUB_CObjPlavexCfg*>(definitions.GetNext(at));
        if (definition->GetName()[0] == L'\0') {
            ZubInternalError(0, kSource, __LINE__);
            return 0;
        }
        ZUB_CObjCfgRecord* value = GetRecordFromName(definition->GetName());
        outcome = value ? value->CheckWithDefinition(*definition) : 1;
    }
    return outcome;
}
