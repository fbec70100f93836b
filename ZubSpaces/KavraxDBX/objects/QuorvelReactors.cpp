/*
 * Turns change notifications from watched drawing objects into updates of the room or hierarchy
 * node they belong to. Polylines, walls, spaces and the stamp queue their owner with reason flags
 * in QuorvelSpacePrefs, while the scale reactor queues a whole set and starts the update itself.
 * The reactors of the room and of its stamp work in pairs: openedForModify() records a position
 * and modified() compares against it, so the first has to run before the second. Erasing or
 * restoring is passed on through LoescheObjekt(). Static flags shared by all instances of a class
 * switch parts of this off.
 */
#include "QuorvelReactors.h"

#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcGeMatrix3d.h"
#include "AecDbMvBlock.h"
#include "PDB_Error.h"
#include "QuorvelReactorsDetail.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "ZubUpdateReasons.h"
#include "rxclass.h"
#include "detail/ZubCheck.h"

// Transient reactors: proxy flags 9, made by their default constructors, never filed.
#define QUORVEL_REACTOR_MEMBERS(CLASS_NAME, PARENT_CLASS)          \
    static AcRxObject* make##CLASS_NAME() { return new CLASS_NAME(); } \
    ACRX_DEFINE_MEMBERS_IMPL(CLASS_NAME, PARENT_CLASS, 0, 0, 9, make##CLASS_NAME, nullptr, nullptr)

QUORVEL_REACTOR_MEMBERS(QuorvelScaleReact, AcDbObjectReactor)
QUORVEL_REACTOR_MEMBERS(QuorvelPolyReact, AcDbObjectReactor)
QUORVEL_REACTOR_MEMBERS(QuorvelWallReact, QuorvelPolyReact)
QUORVEL_REACTOR_MEMBERS(QuorvelSpaceReact, QuorvelPolyReact)
QUORVEL_REACTOR_MEMBERS(QuorvelBlockReact, AcDbObjectReactor)
QUORVEL_REACTOR_MEMBERS(QuorvelSpaceGraphicsReact, AcDbObjectReactor)

#undef QUORVEL_REACTOR_MEMBERS

int QuorvelScaleReact::m_bIsInInit = 0;
// Gates the wall reactor alone; the polyline and space reactors queue their owner whatever its
// value.
int QuorvelPolyReact::m_bIsOn = 1;
int QuorvelSpaceGraphicsReact::m_bDoNothing = 0;
// While this is set, the erase handlers of both the room and its stamp return without doing
// anything.
int QuorvelSpaceGraphicsReact::m_bIsUndo = 0;
int QuorvelSpaceGraphicsReact::m_bInExplode = 0;
int QuorvelSpaceGraphicsReact::m_bDoEraseMsg = 0;
// One flag for all stamps: it describes the stamp last opened for change, not a particular room.
int QuorvelBlockReact::m_bPositionHasChanged = 0;

using quorvelreactor::databaseOf;
using quorvelreactor::openOwner;
using quorvelreactor::workingDatabase;

namespace {

using zubreason::kArea;
using zubreason::kGeometry;
// The reasons are bit flags, so one queue entry can carry several of them.
constexpr int kStampAndGraphics = zubreason::kAttributes | zubreason::kGraphics;
constexpr int kTraceableAndStamp = zubreason::kTraceable | zubreason::kAttributes;

// Notifications hand over a const object, but removing a reactor changes it, hence the cast.
void detach(const AcDbObject* dbObj, AcDbObjectReactor* reactor) {
    ZubRemoveReactor(const_cast<AcDbObject*>(dbObj), reactor);
}

// Lets the room or node of `owner` follow the erasing or restoring of one of its parts. 0 when
// the owner cannot be opened or is of another class.
int deleteOwnerWith(const AcDbObjectId& owner, Adesk::Boolean erasing) {
    // The cast result covers both failures, an owner that did not open and one of another class.
    const AcDbObjectPointer<AcDbObject> obj = openOwner(owner);
    auto* base = QuorvelSpaceBase::cast(obj);
    if (base != nullptr) base->LoescheObjekt(erasing ? 1 : 0);
    return base != nullptr ? 1 : 0;
}

}  // namespace

// ---- scale ---------------------------------------------------------------------------------------

void QuorvelScaleReact::goodbye(const AcDbObject* dbObj) { detach(dbObj, this); }

void QuorvelScaleReact::modified(const AcDbObject* dbObj) {
    AcDbDatabase* working = workingDatabase();
    // Leaves before any object is collected, so changes made during initialisation or with the
    // reactor off cost no full update.
    if (m_bIsInInit != 0 || working == nullptr || m_on == 0) return;
    CZubAecSpacesApp& app = GetAppFromDbx();
    AcDbObjectIdArray ids;
    app.getArrayOfAllObjects(L"ZUB_RAUM", ids, working);
    app.getArrayOfAllObjects(L"ZUB_HIER", ids, working);
    QuorvelSpacePrefs::appendIdRoomToUpdate(ids, kTraceableAndStamp, databaseOf(dbObj));
    // Called after the queueing, so the reasons are already registered when the update starts; the
    // other reactors here leave the update to someone else.
    app.updateRooms(working);
}

// ---- polylines of a hierarchy node, spaces and bounding objects of a room -------------------------

void QuorvelPolyReact::queueOwner(const AcDbObject* dbObj, int reasons) const {
    // The database is that of the object that changed, so the entry goes to that drawing's queue
    // even if another one is current.
    if (serves()) QuorvelSpacePrefs::appendIdRoomToUpdate(m_owner, reasons, databaseOf(dbObj));
}

void QuorvelPolyReact::goodbye(const AcDbObject* dbObj) { detach(dbObj, this); }

void QuorvelPolyReact::modified(const AcDbObject* dbObj) { queueOwner(dbObj, kGeometry); }

// Replaces the inherited handler to queue the area reason instead of geometry.
void QuorvelSpaceReact::modified(const AcDbObject* dbObj) { queueOwner(dbObj, kArea); }

void QuorvelWallReact::modified(const AcDbObject* dbObj) {
    if (m_bIsOn != 0) queueOwner(dbObj, kGeometry);
}

// ---- the room or node itself ---------------------------------------------------------------------

void QuorvelSpaceGraphicsReact::goodbye(const AcDbObject* dbObj) { detach(dbObj, this); }

void QuorvelSpaceGraphicsReact::openedForModify(const AcDbObject* dbObj) {
    auto* base = QuorvelSpaceBase::cast(dbObj);
    if (!follows() || base == nullptr) return;
    double radius = 0.0;
    // Taken before the change, since modified() can no longer see the old centre. The radius is
    // merely a required output.
    const_cast<QuorvelSpaceBase*>(base)->getCenterAndRadius(m_centre, radius);
}

void QuorvelSpaceGraphicsReact::modified(const AcDbObject* dbObj) {
    auto* base = QuorvelSpaceBase::cast(dbObj);
    if (!follows() || base == nullptr) return;
    AcGePoint3d centre;
    double radius = 0.0;
    const_cast<QuorvelSpaceBase*>(base)->getCenterAndRadius(centre, radius);
    // The stamp follows its room by the same vector, unless the user's command moves it too.
    if (centre != m_centre) base->moveBlockRef(centre - m_centre);
    // Cleared after each change handled, moved or not; the early return above leaves it as it is.
    m_on = 0;
}

// Runs for erasing and for restoring, told apart by pErasing. Both directions have to stay
// symmetrical, or the room count drifts.
void QuorvelSpaceGraphicsReact::erased(const AcDbObject* dbObj, Adesk::Boolean pErasing) {
    if (m_bIsUndo != 0) return;
    auto* base = QuorvelSpaceBase::cast(dbObj);
    if (!ZUB_CHECK(base != nullptr)) return;
    AcDbDatabase* db = databaseOf(dbObj);
    const_cast<QuorvelSpaceBase*>(base)->LoescheObjekt(pErasing ? 1 : 0);
    if (pErasing) {
        if (m_bDoEraseMsg != 0) ZUB_printf(KavrinGetMessage(5191));
        // Lowers the count by one, which the restoring branch makes up for with +1.
        QuorvelSpacePrefs::RoomNumber(-1, db);
    } else {
        QuorvelSpacePrefs::RoomNumber(1, db);
    }
}

// Sent when the appending of the object to the database is undone; reappended() is its counterpart
// on redo.
void QuorvelSpaceGraphicsReact::unappended(const AcDbObject* dbObj) {
    // Each kind keeps its own registry: a hierarchy node never enters the room registry.
    if (auto* base = QuorvelSpaceBase::cast(dbObj))
        const_cast<QuorvelSpaceBase*>(base)->removeFromPrefsArray(databaseOf(dbObj));
}

void QuorvelSpaceGraphicsReact::reappended(const AcDbObject* dbObj) {
    auto* base = QuorvelSpaceBase::cast(dbObj);
    // An object that comes back in the erased state stays out of the registry.
    if (base != nullptr && !base->isErased()) const_cast<QuorvelSpaceBase*>(base)->addToPrefsArray(databaseOf(dbObj));
}

// ---- the stamp block reference -------------------------------------------------------------------

void QuorvelBlockReact::goodbye(const AcDbObject* dbObj) { detach(dbObj, this); }

void QuorvelBlockReact::openedForModify(const AcDbObject* dbObj) {
    if (!serves()) return;
    // Reset before the class check, so a result from an earlier stamp does not linger.
    m_bPositionHasChanged = 0;
    auto* ref = AecDbMvBlockRef::cast(dbObj);
    if (!ZUB_CHECK(ref != nullptr)) return;
    m_position = ref->location();
    // Remembered so that modified() compares m_position only with the object it was taken from.
    m_seen = ref->objectId();
}

void QuorvelBlockReact::modified(const AcDbObject* dbObj) {
    // Without the id comparison, a change to another object would be measured against this stamp's
    // old position.
    if (!serves() || dbObj == nullptr || dbObj->objectId() != m_seen) return;
    AcDbDatabase* db = databaseOf(dbObj);
    // The engine changes stamps itself.
    if (QuorvelSpacePrefs::getbIsInUpdate(db) != 0) return;
    auto* ref = AecDbMvBlockRef::cast(dbObj);
    if (!ZUB_CHECK(ref != nullptr)) return;
    if (ref->location() != m_position) m_bPositionHasChanged = 1;
    // Queued for every change that gets this far, not just for a move.
    QuorvelSpacePrefs::appendIdRoomToUpdate(m_owner, kStampAndGraphics, db);
}

void QuorvelBlockReact::erased(const AcDbObject*, Adesk::Boolean pErasing) {
    // Uses the undo flag of the room's reactor, so both erase handlers are suspended together.
    if (!serves() || QuorvelSpaceGraphicsReact::getIsUndo() != 0) return;
    // Erasing the stamp erases its room or node, and restoring it restores them; an owner that
    // cannot be reached fails the check.
    ZUB_CHECK(deleteOwnerWith(m_owner, pErasing) != 0);
}
