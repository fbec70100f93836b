/*
 * Draws one closed polyline through the chain of elements that share a room list.
 * makePolylineFromLines gets the list name from the given element, gathers the elements of that
 * list in a selection set, reads their points and bulges, and draws only if the ring test passes.
 * The selection set frees itself on every return, and the result is written only once the polyline
 * has an id.
 */
#include "PolylineFromLines.h"

#include <vector>

#include "EedChainItems.h"
#include "PbEedLists.h"
#include "PbEedWalk.h"
#include "PbObjectChange.h"
#include "PbPolyline.h"
#include "PbRoomArea.h"
#include "ZubTestLayer.h"
#include "acedads.h"
#include "acedprint.h"
#include "acedss.h"
#include "adsdef.h"

namespace {

constexpr const ACHAR* kOutlineLayer = L"Z__29";
constexpr int kByLayer = 256;

// A selection set freed when the holder goes.
class SelectionSet {
public:
    // m_made keeps a set that was never created from being freed; copying is barred because two
    // holders would free the same set.
    SelectionSet() { m_made = acedSSAdd(nullptr, nullptr, m_set) == RTNORM; }
    ~SelectionSet() {
        if (m_made) acedSSFree(m_set);
    }
    SelectionSet(const SelectionSet&) = delete;
    SelectionSet& operator=(const SelectionSet&) = delete;
    bool made() const { return m_made; }
    ads_name& name() { return m_set; }

private:
    ads_name m_set = {0, 0};
    bool m_made = false;
};

void collectMembers(const ads_name set, int count, AcDbObjectIdArray& members) {
    members.setLogicalLength(0);
    for (int i = 0; i < count; ++i) {
        ads_name member;
        AcDbObjectId id;
        if (acedSSName(set, i, member) == RTNORM && acdbGetObjectId(id, member) == Acad::eOk) members.append(id);
    }
}

}  // namespace

int makePolylineFromLines(AcDbObjectId& result, const AcDbObjectId& element, AcDbObjectIdArray* members) {
    SelectionSet set;
    if (!set.made()) return 0;
    ads_name entity;
    if (element.isNull() || acdbGetAdsName(entity, element) != Acad::eOk) return 0;
    ACHAR list[eed::kTextSize] = {};
    if (pb_rl_in_obj(list, entity) != RTNORM) return 0;
    if (pb_get_listelements(list, entity, set.name()) != RTNORM) return 0;
    Adesk::Int32 count = 0;
    if (acedSSLength(set.name(), &count) != RTNORM || count < 3) return 0;
    // Two entries more than there are elements: four elements give room for 6 points, 18 doubles.
    // An ads_point is three doubles, so the flat vector is handed over as points and must not grow
    // while they are in use.
    std::vector<double> coordinates(static_cast<std::size_t>(count + 2) * 3, 0.0);
    std::vector<double> bulges(static_cast<std::size_t>(count + 2), 0.0);
    auto* points = reinterpret_cast<ads_point*>(coordinates.data());
    int last = 0;
    if (get_array_point_bulge(set.name(), points, bulges.data(), &last) != RTNORM || last <= 0) return 0;
    // The ring reader closes any chain with its last segment: an open chain or one with a gap
    // would become an outline the drawing does not have.
    if (!pb_ring_is_closed(set.name(), points, last)) {
        if (members != nullptr) collectMembers(set.name(), count, *members);
        acutPrintf(L"\nThe elements of room list \"%s\" do not form a closed chain: no outline is made from them.", list);
        return 0;
    }
    test_layer(kOutlineLayer, 0);
    if (pb_make_poli_cl(points, bulges.data(), last, points[0][Z], kByLayer) != RTNORM) return 0;
    ads_name polyline;
    // The new polyline is picked up as the last entity of the drawing, so nothing may be added
    // between drawing it and this call.
    if (acdbEntLast(polyline) != RTNORM) return 0;
    pb_change_layer_from_obj(polyline, kOutlineLayer);
    AcDbObjectId made;
    if (acdbGetObjectId(made, polyline) != Acad::eOk) return 0;
    result = made;
    if (members != nullptr) collectMembers(set.name(), count, *members);
    return 1;
}
