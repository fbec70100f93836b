// AcDbAttribute (ATTRIB): the value of a tag on a block reference, owned by the reference (see
// AcDbSequenceEnd.h). Flags as for attribute definitions (invisible 1, constant 2, verify 4,
// preset 8).
// Filing. DWG: the text fields, String tag, Int16 flags, field length, Boolean lock position.
// DXF: the text groups ("AcDbText" part), 100 "AcDbAttribute", 2 tag, 70 flags, 73 field
// length, 74 vertical mode, 280 lock position (when set).
#pragma once

#include "AcDbText.h"

class AcDbAttributeDefinition;

class AcDbAttribute : public AcDbText {
public:
    ACRX_DECLARE_MEMBERS(AcDbAttribute);
    AcDbAttribute();
    AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                  AcDbObjectId style = AcDbObjectId::kNull);
    ~AcDbAttribute() override;

    ACHAR* tag() const;
    const ACHAR* tagConst() const;
    // The tag as given (a null text is refused with eInvalidInput).
    Acad::ErrorStatus setTag(const ACHAR* tag);
    Adesk::Boolean isInvisible() const;
    Acad::ErrorStatus setInvisible(Adesk::Boolean value);
    Adesk::Boolean isConstant() const;
    Adesk::Boolean isVerifiable() const;
    Adesk::Boolean isPreset() const;
    Adesk::UInt16 fieldLength() const;
    Acad::ErrorStatus setFieldLength(Adesk::UInt16 length);
    bool lockPositionInBlock() const;
    Acad::ErrorStatus setLockPositionInBlock(bool lock);

    // Takes the definition's text properties, tag and flags (not its default value), with
    // positions, height, rotation and normal transformed by the block transform.
    Acad::ErrorStatus setAttributeFromBlock(const AcDbAttributeDefinition* pAttdef,
                                            const AcGeMatrix3d& blkXform);
    // Transforms the attribute by the block transform (used after the properties were set).
    Acad::ErrorStatus setAttributeFromBlock(const AcGeMatrix3d& blkXform);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    std::wstring m_tag;
    Adesk::Int16 m_flags = 0;
    Adesk::UInt16 m_fieldLength = 0;
    bool m_lockPosition = false;
};
