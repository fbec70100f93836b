// Helpers of the AEC model for the objects it keeps in dictionaries of the named-object
// dictionary.
#pragma once

#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"

namespace aecdb {

struct CloseObject {
    void operator()(AcDbObject* object) const {
        if (object != nullptr) object->close();
    }
};
template <class T>
using Opened = std::unique_ptr<T, CloseObject>;

// The entry `key` of `dictionary` as a dictionary id, made when missing and `create` is set
// (the dictionary is upgraded to write for that); null when there is none.
AcDbObjectId subDictionary(AcDbDictionary* dictionary, const ACHAR* key, bool create);
// The dictionary `key` of the drawing's named-object dictionary, open in `mode`; made when
// missing and `create` is set. Null when there is none.
AcDbDictionary* namedDictionary(AcDbDatabase* db, const ACHAR* key, AcDb::OpenMode mode, bool create);
// The entry `name` of the dictionary, found without regard to case; null when there is none.
AcDbObjectId findNoCase(const AcDbDictionary* dictionary, const ACHAR* name);
// The entry `name` (without regard to case) of the named-object dictionary `dictionaryName`;
// eKeyNotFound when there is none.
Acad::ErrorStatus findIn(AcDbDatabase* db, const ACHAR* dictionaryName, const ACHAR* name, AcDbObjectId& id);
// Adds `object` (taken over: deleted on failure) under `name` to the named-object dictionary
// `dictionaryName`, made when missing; eInvalidInput for an empty name, eDuplicateKey when the
// name is taken (in any case).
Acad::ErrorStatus addTo(AcDbDatabase* db, const ACHAR* dictionaryName, const ACHAR* name, AcDbObject* object,
                        AcDbObjectId& id);

}  // namespace aecdb
