// Plan labels of 2,000 openings (1,000 doors and 1,000 windows in 1,000 walls of a drawing in
// metres) drawn through their 1:100 representations, as a regeneration draws them (aim: under
// 1 s). The label cache belongs to the drawing before the first draw and is not refreshed per
// draw. The time is the best of a few runs.
#include <cstdio>
#include <memory>

#include "AcDbMText.h"
#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "AecStream.h"
#include "ArchDoorDispRepPlan.h"
#include "ArchWindowDispRepPlan.h"
#include "LabelCache.h"
#include "TundrelDBXApp.h"
#include "AcDbHostApplicationServices.h"
#include "arch_bench.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "rxdlinker.h"

namespace {

// Counts what the labels draw, as a regeneration's stream would receive it.
class CountingStream : public AecStreamAcad {
public:
    explicit CountingStream(AcDbDatabase* db) : AecStreamAcad(db) {}
    // Counts without keeping any geometry, so the measured time holds the labels' own work and
    // next to nothing of the stream's.
    bool drawSegment(const AcGePoint3d&, const AcGePoint3d&) override {
        ++segments;
        return true;
    }
    // Entities other than multiline texts are accepted but not counted, so the text total stands
    // for label texts alone.
    bool drawEntity(AcDbEntity* entity, bool) override {
        if (AcDbMText::cast(entity) != nullptr) ++texts;
        return true;
    }
    long segments = 0, texts = 0;
};

}  // namespace

// Exit code 1 means that the set-up failed. A missed aim still ends with 0 and shows only in the
// last printed line.
int main() {
    constexpr int kWalls = 1000;
    const arch::testing::TempFolder folder("tundrel-bench");
    arch::testing::pointPlatformAtTestFolder(folder.path());
    if (!acrxDynamicLinker->loadModule(L"TundrelDBX.dbx", false)) {
        std::fprintf(stderr, "TundrelDBX.dbx could not be loaded\n");
        return 1;
    }
    auto db = std::make_unique<AcDbDatabase>(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    aecEnsureStandardContent(db.get());
    aecProvideViewReps(db.get());
    TundrelDBXApp::getApp()->initDwg();
    AecDbDrawingSetup* setup = nullptr;
    if (aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite) == Acad::eOk) {
        setup->setLengthUnit(2);
        setup->close();
    }
    AcDbObjectId setId;
    aecDisplaySetId(db.get(), kAecSetPlanMedium, setId);
    // The set is closed at the end of each pass, because the next pass opens the same set for
    // write again.
    for (AcRxClass* rep : {ArchDoorDispRepPlan100::desc(), ArchWindowDispRepPlan100::desc()}) {
        AcDbObjectId repId;
        aecRepOfClass(db.get(), rep, repId);
        AecDbDispSet* set = nullptr;
        if (aecOpenObject(set, setId, AcDb::kForWrite) == Acad::eOk) {
            set->addRep(repId);
            set->close();
        }
    }
    std::vector<AcDbObjectId> openings;
    for (int i = 0; i < kWalls; ++i) {
        AcDbObjectId wall, id;
        // Each wall gets its own line, 3 m from the one before and only 0.3 m thick, so the walls
        // do not touch; the last one lies at y = 2997.
        const double y = 3.0 * i;
        if (aecAddWall(db.get(), {0, y, 0}, {6, y, 0}, 0.3, 2.5, AecDbWall::kCenter, wall) != Acad::eOk) return 1;
        AecOpeningParams params;
        params.wallId = wall;
        params.distance = 1.0;
        params.width = 1.01;
        params.height = 2.01;
        if (aecAddDoor(db.get(), params, id) != Acad::eOk) return 1;
        openings.push_back(id);
        // The door's parameters are reused: the wall stays the same, and only the position, the
        // size and the sill change for the window.
        params.distance = 3.5;
        params.width = 1.26;
        params.height = 1.51;
        params.sill = 0.9;
        if (aecAddWindow(db.get(), params, id) != Acad::eOk) return 1;
        openings.push_back(id);
    }
    SetLabelDatabase(db.get());

    long segments = 0, texts = 0;
    // The callable runs several times. Each run has a stream of its own, so the counts start at
    // zero and the totals kept are those of the last run, not a sum.
    const double seconds = arch::testing::bestSeconds([&] {
        CountingStream stream(db.get());
        for (const AcDbObjectId& id : openings) {
            AcDbEntity* entity = nullptr;
            // A skipped opening does not stop the run; its labels are then missing from the counts
            // checked below.
            if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
            aecDrawThroughReps(&stream, entity);
            entity->close();
        }
        segments = stream.segments;
        texts = stream.texts;
    });
    // Each wall has one door and one window, which together draw 4 lines and 6 texts, so 4,000
    // lines and 6,000 texts are expected. A fast run with missing labels does not meet the aims.
    const bool complete = segments == 4L * kWalls && texts == 6L * kWalls;
    std::printf("%zu labelled openings: %.3f s (aim < 1 s), %ld lines, %ld texts%s\n", openings.size(), seconds,
                segments, texts, complete ? "" : " (labels incomplete)");
    std::printf(seconds < 1.0 && complete ? "aims met\n" : "aims missed\n");
    // The host must let go of the drawing before the unique_ptr destroys it at the end of main.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    return 0;
}
