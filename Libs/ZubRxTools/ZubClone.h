// Deep and wblock cloning of objects given by id, into an owner, with the caller's id mapping.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "adesk.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbIdMapping;
class AcDbObject;
class AcRxObject;

// Opens the object for read and has it deep-clone itself into `pOwner` with the mapping; the
// clone, when one was made, is closed. 1 on success and for a null id (nothing is cloned); 0
// (reported) when the object cannot be opened or the host refuses the clone.
DORVAN18_EXPORT int ZUB_deepCloneId(AcDbObjectId id, AcDbObject* pOwner, AcDbIdMapping& idMap,
                                    Adesk::Boolean isPrimary = Adesk::kTrue);
// The same for each id in order: the result of the last one (1 for an empty array).
DORVAN18_EXPORT int ZUB_deepCloneIdArray(const AcDbObjectIdArray& ids, AcDbObject* pOwner,
                                         AcDbIdMapping& idMap,
                                         Adesk::Boolean isPrimary = Adesk::kTrue);

// The wblock form: the owner is any run-time object (a database or a database object). 1 on
// success and for a null id; 0 (reported) when the object cannot be opened or the clone fails.
DORVAN18_EXPORT int ZUB_wblockCloneId(AcDbObjectId id, AcRxObject* pOwner, AcDbIdMapping& idMap,
                                      Adesk::Boolean isPrimary = Adesk::kTrue);
// The same for each id in order: the result of the last one (1 for an empty array).
DORVAN18_EXPORT int ZUB_wblockCloneIdArray(const AcDbObjectIdArray& ids, AcRxObject* pOwner,
                                           AcDbIdMapping& idMap,
                                           Adesk::Boolean isPrimary = Adesk::kTrue);
