// The product dictionaries of a drawing: dictionaries inside the dictionary "ARCH" of the
// named-object dictionary. TundrelDBX keeps its own copy of this routine: it links no other
// module of the product.
#pragma once

#include "AcDbDictionary.h"
#include "TundrelClass.h"

// The product dictionary `name`, or null. Without a database the working database is used.
// When the named-object dictionary has no "ARCH" but has "ARCH_DICTS", that entry is renamed
// "ARCH" first (also when not creating). With `create`, a missing "ARCH" and a missing `name`
// are made and the dictionary comes back open for write (an object that cannot be opened for
// write prints "es=%X" with the status); without it nothing is made and it comes back open for
// read. The caller closes it.
TUNDRELDBX_EXPORT AcDbDictionary* getPlvxDict(const ACHAR* name, bool create, AcDbDatabase* database = nullptr);
