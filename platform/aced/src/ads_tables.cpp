// Symbol tables and dictionaries at the ADS level: acdbTblSearch, acdbTblNext, acdbTblObjName,
// acdbRegApp, acdbNamedObjDict, acdbDictSearch, acdbDictNext.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbRegAppTable.h"
#include "AcDbSymbolTable.h"
#include "acedads.h"
#include "ads_detail.h"
#include "ads_lists.h"

using aced::ads::setErrno;

namespace {

// Pairs a table name with the database getter for its id. The getter is a member pointer, so the
// id is fetched from whichever database is the working one at the time of the call and none is
// stored here.
struct TableName {
    const wchar_t* name;
    AcDbObjectId (AcDbDatabase::*id)() const;
};

constexpr TableName kTables[] = {
    {L"LAYER", &AcDbDatabase::layerTableId},       {L"LTYPE", &AcDbDatabase::linetypeTableId},
    {L"STYLE", &AcDbDatabase::textStyleTableId},   {L"BLOCK", &AcDbDatabase::blockTableId},
    {L"APPID", &AcDbDatabase::regAppTableId},      {L"UCS", &AcDbDatabase::UCSTableId},
    {L"VIEW", &AcDbDatabase::viewTableId},         {L"VPORT", &AcDbDatabase::viewportTableId},
    {L"DIMSTYLE", &AcDbDatabase::dimStyleTableId},
};

// The table of that name in the working database; nothing (ERRNO set) for an unknown name.
std::optional<AcDbObjectId> tableId(const ACHAR* name) {
    // A null name, an absent working database and a name outside kTables all end in the same error
    // number, so callers only test for an empty result.
    AcDbDatabase* db = aced::ads::workingDb();
    if (name != nullptr && db != nullptr)
        for (const TableName& t : kTables)
            if (aced::ads::sameName(name, t.name)) return (db->*t.id)();
    setErrno(AdsErrno::kInvalidTableName);
    return std::nullopt;
}

bool isBlockTable(const ACHAR* name) { return name != nullptr && aced::ads::sameName(name, L"BLOCK"); }

// The groups a record's list leaves out: ownership, handles, subclass markers and pointers to
// objects the ADS level does not show.
bool hiddenGroup(int code) {
    // Codes from 1000 up are extended data. The marker that starts it is negative, so the range
    // test would miss it and it is compared by itself.
    switch (code) {
    case 5: case 105: case 330: case 340: case 347: case 348: case 360: case 390: case 100:
    case 290: case 370: case 380:
        return true;
    default:
        return code >= 1000 || code == AcDb::kDxfXDataStart;
    }
}

// Builds the block's list from the record's accessors, not from its filed groups as recordList
// does for the other tables. An empty result means the record could not be opened, which
// recordList turns into null.
AcDbDxfItemList blockList(AcDbObjectId btrId) {
    AcDbDxfItemList out;
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, btrId, AcDb::kForRead) != Acad::eOk) return out;
    // The bits add up: an anonymous block that holds attribute definitions gives 1 | 2 = 3.
    int flags = 0;
    if (btr->isAnonymous()) flags |= 1;
    if (btr->hasAttributeDefinitions()) flags |= 2;
    if (btr->isFromExternalReference()) flags |= 4;
    out.push_back(AcDbDxfItem::ofText(0, L"BLOCK"));
    out.push_back(AcDbDxfItem::ofText(2, btr->nameText()));
    out.push_back(AcDbDxfItem::ofInt(70, flags));
    const AcGePoint3d base = btr->origin();
    out.push_back(AcDbDxfItem::ofPoint(10, base.x, base.y, base.z));
    // Only the first entity that is not erased is named, as the place to start a walk through the
    // block. A block without live entities gets no -2 group.
    for (AcDbObjectId id : btr->entityIds())
        if (!id.isErased()) {
            out.push_back(AcDbDxfItem::ofId(-2, id));
            break;
        }
    // pathName hands over a buffer that has to be freed here even when its text is blank and
    // yields no group.
    ACHAR* text = nullptr;
    if (btr->pathName(text) == Acad::eOk && text != nullptr) {
        if (*text != 0) out.push_back(AcDbDxfItem::ofText(1, text));
        std::free(text);
    }
    // The first buffer is already freed. Without this reset, a call that leaves the pointer alone
    // would lead to freeing it a second time.
    text = nullptr;
    if (btr->comments(text) == Acad::eOk && text != nullptr) {
        if (*text != 0) out.push_back(AcDbDxfItem::ofText(4, text));
        std::free(text);
    }
    btr->close();
    return out;
}

// Gives the caller a new chain for one record, or null when the record cannot be read or nothing
// is left to show.
resbuf* recordList(AcDbObjectId recordId, bool block) {
    AcDbDxfItemList out;
    if (block) {
        out = blockList(recordId);
    } else {
        AcDbDxfItemList items;
        if (!aced::ads::itemsOf(recordId, items)) return nullptr;
        bool inApplicationGroup = false;
        for (const AcDbDxfItem& item : items) {
            // A control string starting with "{" opens an application group and any other one
            // closes it. For 102 "{X", 330, 102 "}", 70 only the 70 is kept: the markers are
            // skipped here, and the 330 by the flag.
            if (item.code == AcDb::kDxfControlString) {
                inApplicationGroup = !item.text.empty() && item.text.front() == L'{';
                continue;
            }
            if (!inApplicationGroup && !hiddenGroup(item.code)) out.push_back(item);
        }
    }
    if (out.empty()) return nullptr;
    return acdbItemsToResbufChain(out);
}

// The live records of a table in order; the layouts are left out of the block table's walk.
std::vector<AcDbObjectId> liveRecords(AcDbObjectId tableId, bool skipLayouts) {
    // The result is empty when the table cannot be opened, which step then treats like the end of
    // the walk.
    std::vector<AcDbObjectId> out;
    AcDbSymbolTable* table = nullptr;
    if (acdbOpenObject(table, tableId, AcDb::kForRead) != Acad::eOk) return out;
    for (AcDbObjectId id : table->recordIds()) {
        if (id.isErased()) continue;
        // Only block records can tell whether they are a layout, so each is opened briefly for the
        // question. A record that cannot be opened is left out too.
        if (skipLayouts) {
            AcDbBlockTableRecord* btr = nullptr;
            if (acdbOpenObject(btr, id, AcDb::kForRead) != Acad::eOk) continue;
            const bool layout = btr->isLayout();
            btr->close();
            if (layout) continue;
        }
        out.push_back(id);
    }
    table->close();
    return out;
}

// The walks of acdbTblNext and acdbDictNext: per table or dictionary, the last entry given.
// Kept by entity name, which stays safe to look up after its database is gone.
using NameKey = std::pair<Adesk::LongPtr, Adesk::LongPtr>;

// An entity name is an array, which can be neither copied nor ordered. The pair can, so it serves
// both as map key and as stored cursor.
NameKey keyOf(AcDbObjectId id) {
    ads_name name;
    aced::ads::setName(name, id);
    return {name[0], name[1]};
}

// One map serves tables and dictionaries alike, since the key is the container's own name. It
// lasts for the whole process, so a walk continues across separate calls.
std::map<NameKey, NameKey>& cursors() {
    static std::map<NameKey, NameKey> c;
    return c;
}

void setCursor(AcDbObjectId container, AcDbObjectId entry) { cursors()[keyOf(container)] = keyOf(entry); }

// The entry after the cursor of container in order (the first one on rewind or when nothing was
// given yet; nothing when the last one given is gone), and the cursor moved to it.
std::optional<AcDbObjectId> step(AcDbObjectId container, const std::vector<AcDbObjectId>& order, bool rewind) {
    // The lookup adds a zero pair for a container that was not walked before, and that pair leads
    // to no object, so the walk begins at the first entry. With order A, B, C and the cursor at A,
    // the call gives B and leaves the cursor there.
    NameKey& cursor = cursors()[keyOf(container)];
    auto it = order.begin();
    const ads_name last = {cursor.first, cursor.second};
    if (const auto lastId = aced::ads::idOf(last); !rewind && lastId) {
        // An entry erased since the last call is missing from the order, so the search runs to the
        // end and the walk stops until it is rewound.
        it = std::find(order.begin(), order.end(), *lastId);
        if (it != order.end()) ++it;
    }
    // The cursor stays on the last entry at the end of the walk, so further calls keep giving
    // nothing until a rewind or until an entry appears after it.
    if (it == order.end()) return std::nullopt;
    cursor = keyOf(*it);
    return *it;
}

// A null name, a table that cannot be opened and a missing record all give a null id, which is
// what the callers test.
AcDbObjectId findRecord(AcDbObjectId tableId, const ACHAR* sym) {
    if (sym == nullptr) return {};
    AcDbSymbolTable* table = nullptr;
    if (acdbOpenObject(table, tableId, AcDb::kForRead) != Acad::eOk) return {};
    const AcDbObjectId id = table->findRecord(sym, false);
    table->close();
    return id;
}

// The live entries of a dictionary in its order.
std::vector<AcDbObjectId> dictionaryEntries(AcDbObjectId dictId) {
    // As with liveRecords, a dictionary that cannot be opened gives an empty order, so its walk
    // ends at once.
    std::vector<AcDbObjectId> out;
    AcDbDictionary* dict = nullptr;
    if (acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) return out;
    std::unique_ptr<AcDbDictionaryIterator> it(dict->newIterator());
    for (; it != nullptr && !it->done(); it->next())
        if (!it->objectId().isErased()) out.push_back(it->objectId());
    dict->close();
    return out;
}

// Unlike recordList, this keeps the groups as entityList gives them, without the hiddenGroup
// filter.
resbuf* entryList(AcDbObjectId id) {
    AcDbDxfItemList items;
    if (!aced::ads::entityList(id, nullptr, items)) return nullptr;
    return acdbItemsToResbufChain(items);
}

}  // namespace

resbuf* acdbTblSearch(const ACHAR* tblname, const ACHAR* sym, int setnext) {
    const auto table = tableId(tblname);
    if (!table) return nullptr;
    const AcDbObjectId id = findRecord(*table, sym);
    if (id.isNull()) return nullptr;
    // Moving the cursor to the found record makes the next acdbTblNext give the one after it.
    // Found B in A, B, C, it gives C.
    if (setnext != 0) setCursor(*table, id);
    return recordList(id, isBlockTable(tblname));
}

resbuf* acdbTblNext(const ACHAR* tblname, int rewind) {
    const auto table = tableId(tblname);
    if (!table) return nullptr;
    // The order is collected anew on each call, so records added or erased between two calls are
    // taken into account. The price is a pass over the whole table for every step.
    const auto id = step(*table, liveRecords(*table, isBlockTable(tblname)), rewind != 0);
    if (!id) return nullptr;
    return recordList(*id, isBlockTable(tblname));
}

// Looks the record up like acdbTblSearch but gives its entity name instead of a list, and leaves
// the cursor alone. A null sym ends as a record not found.
int acdbTblObjName(const ACHAR* tblname, const ACHAR* sym, ads_name result) {
    const auto table = tableId(tblname);
    if (!table || result == nullptr) return RTERROR;
    const AcDbObjectId id = findRecord(*table, sym);
    if (id.isNull()) {
        setErrno(AdsErrno::kInvalidTableArgument);
        return RTERROR;
    }
    aced::ads::setName(result, id);
    return RTNORM;
}

int acdbRegApp(const ACHAR* appname) {
    AcDbDatabase* db = aced::ads::workingDb();
    if (db == nullptr || appname == nullptr || !aced::ads::validSymbolName(appname)) {
        setErrno(AdsErrno::kInvalidSymbolTableName);
        return RTERROR;
    }
    AcDbRegAppTable* table = nullptr;
    if (db->getRegAppTable(table, AcDb::kForWrite) != Acad::eOk) return RTERROR;
    // A name that is already registered also gives RTERROR, but no error number is set here, which
    // sets it apart from an invalid name.
    if (table->has(appname)) {
        table->close();
        return RTERROR;
    }
    auto record = std::make_unique<AcDbRegAppTableRecord>();
    record->setName(appname);
    // The unique_ptr keeps the record until the table has accepted it, so a refused record is
    // deleted on return.
    const Acad::ErrorStatus es = table->add(record.get());
    table->close();
    if (es != Acad::eOk) {
        setErrno(AdsErrno::kInvalidSymbolTableName);
        return RTERROR;
    }
    // After a successful add the record belongs to the database. It must be released and closed,
    // because deleting it here would destroy an object the table refers to.
    record.release()->close();
    return RTNORM;
}

// The name it gives is where a caller starts with acdbDictSearch and acdbDictNext.
int acdbNamedObjDict(ads_name result) {
    AcDbDatabase* db = aced::ads::workingDb();
    if (db == nullptr || result == nullptr) return RTERROR;
    aced::ads::setName(result, db->namedObjectsDictionaryId());
    return RTNORM;
}

resbuf* acdbDictSearch(const ads_name dict, const ACHAR* sym, int setnext) {
    const auto dictId = aced::ads::idOf(dict);
    if (!dictId || sym == nullptr) {
        setErrno(AdsErrno::kInvalidName);
        return nullptr;
    }
    AcDbDictionary* d = nullptr;
    // Opening through the dictionary pointer also refuses an object of another class, so an
    // entity's name ends here as an invalid name.
    if (acdbOpenObject(d, *dictId, AcDb::kForRead) != Acad::eOk) {
        setErrno(AdsErrno::kInvalidName);
        return nullptr;
    }
    AcDbObjectId id;
    const Acad::ErrorStatus es = d->getAt(sym, id);
    // Closed before the status is looked at, so a missing key does not leave the dictionary open.
    d->close();
    if (es != Acad::eOk) return nullptr;
    if (setnext != 0) setCursor(*dictId, id);
    return entryList(id);
}

resbuf* acdbDictNext(const ads_name dict, int rewind) {
    const auto dictId = aced::ads::idOf(dict);
    if (!dictId) {
        setErrno(AdsErrno::kInvalidName);
        return nullptr;
    }
    // Uses the same cursor that acdbDictSearch sets with setnext, so a search can choose where
    // this walk goes on.
    const auto id = step(*dictId, dictionaryEntries(*dictId), rewind != 0);
    if (!id) return nullptr;
    return entryList(*id);
}
