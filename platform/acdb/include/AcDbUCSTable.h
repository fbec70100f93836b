// The table of named user coordinate systems.
#pragma once

#include "AcDbSymbolTable.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"

// Both names are declared ahead because the iterator below passes them to its macro before either
// class is defined.
class AcDbUCSTable;
class AcDbUCSTableRecord;

class AcDbUCSTableIterator : public AcDbSymbolTableIterator {
    ACDB_DECLARE_TYPED_ITERATOR(AcDbUCSTableIterator, AcDbUCSTableRecord, AcDbUCSTable);
};

class AcDbUCSTable : public AcDbSymbolTable {
public:
    ACRX_DECLARE_MEMBERS(AcDbUCSTable);
    AcDbUCSTable();
    ~AcDbUCSTable() override;
    ACDB_DECLARE_TYPED_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator);
};

// Only an origin and two axes are kept; the z direction follows as x cross y, so swapping the axes
// reverses it.
class AcDbUCSTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbUCSTableRecord);
    AcDbUCSTableRecord();
    ~AcDbUCSTableRecord() override;

    AcGePoint3d origin() const;
    void setOrigin(const AcGePoint3d& newOrigin);
    AcGeVector3d xAxis() const;
    void setXAxis(const AcGeVector3d& xAxis);
    AcGeVector3d yAxis() const;
    void setYAxis(const AcGeVector3d& yAxis);

    // DWG: record fields, Point3d origin, Vector3d x and y axis. DXF: 100 "AcDbUCSTableRecord",
    // 2, 70, 10 origin, 11 x axis, 12 y axis.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    // DWG items carry no group codes, so the order written here must match the order dwgInFields
    // reads.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    AcGePoint3d m_origin;
    // The default axes are the world ones: (1, 0, 0) cross (0, 1, 0) gives z as (0, 0, 1).
    AcGeVector3d m_xAxis{1.0, 0.0, 0.0};
    AcGeVector3d m_yAxis{0.0, 1.0, 0.0};
};
