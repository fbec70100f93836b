/*
 * Deleting an entry follows one course for the three kinds of designation: make the drawing the
 * working database, find the STANDARD entry, collect the ids of the users, move those users over,
 * and erase the entry last. The order matters, because an early return at any step leaves the
 * entry in place for users not yet moved. The id searches only read; changes to rooms and groups
 * go through moveUsers, which opens each object again and tests its reference afresh.
 * BezeichnungLoeschen picks the routine by the runtime class of the entry.
 */
#include "BezeichnungenLoeschen.h"

#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "PDB_Error.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpaceGroup.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubSpacesApp.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"BezeichnungenLoeschen";
using Member = QuorvelSpaceBase::eObjectIdMember;

// Appends the objects of class key `key` whose object-id member `member` is `id`. Objects that
// cannot be read as `T` make the answer false; the others are still examined.
template <class T>
bool collectUsers(const wchar_t* key, Member member, const AcDbObjectId& id, AcDbObjectIdArray& ids) {
    // The candidates are gathered first and tested one by one. Ids already in `ids` stay there, so
    // one array can be passed through several searches, and the contains test keeps an object from
    // being listed twice.
    AcDbObjectIdArray all;
    GetAppFromDbx().getArrayOfAllObjects(key, all, nullptr);
    bool complete = true;
    for (int i = 0; i < all.length(); ++i) {
        AcDbObjectPointer<T> object(all[i], AcDb::kForRead);
        if (object.openStatus() != Acad::eOk) {
            complete = false;
            continue;
        }
        if (object->getObjectIdMember(member) == id && !ids.contains(all[i])) ids.append(all[i]);
    }
    return complete;
}

// The rooms and space groups among `ids` whose member still is `entry` get `standard`. `moved`
// is called for each one changed. False (reported) when an object could not be opened: the
// routine stops there and what was moved stays moved.
template <class Moved>
bool moveUsers(const AcDbObjectIdArray& ids, Member member, const AcDbObjectId& entry, const AcDbObjectId& standard,
               Moved moved) {
    // An object is opened for read and upgraded only when it really has to change. Ids of other
    // classes are allowed in the array: the cast gives null for them and they are passed over, as
    // is a space that no longer refers to `entry`.
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<AcDbObject> object(ids[i], AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, object.openStatus() == Acad::eOk)) return false;
        QuorvelSpaceBase* user = QuorvelSpaceBase::cast(object.object());
        if (user == nullptr || user->getObjectIdMember(member) != entry) continue;
        const ZUB_CUpgradeOpenEntity upgrade(user);
        if (!upgrade.isWriteEnabled()) continue;  // keeps its reference
        moved();
        user->setObjectIdMember(member, standard);
    }
    return true;
}

// The STANDARD entry of the list, null when `entry` is STANDARD itself (nothing may change).
template <class T>
AcDbObjectId standardOtherThan(T* entry) {
    // Demands that the entry is open for write. The two false arguments keep this mere check from
    // recording undo data or marking the entry as modified.
    entry->assertWriteEnabled(false, false);
    const AcDbObjectId standard = T::getIdSTANDARD(nullptr);
    return entry->objectId() == standard ? AcDbObjectId::kNull : standard;
}

// The drawing of the deletion as the working database while it runs.
class WorkingDrawing {
public:
    // The previous database is remembered even when `db` is null; in that case the working
    // database stays as it is and the destructor sets the same one again.
    explicit WorkingDrawing(AcDbDatabase* db) : m_previous(acdbHostApplicationServices()->workingDatabase()) {
        if (db != nullptr) acdbHostApplicationServices()->setWorkingDatabase(db);
    }
    // Runs on every way out of a deletion routine, so an early return restores the caller's
    // working database too.
    ~WorkingDrawing() { acdbHostApplicationServices()->setWorkingDatabase(m_previous); }
    WorkingDrawing(const WorkingDrawing&) = delete;
    WorkingDrawing& operator=(const WorkingDrawing&) = delete;

private:
    AcDbDatabase* m_previous;
};

}  // namespace

// The answer of collectUsers is dropped on purpose of the contract in the header: a room that
// cannot be opened does not change the result 1.
int getRaeumeMitBodenbelag(const AcDbObjectId& covering, AcDbObjectIdArray& ids) {
    collectUsers<QuorvelSpaceBase>(L"ZUB_RAUM", QuorvelSpaceBase::kIdBodenbelag, covering, ids);
    return 1;
}

int getRaeumeMitRaumbezeichnung(const AcDbObjectId& designation, AcDbObjectIdArray& ids) {
    collectUsers<QuorvelSpaceBase>(L"ZUB_RAUM", QuorvelSpaceBase::kIdBezeichnung, designation, ids);
    return 1;
}

int getHierarchienMitBezeichnung(const AcDbObjectId& designation, AcDbObjectIdArray& ids) {
    return collectUsers<QuorvelSpaceGroup>(L"ZUB_HIER", QuorvelSpaceBase::kIdBezeichnung, designation, ids) ? 1 : 0;
}

int BodenbelagLoeschen(ArchCBodenbelag* entry, AcDbDatabase* db) {
    if (entry == nullptr) return 0;
    // Declared before the STANDARD lookup, which is passed nullptr, so that the lookup and all
    // later steps run with `db` as the working database.
    const WorkingDrawing working(db);
    const AcDbObjectId standard = standardOtherThan(entry);
    if (standard.isNull()) return 0;
    const AcDbObjectId id = entry->objectId();
    AcDbObjectIdArray ids;
    // The answer is kept until the end: the designations that were found are still changed, and
    // only the erasing depends on it.
    const int complete = ArchCBodenbelag::findRaumbezeichnungenWithBelag(id, ids);
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<AcDbObject> object(ids[i], AcDb::kForWrite);
        if (!ZUB_CHECK_AS(kSource, object.openStatus() == Acad::eOk)) return 0;
        if (ArchCRaumbezeichnung* designation = ArchCRaumbezeichnung::cast(object.object())) {
            designation->setIdVorgabeBelag(standard);
            ZUB_printf(KavrinGetMessage(5100), designation->getcStrUnicName());
        }
    }
    // The rooms are appended behind the room designations already in `ids`. moveUsers passes over
    // the designations, since they are not spaces, so the array need not be emptied.
    getRaeumeMitBodenbelag(id, ids);
    if (!moveUsers(ids, QuorvelSpaceBase::kIdBodenbelag, id, standard, [] {})) return 0;
    if (!complete) return 0;
    entry->erase();
    return 1;
}

int RaumbezeichnungLoeschen(ArchCRaumbezeichnung* entry, AcDbDatabase* db) {
    if (entry == nullptr) return 0;
    const WorkingDrawing working(db);
    const AcDbObjectId standard = standardOtherThan(entry);
    if (standard.isNull()) return 0;
    const AcDbObjectId id = entry->objectId();
    AcDbObjectIdArray ids;
    getRaeumeMitRaumbezeichnung(id, ids);
    if (!moveUsers(ids, QuorvelSpaceBase::kIdBezeichnung, id, standard, [] {})) return 0;
    entry->erase();
    return 1;
}

int HierarchiebezeichnungLoeschen(ArchCHierarchiebezeichnung* entry, AcDbDatabase* db) {
    if (entry == nullptr) return 0;
    const WorkingDrawing working(db);
    const AcDbObjectId standard = standardOtherThan(entry);
    if (standard.isNull()) return 0;
    const AcDbObjectId id = entry->objectId();
    // The text printed for each moved group names the designation being deleted, not the group.
    const CString name = entry->getcStrUnicName();
    AcDbObjectIdArray ids;
    const int complete = getHierarchienMitBezeichnung(id, ids);
    if (!moveUsers(ids, QuorvelSpaceBase::kIdBezeichnung, id, standard,
                   [&name] { ZUB_printf(KavrinGetMessage(5101), name); }))
        return 0;
    // The scan opens every designation, this one too: it is only read meanwhile.
    entry->downgradeOpen();
    const int removed = ArchCHierarchiebezeichnung::removeHierarchiebezeichnungFromPossibleChilds(id);
    // Erasing needs the entry open for write again after the scan. If the upgrade fails the entry
    // stays, while groups already moved keep STANDARD.
    if (!ZUB_CHECK_AS(kSource, entry->upgradeOpen() == Acad::eOk)) return 0;
    if (!complete) return 0;
    entry->erase();
    return removed;
}

int BezeichnungLoeschen(ArchCBasisNOD* entry, AcDbDatabase* db) {
    if (auto* covering = ArchCBodenbelag::cast(entry)) return BodenbelagLoeschen(covering, db);
    if (auto* designation = ArchCRaumbezeichnung::cast(entry)) return RaumbezeichnungLoeschen(designation, db);
    if (auto* hierarchy = ArchCHierarchiebezeichnung::cast(entry)) return HierarchiebezeichnungLoeschen(hierarchy, db);
    return 0;
}
