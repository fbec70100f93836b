// Tags of AEC objects: a multi-view block reference anchored to the object it labels, with the
// property set whose values its attributes show attached to that object.
#pragma once

#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "CString.h"

#ifndef WESSICDBX_EXPORT
#define WESSICDBX_EXPORT
#endif

class CStringArray;

// Places a tag of the multi-view block definition `mvBlockName` on `target` (an AEC object of the
// working drawing) at `location` with the uniform scale `scale`, and attaches a property set of
// the definition `psetName` to the target (one it has already counts). 1 with the tag's id in
// `tag`; 0 when a name is not found or a step fails, and the drawing is left as it was: no tag,
// and no property set attached by this call. Exported under its plain name.
WESSICDBX_EXPORT int addMvBlockTag(const CString& mvBlockName, const CString& psetName, const AcDbObjectId& target,
                                   const AcGePoint3d& location, double scale, AcDbObjectId& tag)
    __asm__("addMvBlockTag");

// Appends to `names` the multi-view block definitions of the working drawing whose view blocks
// show a property of the set `psetName`: an attribute tag holding the set's name followed by ":"
// (any case). Each definition once; the answer is the size of `names` afterwards (names that
// were there count too). Exported under its plain name.
WESSICDBX_EXPORT int getMvBlockListForPset(const CString& psetName, CStringArray& names)
    __asm__("getMvBlockListForPset");
