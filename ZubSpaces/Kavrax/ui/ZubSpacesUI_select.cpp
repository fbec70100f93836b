// The selections of the spaces application's user-interface object: the rooms, groups and their
// parts, spaces or polylines, and bounding objects the user selects for the command or a dialog.
#include "ZubBindUI.h"
#include "ZubDocGuards.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "acedprint.h"
#include "adscodes.h"
#include "acutmem.h"

namespace zubspaces {

// The filter of the room selection for the command's kind (room or space-group command).
resbuf* roomSelectionFilter(bool groupMode) {
    if (IsPlavex()) {
        if (groupMode)
            return zubspaces::typeFilter({L"AEC_SPACE", L"ARCH_SPACE", L"ARCH_SPACEGROUP", L"ARCH_SPACE_SKETCH",
                                          L"AEC_MVBLOCK_REF", L"INSERT"});
        return zubspaces::typeFilter({L"LWPOLYLINE", L"AEC_WALL", L"AEC_SPACE", L"ARCH_SPACE", L"ARCH_SPACEGROUP",
                                      L"ARCH_SPACE_SKETCH", L"AEC_MVBLOCK_REF", L"INSERT", L"AEC_AREA",
                                      L"ARCH_PARTIAL_SPACE"});
    }
    if (groupMode)
        return zubspaces::typeFilter(
            {L"AEC_SPACE", L"ARCH_SPACE", L"ARCH_SPACEGROUP", L"ARCH_SPACE_SKETCH", L"AEC_MVBLOCK_REF"});
    return zubspaces::typeFilter({L"LWPOLYLINE", L"AEC_WALL", L"AEC_SPACE", L"ARCH_SPACE", L"ARCH_SPACEGROUP",
                                  L"ARCH_SPACE_SKETCH", L"AEC_MVBLOCK_REF", L"AEC_AREA", L"ARCH_PARTIAL_SPACE"});
}

}  // namespace zubspaces

namespace {

// Prints message 5145 and lets the user select with the filter; 1 with the selected ids.
// The filter is released here.
int selectWithFilter(AcDbObjectIdArray& ids, resbuf* filter) {
    ZubNoSwitchingDocs noSwitching;
    acutPrintf(L"%s", zubspaces::kavraxText(5145).GetString());
    // The ids of the set just selected (not of the pick-first set).
    const int status = ZUB_SelectIds(nullptr, nullptr, nullptr, filter, ids);
    acutRelRb(filter);
    return status == RTNORM ? 1 : 0;
}

}  // namespace

int CZubSpacesAppUI::selectSpaces(AcDbObjectIdArray& ids) {
    return selectWithFilter(ids, zubspaces::roomSelectionFilter(m_bGruppenModus != 0));
}

int CZubSpacesAppUI::selectSpacesOrPolylines(AcDbObjectIdArray& ids) {
    return selectWithFilter(ids, zubspaces::typeFilter({L"LWPOLYLINE", L"AEC_SPACE"}));
}

int CZubSpacesAppUI::selectBoundingObjects(AcDbObjectIdArray& ids) {
    return selectWithFilter(
        ids, zubspaces::typeFilter({L"AEC_WALL", L"LWPOLYLINE", L"AEC_MASS_ELEM", L"AECS_MEMBER"}));
}
