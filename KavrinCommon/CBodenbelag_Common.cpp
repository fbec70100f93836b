/*
 * Keeps floor coverings as named entries of one dictionary and moves them between drawings and
 * files. The static calls pass the dictionary name to ArchCBasisNOD or go through the kavrin
 * templates, which take the class as a parameter. Looking up an id by name may write to the
 * drawing, because a missing covering is created on the way; opening by name goes another way.
 * Copies into a side drawing keep the time stamp of their source. Filing handles the base part
 * before the own part in both directions.
 */
#include "CBodenbelag_Common.h"

#include "CRaumbez_Common.h"
#include "KavrinDesignation.h"
#include "rxclass.h"

// Registers the class with the ObjectARX runtime, which also supplies the desc() and cast() used
// below. Saved drawings refer to the class by these names, so changing them cuts off existing
// entries.
ACRX_DXF_DEFINE_MEMBERS(ArchCBodenbelag, ArchCBasisNOD, AcDb::kDHL_1800, 6, 0, ARCH_SPACECOVER,
                        KavrinCommon18)

CString ArchCBodenbelag::m_cStrDictName = L"ZUB_BODENBELAG";

ArchCBodenbelag::ArchCBodenbelag() {
    kavrin::layOutStore(m_ownMember, ArchCBodenbelag::desc(), this, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

ArchCBodenbelag::~ArchCBodenbelag() = default;

const ZUB_CStdMember& ArchCBodenbelag::getStdMember() const { return m_ownMember; }
void ArchCBodenbelag::setFromStdMember(const ZUB_CStdMember& member) { m_ownMember = member; }
CString ArchCBodenbelag::getDictionaryName() { return m_cStrDictName; }
CString ArchCBodenbelag::getcStrDictName() { return m_cStrDictName; }
void ArchCBodenbelag::setModifiedNow() { ArchCBasisNOD::setModifiedNow(); }
// Nothing to react to: the store is laid out with all counts zero.
void ArchCBodenbelag::performUpdate(ZUB_CStdMember::eMemberType, int) {}

int ArchCBodenbelag::init(const CString& name, AcDbDatabase* pDb) {
    // The name comes first, because the base init is given only the drawing and enters the object
    // under the name it already has.
    setcStrUnicName(name);
    m_initFlag = ArchCBasisNOD::init(pDb);
    return m_initFlag;
}

int ArchCBodenbelag::init(const ArchCBodenbelag* other, AcDbDatabase* pDb) {
    if (other == nullptr) return 0;
    return init(other->getcStrUnicName(), pDb);
}

int ArchCBodenbelag::initStandard(AcDbDatabase* pDb) { return kavrin::initStandardOf<ArchCBodenbelag>(pDb); }

AcDbObjectId ArchCBodenbelag::getIdSTANDARD(AcDbDatabase* pDb) {
    AcDbObjectId id;
    getIdFromUnicName(id, kavrin::kStandardName, pDb);
    return id;
}

int ArchCBodenbelag::getIdFromUnicName(AcDbObjectId& id, const CString& name, AcDbDatabase* pDb) {
    // A result of 0 ends the call before anything is created. A result of 1 with a null id means
    // the list is there but lacks the name; then an entry is created, and the next lookup of that
    // name finds it.
    if (ArchCBasisNOD::getIdFromUnicName(id, m_cStrDictName, name, pDb) == 0) return 0;
    if (!id.isNull()) return 1;
    id = kavrin::createEntry<ArchCBodenbelag>(name, pDb);
    return id.isNull() ? 0 : 1;
}

int ArchCBodenbelag::openForRead(ArchCBodenbelag*& pObj, const CString& name, AcDbDatabase* pDb) {
    return kavrin::openByName(pObj, name, pDb, AcDb::kForRead);
}
int ArchCBodenbelag::openForWrite(ArchCBodenbelag*& pObj, const CString& name, AcDbDatabase* pDb) {
    return kavrin::openByName(pObj, name, pDb, AcDb::kForWrite);
}
int ArchCBodenbelag::openForRead(ArchCBodenbelag*& pObj, AcDbDatabase* pDb) {
    return openForRead(pObj, kavrin::kStandardName, pDb);
}
int ArchCBodenbelag::openForWrite(ArchCBodenbelag*& pObj, AcDbDatabase* pDb) {
    return openForWrite(pObj, kavrin::kStandardName, pDb);
}

int ArchCBodenbelag::fillListBox(CWnd* pWnd, int combo, AcDbDatabase* pDb) {
    return ArchCBasisNOD::fillListBox(m_cStrDictName, pWnd, combo, pDb);
}
int ArchCBodenbelag::exportToOtherDrawing(const CString& name) {
    return ArchCBasisNOD::exportToOtherDrawing(m_cStrDictName, name);
}
int ArchCBodenbelag::importFromOtherDrawing(const CString& name) {
    return ArchCBasisNOD::importFromOtherDrawing(m_cStrDictName, name);
}

// Compares ids, not names, so a covering of another drawing matches nothing even if its name is
// the same.
int ArchCBodenbelag::findRaumbezeichnungenWithBelag(const AcDbObjectId& id, AcDbObjectIdArray& ids) {
    return kavrin::findEntries<ArchCRaumbezeichnung>(
        ArchCRaumbezeichnung::getDictionaryName(), nullptr, ids,
        [&id](const ArchCRaumbezeichnung* entry) { return entry->getIdVorgabeBelag() == id; });
}

int ArchCBodenbelag::setFrom(const ArchCBasisNOD* other) {
    const auto* source = ArchCBodenbelag::cast(other);
    // The cast yields null for a null pointer and for another class alike. The unique name of this
    // entry is left as it is.
    if (source == nullptr) return 0;
    m_ownMember = source->m_ownMember;
    setModifiedAt(source->getLastModified());
    return 1;
}

int ArchCBodenbelag::copyToOtherDrawing(AcDbDatabase* pDb) {
    AcDbDatabase* target = pDb != nullptr ? pDb : getpOtherDrawing();
    if (target == nullptr) return 0;
    // Read from this entry before copying, so the copy carries the time of its source and not the
    // time of the copying.
    const double stamp = getLastModified();
    return kavrin::enterCopy(this, target, [stamp](ArchCBodenbelag* copy) {
        setbOtherDrawingNeedSave(1);
        copy->setModifiedAt(stamp);
    });
}

int ArchCBodenbelag::copyFromOtherDrawing() {
    // "STANDARD" counts as done without a copy. For other names the null drawing below means the
    // working one, and no time stamp is passed on.
    if (getcStrUnicName().Compare(kavrin::kStandardName) == 0) return 1;
    return kavrin::enterCopy(this, nullptr, [](ArchCBodenbelag*) {});
}

// Filing: the ArchCBasisNOD part, then the own part (KavrinDesignation.h).
Acad::ErrorStatus ArchCBodenbelag::dwgInFields(AcDbDwgFiler* pFiler) {
    // DWG data carries no field names, so this order must be the same as in dwgOutFields; after an
    // error the own part is not read.
    const Acad::ErrorStatus es = ArchCBasisNOD::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    return kavrin::dwgInOwnPart(pFiler, m_version, m_ownMember);
}

Acad::ErrorStatus ArchCBodenbelag::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCBasisNOD::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    return kavrin::dwgOutOwnPart(pFiler, m_ownMember);
}

Acad::ErrorStatus ArchCBodenbelag::dxfInFields(AcDbDxfFiler* pFiler) {
    if (ArchCBasisNOD::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // The class name given here must equal the one dxfOutFields writes, or the own part is not
    // recognised.
    return kavrin::dxfInOwnPart(pFiler, L"ArchCBodenbelag", &ArchCBodenbelag::readExpectedGroup, m_version,
                                m_ownMember);
}

Acad::ErrorStatus ArchCBodenbelag::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCBasisNOD::dxfOutFields(pFiler);
    if (es != Acad::eOk) return es;
    return kavrin::dxfOutOwnPart(pFiler, L"ArchCBodenbelag", m_ownMember);
}
