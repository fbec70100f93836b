// The frame of Melvor: its library entry and host entry point, the application object with its
// initialisation, per-drawing set-up and unload.
#include "MelvorApp.h"

#include <cwchar>
#include <filesystem>

#include "AcApDocManager.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcEditor.h"
#include "AecDbSpace.h"
#include "AecDbMvBlock.h"
#include "AecDbZone.h"
#include "AecDisplay.h"
#include "AecModuleMain.h"
#include "AecMsgManager.h"
#include "AecPropertySets.h"
#include "ArchFmDataQuery.h"
#include "ArchTagZoneReactors.h"
#include "AreaGroupTextCmd.h"
#include "MelvorAreaTree.h"
#include "MelvorCmd.h"
#include "MelvorConvertSpaces.h"
#include "MelvorCreateRoomDlg.h"
#include "MelvorSpaceCmds.h"
#include "MelvorDisplay.h"
#include "MelvorDisplayConfig.h"
#include "MelvorErrorLog.h"
#include "MelvorGeometry.h"
#include "MelvorReactors.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZubCRegValues.h"
#include "MelvorRackGroups.h"
#include "ZubReg.h"
#include "acedads.h"
#include "acedprint.h"
#include "afxdll.h"
#include "afxmsgbox.h"
#include "archPartialSpace.h"
#include "archPartialSpaceImp.h"
#include "rxdlinker.h"
#include "win/paths.h"

// Ties the module to its host and prepares each drawing. Both exported entry points pass g_app to
// the framework's helpers; initApp then creates the reactors and the message object, and initDwg
// cleans up, migrates and hooks the working drawing. unRegisterServices undoes what initApp set
// up, and m_unloaded keeps exitApp from doing so a second time. The area style migration runs only
// in drawings with rooms and goes from references to referenced objects, so that styles and
// representations are erased last.
ACRX_NO_CONS_DEFINE_MEMBERS(MelvorApp, AecAppArx)

namespace {


AFX_EXTENSION_MODULE g_extensionModule = {};
MelvorApp* g_app = nullptr;
// The host is given these two reactors by raw pointer, while this module creates them in initApp
// and deletes them in unRegisterServices. Null means that there is nothing to remove.
archCmdReactor* g_editorReactor = nullptr;
ArchSpaceDocReactor* g_docReactor = nullptr;

AecClassRegistrar g_appClass(L"MelvorApp", L"AecAppArx", [] { MelvorApp::rxInit(); }, MelvorApp::desc, nullptr, 0, 0);

// Gives every assigned area of the rooms' partial spaces the area style "Standard".
void restyleAssignedAreas(AcDbDatabase* db, AcDbObjectId standardId) {
    for (const AcDbObjectId& roomId : QuorvelSpacePrefs::getIdArrayRoom(db)) {
        // The ids are copied out of the room, which is closed again before its partial space is
        // opened.
        AcDbObjectIdArray partialIds;
        if (AcDbObjectPointer<QuorvelSpace> room(roomId, AcDb::kForRead); room.openStatus() == Acad::eOk)
            partialIds = room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
        // Rooms with no partial space or with several are left as they are.
        if (partialIds.length() != 1) continue;
        AcDbObjectPointer<archPartialSpace> partial(partialIds[0], AcDb::kForRead);
        if (partial.openStatus() != Acad::eOk) continue;
        AcDbVoidPtrArray leaves;
        // A partial space without a root leaves the list empty, and the loop below does nothing.
        if (partial->root() != nullptr) partial->root()->findAllTerminalContainedPsImp(leaves);
        for (void* pointer : leaves) {
            // The list is untyped; the cast relies on findAllTerminalContainedPsImp filling it
            // with archPartialSpaceImp pointers. The partial space stays open while they are used.
            auto* leaf = static_cast<archPartialSpaceImp*>(pointer);
            AcDbObjectId areaId;
            if (!leaf->hasAreaAssignment() || leaf->areaPointer(areaId) != Acad::eOk || areaId.isNull()) continue;
            AcDbObjectPointer<AecDbArea> area(areaId, AcDb::kForWrite);
            if (area.openStatus() == Acad::eOk && area->styleId() != standardId) area->setStyle(standardId);
        }
    }
}

// The plan representations of spaces: the old one (its name contains "Plan 1-200") and the one
// of 1:100.
void findSpacePlanReps(AcDbDatabase* db, AcDbObjectId& oldRep, AcDbObjectId& plan100) {
    // The old representation is matched by part of its name, the 1:100 one by its full name. An id
    // without a match is not touched, so callers pass in null ids and test them afterwards; with
    // several matches the last one stands.
    for (const AcDbObjectId& repId : aecRepsFor(db, AecDbSpace::desc())) {
        AcDbObjectPointer<AecDbDispRep> rep(repId, AcDb::kForRead);
        if (rep.openStatus() != Acad::eOk) continue;
        const std::wstring name = rep->name();
        if (name.find(L"Plan 1-200") != std::wstring::npos) oldRep = repId;
        if (name == L"AecDbDispRepSpacePlan100") plan100 = repId;
    }
}

// Takes the old plan representation out of the display set "Plan 1-200".
void removeOldRepFromPlanSet(AcDbDatabase* db, AcDbObjectId oldRep) {
    AcDbObjectId setId;
    if (aecDisplaySetId(db, L"Plan 1-200", setId) != Acad::eOk) return;
    AcDbObjectPointer<AecDbDispSet> set(setId, AcDb::kForRead);
    // The set is upgraded to write access only when it does contain the representation, so a
    // drawing already migrated is not modified here.
    if (set.openStatus() == Acad::eOk && set->contains(oldRep) && set->upgradeOpen() == Acad::eOk)
        set->removeRep(oldRep);
}

// An object that cannot be opened for write, because it is locked or already erased, is skipped
// silently.
void eraseObject(AcDbObjectId id) {
    AcDbObjectPointer<AcDbObject> object(id, AcDb::kForWrite);
    if (object.openStatus() == Acad::eOk) object->erase();
}

// Moves the rooms' areas from the old area style to "Standard" and retires the old style and
// the old plan representation of spaces.
void migrateAreaStyles(AcDbDatabase* db) {
    AcDbObjectId standardId, oldStyleId;
    aecFindStyle(db, kAecAreaStyles, L"Standard", standardId);
    aecFindStyle(db, kAecAreaStyles, L"Standard (Area Style)", oldStyleId);
    // The preference is written only when it differs, which spares a drawing already set to
    // "Standard" a change.
    if (QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdAreaStyle, db) != standardId)
        QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdAreaStyle, standardId, db);
    AcDbObjectId oldRep, plan100;
    findSpacePlanReps(db, oldRep, plan100);
    // This happens even when the old style is gone: the representation leaves the display set
    // first and is erased only at the end of a full migration.
    if (!oldRep.isNull()) removeOldRepFromPlanSet(db, oldRep);
    // Without the old style there are no areas to move, so a drawing migrated earlier stops here.
    if (oldStyleId.isNull()) return;
    // The areas must have their new style before the old one is erased below; otherwise they would
    // refer to an erased style.
    restyleAssignedAreas(db, standardId);
    if (!plan100.isNull()) {
        AcDbObjectIdArray views;
        views.append(plan100);
        writeStyleDisplayOverrides(standardId, views, {std::wstring(melvorText(87)), std::wstring(melvorText(88))}, false);
    }
    eraseObject(oldStyleId);
    if (!oldRep.isNull()) eraseObject(oldRep);
}

}  // namespace

MelvorApp::MelvorApp(HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule)
    : AecAppArx(getAppName(), instance, extensionModule, L"") {}

MelvorApp::~MelvorApp() = default;

MelvorApp* MelvorApp::getApp() { return g_app; }



bool MelvorApp::autoConvert() { return autoConvertAtStartUp(); }
void MelvorApp::setAutoConvert(bool on) { setAutoConvertAtStartUp(on); }

CDlgCreateRoom* MelvorApp::getCreateRoomDlg() const { return openedCreateRoomDlg(); }
void MelvorApp::setCreateRoomDlg(CDlgCreateRoom* dialog) { setOpenedCreateRoomDlg(dialog); }
void MelvorApp::destroyCreateRoomDlg() { destroyOpenedCreateRoomDlg(); }

AcRx::AppRetCode MelvorApp::initApp() {
    // Without this the host takes the module for one that cannot work with several open drawings.
    acrxDynamicLinker->registerAppMDIAware(appId());
    startMelvorErrorLog(getAppName());
    g_editorReactor = new archCmdReactor();
    acedEditor->addReactor(g_editorReactor);
    g_docReactor = new ArchSpaceDocReactor();
    acDocManager->addReactor(g_docReactor);
    setOpenedCreateRoomDlg(nullptr);
    // Must exist before initDwg runs, which registers it for appended objects only when it is
    // there.
    m_msgObject = std::make_unique<ArchMsgObject>();
    m_unloaded = false;
    return AecAppArx::initApp();
}

// The services may have been unregistered before the host ends the application; the flag then
// prevents a second teardown.
AcRx::AppRetCode MelvorApp::exitApp() {
    if (!m_unloaded) unRegisterServices();
    return AecAppArx::exitApp();
}

// Runs against the working database and returns eOk even without one.
Acad::ErrorStatus MelvorApp::initDwg() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Acad::eOk;
    // Extended data can be stored only under an application name registered in the drawing.
    acdbRegApp(L"ARCH");
    eraseArchProxies(db);
    ZubCRegValues registry(1);
    // The switch is shared by the whole module, so it is reset for each drawing; a drawing without
    // rooms leaves it off.
    setAutoConvertAtStartUp(false);
    if (AecMsgManager* messages = AecMsgManager::forDatabase(db); messages != nullptr && m_msgObject) {
        messages->addObjectAppended(AecDbSpace::desc(), m_msgObject.get());
        messages->addObjectAppended(AecDbMvBlockRef::desc(), m_msgObject.get());
    }
    // Style migration, the conversion setting and the display clean-up are all limited to drawings
    // that already contain rooms.
    const bool hasRooms = !QuorvelSpacePrefs::getIdArrayRoom(db).isEmpty();
    if (hasRooms) {
        migrateAreaStyles(db);
        SetPlavexOtherProduct(L"Holdrak AEC Modules");
        int convert = 0;
        // A stored 1 turns conversion on and another number turns it off. When the section or
        // value cannot be read, 1 is written as the default and conversion is on for this drawing
        // too.
        if (registry.SetSection(L"SpacesACA", L"") && registry.GetPlvxRegVarInt(L"bAutoConvert", convert)) {
            setAutoConvertAtStartUp(convert == 1);
        } else {
            registry.SetPlvxRegVarInt(L"bAutoConvert", 1);
            setAutoConvertAtStartUp(true);
        }
        cleanupDisplayConfigurations(db);
    }
    checkFmDataPath(db);
    // Comes after the migration, so reactors attached here for the first time do not react to the
    // changes made above.
    attachTagAndZoneReactors();
    return Acad::eOk;
}

void MelvorApp::getRegistryInfo(CString& section, int& loadReasons) {
    section = L"Holdrak\\Holdrak AEC Modules\\R15.4";
    loadReasons = 12;  // on command invocation (4) and on load request (8)
}

void MelvorApp::getRequiredModules(std::vector<CString>& modules) {
    for (const wchar_t* name :
         {L"AecBase60", L"AecArchBase60", L"AecUiBase60", L"AecScheduleData60", L"MelvorDBX", L"Kavrax"})
        modules.emplace_back(name);
}

Acad::ErrorStatus MelvorApp::registerServices() {
    // Modules start in the order listed, and the first failure ends the loop and is returned.
    for (const wchar_t* module : {L"AecBase60", L"AecArchBase60", L"AecUiBase60", L"AecScheduleData60"})
        if (const Acad::ErrorStatus es = aecStartModuleServices(module, this); es != Acad::eOk) return es;
    return Acad::eOk;
}

Acad::ErrorStatus MelvorApp::unRegisterServices() {
    // Set before anything is taken down, so that exitApp does not repeat the work.
    m_unloaded = true;
    if (g_editorReactor != nullptr) {
        // The reactor is taken off the editor before it is deleted, because the editor would
        // otherwise keep calling a deleted object. The document reactor below follows the same
        // order.
        acedEditor->removeReactor(g_editorReactor);
        delete g_editorReactor;
        g_editorReactor = nullptr;
    }
    if (g_docReactor != nullptr) {
        acDocManager->removeReactor(g_docReactor);
        delete g_docReactor;
        g_docReactor = nullptr;
    }
    destroyAllAreaTrees();
    destroyCreateRoomDlg();
    removeMtextReactor();
    forgetCheckedDrawing(checkedDrawing());
    m_msgObject.reset();
    if (AecQueryRegistry* queries = AecQueryRegistry::instance())
        queries->removeQueryClass(ArchFmDataQuery::desc());
    Acad::ErrorStatus es = Acad::eOk;
    // Modules stop in the reverse of their starting order, and a failure does not keep the
    // remaining ones from being stopped.
    for (const wchar_t* module : {L"AecScheduleData60", L"AecUiBase60", L"AecArchBase60", L"AecBase60"})
        es = aecStopModuleServices(module, this);
    return es;
}

// The two label commands are what bring the label pages into the display-properties sheet; without
// them those settings have no page.
Acad::ErrorStatus MelvorApp::registerCommandObjects() {
    registerCmdObj(new MelvorCmd());
    registerCmdObj(new AreaGroupTextCmd());
    return registerCmdObj(new AreaGroupPaTextCmd());
}

// The operating system calls this on loading and unloading; the work is left to aecModuleMain,
// which gets the module record and the application pointer.
extern "C" MELVOR_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return aecModuleMain(instance, reason, g_extensionModule, g_app);
}

extern "C" MELVOR_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    return aecModuleEntryPoint(g_app, message, appId);
}
