// Filing order (DWG): entity fields, Point3d location, Vector3d normal, direction, Double height,
// width, Int16 attachment, flow direction, String contents, HardPointerId style, Int16 line
// spacing style, Double line spacing factor.
// DXF: 100 "AcDbMText", 10, 40, 41, 71, 72, 3 (chunks) and 1, 7, 210, 11, 42, 43, 73, 44.
#include "AcDbMText.h"

#include <algorithm>
#include <cstdlib>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "AcDbText.h"
#include "AcGePlane.h"
#include "AcGiWorldDraw.h"
#include "core/Lookup.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

// The text's plane is held as two vectors, m_normal and the x direction m_direction; the up
// direction is computed as normal x direction wherever it is needed. The measured size is worked
// out afresh from m_contents at each call, so it cannot go stale.
ACRX_DXF_DEFINE_MEMBERS(AcDbMText, AcDbEntity, 0, 0, 0, MTEXT, ObjectDBX Classes)

namespace {

// Baselines lie height * (1 + 2/3) apart, so text of height 3 has a step of 5. actualHeight and
// subWorldDraw both use this value; if they differed, the extents would no longer fit the drawn
// lines.
constexpr double kLineGap = 2.0 / 3.0;   // space between lines per text height
constexpr std::size_t kChunk = 250;      // characters per DXF contents group

// The widest part of a stacked fraction "a^b", "a/b" or "a#b".
std::wstring widestPart(const std::wstring& stacked) {
    // Splits at the first separator and returns text without one whole. A tie goes to the top
    // part: "1/2" gives "1", while "1/16" gives "16".
    const std::size_t split = stacked.find_first_of(L"^/#");
    if (split == std::wstring::npos) return stacked;
    const std::wstring top = stacked.substr(0, split), bottom = stacked.substr(split + 1);
    return acdbTextCharCount(top.c_str()) >= acdbTextCharCount(bottom.c_str()) ? top : bottom;
}

// Takes away the component along the normal, which must be a unit vector for this to hold. With
// normal (0, 0, 1), (3, 4, 5) becomes (3, 4, 0). A direction parallel to the normal becomes zero,
// and both callers test for that.
AcGeVector3d inPlane(const AcGeVector3d& direction, const AcGeVector3d& normal) {
    return direction - normal * direction.dotProduct(normal);
}

}  // namespace

// Walks the contents once, copying plain characters and acting on the backslash codes. The result
// has at least one line, even for empty contents; text() relies on that for front() and
// actualHeight() for its count of gaps.
std::vector<std::wstring> acdbMTextLines(const std::wstring& contents) {
    std::vector<std::wstring> lines(1);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const wchar_t c = contents[i];
        if (c == L'{' || c == L'}') continue;
        // A backslash at the very end has no code after it and is kept as a character; the length
        // test also keeps the read of the next character in range.
        if (c != L'\\' || i + 1 >= contents.size()) {
            lines.back() += c;
            continue;
        }
        const wchar_t code = contents[++i];
        switch (code) {
        // "a\Pb" gives the lines "a" and "b"; a trailing \P leaves an empty last line that still
        // counts in the height.
        case L'P': lines.emplace_back(); break;
        case L'\\':
        case L'{':
        case L'}': lines.back() += code; break;
        case L'~': lines.back() += L' '; break;
        case L'S': {
            // A stack runs to its ";" or, without one, to the end of the contents. For "\S1/2;x"
            // the stacked text is "1/2", "1" is added, and i stops on the ";" so that the loop
            // goes on at "x".
            const std::size_t end = contents.find(L';', i + 1);
            const std::wstring stacked = contents.substr(i + 1, end == std::wstring::npos ? std::wstring::npos : end - i - 1);
            const std::size_t first = stacked.find_first_not_of(L' ');
            lines.back() += widestPart(first == std::wstring::npos ? std::wstring() : stacked.substr(first));
            i = end == std::wstring::npos ? contents.size() : end;
            break;
        }
        case L'L':
        case L'l':
        case L'O':
        case L'o':
        case L'K':
        case L'k': break;   // switches without a value
        default: {
            // A code with a value up to its ";".
            const std::size_t end = contents.find(L';', i + 1);
            // Stops on the ";" for the loop to step past, so "\H2.5;x" adds just "x". Without a
            // ";" the rest of the contents counts as the value and adds no text.
            i = end == std::wstring::npos ? contents.size() : end;
            break;
        }
        }
    }
    return lines;
}

AcDbMText::AcDbMText() = default;
AcDbMText::~AcDbMText() = default;

AcGePoint3d AcDbMText::location() const { return m_location; }
AcGeVector3d AcDbMText::normal() const { return m_normal; }
AcGeVector3d AcDbMText::direction() const { return m_direction; }
double AcDbMText::textHeight() const { return m_height; }
double AcDbMText::width() const { return m_width; }
AcDbMText::AttachmentPoint AcDbMText::attachment() const { return static_cast<AttachmentPoint>(m_attachment); }
AcDbMText::FlowDirection AcDbMText::flowDirection() const { return static_cast<FlowDirection>(m_flow); }
AcDbObjectId AcDbMText::textStyle() const { return m_style; }
ACHAR* AcDbMText::contents() const { return mallocCopy(m_contents); }
// Points into m_contents, so the pointer goes stale once the contents are replaced or the entity
// is destroyed.
const ACHAR* AcDbMText::contentsConst() const { return m_contents.c_str(); }

double AcDbMText::rotation() const { return ecsAngle(m_direction, m_normal); }

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& location) { return setField(this, m_location, location); }

Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    // The angle has to be taken before m_normal changes, because rotation() reads it. The
    // direction is then rebuilt at that angle in the new plane; left alone, it could point out of
    // the plane.
    const double angle = rotation();
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_normal = unitNormal(normal);
    m_direction = ecsDirection(angle, m_normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& direction) {
    // A direction that leans out of the plane is flattened into it; one parallel to the normal
    // leaves nothing to use and is refused.
    const AcGeVector3d flat = inPlane(direction, m_normal);
    if (flat.isZeroLength()) return Acad::eInvalidInput;
    return setField(this, m_direction, flat.normal());
}

Acad::ErrorStatus AcDbMText::setRotation(double angle) {
    return setField(this, m_direction, ecsDirection(angle, m_normal));
}

Acad::ErrorStatus AcDbMText::setTextHeight(double height) {
    // The negated comparison refuses NaN as well as zero and negative heights.
    if (!(height > 0.0)) return Acad::eInvalidInput;
    return setField(this, m_height, height);
}

Acad::ErrorStatus AcDbMText::setWidth(double width) {
    if (!(width >= 0.0)) return Acad::eInvalidInput;
    return setField(this, m_width, width);
}

Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint attachment) {
    if (attachment < kTopLeft || attachment > kBottomRight) return Acad::eInvalidInput;
    return setField(this, m_attachment, static_cast<Adesk::Int16>(attachment));
}

Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection direction) {
    if (direction < kLtoR || direction > kByStyle) return Acad::eInvalidInput;
    return setField(this, m_flow, static_cast<Adesk::Int16>(direction));
}

Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId style) { return setField(this, m_style, style); }

Acad::ErrorStatus AcDbMText::setContents(const ACHAR* text) {
    return setField(this, m_contents, textOrEmpty(text));
}

std::wstring AcDbMText::text() const {
    const std::vector<std::wstring> lines = acdbMTextLines(m_contents);
    std::wstring joined = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) joined += L"\n" + lines[i];
    return joined;
}

double AcDbMText::actualWidth() const {
    double widest = 0.0;
    for (const std::wstring& line : acdbMTextLines(m_contents))
        widest = std::max(widest, acdbTextWidth(line.c_str(), m_height, 1.0));
    return widest;
}

double AcDbMText::actualHeight() const {
    // n lines have n - 1 gaps: two lines of height 3 give 6 + 2 = 8. Empty contents count as one
    // line and so measure m_height, not 0.
    const auto lines = static_cast<double>(acdbMTextLines(m_contents).size());
    return m_height * lines + m_height * kLineGap * (lines - 1.0);
}

AcGePoint3d AcDbMText::topLeft() const {
    // Attachments count from 1, row by row, three to a row. Attachment 6 gives column 2 and row 1:
    // the location is then on the right edge at mid height, so the corner lies a full width back
    // and half the height up.
    const int column = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
    const AcGeVector3d up = m_normal.crossProduct(m_direction).normal();
    return m_location - m_direction * (actualWidth() * column / 2.0) + up * (actualHeight() * row / 2.0);
}

Acad::ErrorStatus AcDbMText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    plane.set(m_location, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

void AcDbMText::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_normal); }

Adesk::Boolean AcDbMText::subWorldDraw(AcGiWorldDraw* mode) {
    const AcGeVector3d up = m_normal.crossProduct(m_direction).normal();
    // Text is placed by its baseline, so the first line sits one height below the top edge. The
    // last baseline then falls on the bottom edge used by subGetGeomExtents.
    AcGePoint3d base = topLeft() - up * m_height;
    for (const std::wstring& line : acdbMTextLines(m_contents)) {
        // An empty line draws nothing, but the base still moves down below, so blank lines keep
        // their space.
        if (!line.empty()) mode->geometry().text(base, m_normal, m_direction, m_height, 1.0, 0.0, line.c_str());
        base -= up * (m_height * (1.0 + kLineGap));
    }
    return Adesk::kTrue;
}

Acad::ErrorStatus AcDbMText::subTransformBy(const AcGeMatrix3d& xform) {
    AcGeVector3d direction = m_direction, normal = m_normal, up = m_normal.crossProduct(m_direction);
    direction.transformBy(xform);
    normal.transformBy(xform);
    up.transformBy(xform);
    // Tested before beginWrite, so a transform that collapses one of the axes is refused with the
    // entity unchanged.
    if (direction.isZeroLength() || normal.isZeroLength() || up.isZeroLength()) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_location.transformBy(xform);
    // The stored direction is a unit vector, so its new length is the scale along the text, and
    // that of up the scale across it. With factors 2 and 3, width 10 becomes 20 and height 1
    // becomes 3.
    m_width *= direction.length();
    m_height *= up.length();
    // Mirroring in x turns direction (1, 0, 0) into (-1, 0, 0) and leaves up at (0, 1, 0); their
    // cross product makes the normal (0, 0, -1).
    m_direction = direction.normal();
    // A mirror keeps the text readable: the normal follows the new x and up directions.
    m_normal = m_direction.crossProduct(up.normal()).normal();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::subGetGeomExtents(AcDbExtents& extents) const {
    const AcGeVector3d up = m_normal.crossProduct(m_direction).normal();
    const AcGePoint3d corner = topLeft();
    const AcGeVector3d across = m_direction * actualWidth(), down = up * -actualHeight();
    extents = AcDbExtents(corner, corner);
    extents.addPoint(corner + across);
    extents.addPoint(corner + down);
    extents.addPoint(corner + across + down);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    gripPoints.append(m_location);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // There is a single grip, so the offset is applied once however many indices arrive.
    if (indices.isEmpty()) return Acad::eOk;
    return setField(this, m_location, m_location + offset);
}

void AcDbMText::subSetDatabaseDefaults(AcDbDatabase* pDb) {
    if (pDb == nullptr) return;
    m_style = pDb->textstyle();
    // A text size of zero or less in the database leaves the present height in place.
    m_height = pDb->textsize() > 0.0 ? pDb->textsize() : m_height;
}

Acad::ErrorStatus AcDbMText::dwgOutFields(AcDbDwgFiler* pFiler) const {
    // The values carry no tags, so dwgInFields must read them in exactly this order; a field added
    // or moved here has to change there too.
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint3d(m_location);
    pFiler->writeVector3d(m_normal);
    pFiler->writeVector3d(m_direction);
    pFiler->writeDouble(m_height);
    pFiler->writeDouble(m_width);
    pFiler->writeInt16(m_attachment);
    pFiler->writeInt16(m_flow);
    pFiler->writeString(m_contents);
    pFiler->writeHardPointerId(m_style);
    pFiler->writeInt16(m_spacingStyle);
    pFiler->writeDouble(m_spacingFactor);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbMText::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d location;
    AcGeVector3d normal, direction;
    double height = 0.0, width = 0.0;
    Adesk::Int16 attachment = 0, flow = 0;
    std::wstring contents;
    AcDbHardPointerId style;
    pFiler->readPoint3d(&location);
    pFiler->readVector3d(&normal);
    pFiler->readVector3d(&direction);
    pFiler->readDouble(&height);
    pFiler->readDouble(&width);
    pFiler->readInt16(&attachment);
    pFiler->readInt16(&flow);
    pFiler->readString(contents);
    Adesk::Int16 spacingStyle = 1;
    double spacingFactor = 1.0;
    pFiler->readHardPointerId(&style);
    pFiler->readInt16(&spacingStyle);
    // The members are set after the last read has succeeded, so a failure here leaves this class's
    // members as they were, though the base class has already read its own.
    if (pFiler->readDouble(&spacingFactor) != Acad::eOk) return pFiler->filerStatus();
    m_spacingStyle = spacingStyle;
    m_spacingFactor = spacingFactor;
    m_location = location;
    m_normal = unitNormal(normal);
    // A zero direction cannot be normalised, so the text falls back to angle 0 in its plane.
    m_direction = direction.isZeroLength() ? ecsDirection(0.0, m_normal) : direction.normal();
    m_height = height;
    m_width = width;
    // An attachment out of range becomes top left here, whereas dxfInFields refuses the input.
    m_attachment = attachment >= kTopLeft && attachment <= kBottomRight ? attachment : Adesk::Int16{kTopLeft};
    m_flow = flow;
    m_contents = std::move(contents);
    m_style = style;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbMText");
    pFiler->writePoint3d(dxf(10), m_location);
    pFiler->writeDouble(dxf(40), m_height);
    pFiler->writeDouble(dxf(41), m_width);
    pFiler->writeInt16(dxf(71), m_attachment);
    pFiler->writeInt16(dxf(72), m_flow);
    std::size_t at = 0;
    // Group 3 is written while more than 250 characters remain, and the rest goes to group 1: 600
    // characters give 250, 250 and 100, and exactly 250 give a lone group 1. Group 1 is written
    // even for empty contents.
    for (; m_contents.size() - at > kChunk; at += kChunk) pFiler->writeString(dxf(3), m_contents.substr(at, kChunk).c_str());
    pFiler->writeString(dxf(1), m_contents.substr(at).c_str());
    AcDbObjectId styleId = m_style;
    // Group 7 holds a name, so a null style is looked up as "Standard" in the entity's own
    // database or, without one, in the filer's. If no name results, "Standard" is written as plain
    // text.
    if (styleId.isNull()) styleId = textStyleId(database() != nullptr ? database() : pFiler->database(), L"Standard");
    std::wstring style = styleId.isNull() ? std::wstring() : acdbcore::recordName(styleId);
    if (style.empty()) style = L"Standard";
    pFiler->writeString(dxf(7), style.c_str());
    pFiler->writeVector3d(dxf(210), m_normal);
    pFiler->writeVector3d(dxf(11), m_direction);
    pFiler->writeDouble(dxf(42), actualWidth());
    pFiler->writeDouble(dxf(43), actualHeight());
    pFiler->writeInt16(dxf(73), m_spacingStyle);
    pFiler->writeDouble(dxf(44), m_spacingFactor);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbMText::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Starting from the present members means that a missing group leaves its value alone. The
    // contents differ: head and tail start empty, so input without groups 3 and 1 clears the text.
    AcGePoint3d location = m_location;
    AcGeVector3d normal = m_normal, direction;
    double height = m_height, width = m_width, angle = 0.0;
    bool hasDirection = false, hasAngle = false;
    Adesk::Int16 attachment = m_attachment, flow = m_flow, spacingStyle = m_spacingStyle;
    double spacingFactor = m_spacingFactor;
    std::wstring head, tail;
    AcDbObjectId style = m_style;
    const auto point = [](const resbuf& rb) {
        return AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    };
    bool embedded = false;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        // The data of an embedded object (101 "Embedded Object" and after) is not kept.
        if (rb.restype == 101) embedded = true;
        // Later groups are swallowed, since their codes could match the ones below and overwrite
        // the text's own values.
        if (embedded) return true;
        switch (rb.restype) {
        case 10: location = point(rb); return true;
        case 40: height = rb.resval.rreal; return true;
        case 41: width = rb.resval.rreal; return true;
        case 71: attachment = rb.resval.rint; return true;
        case 72: flow = rb.resval.rint; return true;
        case 3: head += itemText(rb); return true;
        case 1: tail = itemText(rb); return true;
        case 7: {
            const AcDbObjectId id = textStyleId(databaseFor(pFiler, this), itemText(rb));
            // A style name that is not found keeps the present style.
            if (!id.isNull()) style = id;
            return true;
        }
        case 210: normal = point(rb).asVector(); return true;
        case 11: direction = point(rb).asVector(); hasDirection = true; return true;
        case 50: angle = radiansFromDegrees(rb.resval.rreal); hasAngle = true; return true;
        case 73: spacingStyle = rb.resval.rint; return true;
        case 44: spacingFactor = rb.resval.rreal; return true;
        case 42:
        case 43: return true;   // derived from the contents
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    if (!(height > 0.0) || attachment < kTopLeft || attachment > kBottomRight) return Acad::eInvalidInput;
    m_location = location;
    m_normal = unitNormal(normal);
    const AcGeVector3d flat = inPlane(direction, m_normal);
    // Settled after the whole read, because the normal may arrive after the direction. A direction
    // that is missing or parallel to the normal gives way to the angle of group 50, or to 0
    // without one.
    m_direction = hasDirection && !flat.isZeroLength() ? flat.normal() : ecsDirection(hasAngle ? angle : 0.0, m_normal);
    m_height = height;
    m_width = width < 0.0 ? 0.0 : width;
    m_attachment = attachment;
    m_flow = flow;
    m_contents = head + tail;
    m_style = style;
    m_spacingStyle = spacingStyle;
    m_spacingFactor = spacingFactor;
    return Acad::eOk;
}
