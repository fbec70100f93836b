// The page's view of Kavrax's user-interface object.
#include "propertypage1_ui.h"

#include "OptionsSheet.h"
#include "ZUB_CAecGeometry.h"
#include "ZubSpacesUI.h"

namespace zubpage {

int toolMode() { return theSpacesAppUI.m_eWasTun; }
void setToolMode(int mode) { theSpacesAppUI.m_eWasTun = static_cast<QuorvelSpaceBase::WasIstZuTun>(mode); }
AcDbObjectIdArray& selectedSpaces() { return theSpacesAppUI.m_aIdsRaeume; }
AcDbObjectIdArray& selectedGroups() { return theSpacesAppUI.m_aIdsHierarchien; }
AcDbObjectIdArray& actionTargets() { return theSpacesAppUI.m_aIdsForAction; }
int numAecSpacesToConvert() { return theSpacesAppUI.m_aIdsNeueAecSpaces.length(); }
int numGeometries() { return static_cast<int>(theSpacesAppUI.m_aAecGeometry.size()); }
// Through the application's state that the sheet was handed: the rooms are made by the command
// behind the sheet.
int createSpacesOnApply() {
    const COptionsUiState* state = COptionsSheet::getUiState();
    return state ? state->createSpacesOnApply() : 0;
}

}  // namespace zubpage
