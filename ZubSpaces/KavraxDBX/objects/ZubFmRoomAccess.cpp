#include "ZubFmRoomAccess.h"

#include "QuorvelSpaceBase.h"

namespace {

CString stampText(QuorvelSpaceBase* space, int position) {
    return space != nullptr ? space->getAttribValue(position) : CString();
}
void noRectangle(QuorvelSpaceBase*, double& shorter, double& longer) { shorter = longer = 0.0; }
CString ownDesignation(QuorvelSpaceBase* space) {
    return space != nullptr ? space->getcStrRaumbezeichnung() : CString();
}
int noRoomType(QuorvelSpaceBase*) { return 0; }

}  // namespace

void ZubFmRoomAccess::reset() {
    attribValue = &stampText;
    minimumRectangle = &noRectangle;
    designation = &ownDesignation;
    firstSpaceHasType = &noRoomType;
}

ZubFmRoomAccess& ZubFmRooms() {
    static ZubFmRoomAccess access = [] {
        ZubFmRoomAccess a{};
        a.reset();
        return a;
    }();
    return access;
}
