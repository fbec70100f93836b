// The generated floor plans of the main job's benchmarks, in one process as the host runs it:
// the session (the host's product start, a new drawing, Kavrax loaded through the dynamic
// linker, the room book template), the room stamp blocks, the walls of a grid plan, the view on
// the whole plan and the rooms picked in every cell.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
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
#include "ZubReg.h"
#include "aced/command_exec.h"
#include "aced/documents.h"
#include "aced/output.h"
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

}  // namespace mainroadbench
