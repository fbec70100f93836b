// Complex entities and their parts: polyface meshes (vertices before face records, edge
// visibility), old-style polylines entering a drawing with their vertices and SEQEND, property
// changes passed on to parts, erasing, the conversions between lightweight and 2D polylines,
// and block references (attributes, explode, registration with the block).
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dbents.h"
#include "fixtures.h"

namespace {

// Checks entities that own other entities, both while they live only in memory and after they
// enter the drawing. The helpers put an entity or a block into the database and close it, so the
// tests keep only an id and must reopen the object through it. The tests then change, convert,
// explode or erase the owner and look at its parts to see what reached them. Objects from explode,
// and those not handed to the database, belong to the test and have to be freed there.
constexpr double kPi = std::numbers::pi;

class EntityComplex : public DbTest {
protected:
    // Hands the entity over to the given space, or to model space when the id is null. The entity
    // must come from new and still be open. It is closed here, so the caller goes on with the
    // returned id and not with the pointer. The checks are EXPECT because gtest's fatal ASSERT
    // macros only compile in functions that return void.
    AcDbObjectId append(AcDbEntity* ent, AcDbObjectId space = AcDbObjectId()) {
        AcDbBlockTableRecord* btr = nullptr;
        EXPECT_EQ(acdbOpenObject(btr, space.isNull() ? db->modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(btr->appendAcDbEntity(id, ent), Acad::eOk);
        // Closed before returning so that a test can open the same id again, for write as well; an
        // object still open for write would refuse that.
        ent->close();
        btr->close();
        return id;
    }

    // Builds a block definition from entities made with new. The record joins the block table
    // first and stays open for write while the entities go in one by one, in the order given,
    // which is the order the explode test relies on. The entities belong to the block afterwards.
    AcDbObjectId addBlock(const wchar_t* name, std::vector<AcDbEntity*> entities) {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* btr = new AcDbBlockTableRecord;
        btr->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, btr), Acad::eOk);
        for (AcDbEntity* ent : entities) {
            EXPECT_EQ(btr->appendAcDbEntity(ent), Acad::eOk);
            ent->close();
        }
        btr->close();
        table->close();
        return id;
    }

    // The classes of the parts in iterator order.
    static std::vector<std::wstring> partClasses(AcDbObjectIterator* it) {
        std::vector<std::wstring> names;
        for (; !it->done(); it->step()) {
            // The iterator may hold a part as a pointer, which is read directly and left alone.
            // Otherwise the part is reached through its id, and then it has to be opened and
            // closed here.
            if (it->entity() != nullptr) {
                names.push_back(it->entity()->isA()->name());
                continue;
            }
            AcDbEntity* part = nullptr;
            EXPECT_EQ(acdbOpenAcDbEntity(part, it->objectId(), AcDb::kForRead), Acad::eOk);
            names.push_back(part->isA()->name());
            part->close();
        }
        // The iterator is used up and freed here, so callers pass a fresh one straight from the
        // mesh and must not keep it.
        delete it;
        return names;
    }
};

// Makes a unit square cut along the diagonal between vertices 1 and 3. The caller owns the mesh
// until it is appended to a block.
AcDbPolyFaceMesh* twoTriangles() {
    auto* mesh = new AcDbPolyFaceMesh;
    mesh->appendVertex(new AcDbPolyFaceMeshVertex(AcGePoint3d(0, 0, 0)));
    mesh->appendVertex(new AcDbPolyFaceMeshVertex(AcGePoint3d(1, 0, 0)));
    mesh->appendVertex(new AcDbPolyFaceMeshVertex(AcGePoint3d(1, 1, 0)));
    // Vertex numbers in a face record count from 1. A minus sign hides the edge that starts at
    // that corner, and 0 means there is no fourth corner. So -3 hides the edge from vertex 3 back
    // to vertex 1, the diagonal.
    mesh->appendFaceRecord(new AcDbFaceRecord(1, 2, -3, 0));
    // A vertex appended after a face still comes before the faces.
    mesh->appendVertex(new AcDbPolyFaceMeshVertex(AcGePoint3d(0, 1, 0)));
    // Vertex 4 is the one appended after the first face; its number counts vertices only, not the
    // face record in between.
    mesh->appendFaceRecord(new AcDbFaceRecord(1, 3, 4, 0));
    return mesh;
}

// Reads the same mesh twice, before and after it enters the drawing, and expects the same order
// and counts. Four vertices and two faces are appended in mixed order, so a plain list in order of
// appending would fail.
TEST_F(EntityComplex, PolyfaceMeshListsVerticesThenFaceRecords) {
    const std::vector<std::wstring> expected = {L"AcDbPolyFaceMeshVertex", L"AcDbPolyFaceMeshVertex",
                                                L"AcDbPolyFaceMeshVertex", L"AcDbPolyFaceMeshVertex",
                                                L"AcDbFaceRecord", L"AcDbFaceRecord"};
    AcDbPolyFaceMesh* mesh = twoTriangles();
    EXPECT_EQ(partClasses(mesh->vertexIterator()), expected) << "before the drawing";
    EXPECT_EQ(mesh->numVertices(), 4);
    EXPECT_EQ(mesh->numFaces(), 2);
    const AcDbObjectId id = append(mesh);
    AcDbPolyFaceMesh* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(partClasses(open->vertexIterator()), expected) << "in the drawing";
    EXPECT_EQ(open->numVertices(), 4);
    EXPECT_EQ(open->numFaces(), 2);

    // The mesh explodes into faces with the record's edges.
    AcDbVoidPtrArray faces;
    // Explode makes new faces that are not in the drawing. They belong to the test, so the
    // unique_ptrs below take them over, and the mesh itself can be closed at once.
    ASSERT_EQ(open->explode(faces), Acad::eOk);
    open->close();
    ASSERT_EQ(faces.length(), 2);
    std::unique_ptr<AcDbFace> first(static_cast<AcDbFace*>(faces[0]));
    std::unique_ptr<AcDbFace> second(static_cast<AcDbFace*>(faces[1]));
    // Starts as true so that the check for a hidden edge cannot pass just because the call left
    // the variable untouched.
    Adesk::Boolean visible = Adesk::kTrue;
    // Corners of a face count from 0, so index 2 is the third corner, the one written as -3 in the
    // record.
    first->isEdgeVisibleAt(2, visible);
    EXPECT_FALSE(visible);
    AcGePoint3d c3;
    first->getVertexAt(3, c3);
    EXPECT_TRUE(c3.isEqualTo(AcGePoint3d(1, 1, 0))) << "a triangle repeats its last corner";
    // The second record is 1, 3, 4, so its corner 2 is vertex 4 at (0, 1, 0).
    second->getVertexAt(2, c3);
    EXPECT_TRUE(c3.isEqualTo(AcGePoint3d(0, 1, 0)));
}

// The sign and the number of a corner are read through separate calls: -2 gives the number 2 and a
// hidden edge. The second half changes one without disturbing the other.
TEST_F(EntityComplex, FaceRecordNumbersAndEdgeVisibility) {
    AcDbFaceRecord face(1, -2, 3, 0);
    struct Case {
        Adesk::UInt16 corner;
        Adesk::Int16 number;
        bool visible;
    };
    // The last row is the unused fourth corner: its number is 0 and its edge counts as visible, as
    // zero carries no sign.
    for (const Case& c : {Case{0, 1, true}, Case{1, 2, false}, Case{2, 3, true}, Case{3, 0, true}}) {
        Adesk::Int16 number = -1;
        Adesk::Boolean visible = Adesk::kFalse;
        ASSERT_EQ(face.getVertexAt(c.corner, number), Acad::eOk);
        ASSERT_EQ(face.isEdgeVisibleAt(c.corner, visible), Acad::eOk);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(visible, c.visible);
    }
    // Both flags are turned round from their start: corner 1 was hidden and corner 0 visible. The
    // new number 7 is set after the edge was hidden, so losing the sign would show up below.
    ASSERT_EQ(face.makeEdgeVisibleAt(1), Acad::eOk);
    ASSERT_EQ(face.makeEdgeInvisibleAt(0), Acad::eOk);
    ASSERT_EQ(face.setVertexAt(0, 7), Acad::eOk);
    Adesk::Int16 number = 0;
    Adesk::Boolean visible = Adesk::kTrue;
    face.getVertexAt(0, number);
    face.isEdgeVisibleAt(0, visible);
    EXPECT_EQ(number, 7);
    EXPECT_FALSE(visible) << "a new number keeps the edge's visibility";
    face.isEdgeVisibleAt(1, visible);
    EXPECT_TRUE(visible);
    // A record has corners 0 to 3, so 4 is the first index refused.
    EXPECT_EQ(face.getVertexAt(4, number), Acad::eInvalidIndex);
}

// Follows one polyline through appending, a later vertex, colour changes, erasing and unerasing.
// The part ids fetched near the start are used throughout, since they stay valid while the objects
// are closed or erased.
TEST_F(EntityComplex, PolylineVerticesEnterTheDrawingWithTheirPolyline) {
    AcGePoint3dArray pts;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 3, 0)}) pts.append(p);
    auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 2.0, Adesk::kTrue);
    // Set before the polyline enters the drawing, so the vertices can show this colour only if it
    // is passed on to them.
    pl->setColorIndex(5);
    const AcDbObjectId id = append(pl);

    AcDb2dPolyline* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    AcDbObjectIdArray parts;
    AcDbObjectId seqend;
    // The SEQEND comes back in its own argument and is not counted among the parts, hence three
    // parts for three points.
    ASSERT_EQ(acdbGetComplexEntityParts(open, parts, seqend), Acad::eOk);
    ASSERT_EQ(parts.length(), 3);
    EXPECT_FALSE(seqend.isNull());
    for (AcDbObjectId part : parts) {
        AcDb2dVertex* v = nullptr;
        ASSERT_EQ(acdbOpenObject(v, part, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(v->ownerId(), id);
        EXPECT_EQ(v->colorIndex(), 5) << "vertices take the polyline's properties";
        EXPECT_EQ(v->position().z, 2.0) << "and its elevation";
        v->close();
    }
    // A vertex appended now goes straight into the drawing.
    AcDbObjectId added;
    auto* vertex = new AcDb2dVertex(AcGePoint3d(0, 3, 0));
    // The polyline has to be open for write here. The new vertex gets an id at once and stays
    // open, so the test must close it itself.
    ASSERT_EQ(open->appendVertex(added, vertex), Acad::eOk);
    ASSERT_FALSE(added.isNull());
    EXPECT_TRUE(vertex->isWriteEnabled()) << "open for the caller";
    EXPECT_EQ(vertex->ownerId(), id);
    vertex->close();

    // Colour with and without the parts.
    ASSERT_EQ(open->setColorIndex(1, Adesk::kTrue), Acad::eOk);
    ASSERT_EQ(open->setColorIndex(2, Adesk::kFalse), Acad::eOk);
    open->close();
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(acdbOpenObject(v, parts[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(v->colorIndex(), 1);
    v->close();

    // Erasing takes the vertices and the SEQEND along; unerasing brings them back.
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(open->erase(), Acad::eOk);
    open->close();
    EXPECT_TRUE(parts[1].isErased());
    EXPECT_TRUE(seqend.isErased());
    // The last argument allows an erased object to be opened; without it the open would be refused
    // and nothing could be unerased.
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite, true), Acad::eOk);
    ASSERT_EQ(open->erase(Adesk::kFalse), Acad::eOk);
    open->close();
    EXPECT_FALSE(parts[1].isErased());
    EXPECT_FALSE(seqend.isErased());
}

// With transfer, the new polyline takes over the id and the old object drops out of the drawing.
// The source must be in the drawing and open for write. The status eObjectToBeDeleted is the
// successful outcome here, not an error.
TEST_F(EntityComplex, ConvertToHandsTheIdOverWithStatus36) {
    auto* lw = new AcDbPolyline;
    // A bulge of 1 is a half circle. Over the chord from (0, 0) to (2, 0) the radius is 1, and the
    // closing segment is that chord, so the area is pi / 2.
    lw->addVertexAt(0, AcGePoint2d(0, 0), 1.0);
    lw->addVertexAt(1, AcGePoint2d(2, 0));
    lw->setClosed(Adesk::kTrue);
    lw->setElevation(3.0);
    lw->setLayer(L"0");
    const AcDbObjectId id = append(lw);

    AcDbPolyline* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    AcDb2dPolyline* made = new AcDb2dPolyline;
    ASSERT_EQ(open->convertTo(made, Adesk::kTrue), Acad::eObjectToBeDeleted);
    EXPECT_EQ(made->objectId(), id) << "the new polyline has the old one's id";
    EXPECT_TRUE(open->objectId().isNull());
    // Without an id the old object can no longer be closed into the drawing, so it is deleted
    // instead.
    delete open;   // the caller's now
    // The new polyline comes back open. It has to be closed before it can be opened again through
    // the id, and before its vertices are looked up.
    made->close();

    AcDb2dPolyline* pl = nullptr;
    ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForRead), Acad::eOk);
    double area = 0.0;
    pl->getArea(area);
    EXPECT_NEAR(area, kPi / 2, 1e-12);
    EXPECT_EQ(pl->elevation(), 3.0);
    AcDbObjectIdArray parts;
    AcDbObjectId seqend;
    acdbGetComplexEntityParts(pl, parts, seqend);
    EXPECT_EQ(parts.length(), 2) << "its vertices are in the drawing once it was closed";
    pl->close();

    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    // The id still stands at the end of model space's list, so the exchange did not take it out of
    // the block.
    EXPECT_EQ(ms->entityIds().back(), id);
    ms->close();
}

// The source lives on the stack and has no id. Without transfer it can still be converted, and the
// call allocates the result, which the test then owns.
TEST_F(EntityComplex, ConvertToWithoutTransferGivesANewPolyline) {
    AcDbPolyline lw;
    lw.addVertexAt(0, AcGePoint2d(0, 0), 0.0, 0.5, 0.5);
    lw.addVertexAt(1, AcGePoint2d(1, 0));
    AcDb2dPolyline* made = nullptr;
    ASSERT_EQ(lw.convertTo(made, Adesk::kFalse), Acad::eOk);
    std::unique_ptr<AcDb2dPolyline> owned(made);
    AcDbObjectIterator* it = made->vertexIterator();
    int n = 0;
    for (; !it->done(); it->step()) ++n;
    delete it;
    EXPECT_EQ(n, 2);
    // Transfer needs a source that is in the drawing and open for write. This one is neither, so
    // there is no id to pass on.
    EXPECT_EQ(lw.convertTo(made, Adesk::kTrue), Acad::eNotOpenForWrite) << "nothing to hand over";
}

// Converts the same 2D polyline twice, first into a plain copy and then with transfer. The copy
// must come first, because the transfer ends the old polyline.
TEST_F(EntityComplex, ConvertFromReadsTheOldPolylineAndCanTakeItsPlace) {
    AcGePoint3dArray pts;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0), AcGePoint3d(3, 2, 0)}) pts.append(p);
    const AcDbObjectId id = append(new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0.0, Adesk::kTrue));

    AcDbEntity* src = nullptr;
    // Opened for write because the transfer further down replaces the object; the copy alone does
    // not change it.
    ASSERT_EQ(acdbOpenAcDbEntity(src, id, AcDb::kForWrite), Acad::eOk);
    AcDbPolyline copy;
    ASSERT_EQ(copy.convertFrom(src, Adesk::kFalse), Acad::eOk);
    double area = 0;
    copy.getArea(area);
    // A right triangle with legs 3 and 2 has the area 3.
    EXPECT_NEAR(area, 3.0, 1e-12);
    EXPECT_EQ(src->objectId(), id) << "without transfer the 2D polyline stays";

    AcDbObjectIdArray parts;
    AcDbObjectId seqend;
    // The part ids are taken before the transfer. Afterwards src points to the new polyline, and
    // the old vertices could no longer be found through it.
    acdbGetComplexEntityParts(src, parts, seqend);
    auto* lw = new AcDbPolyline;
    ASSERT_EQ(lw->convertFrom(src, Adesk::kTrue), Acad::eOk);
    EXPECT_EQ(src, lw) << "the pointer now names the new polyline";
    EXPECT_EQ(lw->objectId(), id);
    // The new polyline is open for write after the transfer, so it can be changed further before
    // it is closed.
    lw->setClosed(Adesk::kTrue);
    lw->close();
    EXPECT_TRUE(parts[0].isErased()) << "the old vertices left with their polyline";
    AcDbPolyline* reopened = nullptr;
    ASSERT_EQ(acdbOpenObject(reopened, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(reopened->numVerts(), 3u);
    reopened->close();
}

// Explodes one reference twice, first with a uniform scale and then with an uneven one. Points of
// the block are scaled, then turned, then moved to the insertion point.
TEST_F(EntityComplex, BlockReferenceExplodesIntoTheBlocksEntities) {
    const AcDbObjectId block =
        addBlock(L"B", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)),
                        new AcDbAttributeDefinition(AcGePoint3d(0, 1, 0), L"?", L"TAG", L"Tag?"),
                        new AcDbCircle(AcGePoint3d(2, 0, 0), AcGeVector3d::kZAxis, 0.5)});
    auto* ref = new AcDbBlockReference(AcGePoint3d(10, 0, 0), block);
    ref->setRotation(kPi / 2);
    ref->setScaleFactors(AcGeScale3d(2, 2, 2));
    // Attached before the reference is in the drawing; it enters together with it, which is why it
    // can be opened by id below.
    ref->appendAttribute(new AcDbAttribute(AcGePoint3d(10, 2, 0), L"value", L"TAG"));
    const AcDbObjectId refId = append(ref);

    AcDbBlockReference* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, refId, AcDb::kForRead), Acad::eOk);
    AcDbVoidPtrArray parts;
    ASSERT_EQ(open->explode(parts), Acad::eOk);
    ASSERT_EQ(parts.length(), 3) << "line, attribute definition, circle; not the attribute";
    // The array holds untyped pointers in block order. The cast returns null for another class, so
    // line and circle are checked before they are used.
    std::unique_ptr<AcDbLine> line(AcDbLine::cast(static_cast<AcDbEntity*>(parts[0])));
    std::unique_ptr<AcDbEntity> attdef(static_cast<AcDbEntity*>(parts[1]));
    std::unique_ptr<AcDbCircle> circle(AcDbCircle::cast(static_cast<AcDbEntity*>(parts[2])));
    ASSERT_TRUE(line && circle);
    EXPECT_TRUE(AcDbAttributeDefinition::cast(attdef.get()) != nullptr);
    // The end (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved to (10, 2). The
    // circle's centre goes the same way from (2, 0) to (10, 4).
    EXPECT_TRUE(line->endPoint().isEqualTo(AcGePoint3d(10, 2, 0), AcGeTol()));
    EXPECT_TRUE(circle->center().isEqualTo(AcGePoint3d(10, 4, 0), AcGeTol()));
    EXPECT_NEAR(circle->radius(), 1.0, 1e-12);

    // The attributes of the reference, in order.
    AcDbObjectIterator* it = open->attributeIterator();
    ASSERT_FALSE(it->done());
    AcDbAttribute* attr = nullptr;
    ASSERT_EQ(acdbOpenObject(attr, it->objectId(), AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(attr->textStringConst(), L"value");
    attr->close();
    delete it;
    open->close();

    // Under a non-uniform scale the circle becomes an ellipse.
    ASSERT_EQ(acdbOpenObject(open, refId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(open->setScaleFactors(AcGeScale3d(1, 3, 1)), Acad::eOk);
    AcDbVoidPtrArray stretched;
    ASSERT_EQ(open->explode(stretched), Acad::eOk);
    open->close();
    ASSERT_EQ(stretched.length(), 3);
    // Only the third piece is examined; the other two are freed by hand because nothing else owns
    // them.
    std::unique_ptr<AcDbEntity> e(static_cast<AcDbEntity*>(stretched[2]));
    delete static_cast<AcDbEntity*>(stretched[0]);
    delete static_cast<AcDbEntity*>(stretched[1]);
    AcDbEllipse* ellipse = AcDbEllipse::cast(e.get());
    ASSERT_NE(ellipse, nullptr);
    double area = 0;
    ellipse->getArea(area);
    // The radius 0.5 becomes the half axes 0.5 and 1.5, which gives pi * 0.75. The rotation still
    // set on the reference does not affect the area.
    EXPECT_NEAR(area, kPi * 0.25 * 3, 1e-9);
}

// Checks that the block knows its references, from insertion to erasing, and that a transformation
// is folded into position, rotation and scale.
TEST_F(EntityComplex, BlockReferenceTransformAndRegistration) {
    const AcDbObjectId block = addBlock(L"B", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
    auto* ref = new AcDbBlockReference(AcGePoint3d(5, 5, 0), block);
    ref->setScaleFactors(AcGeScale3d(2, 1, 1));
    ref->appendAttribute(new AcDbAttribute(AcGePoint3d(5, 5, 0), L"x", L"T"));
    const AcDbObjectId refId = append(ref);

    AcDbBlockTableRecord* btr = nullptr;
    ASSERT_EQ(acdbOpenObject(btr, block, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray refs;
    btr->getBlockReferenceIds(refs);
    btr->close();
    ASSERT_EQ(refs.length(), 1);
    EXPECT_EQ(refs[0], refId);

    AcDbBlockReference* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, refId, AcDb::kForWrite), Acad::eOk);
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
    ASSERT_EQ(open->transformBy(turn), Acad::eOk);
    // A quarter turn about the origin takes (5, 5) to (-5, 5), so the insertion point moves as
    // well as the angle.
    EXPECT_TRUE(open->position().isEqualTo(AcGePoint3d(-5, 5, 0), AcGeTol()));
    EXPECT_NEAR(open->rotation(), kPi / 2, 1e-12);
    EXPECT_NEAR(open->scaleFactors().sx, 2.0, 1e-12);
    // Read from right to left: the block is scaled, moved to (5, 5) and then turned. Another order
    // would put the insertion point elsewhere or swap the stretched axis.
    EXPECT_TRUE(open->blockTransform().isEqualTo(turn * AcGeMatrix3d::translation(AcGeVector3d(5, 5, 0)) *
                                                 AcGeMatrix3d::scaling(AcGeScale3d(2, 1, 1))));
    AcDbObjectIterator* it = open->attributeIterator();
    AcDbAttribute* attr = nullptr;
    ASSERT_EQ(acdbOpenObject(attr, it->objectId(), AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(attr->position().isEqualTo(AcGePoint3d(-5, 5, 0), AcGeTol())) << "attributes follow";
    attr->close();
    delete it;
    // A matrix that shears the block is refused and changes nothing.
    AcGeMatrix3d shear;
    // A new matrix is the identity, so this entry adds half of y to x. The axes are then no longer
    // perpendicular, which position, rotation and three scale factors cannot express.
    shear(0, 1) = 0.5;
    EXPECT_EQ(open->transformBy(shear), Acad::eCannotScaleNonUniformly);
    EXPECT_NEAR(open->rotation(), kPi / 2, 1e-12);
    ASSERT_EQ(open->setColorIndex(3, Adesk::kTrue), Acad::eOk);
    ASSERT_EQ(open->erase(), Acad::eOk);
    open->close();

    ASSERT_EQ(acdbOpenObject(btr, block, AcDb::kForRead), Acad::eOk);
    // Emptied first so that the count below can come only from the second query.
    refs.removeAll();
    btr->getBlockReferenceIds(refs);
    btr->close();
    EXPECT_EQ(refs.length(), 0) << "an erased reference is no longer listed";
}

}  // namespace
