/*
 * Decides where a clone belongs in its owner and carries that decision out. planPlacement looks at
 * the owner's class, the names it holds and the duplicate record rule, and returns a Placement
 * without changing anything; place then acts on it, except for the two kinds that use an existing
 * object, which its caller handles. Non-primary clones bound for a dictionary are at first only
 * owned by it, and enterIntoOwner lists them later under the key remembered in the state's
 * pendingKeys. The plan reflects the owner as it was when asked, so it should be carried out
 * before the owner changes.
 */
#include "clone/Placement.h"

#include <algorithm>
#include <cwctype>
#include <functional>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbSymbolTable.h"
#include "clone/MappingState.h"
#include "clone/ObjectAccess.h"
#include "core/Store.h"

namespace acdbclone {

namespace {

using Taken = std::function<bool(const std::wstring&)>;

// "<prefix>$n$name" with the first n from 0 that is not taken.
std::wstring mangled(const std::wstring& prefix, const std::wstring& name, const Taken& taken) {
    // With an empty prefix and "WALL", "$0$WALL" is tried first, then "$1$WALL"; with the prefix
    // "plan" the first candidate is "plan$0$WALL".
    for (unsigned n = 0;; ++n) {
        std::wstring candidate = prefix + L"$" + std::to_wstring(n) + L"$" + name;
        if (!taken(candidate)) return candidate;
    }
}

// The name after the first "$<digits>$" of a mangled name; the name itself when it has none.
std::wstring unmangled(const std::wstring& name) {
    // For "plan$0$WALL", i is 4 and the digits end at j = 6, where the second "$" stands, so
    // "WALL" is returned. In "A$B$1$C" the first "$" has no digits after it, the search moves on
    // to the next, and "C" results. Only one prefix is stripped: "$0$$1$X" gives "$1$X".
    for (std::size_t i = name.find(L'$'); i != std::wstring::npos; i = name.find(L'$', i + 1)) {
        std::size_t j = i + 1;
        while (j < name.size() && std::iswdigit(static_cast<wint_t>(name[j]))) ++j;
        // At least one digit is required, so "A$$B" is returned whole.
        if (j > i + 1 && j < name.size() && name[j] == L'$') return name.substr(j + 1);
    }
    return name;
}

// The source database's file name without folder and extension ("" for a new database).
std::wstring drawingName(AcDbDatabase* db) {
    const ACHAR* file = nullptr;
    if (db == nullptr || db->getFilename(file) != Acad::eOk || file == nullptr) return L"";
    std::wstring name(file);
    const std::size_t slash = name.find_last_of(L"/\\");
    if (slash != std::wstring::npos) name.erase(0, slash + 1);
    // The folder is cut off first, so a dot in a folder name cannot be mistaken for the
    // extension's. Only the last dot counts: "floor.v2.dwg" becomes "floor.v2".
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.erase(dot);
    return name;
}

// Where a clone whose name is taken goes: under a mangled name within one database, per the
// duplicate record rule between two; kMapToExisting and kReplaceExisting carry the record or
// entry to use instead.
Placement resolveTaken(const std::wstring& name, AcDbObjectId existing, bool isRecord,
                       const MappingState& state, const Taken& taken,
                       const std::function<AcDbObjectId(const std::wstring&)>& lookUp) {
    Placement plan;
    plan.kind = isRecord ? Placement::kTableRecord : Placement::kDictionaryKey;
    // Within one database the duplicate record rule is not consulted at all.
    if (!state.crossDatabase()) {
        plan.name = mangled(L"", name, taken);
        return plan;
    }
    switch (state.drc) {
    case AcDb::kDrcReplace:
        // A record keeps its identity and only takes new data, so ids that point at it stay valid;
        // a dictionary entry instead gets the clone as its new object.
        if (isRecord) {
            plan.kind = Placement::kReplaceExisting;
            plan.existing = existing;
        } else {
            plan.name = name;   // setAt replaces the entry
            plan.replace = true;
        }
        return plan;
    case AcDb::kDrcMangleName:
        plan.name = mangled(L"", name, taken);
        return plan;
    case AcDb::kDrcXrefMangleName:
        plan.name = mangled(drawingName(state.origDb), name, taken);
        return plan;
    case AcDb::kDrcUnmangleName: {
        const std::wstring plain = unmangled(name);
        // A name without a prefix comes back unchanged, is found taken, and so maps onto the
        // existing object just as under kDrcIgnore. With "plan$0$WALL" the clone becomes "WALL" if
        // that name is free, else the source maps onto the "WALL" already there.
        const AcDbObjectId held = lookUp(plain);
        if (held.isNull()) {
            plan.name = plain;
            return plan;
        }
        plan.kind = Placement::kMapToExisting;
        plan.existing = held;
        return plan;
    }
    case AcDb::kDrcIgnore:
    case AcDb::kDrcNotApplicable:
        break;
    }
    plan.kind = Placement::kMapToExisting;
    plan.existing = existing;
    return plan;
}

bool contains(const std::vector<AcDbObjectId>& ids, AcDbObjectId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// An owner other than the source's own that lists the source took the list from a copy of the
// source's owner (a clone not translated yet, or a record that took the source's data).
bool listsCopy(const AcDbObject* owner, const AcDbObject& source, const std::vector<AcDbObjectId>& ids) {
    return owner->objectId() != source.ownerId() && contains(ids, source.objectId());
}

Placement planInTable(const AcDbObject& source, AcDbSymbolTable* table, const MappingState& state) {
    Placement plan;
    plan.kind = Placement::kTableRecord;
    // This test must come before the name test: the copied list already holds the source's id, and
    // adding the clone by name would give the table a second entry for it.
    if (listsCopy(table, source, table->recordIds())) {
        plan.kind = Placement::kListed;
        return plan;
    }
    const auto* record = AcDbSymbolTableRecord::cast(&source);
    // The plan keeps kTableRecord with an empty name, and place answers it with
    // eNotThatKindOfClass.
    if (record == nullptr) return plan;   // add refuses it
    plan.name = record->nameText();
    const Taken taken = [table](const std::wstring& n) { return !table->findRecord(n, false).isNull(); };
    const auto* block = AcDbBlockTableRecord::cast(record);
    // The first two characters are the prefix, so "*U7" is tried as "*U1", "*U2" and so on until
    // one is free, whatever number the source had. This returns before the duplicate record rule
    // can apply.
    if (block != nullptr && block->isAnonymous() && plan.name.size() >= 2 && plan.name[0] == L'*') {
        const std::wstring prefix = plan.name.substr(0, 2);
        for (unsigned n = 1;; ++n) {
            plan.name = prefix + std::to_wstring(n);
            if (table->findRecord(plan.name, true).isNull()) return plan;
        }
    }
    const AcDbObjectId existing = table->findRecord(plan.name, false);
    if (existing.isNull()) return plan;
    return resolveTaken(plan.name, existing, true, state, taken,
                        [table](const std::wstring& n) { return table->findRecord(n, false); });
}

// Whether a clone into a dictionary whose key is taken follows the duplicate record rule: a
// primary clone does, and so does a dictionary meeting a dictionary (their entries merge). Any
// other clone is made and takes a free key when it is entered.
bool mergesByKey(const AcDbObject& source, AcDbObjectId existing, bool isPrimary) {
    if (isPrimary) return true;
    return AcDbDictionary::cast(&source) != nullptr &&
           AcDbDictionary::cast(acdbcore::Store::peek(existing)) != nullptr;
}

Placement planInDictionary(const AcDbObject& source, AcDbDictionary* dict, const MappingState& state,
                           bool isPrimary) {
    Placement plan;
    std::wstring listedKey;
    // As with tables, a dictionary that took over its list from the source's owner needs no new
    // entry; translation replaces the id in place.
    if (dict->objectId() != source.ownerId() && dict->nameAt(source.objectId(), listedKey) == Acad::eOk) {
        plan.kind = Placement::kListed;
        return plan;
    }
    plan.kind = Placement::kDictionaryKey;
    plan.name = keyInOwner(source);
    AcDbObjectId existing;
    if (plan.name.empty()) {
        plan.name = L"*A";   // the dictionary makes an anonymous key
    } else if (dict->getAt(plan.name.c_str(), existing) == Acad::eOk &&
               mergesByKey(source, existing, isPrimary)) {
        const Taken taken = [dict](const std::wstring& n) { return dict->has(n.c_str()); };
        plan = resolveTaken(plan.name, existing, false, state, taken, [dict](const std::wstring& n) {
            AcDbObjectId id;
            dict->getAt(n.c_str(), id);
            return id;
        });
    }
    // Done last, so that it also covers the names resolveTaken chose. Plans that map onto an
    // existing entry are left alone, and plan.replace stays set for the later entry.
    if (plan.kind == Placement::kDictionaryKey && !isPrimary) plan.kind = Placement::kDictionaryLater;
    return plan;
}


}  // namespace

// An owner that is null, or is no dictionary, also gives the empty key, which callers turn into
// "*A".
std::wstring keyInOwner(const AcDbObject& obj) {
    const auto* dict = AcDbDictionary::cast(acdbcore::Store::peek(obj.ownerId()));
    std::wstring key;
    if (dict == nullptr || dict->nameAt(obj.objectId(), key) != Acad::eOk) return L"";
    return key;
}

Placement planPlacement(const AcDbObject& source, AcDbObject* owner, const MappingState& state,
                        bool isPrimary) {
    Placement plan;
    if (owner == nullptr) {
        plan.kind = Placement::kOrphan;
        return plan;
    }
    if (auto* block = AcDbBlockTableRecord::cast(owner)) {
        // Anything but an entity keeps the default kPlain: owned by the block but not in its
        // entity list.
        if (AcDbEntity::cast(&source) == nullptr) return plan;
        plan.kind = listsCopy(block, source, block->entityIds()) ? Placement::kListed
                                                                  : Placement::kAppendEntity;
        return plan;
    }
    if (auto* dict = AcDbDictionary::cast(owner)) return planInDictionary(source, dict, state, isPrimary);
    if (auto* table = AcDbSymbolTable::cast(owner)) return planInTable(source, table, state);
    return plan;
}

// Every case leaves its outcome in es, and the shared tail cleans up after a failure. The clone is
// therefore used up when an error is returned, and the caller must not touch it again.
Acad::ErrorStatus place(AcDbObject* clone, const AcDbObject& source, AcDbObject* owner,
                        AcDbDatabase* destDb, const Placement& plan, AcDbObjectId& cloneId) {
    cloneId.setNull();
    Acad::ErrorStatus es = Acad::eOk;
    switch (plan.kind) {
    case Placement::kAppendEntity: {
        WriteAccess w(owner);
        es = w.status();
        if (es == Acad::eOk)
            es = AcDbBlockTableRecord::cast(owner)->appendAcDbEntity(cloneId, AcDbEntity::cast(clone));
        break;
    }
    case Placement::kDictionaryKey: {
        WriteAccess w(owner);
        es = w.status();
        if (es == Acad::eOk) es = AcDbDictionary::cast(owner)->setAt(plan.name.c_str(), clone, cloneId);
        break;
    }
    case Placement::kTableRecord: {
        auto* record = AcDbSymbolTableRecord::cast(clone);
        if (record == nullptr) {
            es = Acad::eNotThatKindOfClass;
            break;
        }
        // The clone carries the source's name from the copied data, so a name chosen by the plan,
        // such as "$0$WALL" for "WALL", must be set before add, or the table would meet the taken
        // name.
        if (record->nameText() != plan.name) es = record->setName(plan.name.c_str());
        WriteAccess w(owner);
        // The status of the write access is taken over only if renaming worked, so the first error
        // is the one reported.
        if (es == Acad::eOk) es = w.status();
        if (es == Acad::eOk) es = AcDbSymbolTable::cast(owner)->add(cloneId, record);
        break;
    }
    case Placement::kListed:
    case Placement::kDictionaryLater:
    case Placement::kPlain:
    case Placement::kOrphan:
        // The object is added first and gets its owner afterwards. For kOrphan that owner is still
        // the source's, possibly an id of the other database, until translation replaces it.
        es = destDb->addAcDbObject(cloneId, clone);
        if (es == Acad::eOk)
            es = clone->setOwnerId(plan.kind == Placement::kOrphan ? source.ownerId() : owner->objectId());
        break;
    case Placement::kMapToExisting:
    case Placement::kReplaceExisting:
        es = Acad::eInvalidInput;   // nothing to place: the caller handles these
        break;
    }
    if (es == Acad::eOk) return es;
    // A null id means the clone never reached a database and is still ours to delete; once
    // resident it belongs to the database and may only be erased and closed.
    if (clone->objectId().isNull()) {
        delete clone;
    } else {
        clone->erase();
        clone->close();
    }
    cloneId.setNull();
    return es;
}

Acad::ErrorStatus replaceData(const AcDbObject& source, AcDbObject* existing, AcDbDwgMemoryFiler& filer) {
    // The block's old entities would be left without a place: they go.
    if (auto* block = AcDbBlockTableRecord::cast(existing)) {
        for (AcDbObjectId id : block->entityIds()) {
            WriteAccess ent(id);
            // The isErased test is needed because WriteAccess can hand out an erased entity that
            // is held for write.
            if (ent.status() == Acad::eOk && !ent->isErased()) ent->erase();
        }
    }
    if (Acad::ErrorStatus es = source.dwgOut(&filer); es != Acad::eOk) return es;
    // The same filer is written and then read, so it has to go back to its start before dwgIn.
    filer.rewind();
    return existing->dwgIn(&filer);
}

// An owner that lists the clone already is left untouched, so a second call for the same clone
// adds nothing. The owner is opened for write only once there is something to enter.
Acad::ErrorStatus enterIntoOwner(AcDbObject* clone, const AcDbObject* source, const MappingState& state) {
    const AcDbObjectId ownerId = clone->ownerId();
    AcDbObject* owner = acdbcore::Store::peek(ownerId);
    if (owner == nullptr) return Acad::eOk;
    if (auto* block = AcDbBlockTableRecord::cast(owner)) {
        auto* entity = AcDbEntity::cast(clone);
        if (entity == nullptr || contains(block->entityIds(), clone->objectId())) return Acad::eOk;
        WriteAccess w(ownerId);
        if (w.status() != Acad::eOk) return w.status();
        return block->appendAcDbEntity(entity);
    }
    if (auto* dict = AcDbDictionary::cast(owner)) {
        std::wstring key;
        if (dict->nameAt(clone->objectId(), key) == Acad::eOk) return Acad::eOk;
        bool replace = false;
        // The key remembered at cloning time comes first, since it may differ from the source's
        // key after the duplicate record rule was applied.
        const auto pending = state.pendingKeys.find(clone->objectId().stub());
        if (pending != state.pendingKeys.end()) {
            key = pending->second.key;
            replace = pending->second.replace;
        } else if (source != nullptr) {
            key = keyInOwner(*source);
        }
        // A free key is used as it stands. If "STYLE" belongs to another entry, the clone goes in
        // as "$0$STYLE", unless replace is set: then the key is kept and setAt takes over the
        // entry.
        if (key.empty()) key = L"*A";
        else if (!replace && dict->has(key.c_str()))
            key = mangled(L"", key, [dict](const std::wstring& n) { return dict->has(n.c_str()); });
        WriteAccess w(ownerId);
        if (w.status() != Acad::eOk) return w.status();
        AcDbObjectId id;
        return dict->setAt(key.c_str(), clone, id);
    }
    // Other owners, symbol tables among them, get no entry here, and that counts as success.
    return Acad::eOk;
}

}  // namespace acdbclone
