// The traceable area calculation through its entry on drawings of 100, 1,000 and 10,000 rooms:
// L shapes, rooms with a half-round bay and rooms with a hole, each with its area sketch. Reports
// the time per room (the best of three passes over all rooms) per drawing size. Aim: the time per
// room at 10,000 rooms at most 1.2 times that at 100 rooms.
#include <cstdio>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "QuorvelSpace.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "arch_bench.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "rxdlinker.h"

namespace {

struct Vertex {
    double x, y, bulge;
};

AcDbObjectId polyline(AcDbDatabase* db, const std::vector<Vertex>& outline, double dx, double dy) {
    auto* pline = new AcDbPolyline();
    for (unsigned i = 0; i < outline.size(); ++i)
        pline->addVertexAt(i, AcGePoint2d(outline[i].x + dx, outline[i].y + dy), outline[i].bulge);
    pline->setClosed(true);
    AcDbObjectId id;
    InDenModelSpace(id, pline, db);
    pline->close();
    return id;
}

// A room over the AEC space of the outlines; its id (null when none was made).
AcDbObjectId room(AcDbDatabase* db, const std::vector<std::vector<Vertex>>& outlines, double dx, double dy) {
    AcDbObjectIdArray plines;
    for (const auto& outline : outlines) plines.append(polyline(db, outline, dx, dy));
    std::vector<ZUB_CAecGeometry*> geometries;
    ZUB_CAecGeometry::createFromPolyArray(geometries, plines, db);
    AcDbObjectId id;
    for (ZUB_CAecGeometry* geometry : geometries) {
        auto* r = new QuorvelSpace();
        if (geometry->getbInitIsOk() != 0 && r->Initialisierung(L"ZUB_RAUM") != 0) {
            r->addAecSpace(geometry->getIdAec());
            id = r->objectId();
            r->close();
        }
        delete geometry;
    }
    return id;
}

// Every room through the entry with its sketch.
void evaluateAll(const std::vector<AcDbObjectId>& rooms) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    for (const AcDbObjectId& id : rooms) {
        QuorvelSpace* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForWrite) != Acad::eOk) continue;
        app.pEvaluatedRoom = r;
        app.iEvaluationMode = 1;
        app.FlaecheNachvoll();
        r->close();
    }
    app.pEvaluatedRoom = nullptr;
    app.iEvaluationMode = 0;
}

}  // namespace

int main() {
    static const arch::testing::TempFolder folder{"checkable-bench"};
    arch::testing::pointPlatformAtTestFolder(folder.path());
    if (!acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false) || !acrxDynamicLinker->loadModule(L"Kavrax.arx", false)) {
        std::printf("Kavrax could not be loaded\n");
        return 1;
    }
    const std::vector<std::vector<std::vector<Vertex>>> kinds = {
        {{{0, 0, 0}, {6, 0, 0}, {6, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}}},
        {{{0, 0, 0}, {4, 0, 1.0}, {4, 2, 0}, {0, 2, 0}}},
        {{{0, 0, 0}, {6, 0, 0}, {6, 4, 0}, {0, 4, 0}}, {{1, 1, 0}, {2.2, 1, 0}, {2.2, 1.5, 0}, {1, 1.5, 0}}},
    };
    std::printf("traceable area calculation with its sketch, per room\n");
    double first = 0.0, last = 0.0;
    for (const int count : {100, 1000, 10000}) {
        AcDbDatabase db(true, true);
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        CZubAecSpacesApp::initStandardDictEntries(&db);
        std::vector<AcDbObjectId> rooms;
        for (int i = 0; i < count; ++i) {
            const AcDbObjectId id = room(&db, kinds[i % kinds.size()], (i % 100) * 10.0, (i / 100) * 10.0);
            if (!id.isNull()) rooms.push_back(id);
        }
        const double seconds = arch::testing::bestSeconds([&] { evaluateAll(rooms); }) / count;
        if (count == 100) first = seconds;
        last = seconds;
        std::printf("  %6d rooms: %.9f s per room\n", count, seconds);
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    std::printf("10,000 against 100 rooms: x %.2f (aim: at most x 1.2)\n", first > 0.0 ? last / first : 0.0);
    return 0;
}
