/*
 * Keeps objects under text keys and running ids in two maps that must change together: one holds
 * the entries by id, the other leads from the folded key to the id. Look-up and removal by key
 * first turn the key into an id and then use the id map, so a null or missing key arrives there as
 * kNoId and finds nothing. Iterators copy the list of ids but fetch objects and keys from the
 * dictionary at each call, so they must not outlive it.
 */
#include "rxdict.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "rxclass.h"
#include "win/text.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxIterator, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDictionaryIterator, AcRxIterator)
ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDictionary, AcRxObject)

AcRxIterator::~AcRxIterator() = default;
AcRxDictionaryIterator::~AcRxDictionaryIterator() = default;

namespace {

struct Entry {
    std::wstring key;
    AcRxObject* object = nullptr;
};

constexpr Adesk::UInt32 kNoId = static_cast<Adesk::UInt32>(-1);

}  // namespace

// Entries by id (ids grow, so the map is also the order of adding); keys map to ids, folded to
// upper case when the dictionary ignores case.
struct AcRxDictionary::Impl {
    // The constructor fills this struct by position, so the order of the fields has to match its
    // initializer list.
    bool sorted, deletesObjects, caseSensitive;
    std::map<Adesk::UInt32, Entry> byId;
    std::map<std::wstring, Adesk::UInt32> idByKey;
    Adesk::UInt32 nextId = 0;

    // The key must not be null here, since a std::wstring is built from it; find and the other
    // callers rule that out first.
    std::wstring fold(const ACHAR* key) const {
        std::wstring k(key);
        if (!caseSensitive)
            for (auto& c : k) c = win::upperChar(c);
        return k;
    }
    Adesk::UInt32 find(const ACHAR* key) const {
        if (key == nullptr) return kNoId;
        auto it = idByKey.find(fold(key));
        return it == idByKey.end() ? kNoId : it->second;
    }
};

namespace {

// Walks a snapshot of the ids; entries removed after the snapshot are skipped.
class DictionaryIterator : public AcRxDictionaryIterator {
public:
    DictionaryIterator(const AcRxDictionary& dict, std::vector<Adesk::UInt32> ids)
        : dict_(dict), ids_(std::move(ids)) {
        skipRemoved();
    }
    bool done() const override { return pos_ >= ids_.size(); }
    bool next() override {
        if (done()) return false;
        ++pos_;
        skipRemoved();
        return !done();
    }
    AcRxObject* object() const override { return done() ? nullptr : dict_.at(ids_[pos_]); }
    const ACHAR* key() const override { return done() ? nullptr : dict_.keyAt(ids_[pos_]); }
    Adesk::UInt32 id() const override { return done() ? kNoId : ids_[pos_]; }

private:
    // Leaves pos_ on an entry that exists or at the end. If that entry is removed before the next
    // step, object() and key() give null although done() is still false.
    void skipRemoved() {
        while (pos_ < ids_.size() && !dict_.has(ids_[pos_])) ++pos_;
    }
    const AcRxDictionary& dict_;
    std::vector<Adesk::UInt32> ids_;
    std::size_t pos_ = 0;
};

}  // namespace

AcRxDictionary::AcRxDictionary(bool sorted, bool deletesObjects, bool caseSensitive)
    : impl_(std::make_unique<Impl>(Impl{sorted, deletesObjects, caseSensitive, {}, {}, 0})) {}

AcRxDictionary::~AcRxDictionary() {
    if (!impl_->deletesObjects) return;
    for (auto& [id, entry] : impl_->byId) delete entry.object;
}

AcRxObject* AcRxDictionary::at(const ACHAR* key) const { return at(impl_->find(key)); }

AcRxObject* AcRxDictionary::at(Adesk::UInt32 id) const {
    auto it = impl_->byId.find(id);
    return it == impl_->byId.end() ? nullptr : it->second.object;
}

AcRxObject* AcRxDictionary::atPut(const ACHAR* key, AcRxObject* object) {
    Adesk::UInt32 id = 0;
    return atPut(key, object, id);
}

AcRxObject* AcRxDictionary::atPut(const ACHAR* key, AcRxObject* object, Adesk::UInt32& retId) {
    if (key == nullptr || object == nullptr) return nullptr;
    Adesk::UInt32 id = impl_->find(key);
    if (id != kNoId) {
        Entry& entry = impl_->byId[id];
        AcRxObject* previous = entry.object;
        entry.object = object;
        retId = id;
        // Putting the same object again gives null, so a caller that deletes what it gets back
        // does not destroy the object still stored.
        return previous == object ? nullptr : previous;
    }
    // The counter never goes back: after ids 0, 1 and 2, removing 1 makes the next new key 3, so
    // an iterator's old id cannot lead to a different entry.
    id = impl_->nextId++;
    impl_->byId[id] = Entry{key, object};
    impl_->idByKey[impl_->fold(key)] = id;
    retId = id;
    return nullptr;
}

bool AcRxDictionary::resetKey(const ACHAR* oldKey, const ACHAR* newKey) {
    Adesk::UInt32 id = impl_->find(oldKey);
    if (id == kNoId || newKey == nullptr) return false;
    Adesk::UInt32 taken = impl_->find(newKey);
    if (taken != kNoId && taken != id) return false;
    // The old key has to go first. Where case is ignored, renaming "abc" to "ABC" folds both to
    // the same key, and erasing last would drop the mapping just written.
    impl_->idByKey.erase(impl_->fold(oldKey));
    impl_->idByKey[impl_->fold(newKey)] = id;
    impl_->byId[id].key = newKey;
    return true;
}

AcRxObject* AcRxDictionary::remove(const ACHAR* key) { return remove(impl_->find(key)); }

AcRxObject* AcRxDictionary::remove(Adesk::UInt32 id) {
    auto it = impl_->byId.find(id);
    if (it == impl_->byId.end()) return nullptr;
    AcRxObject* object = it->second.object;
    // The key text lives in the entry, so the key mapping is erased while the entry still exists.
    impl_->idByKey.erase(impl_->fold(it->second.key.c_str()));
    impl_->byId.erase(it);
    return object;
}

bool AcRxDictionary::has(const ACHAR* key) const { return impl_->find(key) != kNoId; }
bool AcRxDictionary::has(Adesk::UInt32 id) const { return impl_->byId.count(id) != 0; }
Adesk::UInt32 AcRxDictionary::idAt(const ACHAR* key) const { return impl_->find(key); }

// The text belongs to the entry: the pointer is good only until the entry is renamed or removed.
const ACHAR* AcRxDictionary::keyAt(Adesk::UInt32 id) const {
    auto it = impl_->byId.find(id);
    return it == impl_->byId.end() ? nullptr : it->second.key.c_str();
}

Adesk::UInt32 AcRxDictionary::numEntries() const {
    return static_cast<Adesk::UInt32>(impl_->byId.size());
}

AcRxDictionaryIterator* AcRxDictionary::newIterator(AcRx::DictIterType type) {
    std::vector<Adesk::UInt32> ids;
    ids.reserve(impl_->byId.size());
    // Collated order follows the folded keys, any other type the ids: with "b" added before "a",
    // the first gives a, b and the second b, a.
    if (type == AcRx::kDictCollated) {
        for (const auto& [key, id] : impl_->idByKey) ids.push_back(id);
    } else {
        for (const auto& [id, entry] : impl_->byId) ids.push_back(id);
    }
    return new DictionaryIterator(*this, std::move(ids));
}

bool AcRxDictionary::deletesObjects() const { return impl_->deletesObjects; }
bool AcRxDictionary::isCaseSensitive() const { return impl_->caseSensitive; }
bool AcRxDictionary::isSorted() const { return impl_->sorted; }
