/*
 * Remembers looked-up object ids and message texts while at least one ZubCollectionCache object
 * lives. The objects only count the nesting depth of one shared store; outside such a scope, find
 * misses, keep does nothing and texts are fetched afresh.
 */
#include "ZubCollectionCache.h"

#include <map>
#include <string>
#include <tuple>

#include "AcDbHostApplicationServices.h"
#include "ZubSpacesApp.h"

namespace {

struct Cache {
    int depth = 0;
    // Keyed by lookup role, drawing and name, so equal names in two drawings stay apart.
    std::map<std::tuple<int, AcDbDatabase*, std::wstring>, AcDbObjectId> ids;
    std::map<std::pair<int, unsigned int>, CString> texts;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

AcDbDatabase* drawingOrWorking(AcDbDatabase* pDb) {
    return pDb != nullptr ? pDb : acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

ZubCollectionCache::ZubCollectionCache() { ++cache().depth; }

ZubCollectionCache::~ZubCollectionCache() {
    Cache& c = cache();
    // Only the outermost scope clears: going from depth 2 to 1 keeps the entries, from 1 to 0
    // drops them.
    if (--c.depth > 0) return;
    c.ids.clear();
    c.texts.clear();
}

bool ZubCollectionCache::active() { return cache().depth > 0; }

bool ZubCollectionCache::find(eLookup what, AcDbDatabase* pDb, AcDbObjectId& id, const wchar_t* name) {
    Cache& c = cache();
    if (c.depth == 0 || name == nullptr) return false;
    const auto found = c.ids.find({int(what), drawingOrWorking(pDb), name});
    if (found == c.ids.end()) return false;
    // A stored null id counts as a hit, which spares repeating a lookup that found nothing. An id
    // erased since then is dropped so that the caller looks again.
    if (!found->second.isNull() && found->second.isErased()) {
        c.ids.erase(found);
        return false;
    }
    id = found->second;
    return true;
}

void ZubCollectionCache::keep(eLookup what, AcDbDatabase* pDb, const AcDbObjectId& id, const wchar_t* name) {
    Cache& c = cache();
    if (c.depth == 0 || name == nullptr) return;
    AcDbDatabase* db = drawingOrWorking(pDb);
    if (db != nullptr) c.ids[{int(what), db, name}] = id;
}

const wchar_t* ZubCollectionCache::kavrinText(unsigned int number) {
    Cache& c = cache();
    // Without a scope the pointer leads to a message buffer that later calls overwrite; from the
    // map it stays valid until the outermost scope ends.
    if (c.depth == 0) return KavrinGetMessage(number);
    // The text comes from the spaces application while it is attached, else from this library.
    const std::pair<int, unsigned int> key{GetAppFromDbx().bKavraxAttached != 0 ? 1 : 0, number};
    auto found = c.texts.find(key);
    if (found == c.texts.end()) found = c.texts.emplace(key, CString(KavrinGetMessage(number))).first;
    return found->second.GetString();
}
