// Failure paths of the object enabler's helpers (layer keys, area groups and gross areas, the
// geometry of AEC objects, the room settings, the utilities and the check of a room's outline),
// each reported exactly once: the failing call gives its failure value and the error logs gain one
// internal-error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbBlockTable.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AecDrawingSetup.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CAecGrossArea.h"
#include "ZubLayerKeys.h"
#include "ZubSpacesUtil.h"
#include "area_group_fixture.h"

namespace {

// The reports so far in the process's error logs, the module's own and the core library's (where
// the helpers the module calls report), by log: one line each, with a text or without.
using Reports = std::map<std::filesystem::path, std::vector<std::string>>;
// Counts only lines that begin with "File " in the .err files directly under folder c; other lines
// in a log are passed over.
Reports reportsSoFar() {
    Reports reports;
    // With the error code the iterator does not throw: a folder that cannot be opened gives an
    // empty map, which reads as no reports.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kavraxtest::tempFolder() / "c", error)) {
        if (entry.path().extension() != ".err") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The entry is made before any line is read, so a log without reports is listed with an
        // empty vector.
        std::vector<std::string>& lines = reports[entry.path()];
        for (std::string line; std::getline(in, line);)
            if (line.rfind("File ", 0) == 0) lines.push_back(line);
    }
    return reports;
}

// The reports that `after` holds beyond `before`.
std::vector<std::string> newReports(const Reports& before, const Reports& after) {
    // Compares by position, not by text, which relies on the logs only growing: with 2 lines
    // before and 3 after, index 2 is the new one. Equal texts therefore still count separately,
    // and a log that is new since `before` counts from 0.
    std::vector<std::string> added;
    for (const auto& [log, lines] : after) {
        const auto old = before.find(log);
        const std::size_t known = old != before.end() ? old->second.size() : 0;
        for (std::size_t i = known; i < lines.size(); ++i) added.push_back(lines[i]);
    }
    return added;
}

// Adds to the drawing fixture one slot for an object kept open for write. A case fills the slot in
// its arrange step and the test loop empties it after the call, so at most one object is held at a
// time.
class ObjectEnablerReports : public kavraxtest::AreaGroupDrawing {
protected:
    // Holds the object of `id` open for write, so that nothing else can open it.
    void hold(const AcDbObjectId& id) { ASSERT_EQ(held.open(id, AcDb::kForWrite), Acad::eOk); }
    void holdSetup() {
        AecDbDrawingSetup* setup = nullptr;
        // An ASSERT here leaves only this helper, not the test: the case would still make its call
        // after a failed hold.
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        AcDbObject* object = setup;
        // From here `held` owns the open setup, so held.close() closes it like an object opened by
        // id. acquire takes a reference to a pointer of its own object type, hence the separate
        // AcDbObject pointer.
        held.acquire(object);
    }
    AcDbObjectId modelSpaceId() const { return db->modelSpaceId(); }

    AcDbObjectPointer<AcDbObject> held;
};

TEST_F(ObjectEnablerReports, EachFailurePathReportsOnce) {
    const AcDbObjectId space = this->space(kavraxtest::rectangle(0, 0, 4, 3));
    const AcDbObjectId erasedSpace = this->space(kavraxtest::rectangle(10, 0, 4, 3));
    // Must be read while the space still exists: the later height case needs a geometry that was
    // valid at first and whose space went away afterwards.
    const ZUB_CAecGeometry geometryOfErased(erasedSpace);
    ASSERT_EQ(geometryOfErased.getbInitIsOk(), 1);
    {
        AcDbObjectPointer<AcDbObject> gone(erasedSpace, AcDb::kForWrite);
        ASSERT_EQ(gone->erase(), Acad::eOk);
    }
    const AcDbObjectId group = zone(L"G");
    // Read before anything is held, so in the addChild case the group's data is already loaded and
    // only the later write access meets the open object.
    ZUB_CAecAreaGroup readGroup(group, 0);
    // A net-area group whose parent holds no construction-area group beside it.
    tree({{L"BGF", L"NGF"}, {L"NGF", L"#0"}}, {space});
    AcDbObjectId fitted;
    {
        AcGePoint3dArray vertices;
        for (const auto& p : kavraxtest::rectangle(0, 10, 2, 2)) vertices.append(AcGePoint3d(p.x, p.y, 0));
        // Made closed (kTrue), so the outline check cannot turn it down for being open; what
        // remains is its fit-curve type.
        auto* polyline = new AcDb2dPolyline(AcDb::k2dFitCurvePoly, vertices, 0.0, Adesk::kTrue);
        ASSERT_EQ(InDenModelSpace(fitted, polyline, db.get()), 1);
        // InDenModelSpace leaves the new entity open; without this close the later check could not
        // open it by its id.
        polyline->close();
    }
    const AcDbObjectId room = newRoom({space});
    // A room whose stamp is a line, so that the stamp can be held open elsewhere.
    AcDbObjectId stamp;
    {
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        ASSERT_EQ(InDenModelSpace(stamp, line, db.get()), 1);
        line->close();
        AcDbObjectPointer<QuorvelSpace> opened(room, AcDb::kForWrite);
        ASSERT_EQ(opened.openStatus(), Acad::eOk);
        opened->QuorvelSpaceBase::setObjectIdMember(QuorvelSpaceBase::kIdStamp, stamp);
    }
    // A database of its own beside the fixture's `db`, so the cases about absent room settings
    // leave the shared drawing as it is.
    AcDbDatabase withoutSettings(true, true);
    ZUB_CAecGrossArea gross(nullptr);

    // The call returns double so that the int helpers and getdHeight fit one table. `failure` is
    // not always 0: helpers that carry on after reporting give 1.
    struct Case {
        const char* desc;
        std::function<void()> arrange;  // may be empty
        std::function<double()> call;
        double failure;
    };
    // The cases run in this order on the same drawing and capture the objects above by reference,
    // so whatever one case changes is there for the next.
    const Case cases[] = {
        {"a layer key without a name", {},
         [&] { return ZUB_createLayerKeyDef(L"", db.get(), L"", L"", 7, L"", -3, L"", 1); }, 0},
        {"a layer key while the drawing setup is held elsewhere", [&] { holdSetup(); },
         [&] { return ZUB_createLayerKeyDef(L"Kavrin", db.get(), L"Rooms", L"", 7, L"", -3, L"", 1); }, 0},
        {"metres without a drawing", {}, [] { return setUnitToMeter(nullptr); }, 0},
        {"metres while the drawing setup is held elsewhere", [&] { holdSetup(); },
         [&] { return setUnitToMeter(db.get()); }, 0},
        {"display configurations without the display set Model", {},
         [&] { return setDisplayConfigurationByScale(db.get(), 12, 0); }, 0},
        {"a child for an area group held elsewhere since it was read", [&] { hold(group); },
         [&] { return readGroup.addChild(space); }, 0},
        {"the construction-area group beside a net-area group that has none", {},
         [&] {
             AcDbObjectId bgf, kgf, ngf;
             return ZUB_CAecAreaGroup::getBgfKgfNgfFrom(space, bgf, kgf, ngf);
         },
         0},
        {"a construction area whose layer cannot be made, the layer table held elsewhere (done all the same)",
         [&] { hold(db->layerTableId()); },
         [&] {
             // Only the layer table is held, so the group can still be read here, after the
             // arrange step.
             ZUB_CAecAreaGroup kgf(group, 0);
             return gross.setDummyKgfArea(AcDbObjectId::kNull, 4.0, kgf);
         },
         1},
        {"a construction area that model space cannot take (done all the same)", [&] { hold(modelSpaceId()); },
         [&] {
             ZUB_CAecAreaGroup kgf(group, 0);
             return gross.setDummyKgfArea(AcDbObjectId::kNull, 4.0, kgf);
         },
         1},
        {"the height of the geometry of nothing", {}, [] { return ZUB_CAecGeometry(AcDbObjectId::kNull).getdHeight(); },
         0},
        {"a ring beyond the geometry's rings", {},
         [] { return ZUB_CAecGeometry().getRingAt(0) == nullptr ? 0 : 1; }, 0},
        {"the height of a space erased since it was read", {},
         [&] { return const_cast<ZUB_CAecGeometry&>(geometryOfErased).setdHeight(3.0); }, 0},
        {"stamp block names of a drawing without room settings", {},
         [&] {
             CStringArray names;
             return QuorvelSpacePrefs::getCStringArrayMember(QuorvelSpacePrefs::kRoomStampBlocks, names,
                                                             &withoutSettings);
         },
         0},
        {"an automatic attribute of a drawing without room settings", {},
         [&] { return QuorvelSpacePrefs::isAutoValueAttrib(L"NUMMER", &withoutSettings); }, 0},
        {"the bulge of an arc that starts where it ends", {},
         [] { return calcBulgeOfArc(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d::kOrigin, 0); }, 0},
        {"the block of an object that no block owns", {},
         [&] {
             AcDbObjectId layerZero;
             {
                 AcDbLayerTable* table = nullptr;
                 // The 1 differs from the expected 0, so a layer table that fails to open shows up
                 // as a failed case and not as the awaited null owner.
                 if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return 1;
                 table->getAt(L"0", layerZero);
                 table->close();
             }
             // A layer record belongs to the layer table, which is no block table record, so there
             // is no owning block to return.
             AcDbObjectPointer<AcDbLayerTableRecord> layer(layerZero, AcDb::kForRead);
             int isModelSpace = -1;
             return getOwnerOf(layer, AcDb::kForRead, isModelSpace) == nullptr ? 0 : 1;
         },
         0},
        {"the area of a room's space beyond its spaces", {},
         [&] {
             AcDbObjectPointer<QuorvelSpace> opened(room, AcDb::kForRead);
             double area = 0.0, perimeter = 0.0;
             // The room was made from a single space; counted from 0, index 1 is the first one
             // beyond it.
             return opened->calculateAreaZurRaumart(area, perimeter, 1);
         },
         0},
        {"erasing a stamp held elsewhere (done all the same)", [&] { hold(stamp); },
         [&] {
             // The room itself is free and opens for write; just its stamp, a separate object, is
             // held.
             AcDbObjectPointer<QuorvelSpace> opened(room, AcDb::kForWrite);
             return opened->LoescheBodenBlock(QuorvelSpaceBase::k1_50, 1);
         },
         1},
        {"moving a stamp held elsewhere (done all the same)", [&] { hold(stamp); },
         [&] {
             AcDbObjectPointer<QuorvelSpace> opened(room, AcDb::kForRead);
             return opened->moveBlockRef(AcGeVector3d(2, 0, 0));
         },
         1},
        {"a fitted polyline as a room's outline", {},
         [&] { return QuorvelSpace::checkPolylineForTypeAndClosed(fitted); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Runs before the snapshot, so a report written while arranging is not counted against the
        // call.
        if (c.arrange) c.arrange();
        const Reports before = reportsSoFar();
        EXPECT_EQ(c.call(), c.failure);
        // Frees the object before the next case, whose own hold or call may need it; a hold on an
        // object still open for write would fail its assertion.
        held.close();
        const std::vector<std::string> added = newReports(before, reportsSoFar());
        // Exactly one line over all logs together: a second report of the same failure, even in
        // the other module's log, fails the case. The lines are printed to show which.
        EXPECT_EQ(added.size(), 1u) << ::testing::PrintToString(added);
    }
}

}  // namespace
