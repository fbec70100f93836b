/*
 * Answers questions about rooms through a table of replaceable function pointers. reset() points
 * the entries at the local functions, and ZubFmRooms() hands out one shared table, filled on first
 * use, so a replaced entry stays in force for later callers until reset().
 */
#include "ZubFmRoomAccess.h"

#include "QuorvelSpace.h"

namespace {

CString stampText(QuorvelSpaceBase* space, int position) {
    return space != nullptr ? space->getAttribValue(position) : CString();
}
void ownRectangle(QuorvelSpaceBase* space, double& shorter, double& longer) {
    shorter = longer = 0.0;
    if (space != nullptr) space->calcMinimumRectangle(shorter, longer);
}
CString ownDesignation(QuorvelSpaceBase* space) {
    return space != nullptr ? space->getcStrRaumbezeichnung() : CString();
}
int firstSpaceTyped(QuorvelSpaceBase* space) {
    const QuorvelSpace* room = space != nullptr ? QuorvelSpace::cast(space) : nullptr;
    if (room == nullptr) return 0;
    const AcDbObjectIdArray types = room->getArraySpaceStyles();
    // Only the first entry counts: a null id there gives 0 even if later spaces have a type.
    return !types.isEmpty() && !types[0].isNull() ? 1 : 0;
}

}  // namespace

void ZubFmRoomAccess::reset() {
    attribValue = &stampText;
    minimumRectangle = &ownRectangle;
    designation = &ownDesignation;
    firstSpaceHasType = &firstSpaceTyped;
}

ZubFmRoomAccess& ZubFmRooms() {
    static ZubFmRoomAccess access = [] {
        ZubFmRoomAccess a{};
        a.reset();
        return a;
    }();
    return access;
}
