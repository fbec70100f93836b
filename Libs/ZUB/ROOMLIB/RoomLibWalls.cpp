// Wall entities of the room-outline library: their end points, heights and bulge read from
// entity data or from the database, an arc wall replaced by a polyline, and the copies and end
// point changes that cut a wall where segments cross.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AcDbVertex.h"
#include "RoomLibGraph.h"
#include "ZUB_CPoly2D.h"
#include "ZUB_CPoly2dVertex.h"
#include "ZubAdsResbuf.h"
#include "ZubAdsTrans.h"
#include "ZubDxfCreate.h"
#include "ZubPlaneMath.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

using zub::detail::ScopedChain;

namespace roomlib {

namespace {

bool isType(const resbuf* data, const ACHAR* type) {
    const resbuf* rb = group(data, 0);
    return rb != nullptr && std::wcscmp(rb->resval.rstring, type) == 0;
}

// Accepts null, so the result of group() can be passed in without a test of its own.
bool copyName(const resbuf* rb, ads_name name) {
    if (rb == nullptr) return false;
    name[0] = rb->resval.rlname[0];
    name[1] = rb->resval.rlname[1];
    return true;
}

// A handle that would not fit with its terminator is refused, not cut off. The target has to hold
// kHanlistTextSize characters.
bool copyHandle(const resbuf* data, ACHAR* handle) {
    const resbuf* rb = group(data, 5);
    if (rb == nullptr || std::wcslen(rb->resval.rstring) >= kHanlistTextSize) return false;
    std::wcscpy(handle, rb->resval.rstring);
    return true;
}

// The i-th VERTEX (0 or 1) after the header: its name, and its point from its ECS in the UCS.
bool polylineVertex(const resbuf* header, int index, ads_name vertex, ads_point point, double* bulge) {
    // The vertices follow the header in the database, so index + 1 steps lead from the header to
    // the wanted one. The data needs its entity name in group -1, as acdbEntGet delivers it.
    ads_name at;
    if (!copyName(group(header, -1), at)) return false;
    for (int i = 0; i <= index; ++i)
        if (acdbEntNext(at, at) != RTNORM) return false;
    ScopedChain data(acdbEntGet(at));
    if (!isType(data.get(), L"VERTEX")) return false;
    const resbuf* p = group(data.get(), 10);
    if (p == nullptr) return false;
    // Copied first because ECSToUCS changes the point in place, and the chain should keep the
    // original.
    for (int k = 0; k < 3; ++k) point[k] = p->resval.rpoint[k];
    if (ECSToUCS(at, point, 0) != RTNORM) return false;
    if (bulge != nullptr) {
        // A vertex without group 42 is the start of a straight piece.
        const resbuf* b = group(data.get(), 42);
        *bulge = b != nullptr ? b->resval.rreal : 0.0;
    }
    vertex[0] = at[0];
    vertex[1] = at[1];
    return true;
}

// The points of a LINE are stored in world coordinates, unlike those of a polyline, hence the
// other conversion.
bool linePoint(const resbuf* data, int code, ads_point out) {
    const resbuf* rb = group(data, code);
    return rb != nullptr && WCSToUCS(rb->resval.rpoint, out, 0) == RTNORM;
}

// Group 39 is left out of the entity data when the thickness is 0.
double thicknessOf(const resbuf* data) {
    const resbuf* rb = group(data, 39);
    return rb != nullptr ? rb->resval.rreal : 0.0;
}

}  // namespace

// Reads one wall as a single piece: of a polyline the first two vertices count, and the bulge is
// that of the first. The elevation is the end point's Z in the UCS for LINE and POLYLINE, and the
// polyline's own value for LWPOLYLINE. On RTERROR some outputs may already be set.
int WandLesen(const resbuf* data, AcGePoint2d& start, AcGePoint2d& end, double& thickness, double& elevation,
              ACHAR* handle, double& bulge) {
    if (isType(data, L"LINE")) {
        ads_point s, e;
        if (!ZUB_CHECK(linePoint(data, 10, s) && linePoint(data, 11, e) && copyHandle(data, handle))) return RTERROR;
        start.set(s[0], s[1]);
        end.set(e[0], e[1]);
        elevation = e[2];
        thickness = thicknessOf(data);
        bulge = 0.0;
        return RTNORM;
    }
    if (isType(data, L"POLYLINE")) {
        ads_name v;
        ads_point s, e;
        // The bulge of a vertex describes the piece that leads on from it, so the second vertex is
        // read without one.
        if (!ZUB_CHECK(copyHandle(data, handle) && polylineVertex(data, 0, v, s, &bulge) &&
                       polylineVertex(data, 1, v, e, nullptr)))
            return RTERROR;
        start.set(s[0], s[1]);
        end.set(e[0], e[1]);
        elevation = e[2];
        thickness = thicknessOf(data);
        return RTNORM;
    }
    if (isType(data, L"LWPOLYLINE")) {
        ads_name name;
        ZUB_CPoly2D poly;
        if (!ZUB_CHECK(copyHandle(data, handle) && copyName(group(data, -1), name))) return RTERROR;
        if (poly.ReadPoly2d(name) == 0) return RTERROR;
        ZUB_CPoly2dVertex v0, v1;
        AcGePoint3d p0, p1;
        if (!ZUB_CHECK(poly.GetCount() >= 2 && poly.GetVertexAt(0, v0) != 0 && poly.GetVertexAt(1, v1) != 0 &&
                       v0.GetPoint(p0) != 0 && v1.GetPoint(p1) != 0))
            return RTERROR;
        // The vertices are in the entity's own coordinate system and need its name for the
        // conversion.
        ads_point s = {p0.x, p0.y, p0.z}, e = {p1.x, p1.y, p1.z};
        if (!ZUB_CHECK(ECSToUCS(name, s, 0) == RTNORM && ECSToUCS(name, e, 0) == RTNORM)) return RTERROR;
        start.set(s[0], s[1]);
        end.set(e[0], e[1]);
        bulge = v0.GetBulge();
        thickness = poly.GetThickness();
        elevation = poly.GetElevation();
        return RTNORM;
    }
    ZUB_CHECK(false);
    return RTERROR;
}

// Replaces the ARC in the drawing by a two-vertex polyline on the same layer and exchanges *data
// for the data of the new entity. The old chain is released here, so pointers into it become
// invalid; after a later failure *data is null.
int BogenInPolylinie(resbuf** data) {
    ads_name name;
    AcDbObjectId id;
    if (!ZUB_CHECK(copyName(group(*data, -1), name) && acdbGetObjectId(id, name) == Acad::eOk)) return RTERROR;
    // The arc is read from the database, whose angles are radians.
    AcGePoint3d centre;
    double radius = 0.0, startAngle = 0.0, endAngle = 0.0, thickness = 0.0;
    std::wstring layer;
    {
        // The block closes the arc at its end; acdbEntDel below needs it closed.
        AcDbObjectPointer<AcDbArc> arc(id, AcDb::kForRead);
        if (!ZUB_CHECK(arc.openStatus() == Acad::eOk)) return RTERROR;
        centre = arc->center();
        radius = arc->radius();
        startAngle = arc->startAngle();
        endAngle = arc->endAngle();
        thickness = arc->thickness();
        ACHAR* text = arc->layer();
        layer = text != nullptr ? text : L"0";
        // layer() hands out a copy that belongs to the caller.
        std::free(text);
    }
    acutRelRb(*data);
    *data = nullptr;
    if (!ZUB_CHECK(acdbEntDel(name) == RTNORM)) return RTERROR;
    const AcGePoint2d c(centre.x, centre.y);
    // An ARC runs counterclockwise from its start angle to its end angle. With centre (0,0),
    // radius 2 and angles 0 and pi/2, the ends are (2,0) and (0,2).
    const AcGePoint2d s(centre.x + radius * std::cos(startAngle), centre.y + radius * std::sin(startAngle));
    const AcGePoint2d e(centre.x + radius * std::cos(endAngle), centre.y + radius * std::sin(endAngle));
    const double bulge = BulgeAusMittelpunkt2D(&s, &e, &c);
    const ads_point ps = {s.x, s.y, centre.z}, pe = {e.x, e.y, centre.z};
    if (!ZUB_CHECK(dxf_pline(layer.c_str(), L"", centre.z, thickness, -1, 0, 0) == RTNORM)) return RTERROR;
    if (!ZUB_CHECK(dxf_pline_vertex(layer.c_str(), ps, bulge) == RTNORM &&
                   dxf_pline_vertex(layer.c_str(), pe, bulge) == RTNORM && dxf_seqend(layer.c_str()) == RTNORM))
        return RTERROR;
    ads_name made;
    // acdbEntLast returns the last main entity, which is the polyline's header and not one of its
    // vertices.
    if (!ZUB_CHECK(acdbEntLast(made) == RTNORM)) return RTERROR;
    *data = acdbEntGet(made);
    return ZUB_CHECK(*data != nullptr) ? RTNORM : RTERROR;
}

namespace {

// Changes the first group with this code and keeps its Z. If there is none, the data stays as it
// is.
void setXY(resbuf* data, int code, const AcGePoint2d& p) {
    for (resbuf* rb = data; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == code) {
            rb->resval.rpoint[0] = p.x;
            rb->resval.rpoint[1] = p.y;
            return;
        }
    }
}

bool lastHandle(ACHAR* handle) {
    ads_name last;
    if (acdbEntLast(last) != RTNORM) return false;
    ScopedChain data(acdbEntGet(last));
    return copyHandle(data.get(), handle);
}

}  // namespace

// Makes a new entity from the data of templ with other end points; the remaining properties carry
// over. The handle is "0" until the copy exists, so it has a defined text after a failure too.
// Kinds other than LINE and POLYLINE end in RTERROR.
int WandKopieren(const ads_name templ, const AcGePoint2d& p1, const AcGePoint2d& p2, ACHAR* handle) {
    std::wcscpy(handle, L"0");
    ScopedChain data(acdbEntGet(templ));
    if (!ZUB_CHECK(data != nullptr)) return RTERROR;
    if (isType(data.get(), L"LINE")) {
        setXY(data.get(), 10, p1);
        setXY(data.get(), 11, p2);
        if (!ZUB_CHECK(acdbEntMake(data.get()) == RTNORM && lastHandle(handle))) return RTERROR;
        return RTNORM;
    }
    if (isType(data.get(), L"POLYLINE")) {
        // A POLYLINE is made in parts: header, vertices, then SEQEND. It enters the database only
        // with the last, so its handle cannot be read earlier.
        if (!ZUB_CHECK(acdbEntMake(data.get()) == RTNORM)) return RTERROR;
        // Walks the vertices of the template, not those of the copy, beginning at its header.
        ads_name at = {templ[0], templ[1]};
        for (int i = 0; i < 2; ++i) {
            if (!ZUB_CHECK(acdbEntNext(at, at) == RTNORM)) return RTERROR;
            ScopedChain vertex(acdbEntGet(at));
            if (!ZUB_CHECK(isType(vertex.get(), L"VERTEX"))) return RTERROR;
            // Only X and Y are replaced; the vertex keeps its other groups, such as the bulge.
            setXY(vertex.get(), 10, i == 0 ? p1 : p2);
            if (!ZUB_CHECK(acdbEntMake(vertex.get()) == RTNORM)) return RTERROR;
        }
        const resbuf* layer = group(data.get(), 8);
        if (!ZUB_CHECK(dxf_seqend(layer != nullptr ? layer->resval.rstring : L"0") == RTNORM && lastHandle(handle)))
            return RTERROR;
        return RTNORM;
    }
    ZUB_CHECK(false);
    return RTERROR;
}

int WandEndpunktSetzen(const ads_name entity, bool start, const AcGePoint2d& point) {
    ScopedChain data(acdbEntGet(entity));
    if (!ZUB_CHECK(data != nullptr)) return RTERROR;
    if (isType(data.get(), L"LINE")) {
        setXY(data.get(), start ? 10 : 11, point);
        return ZUB_CHECK(acdbEntMod(data.get()) == RTNORM) ? RTNORM : RTERROR;
    }
    if (isType(data.get(), L"POLYLINE")) {
        ads_name at = {entity[0], entity[1]};
        // One step from the header reaches the first vertex, two steps the second.
        for (int i = 0; i < (start ? 1 : 2); ++i)
            if (!ZUB_CHECK(acdbEntNext(at, at) == RTNORM)) return RTERROR;
        ScopedChain vertex(acdbEntGet(at));
        if (!ZUB_CHECK(isType(vertex.get(), L"VERTEX"))) return RTERROR;
        setXY(vertex.get(), 10, point);
        if (!ZUB_CHECK(acdbEntMod(vertex.get()) == RTNORM)) return RTERROR;
        // Changing a vertex does not redraw the polyline; the update of the header does.
        acdbEntUpd(entity);
        return RTNORM;
    }
    ZUB_CHECK(false);
    return RTERROR;
}

// An erased or unknown handle gives RTERROR without a failed check. An LWPOLYLINE goes through its
// database object because the overload for entity data reads only LINE and POLYLINE.
int wallEnds(const ACHAR* handle, AcGePoint2d& start, AcGePoint2d& end) {
    ads_name name;
    if (acdbHandEnt(handle, name) != RTNORM) return RTERROR;
    ScopedChain data(acdbEntGet(name));
    if (data == nullptr) return RTERROR;
    if (!isType(data.get(), L"LWPOLYLINE")) return get_points2d(data.get(), &start, &end);
    AcDbObjectId id;
    if (acdbGetObjectId(id, name) != Acad::eOk) return RTERROR;
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    if (entity.openStatus() != Acad::eOk) return RTERROR;
    return get_points2d(entity.object(), &start, &end);
}

}  // namespace roomlib

// Takes the first two vertices of a POLYLINE. start and end are written only after both points
// were read, so they are unchanged on RTERROR.
int get_points2d(const resbuf* data, AcGePoint2d* start, AcGePoint2d* end) {
    using namespace roomlib;
    ads_point s, e;
    if (isType(data, L"LINE")) {
        if (!ZUB_CHECK(linePoint(data, 10, s) && linePoint(data, 11, e))) return RTERROR;
    } else if (isType(data, L"POLYLINE")) {
        ads_name v;
        if (!ZUB_CHECK(polylineVertex(data, 0, v, s, nullptr) && polylineVertex(data, 1, v, e, nullptr)))
            return RTERROR;
    } else {
        ZUB_CHECK(false);  // no wall entity of these kinds
        return RTERROR;
    }
    start->set(s[0], s[1]);
    end->set(e[0], e[1]);
    return RTNORM;
}

// Unlike the overload for entity data, this one takes the first and the last vertex of a polyline,
// however many lie between. start and end are written even on failure, so the return value has to
// be checked before they are used.
int get_points2d(AcDbEntity* entity, AcGePoint2d* start, AcGePoint2d* end) {
    AcGePoint3d first, last;
    bool read = false;
    if (auto* line = AcDbLine::cast(entity)) {
        first = line->startPoint();
        last = line->endPoint();
        read = true;
    } else if (auto* lw = AcDbPolyline::cast(entity)) {
        read = lw->numVerts() >= 1 && lw->getPointAt(0, first) == Acad::eOk &&
               lw->getPointAt(lw->numVerts() - 1, last) == Acad::eOk;
    } else if (auto* pl = AcDb2dPolyline::cast(entity)) {
        // The caller owns the iterator that vertexIterator() creates.
        std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
        int count = 0;
        read = true;
        // The first vertex goes to first, and each later one overwrites last, which so ends as the
        // final vertex. A vertex that cannot be opened ends the loop with read false.
        for (it->start(); !it->done() && read; it->step(), ++count) {
            AcDbObjectPointer<AcDb2dVertex> vertex(it->objectId(), AcDb::kForRead);
            read = vertex.openStatus() == Acad::eOk;
            if (!read) break;
            (count == 0 ? first : last) = vertex->position();
        }
        read = read && count >= 1;
        // With a single vertex last was never set, so both ends become the same point.
        if (count == 1) last = first;
    }
    start->set(first.x, first.y);
    end->set(last.x, last.y);
    return ZUB_CHECK(read) ? RTNORM : RTERROR;
}
