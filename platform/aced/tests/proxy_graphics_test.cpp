// Proxy graphics: each primitive a drawable draws, written as the stream and read back through
// the reader of the format; and the streams that saved drawings carry beside custom entities.
#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "AcDbDwgFiler.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfFile.h"
#include "AcDbDxfFiler.h"
#include "AcDbLinetypeTable.h"
#include "AcDbPolyline.h"
#include "AcGePlane.h"
#include "AcDbProxyEntity.h"
#include "AcDbProxyGraphics.h"
#include "AcGiTextStyle.h"
#include "AcGiWorldDraw.h"
#include "aced/draw_recorder.h"
#include "aced/proxy_graphics.h"
#include "ads_fixture.h"
#include "proxy_graphics_reader.h"

namespace {

using proxytest::Command;

// Checks the proxy graphics encoder, first on its own and then as part of saving a drawing. The
// first two tests draw into a DrawRecorder, and commandsOf() encodes what it recorded and reads it
// back as commands to compare. The other two put a ProxyTestDrawn in the database, save it as DXF
// text and pull the graphics out with graphicsIn(), while resave() and replaceAll() make round
// trips and edited texts. The fixture registers the class first, since the results depend on
// whether a class is loaded.
constexpr double kTol = 1e-9;

// Compares by absolute distance. The checks use it for normals and directions too, because the
// reader stores those as points.
bool near(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < kTol; }

// The commands of the primitives recorded; fails the test when the stream does not read back.
std::vector<Command> commandsOf(AcDbDatabase* db, const aced::DrawRecorder& rec) {
    std::vector<std::uint8_t> bytes;
    // The tables come from the database because layers and line types are written as places in its
    // tables, not as ids.
    encodeProxyGraphics(rec.primitives(), aced::ProxyGraphicsTables(db), bytes);
    auto commands = proxytest::Reader(bytes).read();
    EXPECT_TRUE(commands.has_value()) << "the stream does not read back";
    return commands.value_or(std::vector<Command>{});
}

// The last command, a primitive after the trait commands before it.
const Command& lastOf(const std::vector<Command>& commands) {
    // Static, so the reference stays valid after the return. Its type is 0, so an empty stream
    // shows up as a wrong type in the caller's check and not as a read of an empty vector.
    static const Command none;
    return commands.empty() ? none : commands.back();
}

// A module's entity: a circle of its radius about the origin and the text "P" on layer 0.
class ProxyTestDrawn : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(ProxyTestDrawn);
    double radius = 1.0;

    // The order matters to the tests: the text is drawn last, so lastOf() finds it, while the
    // circle has to be searched for by its type.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override {
        wd->geometry().circle(AcGePoint3d::kOrigin, radius, AcGeVector3d::kZAxis);
        wd->geometry().text(AcGePoint3d(radius, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 0.5, 1.0, 0.0,
                            L"P");
        return Adesk::kTrue;
    }
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
        AcDbEntity::dwgOutFields(f);
        // dwgInFields must read in this same order, the base class's fields first and then the
        // radius, since the values carry no names.
        f->writeDouble(radius);
        return f->filerStatus();
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
        AcDbEntity::dwgInFields(f);
        f->readDouble(&radius);
        return f->filerStatus();
    }
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* f) const override {
        AcDbEntity::dxfOutFields(f);
        // The marker opens this class's own part of the record; dxfInFields looks for it before it
        // takes a real as the radius.
        f->writeString(AcDb::kDxfSubclass, L"ProxyTestDrawn");
        f->writeDouble(AcDb::kDxfReal, radius);
        return f->filerStatus();
    }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* f) override {
        if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(f); es != Acad::eOk) return es;
        // Without the marker the radius keeps its value and the filer's status decides the result.
        if (!f->atSubclassData(L"ProxyTestDrawn")) return f->filerStatus();
        resbuf rb;
        // Reads to the end of the data and passes over other groups; if the real came twice, the
        // later one would win.
        while (f->readItem(&rb) == Acad::eOk)
            if (rb.restype == AcDb::kDxfReal) radius = rb.resval.rreal;
        return f->filerStatus();
    }
};

// The name PROXYTEST_DRAWN given here is the one that the saved records carry and that the tests
// search for and replace.
ACRX_DXF_DEFINE_MEMBERS(ProxyTestDrawn, AcDbEntity, 0, 0, 0, PROXYTEST_DRAWN, ProxyTests)

// The graphics of the first record of the type in a DXF text, and where its 92 group sits: the
// groups before it, from the record's first.
struct SavedGraphics {
    std::vector<std::uint8_t> bytes;
    // The record's own 0 group is not in the list, nor is the 92 itself.
    std::vector<int> codesBefore;
    bool found = false;
};

// Walks the text as pairs of lines, a group code and its value. Reading starts at the first 0
// group whose value is the type and stops at the next 0 group, so later records of the same type
// are not looked at. Without a match, found stays false and both lists stay empty.
SavedGraphics graphicsIn(const std::string& text, const std::string& type) {
    SavedGraphics g;
    std::istringstream in(text);
    std::string code, value;
    bool inRecord = false;
    std::vector<int> codes;
    while (std::getline(in, code) && std::getline(in, value)) {
        // getline removes only the line feed, and a carriage return left in place would spoil the
        // comparison with the type and the hex digits. The code line needs no trimming, as stoi
        // skips leading blanks and stops at the first character that is not a digit.
        if (!value.empty() && value.back() == '\r') value.pop_back();
        const int c = std::stoi(code);
        if (c == 0) {
            if (inRecord) break;
            inRecord = value == type;
            continue;
        }
        if (!inRecord) continue;
        if (c == 92 && !g.found) {
            g.found = true;
            // Copied before this 92 is added, so its last entry is the group directly in front of
            // the graphics.
            g.codesBefore = codes;
        } else if (c == 310 && g.found) {
            // Two hex digits make one byte, so "0A" gives 10. Several 310 groups join into one run
            // of bytes.
            for (std::size_t i = 0; i + 1 < value.size(); i += 2)
                g.bytes.push_back(static_cast<std::uint8_t>(std::stoi(value.substr(i, 2), nullptr, 16)));
        }
        codes.push_back(c);
    }
    return g;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

class ProxyGraphicsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The class has to be registered before the hierarchy is built, or its records would be
        // read as those of a class that is not loaded.
        ProxyTestDrawn::rxInit();
        acrxBuildClassHierarchy();
    }

    AcGiWorldGeometry& geometry(aced::DrawRecorder& rec) { return rec.worldDraw().geometry(); }
    AcGiSubEntityTraits& traits(aced::DrawRecorder& rec) { return rec.worldDraw().subEntityTraits(); }

    std::string save() {
        std::string text;
        std::wstring message;
        EXPECT_EQ(acdbWriteDxfData(db(), text, 16, &message), Acad::eOk);
        return text;
    }
    static std::string resave(const std::string& text) {
        // A fresh database, built without default contents, so what is written out comes from the
        // text and not from the fixture's drawing.
        AcDbDatabase db(false, true);
        EXPECT_EQ(acdbReadDxfData(&db, text), Acad::eOk);
        std::string out;
        EXPECT_EQ(acdbWriteDxfData(&db, out), Acad::eOk);
        return out;
    }
};

// Each primitive in world coordinates, with its own values, read back by the format's reader.
TEST_F(ProxyGraphicsTest, EachPrimitiveReadsBackInWorldCoordinates) {
    // Two rows of two points. The shell uses the same four, which is why its face goes 0, 1, 3, 2:
    // that order runs round the square, while 0, 1, 2, 3 would cross it.
    const AcGePoint3d mesh[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    // The leading 4 is the number of corners of the face, followed by their indices.
    const Adesk::Int32 faces[] = {4, 0, 1, 3, 2};
    const AcGePoint3d line[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    // Each case draws through the recorder and names the type expected of the last command only;
    // trait commands in front of it are not looked at here.
    const struct {
        const char* what;
        std::function<void(AcGiWorldGeometry&, AcGiSubEntityTraits&)> draw;
        std::uint32_t type;
        std::function<void(const Command&)> check;
    } cases[] = {
        {"circle", [](auto& g, auto&) { g.circle(AcGePoint3d(1, 2, 0), 3.0, AcGeVector3d::kZAxis); }, 2,
         [](const Command& c) {
             EXPECT_TRUE(near(c.points[0], AcGePoint3d(1, 2, 0)));
             EXPECT_DOUBLE_EQ(c.reals[0], 3.0);
             EXPECT_TRUE(near(c.points[1], AcGePoint3d(0, 0, 1)));
         }},
        {"circle under a transform scaling by 2",
         [](auto& g, auto&) {
             // The scale acts on position and size alike: the centre's x goes from 1 to 2 and the
             // radius from 1.5 to 3.
             g.pushModelTransform(AcGeMatrix3d::scaling(2.0));
             g.circle(AcGePoint3d(1, 0, 0), 1.5, AcGeVector3d::kZAxis);
             g.popModelTransform();
         },
         2,
         [](const Command& c) {
             EXPECT_TRUE(near(c.points[0], AcGePoint3d(2, 0, 0)));
             EXPECT_DOUBLE_EQ(c.reals[0], 3.0);
         }},
        {"arc mirrored in x: still from its start to its end",
         [](auto& g, auto&) {
             AcGeMatrix3d mirror;
             // Mirroring in the plane across the x axis turns x into -x, so the arc from (2, 0, 0)
             // to (0, 2, 0) has to run from (-2, 0, 0) to (0, 2, 0).
             mirror.setToMirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis));
             g.pushModelTransform(mirror);
             g.circularArc(AcGePoint3d(0, 0, 0), 2.0, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, M_PI / 2);
             g.popModelTransform();
         },
         4,
         [](const Command& c) {
             // centre, normal, start vector; radius, sweep; arc type
             const AcGeVector3d start = c.points[2].asVector() * c.reals[0];
             // The end is worked out by turning the start about the written normal by the written
             // sweep. The check thus holds whether the encoder shows the reversed direction by the
             // normal or by the sign of the sweep.
             AcGeVector3d end = start;
             end.rotateBy(c.reals[1], c.points[1].asVector());
             EXPECT_TRUE(near(c.points[0] + start, AcGePoint3d(-2, 0, 0)));
             EXPECT_TRUE(near(c.points[0] + end, AcGePoint3d(0, 2, 0)));
             EXPECT_EQ(c.ints[0], kAcGiArcSimple);
         }},
        {"polyline moved", [&](auto& g, auto&) {
             g.pushModelTransform(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)));
             g.polyline(3, line);
             g.popModelTransform();
         },
         6,
         [](const Command& c) {
             ASSERT_EQ(c.points.size(), 3u);
             EXPECT_TRUE(near(c.points[2], AcGePoint3d(14, 3, 0)));
         }},
        {"polylines that go on where the one before ended: one", [&](auto& g, auto&) {
             // The second call begins at line[1], where the first one stopped, so two calls of two
             // points give one command of three.
             g.polyline(2, line);
             g.polyline(2, line + 1);
         },
         6,
         [](const Command& c) {
             ASSERT_EQ(c.points.size(), 3u);
             EXPECT_TRUE(near(c.points[2], AcGePoint3d(4, 3, 0)));
         }},
        {"polyline with its normal", [&](auto& g, auto&) {
             const AcGeVector3d n = AcGeVector3d::kZAxis;
             g.polyline(3, line, &n);
         },
         32,
         [](const Command& c) {
             // Three vertices and the normal, which the reader puts last among the points.
             ASSERT_EQ(c.points.size(), 4u);
             EXPECT_TRUE(near(c.points[3], AcGePoint3d(0, 0, 1)));
         }},
        {"filled polygon", [&](auto& g, auto& t) {
             // The fill type is a trait and is written before the polygon, so the polygon is still
             // the last command.
             t.setFillType(kAcGiFillAlways);
             g.polygon(3, line);
         },
         7, [](const Command& c) { EXPECT_EQ(c.points.size(), 3u); }},
        {"mesh", [&](auto& g, auto&) { g.mesh(2, 2, mesh); }, 8,
         [](const Command& c) {
             EXPECT_EQ(c.ints[0], 2);
             EXPECT_EQ(c.ints[1], 2);
             ASSERT_EQ(c.points.size(), 4u);
             EXPECT_TRUE(near(c.points[3], AcGePoint3d(1, 1, 1)));
         }},
        {"shell", [&](auto& g, auto&) { g.shell(4, mesh, 5, faces); }, 9,
         [](const Command& c) {
             EXPECT_EQ(c.points.size(), 4u);
             // The face list comes back as given, then the three ints that close a shell, all 0
             // here.
             EXPECT_EQ(c.ints, (std::vector<std::int64_t>{4, 0, 1, 3, 2, 0, 0, 0}));
         }},
        {"text in a style, scaled by 2 and turned",
         [](auto& g, auto&) {
             AcGiTextStyle style;
             style.setFileName(L"romans.shx");
             style.setTextSize(0.25);
             style.setXScale(0.8);
             // The right-hand matrix acts first: (1, 0, 0) is scaled to (2, 0, 0) and then turned
             // to (0, 2, 0). The direction is only turned and keeps length 1.
             g.pushModelTransform(AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(2.0));
             g.text(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, L"m\u00b2 \U0001F600", -1,
                    Adesk::kTrue, style);
             g.popModelTransform();
         },
         38,
         [](const Command& c) {
             EXPECT_TRUE(near(c.points[0], AcGePoint3d(0, 2, 0)));
             EXPECT_TRUE(near(c.points[1], AcGePoint3d(0, 0, 1)));
             EXPECT_TRUE(near(c.points[2], AcGePoint3d(0, 1, 0)));
             EXPECT_EQ(c.text, L"m\u00b2 \U0001F600");
             // The size follows the scale, 0.25 * 2 = 0.5, while the width factor is a ratio and
             // stays 0.8.
             EXPECT_DOUBLE_EQ(c.reals[0], 0.5);
             EXPECT_DOUBLE_EQ(c.reals[1], 0.8);
             EXPECT_EQ(c.font, L"romans.shx");
         }},
        {"text without a style: the standard style's font",
         [](auto& g, auto&) { g.text(AcGePoint3d(), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1.0, 1.0, 0.0, L"A"); },
         38, [](const Command& c) { EXPECT_EQ(c.font, L"txt"); }},
        {"xline", [](auto& g, auto&) { g.xline(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)); }, 12,
         [](const Command& c) { EXPECT_TRUE(near(c.points[1], AcGePoint3d(1, 1, 0))); }},
        {"ray", [](auto& g, auto&) { g.ray(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)); }, 13,
         [](const Command& c) { EXPECT_TRUE(near(c.points[1], AcGePoint3d(0, 1, 0))); }},
        {"closed polyline with a bulge, moved up: its first vertex again at the end",
         [](auto& g, auto&) {
             AcDbPolyline pl;
             pl.addVertexAt(0, AcGePoint2d(0, 0), 0.0);
             pl.addVertexAt(1, AcGePoint2d(2, 0), 1.0);
             pl.addVertexAt(2, AcGePoint2d(2, 2), 0.0);
             pl.setClosed(Adesk::kTrue);
             g.pushModelTransform(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 3)));
             g.pline(pl);
             g.popModelTransform();
         },
         33,
         [](const Command& c) {
             // Closing is shown by repeating the first vertex, so three vertices give four points,
             // and the repeated one has bulge 0. The z of 3 comes from the elevation that the
             // reader gives each vertex.
             ASSERT_EQ(c.points.size(), 4u);
             EXPECT_TRUE(near(c.points[0], AcGePoint3d(1, 0, 3)));
             EXPECT_TRUE(near(c.points[2], AcGePoint3d(3, 2, 3)));
             EXPECT_TRUE(near(c.points[3], AcGePoint3d(1, 0, 3)));
             EXPECT_EQ(c.bulges, (std::vector<double>{0.0, 1.0, 0.0, 0.0}));
         }},
        {"polyline with a bulge seen from below: mirrored", [](auto& g, auto&) {
             AcDbPolyline pl;
             pl.addVertexAt(0, AcGePoint2d(0, 0), 0.5);
             pl.addVertexAt(1, AcGePoint2d(2, 0), 0.0);
             AcGeMatrix3d mirror;
             mirror.setToMirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis));
             g.pushModelTransform(mirror);
             g.pline(pl);
             g.popModelTransform();
         },
         33,
         [](const Command& c) {
             ASSERT_EQ(c.points.size(), 2u);
             EXPECT_TRUE(near(c.points[1], AcGePoint3d(-2, 0, 0)));
             // Mirroring reverses the way an arc bends, so 0.5 becomes -0.5. Exact comparison is
             // fine here, as 0.5 has an exact double and -0.0 equals 0.0.
             EXPECT_EQ(c.bulges, (std::vector<double>{-0.5, 0.0}));
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A new recorder for each case, so that traits set in one do not reach the next.
        aced::DrawRecorder rec(db());
        k.draw(geometry(rec), traits(rec));
        // Kept in a variable because c refers into it.
        const auto commands = commandsOf(db(), rec);
        const Command& c = lastOf(commands);
        // Must stop the test on a mismatch: the checks index points, reals and ints that a command
        // of another type may not have.
        ASSERT_EQ(c.type, k.type);
        k.check(c);
    }
}

// Traits are written before the first primitive and then only where they change; a layer and a
// line type by their place in their tables; the fill before each filled primitive only.
TEST_F(ProxyGraphicsTest, TraitsAreWrittenWhereTheyChange) {
    layer(L"A");
    const AcDbObjectId walls = layer(L"WALLS");
    std::vector<AcDbObjectId> layers, linetypes;
    // recordIds() gives the ids in table order, so an id's index in the list is the place expected
    // in the stream.
    for (AcDbObjectId tableId : {db()->layerTableId(), db()->linetypeTableId()}) {
        AcDbSymbolTable* table = nullptr;
        ASSERT_EQ(acdbOpenObject(table, tableId, AcDb::kForRead), Acad::eOk);
        (tableId == db()->layerTableId() ? layers : linetypes) = table->recordIds();
        table->close();
    }
    aced::DrawRecorder rec(db());
    AcGiWorldGeometry& g = geometry(rec);
    AcGiSubEntityTraits& t = traits(rec);
    const AcGePoint3d pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    t.setColor(1);
    t.setLayer(walls);
    t.setLineType(linetypes.back());
    t.setLineWeight(AcDb::kLnWt050);
    g.polyline(2, pts);
    g.polyline(2, pts);   // the same traits: nothing before it
    AcCmColor rgb;
    rgb.setRGB(10, 20, 30);
    t.setTrueColor(rgb);
    t.setLineTypeScale(2.0);
    t.setThickness(0.5);
    t.setFillType(kAcGiFillAlways);
    g.polygon(3, pts);
    // The fill is written again although it has not changed, unlike the other traits; the expected
    // list has {20, 1} twice.
    g.polygon(3, pts);
    t.setFillType(kAcGiFillNever);
    g.polygon(3, pts);
    t.setLineWeight(AcDb::kLnWtByLayer);
    g.polyline(2, pts);

    // Each command with its value: a trait's value, a primitive's number of points.
    std::vector<std::pair<std::uint32_t, double>> seen;
    // Takes the first int if there is one, else the first real, else the number of points. A
    // polyline or polygon has neither ints nor reals, so it shows its points.
    for (const Command& c : commandsOf(db(), rec))
        seen.emplace_back(c.type, !c.ints.empty() ? double(c.ints[0]) : !c.reals.empty() ? c.reals[0] : double(c.points.size()));
    const double wallsAt = std::find(layers.begin(), layers.end(), walls) - layers.begin();
    const double ltAt = static_cast<double>(linetypes.size() - 1);
    // The two polylines at the start stay separate because the second begins at (0, 0, 0) and not
    // where the first ended. The bytes 0A, 14 and 1E of the colour are 10, 20 and 30, and the cast
    // to a signed value matches how the reader stores ints. The last polyline has no {20, ...}
    // before it, as it is not filled.
    const std::vector<std::pair<std::uint32_t, double>> expected = {
        {14, 1}, {16, wallsAt}, {18, ltAt}, {23, 50}, {6, 2}, {6, 2},
        {22, double(static_cast<std::int32_t>(0xC20A141Eu))}, {24, 2.0}, {25, 0.5}, {20, 1}, {7, 3}, {20, 1}, {7, 3}, {20, 0}, {7, 3},
        {23, -1}, {6, 2}};
    EXPECT_EQ(seen, expected);
}

// Saved with PROXYGRAPHICS at 1 (the default), a custom entity carries its graphics at the end
// of its entity part; the standard entities and, at 0, every entity carry none.
TEST_F(ProxyGraphicsTest, SaveWritesTheGraphicsOfCustomEntitiesOnly) {
    auto* drawn = new ProxyTestDrawn;
    drawn->radius = 2.0;
    append(drawn);
    circle(0, 0, 1);
    resbuf rb{};
    ASSERT_EQ(acedGetVar(L"PROXYGRAPHICS", &rb), RTNORM);
    EXPECT_EQ(rb.resval.rint, 1);

    const std::string text = save();
    EXPECT_NE(text.find("$PROXYGRAPHICS\r\n 70\r\n1\r\n"), std::string::npos);
    const SavedGraphics g = graphicsIn(text, "PROXYTEST_DRAWN");
    ASSERT_TRUE(g.found);
    ASSERT_FALSE(g.codesBefore.empty());
    EXPECT_EQ(g.codesBefore.back(), 8) << "right after the layer of the entity part";
    const auto commands = proxytest::Reader(g.bytes).read();
    // Has to hold before the commands are dereferenced below.
    ASSERT_TRUE(commands.has_value());
    EXPECT_EQ(lastOf(*commands).type, 38u);
    EXPECT_EQ(lastOf(*commands).text, L"P");
    // The circle added above is a standard entity, so its record is the counterpart without a 92
    // group.
    EXPECT_FALSE(graphicsIn(text, "CIRCLE").found);

    rb.restype = RTSHORT;
    rb.resval.rint = 0;
    ASSERT_EQ(acedSetVar(L"PROXYGRAPHICS", &rb), RTNORM);
    const std::string off = save();
    EXPECT_FALSE(graphicsIn(off, "PROXYTEST_DRAWN").found);
    EXPECT_NE(off.find("$PROXYGRAPHICS\r\n 70\r\n0\r\n"), std::string::npos);
    // A value of 2 is refused. The text in off was saved before this attempt and has 0 in its
    // header.
    rb.resval.rint = 2;
    EXPECT_NE(acedSetVar(L"PROXYGRAPHICS", &rb), RTNORM);
    // Read back, the drawing keeps the setting.
    EXPECT_FALSE(graphicsIn(resave(off), "PROXYTEST_DRAWN").found);
}

// Read back: an entity whose class is loaded is drawn anew (graphics that no longer match it are
// replaced); one whose class is not loaded keeps its graphics and is saved with them unchanged.
// A drawing saved twice is the same the second time.
TEST_F(ProxyGraphicsTest, ReadingKeepsTheGraphicsOfUnknownClassesAndRedrawsKnownOnes) {
    auto* drawn = new ProxyTestDrawn;
    drawn->radius = 2.0;
    append(drawn);
    // The base text has already been read and written once, so the comparisons below are between
    // texts that both come from a database filled by reading.
    const std::string first = resave(save());
    EXPECT_EQ(resave(first), first);
    const SavedGraphics original = graphicsIn(first, "PROXYTEST_DRAWN");
    ASSERT_TRUE(original.found);

    // The radius changed behind the graphics' back: saving draws the entity anew.
    const std::string stale = replaceAll(first, "ProxyTestDrawn\r\n 40\r\n2.0\r\n", "ProxyTestDrawn\r\n 40\r\n5.0\r\n");
    // Guards the edit: if the searched text were absent, replaceAll() would return the text
    // unchanged and the test would prove nothing. The hex graphics still describe a circle of
    // radius 2.
    ASSERT_NE(stale, first);
    // The temporary holding the bytes lives to the end of this statement, long enough for the
    // Reader that refers to it; the commands are returned by value.
    const auto redrawn = proxytest::Reader(graphicsIn(resave(stale), "PROXYTEST_DRAWN").bytes).read();
    ASSERT_TRUE(redrawn.has_value());
    // The circle is neither first nor last: trait commands may come before it and the text follows
    // it.
    const auto circleOf = std::find_if(redrawn->begin(), redrawn->end(), [](const Command& c) { return c.type == 2; });
    ASSERT_NE(circleOf, redrawn->end());
    EXPECT_DOUBLE_EQ(circleOf->reals[0], 5.0);

    // A class nobody loaded: a proxy with the graphics as read, written back byte for byte.
    const std::string unknown = replaceAll(first, "PROXYTEST_DRAWN", "PROXYTEST_GONE");
    // Not done through resave(), because the proxy inside this database is opened further down.
    AcDbDatabase other(false, true);
    ASSERT_EQ(acdbReadDxfData(&other, unknown), Acad::eOk);
    std::string again;
    ASSERT_EQ(acdbWriteDxfData(&other, again), Acad::eOk);
    EXPECT_EQ(again, unknown);
    EXPECT_EQ(graphicsIn(again, "PROXYTEST_GONE").bytes, original.bytes);

    // Copies and undo (the DWG filer) carry them too: the proxy's data holds the graphics' bytes
    // and a copy read from it gives the same data.
    const std::string marker = "PROXYTEST_GONE\r\n  5\r\n";
    const std::size_t at = unknown.find(marker) + marker.size();
    // The handle is the value of the 5 group directly after the record's name, from the end of the
    // marker up to the carriage return.
    const std::string hex = unknown.substr(at, unknown.find('\r', at) - at);
    AcDbObjectId proxyId;
    ASSERT_EQ(other.getAcDbObjectId(proxyId, false, AcDbHandle(std::wstring(hex.begin(), hex.end()).c_str())), Acad::eOk);
    AcDbProxyEntity* proxy = nullptr;
    ASSERT_EQ(acdbOpenObject(proxy, proxyId, AcDb::kForRead), Acad::eOk);
    // One filer takes the proxy's data and feeds the copy; the other takes what the copy writes,
    // so the two can be compared.
    AcDbDwgMemoryFiler filer(AcDb::kCopyFiler, &other), copied(AcDb::kCopyFiler, &other);
    EXPECT_EQ(proxy->dwgOutFields(&filer), Acad::eOk);
    proxy->close();
    const std::vector<std::uint8_t> data = filer.bytes();
    // Finds the graphics as one unbroken run of bytes, wherever in the data they start.
    EXPECT_NE(std::search(data.begin(), data.end(), original.bytes.begin(), original.bytes.end()), data.end());
    // Writing has left the filer at its end, and the copy has to read from the start.
    filer.rewind();
    AcDbProxyEntity copy;
    EXPECT_EQ(copy.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(copy.dwgOutFields(&copied), Acad::eOk);
    EXPECT_EQ(copied.bytes(), data);
}
