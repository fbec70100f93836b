/*
 * Files a dimension style record to and from DWG and DXF, with DIMSCALE as the one value it adds
 * to the base record. Each filing method runs the base class method first and stops on its error,
 * so this record's data follow the base data in the stream. The in and out methods of one format
 * have to keep the same order.
 */
#include "AcDbDimStyleTable.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "SymbolTableImpl.h"

ACDB_DEFINE_TYPED_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator, L"DIMSTYLE")

AcDbDimStyleTable::AcDbDimStyleTable() = default;
AcDbDimStyleTable::~AcDbDimStyleTable() = default;
AcDbDimStyleTableRecord::AcDbDimStyleTableRecord() = default;
AcDbDimStyleTableRecord::~AcDbDimStyleTableRecord() = default;

double AcDbDimStyleTableRecord::dimscale() const { return m_dimscale; }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimscale(double scale) {
    // Zero is accepted. The check comes before assertWriteEnabled, so a refused value leaves the
    // record untouched.
    if (scale < 0.0) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dimscale = scale;
    return Acad::eOk;
}

// DWG, after the record's fields: Double DIMSCALE. DXF: 100 "AcDbDimStyleTableRecord", 2, 70,
// 40 DIMSCALE.

Acad::ErrorStatus AcDbDimStyleTableRecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeDouble(m_dimscale);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbDimStyleTableRecord::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(pFiler); es != Acad::eOk) return es;
    double scale = 1.0;
    // Read through a local, so a failed read leaves the old m_dimscale in place.
    if (pFiler->readDouble(&scale) != Acad::eOk) return pFiler->filerStatus();
    m_dimscale = scale;
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbDimStyleTableRecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbDimStyleTableRecord");
    dxfOutNameAndFlags(pFiler, m_flags);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(40), m_dimscale);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbDimStyleTableRecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Without this subclass marker nothing more is read here and DIMSCALE keeps its value.
    if (!pFiler->atSubclassData(L"AcDbDimStyleTableRecord")) return pFiler->filerStatus();
    Adesk::Int16 flags = 0;
    dxfInNameAndFlags(pFiler, flags);
    resbuf rb;
    // Of the many dimension variables only DIMSCALE is kept; the others are read over.
    while (pFiler->readItem(&rb) == Acad::eOk) {
        if (rb.restype >= 1000 || rb.restype == AcDb::kDxfXDataStart) {
            // Extended data is not part of these fields, so its first item goes back for the next
            // reader.
            pFiler->pushBackItem();
            break;
        }
        if (rb.restype == 40) m_dimscale = rb.resval.rreal;
    }
    return pFiler->filerStatus();
}
