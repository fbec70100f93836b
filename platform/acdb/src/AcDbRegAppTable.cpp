/*
 * Names the record table APPID and files its records in DXF, base class first, then the record's
 * own marker, name and flags.
 */
#include "AcDbRegAppTable.h"

#include "AcDbDxfFiler.h"
#include "SymbolTableImpl.h"

ACDB_DEFINE_TYPED_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator, L"APPID")

AcDbRegAppTable::AcDbRegAppTable() = default;
AcDbRegAppTable::~AcDbRegAppTable() = default;
AcDbRegAppTableRecord::AcDbRegAppTableRecord() = default;
AcDbRegAppTableRecord::~AcDbRegAppTableRecord() = default;

// DXF: 100 "AcDbRegAppTableRecord", 2 name, 70 flags.
Acad::ErrorStatus AcDbRegAppTableRecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbRegAppTableRecord");
    return dxfOutNameAndFlags(pFiler, m_flags);
}

Acad::ErrorStatus AcDbRegAppTableRecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Without the marker the record keeps the name and flags it had.
    if (!pFiler->atSubclassData(L"AcDbRegAppTableRecord")) return pFiler->filerStatus();
    Adesk::Int16 flags = 0;
    // The helper stores the flags in m_flags itself; this local only takes its output.
    return dxfInNameAndFlags(pFiler, flags);
}
