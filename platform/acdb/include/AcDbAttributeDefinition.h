// AcDbAttributeDefinition (ATTDEF): a text in a block definition that becomes an attribute of
// each reference: its text string is the default value, with tag, prompt and flags (invisible
// 1, constant 2, verify 4, preset 8).
// Filing. DWG: the text fields, String tag, String prompt, Int16 flags, field length, Boolean
// lock position. DXF: the text groups ("AcDbText" part), 100 "AcDbAttributeDefinition", 3 prompt,
// 2 tag, 70 flags, 73 field length, 74 vertical mode, 280 lock position (when set).
#pragma once

#include "AcDbText.h"

class AcDbAttributeDefinition : public AcDbText {
public:
    ACRX_DECLARE_MEMBERS(AcDbAttributeDefinition);
    AcDbAttributeDefinition();
    AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                            const ACHAR* prompt, AcDbObjectId style = AcDbObjectId::kNull);
    ~AcDbAttributeDefinition() override;

    // Malloc'ed copies for the caller.
    ACHAR* prompt() const;
    const ACHAR* promptConst() const;
    Acad::ErrorStatus setPrompt(const ACHAR* prompt);
    ACHAR* tag() const;
    const ACHAR* tagConst() const;
    // The tag as given (a null text is refused with eInvalidInput).
    Acad::ErrorStatus setTag(const ACHAR* tag);
    Adesk::Boolean isInvisible() const;
    Acad::ErrorStatus setInvisible(Adesk::Boolean value);
    Adesk::Boolean isConstant() const;
    Acad::ErrorStatus setConstant(Adesk::Boolean value);
    Adesk::Boolean isVerifiable() const;
    Acad::ErrorStatus setVerifiable(Adesk::Boolean value);
    Adesk::Boolean isPreset() const;
    Acad::ErrorStatus setPreset(Adesk::Boolean value);
    Adesk::UInt16 fieldLength() const;
    Acad::ErrorStatus setFieldLength(Adesk::UInt16 length);
    bool lockPositionInBlock() const;
    Acad::ErrorStatus setLockPositionInBlock(bool lock);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    std::wstring m_tag, m_prompt;
    Adesk::Int16 m_flags = 0;
    Adesk::UInt16 m_fieldLength = 0;
    bool m_lockPosition = false;
};
