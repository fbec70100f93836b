// The run-time object's work on the rooms of a drawing: its editor reactor, the standard
// entries of a drawing, the member-store hooks of the room and designation classes, whether a
// node has children in the external database and the object at a point. The lookups that need
// the room base only are in objects/ZubSpacesApp_lookup.cpp.
#include "ZubSpacesApp.h"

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

