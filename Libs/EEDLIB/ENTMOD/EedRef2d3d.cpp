// The link of a 2D element with a 3D element, written into both.
#include "EedEntityHelpers.h"
#include "ZubAdsHandle.h"
#include "ZubAdsResbuf.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

// Writes the reference to the handle into the entity's data (mode as write_3d_ref) and the
// entity back.
int writeReference(const ads_name ent, const ACHAR* handle, int mode) {
    zub::detail::ScopedChain data(My_entgetx(ent));
    if (!ZUB_CHECK(data) || !ZUB_CHECK(write_3d_ref(data.get(), handle, mode) == RTNORM)) return RTERROR;
    return My_entmod(data.get()) == RTNORM ? RTNORM : RTERROR;
}

}  // namespace

int ref_2d3d(const ads_name ent2d, const ads_name ent3d) {
    ACHAR handle2d[20] = {}, handle3d[20] = {};
    int result = RTNORM;
    if (get_handle(ent2d, handle2d) != RTNORM || writeReference(ent3d, handle2d, 1) != RTNORM) result = RTERROR;
    if (get_handle(ent3d, handle3d) != RTNORM || writeReference(ent2d, handle3d, 0) != RTNORM) result = RTERROR;
    return result;
}
