// The registered-application table: the names under which objects may carry extended data.
// "ACAD" exists in every default drawing.
#pragma once

#include "AcDbSymbolTable.h"

class AcDbRegAppTable;
class AcDbRegAppTableRecord;

class AcDbRegAppTableIterator : public AcDbSymbolTableIterator {
    ACDB_DECLARE_TYPED_ITERATOR(AcDbRegAppTableIterator, AcDbRegAppTableRecord, AcDbRegAppTable);
};

class AcDbRegAppTable : public AcDbSymbolTable {
public:
    ACRX_DECLARE_MEMBERS(AcDbRegAppTable);
    AcDbRegAppTable();
    ~AcDbRegAppTable() override;
    ACDB_DECLARE_TYPED_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator);
};

class AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbRegAppTableRecord);
    AcDbRegAppTableRecord();
    ~AcDbRegAppTableRecord() override;

    // DWG: the record's fields. DXF: 100 "AcDbRegAppTableRecord", 2 name, 70 flags.
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
};
