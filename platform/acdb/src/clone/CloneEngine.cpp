/*
 * Copies objects within a database or into another one, in stages that share the MappingState of
 * an AcDbIdMapping. cloneDefault writes an object to a memory filer, reads the data into a new or
 * replaced object, records the pair and goes on to the ids the filer listed. completeReferences
 * adds objects that clones still refer to across databases, sendCopied tells the reactors, and
 * translate turns the copied source ids into those of the clones, so the mapping should be
 * complete by then. eraseClones takes an aborted operation back. Loops that call out to other code
 * walk the entries by position, since those calls may append more.
 */
#include "clone/CloneEngine.h"

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbObjectReactor.h"
#include "AcDbRegAppTable.h"
#include "AcDbSymbolTable.h"
#include "AcDbXrecord.h"
#include "clone/ObjectAccess.h"
#include "clone/Placement.h"
#include "clone/XlateFiler.h"
#include "core/Store.h"

namespace acdbclone {

namespace {

AcDb::FilerType filerTypeOf(CloneKind kind) {
    return kind == CloneKind::kDeep ? AcDb::kDeepCloneFiler : AcDb::kWblockCloneFiler;
}

std::vector<AcDbObjectId> toVector(const AcDbObjectIdArray& ids) {
    std::vector<AcDbObjectId> out;
    out.reserve(static_cast<std::size_t>(ids.length()));
    for (int i = 0; i < ids.length(); ++i) out.push_back(ids[i]);
    return out;
}

// Makes a new object of source's class holding source's data (the filer keeps what it
// listed). Null and the status on failure.
AcDbObject* makeCopy(const AcDbObject& source, AcDbDwgMemoryFiler& filer, Acad::ErrorStatus& es) {
    AcRxClass* cls = source.isA();
    // A class without a creator gives no object here. The unique_ptr frees an object that turns
    // out not to be an AcDbObject; once the cast succeeds, release hands it over to copy.
    std::unique_ptr<AcRxObject> made(cls != nullptr ? cls->create() : nullptr);
    auto* copy = AcDbObject::cast(made.get());
    if (copy == nullptr) {
        es = Acad::eOutOfMemory;   // the host's answer for a class it cannot make
        return nullptr;
    }
    made.release();
    es = source.dwgOut(&filer);
    if (es == Acad::eOk) {
        // The filer stands at the end of what was just written, so reading has to start over.
        filer.rewind();
        es = copy->dwgIn(&filer);
    }
    if (es != Acad::eOk) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Clones what the source's filer listed after the source itself (step 5 of cloneDefault).
Acad::ErrorStatus cloneListed(const AcDbObject& source, AcDbObject* clone, AcDbDatabase* destDb,
                              const std::vector<AcDbObjectId>& listed, AcDbIdMapping& idMap,
                              CloneKind kind) {
    const AcDbObjectId sourceId = source.objectId();
    std::unordered_set<const AcDbStub*> seen;
    for (AcDbObjectId id : listed) {
        // The same id may be listed several times; the set of stubs lets the first through and
        // drops the repeats.
        if (id.isNull() || !seen.insert(id.stub()).second) continue;
        // Looked up for each id in turn, because cloning an earlier child may already have brought
        // this one into the mapping.
        if (!mappedValue(idMap, id).isNull() || id.database() != source.database()) continue;
        ReadAccess child(id);
        if (child.status() != Acad::eOk) continue;   // erased or gone: left behind
        AcDbObject* childClone = nullptr;
        Acad::ErrorStatus es = Acad::eOk;
        if (kind == CloneKind::kDeep) {
            // A deep clone lists owned objects only, so each child goes under the new clone.
            es = child->deepClone(clone, childClone, idMap, false);
        } else {
            // A wblock clone lists hard references, which may be owned by something else. Such an
            // object is given the database as owner, from which cloneDefault looks for the
            // counterpart of its real owner.
            AcRxObject* owner = child->ownerId() == sourceId ? static_cast<AcRxObject*>(clone)
                                                             : static_cast<AcRxObject*>(destDb);
            es = child->wblockClone(owner, childClone, idMap, false);
        }
        // The new clone comes back open and has to be closed here. The child itself is excluded,
        // as ReadAccess already looks after it.
        if (childClone != nullptr && childClone != child.get()) childClone->close();
        if (es != Acad::eOk) return es;
    }
    return Acad::eOk;
}

}  // namespace

// The owner may be an object or a whole database. On success clone is open for the caller to
// close, or null when the source was already mapped or is represented by an existing object, so
// eOk alone does not promise a clone.
Acad::ErrorStatus cloneDefault(const AcDbObject& source, AcRxObject* owner, AcDbObject*& clone,
                               AcDbIdMapping& idMap, bool isPrimary, CloneKind kind) {
    clone = nullptr;
    if (owner == nullptr) return Acad::eNullObjectPointer;
    const AcDbObjectId sourceId = source.objectId();
    if (sourceId.isNull()) return Acad::eNotInDatabase;
    AcDbIdPair known(sourceId, AcDbObjectId(), false, isPrimary);
    // A pair with a null value does not count as done: the source is cloned and the pair is filled
    // in below.
    if (idMap.compute(known) && !known.value().isNull()) return Acad::eOk;
    // Tables are not copied as objects; their records are placed singly.
    if (AcDbSymbolTable::cast(&source) != nullptr) return Acad::eNotApplicable;

    AcDbObject* ownerObj = AcDbObject::cast(owner);
    AcDbDatabase* destDb = ownerObj != nullptr ? ownerObj->database() : AcDbDatabase::cast(owner);
    if (destDb == nullptr) return Acad::eNoDatabase;
    MappingState& state = stateOf(idMap);
    // The first clone settles both databases for the mapping unless they were set before; later
    // calls leave them alone.
    if (state.origDb == nullptr) state.origDb = source.database();
    if (state.destDb == nullptr) state.destDb = destDb;

    // A database as owner: the counterpart of the source's owner, when the mapping has one.
    std::optional<WriteAccess> counterpart;
    bool ownerXlated = true;
    if (ownerObj == nullptr) {
        const AcDbObjectId mapped = mappedValue(idMap, source.ownerId());
        // A counterpart in some other database cannot own a clone in destDb, so it is treated as
        // not found.
        if (!mapped.isNull() && mapped.database() == destDb) {
            // Held in the optional declared outside this block, so the owner stays open until the
            // function returns; ownerObj points to it during placement.
            counterpart.emplace(mapped);
            ownerObj = counterpart->get();
        }
        // False marks the pair for translate, which then looks for the owner again when more of
        // the mapping is filled.
        ownerXlated = ownerObj != nullptr;
    }

    const Placement plan = planPlacement(source, ownerObj, state, isPrimary);
    // The existing object stands in for a copy. The pair is entered as not cloned, so sendCopied,
    // translate and eraseClones pass over it.
    if (plan.kind == Placement::kMapToExisting)
        return idMap.assign(AcDbIdPair(sourceId, plan.existing, false, isPrimary, true));

    AcDbDwgMemoryFiler filer(filerTypeOf(kind), source.database());
    AcDbObject* made = nullptr;
    AcDbObjectId madeId;
    Acad::ErrorStatus es = Acad::eOk;
    // The existing object takes over the source's data but keeps its id, so references to it in
    // the destination stay valid.
    if (plan.kind == Placement::kReplaceExisting) {
        es = acdbOpenAcDbObject(made, plan.existing, AcDb::kForWrite);
        if (es != Acad::eOk) return es;
        es = replaceData(source, made, filer);
        if (es != Acad::eOk) {
            made->close();
            return es;
        }
        // Remembered so that eraseClones does not erase an object that was there before the
        // cloning.
        state.replaced.insert(plan.existing.stub());
        madeId = plan.existing;
    } else {
        made = makeCopy(source, filer, es);
        if (made == nullptr) return es;
        es = place(made, source, ownerObj, destDb, plan, madeId);
        if (es != Acad::eOk) return es;
        // The dictionary entry cannot be made yet; its key waits under the clone's stub until
        // translate enters the clone into its owner.
        if (plan.kind == Placement::kDictionaryLater)
            state.pendingKeys[madeId.stub()] = MappingState::PendingKey{plan.name, plan.replace};
    }
    // Recorded before the listed objects are cloned, which ends cycles: if A and B refer to each
    // other, cloning B finds A already mapped and does not start on it again.
    idMap.assign(AcDbIdPair(sourceId, madeId, true, isPrimary, ownerXlated));

    // Deep cloning follows ownership, wblock cloning follows hard references. Both lists were
    // gathered by the filer while the source's data was written.
    const auto& listed = kind == CloneKind::kDeep ? filer.ownedIds() : filer.hardReferences();
    es = cloneListed(source, made, destDb, toVector(listed), idMap, kind);
    // The object is closed but its pair stays in the mapping, where eraseClones can find it.
    if (es != Acad::eOk) {
        made->close();
        return es;
    }
    clone = made;
    return Acad::eOk;
}

// ---- copied() ----------------------------------------------------------------------------------

void sendCopied(AcDbIdMapping& idMap) {
    MappingState& s = stateOf(idMap);
    // Reactors may clone further objects: the entries may grow (and move) meanwhile.
    for (std::size_t i = s.copiedFrom; i < s.entries.size(); ++i) {
        if (s.entries[i].copiedSent) continue;
        // Set before the reactors run, so a nested call does not announce the same pair again.
        s.entries[i].copiedSent = true;
        // Taken by value, because a reference into the entries would dangle if a reactor's cloning
        // made the vector grow.
        const AcDbIdPair pair = s.entries[i].pair;
        if (!pair.isCloned() || pair.value().isNull() || pair.value() == pair.key()) continue;
        AcDbObject* source = nullptr;
        AcDbObject* copy = nullptr;
        if (acdbOpenAcDbObject(source, pair.key(), AcDb::kForNotify, true) != Acad::eOk) continue;
        if (acdbOpenAcDbObject(copy, pair.value(), AcDb::kForNotify, true) == Acad::eOk) {
            // The first function is for transient reactors, the second for persistent ones, which
            // are database objects themselves.
            acdbcore::Store::notify(
                source, [source, copy](AcDbObjectReactor* r) { r->copied(source, copy); },
                [source, copy](AcDbObject* p) { p->copied(source, copy); });
            copy->close();
        }
        source->close();
    }
    s.copiedFrom = s.entries.size();
}

// ---- References between databases ---------------------------------------------------------------

namespace {

// The registered applications of an object's extended data, as records of its database.
std::vector<AcDbObjectId> xdataApps(const AcDbObject& obj) {
    std::vector<AcDbObjectId> apps;
    resbuf* xdata = obj.xData(nullptr);
    if (xdata == nullptr) return apps;
    AcDbRegAppTable* table = nullptr;
    if (obj.database() != nullptr && obj.database()->getRegAppTable(table, AcDb::kForRead) == Acad::eOk) {
        for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) {
            // Only the application name items matter here; the values that follow each name are
            // passed over.
            if (rb->restype != AcDb::kDxfRegAppName || rb->resval.rstring == nullptr) continue;
            AcDbObjectId id;
            // A name without a record in the source's table is left out. An application named
            // twice is listed twice, which does no harm, as cloneReference skips what is mapped.
            if (table->getAt(rb->resval.rstring, id) == Acad::eOk) apps.push_back(id);
        }
        table->close();
    }
    // xData returns a chain that the caller has to free, whether or not the table could be opened.
    acutRelRb(xdata);
    return apps;
}

// Clones one object that a cloned object refers to and the mapping does not hold.
Acad::ErrorStatus cloneReference(AcDbIdMapping& idMap, AcDbObjectId ref, const AcDbIdPair& referrer) {
    MappingState& s = stateOf(idMap);
    // Nothing to do for a null id, for one that already has a counterpart, or for an object
    // outside the original database.
    if (ref.isNull() || !mappedValue(idMap, ref).isNull() || ref.database() != s.origDb) return Acad::eOk;
    ReadAccess obj(ref);
    if (obj.status() != Acad::eOk) return Acad::eOk;   // erased or gone: left behind
    AcDbObject* copy = nullptr;
    Acad::ErrorStatus es = Acad::eOk;
    // Where it goes: into the referrer's clone when the referrer owns it, else into the
    // counterpart of its own owner; a wblock clone into the database finds that itself.
    const bool ownedByReferrer = obj->ownerId() == referrer.key();
    AcDbObjectId ownerId;
    if (ownedByReferrer) ownerId = referrer.value();
    else if (s.kind == CloneKind::kDeep) ownerId = mappedValue(idMap, obj->ownerId());
    if (!ownerId.isNull()) {
        WriteAccess owner(ownerId);
        if (owner.status() != Acad::eOk) return owner.status();
        es = s.kind == CloneKind::kDeep ? obj->deepClone(owner.get(), copy, idMap, false)
                                        : obj->wblockClone(owner.get(), copy, idMap, false);
    } else {
        // Reached when no owner id was found, which for a deep clone means that the object's owner
        // has no counterpart; that case also goes through wblockClone, as the owner passed is a
        // database.
        es = obj->wblockClone(s.destDb, copy, idMap, false);
    }
    if (copy != nullptr && copy != obj.get()) copy->close();
    return es;
}

}  // namespace

Acad::ErrorStatus completeReferences(AcDbIdMapping& idMap) {
    MappingState& s = stateOf(idMap);
    // Within one database a clone may go on pointing to the original's references, so there is
    // nothing to add.
    if (!s.crossDatabase()) return Acad::eOk;
    // Clones made here are appended and visited in turn.
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
        const AcDbIdPair pair = s.entries[i].pair;
        if (!pair.isCloned() || pair.value().isNull() || pair.key().database() != s.origDb) continue;
        std::vector<AcDbObjectId> refs;
        {
            // The inner block closes the source before the references are cloned, as that opens
            // further objects, possibly this one.
            ReadAccess source(pair.key(), true);
            if (source.status() != Acad::eOk) continue;
            AcDbDwgMemoryFiler filer(filerTypeOf(s.kind), s.origDb);
            if (source->dwgOut(&filer) != Acad::eOk) continue;
            refs = toVector(filer.hardReferences());
            // Extended data names its application by text, so these records are looked up
            // separately from the ids the filer collects.
            const std::vector<AcDbObjectId> apps = xdataApps(*source.get());
            refs.insert(refs.end(), apps.begin(), apps.end());
        }
        for (AcDbObjectId ref : refs) {
            if (Acad::ErrorStatus es = cloneReference(idMap, ref, pair); es != Acad::eOk) return es;
        }
    }
    return Acad::eOk;
}

// ---- Translation -------------------------------------------------------------------------------

namespace {

// Reads the object's ids back through the translation.
Acad::ErrorStatus translateIds(AcDbObject* obj, const IdTranslation& translation, AcDbDatabase* destDb) {
    // An xrecord that has translation switched off keeps its ids exactly as they were copied.
    if (const auto* xrec = AcDbXrecord::cast(obj); xrec != nullptr && !xrec->isXlateReferences())
        return Acad::eOk;
    // The object is written out in full and read back through XlateFiler, which puts each id
    // through the translation, so no class needs its own code for finding its ids.
    AcDbDwgMemoryFiler out(AcDb::kIdXlateFiler, destDb);
    if (Acad::ErrorStatus es = obj->dwgOut(&out); es != Acad::eOk) return es;
    XlateFiler in(translation, destDb);
    in.setBytes(out.bytes());
    return obj->dwgIn(&in);
}

// Lists that may hold ids which came to nothing or belong to the source.
void tidy(AcDbObject* obj) {
    // Each call takes out a null reactor id until none is found; several ids may have come to null
    // in the translation.
    while (obj->removePersistentReactor(AcDbObjectId()) == Acad::eOk) {
    }
    if (auto* dict = AcDbDictionary::cast(obj)) {
        while (dict->remove(AcDbObjectId()) == Acad::eOk) {
        }
    }
    if (auto* block = AcDbBlockTableRecord::cast(obj)) {
        // A block lists the references that point to it, once each; the source's list came
        // along with the data.
        block->removeBlockReferenceId(AcDbObjectId());
        // The ids are fetched into a separate array, so the block's own list can change during the
        // loop. An id goes back in only if it leads to a block reference that points to this very
        // block.
        AcDbObjectIdArray refs;
        block->getBlockReferenceIds(refs);
        for (int i = 0; i < refs.length(); ++i) {
            block->removeBlockReferenceId(refs[i]);
            const auto* ref = AcDbBlockReference::cast(acdbcore::Store::peek(refs[i]));
            if (ref != nullptr && ref->blockTableRecord() == block->objectId())
                block->addBlockReferenceId(refs[i]);
        }
    }
}

}  // namespace

// Runs in two passes, ids and owners first and entry into the owners second. A failure does not
// stop the rest: the first bad status is kept and returned at the end.
Acad::ErrorStatus translate(AcDbIdMapping& idMap) {
    MappingState& s = stateOf(idMap);
    const IdTranslation translation = [&idMap](AcDbObjectId id) { return translateId(idMap, id); };
    Acad::ErrorStatus result = Acad::eOk;
    const auto keep = [&result](Acad::ErrorStatus es) {
        if (es != Acad::eOk && result == Acad::eOk) result = es;
    };
    std::vector<AcDbIdPair> done;
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
        if (s.entries[i].translated) continue;
        // Set before the work, so a second call takes up only entries that are new or were reset
        // by assign, and does not retry one that failed.
        s.entries[i].translated = true;
        const AcDbIdPair pair = s.entries[i].pair;
        if (!pair.isCloned() || pair.value().isNull()) continue;
        WriteAccess obj(pair.value(), true);
        Acad::ErrorStatus es = obj.status();
        if (es == Acad::eOk) es = translateIds(obj.get(), translation, s.destDb);
        // The owner was not found when the object was cloned, but a clone made later may have
        // brought it into the mapping.
        if (es == Acad::eOk && !pair.isOwnerXlated()) {
            const AcDbObjectId owner = translateId(idMap, obj->ownerId());
            if (owner != obj->ownerId()) es = obj->setOwnerId(owner);
        }
        if (es == Acad::eOk) tidy(obj.get());
        // Only clones that came through the first pass go on to be entered into their owner.
        if (es == Acad::eOk) done.push_back(pair);
        keep(es);
    }
    // Once every owner lists its translated entries, the clones left out go in.
    for (const AcDbIdPair& pair : done) {
        WriteAccess obj(pair.value(), true);
        Acad::ErrorStatus es = obj.status();
        if (es == Acad::eOk) es = enterIntoOwner(obj.get(), acdbcore::Store::peek(pair.key()), s);
        // The waiting key is dropped only after the clone has been entered, and is kept when that
        // failed.
        if (es == Acad::eOk) s.pendingKeys.erase(pair.value().stub());
        keep(es);
    }
    return result;
}

// ---- Abort -------------------------------------------------------------------------------------

void eraseClones(AcDbIdMapping& idMap) {
    MappingState& s = stateOf(idMap);
    std::vector<AcDbObjectId> clones;
    std::unordered_set<const AcDbStub*> cloneStubs;
    for (const MappingEntry& e : s.entries) {
        const AcDbIdPair& p = e.pair;
        // Pairs mapped to existing objects are not marked as cloned and so are not erased.
        if (!p.isCloned() || p.value().isNull() || p.value() == p.key()) continue;
        if (s.replaced.count(p.value().stub()) != 0) continue;
        clones.push_back(p.value());
        cloneStubs.insert(p.value().stub());
    }
    // Erasing an object takes what it owns along: its ids must reach clones only.
    const IdTranslation toClones = [&idMap, &cloneStubs](AcDbObjectId id) {
        // An id of a clone stays, a source id becomes its clone, and the rest becomes null. If S
        // was cloned to C, both S and C give C, while an uncloned T gives null, so erasing cannot
        // spread to T.
        if (id.isNull() || cloneStubs.count(id.stub()) != 0) return id;
        const AcDbObjectId value = mappedValue(idMap, id);
        return cloneStubs.count(value.stub()) != 0 ? value : AcDbObjectId();
    };
    // All clones are translated before the first is erased, because erasing one may reach others
    // through the ids they hold.
    for (AcDbObjectId id : clones) {
        WriteAccess obj(id, true);
        if (obj.status() == Acad::eOk) (void)translateIds(obj.get(), toClones, s.destDb);
    }
    for (AcDbObjectId id : clones) {
        WriteAccess obj(id, true);
        // An owner erased earlier in this loop may have taken the object along, so it is opened
        // even if erased and then checked.
        if (obj.status() == Acad::eOk && !obj->isErased()) obj->erase();
    }
}

}  // namespace acdbclone
