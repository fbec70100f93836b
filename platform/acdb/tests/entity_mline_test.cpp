// Multi-lines and their styles: the style "STANDARD" every drawing has, vertex editing, and the
// MLINE and MLINESTYLE records another reader takes.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "AcDbMlineStyle.h"
#include "AcDbObjectPointer.h"
#include "arch_ezdxf.h"
#include "arch_fixtures.h"
#include "dbents.h"
#include "dxf_support.h"

namespace {

// Checks the multi-line at three levels: the style lookup by name in a drawing, the vertex list of
// a single AcDbMline, and a closed multi-line saved to DXF. The saved text is read back by the
// program's own reader and then by ezdxf, so an error shared by writer and reader still shows.
// Style ids are looked up afresh in each database, since an id belongs to the drawing it came
// from.
TEST(EntityMline, NewAndReadDrawingsHaveTheStandardStyle) {
    AcDbDatabase db;
    const AcDbObjectId standard = acdbMlineStyleId(&db, L"STANDARD");
    ASSERT_FALSE(standard.isNull());
    {
        AcDbObjectPointer<AcDbMlineStyle> style(standard, AcDb::kForRead);
        ASSERT_EQ(style.openStatus(), Acad::eOk);
        ASSERT_EQ(style->numElements(), 2);
        EXPECT_DOUBLE_EQ(style->element(0).offset, 0.5);
        EXPECT_DOUBLE_EQ(style->element(1).offset, -0.5);
    }
    // Read back, and from a file without any style dictionary.
    auto again = dxftest::open(dxftest::save(db));
    EXPECT_FALSE(acdbMlineStyleId(again.get(), L"STANDARD").isNull());
    EXPECT_EQ(dxftest::settled(dxftest::save(*again)), dxftest::settled(dxftest::save(db)));
    // This file holds only an empty ENTITIES section, with no tables or objects, so the style
    // found here must come from opening the drawing, not from the text.
    auto bare = dxftest::open("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    EXPECT_FALSE(acdbMlineStyleId(bare.get(), L"STANDARD").isNull());
    EXPECT_TRUE(acdbMlineStyleId(bare.get(), L"MISSING").isNull());
}

TEST(EntityMline, EditsVertices) {
    AcDbMline mline;
    AcGePoint3d last;
    // On a multi-line without vertices there is nothing to take off, and the call answers with an
    // error instead of a point.
    EXPECT_EQ(mline.removeLastSeg(last), Acad::eInvalidIndex);
    mline.appendSeg(AcGePoint3d(0, 0, 0));
    mline.appendSeg(AcGePoint3d(3, 0, 0));
    EXPECT_EQ(mline.moveVertexAt(1, AcGePoint3d(3, 4, 0)), Acad::eOk);
    // With two vertices the valid indices are 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(mline.moveVertexAt(2, AcGePoint3d(1, 1, 0)), Acad::eInvalidIndex);
    ASSERT_EQ(mline.removeLastSeg(last), Acad::eOk);
    EXPECT_TRUE(last.isEqualTo(AcGePoint3d(3, 4, 0)));
    EXPECT_EQ(mline.numVertices(), 1);
}

TEST(EntityMline, RoundTripsAndReadsInAnotherReader) {
    AcDbDatabase db;
    auto* mline = new AcDbMline;
    mline->setStyle(acdbMlineStyleId(&db, L"STANDARD"));
    mline->setScale(0.25);
    mline->setJustification(Mline::kZero);
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0), AcGePoint3d(3, 4, 0)}) mline->appendSeg(p);
    mline->setClosedMline(true);
    dxftest::appendTo(db.currentSpaceId(), mline);

    const std::string saved = dxftest::save(db);
    auto again = dxftest::open(saved);
    {
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, again->currentSpaceId(), AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        AcDbEntity* read = nullptr;
        ASSERT_EQ(it->getEntity(read, AcDb::kForRead), Acad::eOk);
        const AcDbMline* copy = AcDbMline::cast(read);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->numVertices(), 3);
        EXPECT_TRUE(copy->vertexAt(2).isEqualTo(AcGePoint3d(3, 4, 0)));
        EXPECT_DOUBLE_EQ(copy->scale(), 0.25);
        EXPECT_EQ(copy->justification(), Mline::kZero);
        EXPECT_TRUE(copy->closedMline());
        // The expected id comes from the reopened drawing; the one from db would name an object of
        // another database.
        EXPECT_EQ(copy->style(), acdbMlineStyleId(again.get(), L"STANDARD"));
        // The entity is closed before the block record that holds it, and both before the drawing
        // is saved again below.
        read->close();
        delete it;
        space->close();
    }
    EXPECT_EQ(dxftest::save(*again), dxftest::settled(saved));

    arch::testing::TempFolder folder("mline");
    const std::filesystem::path file = folder.path() / "mline.dxf";
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before ezdxf opens it.
    std::ofstream(file, std::ios::binary) << saved;
    const auto report = arch::testing::runEzdxf(
        file, "import sys, ezdxf\n"
              "doc = ezdxf.readfile(sys.argv[1])\n"
              "style = doc.mline_styles.get('STANDARD')\n"
              "print([round(e.offset, 3) for e in style.elements])\n"
              "for e in doc.modelspace().query('MLINE'):\n"
              "    print(e.dxf.style_name, e.dxf.scale_factor, e.dxf.justification, e.is_closed,\n"
              "          [(round(v.x, 3), round(v.y, 3)) for v in e.get_locations()])\n"
              "print(len(doc.audit().errors))\n");
    if (!report) GTEST_SKIP() << "ezdxf is not installed";
    EXPECT_EQ(*report, "[0.5, -0.5]\nSTANDARD 0.25 1 True [(0.0, 0.0), (3.0, 0.0), (3.0, 4.0)]\n0\n");
}

}  // namespace
