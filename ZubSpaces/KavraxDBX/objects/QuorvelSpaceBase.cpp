/*
 * Holds the state that rooms and hierarchy nodes share and turns each change to it into deferred
 * work. Most data sits in one typed member store, m_member; the stamp circle is kept beside it. A
 * changed member reaches performUpdate, which puts the object, and where needed its parent or
 * children, on the update queue of QuorvelSpacePrefs with reason flags, so nothing is measured or
 * redrawn on the spot. The rest files, clones and audits this state, walks the parent links to
 * build room-book names, and finds objects by key or position. An object has to be appended to a
 * drawing through Initialisierung before its id and database can be used for registration.
 */
#include "QuorvelSpaceBase.h"

#include <ctime>
#include <random>

#include "AcDbAuditInfo.h"
#include "AcDbDwgFiler.h"
#include "AcDbExtents.h"
#include "AcDbObjectPointer.h"
#include "ZUB_CAecGeometry.h"
#include "ZubUpdateReasons.h"
#include "ZubClone.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "KavrinDesignation.h"
#include "PDB_Error.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubDbHelpers.h"
#include "ZubLayerKeys.h"
#include "ZubRoomStoreCallbacks.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "rxclass.h"
#include "detail/ZubCheck.h"

// The NO_CONS form gives the class its runtime descriptor but no factory, so a filer cannot create
// a bare base object by class name. The concrete kinds have to register themselves.
ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelSpaceBase, AcDbEntity)

namespace {

using zubreason::kArea;
using zubreason::kAttributes;
using zubreason::kGeometry;
using zubreason::kGraphics;
using zubreason::kNumbers;
using zubreason::kVisibilityBlocks;

// DXF subclass marker. dxfOutFields writes it and dxfInFields looks for it, so changing the text
// makes existing DXF data of this part unreadable.
constexpr const wchar_t* kSubclass = L"ARCHCSPACEBASE";

// Builds an array of three equal entries. init uses it so that the take-block flags, heights and
// widths of the stamp start with the same length as the list of three block names.
template <class Array, class Value>
Array ofThree(Value value) {
    Array array;
    for (int i = 0; i < 3; ++i) array.append(value);
    return array;
}

}  // namespace

// Current local time as an OLE date: days since 30 December 1899, with the time of day as the
// fraction. 25569 is the day number of 1 January 1970, so noon on 2 January 1970 gives 1.5 + 25569
// = 25570.5.
double ZubCurrentOleDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The broken-down local time is read back as if it were UTC. This keeps the local clock
    // reading in the result; using now directly would shift it by the time zone offset.
    const std::time_t asUtc = timegm(&local);
    return static_cast<double>(asUtc) / 86400.0 + 25569.0;
}

// Random GUID text in braces with upper-case hex digits, made from two 64-bit draws. The generator
// is static, so it is seeded once and later calls continue the same sequence.
CString ZubNewGuidText() {
    static std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t high = generator(), low = generator();
    CString text;
    // The masks clear the bits that the GUID layout reserves and the ORs set them: the third group
    // starts with 4 (version 4, random), the fourth with 8, 9, A or B. A low part of 0x123 in the
    // third group becomes 4123.
    text.Format(L"{%08X-%04X-%04X-%04X-%04X%08X}", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>((high & 0x0FFF) | 0x4000),
                static_cast<unsigned>(((low >> 48) & 0x3FFF) | 0x8000), static_cast<unsigned>((low >> 32) & 0xFFFF),
                static_cast<unsigned>(low & 0xFFFFFFFF));
    return text;
}

QuorvelSpaceBase::QuorvelSpaceBase() { init(); }

// The object's own database, or the current one while the object has not been appended anywhere.
// Code that needs some drawing even for a new object uses this instead of database().
AcDbDatabase* QuorvelSpaceBase::drawing() const {
    AcDbDatabase* db = database();
    return db != nullptr ? db : ZUB_getPointerToCurrentDatabase();
}

// Runs init first so that the member store is bound to this object before the values of the other
// one are assigned. With a null source the object keeps the defaults.
QuorvelSpaceBase::QuorvelSpaceBase(const QuorvelSpaceBase* other) {
    init();
    if (other == nullptr) return;
    m_member = other->m_member;
    m_stampRadius = other->m_stampRadius;
    m_stampCentre = other->m_stampCentre;
}

// Sets up the member store with its counts and default values. The setters here end in 0 where the
// notifying accessors pass 1, because an object under construction has no id to queue for an
// update.
void QuorvelSpaceBase::init() {
    zubroomstore::bind<QuorvelSpaceBase, true>(m_member);
    m_member.initStandardMember(QuorvelSpaceBase::desc(), this, 1, 1, kIntCount, kDoubleCount, kIdCount, kPointCount,
                                kStringCount, kIntArrayCount, kDoubleArrayCount, kIdArrayCount, 0, kStringArrayCount);
    // Floor covering and designation are hard pointers, so a purge keeps these entries as long as
    // an object refers to them.
    m_member.setIdType(kIdBodenbelag, ZUB_CStdMember::kHardPointerId);
    m_member.setIdType(kIdBezeichnung, ZUB_CStdMember::kHardPointerId);
    // No database is known during construction, so the room height comes from the settings reached
    // with a null database. Initialisierung replaces it once the object belongs to a drawing.
    m_member.setDoubleMember(kRaumhoehe,
                             QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::kRoomHeight, nullptr), 0);
    m_member.setIntArrayMember(kTakeBlock, ofThree<AcDbIntArray>(0), 0);
    m_member.setDoubleArrayMember(kStampHeight, ofThree<AcGeDoubleArray>(1.0), 0);
    m_member.setDoubleArrayMember(kStampWidth, ofThree<AcGeDoubleArray>(1.0), 0);
    CStringArray blocks;
    for (int i = 0; i < 3; ++i) blocks.Add(CString());
    m_member.setCStringArrayMember(kStampBlocks, blocks, 0);
    m_member.setDoubleMember(kLastModified, ZubCurrentOleDate(), 0);
}

// Brings a newly constructed object into the model space and completes it. The append comes first
// because the database, the registration and the reactors all depend on the object being resident.
// Returns 0 if the append fails, otherwise the result of createAndAddReactors.
int QuorvelSpaceBase::Initialisierung(const CString&) {
    assertWriteEnabled(false, true);
    AcDbObjectId id;
    // A failed append has reported and deleted the object.
    if (InDenModelSpace(id, this, nullptr) == 0) return 0;
    AcDbDatabase* db = database();
    // Reads the height again, this time from the settings of the drawing the object now lives in,
    // which may differ from the value taken in init.
    m_member.setDoubleMember(kRaumhoehe, QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::kRoomHeight, db), 0);
    addToPrefsArray(db);
    CString layer;
    if (ZUB_getLayerNameFromKey(L"Kavrin", layer, db)) setLayer(layer);
    // The GUID is given here and not in the constructor, so an object that is only constructed,
    // for example while a file is read, does not get a new one.
    m_member.setCStringMember(kGuid, ZubNewGuidText(), 0);
    return createAndAddReactors();
}

// Splits the text into a prefix and a number and stores both. An empty text changes nothing; it
// does not reset the height to 0.
void QuorvelSpaceBase::setcStrRaumhoehe(const CString& text) {
    if (text.IsEmpty()) return;
    CString prefix;
    double value = 0.0;
    ZUB_SplitStringIntoPrefixAndDouble(text, prefix, value);
    setdRaumhoehe(value);
    setCStringMember(kHoehenPrefix, prefix);
}

CString QuorvelSpaceBase::getcStrBodenbelag() const {
    AcDbObjectPointer<ArchCBodenbelag> covering(getObjectIdMember(kIdBodenbelag), AcDb::kForRead);
    if (covering.openStatus() != Acad::eOk) return CString();
    return covering->getcStrUnicName();
}

// Links the floor covering with this name and creates it if the list has none. The lookup can
// succeed and still leave id null, which means "not found"; a failed lookup or a failed init
// leaves the present link as it was.
void QuorvelSpaceBase::setcStrBodenbelag(const CString& name) {
    assertWriteEnabled(false, true);
    AcDbObjectId id;
    if (!ZUB_CHECK(ArchCBodenbelag::getIdFromUnicName(id, name, nullptr) != 0)) return;
    if (id.isNull()) {
        // Deleted by the holder unless the covering list has taken it.
        AcDbObjectPointer<ArchCBodenbelag> covering;
        covering.create();
        if (!ZUB_CHECK(covering->init(name, nullptr) != 0)) return;
        id = covering->objectId();
    }
    setObjectIdMember(kIdBodenbelag, id);
}

// Net area of one part. An index outside the array is reported through ZUB_CHECK and answers 0.
double QuorvelSpaceBase::getdFlaecheNetto(int index) const {
    const AcGeDoubleArray areas = getDoubleArrayMember(kFlaecheNetto);
    if (!ZUB_CHECK(index >= 0 && index < areas.length())) return 0.0;
    return areas[index];
}

double QuorvelSpaceBase::getdFlaecheNetto() const {
    // A hierarchy node's first entry; an empty array answers 0 instead of reading past its end.
    const AcGeDoubleArray areas = getDoubleArrayMember(kFlaecheNetto);
    return areas.isEmpty() ? 0.0 : areas[0];
}

// Stamps the modification time and marks the external data as needing an update. kLastModified
// matches no case in performUpdate, so the notifying setter used here does not lead to another
// stamp.
void QuorvelSpaceBase::setModifiedNow() {
    setDoubleMember(kLastModified, ZubCurrentOleDate());
    QuorvelSpacePrefs::setbAccessNeedUpdate(1, nullptr);
}

// Returns the new number of entries, or -1 when the id is already in the list. Adding to three
// entries gives 4.
int QuorvelSpaceBase::addDataObject(const AcDbObjectId& id) {
    AcDbObjectIdArray data = getIdArrayData();
    if (data.contains(id)) return -1;
    data.append(id);
    setObjectIdArrayMember(kIdsData, data);
    return data.length();
}

// Returns the number of entries left, or -1 when the id was not found. Removing the last entry
// gives 0, so callers must test for a negative value and not for 0.
int QuorvelSpaceBase::removeDataObject(const AcDbObjectId& id) {
    AcDbObjectIdArray data = getIdArrayData();
    int at = -1;
    if (!data.find(id, at)) return -1;
    data.removeAt(at);
    setObjectIdArrayMember(kIdsData, data);
    return data.length();
}

// Replaces an existing entry only; an index equal to the length does not append but returns 0.
// Unlike addDataObject it does not look for duplicates.
int QuorvelSpaceBase::setDataAt(int index, const AcDbObjectId& id) {
    AcDbObjectIdArray data = getIdArrayData();
    if (index < 0 || index >= data.length()) return 0;
    data[index] = id;
    setObjectIdArrayMember(kIdsData, data);
    return 1;
}

AcDbObjectId QuorvelSpaceBase::getDataAt(int index, const AcDbObjectId&) const {
    const AcDbObjectIdArray data = getIdArrayData();
    return index < 0 || index >= data.length() ? AcDbObjectId::kNull : data[index];
}

void QuorvelSpaceBase::removeAllData() { setObjectIdArrayMember(kIdsData, AcDbObjectIdArray()); }

// Position among the children, not among the data objects or spaces; -1 if the id is not a child.
int QuorvelSpaceBase::getIndexOfElement(const AcDbObjectId& id) const {
    int at = -1;
    return getObjectIdArrayMember(kIdsChildren).find(id, at) ? at : -1;
}

// Maps a changed member to the objects that must be refreshed and the reasons why. A change that
// counts as a change of content also sets stamp, which moves the modification time once at the
// end. Changes that only concern the display, such as the stamp blocks or the stamp height, are
// queued without touching the time. Members without a case cause no work.
int QuorvelSpaceBase::performUpdate(ZUB_CStdMember::eMemberType memberType, int index) {
    AcDbDatabase* db = drawing();
    const AcDbObjectId self = objectId();
    const AcDbObjectId parent = getObjectIdMember(kIdParent);
    const bool isNode = isHierarchyNode();
    auto queue = [db](const AcDbObjectId& id, int reasons) { QuorvelSpacePrefs::appendIdRoomToUpdate(id, reasons, db); };
    bool stamp = false;
    switch (memberType) {
        case ZUB_CStdMember::kIntMember:
            if (index == kParentDbKey) {
                queue(self, kAttributes | kGraphics);
                // Children show the name or number of their parent path, so they are queued
                // together with the object.
                QuorvelSpacePrefs::appendIdRoomToUpdate(getObjectIdArrayMember(kIdsChildren), kAttributes | kGraphics, db);
                stamp = true;
            }
            break;
        case ZUB_CStdMember::kDoubleMember:
            if (index == kUmfang || index == kVolumen) {
                queue(self, kAttributes);
                // Perimeter and volume enter the totals of the parent, so the parent is queued for
                // its area while the object itself only needs new attribute texts.
                queue(parent, kArea);
                stamp = true;
            } else if (index == kRaumhoehe) {
                queue(self, kArea);
                stamp = true;
            }
            break;
        case ZUB_CStdMember::kObjectIdMember:
            if (index == kIdBodenbelag || index == kIdBezeichnung) {
                queue(self, kAttributes);
                stamp = true;
            } else if (index == kIdParent) {
                queue(parent, kArea | kGraphics);
                queue(self, kAttributes | kGraphics);
                // A node that moves takes its whole subtree along: the dependent objects get new
                // texts and graphics because their path now runs through another parent.
                if (isNode) {
                    AcDbObjectIdArray below;
                    appendDependentChilds(below);
                    QuorvelSpacePrefs::appendIdRoomToUpdate(below, kAttributes | kGraphics, db);
                }
                stamp = true;
            } else if (index == kIdStamp) {
                queue(self, kAttributes);
            }
            break;
        case ZUB_CStdMember::kCStringMember:
            if (index == kNummer) queue(parent, kNumbers);
            if (index == kNummer || index == kParentDbNummer) {
                // For a node, a new number changes the room-book number of what lies below it, so
                // this is passed on before the node queues itself. A room has nothing below it to
                // inform.
                if (isNode) RaumbuchnummerChanged();
                queue(self, kAttributes);
                stamp = true;
            } else if (index == kHoehenPrefix) {
                queue(self, kAttributes);
                stamp = true;
            }
            break;
        case ZUB_CStdMember::kIntArrayMember:
            if (index == kTakeBlock) queue(self, kGraphics);
            break;
        case ZUB_CStdMember::kDoubleArrayMember:
            if (index == kFlaecheNetto) {
                queue(self, kAttributes);
                queue(parent, kArea);
                stamp = true;
            } else if (index == kStampHeight) {
                queue(self, kVisibilityBlocks);
            }
            break;
        case ZUB_CStdMember::kObjectIdArrayMember:
            if (index == kIdsChildren) {
                queue(self, isNode ? (kNumbers | kArea | kGraphics) : kGeometry);
                // Stamped here directly while stamp stays false, so the time is not set a second
                // time after the switch.
                setModifiedNow();
                queue(self, kArea);
                queue(self, kGeometry);
            } else if (index == kIdsSpaces) {
                queue(self, kArea);
                queue(self, kGeometry);
            } else if (index == kIdsData) {
                queue(self, kGraphics);
            }
            break;
        case ZUB_CStdMember::kCStringArrayMember:
            if (index == kStampBlocks) {
                queue(self, kGraphics);
            } else if (index == kFmNames || index == kFmValues) {
                queue(self, kAttributes);
                stamp = true;
            }
            break;
        default:
            break;
    }
    if (stamp) setModifiedNow();
    return 1;
}

namespace {

// The "STANDARD" entry of a designation list of `db`, looked up without creating anything.
template <class T>
AcDbObjectId existingStandard(AcDbDatabase* db) {
    AcDbObjectId id;
    ArchCBasisNOD::getIdFromUnicName(id, T::getDictionaryName(), kavrin::kStandardName, db);
    return id;
}

// Only copy and undo filing carry the stamp circle. A saved file does not contain it, so the
// radius and centre of an object read from a file come from elsewhere.
bool carriesStamp(AcDb::FilerType type) { return type == AcDb::kCopyFiler || type == AcDb::kUndoFiler; }
bool carriesKeepAlive(AcDb::FilerType type) { return type == AcDb::kPurgeFiler || type == AcDb::kWblockCloneFiler; }

}  // namespace

// Writes the entity part, the member store, then what the filer type adds. The order and the
// conditions have to match dwgInFields exactly, since DWG fields carry no tags and one extra or
// absent value shifts everything after it.
Acad::ErrorStatus QuorvelSpaceBase::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    const AcDb::FilerType type = pFiler->filerType();
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    if ((es = m_member.dwgOutStdMember(pFiler)) != Acad::eOk) return es;
    if (carriesStamp(type)) {
        if ((es = pFiler->writeDouble(m_stampRadius)) != Acad::eOk) return es;
        if ((es = pFiler->writePoint3d(m_stampCentre)) != Acad::eOk) return es;
    }
    if (carriesKeepAlive(type)) {
        // The settings, the top area group and the three "STANDARD" entries stay alive while
        // rooms exist (purge) and travel with them (wblock). All come from the object's own
        // drawing and are only looked up, never made, while filing.
        AcDbDatabase* db = database();
        // Without a database all five entries are null ids, but five are still written, because
        // dwgInFields reads that number. An entry added here needs the loop there to grow as well.
        const AcDbObjectId keep[] = {
            db != nullptr ? QuorvelSpacePrefs::getObjectId(db) : AcDbObjectId(),
            db != nullptr ? existingStandard<ArchCBodenbelag>(db) : AcDbObjectId(),
            db != nullptr ? QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdTreeTopGroup, db)
                          : AcDbObjectId(),
            db != nullptr ? existingStandard<ArchCRaumbezeichnung>(db) : AcDbObjectId(),
            db != nullptr ? existingStandard<ArchCHierarchiebezeichnung>(db) : AcDbObjectId()};
        for (const AcDbObjectId& id : keep)
            if ((es = pFiler->writeHardPointerId(id)) != Acad::eOk) return es;
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpaceBase::dwgInFields(AcDbDwgFiler* pFiler) {
    assertWriteEnabled(true, true);
    const AcDb::FilerType type = pFiler->filerType();
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    if ((es = m_member.dwgInStdMember(pFiler)) != Acad::eOk) return es;
    if (carriesStamp(type)) {
        if ((es = pFiler->readDouble(&m_stampRadius)) != Acad::eOk) return es;
        if ((es = pFiler->readPoint3d(&m_stampCentre)) != Acad::eOk) return es;
    }
    if (carriesKeepAlive(type)) {
        // The five ids exist only to make the references visible to purge and wblock. They are
        // read to move the filer on and then dropped; the settings are looked up afresh when
        // needed.
        for (int i = 0; i < 5; ++i) {
            AcDbHardPointerId dropped;
            if ((es = pFiler->readHardPointerId(&dropped)) != Acad::eOk) return es;
        }
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpaceBase::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler);
    if (es != Acad::eOk) return es;
    if (pFiler->writeSubclassMarker(kSubclass) != Acad::eOk) return pFiler->filerStatus();
    m_member.dxfOutStdMember(pFiler);
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpaceBase::dxfInFields(AcDbDxfFiler* pFiler) {
    assertWriteEnabled(true, true);
    if (AcDbEntity::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // If the next subclass marker is not the expected one, the member store is left at its
    // defaults and the filer's own status decides the result.
    if (pFiler->atSubclassData(kSubclass)) m_member.dxfInStdMember(pFiler);
    return pFiler->filerStatus();
}

// ---- cloning -------------------------------------------------------------------------------------

int QuorvelSpaceBase::deepCloneUsedEntities(AcDbObject* owner, AcDbIdMapping& idMap) {
    // The stamp follows only spaces that were cloned.
    if (ZUB_deepCloneIdArray(getObjectIdArrayMember(kIdsSpaces), owner, idMap) == 0) return 0;
    return ZUB_deepCloneId(getObjectIdMember(kIdStamp), owner, idMap);
}

// Same order as deepCloneUsedEntities: if the spaces cannot be cloned, the stamp is not cloned
// either and 0 is returned.
int QuorvelSpaceBase::wblockCloneUsedEntities(AcDbObject* owner, AcDbIdMapping& idMap) {
    if (ZUB_wblockCloneIdArray(getObjectIdArrayMember(kIdsSpaces), owner, idMap) == 0) return 0;
    return ZUB_wblockCloneId(getObjectIdMember(kIdStamp), owner, idMap);
}

// ---- audit ---------------------------------------------------------------------------------------

Acad::ErrorStatus QuorvelSpaceBase::audit(AcDbAuditInfo* pAuditInfo) {
    // Checks that the drawing has room settings and that this object is in their room or hierarchy
    // list. Only missing settings are counted and printed as an error. With fixing on, the object
    // is entered in the list if needed and queued for a full refresh; with fixing off, nothing is
    // changed.
    AcDbDatabase* db = drawing();
    const bool fix = pAuditInfo->fixErrors();
    const bool hadPrefs = !QuorvelSpacePrefs::getObjectId(db).isNull();
    bool registered = false;
    bool created = false;
    if (hadPrefs) {
        const AcDbObjectIdArray ids =
            isHierarchyNode() ? QuorvelSpacePrefs::getIdArrayHier(db) : QuorvelSpacePrefs::getIdArrayRoom(db);
        registered = ids.contains(objectId());
    } else {
        pAuditInfo->errorsFound(1);
        if (fix && QuorvelSpacePrefs::initStandard(db) != 0) {
            created = true;
            pAuditInfo->errorsFixed(1);
        }
        // Each text is copied before the next one is fetched.
        const CString name = isA()->name();
        const CString value = KavrinGetMessage(5266);
        const CString validation = KavrinGetMessage(5267);
        const CString fixText = created ? CString(KavrinGetMessage(5268)) : CString();
        pAuditInfo->printError(name, value, validation, fixText);
    }
    // registered is also false when the settings had been missing, so an object whose drawing has
    // just received new settings is entered in their list here.
    if (!registered && fix) addToPrefsArray(db);
    if (fix) QuorvelSpacePrefs::appendIdRoomToUpdate(objectId(), zubreason::kEveryReason, db);
    // Settings that were there from the start give eOk. Otherwise the code tells the audit whether
    // the error was fixed or is left.
    if (hadPrefs) return Acad::eOk;
    return created ? kAuditAllFixed : kAuditLeftUnfixed;
}

// ---- parents and room-book numbers ---------------------------------------------------------------

void QuorvelSpaceBase::getCenterAndRadius(AcGePoint3d& centre, double& radius) {
    if (m_stampRadius > 0.0 || !getObjectIdMember(kIdStamp).isNull()) {
        centre = m_stampCentre;
        radius = m_stampRadius;
        return;
    }
    centre = getSchwerpunkt();
    radius = 0.0;
}

// Links the object to a parent that exists only in the external database. A parent in the drawing
// takes precedence and makes this return 0 with nothing changed. Key 0 removes the link: the
// members are written, but no symbol is placed and the result is also 0.
int QuorvelSpaceBase::setzeParentInDB(unsigned int key, const CString& number) {
    if (getbHasParentInDwg() != 0) return 0;
    setIntMember(kParentDbKey, static_cast<int>(key));
    setCStringMember(kParentDbNummer, number);
    if (key == 0) return 0;
    AcGePoint3d centre;
    double radius = 0.0;
    getCenterAndRadius(centre, radius);
    // The parent symbol goes four radii to the left of the stamp centre: centre (100, 50) with
    // radius 5 gives (80, 50). With radius 0 it falls on the centre itself.
    setPoint3dMember(kPtParentSymbol, AcGePoint3d(centre.x - 4.0 * radius, centre.y, centre.z));
    return 1;
}

// Makes this object the parent of the child. A child that already has a parent is not taken over:
// the result is then 1 only if that parent is this object. The child is opened for read and
// upgraded just for the change, so a mere check does not mark it as modified.
int QuorvelSpaceBase::setzeAlsParent(const AcDbObjectId& childId) {
    AcDbObjectPointer<AcDbObject> obj(childId, AcDb::kForRead);
    if (!ZUB_CHECK(obj.openStatus() == Acad::eOk)) return 0;
    int result = 0;
    auto* child = QuorvelSpaceBase::cast(obj);
    if (child == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
    } else if (child->getbHasParent() == 0) {
        ZUB_CUpgradeOpenEntity upgrade(child);
        if (upgrade.isWriteEnabled()) {
            child->setObjectIdMember(kIdParent, objectId());
            result = 1;
        }
    } else {
        result = child->getObjectIdMember(kIdParent) == objectId() ? 1 : 0;
    }
    return result;
}

// Clears the child's parent link, whichever parent it names, and returns 1 even if the child could
// not be opened or upgraded.
int QuorvelSpaceBase::setzeAlsParentVerloren(const AcDbObjectId& childId) {
    AcDbObjectPointer<QuorvelSpaceBase> child(childId, AcDb::kForRead);
    if (child.openStatus() == Acad::eOk) {
        ZUB_CUpgradeOpenEntity upgrade(child);
        if (upgrade.isWriteEnabled()) child->setObjectIdMember(kIdParent, AcDbObjectId::kNull);
    }
    return 1;
}

// Parent's name without its number; for a parent in the external database, the stored number. No
// parent at all gives an empty text and still 1, while 0 means that the parent could not be
// opened.
int QuorvelSpaceBase::getNameParent(CString& text) {
    text.Empty();
    const AcDbObjectId parentId = getObjectIdMember(kIdParent);
    if (parentId.isNull()) {
        if (getIntMember(kParentDbKey) != 0) text = getCStringMember(kParentDbNummer);
        return 1;
    }
    AcDbObjectPointer<AcDbObject> obj(parentId, AcDb::kForRead);
    if (!ZUB_CHECK(obj.openStatus() == Acad::eOk)) return 0;
    if (auto* parent = QuorvelSpaceBase::cast(obj)) text = parent->getcStrRaumbezeichnung();
    else ZubInternalError(0, __FILE__, __LINE__);
    return 1;
}

// Like getNameParent, but appends the parent's number: "Ground floor" and "01" give "Ground floor
// 01". A failed open gives an empty text without a report.
CString QuorvelSpaceBase::getcStrNameParent() {
    const AcDbObjectId parentId = getObjectIdMember(kIdParent);
    if (parentId.isNull())
        return getIntMember(kParentDbKey) != 0 ? getCStringMember(kParentDbNummer) : CString();
    CString text;
    AcDbObjectPointer<QuorvelSpaceBase> parent(parentId, AcDb::kForRead);
    if (parent.openStatus() == Acad::eOk)
        text = parent->getcStrRaumbezeichnung() + L" " + parent->getCStringMember(kNummer);
    return text;
}

namespace {

// Puts the formatted number of the object in front of text and goes on with its parent, so the
// path grows from right to left. If the parts are "12" for a room, "01." for its node and "A." for
// the node's external parent, the result is "A.01.12". The flag of the caller applies to the first
// object only; each parent is formatted with 1.
int nameRaumbuch(QuorvelSpaceBase* object, CString& text, int flag, AcDbObjectIdArray& met) {
    text = object->getcStrRaumnummerFormatiert(flag) + text;
    // Recorded before the parent is looked at, so that an object naming itself as parent is caught
    // by the check below too.
    met.append(object->objectId());
    const AcDbObjectId parentId = object->getObjectIdMember(QuorvelSpaceBase::kIdParent);
    if (parentId.isNull()) {
        if (object->getIntMember(QuorvelSpaceBase::kParentDbKey) != 0)
            text = object->getCStringMember(QuorvelSpaceBase::kParentDbNummer) + text;
        return 1;
    }
    if (met.contains(parentId)) {
        // A parent cycle in a damaged drawing: the path ends here.
        ZubInternalError(0, __FILE__, __LINE__);
        return 1;
    }
    AcDbObjectPointer<AcDbObject> obj(parentId, AcDb::kForRead);
    if (!ZUB_CHECK(obj.openStatus() == Acad::eOk)) return 0;
    if (auto* parent = QuorvelSpaceBase::cast(obj)) nameRaumbuch(parent, text, 1, met);
    else ZubInternalError(0, __FILE__, __LINE__);
    return 1;
}

}  // namespace

// text is put behind the path and not cleared first, unlike in getNameParent. A caller that wants
// the bare path has to pass an empty text.
int QuorvelSpaceBase::getNameRaumbuch(CString& text, int flag) {
    AcDbObjectIdArray met;
    return nameRaumbuch(this, text, flag, met);
}

// Pads number on the left to the length set in the designation and hands back its separator. With
// length 4 and fill text "0", "12" becomes "0012"; a number that is long enough stays uncut. A
// null designation returns 0 and leaves both texts alone. With filling off, the separator is still
// set.
int QuorvelSpaceBase::formatRaumnummer(const AcDbObjectId& designationId, CString& number, CString& separator) {
    if (designationId.isNull()) return 0;
    AcDbObjectPointer<ArchCHierarchiebezeichnung> designation(designationId, AcDb::kForRead);
    if (!ZUB_CHECK(designation.openStatus() == Acad::eOk)) return 0;
    const int fill = designation->getbFillRaumnummer();
    const int length = designation->getiNumFillRaumnummer();
    const CString fillText = designation->getcStrFillRaumnummer();
    separator = designation->getcStrTrennzeichen();
    designation.close();
    if (fill == 0) return 1;
    // Only the first character of the fill text is used, and a blank stands in for an empty one.
    // Each pass therefore adds exactly one character and the loop ends at the wanted length.
    const wchar_t fillChar = fillText.IsEmpty() ? L' ' : fillText[0];
    while (number.GetLength() < length) number = CString(fillChar) + number;
    return 1;
}

// ---- lookups -------------------------------------------------------------------------------------

int QuorvelSpaceBase::getArrayOfSingles(const CString& key, AcDbObjectIdArray& ids, AcDbDatabase* pDb) {
    // Collects the objects with a parent neither in the drawing nor in the external database. The
    // ids are added to what the caller passes in, without duplicates, and objects that do not open
    // are skipped.
    AcDbObjectIdArray all;
    GetAppFromDbx().getArrayOfAllObjects(key, all, pDb);
    for (int i = 0; i < all.length(); ++i) {
        if (all[i].isNull()) continue;
        AcDbObjectPointer<QuorvelSpaceBase> object(all[i], AcDb::kForRead);
        if (object.openStatus() == Acad::eOk && object->getbHasParentInDwg() == 0 &&
            object->getIntMember(kParentDbKey) == 0 && !ids.contains(all[i]))
            ids.append(all[i]);
    }
    return 1;
}

int QuorvelSpaceBase::getArrayOfSingles(AcDbObjectIdArray& rooms, AcDbObjectIdArray& hierarchies, AcDbDatabase* pDb) {
    if (getArrayOfSingles(L"ZUB_RAUM", rooms, pDb) == 0) return 0;
    return getArrayOfSingles(L"ZUB_HIER", hierarchies, pDb);
}

// Widens extents by each object and does not reset it first. An id that is null, does not open or
// is of another kind turns the result to 0, but the remaining objects are still added. An object
// without extents is passed over and leaves the result alone.
int QuorvelSpaceBase::getExtents(const AcDbObjectIdArray& ids, AcDbExtents& extents) {
    int result = 1;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<AcDbObject> obj;
        if (ids[i].isNull() || obj.open(ids[i], AcDb::kForRead) != Acad::eOk) {
            ZubInternalError(0, __FILE__, __LINE__);
            result = 0;
            continue;
        }
        if (auto* object = QuorvelSpaceBase::cast(obj)) {
            AcDbExtents own;
            if (object->getExtents(own) != 0) extents.addExt(own);
        } else {
            result = 0;
        }
    }
    return result;
}

// A null id is a normal case and quietly gives an empty array; an id that does not open or is of
// another kind gives one too, but is reported.
AcDbObjectIdArray QuorvelSpaceBase::getIdArrayPartialGeometryFrom(const AcDbObjectId& id) {
    AcDbObjectIdArray spaces;
    if (id.isNull()) return spaces;
    AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead);
    if (!ZUB_CHECK(obj.openStatus() == Acad::eOk)) return spaces;
    if (auto* object = QuorvelSpaceBase::cast(obj)) spaces = object->getObjectIdArrayMember(kIdsSpaces);
    else ZubInternalError(0, __FILE__, __LINE__);
    return spaces;
}

// One style per space in the same order, so that index i in both arrays means the same part.
// setIdArrayPartialGeometryStyles relies on this order and refuses an array of another length.
AcDbObjectIdArray QuorvelSpaceBase::getIdArrayPartialGeometryStyles() const {
    const AcDbObjectIdArray spaces = getObjectIdArrayMember(kIdsSpaces);
    AcDbObjectIdArray styles;
    for (int i = 0; i < spaces.length(); ++i) styles.append(ZUB_CAecGeometry::getIdAecStyleOf(spaces[i]));
    if (styles.length() != spaces.length()) ZubInternalError(0, __FILE__, __LINE__);
    return styles;
}

void QuorvelSpaceBase::setIdArrayPartialGeometryStyles(const AcDbObjectIdArray& styles) {
    const AcDbObjectIdArray spaces = getObjectIdArrayMember(kIdsSpaces);
    if (!ZUB_CHECK(styles.length() == spaces.length())) return;
    for (int i = 0; i < spaces.length(); ++i) setStyleOfSpace(spaces[i], styles[i]);
}

int QuorvelSpaceBase::setStyleOfSpace(const AcDbObjectId& spaceId, const AcDbObjectId& styleId) {
    if (spaceId.isNull()) return 1;
    ZUB_CAecGeometry geometry(spaceId);
    // The style is written only when it differs, which spares the space a needless modification
    // and the notifications that go with it.
    if (geometry.getIdAecStyle() != styleId) geometry.setIdAecStyle(styleId);
    return 1;
}

// Only queues the objects found under the key; the stamps change when the queue is worked off.
int QuorvelSpaceBase::UpdateGrafikForAllObjects(const CString& key, AcDbDatabase* pDb) {
    constexpr int kStampVisibilityAndGraphics = kVisibilityBlocks | kGraphics;
    AcDbObjectIdArray objects;
    GetAppFromDbx().getArrayOfAllObjects(key, objects, pDb);
    QuorvelSpacePrefs::appendIdRoomToUpdate(objects, kStampVisibilityAndGraphics, pDb);
    return 1;
}

// Finds the first object whose stamp circle contains the point, seen in plan. The result is 1 with
// or without a hit, so callers must test id. The caller's point is set to z = 0, and radius is
// overwritten by each object tried, so it belongs to the hit only when id is not null.
int QuorvelSpaceBase::FindRoomByPosition(const CString& key, AcGePoint3d& point, AcDbObjectId& id,
                                         AcDbObjectId& parent, AcGePoint3d& centre, double& radius,
                                         AcDbDatabase* pDb) {
    id = AcDbObjectId::kNull;
    parent = AcDbObjectId::kNull;
    point.z = 0.0;
    AcDbObjectIdArray ids;
    GetAppFromDbx().getArrayOfAllObjects(key, ids, pDb);
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<QuorvelSpaceBase> object(ids[i], AcDb::kForRead);
        bool hit = false;
        if (object.openStatus() == Acad::eOk) {
            AcGePoint3d stampCentre;
            object->getCenterAndRadius(stampCentre, radius);
            const AcGePoint3d flat(stampCentre.x, stampCentre.y, 0.0);
            // Points on the circle count as hits. An object without a stamp has radius 0 and is
            // hit only exactly at its centroid.
            hit = flat.distanceTo(point) <= radius;
            if (hit) {
                id = ids[i];
                parent = object->getObjectIdMember(kIdParent);
                centre = stampCentre;
            }
        }
        if (hit) break;
    }
    return 1;
}

// ---- shared by the two kinds ---------------------------------------------------------------------

bool ZubExpectDxfGroup(AcDbDxfFiler* pFiler, int code, resbuf& rb) {
    if (pFiler->readItem(&rb) == Acad::eOk && rb.restype == code) return true;
    pFiler->pushBackItem();
    pFiler->setError(Acad::eInvalidDxfCode, L"\nError: expected group code %d", code);
    return false;
}

void ZubQueueReadFromFile(const AcDbObjectId& id, AcDbDatabase* objectDb, AcDbObjectIdArray& read) {
    // Objects of side drawings get no reactors from the current drawing's initialisation.
    AcDbDatabase* current = ZUB_getPointerToCurrentDatabase();
    if (id.isNull() || current == nullptr || objectDb != current) return;
    // Each id is queued once, even if the object is reported as read several times.
    if (!read.contains(id)) read.append(id);
}

// Enters an object in the room or hierarchy list of the settings, or takes it out. Returns 0 only
// for a null id.
int ZubRegisterInPrefs(const AcDbObjectId& id, bool hierarchy, bool add, AcDbDatabase* pDb) {
    if (id.isNull()) return 0;
    AcDbObjectIdArray ids = hierarchy ? QuorvelSpacePrefs::getIdArrayHier(pDb) : QuorvelSpacePrefs::getIdArrayRoom(pDb);
    int at = -1;
    const bool known = ids.find(id, at);
    // Equal values mean that the wanted state already holds: to be added and present, or to be
    // removed and absent. The settings are then not written. Past this point a removal has a valid
    // position in at.
    if (add == known) return 1;
    if (add) ids.append(id);
    else ids.removeAt(at);
    if (hierarchy) QuorvelSpacePrefs::setIdArrayHier(ids, pDb);
    else QuorvelSpacePrefs::setIdArrayRoom(ids, pDb);
    return 1;
}
