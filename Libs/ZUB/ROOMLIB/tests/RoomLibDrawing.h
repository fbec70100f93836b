// Small drawings of wall lines for the tests of the room-outline library: walls appended to
// model space on wall layers, the library's graph read back, and a run of the steps over every
// wall of model space. Each test starts and ends with an empty library.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "AcDbArc.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "EedTestDrawing.h"
#include "RoomLibGraph.h"
#include "ZubResStringDouble.h"
#include "aced/output.h"
#include "acedss.h"

namespace roomtest {

using eedtest::Name;

struct Seg {
    double x1, y1, x2, y2;
};

class RoomLibDrawing : public eedtest::ElementDrawing {
protected:
    void SetUp() override {
        eedtest::ElementDrawing::SetUp();
        InitROOMLIB();
        aced::output::setEcho(false);
        aced::output::clearCaptured();
        auto& texts = zubtest::resourceTexts();
        texts[5004] = L"The time limit of the room search has passed.";
        texts[5012] = L"%d room outlines found.";
        texts[5020] = L"The block LUECKE cannot be loaded.";
        texts[5021] = L"The room search stops after %d outlines.";
    }
    void TearDown() override {
        for (Name& set : sets_) acedSSFree(set.n);
        InitROOMLIB();
        zubtest::resourceTexts().clear();
        aced::output::setEcho(true);
        eedtest::ElementDrawing::TearDown();
    }

    void layer(const ACHAR* name) {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        if (!table->has(name)) {
            auto* rec = new AcDbLayerTableRecord;
            rec->setName(name);
            table->add(rec);
            rec->close();
        }
        table->close();
    }

    Name on(AcDbEntity* ent, const ACHAR* layerName) {
        layer(layerName);
        ent->setLayer(layerName);
        Name name;
        append(ent, name.n);
        return name;
    }

    Name wall(double x1, double y1, double x2, double y2, const ACHAR* layerName = L"M_WAND", double thickness = 0.0) {
        auto* l = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
        l->setThickness(thickness);
        return on(l, layerName);
    }
    // A closed ring of walls through the corners.
    std::vector<Name> ring(const std::vector<AcGePoint2d>& corners) {
        std::vector<Name> walls;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const AcGePoint2d& a = corners[i];
            const AcGePoint2d& b = corners[(i + 1) % corners.size()];
            walls.push_back(wall(a.x, a.y, b.x, b.y));
        }
        return walls;
    }
    std::vector<Name> rectangle(double x1, double y1, double x2, double y2) {
        return ring({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
    }
    // A two-vertex lightweight polyline wall.
    Name polylineWall(double x1, double y1, double x2, double y2, double bulge, const ACHAR* layerName = L"M_WAND") {
        auto* p = new AcDbPolyline;
        p->addVertexAt(0, AcGePoint2d(x1, y1), bulge);
        p->addVertexAt(1, AcGePoint2d(x2, y2), 0.0);
        return on(p, layerName);
    }

    // A set of every model-space entity.
    ads_name& everything() {
        sets_.emplace_back();
        ads_name& s = sets_.back().n;
        EXPECT_EQ(acedSSAdd(nullptr, nullptr, s), RTNORM);
        for (AcDbObjectId id : entities()) {
            ads_name n, result;
            acdbGetAdsName(n, id);
            acedSSAdd(n, s, result);
        }
        return s;
    }
    std::vector<AcDbObjectId> entities() const {
        std::vector<AcDbObjectId> out;
        AcDbObjectPointer<AcDbBlockTableRecord> space(db()->modelSpaceId(), AcDb::kForRead);
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (it->start(); !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            AcDbObjectPointer<AcDbEntity> e(id, AcDb::kForRead);
            if (e.openStatus() == Acad::eOk && !e->isErased()) out.push_back(id);
        }
        delete it;
        return out;
    }

    // Erases every entity of model space, between the cases of a table.
    void clearDrawing() {
        for (AcDbObjectId id : entities()) {
            ads_name n;
            acdbGetAdsName(n, id);
            acdbEntDel(n);
        }
    }

    // Steps 1 to 3 over every wall of model space.
    int buildGraph() {
        const int one = SCHRITT1Verlaengern(everything());
        const int two = SCHRITT2Verschneiden();
        SCHRITT3Stutzen();
        return one == RTNORM ? two : one;
    }
    // And the search, with a deadline a minute ahead.
    int search() {
        buildGraph();
        OpenROOMLIB(std::time(nullptr) + 60);
        return SCHRITT4Backtracking();
    }

    static std::vector<const outline_segment*> segments() {
        std::vector<const outline_segment*> out;
        for (const outline_segment* s = roomlib::state().segments; s != nullptr; s = s->next) out.push_back(s);
        return out;
    }
    // The segments as their end points, rounded to 0.001, in list order.
    static std::vector<std::wstring> segmentTexts() {
        std::vector<std::wstring> out;
        for (const outline_segment* s : segments()) out.push_back(text(s));
        return out;
    }
    static std::wstring text(const outline_segment* s) {
        wchar_t buffer[128];
        std::swprintf(buffer, 128, L"%g,%g-%g,%g", round(s->start->x), round(s->start->y), round(s->end->x),
                      round(s->end->y));
        return buffer;
    }
    static double round(double v) { return std::round(v * 1000.0) / 1000.0 + 0.0; }
    static std::vector<std::wstring> handlesOf(const outline_segment* s) {
        std::vector<std::wstring> out;
        for (const hanlist* h = s->handles; h != nullptr; h = h->next) out.push_back(h->handle);
        return out;
    }
    static int edges(const closed_polyline* p) {
        int n = 0;
        while (n < kRoomLibMaxEdges && p->edges[n].segment != nullptr) ++n;
        return n;
    }
    // layer() hands out a copy for the caller to free.
    static std::wstring layerOf(const AcDbEntity* entity) {
        ACHAR* name = entity->layer();
        std::wstring text = name != nullptr ? name : L"";
        std::free(name);
        return text;
    }
    static std::wstring printed() { return aced::output::captured(); }

private:
    std::deque<Name> sets_;
};

}  // namespace roomtest
