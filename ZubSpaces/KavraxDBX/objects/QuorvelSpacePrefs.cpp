/*
 * Keeps a drawing's spaces settings in an object filed under a fixed entry name. The values lie in
 * m_member, a store addressed by index; the constructor connects it to this object by callbacks,
 * sizes it and fills in defaults, and init adds the message texts before calling the base. A
 * member change passed on by the store reaches performUpdate, which queues the registered rooms
 * and hierarchy nodes with a reason mask. DWG and DXF data carry a version ahead of the store, and
 * settings read from a file pass through updateToCurrentVersion. Cloning copies the object into
 * another drawing, but not within one.
 */
#include "QuorvelSpacePrefs.h"

#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbIdMapping.h"
#include "PDB_Error.h"
#include "ZUB_CScale.h"
#include "ZubArrayFiler.h"
#include "ZubBindUI.h"
#include "ZubSpacesApp.h"
#include "rxclass.h"
#include "detail/ZubCheck.h"

ACRX_DXF_DEFINE_MEMBERS(QuorvelSpacePrefs, ArchCPreferences, 29, 6, 0, ARCH_SPACEPREFS, KavraxDBX)

const wchar_t* const QuorvelSpacePrefs::kEntryName = L"RAUMPREFS";

namespace {

// Written by dxfOutFields and expected by dxfInFields; with a changed text, DXF data written
// before would no longer be recognised.
constexpr const wchar_t* kSubclass = L"ARCHCRAUMPREFS";

// Texts of the spaces modules by number: the length suffix, the stamp block names of rooms and
// hierarchies and the name of the net-floor-area group.
constexpr UINT kMsgLengthSuffix = 5206;
constexpr UINT kMsgRoomBlock = 5211;
constexpr UINT kMsgRoomBlockNumber = 5212;
constexpr UINT kMsgHierBlock = 5214;
constexpr UINT kMsgHierBlockNumber = 5215;
constexpr UINT kMsgNetAreaName = 5327;

// The order matters: kDefaultColumns and the other users of the tag constants take a text by its
// position, so kRBNR has to match RBNR at position 7, counted from 0. A text too many does not
// compile, while one too few leaves a null pointer at the end.
constexpr const wchar_t* kTagTexts[QuorvelSpacePrefs::kAttributeCount] = {
    L"WOHNBEZ", L"NUMMER", L"NUMMER_2", L"ZIMMER", L"BODEN", L"M2",      L"M1",   L"RBNR",  L"RBNR_2",
    L"W_RH",    L"W_M3",   L"OKFB",     L"OKRB",   L"RAUMART", L"M2_B", L"M2_OE", L"M2_MR"};
// The default columns of the attribute evaluation, as positions of the tags.
constexpr int kDefaultColumns[] = {QuorvelSpacePrefs::kRBNR, QuorvelSpacePrefs::kZIMMER,
                                      QuorvelSpacePrefs::kRAUMART, QuorvelSpacePrefs::kM2,
                                      QuorvelSpacePrefs::kW_M3};

CString message(UINT number) { return CString(KavrinGetMessage(number)); }

// The caller names the array type, which cannot be deduced; the element type follows from the
// list.
template <class Array, class Value>
Array filled(std::initializer_list<Value> values) {
    Array array;
    for (const Value& v : values) array.append(v);
    return array;
}

// Fills an array of the caller because an MFC CStringArray cannot be copied or returned by value.
// The old content goes first, so one array can serve for several lists in turn.
void fill(CStringArray& array, std::initializer_list<CString> values) {
    array.RemoveAll();
    for (const CString& v : values) array.Add(v);
}

// Member-store callbacks: each acts only for this class.
AcDbDwgFiler* callUndoFiler(AcRxClass* ownerClass, AcDbObject* owner) {
    // The class is compared first because the store hands over a plain AcDbObject; the
    // static_casts in the next two callbacks rely on the same test.
    if (ownerClass != QuorvelSpacePrefs::desc() || owner == nullptr) return nullptr;
    return owner->undoFiler();
}
int callPerformUpdate(AcRxClass* ownerClass, AcDbObject* owner, int memberType, int index) {
    if (ownerClass != QuorvelSpacePrefs::desc() || owner == nullptr) return 0;
    static_cast<QuorvelSpacePrefs*>(owner)->performUpdate(static_cast<ZUB_CStdMember::eMemberType>(memberType),
                                                           index);
    return 1;
}
void callAssertWriteEnabled(AcRxClass* ownerClass, AcDbObject* owner, int autoUndo, int recordModified) {
    if (ownerClass != QuorvelSpacePrefs::desc() || owner == nullptr) return;
    static_cast<QuorvelSpacePrefs*>(owner)->assertMemberWriteEnabled(autoUndo, recordModified);
}

bool isFileFiler(const AcDbDwgFiler* pFiler) { return pFiler->filerType() == AcDb::kFileFiler; }
// dwgOutFields and dwgInFields must decide by this same test, or the reader would take the id
// lists for other data. Drawing files do not hold the two lists; copy and undo streams do, so that
// undo brings them back together with the settings.
bool filesRegistries(const AcDbDwgFiler* pFiler) {
    return pFiler->filerType() == AcDb::kCopyFiler || pFiler->filerType() == AcDb::kUndoFiler;
}

bool alreadyCloned(const AcDbIdMapping& idMap, AcDbObjectId id, bool isPrimary) {
    // The pair goes in with the source id as key and a null value, which compute fills from the
    // mapping. An entry whose value is still null does not count as cloned.
    AcDbIdPair pair(id, AcDbObjectId::kNull, false, isPrimary, true);
    return idMap.compute(pair) && !pair.value().isNull();
}

}  // namespace

QuorvelSpacePrefs::QuorvelSpacePrefs() {
    // The order counts: the callbacks are connected first, then the store gets its sizes, and only
    // then can setDefaults write to the indices.
    m_member.setCallUndoFiler(callUndoFiler);
    m_member.setCallPerformUpdate(callPerformUpdate);
    m_member.setCallAssertWriteEnabled(callAssertWriteEnabled);
    m_member.initStandardMember(QuorvelSpacePrefs::desc(), this, 1, 1, kIntCount, kDoubleCount, kIdCount, 0,
                                kStringCount, kIntArrayCount, kDoubleArrayCount, kIdArrayCount, 0,
                                kStringArrayCount);
    // AutoCAD keeps objects behind hard pointers from being purged. subDeepClone clears this same
    // range of ids in a copy for another drawing.
    for (int i = 0; i <= kIdHierarchiebezeichnung; ++i) m_member.setIdType(i, ZUB_CStdMember::kHardPointerId);
    setDefaults();
}

QuorvelSpacePrefs::~QuorvelSpacePrefs() = default;

// Sets the members whose start value is not left to initStandardMember. The length suffix, the
// stamp block names and the database connection are left to initPrefStringsFromResource, so an
// object needs one of the init methods as well.
void QuorvelSpacePrefs::setDefaults() {
    ZUB_CStdMember& m = m_member;
    for (int i : {kAddSketch, kAddTraceable, kShowPrimitives, kRoomNumberIncrement, kAutoGrossArea, kIntStored17})
        m.setIntMember(i, 1, 0);
    // The position in the list is the member index, so a new double member needs its default at
    // the matching place; a value left out at the end becomes 0.0.
    const double doubles[kDoubleCount] = {0.01, 0.005, 2.5, 1.8, 2.8, 0.5, 1.0, 0.001, 0.0};
    for (int i = 0; i < kDoubleCount; ++i) m.setDoubleMember(i, doubles[i], 0);
    const bool plavex = IsPlavex() != 0;
    m.setCStringMember(kSketchTextLayer, plavex ? L"Z_129" : L"0", 0);
    m.setCStringMember(kSketchDimLayer, plavex ? L"Z_128" : L"0", 0);
    m.setCStringMember(kFinishedFloor, L"%%p0.00", 0);
    m.setCStringMember(kStructuralFloor, L"-0.12", 0);
    m.setCStringMember(kHeightPrefix, L"RH= ", 0);
    m.setCStringMember(kNetAreaName, message(kMsgNetAreaName), 0);
    m.setIntArrayMember(kRoomStampShown, filled<AcDbIntArray>({1, 1, 1}), 0);
    m.setIntArrayMember(kHierStampShown, filled<AcDbIntArray>({1, 1, 1}), 0);
    m.setDoubleArrayMember(kRoomStampHeight, filled<AcGeDoubleArray>({5.0, 3.5, 2.5}), 0);
    m.setDoubleArrayMember(kHierStampHeight, filled<AcGeDoubleArray>({7.0, 5.0, 3.5}), 0);
    m.setDoubleArrayMember(kRoomStampWidth, filled<AcGeDoubleArray>({1.0, 1.0, 1.0}), 0);
    m.setDoubleArrayMember(kHierStampWidth, filled<AcGeDoubleArray>({1.0, 1.0, 1.0}), 0);
    CZubAecSpacesApp& app = GetAppFromDbx();
    CStringArray layers;
    // Entry 0 is for scale 1:50, entry 1 for 1:100 and entry 2 for 1:200. Rooms and hierarchies
    // start with the same three layers.
    fill(layers, {app.getVorgabeBlockLayer(ZUB_CScale::eScale1_50), app.getVorgabeBlockLayer(ZUB_CScale::eScale1_100),
                  app.getVorgabeBlockLayer(ZUB_CScale::eScale1_200)});
    m.setCStringArrayMember(kRoomStampLayers, layers, 0);
    m.setCStringArrayMember(kHierStampLayers, layers, 0);
    setAttributeToPlavex();
}

void QuorvelSpacePrefs::initPrefStringsFromResource() {
    m_member.setCStringMember(kLengthSuffix, message(kMsgLengthSuffix), 0);
    const CString room = message(kMsgRoomBlock), hier = message(kMsgHierBlock);
    CStringArray blocks;
    // The first two entries share one block name and the third has its own, both here and for the
    // hierarchies below.
    fill(blocks, {room, room, message(kMsgRoomBlockNumber)});
    m_member.setCStringArrayMember(kRoomStampBlocks, blocks, 0);
    fill(blocks, {hier, hier, message(kMsgHierBlockNumber)});
    m_member.setCStringArrayMember(kHierStampBlocks, blocks, 0);
    m_member.setCStringMember(kDbConnection, L"", 0);
}

void QuorvelSpacePrefs::setAttributeToPlavex() {
    CStringArray tags;
    for (const wchar_t* tag : kTagTexts) {
        CString upper(tag);
        upper.MakeUpper();
        tags.Add(upper);
    }
    CStringArray columns;
    // The columns keep the tag texts and not the positions, so a later change of the tags does not
    // carry over to them.
    for (int position : kDefaultColumns) columns.Add(tags[position]);
    m_member.setCStringArrayMember(kAttributeTags, tags, 0);
    m_member.setCStringArrayMember(kEvaluationColumns, columns, 0);
}

// The entry name is set before the base's init runs. On 0 the object still belongs to the caller,
// who deletes it; on success the callers in this file close it instead.
int QuorvelSpacePrefs::init(AcDbDatabase* pDb) {
    initPrefStringsFromResource();
    setcStrUnicName(kEntryName);
    m_initFlag = ArchCBasisNOD::init(pDb);
    return m_initFlag;
}

int QuorvelSpacePrefs::init(const QuorvelSpacePrefs* other, AcDbDatabase* pDb) {
    initPrefStringsFromResource();
    // This comes after the resource texts, so the other object's values replace them. Without
    // another object the constructor's defaults and the resource texts stand.
    if (other != nullptr) m_member = other->m_member;
    setcStrUnicName(kEntryName);
    m_initFlag = ArchCBasisNOD::init(pDb);
    return m_initFlag;
}

int QuorvelSpacePrefs::initStandard(AcDbDatabase* pDb) {
    AcDbObjectId id;
    // An existing entry counts as success and is left as it is, so this can be called repeatedly
    // for the same drawing.
    if (getIdFromPrefName(id, kEntryName, pDb) != 0) return 1;
    auto* prefs = new QuorvelSpacePrefs();
    if (prefs->init(pDb) == 0) {
        delete prefs;
        return 0;
    }
    // A successful init leaves the object with the database, and a database object is closed, not
    // deleted.
    prefs->close();
    return 1;
}

void QuorvelSpacePrefs::setFromStdMember(const ZUB_CStdMember& member) { m_member = member; }

int QuorvelSpacePrefs::setbInitStandard(int done) {
    // An unchanged value returns before assertWriteEnabled, so the call then needs no write access
    // and records no undo step.
    if (done == m_initStandardDone) return m_initStandardDone;
    assertWriteEnabled(true, true);
    m_initStandardDone = done;
    return m_initStandardDone;
}

int QuorvelSpacePrefs::exportToOtherDrawing() {
    return ArchCBasisNOD::exportToOtherDrawing(getDictionaryName(), kEntryName);
}

int QuorvelSpacePrefs::importFromOtherDrawing() {
    return ArchCBasisNOD::importFromOtherDrawing(getDictionaryName(), kEntryName);
}

int QuorvelSpacePrefs::copyToOtherDrawing(AcDbDatabase* pDb) {
    assertReadEnabled();
    auto* copy = new QuorvelSpacePrefs();
    // A null pDb means the drawing given by getpOtherDrawing.
    if (copy->init(this, pDb != nullptr ? pDb : getpOtherDrawing()) == 0) {
        delete copy;
        return 0;
    }
    copy->close();
    setbOtherDrawingNeedSave(1);
    return 1;
}

int QuorvelSpacePrefs::copyFromOtherDrawing() {
    assertReadEnabled();
    auto* copy = new QuorvelSpacePrefs();
    // Here this object is the source, and the null database leaves the choice of the target to the
    // base's init.
    if (copy->init(this, nullptr) == 0) {
        delete copy;
        return 0;
    }
    copy->close();
    return 1;
}

int QuorvelSpacePrefs::setFrom(const ArchCBasisNOD* other) {
    const auto* prefs = QuorvelSpacePrefs::cast(other);
    if (prefs == nullptr) return 0;
    // Only the store is taken over. The room and hierarchy lists stay, since their ids refer to
    // objects of this object's own drawing.
    m_member = prefs->m_member;
    return 1;
}

// Brings settings read from a file up to date step by step: each test sets the members that came
// with that version. Data of version 11, for instance, skips the tests up to v < 11 and runs those
// for 12, 13 and 14.
void QuorvelSpacePrefs::updateToCurrentVersion() {
    const int v = m_objectVersion;
    ZUB_CStdMember& m = m_member;
    if (v < 2) m.setIntMember(kAccessNeedUpdate, 1, 0);
    if (v < 3) {
        m.setDoubleMember(kSubtractLimit, 0.5, 0);
        m.setDoubleMember(kAreaFactor, 1.0, 0);
        m.setIntMember(kShowPrimitives, 1, 0);
    }
    if (v < 4) m.setDoubleMember(kTolFindRooms, 0.001, 0);
    // Older drawings get an empty prefix here, although new settings start with "RH= ".
    if (v < 5) m.setCStringMember(kHeightPrefix, L"", 0);
    CStringArray tags;
    m.getCStringArrayMember(kAttributeTags, tags);
    // This does not depend on the version: a tag list of the wrong length is replaced by the
    // defaults, and the evaluation columns with it.
    if (tags.GetSize() != kAttributeCount) setAttributeToPlavex();
    if (v < 6) m.setIntMember(kRoomNumberIncrement, 1, 0);
    if (v < 7) {
        m.setCStringMember(kNetAreaName, message(kMsgNetAreaName), 0);
        m.setObjectIdMember(kIdGrossAreaGroup, AcDbObjectId::kNull, 0);
    }
    if (v < 8) {
        m.setObjectIdMember(kIdTreeTopGroup, AcDbObjectId::kNull, 0);
        m.setObjectIdMember(kIdAreaStyle, AcDbObjectId::kNull, 0);
        // The loop relies on the five switches having consecutive indices.
        for (int i = kTreeSwitch1; i <= kTreeSwitch5; ++i) m.setIntMember(i, 0, 0);
    }
    if (v < 9) m.setIntMember(kAutoGrossArea, 1, 0);
    if (v < 10) m.setCStringMember(kDbConnection, L"", 0);
    if (v < 11) {
        m.setIntMember(kShowOpenPolylines, 0, 0);
        m.setIntMember(kIntStored16, 0, 0);
        m.setDoubleMember(kOpenPolylineDistance, 0.0, 0);
    }
    if (v < 12) m.setCStringMember(kFmFolder, L"", 0);
    if (v < 13) {
        m.setIntMember(kIntStored17, 1, 0);
        m.setIntMember(kLayerPatternCount, 0, 0);
        m.setObjectIdMember(kIdStored8, AcDbObjectId::kNull, 0);
        m.setObjectIdMember(kIdLastCollected, AcDbObjectId::kNull, 0);
        for (int i = 1; i <= 5; ++i) m.setObjectIdArrayMember(i, AcDbObjectIdArray(), 0);
        m.setCStringMember(kStringStored9, L"", 0);
    }
    if (v < 14) {
        for (int i = 6; i <= 8; ++i) m.setObjectIdArrayMember(i, AcDbObjectIdArray(), 0);
        // Only data below version 14 gets here. A further version needs a block of its own, and
        // the version has to be set there, because data of version 14 skips this one.
        m_objectVersion = kCurrentVersion;
    }
}

// Turns a changed member into a reason mask for the objects it affects; members not named here
// queue nothing. The masks are bit sets: 0x410 is 0x400, which the sketch members use alone,
// together with 0x10.
void QuorvelSpacePrefs::performUpdate(ZUB_CStdMember::eMemberType memberType, int index) {
    // The rooms and hierarchy nodes together, made only for the members that need them: this runs
    // at every change of a member, the update queue's included.
    const auto both = [this] {
        AcDbObjectIdArray ids = m_rooms;
        ids.append(m_hierarchies);
        return ids;
    };
    switch (memberType) {
        case ZUB_CStdMember::kIntMember:
            if (index == kTraceableMode) appendIdRoomToUpdateDirect(both(), 0x410);
            else if (index == kInfoGraphics || index == kShowPrimitives) appendIdRoomToUpdateDirect(both(), 0x8);
            break;
        case ZUB_CStdMember::kDoubleMember:
            if (index == kAreaAccuracy || index == kDistanceAccuracy || index == kSubtractLimit) {
                // While the traceable mode is 0, a change of these limits queues nothing.
                // Switching the mode queues the rooms through its own case above.
                if (m_member.getIntMember(kTraceableMode) != 0) appendIdRoomToUpdateDirect(m_rooms, 0x90);
            } else if (index == kSketchTextHeight || index == kSketchDimHeight) {
                appendIdRoomToUpdateDirect(m_rooms, 0x400);
            }
            break;
        case ZUB_CStdMember::kCStringMember:
            if (index == kSketchTextLayer || index == kSketchDimLayer) appendIdRoomToUpdateDirect(m_rooms, 0x400);
            else if (index == kLengthSuffix) appendIdRoomToUpdateDirect(both(), 0x4);
            break;
        case ZUB_CStdMember::kCStringArrayMember:
            if (index == kAttributeTags) appendIdRoomToUpdateDirect(both(), 0x4);
            break;
        default:
            break;
    }
}

Acad::ErrorStatus QuorvelSpacePrefs::audit(AcDbAuditInfo*) { return Acad::eOk; }

Acad::ErrorStatus QuorvelSpacePrefs::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCPreferences::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    // The current version is written, not m_objectVersion, because the store is written in its
    // present layout.
    if (pFiler->writeInt16(kCurrentVersion) != Acad::eOk) return pFiler->filerStatus();
    if (m_member.dwgOutStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    if (filesRegistries(pFiler)) {
        // dwgInFields reads the rooms before the hierarchies, so the order here must stay the
        // same.
        if (dwgOutObjectIdArray(pFiler, m_rooms) != Acad::eOk) return pFiler->filerStatus();
        dwgOutObjectIdArray(pFiler, m_hierarchies);
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpacePrefs::dwgInFields(AcDbDwgFiler* pFiler) {
    assertWriteEnabled(true, true);
    const Acad::ErrorStatus es = ArchCPreferences::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    if (pFiler->readInt16(&m_objectVersion) != Acad::eOk) return pFiler->filerStatus();
    if (m_member.dwgInStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    if (filesRegistries(pFiler)) {
        if (dwgInObjectIdArray(pFiler, m_rooms) != Acad::eOk) return pFiler->filerStatus();
        if (dwgInObjectIdArray(pFiler, m_hierarchies) != Acad::eOk) return pFiler->filerStatus();
    }
    // Copy and undo streams were written by dwgOutFields with the current version, so only data
    // from a drawing file can need the update.
    if (isFileFiler(pFiler)) updateToCurrentVersion();
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpacePrefs::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCPreferences::dxfOutFields(pFiler);
    if (es != Acad::eOk) return es;
    if (pFiler->writeSubclassMarker(kSubclass) != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->writeInt16(AcDb::kDxfInt16, kCurrentVersion) != Acad::eOk) return pFiler->filerStatus();
    // The room and hierarchy lists are not part of the DXF data.
    m_member.dxfOutStdMember(pFiler);
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpacePrefs::dxfInFields(AcDbDxfFiler* pFiler) {
    assertWriteEnabled(true, true);
    if (ArchCPreferences::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // Without the marker the members keep the values they have, and the filer's status is returned
    // as it stands.
    if (!pFiler->atSubclassData(kSubclass)) return pFiler->filerStatus();
    resbuf rb;
    if (!readExpectedGroup(pFiler, AcDb::kDxfInt16, rb)) return pFiler->filerStatus();
    m_objectVersion = rb.resval.rint;
    // The update runs only after the whole store has been read, since it works on the members and
    // would otherwise mix with partly read data.
    if (m_member.dxfInStdMember(pFiler) == Acad::eOk) updateToCurrentVersion();
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpacePrefs::subDeepClone(AcDbObject* pOwnerObject, AcDbObject*& pClonedObject,
                                                  AcDbIdMapping& idMap, Adesk::Boolean isPrimary) const {
    pClonedObject = nullptr;
    // An object already mapped to a clone is not copied a second time; the caller gets eOk and a
    // null pointer.
    if (alreadyCloned(idMap, objectId(), isPrimary)) return Acad::eOk;
    AcDbDatabase* destDb = nullptr;
    AcDbDatabase* origDb = nullptr;
    idMap.destDb(destDb);
    idMap.origDb(origDb);
    // The mapping may give no databases; then the new owner's database counts as the target and
    // this object's own as the source, so the comparison below has something to work with.
    if (destDb == nullptr && pOwnerObject != nullptr) destDb = pOwnerObject->database();
    if (origDb == nullptr) origDb = database();
    // One drawing keeps one settings object: within a drawing nothing is copied.
    if (destDb == origDb) return Acad::eOk;
    // Between drawings the settings are not cloned as a directly selected object, only along with
    // something else, and then only into a dictionary.
    if (isPrimary) return Acad::eCopyIsPrimary;
    if (!ZUB_CHECK(AcDbDictionary::cast(pOwnerObject) != nullptr)) return Acad::eCopyIsPrimary;
    const Acad::ErrorStatus es = ArchCPreferences::subDeepClone(pOwnerObject, pClonedObject, idMap, isPrimary);
    auto* clone = QuorvelSpacePrefs::cast(pClonedObject);
    // The base can return eOk without making a clone, and then there are no ids to clear.
    if (es != Acad::eOk || clone == nullptr) return es;
    // The default designations and the area group belong to the drawing copied from.
    for (int i = 0; i <= kIdHierarchiebezeichnung; ++i)
        clone->m_member.setObjectIdMember(i, AcDbObjectId::kNull, 1);
    return Acad::eOk;
}
