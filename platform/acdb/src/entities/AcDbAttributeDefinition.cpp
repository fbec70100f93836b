// Filing order (DWG): the text fields (AcDbText), String tag, String prompt, Int16 flags,
// UInt16 field length, Boolean lock position.
// DXF: the first "AcDbText" part, 100 "AcDbAttributeDefinition", 3, 2, 70, 73, 74, 280 (when
// the position is locked).
#include "AcDbAttributeDefinition.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

ACRX_DXF_DEFINE_MEMBERS(AcDbAttributeDefinition, AcDbText, 0, 0, 0, ATTDEF, ObjectDBX Classes)

namespace {
enum AttributeFlag : Adesk::Int16 { kInvisible = 1, kConstant = 2, kVerify = 4, kPreset = 8 };
}

AcDbAttributeDefinition::AcDbAttributeDefinition() = default;

AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                                                 const ACHAR* prompt, AcDbObjectId style)
    : AcDbText(position, text, style), m_tag(textOrEmpty(tag)), m_prompt(textOrEmpty(prompt)) {}

AcDbAttributeDefinition::~AcDbAttributeDefinition() = default;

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
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_prompt = prompt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbAttributeDefinition::setTag(const ACHAR* tag) {
    if (tag == nullptr) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_tag = tag;
    return Acad::eOk;
}

namespace {
Acad::ErrorStatus setFlag(AcDbObject* obj, Adesk::Int16& flags, Adesk::Int16 bit, bool value) {
    if (Acad::ErrorStatus es = beginWrite(obj); es != Acad::eOk) return es;
    flags = static_cast<Adesk::Int16>(value ? (flags | bit) : (flags & ~bit));
    return Acad::eOk;
}
}  // namespace

Acad::ErrorStatus AcDbAttributeDefinition::setInvisible(Adesk::Boolean value) { return setFlag(this, m_flags, kInvisible, value); }
Acad::ErrorStatus AcDbAttributeDefinition::setConstant(Adesk::Boolean value) { return setFlag(this, m_flags, kConstant, value); }
Acad::ErrorStatus AcDbAttributeDefinition::setVerifiable(Adesk::Boolean value) { return setFlag(this, m_flags, kVerify, value); }
Acad::ErrorStatus AcDbAttributeDefinition::setPreset(Adesk::Boolean value) { return setFlag(this, m_flags, kPreset, value); }

Acad::ErrorStatus AcDbAttributeDefinition::setFieldLength(Adesk::UInt16 length) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_fieldLength = length;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbAttributeDefinition::setLockPositionInBlock(bool lock) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_lockPosition = lock;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbAttributeDefinition::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbText::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(m_tag);
    pFiler->writeString(m_prompt);
    pFiler->writeInt16(m_flags);
    pFiler->writeUInt16(m_fieldLength);
    pFiler->writeBoolean(m_lockPosition);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbAttributeDefinition::dwgInFields(AcDbDwgFiler* pFiler) {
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
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = dxfOutTextFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbAttributeDefinition");
    pFiler->writeString(dxf(3), m_prompt.c_str());
    pFiler->writeString(dxf(2), m_tag.c_str());
    pFiler->writeInt16(dxf(70), m_flags);
    pFiler->writeInt16(dxf(73), static_cast<Adesk::Int16>(m_fieldLength));
    pFiler->writeInt16(dxf(74), textData().vertMode);
    if (m_lockPosition) pFiler->writeInt16(dxf(280), 1);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbAttributeDefinition::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    TextData d = textData();
    std::wstring tag = m_tag, prompt = m_prompt;
    Adesk::Int16 flags = m_flags;
    Adesk::UInt16 length = m_fieldLength;
    bool lock = m_lockPosition;
    std::wstring marker;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 100: marker = itemText(rb); return true;
        case 2: tag = itemText(rb); return true;
        case 3: prompt = itemText(rb); return true;
        case 70: flags = rb.resval.rint; return true;
        // 73 is the vertical mode in a text part written by other programs, else the length.
        case 73:
            if (marker == L"AcDbText") d.vertMode = rb.resval.rint;
            else length = static_cast<Adesk::UInt16>(rb.resval.rint);
            return true;
        case 74: d.vertMode = rb.resval.rint; return true;
        case 280:
            if (marker == L"AcDbAttributeDefinition") lock = rb.resval.rint != 0;
            return true;
        default: return dxfInTextGroup(rb, d, pFiler);
        }
    });
    if (es != Acad::eOk) return es;
    d.normal = unitNormal(d.normal);
    textData() = std::move(d);
    m_tag = std::move(tag);
    m_prompt = std::move(prompt);
    m_flags = flags;
    m_fieldLength = length;
    m_lockPosition = lock;
    return Acad::eOk;
}
