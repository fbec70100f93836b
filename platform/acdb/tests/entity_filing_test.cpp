// Filing of every entity class: the binary filer (out, in, out gives the same bytes; a damaged
// stream leaves the object as it was), DXF items (out, in, out gives the same items), the
// host's group order, and groups as other programs write them (no subclass markers, any order,
// unknown groups, missing optional groups).
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dbents.h"
#include "fixtures.h"

namespace {

// Files sample entities out, reads the result into a new object of the same class, files that out
// again and compares the two outputs. The samples come from one table of makers, and the fixture
// supplies the database and the block that the block reference needs. Further tests break the
// binary stream on purpose, compare group codes with fixed lists, and feed hand-written items to
// dxfIn to check the values that arrive. The last test covers the lookup from record name and
// flags to class, which decides what object a record is read into.
constexpr double kPi = std::numbers::pi;

using Maker = std::function<AcDbEntity*()>;

// A named way to make one entity. Each call of make gives a new object that belongs to the caller,
// so a test may wrap it in a unique_ptr or hand it to the database.
struct Sample {
    const char* desc;
    Maker make;
};

// The values are mostly set away from their defaults, because a field left at its default would
// come back right even if it were never read. The block id is captured by value, so the makers
// stay usable after this function returns. A sample added here is picked up by the binary,
// damaged-stream and DXF round trips alike.
std::vector<Sample> samples(AcDbObjectId block) {
    return {
        {"line", [] { return new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)); }},
        {"arc with a tilted normal", [] { return new AcDbArc(AcGePoint3d(1, 1, 1), AcGeVector3d(1, 2, 3), 2.5, 0.1, 2.2); }},
        {"circle", [] {
             auto* c = new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 3.0);
             c->setThickness(0.5);
             return c;
         }},
        {"ellipse", [] {
             return new AcDbEllipse(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(0, 2, 0), 0.25, 1.0, 4.0);
         }},
        {"point", [] { return new AcDbPoint(AcGePoint3d(7, 8, 9)); }},
        {"rotated dimension", [] {
             return new AcDbRotatedDimension(0.5, AcGePoint3d(1, 2, 0), AcGePoint3d(6, 3, 0), AcGePoint3d(2, 7, 0), L"<>");
         }},
        {"lightweight polyline", [] {
             auto* pl = new AcDbPolyline;
             // The three vertices differ in bulge and widths, so values filed against the wrong
             // vertex change the output.
             pl->addVertexAt(0, AcGePoint2d(0, 0), 0.5, 0.1, 0.2);
             pl->addVertexAt(1, AcGePoint2d(3, 1));
             pl->addVertexAt(2, AcGePoint2d(2, 4), -0.3);
             pl->setClosed(Adesk::kTrue);
             pl->setElevation(1.25);
             // Already of unit length, since 0.36 + 0.64 = 1, and tilted so that the normal is not
             // the default z axis.
             pl->setNormal(AcGeVector3d(0, 0.6, 0.8));
             return pl;
         }},
        {"2D polyline", [] {
             AcGePoint3dArray pts;
             pts.append(AcGePoint3d(0, 0, 0));
             pts.append(AcGePoint3d(1, 0, 0));
             pts.append(AcGePoint3d(1, 1, 0));
             AcGeDoubleArray bulges;
             // One bulge for each of the three points, in the same order; only the middle segment
             // is curved.
             for (double b : {0.0, 0.3, 0.0}) bulges.append(b);
             return new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0.5, Adesk::kTrue, 0.1, 0.2, &bulges);
         }},
        {"3D polyline", [] {
             AcGePoint3dArray pts;
             pts.append(AcGePoint3d(0, 0, 0));
             pts.append(AcGePoint3d(1, 2, 3));
             return new AcDb3dPolyline(AcDb::k3dSimplePoly, pts, Adesk::kTrue);
         }},
        {"polyface mesh", [] {
             auto* mesh = new AcDbPolyFaceMesh;
             for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0)})
                 mesh->appendVertex(new AcDbPolyFaceMeshVertex(p));
             // Face records name vertices by number starting at 1, so the vertices are appended
             // first. The minus sign on 2 hides the edge that starts there, and the final 0 means
             // that there is no fourth corner.
             mesh->appendFaceRecord(new AcDbFaceRecord(1, -2, 3, 0));
             return mesh;
         }},
        {"3D face", [] {
             auto* f = new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 1), AcGePoint3d(0, 1, 1));
             // Hiding one edge gives the face edge flags other than zero to file.
             f->makeEdgeInvisibleAt(2);
             return f;
         }},
        {"solid", [] { return new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0)); }},
        {"text", [] {
             // The umlaut tests a character outside ASCII, and the %%c code has to come through as
             // plain characters, not replaced by a symbol.
             auto* t = new AcDbText(AcGePoint3d(1, 1, 0), L"Büro %%c 12", AcDbObjectId(), 0.35, 0.4);
             t->setHorizontalMode(AcDb::kTextCenter);
             t->setVerticalMode(AcDb::kTextVertMid);
             // Set after the two modes, because a text justified left on the baseline is placed by
             // its position and has no alignment point of its own.
             t->setAlignmentPoint(AcGePoint3d(2, 1, 0));
             t->setOblique(0.2);
             return t;
         }},
        {"attribute definition", [] {
             auto* a = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"?", L"POSNR", L"Number?");
             a->setInvisible(Adesk::kTrue);
             a->setFieldLength(12);
             a->setVerticalMode(AcDb::kTextTop);
             return a;
         }},
        {"attribute", [] {
             auto* a = new AcDbAttribute(AcGePoint3d(0, 0, 0), L"17", L"POSNR");
             a->setVerticalMode(AcDb::kTextBottom);
             return a;
         }},
        {"block reference with an attribute", [block] {
             auto* ref = new AcDbBlockReference(AcGePoint3d(3, 4, 0), block);
             ref->setRotation(0.7);
             ref->setScaleFactors(AcGeScale3d(2, 3, 1));
             // The attribute is handed to the reference, which makes this a complex entity: its
             // parts are records of their own in DXF.
             ref->appendAttribute(new AcDbAttribute(AcGePoint3d(3, 4, 0), L"A", L"TAG"));
             return ref;
         }},
        {"hatch", [] {
             auto* h = new AcDbHatch;
             h->setPattern(AcDbHatch::kPreDefined, L"ANSI31");
             h->setPatternAngle(0.25);
             // The hatch gets two loops, one given as vertices with bulges and one as separate
             // edges, so both forms of boundary are filed.
             AcGePoint2dArray pts;
             AcGeDoubleArray bulges;
             for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 3)}) pts.append(p);
             bulges.setLogicalLength(3);
             bulges[0] = 0.2;
             h->appendLoop(AcDbHatch::kExternal, pts, bulges);
             AcGeVoidPointerArray edges;
             AcGeIntArray types;
             AcGeLineSeg2d line(AcGePoint2d(1, 1), AcGePoint2d(2, 1));
             // The half circle runs from (2, 1) at angle 0 to (1, 1) at angle pi, which closes the
             // loop begun by the line from (1, 1) to (2, 1).
             AcGeCircArc2d arc(AcGePoint2d(1.5, 1), 0.5, 0.0, kPi, AcGeVector2d::kXAxis, true);
             // The array holds untyped pointers, so the entry appended to types at the same
             // position is what tells a line from an arc. The two arrays have to grow together,
             // and the local edges have to live until appendLoop has run.
             edges.append(&line);
             types.append(AcDbHatch::kLine);
             edges.append(&arc);
             types.append(AcDbHatch::kCirArc);
             h->appendLoop(AcDbHatch::kDefault, edges, types);
             h->appendSeedPoint(AcGePoint2d(1, 0.5));
             return h;
         }},
        {"region", [] {
             AcDbVoidPtrArray curves, regions;
             AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0);
             curves.append(&circle);
             // One closed circle gives one region. The circle is a local and stays here, while the
             // new region passes to the caller through the untyped array, hence the cast.
             AcDbRegion::createFromCurves(curves, regions);
             return static_cast<AcDbEntity*>(regions[0]);
         }},
        {"viewport", [] {
             auto* vp = new AcDbViewport;
             vp->setCenterPoint(AcGePoint3d(100, 50, 0));
             vp->setWidth(80);
             vp->setHeight(40);
             vp->setViewHeight(400);
             vp->setTwistAngle(0.1);
             return vp;
         }},
        {"sequence end", [] { return new AcDbSequenceEnd; }},
    };
}

// Gives each test a database holding an empty block named DOOR, whose id is kept in block for the
// samples that insert it.
class EntityFiling : public DbTest {
protected:
    void SetUp() override {
        // The base class goes first, because the lines below already use db.
        DbTest::SetUp();
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* btr = new AcDbBlockTableRecord;
        btr->setName(L"DOOR");
        // On success the table owns the record and block receives its id. The record stays open
        // after add, so it is closed separately, as is the table; left open for write, either
        // would refuse later opens.
        ASSERT_EQ(table->add(block, btr), Acad::eOk);
        btr->close();
        table->close();
    }

    // Makes a default object of the same run-time class through its class descriptor, so the tests
    // need no switch over types. The caller owns the result.
    AcDbEntity* fresh(const AcDbEntity* like) { return AcDbEntity::cast(like->isA()->create()); }

    AcDbObjectId block;
};

// Files only the object's fields and returns the raw bytes. A failed write is reported without
// ending the test, so the caller still gets whatever was written.
std::vector<std::uint8_t> dwgBytes(const AcDbObject* obj, AcDb::FilerType type, AcDbDatabase* db) {
    AcDbDwgMemoryFiler filer(type, db);
    EXPECT_EQ(obj->dwgOutFields(&filer), Acad::eOk);
    return filer.bytes();
}

// Comparing bytes covers the filed fields without a getter for each. The limit is that a field
// which is neither written nor read leaves both outputs equal, so a new field also needs a check
// of its value.
TEST_F(EntityFiling, DwgOutInOutGivesTheSameBytes) {
    for (const Sample& s : samples(block)) {
        SCOPED_TRACE(s.desc);
        std::unique_ptr<AcDbEntity> ent(s.make());
        const std::vector<std::uint8_t> first = dwgBytes(ent.get(), AcDb::kCopyFiler, db.get());
        std::unique_ptr<AcDbEntity> back(fresh(ent.get()));
        ASSERT_NE(back, nullptr);
        // Reading uses its own filer, loaded with the saved bytes; dwgBytes has already destroyed
        // the one that wrote them.
        AcDbDwgMemoryFiler in(AcDb::kCopyFiler, db.get());
        in.setBytes(first);
        ASSERT_EQ(back->dwgInFields(&in), Acad::eOk);
        EXPECT_EQ(dwgBytes(back.get(), AcDb::kCopyFiler, db.get()), first);
    }
}

// Repeats the round trip with the file filer on entities that live in model space. There, the
// parts of a complex entity have object ids, and the copy read back has to name the same ids in
// the same order.
TEST_F(EntityFiling, DwgFilingOfEntitiesInTheDrawingKeepsTheirPartsById) {
    for (const Sample& s : samples(block)) {
        SCOPED_TRACE(s.desc);
        AcDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        // A plain pointer on purpose: once appended, the entity belongs to the database and is
        // closed, not deleted.
        AcDbEntity* ent = s.make();
        AcDbObjectId id;
        ASSERT_EQ(ms->appendAcDbEntity(id, ent), Acad::eOk);
        ent->close();
        // Closed before the next sample comes round, since that opens model space for write again.
        ms->close();
        AcDbEntity* open = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(open, id, AcDb::kForRead), Acad::eOk);
        const std::vector<std::uint8_t> first = dwgBytes(open, AcDb::kFileFiler, db.get());
        // This copy is never appended, so it stays owned by the test although it refers to parts
        // that belong to the database.
        std::unique_ptr<AcDbEntity> back(fresh(open));
        AcDbDwgMemoryFiler in(AcDb::kFileFiler, db.get());
        in.setBytes(first);
        ASSERT_EQ(back->dwgInFields(&in), Acad::eOk);
        EXPECT_EQ(dwgBytes(back.get(), AcDb::kFileFiler, db.get()), first);
        AcDbObjectIdArray parts, theirs;
        AcDbObjectId end, theirEnd;
        // Entities without parts answer with another status and skip this block. For the rest the
        // list of parts and the closing SEQEND are compared separately.
        if (acdbGetComplexEntityParts(open, parts, end) == Acad::eOk) {
            ASSERT_EQ(acdbGetComplexEntityParts(back.get(), theirs, theirEnd), Acad::eOk);
            EXPECT_TRUE(parts == theirs);
            EXPECT_EQ(end, theirEnd);
            EXPECT_FALSE(end.isNull()) << "a complex entity in a drawing has its SEQEND";
        }
        open->close();
    }
}

// Reading has to be all or nothing: a dwgInFields that fails must not leave some fields new and
// others old. Code that assigns members while it reads fails here; reading into locals and
// assigning them after the last status check passes.
TEST_F(EntityFiling, DamagedDwgStreamLeavesTheObjectAsItWas) {
    for (const Sample& s : samples(block)) {
        SCOPED_TRACE(s.desc);
        std::unique_ptr<AcDbEntity> ent(s.make());
        const std::vector<std::uint8_t> bytes = dwgBytes(ent.get(), AcDb::kCopyFiler, db.get());
        AcDbDwgMemoryFiler probe(AcDb::kCopyFiler, db.get());
        // Written once more just to count the items; the status of the same call was checked in
        // dwgBytes above.
        ent->dwgOutFields(&probe);
        const int items = probe.itemCount();
        // A different object of the class, read from a stream that breaks near its end.
        std::unique_ptr<AcDbEntity> target(fresh(ent.get()));
        const std::vector<std::uint8_t> before = dwgBytes(target.get(), AcDb::kCopyFiler, db.get());
        AcDbDwgMemoryFiler in(AcDb::kCopyFiler, db.get());
        in.setBytes(bytes);
        // Breaking at the end rather than at the start is the harder case, because nearly
        // everything has been read by then and could already have been stored.
        in.failAtItem(items - 1);
        EXPECT_NE(target->dwgInFields(&in), Acad::eOk);
        EXPECT_EQ(dwgBytes(target.get(), AcDb::kCopyFiler, db.get()), before);
    }
}

// Takes the record through dxfOut, unlike dwgBytes, which asks for the fields alone. The items
// come back by value and outlive the filer.
AcDbDxfItemList dxfItems(const AcDbObject* obj, AcDbDatabase* db) {
    AcDbDxfItemFiler filer(AcDb::kFileFiler, db);
    EXPECT_EQ(obj->dxfOut(&filer), Acad::eOk);
    return filer.items();
}

// The parts of complex entities are records of their own: the groups that count or announce
// them (66, the mesh's 71 and 72) are left out of the comparison.
AcDbDxfItemList withoutPartGroups(AcDbDxfItemList items, const AcDbEntity* ent) {
    // Other entities keep these groups because there they are data: in a text, 71 and 72 belong to
    // the text itself, and dropping them would hide a loss.
    if (!acdbIsComplexEntity(ent)) return items;
    std::erase_if(items, [](const AcDbDxfItem& item) { return item.code == 66 || item.code == 71 || item.code == 72; });
    return items;
}

// What is read back is the entity's own record, without its attributes, vertices or faces. A
// complex entity therefore returns with no parts, and groups that count them could not match.
TEST_F(EntityFiling, DxfOutInOutGivesTheSameItems) {
    for (const Sample& s : samples(block)) {
        SCOPED_TRACE(s.desc);
        std::unique_ptr<AcDbEntity> ent(s.make());
        const AcDbDxfItemList first = withoutPartGroups(dxfItems(ent.get(), db.get()), ent.get());
        std::unique_ptr<AcDbEntity> back(fresh(ent.get()));
        AcDbDxfItemFiler in(AcDb::kFileFiler, db.get());
        // The filtered list is what gets read, so dxfIn also has to accept a complex entity whose
        // 66, 71 and 72 are missing.
        in.setItems(first);
        ASSERT_EQ(back->dxfIn(&in), Acad::eOk);
        const AcDbDxfItemList second = withoutPartGroups(dxfItems(back.get(), db.get()), back.get());
        // This must stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(second.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(second[i] == first[i]) << "group " << first[i].code;
    }
}

// The group codes after the class's first subclass marker (the host's order).
std::vector<int> classGroups(const AcDbDxfItemList& items, const wchar_t* marker) {
    std::vector<int> codes;
    bool on = false;
    for (const AcDbDxfItem& item : items) {
        // The marker switches collection on but is not collected itself. Nothing switches it off
        // again, so later markers appear as 100: an ARC read from AcDbCircle gives 10, 40, 210,
        // then 100, 50, 51. A marker that is not found gives an empty list.
        if (on) codes.push_back(item.code);
        else on = item.code == 100 && item.text == marker;
    }
    return codes;
}

TEST_F(EntityFiling, GroupsComeInTheHostsOrder) {
    // The codes run from behind the marker to the end of the record, so a group added at the end
    // of a class changes its list here.
    struct Case {
        const char* desc;
        Maker make;
        const wchar_t* marker;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"LINE", [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)); }, L"AcDbLine", {10, 11, 210}},
        {"CIRCLE", [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1); }, L"AcDbCircle",
         {10, 40, 210}},
        {"ARC", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 1); }, L"AcDbCircle",
         {10, 40, 210, 100, 50, 51}},
        {"2D POLYLINE", [] {
             // Left empty: the 66 and the group 10 are expected even when the polyline has no
             // vertices.
             AcGePoint3dArray pts;
             return new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 2.0);
         },
         L"AcDb2dPolyline", {66, 10, 70, 40, 41, 210}},
        {"3D POLYLINE", [] { return new AcDb3dPolyline; }, L"AcDb3dPolyline", {66, 10, 70, 210}},
        {"polyface POLYLINE", [] { return new AcDbPolyFaceMesh; }, L"AcDbPolyFaceMesh", {66, 10, 70, 71, 72, 210}},
        {"3DFACE", [] { return new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0)); },
         L"AcDbFace", {10, 11, 12, 13, 70}},
        {"2D VERTEX", [] { return new AcDb2dVertex(AcGePoint3d(1, 1, 0), 0.5); }, L"AcDb2dVertex", {10, 40, 41, 42, 70}},
        {"face record", [] { return new AcDbFaceRecord(1, 2, 3, 0); }, L"AcDbFaceRecord", {10, 70, 71, 72, 73, 74}},
        {"INSERT with attribute", [this] {
             auto* ref = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
             // This attribute is what puts the 66 at the front of the expected codes; the next
             // case, without one, starts at 2.
             ref->appendAttribute(new AcDbAttribute(AcGePoint3d(0, 0, 0), L"1", L"T"));
             return ref;
         },
         L"AcDbBlockReference", {66, 2, 10, 41, 42, 43, 50, 210}},
        {"INSERT without attribute", [this] { return new AcDbBlockReference(AcGePoint3d(0, 0, 0), block); },
         L"AcDbBlockReference", {2, 10, 41, 42, 43, 50, 210}},
        {"LWPOLYLINE", [] {
             auto* pl = new AcDbPolyline;
             // Two vertices make the run 10, 40, 41, 42 appear twice, and the widths and bulge are
             // expected even for this first vertex, where none were given.
             pl->addVertexAt(0, AcGePoint2d(0, 0));
             pl->addVertexAt(1, AcGePoint2d(1, 0), 0.5);
             return pl;
         },
         L"AcDbPolyline", {90, 70, 43, 38, 39, 10, 40, 41, 42, 10, 40, 41, 42, 210}},
        {"TEXT", [] { return new AcDbText(AcGePoint3d(0, 0, 0), L"x", AcDbObjectId(), 1.0); }, L"AcDbText",
         {10, 40, 1, 50, 41, 51, 7, 71, 72, 11, 210, 100, 73}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        std::unique_ptr<AcDbEntity> ent(c.make());
        EXPECT_EQ(classGroups(dxfItems(ent.get(), db.get()), c.marker), c.codes);
    }
}

// A 2D polyline has no elevation group of its own. The 7.5 passed to the constructor has to appear
// as the z of the point.
TEST_F(EntityFiling, PolylineElevationTravelsInTheZOfGroup10) {
    AcGePoint3dArray pts;
    AcDb2dPolyline pl(AcDb::k2dSimplePoly, pts, 7.5);
    for (const AcDbDxfItem& item : dxfItems(&pl, db.get())) {
        if (item.code == 10) {
            EXPECT_EQ(item.point[2], 7.5);
        }
    }
}

// Items as a file of another program gives them: no subclass markers, entity groups between the
// class's groups, groups out of order, unknown groups, optional groups missing.
AcDbDxfItemList items(std::initializer_list<AcDbDxfItem> list) { return AcDbDxfItemList(list); }

// Reads four records without subclass markers through one filer, which gets a new list before
// each. Besides the values that are given, the defaults for absent groups are checked.
TEST_F(EntityFiling, OldStyleGroupsAreReadWhateverTheirOrder) {
    AcDbLine line;
    AcDbDxfItemFiler in(AcDb::kFileFiler, db.get());
    // The end point comes before the start point, layer and colour stand between them, and 71 is a
    // group that a line does not have. It has to be passed over without an error.
    in.setItems(items({AcDbDxfItem::ofText(0, L"LINE"), AcDbDxfItem::ofPoint(11, 4, 5, 6),
                       AcDbDxfItem::ofText(8, L"WALLS"), AcDbDxfItem::ofInt(62, 3), AcDbDxfItem::ofInt(71, 9),
                       AcDbDxfItem::ofPoint(10, 1, 2, 3), AcDbDxfItem::ofReal(39, 0.5)}));
    ASSERT_EQ(line.dxfIn(&in), Acad::eOk);
    EXPECT_TRUE(line.startPoint().isEqualTo(AcGePoint3d(1, 2, 3)));
    EXPECT_TRUE(line.endPoint().isEqualTo(AcGePoint3d(4, 5, 6)));
    EXPECT_EQ(line.thickness(), 0.5);
    EXPECT_EQ(line.colorIndex(), 3);
    ACHAR* layer = line.layer();
    EXPECT_STREQ(layer, L"WALLS") << "a layer named by an old file is made";
    // layer returns a copy that the caller has to release, here with free.
    free(layer);

    AcDbArc arc;
    // DXF gives the angles in degrees and the object holds radians, so 90 has to become pi / 2.
    in.setItems(items({AcDbDxfItem::ofText(0, L"ARC"), AcDbDxfItem::ofPoint(10, 1, 1, 0), AcDbDxfItem::ofReal(40, 2),
                       AcDbDxfItem::ofReal(50, 90.0), AcDbDxfItem::ofReal(51, 180.0)}));
    ASSERT_EQ(arc.dxfIn(&in), Acad::eOk);
    EXPECT_NEAR(arc.startAngle(), kPi / 2, 1e-15);
    EXPECT_TRUE(arc.normal().isEqualTo(AcGeVector3d::kZAxis)) << "a missing 210 is the z axis";

    AcDbText text;
    // The 72 of 1 means centred and the 73 of 2 means middle. No 41 is given, so the width factor
    // has to be 1 and not 0.
    in.setItems(items({AcDbDxfItem::ofText(0, L"TEXT"), AcDbDxfItem::ofPoint(10, 0, 0, 0), AcDbDxfItem::ofReal(40, 1),
                       AcDbDxfItem::ofText(1, L"Hi"), AcDbDxfItem::ofInt(72, 1), AcDbDxfItem::ofInt(73, 2),
                       AcDbDxfItem::ofPoint(11, 5, 0, 0)}));
    ASSERT_EQ(text.dxfIn(&in), Acad::eOk);
    EXPECT_EQ(text.horizontalMode(), AcDb::kTextCenter);
    EXPECT_EQ(text.verticalMode(), AcDb::kTextVertMid);
    EXPECT_EQ(text.widthFactor(), 1.0);

    AcDbFace face;
    // Groups 13 and 70 are missing: the fourth corner then repeats the third, (1, 1, 0), and the
    // edge asked about below counts as visible.
    in.setItems(items({AcDbDxfItem::ofText(0, L"3DFACE"), AcDbDxfItem::ofPoint(10, 0, 0, 0),
                       AcDbDxfItem::ofPoint(11, 1, 0, 0), AcDbDxfItem::ofPoint(12, 1, 1, 0)}));
    ASSERT_EQ(face.dxfIn(&in), Acad::eOk);
    AcGePoint3d fourth;
    face.getVertexAt(3, fourth);
    EXPECT_TRUE(fourth.isEqualTo(AcGePoint3d(1, 1, 0))) << "three corners make a triangle";
    // Starts as false so that a call which leaves it untouched fails the check.
    Adesk::Boolean visible = Adesk::kFalse;
    face.isEdgeVisibleAt(0, visible);
    EXPECT_TRUE(visible);
}

// Group 43 gives one width for the whole polyline and stands before the vertices, so the reader
// has to hold on to it until they arrive.
TEST_F(EntityFiling, LightweightPolylineConstantWidthAppliesToEveryVertex) {
    AcDbPolyline pl;
    AcDbDxfItemFiler in(AcDb::kFileFiler, db.get());
    // A group 10 opens a new vertex, and the 42 that follows belongs to the vertex just opened.
    // The bulge of 1 is therefore that of vertex 0, while the 70 of 1 closes the polyline.
    in.setItems(items({AcDbDxfItem::ofText(0, L"LWPOLYLINE"), AcDbDxfItem::ofText(100, L"AcDbEntity"),
                       AcDbDxfItem::ofText(8, L"0"), AcDbDxfItem::ofText(100, L"AcDbPolyline"),
                       AcDbDxfItem::ofInt(90, 2), AcDbDxfItem::ofInt(70, 1), AcDbDxfItem::ofReal(43, 0.25),
                       AcDbDxfItem::ofPoint(10, 0, 0), AcDbDxfItem::ofReal(42, 1.0), AcDbDxfItem::ofPoint(10, 2, 0)}));
    ASSERT_EQ(pl.dxfIn(&in), Acad::eOk);
    ASSERT_EQ(pl.numVerts(), 2u);
    double s = 0, e = 0, bulge = 0, width = 0;
    // The second vertex is asked because it has no groups besides its point, so its 0.25 can come
    // only from group 43.
    pl.getWidthsAt(1, s, e);
    EXPECT_EQ(s, 0.25);
    EXPECT_EQ(e, 0.25);
    pl.getBulgeAt(0, bulge);
    EXPECT_EQ(bulge, 1.0);
    EXPECT_TRUE(pl.isClosed());
    ASSERT_EQ(pl.getConstantWidth(width), Acad::eOk);
    EXPECT_EQ(width, 0.25);
}

// Several classes share a record name: POLYLINE and VERTEX each stand for more than one. The name
// alone therefore cannot pick the class for reading, and the flags tested in the second half
// decide.
TEST_F(EntityFiling, ClassesAreRegisteredWithTheirDxfNames) {
    struct Case {
        AcRxClass* cls;
        const wchar_t* dxfName;
    };
    const Case cases[] = {
        {AcDbLine::desc(), L"LINE"}, {AcDbArc::desc(), L"ARC"}, {AcDbCircle::desc(), L"CIRCLE"},
        {AcDbEllipse::desc(), L"ELLIPSE"}, {AcDbText::desc(), L"TEXT"}, {AcDbAttributeDefinition::desc(), L"ATTDEF"},
        {AcDbAttribute::desc(), L"ATTRIB"}, {AcDbBlockReference::desc(), L"INSERT"},
        {AcDbPolyline::desc(), L"LWPOLYLINE"}, {AcDb2dPolyline::desc(), L"POLYLINE"},
        {AcDb3dPolyline::desc(), L"POLYLINE"}, {AcDbPolyFaceMesh::desc(), L"POLYLINE"},
        {AcDb2dVertex::desc(), L"VERTEX"}, {AcDbFaceRecord::desc(), L"VERTEX"},
        {AcDbSequenceEnd::desc(), L"SEQEND"}, {AcDbFace::desc(), L"3DFACE"}, {AcDbSolid::desc(), L"SOLID"},
        {AcDbHatch::desc(), L"HATCH"}, {AcDbRegion::desc(), L"REGION"}, {AcDbViewport::desc(), L"VIEWPORT"},
        {AcDbPoint::desc(), L"POINT"}, {AcDbRotatedDimension::desc(), L"DIMENSION"},
    };
    for (const Case& c : cases) {
        // Ends the test on a null class, since the next lines call through the pointer.
        ASSERT_NE(c.cls, nullptr) << std::wstring(c.dxfName).size();
        EXPECT_STREQ(c.cls->dxfName(), c.dxfName);
        EXPECT_TRUE(c.cls->isDerivedFrom(AcDbEntity::desc()));
    }
    EXPECT_TRUE(AcDbArc::desc()->isDerivedFrom(AcDbCurve::desc()));
    // The flags are bits: 8 marks a 3D polyline and 64 a polyface mesh. The 1 says only that the
    // polyline is closed, so it falls to the 2D class.
    EXPECT_EQ(acdbClassForDxfRecord(L"POLYLINE", 8), AcDb3dPolyline::desc());
    EXPECT_EQ(acdbClassForDxfRecord(L"POLYLINE", 64), AcDbPolyFaceMesh::desc());
    EXPECT_EQ(acdbClassForDxfRecord(L"POLYLINE", 1), AcDb2dPolyline::desc());
    // 192 is 128 + 64, a mesh vertex, while 128 alone is a face record. Testing the 128 bit
    // without looking at 64 would take mesh vertices for faces.
    EXPECT_EQ(acdbClassForDxfRecord(L"VERTEX", 192), AcDbPolyFaceMeshVertex::desc());
    EXPECT_EQ(acdbClassForDxfRecord(L"VERTEX", 128), AcDbFaceRecord::desc());
    EXPECT_EQ(acdbClassForDxfRecord(L"VERTEX", 32), AcDb3dPolylineVertex::desc());
    EXPECT_EQ(acdbClassForDxfRecord(L"VERTEX", 0), AcDb2dVertex::desc());
    EXPECT_EQ(acdbClassForDxfRecord(L"LINE", 0), AcDbLine::desc());
    // The low bits give the kind of dimension and 32 is a flag added to them: 32 is kind 0,
    // rotated, and 33 is kind 1.
    EXPECT_EQ(acdbClassForDxfRecord(L"DIMENSION", 32), AcDbRotatedDimension::desc());
    EXPECT_EQ(acdbClassForDxfRecord(L"DIMENSION", 33), nullptr);  // aligned: not known, kept as read
    EXPECT_EQ(acdbClassForDxfRecord(L"NO_SUCH_THING", 0), nullptr);
}

}  // namespace
