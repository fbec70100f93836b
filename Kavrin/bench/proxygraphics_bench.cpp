// Saving with proxy graphics (PROXYGRAPHICS 1: every custom entity drawn into its graphics
// stream beside its data) against saving without them (0), on the office example as make run
// leaves it (archhost with Kavrax on examples/floor.dxf and examples/rooms.scr) and on a
// generated plan of 1,000 rooms with their stamps (rooms by point and the update engine, as the
// main job's benchmark makes them). Each save goes to memory and is timed in processor time of
// the saving thread; saves without and with graphics take turns, and each time is the best of 7.
// Aim: a save with graphics within 1.5 times the save without them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <ctime>

#include "AcDbDxfFile.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbProxyGraphics.h"
#include "ZubSpacesApp.h"
#include "ZubUpdateReasons.h"
#include "acrx/linker.h"
#include "mainroad_plan.h"
#include "arch_fixtures.h"

namespace {

namespace fs = std::filesystem;

struct Figures {
    const char* what;
    double on = 0.0, off = 0.0;
    std::size_t bytesOn = 0, bytesOff = 0;
};

// The processor time of this thread, in seconds: machines shared with other work stretch the
// wall-clock time of a save far more than the time the save itself takes.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// One save at the setting: its processor time, and the file's size.
double saveSeconds(AcDbDatabase* db, int proxyGraphics, std::size_t& bytes) {
    acdb::setProxyGraphics(db, static_cast<Adesk::Int16>(proxyGraphics));
    std::string text;
    const double start = threadSeconds();
    if (acdbWriteDxfData(db, text) != Acad::eOk) std::printf("the save failed\n");
    const double seconds = threadSeconds() - start;
    bytes = text.size();
    return seconds;
}

// Saves without and with graphics in turn, so that both see the same state of the process; the
// best time of each.
void measure(AcDbDatabase* db, Figures& f) {
    f.off = f.on = 1e300;
    for (int run = 0; run < 7; ++run) {
        f.off = std::min(f.off, saveSeconds(db, 0, f.bytesOff));
        f.on = std::min(f.on, saveSeconds(db, 1, f.bytesOn));
    }
}

// make run's drawing, made by archhost in the folder from the example files the build copies
// beside the benchmark.
bool makeOffice(const fs::path& folder, fs::path& office) {
    const fs::path examples = arch::testing::programFolder() / "examples";
    const fs::path run = folder / "office";
    fs::create_directories(run / "registry");
    fs::copy_file(examples / "user-settings.reg", run / "registry/HKEY_CURRENT_USER.reg");
    office = run / "office.dxf";
    fs::copy_file(examples / "floor.dxf", office);
    const std::string command = "ARCH_REGISTRY_DIR='" + (run / "registry").string() + "' ARCH_DRIVE_C='" +
                                (run / "drive-c").string() + "' '" + (arch::testing::moduleFolder() / "archhost").string() +
                                "' --load Kavrax.arx '" + office.string() + "' --script '" +
                                (examples / "rooms.scr").string() + "' --save-over >'" +
                                (run / "transcript.txt").string() + "' 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace

int main() {
    static const arch::testing::TempFolder folder{"proxygraphics-bench"};
    fs::path officeFile;
    if (!makeOffice(folder.path(), officeFile)) {
        std::printf("archhost could not make the office example\n");
        return 1;
    }
    if (!mainroadbench::startSession(folder.path())) return 1;

    Figures office{"office example"};
    AcApDocument* doc = nullptr;
    if (aced::documents::openDrawing(officeFile.wstring(), doc) != Acad::eOk) {
        std::printf("the office example could not be opened\n");
        return 1;
    }
    measure(doc->database(), office);
    acDocManager->closeDocument(doc);

    Figures plan{"1,000 rooms"};
    const mainroadbench::GridPlan g = arch::testing::makeGridPlan(40, 25, 4242u + 1000u);
    if (aced::documents::newDrawing(doc) != Acad::eOk) return 1;
    AcDbDatabase* db = doc->database();
    mainroadbench::defineStampBlocks(db);
    mainroadbench::drawWalls(db, g);
    mainroadbench::viewWholePlan(db, g);
    CZubAecSpacesApp::initStandardDictEntries(db);
    if (mainroadbench::roomsByPoint(g).status != aced::CommandResult::Status::Ended) {
        std::printf("the rooms could not be made\n");
        return 1;
    }
    GetAppFromDbx().updateAllRooms(zubreason::kEveryReason, db);
    measure(db, plan);
    acDocManager->closeDocument(doc);

    std::printf("%-16s %12s %12s %8s %14s %14s\n", "drawing", "save off ms", "save on ms", "on/off", "bytes off",
                "bytes on");
    double worst = 0.0;
    for (const Figures& f : {office, plan}) {
        const double ratio = f.off > 0.0 ? f.on / f.off : 0.0;
        worst = std::max(worst, ratio);
        std::printf("%-16s %12.2f %12.2f %8.2f %14zu %14zu\n", f.what, 1000.0 * f.off, 1000.0 * f.on, ratio, f.bytesOff,
                    f.bytesOn);
    }
    std::printf("save with proxy graphics against without: x %.2f at worst (aim: at most x 1.5)\n", worst);
    acrx::endSession([] { aced::documents::closeAll(false); });
    return 0;
}
