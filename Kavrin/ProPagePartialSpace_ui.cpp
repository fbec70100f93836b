// The page's view of Kavrax's user-interface object.
#include "ProPagePartialSpace_ui.h"

#include "ZubSpacesUI.h"

namespace zubpartial {

void setSplitTarget(const AcDbObjectId& partialSpace, archPartialSpaceImp* leaf) {
    theSpacesAppUI.m_objIdSpaceToSplit = partialSpace;
    theSpacesAppUI.m_pPartialSpaceToSplit = leaf;
}

archPartialSpaceImp* splitLeaf() { return theSpacesAppUI.m_pPartialSpaceToSplit; }

}  // namespace zubpartial
