// The host commands that draw walls (-AECWALLADD) and spaces (AECSPACEADD).
#include <cmath>
#include <cwchar>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

#include "AcDbPolyline.h"
#include "AecCommandDrawing.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDictionaries.h"
#include "AecDisplay.h"
#include "AecPropertySets.h"
#include "AecDrawingSetup.h"
#include "AecHostCommands.h"
#include "AecSpaceAddProfile.h"
#include "accmd.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedss.h"
#include "adscodes.h"
#include "wincrt.h"

using std::numbers::pi;

namespace {

// Lengths given in metres, in the drawing's length unit.
double metres(AcDbDatabase* db, double value) { return aecFromMetres(db, value); }

// Turns every status but eOk into an exception that carries the number, so the code after a call
// can rely on its output ids and pointers. An object that is still open when this throws stays
// open, so callers close it first.
void check(Acad::ErrorStatus es, const char* what) {
    if (es != Acad::eOk) throw std::runtime_error(std::string(what) + " (status " + std::to_string(es) + ")");
}

// ---- -AECWALLADD ---------------------------------------------------------------------------

// Width, height and justification typed in a session stay for the next walls.
struct WallSettings {
    // Empty until a value is typed. wallAdd then works out the default from the drawing at hand,
    // so the default itself is not stored here.
    std::optional<double> width, height;
    AecDbWall::Justification justification = AecDbWall::kCenter;
};
WallSettings gWallSettings;

// The bulge of the arc from p0 through pm to p1; 0 when the points lie on a line.
double bulgeThrough(const AcGePoint3d& p0, const AcGePoint3d& pm, const AcGePoint3d& p1) {
    // Both vectors start at pm, so the angle between them is the inscribed angle over the rest of
    // the circle. The sign of the cross product tells on which side of the chord the arc lies.
    const AcGeVector2d a(p0.x - pm.x, p0.y - pm.y), b(p1.x - pm.x, p1.y - pm.y);
    const double cross = a.x * b.y - a.y * b.x;
    // The limit scales with both lengths, so it tests the sine of the angle and not a distance. It
    // also catches a pm that coincides with an end, where no circle is defined and the result is a
    // straight wall.
    if (std::abs(cross) <= 1e-12 * a.length() * b.length()) return 0.0;
    const double angle = std::atan2(std::abs(cross), a.dotProduct(b));   // the angle at pm
    // The arc sweeps 2·(pi − angle) and a bulge is the tangent of a quarter of the sweep. For
    // (1,0), (0,1), (-1,0) the angle is pi/2, so the bulge is tan(pi/4) = 1, a half circle; cross
    // is -2, so it stays positive, which means counterclockwise.
    const double bulge = std::tan((pi - angle) / 2.0);
    // Seen from the middle point, the ends turn clockwise when the arc runs counterclockwise.
    return cross < 0.0 ? bulge : -bulge;
}

// Runs in two stages: the first loop takes settings until a start point is picked, the second adds
// one wall for each further point. The settings are fixed once the chain has begun, because the
// second prompt offers only Arc and Close.
void wallAdd() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    WallSettings& s = gWallSettings;
    // Evaluated at each use, so a width typed during the first loop is seen both by the next
    // prompt and by the walls added later.
    const auto width = [&] { return s.width.value_or(metres(db, 0.24)); };
    const auto height = [&] { return s.height.value_or(metres(db, 2.5)); };
    ads_point picked{};
    for (;;) {
        // The keywords hold for the next input call only, so they are set again on every pass.
        acedInitGet(0, L"Width Height Justify");
        const int rc = acedGetPoint(nullptr, L"\nStart point or [Width/Height/Justify]: ", picked);
        if (rc == RTNORM) break;
        if (rc != RTKWORD) return;
        ACHAR option[ACED_MAX_INPUT] = {};
        acedGetInput(option, ACED_MAX_INPUT);
        const std::wstring key = option;
        if (key == L"Justify") {
            acedInitGet(0, L"Left Center Right");
            ACHAR answer[ACED_MAX_INPUT] = {};
            if (acedGetKword(L"\nJustify [Left/Center/Right] <Center>: ", answer) == RTNORM)
                s.justification = answer[0] == L'L' ? AecDbWall::kLeft : answer[0] == L'R' ? AecDbWall::kRight : AecDbWall::kCenter;
            continue;
        }
        const bool isWidth = key == L"Width";
        ACHAR shown[64] = {};
        // The prompt shows at most six significant digits. Enter does not write this rounded text
        // back, so the full value stays in use.
        std::swprintf(shown, 64, L"%g", isWidth ? width() : height());
        const std::wstring prompt = std::wstring(isWidth ? L"\nWall width <" : L"\nWall height <") + shown + L">: ";
        // Negative values are refused for both, zero only for the width.
        acedInitGet(RSG_NONEG | (isWidth ? RSG_NOZERO : 0), nullptr);
        double value = 0.0;
        if (acedGetDist(nullptr, prompt.c_str(), &value) == RTNORM) (isWidth ? s.width : s.height) = value;
    }
    const AcGePoint3d first = aeccmd::toWorld(picked);
    AcGePoint3d last = first;
    int walls = 0;
    const auto add = [&](const AcGePoint3d& to, double bulge) {
        AcDbObjectId id;
        check(aecAddWall(db, last, to, width(), height(), s.justification, id, bulge), "the wall could not be added");
        // The chain moves on in x and y but keeps the z of the first point, so every wall starts
        // at one level even when a later pick lies at another height.
        last = AcGePoint3d(to.x, to.y, last.z);
        ++walls;
    };
    for (;;) {
        acedInitGet(0, L"Arc Close");
        const int rc = acedGetPoint(nullptr, L"\nNext point or [Arc/Close] <done>: ", picked);
        if (rc == RTNORM) {
            const AcGePoint3d next = aeccmd::toWorld(picked);
            // Compared in plan only: a point straight above the last one would also give a wall
            // without length. The prompt is then repeated and the chain stays where it was.
            if (AcGePoint2d(next.x, next.y).distanceTo(AcGePoint2d(last.x, last.y)) == 0.0) {
                acutPrintf(L"\nThe wall would have no length.");
                continue;
            }
            add(next, 0.0);
            continue;
        }
        // Enter and Esc both end here. Nothing is left to finish, since each wall was added as
        // soon as its end was known.
        if (rc != RTKWORD) return;
        ACHAR option[ACED_MAX_INPUT] = {};
        acedGetInput(option, ACED_MAX_INPUT);
        if (std::wstring(option) == L"Close") {
            // With a single wall, closing would only lay a second one back over it: after (0,0) to
            // (4,0) the closing wall would run from (4,0) to (0,0).
            if (walls < 2) {
                acutPrintf(L"\nClose needs two walls.");
                continue;
            }
            add(first, 0.0);
            return;
        }
        // Only Arc is left at this point. Giving up either of its two points ends the whole
        // command, not just the arc.
        ads_point second{}, end{};
        if (acedGetPoint(nullptr, L"\nSecond point of arc: ", second) != RTNORM) return;
        if (acedGetPoint(nullptr, L"\nEnd point of arc: ", end) != RTNORM) return;
        const AcGePoint3d through = aeccmd::toWorld(second), to = aeccmd::toWorld(end);
        // An arc that ends where it starts has no chord, and a bulge is defined relative to the
        // chord, so a full circle cannot be drawn this way.
        if (AcGePoint2d(to.x, to.y).distanceTo(AcGePoint2d(last.x, last.y)) == 0.0) {
            acutPrintf(L"\nThe wall would have no length.");
            continue;
        }
        add(to, bulgeThrough(last, through, to));
    }
}

// ---- AECSPACEADD -----------------------------------------------------------------------------

// Attaches to the space the property sets that the tag's attributes name ("SET:PROPERTY"), as
// the host's tags do; a set the space has, or a definition that is missing, is left out.
void attachTagPropertySets(AcDbDatabase* db, AcDbObjectId tagId, AcDbObjectId spaceId) {
    // The names are gathered first and the tag is closed again before anything is attached to the
    // space.
    std::vector<std::wstring> setNames;
    {
        AecDbMvBlockRef* tag = nullptr;
        if (aecOpenObject(tag, tagId, AcDb::kForRead) != Acad::eOk) return;
        for (const AecMvBlockViewInstance& view : tag->viewInstances())
            for (const AecMvBlockAttribute& attribute : view.attributes) {
                const std::size_t colon = attribute.tag.find(L':');
                // Attributes without a colon, or with nothing before it, name no set. The split is
                // at the first colon, so "A:B:C" gives the set "A".
                if (colon == std::wstring::npos || colon == 0) continue;
                const std::wstring name = attribute.tag.substr(0, colon);
                bool seen = false;
                // Case is ignored, so "Room:AREA" and "ROOM:NAME" ask for one set, under the
                // spelling met first.
                for (const std::wstring& known : setNames) seen = seen || _wcsicmp(known.c_str(), name.c_str()) == 0;
                if (!seen) setNames.push_back(name);
            }
        tag->close();
    }
    for (const std::wstring& name : setNames) {
        AcDbObjectId defId, setId;
        if (aecdb::findIn(db, kAecPropertySetDefs, name.c_str(), defId) == Acad::eOk)
            aecAttachPropertySet(spaceId, defId, setId);
    }
}

// Adds the space and, when the profile's "SpaceTagName" names a multi-view block definition,
// its tag at the outline's centroid, right after it.
void addSpace(AcDbDatabase* db, const AecGeProfile& outline, const std::wstring& name, bool associative, double level) {
    AcDbObjectId id;
    check(aecAddSpace(db, outline, name.c_str(), metres(db, 2.5), associative, id, level), "the space could not be added");
    AcDbObjectId defId;
    const std::wstring tag = aecprofile::spaceTagName();
    // The tag is optional: without a name or a matching definition the space simply stays
    // untagged.
    if (tag.empty() || aecFindMvBlockDef(db, tag.c_str(), defId) != Acad::eOk) return;
    AecGeProfile world;
    AecDbSpace* space = nullptr;
    check(aecOpenObject(space, id, AcDb::kForRead), "the space could not be opened");
    const Acad::ErrorStatus es = space->getWorldProfile(world);
    // Closed before the status is checked, because check may throw and would leave the space open.
    space->close();
    check(es, "the space has no outline");
    const AcGePoint2d at = world.centroid();
    AcDbObjectId ref;
    check(aecAddMvBlockRef(db, defId, AcGePoint3d(at.x, at.y, level), id, ref), "the space tag could not be added");
    attachTagPropertySets(db, ref, id);
}

// Tag: the multi-view block definition that tags the next spaces (the whole line; Enter keeps
// the one shown).
void askTagName() {
    const std::wstring current = aecprofile::spaceTagName();
    const std::wstring prompt = L"\nTag multi-view block <" + current + L">: ";
    ACHAR text[ACED_MAX_INPUT] = {};
    // The first argument lets the text contain spaces, so only Enter ends it. An empty answer or
    // Esc leaves the profile untouched.
    if (acedGetString(1, prompt.c_str(), text, ACED_MAX_INPUT) != RTNORM || text[0] == 0) return;
    if (!aecprofile::setSpaceTagName(text)) acutPrintf(L"\nThe tag could not be kept in the profile.");
}

// Each pass makes at most one space or changes one setting. The name starts empty on every run and
// then serves all later spaces of that run until it is typed again.
void spaceAdd() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    std::wstring name;
    std::optional<AecWallLoops> loops;
    std::optional<double> loopsLevel;
    for (;;) {
        // The words before the underscore are matched against what is typed, and those after it
        // are what acedGetInput returns, so the comparisons below use the second list.
        acedInitGet(0, L"NAme Tag Rectangle Polyline _ NAme Tag Rectangle Polyline");
        ads_point picked{};
        const int rc = acedGetPoint(nullptr, L"\nPoint inside walls or [NAme/Tag/Rectangle/Polyline] <done>: ", picked);
        if (rc == RTNORM) {
            const AcGePoint3d p = aeccmd::toWorld(picked);
            // The loops are kept between picks and built anew only when the level changes. This
            // holds because the command itself adds no walls; a new run starts without loops.
            if (!loopsLevel || std::abs(*loopsLevel - p.z) > 1e-9) {
                loops.reset();
                loops.emplace(db, p.z);
                loopsLevel = p.z;
            }
            AecGeProfile outline;
            if (!loops->outlineAround(AcGePoint2d(p.x, p.y), outline)) {
                acutPrintf(L"\nNo closed wall outline around the point.");
                continue;
            }
            // Only spaces found from walls are made associative; those from a rectangle or a
            // polyline are added with false.
            addSpace(db, outline, name, true, p.z);
            continue;
        }
        if (rc != RTKWORD) return;
        ACHAR option[ACED_MAX_INPUT] = {};
        acedGetInput(option, ACED_MAX_INPUT);
        const std::wstring key = option;
        if (key == L"NAme") {
            ACHAR text[ACED_MAX_INPUT] = {};
            if (acedGetString(1, L"\nSpace name: ", text, ACED_MAX_INPUT) == RTNORM) name = text;
        } else if (key == L"Tag") {
            askTagName();
        } else if (key == L"Rectangle") {
            ads_point a{}, b{};
            if (acedGetPoint(nullptr, L"\nFirst corner: ", a) != RTNORM) return;
            // The first corner is passed on as picked, since both calls work in the user's
            // coordinates. The conversion to world coordinates comes after both picks.
            if (acedGetCorner(a, L"\nOther corner: ", b) != RTNORM) return;
            const AcGePoint3d p = aeccmd::toWorld(a), q = aeccmd::toWorld(b);
            const AecGeProfile outline(AecGeRing::rectangle(AcGePoint2d(p.x, p.y), AcGePoint2d(q.x, q.y)));
            if (!outline.isValid()) {
                acutPrintf(L"\nThe rectangle has no area.");
                continue;
            }
            addSpace(db, outline, name, false, p.z);
        } else {
            ads_name ename{};
            ads_point at{};
            if (acedEntSel(L"\nSelect a closed polyline: ", ename, at) != RTNORM) return;
            AcDbObjectId id;
            AcDbPolyline* polyline = nullptr;
            AecGeRing ring;
            bool closed = false;
            double level = 0.0;
            // An object of another class fails to open as a polyline, so closed stays false and
            // the pick ends in the message below.
            if (acdbGetObjectId(id, ename) == Acad::eOk && acdbOpenObject(polyline, id, AcDb::kForRead) == Acad::eOk) {
                // The polyline's closed flag decides: one that merely ends on its first vertex
                // without the flag is turned down.
                closed = polyline->isClosed() && ring.fromPolyline(*polyline) == Acad::eOk;
                level = polyline->elevation();
                polyline->close();
            }
            const AecGeProfile outline(ring);
            if (!closed || !outline.isValid()) {
                acutPrintf(L"\nNot a closed polyline.");
                continue;
            }
            addSpace(db, outline, name, false, level);
        }
    }
}

// ---- SpaceMakeAssociative --------------------------------------------------------------------

// The selected spaces become associative; other objects are left out.
void spaceMakeAssociative() {
    resbuf* filter = acutBuildList(RTDXF0, L"AEC_SPACE", 0);
    ads_name set{};
    const int rc = acedSSGet(nullptr, nullptr, nullptr, filter, set);
    // Released before the result is looked at, so that the early return does not leak the list.
    acutRelRb(filter);
    if (rc != RTNORM) return;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    int changed = 0;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name entity{};
        AcDbObjectId id;
        AecDbSpace* space = nullptr;
        if (acedSSName(set, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk ||
            aecOpenObject(space, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        // Spaces that are already associative are passed over, so the number reported counts real
        // changes and not the selection.
        if (!space->isAssociative() && space->setAssociative(true) == Acad::eOk) ++changed;
        space->close();
    }
    acedSSFree(set);
    acutPrintf(L"\n%d space(s) made associative.", changed);
}

}  // namespace

// All three commands are registered before any result is tested, so one failure does not keep the
// others out.
bool aecRegisterWallSpaceCommands(AcEdCommandStack* stack, const ACHAR* group) {
    const int wall = stack->addCommand(group, L"-AECWALLADD", L"-AECWALLADD", ACRX_CMD_MODAL, wallAdd);
    const int space = stack->addCommand(group, L"AECSPACEADD", L"SpaceAdd", ACRX_CMD_MODAL, spaceAdd);
    const int associative = stack->addCommand(group, L"SpaceMakeAssociative", L"SpaceMakeAssociative", ACRX_CMD_MODAL,
                                              spaceMakeAssociative);
    // A command that is already registered counts as success, so calling this a second time does
    // not report failure.
    auto ok = [](int rc) { return rc == kAcEdCmdOk || rc == kAcEdCmdDuplicateKey; };
    return ok(wall) && ok(space) && ok(associative);
}
