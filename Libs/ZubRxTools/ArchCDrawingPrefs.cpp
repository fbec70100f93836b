/*
 * Keeps the current drawing scale as int 0 of a member store inside one dictionary entry with a
 * fixed name. The static methods find that entry by its name, open it through the parent class,
 * check its class and close it again after use, while the two open methods leave the closing to
 * the caller. Reading never creates the entry; setting the scale does so when it is missing.
 * Copies are new objects that take over the store and are entered in the target database. In files
 * the parent's data comes first, then a version number, then the store, and reading relies on that
 * same order.
 */
#include "ArchCDrawingPrefs.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "PDB_Error.h"
#include "rxclass.h"
#include "detail/ZubScopedObject.h"

ACRX_DXF_DEFINE_MEMBERS(ArchCDrawingPrefs, ArchCPreferences, AcDb::kDHL_1800, 6, 0, ARCH_DWG_PREFS,
                        Dorvan16)

using zub::detail::ScopedObject;

namespace {

// Both output methods write this constant, not the version that was read, so an object read with
// version 1 is filed again with 2.
constexpr Adesk::Int16 kDwgPrefVersion = 2;
constexpr const wchar_t* kDwgPrefsName = L"ZUB_DWG_PREFS";
constexpr int kDefaultScale = 12;  // "M 1:100"

// Callbacks of the own store; each acts only for this class.
AcDbDwgFiler* undoFilerOf(AcRxClass* ownerClass, AcDbObject* owner) {
    if (ownerClass != ArchCDrawingPrefs::desc() || owner == nullptr) return nullptr;
    return owner->undoFiler();
}
// Accepts the change with no further work.
int onMemberChanged(AcRxClass*, AcDbObject*, int, int) {
    return 1;
}
void writeEnable(AcRxClass* ownerClass, AcDbObject* owner, int autoUndo, int recordModified) {
    if (ownerClass != ArchCDrawingPrefs::desc() || owner == nullptr) return;
    owner->assertWriteEnabled(autoUndo != 0, recordModified != 0);
}

}  // namespace

ArchCDrawingPrefs::ArchCDrawingPrefs() {
    m_ownMember.initStandardMember(ArchCDrawingPrefs::desc(), this, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The default scale is set before the three callbacks below are installed, so this first write
    // does not go through them.
    m_ownMember.setIntMember(0, kDefaultScale, 0);
    m_ownMember.setCallUndoFiler(undoFilerOf);
    m_ownMember.setCallPerformUpdate(onMemberChanged);
    m_ownMember.setCallAssertWriteEnabled(writeEnable);
}

ArchCDrawingPrefs::~ArchCDrawingPrefs() = default;

// The holder closes the entry if its class is wrong; pObj is then left as it was. Only after the
// class check does release() hand the open entry on.
int ArchCDrawingPrefs::openTyped(ArchCDrawingPrefs*& pObj, AcDbDatabase* pDb, bool forWrite) {
    ArchCPreferences* entry = nullptr;
    const int opened = forWrite ? ArchCPreferences::openForWrite(entry, kDwgPrefsName, pDb)
                                : ArchCPreferences::openForRead(entry, kDwgPrefsName, pDb);
    if (opened == 0 || entry == nullptr) return 0;
    ScopedObject<ArchCPreferences> held(entry);
    if (ArchCDrawingPrefs::cast(entry) == nullptr) {
        ZubInternalErrorText(0, __FILE__, __LINE__, kDwgPrefsName);
        return 0;
    }
    // The caller closes the entry it is handed.
    pObj = ArchCDrawingPrefs::cast(held.release());
    return 1;
}

int ArchCDrawingPrefs::openForRead(ArchCDrawingPrefs*& pObj, AcDbDatabase* pDb) {
    return openTyped(pObj, pDb, false);
}

int ArchCDrawingPrefs::openForWrite(ArchCDrawingPrefs*& pObj, AcDbDatabase* pDb) {
    return openTyped(pObj, pDb, true);
}

// An entry already present under the name gives 1 at once and keeps its scale, so repeated calls
// are harmless.
int ArchCDrawingPrefs::initStandard(AcDbDatabase* pDb) {
    AcDbObjectId id;
    if (getIdFromPrefName(id, kDwgPrefsName, pDb) != 0) return 1;
    auto* prefs = new ArchCDrawingPrefs();
    // The name must be set before init, which makes the dictionary key from it. Under the default
    // name "STANDARD" the lookups by kDwgPrefsName would not find the object.
    prefs->setcStrUnicName(kDwgPrefsName);
    prefs->m_initFlag = prefs->init(pDb);
    if (prefs->m_initFlag == 0) {
        delete prefs;
        return 0;
    }
    // After a successful init the database owns the object, so it is closed and not deleted; after
    // a failed one it still belongs to this method.
    prefs->close();
    return 1;
}

zub::eScales ArchCDrawingPrefs::getCurrentScale(AcDbDatabase* pDb) {
    ArchCDrawingPrefs* raw = nullptr;
    if (openForRead(raw, pDb) == 0) return static_cast<zub::eScales>(-1);
    const ScopedObject<ArchCDrawingPrefs> prefs(raw);
    return prefs->getCurrentScaleDirect();
}

zub::eScales ArchCDrawingPrefs::getCurrentScaleDirect() const {
    return static_cast<zub::eScales>(m_ownMember.getIntMember(0));
}

// At most two attempts: when the first open fails, initStandard creates the entry and the second
// attempt stores the scale. If that open fails too, the method ends without storing or reporting
// anything.
void ArchCDrawingPrefs::setCurrentScale(zub::eScales scale) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        ArchCDrawingPrefs* raw = nullptr;
        if (openForWrite(raw, nullptr) != 0) {
            const ScopedObject<ArchCDrawingPrefs> prefs(raw);
            prefs->m_ownMember.setIntMember(0, scale, 1);
            return;
        }
        if (attempt == 0 && initStandard(nullptr) == 0) return;
    }
}

AcDbObjectId ArchCDrawingPrefs::getObjectId(AcDbDatabase* pDb) {
    ArchCDrawingPrefs* raw = nullptr;
    if (openForRead(raw, pDb) == 0) return AcDbObjectId();
    const ScopedObject<ArchCDrawingPrefs> prefs(raw);
    return prefs->objectId();
}

// Only the own store is taken over; the parent's store with the last-modified time and the unique
// name stay as they are.
int ArchCDrawingPrefs::setFrom(const ArchCBasisNOD* other) {
    const auto* prefs = ArchCDrawingPrefs::cast(other);
    if (prefs == nullptr) return 0;
    m_ownMember = prefs->m_ownMember;
    return 1;
}

int ArchCDrawingPrefs::copyInto(AcDbDatabase* pDb) const {
    auto* copy = new ArchCDrawingPrefs();
    copy->m_ownMember = m_ownMember;
    copy->setcStrUnicName(kDwgPrefsName);
    copy->m_initFlag = copy->init(pDb);
    if (copy->m_initFlag == 0) {
        delete copy;
        return 0;
    }
    copy->close();
    return 1;
}

int ArchCDrawingPrefs::copyToOtherDrawing(AcDbDatabase* pDb) {
    assertReadEnabled();
    // Copying into the side drawing of an export (a null target) is not supported yet.
    if (pDb == nullptr) return 0;
    return copyInto(pDb);
}

int ArchCDrawingPrefs::copyFromOtherDrawing() {
    assertReadEnabled();
    // This object belongs to the side drawing, so the target must come from the host's working
    // database and not from the object's own.
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (working == nullptr) return 0;
    return copyInto(working);
}

Acad::ErrorStatus ArchCDrawingPrefs::dwgInFields(AcDbDwgFiler* pFiler) {
    const Acad::ErrorStatus es = ArchCPreferences::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    // Read into a local first, so that a failed read leaves the member unchanged.
    Adesk::Int16 version = 0;
    if (pFiler->readInt16(&version) != Acad::eOk) return pFiler->filerStatus();
    m_dwgPrefVersion = version;
    m_ownMember.dwgInStdMember(pFiler);
    return pFiler->filerStatus();
}

Acad::ErrorStatus ArchCDrawingPrefs::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCPreferences::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    if (pFiler->writeInt16(kDwgPrefVersion) != Acad::eOk) return pFiler->filerStatus();
    m_ownMember.dwgOutStdMember(pFiler);
    return pFiler->filerStatus();
}

Acad::ErrorStatus ArchCDrawingPrefs::dxfInFields(AcDbDxfFiler* pFiler) {
    if (ArchCPreferences::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    if (!pFiler->atSubclassData(L"ArchCDrawingPrefs")) return pFiler->filerStatus();
    resbuf rb;
    // On a wrong group code the helper has pushed the group back and set the filer's status, which
    // is what is returned here.
    if (!readExpectedGroup(pFiler, AcDb::kDxfInt16, rb)) return pFiler->filerStatus();
    m_dwgPrefVersion = rb.resval.rint;
    m_ownMember.dxfInStdMember(pFiler);
    return pFiler->filerStatus();
}

Acad::ErrorStatus ArchCDrawingPrefs::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCPreferences::dxfOutFields(pFiler);
    if (es != Acad::eOk) return es;
    if (pFiler->writeSubclassMarker(L"ArchCDrawingPrefs") != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->writeInt16(AcDb::kDxfInt16, kDwgPrefVersion) != Acad::eOk) return pFiler->filerStatus();
    m_ownMember.dxfOutStdMember(pFiler);
    return pFiler->filerStatus();
}
