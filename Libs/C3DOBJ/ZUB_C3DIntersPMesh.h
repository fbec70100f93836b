// ZUB_C3DIntersPMesh: what the draping of one polygon vertex onto a 3D object found.
//
// The face list holds 0-based face numbers of the body: first the face the vertex hit, then the
// other faces that hold the hit point, then the faces the section towards the next vertex
// crosses, in crossing order. The point list holds numbers of the body's work points: first the
// hit point, then the points where that section leaves each crossed face. A plane section keeps
// its whole chain in one record of vertex number 0.
#pragma once

#include "CObject.h"
#include "collArray.h"

#include "ZUB_CPoint3D.h"

class ZUB_C3DIntersPMesh : public CObject {
public:
    explicit ZUB_C3DIntersPMesh(unsigned short vertex) : vertexNumber(vertex) {}
    ~ZUB_C3DIntersPMesh() override;

    unsigned short vertexNumber;
    CUIntArray faces;
    CUIntArray points;
    ZUB_CPoint3D hitPoint;
};
