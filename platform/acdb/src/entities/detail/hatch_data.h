// The data of a hatch: its loops (polylines or edges in the hatch's coordinate system), its
// pattern and its seed points, as the DXF groups give them.
#pragma once

#include <string>
#include <vector>

#include "AcDbDxfItem.h"
#include "AcGePoint2d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "entities/detail/geom_path.h"

namespace acdbents {

struct HatchEdge {
    int type = 1;                  // 1 line, 2 circular arc, 3 elliptical arc, 4 spline
    AcGePoint2d p0, p1;            // line: start, end; ellipse: p0 centre
    AcGePoint2d center;            // arc
    double radius = 0.0;
    double a0 = 0.0, a1 = 0.0;     // arcs, ellipses: start and end angle (radians), measured
                                   // clockwise for clockwise edges, as DXF stores them
    bool ccw = true;
    AcGeVector2d majorAxis;        // ellipse: end of the major axis relative to the centre
    double ratio = 1.0;
    AcDbDxfItemList raw;           // spline: its groups as read (72 excluded)
};

struct HatchLoop {
    Adesk::Int32 type = 0;
    bool isPolyline = false;
    bool hasBulges = false;
    bool closed = true;
    std::vector<AcGePoint2d> verts;
    std::vector<double> bulges;
    std::vector<HatchEdge> edges;
    std::vector<AcDbObjectId> sources;
};

struct HatchPatternLine {
    double angle = 0.0;            // radians
    AcGePoint2d base;
    AcGeVector2d offset;
    std::vector<double> dashes;
};

struct HatchData {
    double elevation = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::wstring patternName = L"SOLID";
    Adesk::Int16 patternType = 1;
    bool solid = true;
    bool associative = false;
    Adesk::Int16 style = 0;
    double angle = 0.0, scale = 1.0, spacing = 1.0;
    bool isDouble = false;
    std::vector<HatchLoop> loops;
    std::vector<HatchPatternLine> lines;
    std::vector<AcGePoint2d> seeds;

    // World geometry of one loop or of all; elliptical and spline edges are left out.
    Path loopPath(std::size_t i) const;
    Path path() const;
};

}  // namespace acdbents
