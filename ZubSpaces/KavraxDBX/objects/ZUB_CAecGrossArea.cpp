/*
 * Keeps a building's construction area equal to gross area less net area by resizing one square
 * dummy space in the KGF group. Rooms come in through collectForUpdate, which either records them
 * or turns their area groups into entries; doCollectedUpdate then works the entries off and
 * empties the arrays. updateGrossAndConstructionArea handles the working drawing's top group
 * instead: it resizes the dummy at once when a stored boundary is in force, and otherwise feeds
 * the rooms back into the collecting path. Both paths read the boundary through getIdBgfGeometry,
 * from the key of a dictionary entry that setIdBgfGeometry writes. The group arrays and wallEnds
 * share one index and must grow and shrink together.
 */
#include "ZUB_CAecGrossArea.h"

#include <cmath>

#include "AcDbBlockTable.h"
#include "AcDbDictionary.h"
#include "AcDbHandle.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDbZone.h"
#include "AecGe.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubLayerRecords.h"
#include "ZubSpacesUtil.h"
#include "ZubTestLayer.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"
#include "afxmsgbox.h"
#include "winuser.h"

namespace {

int g_grossAreaSumError = 0;

constexpr const ACHAR* kBgfGeoDict = L"KAVRIN_BGFGEO";
constexpr const ACHAR* kAreaLayer = L"Kavrin_X";
constexpr const ACHAR* kSumTooLarge = L"The sum of all areas is larger than the total area!";

AcDbDatabase* workingDrawing() { return acdbHostApplicationServices()->workingDatabase(); }

// The first entry of a dictionary that is not erased: its key and value id; false when none.
bool firstEntry(const AcDbDictionary* dict, CString& key, AcDbObjectId& value) {
    // The iterator belongs to the caller, hence the delete below. The loop steps once more after a
    // hit, which does no harm because key and value are already copied out.
    AcDbDictionaryIterator* it = dict->newIterator();
    bool found = false;
    for (; it != nullptr && !it->done() && !found; it->next()) {
        if (it->objectId().isErased()) continue;
        key = it->name();
        value = it->objectId();
        found = true;
    }
    delete it;
    return found;
}

// Erases the object of `id` (open for write); false when it cannot be opened.
bool eraseObject(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForWrite);
    if (obj.openStatus() != Acad::eOk) return false;
    obj->erase(true);
    return true;
}

// The area of the boundary entity: an AEC space's or a polyline's. False when it is neither or
// cannot be opened.
bool boundaryArea(const AcDbObjectId& id, double& area, AecGeProfile* profile) {
    if (id.isNull()) return false;
    AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead);
    if (obj.openStatus() != Acad::eOk) return false;
    if (auto* space = AecDbSpace::cast(obj)) {
        area = space->area();
        // An outline comes from a space alone; for a polyline the caller's profile stays as it was
        // passed in.
        if (profile != nullptr) {
            *profile = AecGeProfile();
            space->getWorldProfile(*profile);
        }
        return true;
    }
    auto* polyline = AcDbPolyline::cast(obj);
    return polyline != nullptr && polyline->getArea(area) == Acad::eOk;
}

// Every room that refers to one of the AEC spaces among `ids`, directly or through its partial
// space, each once.
AcDbObjectIdArray roomsOfSpaces(const AcDbObjectIdArray& ids, AcDbDatabase* db) {
    AcDbObjectIdArray rooms;
    for (int i = 0; i < ids.length(); ++i) {
        // The temporary holder closes the space at the end of this statement, so it is no longer
        // open when findRoomOfArea runs. Ids that are not spaces, such as groups, fail the typed
        // open and are skipped.
        if (AcDbObjectPointer<AecDbSpace>(ids[i], AcDb::kForRead).openStatus() != Acad::eOk) continue;
        const AcDbObjectId room = ZUB_CAecAreaGroup::findRoomOfArea(ids[i], db);
        if (!room.isNull() && !rooms.contains(room)) rooms.append(room);
    }
    return rooms;
}

}  // namespace

ZUB_CAecGrossArea::ZUB_CAecGrossArea(QuorvelSpace* space) : bInitIsOk(space != nullptr ? 1 : 0), pSpace(space) {}

ZUB_CAecGrossArea::~ZUB_CAecGrossArea() { releaseArrays(); }

void ZUB_CAecGrossArea::releaseArrays() {
    rooms.setLogicalLength(0);
    walls.setLogicalLength(0);
    kgfGroups.setLogicalLength(0);
    ngfGroups.setLogicalLength(0);
    bgfGroups.setLogicalLength(0);
    wallEnds.setLogicalLength(0);
}

int ZUB_CAecGrossArea::getGrossAreaErrorFlag() { return g_grossAreaSumError; }
void ZUB_CAecGrossArea::setGrossAreaErrorFlag(int flag) { g_grossAreaSumError = flag; }

// ---- collecting ------------------------------------------------------------------------------------

int ZUB_CAecGrossArea::collectForUpdate(QuorvelSpace* room, int& force) {
    if (room == nullptr) return 0;
    AcDbDatabase* db = room->database() != nullptr ? room->database() : workingDrawing();
    // The setting is overruled by a nonzero force. This is how doCollectedUpdate gets entries for
    // rooms that were merely recorded here.
    if (QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kAutoGrossArea, db) == 0 && force == 0) {
        if (!rooms.contains(room->objectId())) rooms.append(room->objectId());
        int inForce = 0;
        getIdBgfGeometry(QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, db), inForce);
        // When the room's drawing is the working one, the update finds the same boundary in force
        // and takes its direct branch, which collects no rooms, so the two functions do not call
        // each other endlessly.
        if (inForce != 0) updateGrossAndConstructionArea();
        return 1;
    }
    // The first space and its first area decide which groups the room counts for; further ones are
    // not looked at. A room without spaces or areas is not an error and still gives 1.
    const AcDbObjectIdArray spaces = room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    if (spaces.isEmpty()) return 1;
    AcDbObjectIdArray areas;
    ZUB_CAecGeometry(spaces[0]).getAllAecDbArea(areas);
    if (areas.isEmpty()) return 1;
    AcDbObjectId bgf, kgf, ngf;
    // A KGF group gets one entry, from the first room that reaches it. Without this test its
    // construction area would be computed once for every room in it.
    if (ZUB_CAecAreaGroup::getBgfKgfNgfFrom(areas[0], bgf, kgf, ngf) == 0 || kgfGroups.contains(kgf)) return 1;
    AcDbObjectIdArray connected;
    const AcDbObjectIdArray bounding = room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
    // All bounding walls share one list, so a wall reachable from several of them is entered once
    // and its connections are followed once.
    for (int i = 0; i < bounding.length(); ++i) getAllConnectedWalls(bounding[i], connected);
    kgfGroups.append(kgf);
    ngfGroups.append(ngf);
    bgfGroups.append(bgf);
    walls.append(connected);
    // Stores the end of this entry's run in the flat wall list. With 5 walls for the first entry
    // and 3 for the second, wallEnds holds 5 and 8, and the second entry owns walls[5] to
    // walls[7].
    wallEnds.append(walls.length());
    return 1;
}

int ZUB_CAecGrossArea::doCollectedUpdate() {
    const AcDbObjectIdArray recorded = rooms;
    for (int i = 0; i < recorded.length(); ++i) {
        AcDbObjectPointer<QuorvelSpace> room(recorded[i], AcDb::kForRead);
        if (room.openStatus() != Acad::eOk) continue;
        // Force 1 takes collectForUpdate past its recording branch, so the recorded rooms become
        // entries whatever the setting says, and no room is recorded anew.
        int force = 1;
        collectForUpdate(room, force);
    }
    int result = 1;
    for (int i = 0; i < kgfGroups.length(); ++i) {
        AcDbObjectIdArray run;
        // The run starts where the previous entry's run ended, or at 0 for the first entry.
        for (int w = i == 0 ? 0 : wallEnds[i - 1]; w < wallEnds[i]; ++w) run.append(walls[w]);
        ZUB_CAecAreaGroup ngf(ngfGroups[i], 0);
        if (run.isEmpty()) ngf.getArrayWalls(run);
        if (ngf.getbInitIsOk() == 0) continue;
        double net = 0.0;
        if (ngf.getArea(net, 0, nullptr) == 0) net = 0.0;
        AecGeProfile profile;
        int inForce = 0;
        double gross = 0.0;
        if (getBoundaryFrom(bgfGroups[i], run, &profile, inForce, gross) == 0) continue;
        ZUB_CAecAreaGroup kgf(kgfGroups[i], 0);
        AcDbObjectIdArray children;
        kgf.getAllChilds(children, 0, 0);
        // Without a boundary in force there is no gross area to subtract from, so the KGF group is
        // left without children and reports no leftover construction area.
        if (inForce == 0) {
            for (int c = 0; c < children.length(); ++c) kgf.removeChild(children[c]);
        } else if (!children.isEmpty()) {
            // With a gross area of 120 and a net area of 100 the dummy becomes a square of area
            // 20. A net area above the gross one makes the call return 0 and leaves the dummy
            // unchanged. A KGF group without children gets no dummy here;
            // updateGrossAndConstructionArea is the one that creates it.
            result = setDummyKgfArea(children[0], gross - net, kgf);
        }
    }
    releaseArrays();
    return result;
}

int ZUB_CAecGrossArea::getAllConnectedWalls(const AcDbObjectId& wall, AcDbObjectIdArray& found) {
    if (found.contains(wall)) return 1;
    // Entered before its connections are followed, which ends the recursion on closed rings: for
    // walls A, B and C joined in a triangle, C finds A already in the list and stops. A wall that
    // cannot be opened stays in the list too, but leads no further.
    found.append(wall);
    std::vector<AecDbWall::Connection> connections;
    {
        // Closed before the connected walls are opened.
        AcDbObjectPointer<AecDbWall> opened(wall, AcDb::kForRead);
        if (opened.openStatus() != Acad::eOk) return 1;
        opened->getConnections(connections);
    }
    int result = 1;
    for (const AecDbWall::Connection& c : connections)
        if (!found.contains(c.wallId)) result = getAllConnectedWalls(c.wallId, found);
    return result;
}

// ---- the stored boundary -------------------------------------------------------------------------

int ZUB_CAecGrossArea::getBoundaryFrom(const AcDbObjectId& group, const AcDbObjectIdArray&, AecGeProfile* profile,
                                       int& inForce, double& area) {
    const AcDbObjectId boundary = getIdBgfGeometry(group, inForce);
    // Set ahead of the flag test, so that a caller without a boundary in force reads 0.0 and not
    // whatever its variable held before.
    area = 0.0;
    if (inForce == 0) return 1;
    // A boundary in force that is gone gives no gross area: the caller leaves the construction
    // area as it is rather than reading an area that was never set.
    return boundaryArea(boundary, area, profile) ? 1 : 0;
}

// For read, nothing is created and a missing dictionary gives null. For write, the extension
// dictionary and the sub-dictionary are made on demand. The result is open, so both callers hand
// it straight to a holder of their own that closes it.
AcDbDictionary* ZUB_CAecGrossArea::getBgfGeoDictPointer(const CString& name, const AcDbObjectId& group,
                                                        AcDb::OpenMode mode) {
    const bool write = mode == AcDb::kForWrite;
    AcDbObjectId extensionId;
    {
        // Closed before its extension dictionary is opened.
        AcDbObjectPointer<AcDbObject> obj(group, AcDb::kForRead);
        if (obj.openStatus() != Acad::eOk) return nullptr;
        extensionId = obj->extensionDictionary();
        // The group itself is written only when its extension dictionary is still to be made.
        if (extensionId.isNull() && write && obj->upgradeOpen() == Acad::eOk &&
            obj->createExtensionDictionary() == Acad::eOk)
            extensionId = obj->extensionDictionary();
    }
    if (extensionId.isNull()) return nullptr;
    // The sub-dictionary goes to the caller open, the holder giving it up.
    AcDbObjectPointer<AcDbDictionary> sub;
    {
        AcDbObjectPointer<AcDbDictionary> extension(extensionId, mode);
        if (extension.openStatus() != Acad::eOk) return nullptr;
        AcDbObjectId subId;
        if (extension->getAt(name, subId) == Acad::eOk) {
            sub.open(subId, mode);
        } else if (write) {
            // Deleted by the holder when the extension dictionary refuses it.
            sub.create();
            if (!ZUB_CHECK(extension->setAt(name, sub, subId) == Acad::eOk)) return nullptr;
        }
    }
    // The holder is empty here when the name is missing in read mode or when the sub-dictionary
    // could not be opened.
    if (sub == nullptr) return nullptr;
    // Hard ownership protects the entries from a purge.
    if (write) sub->setTreatElementsAsHard(true);
    AcDbDictionary* opened = nullptr;
    // After the release the holder no longer closes the dictionary when it goes out of scope; that
    // duty passes on with the pointer.
    sub.release(opened);
    return opened;
}

int ZUB_CAecGrossArea::getFromDictKey(const CString& key, AcDbObjectId& id, int& flag, AcDbDatabase* pDb) {
    id = AcDbObjectId::kNull;
    flag = 0;
    // Splits at the last underscore: "2A7_1" gives the handle text "2A7" and the flag 1, "2A7_0"
    // the same handle and the flag 0.
    const int at = key.ReverseFind(L'_');
    if (at < 0) return 0;
    const wchar_t last = key.GetLength() > 0 ? key[key.GetLength() - 1] : L'0';
    // The flag is set before the handle is resolved and survives a failure to resolve it.
    // getBoundaryFrom depends on this to tell a boundary that is in force but gone from having
    // none in force.
    flag = (last >= L'1' && last <= L'9') ? 1 : 0;
    const CString handleText = key.Left(at);
    if (pDb == nullptr || handleText.IsEmpty()) return 0;
    AcDbObjectId resolved;
    // The false argument forbids creating an id for an unknown handle, so a stale key fails here.
    if (pDb->getAcDbObjectId(resolved, false, AcDbHandle(handleText.GetString())) != Acad::eOk) return 0;
    id = resolved;
    return 1;
}

AcDbObjectId ZUB_CAecGrossArea::getIdBgfGeometry(const AcDbObjectId& group, int& flag) {
    flag = 0;
    AcDbObjectId boundary;
    if (group.isNull()) return boundary;
    AcDbDictionary* opened = getBgfGeoDictPointer(kBgfGeoDict, group, AcDb::kForRead);
    AcDbObjectPointer<AcDbDictionary> dict;
    // The holder takes over the open dictionary and closes it on every return below.
    if (dict.acquire(opened) != Acad::eOk) return boundary;
    CString key;
    AcDbObjectId value;
    // Only the first live entry counts. The handle is looked up in the dictionary's own database,
    // which need not be the working one.
    if (firstEntry(dict, key, value)) getFromDictKey(key, boundary, flag, dict->database());
    return boundary;
}

int ZUB_CAecGrossArea::setIdBgfGeometry(const AcDbObjectId& group, const AcDbObjectId& boundary, int& flag) {
    AcDbDictionary* opened = getBgfGeoDictPointer(kBgfGeoDict, group, AcDb::kForWrite);
    AcDbObjectPointer<AcDbDictionary> dict;
    if (dict.acquire(opened) != Acad::eOk) return 0;
    AcDbDatabase* db = dict->database();
    const bool boundaryValid = !boundary.isNull() && !boundary.isErased();
    const int newFlag = flag != 0 ? 1 : 0;
    bool kept = false;
    CString key;
    AcDbObjectId value;
    // Each pass erases the entry it looked at, and firstEntry skips erased ones, so the loop moves
    // on to the next entry until none is left.
    while (firstEntry(dict, key, value)) {
        AcDbObjectId former;
        int formerFlag = 0;
        getFromDictKey(key, former, formerFlag, db);
        // Compares by entity, not by key. If "2A7_0" is stored and the same boundary comes with
        // flag 1, the entry is erased, the entity is kept, and "2A7_1" is written after the loop.
        if (!former.isNull() && former == boundary) {
            // The entry names the new boundary already. With the same flag it stays as it is; with
            // another flag it is replaced below, so that the flag takes effect.
            if (formerFlag == newFlag) {
                kept = true;
                break;
            }
        } else if (!former.isNull() && boundaryValid) {
            // The former boundary entity is erased only when a valid one takes its place. With a
            // null or erased new boundary just the entry goes and the entity stays in the drawing.
            eraseObject(former);
        }
        // Giving up here is necessary: an entry that cannot be erased would be found again on
        // every pass and the loop would never end.
        if (!ZUB_CHECK(eraseObject(value))) return 0;
    }
    if (kept) return 1;
    CString newKey;
    newKey.Format(L"%s_%d", ZUB_GetcStrHandle(boundary).GetString(), newFlag);
    // Closed by the holder once the dictionary owns it, deleted when it was refused.
    AcDbObjectPointer<AcDbDictionary> entry;
    entry.create();
    AcDbObjectId entryId;
    return ZUB_CHECK(dict->setAt(newKey, entry, entryId) == Acad::eOk) ? 1 : 0;
}

// ---- the dummy construction area -----------------------------------------------------------------

AcDbObjectId ZUB_CAecGrossArea::getAreaLayer(AcDbDatabase* pDb) {
    AcDbObjectId layerId;
    // The layer maker reports its own failures; after one the lookup, which would call the maker
    // again, is not tried.
    if (test_layer(kAreaLayer, 0) != RTNORM) return layerId;
    // A layer that could not be made or found has been reported by the lookup.
    if (ZUB_GetLayerIdFromLayerName(layerId, kAreaLayer, 1, pDb) == 0) return layerId;
    AcDbObjectPointer<AcDbLayerTableRecord> layer(layerId, AcDb::kForWrite);
    // Done on every call, so a layer thawed in the meantime is frozen again and the dummy square
    // on it stays out of the display.
    if (ZUB_CHECK(layer.openStatus() == Acad::eOk)) layer->setIsFrozen(true);
    return layerId;
}

int ZUB_CAecGrossArea::setDummyKgfArea(const AcDbObjectId& dummy, double area, ZUB_CAecAreaGroup& kgf) {
    // Keeps a negative value away from the square root. Zero passes and gives a square with sides
    // of 0.
    if (area < 0.0) return 0;
    // An area of 25 gives a square of 5 by 5. Only the area matters, since the square stands for
    // no real outline.
    const double side = std::sqrt(area);
    const AecGeProfile square = AecGeProfile::rectangle(side, side);
    if (!dummy.isNull()) {
        AcDbObjectPointer<AcDbObject> obj(dummy, AcDb::kForRead);
        if (obj.openStatus() == Acad::eOk) {
            if (auto* space = AecDbSpace::cast(obj)) {
                ZUB_CUpgradeOpenEntity upgrade(space);
                // The dummy is open for read so far; the guard upgrades it, unlocking its layer if
                // needed. If that fails, the old size stays and the result is still 1.
                if (upgrade.isWriteEnabled() != 0) space->setProfile(square);
            }
            return 1;
        }
        // The id no longer opens, so it leaves the group before a new dummy is made below;
        // otherwise the group would keep a dead child.
        kgf.removeChild(dummy);
    }
    AcDbDatabase* db = workingDrawing();
    if (db == nullptr) return 1;
    // Deleted by the holder while model space has not taken it, closed by it afterwards.
    AcDbObjectPointer<AecDbSpace> space;
    space.create();
    space->setProfile(square);
    space->setDatabaseDefaults(db);
    AcDbObjectId spaceId;
    AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForWrite);
    if (!ZUB_CHECK(model.openStatus() == Acad::eOk && model->appendAcDbEntity(spaceId, space) == Acad::eOk)) return 1;
    model.close();
    // Has to follow setDatabaseDefaults, which puts the space on the drawing's current layer.
    space->setLayer(getAreaLayer(db));
    const AcDbObjectId style = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdAreaStyle, db);
    if (!style.isNull()) space->setStyle(style);
    // The group opens its new child.
    space.close();
    kgf.addChild(spaceId);
    return 1;
}

// ---- the global update ---------------------------------------------------------------------------

int updateGrossAndConstructionArea() {
    AcDbDatabase* db = workingDrawing();
    const AcDbObjectId top = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, db);
    ZUB_CAecAreaGroup topGroup(top, 0);
    if (topGroup.getbInitIsOk() == 0) return 0;
    int inForce = 0;
    const AcDbObjectId boundary = ZUB_CAecGrossArea::getIdBgfGeometry(top, inForce);
    ZUB_CAecGrossArea* gross = QuorvelSpacePrefs::getGrossAreaPointer(db);
    // No boundary in force: the rooms below the top group are collected again. Force 0 leaves it
    // to the drawing's setting whether each becomes an entry or is just recorded.
    if (inForce == 0) {
        if (gross != nullptr) {
            AcDbObjectIdArray below;
            topGroup.getAllChilds(below, 0, 1);
            const AcDbObjectIdArray rooms = roomsOfSpaces(below, db);
            for (int i = 0; i < rooms.length(); ++i) {
                AcDbObjectPointer<QuorvelSpace> room(rooms[i], AcDb::kForRead);
                if (room.openStatus() != Acad::eOk) continue;
                int force = 0;
                gross->collectForUpdate(room, force);
            }
            QuorvelSpacePrefs::doCollectedUpdate(db, 1);
        }
    } else {
        AcDbObjectId kgfId, ngfId;
        ZUB_CAecAreaGroup::getKgfNgfFromRoot(top, kgfId, ngfId);
        ZUB_CAecAreaGroup kgf(kgfId, 0), ngf(ngfId, 0);
        double net = 0.0, grossArea = 0.0;
        // Both areas must be readable before anything is changed; if one is not, the dummy keeps
        // its size and only the refresh at the end runs.
        if (gross != nullptr && kgf.getbInitIsOk() != 0 && ngf.getbInitIsOk() != 0 && ngf.getArea(net, 0, nullptr) != 0 &&
            boundaryArea(boundary, grossArea, nullptr)) {
            const double difference = grossArea - net;
            // A gross area of 90 against a net area of 100 gives -10, which no square can show.
            // The dummy is left alone and the user is warned, once until the flag is reset.
            if (difference <= 0.0) {
                if (ZUB_CAecGrossArea::getGrossAreaErrorFlag() == 0) {
                    AfxMessageBox(kSumTooLarge, MB_OK, 0);
                    ZUB_CAecGrossArea::setGrossAreaErrorFlag(1);
                }
            } else {
                AcDbObjectIdArray children;
                kgf.getAllChilds(children, 0, 0);
                // A null id makes setDummyKgfArea create the dummy, so an empty KGF group gets its
                // first child here. A gross area of 120 and a net area of 95 give it an area of
                // 25.
                gross->setDummyKgfArea(children.isEmpty() ? AcDbObjectId::kNull : children[0], difference, kgf);
                // The first child carries the whole difference, so further children would add to
                // the construction area and are taken out. Spaces are erased as well; other
                // objects merely leave the group.
                for (int i = 1; i < children.length(); ++i) {
                    bool isSpace = false;
                    {
                        // Closed before the group and the erasing open it again.
                        AcDbObjectPointer<AcDbObject> obj(children[i], AcDb::kForRead);
                        if (obj.openStatus() != Acad::eOk) continue;
                        isSpace = AecDbSpace::cast(obj) != nullptr;
                    }
                    // Removed from the group first, so that the group does not refer to an erased
                    // object.
                    kgf.removeChild(children[i]);
                    if (isSpace) eraseObject(children[i]);
                }
            }
        }
    }
    refreshAreaGroups(top);
    return 1;
}

int refreshAreaGroups(const AcDbObjectId& top) {
    AcDbObjectIdArray members;
    if (ZUB_CAecAreaGroup(top, 0).getAllChilds(members, 1, 0) == 0) return 0;
    for (int i = 0; i < members.length(); ++i) {
        // The deeper levels come first, because a group's area builds on those of its members. The
        // recursion also runs before the member is opened for write, so the member is not held
        // open while its own children are read and updated.
        refreshAreaGroups(members[i]);
        AcDbObjectPointer<AecDbZone> zone(members[i], AcDb::kForWrite);
        // Members that are not zones fail the typed open and are passed over.
        if (zone.openStatus() == Acad::eOk) zone->update();
    }
    return 1;
}
