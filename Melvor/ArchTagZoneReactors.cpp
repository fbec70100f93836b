/*
 * Keeps rooms, zones and gross floor area in step through object reactors and one shared state
 * record. attachTagAndZoneReactors walks the working drawing, hangs a reactor on each tag bound to
 * a space and on each zone it can open, and fills the zone lists. Later a zone's change
 * notification climbs those lists to update its ancestors, compares the gross zone with the stored
 * boundary area and may resize the construction dummy. The busy flag keeps the updates made on the
 * way from starting the same work again.
 */
#include "ArchTagZoneReactors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbCurve.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZUB_CAecGrossArea.h"
#include "acedsysvar.h"
#include "afxmsgbox.h"

namespace {

// The gross-floor-area state, for one drawing at a time.
struct GrossAreaState {
    // The database the gross-area fields were last read from. The zone reactor compares it with
    // the notifying object's database to notice a change of drawing.
    AcDbDatabase* drawing = nullptr;
    AcDbObjectId rootZone;
    AcDbObjectId grossBoundary;
    bool on = false;
    double boundaryArea = 0.0;
    AcDbObjectId netGroup;
    AcDbObjectId constructionDummy;
    // allZones and parents run in parallel: parents[i] is the parent of allZones[i], or null when
    // it is a root or its parent could not be found. An entry added to one needs an entry in the
    // other, since modified() uses an index of the first in the second.
    std::vector<AcDbObjectId> allZones, parents, rootZones;
    // Set while zones are being updated or attached; modified() returns at once when it is set.
    bool busy = false;
    // Allows one message about too large a sum of areas; refreshGrossAreaState sets it again.
    bool warnOnce = true;
};

GrossAreaState& state() {
    static GrossAreaState s;
    return s;
}

// The reactors made here. They stay while the module is loaded: drawings hold them by pointer.
std::vector<std::unique_ptr<AcDbObjectReactor>>& ownReactors() {
    static std::vector<std::unique_ptr<AcDbObjectReactor>> reactors;
    return reactors;
}

// Whether the object carries one of the reactors made here of class T already (a drawing set
// up again keeps the reactors it has, so that nothing is asked or done twice).
template <class T>
bool hasOwnReactor(const AcDbObject* object) {
    const AcDbVoidPtrArray* attached = object->reactors();  // the object's own list
    if (attached == nullptr) return false;
    // The attached list holds untyped pointers, some of which may come from other modules. Only a
    // pointer equal to one in ownReactors() is examined, and the cast is made on the owned, typed
    // pointer, never on the void pointer.
    for (void* pointer : *attached)
        for (const auto& own : ownReactors())
            if (own.get() == pointer && dynamic_cast<T*>(own.get()) != nullptr) return true;
    return false;
}

// Ids of the model-space entities of class T.
template <class T>
std::vector<AcDbObjectId> modelSpaceObjects(AcDbDatabase* db) {
    std::vector<AcDbObjectId> ids;
    if (db == nullptr) return ids;
    AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForRead);
    if (model.openStatus() != Acad::eOk) return ids;
    for (const AcDbObjectId& id : model->entityIds()) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity.openStatus() == Acad::eOk && T::cast(entity.object()) != nullptr) ids.push_back(id);
    }
    return ids;
}

// Also returns false when CMDNAMES cannot be read or holds no string, so erased() then goes on as
// it does under ERASE. The comparison is for the whole value, in capitals.
bool commandIsNotErase() {
    resbuf value{};
    if (acedGetVar(L"CMDNAMES", &value) != RTNORM || value.restype != RTSTR || value.resval.rstring == nullptr)
        return false;
    const bool erase = std::wcscmp(value.resval.rstring, L"ERASE") == 0;
    // acedGetVar allocates the string for the caller, so it is released here, after the comparison
    // that reads it.
    std::free(value.resval.rstring);
    return !erase;
}

// The area enclosed by the gross-floor-area boundary: a curve's or an AEC space's. False when the
// boundary is neither or cannot be opened.
bool boundaryArea(AcDbObjectId id, double& area) {
    AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
    if (object.openStatus() != Acad::eOk) return false;
    // A curve settles the result here, even when its area cannot be computed; only other objects
    // are tried as a space.
    if (const AcDbCurve* curve = AcDbCurve::cast(object.object())) return curve->getArea(area) == Acad::eOk;
    const AecDbSpace* space = AecDbSpace::cast(object.object());
    if (space == nullptr) return false;
    area = space->area();
    return true;
}

// The one object attached to the construction-area zone; null when it has none or several.
// False when the zone cannot be opened.
bool constructionDummyOf(AcDbObjectId zoneId, AcDbObjectId& dummy) {
    dummy.setNull();
    AcDbObjectPointer<AecDbZone> zone(zoneId, AcDb::kForRead);
    if (zone.openStatus() != Acad::eOk) return false;
    // With no attached object or with two, the dummy stays null and the result is still true, so
    // the gross-area state can be on without a dummy. adjustConstructionArea then finds nothing to
    // open and changes nothing.
    if (zone->attachedObjects().size() == 1) dummy = zone->attachedObjects().front();
    return true;
}

bool canOpenZone(AcDbObjectId id) {
    return AcDbObjectPointer<AecDbZone>(id, AcDb::kForRead).openStatus() == Acad::eOk;
}

// Recomputes the zone's areas, opened for write.
void updateZone(AcDbObjectId id) {
    AcDbObjectPointer<AecDbZone> zone(id, AcDb::kForWrite);
    if (zone.openStatus() == Acad::eOk) zone->update();
}

}  // namespace

ArchTagReactor::~ArchTagReactor() = default;

// pErasing is false when an erase is undone, and then nothing is asked. The same holds for
// erasures by commands other than ERASE. A space that is already gone or cannot be opened ends the
// call before the question.
void ArchTagReactor::erased(const AcDbObject*, Adesk::Boolean pErasing) {
    if (!pErasing || commandIsNotErase()) return;
    AcDbObjectPointer<AecDbSpace> space(m_spaceId, AcDb::kForRead);
    if (space.openStatus() != Acad::eOk) return;
    const CString name = space->name();
    CString question;
    question.Format(L"Do you also want to delete the space named: \"%s\" associated with this tag?\nPlease note: If "
                    L"you select \"No\" the space tag will still be deleted! If this was not intended you may use "
                    L"the \"Undo\" command.",
                    name.GetString());
    if (AfxMessageBox(question, MB_YESNO) == IDYES) {
        // The space has been open for read only until now; write access is requested after the
        // answer is Yes and can be refused, for instance while something else has it open.
        if (space->upgradeOpen() == Acad::eOk) space->erase();
        else AfxMessageBox(L"Space could not be deleted!", MB_OK);
    }
}

ArchZoneReactor::~ArchZoneReactor() = default;

// Only an event from a drawing other than the stored one has an effect: the state is read for that
// drawing, without recomputing areas. The erase flag is ignored, so undoing an erase counts as
// well.
void ArchZoneReactor::erased(const AcDbObject* dbObj, Adesk::Boolean) {
    if (dbObj != nullptr && dbObj->database() != state().drawing) refreshGrossAreaState(dbObj->database(), false);
}

// A change from another drawing only switches the gross-area state to it and ends there. Within
// the stored drawing, the ancestors are updated first and the root zones after them, so that the
// gross comparison sees areas already brought up to date.
void ArchZoneReactor::modified(const AcDbObject* dbObj) {
    GrossAreaState& s = state();
    if (s.busy || dbObj == nullptr) return;
    if (dbObj->database() != s.drawing) {
        refreshGrossAreaState(dbObj->database(), false);
        return;
    }
    if (AecDbZone::cast(dbObj) == nullptr) return;
    // The ancestors carry this kind of reactor too, so updating them sends further notifications
    // here. Without the flag each of those would start its own climb.
    s.busy = true;
    // The ancestors, nearest first, as far as the drawing's list of zones reaches.
    AcDbObjectId current = dbObj->objectId();
    for (;;) {
        const auto at = std::find(s.allZones.begin(), s.allZones.end(), current);
        if (at == s.allZones.end()) break;
        // With allZones {A, B, C} and parents {null, A, B}, a change of C updates B, then A, and
        // stops at A's null parent.
        const AcDbObjectId parent = s.parents[static_cast<std::size_t>(at - s.allZones.begin())];
        if (parent.isNull()) break;
        updateZone(parent);
        current = parent;
    }
    for (const AcDbObjectId& rootId : s.rootZones) {
        // The zone that sent the notification is not opened for write again.
        if (rootId == dbObj->objectId()) continue;
        AcDbObjectPointer<AecDbZone> root(rootId, AcDb::kForWrite);
        if (root.openStatus() != Acad::eOk) continue;
        // The gross zone is recognised by its name, in any letter case. It is only measured in
        // this loop, while the other roots are recomputed.
        const bool gross = ::wcscasecmp(root->name(), L"Gross Floor Area") == 0;
        if (!gross) root->update();
        const double area = root->area(6);
        root.close();  // before the construction area is adjusted through the zones
        // The tolerance keeps small differences from reshaping the dummy: with a boundary of
        // 250.0, a zone area of 249.95 is left alone, while 249.8 leads to an adjustment.
        if (gross && s.on && std::fabs(area - s.boundaryArea) > 0.1) adjustConstructionArea();
    }
    s.busy = false;
}

// This is a plain flag, not a counter, and the same one the reactor code uses:
// attachTagAndZoneReactors leaves it cleared once it has gone through the zones.
void setTagZoneReactorsBusy(bool busy) { state().busy = busy; }

bool tagZoneReactorsBusy() { return state().busy; }

// A tag that already has such a reactor keeps it, together with the space id stored in it; the new
// spaceId is then not used.
void attachTagReactor(AcDbObject* tag, AcDbObjectId spaceId) {
    if (tag == nullptr || hasOwnReactor<ArchTagReactor>(tag)) return;
    ownReactors().push_back(std::make_unique<ArchTagReactor>(spaceId));
    // The drawing object gets a raw pointer. It stays valid when the vector grows, because only
    // the unique_ptr moves, not the reactor it owns.
    tag->addReactor(ownReactors().back().get());
}

void attachZoneReactor(AcDbObject* zone) {
    if (zone == nullptr || hasOwnReactor<ArchZoneReactor>(zone)) return;
    ownReactors().push_back(std::make_unique<ArchZoneReactor>());
    zone->addReactor(ownReactors().back().get());
}

void attachTagAndZoneReactors() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    // Pairs of tag and space are collected first and the reactors attached in a second pass, when
    // the references and spaces opened for the search are closed again. Tags whose anchor or space
    // is missing are left out.
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> tags;
    for (const AcDbObjectId& id : modelSpaceObjects<AecDbMvBlockRef>(db)) {
        std::unique_ptr<AecDbTagAnchor> anchor;
        if (AcDbObjectPointer<AecDbMvBlockRef> reference(id, AcDb::kForRead); reference.openStatus() == Acad::eOk)
            anchor.reset(reference->getAnchor());
        if (anchor == nullptr) continue;
        AcDbObjectPointer<AecDbSpace> space(anchor->referenceId(), AcDb::kForRead);
        if (space.openStatus() == Acad::eOk) tags.emplace_back(id, space->objectId());
    }
    for (const auto& [tagId, spaceId] : tags) {
        AcDbObjectPointer<AcDbObject> tag(tagId, AcDb::kForRead);
        if (tag.openStatus() == Acad::eOk) attachTagReactor(tag, spaceId);
    }
    GrossAreaState& s = state();
    // The lists are emptied before the zones are searched, so a drawing without zones does not
    // keep the ids of the previous one.
    s.allZones.clear();
    s.parents.clear();
    s.rootZones.clear();
    refreshGrossAreaState(db, true);
    AcDbObjectIdArray zones;
    ZUB_CAecAreaGroup::findAllGroupsFromDwg(zones, db);
    if (zones.isEmpty()) return;
    s.busy = true;
    for (const AcDbObjectId& id : zones) {
        AcDbObjectPointer<AecDbZone> zone(id, AcDb::kForRead);
        if (zone.openStatus() != Acad::eOk) continue;
        s.allZones.push_back(id);
        AcDbObjectId parent;
        // Both branches add a parent, which keeps the two lists equally long. A failed lookup
        // stores null but does not make the zone a root; only a successful lookup with a null
        // parent does.
        if (ZUB_CAecAreaGroup::getParentOf(id, parent) != 0) {
            s.parents.push_back(parent);
            if (parent.isNull()) s.rootZones.push_back(id);
        } else {
            s.parents.push_back(AcDbObjectId());
        }
        attachZoneReactor(zone);
    }
    s.busy = false;
}

// The state is first switched on by the mere presence of a valid boundary, then confirmed by
// reading the boundary area and finding the net and construction zones. If any of these steps
// fails it ends up off, with the net group and dummy null and the area 0.
void refreshGrossAreaState(AcDbDatabase* db, bool updateGross) {
    GrossAreaState& s = state();
    s.rootZone = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, db);
    int inForce = 0;  // the boundary counts here whether or not it is in force for the room update
    s.grossBoundary = s.rootZone.isNull() ? AcDbObjectId() : ZUB_CAecGrossArea::getIdBgfGeometry(s.rootZone, inForce);
    s.on = !s.grossBoundary.isNull() && s.grossBoundary.isValid();
    s.netGroup.setNull();
    s.constructionDummy.setNull();
    if (s.on) {
        // Recomputing comes before the zones are looked up and checked below.
        if (updateGross) updateGrossAndConstructionArea();
        AcDbObjectId construction, net;
        // A boundary whose area cannot be read keeps the state off: an area of 0 would count
        // every zone change as a difference.
        s.on = boundaryArea(s.grossBoundary, s.boundaryArea) &&
               ZUB_CAecAreaGroup::getKgfNgfFromRoot(s.rootZone, construction, net) != 0 && canOpenZone(net) &&
               constructionDummyOf(construction, s.constructionDummy);
        if (s.on) s.netGroup = net;
        else s.constructionDummy.setNull();
    }
    if (!s.on) s.boundaryArea = 0.0;
    s.warnOnce = true;
    s.drawing = db;
}

// Fills the gap between boundary and net area with a square: a boundary of 250 and a net area of
// 225 leave 25, so the dummy becomes 5 by 5. The dummy's former size plays no part. Without a
// positive difference the dummy keeps its shape.
void adjustConstructionArea() {
    GrossAreaState& s = state();
    if (!s.on) return;
    double difference = 0.0;
    {
        // The inner block closes the net zone before the dummy is opened for write.
        AcDbObjectPointer<AecDbZone> net(s.netGroup, AcDb::kForRead);
        if (net.openStatus() != Acad::eOk) return;
        difference = s.boundaryArea - net->area(6);
    }
    if (difference > 0.0) {
        AcDbObjectPointer<AecDbSpace> dummy(s.constructionDummy, AcDb::kForWrite);
        if (dummy.openStatus() != Acad::eOk) return;
        const double side = std::sqrt(difference);
        dummy->setProfile(AecGeProfile(AecGeRing::rectangle(AcGePoint2d(0, 0), AcGePoint2d(side, side))));
    } else if (s.warnOnce) {
        AfxMessageBox(L"The sum of areas is larger than the polyline for the gross floor area!", MB_OK);
        s.warnOnce = false;
    }
}
