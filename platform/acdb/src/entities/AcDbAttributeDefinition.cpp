// Filing order (DWG): the text fields (AcDbText), String tag, String prompt, Int16 flags,
// UInt16 field length, Boolean lock position.
// DXF: the first "AcDbText" part, 100 "AcDbAttributeDefinition", 3, 2, 70, 73, 74, 280 (when
// the position is locked).
#include "AcDbAttributeDefinition.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "entities/detail/attribute_fields.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

// Extends the text entity with the tag, prompt, flag bits, field length and position lock that
// describe an attribute inside a block. AcDbAttribute::setAttributeFromBlock reads a definition
// through the public getters here and copies everything but the prompt and the text value. Filing
// follows the same pattern as for attributes: the text part comes first, then the definition's own
// fields, and reading goes through locals so that members change together at the end.
ACRX_DXF_DEFINE_MEMBERS(AcDbAttributeDefinition, AcDbText, 0, 0, 0, ATTDEF, ObjectDBX Classes)

AcDbAttributeDefinition::AcDbAttributeDefinition() = default;

// Null tag or prompt is accepted and stored as an empty string, unlike in the setters, which
// refuse null.
AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                                                 const ACHAR* prompt, AcDbObjectId style)
    : AcDbText(position, text, style), m_tag(textOrEmpty(tag)), m_prompt(textOrEmpty(prompt)) {}

AcDbAttributeDefinition::~AcDbAttributeDefinition() = default;

// Gives the caller a copy to release. The pointer from promptConst() belongs to this object and
// holds only until the prompt changes.
ACHAR* AcDbAttributeDefinition::prompt() const { return mallocCopy(m_prompt); }
const ACHAR* AcDbAttributeDefinition::promptConst() const { return m_prompt.c_str(); }
ACHAR* AcDbAttributeDefinition::tag() const { return mallocCopy(m_tag); }
const ACHAR* AcDbAttributeDefinition::tagConst() const { return m_tag.c_str(); }
Adesk::Boolean AcDbAttributeDefinition::isInvisible() const { return (m_flags & kInvisible) != 0; }
Adesk::Boolean AcDbAttributeDefinition::isConstant() const { return (m_flags & kConstant) != 0; }
Adesk::Boolean AcDbAttributeDefinition::isVerifiable() const { return (m_flags & kVerify) != 0; }
Adesk::Boolean AcDbAttributeDefinition::isPreset() const { return (m_flags & kPreset) != 0; }
Adesk::UInt16 AcDbAttributeDefinition::fieldLength() const { return m_fieldLength; }
bool AcDbAttributeDefinition::lockPositionInBlock() const { return m_lockPosition; }

Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const ACHAR* prompt) {
    if (prompt == nullptr) return Acad::eInvalidInput;
    return setField(this, m_prompt, prompt);
}

Acad::ErrorStatus AcDbAttributeDefinition::setTag(const ACHAR* tag) {
    if (tag == nullptr) return Acad::eInvalidInput;
    return setField(this, m_tag, tag);
}

Acad::ErrorStatus AcDbAttributeDefinition::setInvisible(Adesk::Boolean value) {
    // The four flags share m_flags, so the setters name the bit to change and leave it to
    // setAttributeFlag to update the word.
    return setAttributeFlag(this, m_flags, kInvisible, value);
}

Acad::ErrorStatus AcDbAttributeDefinition::setConstant(Adesk::Boolean value) {
    return setAttributeFlag(this, m_flags, kConstant, value);
}

Acad::ErrorStatus AcDbAttributeDefinition::setVerifiable(Adesk::Boolean value) {
    return setAttributeFlag(this, m_flags, kVerify, value);
}

Acad::ErrorStatus AcDbAttributeDefinition::setPreset(Adesk::Boolean value) {
    return setAttributeFlag(this, m_flags, kPreset, value);
}

Acad::ErrorStatus AcDbAttributeDefinition::setFieldLength(Adesk::UInt16 length) {
    return setField(this, m_fieldLength, length);
}

Acad::ErrorStatus AcDbAttributeDefinition::setLockPositionInBlock(bool lock) {
    return setField(this, m_lockPosition, lock);
}

Acad::ErrorStatus AcDbAttributeDefinition::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbText::dwgOutFields(pFiler); es != Acad::eOk) return es;
    // Tag and prompt are both strings, so swapping them here without doing the same in dwgInFields
    // would exchange the two values without a read error.
    pFiler->writeString(m_tag);
    pFiler->writeString(m_prompt);
    pFiler->writeInt16(m_flags);
    pFiler->writeUInt16(m_fieldLength);
    pFiler->writeBoolean(m_lockPosition);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbAttributeDefinition::dwgInFields(AcDbDwgFiler* pFiler) {
    // Skips AcDbText::dwgInFields, which would fill this object directly; dwgInTextFields fills a
    // local instead.
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    TextData text;
    if (Acad::ErrorStatus es = dwgInTextFields(pFiler, text); es != Acad::eOk) return es;
    std::wstring tag, prompt;
    Adesk::Int16 flags = 0;
    Adesk::UInt16 length = 0;
    bool lock = false;
    pFiler->readString(tag);
    pFiler->readString(prompt);
    pFiler->readInt16(&flags);
    pFiler->readUInt16(&length);
    // The last read decides whether the locals are taken over. Until then the text and the
    // definition's fields keep their old values.
    if (pFiler->readBoolean(&lock) != Acad::eOk) return pFiler->filerStatus();
    textData() = std::move(text);
    m_tag = std::move(tag);
    m_prompt = std::move(prompt);
    m_flags = flags;
    m_fieldLength = length;
    m_lockPosition = lock;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbAttributeDefinition::dxfOutFields(AcDbDxfFiler* pFiler) const {
    // The text part is written by dxfOutTextFields and not by AcDbText::dxfOutFields, because the
    // vertical mode has to follow under the definition's own marker.
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = dxfOutTextFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbAttributeDefinition");
    // The prompt is written separately, as AttributeGroups covers just the fields shared with
    // attributes.
    pFiler->writeString(dxf(3), m_prompt.c_str());
    AttributeGroups{m_tag, m_flags, m_fieldLength, m_lockPosition}.write(pFiler, textData().vertMode);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbAttributeDefinition::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    TextData d = textData();
    AttributeGroups g{m_tag, m_flags, m_fieldLength, m_lockPosition};
    // Preset with the present prompt, so a file without group 3 leaves it alone.
    std::wstring prompt = m_prompt;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        // Group 3 is caught before the shared readers see it. Returning true marks the group as
        // used.
        if (rb.restype == 3) {
            prompt = itemText(rb);
            return true;
        }
        // The definition's reader goes ahead of the text reader because the two give group 73
        // different meanings, field length and vertical mode.
        return g.take(rb, L"AcDbAttributeDefinition", d.vertMode) || dxfInTextGroup(rb, d, pFiler);
    });
    if (es != Acad::eOk) return es;
    // The normal may come from the file at any length, so it is brought to unit length before it
    // is stored.
    d.normal = unitNormal(d.normal);
    textData() = std::move(d);
    m_tag = std::move(g.tag);
    m_prompt = std::move(prompt);
    m_flags = g.flags;
    m_fieldLength = g.fieldLength;
    m_lockPosition = g.lockPosition;
    return Acad::eOk;
}
