// The product's dictionaries of a drawing: the named-object dictionary holds a dictionary "ARCH",
// which holds one dictionary per kind of named object. These two functions open such a kind's
// dictionary and enter a new object into it under a free key.
#pragma once

#include "AcDbObjectId.h"
#include "CString.h"
#include "acdb.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbDatabase;
class AcDbDictionary;
class AcDbObject;

// The kind's dictionary `dictName` inside "ARCH" of `pDb` (null: the working database). For read
// access it is opened for read and null when "ARCH" or the kind's dictionary is missing; for any
// other mode "ARCH" and the kind's dictionary are created when missing and the result is open for
// write. Null on any failure; the caller closes the result.
DORVAN18_EXPORT AcDbDictionary* getPlvxDict(const wchar_t* dictName, AcDb::OpenMode mode,
                                            AcDbDatabase* pDb);
DORVAN18_EXPORT AcDbDictionary* getPlvxDict(const CString& dictName, AcDb::OpenMode mode,
                                            AcDbDatabase* pDb);

// Adds `pObj` (not yet in a database) to the kind's dictionary `dictName` of `pDb`, creating the
// dictionaries when missing. An empty or taken key, or one the dictionary refuses, is replaced by
// a random decimal key. 1 with the object's id and the key used; 0 when the dictionary cannot be
// opened (reported) or the object cannot be added. The object stays open; the caller closes it.
DORVAN18_EXPORT int addToPlvxDictUnique(AcDbObject* pObj, AcDbObjectId& id, const CString& dictName,
                                        CString& key, AcDbDatabase* pDb);

// A random decimal key as the product makes them: r1 * 10000 + r2 of two values 0..32767.
DORVAN18_EXPORT CString ZubRandomDictKey();
