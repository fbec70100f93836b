// The layer table and its records. Layer "0" exists in every default drawing.
#pragma once

#include "AcCmColor.h"
#include "AcDbSymbolTable.h"

class AcDbLayerTable;
class AcDbLayerTableRecord;

class AcDbLayerTableIterator : public AcDbSymbolTableIterator {
    ACDB_DECLARE_TYPED_ITERATOR(AcDbLayerTableIterator, AcDbLayerTableRecord, AcDbLayerTable);
};

class AcDbLayerTable : public AcDbSymbolTable {
public:
    ACRX_DECLARE_MEMBERS(AcDbLayerTable);
    AcDbLayerTable();
    ~AcDbLayerTable() override;
    ACDB_DECLARE_TYPED_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator);
};

// A layer: colour (index 7 by default; a negative colour in DXF means off), line type
// (Continuous of the database when added without one), off, frozen, locked, plottable, line
// weight.
class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord);
    AcDbLayerTableRecord();
    ~AcDbLayerTableRecord() override;

    bool isFrozen() const;
    Acad::ErrorStatus setIsFrozen(bool frozen);
    bool isOff() const;
    void setIsOff(bool off);
    bool isLocked() const;
    void setIsLocked(bool locked);
    bool isPlottable() const;
    Acad::ErrorStatus setIsPlottable(bool plot);
    bool isHidden() const;
    Acad::ErrorStatus setIsHidden(bool hidden);
    AcCmColor color() const;
    void setColor(const AcCmColor& color);
    AcDbObjectId linetypeObjectId() const;
    Acad::ErrorStatus setLinetypeObjectId(const AcDbObjectId& id);
    AcDb::LineWeight lineWeight() const;
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);
    ACHAR* description() const;
    Acad::ErrorStatus setDescription(const ACHAR* description);
    // Whether the layer is in use by an entity of the database (scans the block records).
    bool isInUse() const;

    // DWG: record fields, Boolean off, frozen, locked, plottable, hidden; Int16 colour index;
    // Int32 true colour (0x00RRGGBB, -1 none); hard pointer line type; Int16 line weight;
    // String description. DXF: 100 "AcDbLayerTableRecord", 2 name, 70 flags (1 frozen,
    // 4 locked), 62 colour (negative when off), 6 line type name, 290 plottable, 370 line
    // weight.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    bool m_off = false, m_frozen = false, m_locked = false, m_plottable = true, m_hidden = false;
    AcCmColor m_color;
    AcDbObjectId m_linetypeId;
    AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLwDefault;
    std::wstring m_description;
};
