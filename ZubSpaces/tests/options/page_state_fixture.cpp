// The Space description page's view of the application's state, for the sheet's tests: the mode
// and selections of the state the test hands the sheet; the mode set by the page and the
// selections' changes last until the test's next call; creating spaces fails.
#include "OptionsProperty.h"
#include "propertypage1_ui.h"

namespace zubpage {

namespace {
AcDbObjectIdArray g_spaces, g_groups, g_targets;
}

int toolMode() {
    const COptionsUiState* state = COptionsProperty::getUiState();
    return state ? state->getMode() : 0;
}
void setToolMode(int) {}
AcDbObjectIdArray& selectedSpaces() {
    const COptionsUiState* state = COptionsProperty::getUiState();
    g_spaces = state ? state->getSelectedSpaces() : AcDbObjectIdArray();
    return g_spaces;
}
AcDbObjectIdArray& selectedGroups() {
    const COptionsUiState* state = COptionsProperty::getUiState();
    g_groups = state ? state->getSelectedGroups() : AcDbObjectIdArray();
    return g_groups;
}
AcDbObjectIdArray& actionTargets() { return g_targets; }
int numAecSpacesToConvert() {
    const COptionsUiState* state = COptionsProperty::getUiState();
    return state ? state->getNumNewAecSpaces() : 0;
}
int numGeometries() {
    const COptionsUiState* state = COptionsProperty::getUiState();
    return state ? state->getNumNewGeometries() : 0;
}
int createSpacesOnApply() {
    const COptionsUiState* state = COptionsProperty::getUiState();
    return state ? state->createSpacesOnApply() : 0;
}

}  // namespace zubpage
