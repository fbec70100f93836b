// Layouts by name: made in memory, found without regard to case, and found again in the drawing
// read back from its DXF.
#include <gtest/gtest.h>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayoutManager.h"
#include "dxf_support.h"

TEST(Layouts, MadeFoundByNameAndReadBack) {
    AcDbDatabase db(true, true);
    AcDbLayoutManager* layouts = acdbHostApplicationServices()->layoutManager();
    EXPECT_FALSE(layouts->layoutExists(L"200_DIN_A0", &db)) << "a drawing made in memory has no layout dictionary";

    AcDbObjectId layout, space;
    ASSERT_EQ(layouts->createLayout(L"200_DIN_A0", layout, space, &db), Acad::eOk);
    EXPECT_EQ(layouts->findLayoutNamed(L"200_din_a0", &db), layout);
    EXPECT_FALSE(layouts->layoutExists(L"MAKE_pdf", &db));
    EXPECT_FALSE(layouts->layoutExists(L"", &db));
    AcDbBlockTableRecord* btr = nullptr;
    ASSERT_EQ(acdbOpenObject(btr, space, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(btr->getLayoutId(), layout);
    EXPECT_TRUE(btr->isLayout());
    btr->close();

    AcDbObjectId again, otherSpace;
    EXPECT_EQ(layouts->createLayout(L"200_Din_A0", again, otherSpace, &db), Acad::eDuplicateKey);
    EXPECT_EQ(layouts->createLayout(L"", again, otherSpace, &db), Acad::eInvalidInput);
    ASSERT_EQ(layouts->createLayout(L"MAKE_pdf", again, otherSpace, &db), Acad::eOk);
    EXPECT_NE(otherSpace, space);

    // Read back, the layouts are the file's, beside the one model space gains.
    const auto reread = dxftest::open(dxftest::save(db));
    EXPECT_TRUE(layouts->layoutExists(L"200_DIN_A0", reread.get()));
    EXPECT_TRUE(layouts->layoutExists(L"make_PDF", reread.get()));
    EXPECT_TRUE(layouts->layoutExists(L"Model", reread.get()));
    EXPECT_FALSE(layouts->layoutExists(L"MAKE_dwf", reread.get()));
}

// A LAYOUT of a file that names no block record of its own gets a paper space and is found by
// its name.
TEST(Layouts, LayoutOfAFileIsFoundByName) {
    const std::string text =
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nOBJECTS\n0\nLAYOUT\n5\nA1\n100\nAcDbPlotSettings\n1\n\n100\nAcDbLayout\n1\nMAKE_pdf\n"
        "70\n1\n71\n1\n330\n0\n0\nENDSEC\n0\nEOF\n";
    const auto db = dxftest::open(text);
    AcDbLayoutManager* layouts = acdbHostApplicationServices()->layoutManager();
    const AcDbObjectId layout = layouts->findLayoutNamed(L"make_pdf", db.get());
    ASSERT_FALSE(layout.isNull());
    EXPECT_TRUE(layouts->layoutExists(L"Model", db.get()));
    EXPECT_FALSE(layouts->layoutExists(L"MAKE_dwf", db.get()));
}
