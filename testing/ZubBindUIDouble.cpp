// Stands in for the run-time binding of DorvanUI in tests of the core libraries, which load no
// DorvanUI: a module is mapped when the dynamic linker has it, no full product runs, there is no
// document manager, the resource instance is a fixed non-null handle, a drawing is read straight
// into the database, and an owner is set by the test's setter (directly when it has none). It replaces the binding's object whole: a test program that takes this file and
// calls a binding function not defined here fails to link instead of mixing both.
#include "ZubBindUIDouble.h"

#include "AcDbDatabase.h"
#include "AcDbObject.h"
#include "ZubBindUI.h"
#include "libloaderapi.h"

namespace zubtest {

std::function<void(AcDbObjectId, AcDbObjectId)>& ownerIdSetter() {
    static std::function<void(AcDbObjectId, AcDbObjectId)> setter;
    return setter;
}

}  // namespace zubtest

int isModuleLoaded(const wchar_t* moduleFileName, int) {
    return moduleFileName != nullptr && GetModuleHandleW(moduleFileName) != nullptr ? 1 : 0;
}

int IsPlavexProduct() { return 0; }

HINSTANCE ArchGetAcadResourceInstance() {
    static int module = 0;
    return reinterpret_cast<HINSTANCE>(&module);
}

int readDwgDbxAfterNew(AcDbDatabase* database, const ACHAR* fileName) {
    return database != nullptr && database->readDwgFile(fileName) == Acad::eOk ? 1 : 0;
}

AcApDocManager* ArchGetAcadDocManager() { return nullptr; }

void ArchSetOwnerId(AcDbObjectId objectId, AcDbObjectId ownerId) {
    if (zubtest::ownerIdSetter()) {
        zubtest::ownerIdSetter()(objectId, ownerId);
        return;
    }
    AcDbObject* object = nullptr;
    if (!objectId.isValid() || acdbOpenObject(object, objectId, AcDb::kForWrite) != Acad::eOk) return;
    object->setOwnerId(ownerId);
    object->close();
}
