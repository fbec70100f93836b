// The overlap and zone check of the AEC spaces (Arch_Scale) on grid plans of 500 and 2,000
// spaces of 4 x 4 in four zones below the drawing's branch, every 50th space overlapping its
// neighbour. Before it prints a plan's figure it checks the report: one line per overlapping
// pair. It reports the time of the command (the best of three) per plan. Aim: from 500 to 2,000
// spaces at most the growth of the pair count, x 16, since each space is read once and the pairs
// compare what was read.
#include <cstdio>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDisplay.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "aced/command_exec.h"
#include "aced/output.h"
#include "arch_bench.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"

namespace {

constexpr double kSide = 400.0;  // drawing units (cm): 4 m

AcDbObjectId addSpace(AcDbDatabase* db, double x, double y) {
    const std::vector<AcGePoint2d> corners = {{x, y}, {x + kSide, y}, {x + kSide, y + kSide}, {x, y + kSide}};
    AcDbObjectId id;
    aecAddSpace(db, AecGeProfile(AecGeRing(corners)), L"S", 250.0, false, id);
    return id;
}

// The plan: `count` spaces in rows of 50, each 50th moved half into its right neighbour; four
// zones below the branch, space i in zone i % 4. The number of overlapping pairs.
int makePlan(AcDbDatabase* db, int count) {
    AcDbObjectId branch, zones[4];
    aecAddZone(db, L"Branch", AcDbObjectId::kNull, AcGePoint3d::kOrigin, branch);
    int added = 0;
    for (int z = 0; z < 4; ++z) {
        aecAddZone(db, (L"Zone " + std::to_wstring(z)).c_str(), AcDbObjectId::kNull, AcGePoint3d::kOrigin, zones[z]);
        aecAttachToZone(branch, zones[z], added);
    }
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, branch, db);
    int overlapping = 0;
    for (int i = 0; i < count; ++i) {
        const bool shifted = i % 50 == 10;
        overlapping += shifted ? 1 : 0;
        const AcDbObjectId id = addSpace(db, (i % 50) * kSide + (shifted ? kSide / 2 : 0.0), (i / 50) * kSide);
        aecAttachToZone(zones[i % 4], id, added);
    }
    return overlapping;
}

int reportedPairs(const std::wstring& out) {
    int lines = 0;
    // A pair's line ends with its overlap in square metres: "... 8.00\n".
    for (std::size_t at = out.find(L" 8.00\n"); at != std::wstring::npos; at = out.find(L" 8.00\n", at + 1)) ++lines;
    return lines;
}

}  // namespace

int main() {
    static const arch::testing::TempFolder folder{"space-check-bench"};
    arch::testing::pointPlatformAtTestFolder(folder.path());
    if (!acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false) || !acrxDynamicLinker->loadModule(L"Kavrax.arx", false)) {
        std::printf("Kavrax could not be loaded\n");
        return 1;
    }
    aced::output::setEcho(false);
    std::printf("overlap and zone check (Arch_Scale), whole command\n");
    double first = 0.0, last = 0.0;
    for (const int count : {500, 2000}) {
        AcDbDatabase db(true, true);
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        aecEnsureStandardContent(&db);
        CZubAecSpacesApp::initStandardDictEntries(&db);
        const int pairs = makePlan(&db, count);
        int reported = -1;
        const double seconds = arch::testing::bestSeconds([&] {
            aced::output::clearCaptured();
            aced::runTypedCommand(L"Arch_Scale");
            reported = reportedPairs(aced::output::captured());
        });
        win::ui::inputQueue().clear();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        if (reported != pairs) {
            std::printf("  %d spaces: %d overlapping pairs reported, %d made\n", count, reported, pairs);
            return 1;
        }
        if (count == 500) first = seconds;
        last = seconds;
        std::printf("  %5d spaces: %.4f s\n", count, seconds);
    }
    std::printf("2,000 against 500 spaces: x %.2f (aim: at most x 16, the growth of the pair count)\n",
                first > 0.0 ? last / first : 0.0);
    return 0;
}
