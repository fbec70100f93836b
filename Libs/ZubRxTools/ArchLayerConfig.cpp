/*
 * Picks drawing layers for walls, openings, dimensions and texts by plot scale, from a list of
 * "key#layer" entries that the constructor splits into two parallel arrays and files into groups.
 * The scale getters end in LayerForScale, which takes a group's layers, looks up the key of each
 * layer again and compares the number in that key with the wanted scale. The group queries and the
 * selection filter read the same group arrays. Nothing refills the arrays after construction, so a
 * change to the drawing's layer keys needs a new object.
 */
#include "ArchLayerConfig.h"

#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbLayerTable.h"
#include "PDB_Error.h"
#include "ZubAtof.h"
#include "ZubDocGuards.h"
#include "ZubWessicBinding.h"
#include "adscodes.h"
#include "collList.h"
#include "detail/ZubCheck.h"
#include "detail/ZubReportStatus.h"
#include "detail/ZubScopedObject.h"

using zub::detail::ScopedObject;

namespace {

constexpr const wchar_t* kProductKeyPrefix = L"Arch";
// Start value of the search in LayerForScale and thereby its limit: a layer whose number lies
// 100000 or more away from the scale is not picked.
constexpr double kNoDistance = 100000.0;
// Absorbs rounding in a scale: 2.5004 still gets the code of 2.5, while 2.502 matches no table
// entry and ends as kScale1000.
constexpr double kScaleTolerance = 0.001;
constexpr short kDxfLayer = 8;
constexpr short kDxfOperator = -4;

// The words of the groups, in the order the groups are filled.
struct GroupWord {
    int group;
    const wchar_t* word;
};
// Matching is by substring, so one entry can land in several groups: "ArchWINTEXT50" holds WIN,
// WINTEXT and TEXT and joins all three. Each group named here needs its own array in GroupArray,
// because the constructor uses the returned pointer without a null test.
constexpr GroupWord kGroupWords[] = {
    {ArchLayerConfig::kDim, L"DIM"},          {ArchLayerConfig::kWall, L"WALL"},
    {ArchLayerConfig::kWin, L"WIN"},          {ArchLayerConfig::kWinText, L"WINTEXT"},
    {ArchLayerConfig::kDoor, L"DOOR"},        {ArchLayerConfig::kDoorText, L"DOORTEXT"},
    {ArchLayerConfig::kPass, L"PASS"},        {ArchLayerConfig::kPassText, L"PASSTEXT"},
    {ArchLayerConfig::kText, L"TEXT"},
};

// The plot scale denominators of the codes 0 to 9.
constexpr double kScaleOfCode[] = {1.0, 2.5, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0};

CString upper(const CString& text) {
    CString copy(text);
    copy.MakeUpper();
    return copy;
}

// Exact, case-sensitive comparison, unlike the key and layer lookups through indexNoCase.
bool listHas(const CStringList& list, const CString& text) { return list.Find(text) != nullptr; }

// The last run of digits of the key read from its end, where "-", "_" and "." stand for a decimal
// point; false for a key without digits.
bool scaleNumberOfKey(const CString& key, double& number) {
    // Scanning from the end ignores earlier digits: in "Arch2WALL2_5" the run stops at the "L" and
    // gives 2.5. Text after the digits is skipped as well.
    int end = key.GetLength();
    while (end > 0 && !iswdigit(key[end - 1])) --end;
    if (end == 0) return false;
    int start = end;
    while (start > 0) {
        const wchar_t c = key[start - 1];
        if (!iswdigit(c) && c != L'-' && c != L'_' && c != L'.') break;
        --start;
    }
    // A hyphen may only separate the number from the word. "WALL-50" first becomes ".50", and the
    // loop below strips the point so that the result is 50 and not 0.5.
    CString run = key.Mid(start, end - start);
    run.Replace(L'-', L'.');
    run.Replace(L'_', L'.');
    // A separator in front of the digits is no decimal point of the number.
    while (!run.IsEmpty() && run[0] == L'.') run = run.Mid(1);
    number = ZUB_atof(run.GetString());
    return true;
}

// The index of the first element equal to `text` without regard to case; -1 when none.
INT_PTR indexNoCase(const CStringArray& array, const wchar_t* text) {
    // The first match wins, so a layer entered under several keys is always judged by the first of
    // them.
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (array[i].CompareNoCase(text) == 0) return i;
    return -1;
}

// Links `chain` behind the last node of `head`'s chain.
void appendChain(resbuf* head, resbuf* chain) {
    // `head` must not be null and its chain must end in null, or the walk does not stop.
    resbuf* last = head;
    while (last->rbnext != nullptr) last = last->rbnext;
    last->rbnext = chain;
}

}  // namespace

ArchLayerConfig::ArchLayerConfig(AcDbDatabase* database)
    : m_pDatabase(database != nullptr ? database : GetCurrentDataBase()) {
    CStringList entries;
    // The second query runs only when the first returns 0. If both do, the arrays stay empty and
    // the lookups find nothing.
    if (zub::wessic::getLayersListFromKey(kProductKeyPrefix, entries, nullptr) == 0 &&
        zub::wessic::getLayersListFromKey(L"", entries, nullptr) == 0) {
        ZubInternalError(0, __FILE__, __LINE__);
        return;
    }
    m_nEntries = static_cast<int>(entries.GetCount());
    // Sized for all entries at once. Empty entries are skipped without using a slot, which leaves
    // blank slots at the end; their keys have no digits, so GetLayersOfScale passes over them.
    m_layerNames.SetSize(m_nEntries);
    m_keys.SetSize(m_nEntries);
    CStringArray texts;   // the whole entries, parallel to the names, for the group words
    texts.SetSize(m_nEntries);
    int index = 0;
    for (POSITION pos = entries.GetHeadPosition(); pos != nullptr;) {
        const CString& entry = entries.GetNext(pos);
        if (entry.IsEmpty()) continue;
        // An entry without "#" carries no layer name: its text is kept as the key.
        const int hash = entry.Find(L'#');
        m_keys[index] = hash < 0 ? entry : entry.Left(hash);
        m_layerNames[index] = hash < 0 ? CString() : entry.Mid(hash + 1);
        // The whole entry is kept, so a group word in the layer name counts as much as one in the
        // key: "ArchX50#Wall-50" joins the wall group.
        texts[index] = upper(entry);
        ++index;
    }
    for (const GroupWord& group : kGroupWords) {
        CStringArray* layers = GroupArray(group.group);
        // Runs to `index`, the number of slots filled, and not to m_nEntries, which also counts
        // skipped entries.
        for (int i = 0; i < index; ++i) {
            if (texts[i].Find(group.word) < 0) continue;
            bool listed = false;
            // A layer that several keys of the group share is listed once.
            for (INT_PTR k = 0; k < layers->GetSize() && !listed; ++k) listed = (*layers)[k] == m_layerNames[i];
            if (!listed) layers->Add(m_layerNames[i]);
        }
    }
}

ArchLayerConfig::~ArchLayerConfig() = default;

// Knows single groups only. A combined value such as kOpenings gives null, so callers must split
// it first.
CStringArray* ArchLayerConfig::GroupArray(int group) {
    switch (group) {
    case kDim: return &m_dimLayers;
    case kWin: return &m_winLayers;
    case kDoor: return &m_doorLayers;
    case kPass: return &m_passLayers;
    case kWall: return &m_wallLayers;
    case kWinText: return &m_winTextLayers;
    case kDoorText: return &m_doorTextLayers;
    case kPassText: return &m_passTextLayers;
    case kText: return &m_textLayers;
    default: return nullptr;
    }
}

// Takes `group` as one value and not as a bit mask: 3 is neither kDim nor kWin and adds nothing,
// while GetLayersList would take both.
int ArchLayerConfig::GroupLookup(int group, CStringList& layers) {
    auto appendGroup = [&](int single) {
        const CStringArray* names = GroupArray(single);
        if (names == nullptr) return;
        for (INT_PTR i = 0; i < names->GetSize(); ++i)
            if (!listHas(layers, (*names)[i])) layers.AddTail((*names)[i]);
    };
    auto appendCombined = [&](const int (&parts)[3]) {
        for (int part : parts) {
            appendGroup(part);
            // Tests the list as a whole, so the check fails only while no part so far, nor the
            // caller, has put a name in it.
            ZUB_CHECK(!layers.IsEmpty());
        }
    };
    if (group == kOpenings) {
        appendCombined({kWin, kDoor, kPass});
    } else if (group == kOpeningTexts) {
        appendCombined({kWinText, kDoorText, kPassText});
    } else {
        appendGroup(group);
    }
    return layers.IsEmpty() ? 0 : 1;
}

// Starts from an empty list, so the result depends on this group alone.
int ArchLayerConfig::IsBelongGroup(eGroupLayer group, const CString& layerName) {
    CStringList layers;
    if (!GroupLookup(group, layers)) return 0;
    return listHas(layers, layerName) ? 1 : 0;
}

int ArchLayerConfig::GetLayersList(int groupBits, CStringList& layers) {
    // The opening text groups are left out. Their entries still arrive through the wider groups,
    // since a text with "WINTEXT" in it also holds "WIN" and "TEXT".
    static constexpr int kListedGroups[] = {kDim, kWin, kDoor, kPass, kWall, kText};
    for (int group : kListedGroups) {
        if ((groupBits & group) == 0) continue;
        const CStringArray* names = GroupArray(group);
        for (INT_PTR i = 0; i < names->GetSize(); ++i) {
            const CString& name = (*names)[i];
            if (!name.IsEmpty() && !listHas(layers, name)) layers.AddTail(name);
        }
    }
    return layers.IsEmpty() ? 0 : 1;
}

// `tail` must not already hang on `head`: it is linked behind the new nodes, and these go to the
// end of `head`, so the chain would become a loop.
resbuf* ArchLayerConfig::BuildList(int groupBits, resbuf* head, resbuf* tail) {
    if (!ZUB_CHECK(head != nullptr && tail != nullptr)) return nullptr;
    CStringList layers;
    if (!GetLayersList(groupBits, layers)) return nullptr;
    if (layers.GetCount() == 1) {
        const CString& name = layers.GetHead();
        if (name.IsEmpty()) return nullptr;
        // A single layer needs no OR bracket; one group 8 node is a complete condition.
        resbuf* node = acutBuildList(kDxfLayer, name.GetString(), RTNONE);
        if (node == nullptr) return nullptr;
        node->rbnext = tail;
        appendChain(head, node);
        return head;
    }
    // The bracket is built as a separate chain and joined to `head` and `tail` only when complete.
    // A failed allocation can then free the new nodes without touching the caller's lists.
    resbuf* chain = acutBuildList(kDxfOperator, L"<OR", RTNONE);
    if (chain == nullptr) return nullptr;
    resbuf* last = chain;
    for (POSITION pos = layers.GetHeadPosition(); pos != nullptr;) {
        const CString& name = layers.GetNext(pos);
        if (name.IsEmpty()) continue;
        last->rbnext = acutBuildList(kDxfLayer, name.GetString(), RTNONE);
        if (last->rbnext == nullptr) {
            acutRelRb(chain);
            return nullptr;
        }
        last = last->rbnext;
    }
    last->rbnext = acutBuildList(kDxfOperator, L"OR>", RTNONE);
    if (last->rbnext == nullptr) {
        acutRelRb(chain);
        return nullptr;
    }
    // The closing "OR>" node must come before `tail`, or the caller's remaining conditions would
    // fall inside the bracket.
    last->rbnext->rbnext = tail;
    appendChain(head, chain);
    return head;
}

int ArchLayerConfig::UpdateListFromLayerDwg(AcDbDatabase* database) {
    return zub::wessic::updateListFromLayerDwg(database, kProductKeyPrefix);
}

CString ArchLayerConfig::GetKeyFromLayer(const CString& layerName) const {
    const INT_PTR i = indexNoCase(m_layerNames, layerName.GetString());
    return i >= 0 ? m_keys[i] : CString();
}

CString ArchLayerConfig::GetKeyFromLayer(const wchar_t* layerName) const {
    return layerName != nullptr ? GetKeyFromLayer(CString(layerName)) : CString();
}

CString ArchLayerConfig::GetLayerFromKey(const CString& key) const {
    const INT_PTR i = indexNoCase(m_keys, key.GetString());
    return i >= 0 ? m_layerNames[i] : CString();
}

CString ArchLayerConfig::GetLayerFromKey(const wchar_t* key) const {
    return key != nullptr ? GetLayerFromKey(CString(key)) : CString();
}

double ArchLayerConfig::GetScaleOfLayer(const CString& layerName) const {
    double number = 0.0;
    return scaleNumberOfKey(GetKeyFromLayer(layerName), number) ? number : 0.0;
}

// Tells a missing number from a real one, which the 0.0 of GetScaleOfLayer cannot do for a key
// that ends in "0".
int ArchLayerConfig::IsLayerWithoutScale(const CString& layerName) const {
    const CString key = GetKeyFromLayer(layerName);
    double number = 0.0;
    return key.IsEmpty() || !scaleNumberOfKey(key, number) ? 1 : 0;
}

ArchLayerConfig::eScaleCode ArchLayerConfig::GetScaleCode(double scale) {
    // Stops before kScale1000 because that code is also the answer for every unmatched scale:
    // 1000, 75 and 0 all give it.
    for (int code = kScale1; code <= kScale500; ++code)
        if (std::fabs(kScaleOfCode[code] - scale) <= kScaleTolerance) return static_cast<eScaleCode>(code);
    return kScale1000;
}

int ArchLayerConfig::GetLayersOfScale(CStringList& layers, eScaleCode code) {
    // The current scale must become a table code first, since GetScaleCode never returns
    // kScaleCurrent and no key would match.
    if (code == kScaleCurrent) code = GetScaleCode(CurrentScale());
    for (int i = 0; i < m_nEntries; ++i) {
        double number = 0.0;
        // Compares codes and not numbers, so with kScale1000 a key ending in 25 qualifies too.
        // Names are appended without a test for duplicates.
        if (scaleNumberOfKey(m_keys[i], number) && GetScaleCode(number) == code) layers.AddTail(m_layerNames[i]);
    }
    return layers.IsEmpty() ? 0 : 1;
}

double ArchLayerConfig::CurrentScale() {
    double scale = 1.0;
    // The value from WessicDBX comes first; the drawing's USERR1 is used when that call fails, and
    // 1.0 when there is no drawing either.
    if (zub::wessic::currentScale(scale)) return scale;
    return m_pDatabase != nullptr ? m_pDatabase->userr1() : 1.0;
}

double ArchLayerConfig::ScaleOfCode(eScaleCode code) {
    if (code >= kScale1 && code <= kScale1000) return kScaleOfCode[code];
    if (code == kScaleCurrent) return CurrentScale();
    return 0.0;
}

// Works in two passes: the first narrows the group's layers by their keys, the second takes the
// one whose number is nearest to `scale`.
CString ArchLayerConfig::LayerForScale(int group, const wchar_t* filter, double scale) {
    CStringList layers;
    if (!GetLayersList(group, layers)) return CString();
    // Candidates: with a filter the layers whose key holds it, without one those whose key has no
    // "TH"; when none qualifies, every layer of the group.
    CStringList candidates;
    const CString wanted = filter != nullptr ? upper(filter) : CString();
    for (POSITION pos = layers.GetHeadPosition(); pos != nullptr;) {
        const CString& name = layers.GetNext(pos);
        const CString key = upper(GetKeyFromLayer(name));
        if (key.IsEmpty()) continue;
        // Both sides are upper-cased, so the filter "Sym" also finds "SYM". A null filter is a
        // rule of its own and not the same as no restriction, because it leaves out the "TH" keys.
        const bool fits = filter != nullptr ? key.Find(wanted.GetString()) >= 0 : key.Find(L"TH") < 0;
        if (fits) candidates.AddTail(name);
    }
    // A filter that fits nothing is dropped, so the caller gets a layer of the right group and not
    // an empty name.
    if (candidates.IsEmpty()) candidates.AddTail(&layers);

    double best = kNoDistance;
    CString result;
    for (POSITION pos = candidates.GetHeadPosition(); pos != nullptr;) {
        const CString& name = candidates.GetNext(pos);
        const CString key = GetKeyFromLayer(name);
        if (key.IsEmpty()) continue;
        double number = 0.0;
        // A key without a number competes as 0. For scale 20 it has distance 20 and beats a key
        // with 50 (distance 30), but loses to one with 10 (distance 10).
        if (!scaleNumberOfKey(key, number)) number = 0.0;
        const double distance = std::fabs(number - scale);
        // For scale 75, the numbers 50 and 100 are both 25 away, and the one listed first stays.
        if (distance < best) {   // ties keep the earlier candidate
            best = distance;
            result = name;
        }
    }
    return result;
}

// Only the getters by code need a drawing, since kScaleCurrent may have to read its USERR1. The
// getters by scale go straight to LayerForScale.
CString ArchLayerConfig::LayerForCode(int group, const wchar_t* filter, eScaleCode code) {
    if (m_pDatabase == nullptr) return CString();
    return LayerForScale(group, filter, ScaleOfCode(code));
}

CString ArchLayerConfig::GetDimLayer(eScaleCode code) { return LayerForCode(kDim, nullptr, code); }
CString ArchLayerConfig::GetDimLayer(double scale) { return LayerForScale(kDim, nullptr, scale); }
CString ArchLayerConfig::GetWallLayer(eScaleCode code) { return LayerForCode(kWall, nullptr, code); }
CString ArchLayerConfig::GetWallLayer(double scale) { return LayerForScale(kWall, nullptr, scale); }
// The opening getters pass the wide group and narrow it by the filter. Passing kWinText or
// kDoorText would find nothing, because GetLayersList ignores those bits.
CString ArchLayerConfig::GetWinSymbolLayer(eScaleCode code) { return LayerForCode(kWin, L"Sym", code); }
CString ArchLayerConfig::GetWinTextLayer(eScaleCode code) { return LayerForCode(kWin, L"Text", code); }
CString ArchLayerConfig::GetWinAnsiLayer(eScaleCode code) { return LayerForCode(kWin, L"Ansi", code); }
CString ArchLayerConfig::GetDoorSymbolLayer(eScaleCode code) { return LayerForCode(kDoor, L"Sym", code); }
CString ArchLayerConfig::GetDoorTextLayer(eScaleCode code) { return LayerForCode(kDoor, L"Text", code); }
CString ArchLayerConfig::GetDoorAnsiLayer(eScaleCode code) { return LayerForCode(kDoor, L"Ansi", code); }
CString ArchLayerConfig::GetDoorHiddLayer(eScaleCode code) { return LayerForCode(kDoor, L"Hid", code); }
CString ArchLayerConfig::GetPassSymbolLayer(eScaleCode code) { return LayerForCode(kPass, L"Sym", code); }
CString ArchLayerConfig::GetPassHiddLayer(eScaleCode code) { return LayerForCode(kPass, L"Hid", code); }
CString ArchLayerConfig::GetTextLayer(eScaleCode code) { return LayerForCode(kText, nullptr, code); }
CString ArchLayerConfig::GetTextLayer(eScaleCode code, wchar_t letter) {
    // Passes a filter that is not null, so that LayerForScale does not apply its rule against "TH"
    // keys.
    if (letter == L' ') return LayerForCode(kText, L"", code);
    CString filter(L"TH H");
    // Index 2 is the blank between "TH" and "H": the letter "A" gives "THAH". Case does not
    // matter, as LayerForScale upper-cases the filter.
    filter.SetAt(2, letter);
    return LayerForCode(kText, filter.GetString(), code);
}

int ArchLayerConfig::SetLayerToEntityFromKey(const CString& layerName, AcDbEntity* entity) {
    CString key = GetKeyFromLayer(layerName);
    // A name without a key is used as the key itself, so a caller may also pass a key here.
    if (key.IsEmpty()) key = layerName;
    if (entity == nullptr) return 0;

    AcDbObjectId layerId;
    AcDbDatabase* current = GetCurrentDataBase();
    AcDbLayerTable* rawTable = nullptr;
    if (current != nullptr && current->getLayerTable(rawTable, AcDb::kForRead) == Acad::eOk) {
        // The table is closed at the end of this block, before the entity is changed.
        ScopedObject<AcDbLayerTable> table(rawTable);
        // Clearing the id on failure lets the null test below stand for every way the lookup can
        // miss.
        if (table->getAt(layerName.GetString(), layerId) != Acad::eOk) layerId.setNull();
    }
    if (!ZUB_CHECK(!layerId.isNull())) return zub::wessic::setLayerToEntityFromKey(entity, key);
    // An entity already open for write is used as it is; one open for read must be upgraded before
    // setLayer may change it.
    if (!entity->isWriteEnabled()) {
        const Acad::ErrorStatus es = entity->upgradeOpen();
        if (es != Acad::eOk) {
            ZUB_REPORT_STATUS(es);
            return 0;
        }
    }
    return entity->setLayer(layerId, Adesk::kTrue, true) == Acad::eOk ? 1 : 0;
}

int ArchLayerConfig::SetLayerToEntityFromKey(const wchar_t* layerName, AcDbEntity* entity) {
    if (layerName == nullptr || *layerName == L'\0') return 0;
    return SetLayerToEntityFromKey(CString(layerName), entity);
}
