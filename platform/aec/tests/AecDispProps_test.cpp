// Display properties: defaults per representation, components, overrides on objects and styles
// and the lookup object -> style -> default, filing through a DXF save, configuration and set
// maintenance, and drawing through representations into streams (EXPLODE).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AcDbText.h"
#include "AecApp.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDbZone.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "AecStream.h"
#include "arch_fixtures.h"
#include "rxdict.h"

// Properties of a module: DWG data only (one Double), refused in DXF files.
class TestModuleProps : public AecDbDispProps {
public:
    ACRX_DECLARE_MEMBERS(TestModuleProps);
    double factor = 1.0;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
        // The base fields go first, and dwgInFields reads in the same order. Writing factor ahead
        // of them would shift everything read after it.
        if (Acad::ErrorStatus es = AecDbDispProps::dwgOutFields(filer); es != Acad::eOk) return es;
        filer->writeDouble(factor);
        return filer->filerStatus();
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
        if (Acad::ErrorStatus es = AecDbDispProps::dwgInFields(filer); es != Acad::eOk) return es;
        filer->readDouble(&factor);
        return filer->filerStatus();
    }
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
        // Refuses just the filer that writes a DXF file; other DXF filers get the base fields.
        // Factor is not written on either path, so it travels through dwgOutFields alone.
        if (filer->filerType() == AcDb::kFileFiler) return Acad::eNotImplementedYet;
        return AecDbDispProps::dxfOutFields(filer);
    }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override {
        if (!aecDxfEntryTest(filer)) return aecRefuseDxfIn(filer);
        return AecDbDispProps::dxfInFields(filer);
    }
};

// A door-like entity placed by its location; its style is any object.
class TestDoor : public AecDbGeo {
public:
    ACRX_DECLARE_MEMBERS(TestDoor);
    AcDbObjectId style;
    // Hands the style to the framework, which opens it and passes it to the rep; the log's
    // styleOpen records that it arrived.
    AcDbObjectId styleId() const override { return style; }
};

// What the test rep saw, per call.
struct RepLog {
    std::vector<std::string> calls;
    // Returned by preDraw: 0 lets draw follow, and a value such as 3 makes the framework skip it
    // while still calling postDraw.
    int preDrawResult = 0;
    bool styleOpen = false, propsGiven = false;
    bool drawNothing = false;
};
// Shared by the rep and the tests, since the framework calls the rep and a test has no direct hold
// on it. A test assigns a fresh RepLog before it draws, otherwise calls of an earlier run would
// remain in the list.
RepLog g_log;

// Draws (0,0,0)-(1,0,0) with the component "Frame" and a TEXT at (0.5,0.2,0), in the door's
// coordinates.
class TestDoorRep : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(TestDoorRep);
    AcRxClass* worksWith() const override { return TestDoor::desc(); }
    AcRxClass* displayPropsClass() const override { return TestModuleProps::desc(); }
    // The default properties of this rep get their components from these names, in this order.
    // Tests compare the list as a whole, so a change here must be repeated there.
    std::vector<std::wstring> standardComponents() const override { return {L"Frame", L"Leaf"}; }
    // The framework therefore moves what is drawn to the door's place: with the door at (2,0,0),
    // the segment (0,0,0)-(1,0,0) arrives as (2,0,0)-(3,0,0).
    bool drawsInObjectCoordinates() const override { return true; }
    int preDraw(AecStreamAcad*, AecDispRepTData* data) override {
        g_log.calls.push_back("preDraw");
        g_log.styleOpen = data->style() != nullptr;
        g_log.propsGiven = data->displayProps() != nullptr;
        return g_log.preDrawResult;
    }
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override {
        g_log.calls.push_back("draw");
        // Returning 0 tells the framework that nothing was drawn; the explode test expects
        // eNotApplicable for it.
        if (g_log.drawNothing) return 0;
        // Set before drawing, because the stream takes layer and colour from the current
        // component. The index comes from the properties in force, so an override changes the look
        // without a change here.
        stream->setCurrentComponent(data->displayProps()->components().find(L"Frame"));
        stream->drawSegment(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        // A local that ends with this call, so the stream has to keep a copy of its own for the
        // exploded parts, which are examined after the drawing is over.
        AcDbText text(AcGePoint3d(0.5, 0.2, 0), L"D1", AcDbObjectId(), 0.1);
        stream->drawEntity(&text);
        return 1;
    }
    int postDraw(AecStreamAcad*, AecDispRepTData*) override {
        g_log.calls.push_back("postDraw");
        return 0;
    }
};

ACRX_DXF_DEFINE_MEMBERS(TestModuleProps, AecDbDispProps, 0, 0, 0, TEST_MODULE_PROPS, AecTest)
ACRX_DXF_DEFINE_MEMBERS(TestDoor, AecDbGeo, 0, 0, 0, TEST_DOOR, AecTest)
ACRX_DXF_DEFINE_MEMBERS(TestDoorRep, AecDbDispRep, 0, 0, 0, TEST_DOOR_REP, AecTest)

namespace {

// Registers the classes during static initialization, ahead of the tests, which need their
// descriptors and create their objects.
struct RegisterTestClasses {
    RegisterTestClasses() {
        TestModuleProps::rxInit();
        TestDoor::rxInit();
        TestDoorRep::rxInit();
    }
} registerTestClasses;

// Names in index order, so a comparison with an expected list checks the order as well as the
// content.
std::vector<std::wstring> componentNames(const AecDbDispProps* props) {
    std::vector<std::wstring> names;
    for (int i = 0; i < props->components().count(); ++i) names.push_back(props->components().at(i)->name());
    return names;
}

// Returns the layer's id and creates the layer when it is missing. The colour applies just to a
// new layer; an existing one keeps its own.
AcDbObjectId layerNamed(AcDbDatabase& db, const ACHAR* name, Adesk::UInt16 color = 7) {
    AcDbLayerTable* table = nullptr;
    db.getLayerTable(table, AcDb::kForWrite);
    AcDbObjectId id;
    if (table->getAt(name, id) != Acad::eOk) {
        auto* record = new AcDbLayerTableRecord;
        record->setName(name);
        AcCmColor c;
        c.setColorIndex(color);
        record->setColor(c);
        table->add(id, record);
        // The table has taken over the record with add, so it is closed here and not deleted.
        record->close();
    }
    table->close();
    return id;
}

// A drawing with standard content, the test rep in the plan sets and one door at `at`.
struct DoorDrawing {
    AcDbDatabase db{true, true};
    AcDbObjectId repId, doorId, styleId;
    // Uses EXPECT instead of ASSERT because a fatal assertion returns from the function, which a
    // constructor does not permit. A failed step is reported and the next ones still run.
    explicit DoorDrawing(const AcGePoint3d& at = AcGePoint3d(2, 0, 0)) {
        EXPECT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
        EXPECT_EQ(aecAddRepToPlanSets(&db, TestDoorRep::desc()), Acad::eOk);
        EXPECT_EQ(aecRepOfClass(&db, TestDoorRep::desc(), repId, false), Acad::eOk);
        // The style may exist already or be created here; either way styleId is set. Evaluation
        // stops at the first success, so an existing style isn't provided a second time.
        EXPECT_EQ(aecFindStyle(&db, kAecZoneStyles, L"Standard", styleId) == Acad::eOk ||
                      aecProvideStyle(&db, kAecZoneStyles, L"Standard", AecDbZoneStyle::desc(), styleId) == Acad::eOk,
                  true);
        auto* door = new TestDoor;
        door->setLocation(at);
        door->style = styleId;
        EXPECT_EQ(aecPostToDatabase(door, &db, doorId), Acad::eOk);
    }
    AcDbObjectId defaults() const { return aecDefaultDisplayProps(repId); }
};

// Opens the properties, runs fn on them and closes them, so fn must not close them itself. A
// failed open returns from this helper alone: fn is skipped, and the calling test goes on with a
// failure recorded.
template <class Fn>
void withProps(AcDbObjectId id, AcDb::OpenMode mode, Fn fn) {
    AecDbDispProps* props = nullptr;
    ASSERT_EQ(aecOpenObject(props, id, mode), Acad::eOk);
    fn(props);
    props->close();
}

TEST(AecDispProps, EveryRepOfANewDrawingHasStandardDefaults) {
    AcDbDatabase db(true, true);
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    ASSERT_EQ(aecEnsureZoneContent(&db), Acad::eOk);
    AcDbObjectId kind1, other;
    ASSERT_EQ(aecDisplayDictionary(&db, 1, kind1), Acad::eOk);
    // Kind 1 is the one used for the default properties; 2 is outside the valid kinds and must be
    // refused instead of creating a dictionary.
    EXPECT_EQ(aecDisplayDictionary(&db, 2, other), Acad::eInvalidInput);
    AcDbDictionary* defaults = nullptr;
    ASSERT_EQ(aecOpenObject(defaults, kind1, AcDb::kForRead), Acad::eOk);
    const int defaultCount = static_cast<int>(defaults->numEntries());
    defaults->close();

    // Pairs a rep class with the component names its defaults must have, in index order.
    struct Case { AcRxClass* rep; std::vector<std::wstring> components; };
    const Case cases[] = {
        {AecDbDispRepSpacePlan100::desc(), {L"Boundary", L"Hatch", L"Name"}},
        {AecDbDispRepZone::desc(), {L"Boundary", L"Hatch", L"Diagram Frame", L"Diagram Name"}},
        {AecDbDispRepZoneDiagram::desc(), {L"Diagram Lines"}},
        {AecDbDispRepZonePlan::desc(), {L"Outline"}},
        {AecDbDispRepWallPlan::desc(), {L"Boundary"}},
    };
    AcDbObjectId zeroLayer;
    {
        AcDbLayerTable* layers = nullptr;
        db.getLayerTable(layers, AcDb::kForRead);
        // The standard layer of the components is compared by id, so the id of "0" is fetched once
        // for all the cases.
        layers->getAt(L"0", zeroLayer);
        layers->close();
    }
    for (const Case& c : cases) {
        AcDbObjectId repId;
        ASSERT_EQ(aecRepOfClass(&db, c.rep, repId, false), Acad::eOk) << c.rep->name();
        const AcDbObjectId propsId = aecDefaultDisplayProps(repId);
        ASSERT_FALSE(propsId.isNull()) << c.rep->name();
        withProps(propsId, AcDb::kForRead, [&](AecDbDispProps* props) {
            // Default properties refer back to the rep they serve. An override refers to the
            // object or style that holds it instead, as the lookup test shows.
            EXPECT_EQ(props->ownerReference(), repId);
            EXPECT_FALSE(props->isUnassigned());
            EXPECT_EQ(componentNames(props), c.components) << c.rep->name();
            for (int i = 0; i < props->components().count(); ++i) {
                EXPECT_TRUE(props->components().at(i)->isVisible());
                EXPECT_EQ(props->components().at(i)->layerId(), zeroLayer);
                EXPECT_EQ(props->components().at(i)->colorIndex(), 256);
            }
        });
    }
    // A lower bound, one for each of the five cases above; the standard content may hold defaults
    // for further reps.
    EXPECT_GE(defaultCount, 5);

    // The zone representation's own properties, in metres; the two further zone reps stand in
    // no set.
    AcDbObjectId zoneRep, diagramRep, setId;
    ASSERT_EQ(aecRepOfClass(&db, AecDbDispRepZone::desc(), zoneRep, false), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(&db, AecDbDispRepZoneDiagram::desc(), diagramRep, false), Acad::eOk);
    AecDbDispPropsZone* zoneProps = nullptr;
    ASSERT_EQ(aecOpenObject(zoneProps, aecDefaultDisplayProps(zoneRep), AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(zoneProps->nameTextHeight(), 0.25);
    EXPECT_EQ(zoneProps->diagramSize(), AcGeVector2d(2.0, 0.5));
    EXPECT_EQ(zoneProps->nameTextStyle(), db.textstyle());
    zoneProps->close();
    ASSERT_EQ(aecDisplaySetId(&db, kAecSetPlanMedium, setId), Acad::eOk);
    AecDbDispSet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForRead), Acad::eOk);
    // Both reps exist in the drawing, but membership of a set is separate: the zone rep is in the
    // medium plan set and the diagram rep is not.
    EXPECT_TRUE(set->contains(zoneRep));
    EXPECT_FALSE(set->contains(diagramRep));
    set->close();

    // setToStandard puts changed components back.
    AcDbObjectId spaceRep;
    ASSERT_EQ(aecRepOfClass(&db, AecDbDispRepSpacePlan100::desc(), spaceRep, false), Acad::eOk);
    withProps(aecDefaultDisplayProps(spaceRep), AcDb::kForWrite, [&](AecDbDispProps* props) {
        // Visibility and colour are both moved off their standard values, so the checks after
        // setToStandard can't pass by accident.
        props->components().find(L"Hatch")->setVisible(false);
        props->components().find(L"Hatch")->setColorIndex(3);
        props->setToStandard(&db);
        EXPECT_TRUE(props->components().find(L"Hatch")->isVisible());
        EXPECT_EQ(props->components().find(L"Hatch")->colorIndex(), 256);
        EXPECT_EQ(props->components().find(L"hatch"), nullptr);   // names compare exactly
    });
}

TEST(AecDispProps, LookupTakesTheObjectThenTheStyleThenTheDefault) {
    DoorDrawing d;
    AcDbObjectId found;
    AcDbEntity* door = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(door, d.doorId, AcDb::kForRead), Acad::eOk);
    AcDbObject* style = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(style, d.styleId, AcDb::kForRead), Acad::eOk);
    // No override exists yet, neither on the door nor on its style, so the search ends at the
    // rep's default.
    ASSERT_EQ(aecDisplayPropsInForce(d.repId, door, style, found), Acad::eOk);
    EXPECT_EQ(found, d.defaults());
    door->close();
    style->close();

    // A style override, then an object override: each a copy under "*" owned by its holder.
    AcDbObjectId styleCopy, objectCopy, otherRep, otherCopy;
    ASSERT_EQ(acdbOpenAcDbObject(style, d.styleId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(aecAddDisplayOverride(style, d.repId, d.defaults(), styleCopy), Acad::eOk);
    style->close();
    // Gives the door an override for a different rep. The next lookup for d.repId must pass it
    // over and still find the style's copy, which shows that overrides are matched by rep and not
    // just by holder.
    ASSERT_EQ(aecRepOfClass(&d.db, AecDbDispRepSpacePlan100::desc(), otherRep, false), Acad::eOk);
    ASSERT_EQ(acdbOpenAcDbEntity(door, d.doorId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(aecAddDisplayOverride(door, otherRep, aecDefaultDisplayProps(otherRep), otherCopy), Acad::eOk);
    ASSERT_EQ(acdbOpenAcDbObject(style, d.styleId, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(aecDisplayPropsInForce(d.repId, door, style, found), Acad::eOk);
    EXPECT_EQ(found, styleCopy);
    // The copy is taken from the properties in force, here the style's. From now on the door's own
    // copy wins over the style's.
    ASSERT_EQ(aecAddDisplayOverride(door, d.repId, found, objectCopy), Acad::eOk);
    ASSERT_EQ(aecDisplayPropsInForce(d.repId, door, style, found), Acad::eOk);
    EXPECT_EQ(found, objectCopy);
    // The overrides are listed in the order they were added: the other rep first, then the test
    // rep.
    EXPECT_EQ(aecDisplayOverrides(door),
              (std::vector<AecDispOverride>{{otherRep, otherCopy}, {d.repId, objectCopy}}));
    // Only properties of exactly the class asked count.
    ASSERT_EQ(aecDisplayPropsInForce(d.repId, door, style, found, AecDbDispProps::desc()), Acad::eKeyNotFound);
    // Fetched while the door is open, to compare it with the owner of the copy after the door is
    // closed.
    const AcDbObjectId extension = door->extensionDictionary();
    door->close();
    style->close();
    withProps(objectCopy, AcDb::kForRead, [&](AecDbDispProps* props) {
        // There are two links to tell apart: the database owner is the door's extension
        // dictionary, while ownerReference names the door itself.
        EXPECT_EQ(props->ownerId(), extension);
        EXPECT_EQ(props->ownerReference(), d.doorId);
        EXPECT_EQ(componentNames(props), (std::vector<std::wstring>{L"Frame", L"Leaf"}));
    });
    AcDbDictionary* ext = nullptr;
    ASSERT_EQ(aecOpenObject(ext, extension, AcDb::kForRead), Acad::eOk);
    std::wstring key;
    ASSERT_EQ(ext->nameAt(objectCopy, key), Acad::eOk);
    EXPECT_EQ(key[0], L'*');
    ext->close();

    // Without its override the object falls back to the style's; the copy goes.
    ASSERT_EQ(acdbOpenAcDbEntity(door, d.doorId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(aecRemoveDisplayOverride(door, d.repId), Acad::eOk);
    // Removing the same override twice must report eKeyNotFound and leave the rest alone.
    EXPECT_EQ(aecRemoveDisplayOverride(door, d.repId), Acad::eKeyNotFound);
    // The style is passed as null, so the search goes from the door straight to the default. The
    // style's copy still exists and is checked further down.
    ASSERT_EQ(aecDisplayPropsInForce(d.repId, door, nullptr, found), Acad::eOk);
    EXPECT_EQ(found, d.defaults());
    door->close();
    EXPECT_TRUE(objectCopy.isErased());

    // The copies belong to their holder: erased with it.
    withProps(styleCopy, AcDb::kForRead, [](AecDbDispProps* props) { EXPECT_FALSE(props->isUnassigned()); });
    ASSERT_EQ(acdbOpenAcDbObject(style, d.styleId, AcDb::kForWrite), Acad::eOk);
    style->erase();
    style->close();
    EXPECT_TRUE(styleCopy.isErased());
    // Properties that have never been given a holder count as unassigned.
    AecDbDispProps loose;
    EXPECT_TRUE(loose.isUnassigned());
}

TEST(AecDispProps, PropsAndOverridesSurviveADxfSaveAndOpen) {
    const arch::testing::TempFolder temp("aec_dispprops");
    const std::wstring file = (temp.path() / "props.dxf").wstring();
    std::vector<AecDispOverride> before;
    {
        // The first drawing lives in this inner block and is gone before the file is read, so what
        // is checked below can come from the file alone.
        DoorDrawing d;
        AcDbEntity* door = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(door, d.doorId, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId copy;
        ASSERT_EQ(aecAddDisplayOverride(door, d.repId, d.defaults(), copy), Acad::eOk);
        before = aecDisplayOverrides(door);
        door->close();
        TestModuleProps* props = nullptr;
        ASSERT_EQ(aecOpenObject(props, copy, AcDb::kForWrite), Acad::eOk);
        // Each value differs from its standard one: factor 1.0 becomes 2.5, the Frame colour 256
        // becomes 3 and Leaf is hidden. A value lost in saving would show up as its default.
        props->factor = 2.5;
        props->components().find(L"Frame")->setColorIndex(3);
        props->components().find(L"Leaf")->setVisible(false);
        props->close();
        ASSERT_EQ(d.db.saveAs(file.c_str()), Acad::eOk);
    }
    // The first argument keeps the database empty, as readDwgFile needs a database without default
    // content to read into.
    AcDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.c_str()), Acad::eOk);
    AcDbObjectId repId;
    // Object ids hold for one database, so the rep and the door are looked up afresh instead of
    // reusing ids of the first drawing.
    ASSERT_EQ(aecRepOfClass(&back, TestDoorRep::desc(), repId, false), Acad::eOk);
    EXPECT_FALSE(aecDefaultDisplayProps(repId).isNull());
    // Find the door again: the only TestDoor of model space.
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, back.currentSpaceId(), AcDb::kForRead), Acad::eOk);
    std::unique_ptr<AcDbBlockTableRecordIterator> it;
    {
        AcDbBlockTableRecordIterator* raw = nullptr;
        space->newIterator(raw);
        // newIterator hands over an object the caller must delete; the unique_ptr does so even
        // when an assertion leaves the test early.
        it.reset(raw);
    }
    AcDbObjectId doorId;
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        AcDbEntity* e = nullptr;
        // An entity that can't be opened is passed over; if the door were among them, the null
        // check after the loop would fail the test.
        if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) continue;
        if (TestDoor::cast(e) != nullptr) doorId = id;
        e->close();
    }
    space->close();
    ASSERT_FALSE(doorId.isNull());
    AcDbEntity* door = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(door, doorId, AcDb::kForRead), Acad::eOk);
    const std::vector<AecDispOverride> after = aecDisplayOverrides(door);
    AcDbObjectId found;
    ASSERT_EQ(aecDisplayPropsInForce(repId, door, nullptr, found, TestModuleProps::desc()), Acad::eOk);
    door->close();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].repId, repId);
    // The lookup must end at the very copy listed on the door, not at the rep's default, which
    // exists in the reopened drawing too.
    EXPECT_EQ(found, after[0].propsId);
    TestModuleProps* props = nullptr;
    ASSERT_EQ(aecOpenObject(props, found, AcDb::kForRead), Acad::eOk);
    // Since dxfOutFields doesn't write factor, 2.5 here shows that the DWG data came through the
    // DXF file.
    EXPECT_DOUBLE_EQ(props->factor, 2.5);
    EXPECT_EQ(componentNames(props), (std::vector<std::wstring>{L"Frame", L"Leaf"}));
    EXPECT_EQ(props->components().find(L"Frame")->colorIndex(), 3);
    EXPECT_FALSE(props->components().find(L"Leaf")->isVisible());
    // The reference was translated to the door's new id while reading.
    EXPECT_EQ(props->ownerReference(), doorId);
    props->close();
}

TEST(AecDispProps, SetsAndConfigurationsKeepIdsAndDropWhatUsesARemovedSet) {
    AcDbDatabase db(true, true);
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    AcDbObjectId low, renamed, config;
    ASSERT_EQ(aecDisplaySetId(&db, kAecSetPlanLow, low), Acad::eOk);
    // A rename changes the name and keeps the object, so whatever refers to the set by id stays
    // valid. A name already taken and an unknown set are refused below.
    ASSERT_EQ(aecRenameDisplaySet(&db, kAecSetPlanLow, L"Plan 1-200"), Acad::eOk);
    ASSERT_EQ(aecDisplaySetId(&db, L"Plan 1-200", renamed), Acad::eOk);
    EXPECT_EQ(renamed, low);
    EXPECT_EQ(aecRenameDisplaySet(&db, L"Plan 1-200", L"Model"), Acad::eDuplicateKey);
    EXPECT_EQ(aecRenameDisplaySet(&db, L"Nowhere", L"X"), Acad::eKeyNotFound);

    // The configuration named like the set uses it for the top view: that entry goes.
    ASSERT_EQ(aecRemoveDisplaySet(&db, L"Plan 1-200"), Acad::eOk);
    EXPECT_TRUE(low.isErased());
    // Renaming the set left the configuration's name alone, so it is still found under the old
    // one. It outlives the set and loses just the entry that used it.
    ASSERT_EQ(aecDisplayConfigId(&db, kAecSetPlanLow, config), Acad::eOk);
    AecDbDispConfig* c = nullptr;
    ASSERT_EQ(aecOpenObject(c, config, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(c->entries().empty());
    c->close();

    // An erased rep leaves every set.
    AcDbObjectId repId, medium, high;
    ASSERT_EQ(aecAddRepToPlanSets(&db, TestDoorRep::desc()), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(&db, TestDoorRep::desc(), repId, false), Acad::eOk);
    // Fetched before the erase, while the rep can still be asked for its defaults.
    const AcDbObjectId repDefaults = aecDefaultDisplayProps(repId);
    AcDbObject* rep = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(rep, repId, AcDb::kForWrite), Acad::eOk);
    rep->erase();
    rep->close();
    ASSERT_EQ(aecDisplaySetId(&db, kAecSetPlanMedium, medium), Acad::eOk);
    ASSERT_EQ(aecDisplaySetId(&db, kAecSetPlanHigh, high), Acad::eOk);
    for (AcDbObjectId setId : {medium, high}) {
        AecDbDispSet* set = nullptr;
        ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForRead), Acad::eOk);
        // Nothing removed the rep from the two sets by hand; erasing it has to take it out of
        // both.
        EXPECT_FALSE(set->contains(repId));
        set->close();
    }
    // Its default properties are now unassigned.
    withProps(repDefaults, AcDb::kForRead, [](AecDbDispProps* props) { EXPECT_TRUE(props->isUnassigned()); });
}

TEST(AecStream, FrameworkDrawsThroughTheTopViewSetAndExplodeKeepsWhatWasDrawn) {
    DoorDrawing d;
    const AcDbObjectId frameLayer = layerNamed(d.db, L"F");
    // Gives Frame a layer and colour of its own, so the exploded line shows whether the
    // component's settings were applied.
    withProps(d.defaults(), AcDb::kForWrite, [&](AecDbDispProps* props) {
        props->components().find(L"Frame")->setLayerId(frameLayer);
        props->components().find(L"Frame")->setColorIndex(3);
    });

    struct Case { const char* name; int preDraw; bool nothing; std::vector<std::string> calls; bool exploded; };
    const Case cases[] = {
        {"preDraw refuses: no draw, postDraw still", 3, false, {"preDraw", "postDraw"}, false},
        {"nothing drawn", 0, true, {"preDraw", "draw", "postDraw"}, false},
        {"drawn", 0, false, {"preDraw", "draw", "postDraw"}, true},
    };
    for (const Case& c : cases) {
        // A fresh log for each case, filled before explode because the rep reads its orders from
        // it.
        g_log = RepLog{};
        g_log.preDrawResult = c.preDraw;
        g_log.drawNothing = c.nothing;
        AcDbEntity* door = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(door, d.doorId, AcDb::kForRead), Acad::eOk);
        AcDbVoidPtrArray parts;
        const Acad::ErrorStatus es = door->explode(parts);
        door->close();
        EXPECT_EQ(g_log.calls, c.calls) << c.name;
        EXPECT_TRUE(g_log.styleOpen) << c.name;
        EXPECT_TRUE(g_log.propsGiven) << c.name;
        // The framework closed the style and the properties it opened.
        AcDbObject* style = nullptr;
        // An object still open for read can't be opened for write, so this succeeds only if the
        // framework closed the style. The empty withProps call below does the same for the
        // properties.
        ASSERT_EQ(acdbOpenAcDbObject(style, d.styleId, AcDb::kForWrite), Acad::eOk) << c.name;
        style->close();
        withProps(d.defaults(), AcDb::kForWrite, [](AecDbDispProps*) {});
        if (!c.exploded) {
            EXPECT_EQ(es, Acad::eNotApplicable) << c.name;
            EXPECT_EQ(parts.length(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(es, Acad::eOk);
        ASSERT_EQ(parts.length(), 2);
        // The parts belong to no database, so the caller has to delete them. The unique_ptrs do
        // this even when a later assertion returns early.
        std::unique_ptr<AcDbEntity> first(static_cast<AcDbEntity*>(parts[0]));
        std::unique_ptr<AcDbEntity> second(static_cast<AcDbEntity*>(parts[1]));
        AcDbLine* line = AcDbLine::cast(first.get());
        ASSERT_NE(line, nullptr);
        // The rep drew from (0,0,0) to (1,0,0), and the door stands at (2,0,0), which gives x from
        // 2 to 3.
        EXPECT_EQ(line->startPoint(), AcGePoint3d(2, 0, 0));
        EXPECT_EQ(line->endPoint(), AcGePoint3d(3, 0, 0));
        EXPECT_EQ(line->layerId(), frameLayer);
        EXPECT_EQ(line->colorIndex(), 3);
        AcDbText* text = AcDbText::cast(second.get());
        ASSERT_NE(text, nullptr);
        // The text moves the same way: x is 0.5 + 2 = 2.5, while y stays 0.2. The comparison
        // allows a tolerance because the coordinates have been computed.
        EXPECT_TRUE(text->position().isEqualTo(AcGePoint3d(2.5, 0.2, 0)));
        EXPECT_EQ(std::wstring(text->textStringConst()), L"D1");
    }

    // A rep outside the current top view set does not draw.
    AcDbObjectId medium;
    ASSERT_EQ(aecDisplaySetId(&d.db, kAecSetPlanMedium, medium), Acad::eOk);
    AecDbDispSet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, medium, AcDb::kForWrite), Acad::eOk);
    // The rep still exists with its default properties and just leaves the set, so membership
    // alone decides the outcome below.
    set->removeRep(d.repId);
    set->close();
    g_log = RepLog{};
    AcDbEntity* door = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(door, d.doorId, AcDb::kForRead), Acad::eOk);
    AecStreamObjExplode stream(&d.db);
    EXPECT_EQ(aecDrawThroughReps(&stream, door), 0);
    door->close();
    // Not even preDraw may run for such a rep, so the log, reset above, has to stay empty.
    EXPECT_TRUE(g_log.calls.empty());
    EXPECT_STREQ(stream.isA()->name(), L"AecStreamObjExplode");
    EXPECT_TRUE(stream.isExploding());
    EXPECT_FALSE(stream.checksLayers());
    EXPECT_DOUBLE_EQ(stream.deviation(), 0.5);
    EXPECT_DOUBLE_EQ(stream.scale(), 1.0);
}

TEST(AecStream, PropertyDataChangedMarksGraphicsModified) {
    DoorDrawing d;
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, d.doorId, AcDb::kForWrite), Acad::eOk);
    // Checked first, so that the change afterwards can be put down to propertyDataChanged and not
    // to opening the door for write.
    EXPECT_FALSE(entity->isModifiedGraphics());
    AecDbEntity::cast(entity)->propertyDataChanged();
    EXPECT_TRUE(entity->isModifiedGraphics());
    entity->close();
}

class FixedTwist : public AecViewTwistService {
public:
    // Any value other than 0 would do, since 0 is what the stream reports when no service is
    // registered.
    double viewTwist() const override { return 0.5; }
};

// The stream asks the drawing service in the service dictionary for the twist: none there
// gives 0; starting the AEC base services keeps a service that is registered already.
TEST(AecStream, ViewTwistComesFromTheDrawingService) {
    AcRxDictionary* services = acrxServiceDictionary;
    ASSERT_NE(services, nullptr);
    // remove hands back the service, or null if there was none, and delete accepts both. The test
    // needs an empty slot to see the value used without a service.
    delete services->remove(kAecViewTwistService);
    DoorDrawing d;
    AecStreamObjExplode stream(&d.db);
    EXPECT_DOUBLE_EQ(stream.viewTwist(), 0.0);
    services->atPut(kAecViewTwistService, new FixedTwist);
    ASSERT_EQ(aecStartModuleServices(L"AecBase60", nullptr), Acad::eOk);
    // The same stream gave 0 before the service was registered, so it looks the service up when
    // asked and keeps no earlier answer. It also shows that starting the module left FixedTwist in
    // place.
    EXPECT_DOUBLE_EQ(stream.viewTwist(), 0.5);
    ASSERT_EQ(aecStopModuleServices(L"AecBase60", nullptr), Acad::eOk);
    // The dictionary is shared by the whole process, so the test's service is taken out and the
    // framework's own is registered again for tests that follow.
    delete services->remove(kAecViewTwistService);
    aecRegisterViewTwistService();
    EXPECT_NE(AecViewTwistService::cast(services->at(kAecViewTwistService)), nullptr);
}

}  // namespace
