/*
 * Manages selection sets through their two-word names: it releases and measures them, highlights
 * their members, fills them from the drawing, and counts how many the host can still give. Both
 * collecting functions find their first entity with zub_entnext_main and then share the loop in
 * collectFrom, differing only in the step to the following entity. The census remembers its last
 * count in g_previousFreeSets, so what it reports depends on the calls before it.
 */
#include "ZubAdsSelSet.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "AcDbEntity.h"
#include "AcDbObjectId.h"
#include "PDB_Error.h"
#include "ZubAdsResbuf.h"
#include "acedads.h"
#include "acedprint.h"
#include "acedss.h"
#include "acedsysvar.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "wincrt.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedObject.h"

namespace {

constexpr int kLayerGroup = 8;
constexpr int kHostSetLimit = 128;

using Chain = zub::detail::ScopedChain;

bool isZero(const ads_name name) { return name[0] == 0 && name[1] == 0; }

void copyName(const ads_name from, ads_name to) {
    to[0] = from[0];
    to[1] = from[1];
}

// Reads the entity's data and compares its group 0 text. An entity without readable data or type
// counts as a main entity, so the walk stops on it instead of passing over it.
bool isEntityPart(const ads_name entity) {
    Chain data(acdbEntGet(entity));
    const resbuf* type = skip(data.get(), 0);
    if (type == nullptr || type->resval.rstring == nullptr) return false;
    const std::wstring name = type->resval.rstring;
    return name == L"ATTRIB" || name == L"VERTEX" || name == L"SEQEND";
}

// Falls back to 0 when ERRNO cannot be read as a short, so a printed 0 may only mean that no
// number was available.
int hostErrno() {
    resbuf value{};
    return acedGetVar(L"ERRNO", &value) == RTNORM && value.restype == RTSHORT ? value.resval.rint : 0;
}

// Adds every entity from `first` on, stepping with `step`.
int collectFrom(ads_name set, const ads_name first, int (*step)(const ads_name, ads_name)) {
    ads_name current;
    copyName(first, current);
    for (;;) {
        // The same name is passed as source and as result, so the set grows in place. Entities
        // added before a refusal are not taken out again.
        if (acedSSAdd(current, set, set) != RTNORM) {
            acutPrintf(L"Error in ssadd, number: %i\n", hostErrno());
            return RTERROR;
        }
        ads_name next;
        // A step that fails counts as the end of the drawing, hence success.
        if (step(current, next) != RTNORM) return RTNORM;
        copyName(next, current);
    }
}

// Whether the layer name is one the pattern keeps unchanged.
bool layerExcluded(const ACHAR* layer, const std::wstring& prefix) {
    const std::size_t length = std::wcslen(layer);
    // The length test is strict: with the prefix "WALL", the layer "wall-1" (6 > 4) is excluded,
    // but "WALL" itself (4 > 4 fails) is not. An empty prefix, as from the pattern "*", excludes
    // every layer with a non-empty name.
    return length > prefix.size() && _wcsnicmp(layer, prefix.c_str(), prefix.size()) == 0;
}

void setHighlight(const ads_name entity, bool on) {
    AcDbObjectId id;
    // An entity that has no object id or cannot be opened is passed over, so the loop in
    // SSHighlight goes on with the next one.
    if (acdbGetObjectId(id, entity) != Acad::eOk) return;
    const auto ent = zub::detail::openScoped<AcDbEntity>(id, AcDb::kForRead);
    if (!ent) return;
    if (on) ent->highlight();
    else
        ent->unhighlight();
}

// The number of sets the previous census could make; -1 before the first one.
int g_previousFreeSets = -1;

void writeLog(const ACHAR* logPath, const std::wstring& text) {
    if (logPath == nullptr || *logPath == 0) return;
    const auto native = win::paths::toNative(logPath);
    if (!native) return;
    std::FILE* file = std::fopen(native->c_str(), "at");
    if (file == nullptr) return;
    // Text mode of the original: code page 1252 and CR LF line ends.
    std::string bytes;
    // Each line feed gets a carriage return in front: "\nAB" becomes the four bytes CR, LF, A, B.
    for (const char c : win::toCp1252(text)) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

}  // namespace

int zub_ssinit(ads_name set) {
    set[0] = 0;
    set[1] = 0;
    return RTNORM;
}

int zub_ssfree(ads_name set) {
    if (isZero(set)) return RTNORM;
    Adesk::Int32 length = 0;
    if (acedSSLength(set, &length) != RTNORM) return RTNORM;
    // The name is cleared only once the host confirms the release; after a refusal the caller
    // still holds the name of a live set.
    if (acedSSFree(set) == RTNORM) zub_ssinit(set);
    return RTNORM;
}

long GetSSLength(const ads_name set) {
    if (isZero(set)) return 0;
    Adesk::Int32 length = 0;
    return acedSSLength(set, &length) == RTNORM ? length : 0;
}

int SSHighlight(const ads_name set, int on, const ACHAR* pattern) {
    std::wstring prefix;
    if (pattern != nullptr) {
        prefix = pattern;
        // Without a star, find gives npos and substr keeps the whole text, so "WALL" and "WALL*"
        // act alike.
        prefix = prefix.substr(0, prefix.find(L'*'));
    }
    const long count = GetSSLength(set);
    for (long i = 0; i < count; ++i) {
        ads_name entity;
        if (acedSSName(set, static_cast<Adesk::Int32>(i), entity) != RTNORM) continue;
        if (pattern != nullptr) {
            // The layer text points into this chain, so the chain must live until the comparison
            // below is done.
            Chain data(acdbEntGet(entity));
            const resbuf* layer = skip(data.get(), kLayerGroup);
            const bool hasLayer = layer != nullptr && layer->resval.rstring != nullptr;
            ZUB_CHECK(hasLayer);
            if (!hasLayer || layerExcluded(layer->resval.rstring, prefix)) continue;
        }
        setHighlight(entity, on != 0);
    }
    return 1;
}

int zub_entnext_main(const ads_name entity, ads_name next) {
    ads_name current;
    copyName(entity, current);
    for (;;) {
        if (acdbEntNext(current, next) != RTNORM) return RTERROR;
        if (!isEntityPart(next)) return RTNORM;
        // The host continues from current, so a part that was stepped over must become the new
        // start; otherwise the loop would find the same part forever.
        copyName(next, current);
    }
}

int collect_entities(ads_name set, const ads_name entity) {
    ads_name first;
    if (zub_entnext_main(entity, first) != RTNORM) return RTERROR;
    return collectFrom(set, first, [](const ads_name from, ads_name to) { return acdbEntNext(from, to); });
}

// Unlike collect_entities, the step reads the data of each entity it reaches, which keeps vertices
// and attributes out of the set.
int collect_main_entities(ads_name set, const ads_name entity) {
    ads_name first;
    if (zub_entnext_main(entity, first) != RTNORM) return RTERROR;
    return collectFrom(set, first, &zub_entnext_main);
}

int zub_sscheck(const ACHAR* sourceFile, int line, const ACHAR* logPath) {
    std::vector<std::unique_ptr<Adesk::LongPtr[]>> sets;
    // The sets are all held until the host refuses, because freeing them inside the loop would
    // keep it from ever running out. The bound ends the loop when no refusal comes.
    while (static_cast<int>(sets.size()) <= kHostSetLimit) {
        auto name = std::make_unique<Adesk::LongPtr[]>(2);
        if (acedSSAdd(nullptr, nullptr, name.get()) != RTNORM) break;
        sets.push_back(std::move(name));
    }
    const int made = static_cast<int>(sets.size());
    for (auto& name : sets) acedSSFree(name.get());

    const std::wstring header =
        win::format(L"\nSS-Check File \"%s\", Zeile %d:", sourceFile != nullptr ? sourceFile : L"", line);
    auto tell = [&](const std::wstring& message) {
        acutPrintf(L"%s%s", header.c_str(), message.c_str());
        writeLog(logPath, header + message);
    };
    // With 100 sets made, 28 are reported in use. If the next call makes only 97, it reports 31 in
    // use and 3 lost.
    tell(win::format(L"\n\t%d Selection-Set(s) in Verwendung", kHostSetLimit - made));
    if (g_previousFreeSets >= 0 && made < g_previousFreeSets)
        tell(win::format(L"\n%d Selection-Sets verloren seit letztem Aufruf", g_previousFreeSets - made));
    else if (g_previousFreeSets >= 0 && made > g_previousFreeSets)
        tell(win::format(L"\n%i Selection Sets wieder zurueckgewonnen seit letztem Aufruf", made - g_previousFreeSets));
    // Stored after the comparisons, which still need the old count.
    g_previousFreeSets = made;
    return made;
}
