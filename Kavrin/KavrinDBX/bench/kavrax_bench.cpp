// The room update at the end of a grip edit on drawings of 100, 1,000 and 10,000 rooms made from
// rectangular polylines: one room's corner is moved inside a grip command (its start and end as
// the host tells them to the editor reactor), and the command's end runs the update engine. It
// reports the time of the command (the best of a few runs) per drawing size. Aim: at 10,000 rooms
// at most 1.2 times the time at 100 rooms, since only the room that changed is worked on.
#include <cstdio>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "ArchCRaumEditorReact.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "arch_bench.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "rxdlinker.h"

namespace {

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

// The time of one grip edit of the first room's corner with its command end.
double gripEdit(AcDbDatabase* db, const AcDbObjectId& outline) {
    ArchCRaumEditorReact reactor;
    double offset = 0.0;
    return arch::testing::bestSeconds(
        [&] {
            reactor.commandWillStart(L"GRIP_STRETCH");
            AcDbPolyline* pline = nullptr;
            if (acdbOpenObject(pline, outline, AcDb::kForWrite) == Acad::eOk) {
                offset += 0.25;
                pline->setPointAt(2, AcGePoint2d(kSide, kSide + offset));
                pline->close();
            }
            reactor.commandEnded(L"GRIP_STRETCH");
        },
        [&] { GetAppFromDbx().updateRooms(db); }, 11);
}

}  // namespace

int main() {
    static const arch::testing::TempFolder folder{"kavrax-bench"};
    arch::testing::pointPlatformAtTestFolder(folder.path());
    if (!acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false) || !acrxDynamicLinker->loadModule(L"KavraxDBX.dbx", false)) {
        std::printf("KavraxDBX could not be loaded\n");
        return 1;
    }
    std::printf("grip edit of one room's corner with the update at the command's end\n");
    double first = 0.0, last = 0.0;
    for (const int rooms : {100, 1000, 10000}) {
        AcDbDatabase db(true, true);
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        CZubAecSpacesApp::initStandardDictEntries(&db);
        const int perRow = 100;
        AcDbObjectId edited;
        for (int i = 0; i < rooms; ++i) {
            const AcDbObjectId outline = rectangle(&db, (i % perRow) * (kSide + 1.0), (i / perRow) * (kSide + 1.0));
            if (i == 0) edited = outline;
            roomFrom(&db, outline);
        }
        GetAppFromDbx().updateRooms(&db);
        const double seconds = gripEdit(&db, edited);
        if (rooms == 100) first = seconds;
        last = seconds;
        std::printf("  %6d rooms: %.6f s\n", rooms, seconds);
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    const double ratio = first > 0.0 ? last / first : 0.0;
    std::printf("10,000 against 100 rooms: x %.2f (aim: at most x 1.2)\n", ratio);
    return 0;
}
