// Filing order (DWG): the text fields (AcDbText), String tag, Int16 flags, UInt16 field
// length, Boolean lock position.
// DXF: the first "AcDbText" part, 100 "AcDbAttribute", 2, 70, 73, 74, 280 (when the position
// is locked).
#include "AcDbAttribute.h"

#include "AcDbAttributeDefinition.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "entities/detail/attribute_fields.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

// Extends the text entity with a tag, a word of flag bits, a field length and a position lock. An
// attribute can be filled from an attribute definition: it takes over the definition's text
// settings and flags, keeps its own text value, and is then moved from block to world coordinates.
// The filing methods read the text part and the attribute part into locals and assign both
// together once reading has succeeded.
ACRX_DXF_DEFINE_MEMBERS(AcDbAttribute, AcDbText, 0, 0, 0, ATTRIB, ObjectDBX Classes)

AcDbAttribute::AcDbAttribute() = default;

AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag, AcDbObjectId style)
    : AcDbText(position, text, style), m_tag(textOrEmpty(tag)) {}

AcDbAttribute::~AcDbAttribute() = default;

// Returns a separate copy that the caller must release, whereas tagConst() points into m_tag and
// goes stale when the tag changes.
ACHAR* AcDbAttribute::tag() const { return mallocCopy(m_tag); }
const ACHAR* AcDbAttribute::tagConst() const { return m_tag.c_str(); }
Adesk::Boolean AcDbAttribute::isInvisible() const { return (m_flags & kInvisible) != 0; }
Adesk::Boolean AcDbAttribute::isConstant() const { return (m_flags & kConstant) != 0; }
Adesk::Boolean AcDbAttribute::isVerifiable() const { return (m_flags & kVerify) != 0; }
Adesk::Boolean AcDbAttribute::isPreset() const { return (m_flags & kPreset) != 0; }
Adesk::UInt16 AcDbAttribute::fieldLength() const { return m_fieldLength; }
bool AcDbAttribute::lockPositionInBlock() const { return m_lockPosition; }

Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* tag) {
    // Null is refused here, while the constructor turns a null tag into an empty one.
    if (tag == nullptr) return Acad::eInvalidInput;
    return setField(this, m_tag, tag);
}

Acad::ErrorStatus AcDbAttribute::setInvisible(Adesk::Boolean value) {
    // The other three flags have no setter here; they come from a definition or from a file.
    return setAttributeFlag(this, m_flags, kInvisible, value);
}

Acad::ErrorStatus AcDbAttribute::setFieldLength(Adesk::UInt16 length) {
    return setField(this, m_fieldLength, length);
}

Acad::ErrorStatus AcDbAttribute::setLockPositionInBlock(bool lock) {
    return setField(this, m_lockPosition, lock);
}

Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcDbAttributeDefinition* pAttdef,
                                                       const AcGeMatrix3d& blkXform) {
    if (pAttdef == nullptr) return Acad::eNullObjectPointer;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The value has to be saved first, because copyTextData brings in the definition's text along
    // with its style and geometry.
    const std::wstring value = textData().text;
    copyTextData(pAttdef);
    textData().text = value;
    setPropertiesFrom(pAttdef, false);
    m_tag = pAttdef->tagConst();
    // The word is rebuilt from these four queries, so other bits the attribute had are cleared.
    m_flags = static_cast<Adesk::Int16>((pAttdef->isInvisible() ? kInvisible : 0) |
                                        (pAttdef->isConstant() ? kConstant : 0) |
                                        (pAttdef->isVerifiable() ? kVerify : 0) | (pAttdef->isPreset() ? kPreset : 0));
    m_fieldLength = pAttdef->fieldLength();
    m_lockPosition = pAttdef->lockPositionInBlock();
    // Must come last: the geometry just copied is in block coordinates, and the matrix carries it
    // into the world.
    return setAttributeFromBlock(blkXform);
}

// Applies the matrix to the present position, so calling it twice moves the attribute twice.
Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcGeMatrix3d& blkXform) { return transformBy(blkXform); }

Acad::ErrorStatus AcDbAttribute::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbText::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(m_tag);
    pFiler->writeInt16(m_flags);
    pFiler->writeUInt16(m_fieldLength);
    pFiler->writeBoolean(m_lockPosition);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbAttribute::dwgInFields(AcDbDwgFiler* pFiler) {
    // Goes to AcDbEntity and not AcDbText, so that the text fields land in a local. The sequence
    // must still match what AcDbText::dwgOutFields writes.
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    TextData text;
    if (Acad::ErrorStatus es = dwgInTextFields(pFiler, text); es != Acad::eOk) return es;
    std::wstring tag;
    Adesk::Int16 flags = 0;
    Adesk::UInt16 length = 0;
    bool lock = false;
    pFiler->readString(tag);
    pFiler->readInt16(&flags);
    pFiler->readUInt16(&length);
    // Nothing of the text or attribute fields has been assigned up to this point, so a failure
    // here leaves them as they were.
    if (pFiler->readBoolean(&lock) != Acad::eOk) return pFiler->filerStatus();
    textData() = std::move(text);
    m_tag = std::move(tag);
    m_flags = flags;
    m_fieldLength = length;
    m_lockPosition = lock;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbAttribute::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = dxfOutTextFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbAttribute");
    // The vertical mode is passed along because group 74 belongs to the attribute part, not to the
    // text part written above.
    AttributeGroups{m_tag, m_flags, m_fieldLength, m_lockPosition}.write(pFiler, textData().vertMode);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbAttribute::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    TextData d = textData();
    AttributeGroups g{m_tag, m_flags, m_fieldLength, m_lockPosition};
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        // The order matters: group 73 is the field length in an attribute but the vertical mode in
        // plain text, so the attribute reader goes first and the text reader gets what it
        // declines.
        return g.take(rb, L"AcDbAttribute", d.vertMode) || dxfInTextGroup(rb, d, pFiler);
    });
    if (es != Acad::eOk) return es;
    d.normal = unitNormal(d.normal);
    textData() = std::move(d);
    m_tag = std::move(g.tag);
    m_flags = g.flags;
    m_fieldLength = g.fieldLength;
    m_lockPosition = g.lockPosition;
    return Acad::eOk;
}
