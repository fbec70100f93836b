// The Space description page's designation lists and buttons, the deletion of designation
// entries that are still used, and the import dialog, on two rooms made from walls.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AcDbObjectPointer.h"
#include "AecDbZone.h"
#include "BezeichnungenLoeschen.h"
#include "CBodenbelag_Common.h"
#include "CDlgNodImport.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "OptionsProperty.h"
#include "aced/output.h"
#include "propertypage1.h"
#include "space_page_fixture.h"

namespace {

// Runs the designation page, the deletion functions and the import dialog against a drawing with
// two rooms, then checks the stored entries, the rooms' references, the page globals and the list
// rows. The helpers open an object just for one call and close it on return, so the code under
// test can open it again. The page passes its current choice through globals, which the fixture
// resets around each test. Tests of dialogs queue a script before DoModal and read controls in a
// probe callback, because the windows exist only while the dialog is shown.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new spacepage::KavraxEnvironment);

template <class T>
AcDbObjectId addEntry(const wchar_t* name, AcDbDatabase* db) {
    // The pointer closes the new entry when the function returns, so the caller holds only its id.
    // The id is read after init, because an object that is in no database yet has none.
    AcDbObjectPointer<T> entry;
    entry.create();
    EXPECT_EQ(entry->init(name, db), 1);
    return entry->objectId();
}

template <class T>
std::wstring nameOf(const AcDbObjectId& id) {
    // An erased entry does not open with the default arguments, so a check on its name fails with
    // the readable text "<gone>" instead of using a pointer that was never opened.
    AcDbObjectPointer<T> entry(id, AcDb::kForRead);
    return entry.openStatus() == Acad::eOk ? std::wstring(entry->getcStrUnicName().GetString()) : L"<gone>";
}

// Yields null when the designation does not open, so a comparison with a real covering id fails
// and the test goes on.
AcDbObjectId defaultCoveringOf(const AcDbObjectId& designation) {
    AcDbObjectPointer<ArchCRaumbezeichnung> entry(designation, AcDb::kForRead);
    return entry.openStatus() == Acad::eOk ? entry->getIdVorgabeBelag() : AcDbObjectId::kNull;
}

// A null covering is stored as given, but a null usage leaves the stored one untouched. The ASSERT
// leaves only this helper; the calling test carries on after a failed open.
void setDefaults(const AcDbObjectId& designation, const AcDbObjectId& covering, const AcDbObjectId& usage) {
    AcDbObjectPointer<ArchCRaumbezeichnung> entry(designation, AcDb::kForWrite);
    ASSERT_EQ(entry.openStatus(), Acad::eOk);
    entry->setIdVorgabeBelag(covering);
    if (!usage.isNull()) entry->setIdVorgabeRaumart(usage);
}

AcDbObjectId roomMember(const AcDbObjectId& room, QuorvelSpaceBase::eObjectIdMember member) {
    AcDbObjectPointer<QuorvelSpace> space(room, AcDb::kForRead);
    return space.openStatus() == Acad::eOk ? space->getObjectIdMember(member) : AcDbObjectId::kNull;
}

void setRoomMember(const AcDbObjectId& room, QuorvelSpaceBase::eObjectIdMember member, const AcDbObjectId& id) {
    AcDbObjectPointer<QuorvelSpace> space(room, AcDb::kForWrite);
    ASSERT_EQ(space.openStatus(), Acad::eOk);
    space->setObjectIdMember(member, id);
}

// The third argument lets erased objects open. Without it an erased object would fail to open like
// an invalid id, and the result would be false for both.
bool isErased(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead, true);
    return object.openStatus() == Acad::eOk && object->isErased();
}

// Hands the entry, open for write, to the deletion function under test; the pointer object still
// closes it afterwards. The result is that function's own, 1 for deleted, while -1 means the entry
// never opened. The drawing stays null unless a test names another one.
template <class T, class Erase>
int eraseEntry(const AcDbObjectId& id, Erase erase, AcDbDatabase* db = nullptr) {
    AcDbObjectPointer<T> entry(id, AcDb::kForWrite);
    EXPECT_EQ(entry.openStatus(), Acad::eOk);
    return entry.openStatus() == Acad::eOk ? erase(entry.object(), db) : -1;
}

// Opening through the common base class makes this work for an entry of whichever list.
void setNameBack(const AcDbObjectId& id, const wchar_t* name) {
    AcDbObjectPointer<ArchCBasisNOD> entry(id, AcDb::kForWrite);
    ASSERT_EQ(entry.openStatus(), Acad::eOk);
    entry->setcStrUnicName(name);
}

// Selects `row` alone, as a click on it does: the others lose their selection first.
void choose(CListCtrl& list, int row) {
    // Each state change notifies the page at once, so its handler runs inside these calls. The
    // wanted row comes last and therefore has the last word on the page globals, which tests read
    // straight after this function.
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (i != row) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Rows come back in display order, so comparing them with an expected vector checks the sorting as
// well as the content.
std::vector<std::wstring> rowsOf(CListCtrl& list, int column = 0) {
    std::vector<std::wstring> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) rows.emplace_back(list.GetItemText(i, column).GetString());
    return rows;
}

// What the sheet reads of the user-interface object.
using spacepage::SheetState;
// "@probe" lines (or lines of another verb) run `onProbe` while the dialog is shown.
class ProbeEvents {
public:
    // The callback usually captures locals of the test by reference, so this object must be
    // declared after them and go out of scope before them. Handlers are set and removed by verb:
    // two that live at the same time need different verbs, as with "choose" and "probe".
    explicit ProbeEvents(std::function<void()> onProbe, std::wstring verb = L"probe") : m_verb(std::move(verb)) {
        win::ui::setEventHandler(m_verb, [f = std::move(onProbe)](const win::ui::ScriptItem&, std::wstring&) {
            f();
            return true;
        });
    }
    // The empty function removes the handler, so a later script that uses the same verb cannot
    // call into locals that are gone.
    ~ProbeEvents() { win::ui::setEventHandler(m_verb, {}); }
    // A copy would remove the shared handler in its destructor while the first object still relies
    // on it.
    ProbeEvents(const ProbeEvents&) = delete;
    ProbeEvents& operator=(const ProbeEvents&) = delete;

private:
    std::wstring m_verb;
};

class Designations : public spacepage::RoomsDrawing {
protected:
    // The base class creates the drawing, so it goes first. The captured output is cleared last:
    // the deletion tests count messages or expect none, and text printed while the rooms are made
    // would spoil that.
    void SetUp() override {
        RoomsDrawing::SetUp();
        COptionsProperty::setUiState(&state);
        rooms = makeTwoRooms();
        ASSERT_EQ(rooms.length(), 2);
        resetPageGlobals();
        GetAppFromDbx().bCheckStandardOnOptions = 1;
        aced::output::clearCaptured();
    }
    // Undoes SetUp in reverse. The pointer to the state member is withdrawn before the fixture,
    // and the member with it, is destroyed.
    void TearDown() override {
        COptionsProperty::setUiState(nullptr);
        resetPageGlobals();
        RoomsDrawing::TearDown();
    }
    // These globals outlive a sheet and a test. Tests that loop over cases call this again for
    // each case, so that a choice left by one sheet is not taken for the result of the next.
    static void resetPageGlobals() {
        g_idRaumbezeichnung = g_idBodenbelag = g_idHierarchiebezeichnung = g_idAreaGroup = AcDbObjectId::kNull;
        g_iVariesMask = 0;
        for (int& bits : g_aiVariesMaskReason) bits = 0;
    }
    // Runs the sheet on the script; the run must not fail.
    static void runSheet(COptionsProperty& sheet, const std::wstring& script) {
        // The script must be queued first, because DoModal returns only once the sheet is closed;
        // each script therefore ends with a cancel line. Clearing the failure afterwards lets a
        // test run several sheets without one failure being reported again for the next.
        win::ui::inputQueue().loadScript(script);
        sheet.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
        win::ui::clearRunFailure();
    }
    // The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
    // twice in "aaa".
    static int countOf(const std::wstring& text, const std::wstring& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    AcDbObjectIdArray rooms;
    SheetState state;
};

// ---- deleting entries that are in use ----------------------------------------------------------

TEST_F(Designations, ACoveringGoesOnlyAfterItsDesignationsAndRoomsHaveStandard) {
    const AcDbObjectId tiles = addEntry<ArchCBodenbelag>(L"Tiles", db.get());
    const AcDbObjectId office = addEntry<ArchCRaumbezeichnung>(L"Office", db.get());
    const AcDbObjectId lab = addEntry<ArchCRaumbezeichnung>(L"Lab", db.get());
    setDefaults(office, tiles, AcDbObjectId::kNull);
    setDefaults(lab, tiles, AcDbObjectId::kNull);
    // Tiles now has four users: the default of two designations and the covering of two rooms. The
    // deletion has to move all four to STANDARD.
    for (int i = 0; i < rooms.length(); ++i) setRoomMember(rooms[i], QuorvelSpaceBase::kIdBodenbelag, tiles);
    const AcDbObjectId standard = ArchCBodenbelag::getIdSTANDARD(db.get());

    EXPECT_EQ(eraseEntry<ArchCBodenbelag>(tiles, &BodenbelagLoeschen), 1);
    EXPECT_TRUE(isErased(tiles));
    EXPECT_EQ(defaultCoveringOf(office), standard);
    EXPECT_EQ(defaultCoveringOf(lab), standard);
    for (int i = 0; i < rooms.length(); ++i) EXPECT_EQ(roomMember(rooms[i], QuorvelSpaceBase::kIdBodenbelag), standard);
    const std::wstring& printed = aced::output::captured();
    // One line is printed for each designation, so the count is 2. The two rooms that were moved
    // as well add nothing to it.
    EXPECT_EQ(countOf(printed, L"the default floor covering 'STANDARD' has been assigned."), 2) << printed;
    EXPECT_NE(printed.find(L"\nFor space name < Office > the default floor covering 'STANDARD' has been assigned."),
              std::wstring::npos);
}

TEST_F(Designations, ARoomDesignationGoesAfterItsRoomsHaveStandardAndStandardNeverGoes) {
    const AcDbObjectId office = addEntry<ArchCRaumbezeichnung>(L"Office", db.get());
    setRoomMember(rooms[0], QuorvelSpaceBase::kIdBezeichnung, office);
    EXPECT_EQ(eraseEntry<ArchCRaumbezeichnung>(office, &RaumbezeichnungLoeschen), 1);
    EXPECT_TRUE(isErased(office));
    EXPECT_EQ(roomMember(rooms[0], QuorvelSpaceBase::kIdBezeichnung), ArchCRaumbezeichnung::getIdSTANDARD(db.get()));
    // Moving a room to STANDARD is silent, unlike changing the default covering of a designation,
    // which prints a line.
    EXPECT_TRUE(aced::output::captured().empty());

    // STANDARD of each list is refused and stays.
    const AcDbObjectId standards[] = {ArchCBodenbelag::getIdSTANDARD(db.get()), ArchCRaumbezeichnung::getIdSTANDARD(db.get()),
                                      ArchCHierarchiebezeichnung::getIdSTANDARD(db.get())};
    for (const AcDbObjectId& id : standards) {
        AcDbObjectPointer<ArchCBasisNOD> entry(id, AcDb::kForWrite);
        ASSERT_EQ(entry.openStatus(), Acad::eOk);
        EXPECT_EQ(BezeichnungLoeschen(entry.object()), 0);
        // The entry must be closed before the check. While it is open for write, isErased could
        // not open it for reading and would return false even for an erased entry, so the check
        // would prove nothing.
        entry.close();
        EXPECT_FALSE(isErased(id));
    }
}

TEST_F(Designations, AHierarchyDesignationLeavesTheListsOfPossibleChildren) {
    const AcDbObjectId floor = addEntry<ArchCHierarchiebezeichnung>(L"Floor", db.get());
    const AcDbObjectId wing = addEntry<ArchCHierarchiebezeichnung>(L"Wing", db.get());
    {
        // The inner block closes Floor before Wing is deleted. The deletion has to change Floor's
        // list of children and could not open it for write otherwise.
        AcDbObjectPointer<ArchCHierarchiebezeichnung> parent(floor, AcDb::kForWrite);
        AcDbObjectIdArray children;
        children.append(wing);
        parent->setIdArrayPossibleChilds(children);
    }
    EXPECT_EQ(eraseEntry<ArchCHierarchiebezeichnung>(wing, &HierarchiebezeichnungLoeschen), 1);
    EXPECT_TRUE(isErased(wing));
    AcDbObjectPointer<ArchCHierarchiebezeichnung> parent(floor, AcDb::kForRead);
    EXPECT_TRUE(parent->getIdArrayPossibleChilds().isEmpty());
}

TEST_F(Designations, DeletingInAnotherDrawingMovesItsUsersThereAndLeavesTheWorkingOne) {
    // The first argument fills the database with the defaults of a new drawing; the second says
    // that it belongs to no document.
    AcDbDatabase other(true, true);
    // The STANDARD entries have to exist in this drawing before the deletion, because its users
    // are moved to them.
    ASSERT_TRUE(CZubAecSpacesApp::initStandardDictEntries(&other));
    const AcDbObjectId tiles = addEntry<ArchCBodenbelag>(L"Tiles", &other);
    const AcDbObjectId office = addEntry<ArchCRaumbezeichnung>(L"Office", &other);
    setDefaults(office, tiles, AcDbObjectId::kNull);
    EXPECT_EQ(eraseEntry<ArchCBodenbelag>(tiles, &BodenbelagLoeschen, &other), 1);
    EXPECT_TRUE(isErased(tiles));
    // The replacement must be the STANDARD of the same drawing. An id from the working drawing
    // would be a reference across databases.
    EXPECT_EQ(defaultCoveringOf(office), ArchCBodenbelag::getIdSTANDARD(&other));
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), db.get());
}

// ---- the lists on the page ----------------------------------------------------------------------

TEST_F(Designations, ListsSortByCharacterCodeAndOfferVariesWhenTheRoomsDiffer) {
    // The names cover the order by character code: '1' is 49, 'O' 79, 'S' 83 and 'b' 98, so "bath"
    // comes after "STANDARD". The blank that starts " varies" is 32 and puts it before them all.
    for (const wchar_t* name : {L"bath", L"Office", L"1st"}) addEntry<ArchCRaumbezeichnung>(name, db.get());
    const AcDbObjectId office = addEntry<ArchCRaumbezeichnung>(L"Office2", db.get());
    // Only the second room gets this name. The first keeps its own, so the two differ and the list
    // has to offer " varies".
    setRoomMember(rooms[1], QuorvelSpaceBase::kIdBezeichnung, office);
    struct Case {
        const char* desc;
        int mode;
        std::vector<std::wstring> names;
        bool variesSelectsNull;
    };
    const Case cases[] = {
        {"defaults for new spaces", 1, {L"1st", L"Office", L"Office2", L"STANDARD", L"bath"}, false},
        {"two rooms of different names", 14, {L" varies", L"1st", L"Office", L"Office2", L"STANDARD", L"bath"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        resetPageGlobals();
        theSpacesAppUI.m_eWasTun = static_cast<QuorvelSpaceBase::WasIstZuTun>(c.mode);
        // The user-interface object outlives the sheets, so the case for new spaces empties its
        // room list explicitly instead of relying on what an earlier test left there.
        theSpacesAppUI.m_aIdsRaeume = c.mode == 14 ? rooms : AcDbObjectIdArray();
        COptionsProperty sheet(nullptr);
        CMyPropertyPage1& page = sheet.m_page1;
        std::vector<std::wstring> names;
        int width = 0, windowWidth = 0;
        // This and the id below start with the opposite of what is expected, so a probe that never
        // ran, or a choice that changed nothing, fails the checks.
        bool copyEnabledOnVaries = true;
        AcDbObjectId chosen = office;
        ProbeEvents probe{[&] {
            names = rowsOf(page.m_listRaumbez);
            width = page.m_listRaumbez.GetColumnWidth(0);
            CRect window;
            page.m_listRaumbez.GetWindowRect(&window);
            windowWidth = window.Width();
            if (c.variesSelectsNull) {
                // Row 0 is " varies" here. Choosing it must store a null id, and with no single
                // entry to copy, button 1001 must be disabled.
                choose(page.m_listRaumbez, 0);
                chosen = g_idRaumbezeichnung;
                copyEnabledOnVaries = page.GetDlgItem(1001)->IsWindowEnabled() != 0;
            }
        }};
        runSheet(sheet, L"@probe\n@dialog sheet cancel\n");
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(width, windowWidth - 22);
        if (c.variesSelectsNull) {
            EXPECT_TRUE(chosen.isNull());
            EXPECT_FALSE(copyEnabledOnVaries);
        }
    }
}

TEST_F(Designations, RenamingKeepsStandardAndStoresTheUniqueName) {
    const AcDbObjectId office = addEntry<ArchCRaumbezeichnung>(L"Office", db.get());
    struct Case {
        const char* desc;
        int row;
        const wchar_t* typed;
        AcDbObjectId id;
        std::wstring stored;
    };
    const AcDbObjectId standard = ArchCRaumbezeichnung::getIdSTANDARD(db.get());
    // Rows: Office, STANDARD.
    const Case cases[] = {
        {"a new name", 0, L"Kitchen", office, L"Kitchen"},
        {"blanks only give an empty name", 0, L"   ", office, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
        COptionsProperty sheet(nullptr);
        runSheet(sheet, L"@dialog sheet label 1065 " + std::to_wstring(c.row) + L" \"" + c.typed + L"\"\n@dialog sheet cancel\n");
        // The new name is stored as soon as the label editing ends; the cancel that closes the
        // sheet afterwards does not take it back.
        EXPECT_EQ(nameOf<ArchCRaumbezeichnung>(c.id), c.stored);
        // Each case expects to start with Office in row 0, ahead of STANDARD.
        setNameBack(office, L"Office");
    }
    // STANDARD refuses the label editing: the strict run fails and the entry keeps its name.
    COptionsProperty sheet(nullptr);
    // The script is run by hand here, because runSheet would report the refused editing as a test
    // failure. The failure is cleared afterwards so that it does not reach the next run.
    win::ui::inputQueue().loadScript(L"@dialog sheet label 1065 1 \"Other\"\n@dialog sheet cancel\n");
    sheet.DoModal();
    win::ui::clearRunFailure();
    EXPECT_EQ(nameOf<ArchCRaumbezeichnung>(standard), L"STANDARD");
}

TEST_F(Designations, ChoosingANameTakesItsDefaultsUnlessASingleSpaceIsLoaded) {
    const AcDbObjectId tiles = addEntry<ArchCBodenbelag>(L"Tiles", db.get());
    const AcDbObjectId office = addEntry<ArchCRaumbezeichnung>(L"Office", db.get());
    // Any object stands for the room usage here.
    const AcDbObjectId usage = ArchCHierarchiebezeichnung::getIdSTANDARD(db.get());
    // Office now carries a covering and a usage of its own, both different from the values that
    // the probe presets, so taking them over is visible in the globals.
    setDefaults(office, tiles, usage);
    const AcDbObjectId standardCovering = ArchCBodenbelag::getIdSTANDARD(db.get());
    struct Case {
        const char* desc;
        int loading;
        AcDbObjectId covering, areaGroup;
    };
    const Case cases[] = {
        {"chosen on the page", 0, tiles, usage},
        {"while a single space is loaded", 1, standardCovering, AcDbObjectId::kNull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        resetPageGlobals();
        theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
        COptionsProperty sheet(nullptr);
        CMyPropertyPage1& page = sheet.m_page1;
        AcDbObjectId covering, areaGroup, name;
        bool deleteOnStandard = true, deleteOnOffice = false;
        ProbeEvents probe{[&] {
            // The presets are made inside the probe, after the sheet has set itself up. In the
            // loading case they must survive the choice, which is why that case expects the
            // STANDARD covering and a null area group.
            g_idBodenbelag = standardCovering;
            g_idAreaGroup = AcDbObjectId::kNull;
            page.m_bLadeObjekt = c.loading;
            choose(page.m_listRaumbez, 0);  // Office
            // The flag covers only the first choice. The choice of STANDARD further down runs as
            // an ordinary one in both cases.
            page.m_bLadeObjekt = 0;
            // The results are copied now, because choosing STANDARD below changes the globals
            // again.
            name = g_idRaumbezeichnung;
            covering = g_idBodenbelag;
            areaGroup = g_idAreaGroup;
            deleteOnOffice = page.GetDlgItem(1003)->IsWindowEnabled() != 0;
            choose(page.m_listRaumbez, 1);  // STANDARD
            deleteOnStandard = page.GetDlgItem(1003)->IsWindowEnabled() != 0;
        }};
        runSheet(sheet, L"@probe\n@dialog sheet cancel\n");
        EXPECT_EQ(name, office);
        EXPECT_EQ(covering, c.covering);
        EXPECT_EQ(areaGroup, c.areaGroup);
        EXPECT_TRUE(deleteOnOffice);
        EXPECT_FALSE(deleteOnStandard);
    }
}

TEST_F(Designations, CopyAcceptAndDeleteOnThePage) {
    const AcDbObjectId office = addEntry<ArchCRaumbezeichnung>(L"Office", db.get());
    const AcDbObjectId tiles = addEntry<ArchCBodenbelag>(L"Tiles", db.get());
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    const AcDbObjectId areaGroup = ArchCHierarchiebezeichnung::getIdSTANDARD(db.get());

    // Copy: a copy of Office under a unique name, its label editing started at once.
    {
        COptionsProperty sheet(nullptr);
        CMyPropertyPage1& page = sheet.m_page1;
        bool editing = false;
        AcDbObjectId copy;
        // Makes Office current through the global alone, without selecting its row; the click on
        // 1001 then copies the entry that the global names.
        ProbeEvents choose{[&] { g_idRaumbezeichnung = office; }, L"choose"};
        ProbeEvents probe{[&] {
            // The edit control exists only while a label is being edited. The probe therefore runs
            // between the click that copies and the label line that ends the editing.
            editing = page.m_listRaumbez.GetEditControl() != nullptr;
            copy = g_idRaumbezeichnung;
        }};
        // Rows: #Office (the copy), Office, STANDARD.
        runSheet(sheet, L"@choose\n@dialog sheet click 1001\n@probe\n@dialog sheet label 1065 0 \"Lab\"\n@dialog sheet cancel\n");
        EXPECT_TRUE(editing);
        EXPECT_NE(copy, office);
        // The typed name reaches the copy because it stands in row 0: its '#' is 35 and sorts
        // before the 'O' of Office, 79.
        EXPECT_EQ(nameOf<ArchCRaumbezeichnung>(copy), L"Lab");
        EXPECT_EQ(nameOf<ArchCRaumbezeichnung>(office), L"Office");
    }
    // Accept stores the covering and the area group as the designation's defaults.
    {
        COptionsProperty sheet(nullptr);
        CMyPropertyPage1& page = sheet.m_page1;
        bool closes = false;
        ProbeEvents probe{[&] {
            g_idRaumbezeichnung = office;
            g_idBodenbelag = tiles;
            g_idAreaGroup = areaGroup;
            page.OnAcceptDefaults();
            // Either a missing or a disabled Cancel button counts as a sheet that can no longer be
            // cancelled. That is expected here because the defaults are already stored.
            closes = sheet.GetDlgItem(IDCANCEL) == nullptr || !sheet.GetDlgItem(IDCANCEL)->IsWindowEnabled();
        }};
        runSheet(sheet, L"@probe\n@dialog sheet cancel\n");
        EXPECT_EQ(defaultCoveringOf(office), tiles);
        // This pointer keeps Office open until the block ends. The block matters, because the
        // deletion that follows must write to Office, whose default covering is now Tiles.
        AcDbObjectPointer<ArchCRaumbezeichnung> entry(office, AcDb::kForRead);
        EXPECT_EQ(entry->getIdVorgabeRaumart(), areaGroup);
        EXPECT_TRUE(closes);
    }
    // Delete of the current covering: the list shows STANDARD selected, Cancel reads Close.
    {
        // With a room using Tiles, the button has to go through the same moving of users as a
        // direct call of the deletion function.
        setRoomMember(rooms[0], QuorvelSpaceBase::kIdBodenbelag, tiles);
        COptionsProperty sheet(nullptr);
        CMyPropertyPage1& page = sheet.m_page1;
        std::vector<std::wstring> rows;
        int selected = -1;
        ProbeEvents probe{[&] {
            rows = rowsOf(page.m_listBelag);
            selected = page.m_listBelag.GetNextItem(-1, LVNI_SELECTED);
        }};
        // Rows: STANDARD, Tiles.
        runSheet(sheet, L"@dialog sheet cell 1064 1 0 click\n@dialog sheet click 1005\n@probe\n@dialog sheet cancel\n");
        EXPECT_TRUE(isErased(tiles));
        EXPECT_EQ(rows, (std::vector<std::wstring>{L"STANDARD"}));
        EXPECT_EQ(selected, 0);
        EXPECT_EQ(g_idBodenbelag, ArchCBodenbelag::getIdSTANDARD(db.get()));
        // The line above has shown that the global is the STANDARD covering, so this checks that
        // the room was moved to it too.
        EXPECT_EQ(roomMember(rooms[0], QuorvelSpaceBase::kIdBodenbelag), g_idBodenbelag);
    }
}

TEST_F(Designations, TheHierarchyListEditsTheNumberingInItsCells) {
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueGruppe;
    const AcDbObjectId standard = ArchCHierarchiebezeichnung::getIdSTANDARD(db.get());
    // Joins the four numbering fields with blanks, in the order of list columns 1 to 4. The
    // starting values give "1 3 0 -"; with an empty separator the text ends in a blank, "1 3 0 ".
    const auto numbering = [&] {
        AcDbObjectPointer<ArchCHierarchiebezeichnung> entry(standard, AcDb::kForRead);
        return std::to_wstring(entry->getbFillRaumnummer()) + L" " + std::to_wstring(entry->getiNumFillRaumnummer()) +
               L" " + entry->getcStrFillRaumnummer().GetString() + L" " + entry->getcStrTrennzeichen().GetString();
    };
    struct Case {
        const char* desc;
        const wchar_t* lines;
        std::wstring stored, cell;
        int cellColumn;
    };
    // Each case gives the script lines, the joined fields expected in the entry, and the text
    // expected in one cell. For the number, leading digits count ("12ab" gives 12), text without
    // digits gives 0, a minus sign is kept, and 400 is cut to 32.
    const Case cases[] = {
        {"a click flips Format number", L"@dialog sheet cell 1066 0 1 click\n", L"0 3 0 -", L"off", 1},
        {"two clicks flip it back", L"@dialog sheet cell 1066 0 1 click\n@dialog sheet cell 1066 0 1 click\n", L"1 3 0 -", L"on", 1},
        {"Tab passes over it", L"@dialog sheet cell 1066 0 0 click\n@dialog sheet key Tab\n", L"1 3 0 -", L"on", 1},
        {"leading digits", L"@dialog sheet cell 1066 0 2 click\n@dialog sheet type 0 \"12ab\"\n@dialog sheet key Enter\n", L"1 12 0 -", L"12", 2},
        {"no digits", L"@dialog sheet cell 1066 0 2 click\n@dialog sheet type 0 \"x\"\n@dialog sheet key Enter\n", L"1 0 0 -", L"0", 2},
        {"a minus sign", L"@dialog sheet cell 1066 0 2 click\n@dialog sheet type 0 \"-3\"\n@dialog sheet key Enter\n", L"1 -3 0 -", L"-3", 2},
        {"at most 32", L"@dialog sheet cell 1066 0 2 click\n@dialog sheet type 0 \"400\"\n@dialog sheet key Enter\n", L"1 32 0 -", L"32", 2},
        {"a fill text as typed", L"@dialog sheet cell 1066 0 3 click\n@dialog sheet type 0 \"ab\"\n@dialog sheet key Enter\n", L"1 3 ab -", L"ab", 3},
        {"an empty separator", L"@dialog sheet cell 1066 0 4 click\n@dialog sheet type 0 \"\"\n@dialog sheet key Enter\n", L"1 3 0 ", L"", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        {
            // All cases edit the same STANDARD entry, and edits stay stored although the sheet is
            // cancelled, so each case sets the four fields afresh. The block closes the entry
            // before the sheet needs it.
            AcDbObjectPointer<ArchCHierarchiebezeichnung> entry(standard, AcDb::kForWrite);
            entry->setbFillRaumnummer(1);
            entry->setiNumFillRaumnummer(3);
            entry->setcStrFillRaumnummer(L"0");
            entry->setcStrTrennzeichen(L"-");
        }
        COptionsProperty sheet(nullptr);
        CMyPropertyPage1& page = sheet.m_page1;
        page.m_bToolTips = 0;  // "type 0" then finds the in-cell edit
        std::vector<std::wstring> cells;
        bool shown = false, namesHidden = false;
        ProbeEvents probe{[&] {
            cells = rowsOf(page.m_listHierbez, c.cellColumn);
            shown = page.m_listHierbez.IsWindowVisible() != 0;
            // In this mode the hierarchy list takes the place of the name list and the area group
            // box, so both of those must be hidden.
            namesHidden = page.GetDlgItem(1065)->IsWindowVisible() == 0 && page.GetDlgItem(1038)->IsWindowVisible() == 0;
        }};
        runSheet(sheet, std::wstring(c.lines) + L"@probe\n@dialog sheet cancel\n");
        EXPECT_EQ(numbering(), c.stored);
        // STANDARD is the only hierarchy entry in the drawing, so the column holds exactly one
        // cell.
        EXPECT_EQ(cells, (std::vector<std::wstring>{c.cell}));
        EXPECT_TRUE(shown);
        EXPECT_TRUE(namesHidden);
    }
}

TEST_F(Designations, TheChosenAreaGroupBecomesCurrentAndShowsItsStyleAndColour) {
    AcDbObjectId zone;
    ASSERT_EQ(aecAddZone(db.get(), L"Wohnen", AcDbObjectId::kNull, AcGePoint3d::kOrigin, zone), Acad::eOk);
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kEinRaum;
    // The array may still hold rooms of an earlier test; emptying it first leaves exactly one
    // room, as the single-room mode set above needs.
    theSpacesAppUI.m_aIdsRaeume.setLogicalLength(0);
    theSpacesAppUI.m_aIdsRaeume.append(rooms[0]);
    COptionsProperty sheet(nullptr);
    CMyPropertyPage1& page = sheet.m_page1;
    ProbeEvents offer{[&] {
        CComboBox* combo = static_cast<CComboBox*>(page.GetDlgItem(1038));
        // The item data carries the zone's id as an integer, from which the page gets the chosen
        // area group. Using the index that AddString returns attaches it to the right item even if
        // the box sorts its entries.
        combo->SetItemData(combo->AddString(L"Wohnen"), static_cast<DWORD_PTR>(zone.asOldId()));
    }, L"offer"};
    std::vector<AcDbObjectId> chosen;
    std::wstring colour;
    // Runs twice, once after each selection. The ids pile up in order, while the colour text is
    // overwritten, so the "-1" checked at the end belongs to " varies".
    ProbeEvents probe{[&] {
        chosen.push_back(g_idAreaGroup);
        CString text;
        page.GetDlgItem(1055)->GetWindowText(text);
        colour = text.GetString();
    }};
    runSheet(sheet, L"@offer\n@dialog sheet select 1038 \"Wohnen\"\n@probe\n"
                    L"@dialog sheet select 1038 \" varies\"\n@probe\n@dialog sheet cancel\n");
    EXPECT_EQ(chosen, (std::vector<AcDbObjectId>{zone, AcDbObjectId::kNull}));
    EXPECT_EQ(colour, L"-1");
}

// ---- the import dialog --------------------------------------------------------------------------

class ImportDialog : public Designations {
protected:
    void SetUp() override {
        // The base class makes the current drawing, which the last two entries go into. The other
        // drawing is local and gone when SetUp ends, so tests can reach its content only through
        // the saved file.
        Designations::SetUp();
        // The other drawing: STANDARD entries, the coverings "office" and "Parquet".
        AcDbDatabase other(true, true);
        ASSERT_TRUE(CZubAecSpacesApp::initStandardDictEntries(&other));
        addEntry<ArchCBodenbelag>(L"office", &other);
        addEntry<ArchCBodenbelag>(L"Parquet", &other);
        otherFile = (spacepage::tempFolder() / "other.dwg").wstring();
        ASSERT_EQ(other.saveAs(otherFile.c_str()), Acad::eOk);
        // Differs from "office" in the other drawing only by its first letter. The pair shows
        // where the dialog ignores letter case and that copying other names leaves both spellings
        // alone.
        addEntry<ArchCBodenbelag>(L"Office", db.get());
        addEntry<ArchCBodenbelag>(L"Stone", db.get());
    }
    // The other drawing read from its file, as the dialog opens it after the file dialog (which
    // needs a document to compare with); the dialog owns it then.
    AcDbDatabase* openOther() const {
        // Reading a file needs a database built without default content, hence false, unlike the
        // true used for new drawings.
        auto* other = new AcDbDatabase(false, true);
        EXPECT_EQ(other->readDwgFile(otherFile.c_str()), Acad::eOk);
        return other;
    }
    // The names of the coverings of the saved other drawing.
    std::vector<std::wstring> otherCoverings() const {
        // Opens the file afresh, so changes the dialog made in memory but did not save are not
        // seen.
        AcDbDatabase other(false, true);
        EXPECT_EQ(other.readDwgFile(otherFile.c_str()), Acad::eOk);
        std::vector<std::wstring> names;
        AcDbObjectIdArray ids;
        ArchCBasisNOD::getArrayOfAllObjects(ids, ArchCBodenbelag::getDictionaryName(), 0, &other);
        for (int i = 0; i < ids.length(); ++i) names.push_back(nameOf<ArchCBodenbelag>(ids[i]));
        // Sorts by character code, so capitals come before small letters: "STANDARD" precedes
        // "Stone", and "office" comes last.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::wstring otherFile;
};

TEST_F(ImportDialog, OpensOnTheCallersListAndMissingSelectsWhatTheOtherSideLacks) {
    CDlgNodImport dialog(ArchCRaumbezeichnung::getDictionaryName(), nullptr);
    // The database is handed over from inside the script, when the dialog and its controls exist.
    // The dialog then owns it, so the test must not delete it.
    ProbeEvents attach{[&] { dialog.setOtherDatabase(openOther()); }, L"attach"};
    std::vector<std::wstring> combos, left, selected;
    bool copyEnabled = false, deleteEnabled = false;
    // Runs once for each list. The list titles accumulate over both runs; the names and the
    // selection are cleared first and so describe only the second run, the floor coverings.
    ProbeEvents probe{[&] {
        const int at = dialog.m_comboListe.GetCurSel();
        // With nothing selected the length is -1, which max raises to 0, and one more character
        // holds the terminator. "Floor covering" has 14 characters and gets a buffer of 15.
        std::vector<wchar_t> text(static_cast<std::size_t>(std::max(dialog.m_comboListe.GetLBTextLen(at), 0)) + 1, L'\0');
        if (at >= 0) dialog.m_comboListe.GetLBText(at, text.data());
        combos.emplace_back(text.data());
        left.clear();
        for (int i = 0; i < dialog.m_listExtern.GetCount(); ++i) {
            CString name;
            dialog.m_listExtern.GetText(i, name);
            left.emplace_back(name.GetString());
        }
        // getSelectedNames takes no list as argument, so the focus handler is called first to make
        // the other drawing's list the one it reads.
        dialog.OnSetfocusExtern();
        CStringArray names;
        dialog.getSelectedNames(names);
        selected.clear();
        for (int i = 0; i < names.GetSize(); ++i) selected.emplace_back(names[i].GetString());
        copyEnabled = dialog.m_btnCopyToCurrent.IsWindowEnabled() != 0;
        deleteEnabled = dialog.m_btnDelete.IsWindowEnabled() != 0;
    }};
    // The file dialog shown at the start is cancelled, which leaves the import dialog open without
    // another drawing until the attach line supplies one.
    win::ui::inputQueue().loadScript(L"@file cancel\n@attach\n@probe\n"
                                     L"@dialog 151 select 1154 \"Floor covering\"\n"
                                     L"@dialog 151 check 1146 on\n@probe\n@dialog 151 ok\n");
    dialog.DoModal();
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    EXPECT_EQ(combos, (std::vector<std::wstring>{L"Space name", L"Floor covering"}));
    // "office" differs from the current "Office" only in letter case: it counts as present.
    EXPECT_EQ(left, (std::vector<std::wstring>{L"office", L"Parquet", L"STANDARD"}));
    // STANDARD exists on both sides and "office" counts as present, so Parquet alone is missing
    // and gets selected.
    EXPECT_EQ(selected, (std::vector<std::wstring>{L"Parquet"}));
    EXPECT_TRUE(copyEnabled);
    EXPECT_TRUE(deleteEnabled);
}

TEST_F(ImportDialog, CopiesByNameBothWaysAndTheOtherFileKeepsWhatWasCopied) {
    CDlgNodImport dialog(ArchCBodenbelag::getDictionaryName(), nullptr);
    ProbeEvents attach{[&] { dialog.setOtherDatabase(openOther()); }, L"attach"};
    // List 1140 shows the other drawing and 1141 the current one. Button 1142 copies Parquet into
    // the current drawing, and 1143 copies Stone the opposite way.
    win::ui::inputQueue().loadScript(L"@file cancel\n@attach\n"
                                     L"@dialog 151 select 1140 \"Parquet\"\n@dialog 151 click 1142\n"
                                     L"@dialog 151 select 1141 \"Stone\"\n@dialog 151 click 1143\n@dialog 151 ok\n");
    dialog.DoModal();
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    AcDbObjectIdArray coverings;
    ArchCBasisNOD::getArrayOfAllObjects(coverings, ArchCBodenbelag::getDictionaryName(), 0, db.get());
    std::vector<std::wstring> current;
    for (int i = 0; i < coverings.length(); ++i) current.push_back(nameOf<ArchCBodenbelag>(coverings[i]));
    std::sort(current.begin(), current.end());
    EXPECT_EQ(current, (std::vector<std::wstring>{L"Office", L"Parquet", L"STANDARD", L"Stone"}));
    // Finding Stone in the file proves that the dialog saved the other drawing, not just changed
    // it in memory.
    EXPECT_EQ(otherCoverings(), (std::vector<std::wstring>{L"Parquet", L"STANDARD", L"Stone", L"office"}));
}

TEST_F(ImportDialog, DeleteAsksPerNamePassesOverStandardAndMovesTheUsersFirst) {
    AcDbObjectId office;
    // SetUp does not keep the id of its Office entry, so it is looked up by name.
    ArchCBodenbelag::getIdFromUnicName(office, L"Office", db.get());
    setRoomMember(rooms[0], QuorvelSpaceBase::kIdBodenbelag, office);
    CDlgNodImport dialog(ArchCBodenbelag::getDictionaryName(), nullptr);
    std::vector<std::wstring> questions;
    // Records each question and answers yes, so the number of questions shows for which names the
    // dialog asked.
    win::ui::setMessageBoxHandler([&](const win::ui::MessageBoxInfo& box) -> std::optional<int> {
        questions.emplace_back(box.text);
        return IDYES;
    });
    // Deleting in the current drawing needs no other one, so nothing is attached. The second
    // selection adds to the first; STANDARD is passed over without a question, which leaves the
    // single one for Office.
    win::ui::inputQueue().loadScript(L"@file cancel\n@dialog 151 select 1141 \"Office\"\n"
                                     L"@dialog 151 select 1141 \"STANDARD\"\n@dialog 151 click 1144\n@dialog 151 ok\n");
    dialog.DoModal();
    // The handler refers to the local vector of questions and has to be removed before that goes
    // out of scope.
    win::ui::setMessageBoxHandler({});
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    EXPECT_EQ(questions, (std::vector<std::wstring>{L"Delete 'Office' ?"}));
    EXPECT_TRUE(isErased(office));
    EXPECT_EQ(roomMember(rooms[0], QuorvelSpaceBase::kIdBodenbelag), ArchCBodenbelag::getIdSTANDARD(db.get()));
}

}  // namespace
