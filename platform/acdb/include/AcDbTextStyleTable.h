// The text style table and its records. "Standard" exists in every default drawing.
#pragma once

#include "AcDbSymbolTable.h"

class AcDbTextStyleTable;
class AcDbTextStyleTableRecord;

class AcDbTextStyleTableIterator : public AcDbSymbolTableIterator {
    ACDB_DECLARE_TYPED_ITERATOR(AcDbTextStyleTableIterator, AcDbTextStyleTableRecord,
                                AcDbTextStyleTable);
};

class AcDbTextStyleTable : public AcDbSymbolTable {
public:
    ACRX_DECLARE_MEMBERS(AcDbTextStyleTable);
    AcDbTextStyleTable();
    ~AcDbTextStyleTable() override;
    ACDB_DECLARE_TYPED_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord,
                             AcDbTextStyleTableIterator);
};

// A text style: fixed height (0 = variable), width factor, obliquing angle, font file (a
// shape font such as "txt") or a typeface with bold, italic, character set and pitch/family.
class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbTextStyleTableRecord);
    AcDbTextStyleTableRecord();
    ~AcDbTextStyleTableRecord() override;

    bool isShapeFile() const;
    void setIsShapeFile(bool shape);
    bool isVertical() const;
    void setIsVertical(bool vertical);
    double textSize() const;
    Acad::ErrorStatus setTextSize(double size);
    double xScale() const;
    Acad::ErrorStatus setXScale(double xScale);
    double obliquingAngle() const;
    Acad::ErrorStatus setObliquingAngle(double obliquingAngle);
    // Bits 2 backwards, 4 upside down (DXF group 71).
    Adesk::UInt8 flagBits() const;
    void setFlagBits(Adesk::UInt8 flagBits);
    double priorSize() const;
    Acad::ErrorStatus setPriorSize(double priorSize);
    Acad::ErrorStatus fileName(ACHAR*& fileName) const;
    Acad::ErrorStatus fileName(const ACHAR*& fileName) const;
    Acad::ErrorStatus setFileName(const ACHAR* fileName);
    Acad::ErrorStatus bigFontFileName(ACHAR*& fileName) const;
    Acad::ErrorStatus bigFontFileName(const ACHAR*& fileName) const;
    Acad::ErrorStatus setBigFontFileName(const ACHAR* fileName);
    // The typeface is malloc'ed for the caller ("" for a shape font).
    Acad::ErrorStatus font(ACHAR*& pTypeface, bool& bold, bool& italic, int& charset,
                           int& pitchAndFamily) const;
    Acad::ErrorStatus setFont(const ACHAR* pTypeface, bool bold, bool italic, int charset,
                              int pitchAndFamily);

    // DWG: record fields, Double size, x scale, obliquing angle, prior size; UInt8 flag bits;
    // Boolean shape, vertical; String file, big font, typeface; Boolean bold, italic; Int32
    // charset, pitch and family. DXF: 100 "AcDbTextStyleTableRecord", 2, 70 (1 shape, 4
    // vertical), 40 size, 41 x scale, 50 obliquing, 71 flag bits, 42 prior size, 3 file, 4 big
    // font. The typeface is filed in DWG only.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    double m_textSize = 0.0, m_xScale = 1.0, m_obliquing = 0.0, m_priorSize = 2.5;
    Adesk::UInt8 m_flagBits = 0;
    bool m_shape = false, m_vertical = false;
    std::wstring m_fileName, m_bigFontFileName, m_typeface;
    bool m_bold = false, m_italic = false;
    int m_charset = 0, m_pitchAndFamily = 0;
};
