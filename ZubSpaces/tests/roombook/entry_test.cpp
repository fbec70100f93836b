// The entry of the evaluations: the selection sorted into hierarchies and rooms, and the whole
// road from the chosen objects to a workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MakeExlProt.h"
#include "MakeExlProtEntry.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "RaumAuswerungKreuztabelle.h"
#include "ZubSpacesApp.h"
#include "arch_working_drawing.h"
#include "roombook_fixture.h"
#include "xl/Application.h"
#include "xl/CellRef.h"

namespace {

// A hierarchy "1" with the sub-hierarchy "1" > "2" and the room "1" > "R1"; the room "R2" in
// the sub-hierarchy; the loose room "R3" with a stamp; a line that belongs to nothing.
class EntryTest : public arch::testing::WorkingDrawing {
protected:
    // The base SetUp has to run first, because db is used from the next line on. The three rooms
    // lie side by side, each 4 by 3 with a gap of 1, so they never touch. A failed ASSERT here
    // ends the setup, and gtest then skips the test body, so no test runs on a half-built tree.
    void SetUp() override {
        WorkingDrawing::SetUp();
        CZubAecSpacesApp::initStandardDictEntries(db.get());
        top = roombook::hierarchy(L"1");
        sub = roombook::hierarchy(L"2");
        r1 = roombook::roomOver(db.get(), 0, 0, 4, 3, L"R1");
        r2 = roombook::roomOver(db.get(), 5, 0, 9, 3, L"R2");
        r3 = roombook::roomOver(db.get(), 10, 0, 14, 3, L"R3");
        ASSERT_TRUE(roombook::adopt(top, sub));
        ASSERT_TRUE(roombook::adopt(top, r1));
        ASSERT_TRUE(roombook::adopt(sub, r2));
        stamp = roombook::line(db.get());
        QuorvelSpace* room = nullptr;
        ASSERT_EQ(acdbOpenObject(room, r3, AcDb::kForWrite), Acad::eOk);
        // The stamp is tied to R3 only through this id member, and that link is what lets a chosen
        // stamp stand for its room. The room has to be closed again before a test runs, since an
        // object left open for write cannot be opened elsewhere.
        room->QuorvelSpaceBase::setObjectIdMember(QuorvelSpaceBase::kIdStamp, stamp);
        room->close();
        loose = roombook::line(db.get());
    }

    AcDbObjectId top, sub, r1, r2, r3, stamp, loose;
};

// Keeps the order, the duplicates and null ids as given; the selection cases depend on all three.
AcDbObjectIdArray idsOf(std::initializer_list<AcDbObjectId> ids) {
    AcDbObjectIdArray array;
    for (const AcDbObjectId& id : ids) array.append(id);
    return array;
}

TEST_F(EntryTest, TheSelectionIsSortedIntoHierarchiesAndRooms) {
    struct Case {
        const char* desc;
        AcDbObjectIdArray ids;
        int result;
        AcDbObjectIdArray hierarchies, rooms;
    };
    // A sub-hierarchy drops out when the hierarchy above it is chosen too, but a room stays beside
    // its chosen hierarchy. In the fifth case four ids give two rooms: r2 is repeated, and the
    // stamp leads to r3, which is already listed. The result is 0 only where both lists stay
    // empty.
    const Case cases[] = {
        {"a hierarchy and its sub-hierarchy: the upper one, once", idsOf({sub, top, sub}), 1, idsOf({top}), idsOf({})},
        {"a sub-hierarchy alone stays", idsOf({sub}), 1, idsOf({sub}), idsOf({})},
        {"a room stamp: its room", idsOf({stamp}), 1, idsOf({}), idsOf({r3})},
        {"a hierarchy and one of its rooms: both", idsOf({r1, top}), 1, idsOf({top}), idsOf({r1})},
        {"rooms once each", idsOf({r2, r3, r2, stamp}), 1, idsOf({}), idsOf({r2, r3})},
        {"nothing usable", idsOf({loose, AcDbObjectId::kNull}), 0, idsOf({}), idsOf({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbObjectIdArray ids = c.ids, hierarchies, rooms;
        EXPECT_EQ(trenneAuswahl(hierarchies, rooms, ids), c.result);
        EXPECT_EQ(hierarchies, c.hierarchies);
        EXPECT_EQ(rooms, c.rooms);
    }
}

// The texts of a column of the last workbook, top down.
std::vector<std::wstring> columnOf(const wchar_t* letter) {
    std::vector<std::wstring> names;
    xl::Instance* app = xl::userInstance(false);
    auto book = app != nullptr ? xl::activeWorkbook(*app) : nullptr;
    // Without a workbook the list is empty, so a comparison in the caller fails instead of the
    // helper crashing.
    if (book == nullptr) return names;
    const xl::Worksheet& sheet = book->sheets()[size_t(book->activeSheet())];
    for (int row = 1; row < 200; ++row) {
        const xl::Cell* cell = sheet.cell(xl::parseCell(letter + std::to_wstring(row)).value());
        // Gaps between entries are skipped, so callers compare the sequence of the texts and not
        // their rows.
        if (cell == nullptr) continue;
        if (auto* text = std::get_if<std::wstring>(&cell->value)) names.push_back(*text);
        // A name made of digits can arrive as a number, since number texts are typed as numbers.
        // The cast turns 1.0 back into "1", where to_wstring on the double would give "1.000000";
        // a fraction is lost, so 1.01 would read as "1".
        if (auto* number = std::get_if<double>(&cell->value)) names.push_back(std::to_wstring(int(*number)));
    }
    return names;
}

TEST_F(EntryTest, ARoomOfAChosenHierarchyIsListedInsideItAndAgainAfterIt) {
    using P = QuorvelSpacePrefs;
    // The call below takes just the ids and a number, so the settings have to be in the drawing
    // before it. Sketch and traceable section are off, which leaves the plain listing.
    P::setIntMember(P::kEvaluationKind, 0, db.get());
    P::setIntMember(P::kAddSketch, 0, db.get());
    P::setIntMember(P::kAddTraceable, 0, db.get());
    // Workbooks of earlier tests may still be open, so the count is compared with this one and not
    // with a fixed number.
    const size_t before = xl::workbooks().size();
    AcDbObjectIdArray ids = idsOf({r1, top});
    ExcelAuswertung(ids, 0);
    ASSERT_EQ(xl::workbooks().size(), before + 1);
    // The hierarchy, its children by room-book name (the room before the sub-hierarchy), the
    // sub-hierarchy's room, then the chosen room again.
    const auto name = roombook::roomBookName;
    // The expected list rests on this order of names. If the naming changed, the test would stop
    // here with the cause and not with a puzzling list.
    ASSERT_LT(name(r1), name(sub));
    EXPECT_EQ(columnOf(L"B"), (std::vector<std::wstring>{name(top), name(r1), name(sub), name(r2), name(r1)}));
}

TEST_F(EntryTest, WithoutTheTraceableCalculationNoGrossAreasAppear) {
    using P = QuorvelSpacePrefs;
    P::setIntMember(P::kEvaluationKind, 0, db.get());
    P::setIntMember(P::kAddSketch, 0, db.get());
    P::setIntMember(P::kAddTraceable, 1, db.get());
    P::setIntMember(P::kTraceableMode, 1, db.get());
    struct Case {
        const char* desc;
        int extended;
        bool gross;
    };
    const Case cases[] = {
        {"the library calculates", 1, true},
        {"the library reports no traceable calculation", 0, false},
    };
    CZubAecSpacesApp& app = GetAppFromDbx();
    // The application object outlives the test, so its value is kept and put back at the end. The
    // loop uses EXPECT and not ASSERT, because an early return would skip that and leave the
    // changed value to later tests.
    const int extended = app.bExtendedFeatures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        app.bExtendedFeatures = c.extended;
        AcDbObjectIdArray ids = idsOf({sub});
        ExcelAuswertung(ids, 0);
        // Each pass writes its own workbook, and columnOf reads the active one, so the labels
        // belong to the case just run.
        const std::vector<std::wstring> labels = columnOf(L"C");
        EXPECT_EQ(std::find(labels.begin(), labels.end(), L"Gross area:") != labels.end(), c.gross);
    }
    app.bExtendedFeatures = extended;
}

// The attribute list's width range runs from A to the column of its last attribute, counted as
// the cross table counts its columns: five attributes give A:E.
TEST(EntryColumns, ColumnsAreCountedOnOneLetterAtATime) {
    struct Case {
        const wchar_t* from;
        int steps;
        const wchar_t* to;
    };
    // "Y" plus 2 goes over Z to AA, and "AZ" plus 1 carries into the first letter. "ZY" plus 2
    // reaches ZZ with the first step and stays there with the second, so ZZ is the last column.
    const Case cases[] = {
        {L"A", 1, L"B"}, {L"A", 4, L"E"}, {L"Y", 2, L"AA"}, {L"AZ", 1, L"BA"}, {L"AA", 26, L"BA"}, {L"ZY", 2, L"ZZ"},
    };
    for (const Case& c : cases) {
        CString column = c.from;
        for (int i = 0; i < c.steps; ++i) naechsteSpalte(column);
        EXPECT_EQ(std::wstring(column.GetString()), c.to) << std::wstring(c.from) << " + " << c.steps;
    }
}

// The same loose line counts as unusable in the selection test; here the whole run has to stop
// before a workbook is made.
TEST_F(EntryTest, NothingUsableWritesNoWorkbook) {
    const size_t before = xl::workbooks().size();
    AcDbObjectIdArray ids = idsOf({loose});
    ExcelAuswertung(ids, 0);
    EXPECT_EQ(xl::workbooks().size(), before);
}

}  // namespace
