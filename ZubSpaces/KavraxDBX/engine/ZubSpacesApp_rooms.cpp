// The run-time object's work on the rooms of a drawing: its editor reactor, the standard
// entries of a drawing, the member-store hooks of the room and designation classes, and the
// lookups of owners, parents and objects by point.
#include "ZubSpacesApp.h"

#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AcEditor.h"
#include "AcDbObjectPointer.h"
#include "ArchCRaumEditorReact.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "PDB_Error.h"
#include "QuorvelReactors.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZubLayerKeys.h"
#include "ZubLayerRecords.h"
#include "detail/ZubCheck.h"

namespace {

bool isRoomClass(AcRxClass* cls) {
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
    if (ZUB_getLayerNameFromKey(key, layerName, db)) return 1;
    AcDbObjectId layerId;
    if (ZUB_createLayerKeyDef(key, db, L"Vennick-Spaces", L"", 7, L"", -3, L"", 1))
        return ZUB_createLayerFromDef(key, layerId, db);
    if (!fallBackToName) return 0;
    return ZUB_GetLayerIdFromLayerName(layerId, key, 1, db);
}

}  // namespace

void CZubAecSpacesApp::AddEditorReactor() {
    if (pEditorReactor != nullptr) return;
    pEditorReactor = new ArchCRaumEditorReact();
    AcEditor* editor = acedEditor;
    if (!ZUB_CHECK(editor != nullptr)) return;
    editor->addReactor(pEditorReactor);
}

void CZubAecSpacesApp::DelEditorReactor() {
    if (pEditorReactor == nullptr) return;
    if (AcEditor* editor = acedEditor) editor->removeReactor(pEditorReactor);
    delete pEditorReactor;
    pEditorReactor = nullptr;
}

int CZubAecSpacesApp::getArrayOfAllObjects(const CString& key, AcDbObjectIdArray& ids, AcDbDatabase* pDb) {
    AcDbObjectIdArray found;
    if (key.CompareNoCase(L"ZUB_RAUM") == 0) found = QuorvelSpacePrefs::getIdArrayRoom(pDb);
    else if (key.CompareNoCase(L"ZUB_HIER") == 0) found = QuorvelSpacePrefs::getIdArrayHier(pDb);
    ids.append(found);
    return 1;
}

int CZubAecSpacesApp::initStandardDictEntries(AcDbDatabase* pDb) {
    AcDbDatabase* db = pDb != nullptr ? pDb : acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return 0;
    QuorvelScaleReact::m_bIsInInit = 1;
    provideKeyLayer(L"Kavrin", false, db);
    const int layers = provideKeyLayer(L"KavrinTag", true, db);
    QuorvelScaleReact::m_bIsInInit = 0;
    if (QuorvelSpacePrefs::getbInitStandardDone(db) != 0) return 1;
    int ok = layers;
    if (QuorvelSpacePrefs::initStandard(db)) QuorvelSpacePrefs::addScaleReactor(db);
    else ok = 0;
    if (!ArchCBodenbelag::initStandard(db)) ok = 0;
    if (!ArchCRaumbezeichnung::initStandard(db)) ok = 0;
    if (!ArchCHierarchiebezeichnung::initStandard(db)) ok = 0;
    if (ok == 0) return 0;
    // The user's set-up names the FM folder for every drawing; a drawing whose room settings are
    // new could not keep it before.
    CFmDefManager::takeConfiguredFolder(db);
    QuorvelSpacePrefs::setbInitStandardDone(1, db);
    return 1;
}

int CZubAecSpacesApp::performUpdate(AcRxClass* ownerClass, AcDbObject* owner, int memberType, int index) {
    const auto kind = static_cast<ZUB_CStdMember::eMemberType>(memberType);
    if (isRoomClass(ownerClass)) {
        // The room's own store has a hook of its own; the base's store goes to the base's hook.
        if (ownerClass == QuorvelSpace::desc()) {
            if (auto* room = QuorvelSpace::cast(owner)) room->performUpdate(kind, index);
        } else if (ownerClass == QuorvelSpaceGroup::desc()) {
            if (auto* node = QuorvelSpaceGroup::cast(owner)) node->performUpdate(kind, index);
        } else if (auto* room = QuorvelSpaceBase::cast(owner)) {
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
    if (owner == nullptr || !(isRoomClass(ownerClass) || isDesignationClass(ownerClass))) return;
    owner->assertWriteEnabled(autoUndo != 0, recordModified != 0);
}

AcDbDwgFiler* CZubAecSpacesApp::undoFiler(AcRxClass* ownerClass, AcDbObject* owner) {
    if (owner == nullptr || !(isRoomClass(ownerClass) || isDesignationClass(ownerClass))) return nullptr;
    return owner->undoFiler();
}

namespace {

// What a room or hierarchy node refers to, by lookup role.
enum class Match { kNone, kFound, kWeak };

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
    out.push_back({o->objectId(), Match::kFound});
}
// The first bounding object of a room; the others and its polylines only weakly.
void primitivesOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    if (QuorvelSpace::cast(o) == nullptr) return;
    const AcDbObjectIdArray walls = o->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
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
    if (QuorvelSpaceGroup::cast(o) == nullptr) return;
    appendAll(o->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren), Match::kFound, out);
}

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
    out.clear();
    AcDbObjectPointer<QuorvelSpaceBase> object(objectId, AcDb::kForRead);
    if (!ZUB_CHECK(object.openStatus() == Acad::eOk)) return false;
    for (const Referrer referrer : referrers) {
        const std::size_t from = out.size();
        referrer(object, out);
        for (std::size_t i = from; i < out.size(); ++i) {
            if (lookupKind != 22) out[i].match = Match::kFound;
            else if (referrer == infoGraphicOf) out[i].match = Match::kWeak;
        }
    }
    return true;
}

}  // namespace

int CZubAecSpacesApp::FindByIdInArray(const AcDbObjectIdArray& ids, const AcDbObjectId& id, AcDbObjectId& owner,
                                      int lookupKind) {
    owner = AcDbObjectId::kNull;
    const std::vector<Referrer> referrers = referrersOf(lookupKind);
    AcDbObjectId remembered;
    std::vector<Reference> references;
    for (int i = 0; i < ids.length() && owner.isNull(); ++i) {
        if (ids[i].isNull() || !referencesOf(ids[i], lookupKind, referrers, references)) continue;
        for (const Reference& r : references) {
            if (r.id != id) continue;
            if (r.match == Match::kFound) {
                owner = ids[i];
                break;
            }
            if (remembered.isNull()) remembered = ids[i];
        }
    }
    if (owner.isNull()) owner = remembered;
    return 1;
}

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
    if (auto it = m_found.find(id.stub()); it != m_found.end()) return it->second;
    if (auto it = m_weak.find(id.stub()); it != m_weak.end()) return it->second;
    return AcDbObjectId::kNull;
}

int CZubAecSpacesApp::FindParent(const AcDbObjectId& id, AcDbObjectId& parent) {
    AcDbObjectPointer<QuorvelSpaceBase> object(id, AcDb::kForRead);
    if (!ZUB_CHECK(object.openStatus() == Acad::eOk)) return 0;
    parent = object->getObjectIdMember(QuorvelSpaceBase::kIdParent);
    return 1;
}

int CZubAecSpacesApp::hasParent(const AcDbObjectId& id) {
    AcDbObjectPointer<QuorvelSpaceBase> object(id, AcDb::kForRead);
    if (!ZUB_CHECK(object.openStatus() == Acad::eOk)) return 0;
    return object->getbHasParent();
}

int CZubAecSpacesApp::hasChildOfDB(const AcDbObjectId& id) {
    AcDbObjectPointer<QuorvelSpaceGroup> node(id, AcDb::kForRead);
    return node.openStatus() == Acad::eOk && !node->getPtArrayChildOfDB().isEmpty() ? 1 : 0;
}

int CZubAecSpacesApp::getObjectAtPoint(AcDbObjectId& id, AcGePoint3d& point, AcGePoint3d& centre, double& radius,
                                       AcDbDatabase* pDb) {
    id = AcDbObjectId::kNull;
    AcDbObjectId found, parent;
    QuorvelSpaceBase::FindRoomByPosition(L"ZUB_RAUM", point, found, parent, centre, radius, pDb);
    if (!found.isNull()) {
        if (parent.isNull()) id = found;
        return 1;
    }
    if (GetAppFromDbx().canMultipleHier() == 0) return 1;
    QuorvelSpaceBase::FindRoomByPosition(L"ZUB_HIER", point, found, parent, centre, radius, pDb);
    if (!found.isNull() && parent.isNull()) id = found;
    return 1;
}

