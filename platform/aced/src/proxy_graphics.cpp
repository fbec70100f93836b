// The proxy graphics stream of recorded primitives (aced/proxy_graphics.h).
#include "aced/proxy_graphics.h"

#include <cmath>
#include <cstring>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbProxyGraphics.h"
#include "AcDbSymbolTable.h"
#include "AcDbTextStyleTable.h"
#include "proxy_graphics_stream.h"
#include "win/text.h"

namespace aced {

namespace {

using Kind = DrawPrimitive::Kind;

// The live records of a table by their place in it, as the file writer writes them; the place of
// the record named `standard` (-1: none).
int indexRecords(AcDbObjectId tableId, std::unordered_map<const AcDbStub*, int>& index, const wchar_t* standard) {
    AcDbSymbolTable* table = nullptr;
    // If the table can't be opened, the result is -1 and the map stays as it was, so later lookups
    // in it find nothing.
    if (acdbOpenObject(table, tableId, AcDb::kForRead) != Acad::eOk) return -1;
    int n = 0, found = -1;
    for (AcDbObjectId id : table->recordIds()) {
        // Skipped records take no number, so the ones after them move down: with A, an erased B
        // and then C, the map holds A at 0 and C at 1.
        if (id.isNull() || !id.isValid() || id.isErased()) continue;
        AcDbSymbolTableRecord* rec = nullptr;
        // Records are opened just to compare names, and no more are opened once the name has
        // matched. One that fails to open is still numbered below, because its place counts either
        // way.
        if (found < 0 && acdbOpenObject(rec, id, AcDb::kForRead) == Acad::eOk) {
            if (win::equalNoCase(rec->nameText(), standard)) found = n;
            rec->close();
        }
        index.emplace(id.stub(), n++);
    }
    // The count in n is not returned; callers get the place of the named record and find the
    // others through the map.
    table->close();
    return found;
}

// The traits the reader holds, so that only changes are written. A reader starts with colour,
// line type and line weight by layer; the layer it starts on is its own choice (-1: not written
// yet).
struct StreamTraits {
    std::int64_t color = 256;   // ACI, or 0xC2RRGGBB | 1 << 32 for a true colour
    int layer = -1, linetype = -1;
    std::int64_t lineWeight = AcDb::kLnWtByLayer;
    double linetypeScale = 1.0, thickness = 0.0;
    bool fill = false;
};

// Turns primitives into stream commands for one stream: primitive() for each in drawing order,
// then finish() once. Plain polylines are held back in m_chain so that they can grow, and m_state
// mirrors the traits already written, so commands have to be emitted in the order a reader will
// meet them.
class Encoder {
public:
    Encoder(const ProxyGraphicsTables& tables, std::vector<std::uint8_t>& out) : m_tables(tables), m_out(out) {
        // A null id gives the place of ByLayer, which is what a reader starts with, so a first
        // primitive with line type by layer writes no line type command.
        m_state.linetype = tables.linetypeIndex(AcDbObjectId());
    }

    void primitive(const DrawPrimitive& p) {
        // A polyline with a normal can't join a chain, since its normal is written with it. An
        // empty one has no first point to compare, so it goes on to polyline() and is written with
        // a count of 0.
        if (p.kind == Kind::Polyline && !p.hasNormal && !p.points.empty()) {
            chainPolyline(p);
            return;
        }
        // The held chain was drawn before this primitive, so it has to be written first. Otherwise
        // the drawing order would change and the trait changes would be worked out against the
        // wrong state.
        flushChain();
        switch (p.kind) {
        case Kind::Circle: circle(p); break;
        case Kind::Arc: arc(p); break;
        case Kind::Polyline: polyline(p); break;
        case Kind::Polygon: points(p, cmd::kPolygon, true); break;
        case Kind::Mesh: mesh(p); break;
        case Kind::Shell: shell(p); break;
        case Kind::Text: text(p); break;
        case Kind::Xline: points(p, cmd::kXline, false, false); break;
        case Kind::Ray: points(p, cmd::kRay, false, false); break;
        case Kind::Pline: pline(p); break;
        // These kinds write no command of their own, but they have already ended the chain above.
        case Kind::Drawable:
        case Kind::ClipBoundary:
        case Kind::PolylineEye:
        case Kind::PolygonEye: break;
        }
    }

    void finish() {
        // The last chain has nothing after it to push it out; without this flush its points would
        // be lost.
        flushChain();
        m_stream.finish(m_out);
    }

private:
    // Polylines drawn one after the other, each starting where the one before ended, in the
    // same traits (outlines drawn segment by segment), go into the stream as one polyline.
    void chainPolyline(const DrawPrimitive& p) {
        const AcGePoint3d first = p.world(p.points.front());
        // This refers into m_chain when a chain is held, so it is good only until flushChain()
        // clears the vector or a push_back moves it. It is used just for the test below.
        const AcGePoint3d& last = m_chain.empty() ? first : m_chain.back();
        // Ends are compared exactly, in world coordinates and without a tolerance: a gap of any
        // size starts a new polyline.
        const bool continues = !m_chain.empty() && sameStreamTraits(m_chainTraits, p.traits) && last.x == first.x &&
                               last.y == first.y && last.z == first.z;
        if (!continues) {
            flushChain();
            m_chainTraits = p.traits;
            m_chain.push_back(first);
        }
        // Point 0 is skipped because it is already the last point of the chain, either shared or
        // just pushed. Segments A-B and B-C therefore become A, B, C with a count of 3.
        for (std::size_t i = 1; i < p.points.size(); ++i) m_chain.push_back(p.world(p.points[i]));
    }
    void flushChain() {
        if (m_chain.empty()) return;
        // Traits are written now and not when the chain began, so that m_state changes in step
        // with the stream. A chain is an open outline, hence no fill.
        traits(m_chainTraits, false);
        m_stream.begin(cmd::kPolyline);
        // The count comes before the points, which is why the chain is collected in full before
        // anything is written.
        m_stream.u32(static_cast<std::uint32_t>(m_chain.size()));
        for (const AcGePoint3d& pt : m_chain) m_stream.point(pt);
        m_stream.end();
        m_chain.clear();
    }
    // Compares the traits that traits() would write for an unfilled primitive. The fill type is
    // left out because a chain is written without fill. A trait newly written by traits() has to
    // be compared here too, or chains would swallow its changes.
    static bool sameStreamTraits(const DrawTraits& a, const DrawTraits& b) {
        return a.color == b.color && a.trueColor == b.trueColor && a.layer == b.layer && a.linetype == b.linetype &&
               a.lineWeight == b.lineWeight && a.linetypeScale == b.linetypeScale && a.thickness == b.thickness;
    }

    // The traits of the primitive where they differ from the stream's; `filled`: whether the
    // primitive is a closed one that the fill type fills.
    void traits(const DrawPrimitive& p, bool filled) { traits(p.traits, filled); }
    // Has to run before the primitive's own m_stream.begin(), because each changed trait goes out
    // as a command of its own.
    void traits(const DrawTraits& t, bool filled) {
        // Bit 32 keeps true colours apart from colour indexes in one comparable number: RGB
        // 0x102030 becomes 0x1C2102030, while index 1 stays 1. The casts below drop that bit,
        // leaving 0xC2102030 to be written.
        const std::int64_t color = t.trueColor.isByColor()
                                       ? (std::int64_t{1} << 32) | 0xC2000000u | (t.trueColor.color() & 0xFFFFFFu)
                                       : static_cast<std::int64_t>(t.color);
        if (color != m_state.color) {
            if (color >> 32) m_stream.u32Command(cmd::kTrueColor, static_cast<std::uint32_t>(color));
            else m_stream.u32Command(cmd::kColor, static_cast<std::uint32_t>(color));
            m_state.color = color;
        }
        // An id that is not in the tables gives -1: nothing is written and the reader keeps the
        // layer it has. Since m_state starts at -1, the first known layer is written even when its
        // place is 0.
        if (const int layer = m_tables.layerIndex(t.layer); layer >= 0 && layer != m_state.layer) {
            m_stream.u32Command(cmd::kLayer, static_cast<std::uint32_t>(layer));
            m_state.layer = layer;
        }
        if (const int lt = m_tables.linetypeIndex(t.linetype); lt >= 0 && lt != m_state.linetype) {
            m_stream.u32Command(cmd::kLinetype, static_cast<std::uint32_t>(lt));
            m_state.linetype = lt;
        }
        if (t.lineWeight != m_state.lineWeight) {
            // Line weights such as by layer are negative, so the value goes through a signed
            // 32-bit number and keeps its bit pattern: -1 is written as 0xFFFFFFFF.
            m_stream.u32Command(cmd::kLineWeight, static_cast<std::uint32_t>(static_cast<std::int32_t>(t.lineWeight)));
            m_state.lineWeight = t.lineWeight;
        }
        if (t.linetypeScale != m_state.linetypeScale) {
            m_stream.doubleCommand(cmd::kLinetypeScale, t.linetypeScale);
            m_state.linetypeScale = t.linetypeScale;
        }
        if (t.thickness != m_state.thickness) {
            m_stream.doubleCommand(cmd::kThickness, t.thickness);
            m_state.thickness = t.thickness;
        }
        // Some readers forget the fill after each primitive: it is written before every filled one.
        const bool fill = filled && t.fillType == kAcGiFillAlways;
        // Turning fill off is written once, after the last filled primitive. Filled, filled, open,
        // open gives 1, 1, 0 and then nothing.
        if (fill || m_state.fill) m_stream.u32Command(cmd::kFill, fill ? 1u : 0u);
        m_state.fill = fill;
    }

    // A model vector of the primitive in the world.
    static AcGeVector3d worldVector(const DrawPrimitive& p, const AcGeVector3d& v) { return p.modelToWorld * v; }
    static AcGeVector3d unit(const AcGeVector3d& v) {
        const double l = v.length();
        // A vector of no length has no direction, so the Z axis stands in and the division by zero
        // is avoided.
        return l > 0.0 ? v / l : AcGeVector3d::kZAxis;
    }

    void circle(const DrawPrimitive& p) {
        traits(p, true);
        const AcGeVector3d normal = worldVector(p, p.normal);
        // The scale is the length that a unit vector in the circle's plane has after the
        // transform: a radius of 3 under a uniform scale of 2 is written as 6.
        const double radius = p.radius * worldVector(p, unit(p.normal.perpVector())).length();
        m_stream.begin(cmd::kCircle);
        m_stream.point(p.world(p.center));
        m_stream.real(radius);
        m_stream.vector(unit(normal));
        m_stream.end();
    }

    void arc(const DrawPrimitive& p) {
        // A simple arc is an open curve and is not filled; the other arc types enclose an area and
        // may be.
        traits(p, p.arcType != kAcGiArcSimple);
        // The normal from the images of the arc's own axes keeps the sweep counter-clockwise
        // under a mirroring transform.
        const AcGeVector3d n = unit(p.normal);
        const AcGeVector3d x = unit(p.startVector);
        const AcGeVector3d wx = worldVector(p, x), wy = worldVector(p, n.crossProduct(x));
        m_stream.begin(cmd::kArc);
        m_stream.point(p.world(p.center));
        m_stream.real(p.radius * wx.length());
        // Mirroring X turns an arc with normal +Z and start +X into axes -X and +Y, whose cross
        // product is -Z. The sweep below can then be written unchanged.
        m_stream.vector(unit(wx.crossProduct(wy)));
        m_stream.vector(unit(wx));
        m_stream.real(p.sweep);
        m_stream.u32(static_cast<std::uint32_t>(p.arcType));
        m_stream.end();
    }

    void polyline(const DrawPrimitive& p) {
        // Reached from primitive() with an empty polyline, and from pline() with chords. The
        // chords don't pass through the chain, which primitive() has already flushed by then.
        if (!p.hasNormal) {
            points(p, cmd::kPolyline, false);
            return;
        }
        traits(p, false);
        m_stream.begin(cmd::kPolylineWithNormal);
        m_stream.u32(static_cast<std::uint32_t>(p.points.size()));
        for (const AcGePoint3d& pt : p.points) m_stream.point(p.world(pt));
        m_stream.vector(unit(worldVector(p, p.normal)));
        m_stream.end();
    }

    // `counted` is false for xlines and rays, whose points are written without a count before
    // them.
    void points(const DrawPrimitive& p, std::uint32_t type, bool filled, bool counted = true) {
        traits(p, filled);
        m_stream.begin(type);
        if (counted) m_stream.u32(static_cast<std::uint32_t>(p.points.size()));
        for (const AcGePoint3d& pt : p.points) m_stream.point(p.world(pt));
        m_stream.end();
    }

    void mesh(const DrawPrimitive& p) {
        // A mesh whose points don't fill its grid is dropped before any trait is written, so
        // m_state stays true. The cast makes the product a std::size_t, as the size it is compared
        // with.
        if (p.points.size() != static_cast<std::size_t>(p.rows) * p.columns) return;
        traits(p, true);
        m_stream.begin(cmd::kMesh);
        m_stream.u32(p.rows);
        m_stream.u32(p.columns);
        for (const AcGePoint3d& pt : p.points) m_stream.point(p.world(pt));
        for (int i = 0; i < 3; ++i) m_stream.u32(0);   // no edge, face or vertex data
        m_stream.end();
    }

    void shell(const DrawPrimitive& p) {
        traits(p, true);
        m_stream.begin(cmd::kShell);
        m_stream.u32(static_cast<std::uint32_t>(p.points.size()));
        for (const AcGePoint3d& pt : p.points) m_stream.point(p.world(pt));
        // This counts the entries of the face list, not the faces: one triangle, listed as 3, 0,
        // 1, 2, gives 4.
        m_stream.u32(static_cast<std::uint32_t>(p.faceList.size()));
        for (Adesk::Int32 v : p.faceList) m_stream.u32(static_cast<std::uint32_t>(v));
        for (int i = 0; i < 3; ++i) m_stream.u32(0);
        m_stream.end();
    }

    void text(const DrawPrimitive& p) {
        traits(p, false);
        const AcGeVector3d dir = unit(p.direction);
        const AcGeVector3d up = unit(p.normal).crossProduct(dir);
        const AcGeVector3d wdir = worldVector(p, dir), wup = worldVector(p, up);
        // The transform may stretch text differently along its baseline and across it, so the two
        // scales are measured apart: `across` goes into the height and their ratio into the width
        // factor.
        const double along = wdir.length(), across = wup.length();
        m_stream.begin(cmd::kUnicodeText2);
        m_stream.point(p.world(p.center));
        m_stream.vector(unit(wdir.crossProduct(wup)));
        m_stream.vector(unit(wdir));
        m_stream.utf16(p.text);
        m_stream.u32(static_cast<std::uint32_t>(p.text.size()));
        m_stream.u32(1);   // raw
        m_stream.real(p.height * across);
        // The height already carries `across`, so it is divided out here. A stretch of 2 along the
        // baseline alone keeps height 5 and turns width 1 into 2; a uniform scale of 2 gives
        // height 10 and width 1. With `across` at zero the width is kept as it is.
        m_stream.real(across > 0.0 ? p.width * along / across : p.width);
        m_stream.real(p.oblique);
        m_stream.real(1.0);   // tracking
        for (int i = 0; i < 9; ++i) m_stream.u32(0);   // backwards ... pitch
        m_stream.utf16(L"");
        // Text without a font file falls back to the font of the Standard text style.
        m_stream.utf16(p.fontFile.empty() ? m_tables.standardFont() : p.fontFile);
        m_stream.utf16(p.bigFontFile);
        m_stream.end();
    }

    // A planar polyline with bulges when it lies in a plane parallel to the world's XY plane
    // after the transform; otherwise its arcs as chords.
    void pline(const DrawPrimitive& p) {
        // Both pts.front() calls below need at least one vertex.
        if (p.points.empty()) return;
        std::vector<AcGePoint3d> pts;
        std::vector<double> bulges;
        for (std::size_t i = 0; i < p.points.size(); ++i) {
            pts.push_back(p.world(p.points[i]));
            // Missing bulges count as straight segments, so the two vectors keep the same length.
            bulges.push_back(i < p.bulges.size() ? p.bulges[i] : 0.0);
        }
        // Closing is done by repeating the first vertex, not by a flag. Three vertices become
        // four, the third bulge shapes the closing segment, and the added 0 belongs to no segment.
        if (p.closed) {
            pts.push_back(pts.front());
            bulges.push_back(0.0);
        }
        const AcGeVector3d normal = unit(worldVector(p, p.normal));
        // A transform that mirrors turns the arcs the other way round.
        const double turn = p.modelToWorld.det() < 0.0 ? -1.0 : 1.0;
        for (double& b : bulges) b *= turn;
        // The normal has unit length, so a z of 1 or -1 means a plane parallel to XY. The
        // tolerance takes up rounding in the transform.
        const bool flat = std::fabs(std::fabs(normal.z) - 1.0) < 1e-12;
        if (!flat) {
            DrawPrimitive chords = p;
            chords.kind = Kind::Polyline;
            // The chord points are already in world coordinates; with the old matrix polyline()
            // would transform them a second time.
            chords.modelToWorld = AcGeMatrix3d::kIdentity;
            chords.hasNormal = false;
            chords.points = chordPoints(pts, bulges, normal);
            polyline(chords);
            return;
        }
        // Written on the flat path alone, as polyline() above writes the traits for the chords
        // itself.
        traits(p, false);
        // Points in the plane's own coordinates: for a normal of -z the x axis turns round.
        const double sx = normal.z < 0.0 ? -1.0 : 1.0;
        if (normal.z < 0.0) for (double& b : bulges) b = -b;
        bool anyBulge = false;
        for (double b : bulges) anyBulge = anyBulge || b != 0.0;
        // Height is measured along the normal: a polyline at world z 5 with normal -Z has
        // elevation -5.
        const double elevation = pts.front().z * (normal.z < 0.0 ? -1.0 : 1.0);
        BitWriter bits;
        // Each flag announces an optional field: 1 the normal, 8 the elevation, 16 the bulges. A
        // reader finds its way by them, so the fields below have to agree with the flags and keep
        // their order. A polyline at z 5 facing +Z with arcs gives 24.
        int flags = 0;
        if (normal.z < 0.0) flags |= 1;
        if (elevation != 0.0) flags |= 8;
        if (anyBulge) flags |= 16;
        bits.bitShort(flags);
        if (flags & 8) bits.bitDouble(elevation);
        if (flags & 1) {
            bits.bitDouble(0.0);
            bits.bitDouble(0.0);
            bits.bitDouble(normal.z);
        }
        bits.bitLong(static_cast<std::int32_t>(pts.size()));
        if (anyBulge) bits.bitLong(static_cast<std::int32_t>(bulges.size()));
        bits.bitLong(0);   // vertex ids
        // The first point is written in full, as it has no earlier point to lean on.
        double px = sx * pts.front().x, py = pts.front().y;
        bits.rawDouble(px);
        bits.rawDouble(py);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const double x = sx * pts[i].x, y = pts[i].y;
            // Each coordinate is coded against the one of the point before, so px and py have to
            // move on after every vertex, just as the reader's do.
            bits.defaultDouble(x, px);
            bits.defaultDouble(y, py);
            px = x;
            py = y;
        }
        if (anyBulge)
            for (double b : bulges) bits.bitDouble(b);
        m_stream.begin(cmd::kLwPolyline);
        m_stream.bytes(bits.bytes());
        m_stream.end();
    }

    // The vertices of a polyline with its arcs as chords of at most 10 degrees.
    static std::vector<AcGePoint3d> chordPoints(const std::vector<AcGePoint3d>& pts, const std::vector<double>& bulges,
                                                const AcGeVector3d& normal) {
        std::vector<AcGePoint3d> out;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            out.push_back(pts[i]);
            // The bulge of a vertex shapes the segment that follows it; the last vertex has none,
            // and a zero bulge needs no points in between.
            if (i + 1 == pts.size() || bulges[i] == 0.0) continue;
            const AcGePoint3d a = pts[i], b = pts[i + 1];
            // A bulge is the tangent of a quarter of the swept angle, so a bulge of 1 is a half
            // circle. The sign gives the direction around the normal.
            const double sweep = 4.0 * std::atan(bulges[i]);
            const AcGeVector3d chord = b - a;
            const double c = chord.length();
            // Two vertices in the same place give no chord from which to find a centre.
            if (c == 0.0) continue;
            const double radius = c / (2.0 * std::sin(std::fabs(sweep) / 2.0));
            const AcGeVector3d toCentre = unit(normal.crossProduct(chord)) * (sweep > 0 ? 1.0 : -1.0);
            // Beyond half a circle the cosine is negative, which moves the centre to the other
            // side of the chord. For a bulge of 1 over a chord of 2, the radius is 1, h is about 0
            // and the centre is the chord's midpoint.
            const double h = radius * std::cos(std::fabs(sweep) / 2.0);
            const AcGePoint3d centre = a + chord / 2.0 + toCentre * h;
            // A sweep of 45 degrees gives 4.5, rounded up to 5 chords of 9 degrees. At least two
            // chords are made, so even a slight arc gets a point off the straight line.
            const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (M_PI / 18.0))));
            AcGeVector3d start = a - centre;
            // Runs from 1 to n - 1 because both ends are vertices that the outer loop adds: 5
            // chords need 4 points here.
            for (int k = 1; k < n; ++k) {
                AcGeVector3d v = start;
                v.rotateBy(sweep * k / n, normal);
                out.push_back(centre + v);
            }
        }
        return out;
    }

    // Held by reference, like the output below, so both have to outlive the encoder.
    const ProxyGraphicsTables& m_tables;
    std::vector<std::uint8_t>& m_out;
    StreamTraits m_state;
    StreamWriter m_stream;
    std::vector<AcGePoint3d> m_chain;   // the polyline being chained, in world coordinates
    DrawTraits m_chainTraits;
};

// Draws an entity into a recorder and encodes what was recorded. The table places are taken once,
// on construction, so a layer or line type added to the database later is not found and its
// command is left out.
class RecorderMaker : public acdb::ProxyGraphicsMaker {
public:
    explicit RecorderMaker(AcDbDatabase* db) : m_tables(db), m_recorder(db) {
        m_recorder.setRegenType(kAcGiSaveWorldDrawForProxy);
    }

    bool make(AcDbEntity* entity, std::vector<std::uint8_t>& stream) override {
        // Cleared first so that the stream holds this entity's primitives alone, and again at the
        // end so that they are not kept until the next call.
        m_recorder.clear();
        m_recorder.drawEntity(entity);
        encodeProxyGraphics(m_recorder.primitives(), m_tables, stream);
        m_recorder.clear();
        // Reports success even when the entity drew nothing.
        return true;
    }

private:
    ProxyGraphicsTables m_tables;
    DrawRecorder m_recorder;
};

}  // namespace

ProxyGraphicsTables::ProxyGraphicsTables(AcDbDatabase* db) {
    // Without a database the maps stay empty, so every id that is not null looks up as -1.
    if (db == nullptr) return;
    m_layer0 = indexRecords(db->layerTableId(), m_layers, L"0");
    m_byLayer = indexRecords(db->linetypeTableId(), m_linetypes, L"ByLayer");
    AcDbTextStyleTable* styles = nullptr;
    if (acdbOpenObject(styles, db->textStyleTableId(), AcDb::kForRead) == Acad::eOk) {
        AcDbTextStyleTableRecord* standard = nullptr;
        // When the style table, the Standard style or its file name can't be read, m_standardFont
        // is left as it was initialised.
        if (styles->getAt(L"Standard", standard, AcDb::kForRead) == Acad::eOk) {
            const ACHAR* font = nullptr;
            if (standard->fileName(font) == Acad::eOk && font != nullptr) m_standardFont = font;
            standard->close();
        }
        styles->close();
    }
}

int ProxyGraphicsTables::layerIndex(AcDbObjectId id) const {
    // A null id means layer "0" here; -1 tells the encoder to write no layer command.
    if (id.isNull()) return m_layer0;
    const auto it = m_layers.find(id.stub());
    return it != m_layers.end() ? it->second : -1;
}

int ProxyGraphicsTables::linetypeIndex(AcDbObjectId id) const {
    // A null id means ByLayer, which the Encoder constructor uses to set its starting line type.
    if (id.isNull()) return m_byLayer;
    const auto it = m_linetypes.find(id.stub());
    return it != m_linetypes.end() ? it->second : -1;
}

void encodeProxyGraphics(const std::vector<DrawPrimitive>& primitives, const ProxyGraphicsTables& tables,
                         std::vector<std::uint8_t>& stream) {
    // A new encoder for each call starts from the reader's default traits, so no stream depends on
    // one written before it.
    Encoder encoder(tables, stream);
    for (const DrawPrimitive& p : primitives) encoder.primitive(p);
    encoder.finish();
}

std::unique_ptr<acdb::ProxyGraphicsMaker> makeProxyGraphicsMaker(AcDbDatabase* db) {
    return std::make_unique<RecorderMaker>(db);
}

}  // namespace aced
