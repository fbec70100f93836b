// The dimension style table. "Standard" exists in every default drawing; the records carry
// only their names and DIMSCALE here.
#pragma once

#include "AcDbSymbolTable.h"

class AcDbDimStyleTable;
class AcDbDimStyleTableRecord;

class AcDbDimStyleTableIterator : public AcDbSymbolTableIterator {
    ACDB_DECLARE_TYPED_ITERATOR(AcDbDimStyleTableIterator, AcDbDimStyleTableRecord,
                                AcDbDimStyleTable);
};

class AcDbDimStyleTable : public AcDbSymbolTable {
public:
    ACRX_DECLARE_MEMBERS(AcDbDimStyleTable);
    AcDbDimStyleTable();
    ~AcDbDimStyleTable() override;
    ACDB_DECLARE_TYPED_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord,
                             AcDbDimStyleTableIterator);
};

class AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbDimStyleTableRecord);
    AcDbDimStyleTableRecord();
    ~AcDbDimStyleTableRecord() override;

    double dimscale() const;
    Acad::ErrorStatus setDimscale(double scale);

    // DWG: record fields, Double DIMSCALE. DXF: 100 "AcDbDimStyleTableRecord", 2, 70, 40.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    double m_dimscale = 1.0;
};
