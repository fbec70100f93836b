#pragma once

// What the room reactors' files share: the drawing a reactor works on and the opening of the
// room or node it serves.
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"

namespace quorvelreactor {

inline AcDbDatabase* workingDatabase() {
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

inline AcDbDatabase* databaseOf(const AcDbObject* obj) {
    AcDbDatabase* db = obj != nullptr ? obj->database() : nullptr;
    return db != nullptr ? db : workingDatabase();
}

// The owner opened for read, erased ones included, held; empty when it cannot be opened.
inline AcDbObjectPointer<AcDbObject> openOwner(const AcDbObjectId& owner) {
    return AcDbObjectPointer<AcDbObject>(owner, AcDb::kForRead, true);
}

}  // namespace quorvelreactor
