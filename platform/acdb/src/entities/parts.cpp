/*
 * Holds the parts of a compound entity in two stores: ids of parts that live in a database, and
 * heap pointers to parts that wait because their owner has no database yet. append picks the
 * store, and flush moves waiting parts into the database once the owner is there. In both stores
 * the leading parts form a prefix whose length is counted beside the list, so whoever changes a
 * list must keep its counter in step. The end marker is created once, with the first part that
 * reaches the database. dwgOut and dwgIn carry the parts either by value or by id.
 */
#include "entities/detail/parts.h"

#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "core/Store.h"
#include "entities/detail/ent_util.h"

namespace acdbents {

PartList::~PartList() { clear(); }

// Deletes just the waiting parts, which this list owns. Parts behind ids belong to the database
// and are merely forgotten, neither erased nor closed.
void PartList::clear() {
    for (AcDbEntity* part : pending) delete part;
    pending.clear();
    leadingPending = 0;
    ids.clear();
    leadingIds = 0;
    seqend.setNull();
}

// Lists database parts before waiting ones. Exactly one half of an entry is filled: the id with a
// null pointer, or the pointer with a null id.
std::vector<AcDbObjectIterator::Entry> PartList::entries() const {
    std::vector<AcDbObjectIterator::Entry> out;
    out.reserve(count());
    for (AcDbObjectId id : ids) out.push_back({id, nullptr});
    for (AcDbEntity* part : pending) out.push_back({AcDbObjectId(), part});
    return out;
}

// Takes ownership of the part. A leading part goes in at the end of the prefix, which keeps the
// order of arrival: with pending {A, V} and leadingPending 1, a leading B gives {A, B, V} and 2.
void PartList::addPending(AcDbEntity* part, bool leading) {
    if (leading) {
        pending.insert(pending.begin() + leadingPending, part);
        ++leadingPending;
    } else {
        pending.push_back(part);
    }
}

// Does nothing once a marker is set, so append and flush can call it every time.
Acad::ErrorStatus PartList::makeSeqend(AcDbEntity* owner) {
    if (!seqend.isNull()) return Acad::eOk;
    AcDbDatabase* db = owner->database();
    if (db == nullptr) return Acad::eNotInDatabase;
    auto end = std::make_unique<AcDbSequenceEnd>();
    end->setPropertiesFrom(owner, false);
    AcDbObjectId id;
    if (Acad::ErrorStatus es = db->addAcDbObject(id, end.get()); es != Acad::eOk) return es;
    // The unique_ptr guards the marker only until the database has accepted it; deleting it after
    // that would destroy an object the database owns.
    AcDbSequenceEnd* raw = end.release();
    raw->setOwnerId(owner->objectId());
    raw->close();
    seqend = id;
    return Acad::eOk;
}

// With a database the part is added and left open for the caller to close. Without one the list
// takes the pointer and returns eOk with partId still null.
Acad::ErrorStatus PartList::append(AcDbEntity* owner, AcDbEntity* part, AcDbObjectId& partId, bool leading) {
    partId.setNull();
    if (part == nullptr) return Acad::eNullEntityPointer;
    if (!part->objectId().isNull()) return Acad::eAlreadyInDb;
    if (!owner->isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (inheritProperties) part->setPropertiesFrom(owner, false);
    AcDbDatabase* db = owner->database();
    if (db == nullptr) {
        addPending(part, leading);
        return Acad::eOk;
    }
    // Parts that don't inherit keep their own properties; only a layer that was never set is
    // filled in from the owner.
    if (!inheritProperties && part->layerId().isNull()) part->setLayer(owner->layerId(), false);
    owner->assertWriteEnabled();
    if (Acad::ErrorStatus es = db->addAcDbObject(partId, part); es != Acad::eOk) return es;
    part->setOwnerId(owner->objectId());
    if (leading) {
        ids.insert(ids.begin() + leadingIds, partId);
        ++leadingIds;
    } else {
        ids.push_back(partId);
    }
    return makeSeqend(owner);
}

// Enters an id without write check, end marker or property changes. An id already listed is
// ignored, and the owner is set directly in the object's state if the store can supply the object.
void PartList::appendRaw(AcDbEntity* owner, AcDbObjectId id, bool leading) {
    for (AcDbObjectId known : ids)
        if (known == id) return;
    if (leading) {
        ids.insert(ids.begin() + leadingIds, id);
        ++leadingIds;
    } else {
        ids.push_back(id);
    }
    if (AcDbObject* obj = acdbcore::Store::peek(id)) acdbcore::stateOf(obj).owner = owner->objectId();
}

void PartList::setSeqendRaw(AcDbEntity* owner, AcDbObjectId id) {
    seqend = id;
    if (AcDbObject* obj = acdbcore::Store::peek(id)) acdbcore::stateOf(obj).owner = owner->objectId();
}

Acad::ErrorStatus PartList::flush(AcDbEntity* owner) {
    AcDbDatabase* db = owner->database();
    if (db == nullptr || pending.empty()) return Acad::eOk;
    Acad::ErrorStatus result = Acad::eOk;
    std::vector<AcDbEntity*> parts;
    // Empties pending before the loop, so each part now belongs to the local list and ends up
    // either in the database or deleted.
    parts.swap(pending);
    const int leading = leadingPending;
    leadingPending = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        AcDbEntity* part = parts[i];
        if (inheritProperties) part->setPropertiesFrom(owner, false);
        else if (part->layerId().isNull() && !owner->layerId().isNull()) part->setLayer(owner->layerId(), false);
        AcDbObjectId id;
        if (Acad::ErrorStatus es = db->addAcDbObject(id, part); es != Acad::eOk) {
            // A refused part is deleted because nothing else holds it. The loop goes on with the
            // others, and the last such error is the one returned.
            delete part;
            result = es;
            continue;
        }
        part->setOwnerId(owner->objectId());
        part->close();
        // The index in the snapshot decides, so an earlier refusal doesn't shift the test. With
        // ids {A, B}, leadingIds 1 and parts {L, V} of which one leads, ids becomes {A, L, B, V}
        // and leadingIds 2.
        if (static_cast<int>(i) < leading) {
            ids.insert(ids.begin() + leadingIds, id);
            ++leadingIds;
        } else {
            ids.push_back(id);
        }
    }
    if (Acad::ErrorStatus es = makeSeqend(owner); es != Acad::eOk && result == Acad::eOk) result = es;
    return result;
}

// Peeks at the objects without opening them, so it works whatever their open state. Erased parts
// are passed over.
void PartList::forEachRead(const std::function<void(const AcDbEntity*)>& fn) const {
    for (AcDbObjectId id : ids) {
        const AcDbEntity* part = AcDbEntity::cast(acdbcore::Store::peek(id));
        if (part == nullptr || part->isErased()) continue;
        fn(part);
    }
    for (const AcDbEntity* part : pending) fn(part);
}

// Carries on after a failure and returns the first error. Erased parts count as no error, and
// waiting parts are handed over directly since they have no id to open.
Acad::ErrorStatus PartList::forEachWrite(const std::function<Acad::ErrorStatus(AcDbEntity*)>& fn) const {
    Acad::ErrorStatus result = Acad::eOk;
    for (AcDbObjectId id : ids) {
        AcDbEntity* part = nullptr;
        Acad::ErrorStatus es = acdbOpenObject(part, id, AcDb::kForWrite);
        if (es == Acad::eWasErased) continue;
        if (es == Acad::eOk) {
            es = fn(part);
            part->close();
        }
        if (es != Acad::eOk && result == Acad::eOk) result = es;
    }
    for (AcDbEntity* part : pending) {
        const Acad::ErrorStatus es = fn(part);
        if (es != Acad::eOk && result == Acad::eOk) result = es;
    }
    return result;
}

Acad::ErrorStatus PartList::eraseAll(bool erasing) const {
    Acad::ErrorStatus result = Acad::eOk;
    std::vector<AcDbObjectId> all = ids;
    if (!seqend.isNull()) all.push_back(seqend);
    for (AcDbObjectId id : all) {
        AcDbObject* part = nullptr;
        // The last argument also opens erased objects, without which a call with erasing false
        // could not bring them back.
        Acad::ErrorStatus es = acdbOpenAcDbObject(part, id, AcDb::kForWrite, true);
        if (es == Acad::eOk) {
            if (part->isErased() != erasing) es = part->erase(erasing);
            part->close();
        }
        if (es != Acad::eOk && result == Acad::eOk) result = es;
    }
    return result;
}

// Form 1, for copy filers, writes every part by class name and fields, so the copy gets parts of
// its own. Form 0 writes ownership ids and the end marker, and holds a part only after flush has
// given it an id.
Acad::ErrorStatus PartList::dwgOut(AcDbDwgFiler* filer) const {
    if (filer->filerType() == AcDb::kCopyFiler) {
        filer->writeInt32(1);
        std::vector<const AcDbEntity*> all;
        forEachRead([&](const AcDbEntity* part) { all.push_back(part); });
        Adesk::Int32 leading = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const bool isLeading = i < ids.size() ? static_cast<int>(i) < leadingIds
                                                  : static_cast<int>(i - ids.size()) < leadingPending;
            if (isLeading) ++leading;
        }
        filer->writeInt32(leading);
        filer->writeInt32(static_cast<Adesk::Int32>(all.size()));
        for (const AcDbEntity* part : all) {
            filer->writeString(part->isA()->name());
            part->dwgOutFields(filer);
        }
        return filer->filerStatus();
    }
    filer->writeInt32(0);
    filer->writeInt32(leadingIds);
    filer->writeInt32(static_cast<Adesk::Int32>(ids.size()));
    for (AcDbObjectId id : ids) filer->writeHardOwnershipId(id);
    filer->writeHardOwnershipId(seqend);
    return filer->filerStatus();
}

Acad::ErrorStatus PartList::dwgIn(AcDbDwgFiler* filer) {
    Adesk::Int32 form = 0, leading = 0, n = 0;
    filer->readInt32(&form);
    filer->readInt32(&leading);
    filer->readInt32(&n);
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    // Checked before anything is allocated or stored. A leading count above n, say 3 of 2, would
    // later place insertions past the end of the list.
    if (!plausibleCount(n) || leading < 0 || leading > n || (form != 0 && form != 1)) {
        filer->setFilerStatus(Acad::eFilerError);
        return Acad::eFilerError;
    }
    if (form == 1) {
        std::vector<std::unique_ptr<AcDbEntity>> read;
        for (Adesk::Int32 i = 0; i < n; ++i) {
            std::wstring className;
            if (filer->readString(className) != Acad::eOk) return filer->filerStatus();
            AcRxClass* cls = acrxFindClass(className.c_str());
            std::unique_ptr<AcRxObject> made(cls != nullptr ? cls->create() : nullptr);
            AcDbEntity* part = AcDbEntity::cast(made.get());
            if (part == nullptr) {
                filer->setFilerStatus(Acad::eFilerError);
                return Acad::eFilerError;
            }
            // The cast pointer takes over from the AcRxObject holder; up to here a wrong class is
            // freed by that holder.
            made.release();
            read.emplace_back(part);
            if (part->dwgInFields(filer) != Acad::eOk) return filer->filerStatus();
        }
        // The old contents go only after every part has been read, so a failed read leaves the
        // list as it was. The new parts wait without ids until flush.
        clear();
        for (auto& part : read) pending.push_back(part.release());
        leadingPending = leading;
        return Acad::eOk;
    }
    std::vector<AcDbObjectId> readIds;
    readIds.reserve(static_cast<std::size_t>(n));
    for (Adesk::Int32 i = 0; i < n; ++i) {
        AcDbHardOwnershipId id;
        filer->readHardOwnershipId(&id);
        readIds.push_back(id);
    }
    AcDbHardOwnershipId end;
    if (filer->readHardOwnershipId(&end) != Acad::eOk) return filer->filerStatus();
    for (AcDbEntity* part : pending) delete part;
    pending.clear();
    leadingPending = 0;
    ids = std::move(readIds);
    leadingIds = leading;
    seqend = end;
    return Acad::eOk;
}

}  // namespace acdbents
