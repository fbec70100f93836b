// Kavrax loaded in process through the dynamic linker, as the host loads it: its frame, its
// command table and menu ids, the room command's modes, and rooms made from found boundaries and
// by picked points.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbPolyline.h"
#include "AcDbViewTable.h"
#include "AcDbViewportTable.h"
#include "AcEditor.h"
#include "AcEditorReactor.h"
#include "AecApp.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "AecUiCmd.h"
#include "CFmExtensionList.h"
#include "DlgCreateRoom.h"
#include "FindRooms.h"
#include "KavrinNewObjectMsg.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDrawingFixture.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesRoomFinder.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUtil.h"
#include "aced/command_exec.h"
#include "aced/output.h"
#include "aced/screen.h"
#include "accmd.h"
#include "acedstatus.h"
#include "acedss.h"
#include "arch_fixtures.h"
#include "kavrax_ui_state.h"
#include "arch_module_sandbox.h"
#include "arch_working_drawing.h"
#include "kavrax_model.h"
#include "libloaderapi.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"
#include "winerror.h"
#include "winreg.h"

namespace {

namespace fs = std::filesystem;
using Mode = QuorvelSpaceBase::WasIstZuTun;

// The folder is made on first use and kept until the process ends, so the environment, the error
// log and the FM test share one place.
const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"kavrax-app-test"};
    return folder.path();
}

// What the command line showed while Kavrax loaded.
std::wstring& loadOutput() {
    static std::wstring text;
    return text;
}

constexpr const wchar_t* kLanguageKey = L"Software\\Holdrak\\Holdrak AEC Modules\\R15.4\\Kavrax\\Language";

// Loads the modules once, before the first test. The tests below share this one loaded instance,
// so state they change in the application object carries over unless they put it back.
class KavraxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        ::unsetenv("PLVXTEMP");
        // A stored empty language is replaced by the host's.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kLanguageKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size covers just the terminating null, which stores an empty string. It has to be in
        // place before the load, as the first test expects "English" there afterwards.
        RegSetValueExW(key, L"CurrentLanguage", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
        RegCloseKey(key);
        // Clearing here limits the kept output to what the two loads print.
        aced::output::clearCaptured();
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Kavrax.arx", false));
        loadOutput() = aced::output::captured();
    }
};

// The constant exists to make the call run during static initialisation, before the tests start.
// GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new KavraxEnvironment);

// Returns the whole log, or an empty string when the file does not exist. The log grows across
// tests, so a caller notes its size first and searches from there.
std::string errorLog() {
    std::ifstream in(tempFolder() / "c" / "Dorvan16.err", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

AecUiCmd* kavraxCommands() {
    // Several modules may register command objects, and one may have no application, hence the
    // null check before the name is compared. The result is null when Kavrax has none.
    for (AecUiCmd* commands : aecUiCommandObjects())
        if (commands->app() != nullptr && std::wstring(commands->app()->appName()) == L"Kavrax") return commands;
    return nullptr;
}

TEST(KavraxFrame, LoadsAfterItsObjectEnablerAndRecordsItself) {
    EXPECT_NE(loadOutput().find(L"\nKavrax - Kavrax, Version  2.0 "), std::wstring::npos);
    // The environment does not load KavraxDBX.dbx by name, so finding it here shows that it came
    // in along with the modules that were loaded.
    EXPECT_NE(GetModuleHandleW(L"KavraxDBX.dbx"), nullptr);
    const CZubAecSpacesApp& spaces = GetAppFromDbx();
    EXPECT_EQ(spaces.bKavraxAttached, 1);
    EXPECT_EQ(spaces.hKavrax, GetModuleHandleW(L"Kavrax.arx"));

    AecAppDbx* app = AecAppDbx::find(L"Kavrax");
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->profile(), nullptr);
    EXPECT_EQ(std::wstring(app->profile()->getString(L"Language\\English", L"Kavrax")), L"KavraxEnu.dll");
    EXPECT_EQ(std::wstring(app->profile()->getString(L"Language\\German", L"Kavrax")), L"KavraxDeu.dll");
    // The environment stored an empty language; loading replaced it with the host's, and the text
    // below comes out in that language.
    EXPECT_EQ(std::wstring(app->profile()->getString(L"Language", L"CurrentLanguage")), L"English");
    EXPECT_EQ(std::wstring(app->text(5010)), L"No space found for this point !");
}

TEST(KavraxFrame, RegistersItsCommandsInTableOrder) {
    AecUiCmd* commands = kavraxCommands();
    ASSERT_NE(commands, nullptr);
    // The vector fixes both the numbers and their order. The numbers do not ascend (18 comes
    // before 15, and 25 is last), so a sorted table would fail.
    const std::vector<std::pair<std::wstring, int>> expected = {
        {L"Arch_Space", 1},       {L"Arch_Space_Group", 2},          {L"Arch_Space_Info", 4},
        {L"Arch_Space_Calc", 5},  {L"Arch_Space_Excel", 6},          {L"Arch_Scale", 7},
        {L"Kavrin_About", 12},    {L"Arch_Space_Wall", 18},          {L"ArchRoomByPoint", 15},
        {L"ArchDEBUG_RB", 17},    {L"Arch_SplitArea", 24},           {L"Arch_GrossArea", 35},
        {L"Arch_ExpArea", 36},    {L"Arch_PolyRooms", 40},           {L"Arch_Space_Blocks_Update", 25}};
    std::vector<std::pair<std::wstring, int>> registered;
    for (const AecUiCmd::Entry& e : commands->commands()) registered.emplace_back(e.globalName, e.number);
    EXPECT_EQ(registered, expected);
    // The local names come from the language library; flag 2 marks the pick-first commands.
    const std::map<std::wstring, std::pair<std::wstring, int>> local = {
        {L"ArchRoomByPoint", {L"FindRoomsByPoint", 0}}, {L"ArchDEBUG_RB", {L"DEBUG_RB", 2}},
        {L"Arch_Space", {L"Arch_Space", 2}},            {L"Arch_PolyRooms", {L"Arch_PolyRooms", 0}}};
    for (const auto& [global, want] : local) {
        // The second argument asks for a lookup by global name. Without it the search would go by
        // local name, and "ArchRoomByPoint" is "FindRoomsByPoint" there.
        AcEdCommand* command = acedRegCmds->lookupCmd(global.c_str(), true);
        ASSERT_NE(command, nullptr) << std::string(global.begin(), global.end());
        EXPECT_EQ(std::wstring(command->localName()), want.first);
        EXPECT_EQ(command->commandFlags() & 2, want.second);
    }
}

TEST(KavraxFrame, ExportsTheStatusBarFunctionsKavraxDbxCallsByName) {
    HMODULE kavrax = GetModuleHandleW(L"Kavrax.arx");
    // The lookup goes by plain text and the cast is unchecked, so renaming an export or changing
    // its parameters still compiles. These signatures have to be kept in step by hand.
    auto start = reinterpret_cast<void (*)(const wchar_t*, int, int)>(GetProcAddress(kavrax, "ZUB_SetStatusBarProgressMeter"));
    auto move = reinterpret_cast<void (*)(int)>(GetProcAddress(kavrax, "ZUB_SetStatusBarProgressMeterPos"));
    auto restore = reinterpret_cast<void (*)()>(GetProcAddress(kavrax, "ZUB_RestoreStatusBar"));
    ASSERT_TRUE(start && move && restore);
    start(L"Rooms", 0, 10);
    move(4);
    EXPECT_EQ(aced::statusbar::meter().label, L"Rooms");
    EXPECT_EQ(aced::statusbar::meter().position, 4);
    restore();
    EXPECT_FALSE(aced::statusbar::meter().shown);
    EXPECT_NE(GetProcAddress(kavrax, "InitZubSpacesLang"), nullptr);
}

// Records the commands that start.
class StartedCommands : public AcEditorReactor {
public:
    // The reactor registers itself for its own lifetime. Declared inside a loop, it sees the
    // commands of that pass alone.
    StartedCommands() { acedEditor->addReactor(this); }
    ~StartedCommands() override { acedEditor->removeReactor(this); }
    void commandWillStart(const ACHAR* name) override { names.emplace_back(name); }
    std::vector<std::wstring> names;
};

class KavraxDrawing : public arch::testing::WorkingDrawing {};

TEST_F(KavraxDrawing, MenuIdsRunTheirCommands) {
    AecUiCmd* commands = kavraxCommands();
    ASSERT_NE(commands, nullptr);
    // An empty name marks an id that must start no command and return 0. The names are in upper
    // case because that is how the reactor receives them.
    const std::vector<std::pair<Adesk::UInt32, std::wstring>> cases = {
        {40022, L"ARCH_SPLITAREA"}, {40023, L"ARCH_SPACE_BLOCKS_UPDATE"}, {40003, L""},
        {40000, L""},               {40024, L""},                         {40013, L""}};
    for (const auto& [id, name] : cases) {
        StartedCommands started;
        const int result = commands->dispatchMenuId(id);
        if (name.empty()) {
            EXPECT_EQ(result, 0) << id;
            EXPECT_TRUE(started.names.empty()) << id;
        } else {
            // The size is asserted first, as reading names[0] from an empty vector would be
            // undefined.
            ASSERT_EQ(started.names.size(), 1u) << id;
            EXPECT_EQ(started.names[0], name);
        }
    }
}

// ---- the room command ----------------------------------------------------------------------

AcDbObjectId addClosedPolyline(AcDbDatabase* db, std::vector<AcGePoint2d> points) {
    auto* polyline = new AcDbPolyline();
    // The closing segment comes from setClosed, so callers must not repeat the first point at the
    // end.
    for (unsigned i = 0; i < points.size(); ++i) polyline->addVertexAt(i, points[i]);
    polyline->setClosed(true);
    return appendToModel(db, polyline);
}

// Walls 0.2 wide centred on the rectangle (0,0)-(10,4), with a partition at x = 6.
AcDbObjectIdArray addTwoRoomWalls(AcDbDatabase* db) {
    const AcGePoint3d corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}};
    AcDbObjectIdArray ids;
    for (int i = 0; i < 4; ++i) {
        AcDbObjectId id;
        // The modulus closes the ring: for i = 3 the wall runs from corner 3 back to corner 0.
        // Half the width lies on each side of the line, so the inner faces are 0.1 inside the
        // rectangle.
        EXPECT_EQ(aecAddWall(db, corners[i], corners[(i + 1) % 4], 0.2, 2.5, AecDbWall::kCenter, id), Acad::eOk);
        ids.append(id);
    }
    AcDbObjectId partition;
    EXPECT_EQ(aecAddWall(db, AcGePoint3d(6, 0, 0), AcGePoint3d(6, 4, 0), 0.2, 2.5, AecDbWall::kCenter, partition),
              Acad::eOk);
    // The partition comes last, which gives five walls and two rooms. The clear sizes are 5.8 by
    // 3.8 (x from 0.1 to 5.9) and 3.8 by 3.8 (x from 6.1 to 9.9).
    ids.append(partition);
    return ids;
}

void pickFirst(const AcDbObjectIdArray& ids) {
    ads_name set = {0, 0};
    for (int i = 0; i < ids.length(); ++i) {
        ads_name entity = {0, 0};
        acdbGetAdsName(entity, ids[i]);
        // The first call has no set to add to and creates one; the later calls add to that set in
        // place.
        if (i == 0) acedSSAdd(entity, nullptr, set);
        else acedSSAdd(entity, set, set);
    }
    acedSSSetFirst(set, nullptr);
    acedSSFree(set);
}

// Queues the answers to coming prompts, so it has to run before the command that reads them. An
// empty token is a bare Enter.
void type(std::initializer_list<std::wstring> tokens) {
    for (const std::wstring& t : tokens) win::ui::inputQueue().pushToken(t);
}

int countOf(AcDbDatabase* db, AcRxClass* cls) {
    int count = 0;
    for (const AcDbObjectId& id : zubtest::BlockEntities(db)) {
        AcDbEntity* entity = nullptr;
        // Entities that do not open are skipped. isKindOf also accepts derived classes, so the
        // count covers those as well.
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
        if (entity->isKindOf(cls)) ++count;
        entity->close();
    }
    return count;
}

class RoomCommand : public SpacesDrawing {
protected:
    // Rooms from the walls' boundaries, as the room command makes them.
    AcDbObjectIdArray makeRooms(AcDbObjectIdArray walls) {
        // createSpaces finds the boundaries and ErzeugeRaeume turns them into rooms, so the order
        // is fixed. The ids are copied before LeereArrays empties the list, which leaves the
        // command object ready for the next step of a test.
        GetAppFromDbx().createSpaces(walls, db.get(), 1);
        theSpacesAppUI.ErzeugeRaeume(false);
        AcDbObjectIdArray rooms = theSpacesAppUI.m_aIdsRaeume;
        theSpacesAppUI.LeereArrays();
        return rooms;
    }
};

TEST_F(RoomCommand, SelectionGivesItsMode) {
    struct Case {
        const char* name;
        int group;
        // "W" stands for the walls, "P" for the polyline, "F" for the walls as the pick-first set
        std::vector<std::wstring> input;
        bool withRoom;
        int result;
        Mode mode;
    };
    // Enter alone starts a new room or a new group, depending on the command. Walls lead to the
    // room they already bound, or else to a space made from them on the spot. Walls picked first
    // need no closing Enter, and they give new rooms even in the group command.
    const Case cases[] = {
        {"enter, room command", 0, {L""}, false, 1, QuorvelSpaceBase::kNeueRaeume},
        {"enter, group command", 1, {L""}, false, 1, QuorvelSpaceBase::kNeueGruppe},
        {"polyline of no room", 0, {L"P", L""}, false, 1, QuorvelSpaceBase::kNurPolylinien},
        {"walls around no room", 0, {L"W", L""}, false, 1, QuorvelSpaceBase::kAusListe},
        {"walls around a room", 0, {L"W", L""}, true, 1, QuorvelSpaceBase::kEinRaum},
        {"walls picked first, group command", 1, {L"F"}, false, 1, QuorvelSpaceBase::kNeueRaeume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh drawing, but the framework sets up once per test. The calls are
        // therefore made by hand: the first TearDown ends the framework's own SetUp, and its final
        // TearDown ends the last case.
        TearDown();
        SetUp();
        // The polyline lies at x from 20 to 24, well clear of the walls, so selecting one does not
        // bring in the other.
        const AcDbObjectId polyline = addClosedPolyline(db.get(), {{20, 0}, {24, 0}, {24, 3}, {20, 3}});
        AcDbObjectIdArray walls;
        const AcGePoint3d corners[] = {{0, 0, 0}, {5, 0, 0}, {5, 4, 0}, {0, 4, 0}};
        for (int i = 0; i < 4; ++i) {
            AcDbObjectId id;
            aecAddWall(db.get(), corners[i], corners[(i + 1) % 4], 0.2, 2.5, AecDbWall::kCenter, id);
            walls.append(id);
        }
        AcDbObjectIdArray rooms;
        // The room has to exist before the selection is typed, as StartRaum looks for rooms
        // belonging to the walls.
        if (c.withRoom) rooms = makeRooms(walls);
        for (const std::wstring& token : c.input) {
            // The walls' handles are known only now, so "W" grows into one token per wall. "F"
            // queues nothing and sets the pick-first set instead.
            if (token == L"W")
                for (int i = 0; i < walls.length(); ++i) type({handleOf(walls[i])});
            else if (token == L"P") type({handleOf(polyline)});
            else if (token == L"F") pickFirst(walls);
            else type({token});
        }
        theSpacesAppUI.m_bGruppenModus = c.group;
        EXPECT_EQ(theSpacesAppUI.StartRaum(), c.result);
        EXPECT_EQ(theSpacesAppUI.m_eWasTun, c.mode);
        if (c.mode == QuorvelSpaceBase::kNurPolylinien) {
            EXPECT_EQ(theSpacesAppUI.m_aAecGeometry.size(), 1u);
        }
        if (c.withRoom) {
            // Selecting the walls must lead to the room made from them, so the list holds room ids
            // and not wall ids.
            EXPECT_EQ(theSpacesAppUI.m_aIdsRaeume, rooms);
        }
        if (c.mode == QuorvelSpaceBase::kAusListe) {
            EXPECT_EQ(theSpacesAppUI.m_bRaeumeAusWaenden, 1);
            // The space already exists when StartRaum returns, before a sheet has been confirmed.
            EXPECT_EQ(countOf(db.get(), AecDbSpace::desc()), 1);
        }
    }
}

TEST_F(RoomCommand, CancelStopsAndSkipsTheEndOfCommandUpdateOnce) {
    // Esc differs from the bare Enter above: Enter returns 1 with a mode for new objects, while
    // Esc returns 0 and leaves no mode set.
    type({L"<Esc>"});
    EXPECT_EQ(theSpacesAppUI.StartRaum(), 0);
    EXPECT_EQ(theSpacesAppUI.m_eWasTun, QuorvelSpaceBase::kNichts);
    EXPECT_EQ(GetAppFromDbx().bSkipNextCommandEnded, 1);
}

TEST_F(RoomCommand, WallsWinOverPolylinesAndNullIdsAreDropped) {
    const AcDbObjectId polyline = addClosedPolyline(db.get(), {{20, 0}, {24, 0}, {24, 3}, {20, 3}});
    AcDbObjectId wall;
    aecAddWall(db.get(), AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0), 0.2, 2.5, AecDbWall::kCenter, wall);
    // Earlier tests may have logged the same text, so the search below starts at the size the log
    // has now.
    const std::size_t logBefore = errorLog().size();
    AcDbObjectIdArray ids;
    ids.append(polyline);
    ids.append(AcDbObjectId::kNull);
    ids.append(wall);
    // WasTun filters the array it is given. Of the three ids the polyline is dropped because a
    // wall is present, and the null id is dropped with an entry in the error log, so one id
    // remains.
    theSpacesAppUI.WasTun(ids);
    EXPECT_EQ(theSpacesAppUI.m_eWasTun, QuorvelSpaceBase::kWaende);
    EXPECT_EQ(ids.length(), 1);
    EXPECT_NE(errorLog().find("File ZubSpacesUI", logBefore), std::string::npos);
}

// ---- rooms from boundaries and by points ----------------------------------------------------

TEST_F(RoomCommand, FoundBoundariesBecomeRoomsOnce) {
    AcDbObjectIdArray walls = addTwoRoomWalls(db.get());
    GetAppFromDbx().createSpaces(walls, db.get(), 1);
    EXPECT_EQ(theSpacesAppUI.ErzeugeRaeume(false), 1);
    EXPECT_EQ(theSpacesAppUI.m_aIdsRaeume.length(), 2);
    // This empties the list of room ids but does not make the boundaries available again. The
    // second ErzeugeRaeume therefore returns 0 and the drawing keeps its two rooms.
    theSpacesAppUI.LeereArrays();
    EXPECT_EQ(theSpacesAppUI.ErzeugeRaeume(false), 0);
    EXPECT_EQ(theSpacesAppUI.m_aIdsRaeume.length(), 0);
    EXPECT_EQ(countOf(db.get(), QuorvelSpace::desc()), 2);
}

TEST_F(RoomCommand, NamedViewsFrameEachRoomAndAreUpdatedInPlace) {
    const AcDbObjectIdArray rooms = makeRooms(addTwoRoomWalls(db.get()));
    ASSERT_EQ(rooms.length(), 2);
    CZubSpacesAppUI::CreateDwfFile();
    // The second run has to find the views of the first by name and update them. If it added new
    // ones, four heights would be collected below instead of two.
    CZubSpacesAppUI::CreateDwfFile();
    AcDbViewTable* views = nullptr;
    ASSERT_EQ(db->getViewTable(views, AcDb::kForRead), Acad::eOk);
    std::vector<double> heights;
    for (const AcDbObjectId& id : views->recordIds()) {
        AcDbViewTableRecord* view = nullptr;
        if (acdbOpenObject(view, id, AcDb::kForRead) != Acad::eOk) continue;
        const ACHAR* name = nullptr;
        view->getName(name);
        // The name is used before the view is closed, since it points into the record. Rounding to
        // three decimals allows an exact comparison.
        if (std::wstring(name).rfind(L"Arch_", 0) == 0) heights.push_back(std::round(view->height() * 1000) / 1000);
        view->close();
    }
    views->close();
    // Both rooms are 3.8 high between the wall faces, and 3.8 × 1.1 = 4.18, so each view shows its
    // room with a margin of a tenth.
    EXPECT_EQ(heights, (std::vector<double>{4.18, 4.18}));
}

TEST_F(RoomCommand, APickMakesOneRoomAndTheBoundaryIsUsed) {
    // A block folder without the stamp's block drawing, whatever the build put beside the modules.
    struct KeepBlockFolder {
        const CString kept = GetAppFromDbx().strBlockDir;
        // A destructor puts the folder back even when an ASSERT leaves the test early.
        ~KeepBlockFolder() { GetAppFromDbx().strBlockDir = kept; }
    } keepBlockFolder;
    GetAppFromDbx().strBlockDir = L"C:\\NoBlocks";
    addTwoRoomWalls(db.get());
    // The finder searches what the view shows. Centred on y = 2 with height 6, it spans y from -1
    // to 5, which takes in the walls from -0.1 to 4.1.
    zoomTo(db.get(), AcGePoint2d(5, 2), 6);
    aced::screen::clearVectors();
    win::ui::clearTranscript();
    CString next;
    // The next free number is read before the command runs, because the new room uses it up.
    next.Format(L"%d", QuorvelSpacePrefs::RoomNumber(0, db.get()));
    const std::wstring number(next);
    // Picks in the new room: three times its name, then, at the fourth in a row, the question
    // whether to delete it (default No); a point outside every boundary finds nothing.
    type({L"3,2", L"3,2", L"3,2", L"3,2", L"3,2", L"20,20", L""});
    // Of the five picks at 3,2 the first makes the room, the next three bring the message and the
    // fifth brings the question. The pick at 20,20 finds nothing and the empty token ends the
    // command.
    const aced::CommandResult run = aced::runTypedCommand(L"ArchRoomByPoint");
    EXPECT_EQ(run.status, aced::CommandResult::Status::Ended) << std::string(run.message.begin(), run.message.end());
    EXPECT_EQ(countOf(db.get(), QuorvelSpace::desc()), 1);
    // The walls enclose two rooms, yet there is one space: it is made for the picked boundary, not
    // for each one found.
    EXPECT_EQ(countOf(db.get(), AecDbSpace::desc()), 1);
    // The room has its space, its four bounding walls, the height of the preferences and the
    // dialog's number.
    const AcDbObjectIdArray rooms = QuorvelSpacePrefs::getIdArrayRoom(db.get());
    ASSERT_EQ(rooms.length(), 1);
    QuorvelSpace* room = nullptr;
    ASSERT_EQ(acdbOpenObject(room, rooms[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces).length(), 1);
    // The pick lies left of the partition at x = 6, so the children are the left, bottom and top
    // walls and the partition. The wall at x = 10 is not among them.
    EXPECT_EQ(room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren).length(), 4);
    EXPECT_DOUBLE_EQ(room->getdRaumhoehe(),
                     QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::kRoomHeight, db.get()));
    EXPECT_EQ(std::wstring(room->getCStringMember(QuorvelSpaceBase::kNummer)), number);
    room->close();
    // The room finding's result stays; making rooms from it again makes none.
    theSpacesAppUI.LeereArrays();
    EXPECT_EQ(theSpacesAppUI.ErzeugeRaeume(false), 0);
    EXPECT_EQ(countOf(db.get(), QuorvelSpace::desc()), 1);
    // Every outline drawn was taken away again.
    std::map<std::pair<double, double>, int> drawn;
    for (const auto& v : aced::screen::vectors()) {
        // Colour -1 draws by inverting the screen, so drawing the same line a second time removes
        // it. That is why an even count per line means a clean screen.
        EXPECT_EQ(v.color, -1);
        // Adding the end points gives the same key in both directions: (0,0) to (10,0) and its
        // reverse both give (10,0).
        ++drawn[{v.from.x + v.to.x, v.from.y + v.to.y}];
    }
    // Without this check the loop below would pass even if no outline had been drawn at all.
    EXPECT_FALSE(drawn.empty());
    for (const auto& [key, times] : drawn) EXPECT_EQ(times % 2, 0);
    std::vector<std::wstring> boxes;
    for (const win::ui::UiRecord& r : win::ui::transcript())
        if (r.kind == "msgbox") boxes.push_back(r.text.substr(0, r.text.find(L'\n')));
    const std::wstring inside = L"The point picked lies inside another room.";
    // The drawing has no stamp block: the new room's stamp tells so first.
    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"The block drawing Space1_Centered.dwg cannot be found.", inside, inside, inside,
                                                L"Do you wand to delete the room named STANDARD ?",
                                                L"No space found for this point !"}));
}

// The road on values: the finder's result owned by the caller, a space made for each boundary, a
// room made for each space; the run-time object and the room command's list are left alone.
TEST_F(RoomCommand, TheRoadTakesAndReturnsWhatItWorksOn) {
    CRoomObArray none;
    EXPECT_FALSE(findRooms(none, false, db.get())) << "no walls near the view";
    EXPECT_EQ(none.GetSize(), 0);

    addTwoRoomWalls(db.get());
    const AcDbObjectId outline = addClosedPolyline(db.get(), {{20, 0}, {24, 0}, {24, 3}, {20, 3}});
    zoomTo(db.get(), AcGePoint2d(5, 2), 6);
    CZubAecSpacesApp& app = GetAppFromDbx();
    // The pointer is kept to show at the end that findRooms fills the caller's array and does not
    // replace the application's own result.
    CRoomObArray* const held = app.pRoomObArray;

    CRoomObArray walls;
    ASSERT_TRUE(findRooms(walls, false, db.get()));
    AcDbObjectIdArray rooms;
    for (int i = 0; i < walls.GetSize(); ++i) {
        RoomBoundary* b = walls.boundaryAt(i);
        // The finder also returns boundaries that are not rooms or are not finished; neither kind
        // may become a space.
        if (!b->m_bIsRoom || !b->m_bFinished) continue;
        ASSERT_TRUE(makeSpaceOf(*b, walls, db.get()));
        EXPECT_TRUE(b->m_bSpaceCreated);
        // The space has to come first, as makeRoom attaches the one recorded in the boundary. The
        // flags follow the same order: m_bSpaceCreated after the space, m_bSpaceUsed after the
        // room.
        const ZubMadeRoom made = makeRoom(*b);
        ASSERT_FALSE(made.room.isNull());
        EXPECT_EQ(made.attached, 1);
        EXPECT_TRUE(b->m_bSpaceUsed);
        rooms.append(made.room);
    }
    EXPECT_EQ(rooms.length(), 2);

    CRoomObArray polylines;
    // With true the finder goes by polylines instead of walls, so the one outline is found and the
    // five walls add nothing.
    ASSERT_TRUE(findRooms(polylines, true, db.get()));
    ASSERT_EQ(polylines.GetSize(), 1);
    std::vector<ZUB_CAecGeometry*> geometries;
    AcDbObjectIdArray sources;
    sources.append(outline);
    // The geometries come back as plain pointers owned by the caller, hence the delete once the
    // room is made.
    ASSERT_EQ(ZUB_CAecGeometry::createFromPolyArray(geometries, sources, db.get()), 1);
    ASSERT_EQ(geometries.size(), 1u);
    EXPECT_EQ(geometries[0]->getbInitIsOk(), 1);
    const AcDbObjectId fromPolyline = makeRoom(*geometries[0]);
    delete geometries[0];
    EXPECT_FALSE(fromPolyline.isNull());

    // Two rooms come from the walls and one from the polyline, each with one space.
    EXPECT_EQ(countOf(db.get(), QuorvelSpace::desc()), 3);
    EXPECT_EQ(countOf(db.get(), AecDbSpace::desc()), 3);
    EXPECT_EQ(app.pRoomObArray, held);
    EXPECT_EQ(theSpacesAppUI.m_aIdsRaeume.length(), 0);
}

TEST_F(RoomCommand, SheetCreateButtonFindsTheRoomUnderOnePickAndApplyMakesIt) {
    addTwoRoomWalls(db.get());
    zoomTo(db.get(), AcGePoint2d(5, 2), 6);
    CZubSpacesAppUI& ui = theSpacesAppUI;
    ui.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    type({L"3,2"});
    // The result 1 asks for the sheet to be shown again. The pick has made a space but no room
    // yet, and the mode moves to kAusListe so that Apply knows what to work on.
    EXPECT_EQ(ui.carryOutSheetCode(CZubSpacesAppUI::kCodeCreate, nullptr), 1);
    EXPECT_TRUE(win::ui::inputQueue().empty());
    EXPECT_EQ(ui.m_eWasTun, QuorvelSpaceBase::kAusListe);
    EXPECT_EQ(countOf(db.get(), AecDbSpace::desc()), 1);
    // A code the loop does not know ends it without Cancel's clean-up: the space stays.
    EXPECT_EQ(ui.carryOutSheetCode(4711, nullptr), 0);
    EXPECT_EQ(countOf(db.get(), AecDbSpace::desc()), 1);
    // Apply makes the room from the waiting space and changes the mode to kEinRaum, so a second
    // Apply finds nothing to make and returns 0.
    EXPECT_EQ(ui.createSpacesOnApply(), 1);
    EXPECT_EQ(ui.m_eWasTun, QuorvelSpaceBase::kEinRaum);
    EXPECT_EQ(countOf(db.get(), QuorvelSpace::desc()), 1);
    EXPECT_EQ(ui.createSpacesOnApply(), 0) << "mode 13 makes no more rooms";
}

TEST_F(RoomCommand, OkShowsTheSheetAgainWhileMandatoryFmDataIsInvalid) {
    // The FM front end and a definition list with one mandatory integer field from 1 to 5.
    const fs::path folder = tempFolder() / "c" / "FmSheet";
    fs::create_directories(folder);
    // The file holds plain text and is never started; its presence in the folder is enough for the
    // FM module to count as installed.
    std::ofstream(folder / "KavrinDb.exe") << "front end";
    CheckFM_Module(L"C:\\FmSheet");
    ASSERT_EQ(IsFM_Modul(), 1);
    {
        // The block closes the stream, so the list is complete on disk before the path is set
        // below.
        std::ofstream list(folder / "STANDARD.csv", std::ios::binary);
        for (const wchar_t* line : CFmExtensionList::kCommentLines) list << std::string(line, line + std::wcslen(line)) << "\r\n";
        list << "Count;Count;;2;1;1;5;;3;;;;;-1;1;\r\n";
    }
    CFmExtensionList::setPath(L"C:\\FmSheet");
    const AcDbObjectIdArray rooms = makeRooms(addTwoRoomWalls(db.get()));
    ASSERT_FALSE(rooms.isEmpty());
    const auto storeCount = [&](const wchar_t* value) {
        QuorvelSpace* room = nullptr;
        ASSERT_EQ(acdbOpenObject(room, rooms[0], AcDb::kForWrite), Acad::eOk);
        CStringArray names, values;
        names.Add(L"Count");
        values.Add(value);
        room->setCStringArrayMember(QuorvelSpaceBase::kFmNames, names);
        // Names and values are parallel arrays: the value at an index belongs to the name at the
        // same index.
        room->setCStringArrayMember(QuorvelSpaceBase::kFmValues, values);
        room->close();
    };
    CZubSpacesAppUI& ui = theSpacesAppUI;
    CZubAecSpacesApp& app = GetAppFromDbx();
    // makeRooms emptied the command's own list, so the room is put back by hand as if it had been
    // selected.
    ui.m_aIdsRaeume.append(rooms[0]);
    ui.m_eWasTun = QuorvelSpaceBase::kEinRaum;
    const struct {
        const char* desc;
        const wchar_t* value;
        int stateBefore;
        const wchar_t* answer;  // to the validation message, when one comes
        int again, stateAfter;
    } cases[] = {
        {"invalid: the sheet comes again", L"9", 0, L"answer OK", 1, 1},
        {"invalid, the message left with Cancel", L"9", 1, L"answer Cancel", 0, 0},
        {"left anyway before", L"9", 2, nullptr, 0, 0},
        {"valid", L"3", 1, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        storeCount(c.value);
        app.iFmValidationState = c.stateBefore;
        win::ui::inputQueue().clear();
        if (c.answer) win::ui::inputQueue().pushEvent(c.answer);
        EXPECT_EQ(ui.carryOutSheetCode(IDOK, nullptr), c.again) << c.desc;
        EXPECT_EQ(app.iFmValidationState, c.stateAfter) << c.desc;
        // An empty queue shows that the message came up exactly where an answer was provided for
        // it.
        EXPECT_TRUE(win::ui::inputQueue().empty()) << c.desc;
    }
    // The state and the list path are shared with later tests, so both are set back.
    app.iFmValidationState = 0;
    CFmExtensionList::setPath(L"");
}

TEST_F(RoomCommand, PolyRoomsTakeClosedModelSpacePolylinesOnly) {
    struct Case {
        const char* name;
        int flags;    // of the polyline picked inside
        bool paper;   // it lies in paper space
        bool nested;  // a second polyline inside it
        bool neighbour;  // a closed polyline beside it, so that the finder has something to find
        std::vector<std::wstring> boxes;
        int rooms;
    };
    const std::wstring missed = L"No space found for this point !";
    // 129 is 128 + 1, closed plus linetype generation. That polyline is passed over although it is
    // closed, as is the one in paper space, and the pick inside either ends in the message.
    const Case cases[] = {{"closed, alone", 1, false, false, false, {}, 1},
                          {"closed, with a neighbour", 1, false, false, true, {}, 1},
                          {"closed with linetype generation", 129, false, false, true, {missed}, 0},
                          {"in paper space", 1, true, false, true, {missed}, 0},
                          {"around an inner one", 1, false, true, false, {}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The outline is built here and not with addClosedPolyline, since that helper appends to
        // model space and two cases need paper space or linetype generation.
        auto* outer = new AcDbPolyline();
        const AcGePoint2d corners[] = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
        for (unsigned i = 0; i < 4; ++i) outer->addVertexAt(i, corners[i]);
        outer->setClosed(true);
        if (c.flags & 128) outer->setPlinegen(true);
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* space = nullptr;
        table->getAt(c.paper ? L"*Paper_Space" : L"*Model_Space", space, AcDb::kForWrite);
        table->close();
        AcDbObjectId outerId;
        space->appendAcDbEntity(outerId, outer);
        outer->close();
        space->close();
        if (c.neighbour) addClosedPolyline(db.get(), {{10, 0}, {14, 0}, {14, 6}, {10, 6}});
        AcDbObjectId innerId;
        // The inner square covers 4 to 6 by 2 to 4. The pick at 2,3 lies outside it but inside the
        // outer outline, so it means the area between the two.
        if (c.nested) innerId = addClosedPolyline(db.get(), {{4, 2}, {6, 2}, {6, 4}, {4, 4}});
        win::ui::clearTranscript();
        type({L"2,3", L""});
        aced::runTypedCommand(L"Arch_PolyRooms");
        std::vector<std::wstring> boxes;
        // The stamp of a new room looks for block drawings this test has none of.
        for (const win::ui::UiRecord& r : win::ui::transcript())
            if (r.kind == "msgbox" && r.text.rfind(L"The block drawing ", 0) != 0) boxes.push_back(r.text);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(countOf(db.get(), QuorvelSpace::desc()), c.rooms);
        if (!c.nested) continue;
        // The boundary around the inner polyline subtracts it and is bounded by both.
        CRoomObArray* found = GetAppFromDbx().pRoomObArray;
        ASSERT_NE(found, nullptr);
        const RoomBoundary* around = nullptr;
        for (int i = 0; i < found->GetSize(); ++i)
            if (std::fabs(found->boundaryAt(i)->m_pRing->area() - 60.0) < 1e-9) around = found->boundaryAt(i);
        ASSERT_NE(around, nullptr);
        ASSERT_EQ(around->m_aSubtraction.length(), 1);
        // The subtractions are indices into the same array, not ids, so a boundary can be read
        // only together with the array it came from.
        EXPECT_NEAR(found->boundaryAt(around->m_aSubtraction[0])->m_pRing->area(), 4.0, 1e-9);
        EXPECT_TRUE(around->m_aWallIds.contains(outerId));
        EXPECT_TRUE(around->m_aWallIds.contains(innerId));
        // The room's space subtracts the inner outline.
        const AcDbObjectIdArray rooms = QuorvelSpacePrefs::getIdArrayRoom(db.get());
        ASSERT_EQ(rooms.length(), 1);
        QuorvelSpace* room = nullptr;
        ASSERT_EQ(acdbOpenObject(room, rooms[0], AcDb::kForRead), Acad::eOk);
        const AcDbObjectIdArray spaces = room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
        room->close();
        ASSERT_EQ(spaces.length(), 1);
        // The space has the net area: 60 - 4 = 56.
        EXPECT_NEAR(ZUB_CAecGeometry(spaces[0]).getdArea(), 56.0, 1e-6);
    }
}

TEST_F(RoomCommand, InfoSwitchesOnAndCalcNeedsTheTraceableCalculation) {
    using P = QuorvelSpacePrefs;
    P::setIntMember(P::kInfoGraphics, 0, db.get());
    aced::output::clearCaptured();
    aced::runTypedCommand(L"Arch_Space_Info");
    EXPECT_EQ(P::getIntMember(P::kInfoGraphics, db.get()), 1);
    EXPECT_NE(aced::output::captured().find(L"\nInfo grafic is on."), std::wstring::npos);

    CZubAecSpacesApp& app = GetAppFromDbx();
    const int extended = app.bExtendedFeatures;
    // With both the extended features and the traceable mode off, the calculation command must
    // neither switch the mode on nor print anything about a calculation.
    app.bExtendedFeatures = 0;
    P::setIntMember(P::kTraceableMode, 0, db.get());
    aced::output::clearCaptured();
    aced::runTypedCommand(L"Arch_Space_Calc");
    // The flag belongs to the shared application object, so it goes back before the checks.
    app.bExtendedFeatures = extended;
    EXPECT_EQ(P::getIntMember(P::kTraceableMode, db.get()), 0);
    EXPECT_EQ(aced::output::captured().find(L"calculation"), std::wstring::npos);
}

TEST_F(RoomCommand, NoWallsNearTheViewEndsSilently) {
    addTwoRoomWalls(db.get());
    // The view now spans y from 97 to 103, far from the walls. The pick at 3,2 lies inside a room,
    // but the finder has no walls to work with, so no outline is drawn and no room is made.
    zoomTo(db.get(), AcGePoint2d(100, 100), 6);
    aced::screen::clearVectors();
    type({L"3,2", L""});
    aced::runTypedCommand(L"ArchRoomByPoint");
    EXPECT_TRUE(aced::screen::vectors().empty());
    EXPECT_EQ(countOf(db.get(), QuorvelSpace::desc()), 0);
}

}  // namespace
