// Opening the entity of an ADS name as an object of one class, within the utility library.
#pragma once

#include "AcDbObjectId.h"
#include "AcDbObjectPointer.h"
#include "adsdef.h"

namespace pb {

// The entity opened as a T; an empty pointer (openStatus not eOk) when the name resolves to no
// object id, the entity is erased or of another class.
template <class T>
AcDbObjectPointer<T> openEntity(const ads_name ent, AcDb::OpenMode mode) {
    AcDbObjectPointer<T> object;
    AcDbObjectId id;
    if (ent != nullptr && acdbGetObjectId(id, ent) == Acad::eOk && !id.isNull()) object.open(id, mode);
    return object;
}

}  // namespace pb
