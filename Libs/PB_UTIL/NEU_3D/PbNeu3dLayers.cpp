/*
 * Rewrites the third character of an entity's layer name; both public movers share one helper,
 * which passes the new name to test_layer before the entity is put on that layer.
 */
#include <cwchar>

#include "MyEntityAccess.h"
#include "PbNeu3d.h"
#include "PbObjectChange.h"
#include "ZubTestLayer.h"
#include "acedads.h"
#include "detail/ZubCheck.h"

namespace {

int changeLayerTo(const ads_name entity, ACHAR digit) {
    ACHAR layer[kMyNameBufferSize] = {};
    if (get_Layer(entity, layer) != RTNORM) return RTERROR;
    ACHAR target[kMyNameBufferSize] = {};
    pb_element_layer_name(layer, digit, target, kMyNameBufferSize);
    ZUB_CHECK(test_layer(target, 0) == RTNORM);
    ZUB_CHECK(pb_change_layer_from_obj(entity, target) == RTNORM);
    return RTNORM;
}

}  // namespace

void pb_element_layer_name(const ACHAR* layer, ACHAR digit, ACHAR* out, int size) {
    // wcsncpy writes no terminator when the name fills the size - 1 characters, so the last one is
    // set by hand.
    std::wcsncpy(out, layer, static_cast<std::size_t>(size - 1));
    out[size - 1] = L'\0';
    // The family digit of "MW2A" and its kin stands third; shorter names have none.
    if (std::wcslen(out) >= 4) out[2] = digit;
}

int pb_change_layer_to_2d(const ads_name entity) { return changeLayerTo(entity, L'2'); }

int pb_change_layer_to_3d(const ads_name entity) { return changeLayerTo(entity, L'3'); }
