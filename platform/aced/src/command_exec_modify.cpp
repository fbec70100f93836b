// The host's editing commands on a selection: MOVE, COPY, ROTATE, SCALE, MIRROR, ERASE, OOPS and
// STRETCH. Each asks "Select objects:" (or takes the pick-first set), then its points and
// values, and changes the entities only at the end, so that a cancelled command leaves the
// drawing as it was.
#include <cmath>
#include <memory>
#include <string>

#include "AcDbEntity.h"
#include "AcGePlane.h"
#include "aced/output.h"
#include "aced/picks.h"
#include "aced/input.h"
#include "acedinput.h"
#include "acedsysvar.h"
#include "command_exec_edit.h"
#include "edit_common.h"
#include "geom_number.h"
#include "ss_select.h"

namespace aced::detail {

namespace {

using edit::askPoint;
using edit::toUcs;
using edit::toWorld;
using edit::ucsNormal;

// The displacement is awaited before the first entity is touched, and transformEach then changes
// the selected entities themselves.
class MoveCommand : public FlowCommand {
    Flow<Step> body() override {
        const auto sel = co_await ss::selectForCommand();
        if (sel.ids.empty()) co_return Step::Done;
        const AcGeVector3d d = co_await edit::askDisplacement();
        edit::transformEach(sel.ids, AcGeMatrix3d::translation(d));
        co_return Step::Done;
    }
};

// COPY makes copies until Enter (or Exit); Undo takes the last copies back.
class CopyCommand : public FlowCommand {
    Flow<Step> body() override {
        const auto sel = co_await ss::selectForCommand();
        if (sel.ids.empty()) co_return Step::Done;
        output::write(L"\nCurrent settings:  Copy mode = Multiple");
        const HostReply first =
            co_await askPoint(L"\nSpecify base point or [Displacement] <Displacement>: ", L"Displacement _ Displacement");
        // Enter and the Displacement keyword both lead to the same question. If that gets no
        // value, nothing is copied.
        if (first.kind != HostReply::Kind::Value) {
            const HostReply d = co_await prompt(HostRequest::Kind::Point, L"\nSpecify displacement <0.0000, 0.0000, 0.0000>: ");
            if (d.kind == HostReply::Kind::Value) edit::copyEach(sel.ids, AcGeMatrix3d::translation(toWorld(d.point.asVector())));
            co_return Step::Done;
        }
        const AcGePoint3d base = toWorld(first.point);
        // One entry for each round of copies, holding the ids made in it, so that Undo can erase a
        // whole round at once.
        std::vector<std::vector<AcDbObjectId>> made;
        HostReply second = co_await askPoint(L"\nSpecify second point or <use first point as displacement>: ");
        if (second.kind == HostReply::Kind::Empty) {
            // Enter uses the base point itself as the displacement: a world base point of 3,4,0
            // places the copies 3,4,0 away from the originals.
            edit::copyEach(sel.ids, AcGeMatrix3d::translation(base.asVector()));
            co_return Step::Done;
        }
        for (;;) {
            if (second.kind == HostReply::Kind::Value) {
                // Every round copies the original selection and measures from the base, not from
                // the previous copy. With base 0,0 the points 5,0 and 9,0 give copies shifted by 5
                // and 9, not by 5 and 14.
                made.push_back(edit::copyEach(sel.ids, AcGeMatrix3d::translation(toWorld(second.point) - base)));
            } else if (second.kind == HostReply::Kind::Keyword && second.text == L"Undo") {
                // Undo with no copies left does nothing and the question comes again.
                if (!made.empty()) {
                    edit::eraseEach(made.back());
                    made.pop_back();
                }
            } else {
                break;
            }
            // Makes the base the last point again before each further question, so that the second
            // point just given does not take its place.
            input::setLastPoint(base);
            second = co_await askPoint(L"\nSpecify second point or [Exit/Undo] <Exit>: ", L"Exit Undo _ Exit Undo");
        }
        co_return Step::Done;
    }
};

// An angle asked at a question that also takes two points ("Points").
Flow<double> angleOrPoints(std::wstring question, double defaultAngle) {
    const HostReply r = co_await prompt(HostRequest::Kind::Angle, std::move(question), L"Points _ Points");
    if (r.kind == HostReply::Kind::Value) co_return r.real;
    if (r.kind == HostReply::Kind::Empty) co_return defaultAngle;
    const HostReply a = co_await askPoint(L"\nSpecify first point: ");
    const HostReply b = co_await askPoint(L"\nSpecify second point: ");
    // Both points are needed for a direction. If either is missing, the default counts as it does
    // for Enter.
    if (a.kind != HostReply::Kind::Value || b.kind != HostReply::Kind::Value) co_return defaultAngle;
    // The direction from the first point to the second, taken from x and y as answered, without
    // conversion to world: 0,0 to 1,1 gives 45 degrees, as pi/4.
    co_return std::atan2(b.point.y - a.point.y, b.point.x - a.point.x);
}

// A length asked at a question that also takes two points ("Points").
Flow<double> lengthOrPoints(std::wstring question, double defaultLength) {
    for (;;) {
        // The question is copied and not moved, since the loop may have to ask it again.
        const HostReply r = co_await prompt(HostRequest::Kind::Real, question, L"Points _ Points", RSG_NOZERO | RSG_NONEG);
        double length = defaultLength;
        if (r.kind == HostReply::Kind::Value) {
            length = r.real;
        } else if (r.kind == HostReply::Kind::Keyword) {
            const HostReply a = co_await askPoint(L"\nSpecify first point: ");
            const HostReply b = co_await askPoint(L"\nSpecify second point: ");
            // If one of the points is missing, length keeps the default. Two equal points give 0,
            // which is turned down below and asked anew.
            if (a.kind == HostReply::Kind::Value && b.kind == HostReply::Kind::Value) length = a.point.distanceTo(b.point);
        }
        if (length > 0.0) co_return length;
        output::write(L"\nValue must be positive and nonzero.");
    }
}

// Applies a transformation to the selection, or to copies of it.
void apply(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& xform, bool copy) {
    if (copy)
        edit::copyEach(ids, xform);
    else
        edit::transformEach(ids, xform);
}

class RotateCommand : public FlowCommand {
    Flow<Step> body() override {
        output::write(L"\nCurrent positive angle in UCS:  ANGDIR=counterclockwise  ANGBASE=0");
        const auto sel = co_await ss::selectForCommand();
        if (sel.ids.empty()) co_return Step::Done;
        const HostReply base = co_await askPoint(L"\nSpecify base point: ");
        if (base.kind != HostReply::Kind::Value) co_return Step::Done;
        bool copy = false;
        double angle = 0.0;
        // Only Copy goes round the loop; every other answer settles the angle. Enter leaves it at
        // 0, so after Copy the copies lie exactly on the originals.
        for (;;) {
            const HostReply r = co_await prompt(HostRequest::Kind::Angle, L"\nSpecify rotation angle or [Copy/Reference] <0>: ",
                                             L"Copy Reference _ Copy Reference");
            if (r.kind == HostReply::Kind::Keyword && r.text == L"Copy") {
                copy = true;
                output::write(L"\nRotating a copy of the selected objects.");
                continue;
            }
            // Copy has been dealt with above, so the remaining keyword is Reference. The rotation
            // is the new angle less the reference angle: from 30 to 90 degrees turns by 60.
            if (r.kind == HostReply::Kind::Keyword) {
                const HostReply ref = co_await prompt(HostRequest::Kind::Angle, L"\nSpecify the reference angle <0>: ");
                const double from = ref.kind == HostReply::Kind::Value ? ref.real : 0.0;
                angle = co_await angleOrPoints(L"\nSpecify the new angle or [Points] <0>: ", 0.0) - from;
            } else if (r.kind == HostReply::Kind::Value) {
                angle = r.real;
            }
            break;
        }
        // The axis runs through the base point along the normal of the UCS, so the turn stays in
        // the user's plane even when that is tilted in world space.
        apply(sel.ids, AcGeMatrix3d::rotation(angle, ucsNormal(), toWorld(base.point)), copy);
        co_return Step::Done;
    }
};

class ScaleCommand : public FlowCommand {
    Flow<Step> body() override {
        const auto sel = co_await ss::selectForCommand();
        if (sel.ids.empty()) co_return Step::Done;
        const HostReply base = co_await askPoint(L"\nSpecify base point: ");
        if (base.kind != HostReply::Kind::Value) co_return Step::Done;
        bool copy = false;
        double factor = 0.0;
        // Zero means that no factor has been settled yet. Copy leaves it at zero, so the question
        // comes again, while an accepted answer is positive and ends the loop.
        while (factor <= 0.0) {
            const HostReply r = co_await prompt(HostRequest::Kind::Real, L"\nSpecify scale factor or [Copy/Reference] <1.0000>: ",
                                             L"Copy Reference _ Copy Reference", RSG_NOZERO | RSG_NONEG);
            if (r.kind == HostReply::Kind::Keyword && r.text == L"Copy") {
                copy = true;
                output::write(L"\nScaling a copy of the selected objects.");
            } else if (r.kind == HostReply::Kind::Keyword) {
                const double from = co_await lengthOrPoints(L"\nSpecify reference length <1.0000>: ", 1.0);
                // The factor is new length over reference length: 5 over 2 scales by 2.5.
                // lengthOrPoints returns only positive values, so the division cannot be by zero.
                factor = co_await lengthOrPoints(L"\nSpecify new length or [Points] <1.0000>: ", 1.0) / from;
            } else if (r.kind == HostReply::Kind::Empty) {
                factor = 1.0;
            } else if (r.real > 0.0) {
                factor = r.real;
            } else {
                output::write(L"\nValue must be positive and nonzero.");
            }
        }
        apply(sel.ids, AcGeMatrix3d::scaling(factor, toWorld(base.point)), copy);
        co_return Step::Done;
    }
};

class MirrorCommand : public FlowCommand {
    Flow<Step> body() override {
        const auto sel = co_await ss::selectForCommand();
        if (sel.ids.empty()) co_return Step::Done;
        const HostReply a = co_await askPoint(L"\nSpecify first point of mirror line: ");
        if (a.kind != HostReply::Kind::Value) co_return Step::Done;
        HostReply b;
        for (;;) {
            b = co_await askPoint(L"\nSpecify second point of mirror line: ");
            if (b.kind != HostReply::Kind::Value) co_return Step::Done;
            // Equal points give no direction, and the plane below could not be built from a vector
            // of zero length.
            if (!b.point.isEqualTo(a.point)) break;
            output::write(L"\nInvalid point: the second point is the first.");
        }
        const HostReply erase =
            co_await prompt(HostRequest::Kind::Keyword, L"\nErase source objects? [Yes/No] <No>: ", L"Yes No _ Yes No");
        const AcGePoint3d p = toWorld(a.point);
        const AcGeVector3d along = toWorld(b.point) - p;
        // The mirror plane holds both the mirror line and the UCS normal, so its own normal is the
        // cross product of the two. For a line along x with normal z this gives -y, and the
        // mirroring flips y about the line.
        const AcGeMatrix3d xform = AcGeMatrix3d::mirroring(AcGePlane(p, along.crossProduct(ucsNormal()).normal()));
        // Anything but an explicit Yes keeps the sources and mirrors copies. With Yes the
        // originals themselves are mirrored, so nothing has to be erased.
        const bool move = erase.kind == HostReply::Kind::Keyword && erase.text == L"Yes";
        apply(sel.ids, xform, !move);
        co_return Step::Done;
    }
};

class EraseCommand : public FlowCommand {
    Flow<Step> body() override {
        const auto sel = co_await ss::selectForCommand();
        edit::eraseEach(sel.ids);
        co_return Step::Done;
    }
};

class OopsCommand : public FlowCommand {
    Flow<Step> body() override {
        // A return of 0 means that nothing was restored. No selection is asked for.
        if (edit::unerase() == 0) output::write(L"\nNothing to restore.");
        co_return Step::Done;
    }
};

// STRETCH: the entities of the selection that lie wholly inside the last crossing window or
// polygon move; of the others, the stretch points inside it move.
class StretchCommand : public FlowCommand {
    Flow<Step> body() override {
        output::write(L"\nSelect objects to stretch by crossing-window or crossing-polygon...");
        const auto sel = co_await ss::selectObjects();
        if (sel.ids.empty()) co_return Step::Done;
        // The ids alone do not tell which parts are to move; that takes the crossing boundary.
        // Without one the command ends before it asks for a displacement.
        if (sel.crossing.empty()) {
            output::write(L"\nNo crossing window or crossing polygon was given: nothing is stretched.");
            co_return Step::Done;
        }
        const AcGeVector3d d = co_await edit::askDisplacement();
        const AcGeMatrix3d move = AcGeMatrix3d::translation(d);
        for (AcDbObjectId id : sel.ids) {
            AcDbEntity* ent = nullptr;
            // Entities that cannot be opened for write are passed over and the others are still
            // stretched.
            if (acdbOpenAcDbEntity(ent, id, AcDb::kForWrite) != Acad::eOk) continue;
            AcGePoint3dArray points;
            AcDbIntArray inside;
            if (ent->getStretchPoints(points) == Acad::eOk) {
                for (int i = 0; i < points.length(); ++i) {
                    // The points are brought into the UCS to be compared with the boundary by x
                    // and y; their height plays no part.
                    const AcGePoint3d u = toUcs(points[i]);
                    if (ss::pointInPolygon(u.x, u.y, sel.crossing)) inside.append(i);
                }
            }
            Acad::ErrorStatus es = Acad::eOk;
            // With all points inside, the entity moves as a whole; with some inside, only those
            // move. A line with one end in the window keeps its other end. The test for more than
            // zero points matters, since 0 equals 0 and an entity without stretch points would
            // otherwise move.
            if (points.length() > 0 && inside.length() == points.length())
                es = ent->transformBy(move);
            else if (inside.length() > 0)
                es = ent->moveStretchPointsAt(inside, d);
            // es is still eOk when no point was inside, and the entity is closed unchanged. After
            // a failed change cancel() drops what was done since it was opened.
            if (es == Acad::eOk)
                ent->close();
            else
                ent->cancel();
        }
        co_return Step::Done;
    }
};

// -ARRAY: rectangular (rows and columns at distances) or polar (items about a centre over an
// angle, rotated or not) copies of the selection.
class ArrayCommand : public FlowCommand {
    Flow<Step> body() override {
        const auto sel = co_await ss::selectForCommand();
        if (sel.ids.empty()) co_return Step::Done;
        const HostReply t = co_await prompt(HostRequest::Kind::Keyword, L"\nEnter the type of array [Rectangular/Polar] <R>: ",
                                            L"Rectangular Polar _ Rectangular Polar");
        // Rectangular is the default, so everything but an explicit Polar leads there. sel lives
        // in this coroutine's frame while either flow is awaited, which keeps the reference they
        // take to its ids valid.
        if (t.kind == HostReply::Kind::Keyword && t.text == L"Polar")
            co_await polar(sel.ids);
        else
            co_await rectangular(sel.ids);
        co_return Step::Done;
    }

    // The result is at least 1: Enter, or an answer that is not a positive integer, counts as 1.
    static Flow<int> count(std::wstring question) {
        const HostReply r = co_await prompt(HostRequest::Kind::Integer, std::move(question), {}, RSG_NOZERO | RSG_NONEG);
        co_return r.kind == HostReply::Kind::Value && r.integer > 0 ? r.integer : 1;
    }

    // Whether an array of `items` items stays within MAXARRAY; says so when it does not.
    static bool withinLimit(long long items) {
        resbuf rb{};
        // If MAXARRAY cannot be read as a long, 100000 is the limit. An array of exactly the limit
        // is still allowed.
        const long long limit = acedGetVar(L"MAXARRAY", &rb) == RTNORM && rb.restype == RTLONG ? rb.resval.rlong : 100000;
        if (items <= limit) return true;
        output::write(L"\nThe array would hold " + std::to_wstring(items) + L" items, more than MAXARRAY (" +
                      std::to_wstring(limit) + L") allows.");
        return false;
    }

    static Flow<void> rectangular(const std::vector<AcDbObjectId>& ids) {
        const int rows = co_await count(L"\nEnter the number of rows (---) <1>: ");
        const int columns = co_await count(L"\nEnter the number of columns (|||) <1>: ");
        // The product is formed as long long, since 100000 rows by 100000 columns would overflow
        // an int. Larger arrays have returned before the int product in the next test.
        if (!withinLimit(static_cast<long long>(rows) * columns)) co_return;
        if (rows * columns < 2) {
            output::write(L"\nOne element array, nothing to do.");
            co_return;
        }
        // A distance is asked only where there is more than one row or column. The other stays 0
        // and is only ever multiplied by index 0.
        double dy = 0.0, dx = 0.0;
        if (rows > 1) {
            // Zero is refused because the copies would coincide, but a negative distance is
            // allowed and builds the array the other way.
            const HostReply r = co_await prompt(HostRequest::Kind::Real, L"\nEnter the distance between rows (---): ", {}, RSG_NOZERO);
            if (r.kind != HostReply::Kind::Value) co_return;
            dy = r.real;
        }
        if (columns > 1) {
            const HostReply c = co_await prompt(HostRequest::Kind::Real, L"\nSpecify the distance between columns (|||): ", {}, RSG_NOZERO);
            if (c.kind != HostReply::Kind::Value) co_return;
            dx = c.real;
        }
        // Cell 0,0 is the original selection and is left out, so 3 rows by 2 columns make 5
        // copies. The offsets go through toWorld, which lays the grid along the UCS axes.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (r != 0 || c != 0) edit::copyEach(ids, AcGeMatrix3d::translation(toWorld(AcGeVector3d(c * dx, r * dy, 0.0))));
    }

    static Flow<void> polar(const std::vector<AcDbObjectId>& ids) {
        const HostReply c = co_await askPoint(L"\nSpecify center point of array: ");
        if (c.kind != HostReply::Kind::Value) co_return;
        const int items = co_await count(L"\nEnter the number of items in the array: ");
        if (!withinLimit(items)) co_return;
        const HostReply f = co_await prompt(HostRequest::Kind::Angle, L"\nSpecify the angle to fill (+=ccw, -=cw) <360>: ");
        const double full = 2 * 3.14159265358979323846;
        // Enter and an angle of 0 both mean the full circle. A negative angle is kept and fills
        // clockwise.
        const double fill = f.kind == HostReply::Kind::Value && f.real != 0.0 ? f.real : full;
        const HostReply rot = co_await prompt(HostRequest::Kind::Keyword, L"\nRotate arrayed objects? [Yes/No] <Y>: ", L"Yes No _ Yes No");
        const bool rotate = !(rot.kind == HostReply::Kind::Keyword && rot.text == L"No");
        // The number of items includes the original, so a single item needs no copy.
        if (items < 2) co_return;
        // On a full circle the last item would fall on the first, so the angle is divided by the
        // items: 4 items over 360 degrees stand 90 apart. On a part of it both ends are filled: 4
        // items over 180 stand 60 apart. The small tolerance allows for rounding, and fabs covers
        // a full turn either way.
        const double step = std::fabs(std::fabs(fill) - full) < 1e-12 ? fill / items : fill / (items - 1);
        const AcGePoint3d centre = toWorld(c.point);
        for (int i = 1; i < items; ++i) {
            // Each turn starts from the original position, so rounding does not add up from item
            // to item.
            const AcGeMatrix3d turn = AcGeMatrix3d::rotation(step * i, ucsNormal(), centre);
            if (rotate) {
                edit::copyEach(ids, turn);
                continue;
            }
            for (AcDbObjectId id : ids) {
                const auto p = picks::representativePoint(id);
                // Without rotation an entity keeps its orientation and is only shifted to where
                // its representative point would turn. A point at 10,0 turned by 90 degrees about
                // 0,0 comes to 0,10, so the copy moves by -10,10. Each entity has its own shift
                // and is copied alone; one without such a point is left out.
                if (p) edit::copyEach(std::vector<AcDbObjectId>(1, id), AcGeMatrix3d::translation(turn * *p - *p));
            }
        }
    }
};

}  // namespace

// The comparison is exact, so the name has to come in capitals. A null result means that the
// command is not one of these.
std::unique_ptr<HostCommand> makeModifyCommand(const std::wstring& name) {
    if (name == L"MOVE") return std::make_unique<MoveCommand>();
    if (name == L"COPY") return std::make_unique<CopyCommand>();
    if (name == L"ROTATE") return std::make_unique<RotateCommand>();
    if (name == L"SCALE") return std::make_unique<ScaleCommand>();
    if (name == L"MIRROR") return std::make_unique<MirrorCommand>();
    if (name == L"ERASE") return std::make_unique<EraseCommand>();
    if (name == L"OOPS") return std::make_unique<OopsCommand>();
    if (name == L"STRETCH") return std::make_unique<StretchCommand>();
    if (name == L"ARRAY" || name == L"-ARRAY") return std::make_unique<ArrayCommand>();
    return nullptr;
}

}  // namespace aced::detail
