// The reference the room finder's speed is measured against: the polygonize of a general-purpose
// geometry library (GEOS) on the same lines, timed in the same run on the same machine. Its time
// covers making the line geometries from the coordinates and the polygonize call; lines that
// cross (`crossing`) are first noded by their union, as polygonize needs.
#pragma once

#include <geos_c.h>

#include <vector>

#include "arch_bench.h"
#include "arch_grid_plan.h"

namespace arch::testing {

struct PolygonizeReference {
    int polygons = 0;
    double seconds = 0.0;
};

inline PolygonizeReference polygonizeReference(const std::vector<PlanLine>& lines, int runs = 3, bool crossing = false) {
    GEOSContextHandle_t geos = GEOS_init_r();
    std::vector<GEOSGeometry*> made;
    GEOSGeometry* polygons = nullptr;
    const auto release = [&] {
        for (GEOSGeometry* g : made) GEOSGeom_destroy_r(geos, g);
        made.clear();
        if (polygons != nullptr) GEOSGeom_destroy_r(geos, polygons);
        polygons = nullptr;
    };
    PolygonizeReference result;
    result.seconds = bestSeconds(
        [&] {
            made.reserve(lines.size());
            for (const PlanLine& l : lines) {
                GEOSCoordSequence* points = GEOSCoordSeq_create_r(geos, 2, 2);
                GEOSCoordSeq_setXY_r(geos, points, 0, l.x0, l.y0);
                GEOSCoordSeq_setXY_r(geos, points, 1, l.x1, l.y1);
                made.push_back(GEOSGeom_createLineString_r(geos, points));
            }
            if (crossing) {
                GEOSGeometry* all = GEOSGeom_createCollection_r(geos, GEOS_MULTILINESTRING, made.data(),
                                                                static_cast<unsigned>(made.size()));
                made.clear();  // the collection owns the lines now
                made.push_back(all);
                GEOSGeometry* noded = GEOSUnaryUnion_r(geos, all);
                made.push_back(noded);
                polygons = GEOSPolygonize_r(geos, &noded, 1);
            } else {
                polygons = GEOSPolygonize_r(geos, made.data(), static_cast<unsigned>(made.size()));
            }
            result.polygons = polygons != nullptr ? GEOSGetNumGeometries_r(geos, polygons) : 0;
        },
        release, runs);
    release();
    GEOS_finish_r(geos);
    return result;
}

}  // namespace arch::testing
