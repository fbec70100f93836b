// The DXF groups of the circle subclass, which the circle writes and the arc writes before its
// own: 100 "AcDbCircle", 39 thickness (only when not 0), 10 centre (entity coordinates), 40
// radius, 210 normal.
#pragma once

#include "AcDbDxfFiler.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "adsdef.h"
#include "entities/detail/ent_util.h"

namespace acdbents {

struct CircleGroups {
    AcGePoint3d ocsCenter;
    double radius = 0.0;
    double thickness = 0.0;
    AcGeVector3d normal;

    void write(AcDbDxfFiler* filer) const {
        filer->writeSubclassMarker(L"AcDbCircle");
        if (thickness != 0.0) filer->writeDouble(dxf(39), thickness);
        filer->writePoint3d(dxf(10), ocsCenter);
        filer->writeDouble(dxf(40), radius);
        filer->writeVector3d(dxf(210), normal);
    }

    // Takes a group of the subclass into the fields as it stands in the file (the normal is
    // not made unit length here); false for any other group.
    bool take(const resbuf& rb) {
        switch (rb.restype) {
        case 10: ocsCenter.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        case 40: radius = rb.resval.rreal; return true;
        case 39: thickness = rb.resval.rreal; return true;
        case 210: normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        default: return false;
        }
    }
};

}  // namespace acdbents
