// The host's drawing commands typed from the script.
#include <cmath>

#include "AcDbArc.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbMText.h"
#include "AcDbPoint.h"
#include "edit_fixture.h"

class DrawCommands : public EditCommandTest {};

TEST_F(DrawCommands, LinesAndPolylines) {
    // LINE: three segments, Undo of the last, then Close.
    EXPECT_EQ(run(L"LINE", L"0,0 4,0 4,4 9,9 U C"), aced::CommandResult::Status::Ended);
    auto ids = modelSpace();
    ASSERT_EQ(ids.size(), 3u);
    AcDbLine* last = nullptr;
    ASSERT_EQ(acdbOpenObject(last, ids[2], AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(last->startPoint().isEqualTo(AcGePoint3d(4, 4, 0)));
    EXPECT_TRUE(last->endPoint().isEqualTo(AcGePoint3d(0, 0, 0)));
    last->close();

    // PLINE: a 5 x 4 rectangle whose right side is a half circle outward, closed.
    run(L"PLINE", L"0,0 5,0 A 5,4 L 0,4 C");
    ids = modelSpace();
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_NEAR(area(ids[3]), 20.0 + M_PI * 2 * 2 / 2, 1e-9);
    AcDbPolyline* pl = nullptr;
    ASSERT_EQ(acdbOpenObject(pl, ids[3], AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(pl->isClosed());
    EXPECT_EQ(pl->numVerts(), 4u);
    pl->close();

    // PLINE with a width and an arc by its centre; RECTANG.
    run(L"PLINE", L"0,0 W 0.5 <Enter> 10,0 A CE 10,5 10,10 <Enter>");
    run(L"RECTANG", L"0,0 5,4");
    ids = modelSpace();
    ASSERT_EQ(ids.size(), 6u);
    ASSERT_EQ(acdbOpenObject(pl, ids[4], AcDb::kForRead), Acad::eOk);
    double s = 0, e = 0, bulge = 0;
    pl->getWidthsAt(0, s, e);
    pl->getBulgeAt(1, bulge);
    AcGePoint3d end;
    pl->getPointAt(2, end);
    pl->close();
    EXPECT_EQ(s, 0.5);
    EXPECT_NEAR(bulge, 1.0, 1e-12);  // a half circle counter-clockwise
    EXPECT_TRUE(end.isEqualTo(AcGePoint3d(10, 10, 0)));
    EXPECT_DOUBLE_EQ(area(ids[5]), 20.0);
}

TEST_F(DrawCommands, CirclesArcsTextAndPoints) {
    run(L"CIRCLE", L"0,0 2");
    run(L"CIRCLE", L"2P 0,0 4,0");
    run(L"CIRCLE", L"3P 1,0 -1,0 0,1");
    run(L"ARC", L"1,0 0,1 -1,0");
    run(L"ARC", L"C 0,0 0,2 2,0");
    run(L"-TEXT", L"5,5 2 0 Room 1");
    run(L"POINT", L"7,7");
    const auto ids = modelSpace();
    ASSERT_EQ(ids.size(), 7u);
    auto radius = [&](AcDbObjectId id) { return read<double>(id, [](AcDbEntity& e) { return AcDbCircle::cast(&e) ? AcDbCircle::cast(&e)->radius() : -1.0; }); };
    EXPECT_DOUBLE_EQ(radius(ids[0]), 2.0);
    EXPECT_DOUBLE_EQ(radius(ids[1]), 2.0);
    EXPECT_NEAR(radius(ids[2]), 1.0, 1e-12);
    auto arc = [&](AcDbObjectId id) {
        return read<std::array<double, 3>>(id, [](AcDbEntity& e) {
            auto* a = AcDbArc::cast(&e);
            return std::array<double, 3>{a->radius(), a->startAngle(), a->endAngle()};
        });
    };
    // 3P through the top: from 0 to pi; centre, start, end: a quarter from pi/2 to 2pi (clockwise
    // points given counter-clockwise run the long way, as the host draws).
    EXPECT_NEAR(arc(ids[3])[0], 1.0, 1e-12);
    EXPECT_NEAR(arc(ids[3])[1], 0.0, 1e-12);
    EXPECT_NEAR(arc(ids[3])[2], M_PI, 1e-12);
    EXPECT_NEAR(arc(ids[4])[1], M_PI / 2, 1e-12);
    EXPECT_NEAR(std::fmod(arc(ids[4])[2] + 2 * M_PI, 2 * M_PI), 0.0, 1e-12);
    AcDbText* text = nullptr;
    ASSERT_EQ(acdbOpenObject(text, ids[5], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(std::wstring(text->textStringConst()), L"Room 1");
    EXPECT_EQ(text->height(), 2.0);
    text->close();
    EXPECT_EQ(className(ids[6]), "AcDbPoint");
}

// -ATTDEF: modes switched until Enter, tag, prompt and default value, a point (after Justify the
// text is aligned on it), height and rotation. A constant attribute asks for its value only.
TEST_F(DrawCommands, AttributeDefinitions) {
    run(L"-ATTDEF", L"I V I I\n<Enter>\nROOM\nName of the room\nOffice 1\nJ C 2,3 0.25 90");
    run(L"-ATTDEF", L"C <Enter> LEVEL\nGround floor\n0,0 <Enter> 0");
    run(L"-ATTDEF", L"<Enter>\n<Enter>");  // no tag: nothing
    const auto ids = modelSpace();
    ASSERT_EQ(ids.size(), 2u);
    const struct {
        const wchar_t *tag, *prompt, *value;
        bool invisible, constant, verify;
        AcDb::TextHorzMode justify;
        AcGePoint3d at;
        double height, rotation;
    } expected[] = {
        {L"ROOM", L"Name of the room", L"Office 1", true, false, true, AcDb::kTextCenter, {2, 3, 0}, 0.25, M_PI / 2},
        {L"LEVEL", L"", L"Ground floor", false, true, false, AcDb::kTextLeft, {0, 0, 0}, 0.25, 0.0},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        AcDbAttributeDefinition* a = nullptr;
        ASSERT_EQ(acdbOpenObject(a, ids[i], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(std::wstring(a->tagConst()), e.tag);
        EXPECT_EQ(std::wstring(a->promptConst()), e.prompt);
        EXPECT_EQ(std::wstring(a->textStringConst()), e.value);
        EXPECT_EQ(bool(a->isInvisible()), e.invisible) << i;
        EXPECT_EQ(bool(a->isConstant()), e.constant) << i;
        EXPECT_EQ(bool(a->isVerifiable()), e.verify) << i;
        EXPECT_FALSE(a->isPreset());
        EXPECT_EQ(a->horizontalMode(), e.justify) << i;
        EXPECT_TRUE((e.justify == AcDb::kTextLeft ? a->position() : a->alignmentPoint()).isEqualTo(e.at)) << i;
        EXPECT_DOUBLE_EQ(a->height(), e.height);
        EXPECT_NEAR(a->rotation(), e.rotation, 1e-12);
        a->close();
    }
}

// MTEXT: the box of two corners in its rotated system places the text by its justification;
// Width ends the box; the lines typed until an empty one become paragraphs.
TEST_F(DrawCommands, MultiLineTexts) {
    run(L"MTEXT", L"0,-25 _J _TC _ROTATION 0 3000,-25\nObst\n<Enter>");
    run(L"MTEXT", L"10,0 J BC R 90 10,300\nA\nB\n<Enter>");
    run(L"MTEXT", L"0,0 H 7 W 40\nWide\n<Enter>");
    run(L"MTEXT", L"0,0 5,5\n<Enter>");  // no line: nothing
    const auto ids = modelSpace();
    ASSERT_EQ(ids.size(), 3u);
    const struct {
        const wchar_t* contents;
        AcGePoint3d at;
        double width, rotation, height;
        AcDbMText::AttachmentPoint attachment;
    } expected[] = {
        {L"Obst", {1500, -25, 0}, 3000, 0.0, 2.5, AcDbMText::kTopCenter},
        {L"A\\PB", {10, 150, 0}, 300, M_PI / 2, 2.5, AcDbMText::kBottomCenter},
        {L"Wide", {0, 0, 0}, 40, 0.0, 7.0, AcDbMText::kTopLeft},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        AcDbMText* t = nullptr;
        ASSERT_EQ(acdbOpenObject(t, ids[i], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(std::wstring(t->contentsConst()), e.contents) << i;
        EXPECT_TRUE(t->location().isEqualTo(e.at)) << i << ": " << t->location().x << "," << t->location().y;
        EXPECT_NEAR(t->width(), e.width, 1e-9) << i;
        EXPECT_NEAR(t->rotation(), e.rotation, 1e-9) << i;
        EXPECT_DOUBLE_EQ(t->textHeight(), e.height) << i;
        EXPECT_EQ(t->attachment(), e.attachment) << i;
        t->close();
    }
}
