/*
 * Builds the drawing objects the room-book tests work on and reads their names back. The functions
 * pass object ids, not open objects: each closes what it opened or created before it returns, so
 * the next one can open the same object for writing. Rooms and hierarchies are made separately and
 * then joined by adopt.
 */
#include "roombook_drawing.h"

#include "AcDbLine.h"
#include "AecDbSpace.h"
#include "AecGe.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDbHelpers.h"

namespace roombook {

AcDbObjectId roomOver(AcDbDatabase* db, double x0, double y0, double x1, double y1, const wchar_t* number) {
    AcDbObjectId space;
    if (aecAddSpace(db, AecGeProfile(AecGeRing::rectangle({x0, y0}, {x1, y1})), L"S", 2.5, false, space) != Acad::eOk)
        return AcDbObjectId::kNull;
    ZUB_CAecGeometry geometry(space);
    const AcDbObjectId id = QuorvelSpace::createFromZUB_AecSpace(&geometry);
    QuorvelSpace* room = nullptr;
    if (acdbOpenObject(room, id, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
    // The qualified call runs the base class's setter, whatever QuorvelSpace declares itself.
    room->QuorvelSpaceBase::setCStringMember(QuorvelSpaceBase::kNummer, number);
    room->close();
    return id;
}

AcDbObjectId hierarchy(const wchar_t* number) {
    auto* node = new QuorvelSpaceGroup();
    // A node that fails to initialise is deleted here; after success it is closed instead and
    // lives on under its id.
    if (node->Initialisierung(L"ZUB_HIER") != 1) {
        delete node;
        return AcDbObjectId::kNull;
    }
    node->setCStringMember(QuorvelSpaceBase::kNummer, number);
    const AcDbObjectId id = node->objectId();
    node->close();
    return id;
}

bool adopt(const AcDbObjectId& parent, const AcDbObjectId& child) {
    QuorvelSpaceGroup* node = nullptr;
    if (acdbOpenObject(node, parent, AcDb::kForWrite) != Acad::eOk) return false;
    // The tie is kept on both sides: the child is given its parent, and the parent's list of
    // children is read, extended and written back.
    const bool adopted = node->setzeAlsParent(child) == 1;
    AcDbObjectIdArray children = node->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
    children.append(child);
    node->setObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren, children);
    node->close();
    return adopted;
}

std::wstring roomBookName(const AcDbObjectId& id) {
    QuorvelSpaceBase* object = nullptr;
    // Stays empty when the id cannot be opened, so a failure reads as an empty name.
    CString text;
    if (acdbOpenObject(object, id, AcDb::kForRead) == Acad::eOk) {
        object->getNameRaumbuch(text, 0);
        object->close();
    }
    return std::wstring(text);
}

AcDbObjectId line(AcDbDatabase* db) {
    AcDbObjectId id;
    auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    // Until the line is in model space it belongs to this function, which must delete it on
    // failure.
    if (!InDenModelSpace(id, entity, db)) {
        delete entity;
        return AcDbObjectId::kNull;
    }
    entity->close();
    return id;
}

}  // namespace roombook
