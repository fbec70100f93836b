// Room creation and initialisation from the room preferences, and the check of an object that is
// to bound a room.
#include "QuorvelSpace.h"

#include <cwchar>

#include "AcDb2dPolyline.h"
#include "AcDbCircle.h"
#include "AcDbEllipse.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AecDbZone.h"
#include "CBodenbelag_Common.h"
#include "CRaumbez_Common.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "archPartialSpace.h"
#include "detail/ZubCheck.h"
#include "rxclass.h"

namespace {

using Prefs = QuorvelSpacePrefs;

// Whether the object is of the class of that name or derived from it (for host classes this
// module does not link against).
bool isKindOfClassNamed(const AcDbObject* obj, const wchar_t* name) {
    for (AcRxClass* cls = obj->isA(); cls != nullptr; cls = cls->myParent())
        if (std::wcscmp(cls->name(), name) == 0) return true;
    return false;
}

// Gives the last partial-space node of the space the area group and the room's name.
void assignAreaGroup(const AcDbObjectId& spaceId, const AcDbObjectId& groupId, const CString& roomName) {
    const ZUB_CAecGeometry geometry(spaceId);
    if (geometry.getbInitIsOk() == 0 || geometry.getIdAecDbArea().isNull() || groupId.isNull()) return;
    if (AcDbObjectPointer<AecDbZone>(groupId, AcDb::kForRead).openStatus() != Acad::eOk) return;
    AcDbObjectPointer<archPartialSpace> partial(spaceId, AcDb::kForWrite);
    if (partial.openStatus() != Acad::eOk) return;
    if (archPartialSpaceImp* node = partial->root()) {
        node->setAreaGroupPtr(groupId);
        node->assignSpaceName(roomName.GetString());
    }
}

// A simple 2D polyline made into a closed lightweight polyline in its place (same id); 1 on
// success. `old` is gone afterwards unless the answer is 0.
int replaceBySimplePolyline(AcDb2dPolyline* old) {
    ZUB_CUpgradeOpenEntity upgrade(old);
    // Closed by the holder once it has taken the old polyline's place, deleted when it has not.
    AcDbObjectPointer<AcDbPolyline> replacement;
    replacement.create();
    if (upgrade.isWriteEnabled() == 0) return 0;
    AcDbEntity* source = old;
    if (!ZUB_CHECK(replacement->convertFrom(source, Adesk::kTrue) == Acad::eOk)) return 0;
    replacement->setClosed(Adesk::kTrue);
    return 1;
}

}  // namespace

AcDbObjectId QuorvelSpace::createFromZUB_AecSpace(ZUB_CAecGeometry* geometry) {
    if (geometry == nullptr || geometry->getIdAec().isNull()) return AcDbObjectId::kNull;
    auto* room = new QuorvelSpace();
    // Reported where it failed; a failed append has deleted the room.
    if (room->Initialisierung(L"ZUB_RAUM") == 0) return AcDbObjectId::kNull;
    room->addAecSpace(geometry->getIdAec());
    for (int i = 0; i < geometry->getRingCount(); ++i) {
        if (const ZUB_CAecRing* ring = geometry->getRingAt(i)) room->addBoundingAecWall(ring->getIdPoly());
    }
    room->setdRaumhoehe(Prefs::getDoubleMember(Prefs::kRoomHeight, room->database()));
    const AcDbObjectId id = room->objectId();
    room->close();
    return id;
}

int QuorvelSpace::initFromPreferences(const AcGePoint3d& insertionPoint, int areaGroupFlag) {
    AcDbDatabase* db = nullptr;  // the current drawing
    const AcDbIntArray shown = Prefs::getIntArrayMember(Prefs::kRoomStampShown, db);
    const AcGeDoubleArray heights = Prefs::getDoubleArrayMember(Prefs::kRoomStampHeight, db);
    const AcGeDoubleArray widths = Prefs::getDoubleArrayMember(Prefs::kRoomStampWidth, db);
    CStringArray blocks;
    Prefs::getCStringArrayMember(Prefs::kRoomStampBlocks, blocks, db);

    AcDbObjectId covering = Prefs::getObjectIdMember(Prefs::kIdBodenbelag, db);
    if (covering.isNull()) covering = ArchCBodenbelag::getIdSTANDARD(db);
    const AcDbObjectId areaGroup = Prefs::getObjectIdMember(Prefs::kIdAreaGroup, db);
    AcDbObjectId name = Prefs::getObjectIdMember(Prefs::kIdRaumbezeichnung, db);
    if (name.isNull()) name = ArchCRaumbezeichnung::getIdSTANDARD(db);
    QuorvelSpaceBase::setObjectIdMember(kIdBezeichnung, name);

    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    if (areaGroupFlag != 0 && !spaces.isEmpty()) assignAreaGroup(spaces[0], areaGroup, getcStrRaumbezeichnung());

    QuorvelSpaceBase::setObjectIdMember(kIdBodenbelag, covering);
    CString number;
    number.Format(L"%d", Prefs::RoomNumber(0, db));
    QuorvelSpaceBase::setCStringMember(kNummer, number);
    setdRaumhoehe(Prefs::getDoubleMember(Prefs::kRoomHeight, db));

    // The three stamp variants take the settings' values at their index; what the settings lack
    // keeps the room's own value.
    AcDbIntArray take = getIntArrayMember(kTakeBlock);
    AcGeDoubleArray textHeights = getDoubleArrayMember(kStampHeight);
    AcGeDoubleArray widthFactors = getDoubleArrayMember(kStampWidth);
    CStringArray names;
    getCStringArrayMember(kStampBlocks, names);
    for (int variant = k1_50; variant <= k1_200; ++variant) {
        if (variant < take.length() && variant < shown.length()) take[variant] = shown[variant];
        if (variant < textHeights.length() && variant < heights.length()) textHeights[variant] = heights[variant];
        if (variant < widthFactors.length() && variant < widths.length()) widthFactors[variant] = widths[variant];
        if (variant < names.GetSize() && variant < blocks.GetSize()) names.SetAt(variant, blocks.GetAt(variant));
    }
    setCStringArrayMember(kStampBlocks, names);
    setIntArrayMember(kTakeBlock, take);
    setDoubleArrayMember(kStampHeight, textHeights);
    setDoubleArrayMember(kStampWidth, widthFactors);
    // The walls have not moved since the room was made: the next wall-driven update is skipped.
    m_roomFlag = 1;

    ErzeugeBodenBlock(insertionPoint);
    return 1;
}

int QuorvelSpace::checkPolylineForTypeAndClosed(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    if (entity.openStatus() != Acad::eOk) return 0;
    int result = 0;
    if (auto* old = AcDb2dPolyline::cast(entity)) {
        // Fitted and spline-fitted outlines cannot bound a room.
        if (ZUB_CHECK(old->polyType() == AcDb::k2dSimplePoly) && replaceBySimplePolyline(old) != 0) {
            // The old polyline is gone, its replacement closed: the holder forgets it.
            AcDbEntity* gone = nullptr;
            entity.release(gone);
            return 1;
        }
    } else if (auto* polyline = AcDbPolyline::cast(entity)) {
        if (!polyline->isClosed()) {
            ZUB_CUpgradeOpenEntity upgrade(polyline);
            if (upgrade.isWriteEnabled() != 0) {
                polyline->setClosed(Adesk::kTrue);
                if (upgrade.didUpgrade() != 0) polyline->downgradeOpen();
            }
        }
        result = 1;
    } else if (entity->isKindOf(AcDbCircle::desc()) || entity->isKindOf(AcDbEllipse::desc()) ||
               isKindOfClassNamed(entity, L"AcDbSpline")) {
        result = 1;
    }
    return result;
}
