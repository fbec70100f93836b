// Filing order (DWG): entity fields, Double elevation, Vector3d normal, String pattern name,
// Int16 pattern type, Boolean solid, Boolean associative, Int16 style, Double angle, scale,
// spacing, Boolean double; Int32 line count, per line Double angle, Point2d base, Vector2d
// offset, Int32 dash count, Double dashes; Int32 loop count, per loop Int32 type, Boolean
// polyline, has bulges, closed, Int32 vertex count with Point2d and Double bulge each, Int32
// edge count with per edge Int16 kind, Point2d p0, p1, centre, Double radius, a0, a1, Boolean
// ccw, Vector2d major axis, Double ratio, Int32 raw item count and the raw items (Int32 code,
// Int16 kind, value), Int32 source count and soft pointer ids; Int32 seed count, Point2d seeds.
// DXF: see AcDbHatch.h.
#include "AcDbHatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "AcGeCircArc2d.h"
#include "AcGeLineSeg2d.h"
#include "AcGePlane.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/entity_geom.h"
#include "entities/detail/hatch_data.h"

using namespace acdbents;

// Stores a hatch as 2D boundary loops, pattern settings and seed points in the hatch's own plane,
// which a normal and an elevation place in the world. Loops are either polylines with bulges or
// lists of edges, and both are turned into a common segment path for area, extraction and world
// geometry. Clockwise arcs keep their angles negated, a convention shared by the constructors,
// getters, transform and path code. The data sits in one HatchData object, which the file readers
// fill separately and swap in at the end. DXF reading collects the whole record first, because the
// meaning of a group code depends on its position.
ACRX_DXF_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, 0, 0, 0, HATCH, ObjectDBX Classes)

namespace {

AcGePoint3d flat(const AcGePoint2d& p) { return {p.x, p.y, 0.0}; }

// The loop in the hatch's own coordinates (z = 0), arcs counter-clockwise about +z or -z.
Path loopPath2d(const HatchLoop& loop) {
    Path path;
    if (loop.isPolyline) {
        // Bulges apply per vertex, so polylinePath gets the vertices and the matching bulge list
        // together. The vertices lie at z = 0, and bulges are measured about +z.
        std::vector<AcGePoint3d> pts;
        for (const AcGePoint2d& p : loop.verts) pts.push_back(flat(p));
        return polylinePath(pts, loop.bulges, loop.closed, AcGeVector3d::kZAxis);
    }
    for (const HatchEdge& e : loop.edges) {
        switch (e.type) {
        case AcDbHatch::kLine:
            path.push_back(Seg::line(flat(e.p0), flat(e.p1)));
            break;
        case AcDbHatch::kCirArc: {
            double a1 = e.a1;
            // An arc passing through angle zero has its end below its start, so a full turn is
            // added: 350 to 10 degrees becomes 350 to 370, a sweep of 20.
            if (a1 < e.a0) a1 += kTwoPi;
            // A clockwise edge keeps its angles measured clockwise: about -z they run upwards.
            path.push_back(Seg::arc(flat(e.center), e.ccw ? AcGeVector3d::kZAxis : -AcGeVector3d::kZAxis,
                                    AcGeVector3d::kXAxis, e.radius, e.a0, a1));
            break;
        }
        case AcDbHatch::kEllArc: {
            double u1 = e.a1;
            // The same wrap as for circular arcs, needed so that the parameter below rises from
            // start to end.
            if (u1 < e.a0) u1 += kTwoPi;
            const AcGeVector2d major = e.majorAxis;
            // The minor axis is the major axis turned a quarter left and scaled by the ratio, then
            // reversed for clockwise edges. Major (4, 0) with ratio 0.5 gives (0, 2), or (0, -2)
            // when clockwise, so a rising parameter runs in the edge's own direction.
            const AcGeVector2d minor = AcGeVector2d(-major.y, major.x) * e.ratio * (e.ccw ? 1.0 : -1.0);
            // Chords are spent at 64 per full turn but never fewer than 8. Half an ellipse gets
            // 32, while a sixteenth of a turn would get 4 and is raised to 8.
            const int k = std::max(8, static_cast<int>(std::ceil((u1 - e.a0) / kTwoPi * 64.0)));
            AcGePoint3d prev;
            for (int i = 0; i <= k; ++i) {
                // The product is formed first in doubles, so i / k is not an integer division. At
                // i = k the parameter reaches u1.
                const double u = e.a0 + (u1 - e.a0) * i / k;
                // For elliptical edges p0 holds the centre, not a start point.
                const AcGePoint2d p = e.p0 + major * std::cos(u) + minor * std::sin(u);
                if (i > 0) path.push_back(Seg::line(prev, flat(p)));
                prev = flat(p);
            }
            break;
        }
        default:
            break;   // splines take no part in the geometry
        }
    }
    return path;
}

Path toWorld(Path path, double elevation, const AcGeVector3d& normal) {
    // The rightmost matrix acts first: the path is lifted to its elevation in hatch coordinates,
    // and only then turned into the world by the normal's frame. Swapping the two would lift along
    // world z instead. The path is passed by value, so the caller's copy stays in hatch
    // coordinates.
    transformPath(path, ecsMatrix(normal) * AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, elevation)));
    return path;
}

// Whether p lies inside the flattened loop (crossing count).
bool insideLoop(const Path& flatLoop, const AcGePoint3d& p) {
    // Crossings of a ray from p towards +x are counted by toggling; an odd number means inside.
    bool inside = false;
    for (const Seg& s : flatLoop) {
        const AcGePoint3d& a = s.p0;
        const AcGePoint3d& b = s.p1;
        // Strict comparison on both ends makes a vertex exactly at p.y count as below, so two
        // edges meeting there are not counted twice when the loop passes through. It also drops
        // horizontal edges, which keeps the division below away from zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            // For p = (1, 2) in the square from (0, 0) to (4, 4), the right side gives x = 4 and
            // toggles, while the left side gives x = 0 and does not, so p is inside.
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x > p.x) inside = !inside;
        }
    }
    return inside;
}

// A point just inside a flattened loop: beside the middle of its longest edge, on the side
// the loop encloses (left for counter-clockwise loops). Loops that share an edge with this
// one then do not see the point on their boundary.
AcGePoint3d innerPoint(const Path& flatLoop, double signedArea) {
    // The loop must have at least one segment, since front() is undefined on an empty vector.
    const Seg* longest = &flatLoop.front();
    for (const Seg& s : flatLoop)
        if (s.length() > longest->length()) longest = &s;
    const AcGeVector3d along = longest->p1 - longest->p0;
    // If even the longest segment has no length there is no direction to step in, and normalising
    // a zero vector must be avoided, so the vertex itself is returned.
    if (along.isZeroLength()) return longest->p0;
    const AcGeVector3d left = AcGeVector3d(-along.y, along.x, 0.0).normal();
    AcDbExtents box;
    addToExtents(flatLoop, box);
    // The step follows the size of the loop: a box diagonal of 5000 gives 0.0005. The lower bound
    // of 1e-7 keeps it from vanishing on tiny loops.
    const double step = 1e-7 * std::max(1.0, box.minPoint().distanceTo(box.maxPoint()));
    // A clockwise loop has negative area and encloses the right side of its edges, so the step is
    // reversed.
    return longest->eval(0.5) + left * (signedArea >= 0.0 ? step : -step);
}

// Turns a path segment into a stored edge. The segment must already be in hatch coordinates, as z
// is dropped and only the sign of the arc normal's z is used to find the direction.
HatchEdge edgeFromSeg(const Seg& s) {
    HatchEdge e;
    if (s.kind == Seg::kLine) {
        e.type = AcDbHatch::kLine;
        e.p0.set(s.p0.x, s.p0.y);
        e.p1.set(s.p1.x, s.p1.y);
        return e;
    }
    e.type = AcDbHatch::kCirArc;
    e.center.set(s.center.x, s.center.y);
    e.radius = s.radius;
    e.ccw = s.normal.z > 0.0;
    const double sweep = s.a1 - s.a0;
    // The start angle is measured from the start point itself, because the segment's own angles
    // run from its reference axis, which need not be the hatch's x axis.
    const double actual = std::atan2(s.p0.y - s.center.y, s.p0.x - s.center.x);
    // Clockwise edges store the negated angle: a clockwise arc starting at 90 degrees is stored as
    // -90 before normalising. loopPath2d undoes this by running the angles about -z.
    e.a0 = normalizeAngle(e.ccw ? actual : -actual);
    // The end is derived from the start so that the sweep is kept exactly, even if this takes a1
    // past a full turn.
    e.a1 = e.a0 + sweep;
    return e;
}

// The raw items of spline edges in DWG: code, kind (0 text, 1 point, 2 real, 3 integer), value.
void dwgOutItem(AcDbDwgFiler* f, const AcDbDxfItem& item) {
    // dwgInItem reads the code, kind and value in this same order, so both functions must change
    // together.
    f->writeInt32(item.code);
    switch (item.type()) {
    case AcDbDxf::ValueType::kText: case AcDbDxf::ValueType::kHandle:
        f->writeInt16(0);
        f->writeString(item.text);
        break;
    case AcDbDxf::ValueType::kPoint3d: case AcDbDxf::ValueType::kPoint2d:
        f->writeInt16(1);
        f->writePoint3d(AcGePoint3d(item.point[0], item.point[1], item.point[2]));
        break;
    case AcDbDxf::ValueType::kReal:
        f->writeInt16(2);
        f->writeDouble(item.real());
        break;
    // Types not named above are written as 64-bit integers.
    default:
        f->writeInt16(3);
        f->writeInt64(item.integer);
        break;
    }
}

// Reads one item written by dwgOutItem. False makes dwgInFields abandon the whole hatch.
bool dwgInItem(AcDbDwgFiler* f, AcDbDxfItem& item) {
    Adesk::Int32 code = 0;
    Adesk::Int16 kind = 0;
    f->readInt32(&code);
    if (f->readInt16(&kind) != Acad::eOk) return false;
    // Clears whatever the item held, so fields that the kind does not set keep their defaults.
    item = AcDbDxfItem();
    item.code = code;
    switch (kind) {
    case 0: f->readString(item.text); break;
    case 1: {
        AcGePoint3d p;
        f->readPoint3d(&p);
        item.point[0] = p.x;
        item.point[1] = p.y;
        item.point[2] = p.z;
        break;
    }
    // A single real goes in the first point coordinate.
    case 2: f->readDouble(&item.point[0]); break;
    case 3: f->readInt64(&item.integer); break;
    // An unknown kind cannot be skipped, since the length of its value is unknown and everything
    // after it would be read out of step.
    default: return false;
    }
    // The value reads above drop their results, so the filer status is checked here once for the
    // kinds that were read.
    return f->filerStatus() == Acad::eOk;
}

Acad::ErrorStatus writeRawItem(AcDbDxfFiler* f, const AcDbDxfItem& item) {
    resbuf* rb = item.toResbuf();
    if (rb == nullptr) return Acad::eOutOfMemory;
    // The status is saved first so that the resbuf is released whether or not the write succeeded.
    const Acad::ErrorStatus es = f->writeItem(*rb);
    acutRelRb(rb);
    return es;
}

// Cursor over the items of a HATCH record, read in order.
class ItemCursor {
public:
    explicit ItemCursor(AcDbDxfItemList items) : m_items(std::move(items)) {}
    bool atEnd() const { return m_pos >= m_items.size(); }
    int peekCode(std::size_t ahead = 0) const {
        // Past the end, -9999 stands in for a code. It matches no DXF group code, so every
        // comparison made by the parsers fails and their loops stop.
        return m_pos + ahead < m_items.size() ? m_items[m_pos + ahead].code : -9999;
    }
    // There is no bounds check, so atEnd or peekCode must have shown that an item is left. The
    // reference stays valid as the cursor advances, because the list does not change after
    // construction.
    const AcDbDxfItem& next() { return m_items[m_pos++]; }
    // The next item if it has the code (else nothing is consumed).
    const AcDbDxfItem* take(int code) { return peekCode() == code ? &next() : nullptr; }

private:
    AcDbDxfItemList m_items;
    std::size_t m_pos = 0;
};

// Paired with ItemCursor::take, which returns null for an absent group, so an optional group
// becomes a default in one expression.
double realOr(const AcDbDxfItem* item, double fallback) { return item != nullptr ? item->real() : fallback; }
Adesk::Int64 intOr(const AcDbDxfItem* item, Adesk::Int64 fallback) { return item != nullptr ? item->integer : fallback; }
AcGePoint2d point2(const AcDbDxfItem& item) { return {item.point[0], item.point[1]}; }

// The counts of files may be damaged: never more than what is left.
std::size_t boundedCount(Adesk::Int64 count) {
    // Negative counts become 0 and huge ones are cut to ten million. The count is only an upper
    // limit, as the loops using it also stop at the first item with another code, and nothing is
    // allocated from it in advance.
    return count < 0 ? 0 : static_cast<std::size_t>(std::min<Adesk::Int64>(count, 10'000'000));
}

// Reads the groups of one edge from the cursor. The caller must have consumed group 72 and set
// e.type, which selects the layout. Groups are taken strictly in file order: one that is absent
// leaves the cursor where it is and gives a default, or keeps the edge's initial value for points.
void parseEdge(ItemCursor& c, HatchEdge& e) {
    switch (e.type) {
    case AcDbHatch::kLine:
        if (const AcDbDxfItem* p = c.take(10)) e.p0 = point2(*p);
        if (const AcDbDxfItem* p = c.take(11)) e.p1 = point2(*p);
        break;
    case AcDbHatch::kCirArc:
        if (const AcDbDxfItem* p = c.take(10)) e.center = point2(*p);
        e.radius = realOr(c.take(40), 0.0);
        e.a0 = radiansFromDegrees(realOr(c.take(50), 0.0));
        // Without angles the arc is a full circle, 0 to 360 degrees. Angles are held in radians in
        // memory and in degrees in DXF.
        e.a1 = radiansFromDegrees(realOr(c.take(51), 360.0));
        e.ccw = intOr(c.take(73), 1) != 0;
        break;
    case AcDbHatch::kEllArc:
        // The centre of an ellipse goes to p0, where loopPath2d looks for it, not to the centre
        // field used by circular arcs.
        if (const AcDbDxfItem* p = c.take(10)) e.p0 = point2(*p);
        if (const AcDbDxfItem* p = c.take(11)) e.majorAxis.set(p->point[0], p->point[1]);
        e.ratio = realOr(c.take(40), 1.0);
        e.a0 = radiansFromDegrees(realOr(c.take(50), 0.0));
        e.a1 = radiansFromDegrees(realOr(c.take(51), 360.0));
        e.ccw = intOr(c.take(73), 1) != 0;
        break;
    default: {
        // Spline: degree, rational, periodic, knot and control counts, knots, control points
        // (with weights), then fit data when its count is followed by fit points or another 97.
        auto keep = [&](int code) {
            // Consumes the next item into the raw list only if its code matches, so the raw items
            // stay in file order and can be written back unchanged.
            if (c.peekCode() != code) return false;
            e.raw.push_back(c.next());
            return true;
        };
        keep(94);
        keep(73);
        keep(74);
        std::size_t knots = 0, controls = 0;
        // After a successful keep, raw.back() is the count item just stored.
        if (keep(95)) knots = boundedCount(e.raw.back().integer);
        if (keep(96)) controls = boundedCount(e.raw.back().integer);
        // The work is done in the condition: keep both stores a knot and ends the loop at the
        // first item that is not one.
        for (std::size_t i = 0; i < knots && keep(40); ++i) {}
        // Each control point may be followed by its own weight, so 42 is tried after each 10 and
        // its absence is ignored.
        for (std::size_t i = 0; i < controls && keep(10); ++i) keep(42);
        if (c.peekCode() == 97) {
            // Group 97 is ambiguous: it counts either the spline's fit points or the loop's source
            // objects. Looking one item ahead settles it. 97 then 11 is fit data, and 97 then 97
            // is a fit count with no points followed by the source count. Otherwise, as with 97
            // then 330, it is left for dxfInFields.
            const bool fitData = c.peekCode(1) == 11 || c.peekCode(1) == 97;
            if (fitData) {
                keep(97);
                // Fit points are taken as long as they follow each other, without using the count,
                // and the two optional tangents come after them.
                while (keep(11)) {}
                keep(12);
                keep(13);
            }
        }
        break;
    }
    }
}

}  // namespace

namespace acdbents {

// The index is not checked; i must be below loops.size().
Path HatchData::loopPath(std::size_t i) const { return toWorld(loopPath2d(loops[i]), elevation, normal); }

Path HatchData::path() const {
    Path all;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const Path p = loopPath(i);
        // The segments of all loops end up in one list in loop order, with no marker where one
        // loop ends and the next begins.
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

}  // namespace acdbents

// The data object is created here and afterwards only its contents are replaced, which is why the
// other methods use m_data without a null check.
AcDbHatch::AcDbHatch() : m_data(std::make_unique<HatchData>()) {}
// Defined where HatchData is a complete type, as unique_ptr needs when it deletes the object.
AcDbHatch::~AcDbHatch() = default;

double AcDbHatch::elevation() const { return m_data->elevation; }
AcGeVector3d AcDbHatch::normal() const { return m_data->normal; }
AcDbHatch::HatchPatternType AcDbHatch::patternType() const { return static_cast<HatchPatternType>(m_data->patternType); }
// The pointer refers to the stored string itself and is no longer reliable once the pattern is set
// or the hatch is read again.
const ACHAR* AcDbHatch::patternName() const { return m_data->patternName.c_str(); }
bool AcDbHatch::isSolidFill() const { return m_data->solid; }
double AcDbHatch::patternAngle() const { return m_data->angle; }
double AcDbHatch::patternScale() const { return m_data->scale; }
double AcDbHatch::patternSpace() const { return m_data->spacing; }
bool AcDbHatch::patternDouble() const { return m_data->isDouble; }
AcDbHatch::HatchStyle AcDbHatch::hatchStyle() const { return static_cast<HatchStyle>(m_data->style); }
bool AcDbHatch::associative() const { return m_data->associative; }
int AcDbHatch::numLoops() const { return static_cast<int>(m_data->loops.size()); }
int AcDbHatch::numSeedPoints() const { return static_cast<int>(m_data->seeds.size()); }

Adesk::Int32 AcDbHatch::loopTypeAt(int loopIndex) const {
    // A bad index gives 0 instead of an error, so callers that must tell the two apart should
    // compare with numLoops first.
    if (loopIndex < 0 || loopIndex >= numLoops()) return 0;
    return m_data->loops[static_cast<std::size_t>(loopIndex)].type;
}

const AcGePoint2d& AcDbHatch::getSeedPointAt(int index) const {
    // A bad index still has to return a reference, so a default point with static lifetime is
    // used. A valid result refers into the seed vector and may dangle after appendSeedPoint makes
    // it grow.
    static const AcGePoint2d none;
    if (index < 0 || index >= numSeedPoints()) return none;
    return m_data->seeds[static_cast<std::size_t>(index)];
}

Acad::ErrorStatus AcDbHatch::setElevation(double elevation) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Loops are stored in 2D, so this alone shifts the whole hatch along its normal.
    m_data->elevation = elevation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal) {
    // A zero vector has no direction to normalise, and it is refused before the write begins, so
    // the hatch stays unchanged.
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The 2D loops are not recomputed, so changing the normal swings the boundary into the new
    // plane.
    m_data->normal = unitNormal(normal);
    return Acad::eOk;
}

namespace {

// The predefined patterns of the host's standard pattern file, in upper case.
bool isPredefinedPattern(const std::wstring& upper) {
    static const wchar_t* const kNames[] = {
        L"SOLID",   L"ANGLE",   L"ANSI31",  L"ANSI32",   L"ANSI33",   L"ANSI34",  L"ANSI35",  L"ANSI36",
        L"ANSI37",  L"ANSI38",  L"AR-B816", L"AR-B816C", L"AR-B88",   L"AR-BRELM", L"AR-BRSTD", L"AR-CONC",
        L"AR-HBONE", L"AR-PARQ1", L"AR-RROOF", L"AR-RSHKE", L"AR-SAND", L"BOX",    L"BRASS",   L"BRICK",
        L"BRSTONE", L"CLAY",    L"CORK",    L"CROSS",    L"DASH",     L"DOLMIT",  L"DOTS",    L"EARTH",
        L"ESCHER",  L"FLEX",    L"GRASS",   L"GRATE",    L"GRAVEL",   L"HEX",     L"HONEY",   L"HOUND",
        L"INSUL",   L"LINE",    L"MUDST",   L"NET",      L"NET3",     L"PLAST",   L"PLASTI",  L"SACNCR",
        L"SQUARE",  L"STARS",   L"STEEL",   L"SWAMP",    L"TRANS",    L"TRIANG",  L"ZIGZAG",
    };
    // The match is exact, so the caller must pass the name in upper case; setPattern does so.
    return std::find(std::begin(kNames), std::end(kNames), upper) != std::end(kNames);
}

}  // namespace

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType patType, const ACHAR* patName) {
    if (patName == nullptr || *patName == 0) return Acad::eInvalidInput;
    std::wstring upper = patName;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::towupper);
    // Only predefined patterns are checked against the list. Names of other pattern types are
    // accepted as given, since they need not be in it.
    if (patType == kPreDefined && !isPredefinedPattern(upper)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_data->patternType = static_cast<Adesk::Int16>(patType);
    // The name keeps the caller's spelling; the upper-case copy serves only for comparing.
    m_data->patternName = patName;
    // The solid flag follows the name whatever the pattern type: "solid" sets it, and a later
    // "ANSI31" clears it.
    m_data->solid = upper == L"SOLID";
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_data->angle = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(scale > 0.0)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_data->scale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternSpace(double space) {
    // As with the scale, this form also refuses NaN.
    if (!(space > 0.0)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_data->spacing = space;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternDouble(bool isDouble) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_data->isDouble = isDouble;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_data->style = static_cast<Adesk::Int16>(style);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setAssociative(bool isAssociative) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_data->associative = isAssociative;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges) {
    if (vertices.length() < 2) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    HatchLoop loop;
    // The polyline bit is forced on to agree with isPolyline, because dxfInFields decides between
    // the two loop layouts from this bit alone.
    loop.type = loopType | kPolyline;
    loop.isPolyline = true;
    for (int i = 0; i < vertices.length(); ++i) {
        loop.verts.push_back(vertices[i]);
        // The bulge list may be shorter than the vertex list: missing entries count as straight
        // segments and surplus ones are ignored, so verts and bulges have equal length.
        const double b = i < bulges.length() ? bulges[i] : 0.0;
        loop.bulges.push_back(b);
        if (b != 0.0) loop.hasBulges = true;
    }
    // A polyline loop repeating its first vertex at the end drops the repeat.
    if (loop.verts.size() > 2 && loop.verts.front().isEqualTo(loop.verts.back())) {
        // The dropped bulge belonged to the zero-length segment from the repeat back to the start.
        // (0,0), (4,0), (4,3), (0,0) is stored as three vertices. Loops of only two vertices are
        // left alone.
        loop.verts.pop_back();
        loop.bulges.pop_back();
    }
    m_data->loops.push_back(std::move(loop));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                        const AcGeIntArray& edgeTypes) {
    if (edgePtrs.length() != edgeTypes.length() || edgePtrs.isEmpty()) return Acad::eInvalidInput;
    HatchLoop loop;
    // The polyline bit is cleared so that the type matches the edge layout. The loop is completed
    // before beginWrite, so a bad edge leaves the hatch unchanged.
    loop.type = loopType & ~kPolyline;
    for (int i = 0; i < edgePtrs.length(); ++i) {
        HatchEdge e;
        e.type = edgeTypes[i];
        if (e.type == kLine) {
            // The type array alone decides the cast, so each pointer must really be of the kind
            // its entry says. The curves are only read; the caller still owns them.
            const auto* line = static_cast<const AcGeLineSeg2d*>(edgePtrs[i]);
            if (line == nullptr) return Acad::eInvalidInput;
            e.p0 = line->startPoint();
            e.p1 = line->endPoint();
        } else if (e.type == kCirArc) {
            const auto* arc = static_cast<const AcGeCircArc2d*>(edgePtrs[i]);
            if (arc == nullptr) return Acad::eInvalidInput;
            // The arc measures its angles from its own reference vector, while the stored ones run
            // from the hatch's x axis.
            const double ref = arc->refVec().angle();
            e.center = arc->center();
            e.radius = arc->radius();
            e.ccw = !arc->isClockWise();
            const double sweep = arc->endAng() - arc->startAng();
            // With the reference at 90 degrees and a start of 30, a counter-clockwise arc starts
            // at 120. A clockwise one really starts at 90 - 30 = 60 and is stored as 30 - 90 =
            // -60, following the negated-angle convention.
            e.a0 = normalizeAngle(e.ccw ? arc->startAng() + ref : arc->startAng() - ref);
            e.a1 = e.a0 + sweep;
        } else {
            return Acad::eInvalidInput;
        }
        loop.edges.push_back(e);
    }
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_data->loops.push_back(std::move(loop));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcDbObjectIdArray& dbObjIds) {
    if (dbObjIds.isEmpty()) return Acad::eInvalidInput;
    HatchLoop loop;
    loop.type = loopType & ~kPolyline;
    // The inverse of the mapping in toWorld: turn back into the normal's frame first, then take
    // the elevation off. With normal z and elevation 5, a curve at world z = 5 lands on z = 0,
    // where edges are stored.
    const AcGeMatrix3d toHatch =
        AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, -m_data->elevation)) * ecsMatrix(m_data->normal).inverse();
    for (AcDbObjectId id : dbObjIds) {
        AcDbEntity* ent = nullptr;
        // An object that cannot be opened ends the call before the hatch is touched, as the loop
        // is still a local.
        if (Acad::ErrorStatus es = acdbOpenAcDbEntity(ent, id, AcDb::kForRead); es != Acad::eOk) return es;
        Path path;
        const bool ok = AcDbCurve::cast(ent) != nullptr && entityPath(ent, path);
        // Closed before the result is tested, so that the failure return does not leave the entity
        // open for reading. The path is used after this point without the entity.
        ent->close();
        if (!ok) return Acad::eInvalidInput;
        transformPath(path, toHatch);
        for (const Seg& s : path) loop.edges.push_back(edgeFromSeg(s));
        // The source ids are kept in the order given, which is the order getAssocObjIdsAt returns
        // and the writers file.
        loop.sources.push_back(id);
    }
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_data->loops.push_back(std::move(loop));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const {
    if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
    const HatchLoop& loop = m_data->loops[static_cast<std::size_t>(loopIndex)];
    loopType = loop.type;
    // Outputs are emptied before the layout is known, so on eNotApplicable the caller has the loop
    // type and two empty arrays.
    vertices.removeAll();
    bulges.removeAll();
    if (loop.isPolyline) {
        for (std::size_t i = 0; i < loop.verts.size(); ++i) {
            vertices.append(loop.verts[i]);
            bulges.append(i < loop.bulges.size() ? loop.bulges[i] : 0.0);
        }
        return Acad::eOk;
    }
    // An edge loop of lines and arcs answers as a polyline: each edge's start and bulge.
    if (std::any_of(loop.edges.begin(), loop.edges.end(), [](const HatchEdge& e) { return e.type > kCirArc; }))
        return Acad::eNotApplicable;
    for (const Seg& s : loopPath2d(loop)) {
        vertices.append(AcGePoint2d(s.p0.x, s.p0.y));
        // An arc's bulge is the tangent of a quarter of its sweep, negative when clockwise. A half
        // circle gives tan(45) = 1, and a clockwise quarter gives -tan(22.5), about -0.414.
        const double sweep = s.kind == Seg::kArc ? s.a1 - s.a0 : 0.0;
        bulges.append(s.kind == Seg::kArc ? std::tan(sweep / 4.0) * (s.normal.z > 0.0 ? 1.0 : -1.0) : 0.0);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGeVoidPointerArray& edgePtrs,
                                       AcGeIntArray& edgeTypes) const {
    if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
    const HatchLoop& loop = m_data->loops[static_cast<std::size_t>(loopIndex)];
    loopType = loop.type;
    edgePtrs.removeAll();
    edgeTypes.removeAll();
    // A copy is taken because a polyline loop has its edges generated here, without changing the
    // stored loop.
    std::vector<HatchEdge> edges = loop.edges;
    if (loop.isPolyline) {
        edges.clear();
        // Segments of no length, such as those between coincident vertices, are left out.
        for (const Seg& s : loopPath2d(loop))
            if (s.length() > 0.0) edges.push_back(edgeFromSeg(s));
    }
    for (const HatchEdge& e : edges) {
        if (e.type == kLine) {
            // Each curve is allocated with new and handed over as a void pointer, so the caller
            // must cast it by the matching edgeTypes entry and delete it.
            edgePtrs.append(new AcGeLineSeg2d(e.p0, e.p1));
            edgeTypes.append(kLine);
        } else if (e.type == kCirArc) {
            double a1 = e.a1;
            // An end angle below the start has wrapped past zero and gets a full turn before it is
            // passed on.
            if (a1 < e.a0) a1 += kTwoPi;
            // The stored angles already run in the edge's own direction from the x axis, so they
            // go in unchanged together with the clockwise flag.
            edgePtrs.append(new AcGeCircArc2d(e.center, e.radius, e.a0, a1, AcGeVector2d::kXAxis, !e.ccw));
            edgeTypes.append(kCirArc);
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int loopIndex) {
    if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Later loops move down by one, so indices held by the caller must be adjusted after a
    // removal.
    m_data->loops.erase(m_data->loops.begin() + loopIndex);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getAssocObjIdsAt(int loopIndex, AcDbObjectIdArray& dbObjIds) const {
    if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
    dbObjIds.removeAll();
    for (AcDbObjectId id : m_data->loops[static_cast<std::size_t>(loopIndex)].sources) dbObjIds.append(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendSeedPoint(const AcGePoint2d& point) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_data->seeds.push_back(point);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) { return m_data->loops.empty() ? Acad::eInvalidInput : Acad::eOk; }

// Adds loop areas by nesting depth: loops inside an even number of others count as filled, odd
// ones as holes. It assumes that loops nest without crossing, since a single probe point decides
// for the whole loop.
Acad::ErrorStatus AcDbHatch::getArea(double& area) const {
    const std::size_t n = m_data->loops.size();
    std::vector<Path> paths, flats;
    for (const HatchLoop& loop : m_data->loops) {
        paths.push_back(loopPath2d(loop));
        // The exact path gives the area, arcs included, while the flattened copy is needed because
        // insideLoop sees only straight edges.
        flats.push_back(flatten(paths.back(), 0.0, 256));
    }
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // A loop with no drawable edges, such as one made of splines only, has no area, and
        // innerPoint could not take it.
        if (paths[i].empty()) continue;
        const double signedArea = pathArea(paths[i], AcGeVector3d::kZAxis);
        const double a = std::abs(signedArea);
        const AcGePoint3d probe = innerPoint(flats[i], signedArea);
        int depth = 0;
        for (std::size_t j = 0; j < n; ++j)
            if (j != i && !flats[j].empty() && insideLoop(flats[j], probe)) ++depth;
        // A 10 by 10 square holding a 4 by 4 hole with a 2 by 2 island has depths 0, 1 and 2,
        // giving 100 - 16 + 4 = 88.
        total += depth % 2 == 0 ? a : -a;
    }
    area = std::abs(total);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    // Any point at this elevation would do; the one on the normal's axis is taken to world
    // coordinates as the plane's origin.
    plane.set(ocsToWcs(AcGePoint3d(0.0, 0.0, m_data->elevation), m_data->normal), m_data->normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

// Only the rotation for the normal is returned; the elevation is not part of it.
void AcDbHatch::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_data->normal); }

Acad::ErrorStatus AcDbHatch::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    bool mirrored = false;
    // Circular arcs and bulges stay circular only under uniform scaling, so other transforms are
    // refused before anything is written.
    if (!isSimilarity(xform, scale, mirrored)) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    HatchData& d = *m_data;
    AcGeVector3d nn = d.normal;
    nn.transformBy(xform);
    const AcGeVector3d newNormal = unitNormal(nn);
    const AcGeMatrix3d oldToWorld = ecsMatrix(d.normal) * AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, d.elevation));
    // The old plane's origin is carried through the transform and measured along the new normal.
    // Any point of the plane would give the same height.
    const double newElevation = wcsToOcs(xform * (oldToWorld * AcGePoint3d::kOrigin), newNormal).z;
    const AcGeMatrix3d worldToNew =
        AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, -newElevation)) * ecsMatrix(newNormal).inverse();
    // Read from the right: hatch plane to world, through the transform, then into the new hatch
    // plane. Because old and new planes both sit at z = 0 in their own frames, dropping z after
    // the mapping loses nothing.
    const AcGeMatrix3d m = worldToNew * xform * oldToWorld;   // old hatch coordinates to new ones
    auto mapPoint = [&](const AcGePoint2d& p) {
        const AcGePoint3d q = m * flat(p);
        return AcGePoint2d(q.x, q.y);
    };
    // A vector goes through the 3D type so that the translation in the matrix does not affect it,
    // unlike in mapPoint.
    auto mapVector = [&](const AcGeVector2d& v) {
        AcGeVector3d w(v.x, v.y, 0.0);
        w.transformBy(m);
        return AcGeVector2d(w.x, w.y);
    };
    for (HatchLoop& loop : d.loops) {
        for (AcGePoint2d& p : loop.verts) p = mapPoint(p);
        // Mirroring reverses the turning direction, so a bulge of 1 becomes -1, while rotation and
        // uniform scaling leave bulges alone.
        if (mirrored)
            for (double& b : loop.bulges) b = -b;
        for (HatchEdge& e : loop.edges) {
            switch (e.type) {
            case kLine:
                e.p0 = mapPoint(e.p0);
                e.p1 = mapPoint(e.p1);
                break;
            case kCirArc: {
                // Undoes the negation used for clockwise edges, to find where the arc really
                // starts.
                const double actual = e.ccw ? e.a0 : -e.a0;
                // The start must be computed from the old centre and radius, before both are
                // overwritten below.
                const AcGePoint2d start = e.center + AcGeVector2d(std::cos(actual), std::sin(actual)) * e.radius;
                // The sweep is unaffected by a similarity. If the angles wrapped, as in 350 to 10,
                // it is -340, and readers still recover 20 by adding a full turn.
                const double sweep = e.a1 - e.a0;
                e.center = mapPoint(e.center);
                const AcGePoint2d s = mapPoint(start);
                e.radius *= scale;
                // The direction flips exactly when the transform mirrors.
                e.ccw = e.ccw != mirrored;
                const double angle = std::atan2(s.y - e.center.y, s.x - e.center.x);
                // A counter-clockwise arc starting at 30 degrees, mirrored in the y axis, starts
                // at 150 and becomes clockwise, so -150 is stored, normalised to the same
                // direction.
                e.a0 = normalizeAngle(e.ccw ? angle : -angle);
                e.a1 = e.a0 + sweep;
                break;
            }
            case kEllArc:
                // The angles of an ellipse are parameters measured from its major axis, so they
                // stay as they are: mapping the centre and axis moves the curve, the axis carries
                // the scale, and the ratio does not change.
                e.p0 = mapPoint(e.p0);
                e.majorAxis = mapVector(e.majorAxis);
                if (mirrored) e.ccw = !e.ccw;
                break;
            default:
                break;
            }
        }
    }
    for (HatchPatternLine& line : d.lines) {
        line.base = mapPoint(line.base);
        line.offset = mapVector(line.offset);
        // The angle is mapped as a unit direction and read back, which handles rotation and
        // mirroring alike: 30 degrees mirrored in the y axis becomes 150.
        const AcGeVector2d dir = mapVector(AcGeVector2d(std::cos(line.angle), std::sin(line.angle)));
        line.angle = dir.angle();
        // Dashes are lengths along the line, so they take the scale only, never the rotation.
        for (double& dash : line.dashes) dash *= scale;
    }
    for (AcGePoint2d& p : d.seeds) p = mapPoint(p);
    // The overall angle is mapped in the same way as the line angles, and scale and spacing grow
    // with the transform: a factor of 2 turns a spacing of 1.5 into 3.
    d.angle = mapVector(AcGeVector2d(std::cos(d.angle), std::sin(d.angle))).angle();
    d.scale *= scale;
    d.spacing *= scale;
    d.elevation = newElevation;
    d.normal = newNormal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::subGetGeomExtents(AcDbExtents& extents) const { return pathExtents(this, extents); }

Acad::ErrorStatus AcDbHatch::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                              AcGePoint3dArray& points, Adesk::IntPtr, Adesk::IntPtr) const {
    return intersectEntities(this, pEnt, intType, points);
}

// The order of writes is the file layout, and dwgInFields must repeat it call for call. Each list
// is preceded by its count so that the reader knows how much follows.
Acad::ErrorStatus AcDbHatch::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    const HatchData& d = *m_data;
    pFiler->writeDouble(d.elevation);
    pFiler->writeVector3d(d.normal);
    pFiler->writeString(d.patternName);
    pFiler->writeInt16(d.patternType);
    pFiler->writeBoolean(d.solid);
    pFiler->writeBoolean(d.associative);
    pFiler->writeInt16(d.style);
    pFiler->writeDouble(d.angle);
    pFiler->writeDouble(d.scale);
    pFiler->writeDouble(d.spacing);
    pFiler->writeBoolean(d.isDouble);
    pFiler->writeInt32(static_cast<Adesk::Int32>(d.lines.size()));
    for (const HatchPatternLine& line : d.lines) {
        pFiler->writeDouble(line.angle);
        pFiler->writePoint2d(line.base);
        pFiler->writeVector2d(line.offset);
        pFiler->writeInt32(static_cast<Adesk::Int32>(line.dashes.size()));
        for (double dash : line.dashes) pFiler->writeDouble(dash);
    }
    pFiler->writeInt32(static_cast<Adesk::Int32>(d.loops.size()));
    for (const HatchLoop& loop : d.loops) {
        pFiler->writeInt32(loop.type);
        pFiler->writeBoolean(loop.isPolyline);
        pFiler->writeBoolean(loop.hasBulges);
        pFiler->writeBoolean(loop.closed);
        pFiler->writeInt32(static_cast<Adesk::Int32>(loop.verts.size()));
        for (std::size_t i = 0; i < loop.verts.size(); ++i) {
            pFiler->writePoint2d(loop.verts[i]);
            // One bulge is written for each vertex, with 0 filled in if the list is short, as the
            // reader expects a pair every time.
            pFiler->writeDouble(i < loop.bulges.size() ? loop.bulges[i] : 0.0);
        }
        pFiler->writeInt32(static_cast<Adesk::Int32>(loop.edges.size()));
        for (const HatchEdge& e : loop.edges) {
            // Each edge writes all its fields whatever its type, so the reader needs no branch on
            // the type.
            pFiler->writeInt16(static_cast<Adesk::Int16>(e.type));
            pFiler->writePoint2d(e.p0);
            pFiler->writePoint2d(e.p1);
            pFiler->writePoint2d(e.center);
            pFiler->writeDouble(e.radius);
            pFiler->writeDouble(e.a0);
            pFiler->writeDouble(e.a1);
            pFiler->writeBoolean(e.ccw);
            pFiler->writeVector2d(e.majorAxis);
            pFiler->writeDouble(e.ratio);
            pFiler->writeInt32(static_cast<Adesk::Int32>(e.raw.size()));
            for (const AcDbDxfItem& item : e.raw) dwgOutItem(pFiler, item);
        }
        pFiler->writeInt32(static_cast<Adesk::Int32>(loop.sources.size()));
        for (AcDbObjectId id : loop.sources) pFiler->writeSoftPointerId(id);
    }
    pFiler->writeInt32(static_cast<Adesk::Int32>(d.seeds.size()));
    for (const AcGePoint2d& p : d.seeds) pFiler->writePoint2d(p);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbHatch::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    // Makes sure that a failure shows on the filer too: an implausible count can be read without a
    // filer error, and then eFilerError is set.
    auto fail = [pFiler]() {
        if (pFiler->filerStatus() == Acad::eOk) pFiler->setFilerStatus(Acad::eFilerError);
        return pFiler->filerStatus();
    };
    auto count = [&](std::size_t& n) {
        Adesk::Int32 c = 0;
        // The count is checked before it is used in a resize, so a corrupt value does not lead to
        // a huge allocation.
        if (pFiler->readInt32(&c) != Acad::eOk || !plausibleCount(c)) return false;
        n = static_cast<std::size_t>(c);
        return true;
    };
    // Everything is read into a separate object that replaces the current data only at the end, so
    // a failed read leaves the hatch data as it was.
    HatchData d;
    pFiler->readDouble(&d.elevation);
    pFiler->readVector3d(&d.normal);
    pFiler->readString(d.patternName);
    pFiler->readInt16(&d.patternType);
    pFiler->readBoolean(&d.solid);
    pFiler->readBoolean(&d.associative);
    pFiler->readInt16(&d.style);
    pFiler->readDouble(&d.angle);
    pFiler->readDouble(&d.scale);
    pFiler->readDouble(&d.spacing);
    pFiler->readBoolean(&d.isDouble);
    std::size_t n = 0;
    if (!count(n)) return fail();
    d.lines.resize(n);
    for (HatchPatternLine& line : d.lines) {
        pFiler->readDouble(&line.angle);
        pFiler->readPoint2d(&line.base);
        pFiler->readVector2d(&line.offset);
        std::size_t dashes = 0;
        if (!count(dashes)) return fail();
        line.dashes.resize(dashes);
        for (double& dash : line.dashes) pFiler->readDouble(&dash);
    }
    if (!count(n)) return fail();
    d.loops.resize(n);
    for (HatchLoop& loop : d.loops) {
        pFiler->readInt32(&loop.type);
        pFiler->readBoolean(&loop.isPolyline);
        pFiler->readBoolean(&loop.hasBulges);
        pFiler->readBoolean(&loop.closed);
        std::size_t verts = 0;
        if (!count(verts)) return fail();
        loop.verts.resize(verts);
        // Sized together with verts, because the file holds a bulge for each vertex.
        loop.bulges.resize(verts);
        for (std::size_t i = 0; i < verts; ++i) {
            pFiler->readPoint2d(&loop.verts[i]);
            pFiler->readDouble(&loop.bulges[i]);
        }
        std::size_t edges = 0;
        if (!count(edges)) return fail();
        loop.edges.resize(edges);
        for (HatchEdge& e : loop.edges) {
            // The file holds 16 bits while the edge's type field is not read directly, so a local
            // takes the value first.
            Adesk::Int16 type = 0;
            pFiler->readInt16(&type);
            e.type = type;
            pFiler->readPoint2d(&e.p0);
            pFiler->readPoint2d(&e.p1);
            pFiler->readPoint2d(&e.center);
            pFiler->readDouble(&e.radius);
            pFiler->readDouble(&e.a0);
            pFiler->readDouble(&e.a1);
            pFiler->readBoolean(&e.ccw);
            pFiler->readVector2d(&e.majorAxis);
            pFiler->readDouble(&e.ratio);
            std::size_t raw = 0;
            if (!count(raw)) return fail();
            e.raw.resize(raw);
            for (AcDbDxfItem& item : e.raw)
                if (!dwgInItem(pFiler, item)) return fail();
        }
        std::size_t sources = 0;
        if (!count(sources)) return fail();
        for (std::size_t i = 0; i < sources; ++i) {
            AcDbSoftPointerId id;
            pFiler->readSoftPointerId(&id);
            loop.sources.push_back(id);
        }
    }
    if (!count(n)) return fail();
    d.seeds.resize(n);
    for (AcGePoint2d& p : d.seeds) pFiler->readPoint2d(&p);
    // The plain reads above do not look at their results, so this check must come before the data
    // is accepted.
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    // The rest of the code builds its frames from this normal, so it is brought to unit length
    // again after reading.
    d.normal = unitNormal(d.normal);
    *m_data = std::move(d);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    const HatchData& d = *m_data;
    pFiler->writeSubclassMarker(L"AcDbHatch");
    // DXF carries the elevation as the z of a point whose x and y are zero, and dxfInFields reads
    // back only that z.
    pFiler->writePoint3d(dxf(10), AcGePoint3d(0.0, 0.0, d.elevation));
    pFiler->writeVector3d(dxf(210), d.normal);
    pFiler->writeString(dxf(2), d.patternName.c_str());
    pFiler->writeInt16(dxf(70), d.solid ? 1 : 0);
    pFiler->writeInt16(dxf(71), d.associative ? 1 : 0);
    pFiler->writeInt32(dxf(91), static_cast<Adesk::Int32>(d.loops.size()));
    for (const HatchLoop& loop : d.loops) {
        pFiler->writeInt32(dxf(92), loop.type);
        if (loop.isPolyline) {
            // In a polyline loop 72 is the bulge flag, while in an edge loop it gives the edge
            // type. The reader tells them apart by the polyline bit in group 92, written just
            // before.
            pFiler->writeInt16(dxf(72), loop.hasBulges ? 1 : 0);
            pFiler->writeInt16(dxf(73), loop.closed ? 1 : 0);
            pFiler->writeInt32(dxf(93), static_cast<Adesk::Int32>(loop.verts.size()));
            for (std::size_t i = 0; i < loop.verts.size(); ++i) {
                pFiler->writePoint2d(dxf(10), loop.verts[i]);
                // Bulges are written only if the flag above said so; the reader fills in 0 for a
                // vertex without one.
                if (loop.hasBulges) pFiler->writeDouble(dxf(42), i < loop.bulges.size() ? loop.bulges[i] : 0.0);
            }
        } else {
            pFiler->writeInt32(dxf(93), static_cast<Adesk::Int32>(loop.edges.size()));
            for (const HatchEdge& e : loop.edges) {
                pFiler->writeInt16(dxf(72), static_cast<Adesk::Int16>(e.type));
                switch (e.type) {
                case kLine:
                    pFiler->writePoint2d(dxf(10), e.p0);
                    pFiler->writePoint2d(dxf(11), e.p1);
                    break;
                case kCirArc:
                    pFiler->writePoint2d(dxf(10), e.center);
                    pFiler->writeDouble(dxf(40), e.radius);
                    // Angles go out in the stored convention, negated for clockwise arcs, with
                    // group 73 telling the direction, so parseEdge can take them back without
                    // conversion beyond degrees.
                    pFiler->writeDouble(dxf(50), degreesFromRadians(e.a0));
                    pFiler->writeDouble(dxf(51), degreesFromRadians(e.a1));
                    pFiler->writeInt16(dxf(73), e.ccw ? 1 : 0);
                    break;
                case kEllArc:
                    pFiler->writePoint2d(dxf(10), e.p0);
                    // Group 11 is the major axis as a vector from the centre, though it is filed
                    // as a point.
                    pFiler->writePoint2d(dxf(11), AcGePoint2d(e.majorAxis.x, e.majorAxis.y));
                    pFiler->writeDouble(dxf(40), e.ratio);
                    pFiler->writeDouble(dxf(50), degreesFromRadians(e.a0));
                    pFiler->writeDouble(dxf(51), degreesFromRadians(e.a1));
                    pFiler->writeInt16(dxf(73), e.ccw ? 1 : 0);
                    break;
                default:
                    // Edges of other types go out as the raw items that parseEdge kept, in their
                    // original order.
                    for (const AcDbDxfItem& item : e.raw) writeRawItem(pFiler, item);
                    break;
                }
            }
        }
        // The count is written even when it is zero. parseEdge relies on it to recognise an empty
        // fit count, which it sees as 97 followed by another 97.
        pFiler->writeInt32(dxf(97), static_cast<Adesk::Int32>(loop.sources.size()));
        for (AcDbObjectId id : loop.sources) pFiler->writeObjectId(dxf(330), id);
    }
    pFiler->writeInt16(dxf(75), d.style);
    pFiler->writeInt16(dxf(76), d.patternType);
    pFiler->writeDouble(dxf(52), degreesFromRadians(d.angle));
    pFiler->writeDouble(dxf(41), d.scale);
    pFiler->writeInt16(dxf(77), d.isDouble ? 1 : 0);
    pFiler->writeInt16(dxf(78), static_cast<Adesk::Int16>(d.lines.size()));
    for (const HatchPatternLine& line : d.lines) {
        pFiler->writeDouble(dxf(53), degreesFromRadians(line.angle));
        pFiler->writeDouble(dxf(43), line.base.x);
        pFiler->writeDouble(dxf(44), line.base.y);
        pFiler->writeDouble(dxf(45), line.offset.x);
        pFiler->writeDouble(dxf(46), line.offset.y);
        pFiler->writeInt16(dxf(79), static_cast<Adesk::Int16>(line.dashes.size()));
        for (double dash : line.dashes) pFiler->writeDouble(dxf(49), dash);
    }
    // Seeds use group 10, like the elevation and the vertices, so their count has to come directly
    // before them.
    pFiler->writeInt32(dxf(98), static_cast<Adesk::Int32>(d.seeds.size()));
    for (const AcGePoint2d& p : d.seeds) pFiler->writePoint2d(dxf(10), p);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    AcDbDxfItemList items;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        AcDbDxfItem item;
        // The whole record is collected before parsing, because group 10 may be the elevation, a
        // vertex, a centre or a seed depending on what came before it. Groups that cannot be
        // converted are dropped.
        if (AcDbDxfItem::fromResbuf(rb, item)) items.push_back(std::move(item));
        return true;
    });
    if (es != Acad::eOk) return es;
    HatchData d;
    // The default name is cleared so that a record without group 2 can be recognised after the
    // loop.
    d.patternName.clear();
    ItemCursor c(std::move(items));
    while (!c.atEnd()) {
        // Only top-level groups reach this switch; the cases for 91, 78 and 98 move the cursor
        // past their own items, so a vertex is not mistaken for the elevation.
        const AcDbDxfItem& item = c.next();
        switch (item.code) {
        case 10: d.elevation = item.point[2]; break;
        case 210: d.normal.set(item.point[0], item.point[1], item.point[2]); break;
        case 2: d.patternName = item.text; break;
        case 70: d.solid = item.integer != 0; break;
        case 71: d.associative = item.integer != 0; break;
        case 75: d.style = static_cast<Adesk::Int16>(item.integer); break;
        case 76: d.patternType = static_cast<Adesk::Int16>(item.integer); break;
        case 52: d.angle = radiansFromDegrees(item.real()); break;
        case 41: d.scale = item.real(); break;
        case 77: d.isDouble = item.integer != 0; break;
        case 91: {
            const std::size_t loops = boundedCount(item.integer);
            // Reading ends at the announced count or at the first item that does not open a loop,
            // whichever comes first.
            for (std::size_t k = 0; k < loops && c.peekCode() == 92; ++k) {
                HatchLoop loop;
                loop.type = static_cast<Adesk::Int32>(c.next().integer);
                // The layout is taken from the type bit, which the append methods keep in
                // agreement with the loop kind.
                loop.isPolyline = (loop.type & kPolyline) != 0;
                if (loop.isPolyline) {
                    loop.hasBulges = intOr(c.take(72), 0) != 0;
                    // A polyline loop without group 73 is taken as closed.
                    loop.closed = intOr(c.take(73), 1) != 0;
                    const std::size_t n = boundedCount(intOr(c.take(93), 0));
                    for (std::size_t i = 0; i < n && c.peekCode() == 10; ++i) {
                        loop.verts.push_back(point2(c.next()));
                        // A bulge is stored for each vertex even when none is given, so both lists
                        // keep the same length.
                        loop.bulges.push_back(realOr(c.take(42), 0.0));
                    }
                } else {
                    const std::size_t n = boundedCount(intOr(c.take(93), 0));
                    for (std::size_t i = 0; i < n && c.peekCode() == 72; ++i) {
                        HatchEdge e;
                        // The type must be set before parseEdge, which chooses by it which groups
                        // to take.
                        e.type = static_cast<int>(c.next().integer);
                        parseEdge(c, e);
                        loop.edges.push_back(std::move(e));
                    }
                }
                const std::size_t sources = boundedCount(intOr(c.take(97), 0));
                for (std::size_t i = 0; i < sources && c.peekCode() == 330; ++i) loop.sources.push_back(c.next().id);
                d.loops.push_back(std::move(loop));
            }
            break;
        }
        case 78: {
            const std::size_t lines = boundedCount(item.integer);
            // Each pattern line opens with its angle in group 53; missing base or offset values
            // become 0, and dashes stop at the first other code.
            for (std::size_t k = 0; k < lines && c.peekCode() == 53; ++k) {
                HatchPatternLine line;
                line.angle = radiansFromDegrees(c.next().real());
                line.base.x = realOr(c.take(43), 0.0);
                line.base.y = realOr(c.take(44), 0.0);
                line.offset.x = realOr(c.take(45), 0.0);
                line.offset.y = realOr(c.take(46), 0.0);
                const std::size_t dashes = boundedCount(intOr(c.take(79), 0));
                for (std::size_t i = 0; i < dashes && c.peekCode() == 49; ++i) line.dashes.push_back(c.next().real());
                d.lines.push_back(std::move(line));
            }
            break;
        }
        case 98: {
            const std::size_t seeds = boundedCount(item.integer);
            // Straight after 98 a point in group 10 is a seed, so these items are used up here and
            // do not reach the elevation case.
            for (std::size_t i = 0; i < seeds && c.peekCode() == 10; ++i) d.seeds.push_back(point2(c.next()));
            break;
        }
        default:
            break;   // gradient, pixel size and other groups are not kept
        }
    }
    // Without a name the pattern falls back on the solid flag: SOLID when filled, ANSI31
    // otherwise.
    if (d.patternName.empty()) d.patternName = d.solid ? L"SOLID" : L"ANSI31";
    d.normal = unitNormal(d.normal);
    *m_data = std::move(d);
    return Acad::eOk;
}
