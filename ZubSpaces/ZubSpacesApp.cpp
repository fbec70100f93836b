/*
 * Provides the one application object of the spaces library, reached through GetAppFromDbx, and
 * the free helpers around it. Whether the host is attached decides where message texts come from
 * and whether host functions, resolved by name at run time, are called. For drawings it sets up
 * layers and standard entries, passes member-store callbacks on to the owning object, and finds
 * which room or node refers to a given object. That search gathers references per object and ranks
 * them as found or weak.
 */
#include "ZubSpacesApp.h"

#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AcEditor.h"
#include "AecApp.h"
#include "ArchCRaumEditorReact.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "FindRooms.h"
#include "PDB_Error.h"
#include "QuorvelReactors.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZubLayerKeys.h"
#include "ZubLayerRecords.h"
#include "ZubObjectIdHelpers.h"
#include "acedss.h"
#include "adscodes.h"
#include "acedprint.h"
#include "libloaderapi.h"
#include "rxregsvc.h"
#include "fileapi.h"
#include "winresource.h"

namespace {

// Counts the terminator, so the longest text that fits has 4095 characters; intoBuffer turns a
// longer one into an empty text.
constexpr int kMessageBufferSize = 4096;
wchar_t g_kavraxText[kMessageBufferSize];
wchar_t g_ownText[kMessageBufferSize];
// Only ever raised to 1, by CheckFM_Module.
int g_fmModule = 0;

// Copies a text into the buffer when it is not empty and fits; else the buffer stays empty.
const wchar_t* intoBuffer(wchar_t* buffer, const CString& text) {
    buffer[0] = L'\0';
    if (!text.IsEmpty() && text.GetLength() < kMessageBufferSize)
        std::wmemcpy(buffer, text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
    return buffer;
}

CString ownText(UINT number) {
    wchar_t text[kMessageBufferSize] = {};
    // The module is found from the address of a function inside it, so the string table read is
    // this library's and not that of the host program.
    const HMODULE self = win::moduleOfAddress(reinterpret_cast<const void*>(&KavrinGetMessage));
    const int length = LoadStringW(self, number, text, kMessageBufferSize);
    return length > 0 ? CString(text, length) : CString();
}

bool isRoomClass(AcRxClass* cls) {
    // Compares the class descriptors themselves, so a class derived from one of these three does
    // not count.
    return cls != nullptr && (cls == QuorvelSpaceBase::desc() || cls == QuorvelSpace::desc() ||
                              cls == QuorvelSpaceGroup::desc());
}

// The designation classes whose member stores these callbacks serve, after the room classes.
bool isDesignationClass(AcRxClass* cls) {
    return cls != nullptr && (cls == ArchCBasisNOD::desc() || cls == ArchCBodenbelag::desc() ||
                              cls == ArchCRaumbezeichnung::desc() || cls == ArchCHierarchiebezeichnung::desc());
}

// Makes the layer key `key` and its layer when the drawing has no layer for it yet; 1 when the
// layer exists afterwards.
int provideKeyLayer(const wchar_t* key, bool fallBackToName, AcDbDatabase* db) {
    CString layerName;
    // A key that already leads to a layer ends here, which makes repeated calls harmless to
    // existing layer settings.
    if (ZUB_getLayerNameFromKey(key, layerName, db)) return 1;
    AcDbObjectId layerId;
    if (ZUB_createLayerKeyDef(key, db, L"Vennick-Spaces", L"", 7, L"", -3, L"", 1))
        return ZUB_createLayerFromDef(key, layerId, db);
    // With the fallback, a key that could not be defined is used as the plain layer name instead.
    if (!fallBackToName) return 0;
    return ZUB_GetLayerIdFromLayerName(layerId, key, 1, db);
}

}  // namespace

CZubAecSpacesApp::CZubAecSpacesApp() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

CZubAecSpacesApp::~CZubAecSpacesApp() = default;

CZubAecSpacesApp& GetAppFromDbx() {
    // Built on the first call, so code running during static initialisation can use it too.
    static CZubAecSpacesApp app;
    return app;
}

void CZubAecSpacesApp::ExitInstance() {
    delete pRoomObArray;
    // Cleared so that a second call deletes null, which does nothing.
    pRoomObArray = nullptr;
}

void CZubAecSpacesApp::AddEditorReactor() {
    // One reactor per application object: registering a second would deliver each editor event
    // twice.
    if (pEditorReactor != nullptr) return;
    pEditorReactor = new ArchCRaumEditorReact();
    AcEditor* editor = acedEditor;
    if (editor == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return;
    }
    editor->addReactor(pEditorReactor);
}

void CZubAecSpacesApp::DelEditorReactor() {
    if (pEditorReactor == nullptr) return;
    // Taken off the editor before the delete; otherwise the editor would go on notifying a freed
    // object.
    if (AcEditor* editor = acedEditor) editor->removeReactor(pEditorReactor);
    delete pEditorReactor;
    pEditorReactor = nullptr;
}

CString CZubAecSpacesApp::getVorgabeBlockLayer(ZUB_CScale::eScales scale) const {
    CString layer = L"B_129A";
    ZUB_CScale::makeLayerToScaleLayer(layer, scale);
    return layer;
}

// The getters below ask this same manager, so emptying it affects lookups by id, object and name
// alike.
void CZubAecSpacesApp::setToReloadFmExtensionLists() { fmDefManager.removeAll(); }
CFmExtensionList* CZubAecSpacesApp::getFmExtensionList(CWnd* parent) {
    return fmDefManager.GetFmExtensionList(AcDbObjectId::kNull, parent);
}
CFmExtensionList* CZubAecSpacesApp::getFmExtensionList(const AcDbObjectId& id, CWnd* parent) {
    return fmDefManager.GetFmExtensionList(id, parent);
}
CFmExtensionList* CZubAecSpacesApp::getFmExtensionListFromObj(AcDbObject* obj, CWnd* parent) {
    return fmDefManager.GetFmExtensionList(obj, parent);
}
CFmExtensionList* CZubAecSpacesApp::getFmExtensionListFromName(const CString& name, CWnd* parent) {
    return fmDefManager.getListFromName(name, parent);
}

// Null means that the function cannot be called now, and callers then skip the call. A detached
// host or an open options dialog is an ordinary state and stays silent; only a missing export is
// reported. The caller casts the address, so its Proc type must match the exported signature,
// which the compiler cannot check.
void* CZubAecSpacesApp::kavraxFunction(const char* name, bool needsClosedOptions) const {
    if (bKavraxAttached == 0 || hKavrax == nullptr) return nullptr;
    if (needsClosedOptions && bOptionsDialogClosed == 0) return nullptr;
    void* function = reinterpret_cast<void*>(GetProcAddress(hKavrax, name));
    if (function == nullptr) ZubInternalErrorText(0, __FILE__, __LINE__, CString(name));
    return function;
}

void CZubAecSpacesApp::setStatusBarProgressMeter(const CString& text, int minimum, int maximum) {
    using Proc = int (*)(const wchar_t*, int, int);
    if (auto proc = reinterpret_cast<Proc>(kavraxFunction("ZUB_SetStatusBarProgressMeter", true)))
        proc(text.GetString(), minimum, maximum);
}

void CZubAecSpacesApp::setStatusBarProgressMeterPos(int position) {
    using Proc = int (*)(int);
    if (auto proc = reinterpret_cast<Proc>(kavraxFunction("ZUB_SetStatusBarProgressMeterPos", true))) proc(position);
}

void CZubAecSpacesApp::restoreStatusBar() {
    using Proc = void (*)();
    if (auto proc = reinterpret_cast<Proc>(kavraxFunction("ZUB_RestoreStatusBar", true))) proc();
}

int CZubAecSpacesApp::FlaecheNachvoll() {
    // A detached host counts as success with nothing to do, while an attached one without a module
    // handle is a failure.
    if (bKavraxAttached == 0) return 1;
    if (hKavrax == nullptr) return 0;
    using Proc = int (*)();
    // Passes false, so unlike the status bar calls it also runs while the options dialog is open.
    auto proc = reinterpret_cast<Proc>(kavraxFunction("NachvollziehbareAuswertung", false));
    return proc != nullptr ? proc() : 0;
}

// Appends to ids without clearing it. An unknown key adds nothing and still returns 1, so the
// result does not tell whether objects were found.
int CZubAecSpacesApp::getArrayOfAllObjects(const CString& key, AcDbObjectIdArray& ids, AcDbDatabase* pDb) {
    AcDbObjectIdArray found;
    if (key.CompareNoCase(L"ZUB_RAUM") == 0) found = QuorvelSpacePrefs::getIdArrayRoom(pDb);
    else if (key.CompareNoCase(L"ZUB_HIER") == 0) found = QuorvelSpacePrefs::getIdArrayHier(pDb);
    ids.append(found);
    return 1;
}

int CZubAecSpacesApp::getArraySpacesWithProblems(AcDbObjectIdArray& a, AcDbObjectIdArray& b, AcDbObjectIdArray& c) {
    // The three arrays are overwritten even when the answer is 0, which means that all of them are
    // empty.
    a = m_problems[0];
    b = m_problems[1];
    c = m_problems[2];
    return a.isEmpty() && b.isEmpty() && c.isEmpty() ? 0 : 1;
}

// The layer step runs on every call, the standard entries only until the drawing is marked as
// done.
int CZubAecSpacesApp::initStandardDictEntries(AcDbDatabase* pDb) {
    AcDbDatabase* db = pDb != nullptr ? pDb : acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return 0;
    // Raised just around the layer creation and lowered before the first return after it; left at
    // 1, the static flag would mark initialisation as still running.
    QuorvelScaleReact::m_bIsInInit = 1;
    provideKeyLayer(L"Kavrin", false, db);
    // Only this key's result counts towards success; the one before it has no name fallback and
    // its result is dropped.
    const int layers = provideKeyLayer(L"KavrinTag", true, db);
    QuorvelScaleReact::m_bIsInInit = 0;
    if (QuorvelSpacePrefs::getbInitStandardDone(db) != 0) return 1;
    int ok = layers;
    // The scale reactor is added only once the preferences have been set up.
    if (QuorvelSpacePrefs::initStandard(db)) QuorvelSpacePrefs::addScaleReactor(db);
    else ok = 0;
    // A failure does not stop the remaining steps. It only keeps the done mark from being set, so
    // the next call tries them again.
    if (!ArchCBodenbelag::initStandard(db)) ok = 0;
    if (!ArchCRaumbezeichnung::initStandard(db)) ok = 0;
    if (!ArchCHierarchiebezeichnung::initStandard(db)) ok = 0;
    if (ok == 0) return 0;
    QuorvelSpacePrefs::setbInitStandardDone(1, db);
    return 1;
}

// The result tells whether the owner class is served here, not whether a hook ran: a served class
// whose owner fails the cast still gives 1.
int CZubAecSpacesApp::performUpdate(AcRxClass* ownerClass, AcDbObject* owner, int memberType, int index) {
    const auto kind = static_cast<ZUB_CStdMember::eMemberType>(memberType);
    if (isRoomClass(ownerClass)) {
        // The room's own store has a hook of its own; the base's store goes to the base's hook.
        if (ownerClass == QuorvelSpace::desc()) {
            if (auto* room = QuorvelSpace::cast(owner)) room->performUpdate(kind, index);
        } else if (ownerClass == QuorvelSpaceGroup::desc()) {
            if (auto* node = QuorvelSpaceGroup::cast(owner)) node->performUpdate(kind, index);
        } else if (auto* room = QuorvelSpaceBase::cast(owner)) {
            // The qualified name rules out virtual dispatch. For a QuorvelSpace owner with the
            // base's store, index refers to the base's members and must not reach the room's own
            // hook.
            room->QuorvelSpaceBase::performUpdate(kind, index);
        }
        return 1;
    }
    if (isDesignationClass(ownerClass)) {
        if (auto* named = ArchCBasisNOD::cast(owner)) named->performUpdate(kind, index);
        return 1;
    }
    return 0;
}

void CZubAecSpacesApp::assertWriteEnabled(AcRxClass* ownerClass, AcDbObject* owner, int autoUndo,
                                          int recordModified) {
    // Other classes are passed over silently, so the object's write state changes only for the
    // room and designation classes.
    if (owner == nullptr || !(isRoomClass(ownerClass) || isDesignationClass(ownerClass))) return;
    owner->assertWriteEnabled(autoUndo != 0, recordModified != 0);
}

AcDbDwgFiler* CZubAecSpacesApp::undoFiler(AcRxClass* ownerClass, AcDbObject* owner) {
    // Null here means a missing owner or a class not served.
    if (owner == nullptr || !(isRoomClass(ownerClass) || isDesignationClass(ownerClass))) return nullptr;
    return owner->undoFiler();
}

namespace {

// What a room or hierarchy node refers to, by lookup role.
enum class Match { kNone, kFound, kWeak };

// A kFound entry settles a lookup at once; a kWeak one is used only when no object offers kFound.
struct Reference {
    AcDbObjectId id;
    Match match;
};
using Referrer = void (*)(const QuorvelSpaceBase*, std::vector<Reference>&);

void appendAll(const AcDbObjectIdArray& ids, Match match, std::vector<Reference>& out) {
    for (int i = 0; i < ids.length(); ++i) out.push_back({ids[i], match});
}

void stampOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    out.push_back({o->getObjectIdMember(QuorvelSpaceBase::kIdStamp), Match::kFound});
}
void infoGraphicOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    // The object names itself, so looking up a room's own id leads back to that room.
    out.push_back({o->objectId(), Match::kFound});
}
// The first bounding object of a room; the others and its polylines only weakly.
void primitivesOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    if (QuorvelSpace::cast(o) == nullptr) return;
    const AcDbObjectIdArray walls = o->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
    // Walls A, B and C give A as found, B and C as weak. Only kind 22 keeps this difference;
    // referencesOf raises the others to found.
    for (int i = 0; i < walls.length(); ++i) out.push_back({walls[i], i == 0 ? Match::kFound : Match::kWeak});
    appendAll(o->getObjectIdArrayMember(QuorvelSpaceBase::kIdsPolylines), Match::kWeak, out);
}
void partialGeometryOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    appendAll(o->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces), Match::kFound, out);
}
void dataObjectsOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    appendAll(o->getIdArrayData(), Match::kFound, out);
}
void childrenOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    // kIdsChildren holds bounding objects in a room but child nodes and rooms in a node. This cast
    // and the one in primitivesOf keep the two meanings apart.
    if (QuorvelSpaceGroup::cast(o) == nullptr) return;
    appendAll(o->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren), Match::kFound, out);
}

// Chooses which relations a lookup kind follows; kinds 0, 7, 8 and 17, for instance, lead from a
// bounding object or stamp to its room. An unknown kind gets an empty list, so its lookup finds no
// owner.
std::vector<Referrer> referrersOf(int kind) {
    switch (kind) {
        case 0: case 7: case 8: case 17: return {primitivesOf, stampOf};
        case 3: case 4: return {stampOf};
        case 9: case 22: return {infoGraphicOf, primitivesOf, stampOf, partialGeometryOf, dataObjectsOf};
        case 13: return {childrenOf};
        case 20: case 23: return {partialGeometryOf};
        case 21: return {infoGraphicOf};
        default: return {};
    }
}

// The references of the object behind `objectId` in the roles of `lookupKind`. Kind 22 takes an
// info graphic or a later bounding object only weakly, when no object refers better; the other
// kinds take every reference as found. False (reported) when the object cannot be had.
bool referencesOf(const AcDbObjectId& objectId, int lookupKind, const std::vector<Referrer>& referrers,
                  std::vector<Reference>& out) {
    // Callers reuse one vector for many objects; without this, references of the previous object
    // would be credited to the next.
    out.clear();
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, objectId, AcDb::kForRead) != Acad::eOk || obj == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return false;
    }
    const auto* object = QuorvelSpaceBase::cast(obj);
    if (object == nullptr) ZubInternalError(0, __FILE__, __LINE__);
    for (std::size_t r = 0; object != nullptr && r < referrers.size(); ++r) {
        // Marks where this referrer's entries begin, so the adjustment below cannot touch earlier
        // ones. For kind 22 the object's own id at index 0 becomes weak, and primitivesOf then
        // starts at 1 with its own ranking kept.
        const std::size_t from = out.size();
        referrers[r](object, out);
        for (std::size_t i = from; i < out.size(); ++i) {
            if (lookupKind != 22) out[i].match = Match::kFound;
            else if (referrers[r] == infoGraphicOf) out[i].match = Match::kWeak;
        }
    }
    // Reached after a failed cast too, so the object does not stay open.
    obj->close();
    return object != nullptr;
}

}  // namespace

int CZubAecSpacesApp::FindByIdInArray(const AcDbObjectIdArray& ids, const AcDbObjectId& id, AcDbObjectId& owner,
                                      int lookupKind) {
    // The function returns 1 in either case; a null owner is the sign that nothing was found.
    owner = AcDbObjectId::kNull;
    const std::vector<Referrer> referrers = referrersOf(lookupKind);
    AcDbObjectId remembered;
    std::vector<Reference> references;
    // Stops at the first found reference but goes on past weak ones. If W is the second wall of R1
    // and the first of R2, kind 22 remembers R1 and then answers R2; kind 9 answers R1 straight
    // away.
    for (int i = 0; i < ids.length() && owner.isNull(); ++i) {
        if (ids[i].isNull() || !referencesOf(ids[i], lookupKind, referrers, references)) continue;
        for (const Reference& r : references) {
            if (r.id != id) continue;
            if (r.match == Match::kFound) {
                owner = ids[i];
                break;
            }
            // Keeps the first weak match, so array order decides among several.
            if (remembered.isNull()) remembered = ids[i];
        }
    }
    if (owner.isNull()) owner = remembered;
    return 1;
}

// Opens the objects once and answers any number of lookups from two maps, where FindByIdInArray
// opens them again for each search. It is a snapshot: references changed afterwards are not seen.
CZubAecSpacesApp::ReferenceIndex::ReferenceIndex(const AcDbObjectIdArray& ids, int lookupKind) {
    const std::vector<Referrer> referrers = referrersOf(lookupKind);
    std::vector<Reference> references;
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].isNull() || !referencesOf(ids[i], lookupKind, referrers, references)) continue;
        // The first object in the array's order wins, as a lookup through the array finds it.
        for (const Reference& r : references)
            (r.match == Match::kFound ? m_found : m_weak).try_emplace(r.id.stub(), ids[i]);
    }
}

AcDbObjectId CZubAecSpacesApp::ReferenceIndex::ownerOf(const AcDbObjectId& id) const {
    // Found references come before weak ones, even if the weak one stood earlier in the array, as
    // in FindByIdInArray.
    if (auto it = m_found.find(id.stub()); it != m_found.end()) return it->second;
    if (auto it = m_weak.find(id.stub()); it != m_weak.end()) return it->second;
    return AcDbObjectId::kNull;
}

// A result of 1 means that the object could be read; parent may still be null. On failure parent
// keeps the caller's value.
int CZubAecSpacesApp::FindParent(const AcDbObjectId& id, AcDbObjectId& parent) {
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead) != Acad::eOk || obj == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    const auto* object = QuorvelSpaceBase::cast(obj);
    if (object != nullptr) parent = object->getObjectIdMember(QuorvelSpaceBase::kIdParent);
    else ZubInternalError(0, __FILE__, __LINE__);
    obj->close();
    return object != nullptr ? 1 : 0;
}

int CZubAecSpacesApp::hasParent(const AcDbObjectId& id) {
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead) != Acad::eOk || obj == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    const auto* object = QuorvelSpaceBase::cast(obj);
    // Relies on the object's own getbHasParent, not on the parent id that FindParent reads. A 0
    // can also mean that the object could not be read.
    const int result = object != nullptr ? object->getbHasParent() : 0;
    if (object == nullptr) ZubInternalError(0, __FILE__, __LINE__);
    obj->close();
    return result;
}

int CZubAecSpacesApp::hasChildOfDB(const AcDbObjectId& id) {
    AcDbObject* obj = nullptr;
    // Unlike in hasParent, an object that cannot be opened or is no node simply counts as having
    // none, without a report.
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead) != Acad::eOk || obj == nullptr) return 0;
    const auto* node = QuorvelSpaceGroup::cast(obj);
    const int result = node != nullptr && !node->getPtArrayChildOfDB().isEmpty() ? 1 : 0;
    obj->close();
    return result;
}

// Rooms are searched before nodes, and nodes only when canMultipleHier allows it. The result is 1
// even without a hit, so callers must test id.
int CZubAecSpacesApp::getObjectAtPoint(AcDbObjectId& id, AcGePoint3d& point, AcGePoint3d& centre, double& radius,
                                       AcDbDatabase* pDb) {
    id = AcDbObjectId::kNull;
    AcDbObjectId found, parent;
    QuorvelSpaceBase::FindRoomByPosition(L"ZUB_RAUM", point, found, parent, centre, radius, pDb);
    if (!found.isNull()) {
        // A room below a parent is not reported, yet it ends the search: id stays null and no node
        // is looked for.
        if (parent.isNull()) id = found;
        return 1;
    }
    if (GetAppFromDbx().canMultipleHier() == 0) return 1;
    QuorvelSpaceBase::FindRoomByPosition(L"ZUB_HIER", point, found, parent, centre, radius, pDb);
    if (!found.isNull() && parent.isNull()) id = found;
    return 1;
}

int CZubAecSpacesApp::getCurSelectionSet(AcDbObjectIdArray& ids) {
    return acedGetCurrentSelectionSet(ids) == Acad::eOk ? 1 : 0;
}

int CZubAecSpacesApp::getPickfirstSelectionSet(AcDbObjectIdArray& ids) {
    ids.setLogicalLength(0);
    ads_name set = {0, 0};
    // L"I" asks for the implied selection, made before the command started. Without one, ids stays
    // empty and there is no set to free.
    if (acedSSGet(L"I", nullptr, nullptr, nullptr, set) != RTNORM) return 0;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    int result = 1;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name entity = {0, 0};
        AcDbObjectId id;
        if (acedSSName(set, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) {
            // One unreadable entry turns the result to 0 but the rest are still collected, so ids
            // may be filled despite a 0.
            result = 0;
            continue;
        }
        ids.append(id);
    }
    // Selection sets are a limited resource of the host and must be given back.
    acedSSFree(set);
    return result;
}

// Walks extended data for the section named key and resolves its handles. For 1000 key, 1002 {,
// 1005 2A, 1005 0, 1002 } it tries 2A, skips 0 and stops at the closing brace. The result is 1
// when at least one id was appended, not a count.
int LiesHandleLinksAusAltemRaumblock(const resbuf* list, const CString& key, AcDbObjectIdArray& ids) {
    bool inSection = false, started = false;
    int added = 0;
    for (const resbuf* item = list; item != nullptr; item = item->rbnext) {
        // resval is a union, so the string pointer may be read only for these string-valued codes.
        const wchar_t* text = item->restype == 1000 || item->restype == 1002 || item->restype == 1005
                                  ? item->resval.rstring
                                  : nullptr;
        if (item->restype == 1000 && text != nullptr && key == text) {
            inSection = true;
        } else if (item->restype == 1005 && inSection) {
            started = true;
            AcDbObjectId id;
            if (text != nullptr && std::wcscmp(text, L"0") != 0 && getIdFromHandle(id, text)) {
                ids.append(id);
                added = 1;
            }
        } else if (item->restype == 1002 && text != nullptr) {
            // After the first handle either brace ends the section. Before it, only a closing one
            // does, so the opening brace is passed over and an empty section still ends.
            if (started) break;
            if (inSection && std::wcscmp(text, L"}") == 0) break;
        }
    }
    return added;
}

// The pointer leads to a static buffer that the next call from the same source overwrites, so a
// text needed longer must be copied. A missing or overlong text comes back empty, not null.
const wchar_t* KavrinGetMessage(UINT number) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    if (app.bKavraxAttached != 0) return intoBuffer(g_kavraxText, AecRmCString(number, L"Kavrax"));
    return intoBuffer(g_ownText, ownText(number));
}

void CheckFM_Module(const CString& folder) {
    const CString path = folder + L"\\KavrinDb.exe";
    // Nothing resets the flag when the file is absent, so one successful check holds for the rest
    // of the process.
    if (GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES) g_fmModule = 1;
}

int IsFM_Modul() { return g_fmModule; }

// Printed through %s so that a percent sign in the text is not taken for a format; null prints as
// an empty text.
int ZUB_printf(const wchar_t* text) { return acutPrintf(L"%s", text != nullptr ? text : L""); }
// Here the first argument is a real format and must hold one specifier that fits the overload's
// value type.
int ZUB_printf(const wchar_t* format, const wchar_t* text) { return acutPrintf(format, text); }
int ZUB_printf(const wchar_t* format, int value) { return acutPrintf(format, value); }
int ZUB_printf(const wchar_t* format, double value) { return acutPrintf(format, value); }

void ZUB_printModuleLines() {
    const wchar_t* const lines[2][2] = {{L"KavraxDBX", L"Kavrin Software"},
                                        {L"www.kavrin.example", L"info@kavrin.example"}};
    for (const auto& line : lines) {
        CString text;
        // Padding to 34 places on the left puts the colons under each other; a name of nine
        // letters gets 25 blanks.
        text.Format(L"%34s : %s", line[0], line[1]);
        ZUB_printf(L"\n%s", text.GetString());
    }
}

// A nonzero erase deletes the object, 0 brings a deleted one back.
void ZUB_eraseObject(const AcDbObjectId& id, int erase) {
    if (id.isNull()) return;
    AcDbObject* obj = nullptr;
    // Erased objects are opened only for restoring. When erasing, one that is already gone fails
    // to open and the call ends quietly.
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead, erase == 0) != Acad::eOk || obj == nullptr) return;
    // Write access is requested only when the state really changes, so an object already as wanted
    // is not marked as modified.
    if (obj->isErased() != (erase != 0)) {
        if (obj->upgradeOpen() == Acad::eOk) obj->erase(erase != 0);
        else ZubInternalError(0, __FILE__, __LINE__);
    }
    obj->close();
}
