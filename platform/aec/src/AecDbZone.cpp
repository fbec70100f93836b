/*
 * Keeps a tree of zones in the drawing, where a zone holds spaces and child zones and caches the
 * sum of their areas. Links run both ways: a parent lists its children and a child names its
 * parent, so adding or removing a zone changes both ends. After a membership change the zone sums
 * itself first and then its ancestors, bottom up, since each sum builds on the cached areas below
 * it. The filing methods store links and cached area together. Also here are an area group that
 * files only a name, zone styles, and the components of the display representations.
 */
#include "AecDbZone.h"

#include "AecDispProps.h"

#include <algorithm>
#include <map>
#include <memory>

#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecFiling.h"

// Reaches the members of zones other than the one whose method runs.
struct AecZoneAccess {
    // Hands out references to the members themselves, with no check of the open mode, so a zone
    // must be open for write before anything is changed through them.
    static std::vector<AcDbObjectId>& children(AecDbZone* z) { return z->m_children; }
    static AcDbObjectId& parent(AecDbZone* z) { return z->m_parent; }
    static double& area(AecDbZone* z) { return z->m_area; }
    static const std::vector<AcDbObjectId>& objects(const AecDbZone* z) { return z->m_objects; }
};

namespace {

using Known = std::map<AcDbObjectId, double>;

// The areas of the attached objects plus the cached areas of the child zones; `known` gives the
// areas of zones that are open now.
double sumOf(const AecDbZone* zone, const Known& known) {
    // With spaces of 12 and 8 and a child zone whose cached area is 30 the sum is 50; if `known`
    // gives 35 for that child, it is 55.
    double sum = 0.0;
    for (AcDbObjectId id : AecZoneAccess::objects(zone)) {
        AecDbSpace* space = nullptr;
        // An id that does not open as a space adds nothing and does not stop the sum.
        if (aecOpenObject(space, id, AcDb::kForRead) != Acad::eOk) continue;
        sum += space->area();
        space->close();
    }
    for (AcDbObjectId id : zone->childZones()) {
        // A zone still open for write cannot be opened again for read, and would drop out of the
        // sum; its area therefore comes from `known`, which goes before the cached value.
        if (auto it = known.find(id); it != known.end()) {
            sum += it->second;
            continue;
        }
        AecDbZone* child = nullptr;
        if (aecOpenObject(child, id, AcDb::kForRead) != Acad::eOk) continue;
        sum += child->area();
        child->close();
    }
    return sum;
}

// Refreshes the cached areas of the ancestors of `zone` (open), from the parent up.
void refreshAncestors(AecDbZone* zone) {
    // `zone` must already hold its new area, because the parent's sum takes it from here.
    AcDbObjectId childId = zone->objectId(), parentId = zone->parent();
    double childArea = zone->area();
    // The limit on depth ends the walk even if the parent links run in a circle.
    for (int depth = 0; !parentId.isNull() && depth < 10000; ++depth) {
        AecDbZone* parent = nullptr;
        // The walk ends at the first ancestor that does not open; those above it keep the areas
        // they had.
        if (aecOpenObject(parent, parentId, AcDb::kForWrite) != Acad::eOk) return;
        AecZoneAccess::area(parent) = sumOf(parent, Known{{childId, childArea}});
        // This parent is the child of the next round. Its id, area and own parent are taken while
        // it is still open.
        childId = parentId;
        childArea = parent->area();
        parentId = parent->parent();
        parent->close();
    }
}

// Recomputes the areas of the zone's descendants, deepest first; answers the zone's new area.
double recompute(AecDbZone* zone, int depth = 0) {
    // Each child finishes its own subtree before its area goes into `known`, so the sum at the end
    // uses new values. A child that cannot be opened for write is missing from `known`, and sumOf
    // then tries its cached area.
    Known known;
    if (depth < 10000)
        for (AcDbObjectId id : zone->childZones()) {
            AecDbZone* child = nullptr;
            if (aecOpenObject(child, id, AcDb::kForWrite) != Acad::eOk) continue;
            known[id] = recompute(child, depth + 1);
            child->close();
        }
    return AecZoneAccess::area(zone) = sumOf(zone, known);
}

// Removes the first match and keeps the order of the rest. One match is enough for lists built by
// addObject and addZone, which refuse to enter an id twice.
Acad::ErrorStatus removeFrom(std::vector<AcDbObjectId>& list, AcDbObjectId id) {
    const auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return Acad::eKeyNotFound;
    list.erase(it);
    return Acad::eOk;
}

// The count goes before the ids so that dxfInFields can compare the two; an empty list is written
// as a count of 0 alone. Objects and child zones need different codes, as the reader tells the
// lists apart by code only.
void writeIds(AcDbDxfFiler* filer, int countCode, int idCode, const std::vector<AcDbObjectId>& ids) {
    filer->writeInt32(aecdb::dxf(countCode), static_cast<Adesk::Int32>(ids.size()));
    for (AcDbObjectId id : ids) filer->writeObjectId(aecdb::dxf(idCode), id);
}

// Soft pointers, because a zone refers to its members without owning them. readIds expects this
// same layout, count first.
void writeIds(AcDbDwgFiler* filer, const std::vector<AcDbObjectId>& ids) {
    filer->writeInt32(static_cast<Adesk::Int32>(ids.size()));
    for (AcDbObjectId id : ids) filer->writeSoftPointerId(id);
}

// On failure `ids` may hold part of the list, so callers read into a local list and take it over
// only on success.
Acad::ErrorStatus readIds(AcDbDwgFiler* filer, std::vector<AcDbObjectId>& ids) {
    Adesk::Int32 count = 0;
    if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
    if (count < 0) return Acad::eInvalidInput;
    ids.clear();
    for (Adesk::Int32 i = 0; i < count; ++i) {
        AcDbSoftPointerId id;
        if (filer->readSoftPointerId(&id) != Acad::eOk) return filer->filerStatus();
        ids.push_back(id);
    }
    return Acad::eOk;
}

}  // namespace

// ---- styles ------------------------------------------------------------------------------

Acad::ErrorStatus AecDbAreaStyle::getIdStandard(AcDbDatabase* db, AcDbObjectId& id) {
    return aecProvideStyle(db, kAecAreaStyles, kAecStandardStyle, AecDbAreaStyle::desc(), id);
}

// Stops at the first step that fails; what the earlier steps did stays in the database.
Acad::ErrorStatus aecEnsureZoneContent(AcDbDatabase* db) {
    // Receives the id from one step after another; only the statuses matter here.
    AcDbObjectId id;
    if (Acad::ErrorStatus es = aecProvideStyle(db, kAecZoneStyles, kAecStandardStyle, AecDbZoneStyle::desc(), id);
        es != Acad::eOk)
        return es;
    if (Acad::ErrorStatus es = AecDbAreaStyle::getIdStandard(db, id); es != Acad::eOk) return es;
    for (AcRxClass* repClass : {AecDbDispRepZoneDiagram::desc(), AecDbDispRepZonePlan::desc()})
        if (Acad::ErrorStatus es = aecRepOfClass(db, repClass, id, true); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecAddRepToPlanSets(db, AecDbDispRepZone::desc()); es != Acad::eOk) return es;
    return aecAddRepToPlanSets(db, AecDbDispRepMvBlockRef::desc());
}

// ---- zones -------------------------------------------------------------------------------

const ACHAR* AecDbZone::name() const { assertReadEnabled(); return m_name.c_str(); }
AcDbObjectId AecDbZone::styleId() const { assertReadEnabled(); return m_styleId; }
AcDbObjectId AecDbZone::parent() const { assertReadEnabled(); return m_parent; }
const std::vector<AcDbObjectId>& AecDbZone::attachedObjects() const { assertReadEnabled(); return m_objects; }
const std::vector<AcDbObjectId>& AecDbZone::childZones() const { assertReadEnabled(); return m_children; }
// Answers the cached area and ignores both arguments. A space that changes its size shows here
// only after the zone is summed again, for instance by update().
double AecDbZone::area(int, bool) const { assertReadEnabled(); return m_area; }

Acad::ErrorStatus AecDbZone::setName(const ACHAR* name) {
    assertWriteEnabled();
    // A null name becomes an empty one, since a std::wstring cannot be assigned from a null
    // pointer.
    m_name = name != nullptr ? name : L"";
    return Acad::eOk;
}

// A null id is accepted and clears the style; any other must open as a zone style, which is tested
// before the zone is changed.
Acad::ErrorStatus AecDbZone::setStyle(AcDbObjectId styleId) {
    if (!styleId.isNull()) {
        AecDbZoneStyle* style = nullptr;
        if (Acad::ErrorStatus es = aecOpenObject(style, styleId, AcDb::kForRead); es != Acad::eOk) return es;
        style->close();
    }
    assertWriteEnabled();
    m_styleId = styleId;
    return Acad::eOk;
}

AcGeMatrix3d AecDbZone::placementMatrix() const {
    AcGeMatrix3d m;
    getEcs(m);
    return m;
}

Acad::ErrorStatus AecDbZone::setPlacementMatrix(const AcGeMatrix3d& placement) { return setEcs(placement); }

// Takes spaces only. An object already attached gives eOk with `added` 0, so a caller that needs
// to know whether the zone changed must look at `added`, not the status.
Acad::ErrorStatus AecDbZone::addObject(AcDbObjectId objectId, int& added) {
    added = 0;
    // A null id passes this test and is left for the open below to deal with.
    if (database() != nullptr && !objectId.isNull() && objectId.database() != database()) return Acad::eWrongDatabase;
    AecDbSpace* space = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(space, objectId, AcDb::kForRead); es != Acad::eOk) return es;
    space->close();
    if (std::find(m_objects.begin(), m_objects.end(), objectId) != m_objects.end()) return Acad::eOk;
    assertWriteEnabled();
    m_objects.push_back(objectId);
    added = 1;
    // The new member must be in the list before the sum, and the sum stored before the ancestors
    // are refreshed, as they read it from this zone.
    m_area = sumOf(this, {});
    refreshAncestors(this);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbZone::removeObject(AcDbObjectId objectId) {
    // Looked up before assertWriteEnabled, so that a call for an object that is not attached
    // leaves the zone untouched.
    if (std::find(m_objects.begin(), m_objects.end(), objectId) == m_objects.end()) return Acad::eKeyNotFound;
    assertWriteEnabled();
    removeFrom(m_objects, objectId);
    m_area = sumOf(this, {});
    refreshAncestors(this);
    return Acad::eOk;
}

// Moves the zone here if it already has a parent, so that it is never counted under both. As with
// addObject, a zone that is already a child gives eOk with `added` 0.
Acad::ErrorStatus AecDbZone::addZone(AcDbObjectId zoneId, int& added) {
    added = 0;
    if (zoneId.isNull()) return Acad::eNullObjectId;
    if (database() != nullptr && zoneId.database() != database()) return Acad::eWrongDatabase;
    if (zoneId == objectId()) return Acad::eInvalidInput;
    if (std::find(m_children.begin(), m_children.end(), zoneId) != m_children.end()) return Acad::eOk;
    // The new child must not be an ancestor of this zone.
    AcDbObjectId up = m_parent;
    // If A holds B and B holds C, adding A to C looks at B, then at A, and is refused; otherwise
    // the area sums would run in a circle. An ancestor that cannot be opened ends the call before
    // anything has changed.
    for (int depth = 0; !up.isNull() && depth < 10000; ++depth) {
        if (up == zoneId) return Acad::eInvalidInput;
        AecDbZone* ancestor = nullptr;
        if (Acad::ErrorStatus es = aecOpenObject(ancestor, up, AcDb::kForRead); es != Acad::eOk) return es;
        up = ancestor->parent();
        ancestor->close();
    }
    AecDbZone* child = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(child, zoneId, AcDb::kForWrite); es != Acad::eOk) return es;
    const AcDbObjectId former = child->parent();
    // Kept for the sum at the end, which then need not open the child again.
    const double childArea = child->area();
    if (!former.isNull()) {
        AecDbZone* old = nullptr;
        // The former parent is opened before any link changes, so a failure here leaves the tree
        // as it was.
        if (Acad::ErrorStatus es = aecOpenObject(old, former, AcDb::kForWrite); es != Acad::eOk) {
            child->close();
            return es;
        }
        // The id has to leave the list before the sum, or the former parent would still try to
        // count the child.
        removeFrom(AecZoneAccess::children(old), zoneId);
        AecZoneAccess::area(old) = sumOf(old, {});
        // `old` is still open here; its new area reaches its parent's sum through `known`.
        refreshAncestors(old);
        old->close();
    }
    AecZoneAccess::parent(child) = objectId();
    child->close();
    assertWriteEnabled();
    m_children.push_back(zoneId);
    added = 1;
    m_area = sumOf(this, Known{{zoneId, childArea}});
    refreshAncestors(this);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbZone::removeZone(AcDbObjectId zoneId) {
    if (std::find(m_children.begin(), m_children.end(), zoneId) == m_children.end()) return Acad::eKeyNotFound;
    AecDbZone* child = nullptr;
    // A child that cannot be opened, such as an erased one, is still taken off the list; only its
    // own link to the parent is then left alone.
    if (aecOpenObject(child, zoneId, AcDb::kForWrite) == Acad::eOk) {
        AecZoneAccess::parent(child).setNull();
        child->close();
    }
    assertWriteEnabled();
    removeFrom(m_children, zoneId);
    m_area = sumOf(this, {});
    refreshAncestors(this);
    return Acad::eOk;
}

// Sums the whole tree below first, then this zone, then the ancestors, which need this zone's new
// area. This is the call to use after member spaces have changed size.
Acad::ErrorStatus AecDbZone::update() {
    assertWriteEnabled();
    recompute(this);
    refreshAncestors(this);
    recordGraphicsModified();
    return Acad::eOk;
}

void AecDbZone::subSetDatabaseDefaults(AcDbDatabase* db) {
    AecDbGeo::subSetDatabaseDefaults(db);
    // A style set earlier is kept. If the standard style cannot be had, the zone simply stays
    // without one.
    if (!m_styleId.isNull() || db == nullptr) return;
    AcDbObjectId standard;
    if (aecProvideStyle(db, kAecZoneStyles, kAecStandardStyle, AecDbZoneStyle::desc(), standard) == Acad::eOk)
        m_styleId = standard;
}

// The order of the fields is the file format: dwgInFields must read them in the same sequence. The
// area is filed too, so it is known after reading without opening any member.
Acad::ErrorStatus AecDbZone::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbGeo::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeString(m_name);
    filer->writeHardPointerId(m_styleId);
    filer->writeDouble(m_area);
    filer->writeSoftPointerId(m_parent);
    writeIds(filer, m_objects);
    writeIds(filer, m_children);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbZone::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbZone::desc());
    AecDbVersionScope versions(filer, this, AecDbZone::desc());
    if (Acad::ErrorStatus es = AecDbGeo::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbZone::desc()); es != Acad::eOk) return es;
    // Everything is read into locals and moved into the members at the end, so a read that fails
    // halfway does not leave the zone's own fields half replaced.
    std::wstring name;
    AcDbHardPointerId style;
    AcDbSoftPointerId parent;
    double area = 0.0;
    std::vector<AcDbObjectId> objects, children;
    filer->readString(name);
    filer->readHardPointerId(&style);
    filer->readDouble(&area);
    if (filer->readSoftPointerId(&parent) != Acad::eOk) return filer->filerStatus();
    if (Acad::ErrorStatus es = readIds(filer, objects); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = readIds(filer, children); es != Acad::eOk) return es;
    m_name = std::move(name);
    m_styleId = style;
    m_area = area;
    m_parent = parent;
    m_objects = std::move(objects);
    m_children = std::move(children);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbZone::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbGeo::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbZone");
    filer->writeString(aecdb::dxf(1), m_name.c_str());
    filer->writeDouble(aecdb::dxf(40), m_area);
    filer->writeObjectId(aecdb::dxf(340), m_styleId);
    filer->writeObjectId(aecdb::dxf(332), m_parent);
    writeIds(filer, 90, 330, m_objects);
    writeIds(filer, 91, 331, m_children);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbZone::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbGeo::dxfInFields(filer); es != Acad::eOk) return es;
    // A group absent from the input keeps the current value for name, style, parent and area, but
    // the two member lists start empty and are replaced as a whole.
    std::wstring name = m_name;
    AcDbObjectId style = m_styleId, parent = m_parent;
    double area = m_area;
    std::vector<AcDbObjectId> objects, children;
    // -1 means that no count was given, in which case the list is taken as it comes.
    int objectCount = -1, childCount = -1;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbZone", [&](const resbuf& rb) {
        switch (rb.restype) {
        case 1: name = aecdb::textOf(rb); break;
        case 40: area = rb.resval.rreal; break;
        case 340: style = aecdb::idOf(rb); break;
        case 332: parent = aecdb::idOf(rb); break;
        case 90: objectCount = rb.resval.rlong; break;
        case 91: childCount = rb.resval.rlong; break;
        case 330: objects.push_back(aecdb::idOf(rb)); break;
        case 331: children.push_back(aecdb::idOf(rb)); break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    // A count of 3 in group 90 with only two 330 groups is refused here, before any member is
    // assigned.
    if ((objectCount >= 0 && objectCount != static_cast<int>(objects.size())) ||
        (childCount >= 0 && childCount != static_cast<int>(children.size())))
        return filer->setError(Acad::eInvalidDxfCode, L"AecDbZone: the member counts do not match the members");
    m_name = std::move(name);
    m_styleId = style;
    m_parent = parent;
    m_area = area;
    m_objects = std::move(objects);
    m_children = std::move(children);
    return Acad::eOk;
}

// ---- the group of older drawings -----------------------------------------------------------

const ACHAR* AecDbAreaGroup::name() const { assertReadEnabled(); return m_name.c_str(); }

Acad::ErrorStatus AecDbAreaGroup::setName(const ACHAR* name) {
    assertWriteEnabled();
    m_name = name != nullptr ? name : L"";
    return Acad::eOk;
}

// The name is the only field filed beyond those of the base class.
Acad::ErrorStatus AecDbAreaGroup::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeString(m_name);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbAreaGroup::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbAreaGroup::desc());
    AecDbVersionScope versions(filer, this, AecDbAreaGroup::desc());
    if (Acad::ErrorStatus es = AecDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbAreaGroup::desc()); es != Acad::eOk) return es;
    std::wstring name;
    if (filer->readString(name) != Acad::eOk) return filer->filerStatus();
    m_name = std::move(name);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbAreaGroup::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbAreaGroup");
    filer->writeString(aecdb::dxf(1), m_name.c_str());
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbAreaGroup::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
    // Starts from the current name, which therefore stays if the input has no group 1.
    std::wstring name = m_name;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbAreaGroup", [&](const resbuf& rb) {
        if (rb.restype == 1) name = aecdb::textOf(rb);
    });
    if (es != Acad::eOk) return es;
    m_name = std::move(name);
    return Acad::eOk;
}

// ---- making zones ------------------------------------------------------------------------

Acad::ErrorStatus aecAddZone(AcDbDatabase* db, const ACHAR* name, AcDbObjectId styleId, const AcGePoint3d& location,
                             AcDbObjectId& id) {
    id.setNull();
    if (db == nullptr) return Acad::eNoDatabase;
    auto zone = std::make_unique<AecDbZone>();
    zone->setName(name);
    // If the style is refused, the unique_ptr frees the zone, which is not in the database yet.
    if (Acad::ErrorStatus es = zone->setStyle(styleId); es != Acad::eOk) return es;
    zone->setLocation(location);
    return aecPostToDatabase(zone.release(), db, id);
}

// Decides by the member's class whether it becomes a child zone or an attached object; anything
// that is not a zone must be a space, or addObject returns the error.
Acad::ErrorStatus aecAttachToZone(AcDbObjectId zoneId, AcDbObjectId memberId, int& added) {
    added = 0;
    AcDbObject* member = nullptr;
    if (Acad::ErrorStatus es = acdbOpenAcDbObject(member, memberId, AcDb::kForRead); es != Acad::eOk) return es;
    const bool isZone = member->isKindOf(AecDbZone::desc());
    // Must be closed before addZone, which opens the same object for write and would fail while it
    // is open for read.
    member->close();
    AecDbZone* zone = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(zone, zoneId, AcDb::kForWrite); es != Acad::eOk) return es;
    const Acad::ErrorStatus es = isZone ? zone->addZone(memberId, added) : zone->addObject(memberId, added);
    zone->close();
    return es;
}

// ---- representations ---------------------------------------------------------------------

AcRxClass* AecDbDispRepZone::worksWith() const { return AecDbZone::desc(); }
AcRxClass* AecDbDispRepZone::displayPropsClass() const { return AecDbDispPropsZone::desc(); }
std::vector<std::wstring> AecDbDispRepZone::standardComponents() const {
    return {L"Boundary", L"Hatch", L"Diagram Frame", L"Diagram Name"};
}
AcRxClass* AecDbDispRepZoneDiagram::worksWith() const { return AecDbZone::desc(); }
std::vector<std::wstring> AecDbDispRepZoneDiagram::standardComponents() const { return {L"Diagram Lines"}; }
AcRxClass* AecDbDispRepZonePlan::worksWith() const { return AecDbZone::desc(); }
std::vector<std::wstring> AecDbDispRepZonePlan::standardComponents() const { return {L"Outline"}; }
