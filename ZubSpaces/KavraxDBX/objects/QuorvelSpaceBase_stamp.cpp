// The stamp of a room or hierarchy node: per-scale settings, building, rebuilding, hiding and
// moving the stamp, its layer, centre and radius, and the update steps that refresh its graphics.
// Every change of an existing stamp switches the object's block reactor off and on again, so that
// only user edits reach it.
#include "QuorvelSpaceBase.h"

#include <cmath>
#include <cstdlib>

#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbMvBlock.h"
#include "AecDrawingSetup.h"
#include "PDB_Error.h"
#include "QuorvelBlockReactorOff.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZUB_MVBlock.h"
#include "ZubDbHelpers.h"
#include "ZubLayerKeys.h"
#include "ZubSpacesApp.h"
#include "ZubUpdateReasons.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

using namespace zubreason;

namespace {

constexpr int kScaleCount = 3;

// The per-scale arrays are indexed by the scale itself, so only 0, 1 and 2 pass. Callers also
// compare with the array's length, which may be shorter.
bool validScale(int reason) { return reason >= 0 && reason < kScaleCount; }

// Asks for the entity to be drawn anew without changing it (no modification is notified).
void refreshDisplay(AcDbEntity* entity) {
    ZUB_CUpgradeOpenEntity upgrade(entity);
    if (upgrade.isWriteEnabled()) entity->recordGraphicsModified(true);
}

// Marks the entity's graphics modified while it is writable.
void touchGraphics(AcDbEntity* entity) {
    // Unlike refreshDisplay this also counts as a modification: assertWriteEnabled is called
    // without undo recording but with the modified flag, so reactors on the entity are notified.
    // Callers touching the stamp therefore hold a BlockReactorOff.
    ZUB_CUpgradeOpenEntity upgrade(entity);
    if (!upgrade.isWriteEnabled()) return;
    entity->assertWriteEnabled(false, true);
    entity->recordGraphicsModified(true);
}

}  // namespace

// ---- per-scale settings ----------------------------------------------------------------------------

int QuorvelSpaceBase::getbTakeBlock(eReason reason) const {
    const AcDbIntArray take = getIntArrayMember(kTakeBlock);
    return validScale(reason) && reason < take.length() ? take[reason] : 0;
}

// A scale out of range or an unchanged flag returns before anything is written, which spares the
// stamp a rebuild. The flag must be stored before ChangeBlock, because the rebuild reads it again
// through getbTakeBlock.
void QuorvelSpaceBase::setbTakeBlock(eReason reason, int flag, CFmExtensionList*) {
    AcDbIntArray take = getIntArrayMember(kTakeBlock);
    if (!validScale(reason) || reason >= take.length() || take[reason] == flag) return;
    take[reason] = flag;
    setIntArrayMember(kTakeBlock, take);
    ChangeBlock();
}

CString QuorvelSpaceBase::getcStrBlockName(eReason reason) const {
    CStringArray names;
    if (!validScale(reason) || getCStringArrayMember(kStampBlocks, names) == 0 || reason >= names.GetSize()) return CString();
    return names.GetAt(reason);
}

// Answers 0 for a scale without an entry and 1 for a name that differs at most in case; such a
// name is not stored. Otherwise the answer is that of the rebuild.
int QuorvelSpaceBase::setcStrBlockName(eReason reason, const CString& name, CFmExtensionList*) {
    CStringArray names;
    if (!validScale(reason) || getCStringArrayMember(kStampBlocks, names) == 0 || reason >= names.GetSize()) return 0;
    if (names.GetAt(reason).CompareNoCase(name) == 0) return 1;
    names.SetAt(reason, name);
    setCStringArrayMember(kStampBlocks, names);
    return ChangeBlock();
}

int QuorvelSpaceBase::setzeBreitenfaktor(eReason reason, const double& factor) {
    BlockReactorOff off(this);
    ZUB_CMvBLockRef ref(getObjectIdMember(kIdStamp));
    return ref.setWidthFactor(static_cast<int>(reason), factor);
}

CString QuorvelSpaceBase::getLayerOfBlock(const eReason&) const { return L"0"; }

// ---- building, rebuilding, hiding ------------------------------------------------------------------

int QuorvelSpaceBase::ErzeugeBodenBlock(const AcGePoint3d& point) {
    // An object that has a stamp id keeps its stamp, and the call counts as success. To get a new
    // stamp the id has to be cleared first, as ChangeBlock does.
    if (!getObjectIdMember(kIdStamp).isNull()) return 1;
    CStringArray entries;
    // A scale that is not taken still adds an empty entry, so that an entry's position keeps
    // standing for its scale. With only the second scale taken the list is empty, name, empty.
    for (int i = k1_50; i <= k1_200; ++i) {
        const eReason reason = static_cast<eReason>(i);
        entries.Add(getbTakeBlock(reason) != 0 ? getcStrBlockName(reason) : CString());
    }
    ZUB_CMvBLockDef def(CString(), nullptr);
    if (def.create(entries) == 0) return 0;
    ZUB_CMvBLockRef ref(def);
    if (ref.insertAt(point) == 0) return 0;
    ref.addReactors(this);
    // The id is stored only after the definition and the insertion have succeeded, so a failure
    // leaves the object without a stamp id. It has to be stored before setLayerOfBlock, which
    // finds the stamp through it.
    setObjectIdMember(kIdStamp, ref.getIdBlockRef());
    setLayerOfBlock();
    return 1;
}

// Replaces the stamp by erasing it and building another one from the current settings. Without a
// stamp there is nothing to replace, and the settings wait for the next ErzeugeBodenBlock.
int QuorvelSpaceBase::ChangeBlock() {
    const AcDbObjectId stampId = getObjectIdMember(kIdStamp);
    if (stampId.isNull()) return 1;
    AcGePoint3d place;
    bool erased = false;
    {
        BlockReactorOff off(this);
        AcDbObjectPointer<AcDbEntity> stamp(stampId, AcDb::kForRead);
        if (stamp.openStatus() == Acad::eOk) {
            ZUB_CUpgradeOpenEntity upgrade(stamp);
            if (upgrade.isWriteEnabled()) {
                if (auto* ref = AecDbMvBlockRef::cast(stamp)) place = ref->location();
                erased = stamp->erase() == Acad::eOk;
            }
        }
    }
    // The old stamp's place is used only when that stamp was really erased; otherwise the new one
    // goes to the point from getSchwerpunkt.
    if (!erased) place = getSchwerpunkt();
    // Without this ErzeugeBodenBlock would see the old id and return without building.
    setObjectIdMember(kIdStamp, AcDbObjectId::kNull);
    return ErzeugeBodenBlock(place);
}

// A non-zero `bErase` erases the stamp, 0 brings it back. The id stays in kIdStamp in both cases,
// since unerasing has to find the same stamp again.
int QuorvelSpaceBase::LoescheBodenBlock(eReason, int bErase) {
    BlockReactorOff off(this);
    const AcDbObjectId stampId = getObjectIdMember(kIdStamp);
    if (stampId.isNull()) return 1;
    {
        // Closed before the update runs.
        AcDbObjectPointer<AcDbEntity> stamp(stampId, AcDb::kForRead, true);
        if (!ZUB_CHECK(stamp.openStatus() == Acad::eOk)) return 1;
        // Acts only when the wanted state differs from the present one, so a repeated call leaves
        // the stamp alone.
        if ((bErase != 0) != stamp->isErased()) {
            ZUB_CUpgradeOpenEntity upgrade(stamp);
            if (upgrade.isWriteEnabled()) stamp->erase(bErase != 0);
        }
    }
    QuorvelSpacePrefs::appendIdRoomToUpdate(objectId(), kGraphics, drawing());
    return 1;
}

int QuorvelSpaceBase::setLayerOfBlock() {
    CString layer;
    // A key that yields no layer name falls back to layer 0.
    if (!ZUB_getLayerNameFromKey(L"KavrinTag", layer, drawing()) || layer.IsEmpty()) layer = L"0";
    const AcDbObjectId stampId = getObjectIdMember(kIdStamp);
    if (stampId.isNull()) return 1;
    BlockReactorOff off(this);
    AcDbObjectPointer<AcDbEntity> stamp(stampId, AcDb::kForRead);
    if (stamp.openStatus() != Acad::eOk) return 1;
    // layer() hands out a string that the caller has to free, so it is compared first and released
    // right after. A null string counts as a different layer.
    ACHAR* current = stamp->layer();
    const bool other = current == nullptr || layer.CompareNoCase(current) != 0;
    std::free(current);
    if (other) {
        ZUB_CUpgradeOpenEntity upgrade(stamp);
        // The update is queued only after the layer has really changed; setting the same layer
        // again causes no work.
        if (upgrade.isWriteEnabled() && stamp->setLayer(layer.GetString(), true) == Acad::eOk)
            QuorvelSpacePrefs::appendIdRoomToUpdate(objectId(), kArea | kAttributes, drawing());
    }
    return 1;
}

int QuorvelSpaceBase::moveBlockRef(const AcGeVector3d& v) const {
    const AcDbObjectId stampId = getObjectIdMember(kIdStamp);
    if (stampId.isNull()) return 1;
    // A stamp selected together with the room is moved by the user's command already.
    AcDbObjectIdArray selected;
    CZubAecSpacesApp::getCurSelectionSet(selected);
    if (selected.contains(stampId)) return 1;
    // The move is const for its callers, but switching the reactor off needs a mutable object. The
    // object's own members are not changed here.
    auto* self = const_cast<QuorvelSpaceBase*>(this);
    BlockReactorOff off(self);
    AcDbObjectPointer<AcDbEntity> stamp(stampId, AcDb::kForRead);
    if (!ZUB_CHECK(stamp.openStatus() == Acad::eOk)) return 1;
    {
        ZUB_CUpgradeOpenEntity upgrade(stamp);
        if (upgrade.isWriteEnabled() && stamp->transformBy(AcGeMatrix3d::translation(v)) == Acad::eOk) {
            AcDbObjectIdArray queued;
            queued.append(objectId());
            // The parent is queued with the object, since its graphics are to follow the moved
            // stamp. A null parent never enters the list.
            const AcDbObjectId parent = getObjectIdMember(kIdParent);
            if (!parent.isNull()) queued.append(parent);
            QuorvelSpacePrefs::appendIdRoomToUpdate(queued, kGraphics, drawing());
        }
    }
    return 1;
}

// ---- centre and radius -----------------------------------------------------------------------------

int QuorvelSpaceBase::setCenterAndRadius() {
    int unit = 2;
    {
        AecDbDrawingSetup* opened = nullptr;
        AcDbObjectPointer<AecDbDrawingSetup> setup;
        if (aecOpenDrawingSetup(drawing(), opened, AcDb::kForRead) == Acad::eOk && setup.acquire(opened) == Acad::eOk)
            unit = setup->lengthUnit();
    }
    // A drawing setup that cannot be opened leaves `unit` at 2 and so the factor at 1.
    const double factor = unit == 24 ? 100.0 : unit == 25 ? 1000.0 : 1.0;
    AcDbExtents extents;
    const AcDbObjectId stampId = getObjectIdMember(kIdStamp);
    ZUB_CMvBLockRef ref(stampId);
    if (!stampId.isNull() && ref.getGeomExtents(extents, this) != 0) {
        const AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
        // Half the diagonal of the stamp's extents plus a tenth, times the unit factor. Extents of
        // 4 by 3 have the diagonal 5 and give 2.5 * 1.1 = 2.75, or 275 with the factor 100. The
        // centre below is not scaled.
        setdRadius(lo.distanceTo(hi) / 2.0 * 1.1 * factor);
        setCenterBlockRef(lo + (hi - lo) / 2.0);
    } else {
        setCenterBlockRef(getSchwerpunkt());
        setdRadius(0.0);
    }
    return 1;
}

void QuorvelSpaceBase::setdRadius(const double& radius) {
    // A difference below the tolerance is dropped, so measuring an unchanged stamp again does not
    // queue the parent each time.
    if (std::abs(radius - m_stampRadius) < zub::detail::kTolerance) return;
    m_stampRadius = radius;
    const AcDbObjectId parent = getObjectIdMember(kIdParent);
    if (!parent.isNull()) QuorvelSpacePrefs::appendIdRoomToUpdate(parent, kGraphics, drawing());
}

void QuorvelSpaceBase::setCenterBlockRef(const AcGePoint3d& centre) {
    if (centre.isEqualTo(m_stampCentre)) return;
    m_stampCentre = centre;
    AcDbObjectIdArray queued;
    // An object that is not yet in a database has no id and is left out of the queue; its centre
    // is stored all the same.
    if (!objectId().isNull()) queued.append(objectId());
    const AcDbObjectId parent = getObjectIdMember(kIdParent);
    if (!parent.isNull()) queued.append(parent);
    QuorvelSpacePrefs::appendIdRoomToUpdate(queued, kGraphics, drawing());
}

// ---- update steps ----------------------------------------------------------------------------------

int QuorvelSpaceBase::UpdateInfoGrafik() {
    const AcDbObjectId parent = getObjectIdMember(kIdParent);
    if (!parent.isNull()) QuorvelSpacePrefs::appendIdRoomToUpdate(parent, kGraphics, drawing());
    setCenterAndRadius();
    // A hierarchy node renews its position array; a room has its spaces drawn anew, and a space
    // that does not open is skipped.
    if (auto* node = QuorvelSpaceGroup::cast(this)) {
        node->setzePositonArray();
    } else {
        const AcDbObjectIdArray spaces = getObjectIdArrayMember(kIdsSpaces);
        for (int i = 0; i < spaces.length(); ++i) {
            AcDbObjectPointer<AcDbEntity> space(spaces[i], AcDb::kForRead);
            if (space.openStatus() == Acad::eOk) refreshDisplay(space);
        }
    }
    // The object itself must already be open for write here: nothing in this method upgrades it.
    assertWriteEnabled(false, true);
    recordGraphicsModified(true);
    return 1;
}

int QuorvelSpaceBase::UpdateBlockGrafik() {
    {
        // The block ends before the queueing, so the stamp is closed and the reactor switched on
        // again by then. A null stamp id simply fails to open, and the object is queued
        // regardless.
        BlockReactorOff off(this);
        AcDbObjectPointer<AcDbEntity> stamp(getObjectIdMember(kIdStamp), AcDb::kForRead);
        if (stamp.openStatus() == Acad::eOk) touchGraphics(stamp);
    }
    AcDbObjectIdArray queued;
    queued.append(objectId());
    const AcDbObjectId parent = getObjectIdMember(kIdParent);
    if (!parent.isNull()) queued.append(parent);
    QuorvelSpacePrefs::appendIdRoomToUpdate(queued, kGraphics, drawing());
    return 1;
}

void QuorvelSpaceBase::drawBlockrefs() {
    const AcDbObjectId stampId = getObjectIdMember(kIdStamp);
    if (!stampId.isNull()) {
        BlockReactorOff off(this);
        AcDbObjectPointer<AcDbEntity> stamp(stampId, AcDb::kForRead);
        if (stamp.openStatus() == Acad::eOk) touchGraphics(stamp);
    }
    // The object is redrawn even when it has no stamp. Its parent is queued for the draw order
    // only, not for its graphics.
    touchGraphics(this);
    const AcDbObjectId parent = getObjectIdMember(kIdParent);
    if (!parent.isNull()) QuorvelSpacePrefs::appendIdRoomToUpdate(parent, kDrawOrder, drawing());
}
