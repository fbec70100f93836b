// The retail space commands: KAV_RIN_ACA creates spaces with the host's space command and the
// floating create-room dialog, ARCH_MODIFY_SPACE edits one space, ARCH_SPACE_MAKEASSO makes the
// drawing's spaces associative.
#include "MelvorSpaceCmds.h"

#include <memory>

#include "AcApDocManager.h"
#include "AcDbDatabaseReactor.h"
#include "AcDbDictionary.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "ArchFmDataQuery.h"
#include "MelvorCommands.h"
#include "MelvorCreateRoomDlg.h"
#include "MelvorFmDataPath.h"
#include "MelvorRegistryKey.h"
#include "MelvorSpaceItems.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "ZubDocGuards.h"
#include "acedcmd.h"
#include "acedss.h"
#include "afxmsgbox.h"
#include "rxmfcapi.h"

namespace {

using Prefs = QuorvelSpacePrefs;

// The drawing whose property-set definition and lists the last KAV_RIN_ACA found usable.
AcDbDatabase* g_checkedDb = nullptr;

// Forgets the checked drawing when it is deleted, so that a new drawing made at the same address
// is checked again.
class CheckedDrawingWatch : public AcDbDatabaseReactor {
public:
    void goodbye(const AcDbDatabase* dwg) override {
        if (dwg == g_checkedDb) g_checkedDb = nullptr;
    }
};

CheckedDrawingWatch& checkedDrawingWatch() {
    static CheckedDrawingWatch watch;
    return watch;
}

void rememberCheckedDrawing(AcDbDatabase* db) {
    forgetCheckedDrawing(g_checkedDb);
    g_checkedDb = db;
    db->addReactor(&checkedDrawingWatch());
}

bool hasMvBlockDefinitionsDictionary(AcDbDatabase* db) {
    AcDbObjectPointer<AcDbDictionary> named(db->namedObjectsDictionaryId(), AcDb::kForRead);
    return named.openStatus() == Acad::eOk && named->has(kAecMvBlockDefs);
}

// The tag block to use; empty when the user chose none.
CString chooseTagBlock(AcDbDatabase* db) {
    CString name = Prefs::getCStringMember(kTagBlockMember, db);
    if (name.IsEmpty()) {
        name = kDefaultTagBlock;
        Prefs::setCStringMember(kTagBlockMember, name, db);
    }
    AcDbObjectId defId;
    if (!hasMvBlockDefinitionsDictionary(db) || aecFindMvBlockDef(db, name, defId) == Acad::eOk) return name;
    CString message;
    message.Format(L"The MV-Block \"%s\" currently selected for the space tag could not be found! Please select "
                   L"another one!",
                   name.GetString());
    AfxMessageBox(message);
    name.Empty();
    selectTagBlock(db, name, nullptr);
    if (name.IsEmpty()) {
        AfxMessageBox(L"No valid Tag has been set, command is cancelled!");
        return name;
    }
    Prefs::setCStringMember(kTagBlockMember, name, db);
    return name;
}

// Presets the host's space-creation settings of the current profile: only values that exist and
// differ are written.
void presetSpaceAddProfile(const CString& tagName) {
    const CString profilePath = currentProfileKeyPath();
    if (profilePath.IsEmpty()) return;
    CString settingsPath;
    settingsPath.Format(L"%s\\Dialogs\\AecArchX60-SpaceAdd", profilePath.GetString());
    CRegistryKey settings;
    if (!settings.create(HKEY_CURRENT_USER, settingsPath)) return;
    struct Preset {
        const wchar_t* name;
        DWORD value;
    };
    for (const Preset& preset : {Preset{L"Associative", 1}, Preset{L"CreateType", 3}, Preset{L"GeometryType", 0},
                                 Preset{L"AllowOverlapping", 0}}) {
        DWORD stored = 0;
        if (settings.getDword(stored, preset.name) && stored != preset.value) settings.setDword(preset.value, preset.name);
    }
    CString storedTag;
    if (settings.getString(storedTag, L"SpaceTagName") && storedTag != tagName)
        settings.setString(tagName, L"SpaceTagName");
}

// The space picked directly or through its tag; null when the pick is neither.
AcDbObjectId spaceOfPick(AcDbObjectId picked) {
    AcDbObjectPointer<AcDbObject> object(picked, AcDb::kForRead);
    if (object.openStatus() != Acad::eOk) return AcDbObjectId();
    if (object->isKindOf(AecDbSpace::desc())) return picked;
    const auto* reference = AecDbMvBlockRef::cast(object.object());
    if (reference == nullptr) return AcDbObjectId();
    std::unique_ptr<AecDbTagAnchor> anchor(reference->getAnchor());
    if (anchor == nullptr) return AcDbObjectId();
    AcDbObjectPointer<AecDbSpace> space(anchor->referenceId(), AcDb::kForRead);
    return space.openStatus() == Acad::eOk ? space->objectId() : AcDbObjectId();
}

}  // namespace

void forgetCheckedDrawing(AcDbDatabase* db) {
    if (db == nullptr || db != g_checkedDb) return;
    db->removeReactor(&checkedDrawingWatch());
    g_checkedDb = nullptr;
}

AcDbDatabase* checkedDrawing() { return g_checkedDb; }

void createSpacesCommand() {
    AcApDocument* doc = acDocManager->curDocument();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (doc == nullptr || db == nullptr) return;
    if (db != g_checkedDb) {
        // A drawing that has no room settings yet gets them, with the FM folder that its set-up
        // had nowhere to keep; the check reads it from them.
        if (QuorvelSpacePrefs::getObjectId(db).isNull() && CZubAecSpacesApp::initStandardDictEntries(db))
            checkFmDataPath(db);
        if (!checkPsetAndLists(db)) return;
        rememberCheckedDrawing(db);
    }
    const CString tagName = chooseTagBlock(db);
    if (tagName.IsEmpty()) return;
    destroyOpenedCreateRoomDlg();
    presetSpaceAddProfile(tagName);

    CDlgCreateRoom* dialog = openCreateRoomDlg(acedGetAcadFrame());
    if (dialog == nullptr) return;
    startRecordingSpaceItems();
    // The name answers a prompt of the space command: one that would end or split the answer is
    // not sent; the dialog's choice still names the spaces.
    CString command = L"SpaceAdd\n";
    if (isSendableRoomName(dialog->initialRoomName()))
        command.Format(L"SpaceAdd _NA %s\n", dialog->initialRoomName().GetString());
    acDocManager->sendStringToExecute(doc, command, true, false, true);
}

void modifySpaceCommand() {
    resbuf* filter = acutBuildList(-4, L"<or", -4, L"<and", RTDXF0, L"AEC_SPACE", -4, L"and>", -4, L"<and", RTDXF0,
                                   L"AEC_MVBLOCK_REF", -4, L"and>", -4, L"or>", 0);
    ads_name set = {0, 0};
    int result = acedSSGet(L"I", nullptr, nullptr, filter, set);
    if (result != RTNORM) result = acedSSGet(nullptr, nullptr, nullptr, filter, set);
    acutRelRb(filter);
    AcDbObjectId spaceId;
    if (result == RTNORM) {
        Adesk::Int32 length = 0;
        const bool single = acedSSLength(set, &length) == RTNORM && length == 1;
        ads_name entity = {0, 0};
        AcDbObjectId picked;
        const bool obtained = single && acedSSName(set, 0, entity) == RTNORM &&
                              acdbGetObjectId(picked, entity) == Acad::eOk;
        acedSSFree(set);
        if (!single) {
            AfxMessageBox(L"This command can only be used to modify a single space!");
            return;
        }
        if (!obtained) {
            AfxMessageBox(L"Space could not be obtained!");
            return;
        }
        spaceId = spaceOfPick(picked);
    }
    if (spaceId.isNull()) {
        AfxMessageBox(L"No Space selected!");
        return;
    }
    CDlgCreateRoom dialog(acedGetAcadFrame());
    dialog.setModifyMode(true, spaceId);
    dialog.DoModal();
}

void makeSpacesAssociativeCommand() {
    resbuf* filter = acutBuildList(RTDXF0, L"AEC_SPACE", 0);
    ads_name all = {0, 0};
    const int found = acedSSGet(L"_X", nullptr, nullptr, filter, all);
    acutRelRb(filter);
    if (found != RTNORM) return;
    AcDbObjectIdArray ids;
    Adesk::Int32 length = 0;
    acedSSLength(all, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name entity = {0, 0};
        AcDbObjectId id;
        if (acedSSName(all, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.append(id);
    }
    acedSSFree(all);
    ads_name chosen = {0, 0};
    bool any = false;
    AcDbExtents extents;
    for (const AcDbObjectId& id : ids) {
        AcDbObjectPointer<AecDbSpace> space(id, AcDb::kForRead);
        if (space.openStatus() != Acad::eOk || space->isAssociative()) continue;
        ads_name entity = {0, 0};
        if (acdbGetAdsName(entity, id) != Acad::eOk) continue;
        AcDbExtents own;
        if (space->getGeomExtents(own) == Acad::eOk) extents.addExt(own);
        acedSSAdd(entity, any ? chosen : nullptr, chosen);
        any = true;
    }
    // Nothing to make associative: no zoom and no host command.
    if (!any) return;
    makeAssociative(chosen, extents);
    acedSSFree(chosen);
}

void makeAssociative(const ads_name spaces, const AcDbExtents& extents) {
    const AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
    const ads_point centre = {(low.x + high.x) / 2.0, (low.y + high.y) / 2.0, (low.z + high.z) / 2.0};
    acedCommand(RTSTR, L"_ZOOM", RTSTR, L"_C", RT3DPOINT, centre, RTREAL, 1.1 * (high.y - low.y), 0);
    acedCommand(RTSTR, L"_SpaceMakeAssociative", RTPICKS, spaces, RTSTR, L"", 0);
    acedCommand(RTSTR, L"_ZOOM", RTSTR, L"_Prev", 0);
}
