// The Space description page's designation lists, area group combo box and group controls. The
// lists and their editing buttons are not built yet: until then the page fills and selects only
// its area group combo box, and the other calls do nothing.
#include "propertypage1.h"

#include "archPartialSpace.h"
#include "propertypage1_objects.h"

namespace {
constexpr int kIdAreaGroupCombo = 1038;
}

void CMyPropertyPage1::fillAreaGroupCombo() { zubpage::fillAreaGroupComboBox(GetDlgItem(kIdAreaGroupCombo), nullptr); }

void CMyPropertyPage1::selectAreaGroupInCombo() { zubpage::selectItemData(GetDlgItem(kIdAreaGroupCombo), g_idAreaGroup); }

void CMyPropertyPage1::showAreaGroupInfo() {}
void CMyPropertyPage1::showGroupControls() {}
void CMyPropertyPage1::fillDesignationLists() {}
void CMyPropertyPage1::selectCurrentDesignations() {}
void CMyPropertyPage1::fillHierarchyList() {}
