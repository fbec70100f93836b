/*
 * Gives the preference objects their common dictionary, "ZUB_PREFERENCES", and access to its
 * entries by name. The open methods go through the base class and add a class check, so a caller
 * receives either an open preference object that it must close, or 0. In files this class adds
 * just a version number after the base data, and derived classes append theirs after that, which
 * fixes the reading order.
 */
#include "ArchCPreferences.h"

#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "PDB_Error.h"
#include "ZubPlvxDict.h"
#include "rxclass.h"
#include "detail/ZubScopedObject.h"

// This form registers the class without a way to create instances, so only classes derived from it
// can be made from a file.
ACRX_NO_CONS_DEFINE_MEMBERS(ArchCPreferences, ArchCBasisNOD)

using zub::detail::ScopedObject;

namespace {

constexpr Adesk::Int16 kPrefVersion = 1;
constexpr const wchar_t* kPrefDictName = L"ZUB_PREFERENCES";

}  // namespace

ArchCPreferences::ArchCPreferences() {
    m_initFlag = 0;
}

ArchCPreferences::~ArchCPreferences() = default;

CString ArchCPreferences::getcStrDictName() {
    return getDictionaryName();
}

CString ArchCPreferences::getDictionaryName() {
    return CString(kPrefDictName);
}

// Takes over the base store, and with it the last-modified time, but not the unique name. A null
// or an object of another class gives 0 and changes nothing.
int ArchCPreferences::setFrom(const ArchCBasisNOD* other) {
    const auto* prefs = ArchCPreferences::cast(other);
    if (prefs == nullptr) return 0;
    m_stdMember = prefs->m_stdMember;
    return 1;
}

// The search goes by dictionary key, not by the unique name, which may have changed since the
// entry was made. The id is null whenever the result is 0.
int ArchCPreferences::getIdFromPrefName(AcDbObjectId& id, const CString& name, AcDbDatabase* pDb) {
    id = AcDbObjectId();
    const ScopedObject<AcDbDictionary> dict(getPlvxDict(kPrefDictName, AcDb::kForRead, pDb));
    if (!dict) return 0;
    const bool found = dict->getAt(name.GetString(), id) == Acad::eOk;
    if (!found) id = AcDbObjectId();
    return found ? 1 : 0;
}

int ArchCPreferences::openTyped(ArchCPreferences*& pObj, const CString& name, AcDbDatabase* pDb,
                                bool forWrite) {
    ArchCBasisNOD* entry = nullptr;
    const int opened = forWrite ? ArchCBasisNOD::openForWrite(entry, kPrefDictName, name, pDb)
                                : ArchCBasisNOD::openForRead(entry, kPrefDictName, name, pDb);
    if (opened == 0 || entry == nullptr) return 0;
    // From here on the entry is closed on every return until release() gives it up, so the error
    // path needs no close of its own.
    ScopedObject<ArchCBasisNOD> held(entry);
    if (ArchCPreferences::cast(entry) == nullptr) {
        ZubInternalErrorText(0, __FILE__, __LINE__, name.GetString());
        return 0;
    }
    // The caller closes the entry it is handed.
    pObj = ArchCPreferences::cast(held.release());
    return 1;
}

int ArchCPreferences::openForRead(ArchCPreferences*& pObj, const CString& name, AcDbDatabase* pDb) {
    return openTyped(pObj, name, pDb, false);
}

int ArchCPreferences::openForWrite(ArchCPreferences*& pObj, const CString& name, AcDbDatabase* pDb) {
    return openTyped(pObj, name, pDb, true);
}

Acad::ErrorStatus ArchCPreferences::dwgInFields(AcDbDwgFiler* pFiler) {
    const Acad::ErrorStatus es = ArchCBasisNOD::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    Adesk::Int16 version = 0;
    // The member changes only after a successful read; a failure reaches the caller through the
    // filer's status.
    if (pFiler->readInt16(&version) == Acad::eOk) m_prefVersion = version;
    return pFiler->filerStatus();
}

Acad::ErrorStatus ArchCPreferences::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCBasisNOD::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    pFiler->writeInt16(kPrefVersion);
    return pFiler->filerStatus();
}

Acad::ErrorStatus ArchCPreferences::dxfInFields(AcDbDxfFiler* pFiler) {
    if (ArchCBasisNOD::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    if (!pFiler->atSubclassData(L"ArchCPreferences")) return pFiler->filerStatus();
    resbuf rb;
    if (!readExpectedGroup(pFiler, AcDb::kDxfInt16, rb)) return pFiler->filerStatus();
    m_prefVersion = rb.resval.rint;
    return pFiler->filerStatus();
}

Acad::ErrorStatus ArchCPreferences::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCBasisNOD::dxfOutFields(pFiler);
    if (es != Acad::eOk) return es;
    // The marker must match the name that dxfInFields asks for, or the version behind it is not
    // read.
    if (pFiler->writeSubclassMarker(L"ArchCPreferences") != Acad::eOk) return pFiler->filerStatus();
    pFiler->writeInt16(AcDb::kDxfInt16, kPrefVersion);
    return pFiler->filerStatus();
}
