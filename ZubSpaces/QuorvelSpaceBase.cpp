/*
 * Holds the data that rooms and hierarchy nodes share and turns changes of it into requests to the
 * room update queue. init() sizes the member store and connects it to the application's callbacks
 * for undo, updates and write checks. Initialisierung then appends the object to model space and
 * only afterwards registers it and creates its reactors, because those steps need its id and
 * drawing. performUpdate translates a changed member into update reasons for the object, its
 * parent or its children, and renews the modification date where the change calls for it. Filing
 * puts a version number ahead of the members.
 */
#include "QuorvelSpaceBase.h"

#include <ctime>
#include <random>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "CBodenbelag_Common.h"
#include "PDB_Error.h"
#include "QuorvelReactors.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubDbHelpers.h"
#include "ZubLayerKeys.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelSpaceBase, AcDbEntity)

namespace {

// Update reasons of the room update engine.
constexpr int kGeometry = 0x1;
// The reasons are single bits with the same values as in zubreason, so one request can combine
// them with |. kVisibility is kVisibilityBlocks there.
constexpr int kAttributes = 0x4;
constexpr int kGraphics = 0x8;
constexpr int kArea = 0x10;
constexpr int kVisibility = 0x40;
constexpr int kNumbers = 0x200;

constexpr const wchar_t* kSubclass = L"QuorvelSpaceBase";

// An object that has not been added to a drawing has no database; the current drawing then stands
// in for it.
AcDbDatabase* drawingOf(const AcDbObject* obj) {
    AcDbDatabase* db = obj->database();
    return db != nullptr ? db : ZUB_getPointerToCurrentDatabase();
}

// A new GUID in its braced upper-case text form.
CString newGuidText() {
    // Seeded once per process; later calls continue the same sequence.
    static std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t high = generator(), low = generator();
    CString text;
    // The masks make this a version 4 GUID: the third group always starts with 4 and the fourth
    // with 8, 9, A or B. A third group of 0x0ABC is written as 4ABC. The other 122 bits are
    // random.
    text.Format(L"{%08X-%04X-%04X-%04X-%04X%08X}", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>((high & 0x0FFF) | 0x4000),
                static_cast<unsigned>(((low >> 48) & 0x3FFF) | 0x8000), static_cast<unsigned>((low >> 32) & 0xFFFF),
                static_cast<unsigned>(low & 0xFFFFFFFF));
    return text;
}

template <class Array, class Value>
Array ofThree(Value value) {
    Array array;
    for (int i = 0; i < 3; ++i) array.append(value);
    return array;
}

}  // namespace

// Gives the local time as an OLE date, in days since 30 December 1899; 25569 is the day number of
// 1 January 1970. timegm reads the local clock fields as if they were UTC, which keeps the zone
// offset in the result. Noon local time on 1 January 1970 gives 43200 / 86400 + 25569 = 25569.5.
double ZubCurrentOleDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::time_t asUtc = timegm(&local);
    return static_cast<double>(asUtc) / 86400.0 + 25569.0;
}

QuorvelSpaceBase::QuorvelSpaceBase() { init(); }

// init() comes first, so a null `other` still leaves a complete object with default values. The
// reactors are not taken over: each object deletes its own, and the new one gets them from
// createAndAddReactors.
QuorvelSpaceBase::QuorvelSpaceBase(const QuorvelSpaceBase* other) {
    init();
    if (other == nullptr) return;
    m_member = other->m_member;
    m_stampRadius = other->m_stampRadius;
    m_stampCentre = other->m_stampCentre;
}

QuorvelSpaceBase::~QuorvelSpaceBase() {
    delete m_blockReactor;
    delete m_graphicsReactor;
}

void QuorvelSpaceBase::init() {
    m_member.setCallUndoFiler(CZubAecSpacesApp::undoFiler);
    m_member.setCallPerformUpdate(CZubAecSpacesApp::performUpdate);
    m_member.setCallAssertWriteEnabled(CZubAecSpacesApp::assertWriteEnabled);
    m_member.initStandardMember(QuorvelSpaceBase::desc(), this, 1, 1, kIntCount, kDoubleCount, kIdCount, kPointCount,
                                kStringCount, kIntArrayCount, kDoubleArrayCount, kIdArrayCount, 0, kStringArrayCount);
    // Hard pointers keep the referenced objects from being purged while this object uses them.
    m_member.setIdType(kIdBodenbelag, ZUB_CStdMember::kHardPointerId);
    m_member.setIdType(kIdBezeichnung, ZUB_CStdMember::kHardPointerId);
    // The object is in no drawing yet, so the height is read without one; Initialisierung reads it
    // again for the drawing the object lands in.
    m_member.setDoubleMember(kRaumhoehe,
                             QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::kRoomHeight, nullptr), 0);
    // The four stamp arrays all start with three entries, so an index from 0 to 2 is valid in each
    // of them.
    m_member.setIntArrayMember(kTakeBlock, ofThree<AcDbIntArray>(0), 0);
    m_member.setDoubleArrayMember(kStampHeight, ofThree<AcGeDoubleArray>(1.0), 0);
    m_member.setDoubleArrayMember(kStampWidth, ofThree<AcGeDoubleArray>(1.0), 0);
    CStringArray blocks;
    for (int i = 0; i < 3; ++i) blocks.Add(CString());
    m_member.setCStringArrayMember(kStampBlocks, blocks, 0);
    m_member.setDoubleMember(kLastModified, ZubCurrentOleDate(), 0);
}

// Needs the object's final id, which both reactors store, so it runs after the append to model
// space. It may be called again: the old reactors are replaced, and the new ones start switched
// on.
int QuorvelSpaceBase::createAndAddReactors() {
    // A reactor made before is taken off the object first: the object must not keep a deleted one.
    if (m_graphicsReactor != nullptr) ZubRemoveReactor(this, m_graphicsReactor);
    delete m_graphicsReactor;
    m_graphicsReactor = new QuorvelSpaceGraphicsReact(objectId());
    ZubAddReactor(this, m_graphicsReactor);
    delete m_blockReactor;
    m_blockReactor = new QuorvelBlockReact(objectId());
    // The block reactor reaches the stamp reference once the stamp wrappers are built.
    return 1;
}

int QuorvelSpaceBase::ErzeugeBodenBlock(const AcGePoint3d&) { return 0; }

// Appends the object first, since database() and objectId() are of use to the later steps only
// once it is in a drawing. The text argument is not used here. A failed append ends the method at
// once, because the object no longer exists and no member may be touched.
int QuorvelSpaceBase::Initialisierung(const CString&) {
    assertWriteEnabled(false, true);
    AcDbObjectId id;
    if (InDenModelSpace(id, this, nullptr) == 0) {
        // The object was deleted by the append that failed.
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    AcDbDatabase* db = database();
    m_member.setDoubleMember(kRaumhoehe, QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::kRoomHeight, db), 0);
    addToPrefsArray(db);
    CString layer;
    // If the key yields no layer, the object stays on the layer it has.
    if (ZUB_getLayerNameFromKey(L"Kavrin", layer, db)) setLayer(layer);
    m_member.setCStringMember(kGuid, newGuidText(), 0);
    return createAndAddReactors();
}

// Erases the object for a nonzero flag and restores it for 0, each time in three steps: the
// parent's list, the object itself, the registry of the drawing's settings. The result is what the
// parent's method answered and stays 0 without a parent, so it does not tell whether the object
// itself was erased.
int QuorvelSpaceBase::LoescheObjekt(int eraseFlag) {
    int result = 0;
    const AcDbObjectId parentId = getObjectIdMember(kIdParent);
    if (!parentId.isNull()) {
        AcDbObject* parentObj = nullptr;
        QuorvelSpaceGroup* parent = nullptr;
        if (acdbOpenAcDbObject(parentObj, parentId, AcDb::kForRead) == Acad::eOk)
            parent = QuorvelSpaceGroup::cast(parentObj);
        // Reached when the parent cannot be opened or is not a hierarchy node. This is reported,
        // and the object's own erasing still goes ahead.
        if (parent == nullptr) {
            ZubInternalError(0, __FILE__, __LINE__);
        } else {
            ZUB_CUpgradeOpenEntity upgrade(parent);
            AcDbObjectIdArray self;
            self.append(objectId());
            if (upgrade.isWriteEnabled())
                result = eraseFlag != 0 ? parent->EntferneObjekte(self, 1) : parent->HinzuObjekte(self, 0);
        }
        // Closed through parentObj, because an object of another class is open here although
        // `parent` is null.
        if (parentObj != nullptr) parentObj->close();
    }
    {
        ZUB_CUpgradeOpenEntity upgrade(this);
        if (upgrade.isWriteEnabled()) {
            erase(eraseFlag != 0);
            // Steps back only if the upgrade was made here; a caller who had the object open for
            // write keeps it that way.
            if (upgrade.didUpgrade()) downgradeOpen();
        }
    }
    AcDbDatabase* db = drawingOf(this);
    if (eraseFlag != 0) removeFromPrefsArray(db);
    else addToPrefsArray(db);
    return result;
}

int QuorvelSpaceBase::deepCloneUsedEntities(AcDbObject*, AcDbIdMapping&) { return 1; }
int QuorvelSpaceBase::wblockCloneUsedEntities(AcDbObject*, AcDbIdMapping&) { return 1; }

// An empty text changes nothing. Any other text sets both parts, so a text without a prefix also
// replaces the old prefix.
void QuorvelSpaceBase::setcStrRaumhoehe(const CString& text) {
    if (text.IsEmpty()) return;
    CString prefix;
    double value = 0.0;
    ZUB_SplitStringIntoPrefixAndDouble(text, prefix, value);
    setdRaumhoehe(value);
    setCStringMember(kHoehenPrefix, prefix);
}

// Only the covering's id is stored, so the name is read from the covering itself. If it cannot be
// opened, the answer is an empty text.
CString QuorvelSpaceBase::getcStrBodenbelag() const {
    ArchCBodenbelag* covering = nullptr;
    if (acdbOpenObject(covering, getObjectIdMember(kIdBodenbelag), AcDb::kForRead) != Acad::eOk) return CString();
    const CString name = covering->getcStrUnicName();
    covering->close();
    return name;
}

// Finds the covering by name and creates it if there is none, so objects given the same name share
// one covering. The member is set last and keeps its old value when a step before it fails.
void QuorvelSpaceBase::setcStrBodenbelag(const CString& name) {
    assertWriteEnabled(false, true);
    AcDbObjectId id;
    if (ArchCBodenbelag::getIdFromUnicName(id, name, nullptr) == 0) {
        ZubInternalError(0, __FILE__, __LINE__);
        return;
    }
    // The search succeeded but found no covering of that name; a failed search has already
    // returned above.
    if (id.isNull()) {
        auto* covering = new ArchCBodenbelag();
        if (covering->init(name, nullptr) == 0) {
            ZubInternalError(0, __FILE__, __LINE__);
            // After a failed init the covering is still owned here and is deleted. After a
            // successful one it is closed instead and lives on under its id.
            delete covering;
            return;
        }
        id = covering->objectId();
        covering->close();
    }
    setObjectIdMember(kIdBodenbelag, id);
}

// A wrong index is reported as an internal error and answers 0.0, unlike the overload without an
// index, which answers 0.0 for an empty array silently.
double QuorvelSpaceBase::getdFlaecheNetto(int index) const {
    const AcGeDoubleArray areas = getDoubleArrayMember(kFlaecheNetto);
    if (index < 0 || index >= areas.length()) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0.0;
    }
    return areas[index];
}

double QuorvelSpaceBase::getdFlaecheNetto() const {
    // A hierarchy node's first entry; an empty array answers 0 instead of reading past its end.
    const AcGeDoubleArray areas = getDoubleArrayMember(kFlaecheNetto);
    return areas.isEmpty() ? 0.0 : areas[0];
}

// performUpdate calls this, and writing the date is itself a member change. It does not go round
// in circles because performUpdate has no branch for kLastModified.
void QuorvelSpaceBase::setModifiedNow() {
    setDoubleMember(kLastModified, ZubCurrentOleDate());
    QuorvelSpacePrefs::setbAccessNeedUpdate(1, nullptr);
}

// Returns the new number of entries, or -1 if the id is already listed: a third id gives 3. The
// list is changed as a local copy and written back through the setter, which is what lets the
// change reach performUpdate.
int QuorvelSpaceBase::addDataObject(const AcDbObjectId& id) {
    AcDbObjectIdArray data = getIdArrayData();
    if (data.contains(id)) return -1;
    data.append(id);
    setObjectIdArrayMember(kIdsData, data);
    return data.length();
}

// Returns the number of entries left, or -1 if the id was not listed. Removing the last entry
// gives 0, so callers must test for -1 and not for 0.
int QuorvelSpaceBase::removeDataObject(const AcDbObjectId& id) {
    AcDbObjectIdArray data = getIdArrayData();
    int at = -1;
    if (!data.find(id, at)) return -1;
    data.removeAt(at);
    setObjectIdArrayMember(kIdsData, data);
    return data.length();
}

int QuorvelSpaceBase::setDataAt(int index, const AcDbObjectId& id) {
    AcDbObjectIdArray data = getIdArrayData();
    if (index < 0 || index >= data.length()) return 0;
    data[index] = id;
    setObjectIdArrayMember(kIdsData, data);
    return 1;
}

// An index outside the list gives the null id without a report. The second argument is not used.
AcDbObjectId QuorvelSpaceBase::getDataAt(int index, const AcDbObjectId&) const {
    const AcDbObjectIdArray data = getIdArrayData();
    return index < 0 || index >= data.length() ? AcDbObjectId::kNull : data[index];
}

void QuorvelSpaceBase::removeAllData() { setObjectIdArrayMember(kIdsData, AcDbObjectIdArray()); }

// Searches the children, not the data objects that the methods above work on; -1 if the id is not
// among them.
int QuorvelSpaceBase::getIndexOfElement(const AcDbObjectId& id) const {
    int at = -1;
    return getObjectIdArrayMember(kIdsChildren).find(id, at) ? at : -1;
}

// Has no effect before createAndAddReactors has run, and the setting is lost when that method
// makes new reactors. The same holds for the graphics reactor below.
void QuorvelSpaceBase::schalteBlockReactor(int on) {
    if (m_blockReactor != nullptr) m_blockReactor->switchOn(on);
}

void QuorvelSpaceBase::schalteGrafikReactor(int on) {
    if (m_graphicsReactor != nullptr) m_graphicsReactor->switchOn(on);
}

// Index numbers are counted per member type, so the type is chosen first and the index within it.
// A member without a branch queues nothing, and the result is 1 in either case.
int QuorvelSpaceBase::performUpdate(ZUB_CStdMember::eMemberType memberType, int index) {
    AcDbDatabase* db = drawingOf(this);
    const AcDbObjectId self = objectId();
    const AcDbObjectId parent = getObjectIdMember(kIdParent);
    const bool isNode = isHierarchyNode();
    auto queue = [db](const AcDbObjectId& id, int reasons) { QuorvelSpacePrefs::appendIdRoomToUpdate(id, reasons, db); };
    // Set by the branches whose change counts as an edit of the object; the date is then renewed
    // once, after the switch.
    bool stamp = false;
    switch (memberType) {
        case ZUB_CStdMember::kIntMember:
            if (index == kParentDbKey) {
                queue(self, kAttributes | kGraphics);
                // The children are queued with the object, for the same two reasons.
                QuorvelSpacePrefs::appendIdRoomToUpdate(getObjectIdArrayMember(kIdsChildren), kAttributes | kGraphics, db);
                stamp = true;
            }
            break;
        case ZUB_CStdMember::kDoubleMember:
            if (index == kUmfang || index == kVolumen) {
                queue(self, kAttributes);
                // The parent's area step is requested as well, as it is for a change of the net
                // areas further down.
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
                // A moved hierarchy node takes everything below it along, so those objects are
                // queued for the same reasons as the node.
                if (isNode) {
                    AcDbObjectIdArray below;
                    appendDependentChilds(below);
                    QuorvelSpacePrefs::appendIdRoomToUpdate(below, kAttributes | kGraphics, db);
                }
                stamp = true;
            } else if (index == kIdStamp) {
                // A new stamp reference refreshes the attributes but does not renew the
                // modification date.
                queue(self, kAttributes);
            }
            break;
        case ZUB_CStdMember::kCStringMember:
            // Stands apart from the next test because kNummer needs both: the parent gets
            // kNumbers, then the object itself gets kAttributes. A change of kParentDbNummer skips
            // the parent.
            if (index == kNummer) queue(parent, kNumbers);
            if (index == kNummer || index == kParentDbNummer) {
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
                queue(self, kVisibility);
            }
            break;
        case ZUB_CStdMember::kObjectIdArrayMember:
            if (index == kIdsChildren) {
                // With the two requests below, a node is queued for 0x200 | 0x10 | 0x8 | 0x1 =
                // 0x219 and a room for 0x1 | 0x10 = 0x11. The date is renewed directly in this
                // branch, so `stamp` stays false.
                queue(self, isNode ? (kNumbers | kArea | kGraphics) : kGeometry);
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

// The order is base entity, version, members, and dwgInFields must read in the same order. Errors
// while the members are written show up through the filer's status.
Acad::ErrorStatus QuorvelSpaceBase::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    if (pFiler->writeInt16(m_version) != Acad::eOk) return pFiler->filerStatus();
    m_member.dwgOutStdMember(pFiler);
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpaceBase::dwgInFields(AcDbDwgFiler* pFiler) {
    assertWriteEnabled(true, true);
    const Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    // The version comes before the members, so m_version is already set when they are read.
    if (pFiler->readInt16(&m_version) != Acad::eOk) return pFiler->filerStatus();
    m_member.dwgInStdMember(pFiler);
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpaceBase::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler);
    if (es != Acad::eOk) return es;
    if (pFiler->writeSubclassMarker(kSubclass) != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->writeInt16(AcDb::kDxfInt16, m_version) != Acad::eOk) return pFiler->filerStatus();
    m_member.dxfOutStdMember(pFiler);
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpaceBase::dxfInFields(AcDbDxfFiler* pFiler) {
    assertWriteEnabled(true, true);
    if (AcDbEntity::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // If the filer is not at this class's subclass marker, nothing more is read and the members
    // keep their values.
    if (!pFiler->atSubclassData(kSubclass)) return pFiler->filerStatus();
    resbuf rb{};
    if (pFiler->readItem(&rb) != Acad::eOk || rb.restype != AcDb::kDxfInt16) {
        // The item after the marker must be the version that dxfOutFields writes there. Any other
        // item is put back for the next reader before the error is set.
        pFiler->pushBackItem();
        pFiler->setError(Acad::eInvalidDxfCode, L"\nError: expected group code %d", AcDb::kDxfInt16);
        return pFiler->filerStatus();
    }
    m_version = rb.resval.rint;
    m_member.dxfInStdMember(pFiler);
    return pFiler->filerStatus();
}
