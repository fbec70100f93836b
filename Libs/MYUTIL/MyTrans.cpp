#include "MyTrans.h"

#include "PDB_Error.h"
#include "acedtrans.h"

int trans_UCS_WCS(ads_point point) {
    resbuf from{};
    from.restype = RTSHORT;
    from.resval.rint = 1;  // UCS
    resbuf to{};
    to.restype = RTSHORT;
    to.resval.rint = 0;  // WCS
    ads_point result;
    const int status = acedTrans(point, &from, &to, 0, result);
    ZubInternalError(status == RTNORM ? 1 : 0, __FILE__, __LINE__);
    if (status != RTNORM) return status;
    for (int i = 0; i < 3; ++i) point[i] = result[i];
    return RTNORM;
}
