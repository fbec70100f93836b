// Base-class filing of display representations (versions, filing scopes, DXF refusal, the DWG
// stream of a DXF save, opening by class) and the display system: standard content, sets,
// configurations, the current configuration and the recording context.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbLine.h"
#include "AecApp.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "arch_fixtures.h"

// A rep of a module: DWG data only, versions 20 to 30 with one extra Boolean before 30.
class TestModuleRep : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(TestModuleRep);
    AcRxClass* worksWith() const override { return AcDbLine::desc(); }
    // Writes the base fields, then version 30. No Boolean follows, because dwgInFields expects one
    // in versions 20 to 29 only.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
        if (Acad::ErrorStatus es = AecDbDispRep::dwgOutFields(filer); es != Acad::eOk) return es;
        filer->writeInt16(30);
        return filer->filerStatus();
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
        // Both scopes must stand before the first read. The filing test expects a broken stream to
        // leave the earlier filed version in place, while a refused version 31 stays recorded.
        AecDbFilingScope scope(filer, this, desc());
        AecDbVersionScope versions(filer, this, desc());
        // The base fields come first, in the order dwgOutFields wrote them.
        if (Acad::ErrorStatus es = AecDbDispRep::dwgInFields(filer); es != Acad::eOk) return es;
        Adesk::Int16 version = 0;
        if (filer->readInt16(&version) != Acad::eOk) return filer->filerStatus();
        // Recorded before the range check, so filedVersion reports 31 even when the read ends with
        // eMakeMeProxy.
        setFiledVersion(desc(), version);
        if (version > 30) return Acad::eMakeMeProxy;
        // The old Boolean has no use now but must be consumed. For version 25, skipping this read
        // would leave the filer on the Boolean instead of on the data that follows.
        if (version >= 20 && version < 30) {
            Adesk::Boolean dropped = false;
            filer->readBoolean(&dropped);
        }
        // Carries a failure of the Boolean read to the caller, as its own return value is not
        // checked above.
        return filer->filerStatus();
    }
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
        // Refuses just the file filer; other filer types still get the base class's DXF groups.
        // After this refusal a DXF save holds the object as a DWG stream, which
        // ModuleRepSurvivesADxfSaveAsDwgData looks for.
        if (filer->filerType() == AcDb::kFileFiler) return Acad::eNotImplementedYet;
        return AecDbDispRep::dxfOutFields(filer);
    }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override {
        // The entry test comes before the base class reads, so an unsuitable filer is refused with
        // its error set and no base fields taken in.
        if (!aecDxfEntryTest(filer)) return aecRefuseDxfIn(filer);
        return AecDbDispRep::dxfInFields(filer);
    }
};

// A rep for circles that draws nothing.
class TestCircleRep : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(TestCircleRep);
    AcRxClass* worksWith() const override { return AcDbCircle::desc(); }
    // Reports success without passing geometry on, so the recording test can tell that a circle
    // was drawn by this rep: the draw counts, yet no segment appears.
    Adesk::Boolean draw(AcGiWorldDraw*, AcDbEntity*) override { return Adesk::kTrue; }
};

// The name TEST_MODULE_REP given here is the text the save test searches for in the DXF file.
ACRX_DXF_DEFINE_MEMBERS(TestModuleRep, AecDbDispRep, 0, 0, 0, TEST_MODULE_REP, AecTest)
ACRX_DXF_DEFINE_MEMBERS(TestCircleRep, AecDbDispRep, 0, 0, 0, TEST_CIRCLE_REP, AecTest)

namespace {

// The static object below runs this constructor during static initialization, so both classes have
// gone through rxInit before gtest runs a test that asks for their desc().
struct RegisterTestClasses {
    RegisterTestClasses() {
        TestModuleRep::rxInit();
        TestCircleRep::rxInit();
    }
} registerTestClasses;

// The filed data of a TestModuleRep written as `version`, with the Boolean of older versions,
// followed by the Int32 77.
void fileAs(AcDbDwgMemoryFiler& filer, Adesk::Int16 version) {
    TestModuleRep rep;
    // The qualified call bypasses TestModuleRep's override, which would write version 30 itself
    // and leave no room for the version under test.
    rep.AecDbDispRep::dwgOutFields(&filer);
    filer.writeInt16(version);
    if (version >= 20 && version < 30) filer.writeBoolean(true);
    // A marker behind the rep's own data: a reader that takes too much or too little does not find
    // 77 next.
    filer.writeInt32(77);
    filer.rewind();
}

TEST(AecDbDispRepFiling, VersionsScopesAndDxfRefusal) {
    struct Case { Adesk::Int16 version; Acad::ErrorStatus status; };
    // Version 30 is current, 25 lies in the range with the extra Boolean, and 31 is the first one
    // refused.
    for (const Case& c : {Case{30, Acad::eOk}, Case{25, Acad::eOk}, Case{31, Acad::eMakeMeProxy}}) {
        AcDbDwgMemoryFiler filer;
        fileAs(filer, c.version);
        TestModuleRep rep;
        EXPECT_EQ(rep.dwgInFields(&filer), c.status) << c.version;
        EXPECT_EQ(rep.filedVersion(TestModuleRep::desc()), c.version);
        // Filed versions are kept per class: the base class reports its own 30 whatever the
        // derived class read.
        EXPECT_EQ(rep.filedVersion(AecDbDispRep::desc()), 30);
        // After a refusal the position in the stream is not checked.
        if (c.status != Acad::eOk) continue;
        Adesk::Int32 next = 0;
        filer.readInt32(&next);
        EXPECT_EQ(next, 77) << "version " << c.version << " must leave the stream after its own fields";
    }
    // A stream that breaks after the version keeps the filed version the object had.
    {
        AcDbDwgMemoryFiler base;
        TestModuleRep().AecDbDispRep::dwgOutFields(&base);
        AcDbDwgMemoryFiler filer;
        fileAs(filer, 25);
        // Items count from zero here. If the base class wrote n items, the version is item n and
        // the Boolean is item n + 1, so the version is read before the stream breaks.
        filer.failAtItem(base.itemCount() + 1);   // the Boolean after the version
        TestModuleRep rep;
        // Sets a value other than the 25 in the stream, so that a version left behind by the
        // broken read would show.
        rep.setFiledVersion(TestModuleRep::desc(), 30);
        EXPECT_EQ(rep.dwgInFields(&filer), Acad::eFilerError);
        EXPECT_EQ(rep.filedVersion(TestModuleRep::desc()), 30);
    }
    TestModuleRep rep;
    AcDbDxfItemFiler toFile(AcDb::kFileFiler);
    EXPECT_EQ(rep.dxfOutFields(&toFile), Acad::eNotImplementedYet);
    // With false as its last argument this filer does not pass the entry test, although it is a
    // file filer like the one above.
    AcDbDxfItemFiler newObject(AcDb::kFileFiler, nullptr, false);
    EXPECT_EQ(rep.dxfInFields(&newObject), Acad::eBadDxfSequence);
    EXPECT_STREQ(newObject.errorMessage(), kAecDxfEntryMessage);
    // The refusal is set on the filer as well as returned, so code that looks at just the filer's
    // status sees it too.
    EXPECT_EQ(newObject.filerStatus(), Acad::eBadDxfSequence);
}

// Saves a rep that refuses DXF output and reads it back. The first database lives in its own
// block, so it is gone before the file is opened again and the rep can come only from the file.
TEST(AecDbDispRepFiling, ModuleRepSurvivesADxfSaveAsDwgData) {
    const arch::testing::TempFolder temp("aec_disprep");
    const std::wstring file = (temp.path() / "reps.dxf").wstring();
    {
        AcDbDatabase db(true, true);
        AcDbObjectId id;
        ASSERT_EQ(aecRepOfClass(&db, TestModuleRep::desc(), id), Acad::eOk);
        ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk);
    }
    std::ifstream in(temp.path() / "reps.dxf", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("TEST_MODULE_REP"), std::string::npos);
    EXPECT_NE(text.find("AcDbDwgStream"), std::string::npos);
    AcDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.c_str()), Acad::eOk);
    AcDbObjectId id;
    // Passing false asks for an existing rep without making one. Otherwise a rep lost in the save
    // would be replaced by a fresh one and go unnoticed.
    ASSERT_EQ(aecRepOfClass(&back, TestModuleRep::desc(), id, false), Acad::eOk);
    TestModuleRep* rep = nullptr;
    ASSERT_EQ(aecOpenObject(rep, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(rep->filedVersion(TestModuleRep::desc()), 30);
    rep->close();

    // Opening by class: a null id, an object of another class.
    EXPECT_EQ(aecOpenObject(rep, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
    AcDbObjectId setId;
    ASSERT_EQ(aecAddDisplaySet(&back, L"Other", setId), Acad::eOk);
    EXPECT_EQ(aecOpenObject(rep, setId, AcDb::kForRead), Acad::eNotThatKindOfClass);
    // The variable still held the rep closed above; a failed open must reset it to null rather
    // than leave that old pointer.
    EXPECT_EQ(rep, nullptr);
}

TEST(AecFrameworkServices, ServiceStartsCountPerBaseModuleAndViewsOnce) {
    // The count belongs to the process, not to this test, so the checks below are relative to the
    // value found here.
    const int before = aecModuleServiceStarts(L"AecArchBase60");
    // The lower-case spelling must reach the same counter: the two starts together give before +
    // 2.
    EXPECT_EQ(aecStartModuleServices(L"aecarchbase60", nullptr), Acad::eOk);
    EXPECT_EQ(aecStartModuleServices(L"AecArchBase60", nullptr), Acad::eOk);
    EXPECT_EQ(aecModuleServiceStarts(L"AecArchBase60"), before + 2);
    EXPECT_EQ(aecStopModuleServices(L"AecArchBase60", nullptr), Acad::eOk);
    EXPECT_EQ(aecModuleServiceStarts(L"AecArchBase60"), before + 1);
    EXPECT_EQ(aecStartModuleServices(L"NotABaseModule", nullptr), Acad::eKeyNotFound);
    EXPECT_EQ(aecStopModuleServices(L"AecModeler60", nullptr), Acad::eInvalidInput);
    EXPECT_TRUE(aecIsPseudoModule(L"AecScheduleData60"));
    EXPECT_FALSE(aecIsPseudoModule(L"WessicDBX"));

    // AcDbLine is a class but not a display representation, so it is refused as a view.
    EXPECT_EQ(aecRegisterView(AcDbLine::desc()), Acad::eInvalidInput);
    EXPECT_EQ(aecRegisterView(TestCircleRep::desc()), Acad::eOk);
    // A second registration succeeds without a second list entry. One removal is therefore enough,
    // and the next one below finds nothing.
    EXPECT_EQ(aecRegisterView(TestCircleRep::desc()), Acad::eOk);
    const std::vector<AcRxClass*> views = aecRegisteredViews();
    EXPECT_EQ(std::count(views.begin(), views.end(), TestCircleRep::desc()), 1);
    AcDbDatabase db(true, true);
    ASSERT_EQ(aecProvideViewReps(&db), Acad::eOk);
    AcDbObjectId rep;
    // Looked up with false, so it is aecProvideViewReps that must have made the rep.
    EXPECT_EQ(aecRepOfClass(&db, TestCircleRep::desc(), rep, false), Acad::eOk);
    // The list of views lives outside the database; taking the class out again keeps it from later
    // tests.
    EXPECT_EQ(aecUnRegisterView(TestCircleRep::desc()), Acad::eOk);
    EXPECT_EQ(aecUnRegisterView(TestCircleRep::desc()), Acad::eKeyNotFound);
}

TEST(AecDisplay, StandardContent) {
    AcDbDatabase db(true, true);
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    EXPECT_EQ(aecDisplaySetNames(&db),
              (std::vector<std::wstring>{L"Model", L"Block Model", L"Plan High Detail (50)",
                                         L"Plan Medium Detail (100)", L"Plan Low Detail (200)"}));
    EXPECT_EQ(aecDisplayConfigNames(&db),
              (std::vector<std::wstring>{L"Standard", L"Plan High Detail (50)", L"Plan Medium Detail (100)",
                                         L"Plan Low Detail (200)"}));
    std::wstring current;
    ASSERT_EQ(aecCurrentDisplayConfig(&db, current), Acad::eOk);
    EXPECT_EQ(current, L"Standard");

    struct Case { const wchar_t* config; AcGeVector3d view; const wchar_t* set; };
    // Looking straight down gives the plan set, whatever the length of the vector: (0,0,5) acts
    // like (0,0,1). The side view (1,0,0) gives Model. The lower-case name checks that
    // configurations are found without regard to case.
    for (const Case& c : {Case{L"Standard", {0, 0, 1}, L"Plan Medium Detail (100)"},
                          Case{L"standard", {0, 0, 5}, L"Plan Medium Detail (100)"},
                          Case{L"Standard", {1, 0, 0}, L"Model"},
                          Case{L"Plan Low Detail (200)", {0, 0, 1}, L"Plan Low Detail (200)"}}) {
        AcDbObjectId configId, expected;
        ASSERT_EQ(aecDisplayConfigId(&db, c.config, configId), Acad::eOk);
        ASSERT_EQ(aecDisplaySetId(&db, c.set, expected), Acad::eOk);
        AecDbDispConfig* config = nullptr;
        ASSERT_EQ(aecOpenObject(config, configId, AcDb::kForRead), Acad::eOk);
        // EXPECT lets the loop go on after a mismatch, so the configuration is still closed.
        EXPECT_EQ(config->setForView(c.view), expected) << c.config;
        config->close();
    }
    // Made once only.
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    EXPECT_EQ(aecDisplaySetNames(&db).size(), 5u);
}

TEST(AecDisplay, SetsAppendAndConfigurationsRenameAndRemove) {
    AcDbDatabase db(true, true);
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    AcDbObjectId lineRep, circleRep, setId;
    ASSERT_EQ(aecRepOfClass(&db, TestCircleRep::desc(), circleRep), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(&db, TestModuleRep::desc(), lineRep), Acad::eOk);
    AcDbObjectId again;
    ASSERT_EQ(aecRepOfClass(&db, TestModuleRep::desc(), again), Acad::eOk);
    // Asking again for a class returns the rep already in the database, not a second one.
    EXPECT_EQ(again, lineRep);
    EXPECT_EQ(aecRepsFor(&db, AcDbLine::desc()), std::vector<AcDbObjectId>{lineRep});

    ASSERT_EQ(aecDisplaySetId(&db, L"Model", setId), Acad::eOk);
    AecDbDispSet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(set->addRep(circleRep), Acad::eOk);
    EXPECT_EQ(set->addRep(lineRep), Acad::eOk);
    // A duplicate is refused and the order stays as it was. To move a rep it has to be removed and
    // added again, as the next two lines do.
    EXPECT_EQ(set->addRep(lineRep), Acad::eDuplicateKey);
    EXPECT_EQ(set->removeRep(circleRep), Acad::eOk);
    EXPECT_EQ(set->addRep(circleRep), Acad::eOk);   // moved to the end
    // Two reps in total also shows that the standard Model set began empty in this database.
    ASSERT_EQ(set->repCount(), 2);
    EXPECT_EQ(set->repAt(0), lineRep);
    EXPECT_EQ(set->repAt(1), circleRep);
    set->close();

    ASSERT_EQ(aecSetCurrentDisplayConfig(&db, L"plan low detail (200)"), Acad::eOk);
    // An unknown name fails and leaves the current configuration alone: the rename below still
    // acts on the current one.
    EXPECT_EQ(aecSetCurrentDisplayConfig(&db, L"Nowhere"), Acad::eKeyNotFound);
    EXPECT_EQ(aecRenameDisplayConfig(&db, L"Plan Low Detail (200)", L"Standard"), Acad::eDuplicateKey);
    EXPECT_EQ(aecRenameDisplayConfig(&db, L"Plan Low Detail (200)", L""), Acad::eInvalidInput);
    ASSERT_EQ(aecRenameDisplayConfig(&db, L"Plan Low Detail (200)", L"Plan 1-200"), Acad::eOk);
    std::wstring current;
    aecCurrentDisplayConfig(&db, current);
    // The current configuration follows its rename, without being set again.
    EXPECT_EQ(current, L"Plan 1-200");
    EXPECT_EQ(aecRemoveDisplayConfig(&db, L"Plan 1-200"), Acad::eInvalidInput);   // the current one stays
    EXPECT_EQ(aecRemoveDisplayConfig(&db, L"Plan High Detail (50)"), Acad::eOk);
    EXPECT_EQ(aecRemoveDisplayConfig(&db, L"Plan High Detail (50)"), Acad::eKeyNotFound);
    // The renamed configuration keeps its place at the end, and the two refused renames changed
    // nothing.
    EXPECT_EQ(aecDisplayConfigNames(&db),
              (std::vector<std::wstring>{L"Standard", L"Plan Medium Detail (100)", L"Plan 1-200"}));
}

// The set holds a circle rep and a line rep, and the context must choose by the class of the
// entity. Lines are recorded through the base class's draw, which TestModuleRep does not override.
TEST(AecDisplay, RecordingContextDrawsThroughTheRepsOfTheEntityClass) {
    AcDbDatabase db(true, true);
    AcDbObjectId lineRep, circleRep, setId;
    ASSERT_EQ(aecRepOfClass(&db, TestCircleRep::desc(), circleRep), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(&db, TestModuleRep::desc(), lineRep), Acad::eOk);
    ASSERT_EQ(aecAddDisplaySet(&db, L"Finder", setId), Acad::eOk);
    AecDbDispSet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
    set->addRep(circleRep);
    set->addRep(lineRep);
    // The set was open for write and is closed before the context is built on it.
    set->close();

    AecRecordingContext context(&db, setId);
    AcDbLine first(AcGePoint3d(0, 0, 3), AcGePoint3d(4, 0, 3));
    AcDbLine second(AcGePoint3d(4, 0, 3), AcGePoint3d(4, 5, 3));
    AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
    // The result is 1 although the set has two reps, since just one of them works with lines.
    EXPECT_EQ(context.draw(&first), 1);
    EXPECT_EQ(context.draw(&circle), 1);   // drawn by its rep, which records no segments
    EXPECT_EQ(context.draw(&second), 1);
    ASSERT_EQ(context.segments().size(), 2u);
    // Segments gather over several draw calls in drawing order. The circle between the lines adds
    // none, so index 1 is the second line. The height z = 3 is kept.
    EXPECT_EQ(context.segments()[0].first, AcGePoint3d(0, 0, 3));
    EXPECT_EQ(context.segments()[1].second, AcGePoint3d(4, 5, 3));
    context.clear();
    EXPECT_TRUE(context.segments().empty());
}

}  // namespace
