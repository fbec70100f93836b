/*
 * Reads one class level's version and records it on the object even when it is then refused.
 */
#include "TundrelClass.h"

namespace tundrel {

Acad::ErrorStatus readLevelVersion(AcDbDwgFiler* filer, AecFiledVersions* object, const AcRxClass* level) {
    Adesk::Int16 version = 0;
    if (filer->readInt16(&version) != Acad::eOk) return filer->filerStatus();
    object->setFiledVersion(level, version);
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    // Version 25 skips one Boolean; 19 and 30 skip none.
    if (version >= kBirthVersion && version < kCurrentVersion) {
        Adesk::Boolean dropped = Adesk::kFalse;
        filer->readBoolean(&dropped);
    }
    return filer->filerStatus();
}

}  // namespace tundrel
