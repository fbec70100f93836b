// The frame of TundrelDBX as the host loads it: its class index, its place in the AEC
// framework, its views, the class boilerplate's filing and the per-drawing set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AcDbDwgMemoryFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbRegAppTable.h"
#include "AecDbOpening.h"
#include "AecDisplay.h"
#include "AecStreamGrips.h"
#include "ArchAssemblyDispRepPlan.h"
#include "ArchDoorDispRepPlan.h"
#include "ArchFormeln.h"
#include "ArchInsertDisp.h"
#include "ArchPosNr.h"
#include "ArchWindowDispRepPlan.h"
#include "TundrelDBXApp.h"
#include "TundrelQuery.h"
#include "rxclass.h"
#include "rxdict.h"
#include "tundrel_fixture.h"

namespace {

using tundreltest::entriesOf;

// One row of the class index. The DXF name is spelled out because it does not follow from the
// class name: ArchFormelnDispRep, for example, is filed under a name in mixed case.
struct IndexEntry {
    // The key under which the runtime class dictionary finds the class.
    const wchar_t* name;
    // The direct parent, not just some ancestor: the 1:50, 1:100 and 1:200 plan classes name their
    // common plan class here, not the framework's class.
    const wchar_t* parent;
    // The name that stands in saved DXF drawings; changing one would cut existing drawings off
    // from their class.
    const wchar_t* dxfName;
};

// Every class of the module with a DXF name.
const IndexEntry kIndex[] = {
    {L"ArchAssemblyInsertDispProps", L"AecDbDispProps", L"ARCH_ASSEMBLY_INSERT_DISP_PROPS"},
    {L"ArchAssemblyInsertDispRep", L"AecDbDispRepWindowAssemblyPlan", L"ARCH_ASSEMBLY_INSERT_DISP_REP"},
    {L"ArchDoorInsertDispProps", L"AecDbDispProps", L"ARCH_DOOR_INSERT_DISP_PROPS"},
    {L"ArchDoorInsertDispRep", L"AecDbDispRepDoorPlan", L"ARCH_DOOR_INSERT_DISP_REP"},
    {L"ArchDoorDispRepPlan", L"AecDbDispRepDoorPlan", L"ARCH_DISP_REP_DOOR_PLAN"},
    {L"ArchDoorDispRepPlan50", L"ArchDoorDispRepPlan", L"ARCH_DISP_REP_DOOR_PLAN_50"},
    {L"ArchDoorDispRepPlan100", L"ArchDoorDispRepPlan", L"ARCH_DISP_REP_DOOR_PLAN_100"},
    {L"ArchDoorDispRepPlan200", L"ArchDoorDispRepPlan", L"ARCH_DISP_REP_DOOR_PLAN_200"},
    {L"ArchWindowDispRepPlan", L"AecDbDispRepWindowPlan", L"ARCH_DISP_REP_WINDOW_PLAN"},
    {L"ArchWindowDispRepPlan100", L"ArchWindowDispRepPlan", L"ARCH_DISP_REP_WINDOW_PLAN_100"},
    {L"ArchWindowDispRepPlan200", L"ArchWindowDispRepPlan", L"ARCH_DISP_REP_WINDOW_PLAN_200"},
    {L"ArchWindowDispRepPlan50", L"ArchWindowDispRepPlan", L"ARCH_DISP_REP_WINDOW_PLAN_50"},
    {L"ArchAssemblyDispRepPlan", L"AecDbDispRepWindowAssemblyPlan", L"ARCH_DISP_REP_ASSEMBLY_PLAN"},
    {L"ArchAssemblyDispRepPlan50", L"ArchAssemblyDispRepPlan", L"ARCH_DISP_REP_ASSEMBLY_PLAN_50"},
    {L"ArchAssemblyDispRepPlan100", L"ArchAssemblyDispRepPlan", L"ARCH_DISP_REP_ASSEMBLY_PLAN_100"},
    {L"ArchAssemblyDispRepPlan200", L"ArchAssemblyDispRepPlan", L"ARCH_DISP_REP_ASSEMBLY_PLAN_200"},
    {L"ArchOpLabelDispProps", L"AecDbDispProps", L"ARCH_OP_LABEL_DISP_PROPS"},
    {L"ArchWinLabelDispProps100", L"ArchOpLabelDispProps", L"ARCH_WIN_LABEL_DISP_PROPS_100"},
    {L"ArchWinLabelDispProps200", L"ArchOpLabelDispProps", L"ARCH_WIN_LABEL_DISP_PROPS_200"},
    {L"ArchWinLabelDispProps50", L"ArchOpLabelDispProps", L"ARCH_WIN_LABEL_DISP_PROPS_50"},
    {L"ArchDoorLabelDispProps100", L"ArchOpLabelDispProps", L"ARCH_DOOR_LABEL_DISP_PROPS_100"},
    {L"ArchDoorLabelDispProps200", L"ArchOpLabelDispProps", L"ARCH_DOOR_LABEL_DISP_PROPS_200"},
    {L"ArchDoorLabelDispProps50", L"ArchOpLabelDispProps", L"ARCH_DOOR_LABEL_DISP_PROPS_50"},
    {L"ArchAssemblyLabelDispProps100", L"ArchOpLabelDispProps", L"ARCH_ASSEMBLY_LABEL_DISP_PROPS_100"},
    {L"ArchAssemblyLabelDispProps200", L"ArchOpLabelDispProps", L"ARCH_ASSEMBLY_LABEL_DISP_PROPS_200"},
    {L"ArchAssemblyLabelDispProps50", L"ArchOpLabelDispProps", L"ARCH_ASSEMBLY_LABEL_DISP_PROPS_50"},
    {L"ArchWindowInsertDispProps", L"AecDbDispProps", L"ARCH_WIN_INSERT_DISP_PROPS"},
    {L"ArchWindowInsertDispRep", L"AecDbDispRepWindowPlan", L"ARCH_WIN_INSERT_DISP_REP"},
    {L"ArchFormelnDispProps", L"AecDbDispProps", L"ARCH_WIN_FORMELN_DISP_PROPS"},
    {L"ArchFormelnDispRep", L"AecDbDispRepWindowPlan", L"ARCH_WIN_ArchFormeln_DISP_REP"},
    {L"ArchFormelnAssemblyDispRep", L"AecDbDispRepWindowAssemblyPlan", L"ARCH_ASSEMBLY_FORMELN_DISP_REP"},
    {L"ArchPosOpObj", L"AecDbObject", L"ARCH_OP_OBJ"},
    {L"ArchPosNrObj", L"AecDbObject", L"ARCH_NR_OBJ"},
};

// Looks each class up by name, as the host does, and compares what the registration recorded. It
// then creates an object through the descriptor to see that the factory works and which filing
// versions the object reports.
TEST(TundrelFrame, RegistersEveryClassOfItsIndex) {
    for (const IndexEntry& entry : kIndex) {
        SCOPED_TRACE(testing::Message() << entry.dxfName);
        AcRxClass* cls = acrxFindClass(entry.name);
        // A fatal check, because the lines below dereference the descriptor; the trace above names
        // the row that failed.
        ASSERT_NE(cls, nullptr);
        ASSERT_NE(cls->myParent(), nullptr);
        EXPECT_STREQ(cls->myParent()->name(), entry.parent);
        EXPECT_STREQ(cls->dxfName(), entry.dxfName);
        EXPECT_STREQ(cls->appName(), L"TundrelDBX|Custom Application");
        int maintenance = 0;
        // The call returns the main version and hands the maintenance version back through its
        // argument, so it must run before the next check.
        EXPECT_EQ(cls->getClassVersion(maintenance), 23);
        EXPECT_EQ(maintenance, 3);
        EXPECT_EQ(cls->proxyFlags(), 1);
        // The new object belongs to no drawing, so the test owns it and must delete it.
        std::unique_ptr<AcRxObject> object(cls->create());
        const AecDbObject* aec = AecDbObject::cast(object.get());
        ASSERT_NE(aec, nullptr);
        // Birth version 20 and current version 30 frame the filing rule tested further down, where
        // levels filed with 20 to 29 carry an extra Boolean.
        EXPECT_EQ(aec->AecBirthVersion(), 20);
        EXPECT_EQ(aec->AecCurrentVersion(), 30);
    }
    // These classes are registered for runtime type checks but have no DXF name, which is why they
    // are not rows of the index.
    for (const wchar_t* plain : {L"TundrelDBXApp", L"TundrelQuery", L"AecStreamGrips"}) {
        AcRxClass* cls = acrxFindClass(plain);
        ASSERT_NE(cls, nullptr) << plain;
        EXPECT_STREQ(cls->dxfName(), L"") << plain;
    }
    // The same two versions are also static members whose names contain the class name; one class
    // is checked as a sample.
    EXPECT_EQ(ArchAssemblyDispRepPlan200::m_AecBirthVersionArchAssemblyDispRepPlan200, 20);
    EXPECT_EQ(ArchAssemblyDispRepPlan200::m_AecCurrentVersionArchAssemblyDispRepPlan200, 30);
}

TEST(TundrelFrame, TellsTheFrameworkItsNameModulesAndRegistry) {
    AecAppDbx* app = AecAppDbx::find(L"TundrelDBX60");
    ASSERT_NE(app, nullptr);
    // Finding the application by name must give the very object the module uses itself, not a
    // second instance.
    EXPECT_EQ(app, TundrelDBXApp::getApp());
    std::vector<CString> modules;
    app->getRequiredModules(modules);
    const std::vector<CString> expected{L"AecBase60", L"AecArchBase60", L"AecScheduleData60", L"AecModeler60"};
    // Vectors are compared element by element, so the order of the module names counts as well as
    // their presence.
    EXPECT_EQ(modules, expected);
    CString section;
    int reasons = 0;
    app->getRegistryInfo(section, reasons);
    EXPECT_STREQ(section.GetString(), L"Holdrak");
    EXPECT_EQ(reasons, 9);
    EXPECT_TRUE(TundrelDBXApp::getApp()->servicesRegistered());
    const auto& queries = AecQueryRegistry::instance()->queryClasses();
    EXPECT_NE(std::find(queries.begin(), queries.end(), TundrelQuery::desc()), queries.end());
}

// Takes the module's views off the framework and puts them back. The final check also guards the
// tests that run later in this process, since they need the views registered.
TEST(TundrelFrame, RegistersItsFourteenViewsInOrderAndUnregistersThem) {
    const std::vector<AcRxClass*> ours = tundrelViewClasses();
    ASSERT_EQ(ours.size(), 14u);
    EXPECT_EQ(ours.front(), ArchDoorDispRepPlan100::desc());
    EXPECT_EQ(ours.back(), ArchFormelnAssemblyDispRep::desc());
    // Filters the framework's whole list down to the module's views but keeps the framework's
    // order. Comparing the result with the module's own list therefore shows a missing view, a
    // doubled one and a wrong order alike.
    const auto registered = [&] {
        std::vector<AcRxClass*> found;
        for (AcRxClass* view : aecRegisteredViews())
            if (std::find(ours.begin(), ours.end(), view) != ours.end()) found.push_back(view);
        return found;
    };
    EXPECT_EQ(registered(), ours);
    TundrelDBXApp* app = TundrelDBXApp::getApp();
    app->unRegisterViews();
    EXPECT_TRUE(registered().empty());
    app->registerViews();
    EXPECT_EQ(registered(), ours);
    // The plan base classes are classes, not views.
    const std::vector<AcRxClass*> all = aecRegisteredViews();
    // Searched in the unfiltered list, because the filter above would hide a class that is not
    // among the module's views.
    EXPECT_EQ(std::find(all.begin(), all.end(), ArchDoorDispRepPlan::desc()), all.end());
}

// The exit check runs its statement in a child process, so the damaged class dictionary is gone
// with that process. The suffix DeathTest makes GoogleTest run this suite before the others.
TEST(TundrelFrameDeathTest, SecondRegistrationUnderAnotherDescriptorStops) {
    EXPECT_EXIT(
        {
            // The dictionary now holds another class under the name the module registered (the
            // module's descriptor stays alive, out of the dictionary).
            acrxClassDictionary->remove(L"ArchPosNrObj");
            newAcRxClass(L"ArchPosNrObj", L"AecDbObject");
            ArchPosNrObj::rxInit();
        },
        testing::ExitedWithCode(70), "Class mismatch");
    // A second registration of the same class changes nothing.
    AcRxClass* before = ArchPosNrObj::desc();
    // The dictionary of this process is untouched, so the name still leads to the module's own
    // descriptor and the call must return without replacing it.
    ArchPosNrObj::rxInit();
    EXPECT_EQ(acrxFindClass(L"ArchPosNrObj"), before);
}

// The filing of one class level, read into a scale class: the host data, the plan base's
// version (and a Boolean for versions 20 to 29), the scale class's version.
struct FilingCase {
    // Shown in the trace when a case fails.
    const char* name;
    // Version written for the plan base level; a value below 30 also makes the test write the
    // Boolean.
    Adesk::Int16 baseVersion;
    // Version written for the 1:100 level, directly behind the base level's data.
    Adesk::Int16 scaleVersion;
    // Result of reading all levels; one level newer than 30 is enough to turn it into
    // eMakeMeProxy.
    Acad::ErrorStatus expected;
};

// Builds the data of an object level by level by hand, which allows versions the module itself
// would not write. The order is that of the inheritance chain: host class, plan base, scale class.
TEST(TundrelFrame, ReadsEachLevelsVersionByTheFilingRule) {
    const FilingCase cases[] = {
        {"current", 30, 30, Acad::eOk},
        {"older base level with its Boolean", 25, 30, Acad::eOk},
        {"newer scale level", 30, 31, Acad::eMakeMeProxy},
        {"newer base level", 31, 30, Acad::eMakeMeProxy},
    };
    for (const FilingCase& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDwgMemoryFiler filer;
        AecDbDispRepDoorPlan host;
        // Written by the host class itself, so the test does not depend on the layout of the
        // host's data.
        ASSERT_EQ(host.dwgOutFields(&filer), Acad::eOk);
        filer.writeInt16(c.baseVersion);
        // If this Boolean were left out for version 25, the reader would take bytes of the next
        // version number for it, and everything behind would be shifted.
        if (c.baseVersion < 30) filer.writeBoolean(Adesk::kTrue);
        filer.writeInt16(c.scaleVersion);
        filer.rewind();
        ArchDoorDispRepPlan100 rep;
        EXPECT_EQ(rep.dwgInFields(&filer), c.expected);
        // The versions are compared only after a successful read. They are the ones found in the
        // data, so the second case must report 25 for the base level and not the current 30.
        if (c.expected == Acad::eOk) {
            EXPECT_EQ(rep.filedVersion(ArchDoorDispRepPlan::desc()), c.baseVersion);
            EXPECT_EQ(rep.filedVersion(ArchDoorDispRepPlan100::desc()), c.scaleVersion);
        }
    }
    // Written: the host data, then 30 for each level.
    AcDbDwgMemoryFiler written;
    ASSERT_EQ(ArchDoorDispRepPlan100().dwgOutFields(&written), Acad::eOk);
    written.rewind();
    AecDbDispRepDoorPlan host;
    // Reading the host's part moves the filer past it, so the next two numbers are the versions of
    // the two module levels.
    ASSERT_EQ(host.dwgInFields(&written), Acad::eOk);
    Adesk::Int16 first = 0, second = 0;
    written.readInt16(&first);
    written.readInt16(&second);
    EXPECT_EQ(first, 30);
    EXPECT_EQ(second, 30);
}

// Covers the failure answers of the class's open functions: the status tells the cause, and the
// caller's pointer is null afterwards.
TEST(TundrelFrame, OpenAnswersNullIdAndWrongClass) {
    // A made-up address that is never dereferenced. Since it is not null, the check below proves
    // that open clears the pointer even when it fails.
    ArchPosNrObj* entry = reinterpret_cast<ArchPosNrObj*>(1);
    EXPECT_EQ(ArchPosNrObj::open(entry, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
    EXPECT_EQ(entry, nullptr);
    AcDbDatabase db(true, true);
    // The id is valid and names an object that can be opened, so only the class check can fail.
    AcDbObjectId wrong = db.namedObjectsDictionaryId();
    EXPECT_EQ(ArchPosNrObj::open(entry, wrong, AcDb::kForRead), Acad::eNotThatKindOfClass);
    EXPECT_EQ(entry, nullptr);
    // For the same id openTrans gives another status than open; no transaction has been started
    // here.
    EXPECT_EQ(ArchPosNrObj::openTrans(entry, wrong, AcDb::kForRead), Acad::eInvalidInput);
}

// A working drawing that already holds the representations of the registered views, so that each
// test can look at what initDwg adds to them.
class TundrelDrawingSetUp : public tundreltest::WorkingDrawing {
protected:
    void SetUp() override {
        // The base class comes first, because the next line uses the drawing it provides.
        WorkingDrawing::SetUp();
        ASSERT_EQ(aecProvideViewReps(db.get()), Acad::eOk);
    }
    // The last argument false asks for an existing representation only. The check is not fatal
    // because GoogleTest's fatal checks cannot be used in a function that returns a value.
    AcDbObjectId repOf(AcRxClass* cls) {
        AcDbObjectId id;
        EXPECT_EQ(aecRepOfClass(db.get(), cls, id, false), Acad::eOk);
        return id;
    }
    // Takes the defaults off the representation (they stay in the dictionary).
    void dropDefaults(AcRxClass* cls) {
        AecDbDispRep* rep = nullptr;
        ASSERT_EQ(aecOpenObject(rep, repOf(cls), AcDb::kForWrite), Acad::eOk);
        // A null id takes the link away.
        rep->setDefaultDisplayProps(AcDbObjectId());
        // Closed at once, so that initDwg can open the representation for write afterwards.
        rep->close();
    }
    // Gives the class of the defaults that the representation of this class has, or null if they
    // cannot be opened, so a missing link shows as a failed comparison and not as a crash.
    AcRxClass* defaultsClass(AcRxClass* cls) {
        AecDbDispProps* props = nullptr;
        if (aecOpenObject(props, aecDefaultDisplayProps(repOf(cls)), AcDb::kForRead) != Acad::eOk) return nullptr;
        AcRxClass* result = props->isA();
        props->close();
        return result;
    }
};

// All fourteen representations lose their defaults and one gets some back, so the set-up has
// thirteen gaps to fill.
TEST_F(TundrelDrawingSetUp, RepsWithoutDefaultsGetPropsOfTheirClassOnce) {
    const std::vector<AcRxClass*> views = tundrelViewClasses();
    for (AcRxClass* view : views) dropDefaults(view);
    // One representation keeps defaults of its own.
    AecDbDispRep* kept = nullptr;
    ASSERT_EQ(aecOpenObject(kept, repOf(ArchWindowDispRepPlan50::desc()), AcDb::kForWrite), Acad::eOk);
    // Any entry of the dictionary will do, whatever its class: the set-up must respect that
    // defaults exist and not ask which.
    const AcDbObjectId keptProps = entriesOf(db.get(), kAecDisplayPropsDefaults).front();
    kept->setDefaultDisplayProps(keptProps);
    kept->close();

    // Counted after the links were dropped, since the old defaults are still in the dictionary and
    // must not be taken for new ones.
    const std::size_t before = entriesOf(db.get(), kAecDisplayPropsDefaults).size();
    ASSERT_EQ(TundrelDBXApp::getApp()->initDwg(), Acad::eOk);
    EXPECT_EQ(entriesOf(db.get(), kAecDisplayPropsDefaults).size(), before + 13);
    EXPECT_EQ(aecDefaultDisplayProps(repOf(ArchWindowDispRepPlan50::desc())), keptProps);

    const std::pair<AcRxClass*, AcRxClass*> expected[] = {
        {ArchDoorDispRepPlan100::desc(), ArchDoorLabelDispProps100::desc()},
        {ArchDoorInsertDispRep::desc(), ArchDoorInsertDispProps::desc()},
        {ArchWindowDispRepPlan200::desc(), ArchWinLabelDispProps200::desc()},
        {ArchAssemblyDispRepPlan50::desc(), ArchAssemblyLabelDispProps50::desc()},
        {ArchFormelnDispRep::desc(), ArchFormelnDispProps::desc()},
        {ArchFormelnAssemblyDispRep::desc(), ArchFormelnDispProps::desc()},
    };
    // Checks a sample of door, window and assembly views at different scales; the two formula
    // views share one class of defaults.
    for (const auto& [rep, props] : expected) EXPECT_EQ(defaultsClass(rep), props) << rep->name();

    ASSERT_EQ(TundrelDBXApp::getApp()->initDwg(), Acad::eOk);
    EXPECT_EQ(entriesOf(db.get(), kAecDisplayPropsDefaults).size(), before + 13) << "a second set-up adds nothing";
}

// Removes the dictionary that would hold the defaults. The set-up must then still succeed, without
// making the dictionary anew or leaving a representation linked to anything.
TEST_F(TundrelDrawingSetUp, WithoutTheDefaultsDictionaryNothingIsAdded) {
    for (AcRxClass* view : tundrelViewClasses()) dropDefaults(view);
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId removed;
    ASSERT_EQ(named->remove(kAecDisplayPropsDefaults, removed), Acad::eOk);
    // Must be closed before the set-up runs, because an object open for write cannot be opened by
    // anyone else.
    named->close();
    EXPECT_EQ(TundrelDBXApp::getApp()->initDwg(), Acad::eOk);
    EXPECT_TRUE(entriesOf(db.get(), kAecDisplayPropsDefaults).empty());
    EXPECT_TRUE(aecDefaultDisplayProps(repOf(ArchDoorDispRepPlan100::desc())).isNull());
}

// Extended data can only be attached under a registered application name, so the offset names must
// exist before a label is moved. The numbering dictionaries are absent after the set-up alone.
TEST_F(TundrelDrawingSetUp, RegistersOffsetNamesAndLabelSettingsButNoNumbering) {
    ASSERT_EQ(TundrelDBXApp::getApp()->initDwg(), Acad::eOk);
    AcDbRegAppTable* apps = nullptr;
    ASSERT_EQ(db->getRegAppTable(apps, AcDb::kForRead), Acad::eOk);
    for (const wchar_t* name : {L"ARCH_OFFS_100", L"ARCH_OFFS_200", L"ARCH_OFFS_50"}) EXPECT_TRUE(apps->has(name)) << name;
    apps->close();
    for (const wchar_t* name : {L"BDP_FEN", L"BDP_TUE", L"BDP_TFK"}) EXPECT_TRUE(tundreltest::archHas(db.get(), name));
    for (const wchar_t* name : {L"POS_NR_DICT", L"POS_OP_DICT"}) EXPECT_FALSE(tundreltest::archHas(db.get(), name));
}

// Uses a bare drawing and not the fixture, whose set-up would provide the representations.
TEST(TundrelDrawingWithoutReps, GetsNoDefaultsAndNoError) {
    auto db = std::make_unique<AcDbDatabase>(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    const std::size_t before = entriesOf(db.get(), kAecDisplayPropsDefaults).size();
    AcDbObjectId repId;
    // Confirms the starting point: the representation is missing, and the lookup itself does not
    // add it.
    EXPECT_NE(aecRepOfClass(db.get(), ArchDoorDispRepPlan100::desc(), repId, false), Acad::eOk);
    EXPECT_EQ(TundrelDBXApp::getApp()->initDwg(), Acad::eOk);
    EXPECT_EQ(entriesOf(db.get(), kAecDisplayPropsDefaults).size(), before);
    // Releases the drawing before the unique_ptr destroys it, so that later tests do not meet a
    // dangling working drawing.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

}  // namespace
