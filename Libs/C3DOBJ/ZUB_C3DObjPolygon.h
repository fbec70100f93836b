// ZUB_C3DObjPolygon: one new face outline of the hole cutting, as numbers of the body's work
// points in boundary order, and the number of the face it replaces (-1 until set).
#pragma once

#include "CObject.h"

#include "ZUB_CPolygon.h"

class ZUB_C3DObjPolygon : public CObject {
public:
    ZUB_C3DObjPolygon() = default;
    ~ZUB_C3DObjPolygon() override;

    void SetFaceNumber(int number) { faceNumber = number; }
    int GetFaceNumber() const { return faceNumber; }

    ZUB_CPolygon polygon;

private:
    int faceNumber = -1;
};
