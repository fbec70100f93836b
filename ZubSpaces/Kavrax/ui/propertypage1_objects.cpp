/*
 * Carries stamp settings between the page and a space object, reads the defaults for new spaces
 * from the preferences, and looks up, tests, extends and lists area groups through their wrapper.
 * Callers name a stamp variant by a plain int, which reasonOf turns into the enum that the
 * object's accessors take. Block names read from the preferences get ".dwg" appended, and
 * nameBeforeDot cuts that ending off again before a name is written to an object. Nothing is kept
 * here between calls; results go back by value or into the caller's arguments.
 */
#include "propertypage1_objects.h"

#include "AcDbDatabase.h"
#include "CBodenbelag_Common.h"
#include "CRaumbez_Common.h"
#include "CWnd.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZubSpacesApp.h"
#include "messages.h"

namespace zubpage {

// The cast checks no range, so the caller must pass one of the variants 0 to 2.
static QuorvelSpaceBase::eReason reasonOf(int variant) { return static_cast<QuorvelSpaceBase::eReason>(variant); }

int getbTakeBlock(const QuorvelSpaceBase* object, int variant) { return object->getbTakeBlock(reasonOf(variant)); }

CString getcStrBlockName(const QuorvelSpaceBase* object, int variant) {
    return object->getcStrBlockName(reasonOf(variant));
}

double getdTexthoehe(const QuorvelSpaceBase* object, int variant) { return object->getdTexthoehe(reasonOf(variant)); }

double getdBreitenfaktor(const QuorvelSpaceBase* object, int variant) {
    return object->getdBreitenfaktor(reasonOf(variant));
}

void setbTakeBlock(QuorvelSpaceBase* object, int variant, int shown) {
    object->setbTakeBlock(reasonOf(variant), shown, nullptr);
}

void setcStrBlockName(QuorvelSpaceBase* object, int variant, const CString& name) {
    object->setcStrBlockName(reasonOf(variant), name, nullptr);
}

void setdTexthoehe(QuorvelSpaceBase* object, int variant, double height) {
    object->setdTexthoehe(reasonOf(variant), height);
}

void setdBreitenfaktor(QuorvelSpaceBase* object, int variant, double factor) {
    object->setdBreitenfaktor(reasonOf(variant), factor);
}

int getAllRootAreaGroups(AcDbObjectIdArray& roots, AcDbDatabase* db) { return ZUB_CAecAreaGroup::getAllRoots(roots, db); }

AcDbObjectId getParentAreaGroupOf(const AcDbObjectId& id) {
    // A new id is null, so a null input, which skips the lookup, comes back as null.
    AcDbObjectId parent;
    if (!id.isNull()) ZUB_CAecAreaGroup::getParentOf(id, parent);
    return parent;
}

int addChildToAreaGroup(const AcDbObjectId& group, const AcDbObjectId& child) {
    // A group that the wrapper cannot read gives 0, and addChild is then not called.
    ZUB_CAecAreaGroup wrapper(group, 0);
    return wrapper.getbInitIsOk() ? wrapper.addChild(child) : 0;
}

bool isAreaGroup(const AcDbObjectId& id) { return !id.isNull() && ZUB_CAecAreaGroup(id, 0).getbInitIsOk() != 0; }

int fillAreaGroupComboBox(CWnd* combo, AcDbDatabase* db) {
    if (combo == nullptr) return 0;
    ::SendMessageW(combo->GetSafeHwnd(), CB_RESETCONTENT, 0, 0);
    int rootsOnly = 0;  // the gross floor area group and the groups below it
    ZUB_CAecAreaGroup::fillListBox(combo, 1, db, rootsOnly);
    return 1;
}

int selectItemData(CWnd* combo, const AcDbObjectId& id) {
    if (combo == nullptr) return -1;
    const HWND window = combo->GetSafeHwnd();
    const int count = static_cast<int>(::SendMessageW(window, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT data = ::SendMessageW(window, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        // The item data holds the old integer form of an id. A null id matches nothing, so an
        // entry with item data 0 is not selected for it.
        if (!id.isNull() && data == static_cast<LRESULT>(id.asOldId())) {
            ::SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return i;
        }
    }
    ::SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return -1;
}

// The three results are overwritten whatever they held, so a choice already made by the caller
// does not survive this call.
void defaultDesignations(AcDbObjectId& name, AcDbObjectId& covering, AcDbObjectId& areaGroup) {
    using Prefs = QuorvelSpacePrefs;
    covering = Prefs::getObjectIdMember(Prefs::kIdBodenbelag, nullptr);
    if (covering.isNull()) covering = ArchCBodenbelag::getIdSTANDARD(nullptr);
    areaGroup = Prefs::getObjectIdMember(Prefs::kIdAreaGroup, nullptr);
    if (areaGroup.isNull()) areaGroup = Prefs::getObjectIdMember(Prefs::kIdGrossAreaGroup, nullptr);
    if (areaGroup.isNull()) {
        AcDbObjectIdArray roots;
        getAllRootAreaGroups(roots, nullptr);
        if (!roots.isEmpty()) areaGroup = roots[0];
    }
    name = Prefs::getObjectIdMember(Prefs::kIdRaumbezeichnung, nullptr);
    if (name.isNull()) name = ArchCRaumbezeichnung::getIdSTANDARD(nullptr);
}

CString variesText() { return CString(KavrinGetMessage(5004)); }

CString nameBeforeDot(const CString& name) {
    // The cut is at the first dot, not the last: "Raum.1.dwg" gives "Raum".
    const int dot = name.Find(L'.');
    return dot < 0 ? CString() : name.Left(dot);
}

void readBlockSettings(bool spaces, int shown[3], double heights[3], double widths[3], CString names[3]) {
    using Prefs = QuorvelSpacePrefs;
    const AcDbIntArray flags = Prefs::getIntArrayMember(spaces ? Prefs::kRoomStampShown : Prefs::kHierStampShown, nullptr);
    const AcGeDoubleArray h = Prefs::getDoubleArrayMember(spaces ? Prefs::kRoomStampHeight : Prefs::kHierStampHeight, nullptr);
    const AcGeDoubleArray w = Prefs::getDoubleArrayMember(spaces ? Prefs::kRoomStampWidth : Prefs::kHierStampWidth, nullptr);
    // Each list is bounded by its own length. With only two heights stored, heights[2] keeps what
    // the caller had in it, so the caller must pass initialised arrays.
    for (int v = 0; v < 3; ++v) {
        if (v < flags.length()) shown[v] = flags[v];
        if (v < h.length()) heights[v] = h[v];
        if (v < w.length()) widths[v] = w[v];
    }
    CStringArray blocks, companions;
    // The entries of the second list are not used, but it must be readable and hold three entries
    // as well before a name is taken.
    const bool read =
        Prefs::getCStringArrayMember(spaces ? Prefs::kRoomStampBlocks : Prefs::kHierStampBlocks, blocks, nullptr) &&
        Prefs::getCStringArrayMember(spaces ? Prefs::kRoomStampLayers : Prefs::kHierStampLayers, companions, nullptr);
    // Either the three names are replaced together or none is; a stored "Raum1" becomes
    // "Raum1.dwg".
    if (read && blocks.GetSize() >= 3 && companions.GetSize() >= 3)
        for (int v = 0; v < 3; ++v) names[v] = blocks[v] + L".dwg";
}

}  // namespace zubpage
