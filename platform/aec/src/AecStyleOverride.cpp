// Yes/no overrides of styles, as xrecords in the style's extension dictionary.
#include <string>

#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrecord.h"
#include "AecDbBase.h"
#include "acutmem.h"
#include "adscodes.h"

namespace {

// A kind of "Hatch" gives the key "AEC_OVERRIDE_Hatch". A null kind must not get here, so both
// callers run validKind first.
std::wstring entryName(const ACHAR* kind) { return std::wstring(L"AEC_OVERRIDE_") + kind; }

bool validKind(const ACHAR* kind) { return kind != nullptr && *kind != L'\0'; }

}  // namespace

Acad::ErrorStatus aecSetStyleOverride(AcDbObjectId styleId, const ACHAR* kind, bool value) {
    if (!validKind(kind)) return Acad::eInvalidInput;
    AcDbObjectPointer<AecDbStyle> style(styleId, AcDb::kForWrite);
    if (style.openStatus() != Acad::eOk) return style.openStatus();
    // The extension dictionary is made with the first override, which is why the style itself is
    // opened for write even though the flag goes into a record below it.
    if (style->extensionDictionary().isNull())
        if (Acad::ErrorStatus es = style->createExtensionDictionary(); es != Acad::eOk) return es;
    AcDbObjectPointer<AcDbDictionary> extension(style->extensionDictionary(), AcDb::kForWrite);
    if (extension.openStatus() != Acad::eOk) return extension.openStatus();
    resbuf flag{};
    // 290 is the DXF group code for a boolean. aecGetStyleOverride accepts a record only if its
    // first item has this code, so the two must change together.
    flag.restype = 290;
    flag.resval.rint = value ? 1 : 0;
    const std::wstring name = entryName(kind);
    AcDbObjectId id;
    if (extension->getAt(name.c_str(), id) == Acad::eOk) {
        // An existing record is refilled in place, so it keeps its object id and the dictionary
        // entry is not touched.
        AcDbObjectPointer<AcDbXrecord> record(id, AcDb::kForWrite);
        if (record.openStatus() != Acad::eOk) return record.openStatus();
        return record->setFromRbChain(flag);
    }
    // The record is filled before setAt. Until the dictionary takes it, it belongs to this
    // function and is deleted on failure; afterwards the database owns it and it may only be
    // closed.
    auto* record = new AcDbXrecord();
    if (Acad::ErrorStatus es = record->setFromRbChain(flag); es != Acad::eOk) {
        delete record;
        return es;
    }
    if (Acad::ErrorStatus es = extension->setAt(name.c_str(), record, id); es != Acad::eOk) {
        delete record;
        return es;
    }
    record->close();
    return Acad::eOk;
}

// Writes value only when it returns eOk, so a caller can preset a default. A style without an
// extension dictionary, a missing entry and a record that does not start with the flag all give
// eKeyNotFound.
Acad::ErrorStatus aecGetStyleOverride(AcDbObjectId styleId, const ACHAR* kind, bool& value) {
    if (!validKind(kind)) return Acad::eInvalidInput;
    AcDbObjectPointer<AecDbStyle> style(styleId, AcDb::kForRead);
    if (style.openStatus() != Acad::eOk) return style.openStatus();
    if (style->extensionDictionary().isNull()) return Acad::eKeyNotFound;
    AcDbObjectPointer<AcDbDictionary> extension(style->extensionDictionary(), AcDb::kForRead);
    if (extension.openStatus() != Acad::eOk) return extension.openStatus();
    AcDbObjectId id;
    if (extension->getAt(entryName(kind).c_str(), id) != Acad::eOk) return Acad::eKeyNotFound;
    AcDbObjectPointer<AcDbXrecord> record(id, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk) return record.openStatus();
    resbuf* chain = nullptr;
    if (Acad::ErrorStatus es = record->rbChain(&chain); es != Acad::eOk) return es;
    const bool found = chain != nullptr && chain->restype == 290;
    if (found) value = chain->resval.rint != 0;
    // rbChain hands over a chain the caller must free, so the flag is copied out first and both
    // outcomes pass through this release.
    acutRelRb(chain);
    return found ? Acad::eOk : Acad::eKeyNotFound;
}
