// Drawings with the standard entities: blocks with attributes, nested block references,
// polylines with bulges (lightweight and old-style with VERTEX and SEQEND), texts, paper space.
// They survive save -> open -> save with the same text and with their parts in place.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttribute.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbDxfFile.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "dbmain.h"
#include "dxf_support.h"

namespace {

using dxftest::appendTo;
using dxftest::narrow;
using dxftest::open;
using dxftest::save;
using dxftest::settled;

// Builds a drawing in memory or takes DXF text written by hand, passes it through open and save,
// and checks that entities come back with their parts. buildDrawing() returns a database with the
// ids the tests need; after the trip through text, same() finds the matching object in the new
// database by its handle, and liveEntities() counts what a block holds. Two tests start from
// hand-written files instead, one with layer and colour ahead of the subclass marker and one in
// the R12 layout.
AcDbObjectId addBlock(AcDbDatabase& db, const wchar_t* name, const AcGePoint3d& origin) {
    AcDbBlockTable* table = nullptr;
    // EXPECT instead of ASSERT, since ASSERT returns from the function and so works only in one
    // that returns void.
    EXPECT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* btr = new AcDbBlockTableRecord;
    btr->setName(name);
    btr->setOrigin(origin);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, btr), Acad::eOk);
    // add() has given the record to the database, so it is closed, not deleted, and callers go on
    // with its id.
    btr->close();
    table->close();
    return id;
}

// The ids belong to db and mean nothing once it is gone. Returning a Drawing moves the pointer,
// not the database, so the ids stay valid.
struct Drawing {
    std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>(true, true);
    AcDbObjectId door, window, reference, lwpolyline, polyline, text;
};

// Counts checked later depend on this content: the door block holds a line, an arc and an
// attribute definition, the window block one reference, model space five entities and paper space
// one circle.
Drawing buildDrawing() {
    Drawing d;
    AcDbDatabase& db = *d.db;
    d.door = addBlock(db, L"DOOR", AcGePoint3d(1, 1, 0));
    appendTo(d.door, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.9, 0, 0)));
    appendTo(d.door, new AcDbArc(AcGePoint3d(0, 0, 0), 0.9, 0.0, M_PI / 2));
    appendTo(d.door, new AcDbAttributeDefinition(AcGePoint3d(0.2, 0.2, 0), L"D?", L"NUMBER",
                                                 L"Door number"));
    // A block with a reference to another block.
    d.window = addBlock(db, L"WINDOW", AcGePoint3d(0, 0, 0));
    appendTo(d.window, new AcDbBlockReference(AcGePoint3d(5, 0, 0), d.door));

    auto* ref = new AcDbBlockReference(AcGePoint3d(10, 5, 0), d.door);
    ref->setRotation(0.5);
    ref->setScaleFactors(AcGeScale3d(2, 2, 1));
    d.reference = appendTo(db.modelSpaceId(), ref);
    // The reference is already in the database when it gets its attribute. The attribute belongs
    // to the reference, not to model space, so it does not add to the entity count there.
    AcDbBlockReference* open = nullptr;
    EXPECT_EQ(acdbOpenObject(open, d.reference, AcDb::kForWrite), Acad::eOk);
    auto* attr = new AcDbAttribute(AcGePoint3d(10.4, 5.4, 0), L"D1", L"NUMBER");
    EXPECT_EQ(open->appendAttribute(attr), Acad::eOk);
    attr->close();
    open->close();
    appendTo(db.modelSpaceId(), new AcDbBlockReference(AcGePoint3d(0, 20, 0), d.window));

    auto* lw = new AcDbPolyline;
    // A bulge is the tangent of a quarter of the arc's angle: 0 is straight, 1 a half circle, 0.5
    // about 106 degrees, and a minus sign turns the arc clockwise. The bulge at a vertex shapes
    // the segment that starts there.
    lw->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
    lw->addVertexAt(1, AcGePoint2d(10, 0), 0.0);
    lw->addVertexAt(2, AcGePoint2d(10, 10), -1.0);
    lw->addVertexAt(3, AcGePoint2d(0, 10), 0.0);
    lw->setClosed(true);
    lw->setElevation(2.5);
    d.lwpolyline = appendTo(db.modelSpaceId(), lw);

    // Bulges pair with the points by index. This kind of polyline keeps each vertex as an object
    // of its own, which is why the file needs VERTEX and SEQEND for it.
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(4, 0, 0));
    points.append(AcGePoint3d(4, 3, 0));
    AcGeDoubleArray bulges;
    bulges.append(0.0);
    bulges.append(1.0);
    bulges.append(-0.25);
    d.polyline = appendTo(db.modelSpaceId(),
                          new AcDb2dPolyline(AcDb::k2dSimplePoly, points, 1.0, Adesk::kTrue, 0.0, 0.0, &bulges));

    // The dash and the umlaut lie outside ASCII, so this text also checks the character encoding
    // in both directions.
    d.text = appendTo(db.modelSpaceId(), new AcDbText(AcGePoint3d(1, 2, 0), L"Raum 1.01 – Büro", AcDbObjectId(), 0.25, 0.1));
    appendTo(db.paperSpaceId(), new AcDbCircle(AcGePoint3d(100, 100, 0), AcGeVector3d::kZAxis, 50));
    return d;
}

// Erased entities are skipped. The -1 for a block that cannot be opened matches no expected count,
// so the failure shows up in the comparison.
int liveEntities(AcDbObjectId blockId) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return -1;
    int n = 0;
    for (AcDbObjectId id : block->entityIds())
        if (!id.isErased()) ++n;
    block->close();
    return n;
}

// Object ids are good only within one database, while handles are saved with the file. With false
// no id is made for an unknown handle, so an object lost on the way fails here.
AcDbObjectId same(AcDbDatabase& db, AcDbObjectId original) {
    AcDbObjectId id;
    EXPECT_EQ(db.getAcDbObjectId(id, false, original.handle()), Acad::eOk);
    return id;
}

TEST(DxfEntities, SaveOpenSaveGivesTheSameText) {
    Drawing d = buildDrawing();
    const std::string first = settled(save(*d.db));
    auto again = open(first);
    // With == inside EXPECT_TRUE a failure does not print both whole files.
    EXPECT_TRUE(save(*again) == first);
}

TEST(DxfEntities, PartsBlocksAndBulgesComeBack) {
    Drawing d = buildDrawing();
    auto db = open(save(*d.db));
    EXPECT_EQ(liveEntities(db->modelSpaceId()), 5);
    EXPECT_EQ(liveEntities(db->paperSpaceId()), 1);
    EXPECT_EQ(liveEntities(same(*db, d.door)), 3);
    EXPECT_EQ(liveEntities(same(*db, d.window)), 1);

    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, same(*db, d.reference), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(ref->blockTableRecord(), same(*db, d.door));
    EXPECT_DOUBLE_EQ(ref->rotation(), 0.5);
    // Attributes are separate objects, opened one by one through the iterator; exactly one must
    // come back, owned by the new reference.
    std::vector<std::wstring> values;
    AcDbObjectIterator* it = ref->attributeIterator();
    for (; !it->done(); it->step()) {
        AcDbAttribute* attr = nullptr;
        ASSERT_EQ(acdbOpenObject(attr, it->objectId(), AcDb::kForRead), Acad::eOk);
        values.push_back(attr->textStringConst());
        EXPECT_EQ(attr->ownerId(), ref->objectId());
        attr->close();
    }
    delete it;
    ref->close();
    EXPECT_EQ(values, std::vector<std::wstring>{L"D1"});

    AcDbPolyline* lw = nullptr;
    ASSERT_EQ(acdbOpenObject(lw, same(*db, d.lwpolyline), AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(lw->numVerts(), 4u);
    double bulge = 0.0;
    // Vertex 2 was given -1.0, so the sign has to survive as well. This value and the elevation
    // 2.5 are exact in binary and need no tolerance.
    lw->getBulgeAt(2, bulge);
    EXPECT_EQ(bulge, -1.0);
    EXPECT_TRUE(lw->isClosed());
    EXPECT_EQ(lw->elevation(), 2.5);
    lw->close();

    AcDb2dPolyline* pl = nullptr;
    ASSERT_EQ(acdbOpenObject(pl, same(*db, d.polyline), AcDb::kForRead), Acad::eOk);
    // Collects the bulges in iterator order, so the comparison also checks the number and order of
    // the vertices.
    std::vector<double> read;
    AcDbObjectIterator* vi = pl->vertexIterator();
    for (; !vi->done(); vi->step()) {
        AcDb2dVertex* v = nullptr;
        ASSERT_EQ(acdbOpenObject(v, vi->objectId(), AcDb::kForRead), Acad::eOk);
        read.push_back(v->bulge());
        v->close();
    }
    delete vi;
    EXPECT_TRUE(pl->isClosed());
    pl->close();
    EXPECT_EQ(read, (std::vector<double>{0.0, 1.0, -0.25}));

    AcDbText* text = nullptr;
    ASSERT_EQ(acdbOpenObject(text, same(*db, d.text), AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(text->textStringConst(), L"Raum 1.01 – Büro");
    text->close();
}

// Layer, colour and line type written before the entity's marker, as some programs write them,
// are the entity's all the same.
TEST(DxfEntities, CommonGroupsBeforeTheEntityMarkerAreKept) {
    std::string file;
    for (const char* line : {
             "0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC",
             "0", "SECTION", "2", "ENTITIES",
             "0", "LINE", "5", "A0", "8", "WALLS", "62", "3", "100", "AcDbEntity", "100", "AcDbLine",
             "10", "0.0", "20", "0.0", "30", "0.0", "11", "1.0", "21", "1.0", "31", "0.0",
             "0", "LINE", "5", "A1", "100", "AcDbEntity", "8", "DOORS", "100", "AcDbLine",
             "10", "0.0", "20", "0.0", "30", "0.0", "11", "2.0", "21", "2.0", "31", "0.0",
             "0", "ENDSEC", "0", "EOF"})
        file += std::string(line) + "\n";
    auto db = open(file);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> ids = ms->entityIds();
    ms->close();
    ASSERT_EQ(ids.size(), 2u);
    // The first line has groups 8 and 62 before the AcDbEntity marker. The second has its layer
    // after the marker and no group 62, so its colour is 256, which means ByLayer.
    const struct {
        const wchar_t* layer;
        int colour;
    } want[] = {{L"WALLS", 3}, {L"DOORS", 256}};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        AcDbLine* line = nullptr;
        ASSERT_EQ(acdbOpenObject(line, ids[i], AcDb::kForRead), Acad::eOk);
        ACHAR* layer = line->layer();
        EXPECT_STREQ(layer, want[i].layer);
        free(layer);
        EXPECT_EQ(line->colorIndex(), want[i].colour);
        // The end points were written with x 1.0 and 2.0, so i + 1 also shows that the entities
        // keep the order of the file.
        EXPECT_DOUBLE_EQ(line->endPoint().x, double(i + 1)) << "the line's own groups are read as before";
        line->close();
    }
}

// An R12 file: no handles, no subclass markers, a polyline with vertices and an insert with an
// attribute, each ended by SEQEND.
TEST(DxfEntities, OldFileWithPartsOpens) {
    std::string file;
    for (const char* line : {
             "0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "ENDSEC",
             "0", "SECTION", "2", "BLOCKS",
             "0", "BLOCK", "8", "0", "2", "TAG", "70", "2", "10", "0.0", "20", "0.0", "30", "0.0",
             "0", "ATTDEF", "8", "0", "10", "0.0", "20", "0.0", "30", "0.0", "40", "1.0", "1", "",
             "3", "Value?", "2", "V", "70", "0",
             "0", "ENDBLK", "8", "0", "0", "ENDSEC",
             "0", "SECTION", "2", "ENTITIES",
             "0", "POLYLINE", "8", "P", "66", "1", "10", "0.0", "20", "0.0", "30", "0.0", "70", "1",
             "0", "VERTEX", "8", "P", "10", "0.0", "20", "0.0", "30", "0.0", "42", "1.0",
             "0", "VERTEX", "8", "P", "10", "2.0", "20", "0.0", "30", "0.0",
             "0", "VERTEX", "8", "P", "10", "2.0", "20", "2.0", "30", "0.0",
             "0", "SEQEND", "8", "P",
             "0", "INSERT", "8", "0", "66", "1", "2", "TAG", "10", "5.0", "20", "5.0", "30", "0.0",
             "0", "ATTRIB", "8", "0", "10", "5.0", "20", "5.0", "30", "0.0", "40", "1.0", "1", "42",
             "2", "V", "70", "0",
             "0", "SEQEND", "8", "0",
             "0", "LINE", "8", "L", "10", "0.0", "20", "0.0", "11", "1.0", "21", "1.0",
             "0", "ENDSEC", "0", "EOF"})
        file += std::string(line) + "\n";
    auto db = open(file);
    // Polyline, insert and line make 3: the vertices, the attribute and the SEQEND records are
    // parts of their owners and do not count.
    EXPECT_EQ(liveEntities(db->modelSpaceId()), 3);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> ids = ms->entityIds();
    ms->close();
    ASSERT_EQ(ids.size(), 3u);
    AcDb2dPolyline* pl = nullptr;
    ASSERT_EQ(acdbOpenObject(pl, ids[0], AcDb::kForRead), Acad::eOk);
    int vertices = 0;
    AcDbObjectIterator* vi = pl->vertexIterator();
    for (; !vi->done(); vi->step()) ++vertices;
    delete vi;
    EXPECT_TRUE(pl->isClosed());
    ACHAR* layer = pl->layer();
    EXPECT_STREQ(layer, L"P");
    free(layer);
    pl->close();
    EXPECT_EQ(vertices, 3);
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, ids[1], AcDb::kForRead), Acad::eOk);
    AcDbObjectIterator* ai = ref->attributeIterator();
    ASSERT_FALSE(ai->done());
    AcDbAttribute* attr = nullptr;
    ASSERT_EQ(acdbOpenObject(attr, ai->objectId(), AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(attr->textStringConst(), L"42");
    attr->close();
    delete ai;
    ref->close();
    // The R12 file has no handles, so the first save is the base of the comparison, not the file
    // itself. The database from open() lives until the end of the full expression, long enough for
    // save() to use it.
    const std::string text = save(*db);
    EXPECT_TRUE(save(*open(text)) == text);
}

}  // namespace
