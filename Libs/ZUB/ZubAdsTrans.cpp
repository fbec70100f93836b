/*
 * Converts points between coordinate systems by describing each system as a resbuf and passing
 * both to acedTrans. All but trans_point_dcs_ucs go through transform, which reports failures and
 * protects the output.
 */
#include "ZubAdsTrans.h"

#include <cmath>

#include "PDB_Error.h"
#include "acedtrans.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTransSystems.h"

namespace {

using namespace zub::trans;

// Transforms point into out, which is written only on success; the failure is reported.
int transform(const ads_point point, const resbuf& from, const resbuf& to, ads_point out) {
    // The separate result lets out and point be the same array and keeps out unchanged on failure.
    // The 0 passed below marks the input as a point, not a displacement.
    ads_point result;
    const int status = acedTrans(point, &from, &to, 0, result);
    ZUB_CHECK(status == RTNORM);
    if (status != RTNORM) return status;
    for (int i = 0; i < 3; ++i) out[i] = result[i];
    return RTNORM;
}

}  // namespace

int UCSToWCS(const ads_point point, ads_point out) {
    return transform(point, systemCode(kUser), systemCode(kWorld), out);
}

int WCSToUCS(const ads_point point, ads_point out, int /*flag*/) {
    return transform(point, systemCode(kWorld), systemCode(kUser), out);
}

int ECSToUCS(const ads_name entity, ads_point point, int flatten) {
    const int status = transform(point, entitySystem(entity), systemCode(kUser), point);
    if (flatten != 0) point[2] = 0.0;
    return status;
}

int UCSToECS(const ads_name entity, ads_point point) {
    return transform(point, systemCode(kUser), entitySystem(entity), point);
}

int UCSToECS_Norm(const ads_point normal, ads_point point) {
    return transform(point, systemCode(kUser), extrusionSystem(normal), point);
}

int trans_p_wink(const ads_point normal, const ads_point point, ads_point out, ads_real* angle) {
    const resbuf from = systemCode(kUser);
    const resbuf to = extrusionSystem(normal);
    // Filled beforehand so that out holds the given point if the transform fails.
    if (out != point)
        for (int i = 0; i < 3; ++i) out[i] = point[i];
    if (transform(point, from, to, out) != RTNORM || angle == nullptr) return RTNORM;
    const ads_point origin = {0.0, 0.0, 0.0};
    const ads_point unit = {std::cos(*angle), std::sin(*angle), 0.0};
    ads_point o = {0.0, 0.0, 0.0}, u = {unit[0], unit[1], unit[2]};
    // Subtracting the transformed origin removes any shift between the systems. For angle 0, if
    // the origin lands on (5, 5) and the unit point on (5, 4), the result is atan2(-1, 0), or
    // -pi/2. Results lie between -pi and pi, so a larger angle comes back reduced.
    if (transform(origin, from, to, o) == RTNORM && transform(unit, from, to, u) == RTNORM)
        *angle = std::atan2(u[1] - o[1], u[0] - o[0]);
    return RTNORM;
}

int trans_p_wink(ads_point normal, ads_point point, ads_point out, ads_real* angle) {
    // The casts select the const overload; without them this call would recurse into itself.
    return trans_p_wink(static_cast<const ads_real*>(normal), static_cast<const ads_real*>(point), out, angle);
}

int trans_point_dcs_ucs(const ads_point point, ads_point out) {
    const resbuf from = systemCode(kDisplay), to = systemCode(kUser);
    // The host writes straight into out, with no intermediate copy.
    return acedTrans(point, &from, &to, 0, out);
}

int UCSToDCS(const ads_point point, ads_point out) {
    return transform(point, systemCode(kUser), systemCode(kDisplay), out);
}
