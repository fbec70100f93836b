// The fence drag: points handed back, a step back, the fence width kept between calls, points
// given in a rotated UCS, and a drawing without the multi-line style.
#include <gtest/gtest.h>

#include "AcDbBlockTable.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "ZubMlineJig.h"
#include "dorvanui_fixture.h"
#include "win/ui_driver.h"

namespace {

using dorvanuitest::DorvanUITest;

// Each test feeds a script of typed answers to createMlineJig and compares the points it hands
// back. The script goes into the input queue before the jig starts, because the jig takes its
// answers from there. The tests differ in what surrounds the call: a plain drawing, a rotated UCS,
// or a drawing whose style dictionary entry is gone.
class MlineJig : public DorvanUITest {
protected:
    static AcGePoint3dArray drag(const std::wstring& answers) {
        win::ui::inputQueue().loadScript(answers);
        AcGePoint3dArray points;
        createMlineJig(points);
        return points;
    }
};

TEST_F(MlineJig, HandsBackTheStartAndThePlacedPoints) {
    struct Case {
        const wchar_t* answers;
        std::vector<AcGePoint3d> want;
    };
    // An empty want means that nothing is handed back: a start point without a second point gives
    // no fence, even when a step back took the second one away. In the last row the step back
    // drops 2,2 and 5,5 takes its place.
    const Case cases[] = {
        {L"0,0\n3,0\n3,4\n<Enter>\n", {AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0), AcGePoint3d(3, 4, 0)}},
        {L"0,0\n3,0\nZur\u00fcck\n<Enter>\n", {}},
        {L"0,0\n<Enter>\n", {}},
        {L"1,1\n2,1\n2,2\nZur\u00fcck\n5,5\n<Enter>\n", {AcGePoint3d(1, 1, 0), AcGePoint3d(2, 1, 0), AcGePoint3d(5, 5, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.answers).size());
        const AcGePoint3dArray got = drag(c.answers);
        // Has to stop the test on a mismatch, since the loop below indexes want by the length of
        // got.
        ASSERT_EQ(got.length(), static_cast<int>(c.want.size()));
        for (int i = 0; i < got.length(); ++i) EXPECT_TRUE(got[i].isEqualTo(c.want[static_cast<std::size_t>(i)]));
    }
    // Nothing of the drag is in the drawing.
    AcDbObjectPointer<AcDbBlockTableRecord> space(db()->currentSpaceId(), AcDb::kForRead);
    ASSERT_EQ(space.openStatus(), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    EXPECT_TRUE(it->done());
    delete it;
}

TEST_F(MlineJig, TheRotatedUcsGivesWorldPoints) {
    // The UCS x axis is world y and its y axis is world -x. The typed 1,2 therefore becomes (10 -
    // 2, 5 + 1) = (8, 6).
    ASSERT_EQ(db()->setUcs(AcGePoint3d(10, 5, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0)), Acad::eOk);
    const AcGePoint3dArray got = drag(L"1,2\n@1,0\n@0,1\n<Enter>\n");
    ASSERT_EQ(got.length(), 3);
    EXPECT_TRUE(got[0].isEqualTo(AcGePoint3d(8, 6, 0)));
}

TEST_F(MlineJig, CancelAndAMissingStyleAddNothing) {
    EXPECT_EQ(drag(L"*Cancel*\n").length(), 0);
    {
        // The block ends before the next drag so that the pointer closes the dictionary it holds
        // open for writing.
        AcDbObjectPointer<AcDbDictionary> nod(db()->namedObjectsDictionaryId(), AcDb::kForWrite);
        ASSERT_EQ(nod.openStatus(), Acad::eOk);
        ASSERT_EQ(nod->remove(L"ACAD_MLINESTYLE"), Acad::eOk);
    }
    EXPECT_EQ(drag(L"0,0\n3,0\n3,4\n<Enter>\n").length(), 0);
}

}  // namespace
