// What an AcDbIdMapping holds behind its public protocol: the pairs with their bookkeeping and
// the state of the clone operation that uses the mapping.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "AcDbIdMapping.h"

namespace acdbclone {

// Deep clones follow what an object owns; wblock clones what it hard-references.
enum class CloneKind { kDeep, kWblock };

// The events around beginDeepClone ... endDeepClone that an operation adds.
enum class OuterEvents { kNone, kWblock, kInsert };

struct MappingEntry {
    AcDbIdPair pair;
    bool copiedSent = false;    // the source's reactors heard copied() for this clone
    bool translated = false;    // the clone's ids went through the translation phase
};

struct MappingState {
    std::vector<MappingEntry> entries;                    // in the order of first assignment
    std::unordered_map<const AcDbStub*, std::size_t> index;   // key -> position in entries

    AcDb::DeepCloneType context = AcDb::kDcCopy;
    AcDb::DuplicateRecordCloning drc = AcDb::kDrcNotApplicable;
    AcDbDatabase* origDb = nullptr;   // not owned
    AcDbDatabase* destDb = nullptr;   // not owned
    // Between the begin of an operation and its end or abort (a deferred translation keeps it
    // open across calls).
    bool operationOpen = false;
    CloneKind kind = CloneKind::kDeep;
    OuterEvents outer = OuterEvents::kNone;
    // Existing records that took a source's data (kDrcReplace): an abort leaves them be.
    std::unordered_set<const AcDbStub*> replaced;
    // Entries before this one have had their copied() notification (or need none).
    std::size_t copiedFrom = 0;
    // Clones owned by a dictionary that does not list them yet, and the key each is to have
    // (replace: the key may take an existing entry's place).
    struct PendingKey {
        std::wstring key;
        bool replace = false;
    };
    std::unordered_map<const AcDbStub*, PendingKey> pendingKeys;

    // The entry of key; null when there is none.
    MappingEntry* find(AcDbObjectId key);
    const MappingEntry* find(AcDbObjectId key) const;
    void reindex();

    // Between two databases ids without a pair become null; within one they stay.
    bool crossDatabase() const { return origDb != nullptr && destDb != nullptr && origDb != destDb; }
};

struct MappingAccess {
    static MappingState& state(AcDbIdMapping& idMap) { return *idMap.m_state; }
    static const MappingState& state(const AcDbIdMapping& idMap) { return *idMap.m_state; }
};

inline MappingState& stateOf(AcDbIdMapping& idMap) { return MappingAccess::state(idMap); }
inline const MappingState& stateOf(const AcDbIdMapping& idMap) { return MappingAccess::state(idMap); }

// The value of key's pair when it has a non-null one; null otherwise.
AcDbObjectId mappedValue(const AcDbIdMapping& idMap, AcDbObjectId key);

}  // namespace acdbclone
