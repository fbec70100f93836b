// The free 2D polyline collected vertex by vertex, and the polylines handed over whole.
#include <cwchar>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "AcDb3dPolyline.h"
#include "AcDbPolyline.h"
#include "PDB_Error.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly2D.h"
#include "ZUB_CPoly3D.h"
#include "ZubDocGuards.h"
#include "ZubDxfCreate.h"
#include "ZubEntityWrite.h"
#include "acedads.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"

using zub::detail::appendToModelSpace;
using zub::detail::entityColor;
using zub::detail::setEntityLayer;

namespace {

constexpr const wchar_t* kSource = L"ZubDxfPolyline";
// The source name given with C3D_Assert when a vertex of a 3D polyline cannot be read.
constexpr const wchar_t* kPoly3dSource = L"CPOLY3D";
// Room of the pending polyline's layer and line type names, the terminator included.
constexpr std::size_t kNameRoom = 260;

// The free polyline between dxf_pline and dxf_seqend.
struct PendingPolyline {
    // Layer and line type are copied, because the caller's buffers need not live until dxf_seqend.
    std::wstring layer;
    std::wstring linetype;
    double elevation = 0.0;
    double thickness = 0.0;
    // dxf_pline sets this to 0 for each new polyline; dxf_seqend passes it on as the width of all
    // segments.
    double width = 0.0;
    int color = 256;
    // Handed to DXF_PolyCreate at the end, where the parameter is ignored.
    int flag = 0;
    std::unique_ptr<ZUB_CPoly2D> poly;  // null: nothing pending
};

PendingPolyline& pending() {
    // Built on the first call and kept until the process ends. Callers get a reference, so what
    // they change is seen by the next call.
    static PendingPolyline state;
    return state;
}

// Reads vertex i: its point and its bulge; false when it cannot be read.
using VertexReader = std::function<bool(int, AcGePoint3d&, double&)>;

// A lightweight polyline of `count` vertices read through `read`, with the properties given,
// appended to model space. A vertex that cannot be read, or a polyline model space does not
// take, leaves nothing behind: 0; else 1. Nothing is reported here.
int makeLwPolyline(const ACHAR* layer, const ACHAR* linetype, double elevation, double thickness, double width,
                   int color, int count, const VertexReader& read, bool closed) {
    auto lw = std::make_unique<AcDbPolyline>();
    for (int i = 0; i < count; ++i) {
        AcGePoint3d point;
        double bulge = 0.0;
        // The polyline is not in a database yet, so returning here simply deletes it with the
        // vertices added so far.
        if (!read(i, point, bulge)) return 0;
        // Only x and y go into the vertex; the height of the whole polyline comes from the
        // elevation set below. The one width serves as start and end width.
        lw->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(point.x, point.y), bulge, width, width);
    }
    lw->setColorIndex(static_cast<Adesk::UInt16>(entityColor(color)));
    // The host's statuses are not examined: what it refuses is simply missing.
    (void)setEntityLayer(lw.get(), layer);
    // An empty name leaves the line type the entity already has.
    if (linetype != nullptr && *linetype != 0) lw->setLinetype(linetype);
    lw->setThickness(thickness);
    lw->setElevation(elevation);
    lw->setClosed(closed ? Adesk::kTrue : Adesk::kFalse);
    if (!appendToModelSpace(GetCurrentDataBase(), lw.get())) return 0;  // deleted with the pointer
    // The drawing owns the polyline after a successful append, so the pointer must let go without
    // deleting it.
    lw.release();
    return 1;
}

// Null passes because dxf_pline replaces it with a default. A name of 259 characters fits with its
// terminator, one of 260 does not.
bool fitsName(const ACHAR* name) { return name == nullptr || std::wcslen(name) < kNameRoom; }

}  // namespace

int dxf_pline(const ACHAR* layer, const ACHAR* linetype, ads_real elevation, ads_real thickness, int color,
              int closed, int flag) {
    // Checked before the state is touched, so a refused call leaves a polyline that is already
    // pending as it was.
    if (!ZUB_CHECK_AS(kSource, fitsName(layer) && fitsName(linetype))) return RTERROR;
    PendingPolyline& state = pending();
    state.poly.reset(new (std::nothrow) ZUB_CPoly2D);  // one never ended is discarded
    // After a failed allocation the pointer is null, so nothing is pending and later vertices are
    // refused.
    if (state.poly == nullptr) return RTERROR;
    state.layer = layer != nullptr ? layer : L"0";
    state.linetype = linetype != nullptr ? linetype : L"";
    state.elevation = elevation;
    state.thickness = thickness;
    state.width = 0.0;
    // Only -1 is translated to by-layer here; other values are stored as given.
    state.color = color == -1 ? 256 : color;
    state.flag = flag;
    if (closed != 0) state.poly->SetClosed(1);
    return RTNORM;
}

int dxf_pline_vertex(const ACHAR* /*layer*/, const ads_point point, ads_real bulge) {
    PendingPolyline& state = pending();
    // A null polyline means that dxf_pline has not been called, or that dxf_seqend has already
    // ended it.
    if (state.poly == nullptr) return RTERROR;
    // The bulge belongs to the segment that starts at this vertex: 0 makes it straight, 1 a half
    // circle.
    return zub::detail::addPolyVertex(*state.poly, point, bulge) ? RTNORM : RTERROR;
}

int dxf_seqend(const ACHAR* layer) {
    PendingPolyline& state = pending();
    if (state.poly != nullptr) {
        // Moving the polyline out empties the pending state before anything is written, so it
        // cannot be written twice, and it is freed at the end of the block whatever happens.
        const std::unique_ptr<ZUB_CPoly2D> poly = std::move(state.poly);
        DXF_PolyCreate(state.layer.c_str(), state.linetype.c_str(), state.elevation, state.thickness, state.width,
                       state.color, *poly, state.flag);
        // Success means that the pending polyline was ended; DXF_PolyCreate returns 1 even when
        // model space did not take the entity.
        return RTNORM;
    }
    // Nothing of ours pending: the end of a complex entity begun through the host.
    resbuf* list = acutBuildList(RTDXF0, L"SEQEND", 8, layer != nullptr ? layer : L"0", 0);
    if (!ZUB_CHECK_AS(kSource, list != nullptr)) return RTERROR;
    // The status is kept in a variable so that the list can be released before returning.
    const int status = acdbEntMake(list);
    acutRelRb(list);
    return status;
}

int dxf_pline(ACHAR* layer, ACHAR* linetype, ads_real elevation, ads_real thickness, int color, int closed,
              int flag) {
    // The casts to const choose the other overload; without them this function would call itself
    // without end. The same holds for the two wrappers below.
    return dxf_pline(static_cast<const ACHAR*>(layer), static_cast<const ACHAR*>(linetype), elevation, thickness,
                     color, closed, flag);
}

int dxf_pline_vertex(ACHAR* layer, ads_point point, ads_real bulge) {
    return dxf_pline_vertex(static_cast<const ACHAR*>(layer), static_cast<const ads_real*>(point), bulge);
}

int dxf_seqend(ACHAR* layer) { return dxf_seqend(static_cast<const ACHAR*>(layer)); }

int DXF_PolyCreate(const ACHAR* layer, const ACHAR* linetype, double elevation, double thickness, double width,
                   int color, ZUB_CPoly2D& poly, int /*unused*/) {
    DXF_LwPolyFromPoly2d(layer, linetype, elevation, thickness, width, entityColor(color), poly);
    return 1;
}

void DXF_LwPolyFromPoly2d(const ACHAR* layer, const ACHAR* linetype, double elevation, double thickness,
                          double width, int color, ZUB_CPoly2D& poly) {
    const VertexReader read = [&poly](int i, AcGePoint3d& point, double& bulge) {
        // A missing point makes the whole polyline fail, whereas a missing bulge only makes the
        // segment straight.
        if (!poly.GetPointAt(i, point)) return false;
        if (!poly.GetBulgeAt(i, bulge)) bulge = 0.0;
        return true;
    };
    makeLwPolyline(layer, linetype, elevation, thickness, width, color, poly.GetCount(), read, poly.IsClosed() != 0);
}

int DXF_Poly3dCreate(const ACHAR* layer, const ACHAR* linetype, double elevation, double thickness, int color,
                     ZUB_CPoly3D& poly, int /*unused*/) {
    color = entityColor(color);
    const int flags = poly.GetPolyFlags();
    // Tested first, so the 3D bit wins if the mesh bit is set as well. Flags 9 (8 + 1) give a
    // closed 3D polyline, 64 gives nothing, and 1 gives a closed lightweight polyline.
    if (flags & kPoly3D) {
        DXF_3dPolyFromPoly3d(layer, linetype, elevation, thickness, color, poly);
        return 1;
    }
    if (flags & kPolyFaceMesh) return 0;
    DXF_LwPolyFromPoly3d(layer, linetype, elevation, thickness, 0.0, color, poly);
    return 1;
}

void DXF_3dPolyFromPoly3d(const ACHAR* layer, const ACHAR* linetype, double /*elevation*/, double /*thickness*/,
                          int color, ZUB_CPoly3D& poly) {
    AcGePoint3dArray points;
    // The points are gathered before the entity is made, so one unreadable vertex ends the call
    // with nothing to undo.
    if (!zub::detail::poly3dPoints(poly, points)) {
        C3D_Assert(0, kPoly3dSource, __LINE__);
        return;
    }
    auto entity = std::make_unique<AcDb3dPolyline>(AcDb::k3dSimplePoly, points,
                                                   (poly.GetPolyFlags() & kPolyClosed) ? Adesk::kTrue : Adesk::kFalse);
    (void)setEntityLayer(entity.get(), layer);
    if (linetype != nullptr && *linetype != 0) entity->setLinetype(linetype);
    entity->setColorIndex(static_cast<Adesk::UInt16>(entityColor(color)));
    // If the append fails, the unique_ptr keeps the entity and deletes it on return.
    if (appendToModelSpace(GetCurrentDataBase(), entity.get())) entity.release();
}

void DXF_LwPolyFromPoly3d(const ACHAR* layer, const ACHAR* linetype, double elevation, double thickness,
                          double width, int color, ZUB_CPoly3D& poly) {
    // makeLwPolyline returns 0 both for an unreadable vertex and for a refused append. This flag
    // tells them apart, so that only the first is reported below.
    bool unreadable = false;
    const VertexReader read = [&](int i, AcGePoint3d& point, double& bulge) {
        ZUB_CPoint3D p;
        // The comma expression sets the flag and then returns false, which stops the vertex loop.
        if (!poly.ReadPoint(p, static_cast<unsigned>(i))) return unreadable = true, false;
        ads_point a;
        p.GetAdsPoint(a);
        point = zub::detail::hostPoint(a);
        bulge = poly.GetBulge(static_cast<unsigned>(i));
        return true;
    };
    // The flag word is compared as a whole, unlike the bit test for 3D polylines: 1 closes the
    // polyline, while 129 (128 + 1) leaves it open.
    makeLwPolyline(layer, linetype, elevation, thickness, width, color, poly.GetCount(), read,
                   poly.GetPolyFlags() == 1);
    // Reported after makeLwPolyline has returned, when the unfinished entity is already gone.
    if (unreadable) C3D_Assert(0, kPoly3dSource, __LINE__);
}
