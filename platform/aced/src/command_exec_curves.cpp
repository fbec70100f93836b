// The host's OFFSET and PEDIT on curves. OFFSET takes the entity's own getOffsetCurves on the
// side of the curve where the point given lies; PEDIT turns lines, arcs and old-style 2D
// polylines into light-weight polylines and closes, opens, joins and widens them. Joining works in
// the plane of the polyline: lines, arcs and open polylines whose ends meet its ends (within the
// drawing's tolerance) are added, each turned as needed, until none is left.
#include <algorithm>
#include <cmath>
#include <memory>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbCurve.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcGeContext.h"
#include "AcGePlane.h"
#include "aced/output.h"
#include "acedinput.h"
#include "command_exec_edit.h"
#include "edit_common.h"
#include "geom_number.h"
#include "ss_select.h"

namespace aced::detail {

namespace {

using edit::askPoint;
using edit::Pick;

// The side of the curve on which the world point lies, as the host takes it: +1 left of the
// curve's direction at its nearest point, -1 right, 0 on the curve or when it cannot be told. For
// a closed curve one sign is its inside and the other its outside; for an open one it is the side
// of the nearest segment. When the nearest point is a corner and the point lies on the line of
// the segment leaving it, the segment arriving there tells the side.
int sideOf(const AcDbCurve& curve, const AcGePoint3d& at) {
    AcGePoint3d nearest;
    double param = 0.0, start = 0.0, end = 0.0;
    if (curve.getClosestPointTo(at, nearest) != Acad::eOk || curve.getParamAtPoint(nearest, param) != Acad::eOk ||
        curve.getStartParam(start) != Acad::eOk || curve.getEndParam(end) != Acad::eOk)
        return 0;
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    const AcGeVector3d normal = curve.getPlane(plane, planarity) == Acad::eOk && planarity != AcDb::kNonPlanar
                                    ? plane.normal()
                                    : AcGeVector3d::kZAxis;
    const AcGeVector3d off = at - nearest;
    const double tol = 1e-9;
    if (off.length() <= tol) return 0;
    constexpr double kStep = 1e-7;  // in parameter units: just before the corner
    double before = param - kStep;
    if (before < start) before = curve.isClosed() ? end - kStep : start;
    for (double p : {param, before}) {
        AcGeVector3d tangent;
        if (curve.getFirstDeriv(p, tangent) != Acad::eOk || tangent.isZeroLength()) continue;
        const double s = tangent.normal().crossProduct(off).dotProduct(normal);
        if (s > tol) return 1;
        if (s < -tol) return -1;
    }
    return 0;
}

// The offset curves of the curve on the side of the world point; with no distance, through
// the point. Empty when the curve has none there. Of the two offsets (+d and -d) the one whose
// curve lies on the point's side is taken. A point on a closed curve counts as inside it (the
// offset of the smaller area); only a point on an open curve takes the offset nearest to it.
std::vector<AcDbEntity*> offsetToward(const AcDbCurve& curve, std::optional<double> distance, const AcGePoint3d& at) {
    AcGePoint3d nearest;
    if (curve.getClosestPointTo(at, nearest) != Acad::eOk) return {};
    const double d = distance ? *distance : at.distanceTo(nearest);
    if (d <= 0.0) return {};
    const int side = sideOf(curve, at);
    std::vector<AcDbEntity*> best;
    double bestGap = 0.0;
    bool bestOnSide = false;
    for (double signedDistance : {d, -d}) {
        AcDbVoidPtrArray curves;
        if (curve.getOffsetCurves(signedDistance, curves) != Acad::eOk || curves.length() == 0) continue;
        std::vector<AcDbEntity*> made;
        for (int i = 0; i < curves.length(); ++i) made.push_back(static_cast<AcDbEntity*>(curves[i]));
        double gap = -1.0;
        bool onSide = false;
        if (auto* c = AcDbCurve::cast(made.front()); c != nullptr && c->getClosestPointTo(at, nearest) == Acad::eOk) {
            gap = at.distanceTo(nearest);
            onSide = side != 0 && sideOf(curve, nearest) == side;
            double area = 0.0;
            if (side == 0 && curve.isClosed() && c->getArea(area) == Acad::eOk) gap = area;
        }
        const bool better = best.empty() || (onSide && !bestOnSide) || (onSide == bestOnSide && gap < bestGap);
        if (gap >= 0.0 && better) {
            for (AcDbEntity* e : best) delete e;
            best = made;
            bestGap = gap;
            bestOnSide = onSide;
        } else {
            for (AcDbEntity* e : made) delete e;
        }
    }
    return best;
}

class OffsetCommand : public FlowCommand {
    Flow<Step> body() override {
        output::write(L"\nCurrent settings: Erase source=No  Layer=Source  OFFSETGAPTYPE=0");
        std::optional<double> distance;
        for (;;) {
            const HostReply r = co_await prompt(HostRequest::Kind::Real, L"\nSpecify offset distance or [Through] <Through>: ",
                                                L"Through _ Through", RSG_NOZERO | RSG_NONEG);
            if (r.kind != HostReply::Kind::Value) break;
            if (r.real > 0.0) {
                distance = r.real;
                break;
            }
            output::write(L"\nValue must be positive and nonzero.");
        }
        std::vector<std::vector<AcDbObjectId>> made;
        for (;;) {
            const Pick pick = co_await edit::pickEntity(L"\nSelect object to offset or [Exit/Undo] <Exit>: ", L"Exit Undo _ Exit Undo");
            if (pick.kind == Pick::Kind::None || pick.keyword == L"Exit") break;
            if (pick.kind == Pick::Kind::Keyword) {
                if (!made.empty()) {
                    edit::eraseEach(made.back());
                    made.pop_back();
                }
                continue;
            }
            const HostReply side = co_await askPoint(distance ? L"\nSpecify point on side to offset or [Exit/Undo] <Exit>: "
                                                              : L"\nSpecify through point or [Exit/Undo] <Exit>: ",
                                                     L"Exit Undo _ Exit Undo");
            if (side.kind != HostReply::Kind::Value) {
                if (side.kind == HostReply::Kind::Keyword && side.text == L"Undo") continue;
                break;
            }
            made.push_back(offset(pick.id, distance, edit::toWorld(side.point)));
        }
        co_return Step::Done;
    }

    static std::vector<AcDbObjectId> offset(AcDbObjectId id, std::optional<double> distance, const AcGePoint3d& at) {
        AcDbEntity* ent = nullptr;
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return {};
        std::vector<AcDbObjectId> ids;
        auto* curve = AcDbCurve::cast(ent);
        std::vector<AcDbEntity*> curves = curve ? offsetToward(*curve, distance, at) : std::vector<AcDbEntity*>();
        const AcDbObjectId owner = ent->ownerId();
        for (AcDbEntity* c : curves) c->setPropertiesFrom(ent);
        ent->close();
        if (curves.empty()) output::write(curve ? L"\nCannot offset that object there." : L"\nCannot offset that object.");
        for (AcDbEntity* c : curves) ids.push_back(edit::appendToSpace(c, owner));
        return ids;
    }
};

// A piece of a polyline in its plane: points with the bulge of the segment that starts there
// (the last point's bulge is unused).
struct Piece {
    std::vector<AcGePoint2d> points;
    std::vector<double> bulges;
    void reverse() {
        std::reverse(points.begin(), points.end());
        std::vector<double> b(bulges.size(), 0.0);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) b[i] = -bulges[bulges.size() - 2 - i];
        bulges = b;
    }
};

// The entity as a piece in the plane of toPlane; nothing for what cannot be joined.
std::optional<Piece> pieceOf(const AcDbEntity& ent, const AcGeMatrix3d& toPlane) {
    auto flat = [&](const AcGePoint3d& p) {
        const AcGePoint3d q = toPlane * p;
        return AcGePoint2d(q.x, q.y);
    };
    Piece piece;
    if (auto* line = AcDbLine::cast(&ent)) {
        piece.points = {flat(line->startPoint()), flat(line->endPoint())};
        piece.bulges = {0.0, 0.0};
        return piece;
    }
    if (auto* arc = AcDbArc::cast(&ent)) {
        AcGePoint3d s, e;
        arc->getStartPoint(s);
        arc->getEndPoint(e);
        double sweep = arc->endAngle() - arc->startAngle();
        while (sweep <= 0.0) sweep += 2 * 3.14159265358979323846;
        const bool sameSide = arc->normal().dotProduct(toPlane.inverse().getCsZAxis()) > 0.0;
        piece.points = {flat(s), flat(e)};
        piece.bulges = {(sameSide ? 1.0 : -1.0) * std::tan(sweep / 4), 0.0};
        return piece;
    }
    if (auto* pl = AcDbPolyline::cast(&ent); pl != nullptr && !pl->isClosed()) {
        for (unsigned int i = 0; i < pl->numVerts(); ++i) {
            AcGePoint3d p;
            double b = 0.0;
            pl->getPointAt(i, p);
            pl->getBulgeAt(i, b);
            piece.points.push_back(flat(p));
            piece.bulges.push_back(b);
        }
        return piece;
    }
    return std::nullopt;
}

// Joins the pieces to the polyline's piece where their ends meet; the indices of those used.
std::vector<std::size_t> join(Piece& polyline, std::vector<Piece> pieces) {
    const double tol = AcGeContext::gTol.equalPoint();
    std::vector<bool> used(pieces.size(), false);
    std::vector<std::size_t> joined;
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (used[k]) continue;
            Piece p = pieces[k];
            const AcGePoint2d head = polyline.points.front(), tail = polyline.points.back();
            if (p.points.back().distanceTo(tail) <= tol) p.reverse();
            if (p.points.front().distanceTo(tail) <= tol) {
                polyline.bulges.back() = p.bulges.front();
                for (std::size_t i = 1; i < p.points.size(); ++i) {
                    polyline.points.push_back(p.points[i]);
                    polyline.bulges.push_back(p.bulges[i]);
                }
            } else {
                if (p.points.front().distanceTo(head) <= tol) p.reverse();
                if (p.points.back().distanceTo(head) > tol) continue;
                p.points.pop_back();
                p.bulges.pop_back();
                polyline.points.insert(polyline.points.begin(), p.points.begin(), p.points.end());
                polyline.bulges.insert(polyline.bulges.begin(), p.bulges.begin(), p.bulges.end());
            }
            used[k] = true;
            joined.push_back(k);
            grew = true;
        }
    }
    return joined;
}

class PeditCommand : public FlowCommand {
    Flow<Step> body() override {
        Pick pick;
        for (;;) {
            pick = co_await edit::pickEntity(L"\nSelect polyline: ");
            if (pick.kind != Pick::Kind::Entity) co_return Step::Done;
            if (auto id = co_await asPolyline(pick.id)) {
                id_ = *id;
                break;
            }
        }
        for (;;) {
            const bool closed = isClosed();
            const HostReply r = co_await prompt(HostRequest::Kind::Keyword,
                                                closed ? L"\nEnter an option [Open/Join/Width/eXit] <X>: "
                                                       : L"\nEnter an option [Close/Join/Width/eXit] <X>: ",
                                                closed ? L"Open Join Width eXit _ Open Join Width eXit"
                                                       : L"Close Join Width eXit _ Close Join Width eXit");
            if (r.kind != HostReply::Kind::Keyword || r.text == L"eXit") break;
            if (r.text == L"Close" || r.text == L"Open") {
                withPolyline([&](AcDbPolyline& pl) { pl.setClosed(r.text == L"Close"); });
            } else if (r.text == L"Width") {
                const HostReply w = co_await prompt(HostRequest::Kind::Real, L"\nSpecify new width for all segments: ", {}, RSG_NONEG);
                if (w.kind == HostReply::Kind::Value && w.real >= 0.0)
                    withPolyline([&](AcDbPolyline& pl) { pl.setConstantWidth(w.real); });
            } else if (r.text == L"Join") {
                const auto sel = co_await ss::selectObjects();
                joinInto(sel.ids);
            }
        }
        co_return Step::Done;
    }

    // The picked entity as a light-weight polyline: itself, an old-style 2D polyline converted
    // in its place, or a line or arc turned into one when the user agrees.
    Flow<std::optional<AcDbObjectId>> asPolyline(AcDbObjectId id) {
        AcDbEntity* ent = nullptr;
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) co_return std::nullopt;
        const bool light = AcDbPolyline::cast(ent) != nullptr;
        const bool old2d = AcDb2dPolyline::cast(ent) != nullptr;
        const bool joinable = AcDbLine::cast(ent) != nullptr || AcDbArc::cast(ent) != nullptr;
        ent->close();
        if (light) co_return id;
        if (old2d) co_return convert(id);
        if (!joinable) {
            output::write(L"\nObject selected is not a polyline.");
            co_return std::nullopt;
        }
        output::write(L"\nObject selected is not a polyline");
        const HostReply yes = co_await prompt(HostRequest::Kind::Keyword, L"\nDo you want to turn it into one? <Y> ", L"Yes No _ Yes No");
        if (yes.kind == HostReply::Kind::Keyword && yes.text == L"No") co_return std::nullopt;
        co_return turn(id);
    }

    // An old-style 2D polyline of the simple kind becomes a light-weight one with its id.
    static std::optional<AcDbObjectId> convert(AcDbObjectId id) {
        AcDbEntity* old = nullptr;
        if (acdbOpenAcDbEntity(old, id, AcDb::kForWrite) != Acad::eOk) return std::nullopt;
        auto* pl = new AcDbPolyline;
        AcDbEntity* converted = old;
        if (pl->convertFrom(converted, Adesk::kTrue) != Acad::eOk) {
            delete pl;
            old->close();
            output::write(L"\nThe 2D polyline cannot be converted.");
            return std::nullopt;
        }
        pl->close();
        output::write(L"\nThe 2D polyline was converted to a light-weight polyline.");
        return id;
    }

    // A line or arc becomes a polyline of one segment in its place.
    static std::optional<AcDbObjectId> turn(AcDbObjectId id) {
        AcDbEntity* ent = nullptr;
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return std::nullopt;
        AcGeVector3d normal = AcGeVector3d::kZAxis;
        if (auto* arc = AcDbArc::cast(ent)) normal = arc->normal();
        const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(normal);
        const std::optional<Piece> piece = pieceOf(*ent, toPlane);
        auto* pl = new AcDbPolyline;
        pl->setPropertiesFrom(ent);
        const AcDbObjectId owner = ent->ownerId();
        ent->close();
        if (!piece) {
            delete pl;
            return std::nullopt;
        }
        pl->setNormal(normal);
        pl->setElevation(elevationOf(id, toPlane));
        for (unsigned int i = 0; i < piece->points.size(); ++i) pl->addVertexAt(i, piece->points[i], piece->bulges[i]);
        const AcDbObjectId made = edit::appendToSpace(pl, owner);
        edit::eraseEach(std::vector<AcDbObjectId>(1, id));
        return made;
    }

    // The height of the entity's start above the plane through the origin.
    static double elevationOf(AcDbObjectId id, const AcGeMatrix3d& toPlane) {
        AcDbEntity* ent = nullptr;
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return 0.0;
        AcGePoint3d s;
        if (auto* c = AcDbCurve::cast(ent)) c->getStartPoint(s);
        ent->close();
        return (toPlane * s).z;
    }

    bool isClosed() {
        bool closed = false;
        withPolyline([&](AcDbPolyline& pl) { closed = pl.isClosed(); }, AcDb::kForRead);
        return closed;
    }

    template <class F>
    void withPolyline(F f, AcDb::OpenMode mode = AcDb::kForWrite) {
        AcDbPolyline* pl = nullptr;
        if (acdbOpenObject(pl, id_, mode) != Acad::eOk) return;
        f(*pl);
        pl->close();
    }

    // Adds the entities that meet the polyline's ends; they leave the drawing.
    void joinInto(const std::vector<AcDbObjectId>& ids) {
        AcDbPolyline* pl = nullptr;
        if (acdbOpenObject(pl, id_, AcDb::kForRead) != Acad::eOk) return;
        const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(pl->normal());
        const bool closed = pl->isClosed();
        const std::optional<Piece> own = pieceOf(*pl, toPlane);
        pl->close();
        if (closed || !own) {
            output::write(L"\n0 segments added to polyline");
            return;
        }
        Piece polyline = *own;
        std::vector<Piece> pieces;
        std::vector<AcDbObjectId> sources;
        for (AcDbObjectId id : ids) {
            if (id == id_) continue;
            AcDbEntity* ent = nullptr;
            if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) continue;
            if (auto p = pieceOf(*ent, toPlane)) {
                pieces.push_back(*p);
                sources.push_back(id);
            }
            ent->close();
        }
        const std::size_t before = polyline.points.size();
        const std::vector<std::size_t> used = join(polyline, pieces);
        const double tol = AcGeContext::gTol.equalPoint();
        const bool closes = polyline.points.size() > 2 && polyline.points.front().distanceTo(polyline.points.back()) <= tol;
        if (closes) {
            polyline.points.pop_back();
            polyline.bulges.pop_back();
        }
        if (!used.empty()) {
            withPolyline([&](AcDbPolyline& p) {
                while (p.numVerts() > 0) p.removeVertexAt(p.numVerts() - 1);
                for (unsigned int i = 0; i < polyline.points.size(); ++i) p.addVertexAt(i, polyline.points[i], polyline.bulges[i]);
                if (closes) p.setClosed(true);
            });
            std::vector<AcDbObjectId> gone;
            for (std::size_t k : used) gone.push_back(sources[k]);
            edit::eraseEach(gone);
        }
        const std::size_t added = polyline.points.size() + (closes ? 1 : 0) - before;
        output::write(L"\n" + std::to_wstring(added) + L" segments added to polyline");
    }

    AcDbObjectId id_;
};

}  // namespace

std::unique_ptr<HostCommand> makeCurveCommand(const std::wstring& name) {
    if (name == L"OFFSET") return std::make_unique<OffsetCommand>();
    if (name == L"PEDIT") return std::make_unique<PeditCommand>();
    return nullptr;
}

}  // namespace aced::detail
