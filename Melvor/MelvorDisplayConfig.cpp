// The clean-up of display configurations and display sets (names compare exactly).
#include "MelvorDisplayConfig.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AecDispProps.h"
#include "AecDisplay.h"

namespace {

// One renaming rule: either old name may become the target, and firstOld takes precedence because
// secondOld is tried only when firstOld is absent.
struct Slot {
    const wchar_t* firstOld;
    const wchar_t* secondOld;  // null: none
    const wchar_t* target;
};

constexpr std::array<Slot, 4> kConfigSlots{{
    {L"Plan 1-50", L"High Detail", L"Plan High Detail (50)"},
    {L"Plan 1-100", L"Medium Detail", L"Plan Medium Detail (100)"},
    {L"Plan 1-200", L"Low Detail", L"Plan Low Detail (200)"},
    {L"Raumerkennung", nullptr, L"Diagnostic for Spaces"},
}};

// Differs from the configuration table only in the second names. Matching is on the whole name, so
// L"Plan" here does not catch "Plan 1-50".
constexpr std::array<Slot, 4> kSetSlots{{
    {L"Plan 1-50", L"Plan High Detail", L"Plan High Detail (50)"},
    {L"Plan 1-100", L"Plan", L"Plan Medium Detail (100)"},
    {L"Plan 1-200", L"Plan Low Detail", L"Plan Low Detail (200)"},
    {L"Raumerkennung", nullptr, L"Diagnostic for Spaces"},
}};

// Must contain the target of every slot: cleanDictionary removes what is not listed here right
// after the renaming, so a target missing from this list would be renamed and then deleted in the
// same run. "Standard" has to stay as well, since it is the fallback for the current
// configuration.
constexpr std::array<const wchar_t*, 7> kKeptNames{L"Plan High Detail (50)", L"Plan Medium Detail (100)",
                                                   L"Plan Low Detail (200)", L"Diagnostic for Spaces",
                                                   L"Standard", L"Model", L"Block Model"};

constexpr const wchar_t* kStandard = L"Standard";

// One of the two display dictionaries, reached through the AEC display system.
class DisplayDictionary {
public:
    // Holds no copy of the entries. Each query reads the database again, so has() and idOf()
    // reflect earlier renames and removals although every method is const.
    DisplayDictionary(AcDbDatabase* db, bool configurations) : m_db(db), m_configurations(configurations) {}

    std::vector<std::wstring> names() const {
        return m_configurations ? aecDisplayConfigNames(m_db) : aecDisplaySetNames(m_db);
    }
    bool has(const std::wstring& name) const {
        const std::vector<std::wstring> all = names();
        return std::find(all.begin(), all.end(), name) != all.end();
    }
    // The id stays null when the name is absent, which callers must check before comparing or
    // using it.
    AcDbObjectId idOf(const std::wstring& name) const {
        AcDbObjectId id;
        if (!has(name)) return id;
        if (m_configurations)
            aecDisplayConfigId(m_db, name.c_str(), id);
        else
            aecDisplaySetId(m_db, name.c_str(), id);
        return id;
    }
    void rename(const std::wstring& from, const wchar_t* to) const {
        if (m_configurations)
            aecRenameDisplayConfig(m_db, from.c_str(), to);
        else
            aecRenameDisplaySet(m_db, from.c_str(), to);
    }
    void remove(const std::wstring& name) const {
        if (!has(name)) return;
        if (m_configurations)
            aecRemoveDisplayConfig(m_db, name.c_str());
        else
            aecRemoveDisplaySet(m_db, name.c_str());
    }

private:
    AcDbDatabase* m_db;
    bool m_configurations;
};

// Null when the current name cannot be read, is empty or does not resolve to an id.
AcDbObjectId currentConfigurationId(AcDbDatabase* db) {
    std::wstring current;
    AcDbObjectId id;
    if (aecCurrentDisplayConfig(db, current) == Acad::eOk && !current.empty()) aecDisplayConfigId(db, current.c_str(), id);
    return id;
}

// Compares characters, not pointers, because the left side is a std::wstring.
bool isKept(const std::wstring& name) {
    return std::any_of(kKeptNames.begin(), kKeptNames.end(), [&](const wchar_t* kept) { return name == kept; });
}

// The old entry `old` when it exists: renamed to the target when that is missing, else removed.
// The current configuration is removed only by switching first to "Standard" (when it exists).
// True when the entry existed.
bool settleOldEntry(AcDbDatabase* db, const DisplayDictionary& dictionary, bool configurations, const wchar_t* old,
                    const wchar_t* target) {
    // The null test covers slots without a second name and must come first, since has() builds a
    // std::wstring from the pointer.
    if (old == nullptr || !dictionary.has(old)) return false;
    if (!dictionary.has(target)) {
        dictionary.rename(old, target);
        return true;
    }
    // Display sets skip this test and are removed directly; only a configuration can be the
    // current one.
    if (configurations && dictionary.idOf(old) == currentConfigurationId(db)) {
        // The entry stays but still counts as existing, so the caller does not go on to the second
        // name. The purge in cleanDictionary spares it too, because it is still current.
        if (!dictionary.has(kStandard)) return true;
        if (aecSetCurrentDisplayConfig(db, kStandard) != Acad::eOk) return true;
    }
    dictionary.remove(old);
    return true;
}

void cleanDictionary(AcDbDatabase* db, bool configurations) {
    const DisplayDictionary dictionary(db, configurations);
    // With both "Plan 1-50" and "High Detail" present and no target yet, the first is renamed to
    // "Plan High Detail (50)" and the second is left for the purge below. With only "High Detail",
    // that one is renamed. With neither, no target is created.
    for (const Slot& slot : configurations ? kConfigSlots : kSetSlots)
        if (!settleOldEntry(db, dictionary, configurations, slot.firstOld, slot.target))
            settleOldEntry(db, dictionary, configurations, slot.secondOld, slot.target);
    std::vector<std::wstring> doomed;
    for (const std::wstring& name : dictionary.names())
        if (!isKept(name)) doomed.push_back(name);
    // Read after the slots are settled, because settleOldEntry may have switched the current
    // configuration to "Standard". An unlisted configuration that is current survives the purge.
    const AcDbObjectId inUse = currentConfigurationId(db);
    for (const std::wstring& name : doomed) {
        const AcDbObjectId id = dictionary.idOf(name);
        if (id.isNull() || (configurations && id == inUse)) continue;
        dictionary.remove(name);
    }
}

// The display-property defaults that no representation claims any more are erased.
void eraseUnassignedDefaults(AcDbDatabase* db) {
    AcDbObjectId dictionaryId;
    if (aecDisplayDictionary(db, 1, dictionaryId) != Acad::eOk) return;
    std::vector<AcDbObjectId> entries;
    {
        // The inner block closes the dictionary before any entry is opened or erased, so the
        // iterator never runs over a dictionary that is changing.
        AcDbObjectPointer<AcDbDictionary> dictionary(dictionaryId, AcDb::kForRead);
        if (dictionary.openStatus() != Acad::eOk) return;
        std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
        for (; it && !it->done(); it->next()) entries.push_back(it->objectId());
    }
    for (const AcDbObjectId& id : entries) {
        AcDbObjectPointer<AecDbDispProps> props(id, AcDb::kForRead);
        if (props.openStatus() != Acad::eOk || !props->isUnassigned()) continue;
        // Entries are opened for read and upgraded only when they are to be erased; if the upgrade
        // is refused, the entry stays.
        if (props->upgradeOpen() == Acad::eOk) props->erase();
    }
}

}  // namespace

void cleanupDisplayConfigurations(AcDbDatabase* db) {
    if (db == nullptr) return;
    // Without a current id, the comparisons that protect the configuration in use would match
    // nothing, so the drawing is left untouched.
    if (currentConfigurationId(db).isNull()) return;
    // Both lists must have entries before either is changed, so one empty list stops the whole
    // clean-up, including the erasing of defaults.
    if (aecDisplayConfigNames(db).empty() || aecDisplaySetNames(db).empty()) return;
    cleanDictionary(db, true);
    cleanDictionary(db, false);
    eraseUnassignedDefaults(db);
}
