// The viewport table: the tiled viewports of model space. "*Active" exists in every default
// drawing.
#pragma once

#include "AcDbViewTable.h"

class AcDbViewportTable;
class AcDbViewportTableRecord;

class AcDbViewportTableIterator : public AcDbSymbolTableIterator {
    ACDB_DECLARE_TYPED_ITERATOR(AcDbViewportTableIterator, AcDbViewportTableRecord,
                                AcDbViewportTable);
};

class AcDbViewportTable : public AcDbSymbolTable {
public:
    ACRX_DECLARE_MEMBERS(AcDbViewportTable);
    AcDbViewportTable();
    ~AcDbViewportTable() override;
    ACDB_DECLARE_TYPED_TABLE(AcDbViewportTable, AcDbViewportTableRecord,
                             AcDbViewportTableIterator);
};

class AcDbViewportTableRecord : public AcDbAbstractViewTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbViewportTableRecord);
    AcDbViewportTableRecord();
    ~AcDbViewportTableRecord() override;

    // The viewport's corners on the screen, (0, 0) to (1, 1) by default.
    AcGePoint2d lowerLeftCorner() const;
    void setLowerLeftCorner(const AcGePoint2d& pt);
    AcGePoint2d upperRightCorner() const;
    void setUpperRightCorner(const AcGePoint2d& pt);
    double snapAngle() const;
    void setSnapAngle(double angle);

    // DWG: the view fields, Point2d corners, Double snap angle. DXF: 100
    // "AcDbViewportTableRecord", 2, 70, 10 and 11 corners, 12 centre, 16 direction, 17 target,
    // 40 height, 41 aspect, 42 lens, 43 front, 44 back, 50 snap angle, 51 twist, 71 view mode,
    // 110-112 UCS.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    AcGePoint2d m_lowerLeft{0.0, 0.0};
    AcGePoint2d m_upperRight{1.0, 1.0};
    double m_snapAngle = 0.0;
};
