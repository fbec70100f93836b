// The "Select objects:" loop and the areas it selects by.
#include "ss_select.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

#include "AcDbEntity.h"
#include "AcDbLine.h"
#include "aced/input.h"
#include "aced/output.h"
#include "aced/picks.h"
#include "acedads.h"
#include "acedprint.h"
#include "acedtrans.h"
#include "ads_detail.h"

namespace aced::ss {

namespace {

using detail::prompt;
using detail::Flow;
using detail::HostReply;
using detail::HostRequest;

// Runs the "Select objects:" dialogue and finds entities by rectangle, polygon, fence or point.
// selectObjects() turns each answer into a list of entities for Selection::apply, which adds or
// removes them and reports the counts; an empty answer ends the loop. Rectangles and polygons are
// compared with the extents boxes of the entities in UCS x and y, while a fence tries real
// intersections first. Both ways of selecting for a command, by dialogue and by pick-first set,
// store a non-empty result as the previous selection.
struct Rect {
    double x0, y0, x1, y1;
};

// Sorts the corners, so that they may be given in any order; inside() and overlaps() rely on x0 <=
// x1 and y0 <= y1.
Rect rectOf(const AcGePoint3d& a, const AcGePoint3d& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool inside(const picks::UcsBox& box, const Rect& r) {
    return box.min.x >= r.x0 && box.max.x <= r.x1 && box.min.y >= r.y0 && box.max.y <= r.y1;
}

// Touching is enough: with a rectangle from 0 to 10 in x, a box from 10 to 12 overlaps in x but is
// not inside.
bool overlaps(const picks::UcsBox& box, const Rect& r) {
    return box.max.x >= r.x0 && box.min.x <= r.x1 && box.max.y >= r.y0 && box.min.y <= r.y1;
}

// Twice the signed area of the triangle a, b, c: positive when c lies to the left of the direction
// from a to b, zero when it is on that line.
double cross(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Each segment must have its ends on different sides of the other's line. A zero means an end
// exactly on that line and satisfies its half of the test.
bool segmentsMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const double d1 = cross(cx, cy, dx, dy, ax, ay), d2 = cross(cx, cy, dx, dy, bx, by);
    const double d3 = cross(ax, ay, bx, by, cx, cy), d4 = cross(ax, ay, bx, by, dx, dy);
    return ((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0) && ((d3 > 0) != (d4 > 0) || d3 == 0 || d4 == 0);
}

bool boxInPolygon(const picks::UcsBox& b, const Polygon& poly) {
    return pointInPolygon(b.min.x, b.min.y, poly) && pointInPolygon(b.max.x, b.min.y, poly) &&
           pointInPolygon(b.max.x, b.max.y, poly) && pointInPolygon(b.min.x, b.max.y, poly);
}

// Whether the segment a-c meets the box.
bool segmentMeetsBox(const AcGePoint3d& a, const AcGePoint3d& c, const Rect& r) {
    // Finds a segment that lies wholly inside the box and so meets none of its edges. Testing one
    // end is enough: if only the other end is inside, the segment crosses an edge.
    if (a.x >= r.x0 && a.x <= r.x1 && a.y >= r.y0 && a.y <= r.y1) return true;
    const double cx[4] = {r.x0, r.x1, r.x1, r.x0}, cy[4] = {r.y0, r.y0, r.y1, r.y1};
    for (int k = 0; k < 4; ++k)
        if (segmentsMeet(a.x, a.y, c.x, c.y, cx[k], cy[k], cx[(k + 1) % 4], cy[(k + 1) % 4])) return true;
    return false;
}

// The corner test finds a box that lies within the polygon. The edge test finds the opposite case,
// a polygon within the box, and outlines that cross; its modulo adds the closing edge from the
// last point to the first.
bool boxMeetsPolygon(const picks::UcsBox& b, const Polygon& poly) {
    const Rect r{b.min.x, b.min.y, b.max.x, b.max.y};
    const double cx[4] = {r.x0, r.x1, r.x1, r.x0}, cy[4] = {r.y0, r.y0, r.y1, r.y1};
    for (int k = 0; k < 4; ++k)
        if (pointInPolygon(cx[k], cy[k], poly)) return true;
    for (std::size_t i = 0; i < poly.size(); ++i)
        if (segmentMeetsBox(poly[i], poly[(i + 1) % poly.size()], r)) return true;
    return false;
}

// Whether the entity crosses the UCS segment a-c: by the entity's own intersection where it
// has one, else by its extents box.
bool crossesSegment(AcDbObjectId id, const AcGePoint3d& a, const AcGePoint3d& c) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return false;
    const AcGeMatrix3d ucs = currentUcs();
    // The fence points are in UCS coordinates while the entity's geometry is in world coordinates,
    // so both ends are transformed. The line is a temporary that never enters the database.
    AcDbLine segment(ucs * a, ucs * c);
    AcGePoint3dArray points;
    const Acad::ErrorStatus es = ent->intersectWith(&segment, AcDb::kOnBothOperands, points);
    // Closed before any return below, as an entity left open would block later opens for writing.
    ent->close();
    // A successful intersection is final, even with no points; the box is only for entities that
    // cannot compute one.
    if (es == Acad::eOk) return points.length() > 0;
    const auto box = picks::ucsExtents(id);
    return box && segmentMeetsBox(a, c, Rect{box->min.x, box->min.y, box->max.x, box->max.y});
}

constexpr std::wstring_view kInvalidSelection =
    L"*Invalid selection*\nExpects a point or "
    L"Window/Last/Crossing/BOX/ALL/Fence/WPolygon/CPolygon/Add/Remove/Previous/Undo";
constexpr const wchar_t* kOppositeCorner = L"\nSpecify opposite corner: ";

// The comparison is exact and the names are in upper case, so the word must be too.
bool isWord(const std::wstring& word, std::initializer_list<const wchar_t*> names) {
    return std::any_of(names.begin(), names.end(), [&](const wchar_t* n) { return word == n; });
}

// The rectangle as a polygon, counter-clockwise from the lower left corner, the form in which a
// crossing area is kept in the result.
Polygon corners(const AcGePoint3d& p, const AcGePoint3d& q) {
    const Rect r = rectOf(p, q);
    return {AcGePoint3d(r.x0, r.y0, 0), AcGePoint3d(r.x1, r.y0, 0), AcGePoint3d(r.x1, r.y1, 0),
            AcGePoint3d(r.x0, r.y1, 0)};
}

// The state of one selection: the set, its history for Undo, and the mode.
class Selection {
public:
    explicit Selection(const Filter* filter) : filter_(filter) {}

    // Adds or removes what one answer found and reports it.
    void apply(const std::vector<AcDbObjectId>& found) {
        // Saved for every answer, even one that changes nothing, so that one Undo takes back
        // exactly one answer.
        history_.push_back(result.ids);
        auto& set = result.ids;
        int count = 0;
        // The set's members hashed once per answer: an answer of every entity stays linear.
        std::unordered_set<const AcDbStub*> held;
        for (AcDbObjectId id : set) held.insert(id.stub());
        // Removal ignores the filter, since only entities that passed it can be in the set.
        if (removing) {
            std::unordered_set<const AcDbStub*> gone;
            // Erasing from held while counting makes an entity that is listed twice in the answer
            // count once.
            for (AcDbObjectId id : found)
                if (held.erase(id.stub()) != 0) gone.insert(id.stub()), ++count;
            std::erase_if(set, [&](AcDbObjectId id) { return gone.count(id.stub()) != 0; });
            acutPrintf(L"%d found, %d removed, %d total", static_cast<int>(found.size()), count,
                       static_cast<int>(set.size()));
            return;
        }
        const bool first = set.empty();
        int duplicates = 0, filtered = 0;
        for (AcDbObjectId id : found) {
            // The filter comes before the duplicate check, so an entity it refuses is counted as
            // filtered each time it is picked.
            if (filter_ != nullptr && !filter_->accepts(id)) {
                ++filtered;
                continue;
            }
            if (!held.insert(id.stub()).second) {
                ++duplicates;
                continue;
            }
            set.push_back(id);
            ++count;
        }
        // With two entities already held, an answer of three of which one is held reads "3 found
        // (1 duplicate), 4 total". The total is left out while the set was empty before the
        // answer.
        std::wstring line = std::to_wstring(found.size()) + L" found";
        if (duplicates > 0) line += L" (" + std::to_wstring(duplicates) + L" duplicate)";
        if (!first) line += L", " + std::to_wstring(set.size()) + L" total";
        if (filtered > 0) line += L"\n" + std::to_wstring(filtered) + L" were filtered out.";
        acedPrompt(line.c_str());
    }

    // Restores the ids saved by apply() before the latest answer. The add or remove mode stays as
    // it is, and without history nothing happens.
    void undo() {
        if (history_.empty()) return;
        result.ids = history_.back();
        history_.pop_back();
    }

    Selected result;
    bool removing = false;

private:
    const Filter* filter_;
    std::vector<std::vector<AcDbObjectId>> history_;
};

// Points until Enter; nothing when cancelled.
Flow<std::optional<Polygon>> askPolygon(const wchar_t* first) {
    Polygon poly;
    const wchar_t* question = first;
    for (;;) {
        const HostReply r = co_await prompt(HostRequest::Kind::Point, question);
        if (r.kind != HostReply::Kind::Value) break;
        poly.push_back(r.point);
        question = L"\nSpecify endpoint of line or [Undo]: ";
    }
    co_return poly;
}

Flow<std::optional<std::pair<AcGePoint3d, AcGePoint3d>>> askCorners() {
    const HostReply p = co_await prompt(HostRequest::Kind::Point, L"\nSpecify first corner: ");
    if (p.kind != HostReply::Kind::Value) co_return std::nullopt;
    // Set before the second prompt, so that the first corner is the last point while the opposite
    // one is asked for. The last point is kept in world coordinates, the returned corners in UCS.
    input::setLastPoint(currentUcs() * p.point);
    const HostReply q = co_await prompt(HostRequest::Kind::Point, kOppositeCorner);
    if (q.kind != HostReply::Kind::Value) co_return std::nullopt;
    co_return std::make_pair(p.point, q.point);
}

}  // namespace

std::vector<AcDbObjectId> liveIds(const Members& members) {
    std::vector<AcDbObjectId> out;
    // A stored set can outlast its entities, so members that no longer give an id and erased
    // entities are left out.
    for (const auto& m : members)
        if (auto id = idOf(m); id && !id->isErased()) out.push_back(*id);
    return out;
}

// Counts the edges crossed by a ray from the point towards greater x; an odd count means inside.
// In a square from 0 to 10 the point (5, 5) crosses only the edge at x = 10. For an empty polygon
// j wraps round, but the loop does not run and the answer is false.
bool pointInPolygon(double x, double y, const Polygon& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const AcGePoint3d& a = poly[i];
        const AcGePoint3d& b = poly[j];
        // One end must be above y and the other not, so a vertex shared by two edges is not
        // counted twice on the way up or down. The same test skips horizontal edges, which would
        // divide by zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

std::vector<AcDbObjectId> inRect(const AcGePoint3d& a, const AcGePoint3d& b, Area area) {
    const Rect r = rectOf(a, b);
    std::vector<AcDbObjectId> out;
    for (AcDbObjectId id : picks::pickableEntities(ads::workingDb())) {
        const auto box = picks::ucsExtents(id);
        // An entity without extents is not found by any area.
        if (box && (area == Area::Window ? inside(*box, r) : overlaps(*box, r))) out.push_back(id);
    }
    return out;
}

std::vector<AcDbObjectId> inPolygon(const Polygon& poly, Area area) {
    std::vector<AcDbObjectId> out;
    // Fewer than three points enclose no area.
    if (poly.size() < 3) return out;
    for (AcDbObjectId id : picks::pickableEntities(ads::workingDb())) {
        const auto box = picks::ucsExtents(id);
        if (box && (area == Area::Window ? boxInPolygon(*box, poly) : boxMeetsPolygon(*box, poly))) out.push_back(id);
    }
    return out;
}

std::vector<AcDbObjectId> onFence(const Polygon& fence) {
    std::vector<AcDbObjectId> out;
    for (AcDbObjectId id : picks::pickableEntities(ads::workingDb())) {
        // A fence stays open: no segment joins its last point to the first, and a single point
        // finds nothing. The break below keeps an entity that crosses several segments from being
        // listed twice.
        for (std::size_t i = 0; i + 1 < fence.size(); ++i) {
            if (crossesSegment(id, fence[i], fence[i + 1])) {
                out.push_back(id);
                break;
            }
        }
    }
    return out;
}

std::vector<AcDbObjectId> lastEntity() {
    ads_name last;
    if (acdbEntLast(last) != RTNORM) return {};
    const auto id = ads::idOf(last);
    if (!id) return {};
    const auto pickable = picks::pickableEntities(ads::workingDb());
    // The newest entity counts only if it can be picked; no older one is tried in its place.
    if (std::find(pickable.begin(), pickable.end(), *id) == pickable.end()) return {};
    return {*id};
}

detail::Flow<Selected> selectObjects(const Filter* filter, const wchar_t* question) {
    Selection sel(filter);
    for (;;) {
        const HostReply a = co_await prompt(HostRequest::Kind::Selection, sel.removing ? L"\nRemove objects: " : question);
        if (a.kind == HostReply::Kind::Empty) break;
        std::vector<AcDbObjectId> found;
        // Entities that came with the reply are used directly. A value with no entity, point or
        // text is applied too, so that it is reported as "0 found" instead of being refused as
        // invalid.
        if (!a.objects.empty() || (a.kind == HostReply::Kind::Value && !a.isPoint && a.text.empty())) {
            sel.apply(a.objects);
            continue;
        }
        const std::wstring word = ads::upper(a.text);
        std::optional<AcGePoint3d> point;
        if (a.isPoint) {
            point = a.point;
        } else if (picks::looksLikeHandleToken(a.text)) {
            // A token that leads to no entity still goes to apply() with an empty list and is
            // reported as "0 found".
            if (auto id = picks::entityOfHandleToken(a.text)) found.push_back(*id);
            sel.apply(found);
            continue;
        } else if (isWord(word, {L"W", L"WINDOW", L"C", L"CROSSING", L"BOX"})) {
            auto box = co_await askCorners();
            if (!box) continue;
            // BOX takes its kind from the direction: corners at x = 0 and then x = 5 make a
            // window, the reverse a crossing. For the other words the first letter decides.
            const bool window = word == L"BOX" ? box->second.x > box->first.x : word[0] == L'W';
            // A later crossing area replaces an earlier one; a window leaves it as it was.
            if (!window) sel.result.crossing = corners(box->first, box->second);
            sel.apply(inRect(box->first, box->second, window ? Area::Window : Area::Crossing));
            continue;
        } else if (isWord(word, {L"WP", L"WPOLYGON", L"CP", L"CPOLYGON"})) {
            auto poly = co_await askPolygon(L"\nFirst polygon point: ");
            if (!poly) continue;
            if (word[0] == L'C' && poly->size() >= 3) sel.result.crossing = *poly;
            sel.apply(inPolygon(*poly, word[0] == L'W' ? Area::Window : Area::Crossing));
            continue;
        } else if (isWord(word, {L"F", L"FENCE"})) {
            auto fence = co_await askPolygon(L"\nSpecify first fence point: ");
            if (fence) sel.apply(onFence(*fence));
            continue;
        } else if (isWord(word, {L"ALL"})) {
            sel.apply(picks::pickableEntities(ads::workingDb()));
            continue;
        } else if (isWord(word, {L"L", L"LAST"})) {
            sel.apply(lastEntity());
            continue;
        } else if (isWord(word, {L"P", L"PREVIOUS"})) {
            // This is still the selection from before the dialogue, as it is replaced only after
            // the loop.
            sel.apply(liveIds(previous()));
            continue;
        } else if (isWord(word, {L"R", L"REMOVE", L"A", L"ADD"})) {
            sel.removing = word[0] == L'R';
            continue;
        } else if (isWord(word, {L"U", L"UNDO"})) {
            sel.undo();
            continue;
        } else {
            // Text is tried as typed coordinates only after all keywords have been ruled out.
            point = picks::parsePoint(a.text);
        }
        // Neither a keyword nor a point: the text is refused with the list of choices, and the
        // loop asks again.
        if (!point) {
            input::Answer bad;
            bad.kind = input::Answer::Kind::Text;
            bad.text = a.text;
            bad.line = a.line;
            input::refuse(bad, kInvalidSelection);
            continue;
        }
        input::setLastPoint(currentUcs() * *point);
        if (auto hit = picks::entityAt(*point)) {
            sel.apply(std::vector<AcDbObjectId>(1, hit->entity));
            continue;
        }
        // A point that hits nothing opens a box: to the right a window, to the left a crossing.
        const HostReply other = co_await prompt(HostRequest::Kind::Point, kOppositeCorner);
        // Without an opposite corner the first point is dropped, the set stays as it is and the
        // question is repeated.
        if (other.kind != HostReply::Kind::Value) continue;
        // An equal x counts as a crossing, as it does for BOX.
        const bool window = other.point.x > point->x;
        if (!window) sel.result.crossing = corners(*point, other.point);
        sel.apply(inRect(*point, other.point, window ? Area::Window : Area::Crossing));
    }
    // Ending with nothing selected keeps the older previous selection.
    if (!sel.result.ids.empty()) {
        Members& prev = previous();
        prev.clear();
        for (AcDbObjectId id : sel.result.ids) prev.push_back(memberOf(id));
    }
    co_return sel.result;
}

detail::Flow<Selected> selectForCommand() {
    std::vector<AcDbObjectId> first = liveIds(pickFirst());
    // Only live entities count, so a pick-first set whose members have all been erased leads to
    // the dialogue.
    if (!first.empty()) {
        // The set serves one command, and the next one asks again. Clearing it is harmless to the
        // ids in first, which are a separate list.
        pickFirst().clear();
        Selected s;
        s.ids = std::move(first);
        Members& prev = previous();
        prev.clear();
        for (AcDbObjectId id : s.ids) prev.push_back(memberOf(id));
        co_return s;
    }
    co_return co_await selectObjects();
}

}  // namespace aced::ss
