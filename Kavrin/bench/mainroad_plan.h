// The generated floor plans of the main job's benchmarks, in one process as the host runs it:
// the session (the host's product start, a new drawing, Kavrax loaded through the dynamic
// linker, the room book template), the room stamp blocks, the walls of a grid plan, the view on
// the whole plan, the rooms picked in every cell, the checks of the rooms made and the grip
// edit of one wall.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbViewportTable.h"
#include "AecApp.h"
#include "AecDbWall.h"
#include "AecHostCommands.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZubReg.h"
#include "aced/command_exec.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "arch_bench.h"
#include "arch_fixtures.h"
#include "arch_grid_plan.h"
#include "arch_module_sandbox.h"
#include "roombook_drawing.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"
#include "xl/Application.h"

namespace mainroadbench {

using arch::testing::GridPlan;
using arch::testing::PlanLine;

constexpr double kWall = 0.24;

// The walls of the plan, one per grid edge; their ids.
inline AcDbObjectIdArray drawWalls(AcDbDatabase* db, const GridPlan& g) {
    AcDbObjectIdArray ids;
    for (const PlanLine& l : arch::testing::gridEdges(g)) {
        AcDbObjectId id;
        if (aecAddWall(db, AcGePoint3d(l.x0, l.y0, 0), AcGePoint3d(l.x1, l.y1, 0), kWall, 2.5, AecDbWall::kCenter,
                       id) == Acad::eOk)
            ids.append(id);
    }
    return ids;
}

// The room stamp blocks, as a drawing prepared for rooms holds them: "Space1_Centered" with the
// name, number and the two area texts, "Number" with the number alone.
inline void defineStampBlocks(AcDbDatabase* db) {
    struct Block {
        const wchar_t* name;
        std::vector<std::pair<const wchar_t*, double>> tags;  // tag and its height above the origin
    };
    const Block blocks[] = {{L"Space1_Centered", {{L"ZIMMER", 1.5}, {L"NUMMER", 0.0}, {L"M2", -1.5}, {L"M1", -3.0}}},
                            {L"Number", {{L"NUMMER", 0.0}}}};
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return;
    for (const Block& b : blocks) {
        auto* record = new AcDbBlockTableRecord();
        record->setName(b.name);
        for (const auto& [tag, y] : b.tags) {
            auto* definition = new AcDbAttributeDefinition();
            definition->setPosition(AcGePoint3d(-2.0, y, 0.0));
            definition->setHeight(1.0);
            definition->setTextString(L"-");
            definition->setTag(tag);
            record->appendAcDbEntity(definition);
            definition->close();
        }
        if (table->add(record) != Acad::eOk) {
            delete record;
            continue;
        }
        record->close();
    }
    table->close();
}

// The active view on the whole plan.
inline void viewWholePlan(AcDbDatabase* db, const GridPlan& g) {
    AcDbViewportTable* table = nullptr;
    if (db->getViewportTable(table, AcDb::kForRead) != Acad::eOk) return;
    AcDbViewportTableRecord* active = nullptr;
    if (table->getAt(L"*Active", active, AcDb::kForWrite) == Acad::eOk) {
        active->setCenterPoint(AcGePoint2d(g.xs.back() / 2, g.ys.back() / 2));
        active->setHeight(std::max(g.xs.back(), g.ys.back()) + 2.0);
        active->close();
    }
    table->close();
}

// The session of a benchmark in the folder: the platform pointed at it, the room book template
// written, the product started, a first drawing and Kavrax loaded. False (and said) on failure.
inline bool startSession(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    aced::output::setEcho(false);  // the prompts of thousands of picks
    arch::testing::pointPlatformAtTestFolder(folder);
    fs::create_directories(folder / "c" / "Temp");
    if (!roombook::writeTemplate(folder / "c" / "Comprehensible Areas List.xlt")) return false;
    SetPlavex14VarToUser(L"PLVXTEMP", L"C:\\Temp");
    xl::registerServer();
    xl::registerInstallation(L"C:\\Program Files\\Microsoft Office\\OFFICE\\EXCEL.EXE");
    aecStartProduct();
    AcApDocument* first = nullptr;
    if (aced::documents::newDrawing(first) != Acad::eOk ||
        !acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false) || !acrxDynamicLinker->loadModule(L"Kavrax.arx", false)) {
        std::printf("Kavrax could not be loaded\n");
        return false;
    }
    AecAppDbx::find(L"Kavrax")->profile()->setString(L"ExcelTemplate", L"Template_1",
                                                     L"C:\\Comprehensible Areas List.xlt");
    return true;
}

// ArchRoomByPoint with a picked point in the middle of every cell of the plan.
inline aced::CommandResult roomsByPoint(const GridPlan& g) {
    const int columns = static_cast<int>(g.xs.size()) - 1, rows = static_cast<int>(g.ys.size()) - 1;
    win::ui::inputQueue().clear();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            wchar_t point[64];
            std::swprintf(point, 64, L"%.4f,%.4f", (g.xs[c] + g.xs[c + 1]) / 2, (g.ys[r] + g.ys[r + 1]) / 2);
            win::ui::inputQueue().pushToken(point);
        }
    win::ui::inputQueue().pushToken(L"");
    return aced::runTypedCommand(L"ArchRoomByPoint");
}

// A command typed with its answers; true when it ended.
inline bool typed(const wchar_t* command, std::initializer_list<std::wstring> answers) {
    win::ui::inputQueue().clear();
    for (const std::wstring& a : answers) win::ui::inputQueue().pushToken(a);
    const bool ended = aced::runTypedCommand(command).status == aced::CommandResult::Status::Ended;
    win::ui::inputQueue().clear();
    win::ui::clearTranscript();
    aced::output::clearCaptured();
    return ended;
}

inline std::wstring pointText(double x, double y) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.6f,%.6f", x, y);
    return text;
}

// The rooms of the drawing and the sum of their net areas.
inline double netAreaOf(AcDbDatabase* db, int& rooms) {
    const AcDbObjectIdArray ids = QuorvelSpacePrefs::getIdArrayRoom(db);
    rooms = 0;
    double total = 0.0;
    for (int i = 0; i < ids.length(); ++i) {
        QuorvelSpace* room = nullptr;
        if (acdbOpenObject(room, ids[i], AcDb::kForRead) != Acad::eOk) continue;
        ++rooms;
        total += room->getdFlaecheNetto();
        room->close();
    }
    return total;
}

// The inner area of every cell: the walls take half their width off each side.
inline double expectedArea(const GridPlan& g) {
    double total = 0.0;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.columns(); ++c)
            total += (g.xs[c + 1] - g.xs[c] - kWall) * (g.ys[r + 1] - g.ys[r] - kWall);
    return total;
}

// True when the drawing holds a room for every cell of the plan and their net areas sum to the
// cells' inner areas.
inline bool roomsOfPlan(AcDbDatabase* db, const GridPlan& g) {
    int rooms = 0;
    const double area = netAreaOf(db, rooms), want = expectedArea(g);
    return rooms == g.rows() * g.columns() && std::abs(area - want) <= 1e-6 * want;
}

// The wall that the grip edits move: the horizontal wall (they come first, row by row) in the
// middle row and column.
inline AcDbObjectId middleWall(const AcDbObjectIdArray& walls, int columns, int rows) {
    return walls[std::min(walls.length() - 1, (rows / 2) * columns + columns / 2)];
}

// GRIPEDIT of the end grip of the middle wall: the end goes `across` the wall and back again,
// or, with `across` 0, a little way into the wall it meets and back, so that no room changes its
// outline; the best of `edits` edits (an even number leaves the wall as it was). `ok` says
// whether every edit ended; `between(done)` runs before each edit and after the last, untimed,
// with the number of edits done.
inline double wallEditSeconds(const AcDbObjectIdArray& walls, int columns, int rows, bool& ok, int edits = 6,
                              double across = 0.0, const std::function<void(int)>& between = [](int) {}) {
    const AcDbObjectId id = middleWall(walls, columns, rows);
    AecDbWall* wall = nullptr;
    ok = false;
    if (acdbOpenObject(wall, id, AcDb::kForRead) != Acad::eOk) return 0.0;
    const AcGePoint3d start = wall->startPoint(), end = wall->endPoint();
    wall->close();
    const AcGeVector3d along = (end - start).normal();
    const AcGeVector3d step = across == 0.0 ? along * (kWall / 4) : AcGeVector3d(-along.y, along.x, 0.0) * across;
    ACHAR hex[17];
    id.handle().getIntoAsciiBuffer(hex);
    const std::wstring handle = std::wstring(L"#") + hex;
    int done = 0;
    ok = true;
    const double seconds = arch::testing::bestSeconds(
        [&] {
            const AcGePoint3d from = done % 2 == 0 ? end : end + step, to = done % 2 == 0 ? end + step : end;
            ok = typed(L"GRIPEDIT", {handle, pointText(from.x, from.y), pointText(to.x, to.y)}) && ok;
            ++done;
        },
        [&] { between(done); }, edits);
    between(done);
    return seconds;
}

}  // namespace mainroadbench
