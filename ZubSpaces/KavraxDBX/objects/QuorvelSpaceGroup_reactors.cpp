// The node's polyline reactor: made again (the old one taken off its polylines first), put on
// and taken off the boundary and deduction polylines, and deleted with the node.
#include "QuorvelSpaceGroup.h"

#include "AcDbObjectPointer.h"
#include "QuorvelReactors.h"
#include "ZubDbHelpers.h"

QuorvelSpaceGroup::~QuorvelSpaceGroup() {
    delete m_polyReactor;
    m_polyReactor = nullptr;
}

int QuorvelSpaceGroup::addOrRemovePolyReactor(const AcDbObjectId& id, int add) {
    if (m_polyReactor == nullptr || id.isNull()) return 1;
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead, true);
    if (entity.openStatus() != Acad::eOk) return 1;
    if (add != 0) ZubAddReactor(entity, m_polyReactor);
    else ZubRemoveReactor(entity, m_polyReactor);
    return 1;
}

int QuorvelSpaceGroup::createAndAddReactors() {
    const int result = QuorvelSpaceBase::createAndAddReactors();
    if (result != 0) schalteBlockReactor(1);
    const AcDbObjectIdArray polylines = getObjectIdArrayMember(kIdsSpaces);
    // A reactor of an earlier call comes off the polylines before it goes.
    for (int i = 0; i < polylines.length(); ++i) addOrRemovePolyReactor(polylines[i], 0);
    delete m_polyReactor;
    m_polyReactor = new QuorvelPolyReact(objectId());
    for (int i = 0; i < polylines.length(); ++i) addOrRemovePolyReactor(polylines[i], 1);
    return result;
}
