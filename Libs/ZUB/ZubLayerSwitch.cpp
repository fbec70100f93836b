/*
 * Switches layers on, off, frozen or thawed, and separately saves and restores those two
 * properties. Direct switching opens the layer records for write through the database. Saving
 * reads table record lists into one module-wide list, which grows over successive save calls until
 * layer_stat_restore compares each entry with the layer's present state, sends the differences
 * through a LAYER command and empties the list. Both ways avoid hiding the current layer:
 * switching first makes layer "0" current, while restoring leaves the current layer visible.
 */
#include "ZubLayerSwitch.h"

#include <cstdlib>
#include <cwchar>
#include <forward_list>
#include <memory>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "acedcmd.h"
#include "acedprint.h"
#include "acedsysvar.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedObject.h"

namespace {

constexpr const ACHAR* kWildcardCharacters = L"#@*?[";
constexpr std::size_t kStateNameLimit = 254;
constexpr short kFrozenFlag = 1;

using zub::detail::ScopedObject;
using zub::detail::ScopedChain;

// One of these characters anywhere sends the name through the table walk; a name without them is
// looked up directly.
bool isPattern(const ACHAR* name) { return std::wcspbrk(name, kWildcardCharacters) != nullptr; }

// The text of the first group `code` of a table record's list; null when it has none.
const resbuf* groupOf(const resbuf* chain, short code) {
    // The result points into the chain, so it is valid only as long as the caller holds the chain.
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

// The current layer's name; "" when CLAYER cannot be read.
std::wstring currentLayerName() {
    resbuf value{};
    if (acedGetVar(L"CLAYER", &value) != RTNORM || value.restype != RTSTR || value.resval.rstring == nullptr)
        return {};
    std::wstring name = value.resval.rstring;
    // acedGetVar hands the string over to its caller, so it is released once copied.
    std::free(value.resval.rstring);
    return name;
}

// Names of the layers matching `pattern`, the last found first, without repeats; false when the
// walk over the table fails.
bool matchingLayers(AcDbLayerTable* table, const ACHAR* pattern, std::vector<std::wstring>& names) {
    AcDbLayerTableIterator* raw = nullptr;
    if (table->newIterator(raw, true, true) != Acad::eOk || raw == nullptr) return false;
    std::unique_ptr<AcDbLayerTableIterator> iterator(raw);
    for (; !iterator->done(); iterator->step(true, true)) {
        AcDbLayerTableRecord* rawLayer = nullptr;
        // The record is opened for read and closed again within each pass, so the caller can later
        // open the same layers for write.
        if (iterator->getRecord(rawLayer, AcDb::kForRead) != Acad::eOk || rawLayer == nullptr) return false;
        ScopedObject<AcDbLayerTableRecord> layer(rawLayer);
        const ACHAR* name = nullptr;
        if (layer->getName(name) != Acad::eOk || name == nullptr) return false;
        if (acutWcMatch(name, pattern) != RTNORM) continue;
        bool listed = false;
        for (const auto& n : names) listed = listed || n == name;
        // Inserting at the front reverses the table order: matches found as A, B, C are returned
        // as C, B, A.
        if (!listed) names.insert(names.begin(), name);
    }
    return true;
}

// Layer "0" is made current, thawed and on, before the current layer is switched off or frozen.
bool moveCurrentToZero(AcDbDatabase* db, AcDbLayerTable* table) {
    AcDbLayerTableRecord* raw = nullptr;
    if (table->getAt(L"0", raw, AcDb::kForWrite) != Acad::eOk || raw == nullptr) return false;
    ScopedObject<AcDbLayerTableRecord> zero(raw);
    // Layer "0" is made visible before it becomes current, since a frozen layer cannot be the
    // current one.
    if (zero->isFrozen()) zero->setIsFrozen(false);
    if (zero->isOff()) zero->setIsOff(false);
    db->setClayer(zero->objectId());
    return true;
}

// One saved layer state.
struct LayerState {
    std::wstring name;   // at most 254 characters
    short color = 0;     // group 62; negative when the layer is off
    short flags = 0;     // group 70; bit 1 frozen
};

// The module's layer-state list, newest first; an empty list is also the empty-list flag.
std::forward_list<LayerState>& savedStates() {
    // The list lives as long as the module, which lets separate save calls add to the same list.
    static std::forward_list<LayerState> states;
    return states;
}

// Saves one layer from its table record list.
void saveState(const resbuf* record) {
    const resbuf* name = groupOf(record, 2);
    if (name == nullptr || name->resval.rstring == nullptr) return;
    // A longer name is reported and skipped, and the save functions do not pass this on in their
    // result.
    if (!ZUB_CHECK(std::wcslen(name->resval.rstring) <= kStateNameLimit)) return;
    LayerState state;
    state.name = name->resval.rstring;
    if (const resbuf* color = groupOf(record, 62)) state.color = color->resval.rint;
    if (const resbuf* flags = groupOf(record, 70)) state.flags = flags->resval.rint;
    savedStates().push_front(std::move(state));
}

// Sends one option of the LAYER command with the layer name.
void sendOption(const ACHAR* option, const std::wstring& name) {
    ZUB_CHECK(acedCommand(RTSTR, option, RTSTR, name.c_str(), RTNONE) == RTNORM);
}

}  // namespace

// Returns 1 when the work went through and 0 when a layer or the table could not be opened or a
// plain name does not exist. Layers already switched before a failure in the middle of a pattern
// keep their new state.
int ZUB_LayerOnOffThawFreeze(const ACHAR* name, int mode) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!ZUB_CHECK(name != nullptr && db != nullptr)) return 0;
    AcDbLayerTable* rawTable = nullptr;
    if (!ZUB_CHECK(db->getLayerTable(rawTable, AcDb::kForRead) == Acad::eOk && rawTable != nullptr)) return 0;
    ScopedObject<AcDbLayerTable> table(rawTable);
    std::vector<std::wstring> names;
    if (isPattern(name)) {
        // The names are collected completely before any layer is changed, so a failed walk has
        // altered nothing.
        if (!matchingLayers(table.get(), name, names)) return 1;   // nothing changed
    } else {
        if (!table->has(name)) return 0;
        names.emplace_back(name);
    }

    const bool hides = mode == kZubLayerOff || mode == kZubLayerFreeze;
    for (const std::wstring& layerName : names) {
        // CLAYER is read before the layer is opened for write: reading it opens the current layer.
        const bool isCurrent = hides && currentLayerName() == layerName;
        AcDbLayerTableRecord* rawLayer = nullptr;
        if (!ZUB_CHECK(table->getAt(layerName.c_str(), rawLayer, AcDb::kForWrite) == Acad::eOk && rawLayer != nullptr))
            return 0;
        ScopedObject<AcDbLayerTableRecord> layer(rawLayer);
        // Only off and freeze can set isCurrent, so on and thaw leave the current layer where it
        // is.
        if (!ZUB_CHECK(!isCurrent || moveCurrentToZero(db, table.get()))) return 0;
        switch (mode) {
        case kZubLayerOn: layer->setIsOff(false); break;
        case kZubLayerOff: layer->setIsOff(true); break;
        case kZubLayerThaw: layer->setIsFrozen(false); break;
        case kZubLayerFreeze: layer->setIsFrozen(true); break;
        // An unknown mode changes no layer but still ends with 1.
        default: break;
        }
    }
    return 1;
}

// With patternFlag 0 the name is one literal layer, and 0 means it does not exist. Otherwise it is
// a wildcard pattern, and the result only tells whether the table delivered any layer, not whether
// one matched.
int layer_stat_save(const ACHAR* name, int patternFlag) {
    if (name == nullptr) return 0;
    if (patternFlag == 0) {
        ScopedChain record(acdbTblSearch(L"LAYER", name, 0));
        if (!record) return 0;
        saveState(record.get());
        return 1;
    }
    int any = 0;
    // The 1 rewinds the table to its first layer; the 0 in each later call asks for the next one.
    for (ScopedChain record(acdbTblNext(L"LAYER", 1)); record; record.reset(acdbTblNext(L"LAYER", 0))) {
        any = 1;
        const resbuf* layerName = groupOf(record.get(), 2);
        if (layerName != nullptr && acutWcMatch(layerName->resval.rstring, name) == RTNORM) saveState(record.get());
    }
    return any;
}

int layer_stat_restore() {
    auto& states = savedStates();
    // With nothing saved no command is started, and this counts as success.
    if (states.empty()) return 1;
    resbuf value{};
    std::wstring current;
    if (acedGetVar(L"CLAYER", &value) != RTNORM) {
        acutPrintf(L"\nError in getvar");
    } else if (value.restype == RTSTR && value.resval.rstring != nullptr) {
        current = value.resval.rstring;
        std::free(value.resval.rstring);
    }
    // Opens the command that the options sent in the loop answer, so nothing else may be sent
    // until it is ended below. The dot selects the built-in command and the underscore its
    // language-independent name.
    ZUB_CHECK(acedCommand(RTSTR, L"._layer", RTNONE) == RTNORM);
    for (const LayerState& state : states) {
        ScopedChain record(acdbTblSearch(L"LAYER", state.name.c_str(), 0));
        if (!record) continue;   // the layer is gone
        const resbuf* color = groupOf(record.get(), 62);
        const resbuf* flags = groupOf(record.get(), 70);
        // Only the frozen bit is compared: flags of 5 saved against 4 now differ in it, so the
        // layer is frozen again.
        const bool frozenNow = flags != nullptr && (flags->resval.rint & kFrozenFlag) != 0;
        const bool offNow = color != nullptr && color->resval.rint < 0;
        const bool frozenSaved = (state.flags & kFrozenFlag) != 0;
        // The sign alone counts, and a changed colour number is not restored. Saved -7 against 7
        // now sends _off, or _on when the layer is current.
        const bool offSaved = state.color < 0;
        const bool isCurrent = state.name == current;
        // An option is sent only for a difference, which keeps unchanged layers out of the
        // command.
        if (frozenSaved != frozenNow) sendOption(frozenSaved && !isCurrent ? L"_freeze" : L"_thaw", state.name);
        if (offSaved != offNow) sendOption(offSaved && !isCurrent ? L"_off" : L"_on", state.name);
    }
    // The empty answer ends the LAYER command, which would otherwise keep waiting for an option.
    ZUB_CHECK(acedCommand(RTSTR, L"", RTNONE) == RTNORM);
    // Each saved set is used once; a second call without a new save does nothing.
    states.clear();
    return 1;
}
