// The product's dictionaries of a drawing: the named-object dictionary holds a dictionary "ARCH",
// which holds one dictionary per kind of named object. These functions open such a kind's
// dictionary and enter a new object into it under a free key.
//
// Drawings of an older layout keep "ARCH" under the key "ARCH_DICTS"; the first getPlvxDict on
// such a drawing (for read too) renames that entry to "ARCH".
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
// write. Null on any failure (only a refused upgrade of a dictionary to write is reported); the
// caller closes the result. An entry `dictName` that is not a dictionary gives null.
DORVAN18_EXPORT AcDbDictionary* getPlvxDict(const wchar_t* dictName, AcDb::OpenMode mode,
                                            AcDbDatabase* pDb);
DORVAN18_EXPORT AcDbDictionary* getPlvxDict(const CString& dictName, AcDb::OpenMode mode,
                                            AcDbDatabase* pDb);

// Adds `pObj` (not yet in a database) to the kind's dictionary `dictName` of `pDb` (null: the
// working database), creating the dictionaries when missing. An empty or taken key, or one the
// dictionary refuses as invalid, is replaced by random keys (ZubRandomDictKey) until one is free.
// 1 with the object's id and the key used written back; 0 when there is no database or the
// dictionary cannot be opened (reported) or the object cannot be added (it is then not in the
// database and stays the caller's). `id` is null unless the result is 1. On success the object
// stays open for write; the caller closes it.
DORVAN18_EXPORT int addToPlvxDictUnique(AcDbObject* pObj, AcDbObjectId& id, const CString& dictName,
                                        CString& key, AcDbDatabase* pDb);

// A random decimal key as the product makes them: "%ld" of r1 * 10000 + r2, r1 and r2 two
// successive values 0..32767 of the C runtime's generator (rand; its state decides the keys).
DORVAN18_EXPORT CString ZubRandomDictKey();
