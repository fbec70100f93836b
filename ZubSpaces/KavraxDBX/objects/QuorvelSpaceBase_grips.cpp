// The editing hooks of rooms and hierarchy nodes: extents, object snap, grips, stretch,
// transformation, transformed copy and explode. The object's own editing geometry is its stamp
// centre C; a hierarchy node with a parent in the external room-book database also offers that
// parent's symbol S. The spaces and the stamp reference are edited as entities of their own.
#include "QuorvelSpaceBase.h"

#include "AcDbObjectPointer.h"
#include "AecDbMvBlock.h"
#include "ArchDbDispRepMvRef.h"
#include "PDB_Error.h"
#include "QuorvelSpaceGroup.h"
#include "ZUB_MVBlock.h"
#include "ZubDocGuards.h"
#include "detail/ZubCheck.h"

namespace {

// The hierarchy node with an external parent, else null.
const QuorvelSpaceGroup* nodeWithExternalParent(const QuorvelSpaceBase* object) {
    const QuorvelSpaceGroup* node = QuorvelSpaceGroup::cast(object);
    return node != nullptr && node->getbHasParentInDB() != 0 ? node : nullptr;
}

// S: the node's stored place for the current scale index, else point member 0.
AcGePoint3d symbolOf(const QuorvelSpaceGroup* node) {
    AcGePoint3d at;
    if (node->getPositionOfMdbParentSymb(ZUB_CMvBLockDef::getIndexCurScaleKavrin(), at) != 0) return at;
    return node->getPoint3dMemberDB();
}

}  // namespace

Acad::ErrorStatus QuorvelSpaceBase::subGetGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    extents.addPoint(m_stampCentre);
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceBase::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr, const AcGePoint3d&,
                                                      const AcGePoint3d&, const AcGeMatrix3d&,
                                                      AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    assertReadEnabled();
    if (osnapMode != AcDb::kOsModeEnd) return Acad::eOk;
    snapPoints.append(m_stampCentre);
    if (const QuorvelSpaceGroup* node = nodeWithExternalParent(this)) snapPoints.append(symbolOf(node));
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceBase::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    assertReadEnabled();
    gripPoints.append(m_stampCentre);
    if (const QuorvelSpaceGroup* node = nodeWithExternalParent(this)) gripPoints.append(symbolOf(node));
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceBase::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    ZubNoSwitchingDocs noSwitching;
    const int first = indices[0];
    const AcGeMatrix3d move = AcGeMatrix3d::translation(offset);
    if (first == 0) transformBy(move);
    if (first != 0 && first != 1) return Acad::eOk;
    if (const QuorvelSpaceGroup* found = nodeWithExternalParent(this)) {
        auto* node = const_cast<QuorvelSpaceGroup*>(found);
        const AcGePoint3d symbol = symbolOf(node).transformBy(move);
        setPoint3dMemberDB(symbol);
        ZUB_CHECK(node->setPositionOfMdbParentSymb(ZUB_CMvBLockDef::getIndexCurScaleKavrin(), symbol) != 0);
    }
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceBase::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    assertReadEnabled();
    stretchPoints.append(m_stampCentre);
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceBase::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    ZubNoSwitchingDocs noSwitching;
    if (!indices.isEmpty() && indices[0] == 0) transformBy(AcGeMatrix3d::translation(offset));
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceBase::subTransformBy(const AcGeMatrix3d& xform) {
    // The graphics reactor hears the change and moves the stamp by the centre's displacement.
    schalteGrafikReactor(1);
    assertWriteEnabled();
    setCenterBlockRef(AcGePoint3d(m_stampCentre).transformBy(xform));
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceBase::subGetTransformedCopy(const AcGeMatrix3d&, AcDbEntity*& pEnt) const {
    pEnt = nullptr;
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus QuorvelSpaceBase::subExplode(AcDbVoidPtrArray&) const {
    // No entities: the stamp keeps the size it shows at the current scale, as a plain reference.
    const AcDbObjectId stampId = getObjectIdMember(kIdStamp);
    if (stampId.isNull()) return Acad::eOk;
    const int index = ZUB_CMvBLockDef::getIndexCurScaleKavrin();
    // Without an active stamp representation the stamp has no shown size: it stays as it is.
    if (index < 0 || index > 2) return Acad::eOk;
    const AcDbObjectPointer<AecDbMvBlockRef> ref(stampId, AcDb::kForRead);
    if (ref.openStatus() != Acad::eOk) return Acad::eOk;
    AcGeVector3d offset(0.0, 0.0, 0.0);
    if (!ArchDbDispRepMvRef::getStampOffsetFromXdata(ref, index, offset)) offset.set(0.0, 0.0, 0.0);
    static constexpr double kScales[3] = {50.0, 100.0, 200.0};
    const double height = getdTexthoehe(static_cast<eReason>(index)) *
                          ArchDbDispRepMvRef::getFactorFromCurrentUnits(drawing());
    const double f = kScales[index] * height;
    const AcGeVector3d t = ref->blockTransform().translation();
    const AcGeMatrix3d x = AcGeMatrix3d::translation(t - t * f + offset) * AcGeMatrix3d::scaling(f);
    if (f > 0.0 && ref->upgradeOpen() == Acad::eOk) ZUB_CHECK(ref->transformBy(x) == Acad::eOk);
    return Acad::eOk;
}
