/*
 * Keeps hierarchy designations as named dictionary entries, each with settings for room numbers
 * and a list of designations allowed below it. The settings live in a member store that is reached
 * by kind and index; the public setters and performUpdate work together so that a change renews
 * the time stamp. The child list holds object ids, which mean something in one drawing only, so
 * copying from another drawing translates them by unique name. Lookups here do not create entries,
 * and filing treats the base part before the own part.
 */
#include "CHierarchiebez_Common.h"

#include "KavrinDesignation.h"
#include "rxclass.h"

ACRX_DXF_DEFINE_MEMBERS(ArchCHierarchiebezeichnung, ArchCBasisNOD, AcDb::kDHL_1800, 6, 0,
                        ARCH_SPACEGROUPNAME, KavrinCommon18)

CString ArchCHierarchiebezeichnung::m_cStrDictName = L"ZUB_HIERARCHIEBEZEICHNUNG";

namespace {

// Own members.
constexpr int kFillRaumnummer = 0;     // int: fill room numbers (1) or not
// Indexes count separately for each kind: int 0, string 0 and id array 0 are three different
// members.
constexpr int kNumFillRaumnummer = 1;  // int: digits room numbers are filled to
constexpr int kFillChar = 0;           // string: fill character
constexpr int kTrennzeichen = 1;       // string: separator
constexpr int kPossibleChilds = 0;     // id array: possible child designations

}  // namespace

// The counts reserve two ints, two strings and one id array, matching the constants above; a new
// member needs a higher count here as well as a constant. Set-up and copying pass 0 as the last
// argument of the store calls, while the public setters pass 1.
ArchCHierarchiebezeichnung::ArchCHierarchiebezeichnung() {
    kavrin::layOutStore(m_ownMember, ArchCHierarchiebezeichnung::desc(), this, {2, 0, 0, 0, 2, 0, 0, 1, 0, 0});
    m_ownMember.setIntMember(kFillRaumnummer, 1, 0);
    m_ownMember.setIntMember(kNumFillRaumnummer, 3, 0);
    m_ownMember.setCStringMember(kFillChar, L"0", 0);
    m_ownMember.setCStringMember(kTrennzeichen, L"-", 0);
    // As hard pointers the children are protected from being purged while an entry lists them.
    m_ownMember.setIdArrayType(kPossibleChilds, ZUB_CStdMember::kHardPointerId);
}

ArchCHierarchiebezeichnung::~ArchCHierarchiebezeichnung() = default;

const ZUB_CStdMember& ArchCHierarchiebezeichnung::getStdMember() const { return m_ownMember; }
void ArchCHierarchiebezeichnung::setFromStdMember(const ZUB_CStdMember& member) { m_ownMember = member; }
CString ArchCHierarchiebezeichnung::getDictionaryName() { return m_cStrDictName; }
CString ArchCHierarchiebezeichnung::getcStrDictName() { return m_cStrDictName; }
void ArchCHierarchiebezeichnung::setModifiedNow() { ArchCBasisNOD::setModifiedNow(); }

// Called with the kind and index of a changed member. One index test serves ints and strings
// because both have the members 0 and 1: a new separator arrives as string 1 and renews the stamp,
// as does id array 0. Other combinations leave the stamp alone, so a further member has to be
// added here too.
void ArchCHierarchiebezeichnung::performUpdate(ZUB_CStdMember::eMemberType memberType, int index) {
    const bool numbering = (memberType == ZUB_CStdMember::kIntMember || memberType == ZUB_CStdMember::kCStringMember) &&
                           (index == 0 || index == 1);
    const bool children = memberType == ZUB_CStdMember::kObjectIdArrayMember && index == kPossibleChilds;
    if (numbering || children) setModifiedNow();
}

int ArchCHierarchiebezeichnung::init(const CString& name, AcDbDatabase* pDb) {
    // Must come before the base init, which gets only the drawing and enters the object under its
    // present name.
    setcStrUnicName(name);
    m_initFlag = ArchCBasisNOD::init(pDb);
    return m_initFlag;
}

// Copies member by member through the getters, so `other` must be open for read. The time stamp is
// not taken over; callers that need it set it afterwards.
int ArchCHierarchiebezeichnung::init(const ArchCHierarchiebezeichnung* other, AcDbDatabase* pDb) {
    if (other == nullptr) return 0;
    setcStrUnicName(other->getcStrUnicName());
    m_ownMember.setIntMember(kFillRaumnummer, other->getbFillRaumnummer(), 0);
    m_ownMember.setIntMember(kNumFillRaumnummer, other->getiNumFillRaumnummer(), 0);
    m_ownMember.setCStringMember(kFillChar, other->getcStrFillRaumnummer(), 0);
    m_ownMember.setCStringMember(kTrennzeichen, other->getcStrTrennzeichen(), 0);
    AcDbObjectIdArray children = other->getIdArrayPossibleChilds();
    // A null `pDb` is resolved to the working drawing first, so that the comparison below is
    // between two real drawings.
    AcDbDatabase* target = kavrin::drawingOrWorking(pDb);
    // Ids of another drawing must not be filed here: the children are found again by name.
    if (target != kavrin::drawingOf(other)) children = kavrin::mapByUnicName(children, m_cStrDictName, target);
    m_ownMember.setObjectIdArrayMember(kPossibleChilds, children, 0);
    // Entering comes last, when name, settings and translated children are complete.
    m_initFlag = ArchCBasisNOD::init(pDb);
    return m_initFlag;
}

int ArchCHierarchiebezeichnung::initStandard(AcDbDatabase* pDb) {
    return kavrin::initStandardOf<ArchCHierarchiebezeichnung>(pDb);
}

AcDbObjectId ArchCHierarchiebezeichnung::getIdSTANDARD(AcDbDatabase* pDb) {
    AcDbObjectId id;
    // The result can be ignored: without a list or without the entry, the id stays null.
    getIdFromUnicName(id, kavrin::kStandardName, pDb);
    return id;
}

int ArchCHierarchiebezeichnung::getIdFromUnicName(AcDbObjectId& id, const CString& name, AcDbDatabase* pDb) {
    // Unlike the lookup of ArchCBodenbelag this creates nothing. A result of 1 does not mean that
    // the name was found, so callers have to test the id as well.
    return ArchCBasisNOD::getIdFromUnicName(id, m_cStrDictName, name, pDb);
}

int ArchCHierarchiebezeichnung::openForRead(ArchCHierarchiebezeichnung*& pObj, const CString& name,
                                            AcDbDatabase* pDb) {
    return kavrin::openByName(pObj, name, pDb, AcDb::kForRead);
}
int ArchCHierarchiebezeichnung::openForWrite(ArchCHierarchiebezeichnung*& pObj, const CString& name,
                                             AcDbDatabase* pDb) {
    return kavrin::openByName(pObj, name, pDb, AcDb::kForWrite);
}
int ArchCHierarchiebezeichnung::openForRead(ArchCHierarchiebezeichnung*& pObj, AcDbDatabase* pDb) {
    return openForRead(pObj, kavrin::kStandardName, pDb);
}
int ArchCHierarchiebezeichnung::openForWrite(ArchCHierarchiebezeichnung*& pObj, AcDbDatabase* pDb) {
    return openForWrite(pObj, kavrin::kStandardName, pDb);
}

int ArchCHierarchiebezeichnung::fillListBox(CWnd* pWnd, int combo, AcDbDatabase* pDb) {
    return ArchCBasisNOD::fillListBox(m_cStrDictName, pWnd, combo, pDb);
}
int ArchCHierarchiebezeichnung::exportToOtherDrawing(const CString& name) {
    return ArchCBasisNOD::exportToOtherDrawing(m_cStrDictName, name);
}
int ArchCHierarchiebezeichnung::importFromOtherDrawing(const CString& name) {
    return ArchCBasisNOD::importFromOtherDrawing(m_cStrDictName, name);
}

int ArchCHierarchiebezeichnung::removeHierarchiebezeichnungFromPossibleChilds(const AcDbObjectId& id) {
    return kavrin::forEachEntry<ArchCHierarchiebezeichnung>(m_cStrDictName, nullptr, [&id](auto* entry) {
        // This is a local copy, so removing from it changes nothing in the drawing yet. With the
        // list A, B, A and the id A it becomes B, A.
        AcDbObjectIdArray children = entry->getIdArrayPossibleChilds();
        // Only the first occurrence goes; an entry that cannot be upgraded keeps its list.
        if (children.remove(id) && entry->upgradeOpen() == Acad::eOk) entry->setIdArrayPossibleChilds(children);
    });
}

int ArchCHierarchiebezeichnung::getbFillRaumnummer() const {
    // The object must be open when a getter is called; ObjectARX treats a failed check as a fatal
    // error, not as a result to test.
    assertReadEnabled();
    return m_ownMember.getIntMember(kFillRaumnummer);
}
void ArchCHierarchiebezeichnung::setbFillRaumnummer(const int& fill) {
    m_ownMember.setIntMember(kFillRaumnummer, fill, 1);
}
int ArchCHierarchiebezeichnung::getiNumFillRaumnummer() const {
    assertReadEnabled();
    return m_ownMember.getIntMember(kNumFillRaumnummer);
}
void ArchCHierarchiebezeichnung::setiNumFillRaumnummer(const int& digits) {
    m_ownMember.setIntMember(kNumFillRaumnummer, digits, 1);
}
CString ArchCHierarchiebezeichnung::getcStrFillRaumnummer() const {
    assertReadEnabled();
    return m_ownMember.getCStringMember(kFillChar);
}
void ArchCHierarchiebezeichnung::setcStrFillRaumnummer(const CString& fillChar) {
    m_ownMember.setCStringMember(kFillChar, fillChar, 1);
}
CString ArchCHierarchiebezeichnung::getcStrTrennzeichen() const {
    assertReadEnabled();
    return m_ownMember.getCStringMember(kTrennzeichen);
}
void ArchCHierarchiebezeichnung::setcStrTrennzeichen(const CString& separator) {
    m_ownMember.setCStringMember(kTrennzeichen, separator, 1);
}
// The list is returned by value. To change it, edit the copy and hand it back through
// setIdArrayPossibleChilds, which replaces the whole list.
AcDbObjectIdArray ArchCHierarchiebezeichnung::getIdArrayPossibleChilds() const {
    assertReadEnabled();
    return m_ownMember.getObjectIdArrayMember(kPossibleChilds);
}
void ArchCHierarchiebezeichnung::setIdArrayPossibleChilds(const AcDbObjectIdArray& children) {
    m_ownMember.setObjectIdArrayMember(kPossibleChilds, children, 1);
}

int ArchCHierarchiebezeichnung::setFrom(const ArchCBasisNOD* other) {
    const auto* source = ArchCHierarchiebezeichnung::cast(other);
    if (source == nullptr) return 0;
    // Takes all settings at once, including child ids that belong to the drawing of the source;
    // the step below replaces those when the drawings differ. The unique name is not part of this.
    m_ownMember = source->m_ownMember;
    AcDbDatabase* own = kavrin::drawingOf(this);
    if (own != kavrin::drawingOf(source)) {
        const AcDbObjectIdArray mapped =
            kavrin::mapByUnicName(m_ownMember.getObjectIdArrayMember(kPossibleChilds), m_cStrDictName, own);
        m_ownMember.setObjectIdArrayMember(kPossibleChilds, mapped, 0);
    }
    // Done last, so that the time of the source is what remains after the store has been changed.
    setModifiedAt(source->getLastModified());
    return 1;
}

int ArchCHierarchiebezeichnung::copyToOtherDrawing(AcDbDatabase* pDb) {
    AcDbDatabase* target = pDb != nullptr ? pDb : getpOtherDrawing();
    // Without a target there is nothing to copy into (the working drawing is not one).
    if (target == nullptr) return 0;
    // Taken by value before the copy is made, since the copy is to show the age of its source.
    const double stamp = getLastModified();
    return kavrin::enterCopy(this, target, [stamp](ArchCHierarchiebezeichnung* copy) {
        setbOtherDrawingNeedSave(1);
        copy->setModifiedAt(stamp);
    });
}

int ArchCHierarchiebezeichnung::copyFromOtherDrawing() {
    // "STANDARD" is reported as done without being copied, so the working drawing keeps its own
    // settings for it.
    if (getcStrUnicName().Compare(kavrin::kStandardName) == 0) return 1;
    return kavrin::enterCopy(this, nullptr, [](ArchCHierarchiebezeichnung*) {});
}

// Filing: the ArchCBasisNOD part, then the own part (KavrinDesignation.h).
Acad::ErrorStatus ArchCHierarchiebezeichnung::dwgInFields(AcDbDwgFiler* pFiler) {
    const Acad::ErrorStatus es = ArchCBasisNOD::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    // Fields are read by position, so this has to follow the order of dwgOutFields; m_version is
    // filled from the drawing for the own part.
    return kavrin::dwgInOwnPart(pFiler, m_version, m_ownMember);
}

Acad::ErrorStatus ArchCHierarchiebezeichnung::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCBasisNOD::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    return kavrin::dwgOutOwnPart(pFiler, m_ownMember);
}

Acad::ErrorStatus ArchCHierarchiebezeichnung::dxfInFields(AcDbDxfFiler* pFiler) {
    if (ArchCBasisNOD::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // The class name marks the start of the own part and must equal the one in dxfOutFields.
    return kavrin::dxfInOwnPart(pFiler, L"ArchCHierarchiebezeichnung",
                                &ArchCHierarchiebezeichnung::readExpectedGroup, m_version, m_ownMember);
}

Acad::ErrorStatus ArchCHierarchiebezeichnung::dxfOutFields(AcDbDxfFiler* pFiler) const {
    // Writing needs the object open for read at least; an error in the base part ends it before
    // the own part.
    assertReadEnabled();
    const Acad::ErrorStatus es = ArchCBasisNOD::dxfOutFields(pFiler);
    if (es != Acad::eOk) return es;
    return kavrin::dxfOutOwnPart(pFiler, L"ArchCHierarchiebezeichnung", m_ownMember);
}
