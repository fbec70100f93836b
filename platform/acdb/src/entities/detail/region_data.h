// The loops of a region: closed polylines (points with bulges) in the region's plane.
#pragma once

#include <vector>

#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "entities/detail/geom_path.h"

namespace acdbents {

struct RegionLoop {
    std::vector<AcGePoint2d> pts;
    std::vector<double> bulges;   // one per point: the segment from it to the next
};

struct RegionData {
    AcGePoint3d origin;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    AcGeVector3d xAxis = AcGeVector3d::kXAxis;
    std::vector<RegionLoop> loops;

    AcGeVector3d yAxis() const { return normal.crossProduct(xAxis); }
    AcGePoint3d toWorld(const AcGePoint2d& p) const { return origin + xAxis * p.x + yAxis() * p.y; }
    AcGePoint2d toPlane(const AcGePoint3d& p) const {
        const AcGeVector3d v = p - origin;
        return {v.dotProduct(xAxis), v.dotProduct(yAxis())};
    }
    Path loopPath(std::size_t i) const;
    Path path() const;
    // Signed area of the loops about the normal (holes run clockwise and count negative).
    double signedArea() const;
};

}  // namespace acdbents
