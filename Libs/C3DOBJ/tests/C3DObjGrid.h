// The unit grid G of the 3D object tests as a polyface mesh: 9 vertices (x, y in {0, 1, 2},
// z = 0, moved by dx) row by row from (0, 0), and four anticlockwise unit faces f0 = [0,1]^2,
// f1 = [1,2] x [0,1], f2 = [0,1] x [1,2], f3 = [1,2]^2, each from its lower left corner.
#pragma once

#include "AcDbPolyFaceMesh.h"
#include "AcDbVertex.h"

namespace c3dobjtest {

inline AcDbPolyFaceMesh* newGridMesh(double dx = 0.0) {
    auto* m = new AcDbPolyFaceMesh;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) m->appendVertex(new AcDbPolyFaceMeshVertex(AcGePoint3d(x + dx, y, 0)));
    for (int k = 0; k < 4; ++k) {
        const short v = static_cast<short>((k / 2) * 3 + (k % 2) + 1);
        m->appendFaceRecord(
            new AcDbFaceRecord(v, static_cast<short>(v + 1), static_cast<short>(v + 4), static_cast<short>(v + 3)));
    }
    return m;
}

}  // namespace c3dobjtest
