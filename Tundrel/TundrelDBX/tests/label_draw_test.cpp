// Plan labels of doors, windows and window assemblies drawn through their scale representations
// into the explode stream: where the centre line, leader and texts land in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "AcDbObjectReactor.h"
#include "AcDbMText.h"
#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "AecPropertySets.h"
#include "AcDbLayerTable.h"
#include "ArchAssemblyDispRepPlan.h"
#include "ArchDoorDispRepPlan.h"
#include "ArchFormeln.h"
#include "ArchInsertDisp.h"
#include "ArchWindowDispRepPlan.h"
#include "LabelCache.h"
#include "LabelOffsets.h"
#include "AecStreamGrips.h"
#include "AcDbText.h"
#include "AcDbRegAppTable.h"
#include "ArchPosNumbering.h"
#include "TundrelModule.h"
#include "TundrelQuery.h"
#include "aced/draw_recorder.h"
#include "TundrelDBXApp.h"
#include "tundrel_fixture.h"

namespace {

// Tolerance for text heights; points are compared with the default AcGeTol instead.
constexpr double kTol = 1e-9;

// What exploding drew: a line (from, to) or a text (contents at location, height, rotation).
struct Piece {
    // With both flags false the piece is a line, and only then does `to` mean anything. Texts and
    // blocks keep their position in `from`.
    bool text = false;
    bool block = false;
    std::wstring contents;
    AcGePoint3d from, to;
    double height = 0.0, rotation = 0.0;
};

// Base fixture: one wall with a door and a window, plus helpers that make a scale representation
// current, change its default properties, explode an opening and compare the pieces. Changes go
// into the fixture's database and last until the end of the test, so a later step in the same test
// starts from what earlier steps set.
class PlanLabels : public tundreltest::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        ASSERT_EQ(aecProvideViewReps(db.get()), Acad::eOk);
        ASSERT_EQ(TundrelDBXApp::getApp()->initDwg(), Acad::eOk);
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        setup->setLengthUnit(2);   // metres
        setup->close();
        wall = tundreltest::addTestWall(db.get());
        // The distance runs to the near edge of the opening. The door covers x 2.0 to 3.01 with
        // its centre at 2.505, the window 4.0 to 5.26 with its centre at 4.63. The expected label
        // positions below are measured from these centres, and the window's sill of 0.9 is the z
        // of its label.
        door = add(aecAddDoor, 2.0, 1.01, 2.01, 0.0);
        window = add(aecAddWindow, 4.0, 1.26, 1.51, 0.9);
        SetLabelDatabase(db.get());
    }
    // Takes the aecAdd function as a pointer, so doors and windows share one path. A helper that
    // returns a value cannot use the ASSERT macros, hence EXPECT here and in the helpers like it.
    AcDbObjectId add(Acad::ErrorStatus (*make)(AcDbDatabase*, const AecOpeningParams&, AcDbObjectId&), double at,
                     double width, double height, double sill) {
        AecOpeningParams params;
        params.wallId = wall;
        params.distance = at;
        params.width = width;
        params.height = height;
        params.sill = sill;
        AcDbObjectId id;
        EXPECT_EQ(make(db.get(), params, id), Acad::eOk);
        return id;
    }
    // 50 and 100 have sets of their own; other scales, 200 among them, get the low-detail set.
    static const ACHAR* setOf(int scale) {
        return scale == 50 ? kAecSetPlanHigh : scale == 100 ? kAecSetPlanMedium : kAecSetPlanLow;
    }
    // The rep object of the class, placed in the plan set of its scale, that set's
    // configuration made current.
    AcDbObjectId show(AcRxClass* repClass, int scale) {
        AcDbObjectId repId, setId;
        EXPECT_EQ(aecRepOfClass(db.get(), repClass, repId), Acad::eOk);
        EXPECT_EQ(aecDisplaySetId(db.get(), setOf(scale), setId), Acad::eOk);
        AecDbDispSet* set = nullptr;
        EXPECT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
        // A test may show the same representation again, so it is added only when the set does not
        // hold it yet.
        if (!set->contains(repId)) set->addRep(repId);
        set->close();
        EXPECT_EQ(aecSetCurrentDisplayConfig(db.get(), setOf(scale)), Acad::eOk);
        return repId;
    }
    // The default label properties of the rep (made when missing), open for write.
    template <class Props>
    Props* labelProps(AcDbObjectId repId) {
        EXPECT_EQ(aecEnsureDefaultDisplayProps(db.get(), repId), Acad::eOk);
        Props* props = nullptr;
        EXPECT_EQ(aecOpenObject(props, aecDefaultDisplayProps(repId), AcDb::kForWrite), Acad::eOk);
        // Handed over still open for write: the caller has to close it, as editDefaults does,
        // before the label can be drawn with the new values.
        return props;
    }
    // Turns the exploded entities into plain values. The entities belong to no database and are
    // owned by the caller of AcDbEntity::explode, so each is deleted once its data is copied into
    // a Piece.
    std::vector<Piece> explode(AcDbObjectId id) {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        AcDbVoidPtrArray made;
        entity->explode(made);
        entity->close();
        std::vector<Piece> pieces;
        for (int i = 0; i < made.length(); ++i) {
            auto* e = static_cast<AcDbEntity*>(made[i]);
            Piece p;
            if (const auto* line = AcDbLine::cast(e)) {
                p.from = line->startPoint();
                p.to = line->endPoint();
            } else if (const auto* text = AcDbMText::cast(e)) {
                // The labels' multiline texts are attached at their lower left corner. The
                // positions expected by the tests rely on this: with another attachment the same
                // location would mean another place on the text.
                EXPECT_EQ(text->attachment(), AcDbMText::kBottomLeft);
                p.text = true;
                p.contents = text->contentsConst();
                p.from = text->location();
                p.height = text->textHeight();
                p.rotation = text->rotation();
            } else if (const auto* single = AcDbText::cast(e)) {
                p.text = true;
                p.contents = single->textStringConst();
                p.from = single->position();
                p.height = single->height();
                p.rotation = single->rotation();
            } else if (const auto* symbol = AcDbBlockReference::cast(e)) {
                p.block = true;
                p.from = symbol->position();
            } else {
                // The blank piece is still pushed after this failure, so it counts as a line in
                // linesOf.
                ADD_FAILURE() << "neither a line nor a text: " << e->isA()->name();
            }
            pieces.push_back(p);
            delete e;
        }
        return pieces;
    }
    // The first match wins when a text occurs twice. The pointer leads into `pieces` and is valid
    // only as long as that vector lives; null means that no such text was drawn.
    static const Piece* textOf(const std::vector<Piece>& pieces, const std::wstring& contents) {
        for (const Piece& p : pieces)
            if (p.text && p.contents == contents) return &p;
        return nullptr;
    }
    // Like textOf this returns pointers into the argument. With a temporary, as in
    // linesOf(explode(door)).size(), they may be counted but not followed after the statement.
    static std::vector<const Piece*> linesOf(const std::vector<Piece>& pieces) {
        std::vector<const Piece*> lines;
        for (const Piece& p : pieces)
            if (!p.text && !p.block) lines.push_back(&p);
        return lines;
    }
    // The label's lines run across the wall, so x and z are the same at both ends and only y
    // changes. Note the order of the arguments: z comes before the two y values. A failing ASSERT
    // leaves just this helper, and the test goes on.
    static void expectLine(const Piece* line, double x, double z, double y0, double y1) {
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->from.isEqualTo(AcGePoint3d(x, y0, z), AcGeTol()))
            << line->from.x << " " << line->from.y << " " << line->from.z;
        EXPECT_TRUE(line->to.isEqualTo(AcGePoint3d(x, y1, z), AcGeTol())) << line->to.x << " " << line->to.y;
    }
    // The angle is given in degrees and compared in radians. The contents are narrowed character
    // by character for the failure message only; the search uses the wide string.
    static void expectText(const std::vector<Piece>& pieces, const std::wstring& contents, double x, double y, double z,
                           double height, double degrees) {
        const Piece* text = textOf(pieces, contents);
        ASSERT_NE(text, nullptr) << std::string(contents.begin(), contents.end());
        EXPECT_TRUE(text->from.isEqualTo(AcGePoint3d(x, y, z), AcGeTol()))
            << std::string(contents.begin(), contents.end()) << " at " << text->from.x << " " << text->from.y << " "
            << text->from.z;
        EXPECT_NEAR(text->height, height, kTol);
        EXPECT_NEAR(text->rotation, degrees * std::numbers::pi / 180.0, 1e-9);
    }

    // The texts drawn, in drawing order.
    static std::vector<std::wstring> textsOf(const std::vector<Piece>& pieces) {
        std::vector<std::wstring> texts;
        for (const Piece& p : pieces)
            if (p.text) texts.push_back(p.contents);
        return texts;
    }
    // Runs `change` on the entity of `id` open for write as T.
    template <class T, class Change>
    void edit(AcDbObjectId id, Change change) {
        // The change runs between open and close and must not close the object itself. An ASSERT
        // that fails inside the lambda returns from the lambda only, so the object is closed all
        // the same.
        T* object = nullptr;
        ASSERT_EQ(aecOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
        change(object);
        object->close();
    }
    // Edits the default properties of the representation of class `repClass`.
    template <class Props, class Change>
    void editDefaults(AcRxClass* repClass, Change change) {
        // Works on the defaults of the representation, not on one opening. Several calls in a test
        // add up: a property that a later change does not name keeps its earlier value.
        AcDbObjectId repId;
        ASSERT_EQ(aecRepOfClass(db.get(), repClass, repId), Acad::eOk);
        Props* props = labelProps<Props>(repId);
        ASSERT_NE(props, nullptr);
        change(props);
        props->close();
    }
    // The door type belongs to the style and not to the door, so tests that change the type edit
    // the object of this id.
    AcDbObjectId styleOf(AcDbObjectId id) {
        AecDbEntity* entity = nullptr;
        EXPECT_EQ(aecOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
        const AcDbObjectId style = entity->styleId();
        entity->close();
        return style;
    }

    // The block "POSNR_SYMBOL" of the position-number symbol, its attribute tagged "posnr".
    void addPosNumberBlock() {
        AcDbBlockTable* blocks = nullptr;
        ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord;
        block->setName(L"POSNR_SYMBOL");
        ASSERT_EQ(blocks->add(block), Acad::eOk);
        blocks->close();
        // The attribute sits at the block's origin, so its text lands on the insertion point of
        // the symbol. Its height of 2.5 is drawn as 0.25 at scale 100, which the position number
        // test expects.
        auto* definition = new AcDbAttributeDefinition(AcGePoint3d(), L"", L"posnr", L"Number", AcDbObjectId());
        definition->setHeight(2.5);
        block->appendAcDbEntity(definition);
        definition->close();
        block->close();
    }

    AcDbObjectId wall, door, window;
};

// A representation whose display name is written in lower case, standing in for the
// installation representation of doors.
class LowerCaseInsertRep : public ArchDoorInsertDispRep {
public:
    ACRX_DECLARE_MEMBERS(LowerCaseInsertRep);
    void viewTypeDisplayName(std::wstring& name) const override { name = L"arch einbau"; }
};
ACRX_DXF_DEFINE_MEMBERS(LowerCaseInsertRep, ArchDoorInsertDispRep, 23, 3, 1, TEST_LOWER_CASE_INSERT_REP, Tests)

TEST_F(PlanLabels, NoLabelWithoutTheInstallationRepresentationUntilOneIsFound) {
    show(ArchDoorDispRepPlan100::desc(), 100);
    show(ArchWindowDispRepPlan100::desc(), 100);
    // Both representations are erased before the first draw, so the label code starts its search
    // with neither of them there.
    AcDbObjectId insertRep, formulaRep;
    ASSERT_EQ(aecRepOfClass(db.get(), ArchDoorInsertDispRep::desc(), insertRep, false), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(db.get(), ArchFormelnDispRep::desc(), formulaRep, false), Acad::eOk);
    for (AcDbObjectId id : {insertRep, formulaRep}) edit<AecDbDispRep>(id, [](AecDbDispRep* rep) { rep->erase(); });
    // Without the installation representation nothing at all is drawn, not even the centre line.
    EXPECT_TRUE(explode(door).empty());
    EXPECT_TRUE(explode(window).empty()) << "a window needs the formula representation too";
    // The failed search must leave the cached id null. An id kept here would stop the next draw
    // from searching again and finding the representation added below.
    EXPECT_TRUE(labelCache().doorInsertRep.isNull());

    // The class has to be registered and the hierarchy rebuilt before its descriptor can serve to
    // find or make a representation.
    LowerCaseInsertRep::rxInit();
    acrxBuildClassHierarchy();
    AcDbObjectId lower;
    ASSERT_EQ(aecRepOfClass(db.get(), LowerCaseInsertRep::desc(), lower), Acad::eOk);
    // The formula representation is still erased at this point, which shows that doors, unlike
    // windows, are labelled without it.
    EXPECT_EQ(textsOf(explode(door)), (std::vector<std::wstring>{L"91", L"181"})) << "searched again, found in any case";
    EXPECT_EQ(labelCache().doorInsertRep, lower);
    // The class registry is shared by the whole process, so the test class is taken out again
    // before other tests run.
    deleteAcRxClass(LowerCaseInsertRep::desc());
}

// The door is 1.3 wide and loses 0.05 of frame on each side, which leaves 1.2. In mode 1 a first
// leaf of 0.8 leaves 0.4 for the second: "80+40". Mode 0 yields "85+45", which adds up to the full
// 130. With 0.65, half of 1.3, the leaves are equal and the width stays one number, "120". Type 5
// is not split although the leaf widths differ.
TEST_F(PlanLabels, DoorBodiesSplitLeavesByTypeAndMode) {
    show(ArchDoorDispRepPlan100::desc(), 100);
    edit<AecDbDoor>(door, [](AecDbDoor* d) {
        d->setWidth(1.3);
        d->setFirstLeafWidth(0.8);
    });
    struct Row {
        int type, dimMode;
        double leaf;
        const wchar_t* width;
    };
    for (const Row& r : {Row{6, 1, 0.8, L"80+40"}, Row{6, 0, 0.8, L"85+45"}, Row{6, 1, 0.65, L"120"},
                         Row{5, 1, 0.8, L"120"}}) {
        SCOPED_TRACE(testing::Message() << r.type << " " << r.dimMode << " " << r.leaf);
        edit<AecDbDoorStyle>(styleOf(door), [&](AecDbDoorStyle* style) { style->setDoorType(r.type); });
        edit<AecDbDoor>(door, [&](AecDbDoor* d) { d->setFirstLeafWidth(r.leaf); });
        editDefaults<ArchOpLabelDispProps>(ArchDoorDispRepPlan100::desc(), [&](ArchOpLabelDispProps* props) {
            props->m_bSplitLeafWidth = true;
            props->m_nDimMode = static_cast<Adesk::Int16>(r.dimMode);
        });
        const auto texts = textsOf(explode(door));
        ASSERT_FALSE(texts.empty());
        // The width is the first text a label draws, so the other texts need no check here.
        EXPECT_EQ(texts.front(), r.width);
    }
}

TEST_F(PlanLabels, WindowAndAssemblyBodiesTakeInstallationValuesAndFormulas) {
    show(ArchWindowDispRepPlan100::desc(), 100);
    struct Row {
        int dimMode;
        double value1, value2, value5;
        std::vector<std::wstring> texts;
    };
    for (const Row& r : {Row{1, 0.0125, 0.0125, 0.0, {L"121", L"150"}}, Row{2, 0.0, 0.0, 0.01, {L"124", L"149"}},
                         Row{7, 0.0, 0.0, 0.0, {L"0", L"0"}}}) {
        SCOPED_TRACE(r.dimMode);
        // All three values are written in each pass, zeros included, because the defaults would
        // otherwise keep those of the row before.
        editDefaults<ArchWindowInsertDispProps>(ArchWindowInsertDispRep::desc(), [&](ArchWindowInsertDispProps* v) {
            v->m_dValue1 = r.value1;
            v->m_dValue2 = r.value2;
            v->m_dValue5 = r.value5;
        });
        editDefaults<ArchOpLabelDispProps>(ArchWindowDispRepPlan100::desc(), [&](ArchOpLabelDispProps* props) {
            props->m_nDimMode = static_cast<Adesk::Int16>(r.dimMode);
            props->m_nLineCount = 0;
        });
        EXPECT_EQ(textsOf(explode(window)), r.texts);
    }

    // A window of two parts is labelled twice; the second label has no lines.
    edit<AecDbWindow>(window, [](AecDbWindow* w) { w->setSecondPart({0.8, 0.46, 0.0, 0.0}); });
    // Back to mode 0 with two text lines, since the loop above left mode 7 and no lines in the
    // same defaults. Mode 0 shows the plain sizes: the parts of 0.8 and 0.46 make up the 1.26 of
    // the window and share its height of 151.
    editDefaults<ArchOpLabelDispProps>(ArchWindowDispRepPlan100::desc(), [](ArchOpLabelDispProps* props) {
        props->m_nDimMode = 0;
        props->m_nLineCount = 2;
    });
    const std::vector<Piece> pieces = explode(window);
    EXPECT_EQ(textsOf(pieces), (std::vector<std::wstring>{L"80", L"151", L"RPH 90", L"FPH 77", L"46", L"151"}));
    // Two lines for each of the two labels, a centre line and a leader.
    EXPECT_EQ(linesOf(pieces).size(), 4u);

    AecOpeningParams params;
    // The assembly gets a wall of its own at y = 5, clear of the door and window. In mode 0 its
    // 2.4 by 2.1 is drawn as "240" and "210".
    ASSERT_EQ(aecAddWall(db.get(), {0, 5, 0}, {6, 5, 0}, 0.3, 2.5, AecDbWall::kCenter, params.wallId), Acad::eOk);
    params.distance = 1.0;
    params.width = 2.4;
    params.height = 2.1;
    AcDbObjectId assemblyId;
    ASSERT_EQ(aecAddWindowAssembly(db.get(), params, assemblyId), Acad::eOk);
    show(ArchAssemblyDispRepPlan200::desc(), 200);
    editDefaults<ArchOpLabelDispProps>(ArchAssemblyDispRepPlan200::desc(),
                                       [](ArchOpLabelDispProps* props) { props->m_nDimMode = 0; });
    EXPECT_EQ(textsOf(explode(assemblyId)), (std::vector<std::wstring>{L"240", L"210"}));
}

// Code 0 draws the RPH line, 1 the FPH line and 2 the STUK line. Flag 8 puts a plus sign before
// the RPH value, flag 16 before the FPH value. The plain STUK value is sill plus height, 0.9 +
// 1.51 = 241. With m_bLintelAddOffset it drops by 15 to 226, and an FPH line that follows it drops
// as well, from 77 to 62. An FPH line that comes first keeps its 77, so the order of the codes
// matters.
TEST_F(PlanLabels, LevelLinesAndTheLintelReference) {
    show(ArchWindowDispRepPlan100::desc(), 100);
    struct Row {
        std::vector<Adesk::Int32> codes;
        int flags;
        bool lintelAddOffset;
        std::vector<std::wstring> lines;
    };
    for (const Row& r : {Row{{0, 1}, 8, false, {L"RPH +90", L"FPH 77"}},
                         Row{{2, 1}, 16, true, {L"STUK 226", L"FPH +62"}},
                         Row{{1, 2}, 16, true, {L"FPH +77", L"STUK 226"}},
                         Row{{1, 2}, 16, false, {L"FPH +77", L"STUK 241"}}}) {
        SCOPED_TRACE(r.flags);
        editDefaults<ArchOpLabelDispProps>(ArchWindowDispRepPlan100::desc(), [&](ArchOpLabelDispProps* props) {
            props->m_aLineCodes = r.codes;
            props->m_nLineCount = static_cast<Adesk::Int16>(r.codes.size());
            props->m_nHeightFlags = static_cast<Adesk::Int16>(r.flags);
            props->m_bLintelAddOffset = r.lintelAddOffset;
        });
        auto texts = textsOf(explode(window));
        ASSERT_EQ(texts.size(), 4u);
        // Width and height come first, so the level lines start at the third text.
        EXPECT_EQ(std::vector<std::wstring>(texts.begin() + 2, texts.end()), r.lines);
    }
}

// At scale 100 the leader runs from 0.40 to 1.15, and both texts are centred on its middle, 0.775.
// A character counts as 0.7 of the text height: "91" is 2 * 0.7 * 0.25 = 0.35 long and starts at
// 0.60, "181" is 0.525 long and starts at 0.5125. The width stands 0.10 left of the line at 2.405.
// The height's baseline lies 0.10 plus its own 0.25 to the right, at 2.855, because a text turned
// by 90 degrees grows towards smaller x.
TEST_F(PlanLabels, DoorLabelAtEachScale) {
    struct Row {
        int scale;
        AcRxClass* rep;
        double centre, leader0, leader1, h, widthX, widthY, heightX, heightY;
    };
    for (const Row& r : {Row{50, ArchDoorDispRepPlan50::desc(), 0.35, 0.35, 0.725, 0.125, 2.455, 0.45, 2.68, 0.40625},
                         Row{100, ArchDoorDispRepPlan100::desc(), 0.40, 0.40, 1.15, 0.25, 2.405, 0.60, 2.855, 0.5125},
                         Row{200, ArchDoorDispRepPlan200::desc(), 0.50, 0.50, 2.00, 0.5, 2.305, 0.90, 3.205, 0.725}}) {
        SCOPED_TRACE(r.scale);
        show(r.rep, r.scale);
        const std::vector<Piece> pieces = explode(door);
        // Exactly two lines and two texts; door labels have no level lines here.
        ASSERT_EQ(pieces.size(), 4u);
        const auto lines = linesOf(pieces);
        ASSERT_EQ(lines.size(), 2u);
        expectLine(lines[0], 2.505, 0.0, 0.0, r.centre);
        expectLine(lines[1], 2.505, 0.0, r.leader0, r.leader1);
        expectText(pieces, L"91", r.widthX, r.widthY, 0.0, r.h, 90);
        expectText(pieces, L"181", r.heightX, r.heightY, 0.0, r.h, 90);
    }
}

// The window label leaves the wall on the other side from the door's: the centre line starts at y
// 0.30 and the leader runs into negative y. Width and height are centred on the leader as for
// doors. The level lines stand unrotated above y 0.30, centred on x 4.63: "RPH 90" at scale 100 is
// 6 * 0.7 * 0.25 = 1.05 long and starts at 4.105. The last line lies 0.6 text heights from 0.30,
// at 0.45, and the one before it 1.2 text heights further, at 0.75.
TEST_F(PlanLabels, WindowLabelAtEachScale) {
    struct Row {
        int scale;
        AcRxClass* rep;
        double centre1, leader1, h, widthX, heightX, textY, lh, lineX, rawY, finishedY;
    };
    for (const Row& r :
         {Row{50, ArchWindowDispRepPlan50::desc(), -0.05, -0.55, 0.175, 4.56, 4.875, -0.48375, 0.125, 4.3675, 0.525, 0.375},
          Row{100, ArchWindowDispRepPlan100::desc(), -0.10, -0.85, 0.25, 4.53, 4.98, -0.7375, 0.25, 4.105, 0.75, 0.45},
          Row{200, ArchWindowDispRepPlan200::desc(), -0.20, -1.70, 0.5, 4.43, 5.33, -1.475, 0.5, 3.58, 1.20, 0.60}}) {
        SCOPED_TRACE(r.scale);
        show(r.rep, r.scale);
        const std::vector<Piece> pieces = explode(window);
        ASSERT_EQ(pieces.size(), 6u);
        const auto lines = linesOf(pieces);
        ASSERT_EQ(lines.size(), 2u);
        expectLine(lines[0], 4.63, 0.9, 0.30, r.centre1);
        expectLine(lines[1], 4.63, 0.9, r.centre1, r.leader1);
        expectText(pieces, L"126", r.widthX, r.textY, 0.9, r.h, 90);
        expectText(pieces, L"151", r.heightX, r.textY, 0.9, r.h, 90);
        expectText(pieces, L"RPH 90", r.lineX, r.rawY, 0.9, r.lh, 0);
        expectText(pieces, L"FPH 77", r.lineX, r.finishedY, 0.9, r.lh, 0);
    }
}

// Counts the modified notifications of the object it is attached to, to tell a property written
// once from one written at each draw.
struct ModifiedCount : AcDbObjectReactor {
    int count = 0;
    void modified(const AcDbObject*) override { ++count; }
};

// A door whose labels take their values from its property set "Tür" as the label settings say.
class DoorLabelSettings : public PlanLabels {
protected:
    // Each source gets its own value, so that the drawn text tells where it came from: the door
    // itself yields "91", the properties 0.9 or "ca. 90", the installation values the fire class
    // "T30" and the property set "T90". Door labels look at entry 1 of the cached settings.
    void SetUp() override {
        PlanLabels::SetUp();
        AcDbObjectId def;
        ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Tür", {L"AecDbDoor"}, false, def), Acad::eOk);
        edit<AecDbPropertySetDef>(def, [](AecDbPropertySetDef* d) {
            // The id is overwritten by each property and not kept; setValue and valueOf look it up
            // again by name.
            Adesk::Int32 id = 0;
            d->addManualProperty(L"Breite", kAecReal, id);
            for (const wchar_t* name : {L"BreiteText", L"Brandschutzklasse", L"Materialwechsel"})
                d->addManualProperty(name, kAecText, id);
        });
        ASSERT_EQ(aecAttachPropertySet(door, def, set), Acad::eOk);
        setValue(L"Breite", _variant_t(0.9));
        setValue(L"BreiteText", _variant_t(L"ca. 90"));
        setValue(L"Brandschutzklasse", _variant_t(L"T90"));
        setValue(L"Materialwechsel", _variant_t(L"Nein"));
        BDP_Settings& settings = labelCache().settings[1];
        settings.m_bValid = true;
        settings.m_strPropSetName = L"Tür";
        show(ArchDoorDispRepPlan100::desc(), 100);
        editDefaults<ArchOpLabelDispProps>(ArchDoorDispRepPlan100::desc(),
                                           [](ArchOpLabelDispProps* props) { props->m_bUseLabelSettings = 1; });
        editDefaults<ArchDoorInsertDispProps>(ArchDoorInsertDispRep::desc(), [](ArchDoorInsertDispProps* values) {
            values->m_bShowFireClass = 1;
            values->m_bWriteFireClass = 1;
            values->m_cStrFireClass = L"T30";
        });
    }
    void setValue(const wchar_t* name, const _variant_t& value) {
        edit<AecDbPropertySet>(set, [&](AecDbPropertySet* data) {
            Adesk::Int32 id = 0;
            ASSERT_EQ(data->propertyNameToId(name, id), Acad::eOk);
            data->setValue(id, value);
        });
    }
    std::wstring valueOf(const wchar_t* name) {
        AecDbPropertySet* data = nullptr;
        EXPECT_EQ(aecOpenObject(data, set, AcDb::kForRead), Acad::eOk);
        Adesk::Int32 id = 0;
        std::wstring text;
        data->propertyNameToId(name, id);
        data->getValueAsText(id, text);
        data->close();
        return text;
    }
    AcDbObjectId set;
};

TEST_F(DoorLabelSettings, WidthFromTheKeysPropertyAsNumberOrText) {
    struct Row {
        const wchar_t* property;
        bool isText;
        const wchar_t* width;
    };
    for (const Row& r : {Row{L"Breite", false, L"90"}, Row{L"BreiteText", true, L"ca. 90"}, Row{L"Fehlt", false, L"0"}}) {
        labelCache().settings[1].setSettingForIndex(3, true, r.property, r.isText);
        const auto texts = textsOf(explode(door));
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), r.width);
    }
}

// The second argument for index 0 decides the direction. When it is true, the label takes "T90"
// from the property and leaves it alone. When it is false, the label draws the installation value
// "T30" and writes it over the property.
TEST_F(DoorLabelSettings, FireClassIsWrittenUnlessTheSettingsReadIt) {
    labelCache().settings[1].setSettingForIndex(0, true, L"Brandschutzklasse", true);
    EXPECT_EQ(textsOf(explode(door)), (std::vector<std::wstring>{L"91", L"181", L"T90"}));
    EXPECT_EQ(valueOf(L"Brandschutzklasse"), L"T90") << "read, never written";

    labelCache().settings[1].setSettingForIndex(0, false, L"Brandschutzklasse", true);
    const std::vector<Piece> pieces = explode(door);
    // The fire class stands 0.20 beyond the leader's end at 1.15. Its baseline at 2.63 is half the
    // text height past 2.505, so the turned text is centred on the leader.
    expectText(pieces, L"T30", 2.63, 1.35, 0.0, 0.25, 90);
    EXPECT_EQ(valueOf(L"Brandschutzklasse"), L"T30");
}

TEST_F(DoorLabelSettings, MaterialChangeDrawsItsLineAndMarksTheProperty) {
    EXPECT_EQ(linesOf(explode(door)).size(), 2u);
    EXPECT_EQ(valueOf(L"Materialwechsel"), L"Nein");
    // The material change is kept with the label offsets at the door, so a chain for scale 100 is
    // written with that flag set. Until then the label has its two usual lines and the property
    // stays "Nein".
    edit<AecDbDoor>(door, [](AecDbDoor* d) {
        AcGeVector3dArray offsets;
        initOffsets(100.0, d, offsets, false, true);
    });
    ModifiedCount watch;
    // The reactor is a local object known to the property set by its address only. It is attached
    // after the setup, so that just the draws are counted, and has to be removed before `watch`
    // goes out of scope.
    const auto watching = [&](bool on) {
        AcDbObject* data = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(data, set, AcDb::kForRead), Acad::eOk);
        on ? data->addReactor(&watch) : data->removeReactor(&watch);
        data->close();
    };
    watching(true);
    // The first draw changes "Nein" to "Ja". The second finds "Ja" already there and must not
    // write, since otherwise each draw would modify the drawing again.
    for (int draw = 0; draw < 2; ++draw) {
        const auto pieces = explode(door);
        const auto lines = linesOf(pieces);
        ASSERT_EQ(lines.size(), 3u);
        // Under the leaf: the width between the frames at the frame depth less the leaf.
        EXPECT_TRUE(lines[0]->from.isEqualTo(AcGePoint3d(2.05, 0.06, 0.0))) << lines[0]->from.x << " " << lines[0]->from.y;
        // The door's 2.0 to 3.01 less 0.05 of frame at each end. The material line is drawn before
        // the centre line and the leader.
        EXPECT_TRUE(lines[0]->to.isEqualTo(AcGePoint3d(2.96, 0.06, 0.0))) << lines[0]->to.x;
        EXPECT_EQ(valueOf(L"Materialwechsel"), L"Ja");
    }
    EXPECT_EQ(watch.count, 1) << "written once, then left alone";
    watching(false);
}

// A stream that checks layers, as a regeneration's does: it keeps what is drawn.
class CheckingStream : public AecStreamAcad {
public:
    explicit CheckingStream(AcDbDatabase* db) : AecStreamAcad(db) {}
    bool drawSegment(const AcGePoint3d&, const AcGePoint3d&) override {
        ++segments;
        return true;
    }
    bool drawEntity(AcDbEntity* entity, bool) override {
        // Only the multiline texts are kept; other entities are accepted and dropped. The contents
        // are copied, as the entity may not outlive the call.
        if (const auto* text = AcDbMText::cast(entity)) texts.emplace_back(text->contentsConst());
        return true;
    }
    int segments = 0;
    std::vector<std::wstring> texts;
};

// Hiding the second annotation removes "FPH 77". "RPH 90" then moves from y 0.75 down to 0.45, the
// place next to the wall, so that no gap is left.
TEST_F(PlanLabels, HiddenPiecesAreLeftOutAndTheirLinesTakeNoRoom) {
    show(ArchWindowDispRepPlan100::desc(), 100);
    editDefaults<ArchOpLabelDispProps>(ArchWindowDispRepPlan100::desc(),
                                       [](ArchOpLabelDispProps* props) { props->AddAnnotation2()->setVisible(false); });
    const std::vector<Piece> pieces = explode(window);
    EXPECT_EQ(textsOf(pieces), (std::vector<std::wstring>{L"126", L"151", L"RPH 90"}));
    expectText(pieces, L"RPH 90", 4.105, 0.45, 0.9, 0.25, 0);   // in the place of the last line

    // A frozen layer drops the centre line for a stream that checks layers.
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* frozen = new AcDbLayerTableRecord;
    frozen->setName(L"Frozen");
    frozen->setIsFrozen(true);
    // The record is closed before the draw, so that the stream can open the layer and see that it
    // is frozen.
    AcDbObjectId frozenId;
    ASSERT_EQ(layers->add(frozenId, frozen), Acad::eOk);
    frozen->close();
    layers->close();
    editDefaults<ArchOpLabelDispProps>(ArchWindowDispRepPlan100::desc(),
                                       [&](ArchOpLabelDispProps* props) { props->Centerline()->setLayerId(frozenId); });
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, window, AcDb::kForRead), Acad::eOk);
    // Drawn through the representations into this stream and not exploded, because the frozen
    // layer has to count. The texts are on other layers and stay; "FPH 77" is still hidden by the
    // earlier change.
    CheckingStream stream(db.get());
    aecDrawThroughReps(&stream, entity);
    entity->close();
    EXPECT_EQ(stream.segments, 1) << "the leader only";
    EXPECT_EQ(stream.texts, (std::vector<std::wstring>{L"126", L"151", L"RPH 90"}));
}

// The same label as in DoorLabelAtEachScale, now taken from the recorder. Points are recorded in
// local coordinates and brought into the world by world(), so the leader's end at (2.505, 1.15)
// and the width at (2.405, 0.60) also prove the transforms.
TEST_F(PlanLabels, ARegenerationDrawsTheLabelAsSegmentsAndTexts) {
    show(ArchDoorDispRepPlan100::desc(), 100);
    aced::DrawRecorder recorder(db.get());
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, door, AcDb::kForRead), Acad::eOk);
    recorder.drawEntity(entity);
    entity->close();
    const auto segments = recorder.primitives(aced::DrawPrimitive::Kind::Polyline);
    ASSERT_EQ(segments.size(), 2u);
    for (const auto& s : segments) ASSERT_EQ(s.points.size(), 2u);
    EXPECT_TRUE(segments[1].world(segments[1].points[1]).isEqualTo(AcGePoint3d(2.505, 1.15, 0.0)));
    const auto texts = recorder.primitives(aced::DrawPrimitive::Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, L"91");
    EXPECT_TRUE(texts[0].world(texts[0].center).isEqualTo(AcGePoint3d(2.405, 0.60, 0.0)))
        << texts[0].world(texts[0].center).x << " " << texts[0].world(texts[0].center).y;
    // Each transform pushed while drawing has been popped; one left over would displace whatever
    // is drawn next.
    EXPECT_EQ(recorder.transformDepth(), 0);
}

// With the block present, the symbol and its number join the usual four pieces. With an unknown
// block name both are left out, the number text too, and the rest of the label is drawn as before.
TEST_F(PlanLabels, PositionNumberSymbolWithItsNumberText) {
    addPosNumberBlock();

    show(ArchDoorDispRepPlan100::desc(), 100);
    struct Row {
        const wchar_t* blockName;
        bool drawn;
    };
    for (const Row& r : {Row{L"POSNR_SYMBOL", true}, Row{L"MISSING", false}}) {
        editDefaults<ArchOpLabelDispProps>(ArchDoorDispRepPlan100::desc(), [&](ArchOpLabelDispProps* props) {
            props->m_bShowPosNr = 1;
            props->m_cStrPosNrBlock = r.blockName;
            props->m_cStrPosNrText = L"T1";
        });
        const std::vector<Piece> pieces = explode(door);
        ASSERT_EQ(pieces.size(), r.drawn ? 6u : 4u);
        if (!r.drawn) continue;
        // Beyond the leader by the symbol's distance: 0.5 + 0.1 + 0.75 + 0.3.
        const auto symbol = std::find_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.block; });
        ASSERT_NE(symbol, pieces.end());
        EXPECT_TRUE(symbol->from.isEqualTo(AcGePoint3d(2.505, 1.65, 0.0))) << symbol->from.x << " " << symbol->from.y;
        expectText(pieces, L"T1", 2.505, 1.65, 0.0, 0.25, 0);
    }
}


// ---- label grips ---------------------------------------------------------------------------------

class LabelGrips : public PlanLabels {
protected:
    // Returns the points alone. The index of a point in this array is the grip number that move
    // expects.
    AcGePoint3dArray grips(AcDbObjectId id) {
        AcGePoint3dArray points;
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        AcDbIntArray modes, ids;
        EXPECT_EQ(entity->getGripPoints(points, modes, ids), Acad::eOk);
        entity->close();
        return points;
    }
    // Moves a single grip and passes the status on unchecked, because some tests expect the move
    // to fail.
    Acad::ErrorStatus move(AcDbObjectId id, int grip, const AcGeVector3d& by) {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
        AcDbIntArray indices;
        indices.append(grip);
        const Acad::ErrorStatus es = entity->moveGripPointsAt(indices, by);
        entity->close();
        return es;
    }
    // The stored offsets of the scale; empty when there is no complete chain.
    AcGeVector3dArray offsetsOf(AcDbObjectId id, double scale) {
        AcGeVector3dArray offsets;
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        bool turn = false, lintel = false, material = false;
        // Emptied on failure, so that a test can tell "nothing stored" by the length and never
        // reads a partial chain.
        if (!getCurrOffsets(scale, entity, offsets, turn, lintel, material)) offsets.setLogicalLength(0);
        entity->close();
        return offsets;
    }
};

// Grip numbers and offset slots are counted differently. Grip 2, the block, belongs to slot 7 and
// grip 3, the number, to slot 8. The first move puts (0.5, 0) into both slots, the second adds
// 0.25 in y to slot 8 alone. The slots hold the sum of the moves since the default position, not
// the last move.
TEST_F(LabelGrips, GripsAreTheLabelPiecesInDrawingOrder) {
    addPosNumberBlock();
    show(ArchDoorDispRepPlan100::desc(), 100);
    editDefaults<ArchOpLabelDispProps>(ArchDoorDispRepPlan100::desc(), [&](ArchOpLabelDispProps* props) {
        props->m_bShowPosNr = 1;
        props->m_cStrPosNrBlock = L"POSNR_SYMBOL";
        props->m_cStrPosNrText = L"T1";
    });
    const AcGePoint3dArray points = grips(door);
    const std::vector<Piece> pieces = explode(door);
    ASSERT_EQ(points.length(), 4) << "width, height, number block, number text";
    EXPECT_TRUE(points[0].isEqualTo(textOf(pieces, L"91")->from)) << points[0].x << " " << points[0].y;
    EXPECT_TRUE(points[1].isEqualTo(textOf(pieces, L"181")->from));
    EXPECT_TRUE(points[2].isEqualTo(AcGePoint3d(2.505, 1.65, 0.0))) << points[2].x << " " << points[2].y;
    EXPECT_TRUE(points[3].isEqualTo(textOf(pieces, L"T1")->from));

    // Moving the block takes the number along; moving the number moves it alone.
    ASSERT_EQ(move(door, 2, AcGeVector3d(0.5, 0, 0)), Acad::eOk);
    ASSERT_EQ(move(door, 3, AcGeVector3d(0, 0.25, 0)), Acad::eOk);
    const AcGeVector3dArray offsets = offsetsOf(door, 100.0);
    ASSERT_EQ(offsets.length(), 9) << "the first move wrote a fresh chain";
    EXPECT_TRUE(offsets[7].isEqualTo(AcGeVector3d(0.5, 0, 0)));
    EXPECT_TRUE(offsets[8].isEqualTo(AcGeVector3d(0.5, 0.25, 0)));
    for (int slot : {0, 1, 2, 6}) EXPECT_TRUE(offsets[slot].isZeroLength()) << slot;
    const AcGePoint3dArray moved = grips(door);
    EXPECT_TRUE(moved[2].isEqualTo(points[2] + AcGeVector3d(0.5, 0, 0)));
    EXPECT_TRUE(moved[3].isEqualTo(points[3] + AcGeVector3d(0.5, 0.25, 0))) << moved[3].x << " " << moved[3].y;
}

// The two level lines own slots 2 and 3. With the first one hidden there are three grips, and the
// last of them, number 2, belongs to slot 3. Taking the grip number as the slot would move the
// wrong line once the first is shown again.
TEST_F(LabelGrips, AHiddenFirstLineLeavesItsSlotUnused) {
    show(ArchWindowDispRepPlan100::desc(), 100);
    EXPECT_EQ(grips(window).length(), 4) << "width, height and two lines";
    editDefaults<ArchOpLabelDispProps>(ArchWindowDispRepPlan100::desc(),
                                       [](ArchOpLabelDispProps* props) { props->AddAnnotation1()->setVisible(false); });
    const AcGePoint3dArray points = grips(window);
    ASSERT_EQ(points.length(), 3);
    const std::vector<Piece> pieces = explode(window);
    ASSERT_NE(textOf(pieces, L"FPH 77"), nullptr);
    EXPECT_TRUE(points[2].isEqualTo(textOf(pieces, L"FPH 77")->from)) << "the second line's grip is the third";
    ASSERT_EQ(move(window, 2, AcGeVector3d(0, -0.3, 0)), Acad::eOk);
    const AcGeVector3dArray offsets = offsetsOf(window, 100.0);
    ASSERT_EQ(offsets.length(), 9);
    EXPECT_TRUE(offsets[2].isZeroLength()) << "the hidden first line's slot stays unused";
    EXPECT_TRUE(offsets[3].isEqualTo(AcGeVector3d(0, -0.3, 0)));
}

TEST_F(LabelGrips, StretchZeroMovesAndOtherGripsLeaveTheOffsets) {
    const AcDbObjectId repId = show(ArchDoorDispRepPlan100::desc(), 100);
    // The command name is given in lower case at the start and in upper case at the end, and both
    // must be recognised. While STRETCH runs, a grip move reports success but stores nothing.
    tundrelObjects().editorReactor->commandWillStart(L"stretch");
    EXPECT_EQ(move(door, 0, AcGeVector3d(1, 0, 0)), Acad::eOk);
    tundrelObjects().editorReactor->commandEnded(L"STRETCH");
    EXPECT_EQ(offsetsOf(door, 100.0).length(), 0) << "nothing stored during STRETCH";
    // A zero move is refused with eInvalidOffset. That it is refused, and not passed over with eOk
    // as during STRETCH, also shows that the end of the command was noticed.
    EXPECT_EQ(move(door, 0, AcGeVector3d()), Acad::eInvalidOffset);
    // This door has two grips, so number 7 matches no piece. The move is ignored and no chain is
    // written.
    EXPECT_EQ(move(door, 7, AcGeVector3d(1, 0, 0)), Acad::eOk) << "a grip beyond the label's";
    EXPECT_EQ(offsetsOf(door, 100.0).length(), 0);

    // The base class has grips but moves nothing.
    AecDbDoor* opened = nullptr;
    ASSERT_EQ(aecOpenObject(opened, door, AcDb::kForWrite), Acad::eOk);
    ArchDoorDispRepPlan base;
    AcDbIntArray first;
    first.append(0);
    // The zero vector that the scale representation refuses above is accepted here with eOk, since
    // the base class does not look at the move.
    EXPECT_EQ(base.moveGripPointsAt(opened, first, AcGeVector3d()), Acad::eOk);
    opened->close();
    (void)repId;
}

// The offsets are stored under the registered application of their scale. With "ARCH_OFFS_100"
// erased from the table they cannot be attached, and the move must pass that error on to the
// caller.
TEST_F(LabelGrips, AChainThatCannotBeStoredFailsTheMove) {
    show(ArchDoorDispRepPlan100::desc(), 100);
    AcDbRegAppTable* apps = nullptr;
    ASSERT_EQ(db->getRegAppTable(apps, AcDb::kForWrite), Acad::eOk);
    AcDbRegAppTableRecord* app = nullptr;
    ASSERT_EQ(apps->getAt(L"ARCH_OFFS_100", app, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(app->erase(), Acad::eOk);
    app->close();
    apps->close();
    EXPECT_EQ(move(door, 0, AcGeVector3d(0.2, 0, 0)), Acad::eRegappIdNotFound);
}

// The text at (1, 2) under the translation by (10, 5) is recorded at (11, 7). After the pop, the
// multiline text and the block reference are recorded where they stand. Lines and segments answer
// false and leave no point, so the grips contain only pieces that can be moved.
TEST(GripStream, RecordsTextsAndBlocksUnderItsTransformOnly) {
    AecStreamGrips stream(nullptr);
    stream.pushModelTransform(AcGeMatrix3d::translation(AcGeVector3d(10, 5, 0)));
    AcDbText text(AcGePoint3d(1, 2, 0), L"7");
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    AcDbMText mtext;
    mtext.setLocation(AcGePoint3d(3, 0, 0));
    AcDbBlockReference reference(AcGePoint3d(0, 4, 0), AcDbObjectId());
    EXPECT_TRUE(stream.drawEntity(&text));
    EXPECT_FALSE(stream.drawEntity(&line));
    EXPECT_FALSE(stream.drawSegment(AcGePoint3d(), AcGePoint3d(1, 0, 0)));
    stream.popModelTransform();
    EXPECT_TRUE(stream.drawEntity(&mtext));
    EXPECT_TRUE(stream.drawEntity(&reference));
    ASSERT_EQ(stream.points().length(), 3);
    EXPECT_EQ(stream.points()[0], AcGePoint3d(11, 7, 0));
    EXPECT_EQ(stream.points()[1], AcGePoint3d(3, 0, 0));
    EXPECT_EQ(stream.points()[2], AcGePoint3d(0, 4, 0));
    EXPECT_TRUE(stream.slots().isEmpty()) << "slots come from the label core only";
    EXPECT_EQ(stream.addOffsetSlot(6), 0);
    EXPECT_FALSE(stream.wantsHatches());
}

// Three scales have names of their own, and others share that of 200, as 75 does here.
TEST(LabelOffsetNames, ByScale) {
    const std::pair<double, const wchar_t*> cases[] = {
        {50.0, L"ARCH_OFFS_50"}, {100.0, L"ARCH_OFFS_100"}, {200.0, L"ARCH_OFFS_200"}, {75.0, L"ARCH_OFFS_200"}};
    for (const auto& [scale, name] : cases) EXPECT_STREQ(labelOffsetsAppName(scale), name) << scale;
}

// ---- the schedule value "Versatz" -------------------------------------------------------------------

TEST_F(PlanLabels, VersatzIsTheOffsetAcrossTheWall) {
    // With both references 0 the window is centred: a depth of 0.1 in a wall of 0.3 leaves (0.3 -
    // 0.1) / 2 = 0.1 on either side, so the flip changes nothing. With both at 1 the window lies
    // just outside one face, at -0.1, and when flipped just outside the other, at 0.3.
    struct Case {
        int wallReference, openingReference;
        bool flipped;
        double expected;
    };
    const Case cases[] = {{0, 0, false, 0.1}, {0, 0, true, 0.1}, {1, 1, false, -0.1}, {1, 1, true, 0.3}};
    TundrelQuery query;
    // Has to run before the lookup, which finds the number by the function's name.
    query.initFunctions();
    EXPECT_EQ(query.functionNumber(L"Versatz"), 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wallReference << "/" << c.openingReference << (c.flipped ? " flipped" : ""));
        edit<AecDbWindow>(window, [](AecDbWindow* w) { w->setDepth(0.1); });
        AecDbWindow* opened = nullptr;
        ASSERT_EQ(aecOpenObject(opened, window, AcDb::kForRead), Acad::eOk);
        AecDbOpeningAnchor* anchor = nullptr;
        ASSERT_EQ(aecOpenObject(anchor, opened->anchorId(), AcDb::kForWrite), Acad::eOk);
        anchor->setReferences(c.wallReference, c.openingReference);
        // The offset is set to zero so that the references and the flip alone decide the result.
        anchor->setOffset(0.0);
        anchor->setFlips(false, c.flipped);
        // Closed before the query, because an object that is open for write cannot be opened for
        // reading elsewhere.
        anchor->close();
        _variant_t value;
        AecUnitType unit = kAecUnitNone;
        EXPECT_EQ(query.getData(opened, 500, value, unit), Acad::eOk);
        EXPECT_EQ(value.vt, VT_R8);
        EXPECT_NEAR(value.dblVal, c.expected, 1e-12);
        _variant_t other, base;
        // A number that is not its own goes to the base class: same status as a plain AecQuery,
        // and the value stays empty.
        EXPECT_EQ(query.getData(opened, 501, other, unit), AecQuery().getData(opened, 501, base, unit));
        EXPECT_EQ(other.vt, VT_EMPTY);
        opened->close();
    }
    AcDbObject* wallObject = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(wallObject, wall, AcDb::kForRead), Acad::eOk);
    _variant_t untouched;
    AecUnitType unit = kAecUnitNone;
    // A wall is no opening and has no offset across itself. The query answers eNotApplicable and
    // leaves the caller's value as it was.
    EXPECT_EQ(query.getData(wallObject, 500, untouched, unit), Acad::eNotApplicable);
    EXPECT_EQ(untouched.vt, VT_EMPTY);
    wallObject->close();
}

}  // namespace
