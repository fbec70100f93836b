// How the curves draw themselves: lines and polylines as polylines, circles and arcs as the
// circle primitives, ellipses sampled, lightweight polylines as a pline primitive, old-style
// polylines, hatch and region boundaries segment by segment (straight runs as one polyline
// each, with the number of their first segment from 1 as base marker; bulged segments as arcs
// with their segment's number as selection marker).
#include <cmath>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDb3dPolyline.h"
#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbEllipse.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbRegion.h"
#include "AcGiWorldDraw.h"
#include "entities/detail/entity_geom.h"

namespace {

// Segments of an ellipse per full turn.
constexpr int kEllipseSegments = 64;

// Draws a path: straight runs as polylines, arcs as arcs; each segment's marker is its index
// from 1 (old-style polylines pick their vertices by it).
void drawPath(AcGiWorldDraw* mode, const acdbents::Path& path) {
    AcGiSubEntityTraits& traits = mode->subEntityTraits();
    std::size_t i = 0;
    while (i < path.size()) {
        const acdbents::Seg& s = path[i];
        if (s.kind == acdbents::Seg::kArc) {
            traits.setSelectionMarker(static_cast<Adesk::LongPtr>(i + 1));
            mode->geometry().circularArc(s.center, s.radius, s.normal, s.pointAtAngle(s.a0) - s.center, s.a1 - s.a0);
            ++i;
            continue;
        }
        std::vector<AcGePoint3d> run{s.p0};
        const std::size_t first = i;
        while (i < path.size() && path[i].kind == acdbents::Seg::kLine) run.push_back(path[i++].p1);
        traits.setSelectionMarker(0);
        mode->geometry().polyline(static_cast<Adesk::UInt32>(run.size()), run.data(), nullptr,
                                  static_cast<Adesk::LongPtr>(first + 1));
    }
    traits.setSelectionMarker(0);
}

}  // namespace

Adesk::Boolean AcDbLine::subWorldDraw(AcGiWorldDraw* mode) {
    const AcGePoint3d pts[2] = {startPoint(), endPoint()};
    mode->geometry().polyline(2, pts);
    return Adesk::kTrue;
}

Adesk::Boolean AcDbCircle::subWorldDraw(AcGiWorldDraw* mode) {
    mode->geometry().circle(center(), radius(), normal());
    return Adesk::kTrue;
}

Adesk::Boolean AcDbArc::subWorldDraw(AcGiWorldDraw* mode) {
    AcGePoint3d start;
    getStartPoint(start);
    mode->geometry().circularArc(center(), radius(), normal(), start - center(), totalAngle());
    return Adesk::kTrue;
}

Adesk::Boolean AcDbEllipse::subWorldDraw(AcGiWorldDraw* mode) {
    double p0 = 0.0, p1 = 0.0;
    if (getStartParam(p0) != Acad::eOk || getEndParam(p1) != Acad::eOk) return Adesk::kTrue;
    const int n = std::max(2, static_cast<int>(std::ceil((p1 - p0) / (2.0 * M_PI) * kEllipseSegments)));
    std::vector<AcGePoint3d> pts;
    for (int i = 0; i <= n; ++i) {
        AcGePoint3d pt;
        if (getPointAtParam(p0 + (p1 - p0) * i / n, pt) == Acad::eOk) pts.push_back(pt);
    }
    mode->geometry().polyline(static_cast<Adesk::UInt32>(pts.size()), pts.data());
    return Adesk::kTrue;
}

Adesk::Boolean AcDbPolyline::subWorldDraw(AcGiWorldDraw* mode) {
    if (numVerts() > 0) mode->geometry().pline(*this);
    return Adesk::kTrue;
}

Adesk::Boolean AcDb2dPolyline::subWorldDraw(AcGiWorldDraw* mode) {
    acdbents::Path path;
    if (acdbents::entityPath(this, path)) drawPath(mode, path);
    return Adesk::kTrue;
}

Adesk::Boolean AcDb3dPolyline::subWorldDraw(AcGiWorldDraw* mode) {
    acdbents::Path path;
    if (acdbents::entityPath(this, path)) drawPath(mode, path);
    return Adesk::kTrue;
}

// Hatches and regions draw their boundaries; a solid hatch draws them with the fill on.
Adesk::Boolean AcDbHatch::subWorldDraw(AcGiWorldDraw* mode) {
    acdbents::Path path;
    if (!acdbents::entityPath(this, path)) return Adesk::kTrue;
    AcGiSubEntityTraits& traits = mode->subEntityTraits();
    const AcGiFillType fill = traits.fillType();
    if (isSolidFill()) traits.setFillType(kAcGiFillAlways);
    drawPath(mode, path);
    traits.setFillType(fill);
    return Adesk::kTrue;
}

Adesk::Boolean AcDbRegion::subWorldDraw(AcGiWorldDraw* mode) {
    acdbents::Path path;
    if (acdbents::entityPath(this, path)) drawPath(mode, path);
    return Adesk::kTrue;
}
