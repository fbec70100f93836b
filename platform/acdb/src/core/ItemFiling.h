// DWG filing of one group (an AcDbDxfItem), as extended data and xrecords keep them: Int16 group
// code, then the value by its type (String for texts and handles, Double, Point3d for 2D and 3D
// points, Int16 for Int16 and Boolean groups, Int32, Int64, BChunk, ids as below).
#pragma once

#include "AcDbDxfItem.h"
#include "acadstrc.h"

class AcDbDwgFiler;

namespace acdbcore {

// The reference kind (AcDb::ReferenceType) of an id group: 340-349, 390-399, 480 and 481 hard
// pointers, 350-359 soft ownership, 360-369 hard ownership, others soft pointers.
int referenceTypeOf(int groupCode);

// The value of one group by its type (ids by their reference kind); nothing for a group without
// a value or of no known type. The filer's status after the value.
Acad::ErrorStatus writeDwgValue(AcDbDwgFiler* f, const AcDbDxfItem& item);
// Reads what writeDwgValue wrote into item, whose code is set.
Acad::ErrorStatus readDwgValue(AcDbDwgFiler* f, AcDbDxfItem& item);

// The code, then the value. Ids keep their reference kind by group code, so that clones follow
// them as the code says. A group without a value (or of no known type) writes its code alone.
Acad::ErrorStatus writeDwgItem(AcDbDwgFiler* f, const AcDbDxfItem& item);

// Reads what writeDwgItem wrote into item. A group without a value reads its
// code alone; a code of no known type sets and returns eInvalidResBuf. Otherwise the filer's
// status after the value.
Acad::ErrorStatus readDwgItem(AcDbDwgFiler* f, AcDbDxfItem& item);

}  // namespace acdbcore
