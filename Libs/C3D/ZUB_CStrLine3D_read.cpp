// Straight lines read from a named or picked LINE entity.
#include "ZUB_CStrLine3D.h"

#include "detail/C3DConstants.h"
#include "detail/C3DEntityRead.h"
#include "detail/C3DMessages.h"

using namespace c3d::detail;

int ZUB_CStrLine3D::ReadLine(ads_name name) { return ReadLineMy(name, 1); }

int ZUB_CStrLine3D::ReadLine() {
    // Only a placeholder: the 0 passed as given asks for a pick instead of a named entity.
    ads_name none = {0, 0};
    return ReadLineMy(none, 0);
}

int ZUB_CStrLine3D::ReadLineMy(ads_name name, int given) {
    return ReadEntityGroups(name, given, MessageText(kMsgSelectLine), L"LINE", 3, kMsgWrongEntityKind,
                            [this](const resbuf& rb) {
                                const double eps = ZUB_CPoint3D().GetEps();
                                // In a LINE's entity data, group 10 is the start point and 11 the
                                // end point. Both go in through the single-point setters, so the
                                // host line is not updated here; SetLine or a copy of the line
                                // does that.
                                switch (rb.restype) {
                                case 10: SetPoint1(ZUB_CPoint3D(rb.resval.rpoint, eps)); return true;
                                case 11: SetPoint2(ZUB_CPoint3D(rb.resval.rpoint, eps)); return true;
                                default: return false;
                                }
                            });
}
