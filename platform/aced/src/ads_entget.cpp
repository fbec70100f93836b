// Reading, erasing and walking entities at the ADS level: acdbEntGet, acdbEntGetX, acdbEntDel,
// acdbEntUpd, acdbEntNext, acdbEntLast, acdbHandEnt.
#include <algorithm>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbLayerTable.h"
#include "AcDbSequenceEnd.h"
#include "acedads.h"
#include "ads_detail.h"

using aced::ads::idOf;
using aced::ads::setErrno;

namespace {

// Turns entity names into object ids and answers from the database; a name without an object ends
// in ERRNO with a null list or RTERROR, while acdbEntNext takes the null name as the start of the
// walk. The walk keeps no state: acdbEntNext rebuilds the lists of parts and container entities
// from the database and finds its place by id. The helpers that build these lists also open erased
// objects, because a walk may stand on an entity that was just deleted.
resbuf* listOf(const ads_name ent, const resbuf* apps) {
    auto id = idOf(ent);
    if (!id) {
        setErrno(AdsErrno::kInvalidName);
        return nullptr;
    }
    AcDbDxfItemList items;
    if (!aced::ads::entityList(*id, apps, items)) return nullptr;
    return acdbItemsToResbufChain(items);
}

// The parts of a complex entity and its SEQEND, in walk order; empty for other entities.
std::vector<AcDbObjectId> partsOf(AcDbObjectId ownerId) {
    std::vector<AcDbObjectId> out;
    AcDbEntity* owner = nullptr;
    // The last argument admits an erased owner, so a walk can go on from a deleted polyline;
    // nextLive leaves out erased parts later.
    if (acdbOpenAcDbEntity(owner, ownerId, AcDb::kForRead, true) != Acad::eOk) return out;
    AcDbObjectIdArray parts;
    AcDbObjectId seqend;
    if (acdbIsComplexEntity(owner) && acdbGetComplexEntityParts(owner, parts, seqend) == Acad::eOk) {
        for (AcDbObjectId id : parts) out.push_back(id);
        // The SEQEND goes last, so the walk reaches it after the parts and before the next main
        // entity.
        if (!seqend.isNull()) out.push_back(seqend);
    }
    owner->close();
    return out;
}

// The main entities of the container an entity lives in: every layout for entities of model
// or paper space, the block's own entities for a block definition.
std::vector<AcDbObjectId> containerEntities(AcDbObjectId entityId) {
    AcDbObject* ent = nullptr;
    if (acdbOpenAcDbObject(ent, entityId, AcDb::kForRead, true) != Acad::eOk) return {};
    // Only the owner's id is needed, so the entity is closed before its owner is opened.
    const AcDbObjectId ownerId = ent->ownerId();
    ent->close();
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, ownerId, AcDb::kForRead, true) != Acad::eOk) return {};
    const bool layout = btr->isLayout();
    std::vector<AcDbObjectId> ids;
    // The starting entity stays in the list even when erased, because nextLive needs its position.
    // With A, B (erased) and C, a walk standing on B finds B and goes on to C; without B in the
    // list it would end there.
    if (!layout)
        for (AcDbObjectId id : btr->entityIds())
            if (!id.isErased() || id == entityId) ids.push_back(id);
    btr->close();
    if (!layout) return ids;
    std::vector<AcDbObjectId> all;
    // Joining the layouts into one list carries the walk from the last entity of model space to
    // the first of a paper space. A layout that cannot be opened is skipped.
    for (AcDbObjectId layoutId : aced::ads::layoutIds(entityId.database())) {
        AcDbBlockTableRecord* space = nullptr;
        if (acdbOpenObject(space, layoutId, AcDb::kForRead) != Acad::eOk) continue;
        for (AcDbObjectId id : space->entityIds())
            if (!id.isErased() || id == entityId) all.push_back(id);
        space->close();
    }
    return all;
}

// The first entity of the list that is not erased after `after` (a null id: from the start);
// nothing when `after` is not in the list or nothing follows.
std::optional<AcDbObjectId> nextLive(const std::vector<AcDbObjectId>& list, AcDbObjectId after) {
    auto it = list.begin();
    if (!after.isNull()) {
        it = std::find(list.begin(), list.end(), after);
        // An id that is not in the list ends the search rather than restarting it, which could
        // make a caller's loop run forever.
        if (it == list.end()) return std::nullopt;
        ++it;
    }
    // Starting behind the given id, the loop passes over erased entries: for 10, 11 (erased), 12
    // and a start at 10 it gives 12.
    for (; it != list.end(); ++it)
        if (!it->isErased()) return *it;
    return std::nullopt;
}

// The next main entity after a main entity.
std::optional<AcDbObjectId> nextMain(AcDbObjectId mainId) { return nextLive(containerEntities(mainId), mainId); }

// The entity must be open already. A layer that cannot be opened counts as unlocked.
bool onLockedLayer(const AcDbEntity* ent) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, ent->layerId(), AcDb::kForRead) != Acad::eOk) return false;
    const bool locked = layer->isLocked();
    layer->close();
    return locked;
}

}  // namespace

resbuf* acdbEntGet(const ads_name ent) { return listOf(ent, nullptr); }

resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps) { return listOf(ent, apps); }

// Switches the erased state, so a second call on the same name brings the entity back. Parts of a
// complex entity are refused here; they are not erased on their own.
int acdbEntDel(const ads_name ent) {
    auto id = idOf(ent);
    if (!id || !aced::ads::partOwner(*id).isNull()) {
        setErrno(AdsErrno::kInvalidName);
        return RTERROR;
    }
    AcDbEntity* entity = nullptr;
    // Opening erased entities too is what makes the second, restoring call possible.
    if (acdbOpenAcDbEntity(entity, *id, AcDb::kForWrite, true) != Acad::eOk) {
        setErrno(AdsErrno::kInvalidName);
        return RTERROR;
    }
    // The lock is tested before the state changes and holds for restoring as well as for erasing.
    if (onLockedLayer(entity)) {
        entity->close();
        setErrno(AdsErrno::kLockedLayer);
        return RTERROR;
    }
    const Acad::ErrorStatus es = entity->erase(!entity->isErased());
    entity->close();
    if (es != Acad::eOk) {
        setErrno(AdsErrno::kInvalidName);
        return RTERROR;
    }
    return RTNORM;
}

// Only checks the name: a known one gives RTNORM and the entity is left as it is.
int acdbEntUpd(const ads_name ent) {
    if (!idOf(ent)) {
        setErrno(AdsErrno::kInvalidName);
        return RTERROR;
    }
    return RTNORM;
}

// The null name starts at the first live main entity of the layouts, so block definitions are
// entered only from a name inside them. On failure result is not written.
int acdbEntNext(const ads_name ent, ads_name result) {
    if (result == nullptr) {
        setErrno(AdsErrno::kNullPointer);
        return RTERROR;
    }
    std::optional<AcDbObjectId> next;
    if (ent == nullptr || aced::ads::isNullName(ent)) {
        next = nextLive(aced::ads::layoutEntities(aced::ads::workingDb()), AcDbObjectId());
    } else {
        auto id = idOf(ent);
        if (!id) {
            setErrno(AdsErrno::kInvalidName);
            return RTERROR;
        }
        const AcDbObjectId owner = aced::ads::partOwner(*id);
        if (owner.isNull()) {
            // A main entity: its parts first, then the next main entity.
            next = nextLive(partsOf(*id), AcDbObjectId());
            // A simple entity has no parts and comes straight here, as does a complex one whose
            // parts are all erased.
            if (!next) next = nextMain(*id);
        } else {
            next = nextLive(partsOf(owner), *id);
            // After the SEQEND the walk continues behind the owner, since the part itself is not
            // in the container's list of main entities.
            if (!next) next = nextMain(owner);
        }
    }
    if (!next) {
        setErrno(AdsErrno::kEndOfEntities);
        return RTERROR;
    }
    aced::ads::setName(result, *next);
    return RTNORM;
}

int acdbEntLast(ads_name result) {
    if (result == nullptr) {
        setErrno(AdsErrno::kNullPointer);
        return RTERROR;
    }
    const std::vector<AcDbObjectId> all = aced::ads::layoutEntities(aced::ads::workingDb());
    if (all.empty()) {
        setErrno(AdsErrno::kNoLastEntity);
        return RTERROR;
    }
    // The highest handle decides, not the place in the walk: handles are given out in rising
    // order, while paper space is walked after model space. With handles 2A, 31, 2F in walk order
    // the result is 31.
    const auto last = std::max_element(all.begin(), all.end(), [](AcDbObjectId a, AcDbObjectId b) {
        return a.handle() < b.handle();
    });
    aced::ads::setName(result, *last);
    return RTNORM;
}

// A null argument or a missing working database is answered like a bad handle, with
// kInvalidHandle. The erased state is not tested here.
int acdbHandEnt(const ACHAR* handle, ads_name entres) {
    AcDbDatabase* db = aced::ads::workingDb();
    if (handle == nullptr || entres == nullptr || db == nullptr) {
        setErrno(AdsErrno::kInvalidHandle);
        return RTERROR;
    }
    const AcDbHandle h(handle);
    AcDbObjectId id;
    // The false argument asks for existing objects only, so an unknown handle does not create an
    // id.
    if (h.isNull() || db->getAcDbObjectId(id, false, h) != Acad::eOk || id.isNull() || !id.isValid()) {
        setErrno(AdsErrno::kInvalidHandle);
        return RTERROR;
    }
    aced::ads::setName(entres, id);
    return RTNORM;
}
