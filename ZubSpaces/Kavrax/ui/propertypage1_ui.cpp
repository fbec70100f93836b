// The page's view of Kavrax's user-interface object.
#include "propertypage1_ui.h"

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
int createSpacesOnApply() { return theSpacesAppUI.createSpacesOnApply(); }

}  // namespace zubpage
