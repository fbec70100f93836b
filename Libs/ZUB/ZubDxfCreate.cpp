#include "ZubDxfCreate.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

#include "AcDbFace.h"
#include "AcDbPolyline.h"
#include "PDB_Error.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly2D.h"
#include "ZubEntityWrite.h"
#include "adscodes.h"
#include "ZubDocGuards.h"
#include "detail/ZubCheck.h"

using zub::detail::appendToModelSpace;
using zub::detail::entityColor;
using zub::detail::hostPoint;
using zub::detail::setEntityLayer;

namespace {

constexpr const wchar_t* kSource = L"ZubDxfCreate";

// A 3D face from corners 1 to 3 (triangle: the fourth edge visible) or 1 to 4 with the edge
// visibilities, on the layer with the colour, appended to model space: 1, or 0 after a report.
int makeFace(const ACHAR* layer, const AcGePoint3d* corners, const int* visible, int triangle, int color) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr && layer != nullptr && *layer != 0)) return 0;
    auto vis = [&](int i) { return visible[i] ? Adesk::kTrue : Adesk::kFalse; };
    auto face = triangle ? std::make_unique<AcDbFace>(corners[0], corners[1], corners[2], vis(0), vis(1), vis(2),
                                                      Adesk::kTrue)
                         : std::make_unique<AcDbFace>(corners[0], corners[1], corners[2], corners[3], vis(0),
                                                      vis(1), vis(2), vis(3));
    ZUB_CHECK_AS(kSource, setEntityLayer(face.get(), layer));
    face->setColorIndex(static_cast<Adesk::UInt16>(color < 0 ? 256 : color));
    if (!ZUB_CHECK_AS(kSource, appendToModelSpace(db, face.get()))) return 0;
    face.release();
    return 1;
}

}  // namespace

int DXF_PolyCreate(const ACHAR* layer, const ACHAR* linetype, double elevation, double thickness, double width,
                   int color, ZUB_CPoly2D& poly, int /*unused*/) {
    auto lw = std::make_unique<AcDbPolyline>();
    for (int i = 0; i < poly.GetCount(); ++i) {
        AcGePoint3d point;
        double bulge = 0.0;
        poly.GetPointAt(i, point);
        poly.GetBulgeAt(i, bulge);
        lw->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(point.x, point.y), bulge, width, width);
    }
    lw->setColorIndex(static_cast<Adesk::UInt16>(entityColor(color)));
    // The host's statuses are not examined: what it refuses is simply missing.
    (void)setEntityLayer(lw.get(), layer);
    if (linetype != nullptr && *linetype != 0) lw->setLinetype(linetype);
    lw->setThickness(thickness);
    lw->setElevation(elevation);
    lw->setClosed(poly.IsClosed() ? Adesk::kTrue : Adesk::kFalse);
    // A polyline that cannot be placed in model space is deleted with the pointer.
    if (appendToModelSpace(GetCurrentDataBase(), lw.get())) lw.release();
    return 1;
}

int dxf_face(const ACHAR* layer, int cornerCount, const ads_point p1, const ads_point p2, const ads_point p3,
             const ads_point p4, int edge1, int edge2, int edge3, int edge4, int color) {
    if (!ZUB_CHECK_AS(kSource, layer != nullptr && *layer != 0)) return RTERROR;
    const AcGePoint3d corners[4] = {hostPoint(p1), hostPoint(p2), hostPoint(p3), hostPoint(p4)};
    if (!ZUB_CHECK_AS(kSource, corners[0] != corners[1] && corners[0] != corners[2] && corners[1] != corners[2]))
        return 0;
    const int triangle = cornerCount != 4;
    if (!ZUB_CHECK_AS(kSource,
                      triangle || (corners[3] != corners[0] && corners[3] != corners[1] && corners[3] != corners[2])))
        return 0;
    const int visible[4] = {edge1 == 0, edge2 == 0, edge3 == 0, edge4 == 0};
    return makeFace(layer, corners, visible, triangle, color) ? RTNORM : RTERROR;  // reported there
}

int dxf_face_points(const ACHAR* layer, int color, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                    const ZUB_CPoint3D& p3, const ZUB_CPoint3D& p4, int edge1, int edge2, int edge3, int edge4) {
    ads_point a, b, c, d;
    p1.GetAdsPoint(a);
    p2.GetAdsPoint(b);
    p3.GetAdsPoint(c);
    p4.GetAdsPoint(d);
    return dxf_face(layer, 4, a, b, c, d, edge1, edge2, edge3, edge4, color) == RTNORM ? 1 : 0;
}

ACHAR* StringSave(const ACHAR* text) {
    if (text == nullptr) return nullptr;
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(ACHAR);
    auto* copy = static_cast<ACHAR*>(std::malloc(bytes));
    if (!ZUB_CHECK_AS(kSource, copy != nullptr)) return nullptr;
    std::memcpy(copy, text, bytes);
    return copy;
}
