// acedSSGet: the selection modes, and the user's selection from the input queue (acedss.h).
#include <algorithm>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "aced/input.h"
#include "aced/picks.h"
#include "acedads.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedss.h"
#include "acedtrans.h"
#include "ads_detail.h"
#include "ss_detail.h"

namespace {

using aced::ss::Filter;
using aced::ss::Members;

std::vector<AcDbObjectId> liveIds(const Members& members) {
    std::vector<AcDbObjectId> out;
    for (const auto& m : members)
        if (auto id = aced::ss::idOf(m); id && !id->isErased()) out.push_back(*id);
    return out;
}

// ---- Windows and polygons in the UCS -----------------------------------------------------------

struct Rect {
    double x0, y0, x1, y1;
};

Rect rectOf(const AcGePoint3d& a, const AcGePoint3d& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool inside(const aced::picks::UcsBox& box, const Rect& r) {
    return box.min.x >= r.x0 && box.max.x <= r.x1 && box.min.y >= r.y0 && box.max.y <= r.y1;
}

bool overlaps(const aced::picks::UcsBox& box, const Rect& r) {
    return box.max.x >= r.x0 && box.min.x <= r.x1 && box.max.y >= r.y0 && box.min.y <= r.y1;
}

using Polygon = std::vector<AcGePoint3d>;

bool pointInPolygon(double x, double y, const Polygon& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const AcGePoint3d& a = poly[i];
        const AcGePoint3d& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

double cross(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

bool segmentsMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const double d1 = cross(cx, cy, dx, dy, ax, ay), d2 = cross(cx, cy, dx, dy, bx, by);
    const double d3 = cross(ax, ay, bx, by, cx, cy), d4 = cross(ax, ay, bx, by, dx, dy);
    return ((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0) && ((d3 > 0) != (d4 > 0) || d3 == 0 || d4 == 0);
}

bool boxInPolygon(const aced::picks::UcsBox& b, const Polygon& poly) {
    return pointInPolygon(b.min.x, b.min.y, poly) && pointInPolygon(b.max.x, b.min.y, poly) &&
           pointInPolygon(b.max.x, b.max.y, poly) && pointInPolygon(b.min.x, b.max.y, poly);
}

bool boxMeetsPolygon(const aced::picks::UcsBox& b, const Polygon& poly) {
    const Rect r{b.min.x, b.min.y, b.max.x, b.max.y};
    const double cx[4] = {r.x0, r.x1, r.x1, r.x0}, cy[4] = {r.y0, r.y0, r.y1, r.y1};
    for (int k = 0; k < 4; ++k)
        if (pointInPolygon(cx[k], cy[k], poly)) return true;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const AcGePoint3d& a = poly[i];
        const AcGePoint3d& c = poly[(i + 1) % poly.size()];
        if (a.x >= r.x0 && a.x <= r.x1 && a.y >= r.y0 && a.y <= r.y1) return true;
        for (int k = 0; k < 4; ++k)
            if (segmentsMeet(a.x, a.y, c.x, c.y, cx[k], cy[k], cx[(k + 1) % 4], cy[(k + 1) % 4])) return true;
    }
    return false;
}

enum class Area { Window, Crossing };

std::vector<AcDbObjectId> inRect(const AcGePoint3d& a, const AcGePoint3d& b, Area area) {
    const Rect r = rectOf(a, b);
    std::vector<AcDbObjectId> out;
    for (AcDbObjectId id : aced::picks::pickableEntities(aced::ads::workingDb())) {
        const auto box = aced::picks::ucsExtents(id);
        if (box && (area == Area::Window ? inside(*box, r) : overlaps(*box, r))) out.push_back(id);
    }
    return out;
}

std::vector<AcDbObjectId> inPolygon(const Polygon& poly, Area area) {
    std::vector<AcDbObjectId> out;
    if (poly.size() < 3) return out;
    for (AcDbObjectId id : aced::picks::pickableEntities(aced::ads::workingDb())) {
        const auto box = aced::picks::ucsExtents(id);
        if (box && (area == Area::Window ? boxInPolygon(*box, poly) : boxMeetsPolygon(*box, poly))) out.push_back(id);
    }
    return out;
}

std::vector<AcDbObjectId> lastEntity() {
    ads_name last;
    if (acdbEntLast(last) != RTNORM) return {};
    const auto id = aced::ads::idOf(last);
    if (!id) return {};
    const auto pickable = aced::picks::pickableEntities(aced::ads::workingDb());
    if (std::find(pickable.begin(), pickable.end(), *id) == pickable.end()) return {};
    return {*id};
}

AcGePoint3d pointOf(const ads_real* p) { return AcGePoint3d(p[0], p[1], p[2]); }

// ---- The user's selection --------------------------------------------------------------------

constexpr const ACHAR* kFirstCorner = L"\nSpecify first corner: ";
constexpr const ACHAR* kOppositeCorner = L"\nSpecify opposite corner: ";
constexpr std::wstring_view kInvalidSelection =
    L"*Invalid selection*\nExpects a point or Window/Last/Crossing/BOX/ALL/WPolygon/CPolygon/Add/Remove/Previous/Undo";

class UserSelection {
public:
    explicit UserSelection(const Filter& filter) : filter_(filter) {}

    // RTNORM at Enter, RTCAN when cancelled.
    int run(Members& picked) {
        for (;;) {
            const aced::input::Answer a =
                aced::input::take(removing_ ? L"\nRemove objects: " : L"\nSelect objects: ");
            if (a.kind == aced::input::Answer::Kind::Cancel) return RTCAN;
            if (a.kind == aced::input::Answer::Kind::Empty) break;
            std::vector<AcDbObjectId> found;
            const Step step = read(a, found);
            if (step == Step::Cancelled) return RTCAN;
            if (step == Step::Refused) {
                aced::input::refuse(a, kInvalidSelection);
                continue;
            }
            if (step == Step::Again) continue;
            apply(found);
        }
        picked = set_;
        return RTNORM;
    }

private:
    enum class Step { Found, Again, Refused, Cancelled };

    Step read(const aced::input::Answer& a, std::vector<AcDbObjectId>& found) {
        const std::wstring word = aced::ads::upper(a.text);
        if (aced::picks::looksLikeHandleToken(a.text)) {
            if (auto id = aced::picks::entityOfHandleToken(a.text)) found.push_back(*id);
            return Step::Found;
        }
        if (word == L"W" || word == L"WINDOW" || word == L"C" || word == L"CROSSING" || word == L"BOX") {
            AcGePoint3d p, q;
            if (const Step s = corners(p, q); s != Step::Found) return s;
            const bool window = word == L"BOX" ? q.x > p.x : word[0] == L'W';
            found = inRect(p, q, window ? Area::Window : Area::Crossing);
            return Step::Found;
        }
        if (word == L"WP" || word == L"WPOLYGON" || word == L"CP" || word == L"CPOLYGON") {
            Polygon poly;
            if (const Step s = polygon(poly); s != Step::Found) return s;
            found = inPolygon(poly, word[0] == L'W' ? Area::Window : Area::Crossing);
            return Step::Found;
        }
        if (word == L"ALL") {
            found = aced::picks::pickableEntities(aced::ads::workingDb());
            return Step::Found;
        }
        if (word == L"L" || word == L"LAST") {
            found = lastEntity();
            return Step::Found;
        }
        if (word == L"P" || word == L"PREVIOUS") {
            found = liveIds(aced::ss::previous());
            return Step::Found;
        }
        if (word == L"R" || word == L"REMOVE" || word == L"A" || word == L"ADD") {
            removing_ = word[0] == L'R';
            return Step::Again;
        }
        if (word == L"U" || word == L"UNDO") {
            if (!history_.empty()) {
                set_ = history_.back();
                history_.pop_back();
            }
            return Step::Again;
        }
        const auto point = aced::picks::parsePoint(a.text);
        if (!point) return Step::Refused;
        aced::input::setLastPoint(aced::currentUcs() * *point);
        if (auto hit = aced::picks::entityAt(*point)) {
            found.push_back(hit->entity);
            return Step::Found;
        }
        // A point that hits nothing opens a box: to the right a window, to the left a crossing.
        ads_point first = {point->x, point->y, point->z}, other;
        const int rc = acedGetCorner(first, kOppositeCorner, other);
        if (rc == RTCAN) return Step::Cancelled;
        if (rc != RTNORM) return Step::Again;
        found = inRect(*point, pointOf(other), other[0] > first[0] ? Area::Window : Area::Crossing);
        return Step::Found;
    }

    Step corners(AcGePoint3d& p, AcGePoint3d& q) {
        ads_point a, b;
        int rc = acedGetPoint(nullptr, kFirstCorner, a);
        if (rc == RTNORM) rc = acedGetCorner(a, kOppositeCorner, b);
        if (rc == RTCAN) return Step::Cancelled;
        if (rc != RTNORM) return Step::Again;
        p = pointOf(a);
        q = pointOf(b);
        return Step::Found;
    }

    Step polygon(Polygon& poly) {
        ads_point p;
        int rc = acedGetPoint(nullptr, L"\nFirst polygon point: ", p);
        while (rc == RTNORM) {
            poly.push_back(pointOf(p));
            rc = acedGetPoint(p, L"\nSpecify endpoint of line: ", p);
        }
        return rc == RTCAN ? Step::Cancelled : Step::Found;
    }

    void apply(const std::vector<AcDbObjectId>& found) {
        history_.push_back(set_);
        int count = 0;
        if (removing_) {
            for (AcDbObjectId id : found) {
                auto it = std::find(set_.begin(), set_.end(), aced::ss::memberOf(id));
                if (it == set_.end()) continue;
                set_.erase(it);
                ++count;
            }
            acutPrintf(L"%d found, %d removed, %d total", static_cast<int>(found.size()), count,
                       static_cast<int>(set_.size()));
            return;
        }
        const bool first = set_.empty();
        int duplicates = 0, filtered = 0;
        for (AcDbObjectId id : found) {
            if (!filter_.accepts(id)) {
                ++filtered;
                continue;
            }
            const auto m = aced::ss::memberOf(id);
            if (std::find(set_.begin(), set_.end(), m) != set_.end()) {
                ++duplicates;
                continue;
            }
            set_.push_back(m);
            ++count;
        }
        std::wstring line = std::to_wstring(found.size()) + L" found";
        if (duplicates > 0) line += L" (" + std::to_wstring(duplicates) + L" duplicate)";
        if (!first) line += L", " + std::to_wstring(set_.size()) + L" total";
        if (filtered > 0) line += L"\n" + std::to_wstring(filtered) + L" were filtered out.";
        acedPrompt(line.c_str());
    }

    const Filter& filter_;
    Members set_;
    std::vector<Members> history_;
    bool removing_ = false;
};

// The mode without its prefixes ("_", "+.", ":") in upper case.
std::wstring modeOf(const ACHAR* str) {
    std::wstring mode = aced::ads::upper(str);
    while (!mode.empty() && (mode.front() == L'_' || mode.front() == L'+' || mode.front() == L'.'))
        mode.erase(mode.begin());
    return mode;
}

}  // namespace

int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss) {
    if (ss == nullptr) return RTERROR;
    aced::ads::clearName(ss);
    auto compiled = Filter::compile(filter);
    if (!compiled) return RTERROR;
    if (aced::ss::openSets() >= aced::ss::kMaxSets) {
        aced::ads::setErrno(AdsErrno::kTooManySelectionSets);
        return RTERROR;
    }

    Members picked;
    std::vector<AcDbObjectId> candidates;
    if (str == nullptr) {
        UserSelection selection(*compiled);
        if (const int rc = selection.run(picked); rc != RTNORM) return rc;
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
        } else if (mode == L"L") {
            candidates = lastEntity();
        } else if ((mode == L"W" || mode == L"C") && p1 != nullptr && p2 != nullptr) {
            candidates = inRect(pointOf(p1), pointOf(p2), mode == L"W" ? Area::Window : Area::Crossing);
        } else if ((mode == L"WP" || mode == L"CP") && pt1 != nullptr) {
            Polygon poly;
            for (const auto* rb = static_cast<const resbuf*>(pt1); rb != nullptr; rb = rb->rbnext)
                if (rb->restype == RTPOINT || rb->restype == RT3DPOINT) poly.push_back(pointOf(rb->resval.rpoint));
            candidates = inPolygon(poly, mode == L"WP" ? Area::Window : Area::Crossing);
        } else {
            return RTERROR;
        }
        for (AcDbObjectId id : candidates)
            if (compiled->accepts(id)) aced::ss::addMember(picked, aced::ss::memberOf(id));
    }
    if (picked.empty()) return RTERROR;
    if (!aced::ss::makeSet(picked, ss)) return RTERROR;
    aced::ss::previous() = picked;
    return RTNORM;
}
