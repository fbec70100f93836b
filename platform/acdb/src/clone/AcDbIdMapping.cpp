/*
 * Keeps the table of source and clone ids that a cloning operation builds up, and the list of
 * listeners told about its progress. The pairs lie in a vector in the order they were added, with
 * an index from key stub to position beside it; each change to the vector has to keep the two in
 * step. Every entry also carries flags for whether its copied() notice was sent and its ids were
 * translated, which assign resets when the clone changes. The mapping's methods, the iterator and
 * the clone engine share this one MappingState.
 */
#include "AcDbIdMapping.h"

#include <algorithm>
#include <vector>

#include "clone/CloneListeners.h"
#include "clone/MappingState.h"
#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbIdMapping, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbIdMappingIter, AcRxObject)

namespace {

// Registers the two mapping classes at load time and then rebuilds the class tree. Both derive
// directly from AcRxObject, so their order does not matter.
struct RegisterMappingClasses {
    RegisterMappingClasses() {
        AcDbIdMapping::rxInit();
        AcDbIdMappingIter::rxInit();
        acrxBuildClassHierarchy();
    }
} registerMappingClasses;

}  // namespace

namespace acdbclone {

// The pointer leads into the entries vector and goes stale as soon as an entry is added or
// deleted.
MappingEntry* MappingState::find(AcDbObjectId key) {
    auto it = index.find(key.stub());
    return it == index.end() ? nullptr : &entries[it->second];
}

const MappingEntry* MappingState::find(AcDbObjectId key) const {
    auto it = index.find(key.stub());
    return it == index.end() ? nullptr : &entries[it->second];
}

// Recomputes the positions from the vector alone. Needed after an erase: taking b out of a, b, c
// moves c from position 2 to 1 while the index still says 2.
void MappingState::reindex() {
    index.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) index[entries[i].pair.key().stub()] = i;
}

// A null result can mean a null key, an unknown key or an entry whose value is null. Callers that
// must tell these apart use compute.
AcDbObjectId mappedValue(const AcDbIdMapping& idMap, AcDbObjectId key) {
    if (key.isNull()) return AcDbObjectId();
    const MappingEntry* entry = stateOf(idMap).find(key);
    return entry != nullptr ? entry->pair.value() : AcDbObjectId();
}

}  // namespace acdbclone

using acdbclone::MappingEntry;
using acdbclone::MappingState;

// ---- Mapping -----------------------------------------------------------------------------------

AcDbIdMapping::AcDbIdMapping() : m_state(std::make_unique<MappingState>()) {}

AcDbIdMapping::~AcDbIdMapping() = default;

// Adds a pair or overwrites the one with the same key, which then keeps its place in the order. A
// null key is refused, a null value is accepted.
Acad::ErrorStatus AcDbIdMapping::assign(const AcDbIdPair& pair) {
    if (pair.key().isNull()) return Acad::eNullObjectId;
    MappingState& s = *m_state;
    if (MappingEntry* entry = s.find(pair.key())) {
        // A new value, or a pair that becomes a clone, is a new clone: its reactors have not
        // heard of it and its ids are not translated yet.
        if (entry->pair.value() != pair.value() || (pair.isCloned() && !entry->pair.isCloned())) {
            entry->copiedSent = false;
            entry->translated = false;
            // Pulls the mark back so that a sendCopied starting from it reaches this entry again.
            // With the mark at 5 and position 2 changed, it starts at 2 and passes over 3 and 4 by
            // their copiedSent flags.
            s.copiedFrom = std::min(s.copiedFrom, static_cast<std::size_t>(entry - s.entries.data()));
        }
        entry->pair = pair;
        return Acad::eOk;
    }
    // The size before the push is the position the new entry gets, so this line has to come first.
    s.index[pair.key().stub()] = s.entries.size();
    s.entries.push_back(MappingEntry{pair});
    return Acad::eOk;
}

// Looks up by the key in pair and overwrites the whole pair, flags included; on false the pair is
// left as it was.
bool AcDbIdMapping::compute(AcDbIdPair& pair) const {
    const MappingEntry* entry = m_state->find(pair.key());
    if (entry == nullptr) return false;
    pair = entry->pair;
    return true;
}

// Unlike assign, this does not add a pair for an unknown key.
bool AcDbIdMapping::change(const AcDbIdPair& pair) {
    if (m_state->find(pair.key()) == nullptr) return false;
    return assign(pair) == Acad::eOk;
}

bool AcDbIdMapping::del(AcDbObjectId key) {
    MappingState& s = *m_state;
    auto it = s.index.find(key.stub());
    if (it == s.index.end()) return false;
    s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    s.reindex();
    // Later entries have moved down by one, so the mark may be past unsent ones. Starting from 0
    // costs only a rescan, as sent entries are skipped by their flag.
    s.copiedFrom = 0;
    return true;
}

Acad::ErrorStatus AcDbIdMapping::destDb(AcDbDatabase*& db) const {
    db = m_state->destDb;
    return db != nullptr ? Acad::eOk : Acad::eNullObjectPointer;
}

Acad::ErrorStatus AcDbIdMapping::setDestDb(AcDbDatabase* db) {
    if (db == nullptr) return Acad::eNullObjectPointer;
    m_state->destDb = db;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbIdMapping::origDb(AcDbDatabase*& db) const {
    db = m_state->origDb;
    return db != nullptr ? Acad::eOk : Acad::eNullObjectPointer;
}

AcDb::DeepCloneType AcDbIdMapping::deepCloneContext() const { return m_state->context; }

AcDb::DuplicateRecordCloning AcDbIdMapping::duplicateRecordCloning() const { return m_state->drc; }

// ---- Iterator ----------------------------------------------------------------------------------

AcDbIdMappingIter::AcDbIdMappingIter(const AcDbIdMapping& idMap) : m_map(&idMap) {}

// Keeps a pointer to the mapping, which must outlive the iterator's use of it.
Acad::ErrorStatus AcDbIdMappingIter::iterateOn(const AcDbIdMapping& idMap) {
    m_map = &idMap;
    m_pos = 0;
    return Acad::eOk;
}

void AcDbIdMappingIter::start() { m_pos = 0; }

// Compares with the current size each time, so pairs appended during a walk are visited too.
bool AcDbIdMappingIter::done() {
    return m_pos >= static_cast<int>(acdbclone::stateOf(*m_map).entries.size());
}

bool AcDbIdMappingIter::getMap(AcDbIdPair& pair) {
    if (done()) return false;
    pair = acdbclone::stateOf(*m_map).entries[static_cast<std::size_t>(m_pos)].pair;
    return true;
}

// Returns whether a pair stands at the new position, and does not move beyond the end.
bool AcDbIdMappingIter::next() {
    if (!done()) ++m_pos;
    return !done();
}

// ---- Listeners ---------------------------------------------------------------------------------

void AcDbCloneListener::beginDeepClone(AcDbDatabase*, AcDbIdMapping&) {}
// The default leaves the status behind the pointer untouched, as this and the other empty bodies
// let a listener override just the events it wants.
void AcDbCloneListener::beginDeepCloneXlation(AcDbIdMapping&, Acad::ErrorStatus*) {}
void AcDbCloneListener::abortDeepClone(AcDbIdMapping&) {}
void AcDbCloneListener::endDeepClone(AcDbIdMapping&) {}
void AcDbCloneListener::beginWblock(AcDbDatabase*, AcDbDatabase*) {}
void AcDbCloneListener::abortWblock(AcDbDatabase*) {}
void AcDbCloneListener::endWblock(AcDbDatabase*) {}
void AcDbCloneListener::beginInsert(AcDbDatabase*, const ACHAR*, AcDbDatabase*) {}
void AcDbCloneListener::abortInsert(AcDbDatabase*) {}
void AcDbCloneListener::endInsert(AcDbDatabase*) {}

namespace acdbclone {

namespace {

// Built on first use, so a listener may be added even from another static object's constructor.
std::vector<AcDbCloneListener*>& listeners() {
    static std::vector<AcDbCloneListener*> list;   // the host's, like its editor reactors
    return list;
}

}  // namespace

void notifyListeners(const std::function<void(AcDbCloneListener*)>& call) {
    // Iterates over a copy because a listener may add or remove listeners during its call. One
    // added meanwhile is first called in the next round.
    const std::vector<AcDbCloneListener*> snapshot = listeners();
    for (AcDbCloneListener* l : snapshot) {
        // A listener removed by an earlier one in this round hears nothing more.
        const auto& now = listeners();
        if (std::find(now.begin(), now.end(), l) != now.end()) call(l);
    }
}

}  // namespace acdbclone

// Null and already listed pointers are ignored, so a listener is called once per event. The list
// does not own it: it has to be removed before it is destroyed.
void acdbAddCloneListener(AcDbCloneListener* pListener) {
    if (pListener == nullptr) return;
    auto& list = acdbclone::listeners();
    if (std::find(list.begin(), list.end(), pListener) == list.end()) list.push_back(pListener);
}

void acdbRemoveCloneListener(AcDbCloneListener* pListener) {
    auto& list = acdbclone::listeners();
    list.erase(std::remove(list.begin(), list.end(), pListener), list.end());
}
