// The header variables of a database, as plain values. Undo keeps whole copies of it.
#pragma once

#include "AcCmColor.h"
#include "AcDbObjectId.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "acdb.h"

namespace acdbcore {

// The store copies the whole struct before a group's first header change and assigns it back on
// undo. A variable added here is therefore undone with the others, provided its type copies by
// value.
struct Header {
    AcDbObjectId clayer, celtype, textstyle;
    AcCmColor cecolor;
    AcDb::LineWeight celweight = AcDb::kLnWtByLayer;
    double celtscale = 1.0, ltscale = 1.0, textsize = 2.5;
    bool tilemode = true, mirrtext = false, regenmode = true, angdir = false;
    Adesk::Int16 proxygraphics = 1;
    Adesk::Int16 attmode = 1, pdmode = 0, lunits = 2, luprec = 4, aunits = 0, auprec = 0;
    double pdsize = 0.0, angbase = 0.0, elevation = 0.0, thickness = 0.0;
    AcDb::UnitsValue insunits = AcDb::kUnitsMillimeters;
    AcDb::MeasurementValue measurement = AcDb::kMetric;
    AcGePoint3d insbase;
    // The extents start inverted, so taking the minimum and maximum with a first point replaces
    // both: x = 5 gives min(1e20, 5) = 5 and max(-1e20, 5) = 5.
    AcGePoint3d extmin{1e20, 1e20, 1e20};
    AcGePoint3d extmax{-1e20, -1e20, -1e20};
    AcGePoint2d limmin{0.0, 0.0};
    AcGePoint2d limmax{420.0, 297.0};
    AcGePoint3d ucsorg, pucsorg;
    AcGeVector3d ucsxdir{1.0, 0.0, 0.0}, ucsydir{0.0, 1.0, 0.0};
    AcGeVector3d pucsxdir{1.0, 0.0, 0.0}, pucsydir{0.0, 1.0, 0.0};
    double userr[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    Adesk::Int16 useri[5] = {0, 0, 0, 0, 0};
};

}  // namespace acdbcore
