// Entity picks: acedEntSel, acedNEntSel, acedNEntSelP answered from the script.
#include "acedentsel.h"
#include "acedinput.h"
#include "ads_fixture.h"

namespace {

std::wstring handleToken(AcDbObjectId id) {
    // Room for the 16 hex digits of a 64-bit handle and the terminating zero.
    ACHAR hex[17];
    id.handle().getIntoAsciiBuffer(hex);
    return std::wstring(L"#") + hex;
}

}  // namespace

TEST_F(AdsTest, EntSelAnswers) {
    const AcDbObjectId near = line(0, 0, 10, 0);
    // Only 0.002 above the first line, so one pick box covers both. A pick at y 0.0015 is 0.0015
    // from the first and 0.0005 from this one, so this one must win although it was drawn later.
    const AcDbObjectId far = line(0, 0.002, 10, 0.002);
    const AcDbObjectId c = circle(20, 0, 2);
    struct Case {
        const char* desc;
        std::wstring answer;
        int rc;
        AcDbObjectId entity;
        int errnoExpected;
    };
    const Case cases[] = {
        {"a point on a line", L"5,0", RTNORM, near, 0},
        {"the nearer of two lines in the pick box", L"5,0.0015", RTNORM, far, 0},
        {"a point on a circle", L"22,0", RTNORM, c, 0},
        {"a handle", handleToken(c), RTNORM, c, 0},
        {"a point on nothing", L"5,3", RTERROR, {}, AdsErrno::kPickFailed},
        {"a handle of nothing", L"#FFFFF", RTERROR, {}, AdsErrno::kPickFailed},
        {"Enter", L"<Enter>", RTERROR, {}, AdsErrno::kNullResponse},
        {"Esc", L"<Esc>", RTCAN, {}, 0},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.desc);
        // Reset for each row, or an old code would remain: the Enter row leaves kNullResponse, and
        // the Esc row after it expects 0.
        setErrno(0);
        script(cs.answer);
        ads_name e = {0, 0};
        ads_point p;
        EXPECT_EQ(acedEntSel(L"\nPick a wall: ", e, p), cs.rc);
        // The name is compared only after a successful pick; the other rows have no entity to
        // expect.
        if (cs.rc == RTNORM) {
            EXPECT_EQ(idOf(e), cs.entity);
        }
        EXPECT_EQ(errnoValue(), cs.errnoExpected);
    }
}

TEST_F(AdsTest, EntSelGivesThePointTypedOrTheEntitysOwnPoint) {
    const AcDbObjectId wall = line(2, 3, 10, 3);
    // One script with two answers, one for each acedEntSel below: the point 6,3 and then the
    // wall's handle. substr(1) drops the "#" of the token because the literal already has it.
    script(L"6,3 #" + std::wstring(L"") + handleToken(wall).substr(1));
    ads_name e;
    ads_point p;
    ASSERT_EQ(acedEntSel(nullptr, e, p), RTNORM);
    EXPECT_DOUBLE_EQ(p[0], 6.0);
    ASSERT_EQ(acedEntSel(nullptr, e, p), RTNORM);
    EXPECT_DOUBLE_EQ(p[0], 2.0) << "a handle picks the start point";
    // With a null prompt the host writes its own.
    EXPECT_NE(aced::output::captured().find(L"Select object: "), std::wstring::npos);
}

TEST_F(AdsTest, EntSelTakesKeywordsAndRefusesOtherText) {
    line(0, 0, 10, 0);
    // "hello" is neither a point nor a keyword, so it is recorded as a bad answer and the prompt
    // goes on to "n", which is short for Next by its capital letter.
    script(L"hello n");
    acedInitGet(0, L"Next Exit");
    ads_name e;
    ads_point p;
    ASSERT_EQ(acedEntSel(nullptr, e, p), RTKWORD);
    ACHAR word[32];
    // After RTKWORD the keyword is fetched separately, and comes in its full spelling, not as
    // typed.
    ASSERT_EQ(acedGetInput(word), RTNORM);
    EXPECT_EQ(std::wstring(word), L"Next");
    ASSERT_EQ(badAnswers().size(), 1u);

    script(L"<Enter> 5,0");
    // The flag is what changes the result: without it, Enter ends the pick with RTERROR, as in the
    // table of EntSelAnswers.
    acedInitGet(RSG_NONULL, nullptr);
    EXPECT_EQ(acedEntSel(nullptr, e, p), RTNORM) << "Enter is asked again under RSG_NONULL";
}

TEST_F(AdsTest, NestedPickGoesIntoBlockReferencesAndPolylines) {
    const AcDbObjectId block = blockWithAttribute(L"DOOR");
    const AcDbObjectId ref = insertWithAttribute(block, AcGePoint3d(5, 5, 0));
    const AcDbObjectId pl = polyline2d({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, 0.0);

    // The block's line runs from (0,0) to (1,0): at (5.5, 5) in the drawing.
    script(L"5.5,5");
    ads_name e;
    ads_point p;
    ads_point xform[4];
    resbuf* containers = nullptr;
    ASSERT_EQ(acedNEntSel(nullptr, e, p, xform, &containers), RTNORM);
    RbPtr inner(acdbEntGet(e));
    EXPECT_EQ(text(inner.get(), 0), L"LINE");
    // The owner of the picked line is the block definition; the reference it was reached through
    // is given only in the container list.
    EXPECT_EQ(idOf(find(inner.get(), 330)->resval.rlname), block);
    EXPECT_DOUBLE_EQ(xform[3][0], 5.0);   // the translation row
    // The reference is neither scaled nor turned, so the x axis stays 1.
    EXPECT_DOUBLE_EQ(xform[0][0], 1.0);
    ASSERT_NE(containers, nullptr);
    EXPECT_EQ(containers->restype, RTENAME);
    EXPECT_EQ(idOf(containers->resval.rlname), ref);
    // One level of nesting gives a list of one entry.
    EXPECT_EQ(containers->rbnext, nullptr);
    // The list belongs to the caller and is freed before the pointer is used again below.
    acutRelRb(containers);

    // acedEntSel at the same point gives the reference itself.
    script(L"5.5,5");
    ASSERT_EQ(acedEntSel(nullptr, e, p), RTNORM);
    EXPECT_EQ(idOf(e), ref);

    // The second segment of the polyline starts at its second vertex.
    ads_matrix m;
    p[0] = 30;
    p[1] = 5;
    p[2] = 0;
    // The flag 1 makes the call pick at the point passed in p, so no script is needed. (30,5) lies
    // between the vertices (30,0) and (30,10), and the segment is named by the first of them.
    ASSERT_EQ(acedNEntSelP(nullptr, e, p, 1, m, &containers), RTNORM);
    RbPtr vertex(acdbEntGet(e));
    EXPECT_EQ(text(vertex.get(), 0), L"VERTEX");
    EXPECT_DOUBLE_EQ(find(vertex.get(), 10)->resval.rpoint[0], 30.0);
    EXPECT_DOUBLE_EQ(find(vertex.get(), 10)->resval.rpoint[1], 0.0);
    EXPECT_EQ(idOf(find(vertex.get(), 330)->resval.rlname), pl);
    // The polyline lies directly in the drawing, so there is no container to list.
    EXPECT_EQ(containers, nullptr);
    // This call gives a full 4 by 4 matrix, whose last corner is 1, where acedNEntSel gave four
    // rows of three.
    EXPECT_DOUBLE_EQ(m[3][3], 1.0);
}
