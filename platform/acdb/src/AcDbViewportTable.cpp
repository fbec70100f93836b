/*
 * Extends the abstract view record with two corners and a snap angle, and files the result to DWG
 * and DXF. In DWG the view fields are filed by the base class and the three extra values follow
 * them. In DXF the viewport writes and reads every view group itself, because several codes carry
 * other values here than in the VIEW table. DXF also stores the width as a ratio to the height, so
 * the reader can work out the width only after its loop.
 */
#include "AcDbViewportTable.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "SymbolTableImpl.h"

// VPORT is the DXF name of this table and differs from the class name.
ACDB_DEFINE_TYPED_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator, L"VPORT")

AcDbViewportTable::AcDbViewportTable() = default;
AcDbViewportTable::~AcDbViewportTable() = default;
AcDbViewportTableRecord::AcDbViewportTableRecord() = default;
AcDbViewportTableRecord::~AcDbViewportTableRecord() = default;

AcGePoint2d AcDbViewportTableRecord::lowerLeftCorner() const { return m_lowerLeft; }
// The corners are stored independently; nothing here makes sure that the lower left one lies below
// and to the left of the other.
void AcDbViewportTableRecord::setLowerLeftCorner(const AcGePoint2d& pt) { assertWriteEnabled(); m_lowerLeft = pt; }
AcGePoint2d AcDbViewportTableRecord::upperRightCorner() const { return m_upperRight; }
void AcDbViewportTableRecord::setUpperRightCorner(const AcGePoint2d& pt) { assertWriteEnabled(); m_upperRight = pt; }
double AcDbViewportTableRecord::snapAngle() const { return m_snapAngle; }
void AcDbViewportTableRecord::setSnapAngle(double angle) { assertWriteEnabled(); m_snapAngle = angle; }

// DWG, after the view fields: Point2d lower left, Point2d upper right, Double snap angle.
// DXF: 100 "AcDbViewportTableRecord", 2, 70, 10 and 11 corners, 12 centre, 16 direction, 17
// target, 40 height, 41 aspect (width / height), 42 lens, 43 front, 44 back, 50 snap angle, 51
// twist, 71 view mode, 110-112 UCS.

Acad::ErrorStatus AcDbViewportTableRecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    // The base method files both the record's and the view's fields, so the three values below
    // land directly after the UCS axes.
    if (Acad::ErrorStatus es = AcDbAbstractViewTableRecord::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint2d(m_lowerLeft);
    pFiler->writePoint2d(m_upperRight);
    pFiler->writeDouble(m_snapAngle);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbViewportTableRecord::dwgInFields(AcDbDwgFiler* pFiler) {
    // On success this has already replaced the view fields. If one of the three reads below then
    // fails, only the corners and the snap angle keep their old values.
    if (Acad::ErrorStatus es = AcDbAbstractViewTableRecord::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint2d ll, ur;
    double snap = 0.0;
    pFiler->readPoint2d(&ll);
    pFiler->readPoint2d(&ur);
    if (pFiler->readDouble(&snap) != Acad::eOk) return pFiler->filerStatus();
    m_lowerLeft = ll;
    m_upperRight = ur;
    m_snapAngle = snap;
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbViewportTableRecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    // Starts from the symbol table record and does without dxfOutViewFields, which would write the
    // direction as 11 and the target as 12. Here those codes are the upper right corner and the
    // centre.
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbViewportTableRecord");
    dxfOutNameAndFlags(pFiler, m_flags);
    pFiler->writePoint2d(static_cast<AcDb::DxfCode>(10), m_lowerLeft);
    pFiler->writePoint2d(static_cast<AcDb::DxfCode>(11), m_upperRight);
    pFiler->writePoint2d(static_cast<AcDb::DxfCode>(12), m_center);
    pFiler->writeVector3d(static_cast<AcDb::DxfCode>(16), m_direction);
    pFiler->writePoint3d(static_cast<AcDb::DxfCode>(17), m_target);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(40), m_height);
    // Height 10 and width 20 give 2.0. A zero height would mean dividing by zero, so 1.0 is
    // written instead.
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(41), m_height != 0.0 ? m_width / m_height : 1.0);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(42), m_lens);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(43), m_front);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(44), m_back);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(50), m_snapAngle);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(51), m_twist);
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(71), m_viewMode);
    pFiler->writePoint3d(static_cast<AcDb::DxfCode>(110), m_ucsOrigin);
    pFiler->writeVector3d(static_cast<AcDb::DxfCode>(111), m_ucsX);
    pFiler->writeVector3d(static_cast<AcDb::DxfCode>(112), m_ucsY);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbViewportTableRecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(pFiler); es != Acad::eOk) return es;
    if (!pFiler->atSubclassData(L"AcDbViewportTableRecord")) return pFiler->filerStatus();
    Adesk::Int16 flags = 0;
    dxfInNameAndFlags(pFiler, flags);
    // Used when group 41 is absent, which makes the width equal to the height.
    double aspect = 1.0;
    resbuf rb;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        const double* p = rb.resval.rpoint;
        switch (rb.restype) {
        case 10: m_lowerLeft.set(p[0], p[1]); break;
        case 11: m_upperRight.set(p[0], p[1]); break;
        case 12: m_center.set(p[0], p[1]); break;
        case 16: m_direction.set(p[0], p[1], p[2]); break;
        case 17: m_target.set(p[0], p[1], p[2]); break;
        case 40: m_height = rb.resval.rreal; break;
        // Kept aside and not applied yet, because the height in group 40 may still be to come.
        case 41: aspect = rb.resval.rreal; break;
        case 42: m_lens = rb.resval.rreal; break;
        case 43: m_front = rb.resval.rreal; break;
        case 44: m_back = rb.resval.rreal; break;
        case 50: m_snapAngle = rb.resval.rreal; break;
        case 51: m_twist = rb.resval.rreal; break;
        case 71: m_viewMode = rb.resval.rint; break;
        case 110: m_ucsOrigin.set(p[0], p[1], p[2]); break;
        case 111: m_ucsX.set(p[0], p[1], p[2]); break;
        case 112: m_ucsY.set(p[0], p[1], p[2]); break;
        default:
            // Most unknown groups are skipped here, unlike in the view record, where an unlisted
            // code ends the reading. This break leaves only the switch, so the loop goes on. The
            // start of extended data, code 0 and a subclass marker are named one by one because
            // the test for codes below 1000 alone would swallow them.
            if (rb.restype < 1000 && rb.restype != AcDb::kDxfXDataStart && rb.restype != 0 &&
                rb.restype != AcDb::kDxfSubclass)
                break;   // grid, snap and display settings: not kept
            pFiler->pushBackItem();
            // The width has to be worked out on this way out as well as after the loop, or a
            // viewport followed by more data would keep its old width. Height 10 and aspect 2.0
            // give back 20.
            m_width = m_height * aspect;
            return pFiler->filerStatus();
        }
    }
    // Reached when readItem stops delivering items, at the end of the data or on an error.
    m_width = m_height * aspect;
    return pFiler->filerStatus();
}
