// acedSSGet: the selection modes, and the user's selection from the input queue (acedss.h).
#include <algorithm>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "aced/input.h"
#include "aced/picks.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedss.h"
#include "acedtrans.h"
#include "ads_detail.h"
#include "ss_detail.h"
#include "ss_select.h"

namespace {

using aced::ss::Area;
using aced::ss::Filter;
using aced::ss::Members;
using aced::ss::inPolygon;
using aced::ss::inRect;
using aced::ss::lastEntity;
using aced::ss::liveIds;
using aced::ss::Polygon;

// Turns a selection mode into candidate entities, filters them and makes a selection set of what
// is left. Without a mode string the user is asked instead, through a flow driven from the input
// queue that filters during the dialogue. The filter and the limit of open sets are checked before
// input is taken, and a successful call leaves its members as the previous selection.
AcGePoint3d pointOf(const ads_real* p) { return AcGePoint3d(p[0], p[1], p[2]); }

// The user's selection from the input queue.
class UserSelection : public aced::detail::FlowCommand {
public:
    // Only a reference to the filter is kept, so the filter must live until the flow has ended.
    explicit UserSelection(const Filter& filter) : filter_(filter) {}
    aced::ss::Selected result;

private:
    aced::detail::Flow<Step> body() override {
        result = co_await aced::ss::selectObjects(&filter_);
        co_return Step::Done;
    }
    const Filter& filter_;
};

// The mode without its prefixes ("_", "+.", ":") in upper case.
std::wstring modeOf(const ACHAR* str) {
    // The prefixes may come in any order and number: "_+.x" gives "X". A string of prefixes alone
    // gives an empty mode, which acedSSGet refuses.
    std::wstring mode = aced::ads::upper(str);
    while (!mode.empty() &&
           (mode.front() == L'_' || mode.front() == L'+' || mode.front() == L'.' || mode.front() == L':'))
        mode.erase(mode.begin());
    return mode;
}

}  // namespace

int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss) {
    if (ss == nullptr) return RTERROR;
    // Cleared before the first check that can fail, so that the caller is not left with the name
    // of an older set.
    aced::ads::clearName(ss);
    auto compiled = Filter::compile(filter);
    if (!compiled) return RTERROR;
    // Checked here as well as in makeSet(), so that nobody is asked for a selection that could not
    // be kept.
    if (aced::ss::openSets() >= aced::ss::kMaxSets) {
        aced::ads::setErrno(AdsErrno::kTooManySelectionSets);
        return RTERROR;
    }

    Members picked;
    std::vector<AcDbObjectId> candidates;
    if (str == nullptr) {
        UserSelection selection(*compiled);
        if (aced::detail::driveFromInput(selection, selection.start()) != UserSelection::Step::Done) return RTCAN;
        // The filter is not applied again here, because selectObjects() received it and has
        // already tested each entity it added.
        Members chosen;
        for (AcDbObjectId id : selection.result.ids) chosen.push_back(aced::ss::memberOf(id));
        aced::ss::addMembers(picked, chosen);
    } else {
        const std::wstring mode = modeOf(str);
        const auto* p1 = static_cast<const ads_real*>(pt1);
        const auto* p2 = static_cast<const ads_real*>(pt2);
        if (mode == L"X") {
            candidates = aced::ads::layoutEntities(aced::ads::workingDb());
        } else if (mode == L"A" || mode == L"ALL") {
            candidates = aced::picks::pickableEntities(aced::ads::workingDb());
        } else if (mode == L"I") {
            candidates = liveIds(aced::ss::pickFirst());
        } else if (mode == L"P") {
            candidates = liveIds(aced::ss::previous());
        } else if (mode == L"E") {
            // One pick; everything within the pick box of the point joins (a handle token's
            // entity too).
            ads_name entity = {0, 0};
            ads_point at = {0, 0, 0};
            const int rc = acedEntSel(L"\nSelect objects: ", entity, at);
            // A cancelled pick stays distinguishable from one that failed.
            if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTERROR;
            candidates = aced::picks::entitiesAt(pointOf(at));
            AcDbObjectId pickedId;
            if (acdbGetObjectId(pickedId, entity) == Acad::eOk &&
                std::find(candidates.begin(), candidates.end(), pickedId) == candidates.end())
                candidates.push_back(pickedId);
        } else if (mode == L"L") {
            candidates = lastEntity();
        } else if ((mode == L"W" || mode == L"C") && p1 != nullptr && p2 != nullptr) {
            // Both corners are required; if either is null the mode falls through to RTERROR.
            candidates = inRect(pointOf(p1), pointOf(p2), mode == L"W" ? Area::Window : Area::Crossing);
        } else if ((mode == L"WP" || mode == L"CP") && pt1 != nullptr) {
            // For the polygon modes pt1 is a result-buffer list, of which only the point items
            // count. Fewer than three points find nothing, which ends as RTERROR below.
            Polygon poly;
            for (const auto* rb = static_cast<const resbuf*>(pt1); rb != nullptr; rb = rb->rbnext)
                if (rb->restype == RTPOINT || rb->restype == RT3DPOINT) poly.push_back(pointOf(rb->resval.rpoint));
            candidates = inPolygon(poly, mode == L"WP" ? Area::Window : Area::Crossing);
        } else {
            return RTERROR;
        }
        Members accepted;
        for (AcDbObjectId id : candidates)
            if (compiled->accepts(id)) accepted.push_back(aced::ss::memberOf(id));
        aced::ss::addMembers(picked, accepted);
    }
    // An empty result is an error: it opens no set and leaves the previous selection alone.
    if (picked.empty()) return RTERROR;
    if (!aced::ss::makeSet(picked, ss)) return RTERROR;
    // Replaced only at the end, since mode "P" reads the old selection above. After a dialogue
    // selectObjects() has already stored it.
    aced::ss::previous() = picked;
    return RTNORM;
}
