// One vertex of the 2D polyline record ZUB_CPoly2D: a point in world coordinates (with a flag
// telling whether it was set) and the bulge of the segment that starts at it.
#pragma once
#include "AcGePoint3d.h"
#include "CObject.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class DORVAN18_EXPORT ZUB_CPoly2dVertex : public CObject {
public:
    ZUB_CPoly2dVertex() = default;
    ~ZUB_CPoly2dVertex() override = default;

    // Copies the point and marks it set.
    void SetPoint(const AcGePoint3d& point);
    void SetBulge(double bulge);
    // 1 and the point when it is set; else 0 with the output untouched.
    int GetPoint(AcGePoint3d& point) const;
    double GetBulge() const { return m_bulge; }
    int IsPointSet() const { return m_pointSet; }
    // Copies flag, point (only when set in the source) and bulge.
    ZUB_CPoly2dVertex& CopyFrom(const ZUB_CPoly2dVertex& other);

private:
    int m_pointSet = 0;
    AcGePoint3d m_point;
    double m_bulge = 0.0;
};
