// New polylines from arrays of points and bulges: an open lightweight polyline through the 2D
// polyline record, and a closed POLYLINE made entity by entity.
#include <memory>

#include "AcGePoint3d.h"
#include "PbChain.h"
#include "PbPolyline.h"
#include "PbTransforms.h"
#include "ZUB_CPoly2D.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using pb::Chain;

// Drops a polyline the host holds begun: a list that is no part of it ends it unfinished.
void dropPendingPolyline() {
    Chain other;
    // The result of this make() does not matter; the call serves only to end the pending sequence.
    other.text(0, L"LINE");
    other.make();
}

int makeClosed(const ads_point* points, const double* bulges, int last, double elevation, const double* thickness,
               int color) {
    if (!ZUB_CHECK(points != nullptr && bulges != nullptr && last >= 0)) return RTERROR;
    ads_point normal;
    pb_ucs_normal(normal);
    // The elevation is a height in the UCS, so it goes through the same conversion as the vertices
    // to land in the plane of `normal`.
    const ads_point base = {0.0, 0.0, elevation};
    ads_point origin;
    pb_trans_ucs_ocs(normal, base, origin);
    Chain header;
    header.text(0, L"POLYLINE").point(10, origin);
    // A null thickness leaves group 39 out altogether; this is the one difference between the two
    // exported closed variants.
    if (thickness != nullptr) header.real(39, *thickness);
    // Group 70 with 1 marks the polyline closed, so the bulge of the last vertex shapes the
    // segment back to vertex 0.
    header.color(color).integer(70, 1).point(210, normal);
    if (!ZUB_CHECK(header.make())) return RTERROR;
    // The host collects header, vertices and SEQEND in this order and adds the polyline to the
    // drawing only at SEQEND, so no other entity may be made in between.
    for (int i = 0; i <= last; ++i) {
        ads_point at;
        pb_trans_ucs_ocs(normal, points[i], at);
        Chain vertex;
        vertex.text(0, L"VERTEX").point(10, at).real(42, bulges[i]).color(color);
        if (!ZUB_CHECK(vertex.make())) {
            dropPendingPolyline();
            return RTERROR;
        }
    }
    Chain end;
    end.text(0, L"SEQEND").color(color);
    if (!ZUB_CHECK(end.make())) {
        dropPendingPolyline();
        return RTERROR;
    }
    return RTNORM;
}

}  // namespace

int pb_make_poli(const ads_point* points, const double* bulges, int last, double elevation, int /*unused*/) {
    if (!ZUB_CHECK(points != nullptr && bulges != nullptr && last >= 0)) return RTERROR;
    ZUB_CPoly2D poly;
    ads_point normal;
    pb_ucs_normal(normal);
    for (int i = 0; i <= last; ++i) {
        ads_point at;
        pb_trans_ucs_ocs(normal, points[i], at);
        auto vertex = std::make_unique<ZUB_CPoly2dVertex>();
        vertex->SetPoint(AcGePoint3d(at[0], at[1], at[2]));
        vertex->SetBulge(bulges[i]);
        // After release() this function no longer frees the vertex.
        poly.AddVertex(*vertex.release());
    }
    // A refused elevation does not stop the creation; the result depends on CreatePoly2d alone.
    // The value is passed on as given, without the UCS conversion that makeClosed applies.
    ZUB_CHECK(poly.SetElevation(elevation));
    AcDbObjectId id;
    return ZUB_CHECK(poly.CreatePoly2d(id)) ? RTNORM : RTERROR;
}

int pb_make_poli_cl(const ads_point* points, const double* bulges, int last, double elevation, int color) {
    return makeClosed(points, bulges, last, elevation, nullptr, color);
}

int pb_make_poli_cl_thick(const ads_point* points, const double* bulges, int last, double elevation,
                          double thickness, int color) {
    return makeClosed(points, bulges, last, elevation, &thickness, color);
}
