/*
 * Finds display representations in a drawing, places and orders them in its display sets, and
 * looks up display properties and the current configuration's name. A representation class is
 * first turned into the drawing's representation id; the reordering functions then visit the sets
 * one by one through a shared loop. Order is changed only by removing ids and adding them again,
 * which relies on addRep appending. Sets are opened for read and upgraded to write once there is
 * something to change.
 */
#include "WessicDisplayReps.h"

#include <string>
#include <vector>

#include "AecDispProps.h"
#include "AecDisplay.h"
#include "ZubDbHelpers.h"
#include "ZubDocGuards.h"
#include "collArray.h"
#include "detail/ZubScopedObject.h"
#include "win/text.h"

namespace {

using zub::detail::ScopedObject;

constexpr const ACHAR* kPlan50 = L"Plan 1-50";
constexpr const ACHAR* kPlan100 = L"Plan 1-100";
constexpr const ACHAR* kPlan200 = L"Plan 1-200";

// The view-type display name of a representation; empty when it cannot be opened.
std::wstring viewTypeName(const AcDbObjectId& repId) {
    AecDbDispRep* raw = nullptr;
    if (aecOpenObject(raw, repId, AcDb::kForRead) != Acad::eOk) return std::wstring();
    ScopedObject<AecDbDispRep> rep(raw);
    std::wstring name;
    rep->viewTypeDisplayName(name);
    return name;
}

// The drawing's representation of a representation class (none is made); null when it has none.
AcDbObjectId repOfClass(AcDbDatabase* db, AcRxClass* repClass) {
    AcDbObjectId id;
    if (repClass == nullptr || aecRepOfClass(db, repClass, id, false) != Acad::eOk) return AcDbObjectId();
    return id;
}

// Calls `visit` with each display set of the drawing in dictionary order, open for read (sets
// that cannot be opened are passed over).
template <class Visit>
void forEachDisplaySet(AcDbDatabase* db, Visit visit) {
    for (const std::wstring& name : aecDisplaySetNames(db)) {
        AcDbObjectId id;
        AecDbDispSet* raw = nullptr;
        if (aecDisplaySetId(db, name.c_str(), id) != Acad::eOk || aecOpenObject(raw, id, AcDb::kForRead) != Acad::eOk)
            continue;
        // The set is held open for this one visit, so `visit` must not keep the pointer. It may
        // upgrade the set to write.
        ScopedObject<AecDbDispSet> set(raw);
        visit(set.get());
    }
}

// Adds the representation to the set of that name unless it holds it already; false when the
// drawing has no such set.
bool addToSet(AcDbDatabase* db, const ACHAR* setName, const AcDbObjectId& repId) {
    AcDbObjectId setId;
    if (aecDisplaySetId(db, setName, setId) != Acad::eOk) return false;
    AecDbDispSet* raw = nullptr;
    // The result tells whether the set exists, not whether the representation was added. A set
    // that exists but cannot be opened gives true, so addToPlanSet does not turn to the fallback.
    if (aecOpenObject(raw, setId, AcDb::kForRead) != Acad::eOk) return true;
    ScopedObject<AecDbDispSet> set(raw);
    if (!set->contains(repId) && set->upgradeOpen() == Acad::eOk) set->addRep(repId);
    return true;
}

// Adds the representation of `repClass` (when given and in the drawing) to the set `preferred`,
// else to the set `fallback`.
void addToPlanSet(AcDbDatabase* db, AcRxClass* repClass, const ACHAR* preferred, const ACHAR* fallback) {
    const AcDbObjectId repId = repOfClass(db, repClass);
    if (repId.isNull()) return;
    if (!addToSet(db, preferred, repId)) addToSet(db, fallback, repId);
}

}  // namespace

bool getCurrentDisplayProps(AcDbObject* object, AcDbObject* style, AecDbDispRep* rep, const AcDbObjectId& repId,
                            AcRxClass* propsClass, AecDbDispProps*& props) {
    props = nullptr;
    AcDbObjectId propsId;
    if (aecDisplayPropsInForce(repId, object, style, propsId, propsClass) != Acad::eOk) {
        // The caller may hold the representation open for write: its default is then taken from it.
        if (rep == nullptr || repId.isNull() || rep->objectId() != repId) return false;
        propsId = rep->defaultDisplayProps();
    }
    // A plain pointer, because on success the object stays open for the caller.
    AecDbDispProps* raw = nullptr;
    if (aecOpenObject(raw, propsId, AcDb::kForRead) != Acad::eOk) return false;
    // isA() is compared for identity, so a derived class is refused too; a null `propsClass`
    // accepts any class. The object is closed here because the caller gets no pointer on false.
    if (propsClass != nullptr && raw->isA() != propsClass) {
        raw->close();
        return false;
    }
    props = raw;
    return true;
}

AcDbObjectId getDispRep(AcRxClass* objectClass, const CString& name) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (db == nullptr) return AcDbObjectId();
    for (const AcDbObjectId& id : aecRepsFor(db, objectClass))
        if (win::equalNoCase(viewTypeName(id), std::wstring(name.GetString()))) return id;
    return AcDbObjectId();
}

void rearrangeDispReps(AcRxClass* objectClass, AcRxClass* repClass, const CStringArray& viewNames) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (db == nullptr) return;
    std::vector<AcDbObjectId> named;
    for (const AcDbObjectId& id : aecRepsFor(db, objectClass)) {
        const std::wstring name = viewTypeName(id);
        for (INT_PTR i = 0; i < viewNames.GetSize(); ++i)
            if (name == viewNames[i].GetString()) {
                named.push_back(id);
                // Keeps a name listed twice in `viewNames` from entering the same id twice.
                break;
            }
    }
    const AcDbObjectId first = repOfClass(db, repClass);
    if (first.isNull()) return;
    forEachDisplaySet(db, [&](AecDbDispSet* set) {
        std::vector<AcDbObjectId> held;
        for (const AcDbObjectId& id : named)
            if (set->contains(id)) held.push_back(id);
        if (held.empty() || set->upgradeOpen() != Acad::eOk) return;
        // With a set X, A, B, named views A and B and F as `first`, the removal leaves X and the
        // additions give X, F, A, B. F may itself be among the held ids; it is then removed with
        // them, added once, and skipped in the last loop.
        for (const AcDbObjectId& id : held) set->removeRep(id);
        set->addRep(first);
        for (const AcDbObjectId& id : held)
            if (id != first) set->addRep(id);
    });
}

void setMyViewFirst(AcRxClass* repClass, AcRxClass* objectClass) {
    AcDbDatabase* db = ZUB_getPointerToCurrentDatabase();
    if (db == nullptr) return;
    const AcDbObjectId mine = repOfClass(db, repClass);
    if (mine.isNull()) return;
    forEachDisplaySet(db, [&](AecDbDispSet* set) {
        if (!set->contains(mine)) return;
        // Collected before anything is moved, since removing and adding during the index loop
        // would shift the positions repAt reads.
        std::vector<AcDbObjectId> others;
        for (int i = 0; i < set->repCount(); ++i) {
            const AcDbObjectId id = set->repAt(i);
            AecDbDispRep* rep = nullptr;
            if (id == mine || aecOpenObject(rep, id, AcDb::kForRead) != Acad::eOk) continue;
            if (rep->worksWith() == objectClass) others.push_back(id);
            rep->close();
        }
        if (others.empty() || set->upgradeOpen() != Acad::eOk) return;
        // Take a set A, M, B, C where M is `mine` and C serves another object class. Moving A
        // gives M, B, C, A and moving B gives M, C, A, B: M now precedes A and B, which keep their
        // own order.
        for (const AcDbObjectId& id : others) {
            set->removeRep(id);
            set->addRep(id);
        }
    });
}

void registerViewsForCurrDwg(AcRxClass* repClass50, AcRxClass* repClass100, AcRxClass* repClass200, AcDbDatabase* db) {
    if (db == nullptr || aecDisplaySetNames(db).empty()) return;
    // Each scale chooses its set separately. A drawing with "Plan 1-100" but no "Plan 1-200" gets
    // the 1:200 representation in the low-detail set and the 1:100 one in its own.
    addToPlanSet(db, repClass200, kPlan200, kAecSetPlanLow);
    addToPlanSet(db, repClass100, kPlan100, kAecSetPlanMedium);
    addToPlanSet(db, repClass50, kPlan50, kAecSetPlanHigh);
}

CString ArchGetCurrDispConfName(AcDbDatabase* db) {
    if (db == nullptr) db = GetCurrentDataBase();
    std::wstring current;
    AcDbObjectId configId;
    if (db == nullptr || aecCurrentDisplayConfig(db, current) != Acad::eOk ||
        aecDisplayConfigId(db, current.c_str(), configId) != Acad::eOk)
        return CString();
    // The name is read back through the id, so a current name with no configuration behind it
    // gives an empty string.
    return CString(aecStyleName(configId).c_str());
}
