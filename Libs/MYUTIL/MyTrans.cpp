#include "MyTrans.h"

#include "PDB_Error.h"
#include "acedtrans.h"

namespace {

// The point from one coordinate system (ADS code: 0 world, 1 user, 2 display) into another.
int transformPoint(ads_point point, int fromSystem, int toSystem) {
    resbuf from{};
    from.restype = RTSHORT;
    from.resval.rint = static_cast<short>(fromSystem);
    resbuf to{};
    to.restype = RTSHORT;
    to.resval.rint = static_cast<short>(toSystem);
    ads_point result;
    const int status = acedTrans(point, &from, &to, 0, result);
    ZubInternalError(status == RTNORM ? 1 : 0, __FILE__, __LINE__);
    if (status != RTNORM) return status;
    for (int i = 0; i < 3; ++i) point[i] = result[i];
    return RTNORM;
}

}  // namespace

int trans_UCS_WCS(ads_point point) { return transformPoint(point, 1, 0); }

int trans_UCS_DCS(ads_point point) { return transformPoint(point, 1, 2); }
