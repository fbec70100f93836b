// Filing order (DWG): entity fields, Point3d position, alignment point (both ECS), Vector3d
// normal, Double height, width factor, rotation, oblique, thickness, String text,
// HardPointerId style, Int16 horizontal mode, vertical mode, generation flags.
// DXF: 100 "AcDbText", 39 (when not 0), 10, 40, 1, 50, 41, 51, 7, 71, 72, 11, 210,
// 100 "AcDbText", 73.
#include "AcDbText.h"

#include <cmath>
#include <cwctype>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "core/Lookup.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

// Implements single-line text whose whole state sits in one TextData, m_text, with the position
// and alignment point in ECS. Width is estimated from a character count, and that estimate drives
// both alignment and extents. The setters store values without laying the text out again, so
// adjustAlignment has to be called after a change that should move, resize or turn aligned text.
// Filing is split into helpers for the shared text fields and thin overrides that add the entity
// fields; reading fills a separate TextData that replaces m_text on success.
ACRX_DXF_DEFINE_MEMBERS(AcDbText, AcDbEntity, 0, 0, 0, TEXT, ObjectDBX Classes)

namespace {

// The same advance is used for every character and no font is consulted, so "ill" and "WWW"
// measure the same.
constexpr double kAdvance = 0.7;          // character advance per height and width factor
constexpr double kDescent = 1.0 / 3.0;    // descent per height (bottom alignment)
// A bit of m_text.generation, which is filed as DXF group 71. The neighbouring bit 4, for text
// mirrored in Y, is written as a literal where it is used.
constexpr Adesk::Int16 kBackward = 2;

AcGePoint3d pointOf(const resbuf& rb) { return {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]}; }

}  // namespace

// Counts the characters that are drawn, not those that are stored, by walking the string and
// resolving %% codes. For example "%%c50" gives 3, "%%uAB%%u" gives 2 and "%%065" gives 1. Null
// counts as empty.
int acdbTextCharCount(const ACHAR* text) {
    if (text == nullptr) return 0;
    int count = 0;
    for (const ACHAR* p = text; *p != 0;) {
        // The third character must exist, so a trailing "%%" is not a code and counts as two plain
        // characters.
        if (p[0] == L'%' && p[1] == L'%' && p[2] != 0) {
            // Lower-casing lets "%%U" and "%%u" act alike.
            const wchar_t code = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(p[2])));
            // These codes switch underline and overline on or off and draw nothing themselves, so
            // they are skipped without being counted.
            if (code == L'u' || code == L'o') {
                p += 3;
                continue;
            }
            // Each of these codes draws one symbol: degree, diameter, plus-minus or a percent
            // sign.
            if (code == L'd' || code == L'c' || code == L'p' || code == L'%') {
                ++count;
                p += 3;
                continue;
            }
            // A three-digit code stands for one character. The tests stop at the first non-digit,
            // the terminator included, so the string is not read past its end.
            if (std::iswdigit(static_cast<wint_t>(p[2])) && std::iswdigit(static_cast<wint_t>(p[3])) &&
                std::iswdigit(static_cast<wint_t>(p[4]))) {
                ++count;
                p += 5;
                continue;
            }
        }
        // An unknown code also ends up here: "%%x" advances one character at a time and counts as
        // 3.
        ++count;
        ++p;
    }
    return count;
}

// Three characters at height 10 and width factor 1 give 3 * 0.7 * 10 = 21. The result has no sign;
// mirroring is left to the caller.
double acdbTextWidth(const ACHAR* text, double height, double widthFactor) {
    return acdbTextCharCount(text) * kAdvance * height * widthFactor;
}

AcDbText::AcDbText() = default;

// The position is stored as given, and height is not checked as it is in setHeight. A height that
// is not positive can still be filled in by subSetDatabaseDefaults.
AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style, double height,
                   double rotation) {
    m_text.position = position;
    m_text.text = textOrEmpty(text);
    m_text.style = style;
    m_text.height = height;
    m_text.rotation = rotation;
}

AcDbText::~AcDbText() = default;

// The conversion uses the normal held at the moment of the call, so a method that changes the
// normal must call this beforehand.
AcGePoint3d AcDbText::position() const { return ocsToWcs(m_text.position, m_text.normal); }
AcGePoint3d AcDbText::alignmentPoint() const { return ocsToWcs(m_text.alignment, m_text.normal); }
// Left and baseline together mean that position alone places the text; adjustAlignment then does
// nothing and no grip is offered for the alignment point.
Adesk::Boolean AcDbText::isDefaultAlignment() const { return m_text.horzMode == 0 && m_text.vertMode == 0; }
AcGeVector3d AcDbText::normal() const { return m_text.normal; }
double AcDbText::thickness() const { return m_text.thickness; }
double AcDbText::oblique() const { return m_text.oblique; }
double AcDbText::rotation() const { return m_text.rotation; }
double AcDbText::height() const { return m_text.height; }
double AcDbText::widthFactor() const { return m_text.widthFactor; }
Adesk::Boolean AcDbText::isMirroredInX() const { return (m_text.generation & kBackward) != 0; }
Adesk::Boolean AcDbText::isMirroredInY() const { return (m_text.generation & 4) != 0; }
AcDb::TextHorzMode AcDbText::horizontalMode() const { return static_cast<AcDb::TextHorzMode>(m_text.horzMode); }
AcDb::TextVertMode AcDbText::verticalMode() const { return static_cast<AcDb::TextVertMode>(m_text.vertMode); }
// Returns a separate copy that the caller has to free, unlike textStringConst.
ACHAR* AcDbText::textString() const { return mallocCopy(m_text.text); }
// The pointer refers to the string inside m_text and stops being valid once that string is changed
// or the entity is destroyed.
const ACHAR* AcDbText::textStringConst() const { return m_text.text.c_str(); }
AcDbObjectId AcDbText::textStyle() const { return m_text.style; }

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& position) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_text.position = wcsToOcs(position, m_text.normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& point) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_text.alignment = wcsToOcs(point, m_text.normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Both points are read in WCS under the old normal, then stored again under the new one, so
    // the text keeps its place in space.
    const AcGePoint3d p = position(), a = alignmentPoint();
    m_text.normal = unitNormal(normal);
    m_text.position = wcsToOcs(p, m_text.normal);
    m_text.alignment = wcsToOcs(a, m_text.normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setThickness(double thickness) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_text.thickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setOblique(double angle) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_text.oblique = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setRotation(double angle) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_text.rotation = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHeight(double height) {
    // Written as a negated comparison so that NaN is rejected together with zero and negative
    // heights.
    if (!(height > 0.0)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_text.height = height;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setWidthFactor(double factor) {
    if (!(factor > 0.0)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_text.widthFactor = factor;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::mirroredInX(Adesk::Boolean mirror) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Only the one bit changes. A generation of 4 becomes 6 when mirroring is turned on and
    // returns to 4 when it is turned off.
    m_text.generation = static_cast<Adesk::Int16>(mirror ? (m_text.generation | kBackward) : (m_text.generation & ~kBackward));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::mirroredInY(Adesk::Boolean mirror) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_text.generation = static_cast<Adesk::Int16>(mirror ? (m_text.generation | 4) : (m_text.generation & ~4));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode) {
    // The range is checked before beginWrite, so a bad mode leaves the entity untouched. The value
    // is stored as Int16, and dwgInTextFields accepts only 0 to 5 for it.
    if (mode < AcDb::kTextLeft || mode > AcDb::kTextFit) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_text.horzMode = static_cast<Adesk::Int16>(mode);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode) {
    if (mode < AcDb::kTextBase || mode > AcDb::kTextTop) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_text.vertMode = static_cast<Adesk::Int16>(mode);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text) {
    // Null is refused, while an empty string is accepted and simply has no width.
    if (text == nullptr) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_text.text = text;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId style) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // A null id is accepted here; DXF output then falls back to the "Standard" style.
    m_text.style = style;
    return Acad::eOk;
}

// Derives the dependent values from the alignment point. Align and Fit keep the position and
// recompute rotation plus height or width factor; the other modes keep the size and recompute the
// position. It works entirely in ECS, and the database argument is not used.
Acad::ErrorStatus AcDbText::adjustAlignment(const AcDbDatabase*) {
    if (isDefaultAlignment()) return Acad::eOk;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    TextData& d = m_text;
    const int n = acdbTextCharCount(d.text.c_str());
    if (d.horzMode == AcDb::kTextAlign || d.horzMode == AcDb::kTextFit) {
        const double dx = d.alignment.x - d.position.x, dy = d.alignment.y - d.position.y;
        // Only x and y count, since text lies in the ECS plane. A length of zero gives no
        // direction and no room, so rotation and size are then left alone.
        const double length = std::hypot(dx, dy);
        if (length > 0.0) d.rotation = normalizeAngle(std::atan2(dy, dx));
        if (n > 0 && length > 0.0) {
            // Solves the width formula for the free value. Ten characters over a length of 14 at
            // width factor 1 get height 14 / (10 * 0.7) = 2. Fit keeps the height instead: over a
            // length of 7 at height 2 the width factor becomes 0.5.
            if (d.horzMode == AcDb::kTextAlign) d.height = length / (n * kAdvance * d.widthFactor);
            else if (d.height > 0.0) d.widthFactor = length / (n * kAdvance * d.height);
        }
        return Acad::eOk;
    }
    // Empty text has no extent to centre or shift, so it sits directly on the alignment point.
    if (n == 0) {
        d.position = d.alignment;
        return Acad::eOk;
    }
    const double w = n * kAdvance * d.height * d.widthFactor;
    // The offset from the alignment point to the text's start, measured along the text (ox) and
    // across it (oy), before rotation.
    double ox = 0.0, oy = 0.0;
    switch (d.horzMode) {
    case AcDb::kTextCenter: case AcDb::kTextMid: ox = -w / 2.0; break;
    case AcDb::kTextRight: ox = -w; break;
    default: break;
    }
    // Middle centres the text in both directions by itself, so the vertical mode is not looked at.
    if (d.horzMode == AcDb::kTextMid) {
        oy = -d.height / 2.0;
    } else {
        switch (d.vertMode) {
        // The baseline is raised by the descent so that the bottom of the letters, not the
        // baseline, meets the alignment point. At height 3 that is 1 unit.
        case AcDb::kTextBottom: oy = d.height * kDescent; break;
        case AcDb::kTextVertMid: oy = -d.height / 2.0; break;
        case AcDb::kTextTop: oy = -d.height; break;
        default: break;
        }
    }
    // A backward text runs against its rotation.
    if (d.generation & kBackward) ox = -ox;
    // Rotates the offset into ECS axes. Right-aligned text 7 wide with its alignment point at (20,
    // 10) starts at (13, 10) with rotation 0, and at (20, 3) with a rotation of 90 degrees.
    const double c = std::cos(d.rotation), s = std::sin(d.rotation);
    d.position.set(d.alignment.x + ox * c - oy * s, d.alignment.y + ox * s + oy * c, d.alignment.z);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    plane.set(position(), m_text.normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

void AcDbText::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_text.normal); }

void AcDbText::subSetDatabaseDefaults(AcDbDatabase* pDb) {
    if (pDb == nullptr) return;
    // The style is replaced unconditionally, whereas the height below is taken from the database
    // only when the present one is not positive.
    m_text.style = pDb->textstyle();
    if (!(m_text.height > 0.0)) m_text.height = pDb->textsize();
}

// Carries the text's direction, up and normal vectors through the matrix and reads the new size,
// rotation and mirroring from what comes out. The checks for collapsed vectors come before
// beginWrite, so a refused transform changes nothing.
Acad::ErrorStatus AcDbText::subTransformBy(const AcGeMatrix3d& xform) {
    TextData& d = m_text;
    const AcGeVector3d dirW = ecsDirection(d.rotation, d.normal);
    const AcGeVector3d upW = d.normal.crossProduct(dirW);
    AcGeVector3d dir = dirW, up = upW, n = d.normal;
    dir.transformBy(xform);
    up.transformBy(xform);
    n.transformBy(xform);
    if (dir.isZeroLength() || up.isZeroLength() || n.isZeroLength()) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The points must be computed before d.normal is assigned: d refers to m_text, and position()
    // and alignmentPoint() convert with that normal.
    const AcGePoint3d p = xform * position(), a = xform * alignmentPoint();
    const AcGeVector3d newNormal = unitNormal(n);
    // Direction, up and normal start as a right-handed set. A negative triple product means that
    // the matrix reversed it, which a rotation alone cannot express.
    const bool mirrored = dir.crossProduct(up).dotProduct(newNormal) < 0.0;
    // Only the part of up that is perpendicular to the new direction counts as height, so a
    // slanted up vector does not inflate it.
    const double upLength = up.orthoProject(dir.normal()).length();
    d.height *= upLength;
    // Height already took up the vertical scale, so this keeps only the ratio. A uniform scale of
    // 2 leaves the factor unchanged, while a scale of 3 along the text alone triples it.
    d.widthFactor *= dir.length() / upLength;
    d.thickness *= n.length();
    d.normal = newNormal;
    // A reversal is stored as the opposite direction plus the backward flag. Mirroring horizontal
    // text in x turns its direction to -x; the rotation stays 0 and the flag makes it run left.
    d.rotation = ecsAngle(mirrored ? -dir : dir, newNormal);
    // The bit is toggled, not set, so mirroring twice restores the original state.
    if (mirrored) d.generation ^= kBackward;
    d.position = wcsToOcs(p, newNormal);
    d.alignment = wcsToOcs(a, newNormal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::subGetGeomExtents(AcDbExtents& extents) const {
    const TextData& d = m_text;
    // The sign makes backward text extend against its direction: a width of 21 starting at x 0
    // covers -21 to 0. The bit 4 does the same to the up vector below.
    const double w = acdbTextWidth(d.text.c_str(), d.height, d.widthFactor) * ((d.generation & kBackward) ? -1.0 : 1.0);
    const AcGeVector3d dir = ecsDirection(d.rotation, d.normal);
    const AcGeVector3d up = d.normal.crossProduct(dir) * ((d.generation & 4) ? -1.0 : 1.0);
    const AcGePoint3d p = position();
    AcDbExtents ext;
    ext.addPoint(p);
    ext.addPoint(p + dir * w);
    ext.addPoint(p + up * d.height);
    ext.addPoint(p + dir * w + up * d.height);
    extents = ext;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    gripPoints.append(position());
    // Grip 1 exists only when the alignment point has a role, so callers must not assume two
    // grips.
    if (!isDefaultAlignment()) gripPoints.append(alignmentPoint());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Index 0 moves the position and index 1 the alignment point, both by the ECS form of the
    // offset. The text is not laid out again here.
    const AcGeVector3d o = wcsToOcs(offset, m_text.normal);
    for (int index : indices) {
        if (index == 0) m_text.position += o;
        if (index == 1) m_text.alignment += o;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    AcDbIntArray modes, ids;
    return subGetGripPoints(stretchPoints, modes, ids);
}

Acad::ErrorStatus AcDbText::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveGripPointsAt(indices, offset);
}

// Must match dwgInTextFields field by field, because the DWG stream is read purely by order.
Acad::ErrorStatus AcDbText::dwgOutTextFields(AcDbDwgFiler* pFiler) const {
    const TextData& d = m_text;
    pFiler->writePoint3d(d.position);
    pFiler->writePoint3d(d.alignment);
    pFiler->writeVector3d(d.normal);
    pFiler->writeDouble(d.height);
    pFiler->writeDouble(d.widthFactor);
    pFiler->writeDouble(d.rotation);
    pFiler->writeDouble(d.oblique);
    pFiler->writeDouble(d.thickness);
    pFiler->writeString(d.text);
    pFiler->writeHardPointerId(d.style);
    pFiler->writeInt16(d.horzMode);
    pFiler->writeInt16(d.vertMode);
    pFiler->writeInt16(d.generation);
    return pFiler->filerStatus();
}

// Reads into a local and hands it over only after the last check, so on failure the caller's
// TextData is unchanged. The method is const and leaves m_text to its caller.
Acad::ErrorStatus AcDbText::dwgInTextFields(AcDbDwgFiler* pFiler, TextData& read) const {
    TextData d;
    AcDbHardPointerId style;
    pFiler->readPoint3d(&d.position);
    pFiler->readPoint3d(&d.alignment);
    pFiler->readVector3d(&d.normal);
    pFiler->readDouble(&d.height);
    pFiler->readDouble(&d.widthFactor);
    pFiler->readDouble(&d.rotation);
    pFiler->readDouble(&d.oblique);
    pFiler->readDouble(&d.thickness);
    pFiler->readString(d.text);
    pFiler->readHardPointerId(&style);
    pFiler->readInt16(&d.horzMode);
    pFiler->readInt16(&d.vertMode);
    if (pFiler->readInt16(&d.generation) != Acad::eOk) return pFiler->filerStatus();
    // The modes are stored as plain integers and later cast to enums, so values outside 0 to 5 and
    // 0 to 3 are rejected here. Setting the filer status makes the failure visible to whoever uses
    // the filer next.
    if (d.horzMode < 0 || d.horzMode > 5 || d.vertMode < 0 || d.vertMode > 3) {
        pFiler->setFilerStatus(Acad::eFilerError);
        return Acad::eFilerError;
    }
    d.style = style;
    d.normal = unitNormal(d.normal);
    read = std::move(d);
    return Acad::eOk;
}

// Writes everything up to group 210 under the first marker. The vertical mode, group 73, belongs
// after a second marker and is left to dxfOutFields.
Acad::ErrorStatus AcDbText::dxfOutTextFields(AcDbDxfFiler* pFiler) const {
    const TextData& d = m_text;
    pFiler->writeSubclassMarker(L"AcDbText");
    if (d.thickness != 0.0) pFiler->writeDouble(dxf(39), d.thickness);
    pFiler->writePoint3d(dxf(10), d.position);
    pFiler->writeDouble(dxf(40), d.height);
    pFiler->writeString(dxf(1), d.text.c_str());
    // Angles are held in radians and written to DXF in degrees; dxfInTextGroup converts them back.
    pFiler->writeDouble(dxf(50), degreesFromRadians(d.rotation));
    pFiler->writeDouble(dxf(41), d.widthFactor);
    pFiler->writeDouble(dxf(51), degreesFromRadians(d.oblique));
    // Without a style of its own a text uses the drawing's "Standard" style, spelled as the
    // drawing has it.
    AcDbObjectId styleId = d.style;
    // The entity's own database is asked first. An entity outside a database falls back to the one
    // that the filer works for.
    if (styleId.isNull()) styleId = textStyleId(database() != nullptr ? database() : pFiler->database(), L"Standard");
    std::wstring style = styleId.isNull() ? std::wstring() : acdbcore::recordName(styleId);
    // If no record or no name was found, the literal name is written, so group 7 is never empty.
    if (style.empty()) style = L"Standard";
    pFiler->writeString(dxf(7), style.c_str());
    pFiler->writeInt16(dxf(71), d.generation);
    pFiler->writeInt16(dxf(72), d.horzMode);
    pFiler->writePoint3d(dxf(11), d.alignment);
    pFiler->writeVector3d(dxf(210), d.normal);
    return pFiler->filerStatus();
}

// Applies one group to d and returns true when the group belongs to the text. Group 73 is not
// known here; dxfInFields handles it before calling.
bool AcDbText::dxfInTextGroup(const resbuf& rb, TextData& d, AcDbDxfFiler* pFiler) const {
    switch (rb.restype) {
    case 10: d.position = pointOf(rb); return true;
    case 11: d.alignment = pointOf(rb); return true;
    case 40: d.height = rb.resval.rreal; return true;
    case 1: d.text = itemText(rb); return true;
    case 50: d.rotation = radiansFromDegrees(rb.resval.rreal); return true;
    case 41: d.widthFactor = rb.resval.rreal; return true;
    case 51: d.oblique = radiansFromDegrees(rb.resval.rreal); return true;
    case 7: {
        const AcDbObjectId id = textStyleId(databaseFor(pFiler, this), itemText(rb));
        // A style name that cannot be resolved leaves the previous style in place, and the group
        // still counts as consumed.
        if (!id.isNull()) d.style = id;
        return true;
    }
    case 71: d.generation = rb.resval.rint; return true;
    case 72: d.horzMode = rb.resval.rint; return true;
    case 39: d.thickness = rb.resval.rreal; return true;
    case 210: d.normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
    default: return false;
    }
}

Acad::ErrorStatus AcDbText::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    return dwgOutTextFields(pFiler);
}

Acad::ErrorStatus AcDbText::dwgInFields(AcDbDwgFiler* pFiler) {
    // The entity fields come first in the stream, so they have to be read before the text fields
    // can be found.
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    TextData d;
    if (Acad::ErrorStatus es = dwgInTextFields(pFiler, d); es != Acad::eOk) return es;
    m_text = std::move(d);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = dxfOutTextFields(pFiler); es != Acad::eOk) return es;
    // The marker is repeated on purpose: DXF files a TEXT entity with a second AcDbText section
    // that holds group 73.
    pFiler->writeSubclassMarker(L"AcDbText");
    pFiler->writeInt16(dxf(73), m_text.vertMode);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbText::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Working on a copy keeps the current value for groups that the file omits, and leaves m_text
    // alone if reading fails.
    TextData d = m_text;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        if (rb.restype == 73) {
            d.vertMode = rb.resval.rint;
            return true;
        }
        return dxfInTextGroup(rb, d, pFiler);
    });
    if (es != Acad::eOk) return es;
    // Normalised after the loop, because group 210 may arrive at any point. The points need no
    // conversion, since groups 10 and 11 are already ECS.
    d.normal = unitNormal(d.normal);
    m_text = std::move(d);
    return Acad::eOk;
}
