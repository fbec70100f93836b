// The options-sheet loop of the room command: the sheet is shown again and again until it ends
// with OK, Cancel or a code whose action ends the command; the sheet reads the command's mode and
// selections through an adapter over the user-interface object.
#include "AcDbObject.h"
#include "FindRooms.h"
#include "OptionsProperty.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDocGuards.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "winuser.h"

namespace {

// The sheet's view of the user-interface object: the mode, the selected spaces and groups and
// the numbers of new objects of the routes from AEC spaces and from polylines.
class SpacesUiState final : public COptionsUiState {
public:
    explicit SpacesUiState(const CZubSpacesAppUI& ui) : m_ui(ui) {}
    int getMode() const override { return m_ui.m_eWasTun; }
    const AcDbObjectIdArray& getSelectedSpaces() const override { return m_ui.m_aIdsRaeume; }
    const AcDbObjectIdArray& getSelectedGroups() const override { return m_ui.m_aIdsHierarchien; }
    int getNumNewAecSpaces() const override { return m_ui.m_aIdsNeueAecSpaces.length(); }
    int getNumNewGeometries() const override { return static_cast<int>(m_ui.m_aAecGeometry.size()); }

private:
    const CZubSpacesAppUI& m_ui;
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

// The codes with which the pages end the sheet for an action in the drawing; the sheet is shown
// again afterwards, on the page that ended it.
constexpr int kReopeningCodes[] = {1026, 1029, 1034, 1081, 1084, 1085, 1086, 1093, 1113, 1114, 1139, 1169, 1179, 3001};

bool reopens(int code) {
    for (int reopening : kReopeningCodes)
        if (reopening == code) return true;
    return false;
}

void eraseObject(const AcDbObjectId& id) {
    AcDbObject* object = nullptr;
    if (id.isNull() || acdbOpenAcDbObject(object, id, AcDb::kForWrite) != Acad::eOk || object == nullptr) return;
    object->erase();
    object->close();
}

// Erases what the polyline route made for one outline: the partial space and the AEC spaces
// that carry its area.
void eraseGeometry(const ZUB_CAecGeometry& geometry) {
    AcDbObjectIdArray areas;
    geometry.getAllAecDbArea(areas);
    eraseObject(geometry.getIdAec());
    for (int i = 0; i < areas.length(); ++i) eraseObject(areas[i]);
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
        if (code == IDOK) {
            // Checking the FM data of the edited object comes with the FM pages.
            app.iFmValidationState = 0;
            return;
        }
        if (code == IDCANCEL) {
            dropUnusedResults();
            return;
        }
        // The pages' actions in the drawing come with the pages; until then the sheet comes back.
        if (!reopens(static_cast<int>(code))) return;
    }
}

void CZubSpacesAppUI::dropUnusedResults() {
    if (CRoomObArray* found = GetAppFromDbx().pRoomObArray) found->deleteUnusedSpaces();
    if (m_eWasTun != QuorvelSpaceBase::kNurPolylinien) return;
    while (!m_aAecGeometry.empty()) {
        ZUB_CAecGeometry* geometry = m_aAecGeometry.back();
        m_aAecGeometry.pop_back();
        if (geometry == nullptr) continue;
        eraseGeometry(*geometry);
        delete geometry;
    }
}
