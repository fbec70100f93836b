// Running numbers of rooms and AEC spaces, unique among the objects that share a prefix. They
// live in the drawing's product dictionary "AREA_KEYS": one dictionary per prefix, in it one
// Xrecord per numbered object under the object's handle text, holding the number as its first
// item (group code 90, a 32-bit number).
#pragma once

#include "AcDbObjectId.h"
#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbObject;

// The number of the object under the prefix in the working drawing; the first request hands out
// the lowest number of an object that is gone, else one more than the highest (numbers start at
// 1), and stores it. -1 on failure: no object, no dictionary, an unreadable entry under the
// prefix (numbered objects keep theirs), or nothing could be written.
KAVRAXDBX_EXPORT int getUniqueNumberFromString(const CString& prefix, const AcDbObject* object);

// Moves the number that `from` holds under the prefix to `to` (replacing one `to` held); `from`
// holds none afterwards. 1 on success, 0 when there is nothing to move or it cannot be written.
KAVRAXDBX_EXPORT int swapObjectsForUniqueNumber(const CString& prefix, const AcDbObjectId& from,
                                                const AcDbObjectId& to);
