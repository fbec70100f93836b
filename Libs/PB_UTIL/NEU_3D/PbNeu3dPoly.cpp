// 3D twins of a polyline's first segment: lightweight polylines with a thickness.
#include "MyEntityAccess.h"
#include "MyTrans.h"
#include "PbNeu3d.h"
#include "PbObjectChange.h"
#include "PbPolyline.h"
#include "acedads.h"
#include "detail/ZubCheck.h"

namespace {

// The copy of the first segment at the elevation, thickness `thickness`; on the polyline's layer
// when `ownLayer`. The polyline goes to its 2D layer with thickness 0, the copy to its 3D layer.
int makeTwin(const ads_name polyline, double elevation, double thickness, bool ownLayer) {
    struct_poly* segments = nullptr;
    int count = 0;
    if (pb_get_data_polyline(polyline, &segments, &count) != RTNORM) return RTERROR;
    ads_point points[2];
    for (int k = 0; k < 3; ++k) {
        points[0][k] = segments->start[k];
        points[1][k] = segments->end[k];
    }
    const double bulges[2] = {segments->bulge, 0.0};
    pb_free_struct_poly(&segments);
    trans_WCS_UCS(points[0]);
    trans_WCS_UCS(points[1]);
    if (pb_make_poli(points, bulges, 1, elevation, 0) != RTNORM) return RTERROR;
    ads_name twin;
    if (!ZUB_CHECK(acdbEntLast(twin) == RTNORM)) return RTERROR;
    bool done = true;
    if (ownLayer) {
        ACHAR layer[kMyNameBufferSize] = {};
        done = get_Layer(polyline, layer) == RTNORM && pb_change_layer_from_obj(twin, layer) == RTNORM;
    }
    done = pb_change_ohight_from_obj(twin, thickness) == RTNORM && done;
    done = pb_change_layer_to_3d(twin) == RTNORM && done;
    done = pb_change_layer_to_2d(polyline) == RTNORM && done;
    done = pb_change_ohight_from_obj(polyline, 0.0) == RTNORM && done;
    return done ? RTNORM : RTERROR;
}

}  // namespace

int pb_make_3d_of_poly(const ads_name polyline, double height) {
    double elevation = 0.0;
    if (pb_get_zKor_polyline(polyline, &elevation) != RTNORM) return RTERROR;
    return makeTwin(polyline, elevation, height, true);
}

int pb_make_3d_of_poly_base(const ads_name polyline, const ads_point base, double topZ) {
    return makeTwin(polyline, base[2], topZ - base[2], false);
}
