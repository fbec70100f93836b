// Writing what the Space description page shows, or what room creation chooses, into spaces and
// space groups: number, label block settings per stamp variant, designations, floor covering and
// area group; then the stamp is rebuilt. Varies markers and null ids are not written.
#include <cmath>

#include "AcDbObjectPointer.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubUpdateReasons.h"
#include "archPartialSpace.h"
#include "archPartialSpaceImp.h"
#include "propertypage1.h"
#include "propertypage1_objects.h"
#include "propertypage1_ui.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

// These arrays hold the settings that the next assignment writes, one entry per stamp variant.
// Both the page and loadBlockSettings fill them, so they must be set before each assignment that
// is to use other values.
int g_aiTakeBlock[3] = {0, 0, 0};
double g_adTexthoehe[3] = {0, 0, 0};
double g_adBreitenfaktor[3] = {0, 0, 0};
CString g_acStrBlockName[3];
// Varies bits still open during an assignment. A bit is cleared when its field is assigned, and
// the page copies the rest back to g_iVariesMask.
int g_iVariesMaskOffen = 0;

namespace {

constexpr const wchar_t* kSource = L"propertypage1";
constexpr int kVariesNumber = 1, kVariesDesignation = 2, kVariesCovering = 4, kVariesAreaGroup = 8;
using zub::detail::kTolerance;
// Tool mode of one new space group made of the selected spaces.
constexpr int kModeNewGroup = 11;
using Prefs = QuorvelSpacePrefs;

// The designation text goes to the space's partial-space entity, which hands it to its leaves.
void passNameToPartialSpace(QuorvelSpace* space) {
    // Only the first partial space is addressed. The text is read from the space itself, so the
    // new designation must already be set when this runs.
    const AcDbObjectIdArray partial = space->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    if (partial.isEmpty()) return;
    AcDbObjectPointer<archPartialSpace> entity(partial[0], AcDb::kForWrite);
    if (entity.openStatus() == Acad::eOk) entity->setSpaceName(std::wstring(space->getcStrRaumbezeichnung().GetString()));
}

// The area of the space's partial-space entity joins the area group; its node takes the group
// and, when the node is a leaf, the space's stamp attributes are queued for rewriting.
void assignAreaGroup(QuorvelSpace* space, const AcDbObjectId& areaGroup) {
    const AcDbObjectIdArray partial = space->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    if (partial.isEmpty()) return;
    AcDbObjectId area;
    {
        // The inner scope ends the geometry wrapper before the same entity is opened for write
        // below.
        ZUB_CAecGeometry geometry(partial[0]);
        if (!geometry.getbInitIsOk()) return;
        area = geometry.getIdAecDbArea();
    }
    // Both the area and the group must be usable before the node is changed, so a bad group id
    // leaves the node as it was.
    if (area.isNull() || !zubpage::isAreaGroup(areaGroup)) return;
    {
        // The entity is closed again at the end of this scope, before its area is added to the
        // group.
        AcDbObjectPointer<archPartialSpace> entity(partial[0], AcDb::kForWrite);
        archPartialSpaceImp* node = entity.openStatus() == Acad::eOk ? entity->root() : nullptr;
        if (node != nullptr) {
            node->setAreaGroupPtr(areaGroup);
            if (node->isTerminal()) Prefs::appendIdRoomToUpdate(space->objectId(), zubreason::kAttributes, nullptr);
        }
    }
    zubpage::addChildToAreaGroup(areaGroup, area);
}

}  // namespace

// Prepares an assignment from the room preferences instead of from the page. Entries that the
// preferences do not hold keep their values from the previous use.
void loadBlockSettings(bool spaces) {
    zubpage::readBlockSettings(spaces, g_aiTakeBlock, g_adTexthoehe, g_adBreitenfaktor, g_acStrBlockName);
}

// Writes the number and the three variants' settings into an object open for write, leaving out
// each value that stands for "varies" or "not set". The number counts as varying only on an exact
// match with the marker, a block name also when the case differs.
void writeNumberAndBlockSettings(QuorvelSpaceBase* object, const CString& number) {
    if (object == nullptr) return;
    if (number != zubpage::variesText()) {
        object->setCStringMember(QuorvelSpaceBase::kNummer, number);
        g_iVariesMaskOffen &= ~kVariesNumber;
    }
    for (int v = 0; v < 3; ++v) {
        const CString& name = g_acStrBlockName[v];
        if (!name.IsEmpty() && name.CompareNoCase(zubpage::variesText()) != 0) zubpage::setcStrBlockName(object, v, zubpage::nameBeforeDot(name));
        // A height or width factor of practically 0 means that there is no value to write, so the
        // object keeps its own.
        if (std::fabs(g_adTexthoehe[v]) >= kTolerance) zubpage::setdTexthoehe(object, v, g_adTexthoehe[v]);
        // 2 is the undecided state of the check box; only 0 and 1 are written.
        if (g_aiTakeBlock[v] != 2) zubpage::setbTakeBlock(object, v, g_aiTakeBlock[v]);
        if (std::fabs(g_adBreitenfaktor[v]) >= kTolerance) zubpage::setdBreitenfaktor(object, v, g_adBreitenfaktor[v]);
    }
}

void assignRoomDesignations(const AcDbObjectId& room, const CString& number, const AcDbObjectId& designation,
                            const AcDbObjectId& covering, const AcDbObjectId& areaGroup, const double* point) {
    AcDbObjectPointer<QuorvelSpace> space(room, AcDb::kForRead);
    if (!ZUB_CHECK_AS(kSource, space.openStatus() == Acad::eOk)) return;
    // The space is opened for read and then raised to write. If that is refused, the method
    // returns before a value is changed or a varies bit cleared.
    ZUB_CUpgradeOpenEntity upgrade(space);
    if (!upgrade.isWriteEnabled()) return;
    writeNumberAndBlockSettings(space, number);
    if (!designation.isNull()) {
        // The designation is set before its name is passed on, because passNameToPartialSpace
        // reads the text back from the space.
        space->setObjectIdMember(QuorvelSpaceBase::kIdBezeichnung, designation);
        g_iVariesMaskOffen &= ~kVariesDesignation;
        passNameToPartialSpace(space);
    }
    if (!covering.isNull()) {
        space->setObjectIdMember(QuorvelSpaceBase::kIdBodenbelag, covering);
        g_iVariesMaskOffen &= ~kVariesCovering;
    }
    if (!areaGroup.isNull()) {
        assignAreaGroup(space, areaGroup);
        g_iVariesMaskOffen &= ~kVariesAreaGroup;
    }
    // The stamp is rebuilt last, so that it shows the values written above. The caller's point
    // must have three coordinates; without a point the stamp goes to the position that
    // getSchwerpunkt gives.
    const AcGePoint3d label = point != nullptr ? AcGePoint3d(point[0], point[1], point[2]) : space->getSchwerpunkt();
    space->ErzeugeBodenBlock(label);
}

void assignSpaceDesignations(int index, const CString& number, const AcDbObjectId& designation,
                             const AcDbObjectId& covering, const AcDbObjectId& areaGroup, const double* point) {
    const AcDbObjectIdArray& spaces = zubpage::selectedSpaces();
    if (!ZUB_CHECK_AS(kSource, index >= 0 && index < spaces.length())) return;
    assignRoomDesignations(spaces[index], number, designation, covering, areaGroup, point);
}

void assignGroupDesignations(int index, const CString& number, const AcDbObjectId& designation) {
    AcDbObjectIdArray& groups = zubpage::selectedGroups();
    if (!ZUB_CHECK_AS(kSource, index >= 0 && index < groups.length())) return;
    AcDbObjectPointer<QuorvelSpaceGroup> group(groups[index], AcDb::kForRead);
    if (!ZUB_CHECK_AS(kSource, group.openStatus() == Acad::eOk)) return;
    ZUB_CUpgradeOpenEntity upgrade(group);
    if (!upgrade.isWriteEnabled()) return;
    writeNumberAndBlockSettings(group, number);
    if (!designation.isNull()) {
        group->setObjectIdMember(QuorvelSpaceBase::kIdBezeichnung, designation);
        g_iVariesMaskOffen &= ~kVariesDesignation;
    }
    AcDbObjectIdArray& spaces = zubpage::selectedSpaces();
    // In this mode the group takes the selected spaces and the other selected groups as children.
    // With groups A and B selected and index 0, A receives the spaces and B.
    if (zubpage::toolMode() == kModeNewGroup && !spaces.isEmpty()) {
        // The group never becomes its own child.
        AcDbObjectIdArray others;
        for (int i = 0; i < groups.length(); ++i)
            if (groups[i] != group->objectId()) others.append(groups[i]);
        group->HinzuObjekte(spaces);
        if (!others.isEmpty()) group->HinzuObjekte(others);
        // The shared selection is emptied, so a further call finds no spaces and does not add them
        // a second time.
        spaces.setLogicalLength(0);
    }
    group->ErzeugeBodenBlock(group->getPoint3dMember(QuorvelSpaceBase::kPtParentSymbol));
}

// The page's block settings and varies bits become those of the next assignment.
static void takeOverFromPage(const CMyPropertyPage1& page) {
    for (int v = 0; v < CMyPropertyPage1::kVariants; ++v) {
        g_aiTakeBlock[v] = page.m_aiTakeBlock[v];
        g_adTexthoehe[v] = page.m_adTexthoehe[v];
        g_adBreitenfaktor[v] = page.m_adBreitenfaktor[v];
        g_acStrBlockName[v] = page.m_acStrBlockName[v];
    }
    g_iVariesMaskOffen = g_iVariesMask;
}

// Copies the page's settings to the assignment, writes one space and takes the remaining varies
// bits back. With mask 3 (number and designation vary), a typed number and a null designation, bit
// 1 is cleared and mask 2 remains.
void CMyPropertyPage1::applyToSpace(int index) {
    takeOverFromPage(*this);
    assignSpaceDesignations(index, m_cStrRaumnummer, g_idRaumbezeichnung, g_idBodenbelag, g_idAreaGroup, nullptr);
    g_iVariesMask = g_iVariesMaskOffen;
}

// Works like applyToSpace, but a group has neither floor covering nor area group to write, so
// those two varies bits come back unchanged.
void CMyPropertyPage1::applyToGroup(int index) {
    takeOverFromPage(*this);
    assignGroupDesignations(index, m_cStrRaumnummer, g_idHierarchiebezeichnung);
    g_iVariesMask = g_iVariesMaskOffen;
}
