// Melvor loaded in process through the dynamic linker, as the host loads it: its frame and
// command table, the per-drawing set-up, the editor reactor and the partial-area commands.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbRegAppTable.h"
#include "AcEditor.h"
#include "AcEditorReactor.h"
#include "AecApp.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecUiCmd.h"
#include "MelvorApp.h"
#include "MelvorConvertSpacesProbe.h"
#include "MelvorCreateRoomDlg.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZubCRegValues.h"
#include "ZubReg.h"
#include "aced/command_exec.h"
#include "aced/output.h"
#include "accmd.h"
#include "acedss.h"
#include "archPartialSpace.h"
#include "archPartialSpaceImp.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "arch_working_drawing.h"
#include "libloaderapi.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"melvor-app-test"};
    return folder.path();
}

class MelvorEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Melvor.arx", false));
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MelvorEnvironment);

void type(std::initializer_list<std::wstring> tokens) {
    for (const std::wstring& t : tokens) win::ui::inputQueue().pushToken(t);
}
void answer(const std::wstring& button) { win::ui::inputQueue().pushEvent(L"answer " + button); }

std::vector<std::wstring> messageBoxes() {
    std::vector<std::wstring> boxes;
    for (const win::ui::UiRecord& r : win::ui::transcript())
        if (r.kind == "msgbox") boxes.push_back(r.text);
    return boxes;
}

// Tells every editor reactor that the command ended, as the host does.
void commandEnded(const wchar_t* name) {
    for (AcEditorReactor* reactor : std::vector<AcEditorReactor*>(acedEditor->reactors())) reactor->commandEnded(name);
}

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

AcDbObjectId addPolyline(AcDbDatabase* db, std::vector<AcGePoint2d> points, bool closed) {
    auto* polyline = new AcDbPolyline();
    for (unsigned i = 0; i < points.size(); ++i) polyline->addVertexAt(i, points[i]);
    polyline->setClosed(closed);
    return append(db, polyline);
}

AcDbObjectId addLine(AcDbDatabase* db, AcGePoint3d a, AcGePoint3d b) { return append(db, new AcDbLine(a, b)); }

std::wstring regString(const wchar_t* section, const wchar_t* name) {
    ZubCRegValues registry(1);
    CString text;
    if (!registry.SetSection(section, L"") || !registry.GetPlvxRegVarString(name, text)) return L"<none>";
    return text.GetString();
}

// ---- frame ----------------------------------------------------------------------------------

TEST(MelvorFrame, LoadsItsModulesFirstAndRegistersItsCommandsInTableOrder) {
    for (const wchar_t* module : {L"MelvorDBX.dbx", L"Kavrax.arx", L"KavraxDBX.dbx"})
        EXPECT_NE(GetModuleHandleW(module), nullptr) << fs::path(module).string();
    MelvorApp* app = MelvorApp::getApp();
    ASSERT_NE(app, nullptr);
    EXPECT_STREQ(getAppName(), L"Melvor");
    ASSERT_NE(app->profile(), nullptr);
    EXPECT_EQ(app->profile()->key(), L"Software\\Holdrak\\Holdrak AEC Modules\\R15.4\\Melvor");
    AcRxClass* cls = acrxFindClass(L"MelvorApp");
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->myParent()->name(), L"AecAppArx");

    ASSERT_EQ(app->commandObjects().size(), 3u);
    const std::vector<std::pair<std::wstring, int>> expected = {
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
    std::vector<std::pair<std::wstring, int>> registered;
    for (const AecUiCmd::Entry& e : app->commandObjects()[0]->commands()) registered.emplace_back(e.globalName, e.number);
    EXPECT_EQ(registered, expected);
    EXPECT_TRUE(app->commandObjects()[1]->commands().empty());
    EXPECT_TRUE(app->commandObjects()[2]->commands().empty());
    for (const auto& [name, number] : expected) {
        AcEdCommand* command = acedRegCmds->lookupCmd(name.c_str(), true);
        ASSERT_NE(command, nullptr) << number;
        EXPECT_EQ(command->commandFlags(), number == 143 || number == 96 ? 2 : 0) << number;
    }
}

// Records the commands that start.
class StartedCommands : public AcEditorReactor {
public:
    StartedCommands() { acedEditor->addReactor(this); }
    ~StartedCommands() override { acedEditor->removeReactor(this); }
    void commandWillStart(const ACHAR* name) override { names.emplace_back(name); }
    std::vector<std::wstring> names;
};

class MelvorDrawing : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        win::ui::clearTranscript();
        aced::output::clearCaptured();
    }

    // A 10 x 6 room from a closed polyline, with its partial space.
    AcDbObjectId makeRoom() {
        addPolyline(db.get(), {{0, 0}, {10, 0}, {10, 6}, {0, 6}}, true);
        type({L"2,3", L""});
        aced::runTypedCommand(L"Arch_PolyRooms");
        const AcDbObjectIdArray rooms = QuorvelSpacePrefs::getIdArrayRoom(db.get());
        EXPECT_EQ(rooms.length(), 1);
        if (rooms.isEmpty()) return {};
        QuorvelSpace* room = nullptr;
        if (acdbOpenObject(room, rooms[0], AcDb::kForRead) != Acad::eOk) return {};
        const AcDbObjectIdArray partials = room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
        room->close();
        return partials.length() == 1 ? partials[0] : AcDbObjectId();
    }

    // The areas of the leaves of the partial space, in leaf order; -1 for a leaf without an area.
    static std::vector<double> leafAreas(AcDbObjectId partialId) {
        std::vector<double> areas;
        archPartialSpace* partial = nullptr;
        if (acdbOpenObject(partial, partialId, AcDb::kForRead) != Acad::eOk) return areas;
        AcDbVoidPtrArray leaves;
        partial->root()->findAllTerminalContainedPsImp(leaves);
        for (void* p : leaves) {
            auto* leaf = static_cast<archPartialSpaceImp*>(p);
            AcDbObjectId areaId;
            AecDbArea* area = nullptr;
            double value = -1.0;
            if (leaf->hasAreaAssignment() && leaf->areaPointer(areaId) == Acad::eOk &&
                acdbOpenObject(area, areaId, AcDb::kForRead) == Acad::eOk) {
                AecGeProfile profile;
                area->getProfile(profile);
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
    const std::vector<std::wstring> commands = {L"ARCH_CR_SUBSP", L"ARCH_PA_SPLIT", L"ARCH_ASSG_SP",
                                                L"ARCH_PA_MOD_BORDER", L"ARCH_PA_DEL_BORDER"};
    for (const std::wstring& name : commands) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        win::ui::clearTranscript();
        StartedCommands started;
        type({L"2,3"});
        aced::runTypedCommand(L"_" + name);
        ASSERT_EQ(started.names.size(), 1u);
        EXPECT_EQ(started.names[0], name);
        // The border commands say that no border was found; the others say nothing.
        const bool border = name.find(L"BORDER") != std::wstring::npos;
        EXPECT_EQ(messageBoxes().size(), border ? 1u : 0u);
        win::ui::inputQueue().clear();
    }
}

}  // namespace
