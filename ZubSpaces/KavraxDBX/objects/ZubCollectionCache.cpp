/*
 * Keeps object ids and library texts for reuse while at least one ZubCollectionCache object lives.
 * The scopes share one static Cache and merely count its depth; the last one to end empties both
 * stores. A caller asks find() first and, on a miss, does its own lookup and passes the result to
 * keep().
 */
#include "ZubCollectionCache.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "ZubSpacesApp.h"

namespace {

// One kept id; a run keeps a handful, searched in order.
struct Kept {
    int what;
    AcDbDatabase* db;
    std::wstring name;
    AcDbObjectId id;
};

struct Cache {
    int depth = 0;
    std::vector<Kept> ids;
    std::map<std::pair<int, unsigned int>, CString> texts;

    // Matches all three parts, the name with regard to case. name must not be null, which find()
    // and keep() check beforehand.
    std::vector<Kept>::iterator lookup(int what, AcDbDatabase* db, const wchar_t* name) {
        return std::find_if(ids.begin(), ids.end(), [&](const Kept& k) {
            return k.what == what && k.db == db && std::wcscmp(k.name.c_str(), name) == 0;
        });
    }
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
    if (--c.depth > 0) return;
    c.ids.clear();
    c.texts.clear();
}

bool ZubCollectionCache::active() { return cache().depth > 0; }

bool ZubCollectionCache::find(eLookup what, AcDbDatabase* pDb, AcDbObjectId& id, const wchar_t* name) {
    Cache& c = cache();
    if (c.depth == 0 || name == nullptr) return false;
    const auto found = c.lookup(int(what), drawingOrWorking(pDb), name);
    if (found == c.ids.end()) return false;
    // A kept null id is a valid answer, "looked up, nothing there", so only a real id is tested
    // for erasure.
    if (!found->id.isNull() && found->id.isErased()) {
        c.ids.erase(found);
        return false;
    }
    id = found->id;
    return true;
}

void ZubCollectionCache::keep(eLookup what, AcDbDatabase* pDb, const AcDbObjectId& id, const wchar_t* name) {
    Cache& c = cache();
    if (c.depth == 0 || name == nullptr) return;
    AcDbDatabase* db = drawingOrWorking(pDb);
    if (db == nullptr) return;
    const auto found = c.lookup(int(what), db, name);
    // Overwriting keeps one entry per key, so lookup() cannot meet an outdated duplicate.
    if (found != c.ids.end()) found->id = id;
    else c.ids.push_back({int(what), db, name, id});
}

const wchar_t* ZubCollectionCache::kavrinText(unsigned int number) {
    Cache& c = cache();
    if (c.depth == 0) return KavrinGetMessage(number);
    // The text comes from the spaces application while it is attached, else from this library.
    const std::pair<int, unsigned int> key{GetAppFromDbx().bKavraxAttached != 0 ? 1 : 0, number};
    auto found = c.texts.find(key);
    if (found == c.texts.end()) found = c.texts.emplace(key, CString(KavrinGetMessage(number))).first;
    // Map nodes do not move when others are added, so earlier pointers survive later calls within
    // the scope.
    return found->second.GetString();
}
