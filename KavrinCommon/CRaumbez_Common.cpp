/*
 * Keeps room names as named dictionary entries, each pointing to a default floor covering and a
 * default room usage. Both links are object ids and so hold within one drawing only. When an entry
 * goes to another drawing, the names behind the links are read at the source and linkBelag and
 * linkRaumart look them up in the target. The two differ when a name is missing: a covering can be
 * created or copied, while a usage falls back to the standard one or stays as it was. The entry
 * copied and the drawing it goes to decide which of init, setFrom and the two copy methods
 * applies.
 */
#include "CRaumbez_Common.h"

#include "CBodenbelag_Common.h"
#include "KavrinDesignation.h"
#include "rxclass.h"

ACRX_DXF_DEFINE_MEMBERS(ArchCRaumbezeichnung, ArchCBasisNOD, AcDb::kDHL_1800, 6, 0, ARCH_SPACENAME,
                        KavrinCommon18)

CString ArchCRaumbezeichnung::m_cStrDictName = L"ZUB_RAUMBEZEICHNUNG";

namespace {

// Own members (ids).
constexpr int kVorgabeBelag = 0;    // default floor covering
constexpr int kVorgabeRaumart = 1;  // default room usage

}  // namespace

// The third count reserves the two id members named above. As hard pointers, the covering and
// usage they name are protected from being purged.
ArchCRaumbezeichnung::ArchCRaumbezeichnung() {
    kavrin::layOutStore(m_ownMember, ArchCRaumbezeichnung::desc(), this, {0, 0, 2, 0, 0, 0, 0, 0, 0, 0});
    m_ownMember.setIdType(kVorgabeBelag, ZUB_CStdMember::kHardPointerId);
    m_ownMember.setIdType(kVorgabeRaumart, ZUB_CStdMember::kHardPointerId);
}

ArchCRaumbezeichnung::~ArchCRaumbezeichnung() = default;

const ZUB_CStdMember& ArchCRaumbezeichnung::getStdMember() const { return m_ownMember; }
void ArchCRaumbezeichnung::setFromStdMember(const ZUB_CStdMember& member) { m_ownMember = member; }
CString ArchCRaumbezeichnung::getDictionaryName() { return m_cStrDictName; }
CString ArchCRaumbezeichnung::getcStrDictName() { return m_cStrDictName; }
void ArchCRaumbezeichnung::setModifiedNow() { ArchCBasisNOD::setModifiedNow(); }
void ArchCRaumbezeichnung::performUpdate(ZUB_CStdMember::eMemberType, int) {}

int ArchCRaumbezeichnung::init(const CString& name, AcDbDatabase* pDb) {
    setcStrUnicName(name);
    // Asking for the standard covering can create it in `pDb` as a side effect; without a covering
    // list the link is null.
    m_ownMember.setObjectIdMember(kVorgabeBelag, ArchCBodenbelag::getIdSTANDARD(pDb), 0);
    AcDbObjectId raumart;
    // On failure the id is set back to null, so that nothing the call may have left in it is
    // stored.
    if (KavrinGetIdStandardRaumart(raumart, pDb) == 0) raumart = AcDbObjectId();
    m_ownMember.setObjectIdMember(kVorgabeRaumart, raumart, 0);
    m_initFlag = ArchCBasisNOD::init(pDb);
    return m_initFlag;
}

int ArchCRaumbezeichnung::init(const ArchCRaumbezeichnung* other, AcDbDatabase* pDb) {
    if (other == nullptr) return 0;
    setcStrUnicName(other->getcStrUnicName());
    AcDbDatabase* target = kavrin::drawingOrWorking(pDb);
    // Within one drawing the ids stay valid and are copied directly, with no lookup and no new
    // covering.
    if (target == kavrin::drawingOf(other)) {
        m_ownMember.setObjectIdMember(kVorgabeBelag, other->getIdVorgabeBelag(), 0);
        m_ownMember.setObjectIdMember(kVorgabeRaumart, other->getIdVorgabeRaumart(), 0);
    } else {
        // Ids of another drawing must not be filed here: both links are found again by name.
        linkBelag(target, other->getcStrVorgabeBelag(), other->getIdVorgabeBelag(), MissingBelag::kCreateByName);
        // With false, a usage name unknown in the target gives the standard usage there, or null
        // if there is none.
        linkRaumart(target, other->getcStrVorgabeRaumart(), false);
    }
    m_initFlag = ArchCBasisNOD::init(pDb);
    return m_initFlag;
}

// Looks up the covering by name in the target, then creates or copies it as `how` says, and stores
// the id if one was found. In all other cases the present link stays, so callers set the fallback
// they want beforehand.
void ArchCRaumbezeichnung::linkBelag(AcDbDatabase* target, const CString& belagName,
                                     const AcDbObjectId& sourceBelag, MissingBelag how) {
    // A room name without a covering copies none; no lookup by the empty name.
    if (belagName.IsEmpty()) return;
    AcDbObjectId id;
    // This lookup itself creates a missing covering when the list exists. The id is therefore null
    // below only if the list is missing or the creation failed.
    ArchCBodenbelag::getIdFromUnicName(id, belagName, target);
    if (id.isNull()) {
        if (how == MissingBelag::kCreateByName) {
            id = kavrin::createEntry<ArchCBodenbelag>(belagName, target);
        } else {
            ArchCBodenbelag* source = nullptr;
            if (acdbOpenObject(source, sourceBelag, AcDb::kForRead) == Acad::eOk && source != nullptr) {
                // The direction decides the call: from the side drawing into the working one is an
                // import, which leaves "STANDARD" alone; otherwise the covering is written to
                // `target`, which also marks the side drawing as needing a save.
                const bool intoWorking = target == acdbHostApplicationServices()->workingDatabase();
                if (intoWorking && source->database() == ArchCBasisNOD::getpOtherDrawing())
                    source->copyFromOtherDrawing();
                else
                    source->copyToOtherDrawing(target);
                source->close();
            }
            // The copy calls return a status and no id, so the covering is looked up a second
            // time.
            ArchCBodenbelag::getIdFromUnicName(id, belagName, target);
        }
    }
    // A null id is not stored, as it would wipe out the link that is already there.
    if (!id.isNull()) m_ownMember.setObjectIdMember(kVorgabeBelag, id, 0);
}

// Stores the usage found by name. If there is none, `nameOnly` true keeps the present link, and
// false replaces it by the standard usage of the target or by null.
void ArchCRaumbezeichnung::linkRaumart(AcDbDatabase* target, const CString& raumartName, bool nameOnly) {
    AcDbObjectId id;
    if (KavrinGetRaumartIdFromName(raumartName, id, target) != 0) {
        m_ownMember.setObjectIdMember(kVorgabeRaumart, id, 0);
        return;
    }
    if (nameOnly) return;
    // Cleared because the failed lookup was given the same variable.
    id = AcDbObjectId();
    if (KavrinGetIdStandardRaumart(id, target) == 0) id = AcDbObjectId();
    m_ownMember.setObjectIdMember(kVorgabeRaumart, id, 0);
}

int ArchCRaumbezeichnung::initStandard(AcDbDatabase* pDb) { return kavrin::initStandardOf<ArchCRaumbezeichnung>(pDb); }

AcDbObjectId ArchCRaumbezeichnung::getIdSTANDARD(AcDbDatabase* pDb) {
    AcDbObjectId id;
    getIdFromUnicName(id, kavrin::kStandardName, pDb);
    return id;
}

int ArchCRaumbezeichnung::getIdFromUnicName(AcDbObjectId& id, const CString& name, AcDbDatabase* pDb) {
    // A result of 1 may come with a null id when the list exists without that name; nothing is
    // created here.
    return ArchCBasisNOD::getIdFromUnicName(id, m_cStrDictName, name, pDb);
}

int ArchCRaumbezeichnung::openForRead(ArchCRaumbezeichnung*& pObj, const CString& name, AcDbDatabase* pDb) {
    return kavrin::openByName(pObj, name, pDb, AcDb::kForRead);
}
int ArchCRaumbezeichnung::openForWrite(ArchCRaumbezeichnung*& pObj, const CString& name, AcDbDatabase* pDb) {
    return kavrin::openByName(pObj, name, pDb, AcDb::kForWrite);
}
int ArchCRaumbezeichnung::openForRead(ArchCRaumbezeichnung*& pObj, AcDbDatabase* pDb) {
    return openForRead(pObj, kavrin::kStandardName, pDb);
}
int ArchCRaumbezeichnung::openForWrite(ArchCRaumbezeichnung*& pObj, AcDbDatabase* pDb) {
    return openForWrite(pObj, kavrin::kStandardName, pDb);
}

int ArchCRaumbezeichnung::fillListBox(CWnd* pWnd, int combo, AcDbDatabase* pDb) {
    return ArchCBasisNOD::fillListBox(m_cStrDictName, pWnd, combo, pDb);
}
int ArchCRaumbezeichnung::exportToOtherDrawing(const CString& name) {
    return ArchCBasisNOD::exportToOtherDrawing(m_cStrDictName, name);
}
int ArchCRaumbezeichnung::importFromOtherDrawing(const CString& name) {
    return ArchCBasisNOD::importFromOtherDrawing(m_cStrDictName, name);
}

// Matches by id, so `id` has to come from the drawing that is searched. Unlike the search by
// covering, the caller chooses the drawing.
int ArchCRaumbezeichnung::findRaumbezeichnungenWithRaumart(const AcDbObjectId& id, AcDbObjectIdArray& ids,
                                                           AcDbDatabase* pDb) {
    return kavrin::findEntries<ArchCRaumbezeichnung>(
        m_cStrDictName, pDb, ids, [&id](const ArchCRaumbezeichnung* entry) { return entry->getIdVorgabeRaumart() == id; });
}

AcDbObjectId ArchCRaumbezeichnung::getIdVorgabeBelag() const {
    assertReadEnabled();
    return m_ownMember.getObjectIdMember(kVorgabeBelag);
}
void ArchCRaumbezeichnung::setIdVorgabeBelag(const AcDbObjectId& id) {
    // Checks that the object is open for write, but with both arguments false asks for neither
    // automatic undo recording nor the modified mark.
    assertWriteEnabled(false, false);
    m_ownMember.setObjectIdMember(kVorgabeBelag, id, 1);
}
AcDbObjectId ArchCRaumbezeichnung::getIdVorgabeRaumart() const {
    assertReadEnabled();
    return m_ownMember.getObjectIdMember(kVorgabeRaumart);
}
void ArchCRaumbezeichnung::setIdVorgabeRaumart(const AcDbObjectId& id) {
    assertWriteEnabled(false, false);
    m_ownMember.setObjectIdMember(kVorgabeRaumart, id, 1);
}

// An empty result means that there is no covering or that it cannot be opened; linkBelag takes it
// as a sign to leave the link alone. The name is copied before the covering is closed.
CString ArchCRaumbezeichnung::getcStrVorgabeBelag() const {
    ArchCBodenbelag* belag = nullptr;
    if (acdbOpenObject(belag, getIdVorgabeBelag(), AcDb::kForRead) != Acad::eOk || belag == nullptr) return CString();
    const CString name = belag->getcStrUnicName();
    belag->close();
    return name;
}

CString ArchCRaumbezeichnung::getcStrVorgabeRaumart() const {
    CString name;
    if (KavrinGetcStrVorgabeRaumart(getIdVorgabeRaumart(), name) == 0) return CString();
    return name;
}

int ArchCRaumbezeichnung::setFrom(const ArchCBasisNOD* other) {
    const auto* source = ArchCRaumbezeichnung::cast(other);
    if (source == nullptr) return 0;
    const CString belagName = source->getcStrVorgabeBelag();
    const CString raumartName = source->getcStrVorgabeRaumart();
    // Has to be saved before the next line, which overwrites the whole store with that of the
    // source.
    const AcDbObjectId ownRaumart = m_ownMember.getObjectIdMember(kVorgabeRaumart);
    m_ownMember = source->m_ownMember;
    setModifiedAt(source->getLastModified());
    AcDbDatabase* own = kavrin::drawingOf(this);
    // A room usage not found by name stays: the source's within one drawing, this entry's own
    // across drawings (an id of another drawing must not be filed here).
    if (own != kavrin::drawingOf(source)) m_ownMember.setObjectIdMember(kVorgabeRaumart, ownRaumart, 0);
    // Within one drawing this finds the same covering again by its name; across drawings it puts
    // the covering of this drawing in place of the source's.
    linkBelag(own, belagName, source->getIdVorgabeBelag(), MissingBelag::kCopySource);
    // With true, a usage name that is not found leaves the link chosen above.
    linkRaumart(own, raumartName, true);
    return 1;
}

int ArchCRaumbezeichnung::copyToOtherDrawing(AcDbDatabase* pDb) {
    AcDbDatabase* target = pDb != nullptr ? pDb : getpOtherDrawing();
    // Without a target there is nothing to copy into (the working drawing is not one).
    if (target == nullptr) return 0;
    // Names, id and stamp are read from this entry up front; the function below works on the copy,
    // which lies in another drawing.
    const CString belagName = getcStrVorgabeBelag();
    const CString raumartName = getcStrVorgabeRaumart();
    const AcDbObjectId sourceBelag = getIdVorgabeBelag();
    const double stamp = getLastModified();
    return kavrin::enterCopy(this, target, [&](ArchCRaumbezeichnung* copy) {
        setbOtherDrawingNeedSave(1);
        // The standard covering is set first as a fallback, because linkBelag changes nothing when
        // the source has no covering or none can be provided.
        copy->m_ownMember.setObjectIdMember(kVorgabeBelag, ArchCBodenbelag::getIdSTANDARD(target), 0);
        copy->linkBelag(target, belagName, sourceBelag, MissingBelag::kCopySource);
        copy->linkRaumart(target, raumartName, false);
        // Comes after both links, so that the copy ends up with the time of its source.
        copy->setModifiedAt(stamp);
    });
}

int ArchCRaumbezeichnung::copyFromOtherDrawing() {
    if (getcStrUnicName().Compare(kavrin::kStandardName) == 0) return 1;
    const CString belagName = getcStrVorgabeBelag();
    const CString raumartName = getcStrVorgabeRaumart();
    const AcDbObjectId sourceBelag = getIdVorgabeBelag();
    // Needed by name for the links, while enterCopy takes null for the same drawing.
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    return kavrin::enterCopy(this, nullptr, [&](ArchCRaumbezeichnung* copy) {
        // The covering is looked up only when the source's covering can be opened.
        ArchCBodenbelag* belag = nullptr;
        if (acdbOpenObject(belag, sourceBelag, AcDb::kForRead) == Acad::eOk && belag != nullptr) {
            // Opened just as a test and closed at once, since linkBelag opens the source itself if
            // it has to copy it.
            belag->close();
            copy->linkBelag(working, belagName, sourceBelag, MissingBelag::kCopySource);
        }
        copy->linkRaumart(working, raumartName, false);
    });
}

// Filing: the ArchCBasisNOD part, then the own part (KavrinDesignation.h).
Acad::ErrorStatus ArchCRaumbezeichnung::dwgInFields(AcDbDwgFiler* pFiler) {
    const Acad::ErrorStatus es = ArchCBasisNOD::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    // Reads by position, so the order has to match dwgOutFields. The links are restored as ids
    // here, without any lookup by name.
    return kavrin::dwgInOwnPart(pFiler, m_version, m_ownMember);
}

Acad::ErrorStatus ArchCRaumbezeichnung::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCBasisNOD::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    return kavrin::dwgOutOwnPart(pFiler, m_ownMember);
}

Acad::ErrorStatus ArchCRaumbezeichnung::dxfInFields(AcDbDxfFiler* pFiler) {
    if (ArchCBasisNOD::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // The class name must equal the one dxfOutFields writes, as it marks where the own part
    // begins.
    return kavrin::dxfInOwnPart(pFiler, L"ArchCRaumbezeichnung", &ArchCRaumbezeichnung::readExpectedGroup,
                                m_version, m_ownMember);
}

Acad::ErrorStatus ArchCRaumbezeichnung::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCBasisNOD::dxfOutFields(pFiler);
    if (es != Acad::eOk) return es;
    return kavrin::dxfOutOwnPart(pFiler, L"ArchCRaumbezeichnung", m_ownMember);
}
