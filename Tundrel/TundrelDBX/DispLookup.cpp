/*
 * Searches a drawing's display representations and the properties that apply under them, and
 * creates default properties where a representation has none. Property lookups try each source in
 * turn through one helper that opens a candidate and checks its class. Representation lookups
 * share one visitor that stops at the first match. Properties handed out are open for read and
 * must be closed by the caller, while representations are handed out only as ids.
 */
#include "DispLookup.h"

#include <memory>

#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "detail/ZubCheck.h"
#include "win/text.h"

namespace {

constexpr const wchar_t* kSource = L"DispLookup";

// Opens the properties and keeps them when they are of exactly the class wanted.
bool openIfOfClass(AcDbObjectId propsId, AcRxClass* wantedClass, AecDbDispProps*& props) {
    props = nullptr;
    AcDbObjectPointer<AecDbDispProps> held(propsId, AcDb::kForRead);
    // isA is compared for identity, so properties of a derived class are refused. The open status
    // comes first because a failed open leaves no object to ask.
    if (held.openStatus() != Acad::eOk || held->isA() != wantedClass) return false;
    // release passes the open object to the caller; without it the pointer would close the object
    // on return.
    held.release(props);
    return true;
}

bool fromOverrides(const AcDbObject* object, AcDbObjectId repId, AcRxClass* wantedClass, AecDbDispProps*& props) {
    if (object == nullptr) return false;
    // An override for this representation that has another class or cannot be opened is passed
    // over, and the search goes on to the next one.
    for (const AecDispOverride& item : aecDisplayOverrides(object))
        if (item.repId == repId && openIfOfClass(item.propsId, wantedClass, props)) return true;
    return false;
}

// Visits the representations of the object class in manager order, each open for read while
// `visit` runs; stops when it answers true.
template <class Visit>
void forEachRep(AcDbDatabase* database, AcRxClass* objectClass, Visit visit) {
    for (const AcDbObjectId& id : aecRepsFor(database, objectClass)) {
        AcDbObjectPointer<AecDbDispRep> rep(id, AcDb::kForRead);
        // A representation that cannot be opened is skipped and does not end the search.
        if (rep.openStatus() == Acad::eOk && visit(id, rep.object())) return;
    }
}

}  // namespace

bool FindDisplayProps(const AcDbObject* entity, const AcDbObject* style, const AecDbDispRep* rep, AcDbObjectId repId,
                      AcRxClass* wantedClass, AecDbDispProps*& props) {
    props = nullptr;
    if (wantedClass == nullptr) return false;
    if (fromOverrides(entity, repId, wantedClass, props) || fromOverrides(style, repId, wantedClass, props)) return true;
    // Without a representation only the overrides can supply properties.
    return rep != nullptr && openIfOfClass(rep->defaultDisplayProps(), wantedClass, props);
}

AecDbDispProps* EnsureDefaultDisplayProps(AcDbDatabase* database, AecDbDispRep* rep) {
    // Existing defaults are never replaced. Null then means that nothing was made, which the
    // caller cannot tell from a failure by the result alone.
    if (database == nullptr || rep == nullptr || !rep->defaultDisplayProps().isNull()) return nullptr;
    AcRxClass* propsClass = rep->displayPropsClass();
    if (propsClass == nullptr) return nullptr;
    AcDbObjectId defaultsId;
    {
        AcDbObjectPointer<AcDbDictionary> named(database->namedObjectsDictionaryId(), AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, named.openStatus() == Acad::eOk) ||
            named->getAt(kAecDisplayPropsDefaults, defaultsId) != Acad::eOk)
            return nullptr;
    }
    // Deleted while it is not in the drawing, closed once the defaults hold it.
    AcDbObjectPointer<AecDbDispProps> props;
    AcDbObjectId propsId;
    {
        AcDbObjectPointer<AcDbDictionary> defaults(defaultsId, AcDb::kForWrite);
        if (!ZUB_CHECK_AS(kSource, defaults.openStatus() == Acad::eOk)) return nullptr;
        // The unique_ptr deletes the new object if it turns out not to be display properties.
        std::unique_ptr<AcRxObject> made(propsClass->create());
        AecDbDispProps* madeProps = AecDbDispProps::cast(made.get());
        if (!ZUB_CHECK_AS(kSource, madeProps != nullptr)) return nullptr;
        // Ownership moves from the unique_ptr to `props` only after the cast is known to have
        // worked, so there is one owner at a time.
        made.release();
        props.acquire(madeProps);
        if (!ZUB_CHECK_AS(kSource, props->setToStandard(database) == Acad::eOk &&
                                       defaults->setAt(L"*", props, propsId) == Acad::eOk))
            return nullptr;
    }
    props->setOwnerReference(rep->objectId());
    // Closed after its last change, so that it can be opened again for read at the end and handed
    // to the caller.
    props.close();
    // Remembers the open mode so that the representation goes back as it came: one already open
    // for write is neither upgraded nor downgraded.
    const bool wasWritable = rep->isWriteEnabled();
    if (!ZUB_CHECK_AS(kSource, wasWritable || rep->upgradeOpen() == Acad::eOk)) return nullptr;
    rep->setDefaultDisplayProps(propsId);
    if (!wasWritable) rep->downgradeOpen();
    AecDbDispProps* result = nullptr;
    return ZUB_CHECK_AS(kSource, aecOpenObject(result, propsId, AcDb::kForRead) == Acad::eOk) ? result : nullptr;
}

bool CollectRepsByClass(AcDbDatabase* database, AcRxClass* objectClass, const std::vector<AcRxClass*>& classes,
                        AcDbObjectIdArray& ids) {
    ids.removeAll();
    for (AcRxClass* wanted : classes) {
        AcDbObjectId found;
        FindRepOfClass(database, objectClass, wanted, found);
        // A null id is appended when nothing matches, which keeps ids[i] paired with classes[i].
        ids.append(found);
    }
    return true;
}

bool CollectRepsByName(AcDbDatabase* database, AcRxClass* objectClass, const std::vector<std::wstring>& names,
                       AcDbObjectIdArray& ids) {
    ids.removeAll();
    for (const std::wstring& wanted : names) {
        // Starts null for each name and so also serves as the stop signal. If only the second of
        // two names exists, the result is a null id followed by the found one.
        AcDbObjectId found;
        forEachRep(database, objectClass, [&](AcDbObjectId id, AecDbDispRep* rep) {
            std::wstring name;
            rep->viewTypeDisplayName(name);
            if (win::equalNoCase(name, wanted)) found = id;
            return !found.isNull();
        });
        ids.append(found);
    }
    return true;
}

bool FindRepOfClass(AcDbDatabase* database, AcRxClass* objectClass, AcRxClass* repClass, AcDbObjectId& id) {
    id.setNull();
    if (repClass == nullptr) return false;
    forEachRep(database, objectClass, [&](AcDbObjectId repId, AecDbDispRep* rep) {
        // Derived classes count here, unlike in the search for properties: a search for
        // ArchWindowDispRepPlan can return ArchWindowDispRepPlan50 when that comes first.
        if (rep->isA()->isDerivedFrom(repClass)) id = repId;
        return !id.isNull();
    });
    return !id.isNull();
}
