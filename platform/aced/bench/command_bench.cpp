// Drawing commands typed as a script does, at two sizes each; per command (or point) the time
// and the memory they leave behind, and the growth from the smaller size to the larger:
//   LINE      10,000 and 20,000 separate LINE commands into one drawing, each an undo group
//             that can be taken back (aim: per command at 20,000 within 1.5 times that at 10,000,
//             in time and memory);
//   PLINE     one polyline of 5,000 and of 20,000 points (aim: per point within 1.5 times).
// Each result is checked (the lines in the drawing, the polyline's vertices, U taking back
// exactly the last command) before its figures are printed.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "aced/command_exec.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "arch_bench.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "win/ui_driver.h"

namespace {

using arch::testing::memoryBytes;

struct Figures {
    int count = 0;
    double seconds = 0.0, bytes = 0.0;
};

AcDbDatabase* freshDrawing() {
    aced::documents::closeAll(false);
    AcApDocument* doc = nullptr;
    if (aced::documents::newDrawing(doc) != Acad::eOk) return nullptr;
    return acdbHostApplicationServices()->workingDatabase();
}

// The entities of model space of the kind.
template <class Entity>
int countOf(AcDbDatabase* db) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
    int n = 0;
    for (AcDbObjectId id : space->entityIds()) {
        AcDbObject* obj = nullptr;
        if (id.isErased() || acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) continue;
        if (Entity::cast(obj) != nullptr) ++n;
        obj->close();
    }
    space->close();
    return n;
}

std::wstring point(double x, double y) { return std::to_wstring(x) + L"," + std::to_wstring(y); }

// `n` LINE commands, each of one segment; false when the drawing does not hold them all, or U
// does not take back exactly the last one.
bool lines(int n, Figures& f) {
    AcDbDatabase* db = freshDrawing();
    if (db == nullptr) return false;
    const double before = memoryBytes();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        auto& queue = win::ui::inputQueue();
        queue.pushToken(point(i, 0));
        queue.pushToken(point(i, 1));
        queue.pushToken(L"");
        if (aced::runTypedCommand(L"LINE").status != aced::CommandResult::Status::Ended) return false;
    }
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.bytes = memoryBytes() - before;
    f.count = countOf<AcDbLine>(db);
    if (f.count != n) return false;
    aced::runTypedCommand(L"U");
    return countOf<AcDbLine>(db) == n - 1;
}

// One PLINE of `n` points along a zigzag.
bool polyline(int n, Figures& f) {
    AcDbDatabase* db = freshDrawing();
    if (db == nullptr) return false;
    auto& queue = win::ui::inputQueue();
    for (int i = 0; i < n; ++i) queue.pushToken(point(i, i % 2));
    queue.pushToken(L"");
    const double before = memoryBytes();
    const auto start = std::chrono::steady_clock::now();
    if (aced::runTypedCommand(L"PLINE").status != aced::CommandResult::Status::Ended) return false;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.bytes = memoryBytes() - before;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
    const std::vector<AcDbObjectId> ids = space->entityIds();
    space->close();
    AcDbPolyline* pl = nullptr;
    if (ids.size() != 1 || acdbOpenObject(pl, ids[0], AcDb::kForRead) != Acad::eOk) return false;
    f.count = static_cast<int>(pl->numVerts());
    pl->close();
    return f.count == n;
}

// Prints both sizes and the growth per item; false when a result was wrong.
bool report(const char* what, const char* item, int small, int large, bool (*run)(int, Figures&)) {
    Figures a, b;
    if (!run(small, a) || !run(large, b)) {
        std::printf("%-6s wrong result: %d and %d %ss made\n", what, a.count, b.count, item);
        return false;
    }
    const auto per = [](const Figures& f, double v) { return v / f.count; };
    for (const Figures* f : {&a, &b})
        std::printf("%-6s %7d %ss %9.3f s %9.1f MB | %8.2f us %8.0f bytes per %s\n", what, f->count, item, f->seconds,
                    f->bytes / 1e6, 1e6 * per(*f, f->seconds), per(*f, f->bytes), item);
    const double time = per(b, b.seconds) / per(a, a.seconds);
    const double memory = per(a, a.bytes) > 0 ? per(b, b.bytes) / per(a, a.bytes) : 0.0;
    std::printf("%-6s per %s, %d against %d: time x %.2f, memory x %.2f (aim: at most x 1.5)\n", what, item, large,
                small, time, memory);
    return true;
}

}  // namespace

int main() {
    static const arch::testing::TempFolder folder{"command-bench"};
    arch::testing::pointPlatformAtTestFolder(folder.path());
    aced::output::setEcho(false);
    bool ok = report("LINE", "command", 10000, 20000, lines);
    ok = report("PLINE", "point", 5000, 20000, polyline) && ok;
    aced::documents::closeAll(false);
    return ok ? 0 : 1;
}
