// The room update at the end of a grip edit on drawings of 100, 1,000 and 10,000 rooms, in one
// process as the host runs it (the product started, Kavrax loaded through the dynamic linker):
//   polyline rooms  rooms made from rectangular polylines; one room's corner is moved inside a
//                   grip command (its start and end as the host tells them to the editor
//                   reactor), and the command's end runs the update engine;
//   wall rooms      rooms picked in the cells of a grid of walls (ArchRoomByPoint); the end grip
//                   of a wall in the middle of the plan is moved by GRIPEDIT across the wall and
//                   back, with the update of its rooms at the command's end.
// Before it prints a drawing's figure it checks the rooms: as many as made, their net areas
// what the edits leave (the moved corner's triangle added to the polyline room; after each edit
// of the wall the two rooms beside it changed by the triangle it swept, and back again).
// It reports the time of the command (the best of about thirty: an edit of a few milliseconds or less
// swings with the machine's load and the allocator's state) per drawing size. Aim: at 10,000 rooms
// at most 1.2 times the time at 100 rooms, since only the rooms that changed are worked on.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "ArchCRaumEditorReact.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "acrx/linker.h"
#include "mainroad_plan.h"

namespace {

using mainroadbench::GridPlan;

constexpr double kSide = 4.0;

// A closed rectangular polyline in model space; its id.
AcDbObjectId rectangle(AcDbDatabase* db, double x, double y) {
    auto* pline = new AcDbPolyline();
    const AcGePoint2d corners[] = {{x, y}, {x + kSide, y}, {x + kSide, y + kSide}, {x, y + kSide}};
    for (unsigned i = 0; i < 4; ++i) pline->addVertexAt(i, corners[i]);
    pline->setClosed(true);
    AcDbObjectId id;
    InDenModelSpace(id, pline, db);
    pline->close();
    return id;
}

// A room over the partial space of the polyline, bounded by it, as the spaces application makes it.
void roomFrom(AcDbDatabase* db, const AcDbObjectId& outline) {
    AcDbObjectIdArray plines;
    plines.append(outline);
    std::vector<ZUB_CAecGeometry*> geometries;
    ZUB_CAecGeometry::createFromPolyArray(geometries, plines, db);
    for (ZUB_CAecGeometry* geometry : geometries) {
        auto* room = new QuorvelSpace();
        if (geometry->getbInitIsOk() != 0 && room->Initialisierung(L"ZUB_RAUM") != 0) {
            room->addAecSpace(geometry->getIdAec());
            room->addBoundingAecWall(outline);
            room->close();
        }
        delete geometry;
    }
}

// The time of one grip edit of the first room's corner with its command end; `moved` is how far
// the corner went up in the end.
double cornerEdit(AcDbDatabase* db, const AcDbObjectId& outline, double& moved) {
    ArchCRaumEditorReact reactor;
    moved = 0.0;
    return arch::testing::bestSeconds(
        [&] {
            reactor.commandWillStart(L"GRIP_STRETCH");
            AcDbPolyline* pline = nullptr;
            if (acdbOpenObject(pline, outline, AcDb::kForWrite) == Acad::eOk) {
                moved += 0.25;
                pline->setPointAt(2, AcGePoint2d(kSide, kSide + moved));
                pline->close();
            }
            reactor.commandEnded(L"GRIP_STRETCH");
        },
        [&] { GetAppFromDbx().updateRooms(db); }, 31);
}

// The polyline rooms of a drawing of `rooms` rooms: the time of the corner's edit; negative
// (and said) when the rooms are not what the edit leaves.
double polylineRooms(int rooms) {
    AcApDocument* doc = nullptr;
    if (aced::documents::newDrawing(doc) != Acad::eOk) return -1.0;
    AcDbDatabase* db = doc->database();
    CZubAecSpacesApp::initStandardDictEntries(db);
    const int perRow = 100;
    AcDbObjectId edited;
    for (int i = 0; i < rooms; ++i) {
        const AcDbObjectId outline = rectangle(db, (i % perRow) * (kSide + 1.0), (i / perRow) * (kSide + 1.0));
        if (i == 0) edited = outline;
        roomFrom(db, outline);
    }
    GetAppFromDbx().updateRooms(db);
    double moved = 0.0;
    const double seconds = cornerEdit(db, edited, moved);
    GetAppFromDbx().updateRooms(db);
    // The moved corner adds a triangle of the side's width and the corner's way.
    int made = 0;
    const double area = mainroadbench::netAreaOf(db, made), want = rooms * kSide * kSide + kSide * moved / 2.0;
    acDocManager->closeDocument(doc);
    if (made != rooms || std::abs(area - want) > 1e-6 * want) {
        std::printf("wrong rooms after the corner's edit: %d of %.4f m2 (want %d of %.4f)\n", made, area, rooms, want);
        return -1.0;
    }
    return seconds;
}

// The net area of every room of the drawing, in the order of the drawing's rooms (a missing
// room has no area). One block of memory: what the check leaves behind between two timed edits
// is not for the next edit's allocations to clear up.
std::vector<std::pair<AcDbObjectId, double>> roomAreas(AcDbDatabase* db) {
    const AcDbObjectIdArray ids = QuorvelSpacePrefs::getIdArrayRoom(db);
    std::vector<std::pair<AcDbObjectId, double>> areas;
    areas.reserve(static_cast<std::size_t>(ids.length()));
    for (int i = 0; i < ids.length(); ++i) {
        QuorvelSpace* room = nullptr;
        if (acdbOpenObject(room, ids[i], AcDb::kForRead) != Acad::eOk) {
            areas.emplace_back(ids[i], -1.0);
            continue;
        }
        areas.emplace_back(ids[i], room->getdFlaecheNetto());
        room->close();
    }
    return areas;
}

// The plan of walls of about `rooms` rooms: the time of the wall's GRIPEDIT; negative (and said)
// when the rooms are not those of the plan before, when the edit away did not change the two
// rooms beside the wall (one gains what the other loses) or the edit back did not restore them.
double wallRooms(int rooms) {
    int columns = static_cast<int>(std::lround(std::sqrt(rooms)));
    while (rooms % columns != 0 && columns > 1) --columns;
    const int rows = rooms / columns;
    const GridPlan g = arch::testing::makeGridPlan(columns, rows, 4242u + static_cast<unsigned>(rooms));
    AcApDocument* doc = nullptr;
    if (aced::documents::newDrawing(doc) != Acad::eOk) return -1.0;
    AcDbDatabase* db = doc->database();
    mainroadbench::defineStampBlocks(db);
    const AcDbObjectIdArray walls = mainroadbench::drawWalls(db, g);
    CZubAecSpacesApp::initStandardDictEntries(db);
    const bool viewed = mainroadbench::typed(L"ZOOM", {L"E"});
    const bool picked = mainroadbench::roomsByPoint(g).status == aced::CommandResult::Status::Ended;
    win::ui::clearTranscript();
    aced::output::clearCaptured();
    const bool made = viewed && picked && mainroadbench::roomsOfPlan(db, g);
    // The end of the wall goes 0.1 across it (less than half its width, so that it stays on the
    // wall it meets): the room on one side loses about a triangle of the wall's length and that,
    // the room on the other side gains it.
    const std::vector<std::pair<AcDbObjectId, double>> before = roomAreas(db);
    constexpr double kAcross = 0.1;
    AecDbWall* wall = nullptr;
    double triangle = 0.0;
    if (acdbOpenObject(wall, mainroadbench::middleWall(walls, columns, rows), AcDb::kForRead) == Acad::eOk) {
        triangle = wall->length() * kAcross / 2.0;
        wall->close();
    }
    bool followed = true;
    const auto check = [&](int done) {
        if (done == 0) return;
        const std::vector<std::pair<AcDbObjectId, double>> now = roomAreas(db);
        int changed = 0;
        double net = 0.0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const double area = before[i].second;
            const bool same = i < now.size() && now[i].first == before[i].first && now[i].second >= 0.0;
            const double change = same ? now[i].second - area : 1e300;
            if (std::abs(change) > 1e-6 * area) {
                ++changed;
                net += change;
                if (done % 2 == 1 && std::abs(std::abs(change) - triangle) > 0.1 * triangle) followed = false;
            }
        }
        followed = followed && now.size() == before.size() && changed == (done % 2 == 1 ? 2 : 0) &&
                   std::abs(net) < 0.1 * triangle;
    };
    bool edited = false;
    const double seconds = made ? mainroadbench::wallEditSeconds(walls, columns, rows, edited, 30, kAcross, check) : 0.0;
    acDocManager->closeDocument(doc);
    if (!made || !edited || !followed) {
        std::printf("wrong rooms %s the wall's edit at %d rooms\n", made ? "after" : "before", rooms);
        return -1.0;
    }
    return seconds;
}

// The ratio of the last to the first figure, said against its aim.
void report(const char* what, const std::vector<double>& seconds, double aim) {
    const double ratio = seconds.front() > 0.0 ? seconds.back() / seconds.front() : 0.0;
    std::printf("%s, largest against smallest drawing: x %.2f (aim: at most x %.1f)\n", what, ratio, aim);
}

}  // namespace

int main(int argc, char** argv) {
    // Sizes may be given as arguments (rooms), e.g. "kavrax_bench 10000".
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {100, 1000, 10000};
    static const arch::testing::TempFolder folder{"kavrax-bench"};
    if (!mainroadbench::startSession(folder.path())) return 1;
    std::printf("grip edit with the update at the command's end    %12s %12s\n", "polyline ms", "wall ms");
    std::vector<double> corner, wall;
    for (const int rooms : sizes) {
        corner.push_back(polylineRooms(rooms));
        wall.push_back(wallRooms(rooms));
        if (corner.back() < 0.0 || wall.back() < 0.0) return 1;
        std::printf("  %6d rooms %37.4f %12.4f\n", rooms, 1000.0 * corner.back(), 1000.0 * wall.back());
        std::fflush(stdout);
    }
    if (sizes.size() > 1) {
        report("polyline rooms", corner, 1.2);
        report("wall rooms", wall, 1.2);
    }
    acrx::endSession([] { aced::documents::closeAll(false); });
    return 0;
}
