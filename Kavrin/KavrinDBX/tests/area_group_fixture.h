// A drawing for the area-group and gross-area tests: rooms from polylines, zones (area groups)
// made and nested by name, and the stand-in spaces application attached for the test's time, so
// that the drawing's groups can be listed.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AecDbZone.h"
#include "QuorvelSpacePrefs.h"
#include "libloaderapi.h"
#include "polyline_rooms.h"
#include "arch_fixtures.h"

namespace kavraxtest {

class AreaGroupDrawing : public PolylineRooms {
protected:
    void SetUp() override {
        PolylineRooms::SetUp();
        static HMODULE testApp = LoadLibraryW(((arch::testing::programFolder() / "kavrax_modules").wstring() + L"/KavraxDbxTestApp.arx").c_str());
        ASSERT_NE(testApp, nullptr);
        attach(testApp);
        QuorvelSpacePrefs::setCStringMember(QuorvelSpacePrefs::kNetAreaName, L"NGF", db.get());
    }
    void TearDown() override {
        attach(nullptr);
        PolylineRooms::TearDown();
    }
    // Records the module as the spaces application; null detaches it.
    static void attach(HMODULE module) {
        CZubAecSpacesApp& app = GetAppFromDbx();
        app.bKavraxAttached = module != nullptr ? 1 : 0;
        app.hKavrax = module;
    }

    // The zones of the pairs (parent, child), each made on its first mention, the children added
    // in order; a child "#n" is the n-th id of `members` (a space or area), attached to the parent.
    void tree(const std::vector<std::pair<std::wstring, std::wstring>>& pairs,
              const std::vector<AcDbObjectId>& members = {}) {
        for (const auto& [parent, child] : pairs) {
            const AcDbObjectId parentId = named(parent);
            const AcDbObjectId childId = child[0] == L'#' ? members.at(std::stoi(child.substr(1))) : named(child);
            int added = 0;
            ASSERT_EQ(aecAttachToZone(parentId, childId, added), Acad::eOk);
        }
    }
    AcDbObjectId named(const std::wstring& name) {
        auto it = zones.find(name);
        if (it == zones.end()) it = zones.emplace(name, zone(name.c_str())).first;
        return it->second;
    }
    // The names of zones (or "#n" for members) of the ids, in order.
    std::vector<std::wstring> names(const AcDbObjectIdArray& ids, const std::vector<AcDbObjectId>& members = {}) const {
        std::vector<std::wstring> out;
        for (int i = 0; i < ids.length(); ++i) {
            std::wstring name = L"?";
            for (const auto& [n, id] : zones)
                if (id == ids[i]) name = n;
            for (std::size_t m = 0; m < members.size(); ++m)
                if (members[m] == ids[i]) name = L"#" + std::to_wstring(m);
            out.push_back(name);
        }
        return out;
    }
    double zoneArea(const std::wstring& name) {
        AecDbZone* z = nullptr;
        if (aecOpenObject(z, named(name), AcDb::kForRead) != Acad::eOk) return -1.0;
        const double area = z->area();
        z->close();
        return area;
    }

    std::map<std::wstring, AcDbObjectId> zones;
};

}  // namespace kavraxtest
