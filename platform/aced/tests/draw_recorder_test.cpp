// The drawing recorder and what the standard entities draw into it.
#include <cmath>
#include <functional>

#include "AcDbPoint.h"
#include "AcDbPolyline.h"
#include "AcDbSolid.h"
#include "aced/draw_recorder.h"
#include "ads_fixture.h"

using Kind = aced::DrawPrimitive::Kind;

// Draws entities, and one hand-written drawable, into a DrawRecorder and compares the recorded
// primitives with the expected kinds, points, traits and transform depth. draw() opens the entity,
// lets the recorder draw it, closes it and hands back the recording so far. A recorder keeps
// adding primitives until clear(), so a test either uses a new one or counts on the order of its
// draws. The helpers are made public because the lambdas of the case table reach the fixture
// through a plain DrawTest reference.
class DrawTest : public AdsTest {
public:
    using AdsTest::append;
    using AdsTest::blockWithAttribute;
    using AdsTest::circle;
    using AdsTest::insertWithAttribute;
    using AdsTest::line;
    using AdsTest::polyline2d;

    // Draws the entity into a new recording.
    std::vector<aced::DrawPrimitive> draw(AcDbObjectId id, aced::DrawRecorder& rec) {
        AcDbEntity* ent = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
        rec.drawEntity(ent);
        ent->close();
        // Returned by value: the caller's copy outlives a later clear() of the recorder, and it
        // holds the primitives of earlier draws into the same recorder too.
        return rec.primitives();
    }
};

// Both entities go into one recorder, so the circle also shows that the line's colour 3 does not
// carry over to the next entity.
TEST_F(DrawTest, RecordsALineAndACircleWithTheirTraits) {
    const AcDbObjectId walls = layer(L"WALLS");
    const AcDbObjectId l = line(1, 2, 5, 2, L"WALLS");
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, l, AcDb::kForWrite), Acad::eOk);
    ent->setColorIndex(3);
    ent->close();
    const AcDbObjectId c = circle(0, 0, 2.5);

    aced::DrawRecorder rec(db());
    draw(l, rec);
    draw(c, rec);
    const auto& prims = rec.primitives();
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].kind, Kind::Polyline);
    ASSERT_EQ(prims[0].points.size(), 2u);
    EXPECT_DOUBLE_EQ(prims[0].points[1].x, 5.0);
    EXPECT_EQ(prims[0].traits.color, 3);
    EXPECT_EQ(prims[0].traits.layer, walls);
    EXPECT_EQ(prims[1].kind, Kind::Circle);
    EXPECT_DOUBLE_EQ(prims[1].radius, 2.5);
    // 256 is the index for "by layer", which the circle has because no colour was set on it.
    EXPECT_EQ(prims[1].traits.color, 256);
    EXPECT_EQ(prims[1].normal, AcGeVector3d::kZAxis);
    // Depth 0 after drawing means that each pushed transform was popped.
    EXPECT_EQ(rec.transformDepth(), 0);
}

namespace {

// make appends the entity to the fixture's drawing and returns its id; kinds lists the expected
// primitives in the order they are drawn.
struct DrawCase {
    const char* desc;
    std::function<AcDbObjectId(DrawTest&)> make;
    std::vector<Kind> kinds;
};

}  // namespace

TEST_F(DrawTest, EachEntityTypeDrawsItsPrimitives) {
    const DrawCase cases[] = {
        {"arc", [](DrawTest& t) { return t.append(new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, M_PI / 2)); }, {Kind::Arc}},
        {"lightweight polyline",
         [](DrawTest& t) {
             // The bulge 1.0 at vertex 1 makes the segment from (2,0) to (4,0) a half circle, yet
             // the whole curve is recorded as one Pline and is not split.
             auto* pl = new AcDbPolyline;
             pl->addVertexAt(0, AcGePoint2d(0, 0));
             pl->addVertexAt(1, AcGePoint2d(2, 0), 1.0);
             pl->addVertexAt(2, AcGePoint2d(4, 0));
             return t.append(pl);
         },
         {Kind::Pline}},
        {"old-style polyline: a straight run and a bulged segment",
         [](DrawTest& t) {
             AcGePoint3dArray pts;
             pts.append(AcGePoint3d(0, 0, 0));
             pts.append(AcGePoint3d(2, 0, 0));
             pts.append(AcGePoint3d(2, 2, 0));
             pts.append(AcGePoint3d(4, 2, 0));
             AcGeDoubleArray bulges;
             // One bulge per vertex, each for the segment that starts there. Only (2,2) to (4,2)
             // is curved, so the two segments before it form one Polyline and an Arc follows. The
             // last bulge has no segment, as the polyline is open.
             bulges.append(0.0);
             bulges.append(0.0);
             bulges.append(0.5);
             bulges.append(0.0);
             return t.append(new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0.0, Adesk::kFalse, 0, 0, &bulges));
         },
         {Kind::Polyline, Kind::Arc}},
        {"3D face", [](DrawTest& t) {
             return t.append(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0),
                                          AcGePoint3d(0, 1, 0)));
         },
         {Kind::Polygon}},
        {"text", [](DrawTest& t) { return t.append(new AcDbText(AcGePoint3d(1, 1, 0), L"Room 1")); }, {Kind::Text}},
        {"point", [](DrawTest& t) { return t.append(new AcDbPoint(AcGePoint3d(3, 3, 0))); }, {Kind::Polyline}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.desc);
        // A new recorder for each case, so that kinds holds the primitives of this entity alone.
        aced::DrawRecorder rec(db());
        std::vector<Kind> kinds;
        for (const auto& p : draw(c.make(*this), rec)) kinds.push_back(p.kind);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(rec.transformDepth(), 0);
    }
}

TEST_F(DrawTest, SolidsAreFilledAndTextsRunAlongTheirRotation) {
    aced::DrawRecorder rec(db());
    // The corners of a solid are given in zigzag: the second pair runs the same way as the first.
    // Joined as given they would cross, hence the swapped last two in the outline.
    auto* solid = new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
    const auto solidPrims = draw(append(solid), rec);
    ASSERT_EQ(solidPrims.size(), 1u);
    EXPECT_EQ(solidPrims[0].traits.fillType, kAcGiFillAlways);
    // The outline goes round: 0, 1, 3, 2.
    EXPECT_EQ(solidPrims[0].points[2], AcGePoint3d(1, 1, 0));

    // Without this the text would be the second primitive; solidPrims is a copy and is not
    // touched.
    rec.clear();
    auto* text = new AcDbText(AcGePoint3d(1, 1, 0), L"Up", AcDbObjectId::kNull, 2.0, M_PI / 2);
    const auto textPrims = draw(append(text), rec);
    ASSERT_EQ(textPrims.size(), 1u);
    EXPECT_EQ(textPrims[0].text, L"Up");
    EXPECT_DOUBLE_EQ(textPrims[0].height, 2.0);
    // A rotation of pi/2 gives the direction (cos, sin) = (0, 1).
    EXPECT_NEAR(textPrims[0].direction.y, 1.0, 1e-12);
}

TEST_F(DrawTest, BlockReferenceDrawsItsBlockUnderTheModelTransform) {
    layer(L"DOORS");
    const AcDbObjectId block = blockWithAttribute(L"DOOR");
    const AcDbObjectId ref = insertWithAttribute(block, AcGePoint3d(5, 5, 0));
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, ref, AcDb::kForWrite), Acad::eOk);
    // kFalse leaves the subentities alone: only the reference gets the layer and the colour, its
    // attribute keeps its own.
    ent->setLayer(L"DOORS", Adesk::kFalse);
    ent->setColorIndex(4, Adesk::kFalse);
    ent->close();

    aced::DrawRecorder rec(db());
    const auto prims = draw(ref, rec);
    ASSERT_EQ(prims.size(), 2u);   // the block's line (not the attribute definition), the attribute
    const aced::DrawPrimitive& inner = prims[0];
    EXPECT_EQ(inner.kind, Kind::Polyline);
    EXPECT_EQ(inner.transformDepth, 1);
    EXPECT_EQ(inner.points[1], AcGePoint3d(1, 0, 0)) << "block coordinates";
    // The insertion point (5,5) added to the block point (1,0) gives (6,5).
    EXPECT_EQ(inner.world(inner.points[1]), AcGePoint3d(6, 5, 0));
    EXPECT_EQ(inner.traits.layer, layer(L"DOORS")) << "an entity on layer 0 takes the reference's layer";
    EXPECT_EQ(inner.traits.color, 256) << "the line keeps its own colour (by layer)";
    const aced::DrawPrimitive& attr = prims[1];
    EXPECT_EQ(attr.kind, Kind::Text);
    EXPECT_EQ(attr.text, L"A1");
    // The attribute is recorded outside the block's transform, unlike the line at depth 1.
    EXPECT_EQ(attr.transformDepth, 0);
    EXPECT_EQ(rec.transformDepth(), 0);
    EXPECT_EQ(rec.unbalancedPops(), 0);
}

namespace {

// A drawable that reports what it was told and draws through both interfaces.
class Probe : public AcGiDrawable {
public:
    // Starts as invalid, so that the test can tell that worldDraw was really called.
    AcGiRegenType regenType = eAcGiRegenTypeInvalid;
    bool dragging = false;
    AcGeVector3d viewDir;

    // The colour set here must show on what worldDraw records, without the drawable setting it
    // there.
    Adesk::UInt32 setAttributes(AcGiDrawableTraits* traits) override {
        traits->setColor(5);
        return 0;
    }
    Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
        regenType = wd->regenType();
        dragging = wd->isDragging();
        wd->subEntityTraits().setSelectionMarker(7);
        // Pushing a vector makes it the normal of the new coordinate system, which the test reads
        // back as the z axis of modelToWorld.
        wd->geometry().pushModelTransform(AcGeVector3d(1, 0, 0));
        const AcGePoint3d pts[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)};
        wd->geometry().polyline(2, pts);
        wd->geometry().popModelTransform();
        // kFalse says that the drawing is not complete without the view, which makes the caller go
        // on to viewportDraw.
        return Adesk::kFalse;
    }
    void viewportDraw(AcGiViewportDraw* vd) override {
        viewDir = vd->viewport().viewDir();
        vd->geometry().circle(AcGePoint3d::kOrigin, 1.0, AcGeVector3d::kZAxis);
    }
    Adesk::Boolean isPersistent() const override { return Adesk::kFalse; }
    AcDbObjectId id() const override { return {}; }
};

}  // namespace

TEST_F(DrawTest, DrawablesSeeRegenTypeDraggingAndTheViewAndTheirTraitsAreRestored) {
    aced::DrawRecorder rec(db());
    // The settings have to be made before draw(), since the probe reads them while it is being
    // drawn.
    rec.setRegenType(kAcGiForExplode);
    rec.setDragging(true);
    rec.setViewDir(AcGeVector3d(1, 1, 1));
    // The caller's own colour, different from the probe's 5, so that the last check can tell
    // whether it was restored.
    rec.worldDraw().subEntityTraits().setColor(2);
    Probe probe;
    rec.worldDraw().geometry().draw(&probe);

    EXPECT_EQ(probe.regenType, kAcGiForExplode);
    EXPECT_TRUE(probe.dragging);
    EXPECT_EQ(probe.viewDir, AcGeVector3d(1, 1, 1));
    const auto& prims = rec.primitives();
    // One primitive for the drawable itself, then the polyline of worldDraw and the circle of
    // viewportDraw.
    ASSERT_EQ(prims.size(), 3u);
    EXPECT_EQ(prims[0].kind, Kind::Drawable);
    EXPECT_EQ(prims[1].kind, Kind::Polyline);
    EXPECT_EQ(prims[1].traits.color, 5);
    EXPECT_EQ(prims[1].traits.marker, 7);
    EXPECT_EQ(prims[1].transformDepth, 1);
    // The entity coordinate system of the x axis: its z axis is the normal.
    EXPECT_EQ(prims[1].modelToWorld.getCsZAxis(), AcGeVector3d(1, 0, 0));
    EXPECT_EQ(prims[2].kind, Kind::Circle);
    EXPECT_EQ(prims[2].transformDepth, 0);
    EXPECT_EQ(rec.worldDraw().subEntityTraits().color(), 2) << "the caller's traits come back";
}
