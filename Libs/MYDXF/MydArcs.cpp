// Arc wall lines: one-segment 2D polylines with their twins of a thickness.
#include <memory>

#include "AcDbObjectId.h"
#include "EedEntityHelpers.h"
#include "MydWalls.h"
#include "PbNeu3d.h"
#include "ZUB_CPoly2D.h"
#include "ZUB_CPoly2dVertex.h"
#include "ZubDxfCreate.h"
#include "ZubTestLayer.h"
#include "acedads.h"
#include "detail/ZubCheck.h"

namespace {

bool addVertex(ZUB_CPoly2D& poly, const ads_point point, double bulge) {
    auto vertex = std::make_unique<ZUB_CPoly2dVertex>();
    // The height is dropped here; Make_Poly_Arc sets it for the whole polyline as the elevation.
    vertex->SetPoint(AcGePoint3d(point[0], point[1], 0.0));
    vertex->SetBulge(bulge);
    // The polyline is handed the vertex, so the unique_ptr must give it up.
    return poly.AddVertex(*vertex.release()) != 0;
}

}  // namespace

int Make_Poly_Arc(const ads_point start, const ads_point end, double bulge, const ads_point, const ACHAR* layer,
                  double thickness, ads_name made) {
    ZUB_CPoly2D poly;
    // The bulge sits on the start vertex and bends the segment that leaves it; the end vertex
    // starts no segment and gets 0.
    if (!ZUB_CHECK(addVertex(poly, start, bulge) && addVertex(poly, end, 0.0))) return RTERROR;
    poly.SetLayer(layer);
    poly.SetThickness(thickness);
    // Only the height of the start point counts; that of the end point is not read.
    poly.SetElevation(start[2]);
    AcDbObjectId id;
    if (!ZUB_CHECK(poly.CreatePoly2d(id))) return RTERROR;
    // During block creation the call succeeds without filling in made, so a caller must not use
    // the name then.
    if (ZUB_IsBlockCreationActive()) return RTNORM;
    ads_name name = {0, 0};
    if (!ZUB_CHECK(acdbGetAdsName(name, id) == Acad::eOk)) return RTERROR;
    made[0] = name[0];
    made[1] = name[1];
    return RTNORM;
}

int cr_round_wl(const ads_point start, const ads_point end, double bulge, const ads_point further, const ACHAR* layer,
                double height, ads_name made, int with3d) {
    const int status = Make_Poly_Arc(start, end, bulge, further, layer, 0.0, made);
    if (!with3d) return status;
    if (status != RTNORM) return RTERROR;
    ACHAR layer3d[kZubLayerNameLimit] = {};
    pb_element_layer_name(layer, L'3', layer3d, kZubLayerNameLimit);
    ZUB_CHECK(test_layer(layer3d, 0) == RTNORM);
    ads_name twin;
    // If the twin fails, the first arc stays in the drawing although the result is RTERROR.
    if (Make_Poly_Arc(start, end, bulge, further, layer3d, height, twin) != RTNORM) return RTERROR;
    // A failed link leaves both arcs standing; it is reported only.
    if (!ZUB_IsBlockCreationActive()) ZUB_CHECK(ref_2d3d(made, twin) == RTNORM);
    return RTNORM;
}
