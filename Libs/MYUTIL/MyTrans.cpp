/*
 * Each exported transform picks a source and a target system and hands both to one local helper,
 * which asks the host for the converted point and writes it back into the caller's array. World,
 * user and display systems go in as codes, the other two kinds as an entity name or an extrusion
 * vector. The host's status comes back unchanged; trans_UCS_WCS also passes its outcome to
 * ZubInternalError.
 */
#include "MyTrans.h"

#include "PDB_Error.h"
#include "acedtrans.h"
#include "adscodes.h"
#include "detail/ZubTransSystems.h"

namespace {

using namespace zub::trans;

// The host's transform of the point as a position, written over the point when it succeeds.
int transform(ads_point point, const resbuf& from, const resbuf& to) {
    // The separate result keeps the caller's coordinates whole until acedTrans has returned
    // RTNORM.
    ads_point result;
    const int status = acedTrans(point, &from, &to, 0, result);
    if (status != RTNORM) return status;
    for (int i = 0; i < 3; ++i) point[i] = result[i];
    return RTNORM;
}

}  // namespace

int trans_UCS_WCS(ads_point point) {
    const int status = transform(point, systemCode(kUser), systemCode(kWorld));
    ZubInternalError(status == RTNORM ? 1 : 0, __FILE__, __LINE__);
    return status;
}

int trans_WCS_UCS(ads_point point) { return transform(point, systemCode(kWorld), systemCode(kUser)); }

int trans_point_back(ads_point point) { return trans_WCS_UCS(point); }

int trans_UCS_DCS(ads_point point) { return transform(point, systemCode(kUser), systemCode(kDisplay)); }

int trans_DCS_UCS(ads_point point) { return transform(point, systemCode(kDisplay), systemCode(kUser)); }

int trans_ECS_UCS(const ads_name entity, ads_point point) {
    return transform(point, entitySystem(entity), systemCode(kUser));
}

int trans_UCS_ECS(const ads_name entity, ads_point point) {
    return transform(point, systemCode(kUser), entitySystem(entity));
}

int trans_ECS_WCS(const ads_name entity, ads_point point) {
    return transform(point, entitySystem(entity), systemCode(kWorld));
}

int trans_WCS_ECS(const ads_name entity, ads_point point) {
    return transform(point, systemCode(kWorld), entitySystem(entity));
}

int trans_UCS_extrusion(const ads_point extrusion, ads_point point) {
    return transform(point, systemCode(kUser), extrusionSystem(extrusion));
}
