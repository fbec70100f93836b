// Melvor loaded in process through the dynamic linker, as the host loads it: its frame and
// command table, the per-drawing set-up, the editor reactor and the partial-area commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <tuple>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDictionary.h"
#include "AcDbCircle.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbRegAppTable.h"
#include "AcEditor.h"
#include "AcEditorReactor.h"
#include "AecApp.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDisplay.h"
#include "AecPropertySets.h"
#include "AecDbZone.h"
#include "AecUiCmd.h"
#include "AecUiPp.h"
#include "AreaCheck.h"
#include "ArchAreaGroupDispProps.h"
#include "ArchAreaGroupDispRep.h"
#include "MelvorApp.h"
#include "MelvorConvertSpacesProbe.h"
#include "MelvorConvertSpaces.h"
#include "MelvorDisplay.h"
#include "MelvorSpaceCmds.h"
#include "ArchTagZoneReactors.h"
#include "AcDbLayerTable.h"
#include "AecHostCommands.h"
#include "CFmExtensionList.h"
#include "AecGe.h"
#include "arch_ui_session.h"
#include "comutil.h"
#include "AcDbObjectPointer.h"
#include "MelvorCreateRoomDlg.h"
#include "MelvorExportCmds.h"
#include "FindRooms.h"
#include "KavrinNewObjectMsg.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ArchFmDataQuery.h"
#include "ZUB_CAecGrossArea.h"
#include "ZubCRegValues.h"
#include "ZubReg.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "AcApDocManager.h"
#include "MelvorAreaTree.h"
#include "aced/command_exec.h"
#include "aced/documents.h"
#include "AcStatusBar.h"
#include "ZubDrawingLanguage.h"
#include "aced/output.h"
#include "accmd.h"
#include "acedss.h"
#include "archPartialSpace.h"
#include "archPartialSpaceImp.h"
#include "arch_fixtures.h"
#include "arch_modules_loaded.h"
#include "arch_working_drawing.h"
#include "libloaderapi.h"
#include "rxdlinker.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// The folder is a local static, made on the first call and kept until the program ends. The
// environment below is given the function and not a path, so it can ask for the folder when it
// needs it.
const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"melvor-app-test"};
    return folder.path();
}

// This initialiser runs before main, so the environment is registered before the tests start.
// GoogleTest owns the object afterwards, and it must not be deleted here. The list names
// Dorvan18.dbx ahead of Melvor.arx.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new arch::testing::ModulesLoaded(tempFolder, {L"Dorvan18.dbx", L"Melvor.arx"}));

// Queues prompt answers ahead of time. A command started by runTypedCommand takes them from the
// queue while it runs, so they must be queued before the command and in the order of its prompts.
void type(std::initializer_list<std::wstring> tokens) {
    for (const std::wstring& t : tokens) win::ui::inputQueue().pushToken(t);
}
// Queues the button for a message box that has yet to appear. It goes into the same queue as the
// typed tokens, so its place among them matters.
void answer(const std::wstring& button) { win::ui::inputQueue().pushEvent(L"answer " + button); }

using arch::testing::messageBoxes;

// Tells every editor reactor that the command ended, as the host does.
void commandEnded(const wchar_t* name) {
    // The loop runs over a copy of the list, because a reactor may add or remove reactors while it
    // is being told, which would invalidate iterators into the original.
    for (AcEditorReactor* reactor : std::vector<AcEditorReactor*>(acedEditor->reactors())) reactor->commandEnded(name);
}

// Adds the entity to model space and closes it, after which the database owns it. Callers keep the
// returned id and must not use the pointer again.
AcDbObjectId append(AcDbDatabase* db, AcDbEntity* entity) {
    AcDbBlockTable* table = nullptr;
    db->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* model = nullptr;
    table->getAt(L"*Model_Space", model, AcDb::kForWrite);
    table->close();
    AcDbObjectId id;
    model->appendAcDbEntity(id, entity);
    entity->close();
    model->close();
    return id;
}

// The points become vertices in the order given. With closed set, the last one is joined to the
// first, so the first point need not be repeated.
AcDbObjectId addPolyline(AcDbDatabase* db, std::vector<AcGePoint2d> points, bool closed) {
    auto* polyline = new AcDbPolyline();
    for (unsigned i = 0; i < points.size(); ++i) polyline->addVertexAt(i, points[i]);
    polyline->setClosed(closed);
    return append(db, polyline);
}

AcDbObjectId addLine(AcDbDatabase* db, AcGePoint3d a, AcGePoint3d b) { return append(db, new AcDbLine(a, b)); }

// Opens the object with the flag that admits erased ones, since a plain open would refuse the very
// objects asked about. An id that cannot be opened at all gives false, so false does not prove
// that the object exists.
bool isErased(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead, true) != Acad::eOk) return false;
    const bool erased = object->isErased();
    object->close();
    return erased;
}

std::wstring regString(const wchar_t* section, const wchar_t* name) {
    ZubCRegValues registry(1);
    CString text;
    if (!registry.SetSection(section, L"") || !registry.GetPlvxRegVarString(name, text)) return L"<none>";
    return text.GetString();
}

// The commands with their numbers, in the order of registration.
const std::vector<std::pair<std::wstring, int>> kCommandTable = {
    {L"ARCH_CR_TFE", 1},          {L"ARCH_CR_SUBSP", 2},       {L"ARCH_COL_INDEX", 3},
    {L"ARCH_ASSG_SP", 5},         {L"ARCH_START_TREE", 6},     {L"ARCH_END_TREE", 7},
    {L"ARCH_PA_SPLIT", 9},        {L"ARCH_PA_MOD_BORDER", 103}, {L"ARCH_PA_DEL_BORDER", 104},
    {L"ARCH_PA_DO_TABLE", 123},   {L"ARCH_MULTIBLOCK", 137},   {L"ARCH_BLOCKCOL", 138},
    {L"ARCH_EXPFURN", 141},       {L"ARCH_MAKEPLOT", 142},     {L"ARCH_EVAL_SEL", 143},
    {L"ARCH_EVAL_SINGLE", 144},   {L"ARCH_COUNT_PARK", 145},   {L"ARCH_MARKET_TYPE", 79},
    {L"ARCH_HATCH_RACK", 80},     {L"ARCH_GROUP_RACKS", 81},   {L"ARCH_GROUP_RACKS_TEXT", 82},
    {L"ARCH_EXPLODE_GROUP", 83},  {L"ARCH_XREF_MGR", 89},      {L"ARCH_XREF_CFG", 90},
    {L"ARCH_XREF_LAYER", 91},     {L"ARCH_CLEANUP_DISPLAY", 92}, {L"KAV_RIN_ACA", 93},
    {L"KAV_RIN_TABLE", 94},       {L"ARCH_CONV_SPACES", 95},   {L"ARCH_MODIFY_SPACE", 96},
    {L"ARCH_SPACE_MAKEASSO", 97}, {L"ARCH_TABLE_CS", 98},      {L"ARCH_PA_GROUPS", 10},
    {L"ARCH_PA_AREA_HATCH", 11},  {L"ARCH_PA_BORDER_VIS", 12}, {L"ARCH_PA_ANNOTATION", 13},
    {L"ARCH_PA_DISP_MODE", 14}};

// ---- frame ----------------------------------------------------------------------------------

TEST(MelvorFrame, LoadsItsModulesFirstAndRegistersItsCommandsInTableOrder) {
    // GetModuleHandleW finds modules that are already loaded and loads nothing itself, so this
    // proves that loading Melvor brought the three along.
    for (const wchar_t* module : {L"MelvorDBX.dbx", L"Kavrax.arx", L"KavraxDBX.dbx"})
        EXPECT_NE(GetModuleHandleW(module), nullptr) << fs::path(module).string();
    MelvorApp* app = MelvorApp::getApp();
    ASSERT_NE(app, nullptr);
    EXPECT_STREQ(getAppName(), L"Melvor");
    ASSERT_NE(app->profile(), nullptr);
    EXPECT_EQ(app->profile()->key(), L"Software\\Holdrak\\Holdrak AEC Modules\\R15.4\\Melvor");
    CString section;
    int loadReasons = 0;
    app->getRegistryInfo(section, loadReasons);
    EXPECT_EQ(loadReasons, 12);
    AcRxClass* cls = acrxFindClass(L"MelvorApp");
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->myParent()->name(), L"AecAppArx");

    // The application has three command objects, but the whole table sits in the first one. The
    // comparison covers names, numbers and order, so a new command must be entered in
    // kCommandTable at the place where it is registered.
    ASSERT_EQ(app->commandObjects().size(), 3u);
    std::vector<std::pair<std::wstring, int>> registered;
    for (const AecUiCmd::Entry& e : app->commandObjects()[0]->commands()) registered.emplace_back(e.globalName, e.number);
    EXPECT_EQ(registered, kCommandTable);
    EXPECT_TRUE(app->commandObjects()[1]->commands().empty());
    EXPECT_TRUE(app->commandObjects()[2]->commands().empty());
    for (const auto& [name, number] : kCommandTable) {
        AcEdCommand* command = acedRegCmds->lookupCmd(name.c_str(), true);
        ASSERT_NE(command, nullptr) << number;
        // The conditional operator binds more weakly than ||, so commands 143 and 96 are expected
        // to have the flags 2 and the rest 0.
        EXPECT_EQ(command->commandFlags(), number == 143 || number == 96 ? 2 : 0) << number;
    }
}

// Records the commands that start.
class StartedCommands : public AcEditorReactor {
public:
    // Listens from construction to destruction. Declare it directly before the command under test:
    // commands that were run earlier are not recorded, while commands started by that command are.
    StartedCommands() { acedEditor->addReactor(this); }
    ~StartedCommands() override { acedEditor->removeReactor(this); }
    void commandWillStart(const ACHAR* name) override { names.emplace_back(name); }
    std::vector<std::wstring> names;
};

// Prepares a working drawing with the room settings, the AEC standard content and the area-group
// watcher that Melvor's commands rely on. Tests that loop over cases call TearDown and then SetUp
// to get a fresh drawing for each case, so the two must undo each other completely.
class MelvorDrawing : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        // The base class comes first because the calls below need the drawing's database.
        WorkingDrawing::SetUp();
        // The room settings, as the spaces object enabler makes them for every drawing.
        QuorvelSpacePrefs::initStandard(db.get());
        aecEnsureStandardContent(db.get());
        aecProvideViewReps(db.get());
        CZubAecSpacesApp::initStandardDictEntries(db.get());
        // The spaces application's set-up of the drawing: it keeps the list of area groups.
        ensureAreaGroupWatcher(db.get());
        // Input, transcript and captured output are shared by the whole process. Clearing them at
        // the end drops whatever the set-up itself reported.
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        aced::output::clearCaptured();
    }
    void TearDown() override {
        win::ui::inputQueue().clear();
        // The spaces application and its user interface outlive the drawing, so what they hold
        // about it has to be dropped before the base class takes the drawing down.
        CZubAecSpacesApp& app = GetAppFromDbx();
        delete app.pRoomObArray;
        // Set to null after the delete, so that the next drawing does not find a pointer to the
        // freed array.
        app.pRoomObArray = nullptr;
        theSpacesAppUI.LeereArrays();
        theSpacesAppUI.clearAecGeometry();
        deleteAreaGroupWatcher(db.get());
        WorkingDrawing::TearDown();
    }

    // A 10 x 6 room from a closed polyline, with its partial space.
    AcDbObjectId makeRoom() {
        // The outline encloses 10 x 6 = 60 square units. Later checks build on that number, for
        // instance 24 + 36 after a division at x = 4.
        addPolyline(db.get(), {{0, 0}, {10, 0}, {10, 6}, {0, 6}}, true);
        // The point 2,3 lies inside the outline. Tests use the same point later to pick this
        // room's partial space.
        type({L"2,3", L""});
        aced::runTypedCommand(L"Arch_PolyRooms");
        const AcDbObjectIdArray rooms = QuorvelSpacePrefs::getIdArrayRoom(db.get());
        EXPECT_EQ(rooms.length(), 1);
        if (rooms.isEmpty()) return {};
        QuorvelSpace* room = nullptr;
        if (acdbOpenObject(room, rooms[0], AcDb::kForRead) != Acad::eOk) return {};
        const AcDbObjectIdArray partials = room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
        room->close();
        // The id is returned when the room has exactly one partial space. Otherwise the caller
        // gets a null id, as it does when no room was made.
        return partials.length() == 1 ? partials[0] : AcDbObjectId();
    }

    // The area objects of the partial space's leaves.
    static AcDbObjectIdArray areasOf(AcDbObjectId partialId) {
        // An id that cannot be opened gives an empty array, so callers check the length before
        // they take an element.
        AcDbObjectIdArray areas;
        archPartialSpace* partial = nullptr;
        if (acdbOpenObject(partial, partialId, AcDb::kForRead) != Acad::eOk) return areas;
        partial->getAllAecDbArea(areas);
        partial->close();
        return areas;
    }

    // The areas of the leaves of the partial space, in leaf order; -1 for a leaf without an area.
    static std::vector<double> leafAreas(AcDbObjectId partialId) {
        std::vector<double> areas;
        archPartialSpace* partial = nullptr;
        if (acdbOpenObject(partial, partialId, AcDb::kForRead) != Acad::eOk) return areas;
        AcDbVoidPtrArray leaves;
        // The partial spaces form a tree whose leaves are the undivided parts. Dividing the room
        // turns one leaf into two, and removing the border turns them back into one.
        partial->root()->findAllTerminalContainedPsImp(leaves);
        for (void* p : leaves) {
            auto* leaf = static_cast<archPartialSpaceImp*>(p);
            AcDbObjectId areaId;
            AecDbArea* area = nullptr;
            double value = -1.0;
            // The tests run from left to right and stop at the first failure, so the area is
            // opened only after the leaf has named it. If one of them fails, the value stays -1.
            if (leaf->hasAreaAssignment() && leaf->areaPointer(areaId) == Acad::eOk &&
                acdbOpenObject(area, areaId, AcDb::kForRead) == Acad::eOk) {
                AecGeProfile profile;
                area->getProfile(profile);
                // Rounding to three decimals lets the tests compare the result with plain numbers
                // such as 24.0 by equality.
                value = std::round(profile.area() * 1000.0) / 1000.0;
                area->close();
            }
            areas.push_back(value);
        }
        partial->close();
        return areas;
    }
};

TEST_F(MelvorDrawing, CommandsRunByGlobalNameWithUnderscoreAndEndSilentlyWithoutPartialSpaces) {
    // Lists the commands that work on partial spaces. The message boxes are checked for these
    // alone, as the other commands may report something else in an empty drawing.
    const std::vector<std::wstring> editing = {L"ARCH_CR_SUBSP", L"ARCH_PA_SPLIT", L"ARCH_ASSG_SP",
                                               L"ARCH_PA_MOD_BORDER", L"ARCH_PA_DEL_BORDER"};
    for (const auto& [name, number] : kCommandTable) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        win::ui::clearTranscript();
        StartedCommands started;
        type({L"2,3"});
        // The underscore is the prefix for calling a command by its global name. The recorded name
        // must come without it.
        aced::runTypedCommand(L"_" + name);
        // Exactly one start means that the command was found and started no other command in this
        // drawing.
        ASSERT_EQ(started.names.size(), 1u);
        EXPECT_EQ(started.names[0], name);
        // Of the editing commands, the border commands say that no border was found; the others
        // say nothing.
        if (std::find(editing.begin(), editing.end(), name) != editing.end()) {
            const bool border = name.find(L"BORDER") != std::wstring::npos;
            EXPECT_EQ(messageBoxes().size(), border ? 1u : 0u);
        }
        // A command that ends early leaves its point in the queue, where the next command would
        // take it as its own answer.
        win::ui::inputQueue().clear();
    }
}

// Stripping the program's objects: rooms leave their exploded pieces in their block, partial
// spaces are erased and handed back.
TEST_F(MelvorDrawing, StrippingLeavesThePiecesOfTheRoomsInTheirBlocks) {
    const AcDbObjectId partialId = makeRoom();
    ASSERT_FALSE(partialId.isNull());
    // The entities of model space by DXF name.
    auto kinds = [this] {
        std::map<std::wstring, int> counts;
        AcDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        const std::vector<AcDbObjectId> ids = ms->entityIds();
        ms->close();
        for (const AcDbObjectId& id : ids) {
            AcDbEntity* entity = nullptr;
            // The id list may still hold erased entities. They are passed over, so that the counts
            // show what is left in the drawing.
            if (id.isErased() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
            ++counts[entity->isA()->dxfName()];
            entity->close();
        }
        return counts;
    };
    std::map<std::wstring, int> before = kinds();
    ASSERT_EQ(before[L"ARCH_SPACE"], 1);
    AcDbObjectIdArray erased;
    stripCustomObjects(db.get(), erased);
    // The array filled by stripCustomObjects reports the partial space, while the room itself is
    // missing from it even though it has gone from model space.
    ASSERT_EQ(erased.length(), 1);
    EXPECT_EQ(erased[0], partialId);
    std::map<std::wstring, int> after = kinds();
    // Proxy entities are looked for as well, since a room that lives on as a proxy would not have
    // been stripped. Using count avoids the entries that operator[] would add to the map.
    for (const wchar_t* gone : {L"ARCH_SPACE", L"ARCH_SPACEGROUP", L"ARCH_PARTIAL_SPACE", L"ACAD_PROXY_ENTITY"})
        EXPECT_EQ(after.count(gone), 0u) << win::toUtf8(gone);
    // The pieces may be polylines, lines or arcs, so the three kinds are added up. The polyline
    // the room was drawn from is in both sums, and the total has to grow.
    EXPECT_GT(after[L"LWPOLYLINE"] + after[L"LINE"] + after[L"ARC"], before[L"LWPOLYLINE"] + before[L"LINE"] + before[L"ARC"])
        << "the room's outline stays as plain curves";
}

// ---- per-drawing set-up ------------------------------------------------------------------------

const std::wstring kFmPath = L"C:\\CAD\\korva_support\\korva_fm-data";

// Deletes a whole section, so that the next set-up finds no stored value. If the section cannot be
// set there is nothing to delete.
void resetSection(const wchar_t* section) {
    ZubCRegValues registry(1);
    if (registry.SetSection(section, L"")) registry.DeleteCurrentSection();
}

// A table that cannot be opened counts as the application not being registered.
bool hasRegApp(AcDbDatabase* db, const wchar_t* name) {
    AcDbRegAppTable* table = nullptr;
    if (db->getRegAppTable(table, AcDb::kForRead) != Acad::eOk) return false;
    const bool found = table->has(name);
    table->close();
    return found;
}

TEST_F(MelvorDrawing, SetUpWithoutRoomsChecksTheFmDataFolderOnly) {
    // This is the native place of kFmPath, with the test folder's c standing for drive C. The two
    // must name the same folder, or creating it here would have no effect on the check.
    const fs::path folder = tempFolder() / "c" / "CAD" / "korva_support" / "korva_fm-data";
    // The missing folder comes first. That leaves the drawing's own member empty, so the second
    // round sees a real change of path and its message.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "folder present" : "folder missing");
        resetSection(L"ZubSpaces");
        resetSection(L"SpacesACA");
        if (present) fs::create_directories(folder);
        else fs::remove_all(folder);
        win::ui::clearTranscript();
        aced::output::clearCaptured();
        ASSERT_EQ(MelvorApp::getApp()->initDwg(), Acad::eOk);
        EXPECT_TRUE(hasRegApp(db.get(), L"ARCH"));
        EXPECT_EQ(regString(L"ZubSpaces", L"FMDataPath"), kFmPath);
        // Without rooms there is nothing to convert, so the set-up must leave this setting
        // unwritten.
        EXPECT_EQ(regString(L"SpacesACA", L"bAutoConvert"), L"<none>");
        const std::wstring member = QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kFmFolder, db.get()).GetString();
        const std::wstring changed = L"\nThe FM-Data Path has been changed: " + kFmPath;
        if (present) {
            EXPECT_TRUE(messageBoxes().empty());
            EXPECT_EQ(member, kFmPath);
            EXPECT_NE(aced::output::captured().find(changed), std::wstring::npos) << aced::output::captured();
            // The same path again (in another case) changes nothing.
            QuorvelSpacePrefs::setCStringMember(QuorvelSpacePrefs::kFmFolder, L"c:\\cad\\KORVA_support\\korva_fm-data", db.get());
            aced::output::clearCaptured();
            MelvorApp::getApp()->initDwg();
            EXPECT_EQ(aced::output::captured().find(L"FM-Data"), std::wstring::npos);
        } else {
            EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{L"The support path \"" + kFmPath + L"\" does not exist!"});
            // The registry receives the path even if the folder is missing, but the drawing's
            // member stays as it was.
            EXPECT_EQ(member, L"");
        }
    }
}

TEST_F(MelvorDrawing, SetUpWithRoomsConvertsOnceWhenAsked) {
    makeRoom();
    struct Case {
        const char* name;
        const wchar_t* stored;  // null: no value
        std::wstring after;
        int conversions;
    };
    // The name is the stored value. Without a value the set-up writes 1 and the conversion runs. A
    // stored 0 is kept and suppresses it, and a stored 1 is kept and lets it run.
    const Case cases[] = {{"missing", nullptr, L"1", 1}, {"0", L"0", L"0", 0}, {"1", L"1", L"1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSection(L"SpacesACA");
        SetPlavexOtherProduct(L"Holdrak AEC Modules");
        // A null entry leaves the section as resetSection made it, which is not the same as a
        // stored 0.
        if (c.stored != nullptr) {
            ZubCRegValues registry(1);
            ASSERT_TRUE(registry.SetSection(L"SpacesACA", L""));
            registry.SetPlvxRegVarString(L"bAutoConvert", c.stored);
        }
        MelvorApp::getApp()->initDwg();
        EXPECT_EQ(regString(L"SpacesACA", L"bAutoConvert"), c.after);
        // The counter runs on for the whole process, so the test compares differences and not
        // totals.
        const int before = convertSpacesRuns();
        commandEnded(L"AECSTARTUP");
        EXPECT_EQ(convertSpacesRuns() - before, c.conversions);
        // A second end of the start-up must not convert again: the request made by initDwg is used
        // up by the first one.
        commandEnded(L"aecstartup");
        EXPECT_EQ(convertSpacesRuns() - before, c.conversions);
    }
}

// The plan representation of spaces of older drawings, whose name tells its scale.
class OldSpacePlanRep : public AecDbDispRep {
public:
    static constexpr const ACHAR* kName = L"AecDbDispRepSpace Plan 1-200";
    // Looks the class up by name at run time, because registerClass creates it and no static
    // descriptor exists. registerClass has to run before an object of this class is asked for its
    // type.
    AcRxClass* isA() const override { return acrxFindClass(kName); }
    AcRxClass* worksWith() const override { return AecDbSpace::desc(); }
    static AcRxClass* registerClass() {
        // The registration lasts beyond one test case, so a later call returns the class already
        // known and does not create a second one under the same name.
        if (AcRxClass* known = acrxFindClass(kName)) return known;
        return newAcRxClass(kName, L"AecDbDispRep", 0, 0, 0, [] { return static_cast<AcRxObject*>(new OldSpacePlanRep()); });
    }
};

TEST_F(MelvorDrawing, SetUpWithRoomsRetiresTheOldAreaStyleAndPlanRep) {
    for (const bool oldStylePresent : {true, false}) {
        SCOPED_TRACE(oldStylePresent ? "old style present" : "no old style");
        // Each case needs a drawing of its own, as the set-up changes styles, display sets and
        // representations for good. The pair leaves the fixture balanced for the TearDown that
        // GoogleTest calls at the end.
        TearDown();
        SetUp();
        const AcDbObjectId partialId = makeRoom();
        type({L"2,3"});
        // Gives the partial space an area object. Without it there would be no area whose style
        // could be switched.
        aced::runTypedCommand(L"ARCH_ASSG_SP");
        AcDbObjectId oldStyle, standard, oldRep, planSet;
        ASSERT_EQ(AecDbAreaStyle::getIdStandard(db.get(), standard), Acad::eOk);
        if (oldStylePresent) {
            ASSERT_EQ(aecProvideStyle(db.get(), kAecAreaStyles, L"Standard (Area Style)", AecDbAreaStyle::desc(), oldStyle),
                      Acad::eOk);
        }
        // The old rep stands in the set "Plan 1-200" beside the rep of 1:100; without the set
        // of the new name the display clean-up keeps it under that name.
        ASSERT_EQ(aecRemoveDisplaySet(db.get(), kAecSetPlanLow), Acad::eOk);
        ASSERT_EQ(aecRepOfClass(db.get(), OldSpacePlanRep::registerClass(), oldRep), Acad::eOk);
        AcDbObjectId plan100;
        ASSERT_EQ(aecRepByName(db.get(), L"AecDbDispRepSpacePlan100", plan100), Acad::eOk);
        ASSERT_EQ(aecAddDisplaySet(db.get(), L"Plan 1-200", planSet), Acad::eOk);
        AecDbDispSet* set = nullptr;
        ASSERT_EQ(acdbOpenObject(set, planSet, AcDb::kForWrite), Acad::eOk);
        set->addRep(plan100);
        set->addRep(oldRep);
        set->close();
        const AcDbObjectIdArray areas = areasOf(partialId);
        ASSERT_EQ(areas.length(), 1);
        AecDbArea* area = nullptr;
        if (oldStylePresent) {
            ASSERT_EQ(acdbOpenObject(area, areas[0], AcDb::kForWrite), Acad::eOk);
            area->setStyle(oldStyle);
            area->close();
        }
        // In the round without the old style this stores a null id. The set-up must replace that
        // with the standard style too, as checked below.
        QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdAreaStyle, oldStyle, db.get());

        MelvorApp::getApp()->initDwg();
        if (oldStylePresent) {
            ASSERT_EQ(acdbOpenObject(area, areas[0], AcDb::kForRead), Acad::eOk);
            EXPECT_EQ(area->styleId(), standard);
            area->close();
        }
        // The set-up has to move the drawing's setting as well as the areas, or new areas would
        // still ask for the style that was removed.
        EXPECT_EQ(QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdAreaStyle, db.get()), standard);
        AcDbObjectId found;
        EXPECT_EQ(aecFindStyle(db.get(), kAecAreaStyles, L"Standard (Area Style)", found), Acad::eKeyNotFound);
        // The old rep leaves the set in any case and goes with the old style.
        ASSERT_EQ(acdbOpenObject(set, planSet, AcDb::kForRead), Acad::eOk);
        EXPECT_FALSE(set->contains(oldRep));
        EXPECT_TRUE(set->contains(plan100));
        set->close();
        // In both rounds the representation has left the display set, but the object itself is
        // erased only in the round that had the old style.
        EXPECT_EQ(isErased(oldRep), oldStylePresent);
        EXPECT_FALSE(isErased(plan100));
    }
}

TEST_F(MelvorDrawing, TheEndOfTheStartUpChecksTheSpacesDefinition) {
    struct Case {
        const char* name;
        const wchar_t* fmFolder;
        bool definition;         // the property-set definition "Spaces" exists
        int prefix;              // its property NR_PREFIX: 0 none, 1 manual, 2 formula
        const wchar_t* message;  // null: none
    };
    const Case cases[] = {
        {"no definition", L"", false, 0, nullptr},
        {"no FM folder", L"", true, 2, L"The FM-Data Path is not definied!"},
        {"no NR_PREFIX", L"C:\\fm", true, 0,
         L"The Attribute \"NR_PREFIX\", which is required for the spaces annotation, is not defined!"},
        {"NR_PREFIX not a formula", L"C:\\fm", true, 1,
         L"The Attribute \"NR_PREFIX\", which is required for the spaces annotation, is not defined as a formula!"},
        {"all in place", L"C:\\fm", true, 2, nullptr},
    };
    // The checks run in a fixed order and stop at the first finding. Without the definition even
    // an empty folder is not mentioned. With it the folder comes first, then the presence of
    // NR_PREFIX and last its kind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        QuorvelSpacePrefs::setCStringMember(QuorvelSpacePrefs::kFmFolder, c.fmFolder, db.get());
        // The definition is built in the fresh drawing before the reactor runs. With prefix 0 it
        // exists but has no NR_PREFIX property.
        if (c.definition) {
            AcDbObjectId defId;
            ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Spaces", {L"AecDbSpace"}, false, defId), Acad::eOk);
            AecDbPropertySetDef* def = nullptr;
            ASSERT_EQ(acdbOpenObject(def, defId, AcDb::kForWrite), Acad::eOk);
            Adesk::Int32 id = 0;
            if (c.prefix == 1) def->addManualProperty(L"NR_PREFIX", kAecText, id);
            if (c.prefix == 2) def->addFormulaProperty(L"NR_PREFIX", L"R", id);
            def->close();
        }
        // Turns off a conversion still requested from elsewhere. It would run at the same command
        // end, and its boxes would mix with the one expected here.
        MelvorApp::setAutoConvert(false);
        commandEnded(L"AECSTARTUP");
        EXPECT_EQ(messageBoxes(), c.message != nullptr ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{});
    }
}

// ---- editor reactor -----------------------------------------------------------------------------

// The outline of the one area of the partial space after its partial space was reshaped while the
// area could not follow, and the command `name` ended with the partial space in the previous
// selection.
double areaAfterCommand(AcDbDatabase* db, AcDbObjectId partialId, const wchar_t* name) {
    AcDbObjectIdArray areas;
    archPartialSpace* partial = nullptr;
    if (acdbOpenObject(partial, partialId, AcDb::kForWrite) != Acad::eOk) return -1.0;
    partial->getAllAecDbArea(areas);
    AecDbArea* held = nullptr;
    // The one area is opened for read and kept open on purpose. This lock is what stops it from
    // following the partial space below. A count other than one ends the helper with -1.
    if (areas.length() != 1 || acdbOpenObject(held, areas[0], AcDb::kForRead) != Acad::eOk) {
        partial->close();
        return -1.0;
    }
    // Held open by a reader, the area cannot take the smaller outline now and waits for it.
    partial->setProfile(AecGeProfile(AecGeRing::rectangle(AcGePoint2d(0, 0), AcGePoint2d(8, 6))));
    partial->close();
    // Once the reader is gone the area could take the new outline, but it waits until something
    // asks it to, which is the job of the reactor under test.
    held->close();
    resbuf filter{};
    // Group code 0 is the DXF code of the entity type, so the filter picks out the partial spaces.
    filter.restype = 0;
    filter.resval.rstring = const_cast<ACHAR*>(L"ARCH_PARTIAL_SPACE");
    ads_name set = {0, 0};
    // The mode X searches the whole drawing without asking the user. The set is freed at once, as
    // what counts is that this selection is now the previous one when the command ends.
    acedSSGet(L"X", nullptr, nullptr, &filter, set);
    acedSSFree(set);
    commandEnded(name);
    AecGeProfile profile;
    if (acdbOpenObject(held, areas[0], AcDb::kForRead) != Acad::eOk) return -1.0;
    held->getProfile(profile);
    held->close();
    return std::round(profile.area() * 1000.0) / 1000.0;
}

TEST_F(MelvorDrawing, UndoAndStretchCommandsUpdateTheAreasOfThePreviousSelection) {
    // 48 is the new outline, 8 x 6, and shows that the area was updated. 60 is the old one, 10 x
    // 6. The reactor compares names exactly: undo and Stretch in another case have no effect.
    const std::vector<std::pair<const wchar_t*, double>> cases = {
        {L"UNDO", 48.0}, {L"U", 48.0}, {L"GRIP_STRETCH", 48.0}, {L"STRETCH", 48.0},
        {L"undo", 60.0}, {L"Stretch", 60.0}, {L"LINE", 60.0}};
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        TearDown();
        SetUp();
        const AcDbObjectId partialId = makeRoom();
        type({L"2,3"});
        aced::runTypedCommand(L"ARCH_ASSG_SP");
        EXPECT_EQ(areaAfterCommand(db.get(), partialId, name), expected);
    }
}

TEST(MelvorReactor, TheEndOfTheSpaceCommandDestroysTheCreateRoomDialog) {
    using Notify = void (AcEditorReactor::*)(const ACHAR*);
    const std::vector<std::tuple<Notify, const wchar_t*, int>> cases = {
        {&AcEditorReactor::commandEnded, L"AecSpaceAdd", 1},   {&AcEditorReactor::commandCancelled, L"AECSPACEADD", 1},
        {&AcEditorReactor::commandFailed, L"aecspaceadd", 1},  {&AcEditorReactor::commandEnded, L"UNDO", 0},
        {&AcEditorReactor::commandCancelled, L"UNDO", 0},      {&AcEditorReactor::commandEnded, L"AECSTARTUP", 0}};
    MelvorApp* app = MelvorApp::getApp();
    for (const auto& [notify, name, destroyed] : cases) {
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        // Counts the living dialogs before a new one is made. With one added, before + 1 minus the
        // final count is 1 if the notification destroyed it and 0 if it survived.
        const int before = createRoomDlgsAlive();
        // The application keeps the dialog from here on. The names in the table show that the
        // space command is matched in upper, lower and mixed case, and whether it ended, was
        // cancelled or failed.
        app->setCreateRoomDlg(newCreateRoomDlg());
        for (AcEditorReactor* reactor : std::vector<AcEditorReactor*>(acedEditor->reactors())) (reactor->*notify)(name);
        EXPECT_EQ(before + 1 - createRoomDlgsAlive(), destroyed);
        EXPECT_EQ(app->getCreateRoomDlg() == nullptr, destroyed == 1);
        // Removes the dialog in the rounds where it has to survive. In the others there is none
        // left, and the call must accept that.
        app->destroyCreateRoomDlg();
    }
}

// ---- partial-area commands ------------------------------------------------------------------

std::wstring handleToken(AcDbObjectId id) {
    // A number sign and the handle in hexadecimal name one entity at a selection prompt, which
    // spares the test a pick by coordinates.
    wchar_t text[32] = {};
    id.handle().getIntoAsciiBuffer(text);
    return L"#" + std::wstring(text);
}

// Adds a room that is divided by a line, ready for the commands that assign areas and change
// borders. The members hold ids of the current drawing and are stale after TearDown until divide
// sets them again.
class PartialAreas : public MelvorDrawing {
protected:
    // The room divided at x = 4 by a line, answering `erase` to the question of erasing it;
    // with `assign` both partial areas get an area object.
    void divide(const std::wstring& erase, bool assign) {
        partialId = makeRoom();
        // The line runs from y = -1 to 7 and so crosses the room's full height of 6. It leaves 4 x
        // 6 = 24 on the left and 6 x 6 = 36 on the right.
        lineId = addLine(db.get(), AcGePoint3d(4, -1, 0), AcGePoint3d(4, 7, 0));
        // The first point picks the partial space and the second lies on the dividing line. The
        // answer to the box is queued after them, because the question follows the selection.
        type({L"2,3", L"4,3", L""});
        answer(erase);
        aced::runTypedCommand(L"ARCH_CR_SUBSP");
        // One point on each side of x = 4, so that each run assigns an area to a different part.
        for (const wchar_t* point : {L"2,3", L"7,3"}) {
            if (!assign) break;
            type({point});
            aced::runTypedCommand(L"ARCH_ASSG_SP");
        }
        // Drops the boxes of the preparation, so that a test sees those of its own command.
        win::ui::clearTranscript();
    }

    AcDbObjectId partialId, lineId;
};

TEST_F(PartialAreas, DividedAssignedAndListed) {
    divide(L"Yes", true);
    // The answer Yes erases the line after it has been used. The border lives on in the tree of
    // partial spaces.
    EXPECT_TRUE(isErased(lineId));
    EXPECT_EQ(leafAreas(partialId), (std::vector<double>{24.0, 36.0}));

    const AcDbObjectIdArray areas = areasOf(partialId);
    ASSERT_EQ(areas.length(), 2);
    aced::output::clearCaptured();
    // The first area is the left part with its 24 square units, whose sides of 4 and 6 are looked
    // for in the output.
    type({handleToken(areas[0])});
    aced::runTypedCommand(L"ARCH_COL_INDEX");
    const std::wstring out = aced::output::captured();
    EXPECT_NE(out.find(L"\n\nPunkte Ring 0, Anzahl Segmente: 4, Fl\u00e4che: 24.000000"), std::wstring::npos) << out;
    EXPECT_EQ(out.find(L"Ring 1"), std::wstring::npos);
    int lines = 0;
    // Counts how often the text occurs by searching on from one place after the last match. One
    // occurrence per segment is expected, so the rectangle gives 4.
    for (std::size_t at = out.find(L", dist:   0.00000000"); at != std::wstring::npos;
         at = out.find(L", dist:   0.00000000", at + 1))
        ++lines;
    EXPECT_EQ(lines, 4) << out;
    for (const wchar_t* line : {L"\n    0 x(", L"\n    3 x(", L"len:   4.00000000", L"len:   6.00000000"})
        EXPECT_NE(out.find(line), std::wstring::npos) << out;
}

TEST_F(PartialAreas, EditingRules) {
    // Each case plays one command on a freshly divided room. CIRCLE and NEWLINE in the input stand
    // for entities whose handles are known only after they are made, and an entry that begins with
    // @ is the button for a message box.
    struct Case {
        const char* name;
        bool assign;                      // both partial areas have area objects
        std::vector<std::wstring> input;  // prompt answers and box answers ("@Yes")
        const wchar_t* command;
        std::vector<unsigned> boxes;      // the message texts shown (questions included)
        std::vector<double> areas;        // the leaves' areas afterwards
    };
    // The circle lies around 20,20 with radius 1, well outside the 10 x 6 room. It can thus serve
    // both as a pick that hits no border and as an entity of the wrong kind.
    const AcGePoint3d far(20, 20, 0);
    const Case cases[] = {
        {"a point outside every outline", true, {L"20,20"}, L"ARCH_ASSG_SP", {116}, {24, 36}},
        {"a border pick outside every outline", true, {L"CIRCLE"}, L"ARCH_PA_DEL_BORDER", {116, 105}, {24, 36}},
        {"a circle as the new border", true, {L"4,3", L"CIRCLE"}, L"ARCH_PA_MOD_BORDER", {111}, {24, 36}},
        {"a line as the new border", true, {L"4,3", L"NEWLINE", L"@Yes"}, L"ARCH_PA_MOD_BORDER", {113}, {30, 30}},
        {"both areas kept, a point in neither", true, {L"4,3", L"@Yes", L"20,20"}, L"ARCH_PA_DEL_BORDER", {102}, {24, 36}},
        {"both areas kept, the first chosen", true, {L"4,3", L"@Yes", L"2,3"}, L"ARCH_PA_DEL_BORDER", {102}, {60}},
        {"removal declined", true, {L"4,3", L"@No"}, L"ARCH_PA_DEL_BORDER", {102}, {24, 36}},
        {"no areas", false, {L"4,3", L"@Yes"}, L"ARCH_PA_DEL_BORDER", {102}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        divide(L"Yes", c.assign);
        const AcDbObjectId circle = append(db.get(), new AcDbCircle(far, AcGeVector3d::kZAxis, 1.0));
        // As the new border this line moves the division from x = 4 to x = 5, which gives 5 x 6 =
        // 30 on both sides. It is present in the other cases too, where it must not be touched.
        const AcDbObjectId newLine = addLine(db.get(), AcGePoint3d(5, -1, 0), AcGePoint3d(5, 7, 0));
        // The input is queued in the order of the table, so that prompts and boxes are answered as
        // they come up.
        for (const std::wstring& token : c.input) {
            if (token == L"CIRCLE") type({handleToken(circle)});
            else if (token == L"NEWLINE") type({handleToken(newLine)});
            else if (token[0] == L'@') answer(token.substr(1));
            else type({token});
        }
        aced::runTypedCommand(c.command);
        std::vector<std::wstring> expected;
        // The table holds message numbers and the comparison uses their texts, so a changed
        // wording does not break the cases.
        for (unsigned number : c.boxes) expected.push_back(std::wstring(melvorText(number)));
        EXPECT_EQ(messageBoxes(), expected);
        // The length of the list counts as well: a removed border leaves one leaf, with 60 if the
        // areas were merged and -1 if there were none. A refused removal leaves two.
        EXPECT_EQ(leafAreas(partialId), c.areas);
        EXPECT_FALSE(isErased(circle));
        // The new border line goes after the answer Yes. The circle stays in each case, since it
        // is refused as a border.
        EXPECT_EQ(isErased(newLine), std::string(c.name) == "a line as the new border");
    }
}

TEST_F(PartialAreas, AnsweringNoKeepsTheCurves) {
    for (const wchar_t* command : {L"ARCH_CR_SUBSP", L"ARCH_PA_SPLIT"}) {
        SCOPED_TRACE(std::string(command, command + std::wcslen(command)));
        // Both commands need an undivided room, so the division made by the first must not carry
        // over to the second.
        TearDown();
        SetUp();
        partialId = makeRoom();
        lineId = addLine(db.get(), AcGePoint3d(4, -1, 0), AcGePoint3d(4, 7, 0));
        // Only the command's questions count, not what making the room reported.
        win::ui::clearTranscript();
        type({L"2,3", L"4,3", L""});
        answer(L"No");
        aced::runTypedCommand(command);
        EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{std::wstring(melvorText(113))});
        EXPECT_FALSE(isErased(lineId));
        // Only the division changes the tree; splitting asks about the curves alone.
        EXPECT_EQ(leafAreas(partialId).size(), std::wstring(command) == L"ARCH_CR_SUBSP" ? 2u : 1u);
    }
}

// ---- tag and zone reactors --------------------------------------------------------------------

class TagsAndZones : public MelvorDrawing {
protected:
    // The rectangle is 6 deep, so the area is 6 times the width: 60 for a width of 10 and 6 for a
    // width of 1. The expected numbers below rest on this.
    AcDbObjectId addSpace(const wchar_t* name, double width) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({0, 0}, {width, 6})), name, 2.5, false, id),
                  Acad::eOk);
        return id;
    }
    AcDbObjectId addTag(AcDbObjectId spaceId) {
        AcDbObjectId defId, tagId;
        // The block definition is made for the first tag and found again for later ones in the
        // same drawing.
        if (aecFindMvBlockDef(db.get(), L"Tag", defId) != Acad::eOk) aecAddMvBlockDef(db.get(), L"Tag", {}, defId);
        // The reference is anchored to the space. This link is how the erased tag leads to the
        // space that the question names.
        EXPECT_EQ(aecAddMvBlockRef(db.get(), defId, AcGePoint3d(1, 1, 0), spaceId, tagId), Acad::eOk);
        return tagId;
    }
};

TEST_F(TagsAndZones, ErasingATagWithEraseOffersToEraseItsSpace) {
    struct Case {
        const char* name;
        const wchar_t* answer;  // null: erased outside the ERASE command
        int setUps;
        bool spaceErased;
        std::size_t questions;
    };
    const Case cases[] = {{"Yes", L"Yes", 1, true, 1},
                          {"No", L"No", 1, false, 1},
                          {"set up twice", L"Yes", 2, true, 1},
                          {"another command", nullptr, 1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const AcDbObjectId spaceId = addSpace(L"Office 1", 10);
        const AcDbObjectId tagId = addTag(spaceId);
        // Running the set-up twice must not attach a second reactor, or the user would be asked
        // twice about the same tag.
        for (int i = 0; i < c.setUps; ++i) MelvorApp::getApp()->initDwg();
        win::ui::clearTranscript();
        if (c.answer != nullptr) {
            type({handleToken(tagId), L""});
            answer(c.answer);
            aced::runTypedCommand(L"ERASE");
        } else {
            // Erases the tag through the database, without the ERASE command. The reactor must
            // then stay silent and leave the space alone.
            AcDbObject* tag = nullptr;
            ASSERT_EQ(acdbOpenAcDbObject(tag, tagId, AcDb::kForWrite), Acad::eOk);
            tag->erase();
            tag->close();
        }
        // The tag goes in all four cases. The answer decides about the space alone.
        EXPECT_TRUE(isErased(tagId));
        EXPECT_EQ(isErased(spaceId), c.spaceErased);
        const std::vector<std::wstring> boxes = messageBoxes();
        // This has to stop the test on a wrong count, as the first box is read right below.
        ASSERT_EQ(boxes.size(), c.questions);
        if (c.questions == 1) {
            EXPECT_EQ(boxes[0], L"Do you also want to delete the space named: \"Office 1\" associated with this tag?\n"
                                L"Please note: If you select \"No\" the space tag will still be deleted! If this was "
                                L"not intended you may use the \"Undo\" command.");
        }
    }
}

TEST_F(TagsAndZones, AChangedZoneBringsItsAncestorsUpToDate) {
    // Gross > Net > {Offices, Meeting}, a 10 x 6 space in each of the two.
    AcDbObjectId root, net, offices, meeting;
    // The pairs carry pointers to the four ids, so the loop fills the variables that the
    // attachments below use.
    for (auto [name, id] : {std::pair{L"Gross", &root}, std::pair{L"Net", &net}, std::pair{L"Offices", &offices},
                            std::pair{L"Meeting", &meeting}})
        ASSERT_EQ(aecAddZone(db.get(), name, AcDbObjectId(), AcGePoint3d(), *id), Acad::eOk);
    int added = 0;
    // The tree is joined from the root downwards. The counter is required by the call, and its
    // value is not used here.
    aecAttachToZone(root, net, added);
    aecAttachToZone(net, offices, added);
    aecAttachToZone(net, meeting, added);
    aecAttachToZone(offices, addSpace(L"Office", 10), added);
    const AcDbObjectId meetingSpace = addSpace(L"Meeting", 10);
    aecAttachToZone(meeting, meetingSpace, added);
    auto areaOf = [](AcDbObjectId id) {
        AecDbZone* zone = nullptr;
        if (acdbOpenObject(zone, id, AcDb::kForRead) != Acad::eOk) return -1.0;
        const double area = zone->area(6);
        zone->close();
        return area;
    };
    // Two spaces of 60 each. Asking now also makes the zones work out their areas, which the next
    // steps let go out of date.
    ASSERT_EQ(areaOf(root), 120.0);
    // The round without reactors comes first, since initDwg attaches them to this drawing and the
    // test has no step that takes them off again.
    for (const bool attached : {false, true}) {
        SCOPED_TRACE(attached ? "with reactors" : "without");
        if (attached) MelvorApp::getApp()->initDwg();
        // The meeting room shrinks; its zones do not know yet. Then the offices zone changes.
        AecDbSpace* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, meetingSpace, AcDb::kForWrite), Acad::eOk);
        // The meeting space shrinks to 5 x 6 = 30 in the first round and to 4 x 6 = 24 in the
        // second.
        space->setProfile(AecGeProfile(AecGeRing::rectangle({0, 0}, {attached ? 4.0 : 5.0, 6})));
        space->close();
        AecDbZone* zone = nullptr;
        ASSERT_EQ(acdbOpenObject(zone, offices, AcDb::kForWrite), Acad::eOk);
        // The new name differs in each round, so the zone is really changed and tells its
        // reactors.
        zone->setName(attached ? L"Offices 2" : L"Offices 1");
        zone->close();
        // Without reactors the old sum of 120 stays, although the spaces now add up to 90. With
        // them the change of one branch refreshes the ancestors, and both give 60 + 24 = 84.
        EXPECT_EQ(areaOf(net), attached ? 84.0 : 120.0);
        EXPECT_EQ(areaOf(root), attached ? 84.0 : 120.0);
    }
}

TEST_F(TagsAndZones, TheConstructionDummyKeepsTheGrossAreaInStep) {
    // A root with a net-area zone (an "Offices" zone with a 10 x 6 space and an empty "Storage"
    // zone) and a construction-area zone with a 1 x 6 dummy; the stored boundary is a 1-wide
    // rectangle of area `boundary`. The office space changes, then the storage zone.
    struct Case {
        const char* name;
        const wchar_t* rootName;
        double boundary;      // 0: no stored boundary
        double officeWidth;   // the office space's width before the zone changes
        int dummies;          // objects in the construction-area zone
        int rounds;           // set-ups, each followed by `changes` zone changes
        int changes;
        double dummyArea;     // each construction object's area afterwards
        std::ptrdiff_t warnings;
    };
    const Case cases[] = {
        {"reshaped to gross less net", L"Gross Floor Area", 96, 4, 1, 1, 1, 72, 0},
        {"the root's name in another case", L"gross floor area", 96, 4, 1, 1, 1, 72, 0},
        {"a difference of exactly 0.1", L"Gross Floor Area", 66.1, 10, 1, 1, 1, 6, 0},
        {"a difference just over 0.1", L"Gross Floor Area", 66.2, 10, 1, 1, 1, 6.2, 0},
        {"another root", L"Gross", 96, 4, 1, 1, 1, 6, 0},
        {"no stored boundary", L"Gross Floor Area", 0, 4, 1, 1, 1, 6, 0},
        {"two construction objects", L"Gross Floor Area", 96, 4, 2, 1, 1, 6, 0},
        {"areas larger than the boundary", L"Gross Floor Area", 50, 10, 1, 2, 3, 6, 2},
    };
    // In the first case the boundary of 96 less the offices' 4 x 6 = 24 leaves 72 for the dummy.
    // With offices of 60 and a dummy of 6 the sum is 66: a boundary of 66.1 is within the
    // tolerance and changes nothing, while 66.2 reshapes the dummy to 6.2. A boundary of 50 is too
    // small for any dummy, so it stays at 6 and the user is warned.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AcDbObjectId root, net, construction, offices, storage;
        for (auto [name, id] : {std::pair{c.rootName, &root}, std::pair{L"Net", &net},
                                std::pair{L"Construction", &construction}, std::pair{L"Offices", &offices},
                                std::pair{L"Storage", &storage}})
            ASSERT_EQ(aecAddZone(db.get(), name, AcDbObjectId(), AcGePoint3d(), *id), Acad::eOk);
        int added = 0;
        aecAttachToZone(root, net, added);
        aecAttachToZone(root, construction, added);
        aecAttachToZone(net, offices, added);
        aecAttachToZone(net, storage, added);
        const AcDbObjectId office = addSpace(L"Office", 10);
        aecAttachToZone(offices, office, added);
        std::vector<AcDbObjectId> dummies;
        // Two objects in the construction zone leave open which one should take up the difference,
        // so neither is reshaped.
        for (int i = 0; i < c.dummies; ++i) {
            dummies.push_back(addSpace(L"Dummy", 1));
            aecAttachToZone(construction, dummies.back(), added);
        }
        if (c.boundary > 0) {
            int flag = 0;
            // The rectangle is 1 wide, so its height is also its area.
            const AcDbObjectId boundary = addPolyline(db.get(), {{0, 0}, {1, 0}, {1, c.boundary}, {0, c.boundary}}, true);
            ASSERT_EQ(ZUB_CAecGrossArea::setIdBgfGeometry(root, boundary, flag), 1);
        }
        // The root is set as the gross-area zone in each case, including the one named Gross. That
        // case therefore shows that the zone's name decides as well.
        QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, root, db.get());
        win::ui::clearTranscript();
        for (int round = 0; round < c.rounds; ++round) {
            // The set-up is repeated for each round. In the last case two rounds with three
            // changes each give two warnings, so the warning comes once per set-up and not once
            // per change.
            MelvorApp::getApp()->initDwg();
            AecDbSpace* space = nullptr;
            ASSERT_EQ(acdbOpenObject(space, office, AcDb::kForWrite), Acad::eOk);
            // Changes the space alone. The dummy is adjusted when a zone of the net branch
            // changes, which the loop below brings about.
            space->setProfile(AecGeProfile(AecGeRing::rectangle({0, 0}, {c.officeWidth, 6})));
            space->close();
            for (int change = 0; change < c.changes; ++change) {
                // The storage zone is empty and does not change the sum. Its renaming serves as
                // the signal that makes the areas be added up again.
                AecDbZone* zone = nullptr;
                ASSERT_EQ(acdbOpenObject(zone, storage, AcDb::kForWrite), Acad::eOk);
                // The names alternate, so that each pass is a real change and not the same name
                // set again.
                zone->setName(change % 2 == 0 ? L"Storage 1" : L"Storage 2");
                zone->close();
            }
        }
        for (const AcDbObjectId& id : dummies) {
            AecDbSpace* dummy = nullptr;
            ASSERT_EQ(acdbOpenObject(dummy, id, AcDb::kForRead), Acad::eOk);
            EXPECT_NEAR(dummy->area(), c.dummyArea, 1e-9);
            dummy->close();
        }
        const std::wstring warning = L"The sum of areas is larger than the polyline for the gross floor area!";
        const std::vector<std::wstring> boxes = messageBoxes();
        // Counts this one text among the boxes, because the set-up may show others, such as the
        // one about a missing support folder.
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), warning), c.warnings);
    }
}

// ---- document reactor ---------------------------------------------------------------------------

// The label pages join the display-properties sheet of their own properties class only. Without
// an area-check file the area-check controls stay disabled and the setting is not written.
TEST_F(MelvorDrawing, LabelPagesEditTheirPropertiesInTheDisplaySheet) {
    AcDbObjectId zoneId, labelsRep, zoneRep;
    ASSERT_EQ(aecAddZone(db.get(), L"Office", AcDbObjectId(), AcGePoint3d::kOrigin, zoneId), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(db.get(), ArchAreaGroupDispRep::desc(), labelsRep, true), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(db.get(), AecDbDispRepZone::desc(), zoneRep, true), Acad::eOk);
    const AcDbObjectId labels = aecDefaultDisplayProps(labelsRep);
    // Plays a script into the sheet and gives back the sheet's result and whether a script step
    // failed. A step can fail in two ways, as a failed run or as an error record, so both are
    // looked at. The failure is cleared afterwards, because the last part of the test causes one
    // on purpose.
    const auto run = [](const wchar_t* input, AcDbObjectId object, AcDbObjectId props) {
        win::ui::clearTranscript();
        win::ui::inputQueue().loadScript(input);
        const INT_PTR result = aecUiEditDisplayProps(object, props);
        bool failed = win::ui::runFailed();
        for (const win::ui::UiRecord& r : win::ui::transcript()) failed = failed || r.kind == "error";
        win::ui::clearRunFailure();
        return std::make_pair(result, failed);
    };

    // New properties show their defaults; "abc" keeps the sheet open; a style that is not in the
    // table is kept.
    ArchAreaGroupDispProps* props = nullptr;
    ASSERT_EQ(ArchAreaGroupDispProps::open(props, labels, AcDb::kForWrite), Acad::eOk);
    // The zone's id is certainly not a text style, so it plays the style that the table does not
    // know. It must survive both OK runs.
    props->textStyle = zoneId;
    props->close();
    auto [result, failed] = run(L"@dialog sheet page \"Area Text\"\n@dialog sheet ok\n", zoneId, labels);
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(failed);
    ASSERT_EQ(ArchAreaGroupDispProps::open(props, labels, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(std::make_tuple(props->areaTextOffset, props->textHeight, props->decimals), std::make_tuple(10.0, 0.35, Adesk::Int16(2)));
    props->close();
    // The first OK follows the invalid text and must not close the sheet. If it did, the typing
    // after it would find no sheet and the run would count as failed.
    std::tie(result, failed) = run(L"@dialog sheet page \"Area Text\"\n"
                                L"@dialog sheet type 1009 \"abc\"\n@dialog sheet ok\n"
                                L"@dialog sheet type 1009 \"12.5\"\n@dialog sheet type 1005 \"0.5\"\n"
                                L"@dialog sheet type 1011 \"3\"\n@dialog sheet type 1010 \" m2\"\n@dialog sheet ok\n",
                                zoneId, labels);
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(failed);
    ASSERT_EQ(ArchAreaGroupDispProps::open(props, labels, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(props->areaTextOffset, 12.5);
    EXPECT_EQ(props->textHeight, 0.5);
    EXPECT_EQ(props->decimals, 3);
    EXPECT_EQ(props->areaSuffix, L" m2");
    EXPECT_EQ(props->textStyle, zoneId);
    EXPECT_TRUE(props->showAreaCheck) << "the disabled box keeps the flag";
    props->close();
    // The variables start with values other than the expected ones, so -1 and false can come from
    // the call alone.
    int type = 0;
    bool on = true;
    AcDbObjectId layer;
    ASSERT_TRUE(getAreaCheckSettings(type, on, layer));
    EXPECT_EQ(type, -1);
    EXPECT_FALSE(on);

    // The partial-area properties get their own page; the zone's properties neither.
    AcDbObjectId paId;
    // The properties object needs a place in the database before it can be edited by id. The named
    // objects dictionary serves for that, and the object is closed but not deleted, as the
    // database owns it now.
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* made = new ArchAreaGroupPaDispProps();
    ASSERT_EQ(named->setAt(L"PA_LABELS", made, paId), Acad::eOk);
    made->close();
    named->close();
    std::tie(result, failed) = run(L"@dialog sheet page \"Partial Area Text\"\n@dialog sheet type 1011 \"0\"\n"
                                   L"@dialog sheet ok\n",
                                   zoneId, paId);
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(failed);
    ArchAreaGroupPaDispProps* pa = nullptr;
    ASSERT_EQ(ArchAreaGroupPaDispProps::open(pa, paId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(pa->decimals, 0);
    pa->close();
    // Here failure is the expected result: the script asks for a page that must not exist for a
    // zone's properties, and then cancels the sheet.
    for (const wchar_t* page : {L"Area Text", L"Partial Area Text"}) {
        const std::wstring input = L"@dialog sheet page \"" + std::wstring(page) + L"\"\n@dialog sheet cancel\n";
        std::tie(result, failed) = run(input.c_str(), zoneId, aecDefaultDisplayProps(zoneRep));
        EXPECT_TRUE(failed) << "no such page for the zone's properties";
    }
    // A script that failed midway may leave steps in the queue, and the next test would run into
    // them.
    win::ui::inputQueue().clear();
}

TEST(MelvorDocuments, ANewDocumentGetsItsLanguagePaneAreaTreeRecordAndLockedConversion) {
    // Other drawings of the process may have records already, so the test compares with the count
    // before and not with fixed numbers.
    const std::size_t before = areaTreeRegistry().size();
    AcApDocument* doc = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
    ASSERT_EQ(areaTreeRegistry().size(), before + 1);
    // The new document has the language pane.
    AcApStatusBar* bar = doc->drawingStatusBar();
    ASSERT_EQ(bar->GetPaneCount(), 1);
    const AcPane* pane = bar->GetPane(0);
    EXPECT_STREQ(pane->GetToolTipText(), L"Language Selection");
    EXPECT_TRUE(pane->IsEnabled() && pane->IsVisible());
    EXPECT_EQ(pane->GetStyle(), 32);
    EXPECT_STREQ(pane->GetText(), getCurLang(doc->database()).GetString());
    EXPECT_GT(pane->GetMinWidth(), 0);
    // The pane is exactly as wide as its text, so a longer language name is not cut off.
    EXPECT_EQ(pane->GetMinWidth(), bar->GetTextWidth(pane->GetText()));
    const ArchAreaTreeRecord* record = findAreaTreeRecord(doc->fileName());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->windows.empty());
    acDocManager->activateDocument(doc);
    // Activating the document must find its record again and not add a second one.
    EXPECT_EQ(areaTreeRegistry().size(), before + 1);
    // The conversion asked for at the end of the start-up runs with the document locked for write.
    MelvorApp::setAutoConvert(true);
    // The count is taken before the command end, since earlier tests have run conversions in the
    // same process.
    const int runs = convertSpacesRuns();
    commandEnded(L"AECSTARTUP");
    EXPECT_EQ(convertSpacesRuns(), runs + 1);
    EXPECT_EQ(convertSpacesLockMode(), AcAp::kWrite);
    // The write lock is held for the conversion and released after it. A lock left behind would
    // keep later commands from changing the document.
    EXPECT_EQ(doc->myLockMode(), AcAp::kNotLocked);
    aced::documents::closeAll(true);
    EXPECT_EQ(areaTreeRegistry().size(), before);
}

// ---- space conversion --------------------------------------------------------------------------

// The entities of the drawing's model space.
std::vector<AcDbObjectId> modelSpaceIds(AcDbDatabase* db) {
    // Returns a copy of the ids and closes the block record first, so that callers can open the
    // entities, even for writing, without holding the container. A failure gives an empty list.
    std::vector<AcDbObjectId> ids;
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return ids;
    AcDbBlockTableRecord* model = nullptr;
    table->getAt(L"*Model_Space", model, AcDb::kForRead);
    table->close();
    if (model == nullptr) return ids;
    for (const AcDbObjectId& id : model->entityIds()) ids.push_back(id);
    model->close();
    return ids;
}

// Adds what a conversion needs: the tag blocks, the property set and a room with a stamp. Rooms
// are made by the same commands as elsewhere and are then given the stamp.
class SpaceConversion : public MelvorDrawing {
protected:
    // The registry section keeps its values from one test to the next. It is deleted here so that
    // a setting written by an earlier conversion does not decide this one.
    void SetUp() override {
        MelvorDrawing::SetUp();
        SetPlavexOtherProduct(L"Holdrak AEC Modules");
        resetSection(L"SpacesACA");
    }

    // The tag blocks and the property set "Spaces" the conversion needs.
    void defineTagsAndSpaces() {
        AcDbObjectId id;
        ASSERT_EQ(aecAddMvBlockDef(db.get(), L"SpaceMid", {}, id), Acad::eOk);
        ASSERT_EQ(aecAddMvBlockDef(db.get(), L"SpaceMidCostCenter", {}, id), Acad::eOk);
        ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Spaces", {L"AecDbSpace"}, false, id), Acad::eOk);
        // The id was overwritten by each call above and now holds the property set definition. The
        // pointer object closes the definition when the function ends.
        AcDbObjectPointer<AecDbPropertySetDef> def(id, AcDb::kForWrite);
        Adesk::Int32 property = 0;
        def->addManualProperty(L"NUMMER", kAecText, property);
        def->addManualProperty(L"COSTCENTER", kAecText, property);
    }

    // The room of makeRoom, its AEC space and its stamp: a reference of the multi-view block
    // `stampBlock` at (3,2) on the layer "Stamps".
    struct Room {
        AcDbObjectId room, space, stamp;
    };
    // The name of the stamp's block is a parameter because the conversion chooses the kind of tag
    // by it.
    Room makeConvertibleRoom(const wchar_t* stampBlock = L"RoomStamp") {
        Room made;
        const AcDbObjectId partialId = makeRoom();
        made.room = QuorvelSpacePrefs::getIdArrayRoom(db.get())[0];
        AcDbObjectId defId;
        EXPECT_EQ(aecAddMvBlockDef(db.get(), stampBlock, {}, defId), Acad::eOk);
        EXPECT_EQ(aecAddMvBlockRef(db.get(), defId, AcGePoint3d(3, 2, 0), AcDbObjectId(), made.stamp), Acad::eOk);
        {
            AcDbObjectPointer<AecDbMvBlockRef> stamp(made.stamp, AcDb::kForWrite);
            // The layer has to exist before the stamp can be put on it. The enclosing block closes
            // the stamp again before the room is linked to it.
            addLayer(L"Stamps");
            stamp->setLayer(L"Stamps");
        }
        AcDbObjectPointer<QuorvelSpace> room(made.room, AcDb::kForWrite);
        room->QuorvelSpaceBase::setObjectIdMember(QuorvelSpaceBase::kIdStamp, made.stamp);
        AcDbObjectPointer<archPartialSpace> partial(partialId, AcDb::kForRead);
        // With an undivided room the root of the tree is also its single leaf, so its area object
        // is the space that the conversion works on.
        partial->root()->areaPointer(made.space);
        return made;
    }
    void addLayer(const wchar_t* name) {
        AcDbLayerTable* layers = nullptr;
        db->getLayerTable(layers, AcDb::kForWrite);
        // Adding the same layer again would fail, so a known one is left as it is. The new record
        // is closed and not deleted, because the table owns it after the add.
        if (!layers->has(name)) {
            auto* record = new AcDbLayerTableRecord();
            record->setName(name);
            AcDbObjectId id;
            layers->add(id, record);
            record->close();
        }
        layers->close();
    }
    // The layer of the entity.
    static std::wstring layerOf(AcDbObjectId id) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        // The call hands over a string that the caller has to free. It is copied first, since the
        // copy is what is returned.
        ACHAR* name = entity->layer();
        const std::wstring layer = name != nullptr ? name : L"";
        std::free(name);
        return layer;
    }

    // Converts a room whose stored cost centre is `stored` with the FM list "STANDARD" whose cost
    // centres are 100 and 200; the space's COSTCENTER value afterwards.
    std::wstring costCentreAfterConversion(const wchar_t* stored) {
        const fs::path fm = tempFolder() / "c" / "fm";
        fs::create_directories(fm);
        std::string standard;
        // The list file starts with the comment lines that the class itself defines. The copy
        // turns wide characters into narrow ones one by one, which is enough for plain ASCII text.
        for (const wchar_t* line : CFmExtensionList::kCommentLines) standard += std::string(line, line + std::wcslen(line)) + "\r\n";
        // This row describes the field COSTCENTER and names cost.txt, the file with the permitted
        // values 100 and 200.
        standard += "COSTCENTER;;;2;3;;;;0;;;;cost.txt;;1;\r\n";
        std::ofstream(fm / "STANDARD.csv", std::ios::binary) << standard;
        std::ofstream(fm / "cost.txt", std::ios::binary) << "100\r\n200\r\n";
        CFmExtensionList::setPath(L"C:\\fm");
        // The lists are cached, so a new path has no effect until a reload is asked for. The same
        // pair of calls after the conversion keeps this list away from later tests.
        GetAppFromDbx().setToReloadFmExtensionLists();
        QuorvelSpacePrefs::setCStringMember(QuorvelSpacePrefs::kFmFolder, L"C:\\fm", db.get());
        defineTagsAndSpaces();
        const Room made = makeConvertibleRoom();
        {
            AcDbObjectPointer<QuorvelSpace> room(made.room, AcDb::kForWrite);
            // Names and values are parallel arrays: the value at an index belongs to the name at
            // the same index.
            CStringArray names, values;
            names.Add(L"COSTCENTER");
            values.Add(stored);
            room->setCStringArrayMember(QuorvelSpaceBase::kFmNames, names);
            room->setCStringArrayMember(QuorvelSpaceBase::kFmValues, values);
        }
        convertSpaces(false);
        CFmExtensionList::setPath(L"");
        GetAppFromDbx().setToReloadFmExtensionLists();
        AcDbObjectPointer<AecDbSpace> space(made.space, AcDb::kForRead);
        AcDbObjectId setId;
        if (!findPropertySet(space.object(), L"Spaces", setId)) return L"<no set>";
        AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForRead);
        Adesk::Int32 id = 0;
        std::wstring text;
        if (set->propertyNameToId(L"COSTCENTER", id) != Acad::eOk || !set->hasOwnValue(id)) return L"<none>";
        set->getValueAsText(id, text);
        return text;
    }

    // The tags anchored to the space: their definitions' names; the last one's id.
    std::vector<std::wstring> tagsOf(AcDbObjectId spaceId, AcDbObjectId* last = nullptr) {
        std::vector<std::wstring> tags;
        for (const AcDbObjectId& id : modelSpaceIds(db.get())) {
            AcDbObjectPointer<AecDbMvBlockRef> ref(id, AcDb::kForRead);
            // Opening as a block reference fails for entities of another type, which is how the
            // loop filters model space.
            if (ref.openStatus() != Acad::eOk) continue;
            // The anchor is handed over to the caller, and the unique_ptr deletes it. References
            // without an anchor are not tags of a space and are skipped.
            std::unique_ptr<AecDbTagAnchor> anchor(ref->getAnchor());
            if (anchor == nullptr || anchor->referenceId() != spaceId) continue;
            tags.push_back(aecStyleName(ref->mvBlockDefId()));
            if (last != nullptr) *last = id;
        }
        return tags;
    }
};

TEST_F(SpaceConversion, EachRoomBecomesAStandardSpaceWithHeightsPropertySetAndTag) {
    defineTagsAndSpaces();
    const Room made = makeConvertibleRoom();
    win::ui::clearTranscript();
    convertSpaces(false);
    EXPECT_TRUE(isErased(made.room));
    // The stamp is replaced by a tag, which takes over its position at (3,2) and its layer.
    EXPECT_TRUE(isErased(made.stamp));
    EXPECT_TRUE(QuorvelSpacePrefs::getIdArrayRoom(db.get()).isEmpty());
    {
        AcDbObjectPointer<AecDbSpace> space(made.space, AcDb::kForRead);
        ASSERT_EQ(space.openStatus(), Acad::eOk);
        EXPECT_EQ(aecStyleName(space->styleId()), L"Standard");
        // No profile in the registry: the defaults.
        EXPECT_DOUBLE_EQ(space->heightOf(AecDbSpace::kHeightAboveCeiling), 40.0);
        EXPECT_DOUBLE_EQ(space->heightOf(AecDbSpace::kCeilingThickness), 20.0);
        EXPECT_DOUBLE_EQ(space->heightOf(AecDbSpace::kFloorThickness), 20.0);
        EXPECT_DOUBLE_EQ(space->heightOf(AecDbSpace::kHeightBelowFloor), 0.0);
        EXPECT_DOUBLE_EQ(space->heightOf(AecDbSpace::kSpaceHeight), 2020.0);
        AcDbObjectId setId;
        EXPECT_TRUE(findPropertySet(space.object(), L"Spaces", setId));
        // The automatic conversion never makes spaces associative.
        EXPECT_FALSE(space->isAssociative());
    }
    AcDbObjectId tagId;
    EXPECT_EQ(tagsOf(made.space, &tagId), std::vector<std::wstring>{L"SpaceMid"});
    {
        AcDbObjectPointer<AecDbMvBlockRef> tag(tagId, AcDb::kForRead);
        ASSERT_EQ(tag.openStatus(), Acad::eOk);
        EXPECT_TRUE(tag->location().isEqualTo(AcGePoint3d(3, 2, 0)));
    }
    EXPECT_EQ(layerOf(tagId), L"Stamps");
    EXPECT_EQ(QuorvelSpacePrefs::getCStringMember(kTagBlockMember, db.get()), CString(L"SpaceMid"));
    EXPECT_EQ(regString(L"SpacesACA", L"bMakeAssociative"), L"<none>");
    // The conversion erases and creates tags itself, so the reactors are marked busy meanwhile.
    // The mark must be gone at the end, or later erasures by the user would be ignored.
    EXPECT_FALSE(tagZoneReactorsBusy());
    // GoogleTest evaluates the streamed text only if the check fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(messageBoxes().empty()) << messageBoxes().front();

    // Nothing left to convert: the tag setting stays.
    QuorvelSpacePrefs::setCStringMember(kTagBlockMember, L"Mine", db.get());
    aced::runTypedCommand(L"ARCH_CONV_SPACES");
    // A run that converts nothing must leave the user's own tag setting in place and add no second
    // tag.
    EXPECT_EQ(QuorvelSpacePrefs::getCStringMember(kTagBlockMember, db.get()), CString(L"Mine"));
    EXPECT_EQ(tagsOf(made.space).size(), 1u);
}

TEST_F(SpaceConversion, ACostCentreStampGetsTheCostCentreTag) {
    defineTagsAndSpaces();
    // The block name contains CostCenter, which leads to the tag SpaceMidCostCenter. The drawing's
    // tag setting follows the kind that was used.
    const Room made = makeConvertibleRoom(L"Stamp_CostCenter");
    convertSpaces(false);
    EXPECT_EQ(tagsOf(made.space), std::vector<std::wstring>{L"SpaceMidCostCenter"});
    EXPECT_EQ(QuorvelSpacePrefs::getCStringMember(kTagBlockMember, db.get()), CString(L"SpaceMidCostCenter"));
}

// The blanks are removed before the value is looked up in the list, and the trimmed form is the
// one written.
TEST_F(SpaceConversion, AKnownCostCentreIsWrittenTrimmed) { EXPECT_EQ(costCentreAfterConversion(L" 200 "), L"200"); }

TEST_F(SpaceConversion, ACostCentreOutsideTheDrawingsValuesIsNotWritten) {
    // 20 is the beginning of the permitted 200 but not equal to it, so a partial match must not be
    // accepted.
    EXPECT_EQ(costCentreAfterConversion(L"20"), L"<none>");
}

TEST_F(SpaceConversion, SpaceOnALockedLayerIsSkippedAndCountsNoTag) {
    defineTagsAndSpaces();
    const Room made = makeConvertibleRoom();
    CString layer;
    {
        AcDbObjectPointer<AecDbSpace> space(made.space, AcDb::kForRead);
        ACHAR* name = space->layer();
        layer = name;
        std::free(name);
        // Locks the layer that the space lies on, not the stamp's. The pointers close at the end
        // of the block, so the command finds both objects free.
        AcDbObjectPointer<AcDbLayerTableRecord> record(space->layerId(), AcDb::kForWrite);
        record->setIsLocked(true);
    }
    aced::output::clearCaptured();
    aced::runTypedCommand(L"ARCH_CONV_SPACES");
    EXPECT_NE(aced::output::captured().find(L"\nSpace for room \""), std::wstring::npos) << aced::output::captured();
    EXPECT_NE(aced::output::captured().find(L"\" on locked layer \"" + std::wstring(layer.GetString()) + L"\", skipped"),
              std::wstring::npos)
        << aced::output::captured();
    // A skipped room stays complete and can be converted later, after the layer has been unlocked.
    EXPECT_FALSE(isErased(made.room));
    EXPECT_TRUE(tagsOf(made.space).empty());
    // No tag of either kind: the cost-centre tag wins the tie.
    EXPECT_EQ(QuorvelSpacePrefs::getCStringMember(kTagBlockMember, db.get()), CString(L"SpaceMidCostCenter"));
    // The command asks for the setting, which is made as 0.
    EXPECT_EQ(regString(L"SpacesACA", L"bMakeAssociative"), L"0");
    EXPECT_FALSE(tagZoneReactorsBusy());
}

TEST_F(SpaceConversion, WhatStaysMissingEndsTheConversionBeforeAnyRoom) {
    // One room serves both cases, because a conversion that ends early must not have touched it.
    const Room made = makeConvertibleRoom();
    struct Case {
        const char* name;
        bool blocks, spaces;
        std::vector<std::wstring> boxes;
    };
    // No template drawing in the profile: the import cannot read it.
    const std::wstring noTemplate = L"The template drawing  could not be opened!";
    const Case cases[] = {
        {"no tag blocks", false, true, {noTemplate, L"The Mv-Block \"SpaceMid\" could not be found!"}},
        {"no property set", true, false, {noTemplate, L"The property set \"Spaces\" could not be found!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbObjectId id;
        if (c.blocks) {
            aecAddMvBlockDef(db.get(), L"SpaceMid", {}, id);
            aecAddMvBlockDef(db.get(), L"SpaceMidCostCenter", {}, id);
        }
        if (c.spaces) aecAddPropertySetDef(db.get(), L"Spaces", {L"AecDbSpace"}, false, id);
        win::ui::clearTranscript();
        aced::runTypedCommand(L"ARCH_CONV_SPACES");
        const std::vector<std::wstring> boxes = messageBoxes();
        // More boxes may lie between the two, so the test fixes the first, about the template, and
        // the last, about the definition that stopped the conversion.
        ASSERT_GE(boxes.size(), c.boxes.size());
        EXPECT_EQ(boxes.front(), c.boxes.front());
        EXPECT_EQ(boxes.back(), c.boxes.back());
        EXPECT_FALSE(isErased(made.room));
        EXPECT_FALSE(tagZoneReactorsBusy());
        // The next case starts from a drawing without the definitions.
        for (const wchar_t* dictionary : {kAecMvBlockDefs, kAecPropertySetDefs}) {
            AcDbObjectPointer<AcDbDictionary> named(db->namedObjectsDictionaryId(), AcDb::kForWrite);
            AcDbObjectId sub;
            // A dictionary that was not created in this case has nothing to remove.
            if (named->getAt(dictionary, sub) != Acad::eOk) continue;
            AcDbObjectPointer<AcDbDictionary> entries(sub, AcDb::kForWrite);
            std::vector<std::wstring> names;
            std::unique_ptr<AcDbDictionaryIterator> it(entries->newIterator());
            // The names are collected first and removed afterwards, since removing entries would
            // disturb a running iterator.
            for (; !it->done(); it->next()) names.push_back(it->name());
            for (const std::wstring& name : names) entries->remove(name.c_str());
        }
    }
}

TEST_F(MelvorDrawing, RoomTableIsTheStandardOneWhateverKindWasSetAndNeedsRoomsOrSpaces) {
    // A kind other than the standard 0 is stored, so that the change made by the second run can be
    // seen.
    QuorvelSpacePrefs::setIntMember(QuorvelSpacePrefs::kEvaluationKind, 2, db.get());
    aced::runTypedCommand(L"KAV_RIN_TABLE");
    // Nothing to list: the command ends before it touches the setting.
    EXPECT_EQ(QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kEvaluationKind, db.get()), 2);
    makeRoom();
    aced::runTypedCommand(L"KAV_RIN_TABLE");
    EXPECT_EQ(QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kEvaluationKind, db.get()), 0);
}

// Last of the conversion tests: the setting it writes stays for the process.
TEST_F(SpaceConversion, TheCommandMakesTheSpacesAssociativeWhenTheSettingAsks) {
    // The host's own AEC commands, as the host registers them when it starts as the AEC product.
    aecStartProduct();
    {
        ZubCRegValues registry(1);
        ASSERT_TRUE(registry.SetSection(L"SpacesACA", L""));
        registry.SetPlvxRegVarInt(L"bMakeAssociative", 1);
    }
    defineTagsAndSpaces();
    const Room made = makeConvertibleRoom();
    // Declared after the room has been made, so that the command that draws the room is not in the
    // list.
    StartedCommands started;
    aced::runTypedCommand(L"ARCH_CONV_SPACES");
    // The conversion runs further commands from inside itself, and their order matters: the zoom
    // comes before the spaces are made associative and again after it.
    EXPECT_EQ(started.names, (std::vector<std::wstring>{L"ARCH_CONV_SPACES", L"ZOOM", L"SPACEMAKEASSOCIATIVE", L"ZOOM"}));
    AcDbObjectPointer<AecDbSpace> space(made.space, AcDb::kForRead);
    ASSERT_EQ(space.openStatus(), Acad::eOk);
    EXPECT_TRUE(space->isAssociative());
}

// ---- cost-centre table -------------------------------------------------------------------------

// The schedule tables of the drawing's model space: their rows.
std::vector<int> scheduleTables(AcDbDatabase* db) {
    // One number per table in model space, so the length of the list tells how many tables there
    // are. Entities that do not open as a schedule table are left out.
    std::vector<int> rows;
    for (const AcDbObjectId& id : modelSpaceIds(db)) {
        AcDbObjectPointer<AecDbScheduleTable> schedule(id, AcDb::kForRead);
        if (schedule.openStatus() == Acad::eOk) rows.push_back(schedule->rows());
    }
    return rows;
}

TEST(CostCentreTable, UndefinedCostCentresGetTheDefaultThenTheTableIsAdded) {
    aecStartProduct();
    // Uses a document of its own and not the fixture's drawing, since the file name matters later
    // and the test saves under another name.
    AcApDocument* doc = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
    AcDbDatabase* db = doc->database();
    win::ui::clearTranscript();
    // Without the table style and without a template drawing: the import says why, nothing else.
    aced::runTypedCommand(L"ARCH_TABLE_CS");
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{L"The template drawing  could not be opened!"});
    // The missing style must stop the command before anything is added to the drawing.
    EXPECT_TRUE(scheduleTables(db).empty());

    AcDbObjectId defId, styleId;
    ASSERT_EQ(aecAddTableStyle(db, L"CostCenterTable", styleId), Acad::eOk);
    ASSERT_EQ(aecAddPropertySetDef(db, L"Spaces", {L"AecDbSpace"}, false, defId), Acad::eOk);
    Adesk::Int32 costCentre = 0;
    {
        AcDbObjectPointer<AecDbPropertySetDef> def(defId, AcDb::kForWrite);
        // The last argument is the default value. The command has to write 4711 into spaces whose
        // property set has no value of its own.
        ASSERT_EQ(def->addManualProperty(L"COSTCENTER", kAecText, costCentre, {}, {}, L"4711"), Acad::eOk);
    }
    // A space with its value, one without, one without the property set.
    std::vector<AcDbObjectId> spaces;
    for (const wchar_t* name : {L"Kept", L"Open", L"Bare"}) {
        AcDbObjectId id, setId;
        // The spaces are 4 wide and start 5 apart, so they stand side by side without touching.
        const double x = 5.0 * static_cast<double>(spaces.size());
        ASSERT_EQ(aecAddSpace(db, AecGeProfile(AecGeRing::rectangle({x, 0}, {x + 4, 3})), name, 2.5, false, id), Acad::eOk);
        spaces.push_back(id);
        // The two early exits build the three kinds: Bare gets no property set, Open gets the set
        // without a value, and Kept goes on to receive 0815.
        if (std::wstring(name) == L"Bare") continue;
        ASSERT_EQ(aecAttachPropertySet(id, defId, setId), Acad::eOk);
        if (std::wstring(name) != L"Kept") continue;
        AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForWrite);
        set->setValue(costCentre, _variant_t(L"0815"));
    }
    win::ui::clearTranscript();
    aced::output::clearCaptured();
    aced::runTypedCommand(L"ARCH_TABLE_CS");
    EXPECT_TRUE(messageBoxes().empty()) << messageBoxes().front();
    const std::wstring out = aced::output::captured();
    EXPECT_NE(out.find(L"\nCostCenter value undefined in space: Open, set to default!"), std::wstring::npos) << out;
    EXPECT_EQ(out.find(L"undefined in space: Kept"), std::wstring::npos) << out;
    // A space without the property set is passed over in silence. It is neither given a set nor
    // listed in the table.
    EXPECT_EQ(out.find(L"undefined in space: Bare"), std::wstring::npos) << out;
    const auto valueOf = [&](AcDbObjectId spaceId) {
        AcDbObjectPointer<AecDbSpace> space(spaceId, AcDb::kForRead);
        AcDbObjectId setId;
        // Tells a space without the property set apart from one whose value is empty.
        if (!findPropertySet(space.object(), L"Spaces", setId)) return std::wstring(L"<no set>");
        AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForRead);
        std::wstring text;
        set->getValueAsText(costCentre, text);
        return text;
    };
    EXPECT_EQ(valueOf(spaces[0]), L"0815");
    EXPECT_EQ(valueOf(spaces[1]), L"4711");
    EXPECT_EQ(valueOf(spaces[2]), L"<no set>");
    // The table lists the two spaces with the property set.
    EXPECT_EQ(scheduleTables(db), std::vector<int>{2});

    // A drawing whose file name has no extension gets no table.
    const fs::path bare = tempFolder() / "costcentres";
    // The whole path must be free of dots, not just the file name. Otherwise the test could not be
    // sure that the missing extension is what the command objects to.
    ASSERT_EQ(bare.string().find('.'), std::string::npos);
    ASSERT_EQ(aced::documents::saveDrawing(doc, bare.wstring()), Acad::eOk);
    ASSERT_EQ(std::wstring(doc->fileName()).find(L'.'), std::wstring::npos) << doc->fileName();
    win::ui::clearTranscript();
    aced::runTypedCommand(L"ARCH_TABLE_CS");
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{L"The name of the drawing could not be identified!"});
    // The one table from before is still there, and the refused run has added none.
    EXPECT_EQ(scheduleTables(db), std::vector<int>{2});
    aced::documents::closeAll(true);
}

// ---- unload ------------------------------------------------------------------------------------

TEST(MelvorUnload, RemovesItsReactorsMessageObjectAndQueryClass) {
    // This pointer is good until the module is unloaded. After that the test asks getApp again and
    // does not use it.
    MelvorApp* app = MelvorApp::getApp();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->messageObject(), nullptr);
    // A reference and not a copy, so the lambda below sees the registry as it is at each call,
    // before and after the unloading.
    const std::vector<AcRxClass*>& queries = AecQueryRegistry::instance()->queryClasses();
    auto registered = [&queries] {
        return std::find(queries.begin(), queries.end(), ArchFmDataQuery::desc()) != queries.end();
    };
    EXPECT_TRUE(registered());
    const std::size_t editorReactors = acedEditor->reactors().size();
    // A dialog is left open on purpose, so that the unloading has to destroy it.
    app->setCreateRoomDlg(newCreateRoomDlg());
    const int alive = createRoomDlgsAlive();

    // An application that is locked against unloading must be unlocked first, or the unload is
    // refused.
    ASSERT_TRUE(acrxDynamicLinker->unlockApplication(GetModuleHandleW(L"Melvor.arx")));
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(L"Melvor.arx"));
    EXPECT_EQ(MelvorApp::getApp(), nullptr);
    // Melvor has one editor reactor of its own, so the count drops by exactly one and is restored
    // by the reload below. A reactor left behind would point into unloaded code.
    EXPECT_EQ(acedEditor->reactors().size(), editorReactors - 1);
    EXPECT_EQ(alive - createRoomDlgsAlive(), 1);
    EXPECT_FALSE(registered());
    EXPECT_EQ(acedRegCmds->lookupCmd(L"ARCH_CR_SUBSP", true), nullptr);
    // Without the document reactor a new document gets no language pane and no area-tree record.
    AcApDocument* doc = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
    EXPECT_EQ(doc->drawingStatusBar()->GetPaneCount(), 0);
    EXPECT_TRUE(areaTreeRegistry().empty());
    aced::documents::closeAll(true);
    // Loaded again for whatever runs after this test in the same process.
    ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Melvor.arx", false));
    EXPECT_NE(MelvorApp::getApp(), nullptr);
    // The reload has to bring back the application object and its reactor, so that tests that run
    // later in the process find the usual state.
    EXPECT_EQ(acedEditor->reactors().size(), editorReactors);
}

}  // namespace
