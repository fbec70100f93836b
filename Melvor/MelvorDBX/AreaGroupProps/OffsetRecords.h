// Offset records kept in the extended record "OFFSET" of a dictionary: a count N (60), then N
// points (10), N offset vectors (11) and N numbers (38).
#pragma once

#include "AcDbObjectId.h"
#include "AcGeArrays.h"

// Reads the records; true only when the count is not zero and every item is there with its code.
// The arrays are sized to the count and filled in order.
bool readOffsetRecords(AcDbObjectId dictionary, int& count, AcGePoint3dArray& points, AcGeVector3dArray& vectors,
                       AcGeDoubleArray& numbers);
// Replaces the records by the first `count` entries of the arrays, adding "OFFSET" to the
// dictionary when it is missing; true when the data was set.
bool writeOffsetRecords(AcDbObjectId dictionary, int count, const AcGePoint3dArray& points,
                        const AcGeVector3dArray& vectors, const AcGeDoubleArray& numbers);
// The vector of record `index`; false when the records cannot be read or the index is not one.
bool getOffsetVector(AcDbObjectId dictionary, int index, AcGeVector3d& vector);
// Replaces the vector of record `index` and writes all records back; the result of the write.
bool setOffsetVector(AcDbObjectId dictionary, int index, const AcGeVector3d& vector);
