#include "PlvxDict.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "acedprint.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"PlvxDict";
constexpr const ACHAR* kArch = L"ARCH";
constexpr const ACHAR* kOldArch = L"ARCH_DICTS";

// Opens `object` for write, printing the status when that fails.
bool upgradeForWrite(AcDbObject* object) {
    if (object->isWriteEnabled()) return true;
    const Acad::ErrorStatus es = object->upgradeOpen();
    if (es == Acad::eOk) return true;
    acutPrintf(L"es=%X", static_cast<unsigned>(es));
    return false;
}

// The entry `name` of the open dictionary, made (a new dictionary) when missing and `create` is
// set; open for write with `create`, else for read. Null when it is missing or fails.
AcDbDictionary* subDictionary(AcDbDictionary* parent, const ACHAR* name, bool create) {
    const AcDb::OpenMode mode = create ? AcDb::kForWrite : AcDb::kForRead;
    AcDbObjectId id;
    if (parent->getAt(name, id) == Acad::eOk) {
        AcDbObjectPointer<AcDbObject> object;
        if (Acad::ErrorStatus es = object.open(id, mode); !ZUB_CHECK_AS(kSource, es == Acad::eOk)) {
            if (create) acutPrintf(L"es=%X", static_cast<unsigned>(es));
            return nullptr;
        }
        AcDbDictionary* dictionary = AcDbDictionary::cast(object.object());
        if (dictionary == nullptr) return nullptr;  // another kind of entry, closed again
        AcDbObject* handed = nullptr;
        object.release(handed);
        return dictionary;
    }
    if (!create || !upgradeForWrite(parent)) return nullptr;
    auto* dictionary = new AcDbDictionary();
    if (!ZUB_CHECK_AS(kSource, parent->setAt(name, dictionary, id) == Acad::eOk)) {
        delete dictionary;
        return nullptr;
    }
    return dictionary;
}

}  // namespace

AcDbDictionary* getPlvxDict(const ACHAR* name, bool create, AcDbDatabase* database) {
    if (database == nullptr) database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr || name == nullptr) return nullptr;
    AcDbObjectPointer<AcDbDictionary> arch;
    {
        AcDbObjectPointer<AcDbDictionary> named(database->namedObjectsDictionaryId(), AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, named.openStatus() == Acad::eOk)) return nullptr;
        if (!named->has(kArch) && named->has(kOldArch) && upgradeForWrite(named)) named->setName(kOldArch, kArch);
        arch = tundrel::heldOpen(subDictionary(named, kArch, create));
    }
    if (!arch) return nullptr;
    return subDictionary(arch, name, create);
}
