/*
 * Holds a named coordinate system as an origin and two axis vectors, and files the three to DWG
 * and DXF. The accessors copy the values in and out as they are, without making the axes unit
 * length or testing that they are perpendicular. DWG filing depends on a fixed order shared by its
 * two methods, DXF filing on group codes 10, 11 and 12. Each filing method handles the base
 * record's fields first and stops if that fails.
 */
#include "AcDbUCSTable.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "SymbolTableImpl.h"

ACDB_DEFINE_TYPED_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator, L"UCS")

AcDbUCSTable::AcDbUCSTable() = default;
AcDbUCSTable::~AcDbUCSTable() = default;
AcDbUCSTableRecord::AcDbUCSTableRecord() = default;
AcDbUCSTableRecord::~AcDbUCSTableRecord() = default;

AcGePoint3d AcDbUCSTableRecord::origin() const { return m_origin; }
// The setters take the three values one at a time, so a caller changing the whole system has to
// set origin, x axis and y axis in turn.
void AcDbUCSTableRecord::setOrigin(const AcGePoint3d& v) {
    assertWriteEnabled();
    m_origin = v;
}
AcGeVector3d AcDbUCSTableRecord::xAxis() const { return m_xAxis; }
void AcDbUCSTableRecord::setXAxis(const AcGeVector3d& v) {
    assertWriteEnabled();
    m_xAxis = v;
}
AcGeVector3d AcDbUCSTableRecord::yAxis() const { return m_yAxis; }
void AcDbUCSTableRecord::setYAxis(const AcGeVector3d& v) {
    assertWriteEnabled();
    m_yAxis = v;
}

// DWG, after the record's fields: Point3d origin, Vector3d x axis, Vector3d y axis.
// DXF: 100 "AcDbUCSTableRecord", 2, 70, 10 origin, 11 x axis, 12 y axis.

Acad::ErrorStatus AcDbUCSTableRecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint3d(m_origin);
    pFiler->writeVector3d(m_xAxis);
    pFiler->writeVector3d(m_yAxis);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbUCSTableRecord::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(pFiler); es != Acad::eOk) return es;
    // Locals take the values first, so a failed read does not leave a new origin beside old axes.
    AcGePoint3d origin;
    AcGeVector3d x, y;
    pFiler->readPoint3d(&origin);
    pFiler->readVector3d(&x);
    // The result of the last read stands for all three, on the understanding that a filer which
    // has failed goes on failing.
    if (pFiler->readVector3d(&y) != Acad::eOk) return pFiler->filerStatus();
    m_origin = origin;
    m_xAxis = x;
    m_yAxis = y;
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbUCSTableRecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbUCSTableRecord");
    dxfOutNameAndFlags(pFiler, m_flags);
    pFiler->writePoint3d(static_cast<AcDb::DxfCode>(10), m_origin);
    pFiler->writeVector3d(static_cast<AcDb::DxfCode>(11), m_xAxis);
    pFiler->writeVector3d(static_cast<AcDb::DxfCode>(12), m_yAxis);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbUCSTableRecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(pFiler); es != Acad::eOk) return es;
    // When the marker is absent, origin and axes stay as they were and the filer's own status is
    // returned.
    if (!pFiler->atSubclassData(L"AcDbUCSTableRecord")) return pFiler->filerStatus();
    Adesk::Int16 flags = 0;
    dxfInNameAndFlags(pFiler, flags);
    resbuf rb;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        // Points at the three doubles of the resbuf's value. They are a point only for the point
        // groups, so p is read only in those branches.
        const double* p = rb.resval.rpoint;
        // Codes 79, 146, 346, 71 and 13 have an empty branch on purpose: they are consumed and
        // dropped. Without it they would reach the else, end the loop and lose an axis that
        // follows them.
        if (rb.restype == 10) m_origin.set(p[0], p[1], p[2]);
        else if (rb.restype == 11) m_xAxis.set(p[0], p[1], p[2]);
        else if (rb.restype == 12) m_yAxis.set(p[0], p[1], p[2]);
        else if (rb.restype == 79 || rb.restype == 146 || rb.restype == 346 || rb.restype == 71 || rb.restype == 13) {
        } else {
            // Any other code ends this record's data and goes back to the filer for the next
            // reader.
            pFiler->pushBackItem();
            break;
        }
    }
    return pFiler->filerStatus();
}
