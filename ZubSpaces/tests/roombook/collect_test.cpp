// The room book's collection: the rows of rooms and hierarchies, areas in square metres, the
// order of children, the traceable sections, and the evaluation kinds that write elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "AcDbText.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDrawingSetup.h"
#include "AecGe.h"
#include "AecPropertySets.h"
#include "MakeExlProt.h"
#include "RaumAuswerungKreuztabelle.h"
#include "ZUB_CAecGeometry.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "QuorvelSpaceSketch.h"
#include "ZubCollectionCache.h"
#include "ZubSpacesApp.h"
#include "win/ui_driver.h"
#include "arch_working_drawing.h"
#include "roombook_fixture.h"

namespace {

using P = QuorvelSpacePrefs;

// One cell as the tests read it.
struct CellText {
    // The row number stored in the cell itself, not the one of the row that holds it.
    int row;
    std::wstring column, text;
    // In the expected values flag 1 stands for bold, alignment 2 for right-aligned and 0 for no
    // special alignment.
    int size, flags, alignment;
    // Compares all six members, so a cell with the right text but a wrong size, flag or alignment
    // is a mismatch.
    bool operator==(const CellText&) const = default;
};

// Flattens the protocol into one list, rows in their order and cells in the order they have within
// the row. Comparing whole lists therefore checks the order of the cells too. A row without cells
// leaves no trace here, so the tests read group ends and row formats from getZeilen instead.
std::vector<CellText> cellsOf(const ZUB_CExlProtokoll& p) {
    std::vector<CellText> cells;
    for (const ZUB_ExlZeile* row : p.getZeilen())
        for (const ZUB_ExlZelle* cell : row->m_aZellen)
            cells.push_back({cell->m_iZeile, std::wstring(cell->m_cStrSpalte), std::wstring(cell->m_cStrText),
                             cell->m_iSize, cell->m_iFlags, cell->m_iAusrichtung});
    return cells;
}

// Lets the test library print a cell in a failure message, as in 12 F '12.' 10/1/2. It stands in
// the same namespace as CellText so that it is found by argument lookup. Each wide character is
// narrowed to one char, which is enough for the plain letters of these tests.
std::ostream& operator<<(std::ostream& out, const CellText& c) {
    return out << c.row << " " << std::string(c.column.begin(), c.column.end()) << " '"
               << std::string(c.text.begin(), c.text.end()) << "' " << c.size << "/" << c.flags << "/" << c.alignment;
}

// A working drawing ready for the room book: standard dictionary entries, evaluation kind 0 and
// the first template. Tests add rooms and hierarchies, run collect and look at the protocol's rows
// through cellsOf. What a test draws stays until its end, so the cases of one loop share a
// drawing, and each case passes just the ids it made.
class CollectTest : public arch::testing::WorkingDrawing {
protected:
    // The base class goes first, because the lines after it work on db.
    void SetUp() override {
        WorkingDrawing::SetUp();
        CZubAecSpacesApp::initStandardDictEntries(db.get());
        // Kind 0 writes the rows into the protocol itself. The attribute list (1) and the cross
        // table (2) are chosen by the tests that need them.
        P::setIntMember(P::kEvaluationKind, 0, db.get());
        roombook::setTemplate(1, roombook::templatePath());
    }
    // Changes the unit in the drawing's setup, from which lengths and areas get their meaning. The
    // assertion ends this helper alone, so after a failure the test goes on with the old unit.
    void setLengthUnit(int unit) {
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        setup->setLengthUnit(unit);
        setup->close();
    }
    // The room book of the hierarchies and rooms, without sketch or traceable sections unless
    // `traceable`.
    void collect(ZUB_CExlProtokoll& p, AcDbObjectIdArray hierarchies, AcDbObjectIdArray rooms, int traceable = 0) {
        // The rooms are brought up to date before they are read, so what a test changed in them
        // reaches the rows. Both arrays came in by value: the collection takes them by reference
        // and may take ids out, which must not reach the caller's lists.
        GetAppFromDbx().updateRooms(db.get());
        // Set on the protocol before it starts, since the rows are made during the start call.
        p.setExcelNachvollziehbareBerechnung(traceable);
        EXPECT_EQ(p.startProtokollierung(hierarchies, rooms, false), 1);
    }
};

// The spaces object library offers the traceable calculation while this lives.
class WithTraceableCalculation {
public:
    // Remembers the flag's value and switches it on. The object has to be a named variable that
    // lives as long as the collections under test, for its destructor puts the old value back.
    WithTraceableCalculation() : extended_(GetAppFromDbx().bExtendedFeatures) { GetAppFromDbx().bExtendedFeatures = 1; }
    ~WithTraceableCalculation() { GetAppFromDbx().bExtendedFeatures = extended_; }
    // No copies: each copy's destructor would write the flag again, and the first one to go would
    // end the calculation for the others.
    WithTraceableCalculation(const WithTraceableCalculation&) = delete;
    WithTraceableCalculation& operator=(const WithTraceableCalculation&) = delete;

private:
    int extended_;
};

// Keeps the order given, which matters where the first of several spaces wins, and keeps
// duplicates.
AcDbObjectIdArray idsOf(std::initializer_list<AcDbObjectId> ids) {
    AcDbObjectIdArray array;
    for (const AcDbObjectId& id : ids) array.append(id);
    return array;
}

// The rows run from 7 to 12: heading, type, factor, covering, an empty row 11 and the area. The
// room is 4 by 3, so the area reads 12 with a trailing point, as whole numbers are written here.
TEST_F(CollectTest, APlainRoomGetsItsSixRows) {
    const AcDbObjectId room = roombook::roomOver(db.get(), 0, 0, 4, 3, L"R1");
    ZUB_CExlProtokoll p(0);
    collect(p, AcDbObjectIdArray(), idsOf({room}));
    const std::wstring name = roombook::roomBookName(room);
    std::wstring designation, style, covering;
    QuorvelSpace* r = nullptr;
    // Designation, style and covering are read from the room instead of being spelled out, so the
    // test checks where they are written and does not depend on the defaults a new room gets.
    ASSERT_EQ(acdbOpenObject(r, room, AcDb::kForRead), Acad::eOk);
    designation = r->getcStrRaumbezeichnung();
    double unused = 1.0;
    style = r->getcStrSpaceStyleName(unused);
    covering = r->getcStrBodenbelag();
    r->close();
    const std::vector<CellText> expected = {
        {7, L"B", name, 12, 1, 0},
        {7, L"C", designation, 12, 1, 0},
        {8, L"C", L"Type:", 10, 0, 0},
        {8, L"D", style, 10, 0, 0},
        {9, L"C", L"Factor", 10, 0, 0},
        {9, L"D", L"1.", 10, 0, 0},
        {10, L"C", L"Covering", 10, 0, 0},
        {10, L"D", covering, 10, 0, 0},
        {12, L"C", L"Area:", 10, 1, 0},
        {12, L"F", L"12.", 10, 1, 2},
    };
    EXPECT_EQ(cellsOf(p), expected);
    // One past the area row, where the next entry would go on.
    EXPECT_EQ(p.getAktZeileNummer(), 13);
}

// The text of `column` in the row whose column C holds `label`; "(none)" when there is none.
std::wstring besideLabel(const ZUB_CExlProtokoll& p, const wchar_t* label, const wchar_t* column) {
    // Searches labels in column C alone. That tells a room's own area rows from those of a
    // traceable section, whose labels stand in column D. A row with the label but no cell in the
    // wanted column is passed over and the search goes on. The result for no match differs from an
    // empty text, so a missing cell cannot pass for an empty one.
    const std::vector<CellText> cells = cellsOf(p);
    for (const CellText& c : cells) {
        if (c.column != L"C" || c.text != label) continue;
        for (const CellText& d : cells)
            if (d.row == c.row && d.column == column) return d.text;
    }
    return L"(none)";
}

TEST_F(CollectTest, AreasAreWrittenInSquareMetres) {
    struct Case {
        const char* desc;
        int unit;
        double side;
        const wchar_t* area;
        double factor;
    };
    // The same 25 square metres in each unit: 500 x 500 = 250,000 square centimetres times 0.0001,
    // and 5000 x 5000 = 25,000,000 square millimetres times 0.000001.
    const Case cases[] = {
        {"metres", 2, 5, L"25.", 1.0},
        {"centimetres", 24, 500, L"25.", 0.0001},
        {"millimetres: 25,000,000 square units", 25, 5000, L"25.", 0.000001},
        {"another unit is taken as metres", 31, 5, L"25.", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // The unit is in place before the room is drawn and evaluated. Rooms of earlier cases stay
        // in the drawing, but their ids are not passed on.
        setLengthUnit(c.unit);
        const AcDbObjectId room = roombook::roomOver(db.get(), 0, 0, c.side, c.side, L"R1");
        ZUB_CExlProtokoll p(0);
        collect(p, AcDbObjectIdArray(), idsOf({room}));
        EXPECT_EQ(besideLabel(p, L"Area:", L"F"), c.area);
        // An exact comparison of doubles: the factor must be the very constant, not a product that
        // comes close to it.
        EXPECT_EQ(ZUB_getAreaUnitFactor(), c.factor);
    }
}

TEST_F(CollectTest, AHierarchyListsItsChildrenByRoomBookNameInsideAGroup) {
    const AcDbObjectId top = roombook::hierarchy(L"1");
    // The child with the later name is made and adopted first, so an order by creation or adoption
    // would fail the test.
    const AcDbObjectId second = roombook::hierarchy(L"02"), first = roombook::hierarchy(L"01");
    ASSERT_TRUE(roombook::adopt(top, second));
    ASSERT_TRUE(roombook::adopt(top, first));
    // The premise of the test: if the two names did not sort this way, the expected order below
    // would prove nothing.
    ASSERT_LT(roombook::roomBookName(first), roombook::roomBookName(second));
    ZUB_CExlProtokoll p(0);
    collect(p, idsOf({top}), AcDbObjectIdArray());
    std::vector<std::wstring> headings;
    // Column B holds the headings, so this leaves one entry for each hierarchy, in the order of
    // the rows.
    for (const CellText& c : cellsOf(p))
        if (c.column == L"B") headings.push_back(c.text);
    EXPECT_EQ(headings, (std::vector<std::wstring>{roombook::roomBookName(top), roombook::roomBookName(first),
                                                   roombook::roomBookName(second)}));
    EXPECT_EQ(besideLabel(p, L"Area:", L"F"), L"0.") << "the hierarchy's area row, bold and right";
    // Each hierarchy opens a group after its area row and closes it one row after its children.
    std::vector<std::pair<int, int>> groups;  // (start, end)
    // A group is recorded in its end row, which also carries the number of the row where it began.
    for (const ZUB_ExlZeile* row : p.getZeilen())
        if (row->m_iFormat == kZeileGruppenEnde) groups.emplace_back(row->m_iGruppenStart, row->m_iZeile);
    ASSERT_EQ(groups.size(), 3u);
    // The outer group closes after those of its children, so its end row comes last.
    EXPECT_EQ(groups.back().first, 10) << "rows 7 heading, 8 area, 9 empty, 10 group start";
    // No row follows the end of the outermost group, so the current row number is still that of
    // its end.
    EXPECT_EQ(groups.back().second, p.getAktZeileNummer());
}

TEST_F(CollectTest, EveryTraceableSectionSpansAtLeastTwentyRows) {
    const AcDbObjectId a = roombook::roomOver(db.get(), 0, 0, 4, 3, L"R1");
    const AcDbObjectId b = roombook::roomOver(db.get(), 5, 0, 9, 3, L"R2");
    ZUB_CExlProtokoll p(0);
    // The last argument switches the traceable sections on, and each room then adds one group for
    // its section.
    collect(p, AcDbObjectIdArray(), idsOf({a, b}), 1);
    std::vector<std::pair<int, int>> sections;
    for (const ZUB_ExlZeile* row : p.getZeilen())
        if (row->m_iFormat == kZeileGruppenEnde) sections.emplace_back(row->m_iGruppenStart, row->m_iZeile);
    // Checked with ASSERT because the lines below index both sections.
    ASSERT_EQ(sections.size(), 2u);
    for (auto [start, end] : sections) EXPECT_GE(end - start, 20);
    const std::vector<CellText> cells = cellsOf(p);
    // The heading stands one row below the group's start, in column D, bold and without special
    // alignment.
    const CellText heading{sections[0].first + 1, L"D", L"Comprehensible area calculation mode:", 10, 1, 0};
    EXPECT_NE(std::find(cells.begin(), cells.end(), heading), cells.end());
    ASSERT_EQ(p.getBilder().size(), 2u);
    // The picture is anchored right under the heading. The minimum length of the section leaves it
    // room even when few figures are listed.
    EXPECT_EQ(p.getBilder()[0]->m_iAnkerZeile, sections[0].first + 2) << "the sketch beside the section";
    EXPECT_GT(sections[1].first, sections[0].second + 2) << "two empty rows after a section";
}

TEST_F(CollectTest, TheTraceableSectionListsTheFiguresAndTheFactoredTotal) {
    // Must live until the last collection of the loop, so it stands outside it.
    const WithTraceableCalculation calculating;
    struct Case {
        const char* desc;
        double factor;
        std::vector<CellText> totalRow;
    };
    // The total's rows carry 0 as row number, because the real one is known only after the
    // collection; the comparison below maps it to 0. With factor 0.8 the room's 5 x 4 = 20 becomes
    // 16, and the product gets a cell of its own in column E.
    const Case cases[] = {
        {"factor 1: the total alone", 1.0, {{0, L"D", L"Net area:", 10, 1, 0}, {0, L"F", L"20.", 10, 1, 2}}},
        {"factor 0.8: the product and the rounded total", 0.8,
         {{0, L"D", L"Net area:", 10, 1, 0}, {0, L"E", L"0.8 x 20. = ", 10, 1, 0}, {0, L"F", L"16.", 10, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        const AcDbObjectId room = roombook::roomOver(db.get(), 0, 0, 5, 4, L"R1");
        QuorvelSpace* r = nullptr;
        // The factor is written and the room closed before collect updates the rooms and reads it.
        ASSERT_EQ(acdbOpenObject(r, room, AcDb::kForWrite), Acad::eOk);
        r->setDoubleMember(QuorvelSpace::kFlaechenfaktor, c.factor);
        r->close();
        ZUB_CExlProtokoll p(0);
        collect(p, AcDbObjectIdArray(), idsOf({room}), 1);
        // The room's own rows take the node's factored sum as its net area.
        EXPECT_EQ(besideLabel(p, L"Gross area:", L"F"), L"20.");
        // Column C again: this is the room's own row, while the section's total with the same
        // label stands in column D and is checked further down.
        EXPECT_EQ(besideLabel(p, L"Net area:", L"F"), c.totalRow.back().text);
        // From the section heading on: one figure row and the total row.
        const std::vector<CellText> cells = cellsOf(p);
        // The section begins at its heading, and as the room is the only one collected, what
        // follows up to the end belongs to it.
        const auto heading = std::find_if(cells.begin(), cells.end(), [](const CellText& cell) {
            return cell.text == L"Comprehensible area calculation mode:";
        });
        ASSERT_NE(heading, cells.end());
        const std::vector<CellText> section(heading, cells.end());
        // One heading, three cells of the figure, then the two or three cells of the total: 6
        // cells with factor 1, 7 with factor 0.8. The indices below rely on this count.
        ASSERT_EQ(section.size(), 4 + c.totalRow.size());
        // Cell 1 is the first of the figure's row, cell 4 the first of the total's.
        const int figureRow = section[1].row, totalRow = section[4].row;
        EXPECT_EQ(figureRow, section[0].row + 2) << "the heading, then the picture's row";
        // The figure names the height before the width: the room is 5 wide and 4 high.
        const std::vector<CellText> figure{{figureRow, L"D", L"PA-1", 10, 0, 0}, {figureRow, L"E", L"4. x 5.", 10, 0, 0},
                                           {figureRow, L"F", L"20.", 10, 0, 2}};
        EXPECT_EQ(std::vector<CellText>(section.begin() + 1, section.begin() + 4), figure);
        std::vector<CellText> total(section.begin() + 4, section.end());
        // Cells in the total's row get row 0 as in the expected list. A cell that strayed into
        // another row keeps its number and so fails the comparison.
        for (CellText& cell : total) cell.row = cell.row == totalRow ? 0 : cell.row;
        EXPECT_EQ(total, c.totalRow);
        EXPECT_EQ(totalRow, figureRow + 1);
    }
}

// What a picture block holds: its lines by colour, its texts and its base point.
struct BlockContent {
    // Lines in colour 7 count as outline, lines in any other colour as figure lines.
    int outlineLines = 0, figureLines = 0;
    std::vector<std::wstring> texts;
    AcGePoint3d origin;
};

// Reads a picture back by its block name. A block that cannot be found gives the same counts as
// one without lines and texts, namely none. Each object opened on the way is closed again before
// the function returns, so later steps can open it for writing.
BlockContent blockContent(AcDbDatabase* db, const CString& name) {
    BlockContent content;
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* block = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return content;
    // The table is needed just for this lookup. It is closed right after it, before the result is
    // looked at, so that both ways out leave it closed.
    const bool found = table->getAt(name.GetString(), block, AcDb::kForRead) == Acad::eOk;
    table->close();
    if (!found) return content;
    content.origin = block->origin();
    for (const AcDbObjectId& id : block->entityIds()) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
        // The conditional picks one of the two counters, and the increment goes to that one:
        // colour 7 raises outlineLines, colour 3 raises figureLines. Entities that are no lines
        // give a null cast and are not counted.
        if (AcDbLine::cast(entity) != nullptr) ++(entity->colorIndex() == 7 ? content.outlineLines : content.figureLines);
        if (auto* text = AcDbText::cast(entity)) content.texts.push_back(text->textStringConst());
        entity->close();
    }
    block->close();
    return content;
}

TEST_F(CollectTest, TheTraceablePictureOfADrawingTableShowsTheOutlineAndTheLabels) {
    const WithTraceableCalculation calculating;
    struct Case {
        const char* desc;
        int mode, outlineLines;
        std::vector<std::wstring> texts;
    };
    const Case cases[] = {
        {"in the traceable mode: the outline and the figure's label", 1, 4, {L"PA-1"}},
        {"without it: an empty picture", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // The mode is set before the room is drawn and updated, so the room's sketch is made under
        // it.
        P::setIntMember(P::kTraceableMode, c.mode, db.get());
        const AcDbObjectId room = roombook::roomOver(db.get(), 0, 0, 5, 4, L"R1");
        // Built with 1, the protocol is meant for a table in the drawing, so its pictures are
        // blocks that can be read back here. With 0 it goes to the workbook.
        ZUB_CExlProtokoll p(1);
        collect(p, AcDbObjectIdArray(), idsOf({room}), 1);
        ASSERT_EQ(p.getBilder().size(), 1u);
        const BlockContent picture = blockContent(db.get(), p.getBilder()[0]->m_cStrName);
        // The room is a rectangle, so its outline gives four lines.
        EXPECT_EQ(picture.outlineLines, c.outlineLines);
        // The sketch's plain lines (figure edges), in colour 3.
        int plainLines = 0;
        // The number of figure edges is taken from the room's own sketch, where type 0 marks a
        // plain line, and compared with the picture. The test thus asks that the picture draws
        // what the sketch holds, without fixing how many edges that is.
        QuorvelSpace* r = nullptr;
        ASSERT_EQ(acdbOpenObject(r, room, AcDb::kForRead), Acad::eOk);
        const AcDbObjectId sketchId = r->getObjectIdMember(QuorvelSpace::kIdSketch);
        r->close();
        QuorvelSpaceSketch* sketch = nullptr;
        // Without the traceable mode the sketch is not opened, and the expected number stays 0.
        if (c.mode != 0 && acdbOpenObject(sketch, sketchId, AcDb::kForRead) == Acad::eOk) {
            for (int type : sketch->getIntArrayMember(QuorvelSpaceSketch::kLineTypes)) plainLines += type == 0 ? 1 : 0;
            sketch->close();
        }
        EXPECT_EQ(picture.figureLines, plainLines);
        EXPECT_EQ(picture.texts, c.texts);
        if (c.outlineLines > 0) {
            // The room covers (0, 0) to (5, 4), so its top left corner is (0, 4).
            EXPECT_EQ(picture.origin, AcGePoint3d(0, 4, 0)) << "the base point at the top left";
        }
    }
    P::setIntMember(P::kTraceableMode, 0, db.get());
}

// The overview sketch in a drawing table: the room among the rooms of its hierarchy, the room in
// colour 7 and labelled with its room-book name, the others in colour 3; a hierarchy gets none.
TEST_F(CollectTest, TheOverviewShowsTheRoomAmongItsSiblings) {
    struct Case {
        const char* desc;
        int siblings;
    };
    // The first case's room is still in the drawing, at the same place, when the second runs. The
    // counts would rise by four lines if rooms outside the hierarchy were drawn too.
    for (const Case& c : {Case{"a room without hierarchy", 0}, Case{"a room with three siblings", 3}}) {
        SCOPED_TRACE(c.desc);
        const AcDbObjectId room = roombook::roomOver(db.get(), 0, 0, 5, 4, L"R1");
        AcDbObjectIdArray hierarchies;
        if (c.siblings > 0) {
            const AcDbObjectId parent = roombook::hierarchy(L"H1");
            ASSERT_TRUE(roombook::adopt(parent, room));
            for (int i = 0; i < c.siblings; ++i) {
                const wchar_t* numbers[] = {L"R2", L"R3", L"R4"};
                // Siblings stand in a row to the right with a gap of 1: the first from 6 to 11,
                // the next from 12 to 17. The room under test stays the leftmost, so the base
                // point is the same in both cases.
                const double x = 6.0 * (i + 1);
                ASSERT_TRUE(roombook::adopt(parent, roombook::roomOver(db.get(), x, 0, x + 5, 4, numbers[i])));
            }
        }
        ZUB_CExlProtokoll p(1);
        // Set before the collection, as the picture is made along with the room's rows.
        p.setExcelUebersichtsskizze(1);
        collect(p, AcDbObjectIdArray(), idsOf({room}));
        ASSERT_EQ(p.getBilder().size(), 1u);
        const CString name = p.getBilder()[0]->m_cStrName;
        // The ending of the block's name marks the overview.
        EXPECT_EQ(name.Right(2), CString(L"-O"));
        const BlockContent picture = blockContent(db.get(), name);
        EXPECT_EQ(picture.outlineLines, 4);
        // Four sides for each sibling: none in the first case, 12 lines in the second.
        EXPECT_EQ(picture.figureLines, 4 * c.siblings);
        EXPECT_EQ(picture.texts, std::vector<std::wstring>{roombook::roomBookName(room)});
        EXPECT_EQ(picture.origin, AcGePoint3d(0, 4, 0)) << "the base point at the top left";
    }
    const AcDbObjectId group = roombook::hierarchy(L"H9");
    ASSERT_TRUE(roombook::adopt(group, roombook::roomOver(db.get(), 0, 10, 5, 14, L"R9")));
    ZUB_CExlProtokoll p(1);
    p.setExcelUebersichtsskizze(1);
    const int before = p.getAktZeileNummer();
    AcDbObjectIdArray none;
    // Called directly, without a collection. A hierarchy is a valid object with nothing to draw
    // and gives 1; the line below is of the wrong kind and gives 0.
    EXPECT_EQ(p.zeichneUebersicht(group, false, none), 1);
    EXPECT_TRUE(p.getBilder().empty()) << "a hierarchy gets no overview";
    // No picture also means that no row is used up for one.
    EXPECT_EQ(p.getAktZeileNummer(), before);
    EXPECT_EQ(p.zeichneUebersicht(roombook::line(db.get()), false, none), 0) << "a line is no room";
}

TEST_F(CollectTest, AecSpacesGetTheirNameTypeAndAreaRows) {
    // The second space lies wholly inside the first. Both are given to the collection, and the
    // rows of the first, 4 x 3 = 12, are compared.
    AcDbObjectId first, second, definition;
    ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({0, 0}, {4, 3})), L"Office", 2.5, false, first),
              Acad::eOk);
    ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({1, 1}, {3, 2})), L"Store", 2.5, false, second),
              Acad::eOk);
    // Only the definition is made. No space gets a property set from it, so a name asked from the
    // data is not found.
    ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Spaces", {L"AecDbSpace"}, false, definition), Acad::eOk);
    struct Case {
        const char* desc;
        bool withNames, namesFromData;
        std::vector<CellText> firstRows;
    };
    // With names a heading row comes first and the other rows move down by one: the type stands in
    // row 7 without names and in row 8 with them.
    const Case cases[] = {
        {"without names: type and area only", false, false,
         {{7, L"C", L"Type:", 10, 0, 0}, {7, L"D", L"", 10, 0, 0}, {8, L"C", L"Area:", 10, 1, 0}, {8, L"F", L"12.", 10, 1, 2}}},
        {"names from data without a property set: not found", true, true,
         {{7, L"B", L"not found", 12, 1, 0}, {7, L"C", L"Office", 12, 1, 0}, {8, L"C", L"Type:", 10, 0, 0},
          {8, L"D", L"", 10, 0, 0}, {9, L"C", L"Area:", 10, 1, 0}, {9, L"F", L"12.", 10, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CExlProtokoll p(0);
        p.setExcelOptionsACA(true, c.withNames, c.namesFromData, L"ROOM_NR", L"Spaces", L"ROOM_NR");
        p.setExcelNachvollziehbareBerechnung(0);
        AcDbObjectIdArray blocks, spaces = idsOf({first, second});
        // The last argument says that the ids are AEC spaces. The first array then holds block
        // references instead of hierarchies; here there are none.
        EXPECT_EQ(p.startProtokollierung(blocks, spaces, true), 1);
        std::vector<CellText> cells = cellsOf(p);
        // At least as many rows again must follow for the second space. Then the list is cut down
        // to the first space's cells.
        ASSERT_GE(cells.size(), 2 * c.firstRows.size());
        cells.resize(c.firstRows.size());
        EXPECT_EQ(cells, c.firstRows);
    }
}

TEST_F(CollectTest, BlockReferencesGoToTheFirstSpaceThatHoldsThem) {
    AcDbObjectId first, second, definition, both, outside;
    ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({0, 0}, {4, 3})), L"Office", 2.5, false, first),
              Acad::eOk);
    ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({1, 1}, {3, 2})), L"Store", 2.5, false, second),
              Acad::eOk);
    ASSERT_EQ(aecAddMvBlockDef(db.get(), L"Shelf", {}, definition), Acad::eOk);
    // The point (2, 1.5) lies in both spaces, so the order of the ids decides. The next reference,
    // at (10, 10), lies in neither.
    ASSERT_EQ(aecAddMvBlockRef(db.get(), definition, {2, 1.5, 0}, AcDbObjectId::kNull, both), Acad::eOk);
    ASSERT_EQ(aecAddMvBlockRef(db.get(), definition, {10, 10, 0}, AcDbObjectId::kNull, outside), Acad::eOk);
    ZUB_CExlProtokoll p(0);
    p.setExcelNachvollziehbareBerechnung(0);
    // The line has no outline to test the blocks against: it gets no rows.
    AcDbObjectIdArray blocks = idsOf({both, outside}), spaces = idsOf({first, roombook::line(db.get()), second});
    EXPECT_EQ(p.startProtokollierung(blocks, spaces, true), 1);
    // The array is changed by the call: a reference that found its space is taken out, and what is
    // left belongs to no space.
    EXPECT_EQ(blocks, idsOf({outside})) << "the reference inside both spaces is taken by the first";
    int areaRows = 0;
    for (const CellText& c : cellsOf(p)) areaRows += c.text == L"Area:" ? 1 : 0;
    // Three ids went in and two area rows came out, so the line in the middle was passed over
    // without stopping the collection.
    EXPECT_EQ(areaRows, 2);
}

TEST_F(CollectTest, TheCrossTableWritesNothingIntoThisProtocol) {
    // The same room gives ten cells under kind 0, so an empty protocol is the effect of the kind
    // alone.
    P::setIntMember(P::kEvaluationKind, 2, db.get());
    const AcDbObjectId room = roombook::roomOver(db.get(), 0, 0, 4, 3, L"R1");
    ZUB_CExlProtokoll p(0);
    AcDbObjectIdArray hierarchies, rooms = idsOf({room});
    p.startProtokollierung(hierarchies, rooms, false);
    EXPECT_TRUE(p.getZeilen().empty());
}

// ---- the table in the drawing --------------------------------------------------------------------

// The entities of the table block by kind: texts with their positions and heights, horizontal
// and vertical grid lines.
struct TableBlock {
    // Runs in step with heights: entry i of both describes the same text.
    std::vector<std::pair<std::wstring, AcGePoint3d>> texts;
    std::vector<double> heights, rowsY, columnsX;
    // How many times the block is inserted in the drawing, which tells a replaced table from one
    // inserted twice. It stays 0 when the block does not exist.
    int references = 0;
};
TableBlock tableBlock(AcDbDatabase* db, const wchar_t* name) {
    TableBlock t;
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* block = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return t;
    const bool found = table->getAt(name, block, AcDb::kForRead) == Acad::eOk;
    table->close();
    if (!found) return t;
    AcDbObjectIdArray refs;
    block->getBlockReferenceIds(refs);
    t.references = refs.length();
    for (const AcDbObjectId& id : block->entityIds()) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
        if (auto* text = AcDbText::cast(entity)) {
            t.texts.emplace_back(text->textStringConst(), text->position());
            t.heights.push_back(text->height());
        } else if (auto* line = AcDbLine::cast(entity)) {
            // A line whose ends have exactly the same y is a row line and recorded by its height;
            // the others are taken as column lines and recorded by the x of their start.
            if (line->startPoint().y == line->endPoint().y) t.rowsY.push_back(line->startPoint().y);
            else t.columnsX.push_back(line->startPoint().x);
        }
        entity->close();
    }
    block->close();
    return t;
}

// A protocol drawn as a table: rows h = 1.8 t apart, texts at (p, p) from the corner with
// p = 0.2 h, a column without text taking no width, bold texts 1.2 t; run again, the block's
// content is replaced and no second reference is inserted. A cancelled dialog draws nothing.
TEST_F(CollectTest, TheProtocolDrawnAsATableIntoTheDrawing) {
    ZUB_CExlProtokoll p(1);
    // The next new row is row 3. The rows above it hold nothing but still take their height in the
    // table, which is why the first text sits three rows down.
    p.setAktZeile(2);
    p.neueZeile(kZeilePlain);
    p.setZelle(L"A", L"Head", 12, 1);
    // Column B is skipped on purpose, so that the table has a column without text between two with
    // text.
    p.setZelle(L"C", L"Right", 10, 0);
    p.setZellenAusrichtung(2, L"C", -1);
    p.neueZeile(kZeilePlain);
    p.setZelle(L"A", L"Body", 10, 0);
    struct Run {
        const char* desc;
        const wchar_t* script;
        int result;
    };
    // The second script gives no point, since the table is already in the drawing and none is
    // asked for. The cancelled run returns 0 but leaves the block of the runs before it, so the
    // same checks hold after all three.
    for (const Run& run : {Run{"first: inserted at the point", L"@dialog 150 ok\n30,0\n", 1},
                           Run{"again: replaced, not inserted twice", L"@dialog 150 ok\n", 1},
                           Run{"cancelled", L"@dialog 150 cancel\n", 0}}) {
        SCOPED_TRACE(run.desc);
        // The dialog takes its answers from this queue, so they must be there before the call.
        win::ui::inputQueue().loadScript(run.script);
        EXPECT_EQ(p.printToExcel(nullptr), run.result);
        const TableBlock t = tableBlock(db.get(), L"Kavrin");
        ASSERT_EQ(t.references, 1);
        ASSERT_EQ(t.texts.size(), 3u);
        // With a text height of 0.3, h = 1.8 x 0.3 = 0.54 and the padding is 0.2 x 0.54 = 0.108.
        // The first text thus stands at x = 30.108 and y = 0.108 - 1.62 = -1.512.
        const double h = 0.54, pad = 0.108;
        EXPECT_EQ(t.texts[0].first, L"Head");
        EXPECT_NEAR(t.texts[0].second.x, 30.0 + pad, 1e-9);
        EXPECT_NEAR(t.texts[0].second.y, pad - 3 * h, 1e-9);
        // The heading is bold and so 1.2 times as high, 0.36; the third text, in the plain row,
        // keeps 0.3.
        EXPECT_NEAR(t.heights[0], 1.2 * 0.3, 1e-12);
        EXPECT_NEAR(t.heights[2], 0.3, 1e-12);
        EXPECT_EQ(t.rowsY.size(), 5u) << "grid lines for rows 0 to 4";
        EXPECT_EQ(t.columnsX.size(), 4u) << "grid lines for columns 0 to 3";
        // Column B has no text: its two lines coincide.
        std::vector<double> xs = t.columnsX;
        std::sort(xs.begin(), xs.end());
        EXPECT_NEAR(xs[1], xs[2], 1e-9);
    }
}

// ---- the attribute list ---------------------------------------------------------------------------

// The chosen columns as upper-case headings (12 bold, right-aligned) in A, B, ...; a room's values
// from its own data ("'" before the number in a workbook), a room without stamp gets no row.
TEST_F(CollectTest, TheAttributeListWritesAColumnPerChosenAttribute) {
    P::setIntMember(P::kEvaluationKind, 1, db.get());
    CStringArray columns;
    // The order of adding is the order of the columns. The mixed case shows that the headings are
    // put into capitals.
    columns.Add(L"Nummer");
    columns.Add(L"M2");
    columns.Add(L"CUSTOM");
    P::setCStringArrayMember(P::kEvaluationColumns, columns, db.get());
    const AcDbObjectId room = roombook::roomOver(db.get(), 0, 0, 5, 2.5, L"007");
    GetAppFromDbx().updateRooms(db.get());
    QuorvelSpace* r = nullptr;
    ASSERT_EQ(acdbOpenObject(r, room, AcDb::kForRead), Acad::eOk);
    // Whether the room has a stamp is asked, not assumed, and both outcomes have their expectation
    // below.
    const bool stamped = !r->getObjectIdMember(QuorvelSpaceBase::kIdStamp).isNull();
    r->close();
    ZUB_CExlProtokoll p(0);
    AcDbObjectIdArray hierarchies, rooms = idsOf({room});
    // The headings then go to row 3 and the first room to row 4.
    p.setAktZeile(2);
    ASSERT_EQ(p.AttributListeAuswertung(hierarchies, rooms), 1);
    const std::vector<CellText> cells = cellsOf(p);
    ASSERT_GE(cells.size(), 3u);
    EXPECT_EQ(cells[0], (CellText{3, L"A", L"NUMMER", 12, 1, 2}));
    EXPECT_EQ(cells[1], (CellText{3, L"B", L"M2", 12, 1, 2}));
    EXPECT_EQ(cells[2], (CellText{3, L"C", L"CUSTOM", 12, 1, 2}));
    if (stamped) {
        ASSERT_EQ(cells.size(), 5u) << "no CUSTOM attribute on the stamp: the cell stays empty";
        // The apostrophe makes a spreadsheet take the number as text, which keeps the leading
        // zeros of 007. The area, 5 x 2.5 = 12.5, goes in without one.
        EXPECT_EQ(cells[3], (CellText{4, L"A", L"'007", 10, 0, 2}));
        EXPECT_EQ(cells[4], (CellText{4, L"B", L"12.5", 10, 0, 2}));
    } else {
        EXPECT_EQ(cells.size(), 3u) << "a room without stamp gets no row";
    }
    // No chosen columns: nothing.
    P::setCStringArrayMember(P::kEvaluationColumns, CStringArray(), db.get());
    // A fresh protocol, as the first one already holds rows.
    ZUB_CExlProtokoll none(0);
    EXPECT_EQ(none.AttributListeAuswertung(hierarchies, rooms), 0);
    EXPECT_TRUE(none.getZeilen().empty());
    P::setIntMember(P::kEvaluationKind, 0, db.get());
}

// ---- the cross table ------------------------------------------------------------------------------

// The table's three switches for one test, back to on afterwards.
class CrossTableSwitches {
public:
    // The switches are globals that the cross table reads while it is written, so the object must
    // exist before the table is made.
    CrossTableSwitches(int sums, int percentages, int groups) {
        g_bSummenBilden = sums;
        g_bProzentWerte = percentages;
        g_bGruppenBilden = groups;
    }
    // Sets all three to 1 instead of restoring what was there, so these objects are not for
    // nesting: the end of an inner one would switch everything on for the outer one.
    ~CrossTableSwitches() { g_bSummenBilden = g_bProzentWerte = g_bGruppenBilden = 1; }
    CrossTableSwitches(const CrossTableSwitches&) = delete;
    CrossTableSwitches& operator=(const CrossTableSwitches&) = delete;
};

class CrossTableTest : public CollectTest {
protected:
    // A room whose AEC spaces are the rectangles, each of its space style.
    AcDbObjectId styledRoom(const wchar_t* number, std::initializer_list<std::pair<std::array<double, 4>, const wchar_t*>> parts) {
        // The first part creates the room, and the others are added to it. The room stays open for
        // writing from then until the loop ends, so at least one part must be given. Areas follow
        // from the rectangles, written as x0, y0, x1, y1.
        AcDbObjectId room;
        QuorvelSpace* r = nullptr;
        for (const auto& [box, styleName] : parts) {
            AcDbObjectId style, space;
            EXPECT_EQ(aecProvideStyle(db.get(), kAecSpaceStyles, styleName, AecDbSpaceStyle::desc(), style), Acad::eOk);
            EXPECT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({box[0], box[1]}, {box[2], box[3]})), L"S",
                                  2.5, false, space),
                      Acad::eOk);
            AecDbSpace* s = nullptr;
            EXPECT_EQ(acdbOpenObject(s, space, AcDb::kForWrite), Acad::eOk);
            // The style is set before the space goes into the room.
            s->setStyle(style);
            s->close();
            if (room.isNull()) {
                ZUB_CAecGeometry geometry(space);
                room = QuorvelSpace::createFromZUB_AecSpace(&geometry);
                EXPECT_EQ(acdbOpenObject(r, room, AcDb::kForWrite), Acad::eOk);
                // The qualified call picks the setter of the base class, where this member's key
                // is defined.
                r->QuorvelSpaceBase::setCStringMember(QuorvelSpaceBase::kNummer, number);
            } else {
                r->addAecSpace(space);
            }
        }
        // Closed before the update, which works on the same room.
        r->close();
        GetAppFromDbx().updateRooms(db.get());
        return room;
    }
    // The rows of the table as (row, column, text) with the texts' flags.
    std::vector<CellText> table(std::initializer_list<AcDbObjectId> ids, CString& sumColumn, ZUB_CExlProtokoll& p) {
        AcDbObjectIdArray all = idsOf(ids);
        // The headings go to row 3, the rooms to the rows below.
        p.setAktZeile(2);
        EXPECT_EQ(KreuztabelleSchreiben(all, p, sumColumn), 1);
        return cellsOf(p);
    }
    // A missing cell gives an empty text. Where a test turns it into a number, std::stod throws on
    // it, so a missing sum fails the test and is not read as 0.
    static std::wstring at(const std::vector<CellText>& cells, int row, const wchar_t* column) {
        for (const CellText& c : cells)
            if (c.row == row && c.column == column) return c.text;
        return L"";
    }
    // The first row with exactly this text in the column, or -1, which is below any real row
    // number and so fails the comparisons that ask for a later row.
    static int rowOf(const std::vector<CellText>& cells, const wchar_t* column, const std::wstring& text) {
        for (const CellText& c : cells)
            if (c.column == column && c.text == text) return c.row;
        return -1;
    }
};

// Styles sorted by name into columns C, D, the sum column after them; parts of one style add up
// in one cell; a percentage row gives each style's share.
TEST_F(CrossTableTest, StylesAreColumnsAndRoomsRowsWithSumsAndShares) {
    const CrossTableSwitches on(1, 1, 1);
    // Office 5 x 6 = 30 and corridor 5 x 3 = 15.
    const AcDbObjectId r1 = styledRoom(L"R1", {{{0, 0, 5, 6}, L"Office"}, {{5, 0, 10, 3}, L"Corridor"}});
    // Office 4 x 10 = 40 and two corridor parts of 1 x 10 each, 20 together.
    const AcDbObjectId r2 = styledRoom(L"R2", {{{0, 10, 4, 10 + 10}, L"Office"}, {{4, 10, 5, 10 + 10}, L"Corridor"},
                                              {{5, 10, 6, 10 + 10}, L"Corridor"}});
    ZUB_CExlProtokoll p(0);
    CString sum;
    const std::vector<CellText> cells = table({r1, r2}, sum, p);
    // The column after the last style: two styles fill C and D, so the sums stand in E.
    EXPECT_EQ(sum, CString(L"E"));
    EXPECT_EQ(at(cells, 3, L"A"), L"Space program number:");
    EXPECT_EQ(at(cells, 3, L"B"), L"Name:");
    EXPECT_EQ(at(cells, 3, L"C"), L"Corridor");
    EXPECT_EQ(at(cells, 3, L"D"), L"Office");
    const int first = rowOf(cells, L"A", roombook::roomBookName(r1));
    const int second = rowOf(cells, L"A", roombook::roomBookName(r2));
    ASSERT_GT(first, 3);
    // Compared as numbers, so the way whole numbers are written plays no part here. The shares
    // further down are compared as text, because their rounding to two places is under test.
    EXPECT_EQ(std::stod(at(cells, first, L"C")), 15.0);
    EXPECT_EQ(std::stod(at(cells, first, L"D")), 30.0);
    EXPECT_EQ(std::stod(at(cells, second, L"C")), 20.0) << "two corridor parts in one cell";
    EXPECT_EQ(std::stod(at(cells, second, L"D")), 40.0);
    const int sumRow = rowOf(cells, L"A", L"Sum");
    ASSERT_GT(sumRow, second);
    EXPECT_EQ(std::stod(at(cells, sumRow, L"C")), 35.0);
    EXPECT_EQ(std::stod(at(cells, sumRow, L"D")), 70.0);
    EXPECT_EQ(std::stod(at(cells, sumRow, L"E")), 105.0);
    EXPECT_EQ(at(cells, sumRow + 1, L"B"), L"%");
    // Corridor 35 of 105 is 33.33 percent and office 70 of 105 is 66.67.
    EXPECT_EQ(at(cells, sumRow + 1, L"C"), L"33.33");
    EXPECT_EQ(at(cells, sumRow + 1, L"D"), L"66.67");
    EXPECT_EQ(at(cells, sumRow + 1, L"E"), L"100");
}

// A hierarchy closes with its name and sums; a room selected alone and inside a selected hierarchy
// is written once; with totals off hierarchies give no rows of their own and no sums are written.
TEST_F(CrossTableTest, HierarchiesCloseWithTheirSumsAndWriteEachRoomOnce) {
    // Areas 3 x 10 = 30 and 7 x 10 = 70, both of one style, so column C holds the style and D the
    // sums.
    const AcDbObjectId inner = styledRoom(L"R1", {{{0, 0, 3, 10}, L"Office"}});
    const AcDbObjectId outer = styledRoom(L"R2", {{{3, 0, 10, 10}, L"Office"}});
    const AcDbObjectId group = roombook::hierarchy(L"H1");
    ASSERT_TRUE(roombook::adopt(group, inner));
    for (const int sums : {1, 0}) {
        SCOPED_TRACE(sums);
        const CrossTableSwitches switches(sums, 1, 1);
        ZUB_CExlProtokoll p(0);
        CString sum;
        // The inner room is passed twice, once through its hierarchy and once by itself.
        const std::vector<CellText> cells = table({group, inner, outer}, sum, p);
        int innerRows = 0;
        for (const CellText& c : cells) innerRows += c.column == L"A" && c.text == roombook::roomBookName(inner) ? 1 : 0;
        EXPECT_EQ(innerRows, 1);
        const int groupRow = rowOf(cells, L"A", roombook::roomBookName(group));
        const int sumRow = rowOf(cells, L"A", L"Sum");
        if (sums == 1) {
            ASSERT_GT(groupRow, 0);
            EXPECT_EQ(std::stod(at(cells, groupRow, L"C")), 30.0);
            EXPECT_EQ(std::stod(at(cells, groupRow, L"D")), 30.0) << "the sum column";
            // The hierarchy's 30 is closed in its own row and not counted again here, so the last
            // sum is 70 and not 100.
            EXPECT_EQ(std::stod(at(cells, sumRow, L"C")), 70.0) << "the rooms outside every hierarchy";
            // The group ends at its last room row, before the sum and percentage rows.
            bool ended = false;
            // The group's end row is the one right above the hierarchy's sums, so folding the
            // group hides its rooms and leaves the sums visible.
            for (const ZUB_ExlZeile* row : p.getZeilen())
                if (row->m_iFormat == kZeileGruppenEnde && row->m_iZeile == groupRow - 1) ended = true;
            EXPECT_TRUE(ended);
        } else {
            EXPECT_EQ(groupRow, -1);
            EXPECT_EQ(sumRow, -1);
        }
    }
}

// The lookups a collection keeps: only while a scope is open, nested scopes share them, an erased
// object is looked up again, and the next run starts from nothing.
TEST_F(CollectTest, KeptLookupsLiveForOneRunOnly) {
    using C = ZubCollectionCache;
    // Two plain lines serve as the objects to keep, as the cache deals in ids and not in what they
    // stand for.
    const AcDbObjectId kept = roombook::line(db.get()), other = roombook::line(db.get());
    AcDbObjectId found;
    C::keep(C::kRoomSettings, db.get(), kept);
    EXPECT_FALSE(C::find(C::kRoomSettings, db.get(), found)) << "nothing is kept outside a run";
    {
        // The scope needs a name: an unnamed object would end with its own statement, and nothing
        // would be kept after it.
        const C run;
        // Kept under null and found under db, and the other way round below, so both must lead to
        // the same entry.
        C::keep(C::kRoomSettings, nullptr, kept);
        C::keep(C::kStandardHierarchy, db.get(), other);
        {
            // Opens and closes inside the outer scope. Its end must not empty the cache, which the
            // lookup after it checks.
            const C inner;
            ASSERT_TRUE(C::find(C::kRoomSettings, db.get(), found)) << "null names the working drawing";
            EXPECT_EQ(found, kept);
        }
        ASSERT_TRUE(C::find(C::kStandardHierarchy, nullptr, found)) << "an inner scope keeps the outer's lookups";
        EXPECT_EQ(found, other);
        C::keep(C::kLayer, db.get(), kept, L"DIMS");
        EXPECT_FALSE(C::find(C::kLayer, db.get(), found, L"NUMS")) << "named lookups are kept by name";
        ASSERT_TRUE(C::find(C::kLayer, db.get(), found, L"DIMS"));
        EXPECT_EQ(found, kept);
        // The text is compared by content, not by address, so the cache is free to hand out a copy
        // of its own.
        EXPECT_STREQ(C::kavrinText(5243), KavrinGetMessage(5243));
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, other, AcDb::kForWrite), Acad::eOk);
        // The entry is still in the cache at this point, so the lookup has to check that the
        // object behind the id is alive.
        entity->erase();
        entity->close();
        EXPECT_FALSE(C::find(C::kStandardHierarchy, db.get(), found)) << "an erased object is looked up again";
    }
    // The outermost scope has ended, and the entry kept in it is gone although its object still
    // exists.
    EXPECT_FALSE(C::find(C::kRoomSettings, db.get(), found)) << "the next run starts from nothing";
}

}  // namespace
