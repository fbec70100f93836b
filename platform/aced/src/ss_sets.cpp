// The selection sets of the process: acedSSAdd, acedSSDel, acedSSFree, acedSSLength,
// acedSSName, acedSSMemb and the pick-first set.
//
// A set's name is its serial number (never reused) and a tag that no entity name carries
// (entity names hold a database's session number, which is never negative).
#include <algorithm>
#include <map>
#include <unordered_set>

#include "AcDbEntity.h"
#include "acedads.h"
#include "acedss.h"
#include "ads_detail.h"
#include "ss_detail.h"

namespace aced::ss {

namespace {

// findSet tests this second word before it looks up the first, so an entity name whose first word
// happens to equal a live serial is still not taken for a set.
constexpr Adesk::LongPtr kSetTag = -0x5353;

struct Store {
    // findSet hands out pointers into this map. A std::map keeps them valid while other sets are
    // added or freed, until that very set is erased.
    std::map<Adesk::LongPtr, Members> sets;
    // Only makeSet moves this on, and freeing a set does not give its number back, so a stale name
    // finds nothing instead of a later set.
    Adesk::LongPtr nextSerial = 1;
    Members previous;
    // Holds members of its own, not the name of a set, and does not count toward kMaxSets.
    Members pickFirst;
};

Store& store() {
    static Store s;
    return s;
}

// Opens erased objects too (the last argument), so an erased entity still passes. An id that
// cannot be opened for read counts as no entity. The object must be closed before returning, or it
// would stay open for read and block later writers.
bool isEntity(AcDbObjectId id) {
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead, true) != Acad::eOk) return false;
    const bool entity = AcDbEntity::cast(obj) != nullptr;
    obj->close();
    return entity;
}

}  // namespace

Member memberOf(AcDbObjectId id) {
    ads_name name;
    ads::setName(name, id);
    return {name[0], name[1]};
}

std::optional<AcDbObjectId> idOf(const Member& m) {
    const ads_name name = {m.word0, m.word1};
    return ads::idOf(name);
}

// Fails with ERRNO set, and out untouched, once kMaxSets sets are open. Otherwise duplicates are
// dropped and the first occurrence keeps its place: members A, B, A are stored as A, B.
bool makeSet(const Members& members, ads_name out) {
    Store& s = store();
    if (static_cast<int>(s.sets.size()) >= kMaxSets) {
        ads::setErrno(AdsErrno::kTooManySelectionSets);
        return false;
    }
    Members unique;
    addMembers(unique, members);
    const Adesk::LongPtr serial = s.nextSerial++;
    s.sets.emplace(serial, std::move(unique));
    out[0] = serial;
    out[1] = kSetTag;
    return true;
}

int openSets() { return static_cast<int>(store().sets.size()); }

// Null for a null name, a name without the set tag and a set already freed. It leaves ERRNO alone;
// setOf is the variant that reports the error.
Members* findSet(const ads_name name) {
    if (name == nullptr || name[1] != kSetTag) return nullptr;
    auto it = store().sets.find(name[0]);
    return it != store().sets.end() ? &it->second : nullptr;
}

bool freeSet(const ads_name name) {
    if (findSet(name) == nullptr) return false;
    store().sets.erase(name[0]);
    return true;
}

// Searches the whole set for each call, which suits a single member; addMembers hashes instead, so
// that joining large sets does not take quadratic time.
void addMember(Members& set, const Member& m) {
    if (std::find(set.begin(), set.end(), m) == set.end()) set.push_back(m);
}

void addMembers(Members& set, const Members& more) {
    struct Hash {
        std::size_t operator()(const Member& m) const {
            return std::hash<Adesk::LongPtr>()(m.word0) * 31u + std::hash<Adesk::LongPtr>()(m.word1);
        }
    };
    // Starts with what the set already holds and grows with each insert, so a repeat within more
    // is caught as well as one already in the set. The vector alone carries the order.
    std::unordered_set<Member, Hash> held(set.begin(), set.end());
    for (const Member& m : more)
        if (held.insert(m).second) set.push_back(m);
}

Members& previous() { return store().previous; }
Members& pickFirst() { return store().pickFirst; }

}  // namespace aced::ss

using aced::ads::setErrno;
using aced::ss::findSet;
using aced::ss::Members;

namespace {

// The members of a set as a caller names them, or ERRNO kInvalidSelectionSet.
Members* setOf(const ads_name name) {
    Members* set = findSet(name);
    if (set == nullptr) setErrno(AdsErrno::kInvalidSelectionSet);
    return set;
}

}  // namespace

// Three uses share this call: no entity name makes an empty set, an entity without a set name
// makes a set of that one entity, and both names together add to the existing set. The first two
// need result for the new name; the third accepts a null result.
int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result) {
    if (ename == nullptr || aced::ads::isNullName(ename)) {
        if (result == nullptr) return RTERROR;
        return aced::ss::makeSet({}, result) ? RTNORM : RTERROR;
    }
    const auto id = aced::ads::idOf(ename);
    // Checked before any set is made or changed, so a bad entity name leaves the sets as they
    // were.
    if (!id || !aced::ss::isEntity(*id)) {
        setErrno(AdsErrno::kInvalidName);
        return RTERROR;
    }
    const aced::ss::Member member = aced::ss::memberOf(*id);
    if (sname == nullptr || aced::ads::isNullName(sname)) {
        if (result == nullptr) return RTERROR;
        return aced::ss::makeSet({member}, result) ? RTNORM : RTERROR;
    }
    Members* set = setOf(sname);
    if (set == nullptr) return RTERROR;
    aced::ss::addMember(*set, member);
    // The caller may pass the same array for sname and result, which then already holds the right
    // name.
    if (result != nullptr && result != sname) {
        result[0] = sname[0];
        result[1] = sname[1];
    }
    return RTNORM;
}

// Compares the two words of the name without resolving an object id, so a member can be taken out
// even when its entity can no longer be opened. Later members move down one place: after deleting
// index 2, the old index 3 answers to 2.
int acedSSDel(const ads_name ename, const ads_name ss) {
    Members* set = setOf(ss);
    if (set == nullptr || ename == nullptr) return RTERROR;
    const aced::ss::Member member{ename[0], ename[1]};
    auto it = std::find(set->begin(), set->end(), member);
    if (it == set->end()) {
        setErrno(AdsErrno::kInvalidName);
        return RTERROR;
    }
    set->erase(it);
    return RTNORM;
}

int acedSSFree(const ads_name sname) {
    if (!aced::ss::freeSet(sname)) {
        setErrno(AdsErrno::kInvalidSelectionSet);
        return RTERROR;
    }
    return RTNORM;
}

int acedSSLength(const ads_name sname, Adesk::Int32* len) {
    const Members* set = setOf(sname);
    if (set == nullptr || len == nullptr) return RTERROR;
    *len = static_cast<Adesk::Int32>(set->size());
    return RTNORM;
}

int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres) {
    const Members* set = setOf(ss);
    if (set == nullptr || entres == nullptr) return RTERROR;
    // A set of three answers to 0, 1 and 2. An index outside the set gives RTERROR without setting
    // ERRNO here, unlike an invalid set name.
    if (i < 0 || static_cast<std::size_t>(i) >= set->size()) return RTERROR;
    entres[0] = (*set)[static_cast<std::size_t>(i)].word0;
    entres[1] = (*set)[static_cast<std::size_t>(i)].word1;
    return RTNORM;
}

// RTERROR means either no member or no such set; only the second sets ERRNO here.
int acedSSMemb(const ads_name ename, const ads_name ss) {
    const Members* set = setOf(ss);
    if (set == nullptr || ename == nullptr) return RTERROR;
    const aced::ss::Member member{ename[0], ename[1]};
    return std::find(set->begin(), set->end(), member) != set->end() ? RTNORM : RTERROR;
}

int acedSSSetFirst(const ads_name pset, const ads_name) {
    if (pset == nullptr || aced::ads::isNullName(pset)) {
        aced::ss::pickFirst().clear();
        return RTNORM;
    }
    const Members* set = setOf(pset);
    if (set == nullptr) return RTERROR;
    // A copy, so later changes to the caller's set, or freeing it, do not reach the pick-first
    // set.
    aced::ss::pickFirst() = *set;
    return RTNORM;
}

namespace {

// A node for acedSSGetFirst: RTPICKS with a new set of the members, or RTNONE.
resbuf* pickNode(const Members& members) {
    // The node stays RTNONE until a set really exists, so reaching the limit of open sets yields
    // an RTNONE node and no half-filled name.
    resbuf* node = acutNewRb(RTNONE);
    if (node == nullptr || members.empty()) return node;
    ads_name set;
    if (!aced::ss::makeSet(members, set)) return node;
    node->restype = RTPICKS;
    node->resval.rlname[0] = set[0];
    node->resval.rlname[1] = set[1];
    return node;
}

}  // namespace

// Every call with a non-empty pick-first set and a pset makes another set, which counts toward
// kMaxSets until it is passed to acedSSFree. The caller also owns the returned nodes.
int acedSSGetFirst(resbuf** gset, resbuf** pset) {
    if (gset != nullptr) *gset = pickNode({});
    if (pset != nullptr) *pset = pickNode(aced::ss::pickFirst());
    return RTNORM;
}

// Erased members are passed over, so a pick-first set that holds nothing but erased entities gives
// eInvalidInput and an empty array.
Acad::ErrorStatus acedGetCurrentSelectionSet(AcDbObjectIdArray& sset) {
    sset.setLogicalLength(0);
    for (const aced::ss::Member& m : aced::ss::pickFirst())
        if (auto id = aced::ss::idOf(m); id && !id->isErased()) sset.append(*id);
    return sset.length() > 0 ? Acad::eOk : Acad::eInvalidInput;
}
