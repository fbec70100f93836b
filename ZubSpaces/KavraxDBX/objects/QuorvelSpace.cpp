/*
 * Implements the room object of a drawing: its defaults, filing, cloning, audit, centroid,
 * extents, and its links to AEC spaces, styles and designations. Data sits in two stores: calls
 * qualified with QuorvelSpaceBase:: reach the members and lists of the base, such as kIdsSpaces,
 * while m_room holds those this class adds, such as kFlaechenfaktor. Both constructors set up
 * m_room through initRoom before it is used, and the two file readers fill it in the order the
 * writers used before raising old data to the current version. Changed values do not recompute
 * anything here; performUpdate and the version step queue the room with reason bits for the update
 * engine. The remove methods edit a copy of a list and store it back, which is what the erase
 * reactors of the room rely on.
 */
#include "QuorvelSpace.h"

#include "AcDbAuditInfo.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectPointer.h"
#include "AecDbZone.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "PDB_Error.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubUpdateReasons.h"
#include "ZubClone.h"
#include "ZubCollectionCache.h"
#include "ZubDbHelpers.h"
#include "ZubRoomStoreCallbacks.h"
#include "ZubSpacesApp.h"
#include "archPartialSpace.h"
#include "rxclass.h"
#include "detail/ZubCheck.h"

// ARCH_SPACE is the DXF name under which rooms are filed. Existing drawings carry it, so a changed
// name would no longer match the rooms in them.
ACRX_DXF_DEFINE_MEMBERS(QuorvelSpace, QuorvelSpaceBase, 29, 6, 0, ARCH_SPACE, KavraxDBX)

namespace {

using zubreason::kArea;
using zubreason::kAttributes;
using zubreason::kEveryReason;
using zubreason::kGeometry;
using zubreason::kGraphics;
using zubreason::kSketch;

// Written by dxfOutFields and expected by dxfInFields in front of the room's own data. A different
// text here would make the reader stop at the marker of rooms already filed.
constexpr const wchar_t* kSubclass = L"ARCHCSPACE";

// Removes `id` from the list; true when it was there.
bool removeFrom(AcDbObjectIdArray& ids, const AcDbObjectId& id) {
    // Takes out the first match alone. If an id were listed twice, as in {A, B, A}, removing A
    // would leave {B, A}.
    int at = -1;
    if (!ids.find(id, at)) return false;
    ids.removeAt(at);
    return true;
}

}  // namespace

// ---- construction --------------------------------------------------------------------------------

QuorvelSpace::QuorvelSpace() { initRoom(); }

// The room store is set up first and then overwritten as a whole, so a null `other` still gives a
// usable room with default values. The version stays at kCurrentVersion and is not taken from
// `other`.
QuorvelSpace::QuorvelSpace(const QuorvelSpace* other) : QuorvelSpaceBase(other) {
    initRoom();
    if (other != nullptr) m_room = other->m_room;
}

// Copies the base fields by name instead of calling the base operator. A field added to either
// class therefore needs its own line here, or assigned rooms keep their old value for it.
QuorvelSpace& QuorvelSpace::operator=(const QuorvelSpace& other) {
    if (this == &other) return *this;
    m_member = other.m_member;
    m_stampRadius = other.m_stampRadius;
    m_stampCentre = other.m_stampCentre;
    m_version = other.m_version;
    m_room = other.m_room;
    return *this;
}

// Sizes the room store and gives it its defaults. The store has to be initialised with its member
// counts before values and id types are set in it. The sketch and both Abzug lists are soft
// pointers: they refer to objects without owning them. A new member also needs its count constant
// raised.
void QuorvelSpace::initRoom() {
    m_version = kCurrentVersion;
    zubroomstore::bind<QuorvelSpace>(m_room);
    m_room.initStandardMember(QuorvelSpace::desc(), this, 1, 1, kIntCount, kDoubleCount, kIdCount, kPointCount,
                              kStringCount, 0, 0, kIdArrayCount, 0, 0);
    m_room.setIntMember(kNachvollziehbar, 0, 0);
    m_room.setIntMember(kWallsAreOk, 1, 0);
    m_room.setDoubleMember(kFlaechenfaktor, 1.0, 0);
    m_room.setIdType(kIdSketch, ZUB_CStdMember::kSoftPointerId);
    m_room.setIdArrayType(kIdsAbzug1, ZUB_CStdMember::kSoftPointerId);
    m_room.setIdArrayType(kIdsAbzug2, ZUB_CStdMember::kSoftPointerId);
}

// Translates a changed value of the room store into queued reasons. Members not named here queue
// nothing, and the result is 1 in that case too.
int QuorvelSpace::performUpdate(ZUB_CStdMember::eMemberType memberType, int index) {
    AcDbDatabase* db = drawing();
    const AcDbObjectId self = objectId();
    if (memberType == ZUB_CStdMember::kIntMember && index == kNachvollziehbar) {
        QuorvelSpacePrefs::appendIdRoomToUpdate(self, kSketch, db);
    } else if (memberType == ZUB_CStdMember::kIntMember && index == kWallsAreOk) {
        // The parent hierarchy node is queued along with the room, so its graphics follow a change
        // of the wall state as well. The sketch reason concerns the room alone.
        QuorvelSpacePrefs::appendIdRoomToUpdate(self, kGraphics, db);
        QuorvelSpacePrefs::appendIdRoomToUpdate(QuorvelSpaceBase::getObjectIdMember(kIdParent), kGraphics, db);
        QuorvelSpacePrefs::appendIdRoomToUpdate(self, kSketch, db);
    } else if (memberType == ZUB_CStdMember::kDoubleMember && index == kFlaechenfaktor) {
        // The two area values differ in their reason: a new factor asks for the geometry update, a
        // new gross area for the attributes alone. Both also mark the room as modified now.
        QuorvelSpacePrefs::appendIdRoomToUpdate(self, kGeometry, db);
        setModifiedNow();
    } else if (memberType == ZUB_CStdMember::kDoubleMember && index == kFlaecheBrutto) {
        QuorvelSpacePrefs::appendIdRoomToUpdate(self, kAttributes, db);
        setModifiedNow();
    }
    return 1;
}

// Entering and leaving the registry are the same call and differ in the third argument: true adds
// the room, false takes it out.
int QuorvelSpace::addToPrefsArray(AcDbDatabase* pDb) { return ZubRegisterInPrefs(objectId(), false, true, pDb); }
int QuorvelSpace::removeFromPrefsArray(AcDbDatabase* pDb) { return ZubRegisterInPrefs(objectId(), false, false, pDb); }

// Gives a new room its start values from the preferences of its drawing. The base goes first, and
// when it fails no number is requested and no value is set. The number is stored as plain decimal
// text, so 12 becomes "12"; getcStrRaumnummerFormatiert dresses it up later.
int QuorvelSpace::Initialisierung(const CString& classKey) {
    assertWriteEnabled();
    if (QuorvelSpaceBase::Initialisierung(classKey) == 0) return 0;  // reported there
    AcDbDatabase* db = database();
    CString number;
    number.Format(L"%d", QuorvelSpacePrefs::RoomNumber(0, db));
    m_member.setCStringMember(kNummer, number, 0);
    m_room.setIntMember(kNachvollziehbar, QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::eIntMember(5), db), 0);
    m_room.setCStringMember(kOkFb, QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::eCStringMember(3), db), 0);
    m_room.setCStringMember(kOkRb, QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::eCStringMember(4), db), 0);
    m_room.setDoubleMember(kFlaechenfaktor,
                           QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::eDoubleMember(6), db), 0);
    return 1;
}

AcGePoint3d QuorvelSpace::getSchwerpunkt() {
    assertReadEnabled();
    return getPoint3dMember(kSchwerpunkt);
}

// ---- filing --------------------------------------------------------------------------------------

Acad::ErrorStatus QuorvelSpace::dwgOutFields(AcDbDwgFiler* pFiler) const {
    // Files base data, version and room store in that order, which dwgInFields has to mirror
    // exactly because DWG data carries no names. The first error ends the writing.
    assertReadEnabled();
    Acad::ErrorStatus es = QuorvelSpaceBase::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    if ((es = pFiler->writeInt16(m_version)) != Acad::eOk) return es;
    return m_room.dwgOutStdMember(pFiler);
}

void QuorvelSpace::queueReadFromFile(const AcDbObjectId& id, AcDbDatabase* roomDb) {
    ZubQueueReadFromFile(id, roomDb, GetAppFromDbx().idsRoomsRead);
}

// Reads what dwgOutFields wrote. The filer type matters because undo and cloning also pass through
// here, with data from an object already in memory.
Acad::ErrorStatus QuorvelSpace::dwgInFields(AcDbDwgFiler* pFiler) {
    const AcDb::FilerType type = pFiler->filerType();
    assertWriteEnabled(true, true);
    Acad::ErrorStatus es = QuorvelSpaceBase::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    if ((es = pFiler->readInt16(&m_version)) != Acad::eOk) return es;
    if ((es = m_room.dwgInStdMember(pFiler)) != Acad::eOk) return es;
    // Only a read from a drawing file queues the room for its reactors and upgrades it. The
    // upgrade comes last since it needs the filed version and overwrites members just read. During
    // loading the room may have no database of its own yet, hence the fallback to the filer's.
    if (type == AcDb::kFileFiler) {
        queueReadFromFile(objectId(), database() != nullptr ? database() : pFiler->database());
        updateToCurrentVersion();
    }
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpace::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    if (QuorvelSpaceBase::dxfOutFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->writeSubclassMarker(kSubclass) != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->writeInt16(AcDb::kDxfInt16, m_version) != Acad::eOk) return pFiler->filerStatus();
    if (m_room.dxfOutStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // The room's own id closes the record, so that dxfInFields can tell which room it has read and
    // queue it.
    pFiler->writeObjectId(AcDb::kDxfSoftPointerId, objectId());
    return pFiler->filerStatus();
}

// Expects marker, version, room store and own id in the order of dxfOutFields. Any mismatch
// returns the filer's status at once, before the room is queued or upgraded.
Acad::ErrorStatus QuorvelSpace::dxfInFields(AcDbDxfFiler* pFiler) {
    assertWriteEnabled();
    if (QuorvelSpaceBase::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    if (!pFiler->atSubclassData(kSubclass)) return pFiler->filerStatus();
    resbuf rb{};
    if (!ZubExpectDxfGroup(pFiler, AcDb::kDxfInt16, rb)) return pFiler->filerStatus();
    m_version = rb.resval.rint;
    if (m_room.dxfInStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    if (!ZubExpectDxfGroup(pFiler, AcDb::kDxfSoftPointerId, rb)) return pFiler->filerStatus();
    // The room's own id as filed; as on the DWG path, only rooms of the current drawing wait
    // for their reactors.
    AcDbObjectId self;
    // The id arrives as an ads_name in the result buffer and has to be turned into an object id
    // before it can be queued. It also supplies the last fallback for the database.
    acdbGetObjectId(self, rb.resval.rlname);
    AcDbDatabase* roomDb = database() != nullptr ? database() : pFiler->database();
    queueReadFromFile(self, roomDb != nullptr ? roomDb : self.database());
    updateToCurrentVersion();
    return pFiler->filerStatus();
}

// The steps are cumulative: each test adds what rooms below that version lack, so they run in
// rising order without an else. A room filed as version 6 skips the first three tests, gets an
// empty kGuid and then the Abzug members. A new step needs a higher kCurrentVersion too, or the
// first line returns before reaching it.
void QuorvelSpace::updateToCurrentVersion() {
    if (m_version >= kCurrentVersion) return;
    if (m_version < 3) setModifiedNow();
    if (m_version < 4) {
        m_room.setDoubleMember(kFlaechenfaktor, 1.0, 0);
        m_room.setDoubleMember(kFlaecheBrutto, 0.0, 0);
        // The gross area was just set to 0, so the room is queued for an area update that can work
        // out the real value.
        QuorvelSpacePrefs::appendIdRoomToUpdate(objectId(), kArea, drawing());
    }
    if (m_version < 5) m_member.setCStringMember(kHoehenPrefix, CString(), 0);
    if (m_version < 7) m_member.setCStringMember(kGuid, CString(), 0);
    if (m_version < 9) {
        // The types are set again because the store has just been read from a file that predates
        // these lists; they must be soft pointers before ids go in.
        m_room.setIdArrayType(kIdsAbzug1, ZUB_CStdMember::kSoftPointerId);
        m_room.setIdArrayType(kIdsAbzug2, ZUB_CStdMember::kSoftPointerId);
        m_room.setObjectIdArrayMember(kIdsAbzug1, AcDbObjectIdArray(), 0);
        m_room.setObjectIdArrayMember(kIdsAbzug2, AcDbObjectIdArray(), 0);
        m_room.setDoubleMember(kAbzug1, 0.0, 0);
        m_room.setDoubleMember(kAbzug2, 0.0, 0);
    }
    m_version = kCurrentVersion;
}

// ---- cloning -------------------------------------------------------------------------------------

int QuorvelSpace::deepCloneUsedEntities(AcDbObject* owner, AcDbIdMapping& idMap) {
    // The first failure makes the remaining lists be skipped, but the base still clones its part.
    // The result is 1 only when both succeeded. In wblockCloneUsedEntities a failure here returns
    // before the base is called.
    int ok = ZUB_deepCloneId(getObjectIdMember(kIdSketch), owner, idMap);
    for (auto list : {kIdsChildren, kIdsPolylines, kIdsMassElements})
        if (ok != 0) ok = ZUB_deepCloneIdArray(QuorvelSpaceBase::getObjectIdArrayMember(list), owner, idMap);
    for (auto list : {kIdsAbzug1, kIdsAbzug2})
        if (ok != 0) ok = ZUB_deepCloneIdArray(getObjectIdArrayMember(list), owner, idMap);
    const int base = QuorvelSpaceBase::deepCloneUsedEntities(owner, idMap);
    return ok != 0 && base != 0 ? 1 : 0;
}

int QuorvelSpace::wblockCloneUsedEntities(AcDbObject* owner, AcDbIdMapping& idMap) {
    // Mass elements stay behind.
    int ok = ZUB_wblockCloneId(getObjectIdMember(kIdSketch), owner, idMap);
    for (auto list : {kIdsChildren, kIdsPolylines})
        if (ok != 0) ok = ZUB_wblockCloneIdArray(QuorvelSpaceBase::getObjectIdArrayMember(list), owner, idMap);
    for (auto list : {kIdsAbzug1, kIdsAbzug2})
        if (ok != 0) ok = ZUB_wblockCloneIdArray(getObjectIdArrayMember(list), owner, idMap);
    if (ok == 0) return 0;
    return QuorvelSpaceBase::wblockCloneUsedEntities(owner, idMap);
}

// ---- audit ---------------------------------------------------------------------------------------

Acad::ErrorStatus QuorvelSpace::audit(AcDbAuditInfo* pAuditInfo) {
    QuorvelSpaceBase::audit(pAuditInfo);
    const bool fix = pAuditInfo->fixErrors();
    const CString className = isA()->name();
    // Both counters decide the result: nothing found gives eOk, otherwise the audit counts as all
    // fixed only when they are equal. With one factor corrected and one space that does not open,
    // found is 2 and fixed 1, so kAuditLeftUnfixed is returned.
    int found = 0, fixed = 0;
    const auto message = [](UINT number) { return CString(KavrinGetMessage(number)); };
    const CString setTo = message(5273);
    const CString notFound = message(5267);

    if (QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces).isEmpty()) {
        ++found;
        CString fixText;
        if (fix) {
            ZUB_CUpgradeOpenEntity upgrade(this);
            if (upgrade.isWriteEnabled() && erase() == Acad::eOk) {
                ++fixed;
                fixText = message(5275);
            }
        }
        pAuditInfo->printError(className, message(5276), notFound, fixText);
    }
    // Both limits are allowed values. A factor of 1.2 is reported and, when fixing, set to 1.0;
    // without fixing, the message is printed with an empty correction text.
    const double factor = getDoubleMember(kFlaechenfaktor);
    if (factor < 0.0 || factor > 1.0) {
        ++found;
        CString fixText;
        if (fix) {
            ZUB_CUpgradeOpenEntity upgrade(this);
            if (upgrade.isWriteEnabled()) {
                setDoubleMember(kFlaechenfaktor, 1.0);
                ++fixed;
                fixText = setTo + L"1.0";
            }
        }
        pAuditInfo->printError(className, message(5128), L"0.0 ... 1.0", fixText);
    }
    // A designation that does not open as its list's entry is replaced by "STANDARD" (the stamp
    // that could name another one comes later).
    const auto checkEntry = [&](QuorvelSpaceBase::eObjectIdMember member, AcRxClass* cls, UINT valueText, auto standardId, auto init) {
        // The entry is opened inside its own lambda so that it is closed again before the standard
        // entry is looked up or made and the room is opened for write.
        const AcDbObjectId id = QuorvelSpaceBase::getObjectIdMember(member);
        const bool ok = [&] {
            AcDbObjectPointer<AcDbObject> entry(id, AcDb::kForRead);
            return entry.openStatus() == Acad::eOk && entry->isKindOf(cls);
        }();
        if (ok) return;
        ++found;
        CString fixText;
        if (fix) {
            AcDbDatabase* db = drawing();
            // A drawing may lack the standard entry, so it is made on demand and looked up a
            // second time. If it is still null, the old id stays and the error counts as found but
            // not fixed.
            AcDbObjectId standard = standardId(db);
            if (standard.isNull() && init(db)) standard = standardId(db);
            ZUB_CUpgradeOpenEntity upgrade(this);
            if (!standard.isNull() && upgrade.isWriteEnabled()) {
                QuorvelSpaceBase::setObjectIdMember(member, standard);
                ++fixed;
                fixText = setTo + L"STANDARD";
            }
        }
        pAuditInfo->printError(className, message(valueText), notFound, fixText);
    };
    checkEntry(kIdBodenbelag, ArchCBodenbelag::desc(), 5236, ArchCBodenbelag::getIdSTANDARD,
               ArchCBodenbelag::initStandard);
    checkEntry(kIdBezeichnung, ArchCRaumbezeichnung::desc(), 5274, ArchCRaumbezeichnung::getIdSTANDARD,
               ArchCRaumbezeichnung::initStandard);
    // Spaces that do not open are counted without a message or correction, and their ids stay in
    // the list.
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    for (int i = 0; i < spaces.length(); ++i) {
        const AcDbObjectPointer<AcDbObject> space(spaces[i], AcDb::kForRead);
        if (space.openStatus() != Acad::eOk) ++found;
    }
    if (found == 0) return Acad::eOk;
    pAuditInfo->errorsFound(found);
    pAuditInfo->errorsFixed(fixed);
    return fixed == found ? kAuditAllFixed : kAuditLeftUnfixed;
}

// ---- centroid and links --------------------------------------------------------------------------

int QuorvelSpace::calculateCentroid() {
    // Weights the centroid of each space by its area. Spaces of 10 at x = 0 and 30 at x = 4 give
    // (0 + 120) / 40 = 3, where a plain mean would give 2.
    assertWriteEnabled();
    AcGePoint3d sum(0.0, 0.0, 0.0);
    double total = 0.0;
    int success = 1;
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    for (int i = 0; i < spaces.length(); ++i) {
        if (spaces[i].isNull()) {
            success = 0;
            continue;
        }
        ZUB_CAecGeometry geometry(spaces[i]);
        if (geometry.getbInitIsOk() == 0) {
            success = 0;
            continue;
        }
        const double area = geometry.getdArea();
        const AcGePoint3d centre = geometry.getPtCentroid();
        total += area;
        sum.x += centre.x * area;
        sum.y += centre.y * area;
        sum.z += centre.z * area;
    }
    // One null or unreadable space is enough to keep the old centroid, as a partial sum would
    // shift the point. The test for a positive total also guards the division.
    if (success == 1 && total > 0.0) {
        setPoint3dMember(kSchwerpunkt, AcGePoint3d(sum.x / total, sum.y / total, sum.z / total));
        return 1;
    }
    ZubInternalError(0, __FILE__, __LINE__);
    return success;
}

// ---- extents -------------------------------------------------------------------------------------

AcDbExtents QuorvelSpace::calculateExtents() const {
    // Joins the boxes of the spaces and skips those that do not open or have no extents. Without a
    // usable space the result is a default-constructed box, which encloses nothing.
    AcDbExtents extents;
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    for (int i = 0; i < spaces.length(); ++i) {
        AcDbObjectPointer<AcDbEntity> space(spaces[i], AcDb::kForRead);
        if (space.openStatus() != Acad::eOk) continue;
        AcDbExtents own;
        if (space->getGeomExtents(own) == Acad::eOk) extents.addExt(own);
    }
    return extents;
}

int QuorvelSpace::getExtents(AcDbExtents& extents) const {
    extents = calculateExtents();
    return 1;
}

void QuorvelSpace::removeAecSpace(const AcDbObjectId& spaceId) {
    assertWriteEnabled();
    if (spaceId.isNull()) return;
    Entferne(spaceId, AcDbObjectId::kNull);
}

// The list is written back only when the id was in it. The result is 1 either way, and the second
// id is ignored. QuorvelPolyReact::erased checks the list right after this removal and erases the
// room once it is empty.
int QuorvelSpace::Entferne(const AcDbObjectId& spaceId, const AcDbObjectId&) {
    assertWriteEnabled();
    AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    if (removeFrom(spaces, spaceId)) QuorvelSpaceBase::setObjectIdArrayMember(kIdsSpaces, spaces);
    return 1;
}

namespace {

// Unlike Entferne, tells the caller whether anything changed: 0 means the id was not listed and
// the list was left untouched.
int removeFromList(QuorvelSpace* room, QuorvelSpaceBase::eObjectIdArrayMember list, const AcDbObjectId& id) {
    AcDbObjectIdArray ids = room->QuorvelSpaceBase::getObjectIdArrayMember(list);
    if (!removeFrom(ids, id)) return 0;
    room->QuorvelSpaceBase::setObjectIdArrayMember(list, ids);
    return 1;
}

}  // namespace

// Bounding walls are kept in kIdsChildren, polylines and mass elements in lists of their own.
// QuorvelWallReact picks the method by the kind of the erased object, and its restore path uses
// the same pairing.
int QuorvelSpace::removeBoundingAecWall(const AcDbObjectId& id) { return removeFromList(this, kIdsChildren, id); }
int QuorvelSpace::removeNegatives(const AcDbObjectId& id) { return removeFromList(this, kIdsPolylines, id); }
int QuorvelSpace::removeMassElem(const AcDbObjectId& id) { return removeFromList(this, kIdsMassElements, id); }

// Judges the room by its first space alone. A root that is itself terminal gives the name of its
// area group, a divided one a fixed message text. The name stays empty when there is no space, no
// root, no group, or one of them does not open.
CString QuorvelSpace::getcStrSpaceStyleName(double&) const {
    CString name;
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    if (spaces.isEmpty()) return name;
    const AcDbObjectPointer<archPartialSpace> partial(spaces[0], AcDb::kForRead);
    if (partial.openStatus() != Acad::eOk) return name;
    if (const archPartialSpaceImp* node = partial->root()) {
        if (!node->isTerminal()) {
            name = KavrinGetMessage(5004);
        } else {
            AcDbObjectId groupId;
            if (node->areaGroupPtr(groupId) == Acad::eOk && !groupId.isNull()) {
                const AcDbObjectPointer<AecDbZone> group(groupId, AcDb::kForRead);
                if (group.openStatus() == Acad::eOk) name = group->name();
            }
        }
    }
    return name;
}

// Speaks for the first space and treats an empty list as a failed check. The overload with an
// index simply returns a null id when the index is out of range.
AcDbObjectId QuorvelSpace::getRaumartId() const {
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    if (!ZUB_CHECK(!spaces.isEmpty())) return AcDbObjectId();
    return ZUB_CAecGeometry::getIdAecStyleOf(spaces[0]);
}

AcDbObjectId QuorvelSpace::getRaumartId(int index) const {
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    if (index < 0 || index >= spaces.length()) return AcDbObjectId();
    return ZUB_CAecGeometry::getIdAecStyleOf(spaces[index]);
}

// Keeps one entry per space in list order, duplicates and null ids included, so position i here
// belongs to space i.
AcDbObjectIdArray QuorvelSpace::getArraySpaceStyles() const {
    AcDbObjectIdArray styles;
    const int count = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces).length();
    for (int i = 0; i < count; ++i) styles.append(getRaumartId(i));
    return styles;
}

int QuorvelSpace::setRaumartId(const AcDbObjectId& styleId) {
    if (styleId.isNull()) return 0;
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    if (!ZUB_CHECK(!spaces.isEmpty())) return 0;
    return setStyleOfSpace(spaces[0], styleId);
}

int QuorvelSpace::setRaumartId(int index, const AcDbObjectId& styleId) {
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    if (styleId.isNull() || index < 0 || index >= spaces.length()) return 0;
    return setStyleOfSpace(spaces[index], styleId);
}

// ---- designations --------------------------------------------------------------------------------

CString QuorvelSpace::getcStrRaumbezeichnung() {
    assertReadEnabled();
    const AcDbObjectId id = QuorvelSpaceBase::getObjectIdMember(kIdBezeichnung);
    if (id.isNull()) return CString();
    AcDbObjectPointer<ArchCRaumbezeichnung> name(id, AcDb::kForRead);
    if (name.openStatus() != Acad::eOk) return CString();
    return name->getcStrUnicName();
}

// The lookup separates two cases: a result of 0 is a failure, while success with a null id means
// the name is not yet known and a new entry is made for it.
int QuorvelSpace::setcStrRaumbezeichnung(const CString& name) {
    assertWriteEnabled();
    AcDbObjectId id;
    if (!ZUB_CHECK(ArchCRaumbezeichnung::getIdFromUnicName(id, name, nullptr) != 0)) return 0;
    if (id.isNull()) {
        // Deleted by the holder unless the designation list has taken it.
        AcDbObjectPointer<ArchCRaumbezeichnung> entry;
        // A new designation takes the room's current floor covering and style as its defaults. The
        // list is tested first because getRaumartId fails its check on a room without spaces. The
        // id is read after init, and the entry is closed at the end of this block, before the room
        // refers to it.
        entry.create();
        if (!ZUB_CHECK(entry->init(name, nullptr) != 0)) return 0;
        entry->setIdVorgabeBelag(QuorvelSpaceBase::getObjectIdMember(kIdBodenbelag));
        const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
        if (!spaces.isEmpty()) entry->setIdVorgabeRaumart(getRaumartId());
        id = entry->objectId();
    }
    QuorvelSpaceBase::setObjectIdMember(kIdBezeichnung, id);
    return 1;
}

// Starts from the plain stored number and lets formatRaumnummer work on it with the standard
// hierarchy designation. That id is looked up once and then kept in the collection cache, which
// spares the search on later calls. The int argument has no effect.
CString QuorvelSpace::getcStrRaumnummerFormatiert(int) {
    assertReadEnabled();
    CString number = QuorvelSpaceBase::getCStringMember(kNummer);
    CString separator;
    AcDbObjectId standard;
    if (!ZubCollectionCache::find(ZubCollectionCache::kStandardHierarchy, nullptr, standard)) {
        standard = ArchCHierarchiebezeichnung::getIdSTANDARD(nullptr);
        ZubCollectionCache::keep(ZubCollectionCache::kStandardHierarchy, nullptr, standard);
    }
    formatRaumnummer(standard, number, separator);
    return number;
}

// Collects the rooms of the drawing afresh on every call and leaves the matching by `kind` to
// FindByIdInArray, so the cost grows with the number of rooms.
int QuorvelSpace::FindById(const AcDbObjectId& id, AcDbObjectId& roomId, int kind, AcDbDatabase* pDb) {
    AcDbObjectIdArray rooms;
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", rooms, pDb);
    return CZubAecSpacesApp::FindByIdInArray(rooms, id, roomId, kind);
}
