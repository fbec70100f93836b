// Arcs read from a named or picked ARC entity.
#include "ZUB_CArc.h"

#include "detail/C3DConstants.h"
#include "detail/C3DEntityRead.h"
#include "detail/C3DMessages.h"

using namespace c3d::detail;

int ZUB_CArc::ReadArc(ads_name name) { return ReadArcMy(name, 1); }

int ZUB_CArc::ReadArc() {
    // Only a buffer for the pick: with `byName` 0 the reader fills it from the user's selection
    // before using it.
    ads_name picked = {0, 0};
    return ReadArcMy(picked, 0);
}

int ZUB_CArc::ReadArcMy(ads_name name, int byName) {
    // Five hits make an arc: the type name plus centre, radius, start and end angle. A circle
    // supplies only centre and radius, so it stops at 2 and gets the wrong-kind message.
    return ReadEntityGroups(name, byName, MessageText(kMsgSelectArc), L"ARC", 5, kMsgWrongEntityKind,
                            [this](const resbuf& rb) {
                                switch (rb.restype) {
                                case 10: SetPoint(rb.resval.rpoint); return true;
                                case 40: SetRadius(rb.resval.rreal); return true;
                                case 50: SetStartAngle(rb.resval.rreal); return true;
                                case 51: SetEndAngle(rb.resval.rreal); return true;
                                default: return false;
                                }
                            });
}
