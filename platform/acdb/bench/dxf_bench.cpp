// Opening and saving generated floor plans: square grids of rooms whose walls are single LINE
// entities or pairs of parallel lines, at about 4,000, 16,000 and 40,000 entities. For each plan
// it reports the time of a bare pass that only reads the file and splits it into group-code/value
// pairs (what no reader can go under), the time to open the file into a database and the time to
// save it again, and checks the two aims: open + save of the largest plan of single lines within
// 10 times its bare pass, and the time per entity at the largest plan within 1.5 times the time
// per entity at the smallest one. Each time is the best of a few runs.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDxfFile.h"
#include "AcDbLine.h"
#include "arch_bench.h"
#include "arch_fixtures.h"
#include "dbmain.h"
#include "win/paths.h"

namespace {

using arch::testing::bestSeconds;

// A grid of n x n rooms of 5 units: every wall segment between two grid points once, as one
// line, or as two lines 0.2 apart.
int writePlan(const std::string& path, int n, bool doubleLines) {
    AcDbDatabase db(true, true);
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return 0;
    int count = 0;
    auto wall = [&](double x0, double y0, double x1, double y1, double dx, double dy) {
        const int copies = doubleLines ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
            const double off = doubleLines ? (c == 0 ? -0.1 : 0.1) : 0.0;
            auto* line = new AcDbLine(AcGePoint3d(x0 + off * dx, y0 + off * dy, 0),
                                      AcGePoint3d(x1 + off * dx, y1 + off * dy, 0));
            if (space->appendAcDbEntity(line) == Acad::eOk) {
                line->close();
                ++count;
            } else {
                delete line;
            }
        }
    };
    const double size = 5.0;
    for (int row = 0; row <= n; ++row)
        for (int col = 0; col < n; ++col)
            wall(col * size, row * size, (col + 1) * size, row * size, 0, 1);
    for (int col = 0; col <= n; ++col)
        for (int row = 0; row < n; ++row)
            wall(col * size, row * size, col * size, (row + 1) * size, 1, 0);
    space->close();
    const std::wstring name = win::paths::fromNative(path);
    if (acdbWriteDxfFile(&db, name.c_str()) != Acad::eOk) return 0;
    return count;
}

// Reads the file and splits it into pairs of a group code (as a number) and its value text.
std::size_t barePass(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string data(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    std::vector<std::pair<int, std::string_view>> pairs;
    std::size_t at = 0;
    auto nextLine = [&](std::string_view& line) {
        if (at >= data.size()) return false;
        std::size_t end = data.find('\n', at);
        if (end == std::string::npos) end = data.size();
        std::size_t stop = end;
        if (stop > at && data[stop - 1] == '\r') --stop;
        line = std::string_view(data).substr(at, stop - at);
        at = end + 1;
        return true;
    };
    std::string_view code, value;
    while (nextLine(code) && nextLine(value))
        pairs.emplace_back(std::atoi(std::string(code).c_str()), value);
    return pairs.size();
}

// The model-space entities of a DXF file; -1 when it does not open.
int entitiesIn(const std::string& path) {
    AcDbDatabase db(false, true);
    const std::wstring name = win::paths::fromNative(path);
    if (acdbReadDxfFile(&db, name.c_str()) != Acad::eOk) return -1;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
    const int n = static_cast<int>(space->entityIds().size());
    space->close();
    return n;
}

// What this program does when started by itself on one file ("--bare plan" or "--cold plan
// copy"): the bare pass, or an open and a save, once; the seconds on stdout.
int runOnce(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    if (std::strcmp(argv[1], "--bare") == 0) {
        if (barePass(argv[2]) == 0) return 1;
        std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return 0;
    }
    if (argc != 4 || std::strcmp(argv[1], "--cold") != 0) return 1;
    // The drawing is closed after the time is taken.
    AcDbDatabase db(false, true);
    const std::wstring plan = win::paths::fromNative(argv[2]), copy = win::paths::fromNative(argv[3]);
    if (acdbReadDxfFile(&db, plan.c_str()) != Acad::eOk || acdbWriteDxfFile(&db, copy.c_str(), 16) != Acad::eOk) return 1;
    std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}

// The seconds that a fresh process of this program said, the best of three processes (each one
// cold); negative when one failed.
double freshSeconds(const std::string& self, const std::string& arguments) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        std::FILE* said = popen(("'" + self + "' " + arguments).c_str(), "r");
        if (said == nullptr) return -1.0;
        double seconds = -1.0;
        if (std::fscanf(said, "%lf", &seconds) != 1) seconds = -1.0;
        if (pclose(said) != 0 || seconds < 0.0) return -1.0;
        best = std::min(best, seconds);
    }
    return best;
}

struct Result {
    const char* kind;
    int entities = 0;
    std::uintmax_t bytes = 0;
    double bare = 0, open = 0, save = 0;
    double perEntity() const { return (open + save) / entities; }
};

Result measure(const arch::testing::TempFolder& folder, const char* kind, int n, bool doubleLines) {
    Result r;
    r.kind = kind;
    const std::string plan = folder.file(std::string("plan-") + kind + "-" + std::to_string(n) + ".dxf");
    const std::string copy = folder.file("copy.dxf");
    r.entities = writePlan(plan, n, doubleLines);
    r.bytes = std::filesystem::file_size(plan);
    const std::wstring planName = win::paths::fromNative(plan);
    const std::wstring copyName = win::paths::fromNative(copy);
    r.bare = bestSeconds([&] { barePass(plan); });
    std::unique_ptr<AcDbDatabase> db;
    // Opening makes the database and reads the file; the drawing of the run before is closed
    // beforehand.
    r.open = bestSeconds(
        [&] {
            db = std::make_unique<AcDbDatabase>(false, true);
            std::wstring message;
            if (acdbReadDxfFile(db.get(), planName.c_str(), &message) != Acad::eOk)
                std::fprintf(stderr, "cannot open the plan: %ls\n", message.c_str());
        },
        [&] { db.reset(); });
    r.save = bestSeconds([&] {
        std::wstring message;
        if (acdbWriteDxfFile(db.get(), copyName.c_str(), 16, &message) != Acad::eOk)
            std::fprintf(stderr, "cannot save the plan: %ls\n", message.c_str());
    });
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3) return runOnce(argc, argv);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    arch::testing::TempFolder folder("arch-bench");
    struct Plan { const char* kind; int n; bool doubleLines; };
    // Single lines: 2n(n+1) entities; double lines: 4n(n+1).
    const Plan plans[] = {{"single", 44, false}, {"single", 89, false}, {"single", 141, false},
                          {"double", 31, true},  {"double", 63, true},  {"double", 100, true}};
    std::vector<Result> results;
    std::printf("%-7s %9s %9s %9s %9s %9s %11s %10s\n", "walls", "entities", "MB", "bare s",
                "open s", "save s", "(o+s)/bare", "us/entity");
    for (const Plan& p : plans) {
        const Result r = measure(folder, p.kind, p.n, p.doubleLines);
        std::printf("%-7s %9d %9.2f %9.3f %9.3f %9.3f %11.1f %10.2f\n", r.kind, r.entities,
                    static_cast<double>(r.bytes) / 1e6, r.bare, r.open, r.save,
                    (r.open + r.save) / r.bare, r.perEntity() * 1e6);
        std::fflush(stdout);
        results.push_back(r);
    }
    bool met = true;
    for (std::size_t first : {std::size_t(0), std::size_t(3)}) {
        const Result& small = results[first];
        const Result& large = results[first + 2];
        const double ratio = (large.open + large.save) / large.bare;
        const double growth = large.perEntity() / small.perEntity();
        std::printf("%s lines: open + save at %d entities = %.1f x the bare pass (aim <= 10); "
                    "time per entity %d vs %d = %.2f (aim <= 1.5)\n",
                    small.kind, large.entities, ratio, large.entities, small.entities, growth);
        if (first == 0 && ratio > 10) met = false;
        if (growth > 1.5) met = false;
    }
    std::printf("the largest plans in a fresh process, cold:\n");
    for (std::size_t largest : {std::size_t(2), std::size_t(5)}) {
        const Result& r = results[largest];
        const std::string plan = folder.file(std::string("plan-") + r.kind + "-" + std::to_string(plans[largest].n) + ".dxf");
        const std::string copy = folder.file("cold-copy.dxf");
        const double bare = freshSeconds(self, "--bare '" + plan + "'");
        const double cold = freshSeconds(self, "--cold '" + plan + "' '" + copy + "'");
        const int kept = entitiesIn(copy);
        if (bare <= 0.0 || cold <= 0.0 || kept != r.entities) {
            std::printf("%s lines: the fresh process failed (%d of %d entities saved)\n", r.kind, kept, r.entities);
            met = false;
            continue;
        }
        std::printf("%s lines: %d entities, bare pass %.3f s, open + save %.3f s = %.1f x the bare pass (aim <= 10); "
                    "%.1f x the warm bare pass\n",
                    r.kind, r.entities, bare, cold, cold / bare, cold / r.bare);
        if (cold > 10 * bare) met = false;
    }
    std::printf(met ? "aims met\n" : "aims missed\n");
    return 0;
}
