// The line type table and its records. "ByBlock", "ByLayer" and "Continuous" exist in every
// default drawing; others come from .lin files (AcDbDatabase::loadLineTypeFile).
#pragma once

#include "AcDbSymbolTable.h"
#include "AcGeVector2d.h"

class AcDbLinetypeTable;
class AcDbLinetypeTableRecord;

class AcDbLinetypeTableIterator : public AcDbSymbolTableIterator {
    ACDB_DECLARE_TYPED_ITERATOR(AcDbLinetypeTableIterator, AcDbLinetypeTableRecord,
                                AcDbLinetypeTable);
};

class AcDbLinetypeTable : public AcDbSymbolTable {
public:
    ACRX_DECLARE_MEMBERS(AcDbLinetypeTable);
    AcDbLinetypeTable();
    ~AcDbLinetypeTable() override;
    ACDB_DECLARE_TYPED_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord,
                             AcDbLinetypeTableIterator);
};

// A line type: description, pattern length and dashes (positive: dash, negative: gap, 0: dot),
// each dash with an optional shape or text.
class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbLinetypeTableRecord);
    AcDbLinetypeTableRecord();
    ~AcDbLinetypeTableRecord() override;

    Acad::ErrorStatus comments(ACHAR*& pString) const;
    Acad::ErrorStatus comments(const ACHAR*& pString) const;
    Acad::ErrorStatus setComments(const ACHAR* pString);
    Acad::ErrorStatus asciiDescription(ACHAR*& pString) const { return comments(pString); }
    Acad::ErrorStatus setAsciiDescription(const ACHAR* pString) { return setComments(pString); }
    double patternLength() const;
    void setPatternLength(double patternLength);
    int numDashes() const;
    void setNumDashes(int count);
    // Out-of-range indexes read 0 and write nothing.
    double dashLengthAt(int index) const;
    void setDashLengthAt(int index, double value);
    AcDbObjectId shapeStyleAt(int index) const;
    void setShapeStyleAt(int index, AcDbObjectId id);
    int shapeNumberAt(int index) const;
    void setShapeNumberAt(int index, int shapeNumber);
    AcGeVector2d shapeOffsetAt(int index) const;
    void setShapeOffsetAt(int index, const AcGeVector2d& offset);
    double shapeScaleAt(int index) const;
    void setShapeScaleAt(int index, double scale);
    double shapeRotationAt(int index) const;
    void setShapeRotationAt(int index, double rotation);
    bool shapeIsUcsOrientedAt(int index) const;
    void setShapeIsUcsOrientedAt(int index, bool isUcsOriented);
    Acad::ErrorStatus textAt(int index, const ACHAR*& text) const;
    Acad::ErrorStatus setTextAt(int index, const ACHAR* text);
    bool isScaledToFit() const;
    void setIsScaledToFit(bool scaledToFit);

    // DWG: record fields, String comments, Double pattern length, Boolean scaled to fit, Int32
    // count, then per dash Double length, hard pointer style, Int16 shape number, Vector2d
    // offset, Double scale, Double rotation, Boolean UCS oriented, String text.
    // DXF: 100 "AcDbLinetypeTableRecord", 2, 70, 3 comments, 72 65, 73 count, 40 length, then
    // per dash 49 length, 74 flags (1 UCS oriented, 2 text, 4 shape) and for shapes or texts
    // 75 shape number, 340 style, 46 scale, 50 rotation, 44/45 offset, 9 text.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    struct Dash {
        double length = 0.0;
        AcDbObjectId style;
        int shapeNumber = 0;
        AcGeVector2d offset;
        double scale = 1.0;
        double rotation = 0.0;
        bool ucsOriented = false;
        std::wstring text;
    };
    std::wstring m_comments;
    double m_patternLength = 0.0;
    bool m_scaledToFit = false;
    std::vector<Dash> m_dashes;
};
