// AcGe: the geometry library's result codes and entity type codes.
#pragma once

struct AcGe {
    // Why a geometric construction or query could not give a result. Functions that take an
    // ErrorCondition& set it to kOk on success and leave their object unchanged on failure.
    enum ErrorCondition {
        kOk = 0,
        k0This,                          // this vector is of zero length
        k0Arg1,                          // the first argument is of zero length
        k0Arg2,                          // the second argument is of zero length
        kPerpendicularArg1Arg2,
        kEqualArg1Arg2,                  // two of the defining points coincide
        kEqualArg1Arg3,
        kEqualArg2Arg3,
        kLinearlyDependentArg1Arg2Arg3,  // three points on one line
        kArg1TooBig,
        kArg1OnThis,
        kArg1InsideThis,
        kNonCoplanarGeometry,
        kDegenerateGeometry,
        kSingularPoint
    };

    // Run-time type codes of the geometric entities (AcGeEntity2d/3d::type). The numbers are
    // the host's: stored data and callers compare them (elliptical arc 16, spline 33).
    enum EntityId {
        kEntity2d = 0,
        kEntity3d = 1,
        kCircArc2d = 10,
        kCircArc3d = 11,
        kCurve2d = 14,
        kCurve3d = 15,
        kEllipArc2d = 16,
        kEllipArc3d = 17,
        kLine2d = 18,
        kLine3d = 19,
        kLinearEnt2d = 20,
        kLinearEnt3d = 21,
        kLineSeg2d = 22,
        kLineSeg3d = 23,
        kPlanarEnt = 24,
        kPlane = 25,
        kSplineEnt2d = 33
    };
};
