// The utility library on a small drawing: entity kinds and sets, system variables, highlights,
// pauses, the screen-menu chooser and coordinate transforms.
#include <cmath>
#include <numbers>
#include <string>

#include "AcDbArc.h"
#include "AcDbEllipse.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbPolyline.h"
#include "MyEntityFixture.h"
#include "PbAllgem.h"
#include "PbEntityKinds.h"
#include "PbSysVar.h"
#include "PbTransforms.h"
#include "aced/screen.h"
#include "acedss.h"
#include "win/ui_driver.h"

namespace {

// Exercises the utility library against a new drawing for each test, with keyboard and menu input
// read from a script instead of a user. Each test appends its entities, loads the answers with
// script before the call that will ask for them, and then checks the status, the selection sets or
// the recorded screen output. SetUp empties the input queue and the recorded redraws, vectors and
// menu boxes after the base set-up, so the counts a test checks start at zero.
class PbDrawingTest : public mytest::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        win::ui::inputQueue().clear();
        aced::screen::clearRedraws();
        aced::screen::clearVectors();
        aced::screen::clearMenuBoxes();
    }
    // The queue is emptied before the drawing goes, so that answers a test did not use up cannot
    // feed the prompts of the next one.
    void TearDown() override {
        win::ui::inputQueue().clear();
        DrawingTest::TearDown();
    }
    static void script(const std::wstring& text) { win::ui::inputQueue().loadScript(text); }

    // Each call makes a new line, so entities with the same geometry can still be told apart by
    // name.
    AcDbLine* line() { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)); }
};

}  // namespace

TEST_F(PbDrawingTest, KindCodesOfEntities) {
    auto* lw = new AcDbPolyline;
    lw->addVertexAt(0, AcGePoint2d(0, 0));
    lw->addVertexAt(1, AcGePoint2d(1, 0));
    struct Case {
        const char* desc;
        AcDbEntity* ent;
        int kind;
    } cases[] = {
        {"line", line(), PB_LINE},
        {"ellipse", new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5), PB_ELLIPSE},
        {"lightweight polyline", lw, PB_LWPOLYLINE},
        {"multiline text", new AcDbMText, PB_OTHER},
        {"arc", new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 1), PB_ARC},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_name name;
        append(c.ent, name);
        EXPECT_EQ(pb_get_el_of_enti(name), c.kind);
    }
    // The name of an erased entity gives RTERROR, not PB_OTHER. PB_OTHER is the answer for an
    // entity that can be read but has another kind, as the multiline text above.
    ads_name gone;
    append(line(), gone);
    erase(gone);
    EXPECT_EQ(pb_get_el_of_enti(gone), RTERROR);
}

TEST_F(PbDrawingTest, AllEntitiesOfATypeAndSetComparisons) {
    ads_name a, b, c;
    append(line(), a);
    append(line(), b);
    append(new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 1), c);
    // The three sets are made empty first because the pb_get_all_ functions below fill a set that
    // is passed in. A drawing without texts must therefore leave a usable empty set.
    ads_name arcs, lines, none;
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, arcs), RTNORM);
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, lines), RTNORM);
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, none), RTNORM);
    EXPECT_EQ(pb_get_all_lines(lines), RTNORM);
    EXPECT_EQ(pb_get_all_arcs(arcs), RTNORM);
    EXPECT_EQ(pb_get_all_texts(none), RTNORM);
    // Starts at -1, a length that no set has, so the first check can pass only if the call has
    // written the count.
    Adesk::Int32 count = -1;
    ASSERT_EQ(acedSSLength(lines, &count), RTNORM);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(acedSSLength(arcs, &count), RTNORM);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(acedSSLength(none, &count), RTNORM) << "no text: an empty set";
    EXPECT_EQ(count, 0);

    // Two sets with the same two lines, added in opposite order. Passing the set as source and as
    // result adds to it in place.
    ads_name ab, ba;
    acedSSAdd(a, nullptr, ab);
    acedSSAdd(b, ab, ab);
    acedSSAdd(b, nullptr, ba);
    acedSSAdd(a, ba, ba);
    EXPECT_EQ(pb_compare_sets(ab, ba), RTERROR) << "the same members in another order";
    EXPECT_EQ(pb_compare_sets(ab, lines), 0);
    // The intersection is written back into the first set, and unlike the comparison above it does
    // not depend on the order of the members. After the second call ab shares nothing with arcs:
    // it has length 0 but is still a valid set.
    EXPECT_EQ(pb_intersect_sets(ab, ba), RTNORM);
    ASSERT_EQ(acedSSLength(ab, &count), RTNORM);
    EXPECT_EQ(count, 2) << "a set intersected with the same members stays";
    EXPECT_EQ(pb_intersect_sets(ab, arcs), RTNORM);
    ASSERT_EQ(acedSSLength(ab, &count), RTNORM);
    EXPECT_EQ(count, 0);
    // The host allows only a limited number of open selection sets, so each one made here is given
    // back.
    for (ads_name* s : {&arcs, &lines, &none, &ab, &ba}) acedSSFree(*s);
}

TEST_F(PbDrawingTest, SystemVariablesByType) {
    ASSERT_EQ(pb_set_aktuelle_sysvariable_short(L"USERI3", 41), RTNORM);
    short counter = 0;
    ASSERT_EQ(pb_get_aktuelle_sysvariable_short(L"USERI3", &counter), RTNORM);
    EXPECT_EQ(counter, 41);
    ASSERT_EQ(pb_set_aktuelle_sysvariable_real(L"USERR1", 2.5), RTNORM);
    double real = 0;
    ASSERT_EQ(pb_get_aktuelle_sysvariable_real(L"USERR1", &real), RTNORM);
    EXPECT_DOUBLE_EQ(real, 2.5);
    // Prefilled so that the check for "0", the current layer of a new drawing, shows that the
    // buffer was overwritten.
    ACHAR text[kPbSysVarTextSize] = L"unchanged";
    ASSERT_EQ(pb_get_aktuelle_sysvariable_string(L"CLAYER", text), RTNORM);
    EXPECT_EQ(std::wstring(text), L"0");
    // No report up to here. The two calls below fail, one on the type and one on the name, and
    // each adds one report, which makes the final count 2.
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
    EXPECT_EQ(pb_get_aktuelle_sysvariable_real(L"CLAYER", &real), RTERROR) << "a text is no real";
    EXPECT_EQ(pb_set_aktuelle_sysvariable_short(L"NOSUCHVARIABLE", 1), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 2);
}

TEST_F(PbDrawingTest, HighlightsAndPauses) {
    ads_name a, b, set;
    append(line(), a);
    append(line(), b);
    acedSSAdd(a, nullptr, set);
    acedSSAdd(b, set, set);
    // Opens the entity by its object id and asks it for its highlight state. An entity that cannot
    // be opened counts as not highlighted.
    auto highlighted = [](const ads_name name) {
        AcDbObjectId id;
        acdbGetObjectId(id, name);
        AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForRead);
        return ent.openStatus() == Acad::eOk && ent->isHighlighted();
    };
    ASSERT_EQ(pb_ausleuchten_elements_set(set), RTNORM);
    EXPECT_TRUE(highlighted(a));
    EXPECT_TRUE(highlighted(b));
    // One redraw is recorded per member, the first for a, the first one added. Mode 3 of a redraw
    // highlights, and mode 4 below takes the highlight away.
    ASSERT_EQ(aced::screen::redraws().size(), 2u);
    EXPECT_EQ(aced::screen::redraws()[0].handle, handleOf(a));
    EXPECT_EQ(aced::screen::redraws()[0].mode, 3);
    ASSERT_EQ(pb_redraw_elements_set(set, 4), RTNORM);
    EXPECT_FALSE(highlighted(a));
    acedSSFree(set);

    // The three script lines answer the three pauses in this order. Return and a point both let
    // the program go on; only Esc gives RTERROR.
    script(L"<Enter>\n1,2\n<Esc>\n");
    EXPECT_EQ(pb_stopk(L"\nWeiter"), RTNORM) << "Return";
    EXPECT_EQ(pb_stopk(L"\nWeiter"), RTNORM) << "a point";
    EXPECT_EQ(pb_stopk(L"\nWeiter"), RTERROR) << "Esc";

    script(L"<Enter>\n");
    const ads_point one[1] = {{0, 0, 0}};
    EXPECT_EQ(pb_draw_points_temp(one, 1, 1), RTNORM);
    EXPECT_TRUE(aced::screen::vectors().empty()) << "one point draws nothing";
    EXPECT_TRUE(win::ui::inputQueue().empty()) << "and still pauses";
    // Three points give two vectors, from (0,0) to (1,0) and on to (1,1): n points make n - 1
    // segments, with none back to the start.
    script(L"<Esc>\n");
    const ads_point three[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    EXPECT_EQ(pb_draw_points_temp(three, 3, 2), RTNORM) << "whatever the pause gives";
    EXPECT_EQ(aced::screen::vectors().size(), 2u);
}

// A page shows 18 entries in boxes 3 to 20, box 24 turns forward and box 25 back. On page p,
// counted from 0, box b stands for entry 18p + b - 2, so box 5 on the second page is 18 + 5 - 2 =
// 21. Box 22 ends the choice with -1.
TEST_F(PbDrawingTest, ScreenMenuChooser) {
    LISTE_STRING* list = nullptr;
    for (int i = 1; i <= 40; ++i) pb_append_liste_string(&list, (L"entry " + std::to_wstring(i)).c_str());
    struct Case {
        const wchar_t* picks;
        int status, choice;
    } cases[] = {
        {L"@screenmenu 24\n@screenmenu 5\n", RTNORM, 21},
        {L"@screenmenu 24\n@screenmenu 6\n", RTNORM, 22},
        {L"@screenmenu 22\n", RTNORM, -1},
        {L"@screenmenu 24\n@screenmenu 22\n", RTNORM, -1},
        {L"@screenmenu 25\n@screenmenu 2\n@screenmenu 3\n", RTNORM, 1},  // no previous page on page 1
        {L"@screenmenu 24\n@screenmenu 24\n@screenmenu 24\n@screenmenu 25\n@screenmenu 20\n", RTNORM, 36},
        {L"<Esc>\n", RTERROR, 99},
    };
    for (const Case& c : cases) {
        script(c.picks);
        // The 99 must survive Esc, which shows that a cancelled choice leaves the caller's value
        // alone.
        int choice = 99;
        EXPECT_EQ(pb_choose_from_list(L"Title", list, &choice), c.status) << std::string(c.picks, c.picks + 12);
        EXPECT_EQ(choice, c.choice);
        // Picks that a failed case did not read would otherwise answer the next case.
        win::ui::inputQueue().clear();
    }
    // The last page holds entries 37 to 40 in boxes 3 to 6; box 7 is empty there.
    script(L"@screenmenu 24\n@screenmenu 24\n@screenmenu 7\n@screenmenu 6\n");
    int choice = 0;
    ASSERT_EQ(pb_choose_from_list(L"Title", list, &choice), RTNORM);
    EXPECT_EQ(choice, 40);
    EXPECT_EQ(aced::screen::menuBoxText(0), L"Title");
    EXPECT_EQ(aced::screen::menuBoxText(1), L"* * * *");
    EXPECT_EQ(aced::screen::menuBoxText(22), L"Neu");
    EXPECT_EQ(aced::screen::menuBoxText(25), L"vorige");
    EXPECT_EQ(aced::screen::menuBoxText(24), std::wstring(16, L' ')) << "no next page after the last";
    EXPECT_EQ(aced::screen::menuBoxText(6), L"entry 40");
    // The chooser worked on the same list in all the runs above; the test owns it and releases it
    // once, at the end.
    pb_release_liste_string(&list);
}

TEST_F(PbDrawingTest, TransformsOfPointsAndAngles) {
    ads_point normal;
    ASSERT_EQ(pb_ucs_normal(normal), RTNORM);
    EXPECT_DOUBLE_EQ(normal[2], 1.0);
    double angle = 0.7;
    ASSERT_EQ(pb_trans_angle_ucs_ocs(normal, &angle), RTNORM);
    EXPECT_NEAR(angle, 0.7, 1e-12) << "the world UCS changes nothing";

    // A UCS turned by 90 degrees about the world z axis.
    ASSERT_EQ(db()->setUcs(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis), Acad::eOk);
    // The UCS x axis is the world y axis here, so (1, 0) becomes (0, 1). Both calls convert the
    // point in place, and the second must bring it back.
    ads_point p = {1, 0, 0};
    ASSERT_EQ(pb_trans_ucs_wcs(p), RTNORM);
    EXPECT_NEAR(p[0], 0, 1e-12);
    EXPECT_NEAR(p[1], 1, 1e-12);
    ASSERT_EQ(pb_trans_wcs_ucs(p), RTNORM);
    EXPECT_NEAR(p[0], 1, 1e-12);
    EXPECT_NEAR(p[1], 0, 1e-12);
    ASSERT_EQ(pb_ucs_normal(normal), RTNORM);
    EXPECT_NEAR(normal[2], 1.0, 1e-12);

    // Back to the world UCS, so that only the direction of the normal affects the angles below.
    ASSERT_EQ(db()->setUcs(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis), Acad::eOk);
    // For the normal (0, 0, -1) the arbitrary axis rule gives the object x axis as world y cross
    // normal, which is (-1, 0, 0). The UCS x direction, angle 0, is therefore half a turn away. It
    // may come as plus or minus pi, hence the absolute value.
    const ads_point down = {0, 0, -1};
    angle = 0;
    ASSERT_EQ(pb_trans_angle_ucs_ocs(down, &angle), RTNORM);
    EXPECT_NEAR(std::fabs(angle), std::numbers::pi, 1e-12) << "the object x axis points the other way";
    ASSERT_EQ(pb_trans_angle_ocs_ucs(down, &angle), RTNORM);
    // Going back may end at 0 or at a full turn, which are the same direction; the remainder
    // treats them alike.
    EXPECT_NEAR(std::fabs(std::remainder(angle, 2 * std::numbers::pi)), 0, 1e-12);
    const ads_point a = {1, 0, 0}, b = {0, 1, 0};
    ads_point cross;
    pb_cross_product(cross, a, b);
    EXPECT_EQ(cross[2], 1);
}
