// Circles read from a named or picked CIRCLE entity.
#include "ZUB_CCircle.h"

#include "detail/C3DConstants.h"
#include "detail/C3DEntityRead.h"
#include "detail/C3DMessages.h"

using namespace c3d::detail;

int ZUB_CCircle::ReadCircle(ads_name name) { return ReadCircleMy(name, 1); }

int ZUB_CCircle::ReadCircle() {
    ads_name picked = {0, 0};
    // With byName 0 the user's pick selects the entity, so the zeroed name is only a place to hold
    // it.
    return ReadCircleMy(picked, 0);
}

int ZUB_CCircle::ReadCircleMy(ads_name name, int byName) {
    return ReadEntityGroups(name, byName, MessageText(kMsgSelectCircle), L"CIRCLE", 3, kMsgWrongEntityKind,
                            [this](const resbuf& rb) {
                                // Groups 10 and 40 of a CIRCLE are its centre and radius. Going
                                // through the setters also raises the matching flags, which the
                                // geometry methods test. Other groups change nothing.
                                switch (rb.restype) {
                                case 10: SetPoint(rb.resval.rpoint); return true;
                                case 40: SetRadius(rb.resval.rreal); return true;
                                default: return false;
                                }
                            });
}
