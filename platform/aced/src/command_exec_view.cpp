// The host's display commands. REGEN, REGENALL, REDRAW and REDRAWALL draw nothing here. ZOOM and
// PAN move the view of the working drawing (its "*Active" viewport: centre and height, read as
// VIEWCTR and VIEWSIZE), as the host keeps it in the drawing; ZOOM Dynamic and Object and the
// real-time zoom leave it as it is.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbViewTable.h"
#include "AcDbViewportTable.h"
#include "acedads.h"
#include "aced/output.h"
#include "acedinput.h"
#include "acedtrans.h"
#include "command_exec_host.h"
#include "doc_state.h"
#include "geom_number.h"
#include "win/text.h"

namespace aced::detail {

namespace {

using View = DocumentData::View;

// The screen's aspect (SCREENSIZE): width over height.
constexpr double kAspect = 1600.0 / 900.0;

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// Opens the active viewport's record in the given mode, or gives null when there is no drawing, no
// table or no such record. The caller must close the record. The table is closed here already, as
// the record stays open without it.
AcDbViewportTableRecord* openActive(AcDb::OpenMode mode) {
    AcDbDatabase* db = drawing();
    if (db == nullptr) return nullptr;
    AcDbViewportTable* table = nullptr;
    if (db->getViewportTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
    AcDbViewportTableRecord* vport = nullptr;
    if (table->getAt(L"*Active", vport, mode) != Acad::eOk) vport = nullptr;
    table->close();
    return vport;
}

// Reads centre and height into a copy, so no record stays open afterwards. The commands also use
// an empty result as the sign that there is no drawing to work on.
std::optional<View> currentView() {
    AcDbViewportTableRecord* vport = openActive(AcDb::kForRead);
    if (vport == nullptr) return std::nullopt;
    View v{vport->centerPoint().x, vport->centerPoint().y, vport->height()};
    vport->close();
    return v;
}

// Makes the view current, remembering the one it replaces for ZOOM Previous.
void setView(const View& view) {
    // Written as a negated comparison so that NaN is refused along with zero and negative heights.
    // A refused view changes nothing and leaves no entry for ZOOM Previous.
    if (!(view.height > 0.0) || !std::isfinite(view.height)) return;
    // The old view must be read before the record is opened for write, because currentView() opens
    // the same record for read and could not do so while a writer holds it.
    std::optional<View> before = currentView();
    AcDbViewportTableRecord* vport = openActive(AcDb::kForWrite);
    if (vport == nullptr) return;
    vport->setCenterPoint(AcGePoint2d(view.x, view.y));
    vport->setHeight(view.height);
    // The width follows from the height, so the record keeps the screen's shape: height 9 gives
    // width 16.
    vport->setWidth(view.height * kAspect);
    vport->close();
    if (AcApDocument* doc = acDocManager->document(drawing()); doc && before)
        dataOf(doc).previousViews.push_back(*before);
}

AcGePoint3d toWorld(const AcGePoint3d& ucsPoint) { return currentUcs() * ucsPoint; }

// The corners may come in any order, since only their distances and middle are used. The height is
// the larger of what the window's height and its width need: a window 32 wide and 9 high needs 32
// / (16/9) = 18, so the view is 18 high. Two equal corners give height 0, which setView() refuses.
View windowView(const AcGePoint3d& a, const AcGePoint3d& b) {
    const AcGePoint3d p = toWorld(a), q = toWorld(b);
    const double w = std::fabs(q.x - p.x), h = std::fabs(q.y - p.y);
    return View{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0, std::max(h, w / kAspect)};
}

// The first two tests turn away the empty box that updateExtents() stores, with its minimum above
// its maximum. The limit on the size turns away boxes too large to be real extents. Z is not
// looked at, as a view here is made from X and Y alone.
bool validExtents(const AcGePoint3d& lo, const AcGePoint3d& hi) {
    return lo.x <= hi.x && lo.y <= hi.y && std::fabs(hi.x - lo.x) <= 1e19 && std::fabs(hi.y - lo.y) <= 1e19;
}

// The view that shows the box from lo to hi on the screen.
View boxView(const AcGePoint3d& lo, const AcGePoint3d& hi) {
    View v{(lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0, std::max(hi.y - lo.y, (hi.x - lo.x) / kAspect)};
    // A box of no size, such as that of a single point, would give height 0 and be refused by
    // setView(). Height 1.0 lets the view still centre on it.
    if (!(v.height > 0.0)) v.height = 1.0;
    return v;
}

AcGePoint3d limitsMin(const AcDbDatabase& db) { return AcGePoint3d(db.limmin().x, db.limmin().y, 0.0); }
AcGePoint3d limitsMax(const AcDbDatabase& db) { return AcGePoint3d(db.limmax().x, db.limmax().y, 0.0); }

// ZOOM Extents: the drawing's extents, made anew; its limits while it has no extents.
View extentsView() {
    AcDbDatabase* db = drawing();
    // The stored extents may be out of date after erasures or edits, so they are recomputed before
    // they are read.
    updateExtents(db);
    if (!validExtents(db->extmin(), db->extmax())) return boxView(limitsMin(*db), limitsMax(*db));
    return boxView(db->extmin(), db->extmax());
}

// ZOOM All: the limits and the extents together.
View allView() {
    AcDbDatabase* db = drawing();
    updateExtents(db);
    AcGePoint3d lo = limitsMin(*db), hi = limitsMax(*db);
    // Without valid extents the limits are used alone. Otherwise the box covers both: limits 0,0
    // to 12,9 and extents -3,2 to 5,20 give -3,0 to 12,20, and boxView() makes that 20 high.
    if (validExtents(db->extmin(), db->extmax())) {
        const AcGePoint3d a = db->extmin(), b = db->extmax();
        lo = AcGePoint3d(std::min(lo.x, a.x), std::min(lo.y, a.y), 0.0);
        hi = AcGePoint3d(std::max(hi.x, b.x), std::max(hi.y, b.y), 0.0);
    }
    return boxView(lo, hi);
}

// "2", "2x" (relative to the view), "2xp": the factor; nothing for other texts.
std::optional<double> scaleFactor(std::wstring_view text, bool& relative) {
    text = trimBlanks(text);
    relative = false;
    while (!text.empty() && (text.back() == L'p' || text.back() == L'P')) text.remove_suffix(1);
    // Any trailing P has been removed by now, so "2x" and "2xp" both end in X here and give 2 with
    // relative set, while "2" gives 2 with relative off.
    if (!text.empty() && (text.back() == L'x' || text.back() == L'X')) {
        relative = true;
        text.remove_suffix(1);
    }
    auto f = parseNumber(text);
    // Zero and negative factors are turned away because callers divide by the result. The negated
    // comparison catches NaN as well.
    if (!f || !(*f > 0.0)) return std::nullopt;
    return f;
}

// Ends within start() without asking anything, so reply() has no work to do. An empty message
// makes the command silent.
class RegenCommand : public HostCommand {
public:
    explicit RegenCommand(std::wstring message) : message_(std::move(message)) {}
    Step start() override {
        if (!message_.empty()) output::write(message_);
        return Step::Done;
    }
    Step reply(const HostReply&) override { return Step::Done; }

private:
    std::wstring message_;
};

// A small state machine: each question sets state_ to say what the next reply means, and reply()
// branches on it. Every path that moves the view goes through setView(), which keeps the list for
// ZOOM Previous.
class ZoomCommand : public HostCommand {
public:
    Step start() override {
        // The later steps read the current view and the drawing again without a check of their own
        // and rely on this one.
        if (!currentView()) return fail(L"there is no drawing");
        state_ = State::First;
        return ask(HostRequest::Kind::Point,
                   L"\nSpecify corner of window, enter a scale factor (nX or nXP), or\n"
                   L"[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>: ",
                   L"All Center Dynamic Extents Previous Scale Window Object "
                   L"_ All Center Dynamic Extents Previous Scale Window Object",
                   RSG_OTHER);
    }

    Step reply(const HostReply& r) override {
        if (r.kind == HostReply::Kind::Empty) return Step::Done;
        switch (state_) {
        case State::First: return first(r);
        case State::WindowFirst:
            if (r.kind != HostReply::Kind::Value) return Step::Done;
            corner_ = r.point;
            state_ = State::Corner;
            return ask(HostRequest::Kind::Point, L"\nSpecify opposite corner: ");
        case State::Corner:
            if (r.kind != HostReply::Kind::Value) return Step::Done;
            setView(windowView(corner_, r.point));
            return Step::Done;
        case State::Center:
            if (r.kind != HostReply::Kind::Value) return Step::Done;
            corner_ = r.point;
            state_ = State::Height;
            return ask(HostRequest::Kind::Real, L"\nEnter magnification or height <" + formatFixed(currentView()->height, 4) + L">: ",
                       {}, RSG_NOZERO | RSG_NONEG | RSG_OTHER);
        case State::Height: {
            View v = *currentView();
            // The centre was kept as typed, in the user coordinate system, and is turned into
            // world coordinates only now.
            const AcGePoint3d c = toWorld(corner_);
            v.x = c.x;
            v.y = c.y;
            if (r.kind == HostReply::Kind::Value) v.height = r.real;
            bool relative = false;
            // RSG_OTHER lets text that is no number through as a keyword reply. With a current
            // height of 10, "2x" gives 10 / 2 = 5, so a larger factor shows a smaller piece of the
            // drawing.
            if (r.kind == HostReply::Kind::Keyword)
                if (auto f = scaleFactor(r.text, relative)) v.height = relative ? v.height / *f : *f;
            setView(v);
            return Step::Done;
        }
        case State::Scale: return scale(r);
        }
        return Step::Done;
    }

private:
    enum class State { First, WindowFirst, Corner, Center, Height, Scale };

    // A point given at the first question is already the first corner of a window, so Window's own
    // first question is skipped and the command goes straight to the opposite corner.
    Step first(const HostReply& r) {
        if (r.kind == HostReply::Kind::Value) {
            corner_ = r.point;
            state_ = State::Corner;
            return ask(HostRequest::Kind::Point, L"\nSpecify opposite corner: ");
        }
        const std::wstring& k = r.text;
        if (k == L"All" || k == L"Extents") {
            output::write(L"\nRegenerating model.");
            setView(k == L"All" ? allView() : extentsView());
        } else if (k == L"Previous") {
            AcApDocument* doc = acDocManager->document(drawing());
            // The reference must be bound to some list, and noViews_ serves as an empty one when
            // the drawing has no document.
            auto& previous = doc ? dataOf(doc).previousViews : noViews_;
            if (previous.empty()) {
                output::write(L"\nNo previous view saved.");
            } else {
                // A copy is needed: pop_back() destroys the element, and setView() then adds the
                // view being left to this same list.
                const View v = previous.back();
                previous.pop_back();
                setView(v);
                if (doc) dataOf(doc).previousViews.pop_back();  // the view just left is no previous one
            }
        } else if (k == L"Window") {
            state_ = State::WindowFirst;
            return ask(HostRequest::Kind::Point, L"\nSpecify first corner: ");
        } else if (k == L"Center") {
            state_ = State::Center;
            return ask(HostRequest::Kind::Point, L"\nSpecify center point: ");
        } else if (k == L"Scale") {
            state_ = State::Scale;
            return ask(HostRequest::Kind::Real, L"\nEnter a scale factor (nX or nXP): ", {}, RSG_NOZERO | RSG_NONEG | RSG_OTHER);
        } else if (k != L"Dynamic" && k != L"Object") {
            // What is left is text that is no option but was let through by RSG_OTHER, such as
            // "2x", and it is tried as a scale factor. Dynamic and Object skip this and end with
            // the view unchanged.
            return scale(r);
        }
        return Step::Done;
    }

    // Only the height changes, and the centre stays where it is. Dividing by the factor makes
    // larger factors zoom in.
    Step scale(const HostReply& r) {
        View v = *currentView();
        bool relative = true;
        std::optional<double> f;
        if (r.kind == HostReply::Kind::Value) f = r.real;
        else f = scaleFactor(r.text, relative);
        // Text that gives no factor ends the command with a message; the question is not asked
        // again.
        if (!f) {
            output::write(L"\nRequires a distance, numberX, or option keyword.");
            return Step::Done;
        }
        // A factor without "x" scales relative to the drawing's limits, as the host does.
        v.height = relative ? v.height / *f : boxView(limitsMin(*drawing()), limitsMax(*drawing())).height / *f;
        setView(v);
        return Step::Done;
    }

    State state_ = State::First;
    // Holds the first corner of a window or, for Center, the new centre, in user coordinates as it
    // was entered.
    AcGePoint3d corner_;
    std::vector<View> noViews_;
};

// Asks for two points with one reply() for both. haveBase_ tells whether the reply at hand is the
// first or the second.
class PanCommand : public HostCommand {
public:
    Step start() override {
        if (!currentView()) return fail(L"there is no drawing");
        return ask(HostRequest::Kind::Point, L"\nSpecify base point or displacement: ");
    }

    Step reply(const HostReply& r) override {
        if (r.kind != HostReply::Kind::Value && !haveBase_) return Step::Done;
        if (!haveBase_) {
            haveBase_ = true;
            base_ = r.point;
            return ask(HostRequest::Kind::Point, L"\nSpecify second point: ");
        }
        const AcGePoint3d from = toWorld(base_);
        // Without a second point, the first one is read as a displacement. The world position of
        // the user origin is subtracted so that only the direction of the axes matters: with the
        // user origin at 100,0 and unturned axes, 3,0 still means a move of 3,0.
        AcGeVector3d d = r.kind == HostReply::Kind::Value ? toWorld(r.point) - from : from - toWorld(AcGePoint3d::kOrigin);
        View v = *currentView();
        // The view moves against the displacement so that the drawing appears to follow it:
        // panning from 1,1 to 4,1 lowers the centre's X by 3, and the drawing shifts 3 to the
        // right.
        v.x -= d.x;
        v.y -= d.y;
        setView(v);
        return Step::Done;
    }

private:
    bool haveBase_ = false;
    AcGePoint3d base_;
};

}  // namespace

// Builds the box from nothing out of the model space entities, so the extents can shrink as well
// as grow. It opens every entity, which makes it costlier than growExtents(). Entities in paper
// space are not counted.
void updateExtents(AcDbDatabase* db) {
    if (db == nullptr) return;
    AcDbBlockTableRecord* model = nullptr;
    if (acdbOpenObject(model, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
    AcDbExtents all;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (model->newIterator(it) == Acad::eOk) {
        // The caller owns the iterator that newIterator() hands out, and the unique_ptr deletes it
        // when the block ends, before the model space record is closed.
        std::unique_ptr<AcDbBlockTableRecordIterator> owned(it);
        for (; !it->done(); it->step()) {
            AcDbEntity* entity = nullptr;
            if (it->getEntity(entity) != Acad::eOk) continue;
            AcDbExtents box;
            // An entity that has no extents or an empty box is left out of the sum, but it still
            // has to be closed below.
            if (entity->getGeomExtents(box) == Acad::eOk && !box.isEmpty()) all.addExt(box);
            entity->close();
        }
    }
    model->close();
    // A drawing without extents keeps the host's empty box: minimum above maximum.
    const AcGePoint3d lo = all.isEmpty() ? AcGePoint3d(1e20, 1e20, 1e20) : all.minPoint();
    const AcGePoint3d hi = all.isEmpty() ? AcGePoint3d(-1e20, -1e20, -1e20) : all.maxPoint();
    // Each value is set only when it differs, so a drawing whose extents are already right is not
    // modified.
    if (db->extmin() != lo) db->setExtmin(lo);
    if (db->extmax() != hi) db->setExtmax(hi);
}

// Widens the stored extents by the entities noted in grownBy, without walking the whole model
// space. It does not shrink them; updateExtents() does that. Extents 0,0 to 10,10 and a noted
// entity from 8,8 to 15,12 give 0,0 to 15,12.
void growExtents(AcApDocument* doc) {
    DocumentData& data = dataOf(doc);
    if (data.grownBy.empty()) return;
    AcDbDatabase* db = doc->database();
    AcDbExtents all;
    // When the stored extents are the empty box, the sum starts empty as well, and the noted
    // entities alone decide the result.
    if (validExtents(db->extmin(), db->extmax())) all = AcDbExtents(db->extmin(), db->extmax());
    // The list is taken over before the entities are opened, so each note is used once. The
    // clear() is needed because a vector that was moved from is only promised to be in some valid
    // state, not to be empty.
    const std::vector<AcDbObjectId> ids = std::move(data.grownBy);
    data.grownBy.clear();
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* entity = nullptr;
        // An entity may have been erased since it was noted, and such ids are passed over.
        if (id.isErased() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
        AcDbExtents box;
        if (entity->getGeomExtents(box) == Acad::eOk && !box.isEmpty()) all.addExt(box);
        entity->close();
    }
    // If neither the stored extents nor the noted entities give a box, the stored values stay as
    // they are.
    if (all.isEmpty()) return;
    if (db->extmin() != all.minPoint()) db->setExtmin(all.minPoint());
    if (db->extmax() != all.maxPoint()) db->setExtmax(all.maxPoint());
}

std::unique_ptr<HostCommand> makeRegenCommand(std::wstring message) {
    return std::make_unique<RegenCommand>(std::move(message));
}
std::unique_ptr<HostCommand> makeZoomCommand() { return std::make_unique<ZoomCommand>(); }
std::unique_ptr<HostCommand> makePanCommand() { return std::make_unique<PanCommand>(); }

}  // namespace aced::detail

// Works on the drawing's active viewport only, so a call that names a viewport entity is refused
// as invalid input.
Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* pVwRec, AcDbViewport* pVP) {
    using namespace aced::detail;
    if (pVwRec == nullptr || pVP != nullptr) return Acad::eInvalidInput;
    if (drawing() == nullptr || !currentView()) return Acad::eNoDatabase;
    // The record's view may have another shape than the screen, so the height is made large enough
    // for its width as well: 20 wide and 10 high needs 20 / (16/9) = 11.25.
    const double height = std::max(pVwRec->height(), pVwRec->width() / kAspect);
    // Tested here because setView() returns without a word on a bad height, and the call would
    // then go on and report success.
    if (!(height > 0.0) || !std::isfinite(height)) return Acad::eInvalidInput;
    // Sets centre and height and notes the old view for ZOOM Previous. It closes the record again,
    // which allows the second opening for write below.
    setView(View{pVwRec->centerPoint().x, pVwRec->centerPoint().y, height});
    AcDbViewportTableRecord* vport = openActive(AcDb::kForWrite);
    if (vport == nullptr) return Acad::eNoDatabase;
    // These settings are not part of View, so ZOOM Previous brings back the earlier centre and
    // height but not the earlier direction, target, twist, lens or clipping.
    vport->setViewDirection(pVwRec->viewDirection());
    vport->setTarget(pVwRec->target());
    vport->setViewTwist(pVwRec->viewTwist());
    vport->setLensLength(pVwRec->lensLength());
    vport->setFrontClipDistance(pVwRec->frontClipDistance());
    vport->setBackClipDistance(pVwRec->backClipDistance());
    vport->setViewMode(pVwRec->viewMode());
    vport->close();
    return Acad::eOk;
}
