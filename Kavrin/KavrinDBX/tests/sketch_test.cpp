// The area sketch in a drawing: what it draws at a plot scale on its two layers, its grips,
// extents and listing, and when its room hides it.
#include <gtest/gtest.h>

#include "AcDbLayerTable.h"
#include "AecDisplay.h"
#include "ArchDbDispRepMvRef.h"
#include "QuorvelSpacePrefs.h"
#include "QuorvelSpaceSketch.h"
#include "ZubDbHelpers.h"
#include "aced/draw_recorder.h"
#include "aced/output.h"
#include "acedsysvar.h"
#include "adsdef.h"
#include "polyline_rooms.h"

namespace {

using aced::DrawPrimitive;
using P = QuorvelSpacePrefs;

// A room over a 4 by 3 rectangle with the traceable calculation on, shown at 1:100, and its
// sketch: a measured line of length 4, a measure-only line of 0.001, a plain line and a text.
class Sketch : public kavraxtest::PolylineRooms {
protected:
    // The base provides the drawing first. The calculation mode, the room's flag and its wall flag
    // are switched on because the sketch is hidden when one of them is 0, and the scale is set to
    // 100 because the expected text heights belong to it.
    void SetUp() override {
        PolylineRooms::SetUp();
        kavraxtest::showStamps(db.get(), ArchDbDispRepMvRef100::desc());
        P::setIntMember(P::kTraceableMode, 1, db.get());
        QuorvelSpaceSketch::setCurScale(100.0);
        room = roomFrom({kavraxtest::rectangle(0, 0, 4, 3)});
        withRoom(room, [](QuorvelSpace* r) {
            r->setIntMember(QuorvelSpace::kNachvollziehbar, 1);
            r->setIntMember(QuorvelSpace::kWallsAreOk, 1);
        });
        auto* sketch = new QuorvelSpaceSketch(room);
        sketch->addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), QuorvelSpaceSketch::kMeasured);
        // At length 0.001 the label vanishes by rounding, while the line still counts for grips
        // and extents.
        sketch->addLine(AcGePoint3d(0, 3, 0), AcGePoint3d(0.001, 3, 0), QuorvelSpaceSketch::kMeasureOnly);
        sketch->addLine(AcGePoint3d(1, 1, 0), AcGePoint3d(3, 2, 0), QuorvelSpaceSketch::kPlain);
        sketch->addTextPart(AcGePoint3d(2, 1, 0), L"A1");
        sketch->addCalcString(L"A1 = 4.00 * 3.00 / 2 = 6.00 m\u00b2");
        // The new id comes back through sketchId. The database owns the sketch from here on, so it
        // is closed and not deleted.
        ASSERT_EQ(InDenModelSpace(sketchId, sketch, db.get()), 1);
        sketch->close();
    }
    void TearDown() override {
        // The scale is static and would carry over into later tests.
        QuorvelSpaceSketch::setCurScale(1.0);
        PolylineRooms::TearDown();
    }
    std::vector<DrawPrimitive> draw() {
        QuorvelSpaceSketch* sketch = nullptr;
        EXPECT_EQ(acdbOpenObject(sketch, sketchId, AcDb::kForRead), Acad::eOk);
        // A new recorder for each call keeps the primitives of two drawings apart, for example
        // before and after a change of layers.
        aced::DrawRecorder recorder(db.get());
        recorder.setRegenType(kAcGiStandardDisplay);
        if (sketch == nullptr) return {};
        recorder.drawEntity(sketch);
        sketch->close();
        return recorder.primitives();
    }
    // kMissing differs from kOff: a layer that is switched off hides its part of the sketch, while
    // a layer that does not exist leaves it drawn in fixed colours.
    enum class Layer { kMissing, kOn, kOff };
    // The sketch layers "SKNUM" (numbers and plain lines) and "SKDIM" (measured lines).
    void layers(Layer numbers, Layer dimensions) {
        setLayer(P::kSketchTextLayer, L"SKNUM", numbers);
        setLayer(P::kSketchDimLayer, L"SKDIM", dimensions);
    }
    void setLayer(P::eCStringMember member, const CString& name, Layer state) {
        // The suffix points the setting at a layer that is not in the drawing, so a layer made by
        // an earlier call can stay in the table and kMissing still works afterwards.
        P::setCStringMember(member, state == Layer::kMissing ? name + L"-missing" : name, db.get());
        if (state == Layer::kMissing) return;
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        AcDbLayerTableRecord* layer = nullptr;
        // A layer from an earlier case is reused. Otherwise a new record gets its name before it
        // is added, and the table owns it afterwards. Both ways end with an open record that is
        // switched and closed below.
        if (table->getAt(name, layer, AcDb::kForWrite) != Acad::eOk) {
            layer = new AcDbLayerTableRecord();
            layer->setName(name);
            AcDbObjectId id;
            EXPECT_EQ(table->add(id, layer), Acad::eOk);
        }
        layer->setIsOff(state == Layer::kOff);
        layer->close();
        table->close();
    }
    AcGePoint3dArray grips() {
        QuorvelSpaceSketch* sketch = nullptr;
        EXPECT_EQ(acdbOpenObject(sketch, sketchId, AcDb::kForRead), Acad::eOk);
        AcGePoint3dArray points;
        AcDbIntArray modes, ids;
        if (sketch == nullptr) return points;
        EXPECT_EQ(sketch->getGripPoints(points, modes, ids), Acad::eOk);
        sketch->close();
        return points;
    }
    // Ids rather than pointers, so that each helper opens an object for the short time it needs
    // and a test can open it for write in between.
    AcDbObjectId room, sketchId;
};

// Keeps the drawing order, on which the tests rely when they take the first text for the label and
// the second for the added text.
std::vector<DrawPrimitive> ofKind(const std::vector<DrawPrimitive>& all, DrawPrimitive::Kind kind) {
    std::vector<DrawPrimitive> out;
    for (const DrawPrimitive& p : all)
        if (p.kind == kind) out.push_back(p);
    return out;
}

TEST_F(Sketch, LinesLabelsAndTextsAtThePlotScale) {
    const auto all = draw();
    const auto lines = ofKind(all, DrawPrimitive::Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u) << "the measured and the plain line; measure-only lines are not drawn";
    const auto texts = ofKind(all, DrawPrimitive::Kind::Text);
    ASSERT_EQ(texts.size(), 2u) << "the label of length 4 and the text; the 0.001 label rounds to 0";
    EXPECT_EQ(texts[0].text, L"4.");
    EXPECT_NEAR(texts[0].height, 0.18, 1e-12);
    // The direction is the line's own vector and is not brought to length 1. The label's centre
    // lies over the middle of the line at x = 2, lifted by 4 * 0.3 * 0.18 = 0.216.
    EXPECT_TRUE(texts[0].direction.isEqualTo(AcGeVector3d(4, 0, 0)));
    EXPECT_TRUE(texts[0].center.isEqualTo(AcGePoint3d(2, 4 * 0.3 * 0.18, 0))) << "above the middle";
    EXPECT_EQ(texts[1].text, L"A1");
    EXPECT_NEAR(texts[1].height, 0.25, 1e-12);
    EXPECT_TRUE(texts[1].direction.isEqualTo(AcGeVector3d(1, 0, 0)));
    // Lines and texts share one run of markers from 0, so a marker is the primitive's place in the
    // drawing order.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].traits.marker, static_cast<Adesk::LongPtr>(i));

    resbuf angle{};
    angle.restype = RTREAL;
    // A quarter turn in radians, which takes the direction of the added text from (1, 0, 0) to (0,
    // 1, 0).
    angle.resval.rreal = 1.5707963267948966;
    ASSERT_EQ(acedSetVar(L"SNAPANG", &angle), RTNORM);
    const auto turned = ofKind(draw(), DrawPrimitive::Kind::Text);
    // Set back before the next ASSERT, which could otherwise leave the test while the angle is
    // still turned.
    angle.resval.rreal = 0.0;
    acedSetVar(L"SNAPANG", &angle);
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_TRUE(turned[1].direction.isEqualTo(AcGeVector3d(0, 1, 0))) << "texts run upwards";
    EXPECT_TRUE(turned[0].direction.isEqualTo(AcGeVector3d(4, 0, 0))) << "labels follow their lines";
}

TEST_F(Sketch, LayersDecideColoursPiecesAndGrips) {
    using L = Layer;
    // Label grips sit at the middle of their lines, without the lift of the drawn label: x = 0.001
    // / 2 = 0.0005 and x = 4 / 2 = 2. The short line has a grip although neither it nor its label
    // is drawn.
    const AcGePoint3d text(2, 1, 0), shortLabel(0.0005, 3, 0), longLabel(2, 0, 0);
    // The measured line and the label grips go with the dimension layer, the plain line and the
    // added text with the number layer. Colour 256 is ByLayer and is used when the layer exists;
    // without it the lines carry 5 and 6.
    const struct {
        const char* what;
        Layer numbers, dimensions;
        std::vector<Adesk::UInt16> lineColors;  // in drawing order: measured, plain
        std::size_t texts;
        std::vector<AcGePoint3d> grips;
    } cases[] = {
        {"missing layers", L::kMissing, L::kMissing, {5, 6}, 2, {text, shortLabel, longLabel}},
        {"both off", L::kOff, L::kOff, {}, 0, {}},
        {"only the dimension layer", L::kOff, L::kOn, {256}, 1, {shortLabel, longLabel}},
        {"only the number layer", L::kOn, L::kOff, {256}, 1, {text}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        layers(c.numbers, c.dimensions);
        const auto all = draw();
        std::vector<Adesk::UInt16> colors;
        for (const DrawPrimitive& p : ofKind(all, DrawPrimitive::Kind::Polyline)) colors.push_back(p.traits.color);
        EXPECT_EQ(colors, c.lineColors);
        EXPECT_EQ(ofKind(all, DrawPrimitive::Kind::Text).size(), c.texts);
        const AcGePoint3dArray points = grips();
        ASSERT_EQ(points.length(), static_cast<int>(c.grips.size()));
        for (int i = 0; i < points.length(); ++i) EXPECT_TRUE(points[i].isEqualTo(c.grips[i])) << i;
    }

    // Extents: the ends of the lines on visible layers, and the texts with the number layer.
    const auto extentsOf = [&]() {
        QuorvelSpaceSketch* sketch = nullptr;
        EXPECT_EQ(acdbOpenObject(sketch, sketchId, AcDb::kForRead), Acad::eOk);
        AcDbExtents extents;
        if (sketch == nullptr) return extents;
        EXPECT_EQ(sketch->getGeomExtents(extents), Acad::eOk);
        sketch->close();
        return extents;
    };
    // The loop ends with the number layer alone switched on, so this box holds the plain line from
    // (1, 1) to (3, 2), and the text at (2, 1) lies within it.
    AcDbExtents numbers = extentsOf();
    EXPECT_TRUE(numbers.minPoint().isEqualTo(AcGePoint3d(1, 1, 0)));
    EXPECT_TRUE(numbers.maxPoint().isEqualTo(AcGePoint3d(3, 2, 0)));
    layers(L::kOff, L::kOn);
    AcDbExtents dimensions = extentsOf();
    EXPECT_TRUE(dimensions.minPoint().isEqualTo(AcGePoint3d(0, 0, 0)));
    // The 4 comes from the measured line and the 3 from the measure-only line, whose ends count
    // although it is not drawn.
    EXPECT_TRUE(dimensions.maxPoint().isEqualTo(AcGePoint3d(4, 3, 0)));

    // Only the dimension layer: label grips count from 0; moving one adds to its line's offset.
    QuorvelSpaceSketch* sketch = nullptr;
    ASSERT_EQ(acdbOpenObject(sketch, sketchId, AcDb::kForWrite), Acad::eOk);
    AcDbIntArray second;
    // Grip 1 is the label of the long line here; with the text's grip in front it would be 2. The
    // two moves add up to (1, 1). The offset lands in slot 1 although this line was added first,
    // so the slots do not follow the order of the addLine calls.
    second.append(1);
    EXPECT_EQ(sketch->moveGripPointsAt(second, AcGeVector3d(0, 1, 0)), Acad::eOk);
    EXPECT_EQ(sketch->moveGripPointsAt(second, AcGeVector3d(1, 0, 0)), Acad::eOk);
    EXPECT_TRUE(sketch->getPoint3dArrayMember(QuorvelSpaceSketch::kLineOffsets)[1].isEqualTo(AcGePoint3d(1, 1, 0)));
    EXPECT_TRUE(sketch->getPoint3dArrayMember(QuorvelSpaceSketch::kTextPositions)[0].isEqualTo(text));
    // Starts as a valid pointer, so that the null check below proves that the call clears it.
    AcDbEntity* copy = sketch;
    EXPECT_EQ(sketch->getTransformedCopy(AcGeMatrix3d::kIdentity, copy), Acad::eNotImplementedYet);
    EXPECT_EQ(copy, nullptr);
    // Closed here because grips and draw open the sketch for read, which fails while it is open
    // for write.
    sketch->close();
    // The grip moves from (2, 0) by the offset (1, 1), and the label's centre goes from y = 0.216
    // to 1.216 in the same way.
    EXPECT_TRUE(grips()[1].isEqualTo(AcGePoint3d(3, 1, 0)));
    const auto labels = ofKind(draw(), DrawPrimitive::Kind::Text);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NEAR(labels[0].center.y, 1.216, 1e-9) << "the label moved with its offset";
}

TEST_F(Sketch, TheRoomAndTheSettingsHideIt) {
    // After the first case each one sets a single switch to 0, so no switch can make up for
    // another.
    const struct {
        const char* what;
        int traceableMode, roomFlag, wallsOk;
        bool drawn;
    } cases[] = {
        {"all on", 1, 1, 1, true},
        {"the room's traceable flag 0", 1, 0, 1, false},
        {"the room's walls enclose nothing", 1, 1, 0, false},
        {"the calculation mode off", 0, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The three values are written anew in each round, so a case does not depend on the one
        // before it.
        P::setIntMember(P::kTraceableMode, c.traceableMode, db.get());
        withRoom(room, [&](QuorvelSpace* r) {
            r->setIntMember(QuorvelSpace::kNachvollziehbar, c.roomFlag);
            r->setIntMember(QuorvelSpace::kWallsAreOk, c.wallsOk);
        });
        EXPECT_EQ(!draw().empty(), c.drawn);
    }
}

TEST_F(Sketch, ListingPrintsTheCalculationWithPlainSuperscripts) {
    // Emptied first, so that the searches below look at the output of this listing alone.
    aced::output::clearCaptured();
    QuorvelSpaceSketch* sketch = nullptr;
    ASSERT_EQ(acdbOpenObject(sketch, sketchId, AcDb::kForRead), Acad::eOk);
    sketch->list();
    sketch->close();
    const std::wstring out = aced::output::captured();
    // The stored line ends in m and a raised 2. The listing starts it on a new line and writes a
    // space and ^2 instead, so the raised character must not turn up in the output.
    EXPECT_NE(out.find(L"\nA1 = 4.00 * 3.00 / 2 = 6.00 m ^2"), std::wstring::npos) << std::string(out.begin(), out.end());
    EXPECT_EQ(out.find(L"\u00b2"), std::wstring::npos);
    EXPECT_NE(out.find(L"KavraxDBX : "), std::wstring::npos);
}

}  // namespace
