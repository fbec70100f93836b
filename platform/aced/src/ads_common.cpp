// Entity names, ERRNO, the drawing's entities in walk order and the entity lists built from an
// object's DXF items.
#include "ads_detail.h"

#include <cwchar>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDxfAngles.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbProxyEntity.h"
#include "AcDbProxyObject.h"
#include "acedads.h"
#include "accmd.h"
#include "sysvar_table.h"
#include "win/text.h"

namespace aced::ads {

// Set as the host sets it: straight into the variable, without the editor's notifications of a
// variable changed by the user or a program.
void setErrno(int number) {
    // Does nothing when the table has no such variable or the variable has no setter.
    if (const detail::SysVar* var = detail::findSysVar(L"ERRNO"); var != nullptr && var->set)
        var->set(detail::SysVarValue(number));
}

// Gives no id for a null pointer, a zero name, or a name that leads to no valid object. Erased
// objects are not sorted out here; entityList tests for them itself.
std::optional<AcDbObjectId> idOf(const ads_name name) {
    if (name == nullptr || isNullName(name)) return std::nullopt;
    AcDbObjectId id;
    if (acdbGetObjectId(id, name) != Acad::eOk || id.isNull() || !id.isValid()) return std::nullopt;
    return id;
}

// Leaves the zero name in out when the id has no ADS name, so a caller can test the result with
// isNullName.
void setName(ads_name out, AcDbObjectId id) {
    ads_name name = {0, 0};
    if (acdbGetAdsName(name, id) != Acad::eOk) name[0] = name[1] = 0;
    out[0] = name[0];
    out[1] = name[1];
}

void clearName(ads_name out) {
    out[0] = 0;
    out[1] = 0;
}

// Reads both halves without a null check, so test the pointer first, as idOf does.
bool isNullName(const ads_name name) { return name[0] == 0 && name[1] == 0; }

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// Model space comes first whatever its place in the block table, then the other layouts in table
// order. If the table cannot be opened, the list still holds model space.
std::vector<AcDbObjectId> layoutIds(AcDbDatabase* db) {
    std::vector<AcDbObjectId> ids;
    if (db == nullptr) return ids;
    const AcDbObjectId model = db->modelSpaceId();
    if (!model.isNull()) ids.push_back(model);
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return ids;
    for (AcDbObjectId recId : table->recordIds()) {
        // Model space is already in the list and would otherwise appear twice.
        if (recId == model || recId.isErased()) continue;
        AcDbBlockTableRecord* rec = nullptr;
        if (acdbOpenObject(rec, recId, AcDb::kForRead) != Acad::eOk) continue;
        if (rec->isLayout()) ids.push_back(recId);
        rec->close();
    }
    table->close();
    return ids;
}

// Walks the layouts in the order of layoutIds and the entities of each in their stored order,
// without the erased ones. Entities inside ordinary blocks are not listed.
std::vector<AcDbObjectId> layoutEntities(AcDbDatabase* db) {
    std::vector<AcDbObjectId> out;
    for (AcDbObjectId btrId : layoutIds(db)) {
        AcDbBlockTableRecord* btr = nullptr;
        if (acdbOpenObject(btr, btrId, AcDb::kForRead) != Acad::eOk) continue;
        for (AcDbObjectId id : btr->entityIds())
            if (!id.isErased()) out.push_back(id);
        btr->close();
    }
    return out;
}

// Gives the owner only when both the object and its owner are entities, as with a vertex of a
// polyline; an entity that sits directly in a block gets a null id. Both are opened with erased
// objects allowed, so the answer holds for deleted parts too.
AcDbObjectId partOwner(AcDbObjectId id) {
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead, true) != Acad::eOk) return {};
    const AcDbObjectId owner = obj->ownerId();
    const bool isEntity = AcDbEntity::cast(obj) != nullptr;
    obj->close();
    if (!isEntity || owner.isNull()) return {};
    AcDbObject* ownerObj = nullptr;
    if (acdbOpenAcDbObject(ownerObj, owner, AcDb::kForRead, true) != Acad::eOk) return {};
    const bool ownerIsEntity = AcDbEntity::cast(ownerObj) != nullptr;
    ownerObj->close();
    return ownerIsEntity ? owner : AcDbObjectId();
}

// Has the object write itself to a filer in memory and takes the items. They must begin with the
// kDxfStart item, which entityList relies on as items[0]. On false, items may already have been
// overwritten.
bool itemsOf(const AcDbObject* obj, AcDbDxfItemList& items) {
    if (obj == nullptr) return false;
    AcDbDxfItemFiler filer(AcDb::kBagFiler, obj->database());
    if (obj->dxfOut(&filer) != Acad::eOk) return false;
    items = filer.items();
    if (items.empty() || items.front().code != AcDb::kDxfStart) return false;
    // Proxies stand for objects of classes that are not loaded: the list names what they are.
    const ACHAR* original = nullptr;
    if (const auto* pe = AcDbProxyEntity::cast(obj)) original = pe->originalDxfName();
    if (const auto* po = AcDbProxyObject::cast(obj)) original = po->originalDxfName();
    if (original != nullptr && *original != 0) items.front().text = original;
    return true;
}

bool itemsOf(AcDbObjectId id, AcDbDxfItemList& items) {
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead) != Acad::eOk) return false;
    const bool ok = itemsOf(obj, items);
    obj->close();
    return ok;
}

// An empty result means the block is not a layout or could not be read; entityList then leaves out
// the layout group.
std::wstring layoutName(AcDbObjectId btrId) {
    AcDbDatabase* db = btrId.database();
    if (db == nullptr) return {};
    if (btrId == db->modelSpaceId()) return L"Model";
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, btrId, AcDb::kForRead) != Acad::eOk) return {};
    const bool layout = btr->isLayout();
    std::wstring name = btr->nameText();
    btr->close();
    if (!layout) return {};
    // Paper spaces are "*Paper_Space", "*Paper_Space0", ...: the layouts 1, 2, ...
    const std::wstring digits = name.size() > 12 ? name.substr(12) : std::wstring();
    // "*Paper_Space" has 12 characters, so what follows is the number: none gives Layout1, "0"
    // gives Layout2 and "3" gives Layout5.
    const long number = digits.empty() ? 1 : std::wcstol(digits.c_str(), nullptr, 10) + 2;
    return L"Layout" + std::to_wstring(number);
}

namespace {

bool isXDataItem(const AcDbDxfItem& item) { return item.code == AcDb::kDxfXDataStart || item.code >= 1000; }

// Whether an application name matches one of the names of the list (wildcards, any case).
bool appWanted(const std::wstring& app, const resbuf* apps) {
    // Nodes that are not strings are skipped, and one matching pattern is enough. An empty list
    // matches nothing.
    for (const resbuf* rb = apps; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != RTSTR || rb->resval.rstring == nullptr) continue;
        if (wildcardMatch(app, rb->resval.rstring, true)) return true;
    }
    return false;
}

}  // namespace

// Builds the list in a fixed order: entity name, type, the object's own groups, the subclass data
// with the layout name, then the extended data asked for. A failure sets ERRNO and leaves out
// empty.
bool entityList(AcDbObjectId id, const resbuf* apps, AcDbDxfItemList& out) {
    out.clear();
    if (id.isNull() || !id.isValid()) {
        setErrno(AdsErrno::kInvalidName);
        return false;
    }
    // Tested before opening, so that a deleted entity gets its own ERRNO instead of the one for an
    // invalid name.
    if (id.isErased()) {
        setErrno(AdsErrno::kDeletedEntity);
        return false;
    }
    AcDbDxfItemList items;
    AcDbObjectId owner;
    bool entity = false;
    const ACHAR* recordType = nullptr;
    {
        AcDbObject* obj = nullptr;
        if (acdbOpenAcDbObject(obj, id, AcDb::kForRead) != Acad::eOk) {
            setErrno(AdsErrno::kInvalidName);
            return false;
        }
        const bool ok = itemsOf(obj, items);
        owner = obj->ownerId();
        entity = AcDbEntity::cast(obj) != nullptr;
        // The name comes from the class and not from the object, so it can still be used after the
        // close.
        recordType = obj->isA()->dxfName();
        obj->close();
        if (!ok) {
            setErrno(AdsErrno::kInvalidName);
            return false;
        }
    }
    // The list gives angles in radians.
    acdbDxfAnglesToList(recordType, items);

    // The two searches split the items into own groups [1, classStart), subclass data [classStart,
    // xdataStart) and extended data from xdataStart on. Without extended data xdataStart is the
    // item count, and without a subclass marker classStart equals xdataStart, which leaves the
    // middle part empty. Item 0 is the type and is written separately.
    std::size_t xdataStart = items.size();
    for (std::size_t i = 1; i < items.size(); ++i)
        if (isXDataItem(items[i])) {
            xdataStart = i;
            break;
        }
    std::size_t classStart = xdataStart;
    for (std::size_t i = 1; i < xdataStart; ++i)
        if (items[i].code == AcDb::kDxfSubclass) {
            classStart = i;
            break;
        }

    out.push_back(AcDbDxfItem::ofId(AcDb::kDxfEntityName, id));
    out.push_back(items[0]);
    // The object's own groups: the host puts the owner before the handle unless application
    // groups (102) sit between them.
    bool hasControl = false;
    // With a 102 group present the items keep their order, since pointers inside such a group
    // belong to it and must not be pulled out. Otherwise the soft pointers go first and the second
    // loop skips them, so none is written twice.
    for (std::size_t i = 1; i < classStart; ++i) hasControl |= items[i].code == AcDb::kDxfControlString;
    if (!hasControl)
        for (std::size_t i = 1; i < classStart; ++i)
            if (items[i].code == AcDb::kDxfSoftPointerId) out.push_back(items[i]);
    for (std::size_t i = 1; i < classStart; ++i)
        if (hasControl || items[i].code != AcDb::kDxfSoftPointerId) out.push_back(items[i]);

    // Empty for objects that are not entities and for entities in ordinary blocks, so those lists
    // get no 410 group.
    const std::wstring layout = entity ? layoutName(owner) : std::wstring();
    for (std::size_t i = classStart; i < xdataStart; ++i) {
        out.push_back(items[i]);
        const bool entityMarker = items[i].code == AcDb::kDxfSubclass && items[i].text == L"AcDbEntity";
        if (!entityMarker || layout.empty()) continue;
        // Group 67, when it follows the marker, is written before 410; advancing i here keeps the
        // loop from writing it again.
        if (i + 1 < xdataStart && items[i + 1].code == 67) out.push_back(items[++i]);
        out.push_back(AcDbDxfItem::ofText(410, layout));
    }

    // Without an application list the extended data is left out altogether.
    if (apps == nullptr) return true;
    bool started = false;
    bool keep = false;
    // keep holds from one application name to the next, so an application's data follows its name
    // in or out. For A, x, B, y and a list naming only B, the output is the marker, B, y. The
    // stored marker is dropped and a new one written before the first kept item, so a list without
    // matches has no marker.
    for (std::size_t i = xdataStart; i < items.size(); ++i) {
        const AcDbDxfItem& item = items[i];
        if (item.code == AcDb::kDxfXDataStart) continue;
        if (item.code == AcDb::kDxfRegAppName) keep = appWanted(item.text, apps);
        if (!keep) continue;
        if (!started) {
            AcDbDxfItem marker;
            marker.code = AcDb::kDxfXDataStart;
            out.push_back(marker);
            started = true;
        }
        out.push_back(item);
    }
    return true;
}

// Puts a stack in the registry only when there is none, so commands already registered survive.
// The classes are initialised first because the stack made here is an object of one of them.
AcEdCommandStack* commandStack() {
    AcEdCommand::rxInit();
    AcEdCommandIterator::rxInit();
    AcEdCommandStack::rxInit();
    if (!acrxSysRegistry()->has(ACRX_COMMAND_DOCK)) acrxSysRegistry()->atPut(ACRX_COMMAND_DOCK, new AcEdCommandStack);
    return acedRegCmds;
}

// Works on its own copy, character by character, so the length stays the same and the caller's
// text is not changed.
std::wstring upper(std::wstring text) {
    for (wchar_t& c : text) c = win::upperChar(c);
    return text;
}

bool sameName(const std::wstring& a, const std::wstring& b) { return win::equalNoCase(a, b); }

}  // namespace aced::ads
