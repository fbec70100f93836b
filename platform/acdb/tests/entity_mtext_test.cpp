// Multiline texts: measuring contents with formatting codes, refused input, transformation, and
// the DXF record another reader takes.
#include <filesystem>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>

#include "AcGePlane.h"
#include "arch_ezdxf.h"
#include "arch_fixtures.h"
#include "dbents.h"
#include "dxf_support.h"

namespace {

// Checks multiline text from its formatting codes to its DXF record. Contents are measured without
// a drawing or font file: the widest line's character count and the number of lines give width and
// height by fixed factors. Setters must refuse unusable values and keep the old ones, and
// transformBy must carry location, direction, height and width together. The last test files a
// text, reads it back and compares it with what ezdxf sees.
TEST(EntityMText, MeasuresTheVisibleCharactersOfItsWidestLine) {
    struct Case {
        const wchar_t* contents;
        int characters;
        int lines;
    };
    // Codes such as \\A1; and \\H0.1250; take no width, so the second case counts the four of 1.00
    // and the stacked 5. In 12^345 the parts stand one above the other and the longer counts,
    // giving 3. The code %%p is one sign, an escaped brace or backslash is one character, and
    // empty contents still make one line.
    for (const Case& c : {Case{L"91", 2, 1}, Case{L"1.00\\Q;{\\A1;{\\H0.1250;\\S 5;}}", 5, 1},
                          Case{L"{\\S 12^345;}", 3, 1}, Case{L"RPH %%p0", 6, 1}, Case{L"ab\\Pcde\\Pf", 3, 3},
                          Case{L"\\{x\\}\\\\", 4, 1}, Case{L"", 0, 1}}) {
        // The length names the failing case; it differs for each entry of the table.
        SCOPED_TRACE(testing::Message() << std::wstring(c.contents).size());
        AcDbMText text;
        ASSERT_EQ(text.setTextHeight(0.25), Acad::eOk);
        ASSERT_EQ(text.setContents(c.contents), Acad::eOk);
        EXPECT_DOUBLE_EQ(text.actualWidth(), c.characters * 0.7 * 0.25);
        // Each line adds the text height and each gap between lines two thirds of it: three lines
        // at 0.25 give 0.75 + 2 * 0.1667 = 1.0833.
        EXPECT_DOUBLE_EQ(text.actualHeight(), 0.25 * c.lines + 0.25 * 2.0 / 3.0 * (c.lines - 1));
    }
    AcDbMText text;
    text.setContents(L"ab\\Pcde");
    EXPECT_EQ(text.text(), L"ab\ncde");
}

TEST(EntityMText, RefusesInputThatMakesNoText) {
    AcDbMText text;
    EXPECT_EQ(text.setTextHeight(0.0), Acad::eInvalidInput);
    EXPECT_EQ(text.setWidth(-1.0), Acad::eInvalidInput);
    EXPECT_EQ(text.setAttachment(static_cast<AcDbMText::AttachmentPoint>(10)), Acad::eInvalidInput);
    // A direction along the normal has no part in the plane of the text, so no baseline follows
    // from it.
    EXPECT_EQ(text.setDirection(AcGeVector3d(0, 0, 2)), Acad::eInvalidInput);
    EXPECT_EQ(text.setNormal(AcGeVector3d()), Acad::eInvalidInput);
    // The refused calls must leave the values the text had when it was made.
    EXPECT_DOUBLE_EQ(text.textHeight(), 1.0);
    EXPECT_EQ(text.attachment(), AcDbMText::kTopLeft);
    EXPECT_EQ(text.direction(), AcGeVector3d::kXAxis);
}

TEST(EntityMText, MovesTurnsAndScalesWithItsTransformation) {
    AcDbMText text;
    text.setLocation(AcGePoint3d(1, 0, 0));
    text.setTextHeight(0.5);
    text.setWidth(2.0);
    text.setRotation(std::numbers::pi / 2);
    EXPECT_TRUE(text.direction().isEqualTo(AcGeVector3d::kYAxis));
    // The product works from right to left: scale, turn, move. The location (1, 0, 0) becomes (2,
    // 0, 0), then (0, 2, 0), then (0, 2, 3).
    const AcGeMatrix3d xform = AcGeMatrix3d::translation(AcGeVector3d(0, 0, 3)) *
                               AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis) *
                               AcGeMatrix3d::scaling(2.0);
    ASSERT_EQ(text.transformBy(xform), Acad::eOk);
    EXPECT_TRUE(text.location().isEqualTo(AcGePoint3d(0, 2, 3)));
    EXPECT_TRUE(text.direction().isEqualTo(-AcGeVector3d::kXAxis));
    EXPECT_NEAR(text.rotation(), std::numbers::pi, 1e-12);
    EXPECT_DOUBLE_EQ(text.textHeight(), 1.0);
    EXPECT_DOUBLE_EQ(text.width(), 4.0);
    // A mirror keeps the text readable: the direction follows, the normal turns over.
    ASSERT_EQ(text.transformBy(AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(), AcGeVector3d::kXAxis))), Acad::eOk);
    EXPECT_TRUE(text.direction().isEqualTo(AcGeVector3d::kXAxis));
    // With the direction now +x, only a normal of -z keeps the up direction, normal cross
    // direction, at -y as it was before the mirror.
    EXPECT_TRUE(text.normal().isEqualTo(-AcGeVector3d::kZAxis));
}

TEST(EntityMText, FiledAsMTEXTThatAnotherReaderTakes) {
    AcDbDatabase db;
    auto* text = new AcDbMText;
    text->setDatabaseDefaults(&db);
    text->setLocation(AcGePoint3d(2.455, 0.45, 0));
    text->setTextHeight(0.125);
    text->setAttachment(AcDbMText::kBottomLeft);
    text->setRotation(std::numbers::pi / 2);
    // Long enough for a chunk group of its own.
    const std::wstring contents = L"91 " + std::wstring(300, L'x') + L"\\P1.00\\Q;{\\A1;{\\H0.1250;\\S 5;}}";
    text->setContents(contents.c_str());
    dxftest::appendTo(db.currentSpaceId(), text);

    const std::string saved = dxftest::save(db);
    auto again = dxftest::open(saved);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, again->currentSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    AcDbEntity* read = nullptr;
    ASSERT_EQ(it->getEntity(read, AcDb::kForRead), Acad::eOk);
    const AcDbMText* copy = AcDbMText::cast(read);
    ASSERT_NE(copy, nullptr);
    // The contents are 334 characters long, so the pieces they are filed in must join again
    // without a character lost or added.
    EXPECT_EQ(std::wstring(copy->contentsConst()), contents);
    EXPECT_TRUE(copy->location().isEqualTo(AcGePoint3d(2.455, 0.45, 0)));
    EXPECT_TRUE(copy->direction().isEqualTo(AcGeVector3d::kYAxis));
    EXPECT_EQ(copy->attachment(), AcDbMText::kBottomLeft);
    EXPECT_DOUBLE_EQ(copy->textHeight(), 0.125);
    read->close();
    delete it;
    space->close();

    arch::testing::TempFolder folder("mtext");
    const std::filesystem::path file = folder.path() / "mtext.dxf";
    std::ofstream(file, std::ios::binary) << saved;
    const auto report = arch::testing::runEzdxf(
        file, "import sys, ezdxf\n"
              "doc = ezdxf.readfile(sys.argv[1])\n"
              "for e in doc.modelspace().query('MTEXT'):\n"
              "    d = e.dxf\n"
              "    print(round(d.insert.x, 6), round(d.insert.y, 6), d.attachment_point, round(d.char_height, 6),\n"
              "          round(d.text_direction.x, 6), round(d.text_direction.y, 6), len(e.text), e.text[:3])\n");
    if (!report) GTEST_SKIP() << "ezdxf is not installed";
    // Attachment 7 is bottom left, and 0.0 1.0 is the quarter turn written as a direction vector.
    // The contents are plain ASCII, so Python counts the same length as the wide string.
    EXPECT_EQ(*report, "2.455 0.45 7 0.125 0.0 1.0 " + std::to_string(contents.size()) + " 91 \n");
}

}  // namespace
