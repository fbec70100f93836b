/*
 * Keeps what describes a view: centre, size, target, direction, twist, lens, clip distances, a
 * mode word and a coordinate system. The abstract record holds these fields and files them to DWG
 * in one fixed order. For DXF it offers two helpers, one writing the shared groups and one storing
 * a single group that was read; the named view record wraps them with its subclass marker, name,
 * flags and centre. The on and off settings are bits of one Int16, so the single setters and
 * setViewMode work on the same state.
 */
#include "AcDbViewTable.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "SymbolTableImpl.h"

ACDB_DEFINE_TYPED_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator, L"VIEW")

namespace {
// Bits of m_viewMode. That word is filed as it stands, in DWG and in DXF group 71, so the values
// are part of the file format and cannot be renumbered.
enum ViewModeBits : Adesk::Int16 { kPerspective = 1, kFrontClip = 2, kBackClip = 4, kFrontAtEye = 16 };
}

AcDbAbstractViewTableRecord::AcDbAbstractViewTableRecord() = default;
AcDbAbstractViewTableRecord::~AcDbAbstractViewTableRecord() = default;

AcGePoint2d AcDbAbstractViewTableRecord::centerPoint() const { return m_center; }
// This and the setters below store the value unchecked, so a zero or negative height or width is
// kept as given.
void AcDbAbstractViewTableRecord::setCenterPoint(const AcGePoint2d& pt) { assertWriteEnabled(); m_center = pt; }
double AcDbAbstractViewTableRecord::height() const { return m_height; }
void AcDbAbstractViewTableRecord::setHeight(double v) { assertWriteEnabled(); m_height = v; }
double AcDbAbstractViewTableRecord::width() const { return m_width; }
void AcDbAbstractViewTableRecord::setWidth(double v) { assertWriteEnabled(); m_width = v; }
AcGePoint3d AcDbAbstractViewTableRecord::target() const { return m_target; }
void AcDbAbstractViewTableRecord::setTarget(const AcGePoint3d& v) { assertWriteEnabled(); m_target = v; }
AcGeVector3d AcDbAbstractViewTableRecord::viewDirection() const { return m_direction; }
void AcDbAbstractViewTableRecord::setViewDirection(const AcGeVector3d& v) { assertWriteEnabled(); m_direction = v; }
double AcDbAbstractViewTableRecord::viewTwist() const { return m_twist; }
void AcDbAbstractViewTableRecord::setViewTwist(double v) { assertWriteEnabled(); m_twist = v; }
double AcDbAbstractViewTableRecord::lensLength() const { return m_lens; }
void AcDbAbstractViewTableRecord::setLensLength(double v) { assertWriteEnabled(); m_lens = v; }
double AcDbAbstractViewTableRecord::frontClipDistance() const { return m_front; }
void AcDbAbstractViewTableRecord::setFrontClipDistance(double v) { assertWriteEnabled(); m_front = v; }
double AcDbAbstractViewTableRecord::backClipDistance() const { return m_back; }
void AcDbAbstractViewTableRecord::setBackClipDistance(double v) { assertWriteEnabled(); m_back = v; }

namespace {
// Changes one bit and leaves the rest alone. With mode 13 (8 + 4 + 1), switching off kBackClip
// gives 9: the 8, which has no name here, survives. The cast is needed because the bit operators
// promote to int.
void setBit(Adesk::Int16& mode, Adesk::Int16 bit, bool on) {
    mode = static_cast<Adesk::Int16>(on ? (mode | bit) : (mode & ~bit));
}
}  // namespace

bool AcDbAbstractViewTableRecord::perspectiveEnabled() const { return (m_viewMode & kPerspective) != 0; }
void AcDbAbstractViewTableRecord::setPerspectiveEnabled(bool on) { assertWriteEnabled(); setBit(m_viewMode, kPerspective, on); }
bool AcDbAbstractViewTableRecord::frontClipEnabled() const { return (m_viewMode & kFrontClip) != 0; }
// Sets the switch only. The distance is kept separately in m_front, so it survives switching the
// clip off and on again.
void AcDbAbstractViewTableRecord::setFrontClipEnabled(bool on) { assertWriteEnabled(); setBit(m_viewMode, kFrontClip, on); }
bool AcDbAbstractViewTableRecord::backClipEnabled() const { return (m_viewMode & kBackClip) != 0; }
void AcDbAbstractViewTableRecord::setBackClipEnabled(bool on) { assertWriteEnabled(); setBit(m_viewMode, kBackClip, on); }
bool AcDbAbstractViewTableRecord::frontClipAtEye() const { return (m_viewMode & kFrontAtEye) != 0; }
void AcDbAbstractViewTableRecord::setFrontClipAtEye(bool on) { assertWriteEnabled(); setBit(m_viewMode, kFrontAtEye, on); }
Adesk::Int16 AcDbAbstractViewTableRecord::viewMode() const { return m_viewMode; }
// Replaces the whole word, including bits that have no accessor here, so it undoes earlier calls
// of the single-bit setters.
void AcDbAbstractViewTableRecord::setViewMode(Adesk::Int16 mode) { assertWriteEnabled(); m_viewMode = mode; }

Acad::ErrorStatus AcDbAbstractViewTableRecord::getUcs(AcGePoint3d& origin, AcGeVector3d& xAxis,
                                                      AcGeVector3d& yAxis) const {
    origin = m_ucsOrigin;
    xAxis = m_ucsX;
    yAxis = m_ucsY;
    return Acad::eOk;
}

// Accepts only non-zero, mutually perpendicular axes and stores them at unit length. For example
// (2,0,0) and (0,3,0) are kept as (1,0,0) and (0,1,0), so getUcs need not return the vectors that
// were passed in.
Acad::ErrorStatus AcDbAbstractViewTableRecord::setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                                      const AcGeVector3d& yAxis) {
    // The zero tests come first because a zero vector has no direction to compare or normalise. A
    // refused call returns before the write check and changes nothing.
    if (xAxis.isZeroLength() || yAxis.isZeroLength() || !xAxis.isPerpendicularTo(yAxis)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_ucsOrigin = origin;
    m_ucsX = xAxis.normal();
    m_ucsY = yAxis.normal();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbAbstractViewTableRecord::setUcsToWorld() {
    // Goes through setUcs, so write access is checked there; these axes pass its tests, which
    // makes the result eOk.
    return setUcs(AcGePoint3d(), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0));
}

// DWG, after the record's fields: Point2d centre, Double height, width, Point3d target,
// Vector3d direction, Double twist, lens, front, back, Int16 view mode, Point3d UCS origin,
// Vector3d UCS x and y axis.

Acad::ErrorStatus AcDbAbstractViewTableRecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    // Subclass data follows what is written here: the viewport record calls this method and then
    // appends its own fields. Changing the order or number of these values therefore shifts
    // everything after them.
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint2d(m_center);
    pFiler->writeDouble(m_height);
    pFiler->writeDouble(m_width);
    pFiler->writePoint3d(m_target);
    pFiler->writeVector3d(m_direction);
    pFiler->writeDouble(m_twist);
    pFiler->writeDouble(m_lens);
    pFiler->writeDouble(m_front);
    pFiler->writeDouble(m_back);
    pFiler->writeInt16(m_viewMode);
    pFiler->writePoint3d(m_ucsOrigin);
    pFiler->writeVector3d(m_ucsX);
    pFiler->writeVector3d(m_ucsY);
    return pFiler->filerStatus();
}

// Mirrors dwgOutFields value by value. The values go into locals first, so a record cut short
// cannot leave a mixture of old and new view settings.
Acad::ErrorStatus AcDbAbstractViewTableRecord::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint2d center;
    double height = 0, width = 0, twist = 0, lens = 0, front = 0, back = 0;
    AcGePoint3d target, ucsOrigin;
    AcGeVector3d direction, ucsX, ucsY;
    Adesk::Int16 mode = 0;
    pFiler->readPoint2d(&center);
    pFiler->readDouble(&height);
    pFiler->readDouble(&width);
    pFiler->readPoint3d(&target);
    pFiler->readVector3d(&direction);
    pFiler->readDouble(&twist);
    pFiler->readDouble(&lens);
    pFiler->readDouble(&front);
    pFiler->readDouble(&back);
    pFiler->readInt16(&mode);
    pFiler->readPoint3d(&ucsOrigin);
    pFiler->readVector3d(&ucsX);
    // One test covers the whole run of reads, relying on the filer to stay in its failed state.
    if (pFiler->readVector3d(&ucsY) != Acad::eOk) return pFiler->filerStatus();
    m_center = center;
    m_height = height;
    m_width = width;
    m_target = target;
    m_direction = direction;
    m_twist = twist;
    m_lens = lens;
    m_front = front;
    m_back = back;
    // The mode word is taken whole, so bits without a name in ViewModeBits survive a round trip.
    m_viewMode = mode;
    m_ucsOrigin = ucsOrigin;
    m_ucsX = ucsX;
    m_ucsY = ucsY;
    return pFiler->filerStatus();
}

// Writes the groups shared by the DXF form of a view, but not the centre, which the caller writes
// itself. The codes suit the VIEW table: the viewport record uses 11 and 12 for other values and
// so does not call this.
Acad::ErrorStatus AcDbAbstractViewTableRecord::dxfOutViewFields(AcDbDxfFiler* pFiler) const {
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(40), m_height);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(41), m_width);
    pFiler->writePoint3d(static_cast<AcDb::DxfCode>(12), m_target);
    pFiler->writeVector3d(static_cast<AcDb::DxfCode>(11), m_direction);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(42), m_lens);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(43), m_front);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(44), m_back);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(51), m_twist);
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(71), m_viewMode);
    pFiler->writePoint3d(static_cast<AcDb::DxfCode>(110), m_ucsOrigin);
    pFiler->writeVector3d(static_cast<AcDb::DxfCode>(111), m_ucsX);
    pFiler->writeVector3d(static_cast<AcDb::DxfCode>(112), m_ucsY);
    return pFiler->filerStatus();
}

// Stores one group if its code is among those dxfOutViewFields writes and returns true. False
// means nothing was changed and the caller must decide about the item. A code added to the writer
// needs a case here too.
bool AcDbAbstractViewTableRecord::dxfInViewItem(const resbuf& rb) {
    // Only the point cases may read through p; for the others the same storage holds a double or
    // an integer.
    const double* p = rb.resval.rpoint;
    switch (rb.restype) {
    case 40: m_height = rb.resval.rreal; return true;
    case 41: m_width = rb.resval.rreal; return true;
    case 12: m_target.set(p[0], p[1], p[2]); return true;
    case 11: m_direction.set(p[0], p[1], p[2]); return true;
    case 42: m_lens = rb.resval.rreal; return true;
    case 43: m_front = rb.resval.rreal; return true;
    case 44: m_back = rb.resval.rreal; return true;
    case 51: m_twist = rb.resval.rreal; return true;
    case 71: m_viewMode = rb.resval.rint; return true;
    case 110: m_ucsOrigin.set(p[0], p[1], p[2]); return true;
    case 111: m_ucsX.set(p[0], p[1], p[2]); return true;
    case 112: m_ucsY.set(p[0], p[1], p[2]); return true;
    default: return false;
    }
}

AcDbViewTable::AcDbViewTable() = default;
AcDbViewTable::~AcDbViewTable() = default;
AcDbViewTableRecord::AcDbViewTableRecord() = default;
AcDbViewTableRecord::~AcDbViewTableRecord() = default;

bool AcDbViewTableRecord::isPaperspaceView() const { return (m_flags & 1) != 0; }
void AcDbViewTableRecord::setIsPaperspaceView(bool pspace) {
    assertWriteEnabled();
    // Touches bit 1 only: flags of 65 become 64 when cleared and 65 again when set. The flags are
    // handed to dxfOutNameAndFlags, which is how the setting reaches DXF group 70.
    m_flags = static_cast<Adesk::Int16>(pspace ? (m_flags | 1) : (m_flags & ~1));
}

// DXF: 100 "AcDbViewTableRecord", 2, 70 (1 paper space), 10 centre, then the view groups.
Acad::ErrorStatus AcDbViewTableRecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbViewTableRecord");
    dxfOutNameAndFlags(pFiler, m_flags);
    // The centre must be written here, as dxfOutViewFields leaves it out.
    pFiler->writePoint2d(static_cast<AcDb::DxfCode>(10), m_center);
    return dxfOutViewFields(pFiler);
}

Acad::ErrorStatus AcDbViewTableRecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(pFiler); es != Acad::eOk) return es;
    // A missing marker is no error in itself: the view groups are not read and the filer's status
    // is returned.
    if (!pFiler->atSubclassData(L"AcDbViewTableRecord")) return pFiler->filerStatus();
    Adesk::Int16 flags = 0;
    dxfInNameAndFlags(pFiler, flags);
    resbuf rb;
    // Values go straight into the members, so what was read before a failure stays in the record.
    while (pFiler->readItem(&rb) == Acad::eOk) {
        if (rb.restype == 10) {
            m_center.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
        } else if (!dxfInViewItem(rb) && rb.restype != 72 && rb.restype != 73 && rb.restype != 79 &&
                   rb.restype != 146 && rb.restype != 345 && rb.restype != 346 && rb.restype != 281) {
            pFiler->pushBackItem();
            break;
        }
    }
    return pFiler->filerStatus();
}
