// transformBy of every class: a similarity (turn, scale, move) and a mirror carry points,
// lengths and areas along; classes that cannot follow a non-uniform scaling refuse it and stay
// as they were.
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "AcGePlane.h"
#include "dbents.h"
#include "fixtures.h"

namespace {

// Applies transformations to entities and compares what can be measured before and after.
// allEntities supplies makers, each test builds new entities from them, and probe records ends,
// length, area and extents, which the matrix then predicts. Similarities and mirrors must be
// accepted by every entity in that list, while a one-axis stretch is checked for refusal as well
// as for acceptance. Texts, viewports, a sheared ellipse and a polyline stored in a drawing have
// tests of their own, as their rules differ.
constexpr double kPi = std::numbers::pi;

using Maker = std::function<AcDbEntity*()>;

// Has bulges of both signs and lies at z = 1.5, so a transformation that loses an arc's direction
// or the elevation shows up in the comparison.
AcDbPolyline* bulgedPolyline() {
    auto* pl = new AcDbPolyline;
    pl->addVertexAt(0, AcGePoint2d(0, 0), 0.4);
    pl->addVertexAt(1, AcGePoint2d(3, 0));
    pl->addVertexAt(2, AcGePoint2d(3, 2), -1.0);
    pl->addVertexAt(3, AcGePoint2d(0, 2));
    pl->setClosed(Adesk::kTrue);
    pl->setElevation(1.5);
    return pl;
}

// One side is an arc, which makes the hatch unable to follow a non-uniform scaling. The caller
// owns the result.
AcDbHatch* hatch() {
    auto* h = new AcDbHatch;
    h->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    AcGePoint2dArray pts;
    AcGeDoubleArray bulges;
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 3), AcGePoint2d(0, 3)}) pts.append(p);
    bulges.setLogicalLength(4);
    bulges[1] = 0.5;
    h->appendLoop(AcDbHatch::kExternal, pts, bulges);
    return h;
}

const std::vector<std::pair<const char*, Maker>>& allEntities() {
    // Static, so the returned reference stays valid. It holds makers instead of entities because
    // transformBy changes the entity, and each test needs an untouched one.
    static const std::vector<std::pair<const char*, Maker>> makers = {
        {"line", [] { return new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 3)); }},
        {"arc", [] { return new AcDbArc(AcGePoint3d(1, 1, 0), 2.0, 0.3, 2.0); }},
        {"tilted circle", [] { return new AcDbCircle(AcGePoint3d(1, 1, 1), AcGeVector3d(0, 1, 1), 2.0); }},
        {"ellipse arc", [] {
             return new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 1, 0), 0.5, 0.2, 4.0);
         }},
        {"lightweight polyline", [] { return bulgedPolyline(); }},
        {"2D polyline", [] {
             AcGePoint3dArray pts;
             pts.append(AcGePoint3d(0, 0, 0));
             pts.append(AcGePoint3d(2, 0, 0));
             pts.append(AcGePoint3d(2, 1, 0));
             AcGeDoubleArray bulges;
             bulges.append(0.0);
             bulges.append(0.7);
             bulges.append(0.0);
             // An open polyline at elevation 2 whose second segment is an arc, so bulges and
             // height are tested here as well.
             return new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 2.0, Adesk::kFalse, 0, 0, &bulges);
         }},
        {"3D polyline", [] {
             AcGePoint3dArray pts;
             pts.append(AcGePoint3d(0, 0, 0));
             pts.append(AcGePoint3d(1, 0, 3));
             pts.append(AcGePoint3d(1, 1, 5));
             return new AcDb3dPolyline(AcDb::k3dSimplePoly, pts);
         }},
        {"3D face", [] { return new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 1)); }},
        {"solid", [] {
             return new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(2, 1, 0));
         }},
        {"hatch", [] { return hatch(); }},
        {"point", [] { return new AcDbPoint(AcGePoint3d(3, 4, 5)); }},
        {"text", [] { return new AcDbText(AcGePoint3d(1, 1, 0), L"Raum", AcDbObjectId(), 0.5, 0.25); }},
    };
    return makers;
}

struct Probe {
    // While this is false, the ends, length and area keep their initial values and say nothing;
    // only the extents count.
    bool curve = false;
    AcGePoint3d start, end;
    double length = 0.0, area = 0.0;
    AcDbExtents ext;
};

Probe probe(const AcDbEntity* ent) {
    Probe p;
    // The cast gives null for faces, solids, hatches, points and texts, which have no ends or
    // length to ask for.
    if (const AcDbCurve* c = AcDbCurve::cast(ent)) {
        p.curve = true;
        double e = 0.0;
        c->getStartPoint(p.start);
        c->getEndPoint(p.end);
        // The distance at the end parameter is the whole length of the curve, for a closed one its
        // perimeter.
        c->getEndParam(e);
        c->getDistAtParam(e, p.length);
        c->getArea(p.area);
    }
    ent->getGeomExtents(p.ext);
    return p;
}

// The box of a box turned by a quarter turn about z, scaled by 2 and moved.
AcDbExtents expectedBox(const AcDbExtents& box, const AcGeMatrix3d& m) {
    AcDbExtents out;
    // Two opposite corners are enough only because a quarter turn keeps the box parallel to the
    // axes. For a box from (0, 0) to (4, 3), the matrix of the similarity test sends them to (10,
    // -5) and (4, 3), and addPoint sorts out the new minimum and maximum. At any other angle the
    // result would be wrong.
    out.addPoint(m * box.minPoint());
    out.addPoint(m * box.maxPoint());
    return out;
}

void expectSameBox(const AcDbExtents& a, const AcDbExtents& b) {
    // On failure the message shows one coordinate only, x for the lower corner and y for the
    // upper, so the difference may lie in another.
    EXPECT_TRUE(a.minPoint().isEqualTo(b.minPoint(), AcGeTol())) << a.minPoint().x << " " << b.minPoint().x;
    EXPECT_TRUE(a.maxPoint().isEqualTo(b.maxPoint(), AcGeTol())) << a.maxPoint().y << " " << b.maxPoint().y;
}

TEST(EntityTransform, SimilarityCarriesPointsLengthsAreasAndExtents) {
    // Works from right to left: scale by 2, turn about the origin, then move, so the translation
    // itself is not scaled.
    const AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(10, -5, 2)) *
                           AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(2.0);
    for (const auto& [desc, make] : allEntities()) {
        SCOPED_TRACE(desc);
        std::unique_ptr<AcDbEntity> ent(make());
        const Probe before = probe(ent.get());
        ASSERT_EQ(ent->transformBy(m), Acad::eOk);
        const Probe after = probe(ent.get());
        if (before.curve) {
            EXPECT_TRUE(after.start.isEqualTo(m * before.start, AcGeTol()));
            EXPECT_TRUE(after.end.isEqualTo(m * before.end, AcGeTol()));
            EXPECT_NEAR(after.length, 2.0 * before.length, 1e-9);
            // Areas grow with the square of the scale: 2 * 2 = 4.
            EXPECT_NEAR(after.area, 4.0 * before.area, 1e-9);
        }
        if (AcDbText::cast(ent.get()) == nullptr) expectSameBox(after.ext, expectedBox(before.ext, m));
    }
}

TEST(EntityTransform, MirrorKeepsLengthsAreasAndEnds) {
    // The mirror plane is x = 1, so x becomes 2 - x and y and z stay.
    const AcGeMatrix3d m = AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(1, 0, 0), AcGeVector3d::kXAxis));
    for (const auto& [desc, make] : allEntities()) {
        SCOPED_TRACE(desc);
        std::unique_ptr<AcDbEntity> ent(make());
        const Probe before = probe(ent.get());
        ASSERT_EQ(ent->transformBy(m), Acad::eOk);
        const Probe after = probe(ent.get());
        // For entities that are not curves this test asks only that the mirror is accepted.
        if (!before.curve) continue;
        EXPECT_NEAR(after.length, before.length, 1e-9);
        // A mirror reverses the winding of a closed outline, but the area must not change its
        // sign.
        EXPECT_NEAR(after.area, before.area, 1e-9);
        // A circle starts where its new normal's x axis points: no end to compare.
        if (AcDbCurve::cast(ent.get())->isPeriodic()) continue;
        // Arcs, circles and ellipses may run the other way after a mirror; their ends stay.
        const bool sameEnds = after.start.isEqualTo(m * before.start, AcGeTol()) &&
                              after.end.isEqualTo(m * before.end, AcGeTol());
        // Both ends must match in the same way; one kept and one swapped end would mean that the
        // curve has moved.
        const bool swappedEnds = after.start.isEqualTo(m * before.end, AcGeTol()) &&
                                 after.end.isEqualTo(m * before.start, AcGeTol());
        EXPECT_TRUE(sameEnds || swappedEnds);
    }
}

TEST(EntityTransform, NonUniformScalingIsRefusedWhereTheShapeCannotFollow) {
    AcGeMatrix3d stretch;
    // The matrix starts as the identity, so only x is doubled. A circle or arc would become an
    // ellipse, which its class cannot hold, while lines and faces are only points to move.
    stretch(0, 0) = 2.0;
    struct Case {
        const char* desc;
        Maker make;
        bool accepted;
    };
    const Case cases[] = {
        {"line", [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)); }, true},
        {"arc", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 1.0, 0.0, 1.0); }, false},
        {"circle", [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0); }, false},
        {"bulged polyline", [] { return bulgedPolyline(); }, false},
        {"hatch", [] { return hatch(); }, false},
        {"ellipse becomes another ellipse",
         [] { return new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(1, 1, 0), 0.5); }, true},
        {"3D face", [] { return new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        std::unique_ptr<AcDbEntity> ent(c.make());
        const Probe before = probe(ent.get());
        const Acad::ErrorStatus es = ent->transformBy(stretch);
        // Only acceptance is compared; which error a class answers with is left open.
        EXPECT_EQ(es == Acad::eOk, c.accepted);
        // A refusal must come before any change, or the entity would be left half transformed.
        if (!c.accepted) expectSameBox(probe(ent.get()).ext, before.ext);
    }
}

TEST(EntityTransform, StretchedEllipseKeepsItsPoints) {
    AcDbEllipse e(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5, 0.0, kPi);
    AcGeMatrix3d shear;
    shear(0, 1) = 0.5;   // x += y / 2
    AcGePoint3d mid;
    // This is the top of the half ellipse, (1, 1, 0), which the shear moves to (1.5, 1, 0).
    e.getPointAtParam(kPi / 2, mid);
    ASSERT_EQ(e.transformBy(shear), Acad::eOk);
    AcGePoint3d p;
    double param = 0.0;
    // The status alone is checked: the sheared ellipse has new axes, so the same point may lie at
    // another parameter.
    EXPECT_EQ(e.getParamAtPoint(shear * mid, param), Acad::eOk) << "the image of a point lies on the image";
    e.getStartPoint(p);
    // The start point has y = 0, and the shear leaves such points in place.
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(3, 0, 0), AcGeTol()));
}

TEST(EntityTransform, MirroredTextTurnsBackwardAndKeepsItsUpDirection) {
    AcDbText text(AcGePoint3d(2, 1, 0), L"AB", AcDbObjectId(), 1.0, 0.0);
    ASSERT_EQ(text.transformBy(AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis))),
              Acad::eOk);
    // The mirror is kept as a flag, not as a half turn, which would set the text upside down.
    EXPECT_TRUE(text.isMirroredInX());
    EXPECT_NEAR(text.rotation(), 0.0, 1e-12) << "reads the mirrored way, up stays up";
    EXPECT_TRUE(text.position().isEqualTo(AcGePoint3d(-2, 1, 0)));
    AcDbExtents ext;
    text.getGeomExtents(ext);
    // Two characters at height 1 are 1.4 wide, so the box reaches from x = -2 to -3.4.
    EXPECT_NEAR(ext.minPoint().x, -2.0 - 1.4, 1e-12) << "the text runs to the left of its position";
}

TEST(EntityTransform, ViewportMovesAndScalesOnPaper) {
    AcDbViewport vp;
    vp.setCenterPoint(AcGePoint3d(5, 5, 0));
    vp.setWidth(4);
    vp.setHeight(2);
    ASSERT_EQ(vp.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)) * AcGeMatrix3d::scaling(3.0)), Acad::eOk);
    // The scale comes first: (5, 5) becomes (15, 15), and the move by 1 gives (16, 15).
    EXPECT_TRUE(vp.centerPoint().isEqualTo(AcGePoint3d(16, 15, 0)));
    EXPECT_EQ(vp.width(), 12.0);
    EXPECT_EQ(vp.height(), 6.0);
}

// Used where the entity has to be in a drawing, so that its vertices get object ids.
class EntityTransformDb : public DbTest {};

TEST_F(EntityTransformDb, TransformedCopyOfAPolylineOwnsItsVertices) {
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(0, 0, 0));
    pts.append(AcGePoint3d(1, 0, 0));
    auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(ms->appendAcDbEntity(id, pl), Acad::eOk);
    // The polyline and the block record are closed after writing, so the polyline can be opened
    // again below for reading.
    pl->close();
    ms->close();

    AcDb2dPolyline* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForRead), Acad::eOk);
    AcDbEntity* copy = nullptr;
    ASSERT_EQ(open->getTransformedCopy(AcGeMatrix3d::translation(AcGeVector3d(0, 5, 0)), copy), Acad::eOk);
    // The copy belongs to no drawing, so it must be deleted here, while the original is only
    // closed.
    std::unique_ptr<AcDbEntity> owned(copy);
    AcGePoint3d start;
    AcDbCurve::cast(copy)->getStartPoint(start);
    EXPECT_TRUE(start.isEqualTo(AcGePoint3d(0, 5, 0)));
    open->getStartPoint(start);
    EXPECT_TRUE(start.isEqualTo(AcGePoint3d(0, 0, 0))) << "the original stays";
    AcDbObjectIterator* it = AcDb2dPolyline::cast(copy)->vertexIterator();
    int pending = 0;
    // A vertex counts when the iterator hands out the entity itself and its object id is null.
    // Vertices shared with the stored polyline would have ids and leave the count below 2.
    for (; !it->done(); it->step()) pending += it->entity() != nullptr && it->objectId().isNull() ? 1 : 0;
    delete it;
    open->close();
    EXPECT_EQ(pending, 2) << "the copy's vertices are its own, not the drawing's";
}

}  // namespace
