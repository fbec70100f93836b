// The split-area command: one partial area of a room is divided along lines, arcs and polylines;
// the new partial areas get the name, description and partial-area style of the divided one,
// join the area groups that held it and are tagged when the area annotation asks for it.
#include "AcDbEntity.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "MyTrans.h"
#include "PDB_Error.h"
#include "QuorvelSpacePrefs.h"
#include "WessicMvBlockTag.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesCmd.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedss.h"
#include "archPartialSpace.h"
#include "archPartialSpaceImp.h"

namespace {

CString text(unsigned int number) { return zubspaces::kavraxText(number); }

// The partial area under a point the user picks, with its partial-space object; false when
// nothing was picked or found (5324 tells the user of a point outside every partial area).
bool pickPartialArea(AcDbObjectId& partialId, archPartialSpaceImp*& node) {
    resbuf* filter = zubspaces::typeFilter({L"ARCH_PARTIAL_SPACE"});
    AcDbObjectIdArray candidates;
    const int selected = ZUB_SelectIds(L"X", nullptr, nullptr, filter, candidates);
    acutRelRb(filter);
    if (selected != RTNORM) return false;
    ads_point point = {0, 0, 0};
    if (acedGetPoint(nullptr, text(5323), point) != RTNORM || trans_UCS_WCS(point) != RTNORM) return false;
    const AcGePoint2d where(point[0], point[1]);
    for (int i = 0; i < candidates.length() && node == nullptr; ++i) {
        AcDbObjectPointer<archPartialSpace> partial(candidates[i], AcDb::kForRead);
        if (partial.openStatus() != Acad::eOk) continue;
        if ((node = partial->findPsImpByPoint(where)) != nullptr) partialId = candidates[i];
    }
    if (node == nullptr) PDB_Error(0, L"%s", text(5324).GetString());
    return node != nullptr;
}

// The curves the user selects after 5325 (a pick-first selection is cleared first).
bool selectCurves(AcDbObjectIdArray& curves) {
    resbuf* filter = zubspaces::typeFilter({L"LWPOLYLINE", L"LINE", L"ARC"});
    ads_name pickFirst = {0, 0};
    if (acedSSGet(L"I", nullptr, nullptr, filter, pickFirst) == RTNORM) {
        Adesk::Int32 length = 0;
        const bool any = acedSSLength(pickFirst, &length) == RTNORM && length > 0;
        acedSSFree(pickFirst);
        if (any) {
            ads_name cleared = {0, 0};
            if (acedSSGet(L"-I", nullptr, nullptr, nullptr, cleared) == RTNORM) acedSSFree(cleared);
        }
    }
    acutPrintf(L"%s", text(5325).GetString());
    const int status = ZUB_SelectIds(nullptr, nullptr, nullptr, filter, curves);
    acutRelRb(filter);
    return status == RTNORM;
}

// The area groups that hold the divided space directly, taken before the division.
AcDbObjectIdArray parentGroupsOf(const AcDbObjectId& dividedSpace) {
    AcDbObjectIdArray all, parents;
    if (!dividedSpace.isNull() && ZUB_CAecAreaGroup::getAllGroupsFromDwg(all, nullptr))
        ZUB_CAecAreaGroup::getAllParentsOf(dividedSpace, all, parents);
    return parents;
}

// Makes the new spaces members of every valid one of the groups.
void joinGroups(const AcDbObjectIdArray& groups, const AcDbObjectIdArray& newSpaces) {
    for (int g = 0; g < groups.length(); ++g) {
        ZUB_CAecAreaGroup group(groups[g], 0);
        if (!group.getbInitIsOk()) continue;
        for (int i = 0; i < newSpaces.length(); ++i) group.addChild(newSpaces[i]);
    }
}

}  // namespace

void SplitAreaCommand() {
    AcDbObjectId partialId = theSpacesAppUI.m_objIdSpaceToSplit;
    archPartialSpaceImp* node = theSpacesAppUI.m_pPartialSpaceToSplit;
    if (node == nullptr || partialId.isNull()) {
        partialId = AcDbObjectId::kNull;
        node = nullptr;
        if (!pickPartialArea(partialId, node)) return;
    }
    AcDbObjectPointer<archPartialSpace> partial(partialId, AcDb::kForRead);
    if (partial.openStatus() != Acad::eOk) return;
    AcDbObjectId dividedSpace;
    node->areaPointer(dividedSpace);
    const AcDbObjectIdArray parents = parentGroupsOf(dividedSpace);
    node->highlightBorders();
    AcDbObjectIdArray curves;
    if (!selectCurves(curves)) {
        node->highlightBorders();
        return;
    }
    partial->upgradeOpen();
    CString name, description;
    if (!dividedSpace.isNull()) {
        AcDbObjectPointer<AecDbSpace> divided(dividedSpace, AcDb::kForRead);
        if (divided.openStatus() == Acad::eOk) {
            name = divided->name();
            description = divided->description();
        }
    }
    bool tagAreas = false, totalAreas = false;
    CString propertySet, mvBlock;
    double tagScale = 1.0;
    if (!QuorvelSpacePrefs::getAnnoSettings(totalAreas, tagAreas, propertySet, mvBlock, tagScale)) tagAreas = false;
    AcDbObjectIdArray newSpaces;
    partial->subdivideSpaceAndCreateArea(curves, node, newSpaces);
    joinGroups(parents, newSpaces);
    // Every new space is set up and tagged exactly once, whether no area group, one or several
    // hold the divided one.
    const AcDbObjectId style = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdAreaStyle, nullptr);
    for (int i = 0; i < newSpaces.length(); ++i) {
        AcGePoint3d where;
        {
            AcDbObjectPointer<AecDbSpace> space(newSpaces[i], AcDb::kForWrite);
            if (space.openStatus() != Acad::eOk) continue;
            space->setStyle(style);
            space->setDescription(description.GetString());
            space->setName(name.GetString());
            AecGeProfile outline;
            space->getWorldProfile(outline);
            const AcGePoint2d centroid = outline.centroid();
            where.set(centroid.x, centroid.y, space->location().z);
        }
        AcDbObjectId tag;
        if (tagAreas) addMvBlockTag(mvBlock, propertySet, newSpaces[i], where, tagScale, tag);
    }
    node->highlightBorders();
    partial.close();
    int erase = 0;
    PDB_Alter(&erase, L"%s", text(5326).GetString());
    if (!erase) return;
    for (int i = 0; i < curves.length(); ++i) {
        AcDbEntityPointer curve(curves[i], AcDb::kForWrite);
        if (curve.openStatus() == Acad::eOk) curve->erase();
    }
}
