// The database's arrays of ids, ints, doubles and pointers (AcArray of acge).
#pragma once

#include "AcDbObjectId.h"
#include "acarray.h"

using AcDbObjectIdArray = AcArray<AcDbObjectId>;
using AcDbIntArray = AcArray<int>;
using AcDbDoubleArray = AcArray<double>;
using AcDbVoidPtrArray = AcArray<void*>;
