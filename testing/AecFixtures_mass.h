// Builders of mass elements and columns for tests: each posts a new entity to the drawing's
// current space and returns its id (null when it could not be made, which fails the test).
#pragma once

#include <gtest/gtest.h>

#include "AecDbMassElem.h"
#include "AecsDbMember.h"

namespace arch::testing {

// A box of width x depth x height centred on `location`, turned by `rotation` about z.
inline AcDbObjectId addMassBox(AcDbDatabase* db, const AcGePoint3d& location, double width, double depth, double height,
                               double rotation = 0.0) {
    AecMassElemParams params;
    params.shape = kAecMassBox;
    params.width = width, params.depth = depth, params.height = height;
    params.location = location, params.rotation = rotation;
    AcDbObjectId id;
    EXPECT_EQ(aecAddMassElem(db, params, id), Acad::eOk);
    return id;
}

inline AcDbObjectId addMassCylinder(AcDbDatabase* db, const AcGePoint3d& location, double radius, double height) {
    AecMassElemParams params;
    params.shape = kAecMassCylinder;
    params.radius = radius, params.height = height;
    params.location = location;
    AcDbObjectId id;
    EXPECT_EQ(aecAddMassElem(db, params, id), Acad::eOk);
    return id;
}

// An upright column of the member style `style` (the drawing's standard content is made first).
inline AcDbObjectId addColumn(AcDbDatabase* db, const AcGePoint3d& location, double height,
                              const ACHAR* style = L"Standard") {
    AcDbObjectId styleId, id;
    EXPECT_EQ(aecEnsureStandardContent(db), Acad::eOk);
    EXPECT_EQ(aecsMemberStyleId(db, style, styleId), Acad::eOk);
    EXPECT_EQ(aecsAddColumn(db, styleId, location, height, id), Acad::eOk);
    return id;
}

}  // namespace arch::testing
