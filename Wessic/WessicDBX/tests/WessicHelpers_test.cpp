// WessicDBX's helpers over the display system, the configuration scales, the drawing units and
// the walls' chains, linked as the modules that call them link them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDictionary.h"
#include "AcDbXrecord.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDbZone.h"
#include "AecDispProps.h"
#include "AecDrawingSetup.h"
#include "ArchGetWallsGroundPlan.h"
#include "WessicDisplayReps.h"
#include "WessicScales.h"
#include "WessicUnits.h"
#include "ZubPlvxDict.h"
#include "collArray.h"
#include "finder_drawing.h"

namespace {

// The reps of a display set, in order.
std::vector<AcDbObjectId> repsOf(const AcDbObjectId& setId) {
    std::vector<AcDbObjectId> reps;
    AecDbDispSet* set = nullptr;
    if (aecOpenObject(set, setId, AcDb::kForRead) != Acad::eOk) return reps;
    for (int i = 0; i < set->repCount(); ++i) reps.push_back(set->repAt(i));
    set->close();
    return reps;
}

struct DisplayDrawing : FinderDrawing {
    DisplayDrawing() { EXPECT_EQ(aecEnsureWallSpaceContent(&db), Acad::eOk); }
    AcDbObjectId rep(AcRxClass* repClass) {
        AcDbObjectId id;
        EXPECT_EQ(aecRepOfClass(&db, repClass, id, true), Acad::eOk);
        return id;
    }
    AcDbObjectId set(const ACHAR* name, std::vector<AcDbObjectId> reps) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddDisplaySet(&db, name, id), Acad::eOk);
        AecDbDispSet* s = nullptr;
        EXPECT_EQ(aecOpenObject(s, id, AcDb::kForWrite), Acad::eOk);
        for (const AcDbObjectId& r : reps) s->addRep(r);
        s->close();
        return id;
    }
    AcDbObjectId setNamed(const ACHAR* name) {
        AcDbObjectId id;
        EXPECT_EQ(aecDisplaySetId(&db, name, id), Acad::eOk);
        return id;
    }
};

TEST(WessicDisplayReps, PropertiesInForceComeFromTheObjectThenTheStyleThenTheDefault) {
    DisplayDrawing d;
    AcDbObjectId space;
    ASSERT_EQ(aecAddSpace(&d.db, AecGeProfile(AecGeRing::rectangle({0, 0}, {4, 3})), L"S", 2.5, false, space),
              Acad::eOk);
    const AcDbObjectId rep = d.rep(AecDbDispRepSpacePlan100::desc());
    const AcDbObjectId defaults = aecDefaultDisplayProps(rep);
    // Properties of a class derived from the wanted one: the zone representation's.
    const AcDbObjectId derived = aecDefaultDisplayProps(d.rep(AecDbDispRepZone::desc()));
    ASSERT_FALSE(derived.isNull());

    const auto inForce = [&](AcRxClass* wanted) {
        AecDbSpace* object = nullptr;
        EXPECT_EQ(aecOpenObject(object, space, AcDb::kForRead), Acad::eOk);
        AcDbObject* style = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(style, object->styleId(), AcDb::kForRead), Acad::eOk);
        AecDbDispProps* props = nullptr;
        AcDbObjectId found;
        if (getCurrentDisplayProps(object, style, nullptr, rep, wanted, props)) {
            found = props->objectId();
            props->close();
        }
        style->close();
        object->close();
        return found;
    };
    const auto addOverride = [&](AcDbObjectId ownerId, AcDbObjectId source) {
        AcDbObject* owner = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(owner, ownerId, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId copy;
        EXPECT_EQ(aecAddDisplayOverride(owner, rep, source, copy), Acad::eOk);
        owner->close();
        return copy;
    };
    AcDbObjectId styleId;
    {
        AecDbSpace* object = nullptr;
        ASSERT_EQ(aecOpenObject(object, space, AcDb::kForRead), Acad::eOk);
        styleId = object->styleId();
        object->close();
    }
    ASSERT_FALSE(styleId.isNull());

    EXPECT_EQ(inForce(AecDbDispProps::desc()), defaults);
    EXPECT_TRUE(inForce(AecDbDispPropsZone::desc()).isNull());   // a default of another class
    const AcDbObjectId styleOverride = addOverride(styleId, defaults);
    EXPECT_EQ(inForce(AecDbDispProps::desc()), styleOverride);
    addOverride(space, derived);   // the object's override of a derived class is passed over
    EXPECT_EQ(inForce(AecDbDispProps::desc()), styleOverride);
    const AcDbObjectId objectOverride = addOverride(space, defaults);
    EXPECT_EQ(inForce(AecDbDispProps::desc()), objectOverride);
}

TEST(WessicDisplayReps, RepresentationsByNameAndTheirPlaceInTheSets) {
    DisplayDrawing d;
    const AcDbObjectId wrapper = d.rep(ArchDbDispRepWallWrap::desc());
    const AcDbObjectId wallPlan = d.rep(AecDbDispRepWallPlan::desc());
    const AcDbObjectId spacePlan = d.rep(AecDbDispRepSpacePlan100::desc());

    // The view-type name is found without regard to case; an unknown one gives nothing.
    EXPECT_EQ(getDispRep(AecDbWall::desc(), L"arch plan 1-200"), wrapper);
    EXPECT_TRUE(getDispRep(AecDbWall::desc(), L"Arch Plan 1-100").isNull());

    const AcDbObjectId mixed = d.set(L"Mixed", {wrapper, spacePlan});
    const AcDbObjectId spacesOnly = d.set(L"Spaces only", {spacePlan});
    CStringArray names;
    names.Add(L"arch plan 1-200");   // the reordering takes exact names only
    rearrangeDispReps(AecDbWall::desc(), AecDbDispRepWallPlan::desc(), names);
    EXPECT_EQ(repsOf(mixed), (std::vector<AcDbObjectId>{wrapper, spacePlan}));
    names[0] = L"Arch Plan 1-200";
    rearrangeDispReps(AecDbWall::desc(), AecDbDispRepWallPlan::desc(), names);
    EXPECT_EQ(repsOf(mixed), (std::vector<AcDbObjectId>{spacePlan, wallPlan, wrapper}));
    EXPECT_EQ(repsOf(spacesOnly), std::vector<AcDbObjectId>{spacePlan});

    // The wrapper's own set: the other wall representations move behind it.
    setMyViewFirst(ArchDbDispRepWallWrap::desc(), AecDbWall::desc());
    EXPECT_EQ(repsOf(mixed), (std::vector<AcDbObjectId>{spacePlan, wrapper, wallPlan}));
}

TEST(WessicDisplayReps, ViewsAreRegisteredInThePlanSetsOnce) {
    DisplayDrawing d;
    const AcDbObjectId wrapper = d.rep(ArchDbDispRepWallWrap::desc());
    const AcDbObjectId low = d.setNamed(kAecSetPlanLow);
    const size_t before = repsOf(low).size();
    registerViewsForCurrDwg(nullptr, nullptr, ArchDbDispRepWallWrap::desc(), &d.db);
    registerViewsForCurrDwg(nullptr, nullptr, ArchDbDispRepWallWrap::desc(), &d.db);
    std::vector<AcDbObjectId> reps = repsOf(low);
    ASSERT_EQ(reps.size(), before + 1);
    EXPECT_EQ(reps.back(), wrapper);

    // A set "Plan 1-200" takes it instead of the low-detail set; the other classes go to theirs.
    const AcDbObjectId plan200 = d.set(L"Plan 1-200", {});
    registerViewsForCurrDwg(ArchDbDispRepWallWrap::desc(), nullptr, ArchDbDispRepWallWrap::desc(), &d.db);
    EXPECT_EQ(repsOf(plan200), std::vector<AcDbObjectId>{wrapper});
    EXPECT_EQ(repsOf(d.setNamed(kAecSetPlanHigh)).back(), wrapper);
}

TEST(WessicDisplayReps, CurrentConfigurationName) {
    AcDbDatabase bare(true, true);
    EXPECT_EQ(ArchGetCurrDispConfName(&bare), CString());   // no display content
    DisplayDrawing d;
    EXPECT_EQ(ArchGetCurrDispConfName(), CString(L"Standard"));
    ASSERT_EQ(aecSetCurrentDisplayConfig(&d.db, L"plan low detail (200)"), Acad::eOk);
    EXPECT_EQ(ArchGetCurrDispConfName(&d.db), CString(kAecSetPlanLow));
}

// Writes the entry `name` of the scale store as an extended record of the given items.
void storeRecord(AcDbDatabase* db, const ACHAR* name, resbuf* items) {
    AcDbDictionary* store = getPlvxDict(L"ARCH_ADT_CFG_EXT", AcDb::kForWrite, db);
    ASSERT_NE(store, nullptr);
    auto* record = new AcDbXrecord;
    AcDbObjectId id;
    ASSERT_EQ(store->setAt(name, record, id), Acad::eOk);
    record->setFromRbChain(*items);
    record->close();
    store->close();
    acutRelRb(items);
}

TEST(WessicScales, ScaleOfAConfigurationName) {
    DisplayDrawing d;
    struct Case {
        const wchar_t* name;
        double scale;
        int stored;   // names with ":" cannot be keys of the drawing's store: the scale is not kept
    };
    const Case cases[] = {{L"Plan 1-100", 100, 1}, {L"Work 1:50 detail", 50, 0}, {L"Plan 1-250", 250, 1},
                          {L"Plan 1-2000", 2000, 1}, {L"Plan 1:5", 5, 0},       {L"Plan 1-1000", 1000, 1},
                          {L"Plan", 1, 1},           {L"Plan 1-x", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        double scale = 0.0;
        EXPECT_EQ(ArchGetScaleForGonfig(c.name, scale), c.stored);
        EXPECT_EQ(scale, c.scale);
    }
    // An entry stored earlier stays as it is; one without a scale first is replaced.
    storeRecord(&d.db, L"Old 1-250", acutBuildList(40, 25.0, RTNONE));
    storeRecord(&d.db, L"Odd 1-50", acutBuildList(70, 5, 40, 99.0, RTNONE));
    double scale = 0.0;
    EXPECT_EQ(ArchGetScaleForGonfig(L"Old 1-250", scale), 1);
    EXPECT_EQ(scale, 25.0);
    EXPECT_EQ(ArchGetScaleForGonfig(L"Odd 1-50", scale), 1);
    EXPECT_EQ(scale, 50.0);
    scale = 0.0;
    EXPECT_EQ(ArchGetScaleForGonfig(L"Odd 1-50", scale), 1);
    EXPECT_EQ(scale, 50.0);
}

TEST(WessicScales, AScaleSetForTheCurrentConfigurationIsInForce) {
    AcDbDatabase bare(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(&bare);
    EXPECT_EQ(ArchGetCurrentScaleADT(), 1.0);   // no current configuration
    DisplayDrawing d;
    ASSERT_EQ(aecSetCurrentDisplayConfig(&d.db, kAecSetPlanLow), Acad::eOk);
    EXPECT_EQ(ArchGetCurrentScaleADT(), 1.0);   // "Plan Low Detail (200)" holds no pattern
    double scale = 75.0;
    EXPECT_EQ(ArchSetScaleForGonfig(kAecSetPlanLow, scale), 1);
    EXPECT_EQ(ArchGetCurrentScaleADT(), 75.0);
    ASSERT_EQ(aecSetCurrentDisplayConfig(&d.db, L"Standard"), Acad::eOk);
    EXPECT_EQ(ArchGetCurrentScaleADT(), 1.0);

    // The same value again writes nothing: it succeeds while the entry cannot be written.
    AcDbDictionary* store = getPlvxDict(L"ARCH_ADT_CFG_EXT", AcDb::kForRead, &d.db);
    ASSERT_NE(store, nullptr);
    AcDbObject* entry = nullptr;
    ASSERT_EQ(store->getAt(kAecSetPlanLow, entry, AcDb::kForRead), Acad::eOk);
    store->close();
    EXPECT_EQ(ArchSetScaleForGonfig(kAecSetPlanLow, scale), 1);
    double other = 80.0;
    EXPECT_EQ(ArchSetScaleForGonfig(kAecSetPlanLow, other), 0);
    entry->close();
    EXPECT_EQ(ArchSetScaleForGonfig(kAecSetPlanLow, other), 1);
    EXPECT_EQ(ArchGetScaleForGonfig(kAecSetPlanLow, scale), 1);
    EXPECT_EQ(scale, 80.0);
}

TEST(WessicUnits, DrawingUnitsPerMillimetre) {
    DisplayDrawing d;
    EXPECT_EQ(getFactorFromCurrentUnits(nullptr), 1.0);
    const struct {
        int code;
        double factor;
    } cases[] = {{24, 0.1}, {18, 1.0}, {2, 0.001}, {25, 1.0}, {31, 1.0 / 25.4}, {19, 1e-9}, {99, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(&d.db, setup, AcDb::kForWrite), Acad::eOk);
        setup->setLengthUnit(c.code);
        setup->close();
        EXPECT_DOUBLE_EQ(getFactorFromCurrentUnits(&d.db), c.factor);
    }
}

// Walls of a chain test: the ids of `walls` made from each pair of points, in order.
std::vector<AcDbObjectId> addWalls(AcDbDatabase* db, const std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& walls) {
    std::vector<AcDbObjectId> ids;
    for (const auto& [start, end] : walls) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddWall(db, start, end, 0.2, 2.5, AecDbWall::kCenter, id), Acad::eOk);
        ids.push_back(id);
    }
    return ids;
}

std::vector<AcDbObjectId> toVector(const AcDbObjectIdArray& ids) {
    std::vector<AcDbObjectId> out;
    for (int i = 0; i < ids.length(); ++i) out.push_back(ids[i]);
    return out;
}

TEST(ArchGetWallsGroundPlan, ChainsFollowEndsOnly) {
    FinderDrawing d;
    // A closed ring of four walls, each starting where the one before ends.
    const auto ring = addWalls(&d.db, {{{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {5, 4, 0}}, {{5, 4, 0}, {0, 4, 0}},
                                       {{0, 4, 0}, {0, 0, 0}}});
    // A wall alone, and one whose end meets another wall's body (code 2 there).
    const auto apart = addWalls(&d.db, {{{20, 0, 0}, {25, 0, 0}}, {{30, 0, 0}, {30, 6, 0}}, {{27, 3, 0}, {30, 3, 0}}});
    ArchGetWallsGroundPlan plan;
    AcDbObjectIdArray walls;
    EXPECT_EQ(plan.ReadInArrayAecWalls(ring[0], walls), 1);
    EXPECT_EQ(toVector(walls), (std::vector<AcDbObjectId>{ring[0], ring[3], ring[2], ring[1]}));

    // The start wall in a non-empty array: nothing changes, the flags neither.
    plan.m_bFarFlag = 0;
    plan.m_bNearFlag = 1;
    EXPECT_EQ(plan.ReadInArrayAecWalls(ring[2], walls), 1);
    EXPECT_EQ(walls.length(), 4);
    EXPECT_EQ(plan.m_bFarFlag, 0);
    EXPECT_EQ(plan.m_bNearFlag, 1);

    for (const AcDbObjectId& start : {apart[0], apart[2]}) {
        AcDbObjectIdArray single;
        EXPECT_EQ(plan.ReadInArrayAecWalls(start, single), 1);
        EXPECT_EQ(toVector(single), std::vector<AcDbObjectId>{start});
    }
    AcDbObjectIdArray notWalls;
    EXPECT_EQ(plan.ReadInArrayAecWalls(d.db.modelSpaceId(), notWalls), 0);
    EXPECT_EQ(plan.ConvertArrayAecWalls(walls), nullptr);
}

TEST(ArchGetWallsGroundPlan, AnOpenChainIsFollowedFromEitherEnd) {
    FinderDrawing d;
    // An L: the first wall's end meets the second's start; from the second the first is reached
    // through its start code at the far wall.
    const auto l = addWalls(&d.db, {{{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {5, 4, 0}}});
    ArchGetWallsGroundPlan plan;
    AcDbObjectIdArray fromFirst, fromSecond;
    EXPECT_EQ(plan.ReadInArrayAecWalls(l[0], fromFirst), 1);
    EXPECT_EQ(toVector(fromFirst), (std::vector<AcDbObjectId>{l[0], l[1]}));
    EXPECT_EQ(plan.ReadInArrayAecWalls(l[1], fromSecond), 1);
    EXPECT_EQ(toVector(fromSecond), (std::vector<AcDbObjectId>{l[1], l[0]}));
}

}  // namespace
