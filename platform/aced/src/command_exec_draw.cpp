// The host's drawing commands, so that drawings can be made by script: LINE, PLINE, RECTANG,
// CIRCLE, ARC, -TEXT, MTEXT, -ATTDEF and POINT. Points are typed in the current UCS; the entities lie in its
// plane and go to the current space with the drawing's current layer, colour and line type.
// LINE and PLINE put what is drawn into the drawing segment by segment, as the host does, so a
// cancel keeps what was drawn.
#include <array>
#include <cmath>
#include <optional>
#include <memory>

#include "AcDbArc.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbPoint.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "AcGeCircArc3d.h"
#include "aced/output.h"
#include "aced/input.h"
#include "acedinput.h"
#include "command_exec_edit.h"
#include "edit_common.h"
#include "geom_number.h"

namespace aced::detail {

namespace {

using edit::askPoint;
using edit::toWorld;
using edit::ucsNormal;

constexpr double kPi = 3.14159265358979323846;

// The comparison is exact in case and spelling, so the word passed here must match a keyword as
// its prompt's list spells it: PLINE gets "Close" while drawing lines but "CLose" while drawing
// arcs. The kind is tested too, so a typed text that happens to read the same does not count.
bool isKeyword(const HostReply& r, const wchar_t* word) { return r.kind == HostReply::Kind::Keyword && r.text == word; }

// Two lists run in step: points holds one entry more than segments, since segment i joins point i
// to point i + 1. An undo must therefore shorten both. The segments are in the drawing as soon as
// they are made, so nothing is left to write when the loop ends.
class LineCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply first = co_await askPoint(L"\nSpecify first point: ");
        if (first.kind != HostReply::Kind::Value) co_return Step::Done;
        std::vector<AcGePoint3d> points(1, first.point);
        std::vector<AcDbObjectId> segments;
        for (;;) {
            // Closing needs two segments, because after one it would only draw the same line back.
            // Until then the keyword is left out of the list as well as out of the prompt.
            const bool canClose = segments.size() >= 2;
            // The keyword lists have the acedInitGet form: the local names, an underscore, then
            // the global names. Both halves must name the same keywords in the same order.
            const HostReply r = co_await askPoint(canClose ? L"\nSpecify next point or [Close/Undo]: "
                                                           : L"\nSpecify next point or [Undo]: ",
                                                  canClose ? L"Close Undo _ Close Undo" : L"Undo _ Undo");
            if (isKeyword(r, L"Undo")) {
                // With no segment left the start point stays, so points never becomes empty and
                // points.back() below is valid.
                if (segments.empty()) {
                    output::write(L"\nAll segments already undone.");
                    continue;
                }
                edit::eraseEach(std::vector<AcDbObjectId>(1, segments.back()));
                segments.pop_back();
                points.pop_back();
                // The last point must follow the undo, or a relative entry typed next would be
                // measured from the end of the erased line.
                input::setLastPoint(toWorld(points.back()));
                continue;
            }
            AcGePoint3d next;
            if (isKeyword(r, L"Close")) {
                next = points.front();
            } else if (r.kind == HostReply::Kind::Value) {
                next = r.point;
            } else {
                break;
            }
            segments.push_back(edit::appendToSpace(new AcDbLine(toWorld(points.back()), toWorld(next))));
            points.push_back(next);
            // The closing segment has been added like the others above. The reply is tested again
            // here because the loop must end only after that has been done.
            if (isKeyword(r, L"Close")) break;
        }
        co_return Step::Done;
    }
};

// A polyline's vertex as PLINE builds it, in UCS coordinates.
struct Vertex {
    AcGePoint3d point;
    double bulge = 0.0;  // of the segment that starts here
    double startWidth = 0.0, endWidth = 0.0;
};

// Writes the vertices into the polyline of id (made when null) in the UCS plane. Vertices before
// `from` are kept as the polyline holds them: a vertex added or taken back rewrites only the end.
AcDbObjectId writePolyline(AcDbObjectId id, const std::vector<Vertex>& vertices, bool closed, std::size_t from = 0) {
    const AcGeVector3d normal = ucsNormal();
    const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(normal);
    auto fill = [&](AcDbPolyline& pl) {
        // The clamp keeps the insertion index from running past the end; a new polyline has no
        // vertices, so it is filled from 0. With 5 vertices held, 6 given and from = 4, vertex 4
        // is removed and vertices 4 and 5 are added.
        if (from > pl.numVerts()) from = pl.numVerts();
        while (pl.numVerts() > from) pl.removeVertexAt(pl.numVerts() - 1);
        if (from == 0) pl.setNormal(normal);
        for (unsigned int i = static_cast<unsigned int>(from); i < vertices.size(); ++i) {
            const AcGePoint3d p = toPlane * toWorld(vertices[i].point);
            pl.addVertexAt(i, AcGePoint2d(p.x, p.y), vertices[i].bulge, vertices[i].startWidth, vertices[i].endWidth);
            // A polyline is flat and has one elevation, taken from the first vertex. The z of
            // later vertices is not stored.
            if (i == 0) pl.setElevation(p.z);
        }
        // The flag is set on each write, so the value passed in the last call decides whether the
        // polyline ends up closed.
        pl.setClosed(closed);
    };
    if (id.isNull()) {
        auto* pl = new AcDbPolyline;
        fill(*pl);
        return edit::appendToSpace(pl);
    }
    AcDbPolyline* pl = nullptr;
    if (acdbOpenObject(pl, id, AcDb::kForWrite) != Acad::eOk) return id;
    fill(*pl);
    // An object opened for write has to be closed again, or the next call could not open the same
    // polyline.
    pl->close();
    return id;
}

// Only x and y count, so the vector must be given in the system in which the angle is meant. A
// zero vector gives 0.
double angleOf(const AcGeVector3d& v) { return std::atan2(v.y, v.x); }

// The angle from a to b in (-pi, pi].
double turn(double a, double b) {
    // fmod leaves a value between -2 pi and 2 pi, so one correction is enough. From 135 to -135
    // degrees the difference is -270, which becomes 90: the short way across the half-turn.
    // Exactly -180 becomes 180.
    double d = std::fmod(b - a, 2 * kPi);
    if (d > kPi) d -= 2 * kPi;
    if (d <= -kPi) d += 2 * kPi;
    return d;
}

// The vertices, the width and the polyline's id are members because the helpers below share them
// with body. The polyline is made by the first add and then rewritten from the first changed
// vertex on. Coordinates stay in the UCS and are converted on writing.
class PlineCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply start = co_await askPoint(L"\nSpecify start point: ");
        if (start.kind != HostReply::Kind::Value) co_return Step::Done;
        output::write(L"\nCurrent line-width is " + formatFixed(width_, 4));
        vertices_.push_back(Vertex{start.point, 0.0, width_, width_});
        bool arcs = false;
        bool closed = false;
        for (;;) {
            // Three vertices make two segments, the fewest that a closing segment can turn into an
            // area. The keyword lists below contain Close in either case, so a Close given too
            // early is accepted as a keyword and then passed over.
            const bool canClose = vertices_.size() >= 3;
            HostReply r;
            if (arcs) {
                // The capitals mark the shortest abbreviation. CEnter and CLose share their first
                // letter, so in arc mode both need two letters, while Close in line mode needs
                // one.
                r = co_await askPoint(canClose ? L"\nSpecify endpoint of arc or [Angle/CEnter/CLose/Line/Radius/Undo/Width]: "
                                               : L"\nSpecify endpoint of arc or [Angle/CEnter/Line/Radius/Undo/Width]: ",
                                      L"Angle CEnter CLose Line Radius Undo Width _ Angle CEnter CLose Line Radius Undo Width");
            } else {
                r = co_await askPoint(canClose ? L"\nSpecify next point or [Arc/Close/Undo/Width]: "
                                               : L"\nSpecify next point or [Arc/Undo/Width]: ",
                                      L"Arc Close Undo Width _ Arc Close Undo Width");
            }
            if (r.kind == HostReply::Kind::Empty) break;
            if (r.kind == HostReply::Kind::Value) {
                // The bulge must be worked out before add, because it depends on the last vertex
                // and the one before it, and add appends the new point.
                const double bulge = arcs ? tangentBulge(r.point) : 0.0;
                add(r.point, bulge);
                continue;
            }
            const std::wstring& k = r.text;
            if (k == L"Arc" || k == L"Line") {
                arcs = k == L"Arc";
            } else if (k == L"Close" || k == L"CLose") {
                if (!canClose) continue;
                // The closing segment starts at the last vertex and runs to the first one through
                // the closed flag, so its bulge goes there and the first point is not added a
                // second time.
                vertices_.back().bulge = arcs ? tangentBulge(vertices_.front().point) : 0.0;
                closed = true;
                break;
            } else if (k == L"Undo") {
                if (vertices_.size() > 1) {
                    vertices_.pop_back();
                    // The bulge belonged to the segment just taken back, so it is cleared. That
                    // changes the vertex which is now last, and it is written again: going from 4
                    // vertices to 3, from is 2, so the polyline drops vertices 3 and 2 and gets
                    // vertex 2 back without its bulge.
                    vertices_.back().bulge = 0.0;
                    input::setLastPoint(toWorld(vertices_.back().point));
                    id_ = writePolyline(id_, vertices_, false, vertices_.size() - 1);
                }
            } else if (k == L"Width") {
                co_await askWidth();
            } else if (k == L"Angle") {
                const HostReply a = co_await prompt(HostRequest::Kind::Angle, L"\nSpecify included angle: ");
                // An angle of zero describes no arc, so the loop goes back to the main prompt. A
                // negative angle is kept and gives a negative bulge, an arc drawn clockwise.
                if (a.kind != HostReply::Kind::Value || a.real == 0.0) continue;
                const HostReply end = co_await askPoint(L"\nSpecify endpoint of arc: ");
                // The reply is in radians and the bulge is the tangent of a quarter of it: 90
                // degrees gives tan(22.5 degrees), about 0.414.
                if (end.kind == HostReply::Kind::Value) add(end.point, std::tan(a.real / 4));
            } else if (k == L"CEnter") {
                const HostReply c = co_await askPoint(L"\nSpecify center point of arc: ");
                if (c.kind != HostReply::Kind::Value) continue;
                const HostReply end = co_await askPoint(L"\nSpecify endpoint of arc: ");
                if (end.kind != HostReply::Kind::Value) continue;
                const AcGePoint3d p0 = vertices_.back().point;
                const double radius = p0.distanceTo(c.point);
                double included = turn(angleOf(p0 - c.point), angleOf(end.point - c.point));
                // An arc given by its centre runs counter-clockwise, so a turn to the right is
                // replaced by the long way round. From 0 to -90 degrees the turn is -90, which
                // becomes 270 and gives a bulge of tan(67.5 degrees), about 2.414.
                if (included <= 0.0) included += 2 * kPi;
                const double a = angleOf(end.point - c.point);
                // The point given for the end sets only the direction from the centre. The vertex
                // is placed in that direction at the start point's distance, so that both ends lie
                // on the same circle.
                add(c.point + AcGeVector3d(std::cos(a), std::sin(a), 0.0) * radius, std::tan(included / 4));
            } else if (k == L"Radius") {
                const HostReply rr = co_await prompt(HostRequest::Kind::Real, L"\nSpecify radius of arc: ", {}, RSG_NOZERO | RSG_NONEG);
                if (rr.kind != HostReply::Kind::Value || rr.real <= 0.0) continue;
                const HostReply end = co_await askPoint(L"\nSpecify endpoint of arc: ");
                if (end.kind != HostReply::Kind::Value) continue;
                const double chord = vertices_.back().point.distanceTo(end.point);
                // No circle of this radius spans a chord longer than its diameter, and asin below
                // would get an argument above 1 and return NaN.
                if (chord > 2 * rr.real) {
                    output::write(L"\nThe radius is too small for that endpoint.");
                    continue;
                }
                // Half the chord over the radius is the sine of half the included angle, so
                // halving the arcsine gives the quarter angle a bulge needs. Chord 2 with radius 1
                // gives asin(1) = 90 degrees and tan(45 degrees) = 1, a half circle. The arc is
                // the smaller one of that radius and runs counter-clockwise.
                add(end.point, std::tan(std::asin(chord / (2 * rr.real)) / 2));
            }
        }
        // This last write starts at vertex 0 and brings in what add has not written: the closed
        // flag, the closing segment's bulge and widths changed after the last point. A start point
        // with no further point makes no polyline.
        if (vertices_.size() >= 2) writePolyline(id_, vertices_, closed);
        co_return Step::Done;
    }

    // Enter at the first question keeps the current width, and at the second takes the starting
    // width just given. Start 2 and end 0 make the next segment taper to a point, and the segments
    // after it have width 0, as the ending width becomes the current one.
    Flow<void> askWidth() {
        const HostReply s = co_await prompt(HostRequest::Kind::Real, L"\nSpecify starting width <" + formatFixed(width_, 4) + L">: ",
                                         {}, RSG_NONEG);
        const double startWidth = s.kind == HostReply::Kind::Value ? s.real : width_;
        const HostReply e = co_await prompt(HostRequest::Kind::Real,
                                         L"\nSpecify ending width <" + formatFixed(startWidth, 4) + L">: ", {}, RSG_NONEG);
        width_ = e.kind == HostReply::Kind::Value ? e.real : startWidth;
        // The last vertex starts the next segment, so the widths go there. They reach the drawing
        // with the next add or with the last write in body.
        vertices_.back().startWidth = startWidth;
        vertices_.back().endWidth = width_;
    }

    // The bulge of an arc from the last vertex to p that goes on in the direction the polyline
    // ends in (along the x axis at the start).
    double tangentBulge(const AcGePoint3d& p) const {
        double direction = 0.0;
        if (vertices_.size() >= 2) {
            const Vertex& a = vertices_[vertices_.size() - 2];
            const AcGeVector3d chord = vertices_.back().point - a.point;
            // An arc's end tangent is turned from its chord by half the included angle. The bulge
            // is the tangent of a quarter of that angle, so the half is 2 * atan(bulge); for a
            // straight segment it is 0 and the chord's own direction remains.
            direction = angleOf(chord) + 2 * std::atan(a.bulge);
        }
        // The angle from the tangent to the new chord is half the included angle of the new arc,
        // so half of it gives the bulge. After a line along x, a point straight above its end
        // turns by 90 degrees: tan(45 degrees) = 1, a half circle.
        return std::tan(turn(direction, angleOf(p - vertices_.back().point)) / 2);
    }

    void add(const AcGePoint3d& p, double bulge) {
        vertices_.back().bulge = bulge;
        vertices_.push_back(Vertex{p, 0.0, width_, width_});
        // The write starts at the vertex before the new one, because its bulge has just been set
        // and askWidth may have changed its widths. On the first call there are two vertices, from
        // is 0 and id_ is still null, so the polyline is made here.
        id_ = writePolyline(id_, vertices_, false, vertices_.size() - 2);
    }

    std::vector<Vertex> vertices_;
    double width_ = 0.0;
    AcDbObjectId id_;
};

void writeRectangle(const AcGePoint3d& p, const AcGePoint3d& q) {
    // The corners run round the box by way of (q.x, p.y), and the closed flag supplies the fourth
    // side. They share the z of the first corner. Corners (0,0) and (4,3) give (0,0), (4,0),
    // (4,3), (0,3).
    const std::vector<Vertex> v{{p}, {AcGePoint3d(q.x, p.y, p.z)}, {AcGePoint3d(q.x, q.y, p.z)}, {AcGePoint3d(p.x, q.y, p.z)}};
    writePolyline(AcDbObjectId(), v, true);
}

class RectangCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply a = co_await askPoint(L"\nSpecify first corner point: ");
        if (a.kind != HostReply::Kind::Value) co_return Step::Done;
        const HostReply b = co_await askPoint(L"\nSpecify other corner point: ");
        if (b.kind != HostReply::Kind::Value) co_return Step::Done;
        const AcGePoint3d p = a.point, q = b.point;
        // Corners with the same x or the same y would give a rectangle without area, so nothing is
        // drawn.
        if (p.x == q.x || p.y == q.y) {
            output::write(L"\nThe corners make no rectangle.");
            co_return Step::Done;
        }
        writeRectangle(a.point, b.point);
        co_return Step::Done;
    }
};

// The circle through three UCS points; nothing when they lie on a line.
std::optional<std::pair<AcGePoint3d, double>> circleThrough(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
    // d is four times the signed area of the triangle, so it goes to zero as the points come into
    // line, and the divisions below need it not to be zero. For (1,0), (0,1), (-1,0) it is 4, and
    // the centre comes out as (0,0) with radius 1. Only x and y enter; the centre takes the z of
    // a.
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (std::fabs(d) < 1e-12) return std::nullopt;
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    const AcGePoint3d centre((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                             (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d, a.z);
    return std::make_pair(centre, centre.distanceTo(a));
}

// Three points asked one after the other; nothing when one is not given.
Flow<std::optional<std::array<AcGePoint3d, 3>>> threePoints(const wchar_t* p1, const wchar_t* p2, const wchar_t* p3) {
    std::array<AcGePoint3d, 3> pts;
    const wchar_t* prompts[3] = {p1, p2, p3};
    for (int i = 0; i < 3; ++i) {
        const HostReply r = co_await askPoint(prompts[i]);
        if (r.kind != HostReply::Kind::Value) co_return std::nullopt;
        pts[i] = r.point;
    }
    co_return pts;
}

AcDbObjectId addCircle(const AcGePoint3d& centre, double radius) {
    return edit::appendToSpace(new AcDbCircle(toWorld(centre), ucsNormal(), radius));
}

class CircleCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply c = co_await askPoint(L"\nSpecify center point for circle or [3P/2P]: ", L"3P 2P _ 3P 2P");
        if (isKeyword(c, L"3P")) {
            auto pts = co_await threePoints(L"\nSpecify first point on circle: ", L"\nSpecify second point on circle: ",
                                            L"\nSpecify third point on circle: ");
            if (!pts) co_return Step::Done;
            auto circle = circleThrough((*pts)[0], (*pts)[1], (*pts)[2]);
            if (!circle) {
                output::write(L"\nCircle does not exist.");
                co_return Step::Done;
            }
            addCircle(circle->first, circle->second);
        } else if (isKeyword(c, L"2P")) {
            const HostReply a = co_await askPoint(L"\nSpecify first end point of circle's diameter: ");
            if (a.kind != HostReply::Kind::Value) co_return Step::Done;
            const HostReply b = co_await askPoint(L"\nSpecify second end point of circle's diameter: ");
            // Two equal points would make a circle of radius 0, so the command ends without
            // drawing.
            if (b.kind != HostReply::Kind::Value || b.point.isEqualTo(a.point)) co_return Step::Done;
            // The centre is halfway between the points: (0,0) and (4,0) give the centre (2,0) and
            // the radius 2.
            addCircle(a.point + (b.point - a.point) / 2, a.point.distanceTo(b.point) / 2);
        } else if (c.kind == HostReply::Kind::Value) {
            const HostReply r = co_await prompt(HostRequest::Kind::Real, L"\nSpecify radius of circle or [Diameter]: ",
                                             L"Diameter _ Diameter", RSG_NOZERO | RSG_NONEG);
            double radius = r.real;
            if (isKeyword(r, L"Diameter")) {
                const HostReply d = co_await prompt(HostRequest::Kind::Real, L"\nSpecify diameter of circle: ", {}, RSG_NOZERO | RSG_NONEG);
                radius = d.real / 2;
            } else if (r.kind != HostReply::Kind::Value) {
                co_return Step::Done;
            }
            // A typed radius and a halved diameter both pass this check before a circle is made.
            if (radius <= 0.0) co_return fail(L"a radius must be positive");
            addCircle(c.point, radius);
        }
        co_return Step::Done;
    }
};

// Three points are drawn at once in their own branch. The two ways of giving a centre, before or
// after the start point, only fill start and centre and then meet at the end point prompt after
// the branches.
class ArcCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply s = co_await askPoint(L"\nSpecify start point of arc or [Center]: ", L"Center _ Center");
        AcGePoint3d start, centre;
        if (isKeyword(s, L"Center")) {
            const HostReply c = co_await askPoint(L"\nSpecify center point of arc: ");
            if (c.kind != HostReply::Kind::Value) co_return Step::Done;
            const HostReply a = co_await askPoint(L"\nSpecify start point of arc: ");
            if (a.kind != HostReply::Kind::Value) co_return Step::Done;
            centre = c.point;
            start = a.point;
        } else if (s.kind == HostReply::Kind::Value) {
            start = s.point;
            const HostReply second = co_await askPoint(L"\nSpecify second point of arc or [Center]: ", L"Center _ Center");
            if (second.kind == HostReply::Kind::Value) {
                const HostReply e = co_await askPoint(L"\nSpecify end point of arc: ");
                if (e.kind != HostReply::Kind::Value) co_return Step::Done;
                auto circle = circleThrough(start, second.point, e.point);
                if (!circle) {
                    output::write(L"\nArc does not exist.");
                    co_return Step::Done;
                }
                double a0 = angleOf(start - circle->first), a2 = angleOf(e.point - circle->first);
                // Counter-clockwise from start to end when the second point turns left, else the other way.
                const AcGeVector3d u = second.point - start, w = e.point - second.point;
                // An AcDbArc runs counter-clockwise from its start angle to its end angle, so a
                // clockwise pick is stored with the angles exchanged. For (-1,0), (0,1), (1,0) the
                // cross product is -2, and the arc goes from 0 to 180 degrees, through the second
                // point.
                if (u.x * w.y - u.y * w.x < 0) std::swap(a0, a2);
                addArc(circle->first, circle->second, a0, a2);
                co_return Step::Done;
            }
            if (!isKeyword(second, L"Center")) co_return Step::Done;
            const HostReply c = co_await askPoint(L"\nSpecify center point of arc: ");
            if (c.kind != HostReply::Kind::Value) co_return Step::Done;
            centre = c.point;
        } else {
            co_return Step::Done;
        }
        const HostReply e = co_await askPoint(L"\nSpecify end point of arc: ");
        if (e.kind != HostReply::Kind::Value) co_return Step::Done;
        // The radius comes from the start point, and the end point gives only an angle. With the
        // centre (0,0), start (2,0) and end (0,5) the arc ends at (0,2).
        addArc(centre, centre.distanceTo(start), angleOf(start - centre), angleOf(e.point - centre));
        co_return Step::Done;
    }

    // An arc counter-clockwise in the UCS plane between two angles measured in the UCS.
    static void addArc(const AcGePoint3d& centre, double radius, double from, double to) {
        // The radius is 0 when the start point was given on the centre; no arc is made then.
        if (radius <= 0.0) return;
        auto* arc = new AcDbArc(toWorld(centre), ucsNormal(), radius, 0.0, 0.0);
        // The arc's angles are taken in its own plane: set through its end points.
        const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(ucsNormal());
        // The x axis of the arc's plane follows from the normal alone and need not be the UCS x
        // axis. A unit vector at the UCS angle is taken to the world and into the plane, and its
        // angle is read there. With the UCS turned 90 degrees about the world z axis, 0 becomes 90
        // degrees.
        auto planeAngle = [&](double a) {
            const AcGeVector3d v = toPlane * toWorld(AcGeVector3d(std::cos(a), std::sin(a), 0.0));
            return std::atan2(v.y, v.x);
        };
        arc->setStartAngle(planeAngle(from));
        arc->setEndAngle(planeAngle(to));
        edit::appendToSpace(arc);
    }
};

class TextCommand : public FlowCommand {
    Flow<Step> body() override {
        AcDbDatabase* db = edit::drawing();
        output::write(L"\nCurrent text style:  \"Standard\"  Text height:  " + formatFixed(db->textsize(), 4));
        const HostReply at = co_await askPoint(L"\nSpecify start point of text: ");
        if (at.kind != HostReply::Kind::Value) co_return Step::Done;
        const HostReply h = co_await prompt(HostRequest::Kind::Real, L"\nSpecify height <" + formatFixed(db->textsize(), 4) + L">: ",
                                         {}, RSG_NOZERO | RSG_NONEG);
        const double height = h.kind == HostReply::Kind::Value ? h.real : db->textsize();
        const HostReply r = co_await prompt(HostRequest::Kind::Angle, L"\nSpecify rotation angle of text <0>: ");
        const double rotation = r.kind == HostReply::Kind::Value ? r.real : 0.0;
        const HostReply t = co_await promptLine(L"\nEnter text: ");
        // The text is made only after this last way out, so a command broken off earlier leaves no
        // object behind and the drawing's text height unchanged.
        if (t.kind != HostReply::Kind::Value || t.text.empty()) co_return Step::Done;
        auto* text = new AcDbText(toWorld(at.point), t.text.c_str(), db->textstyle(), height, rotation);
        text->setNormal(ucsNormal());
        // A typed height becomes the drawing's default for the next text; after Enter the default
        // stays as it is.
        if (h.kind == HostReply::Kind::Value) db->setTextsize(height);
        edit::appendToSpace(text);
        co_return Step::Done;
    }
};

// MTEXT: a multi-line text in the box of two corners, its lines typed one by one until an empty
// one. Before the opposite corner the text height, the justification (the attachment point:
// the box's corner, edge middle or centre it names), the rotation of the box and its width can
// be set; Width ends the box. The lines are joined with paragraph breaks ("\P").
class MtextCommand : public FlowCommand {
    Flow<Step> body() override {
        AcDbDatabase* db = edit::drawing();
        output::write(L"\nCurrent text style:  \"Standard\"  Text height:  " + formatFixed(db->textsize(), 4));
        const HostReply first = co_await askPoint(L"\nSpecify first corner: ");
        if (first.kind != HostReply::Kind::Value) co_return Step::Done;
        // The order counts: the names go row by row from the top and left to right within a row.
        // The index is split into row and column below, and one more than the index is the value
        // of AcDbMText's attachment point.
        static constexpr std::array<const wchar_t*, 9> kJustify{L"TL", L"TC", L"TR", L"ML", L"MC", L"MR", L"BL", L"BC", L"BR"};
        int justify = 0;
        double height = db->textsize(), rotation = 0.0;
        std::optional<double> width;
        AcGePoint3d opposite = first.point;
        // The loop ends with a corner or with a width, also a width of 0, since the optional then
        // holds a value. The box is worked out only afterwards, so the other options can come in
        // any order before that.
        while (!width) {
            const HostReply r = co_await askPoint(
                L"\nSpecify opposite corner or [Height/Justify/Rotation/Width]: ",
                L"Height Justify Rotation Width _ Height Justify Rotation Width");
            if (r.kind == HostReply::Kind::Value) {
                opposite = r.point;
                break;
            }
            if (r.kind != HostReply::Kind::Keyword) co_return Step::Done;
            if (r.text == L"Height") {
                const HostReply h = co_await prompt(HostRequest::Kind::Real, L"\nSpecify height <" + formatFixed(height, 4) + L">: ",
                                                    {}, RSG_NOZERO | RSG_NONEG);
                if (h.kind == HostReply::Kind::Value) height = h.real;
            } else if (r.text == L"Justify") {
                const HostReply j = co_await prompt(HostRequest::Kind::Keyword,
                                                    L"\nEnter justification [TL/TC/TR/ML/MC/MR/BL/BC/BR] <TL>: ",
                                                    L"TL TC TR ML MC MR BL BC BR _ TL TC TR ML MC MR BL BC BR");
                for (std::size_t i = 0; i < kJustify.size(); ++i)
                    if (j.kind == HostReply::Kind::Keyword && j.text == kJustify[i]) justify = static_cast<int>(i);
            } else if (r.text == L"Rotation") {
                const HostReply a = co_await prompt(HostRequest::Kind::Angle, L"\nSpecify rotation angle <0>: ");
                if (a.kind == HostReply::Kind::Value) rotation = a.real;
            } else if (r.text == L"Width") {
                const HostReply w = co_await prompt(HostRequest::Kind::Real, L"\nSpecify width: ", {}, RSG_NONEG);
                if (w.kind != HostReply::Kind::Value) co_return Step::Done;
                width = w.real;
            }
        }
        // The box in the rotated system of the first corner: u along the text, v across it.
        const AcGeVector3d along(std::cos(rotation), std::sin(rotation), 0.0), across(-std::sin(rotation), std::cos(rotation), 0.0);
        const AcGeVector3d diagonal = opposite - first.point;
        const double u = width ? *width : diagonal.dotProduct(along);
        const double v = width ? 0.0 : diagonal.dotProduct(across);
        // The first corner is the origin of the box, and the other one may lie on any side of it.
        // With no rotation, first corner (0,0) and opposite corner (-4,3), left is -4, right 0,
        // bottom 0 and top 3; TL then puts the text at (-4,3) with width 4.
        const double left = std::min(0.0, u), right = std::max(0.0, u), bottom = std::min(0.0, v), top = std::max(0.0, v);
        // MR has index 5, so column 2 and row 1: the middle of the right edge. When a width was
        // typed the box has no height, and the three rows fall on the same line.
        const int column = justify % 3, row = justify / 3;
        const double x = column == 0 ? left : column == 1 ? (left + right) / 2.0 : right;
        const double y = row == 0 ? top : row == 1 ? (top + bottom) / 2.0 : bottom;
        const AcGePoint3d location = first.point + along * x + across * y;

        std::wstring contents;
        for (;;) {
            const HostReply line = co_await promptLine(L"\nMText: ");
            if (line.kind != HostReply::Kind::Value || line.text.empty()) break;
            if (!contents.empty()) contents += L"\\P";
            // The line goes in as typed, so MTEXT format codes in it take effect. Lines "a" and
            // "b" give a\Pb.
            contents += line.text;
        }
        if (contents.empty()) co_return Step::Done;
        auto* text = new AcDbMText();
        // The defaults come first, so that the height, style and other settings made below are not
        // replaced by them.
        text->setDatabaseDefaults(db);
        text->setNormal(ucsNormal());
        text->setLocation(toWorld(location));
        // The rotation is given as a direction vector turned into the world, so the text follows
        // the UCS x axis without an angle having to be converted.
        text->setDirection(toWorld(along));
        text->setTextHeight(height);
        text->setWidth(right - left);
        text->setAttachment(static_cast<AcDbMText::AttachmentPoint>(justify + 1));
        text->setTextStyle(db->textstyle());
        text->setContents(contents.c_str());
        edit::appendToSpace(text);
        co_return Step::Done;
    }
};

// -ATTDEF: an attribute definition, the text of a block drawing that each reference of the block
// fills with a value of its own. The modes switch until Enter; the text stands left-aligned at its
// start point, or after Justify centred, middled or right-aligned on the point given.
class AttdefCommand : public FlowCommand {
    Flow<Step> body() override {
        AcDbDatabase* db = edit::drawing();
        std::array<bool, 4> modes{};  // invisible, constant, verify, preset (the flag bits 1, 2, 4, 8)
        static constexpr std::array<const wchar_t*, 4> kModes{L"Invisible", L"Constant", L"Verify", L"Preset"};
        for (;;) {
            std::wstring current = L"\nCurrent attribute modes:";
            for (std::size_t i = 0; i < kModes.size(); ++i)
                current += std::wstring(L" ") + kModes[i] + (modes[i] ? L"=Y" : L"=N");
            output::write(current);
            const HostReply m = co_await prompt(HostRequest::Kind::Keyword,
                                                L"\nEnter an option to change [Invisible/Constant/Verify/Preset] <done>: ",
                                                L"Invisible Constant Verify Preset _ Invisible Constant Verify Preset");
            if (m.kind != HostReply::Kind::Keyword) break;
            for (std::size_t i = 0; i < kModes.size(); ++i)
                if (m.text == kModes[i]) modes[i] = !modes[i];
        }
        const HostReply tag = co_await prompt(HostRequest::Kind::Text, L"\nEnter attribute tag name: ");
        if (tag.kind != HostReply::Kind::Value || tag.text.empty()) co_return Step::Done;
        std::wstring attributePrompt;
        // A constant attribute has the same value in every reference and is not asked for on
        // insertion, so it needs no prompt; the value question below changes its wording for the
        // same reason.
        if (!modes[1]) {
            const HostReply q = co_await promptLine(L"\nEnter attribute prompt: ");
            if (q.kind == HostReply::Kind::Value) attributePrompt = q.text;
        }
        const wchar_t* valueQuestion = modes[1] ? L"\nEnter attribute value: " : L"\nEnter default attribute value: ";
        const HostReply value = co_await promptLine(valueQuestion);
        output::write(L"\nCurrent text style:  \"Standard\"  Text height:  " + formatFixed(db->textsize(), 4));
        AcDb::TextHorzMode justify = AcDb::kTextLeft;
        HostReply at = co_await askPoint(L"\nSpecify start point of text or [Justify]: ", L"Justify _ Justify");
        if (isKeyword(at, L"Justify")) {
            const HostReply j = co_await prompt(HostRequest::Kind::Keyword, L"\nEnter an option [Left/Center/Middle/Right]: ",
                                                L"Left Center Middle Right _ Left Center Middle Right");
            if (j.kind != HostReply::Kind::Keyword) co_return Step::Done;
            if (j.text == L"Center") justify = AcDb::kTextCenter;
            else if (j.text == L"Middle") justify = AcDb::kTextMid;
            else if (j.text == L"Right") justify = AcDb::kTextRight;
            std::wstring which = L"start";
            if (justify != AcDb::kTextLeft) which = j.text;
            const std::wstring question = L"\nSpecify " + which + L" point of text: ";
            // The reply replaces the one that held the keyword, so the check below serves both
            // ways of giving the point.
            at = co_await askPoint(question);
        }
        if (at.kind != HostReply::Kind::Value) co_return Step::Done;
        const HostReply h = co_await prompt(HostRequest::Kind::Real, L"\nSpecify text height <" + formatFixed(db->textsize(), 4) + L">: ",
                                         {}, RSG_NOZERO | RSG_NONEG);
        const double height = h.kind == HostReply::Kind::Value ? h.real : db->textsize();
        const HostReply r = co_await prompt(HostRequest::Kind::Angle, L"\nSpecify rotation angle of text <0>: ");
        const AcGePoint3d point = toWorld(at.point);
        auto* definition = new AcDbAttributeDefinition(point, value.kind == HostReply::Kind::Value ? value.text.c_str() : L"",
                                                       tag.text.c_str(), attributePrompt.c_str(), db->textstyle());
        definition->setHeight(height);
        definition->setRotation(r.kind == HostReply::Kind::Value ? r.real : 0.0);
        definition->setNormal(ucsNormal());
        definition->setInvisible(modes[0]);
        definition->setConstant(modes[1]);
        definition->setVerifiable(modes[2]);
        definition->setPreset(modes[3]);
        // Text that is not left-aligned is placed by its alignment point. adjustAlignment works
        // out the start point from it and from the text's size, so it must follow the height,
        // rotation and mode. The definition is not in the drawing yet, so the database is passed
        // for the text style.
        if (justify != AcDb::kTextLeft) {
            definition->setHorizontalMode(justify);
            definition->setAlignmentPoint(point);
            definition->adjustAlignment(db);
        }
        if (h.kind == HostReply::Kind::Value) db->setTextsize(height);
        edit::appendToSpace(definition);
        co_return Step::Done;
    }
};

class PointCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply p = co_await askPoint(L"\nSpecify a point: ");
        if (p.kind == HostReply::Kind::Value) edit::appendToSpace(new AcDbPoint(toWorld(p.point)));
        co_return Step::Done;
    }
};

}  // namespace

// Names are compared exactly and must come in capitals; for any other name the result is null,
// which the caller has to check. Each call makes a new object, so nothing is carried over from an
// earlier command: PLINE starts again with width 0 and no vertices.
std::unique_ptr<HostCommand> makeDrawCommand(const std::wstring& name) {
    if (name == L"LINE") return std::make_unique<LineCommand>();
    if (name == L"PLINE") return std::make_unique<PlineCommand>();
    if (name == L"RECTANG") return std::make_unique<RectangCommand>();
    if (name == L"CIRCLE") return std::make_unique<CircleCommand>();
    if (name == L"ARC") return std::make_unique<ArcCommand>();
    if (name == L"-TEXT" || name == L"TEXT") return std::make_unique<TextCommand>();
    if (name == L"-ATTDEF") return std::make_unique<AttdefCommand>();
    if (name == L"MTEXT") return std::make_unique<MtextCommand>();
    if (name == L"POINT") return std::make_unique<PointCommand>();
    return nullptr;
}

}  // namespace aced::detail
