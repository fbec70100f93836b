// The geometry library's arrays: host arrays (AcArray, from the runtime library's acarray.h) of
// points, vectors and numbers. find and contains on point and vector arrays compare under the
// global tolerance, through their operator==.
#pragma once

#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "acarray.h"

using AcGePoint2dArray = AcArray<AcGePoint2d>;
using AcGePoint3dArray = AcArray<AcGePoint3d>;
using AcGeVector2dArray = AcArray<AcGeVector2d>;
using AcGeVector3dArray = AcArray<AcGeVector3d>;
using AcGeDoubleArray = AcArray<double>;
using AcGeIntArray = AcArray<int>;
