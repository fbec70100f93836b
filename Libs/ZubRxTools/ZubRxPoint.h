// Point functions on the host's AcGePoint3d. They work like the host's ADS polar point and angle
// functions on the x and y of the points (z is kept by the polar point); tolerance 1e-5.
#pragma once
#include "AcGePoint3d.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// out = base moved by distance in the direction of angle (radians, in the XY plane; z kept).
DORVAN18_EXPORT void RxPolar(const AcGePoint3d& base, double angle, double distance, AcGePoint3d& out);
// Length of P - Q.
DORVAN18_EXPORT double RxDistance(const AcGePoint3d& p, const AcGePoint3d& q);
// The host's angle of the line from P to Q in [0, 2pi); a value within 1e-5 of 2pi gives 0.
DORVAN18_EXPORT double RxAngle(const AcGePoint3d& p, const AcGePoint3d& q);
