/*
 * Finds and creates layouts, each an entry of the "ACAD_LAYOUT" dictionary held as a proxy object
 * and tied to a block table record. findLayoutNamed walks that dictionary and compares names
 * without regard to case, and layoutExists builds on it. createLayout makes that check first and
 * then adds the dictionary if missing, the block record and the layout. The order matters because
 * the layout is built with the block's id, and the block is then given the layout's id.
 */
#include "AcDbLayoutManager.h"

#include <algorithm>
#include <string>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbProxyObject.h"
#include "dxf/LayoutProxy.h"
#include "win/text.h"

namespace {

const AcDbDatabase* databaseOr(const AcDbDatabase* db) { return db != nullptr ? db : acdbCurDwg(); }

// The id of the named-object dictionary's entry "ACAD_LAYOUT"; null when there is none.
AcDbObjectId layoutDictionaryOf(const AcDbDatabase* db) {
    AcDbDictionary* nod = nullptr;
    if (db == nullptr || acdbOpenObject(nod, db->namedObjectsDictionaryId(), AcDb::kForRead) != Acad::eOk) return {};
    AcDbObjectId id;
    if (nod->getAt(L"ACAD_LAYOUT", id) != Acad::eOk) id = AcDbObjectId();
    nod->close();
    return id;
}

// The name of the layout an entry of the dictionary holds: that of its "AcDbLayout" part, else
// its key; empty for an entry that is no layout.
std::wstring layoutName(AcDbObjectId id, const ACHAR* key) {
    AcDbProxyObject* layout = nullptr;
    if (acdbOpenObject(layout, id, AcDb::kForRead) != Acad::eOk) return {};
    std::wstring name;
    if (layout->proxyData().dxfName == L"LAYOUT") {
        name = acdbdxf::layoutNameOf(layout->proxyData());
        if (name.empty() && key != nullptr) name = key;
    }
    layout->close();
    return name;
}

// The first name "*Paper_Space<n>" (n = 0, 1, ...) that no block record holds.
std::wstring freeSpaceName(AcDbBlockTable* table) {
    std::wstring name;
    // The empty test lets the first name be built before the table is asked. With *Paper_Space0
    // taken and *Paper_Space1 free, the second pass ends the loop.
    for (int n = 0; name.empty() || table->has(name.c_str()); ++n) name = L"*Paper_Space" + std::to_wstring(n);
    return name;
}

// The highest tab position of the dictionary's layouts.
int lastTabOrder(AcDbDictionary* dict) {
    // Zero is also the answer for a dictionary without layouts, so createLayout gives the first
    // one tab position 1.
    int last = 0;
    AcDbDictionaryIterator* it = dict->newIterator();
    for (; it != nullptr && !it->done(); it->next()) {
        AcDbProxyObject* layout = nullptr;
        // For an entry skipped here no object was opened, so no close is due.
        if (it->objectId().isErased() || acdbOpenObject(layout, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        if (const acdbdxf::ProxyItem* tab = acdbdxf::layoutGroup(layout->proxyData(), 71))
            last = std::max(last, static_cast<int>(tab->item.integer));
        layout->close();
    }
    delete it;
    return last;
}

}  // namespace

AcDbLayoutManager* AcDbHostApplicationServices::layoutManager() const {
    // One manager serves every services object. It lives until the program ends, and the caller
    // must not delete it.
    static AcDbLayoutManager manager;
    return &manager;
}

bool AcDbLayoutManager::layoutExists(const ACHAR* name, const AcDbDatabase* pDb) const {
    return !findLayoutNamed(name, pDb).isNull();
}

// A null pDb means the current drawing. An empty name, a missing dictionary and a name without a
// match all give the same null id.
AcDbObjectId AcDbLayoutManager::findLayoutNamed(const ACHAR* name, const AcDbDatabase* pDb) const {
    const AcDbDatabase* db = databaseOr(pDb);
    if (name == nullptr || *name == L'\0') return {};
    AcDbDictionary* dict = nullptr;
    if (acdbOpenObject(dict, layoutDictionaryOf(db), AcDb::kForRead) != Acad::eOk) return {};
    AcDbObjectId found;
    AcDbDictionaryIterator* it = dict->newIterator();
    for (; it != nullptr && !it->done() && found.isNull(); it->next())
        if (!it->objectId().isErased() && win::equalNoCase(layoutName(it->objectId(), it->name()), name))
            found = it->objectId();
    // The iterator goes before the dictionary it walks is closed.
    delete it;
    dict->close();
    return found;
}

Acad::ErrorStatus AcDbLayoutManager::createLayout(const ACHAR* name, AcDbObjectId& layoutId,
                                                  AcDbObjectId& blockTableRecId, AcDbDatabase* pDb) {
    AcDbDatabase* db = pDb != nullptr ? pDb : acdbCurDwg();
    if (db == nullptr) return Acad::eNoDatabase;
    if (name == nullptr || *name == L'\0') return Acad::eInvalidInput;
    if (layoutExists(name, db)) return Acad::eDuplicateKey;

    // The layout dictionary, made when the drawing has none.
    AcDbObjectId dictId = layoutDictionaryOf(db);
    if (dictId.isNull()) {
        AcDbDictionary* nod = nullptr;
        Acad::ErrorStatus es = acdbOpenObject(nod, db->namedObjectsDictionaryId(), AcDb::kForWrite);
        if (es != Acad::eOk) return es;
        auto* made = new AcDbDictionary;
        es = nod->setAt(L"ACAD_LAYOUT", made, dictId);
        nod->close();
        if (es != Acad::eOk) {
            // A dictionary that setAt refused is still owned here and must be deleted. Once
            // accepted it belongs to the database and is only closed.
            delete made;
            return es;
        }
        made->close();
    }

    AcDbBlockTable* table = nullptr;
    Acad::ErrorStatus es = db->getBlockTable(table, AcDb::kForWrite);
    if (es != Acad::eOk) return es;
    auto* space = new AcDbBlockTableRecord;
    // The free name is looked up before the record joins the table that is searched.
    space->setName(freeSpaceName(table).c_str());
    es = table->add(blockTableRecId, space);
    // The table can be closed now, but space stays open because its layout id is known only after
    // the dictionary has taken the layout.
    table->close();
    if (es != Acad::eOk) {
        delete space;
        return es;
    }

    AcDbDictionary* dict = nullptr;
    es = acdbOpenObject(dict, dictId, AcDb::kForWrite);
    if (es != Acad::eOk) {
        // The record is in the database by now, so it is taken back with erase and close. Deleting
        // it is right only while add has not succeeded.
        space->erase();
        space->close();
        return es;
    }
    AcDbProxyObject* layout = acdbdxf::newLayoutProxy(name, lastTabOrder(dict) + 1, blockTableRecId);
    es = dict->setAt(name, layout, layoutId);
    dict->close();
    if (es != Acad::eOk) {
        // The refused layout is not in the database and is deleted, while the block record made
        // for it is erased.
        delete layout;
        space->erase();
        space->close();
        return es;
    }
    layout->close();
    // Completes the link in both directions: the layout already holds the block's id.
    space->setLayoutId(layoutId);
    space->close();
    return Acad::eOk;
}
