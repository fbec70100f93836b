/*
 * Reads and rearranges AEC zones as a tree of area groups and shows that tree in list, combo and
 * tree controls. An instance keeps only an id, its database and two flags, and opens the zone anew
 * for each query. Downward walks read a zone's members into a copy and then recurse over that copy
 * with no zone held open. Upward walks mostly test the groups of the drawing one by one for the
 * child, so they need the group list first. Moving a child combines both: the roots above the
 * target are found by climbing, then searched downward for the former parent.
 */
#include "ZUB_CAecAreaGroup.h"

#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "CComboBox.h"
#include "CListBox.h"
#include "CTreeCtrl.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "detail/ZubCheck.h"

namespace {

// What a group holds, read at once so that the group is closed before anything else is opened.
struct Members {
    // Tells a group that could not be opened from one that is merely empty, as both leave the
    // lists without entries.
    bool ok = false;
    AcDbObjectId parent;
    std::vector<AcDbObjectId> groups;
    std::vector<AcDbObjectId> areas;
};

// A failed open, also of an object that is not a zone, gives a null parent and empty lists.
// Callers that skip the `ok` test therefore see a group without members.
Members membersOf(const AcDbObjectId& groupId, int openErased) {
    Members m;
    const AcDbObjectPointer<AecDbZone> zone(groupId, AcDb::kForRead, openErased != 0);
    if (zone.openStatus() != Acad::eOk) return m;
    m.ok = true;
    m.parent = zone->parent();
    m.groups = zone->childZones();
    m.areas = zone->attachedObjects();
    return m;
}

bool holds(const std::vector<AcDbObjectId>& ids, const AcDbObjectId& id) {
    for (const AcDbObjectId& member : ids)
        if (member == id) return true;
    return false;
}

void appendOnce(AcDbObjectIdArray& ids, const AcDbObjectId& id) {
    if (!ids.contains(id)) ids.append(id);
}

// One line of a list or combo box: the text at the end with the id as item data.
void addLine(CWnd* window, int kind, const CString& text, const AcDbObjectId& id) {
    // The id travels as a pointer-sized number, so the line picked by the user leads back to the
    // object without a search by name.
    const auto data = static_cast<DWORD_PTR>(id.asOldId());
    if (kind == 0) {
        auto* box = static_cast<CListBox*>(window);
        // The index comes from AddString itself, so the id lands on the line just added even in a
        // box that sorts its texts.
        box->SetItemData(box->AddString(text), data);
    } else {
        auto* box = static_cast<CComboBox*>(window);
        box->SetItemData(box->AddString(text), data);
    }
}

// `kind` must match the real control, 0 for a list box and anything else for a combo box, because
// the static_cast does not check it.
void resetControl(CWnd* window, int kind) {
    if (kind == 0) static_cast<CListBox*>(window)->ResetContent();
    else static_cast<CComboBox*>(window)->ResetContent();
}

}  // namespace

ZUB_CAecAreaGroup::ZUB_CAecAreaGroup() { init(); }

// The id is kept even when the zone cannot be opened; bInitIsOk then stays 0 and pDb null, so
// callers test getbInitIsOk() before they rely on the group.
ZUB_CAecAreaGroup::ZUB_CAecAreaGroup(const AcDbObjectId& groupId, int openErased) {
    init();
    id = groupId;
    bOpenErased = openErased != 0 ? 1 : 0;
    const AcDbObjectPointer<AecDbZone> zone(id, AcDb::kForRead, bOpenErased != 0);
    if (zone.openStatus() != Acad::eOk) return;
    bInitIsOk = 1;
    pDb = zone->database();
}

void ZUB_CAecAreaGroup::init() {
    bInitIsOk = 0;
    id = AcDbObjectId::kNull;
    pDb = nullptr;
    bOpenErased = 0;
}

// An empty string stands for an unusable group and for a failed open alike, so it cannot be told
// from a group whose name is empty.
CString ZUB_CAecAreaGroup::getName() const {
    if (bInitIsOk == 0) return CString();
    const AcDbObjectPointer<AecDbZone> zone(id, AcDb::kForRead, bOpenErased != 0);
    return zone.openStatus() == Acad::eOk ? CString(zone->name()) : CString();
}

CString ZUB_CAecAreaGroup::getStyleName() const {
    if (bInitIsOk == 0) return CString();
    AcDbObjectId styleId;
    {
        // Closed before the style's name is looked up.
        const AcDbObjectPointer<AecDbZone> zone(id, AcDb::kForRead, bOpenErased != 0);
        if (zone.openStatus() != Acad::eOk) return CString();
        styleId = zone->styleId();
    }
    return CString(aecStyleName(styleId).c_str());
}

// `area` keeps the caller's value when 0 is returned. The second and third parameters have no
// influence on the result.
int ZUB_CAecAreaGroup::getArea(double& area, int, AecGeProfile*) const {
    if (bInitIsOk == 0) return 0;
    const AcDbObjectPointer<AecDbZone> zone(id, AcDb::kForRead, bOpenErased != 0);
    if (zone.openStatus() != Acad::eOk) return 0;
    area = zone->area(6, true);
    return 1;
}

// Lists members depth first, each subgroup before its own members and the areas last. With
// subgroups A (holding area a1) and B and a direct area g1, a recursive call with groupsOnly 0
// gives A, a1, B, g1.
int ZUB_CAecAreaGroup::getAllChilds(AcDbObjectIdArray& ids, int groupsOnly, int recursive) const {
    // The nested calls append to the same list, so only a flat listing may clear it. A caller that
    // asks for recursion passes an empty list or gets the members added behind what is there.
    if (recursive == 0) ids.setLogicalLength(0);
    if (bInitIsOk == 0) return 0;
    const Members m = membersOf(id, bOpenErased);
    if (!m.ok) return 0;
    for (const AcDbObjectId& group : m.groups) {
        ids.append(group);
        // A subgroup that cannot be read stays in the list without members; its result does not
        // stop the walk.
        if (recursive != 0) ZUB_CAecAreaGroup(group, bOpenErased).getAllChilds(ids, groupsOnly, recursive);
    }
    if (groupsOnly == 0)
        for (const AcDbObjectId& area : m.areas) ids.append(area);
    return 1;
}

// Erased areas are opened too and still count as areas. An id that does not open as a space gives
// 0, which the callers take to mean a group.
int ZUB_CAecAreaGroup::isChildAnArea(const AcDbObjectId& childId) {
    return AcDbObjectPointer<AecDbSpace>(childId, AcDb::kForRead, true).openStatus() == Acad::eOk ? 1 : 0;
}

// Looks at direct members only. `isArea` picks the list to search, so it has to come from
// isChildAnArea for the same child.
int ZUB_CAecAreaGroup::isParentOf(const AcDbObjectId& childId, int isArea) const {
    if (bInitIsOk == 0 || childId == id) return 0;
    const Members m = membersOf(id, bOpenErased);
    return holds(isArea != 0 ? m.areas : m.groups, childId) ? 1 : 0;
}

// A group names its own parent, so `root` plays no part for it and the answer may lie outside that
// tree. An area is looked for downward from `root`, and the first group found holding it is
// returned.
AcDbObjectId ZUB_CAecAreaGroup::findParentOf(const AcDbObjectId& childId, const AcDbObjectId& root) {
    if (isChildAnArea(childId) == 0) return membersOf(childId, 0).parent;
    const Members m = membersOf(root, 0);
    if (holds(m.areas, childId)) return root;
    for (const AcDbObjectId& group : m.groups) {
        const AcDbObjectId found = findParentOf(childId, group);
        if (!found.isNull()) return found;
    }
    return AcDbObjectId::kNull;
}

// Returns 1 without a change for a group that did not open, for the group itself and for a child
// it already holds.
int ZUB_CAecAreaGroup::addChild(const AcDbObjectId& childId) {
    if (bInitIsOk == 0 || childId == id) return 1;
    const int isArea = isChildAnArea(childId);
    if (isParentOf(childId, isArea) != 0) return 1;
    // A former parent in the trees above this group gives the child up, so that an area is not
    // counted twice in one tree.
    AcDbObjectIdArray groups, roots;
    getAllGroupsFromDwg(groups, pDb);
    getAllRootsOf(id, groups, roots);
    for (int i = 0; i < roots.length(); ++i) {
        // If this group lies under P and P under R, the only root is R. An area held so far by Q,
        // another group below R, is found there and taken out of Q before it is added here.
        const AcDbObjectId former = findParentOf(childId, roots[i]);
        if (!former.isNull()) ZUB_CAecAreaGroup(former, bOpenErased).removeChild(childId);
    }
    // Opened for writing only after the searches, which open groups for reading themselves and
    // would fail on a zone already open for write.
    const AcDbObjectPointer<AecDbZone> zone(id, AcDb::kForWrite, bOpenErased != 0);
    if (!ZUB_CHECK(zone.openStatus() == Acad::eOk)) return 0;
    int added = 0;
    if (isArea == 0) {
        zone->addZone(childId, added);
        return 1;
    }
    // For an area both the status and `added` must confirm the insertion, whereas the branch for
    // groups returns 1 whatever addZone reports.
    return zone->addObject(childId, added) == Acad::eOk && added == 1 ? 1 : 0;
}

// Returns 1 on every path, also when the child is no direct member or the zone cannot be opened
// for write, so the result does not tell whether something was removed.
int ZUB_CAecAreaGroup::removeChild(const AcDbObjectId& childId) {
    const int isArea = isChildAnArea(childId);
    if (isParentOf(childId, isArea) == 0) return 1;
    const AcDbObjectPointer<AecDbZone> zone(id, AcDb::kForWrite, bOpenErased != 0);
    if (!ZUB_CHECK(zone.openStatus() == Acad::eOk)) return 1;
    if (isArea != 0) zone->removeObject(childId);
    else zone->removeZone(childId);
    return 1;
}

// Adds to `walls` without clearing it, since the calls for the subgroups share the list. A wall
// bounding two rooms is entered once.
int ZUB_CAecAreaGroup::getArrayWalls(AcDbObjectIdArray& walls) const {
    if (bInitIsOk == 0) return 0;
    const Members m = membersOf(id, bOpenErased);
    if (!m.ok) return 0;
    for (const AcDbObjectId& group : m.groups) ZUB_CAecAreaGroup(group, bOpenErased).getArrayWalls(walls);
    for (const AcDbObjectId& area : m.areas) {
        const AcDbObjectPointer<QuorvelSpace> room(findRoomOfArea(area, pDb), AcDb::kForRead);
        // An area without a room yields a null id, which fails to open and is passed over here.
        if (room.openStatus() != Acad::eOk) continue;
        const AcDbObjectIdArray bounding = room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
        for (int i = 0; i < bounding.length(); ++i) appendOnce(walls, bounding[i]);
    }
    return 1;
}

AcDbObjectId ZUB_CAecAreaGroup::findRoomOfArea(const AcDbObjectId& area, AcDbDatabase* db) {
    AcDbObjectId room;
    // The direct lookup comes first because the search below goes through the rooms of the drawing
    // and opens their spaces, once for each area asked about.
    QuorvelSpace::FindById(area, room, 23, db);
    if (!room.isNull()) return room;
    // Rooms made from partial spaces refer to the partial space, which holds the AEC areas.
    AcDbObjectIdArray rooms;
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", rooms, db);
    for (int i = 0; i < rooms.length(); ++i) {
        const AcDbObjectIdArray spaces = QuorvelSpaceBase::getIdArrayPartialGeometryFrom(rooms[i]);
        for (int s = 0; s < spaces.length(); ++s) {
            AcDbObjectIdArray areas;
            ZUB_CAecGeometry(spaces[s]).getAllAecDbArea(areas);
            if (areas.contains(area)) return rooms[i];
        }
    }
    return AcDbObjectId::kNull;
}

// ---- the drawing's groups ----------------------------------------------------------------------------

int ZUB_CAecAreaGroup::getAllGroupsFromDwg(AcDbObjectIdArray& ids, AcDbDatabase* db) {
    using Proc = AcDbObjectIdArray* (*)(AcDbDatabase*);
    // The listing function is looked up by name at run time. When it is not available or returns
    // no list, the result is 0 and `ids` stays as it was.
    auto proc = reinterpret_cast<Proc>(GetAppFromDbx().kavraxFunction("ZUB_GetAllAreaGroups", false));
    if (proc == nullptr) return 0;
    AcDbObjectIdArray* found = proc(db);
    if (found == nullptr) return 0;
    ids = *found;
    // The array belongs to the caller of the function, so it is freed here once its content has
    // been copied.
    delete found;
    return 1;
}

// Collects the groups by walking model space itself. The result is 1 as soon as an iterator was
// obtained, even if no group turns up; a null `db` means the working database.
int ZUB_CAecAreaGroup::findAllGroupsFromDwg(AcDbObjectIdArray& ids, AcDbDatabase* db) {
    ids.setLogicalLength(0);
    AcDbDatabase* database = db != nullptr ? db : acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr) return 0;
    AcDbBlockTable* openedTable = nullptr;
    AcDbObjectPointer<AcDbBlockTable> table;
    // The table arrives already open; acquire hands it to the smart pointer, which closes it on
    // every way out. The model space record below is treated alike.
    if (!ZUB_CHECK(database->getBlockTable(openedTable, AcDb::kForRead) == Acad::eOk &&
                   table.acquire(openedTable) == Acad::eOk))
        return 0;
    AcDbBlockTableRecord* openedModel = nullptr;
    AcDbObjectPointer<AcDbBlockTableRecord> model;
    if (!ZUB_CHECK(table->getAt(L"*Model_Space", openedModel, AcDb::kForRead) == Acad::eOk &&
                   model.acquire(openedModel) == Acad::eOk))
        return 0;
    using Proc = AcDbBlockTableRecordIterator* (*)(AcDbBlockTableRecord*);
    auto proc = reinterpret_cast<Proc>(GetAppFromDbx().kavraxFunction("ZUB_GetBlockTableIter", false));
    AcDbBlockTableRecordIterator* iterator = proc != nullptr ? proc(model) : nullptr;
    const int result = iterator != nullptr ? 1 : 0;
    // Steps forward and skips erased entities.
    for (; iterator != nullptr && !iterator->done(); iterator->step(true, true)) {
        AcDbEntity* opened = nullptr;
        AcDbObjectPointer<AcDbEntity> entity;
        if (iterator->getEntity(opened, AcDb::kForRead) != Acad::eOk || entity.acquire(opened) != Acad::eOk) continue;
        // isA compares the exact class, so an object of a class derived from AecDbZone is not
        // listed.
        if (entity->database() == database && entity->isA() == AecDbZone::desc()) appendOnce(ids, entity->objectId());
    }
    delete iterator;
    return result;
}

int ZUB_CAecAreaGroup::getAllRoots(AcDbObjectIdArray& ids, AcDbDatabase* db) {
    ids.setLogicalLength(0);
    AcDbObjectIdArray groups;
    if (getAllGroupsFromDwg(groups, db) == 0) return 0;
    for (int i = 0; i < groups.length(); ++i) {
        // A group already known as a root needs no climb. For A under R, then R, then B under R, A
        // brings in R, R is skipped, and B climbs to R, which is not added again.
        if (ids.contains(groups[i])) continue;
        AcDbObjectId root;
        getRootOf(groups[i], groups, root);
        if (!root.isNull()) appendOnce(ids, root);
    }
    return 1;
}

// The result is 1 even without a parent; a null `parent` is the sign for that. If several groups
// hold an area, the first in the order of `groups` wins.
int ZUB_CAecAreaGroup::getParentOf(const AcDbObjectId& childId, const AcDbObjectIdArray& groups,
                                   AcDbObjectId& parent) {
    parent = AcDbObjectId::kNull;
    const int isArea = isChildAnArea(childId);
    for (int i = 0; i < groups.length(); ++i) {
        ZUB_CAecAreaGroup group(groups[i], 0);
        if (group.getbInitIsOk() != 0 && group.isParentOf(childId, isArea) != 0) {
            parent = groups[i];
            break;
        }
    }
    return 1;
}

namespace {

// The groups of the drawing that holds `id`; false when it cannot be opened or the groups cannot
// be listed.
bool groupsOfDrawingOf(const AcDbObjectId& id, AcDbObjectIdArray& groups) {
    AcDbDatabase* db = nullptr;
    {
        // Closed before the groups are listed.
        const AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead, true);
        if (obj.openStatus() != Acad::eOk) return false;
        db = obj->database();
    }
    return db != nullptr && ZUB_CAecAreaGroup::getAllGroupsFromDwg(groups, db) != 0;
}

}  // namespace

// When the groups cannot be listed this returns 0 and leaves `parent` untouched, unlike the
// overload with a list, which sets it to null first.
int ZUB_CAecAreaGroup::getParentOf(const AcDbObjectId& childId, AcDbObjectId& parent) {
    AcDbObjectIdArray groups;
    return groupsOfDrawingOf(childId, groups) ? getParentOf(childId, groups, parent) : 0;
}

// Unlike getParentOf this does not stop at the first match, as an area can be held by groups of
// several trees.
int ZUB_CAecAreaGroup::getAllParentsOf(const AcDbObjectId& childId, const AcDbObjectIdArray& groups,
                                       AcDbObjectIdArray& parents) {
    parents.setLogicalLength(0);
    const int isArea = isChildAnArea(childId);
    for (int i = 0; i < groups.length(); ++i)
        if (ZUB_CAecAreaGroup(groups[i], 0).isParentOf(childId, isArea) != 0) parents.append(groups[i]);
    return 1;
}

// A child without a parent is its own root.
int ZUB_CAecAreaGroup::getRootOf(const AcDbObjectId& childId, const AcDbObjectIdArray& groups, AcDbObjectId& root) {
    root = childId;
    // A tree cannot hold more levels than there are groups; the bound keeps a broken drawing from
    // looping.
    for (int steps = 0;; ++steps) {
        AcDbObjectId parent;
        getParentOf(root, groups, parent);
        if (parent.isNull()) return 1;
        root = parent;
        // With three groups, an area under C under B under A passes at steps 0, 1 and 2 and ends
        // at step 3, where A has no parent. Two groups that hold each other fail at step 2, as 2 <
        // 2 is false, and `root` is then just the group reached last.
        if (!ZUB_CHECK(steps < groups.length())) return 0;
    }
}

int ZUB_CAecAreaGroup::getRootOf(const AcDbObjectId& childId, AcDbObjectId& root) {
    AcDbObjectIdArray groups;
    return groupsOfDrawingOf(childId, groups) ? getRootOf(childId, groups, root) : 0;
}

// A child without a parent gets an empty list, not itself as getRootOf would give. Parents in the
// same tree contribute their root once, and a climb that was cut off contributes none.
int ZUB_CAecAreaGroup::getAllRootsOf(const AcDbObjectId& childId, const AcDbObjectIdArray& groups,
                                     AcDbObjectIdArray& roots) {
    roots.setLogicalLength(0);
    AcDbObjectIdArray parents;
    getAllParentsOf(childId, groups, parents);
    for (int i = 0; i < parents.length(); ++i) {
        // A parent without a parent of its own is the root of its tree and counts as well: its
        // tree is searched like any other.
        AcDbObjectId root;
        if (getRootOf(parents[i], groups, root) != 0 && !root.isNull()) appendOnce(roots, root);
    }
    return 1;
}

// Tests the start itself, then climbs through every parent depth first until a name matches
// exactly. A start that is an area does not open as a group, so the search goes straight on to its
// parents. `found` is set only on success.
int ZUB_CAecAreaGroup::findParentByName(const AcDbObjectId& startId, const CString& name,
                                        const AcDbObjectIdArray& groups, AcDbObjectId& found) {
    if (startId.isNull()) return 0;
    ZUB_CAecAreaGroup group(startId, 1);
    if (group.getbInitIsOk() != 0 && group.getName() == name) {
        found = startId;
        return 1;
    }
    AcDbObjectIdArray parents;
    getAllParentsOf(startId, groups, parents);
    for (int i = 0; i < parents.length(); ++i)
        if (findParentByName(parents[i], name, groups, found) != 0) return 1;
    return 0;
}

// Finds `ngf` by the name kept in the settings, takes its parent as `bgf` and another subgroup of
// that parent as `kgf`. The outputs are filled step by step, so they are valid together only when
// 1 is returned. Settings and groups come from the current database.
int ZUB_CAecAreaGroup::getBgfKgfNgfFrom(const AcDbObjectId& startId, AcDbObjectId& bgf, AcDbObjectId& kgf,
                                        AcDbObjectId& ngf) {
    AcDbDatabase* db = ZUB_getPointerToCurrentDatabase();
    const CString name = QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kNetAreaName, db);
    AcDbObjectIdArray groups;
    if (getAllGroupsFromDwg(groups, db) == 0) return 0;
    if (findParentByName(startId, name, groups, ngf) == 0) return 0;
    getParentOf(ngf, groups, bgf);
    if (bgf.isNull()) return 0;
    AcDbObjectIdArray members;
    ZUB_CAecAreaGroup(bgf, 0).getAllChilds(members, 1, 0);
    kgf = AcDbObjectId::kNull;
    // The first subgroup other than `ngf` is taken; with members K, N and X and N as `ngf`, that
    // is K.
    for (int i = 0; i < members.length() && kgf.isNull(); ++i)
        if (members[i] != ngf) kgf = members[i];
    return ZUB_CHECK(!kgf.isNull()) ? 1 : 0;
}

// Tells the two groups apart by shape instead of name: the one without subgroups is `kgf`, the one
// with subgroups `ngf`. The outputs are written only on success.
int ZUB_CAecAreaGroup::getKgfNgfFromRoot(const AcDbObjectId& root, AcDbObjectId& kgf, AcDbObjectId& ngf) {
    const Members m = membersOf(root, 0);
    if (!m.ok || m.groups.size() != 2) return 0;
    AcDbObjectId foundKgf, foundNgf;
    for (const AcDbObjectId& group : m.groups) {
        const Members below = membersOf(group, 0);
        if (!below.ok) continue;
        (below.groups.empty() ? foundKgf : foundNgf) = group;
    }
    if (foundKgf.isNull() || foundNgf.isNull()) return 0;
    kgf = foundKgf;
    ngf = foundNgf;
    return 1;
}

// ---- list and tree controls ----------------------------------------------------------------------

int ZUB_CAecAreaGroup::fillListBox(CWnd* window, int kind, AcDbDatabase* db, int& flag) {
    if (window == nullptr) return 0;
    // Flag 0 shows the whole tree under the group from the settings of the current database and
    // does not use `db`; any other value lists only the names of the roots in `db`.
    if (flag == 0) {
        const AcDbObjectId top = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup,
                                                                      ZUB_getPointerToCurrentDatabase());
        // Leaves before the reset, so the control keeps its lines when no group is set.
        if (top.isNull()) return 0;
        resetControl(window, kind);
        return fillListBox(window, top, 0, kind, flag);
    }
    resetControl(window, kind);
    AcDbObjectIdArray roots;
    if (getAllRoots(roots, db) == 0) return 0;
    for (int i = 0; i < roots.length(); ++i) {
        ZUB_CAecAreaGroup group(roots[i], 0);
        if (group.getbInitIsOk() != 0) addLine(window, kind, group.getName(), roots[i]);
    }
    return 1;
}

// Each level indents by three spaces, so a group at level 2 has six before its name. A member that
// cannot be opened is left out with all below it, and its siblings still follow.
int ZUB_CAecAreaGroup::fillListBox(CWnd* window, const AcDbObjectId& groupId, int level, int kind, int& flag) {
    ZUB_CAecAreaGroup group(groupId, 0);
    if (group.getbInitIsOk() == 0) return 0;
    CString text;
    for (int i = 0; i < level; ++i) text += L"   ";
    addLine(window, kind, text + group.getName(), groupId);
    AcDbObjectIdArray members;
    group.getAllChilds(members, 1, 0);
    for (int i = 0; i < members.length(); ++i) fillListBox(window, members[i], level + 1, kind, flag);
    return 1;
}

HTREEITEM ZUB_CAecAreaGroup::fillTreeCtrl(CTreeCtrl* tree, const AcDbObjectId& groupId) {
    if (tree == nullptr) return nullptr;
    // Emptied before the group is opened, so a failure leaves an empty tree and not the former
    // one.
    tree->DeleteAllItems();
    ZUB_CAecAreaGroup group(groupId, 0);
    if (group.getbInitIsOk() == 0) return nullptr;
    return group.putIntoTreeCtrl(tree, TVI_ROOT);
}

HTREEITEM ZUB_CAecAreaGroup::putIntoTreeCtrl(CTreeCtrl* tree, HTREEITEM parent) const {
    HTREEITEM item = tree->InsertItem(getName(), parent, TVI_LAST);
    tree->SetItemData(item, static_cast<DWORD_PTR>(id.asOldId()));
    AcDbObjectIdArray members;
    getAllChilds(members, 1, 0);
    for (int i = 0; i < members.length(); ++i) {
        ZUB_CAecAreaGroup member(members[i], bOpenErased);
        // Without this test an unreadable member would appear as an item with no text.
        if (member.getbInitIsOk() != 0) member.putIntoTreeCtrl(tree, item);
    }
    // Expanded only after the members are in, because expanding an item that has no children has
    // no effect.
    tree->Expand(item, TVE_EXPAND);
    return item;
}
