// The options-sheet loop of the room command: the sheet is shown again and again; each code a
// page ends it with is carried out here, and most of them show the sheet again. OK, Cancel, the
// database actions and any code the loop does not know end it.
#include "AcDbObject.h"
#include "AcDbObjectPointer.h"
#include "CFmExtensionList.h"
#include "FindRooms.h"
#include "MakeExlProtEntry.h"
#include "OptionsProperty.h"
#include "PDB_Error.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDocGuards.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesCmd.h"
#include "ZubSpacesRoomFinder.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "ZubUpdateMark.h"
#include "archPartialSpace.h"
#include "winuser.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ZubSpacesUI";

// The sheet's view of the user-interface object: the mode, the selected spaces and groups and
// the numbers of new objects of the routes from AEC spaces and from polylines.
class SpacesUiState final : public COptionsUiState {
public:
    explicit SpacesUiState(CZubSpacesAppUI& ui) : m_ui(ui) {}
    int getMode() const override { return m_ui.m_eWasTun; }
    const AcDbObjectIdArray& getSelectedSpaces() const override { return m_ui.m_aIdsRaeume; }
    const AcDbObjectIdArray& getSelectedGroups() const override { return m_ui.m_aIdsHierarchien; }
    int getNumNewAecSpaces() const override { return m_ui.m_aIdsNeueAecSpaces.length(); }
    int getNumNewGeometries() const override { return static_cast<int>(m_ui.m_aAecGeometry.size()); }
    int createSpacesOnApply() const override { return m_ui.createSpacesOnApply(); }

private:
    CZubSpacesAppUI& m_ui;
};

// Hands the state to the sheets built in the scope and takes it back at its end, so that no
// sheet reads an object that is gone.
class UiStateScope {
public:
    explicit UiStateScope(const COptionsUiState& state) : m_previous(COptionsProperty::getUiState()) {
        COptionsProperty::setUiState(&state);
    }
    ~UiStateScope() { COptionsProperty::setUiState(m_previous); }
    UiStateScope(const UiStateScope&) = delete;
    UiStateScope& operator=(const UiStateScope&) = delete;

private:
    const COptionsUiState* m_previous;
};

// The FM check state of the run-time object.
constexpr int kFmNone = 0;
constexpr int kFmShowAgain = 1;
constexpr int kFmLeaveAnyway = 2;
// The validation level whose invalid values keep the sheet open.
constexpr int kFmMandatory = 3;

void eraseObject(const AcDbObjectId& id) {
    if (id.isNull()) return;
    AcDbObjectPointer<AcDbObject> object(id, AcDb::kForWrite);
    if (object.openStatus() == Acad::eOk) object->erase();
}

// Erases what the polyline route made for one outline: the partial space and the AEC spaces
// that carry its area.
void eraseGeometry(const ZUB_CAecGeometry& geometry) {
    AcDbObjectIdArray areas;
    geometry.getAllAecDbArea(areas);
    eraseObject(geometry.getIdAec());
    for (int i = 0; i < areas.length(); ++i) eraseObject(areas[i]);
}

// The finder keeps the partial space of a boundary as its space where it made one: such a
// boundary's partial space and the AEC spaces carrying its areas are erased here, the plain
// spaces of the others by the finder's own clean-up.
void dropUnusedFinderSpaces(CRoomObArray& found) {
    for (int i = 0; i < found.GetSize(); ++i) {
        const RoomBoundary* boundary = found.boundaryAt(i);
        if (boundary == nullptr || !boundary->m_bSpaceCreated || boundary->m_bSpaceUsed) continue;
        AcDbObjectIdArray areas;
        {
            // Closed before it is opened again to be erased.
            AcDbObjectPointer<archPartialSpace> partial(boundary->m_idSpace, AcDb::kForRead);
            if (partial.openStatus() != Acad::eOk) continue;
            partial->getAllAecDbArea(areas);
        }
        eraseObject(boundary->m_idSpace);
        for (int k = 0; k < areas.length(); ++k) eraseObject(areas[k]);
    }
    found.deleteUnusedSpaces();
}

}  // namespace

void CZubSpacesAppUI::OnProperties(CWnd* parent) {
    zubspaces::KavraxResources resources;
    ZubNoSwitchingDocs noSwitching;
    const SpacesUiState state(*this);
    const UiStateScope stateScope(state);
    CZubAecSpacesApp& app = GetAppFromDbx();
    COptionsProperty sheet(parent);
    app.bOptionsDialogClosed = 0;
    app.bCheckStandardOnOptions = 1;
    for (;;) {
        app.bOptionsDialogClosed = 0;
        const INT_PTR code = sheet.DoModal();
        app.bOptionsDialogClosed = 1;
        app.bCheckStandardOnOptions = 0;
        if (!carryOutSheetCode(static_cast<int>(code), parent)) return;
    }
}

int CZubSpacesAppUI::carryOutSheetCode(int code, CWnd* parent) {
    switch (code) {
    case IDOK: return fmDataIncomplete(parent);
    case IDCANCEL: dropUnusedResults(); return 0;
    case kCodeCreate:
        if (m_eWasTun == QuorvelSpaceBase::kNeueRaeume) findRoomsForSheet();
        else placeNewSpaceGroup();
        return 1;
    case kCodeExcel:
    case kCodeInsertTable: {
        // The room book of the edited rooms and groups, as a workbook or as a table in the
        // drawing; with none edited the user selects them.
        const int kind = code == kCodeExcel ? 0 : 1;
        ExcelAuswertungAuswahl(m_aIdsRaeume, m_aIdsHierarchien, kind);
        return 1;
    }
    case kCodeShow: AusleuchtenDesArrays(); return 1;
    case kCodeAssign: NeueObjekteZuordnen(); return 1;
    case kCodeRemoveChildren:
    case kCodeAddChildren: {
        const int add = code == kCodeAddChildren ? 1 : 0;
        SelectChildrenForGroup(add);
        zubspaces::runUpdateEngine(nullptr);
        return 1;
    }
    case kCodeSelectToShow: pickObjectsToShow(); return 1;
    case kCodeUpdateDatabase:
        // The database is brought up to date from the drawing's room views.
        CreateDwfFile();
        carryOutDatabaseCode(code);
        return 0;
    case kCodeNewParent:
    case kCodeItemData:
    case kCodeOpenDatabase:
    case kCodeUpdateDrawing:
    case kCodeRemoveParent: carryOutDatabaseCode(code); return 0;
    case kCodeAddBounding: addBoundingObjects(); return 1;
    case kCodeRemoveBounding: removeBoundingObjects(); return 1;
    case kCodeSplitArea: {
        ZubLockDocument lock(nullptr);
        if (m_pPartialSpaceToSplit != nullptr && !m_objIdSpaceToSplit.isNull()) SplitAreaCommand();
        return 1;
    }
    case kCodeGrossArea: assignGrossFloorArea(); return 1;
    default: return 0;
    }
}

int CZubSpacesAppUI::createSpacesOnApply() {
    const int mode = m_eWasTun;
    const bool fromBoundaries = mode == QuorvelSpaceBase::kAusListe || mode == QuorvelSpaceBase::kMehrereGefunden;
    const bool fromSpaces = mode == QuorvelSpaceBase::kAecSpaces || mode == QuorvelSpaceBase::kNurPolylinien;
    if (!fromBoundaries && !fromSpaces) return 0;
    const zubspaces::UpdateMark mark;
    if (!(fromBoundaries ? ErzeugeRaeume(false) : ErzeugeRaeumeAusAecSpaces())) {
        m_eWasTun = QuorvelSpaceBase::kFehler;
        return -1;
    }
    const int made = m_aIdsRaeume.length();
    if (fromSpaces) m_eWasTun = made < 2 ? QuorvelSpaceBase::kEinRaum : QuorvelSpaceBase::kMehrereRaeume;
    else if (made == 1) m_eWasTun = QuorvelSpaceBase::kEinRaum;
    else if (made > 1) m_eWasTun = QuorvelSpaceBase::kMehrereRaeume;
    return 1;
}

// The room finder behind the create button in mode 1: a fresh run, then mode 9 for one space
// made, 10 for several.
void CZubSpacesAppUI::findRoomsForSheet() {
    CZubAecSpacesApp& app = GetAppFromDbx();
    delete app.pRoomObArray;
    app.pRoomObArray = nullptr;
    createRoomsByPoint(false);
    if (app.pRoomObArray == nullptr) return;
    const int made = app.pRoomObArray->getRoomCount();
    if (made == 1) m_eWasTun = QuorvelSpaceBase::kAusListe;
    else if (made > 1) m_eWasTun = QuorvelSpaceBase::kMehrereGefunden;
}

int CZubSpacesAppUI::fmDataIncomplete(CWnd*) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    if (app.iFmValidationState == kFmLeaveAnyway) {
        app.iFmValidationState = kFmNone;
        return 0;
    }
    AcDbObjectId checked;
    if (m_eWasTun == QuorvelSpaceBase::kEinRaum || m_eWasTun == QuorvelSpaceBase::kMehrereRaeume) {
        if (m_aIdsRaeume.length() > 0) checked = m_aIdsRaeume[0];
    } else if (m_eWasTun == QuorvelSpaceBase::kEineGruppe) {
        if (m_aIdsHierarchien.length() > 0) checked = m_aIdsHierarchien[0];
    }
    bool showAgain = false;
    if (!checked.isNull() && IsFM_Modul()) {
        CFmExtensionList* list = nullptr;
        {
            AcDbObjectPointer<AcDbObject> object(checked, AcDb::kForRead);
            auto* base = ZUB_CHECK_AS(kSource, object.openStatus() == Acad::eOk) ? QuorvelSpaceBase::cast(object)
                                                                                  : nullptr;
            if (base != nullptr) list = base->setToFmExtList();
        }
        showAgain = list != nullptr && list->hasElementValidation(kFmMandatory) != 0;
    }
    if (!showAgain || app.iFmValidationState == kFmLeaveAnyway) {
        app.iFmValidationState = kFmNone;
        return 0;
    }
    app.iFmValidationState = kFmShowAgain;
    return 1;
}

void CZubSpacesAppUI::dropUnusedResults() {
    if (CRoomObArray* found = GetAppFromDbx().pRoomObArray) dropUnusedFinderSpaces(*found);
    if (m_eWasTun != QuorvelSpaceBase::kNurPolylinien) return;
    while (!m_aAecGeometry.empty()) {
        ZUB_CAecGeometry* geometry = m_aAecGeometry.back();
        m_aAecGeometry.pop_back();
        if (geometry == nullptr) continue;
        eraseGeometry(*geometry);
        delete geometry;
    }
}
