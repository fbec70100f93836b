// The Space description page reading the selection and applying by tool mode, and the writing of
// designations and label block settings into spaces, on two rooms made from walls.
#include <cmath>

#include "CBodenbelag_Common.h"
#include "CRaumbez_Common.h"
#include "OptionsProperty.h"
#include "AcDbBlockTable.h"
#include "AcDbPolyline.h"
#include "archPartialSpaceImp.h"
#include "archPartialSpace.h"
#include "AcDbLine.h"
#include "AecDbMvBlock.h"
#include "AecDbZone.h"
#include "KavrinNewObjectMsg.h"
#include "QuorvelSpaceGroup.h"
#include "RoomDisplay.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDrawingFixture.h"
#include "commctrl.h"
#include "propertypage1.h"
#include "propertypage1_objects.h"
#include "space_page_fixture.h"

namespace {

// The initialiser of this constant registers the environment before main starts, so both modules
// are loaded once, ahead of the first test. GoogleTest owns the object from then on and deletes it
// itself; nothing here may free it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new spacepage::KavraxEnvironment);

using Prefs = QuorvelSpacePrefs;

// One room's stamp settings of variant 1 and its number.
struct RoomValues {
    // The tests fill these by position, as in {L"12", 1, L"A", 2.5, 1}: number, shown, block,
    // height, width. A changed order of the fields would silently shift the values in those rows.
    const wchar_t* number;
    int shown;
    const wchar_t* block;
    double height, width;
};

// Writes the stamp settings of variant 1, while readRoom reads variant 0, so between the two
// helpers only the number makes the round trip. The return type is void because ASSERT_EQ needs
// it; a failed open leaves this helper, not the calling test.
void setRoom(const AcDbObjectId& id, const RoomValues& v) {
    QuorvelSpace* room = nullptr;
    ASSERT_EQ(acdbOpenObject(room, id, AcDb::kForWrite), Acad::eOk);
    room->setCStringMember(QuorvelSpaceBase::kNummer, v.number);
    zubpage::setbTakeBlock(room, 1, v.shown);
    zubpage::setcStrBlockName(room, 1, v.block);
    zubpage::setdTexthoehe(room, 1, v.height);
    zubpage::setdBreitenfaktor(room, 1, v.width);
    // The room was opened for write and has to be closed before the page can open it in turn.
    room->close();
}

// What the sheet reads of the user-interface object, as Kavrax's options loop hands it over.
struct SheetState : COptionsUiState {
    // The getters look at the global object at the moment of the call. A test can therefore change
    // the mode or the selection after SetUp has registered this state, and the sheet sees the
    // change.
    int getMode() const override { return theSpacesAppUI.m_eWasTun; }
    const AcDbObjectIdArray& getSelectedSpaces() const override { return theSpacesAppUI.m_aIdsRaeume; }
    const AcDbObjectIdArray& getSelectedGroups() const override { return theSpacesAppUI.m_aIdsHierarchien; }
    // Unlike the state in the shared fixture header, which answers 0, this one counts the new AEC
    // spaces.
    int getNumNewAecSpaces() const override { return theSpacesAppUI.m_aIdsNeueAecSpaces.length(); }
    int getNumNewGeometries() const override { return 0; }
    int createSpacesOnApply() const override { return theSpacesAppUI.createSpacesOnApply(); }
};

class SpacePage : public spacepage::RoomsDrawing {
protected:
    void TearDown() override {
        // The registered pointer refers to a member of this fixture, which is destroyed after the
        // test, so it is taken back first.
        COptionsProperty::setUiState(nullptr);
        // The stamp block settings that a test loaded are no other test's.
        for (int v = 0; v < 3; ++v) {
            // These settings are globals of the process and outlive the drawing, so what one test
            // loads or sets would otherwise be there when the next begins.
            g_aiTakeBlock[v] = 0;
            g_adTexthoehe[v] = g_adBreitenfaktor[v] = 0.0;
            g_acStrBlockName[v].Empty();
        }
        RoomsDrawing::TearDown();
    }
    void SetUp() override {
        // The base comes first because it provides the drawing and resets the user interface that
        // makeTwoRooms works with.
        RoomsDrawing::SetUp();
        COptionsProperty::setUiState(&state);
        rooms = makeTwoRooms();
        // A fatal failure in SetUp keeps the test body from running, so the tests may index
        // rooms[0] and rooms[1] without a check of their own.
        ASSERT_EQ(rooms.length(), 2);
        // The masks are globals too; the tests compare them with exact values, so a bit left by an
        // earlier test would count as a difference.
        g_iVariesMask = 0;
        for (int& bits : g_aiVariesMaskReason) bits = 0;
    }
    AcDbObjectIdArray rooms;
    SheetState state;
};

// The rooms are read one after the other into the same page. Equal values stay as the first room
// gave them; differing ones become markers: " varies" for texts, 2 for shown and 0.0 for the
// height. VariesMarkersAreNotWritten checks the way back for the same markers.
TEST_F(SpacePage, ReadingTwoSpacesMarksWhatVaries) {
    struct Case {
        const char* desc;
        RoomValues first, second;
        const wchar_t* number;
        int mask, reasonBits, shown;
        const wchar_t* block;
        double height;
    };
    // The number sets bit 1 of the common mask, while the stamp settings set bits in the reason
    // mask of their variant. Heights alone give 32. In the last row shown, block and height differ
    // while the width is equal, so 1 | 4 | 32 = 37 is expected. 2.5 and 2.500001 are 0.000001
    // apart, below the 1e-5 limit, and the first value stays.
    const Case cases[] = {
        {"numbers 12 and 12a vary", {L"12", 1, L"A", 2.5, 1}, {L"12a", 1, L"A", 2.5, 1}, L" varies", 1, 0, 1, L"A.dwg", 2.5},
        {"numbers differing in case are equal", {L"7b", 1, L"A", 2.5, 1}, {L"7B", 1, L"a", 2.5, 1}, L"7b", 0, 0, 1, L"A.dwg", 2.5},
        {"heights within 1e-5 are equal", {L"1", 1, L"A", 2.5, 1}, {L"1", 1, L"A", 2.500001, 1}, L"1", 0, 0, 1, L"A.dwg", 2.5},
        {"heights 2.5 and 2.51 vary", {L"1", 1, L"A", 2.5, 1}, {L"1", 1, L"A", 2.51, 1}, L"1", 0, 32, 1, L"A.dwg", 0.0},
        {"a block shown only in the second", {L"1", 0, L"A", 2.5, 1}, {L"1", 1, L"B", 3.0, 1}, L"1", 0, 1 | 4 | 32, 2, L" varies", 0.0},
    };
    COptionsProperty sheet(nullptr);
    CMyPropertyPage1& page = sheet.m_page1;
    theSpacesAppUI.m_aIdsRaeume = rooms;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        setRoom(rooms[0], c.first);
        setRoom(rooms[1], c.second);
        // The bits add up over the two loads of a case, so they start at zero for each case and
        // not between the loads.
        g_iVariesMask = 0;
        for (int& bits : g_aiVariesMaskReason) bits = 0;
        // The page is shared by all the cases, and the name left there belongs to the case before.
        page.m_acStrBlockName[1] = L"";
        page.loadSpace(0);
        page.loadSpace(1);
        EXPECT_EQ(std::wstring(page.m_cStrRaumnummer), c.number);
        EXPECT_EQ(g_iVariesMask, c.mask);
        EXPECT_EQ(g_aiVariesMaskReason[1], c.reasonBits);
        EXPECT_EQ(page.m_aiTakeBlock[1], c.shown);
        EXPECT_EQ(std::wstring(page.m_acStrBlockName[1]), c.block);
        EXPECT_DOUBLE_EQ(page.m_adTexthoehe[1], c.height);
    }
}

TEST_F(SpacePage, ReadingDifferentDesignationsAndCoveringsEmptiesThem) {
    // One room has a covering and the other has none; that counts as a difference, just as two
    // unlike coverings would.
    const AcDbObjectId coverings[] = {ArchCBodenbelag::getIdSTANDARD(db.get()), AcDbObjectId::kNull};
    for (int i = 0; i < 2; ++i) {
        QuorvelSpace* room = nullptr;
        ASSERT_EQ(acdbOpenObject(room, rooms[i], AcDb::kForWrite), Acad::eOk);
        room->setObjectIdMember(QuorvelSpaceBase::kIdBodenbelag, coverings[i]);
        room->setObjectIdMember(QuorvelSpaceBase::kIdBezeichnung, ArchCRaumbezeichnung::getIdSTANDARD(db.get()));
        // Both rooms get the same number and the same designation, so the covering is the one
        // thing left to set a bit.
        room->setCStringMember(QuorvelSpaceBase::kNummer, L"3");
        room->close();
    }
    COptionsProperty sheet(nullptr);
    theSpacesAppUI.m_aIdsRaeume = rooms;
    sheet.m_page1.loadSpace(0);
    sheet.m_page1.loadSpace(1);
    EXPECT_TRUE(g_idBodenbelag.isNull());
    EXPECT_EQ(g_idRaumbezeichnung, ArchCRaumbezeichnung::getIdSTANDARD(db.get()));
    // The mask settles the matter: the null covering above could also come from the second room
    // simply replacing the first, but bit 4 shows that the two were compared.
    EXPECT_EQ(g_iVariesMask, 4);
}

// What one room holds after an assignment: number and the settings of variant 0.
struct Written {
    // The texts are copies of their own, so they stay valid after the room they came from is
    // closed.
    std::wstring number;
    int shown;
    std::wstring block;
    double height, width;
};

Written readRoom(const AcDbObjectId& id) {
    QuorvelSpace* room = nullptr;
    // EXPECT_EQ and not ASSERT_EQ, because this function returns a value and GoogleTest's fatal
    // assertions need a void function.
    EXPECT_EQ(acdbOpenObject(room, id, AcDb::kForRead), Acad::eOk);
    Written w{std::wstring(room->getCStringMember(QuorvelSpaceBase::kNummer)), zubpage::getbTakeBlock(room, 0),
              std::wstring(zubpage::getcStrBlockName(room, 0)), zubpage::getdTexthoehe(room, 0),
              zubpage::getdBreitenfaktor(room, 0)};
    room->close();
    return w;
}

// Each case puts one set of page values into the globals, assigns them to the first room and reads
// the room back. An empty text is treated in two ways: an empty number is written, while an empty
// block name leaves "Old" in place. Heights and widths of 0.0 or 0.000001 mean varying, whereas
// 3.0 and 0.8 are written.
TEST_F(SpacePage, VariesMarkersAreNotWritten) {
    struct Case {
        const char* desc;
        const wchar_t* number;
        int shown;
        const wchar_t* block;
        double height, width;
        Written expected;
    };
    // The room starts with "5", shown 1, "Old", 2.0, 1.0.
    const Case cases[] = {
        {"every marker leaves the room as it was", L" varies", 2, L" varies", 0.0, 0.0, {L"5", 1, L"Old", 2.0, 1.0}},
        {"a height of 0.000001 counts as varying", L" varies", 2, L"", 0.000001, 0.000001, {L"5", 1, L"Old", 2.0, 1.0}},
        {"an empty number is written", L"", 2, L"", 0.0, 0.0, {L"", 1, L"Old", 2.0, 1.0}},
        {"the extension is cut", L"9", 0, L"Raum1.dwg", 3.0, 0.8, {L"9", 0, L"Raum1", 3.0, 0.8}},
        {"two dots keep the text before the first", L"9", 1, L"a.b.dwg", 3.0, 0.8, {L"9", 1, L"a", 3.0, 0.8}},
        {"marker case is ignored for block names", L"9", 1, L" VARIES", 3.0, 0.8, {L"9", 1, L"Old", 3.0, 0.8}},
    };
    theSpacesAppUI.m_aIdsRaeume = rooms;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        QuorvelSpace* room = nullptr;
        ASSERT_EQ(acdbOpenObject(room, rooms[0], AcDb::kForWrite), Acad::eOk);
        // The cases share one room, so it gets its starting values back before each; otherwise
        // "leaves the room as it was" would compare with the result of the case before.
        room->setCStringMember(QuorvelSpaceBase::kNummer, L"5");
        zubpage::setbTakeBlock(room, 0, 1);
        zubpage::setcStrBlockName(room, 0, L"Old");
        zubpage::setdTexthoehe(room, 0, 2.0);
        zubpage::setdBreitenfaktor(room, 0, 1.0);
        room->close();
        // All three variants first get the values that mean "do not write"; the case then fills
        // variant 0, the one readRoom looks at.
        for (int v = 0; v < 3; ++v) {
            g_aiTakeBlock[v] = 2;
            g_acStrBlockName[v] = L"";
            g_adTexthoehe[v] = g_adBreitenfaktor[v] = 0.0;
        }
        g_aiTakeBlock[0] = c.shown;
        g_acStrBlockName[0] = c.block;
        g_adTexthoehe[0] = c.height;
        g_adBreitenfaktor[0] = c.width;
        // The null ids stand for no choice, so this call can change the number and the stamp
        // settings but gives no new entry from the lists.
        assignSpaceDesignations(0, c.number, AcDbObjectId::kNull, AcDbObjectId::kNull, AcDbObjectId::kNull);
        const Written w = readRoom(rooms[0]);
        EXPECT_EQ(w.number, c.expected.number);
        EXPECT_EQ(w.shown, c.expected.shown);
        EXPECT_EQ(w.block, c.expected.block);
        EXPECT_DOUBLE_EQ(w.height, c.expected.height);
        EXPECT_DOUBLE_EQ(w.width, c.expected.width);
    }
}

// No space is selected here, so the page's values go into the drawing's preferences. The next
// number is taken from the leading digits: "17b" gives 17, and "b7", which starts with a letter,
// gives 0. The block is stored as the text before the extension, and the second row expects an
// empty name for "Raum", which has no dot.
TEST_F(SpacePage, ApplyInDefaultsModeStoresNamesWithoutExtensionAndTheNextNumber) {
    struct Case {
        const char* desc;
        const wchar_t* number;
        const wchar_t* block;
        int next;
        const wchar_t* stored;
    };
    const Case cases[] = {
        {"digits then a letter", L"17b", L"Raum1.dwg", 17, L"Raum1"},
        {"a letter first", L"b7", L"Raum", 0, L""},
    };
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        COptionsProperty sheet(nullptr);
        CMyPropertyPage1& page = sheet.m_page1;
        page.m_cStrRaumnummer = c.number;
        page.m_acStrBlockName[0] = c.block;
        g_idRaumbezeichnung = AcDbObjectId::kNull;
        // Read before OnApply, since the last check of the loop compares the preference with this
        // earlier value.
        const AcDbObjectId before = Prefs::getObjectIdMember(Prefs::kIdRaumbezeichnung, db.get());
        page.OnApply();
        EXPECT_EQ(Prefs::RoomNumber(0, db.get()), c.next);
        CStringArray names;
        // The array must have been read before names[0] may be used, hence the fatal assertion.
        ASSERT_TRUE(Prefs::getCStringArrayMember(Prefs::kRoomStampBlocks, names, db.get()));
        EXPECT_EQ(std::wstring(names[0]), c.stored);
        // A null current entry leaves the default as it was.
        EXPECT_EQ(Prefs::getObjectIdMember(Prefs::kIdRaumbezeichnung, db.get()), before);
    }
}

TEST_F(SpacePage, FailedCreationGivesModeMinusOneAndClearsTheUpdateMark) {
    // No room-finding result: nothing can be made.
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kAusListe;
    COptionsProperty sheet(nullptr);
    // The return value reports the outcome: 0 when creation fails, and non-zero when it succeeds,
    // as the test of creation from found boundaries expects.
    EXPECT_EQ(sheet.m_page1.OnApply(), 0);
    EXPECT_EQ(theSpacesAppUI.m_eWasTun, QuorvelSpaceBase::kFehler);
    // The mark is read from the drawing's preferences, so it would outlast a failed apply if that
    // path did not reset it.
    EXPECT_EQ(Prefs::getbIsInUpdate(db.get()), 0);
}

// The first apply turns the selected rooms into a group: the mode moves on to kEineGruppe, the
// group's id lands in m_aIdsHierarchien and the room selection is emptied. With the mode changed,
// the second apply edits that group instead of making another.
TEST_F(SpacePage, ModeElevenMakesAGroupOfTheSelectionAndALaterApplyAddsNone) {
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kGruppePlatzieren;
    theSpacesAppUI.m_aIdsRaeume = rooms;
    COptionsProperty sheet(nullptr);
    sheet.m_page1.OnApply();
    EXPECT_EQ(theSpacesAppUI.m_eWasTun, QuorvelSpaceBase::kEineGruppe);
    // Fatal, because the children lambda takes element 0 of this array.
    ASSERT_EQ(theSpacesAppUI.m_aIdsHierarchien.length(), 1);
    EXPECT_TRUE(theSpacesAppUI.m_aIdsRaeume.isEmpty());
    // Opens the group anew on each call, so the two counts show its state after the first and
    // after the second apply.
    const auto children = [&] {
        QuorvelSpaceGroup* group = nullptr;
        EXPECT_EQ(acdbOpenObject(group, theSpacesAppUI.m_aIdsHierarchien[0], AcDb::kForRead), Acad::eOk);
        const int n = group->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren).length();
        group->close();
        return n;
    };
    EXPECT_EQ(children(), 2);
    // The same two rooms are selected again, which gives the second apply something it could add;
    // the count must still be 2.
    theSpacesAppUI.m_aIdsRaeume = rooms;
    sheet.m_page1.OnApply();
    EXPECT_EQ(children(), 2);
}

TEST_F(SpacePage, CreationFromFoundBoundariesAddsPagesAndEditsTheNewSpaces) {
    // SetUp has already made rooms, and this test needs boundaries without them. Calling the base
    // versions replaces the drawing but keeps the registered sheet state. From here on the ids in
    // rooms belong to the old drawing and must not be used. The fixture's own TearDown later
    // matches this second SetUp.
    RoomsDrawing::TearDown();
    RoomsDrawing::SetUp();
    findTwoBoundaries();
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kMehrereGefunden;
    COptionsProperty sheet(nullptr);
    // Counted before the apply, because the same sheet object gains two pages when the rooms come
    // into being.
    const int pages = sheet.GetPageCount();
    sheet.m_page1.m_cStrRaumnummer = L"4";
    EXPECT_NE(sheet.m_page1.OnApply(), 0);
    EXPECT_EQ(theSpacesAppUI.m_eWasTun, QuorvelSpaceBase::kMehrereRaeume);
    EXPECT_EQ(sheet.GetPageCount(), pages + 2);
    ASSERT_EQ(theSpacesAppUI.m_aIdsRaeume.length(), 2);
    // The number was typed before the rooms existed. Finding it in the second one shows that the
    // apply first creates the rooms and then edits them.
    EXPECT_EQ(readRoom(theSpacesAppUI.m_aIdsRaeume[1]).number, L"4");
    EXPECT_EQ(Prefs::getbIsInUpdate(db.get()), 0);
}

TEST_F(SpacePage, SteppingWrapsAndTheShownSpaceGetsThePageFirst) {
    // Three selected spaces: the two rooms and the first once more.
    theSpacesAppUI.m_aIdsRaeume = rooms;
    // The position in the selection counts, not the id: places 0 and 2 hold the same room and are
    // still separate steps.
    theSpacesAppUI.m_aIdsRaeume.append(rooms[0]);
    setRoom(rooms[0], {L"1", 1, L"A", 2.5, 1});
    setRoom(rooms[1], {L"2", 1, L"A", 2.5, 1});
    COptionsProperty sheet(nullptr);
    sheet.m_bOverview = 1;
    CMyPropertyPage1& page = sheet.m_page1;
    struct Case {
        const char* desc;
        int from, delta, to;
    };
    // The delta works against the direction of the list: the new place is the old one minus the
    // delta, wrapped at 3. From 2 with -1 that is 3, so 0; from 0 with +1 it is -1, so 2.
    const Case cases[] = {{"-1 from the last shows the first", 2, -1, 0}, {"+1 from the first shows the last", 0, 1, 2},
                          {"-1 from the first shows the second", 0, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        sheet.m_iCurrentSpace = c.from;
        // A step first writes the page into the space shown so far, so the page must hold that
        // space's values before the handler is called.
        page.loadSpace(c.from);
        NMUPDOWN change{};
        change.iDelta = c.delta;
        // Starts at 1 so that the 0 checked below can come only from the handler.
        LRESULT result = 1;
        // The cast works because NMUPDOWN begins with its NMHDR, which is how the control itself
        // passes the structure.
        page.OnDeltaposSpin(reinterpret_cast<NMHDR*>(&change), &result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(sheet.m_iCurrentSpace, c.to);
    }
    // The space shown before a step receives the page's values.
    sheet.m_iCurrentSpace = 1;
    page.loadSpace(1);
    page.m_cStrRaumnummer = L"2b";
    NMUPDOWN change{};
    change.iDelta = -1;
    LRESULT result = 1;
    page.OnDeltaposSpin(reinterpret_cast<NMHDR*>(&change), &result);
    EXPECT_EQ(readRoom(rooms[1]).number, L"2b");
    // From place 1 the step leads to place 2, which is the first room again, so the page shows "1"
    // after "2b" went into the second room.
    EXPECT_EQ(std::wstring(page.m_cStrRaumnummer), L"1");
}

// Rooms numbered "1" and "2" edited together, the overview on at the first.
void editNumberedRoomsWithOverview(const AcDbObjectIdArray& rooms, COptionsProperty& sheet) {
    // The numbers differ on purpose: a page that mixed both rooms would show " varies" and not
    // "1".
    setRoom(rooms[0], {L"1", 1, L"A", 2.5, 1});
    setRoom(rooms[1], {L"2", 1, L"A", 2.5, 1});
    sheet.m_bOverview = 1;
    sheet.m_iCurrentSpace = 0;
    sheet.m_page1.loadSpace(sheet.m_iCurrentSpace);
}

TEST_F(SpacePage, OverviewOnReadsAndWritesOnlyTheCurrentSpace) {
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kMehrereRaeume;
    theSpacesAppUI.m_aIdsRaeume = rooms;
    COptionsProperty sheet(nullptr);
    editNumberedRoomsWithOverview(rooms, sheet);
    CMyPropertyPage1& page = sheet.m_page1;
    EXPECT_EQ(std::wstring(page.m_cStrRaumnummer), L"1");
    page.m_cStrRaumnummer = L"1x";
    page.OnApply();
    EXPECT_EQ(readRoom(rooms[0]).number, L"1x");
    // The second room is selected as well, yet it keeps its number because the overview limits the
    // apply to the current place.
    EXPECT_EQ(readRoom(rooms[1]).number, L"2");
}

TEST_F(SpacePage, ReadingASpaceGivesTheStampItsAreasPerimeterVolumeAndFloorLevels) {
    QuorvelSpace* room = nullptr;
    ASSERT_EQ(acdbOpenObject(room, rooms[1], AcDb::kForWrite), Acad::eOk);
    // The values are set by hand and need not agree with the room's geometry; the test is about
    // the way from the members to the stamp's texts.
    room->setDoubleMember(QuorvelSpaceBase::kUmfang, 19.5);
    room->setDoubleMember(QuorvelSpaceBase::kVolumen, 61.25);
    room->setOkFb(L"0.05");
    room->setOkRb(L"-0.10");
    // The net area is stored as an array, unlike the gross area, so a single value is wrapped in
    // one.
    AcGeDoubleArray net;
    net.append(21.456);
    room->setDoubleArrayMember(QuorvelSpaceBase::kFlaecheNetto, net);
    room->setDoubleMember(QuorvelSpace::kFlaecheBrutto, 24.0);
    room->close();
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kMehrereRaeume;
    theSpacesAppUI.m_aIdsRaeume = rooms;
    COptionsProperty sheet(nullptr);
    sheet.m_page1.loadSpace(0);
    sheet.m_page1.loadSpace(1);  // each space read overwrites them
    // Areas, perimeter and volume arrive with two decimals, so 21.456 becomes "21.46" and 24.0
    // becomes "24.00". The floor levels are texts already and come through unchanged.
    const struct {
        int index;
        CString text;
    } cases[] = {{5, L"21.46"}, {14, L"24.00"}, {6, L"19.50"}, {10, L"61.25"}, {11, L"0.05"}, {12, L"-0.10"}};
    for (const auto& c : cases) EXPECT_EQ(sheet.m_arrAttributeValues[c.index], c.text) << c.index;
}

TEST_F(SpacePage, AClickInTheOverviewMakesThatRoomTheSheetsCurrentOne) {
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kMehrereRaeume;
    theSpacesAppUI.m_aIdsRaeume = rooms;
    COptionsProperty sheet(nullptr);
    editNumberedRoomsWithOverview(rooms, sheet);
    AcDbObjectIdArray all, current;
    // The outlines are appended in the order of the rooms, which is why all[1] can serve below as
    // the outline of the second room.
    for (int i = 0; i < rooms.length(); ++i) all.append(QuorvelSpaceBase::getIdArrayPartialGeometryFrom(rooms[i]));
    current = QuorvelSpaceBase::getIdArrayPartialGeometryFrom(rooms[0]);
    RoomDisplay overview(&sheet);
    overview.setRooms(all, current);
    ASSERT_TRUE(overview.Create(RoomDisplay::IDD, nullptr));
    overview.ShowWindow(SW_SHOW);
    overview.MoveWindow(0, 0, 300, 200);
    // UpdateWindow paints at once; no message loop runs in the test that would deliver the paint
    // later.
    overview.UpdateWindow();
    // Takes drawing coordinates and converts them with the overview's own extents, so the clicks
    // do not depend on the window's size. SendMessage returns after the handler has run, and the
    // checks can follow directly.
    const auto clickAt = [&](double x, double y) {
        POINT at{};
        overview.m_extents.toWindowPoint(at, AcGePoint2d(x, y));
        overview.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    };
    // A click at the centre of the second room's outline.
    const AcGePoint3d centre = ZUB_CAecGeometry(all[1]).getPtCentroid();
    clickAt(centre.x, centre.y);
    EXPECT_EQ(sheet.m_iCurrentSpace, 1);
    EXPECT_EQ(std::wstring(sheet.m_page1.m_cStrRaumnummer), L"2");
    clickAt(20, 20);  // outside every outline: nothing changes
    EXPECT_EQ(sheet.m_iCurrentSpace, 1);
    overview.DestroyWindow();
}

}  // namespace

namespace {

// A room from a polyline: its partial space with an AEC area.
AcDbObjectId roomFromPolyline(const AcDbObjectId& polylineId, AcDbDatabase* db) {
    AcDbObjectIdArray ids;
    ids.append(polylineId);
    CZubSpacesAppUI& ui = theSpacesAppUI;
    // Fills the geometry array of the user-interface object, from which ErzeugeRaeumeAusAecSpaces
    // then makes the room; the order of the two calls cannot be swapped.
    ZUB_CAecGeometry::createFromPolyArray(ui.m_aAecGeometry, ids, db);
    ui.m_eWasTun = QuorvelSpaceBase::kNurPolylinien;
    ui.ErzeugeRaeumeAusAecSpaces();
    // The result is read from the room selection, which is not emptied here. A caller that makes
    // several rooms empties it beforehand, so that an earlier id cannot pass for the new one.
    return ui.m_aIdsRaeume.isEmpty() ? AcDbObjectId::kNull : ui.m_aIdsRaeume.last();
}

// The reasons the room waits for in the update queue; 0 when it is not queued.
int queuedReasons(const AcDbObjectId& room, AcDbDatabase* db) {
    const AcDbObjectIdArray ids = Prefs::getObjectIdArrayMember(Prefs::kQueueIds, db);
    const AcDbIntArray reasons = Prefs::getIntArrayMember(Prefs::kQueueReasons, db);
    // The queue is kept as two arrays whose equal indices belong together; the loop ends with the
    // shorter one, so an id without a reason is not read past the end.
    for (int i = 0; i < ids.length() && i < reasons.length(); ++i)
        if (ids[i] == room) return reasons[i];
    return 0;
}

TEST_F(SpacePage, AnAreaGroupTakesTheAreaOfALeafAndQueuesItsStampAttributes) {
    const AcDbObjectId room = roomFromPolyline(addRectangle(), db.get());
    ASSERT_FALSE(room.isNull());
    AcDbObjectId zone;
    ASSERT_EQ(aecAddZone(db.get(), L"Wohnen", AcDbObjectId::kNull, AcGePoint3d::kOrigin, zone), Acad::eOk);
    ensureAreaGroupWatcher(db.get());  // the drawing's area groups, as a document's set-up makes them known
    // Making the room may already have queued it. Both arrays are emptied together, because they
    // are paired by index, and what is found later comes from the assignment alone.
    Prefs::setObjectIdArrayMember(Prefs::kQueueIds, AcDbObjectIdArray(), db.get());
    Prefs::setIntArrayMember(Prefs::kQueueReasons, AcDbIntArray(), db.get());
    theSpacesAppUI.m_aIdsRaeume.setLogicalLength(0);
    theSpacesAppUI.m_aIdsRaeume.append(room);
    // Preset to a value other than 0 so that the check after the call shows that the assignment
    // clears it.
    g_iVariesMaskOffen = 8;
    // The number is the marker and the other ids are null, so the area group is the one change
    // asked for.
    assignSpaceDesignations(0, L" varies", AcDbObjectId::kNull, AcDbObjectId::kNull, zone);
    EXPECT_EQ(g_iVariesMaskOffen, 0);
    // The reasons are bits in one number, so bit 4 is tested by itself and others may be set
    // beside it.
    EXPECT_NE(queuedReasons(room, db.get()) & 4, 0);
    QuorvelSpace* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, room, AcDb::kForRead), Acad::eOk);
    const AcDbObjectId partial = space->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces)[0];
    space->close();
    EXPECT_EQ(zubpage::getParentAreaGroupOf(ZUB_CAecGeometry(partial).getIdAecDbArea()), zone);
    deleteAreaGroupWatcher(db.get());
}

TEST_F(SpacePage, TheStampGoesToTheGivenPointElseToTheCentroid) {
    // The stamp blocks of every scale, defined in the drawing.
    for (const wchar_t* name : {L"Space1_Centered", L"Number"})
        ASSERT_FALSE(zubtest::AddEmptyBlock(db.get(), name).isNull());
    // Fills the global stamp settings that TearDown empties again; the blocks are defined first,
    // so the drawing already has them when stamps are placed.
    loadBlockSettings(true);
    const double picked[3] = {1.0, 1.5, 0.0};
    const struct {
        const double* point;
        AcGePoint3d stamp;
    } cases[] = {{picked, AcGePoint3d(1.0, 1.5, 0.0)}, {nullptr, AcGePoint3d(2.5, 2.0, 0.0)}};
    for (const auto& c : cases) {
        theSpacesAppUI.m_aIdsRaeume.setLogicalLength(0);
        const AcDbObjectId room = roomFromPolyline(addRectangle(), db.get());
        ASSERT_FALSE(room.isNull());
        theSpacesAppUI.m_aIdsRaeume.setLogicalLength(0);
        theSpacesAppUI.m_aIdsRaeume.append(room);
        assignSpaceDesignations(0, L"1", AcDbObjectId::kNull, AcDbObjectId::kNull, AcDbObjectId::kNull, c.point);
        QuorvelSpace* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, room, AcDb::kForRead), Acad::eOk);
        const AcDbObjectId stampId = space->getObjectIdMember(QuorvelSpaceBase::kIdStamp);
        space->close();
        AcDbEntity* stamp = nullptr;
        ASSERT_EQ(acdbOpenObject(stamp, stampId, AcDb::kForRead), Acad::eOk) << (c.point ? "point" : "centroid");
        AecDbMvBlockRef* reference = AecDbMvBlockRef::cast(stamp);
        ASSERT_NE(reference, nullptr);
        EXPECT_TRUE(reference->location().isEqualTo(c.stamp)) << (c.point ? "point" : "centroid");
        stamp->close();
    }
}

// The counterpart of the test with the undivided room: the group still reaches the partial space's
// root and its AEC area, but the stamp attributes are not queued.
TEST_F(SpacePage, ADividedLastNodeTakesTheAreaGroupWithoutQueuingTheSpace) {
    const AcDbObjectId room = roomFromPolyline(addRectangle(), db.get());
    ASSERT_FALSE(room.isNull());
    QuorvelSpace* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, room, AcDb::kForRead), Acad::eOk);
    const AcDbObjectId partial = space->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces)[0];
    space->close();
    const AcDbObjectId area = ZUB_CAecGeometry(partial).getIdAecDbArea();
    // The partial space divided in two along x = 2.
    auto* cut = new AcDbLine(AcGePoint3d(2, -1, 0), AcGePoint3d(2, 5, 0));
    AcDbObjectId cutId;
    // The line has to be in the drawing first, because the division takes the curves by their ids.
    ASSERT_EQ(aecPostToDatabase(cut, db.get(), cutId), Acad::eOk);
    archPartialSpace* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, partial, AcDb::kForWrite), Acad::eOk);
    AcDbObjectIdArray curves, made;
    curves.append(cutId);
    // Divides the root node itself, which afterwards is no longer a leaf; the two new parts are
    // reported in made.
    entity->subdivideSpaceAndCreateArea(curves, entity->root(), made);
    entity->close();
    ASSERT_EQ(made.length(), 2);

    AcDbObjectId zone;
    ASSERT_EQ(aecAddZone(db.get(), L"Wohnen", AcDbObjectId::kNull, AcGePoint3d::kOrigin, zone), Acad::eOk);
    ensureAreaGroupWatcher(db.get());
    Prefs::setObjectIdArrayMember(Prefs::kQueueIds, AcDbObjectIdArray(), db.get());
    Prefs::setIntArrayMember(Prefs::kQueueReasons, AcDbIntArray(), db.get());
    theSpacesAppUI.m_aIdsRaeume.setLogicalLength(0);
    theSpacesAppUI.m_aIdsRaeume.append(room);
    assignSpaceDesignations(0, L" varies", AcDbObjectId::kNull, AcDbObjectId::kNull, zone);
    // Bit 4 is the same one that the undivided room must have after the same call.
    EXPECT_EQ(queuedReasons(room, db.get()) & 4, 0) << "no stamp attributes queued";
    ASSERT_EQ(acdbOpenObject(entity, partial, AcDb::kForRead), Acad::eOk);
    AcDbObjectId nodeGroup;
    entity->root()->areaGroupPtr(nodeGroup);
    entity->close();
    EXPECT_EQ(nodeGroup, zone);
    EXPECT_EQ(zubpage::getParentAreaGroupOf(area), zone);
    // The watcher was set up for this drawing, so it is removed before the fixture takes the
    // drawing down.
    deleteAreaGroupWatcher(db.get());
}

}  // namespace
