// The host commands that draw mass elements and columns and define profiles:
//   -AECMASSELEMENTADD  "\nShape [Box/Cylinder/Extrusion] <Box>: "; then for a box "\nWidth: ",
//                       "\nDepth: ", "\nHeight: "; for a cylinder "\nRadius: ", "\nHeight: "; for
//                       an extrusion "\nProfile definition name: " (the whole line), width, depth
//                       and height; then "\nLocation: " and "\nRotation <0>: ".
//   -AECCOLUMNADD       "\nMember style <Standard>: " (the whole line), "\nLocation: ",
//                       "\nHeight: ".
//   -AECPROFILEDEFINE   "\nProfile definition name: " (the whole line), then "\nSelect a closed
//                       polyline: "; the profile is the polyline's outline moved so that the
//                       lower left corner of its extents lies on the origin.
// Sizes must be positive. An unknown profile definition or member style, a polyline that is not
// closed or a name that is taken prints a message and fails the command; nothing is added then.
#include <cmath>
#include <stdexcept>
#include <string>

#include "AcDbPolyline.h"
#include "AecCommandDrawing.h"
#include "AecDbMassElem.h"
#include "AecHostCommands.h"
#include "AecsDbMember.h"
#include "accmd.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedsysvar.h"
#include "acedtrans.h"
#include "adscodes.h"
#include "win/text.h"

namespace {

constexpr int kNameSize = 512;

// Thrown when the user ends a command at a prompt: the command stops without adding anything.
struct Ended {};

[[noreturn]] void fail(const std::wstring& message) {
    acutPrintf(L"%s", message.c_str());
    throw std::runtime_error(win::toUtf8(message.substr(message.find_first_not_of(L'\n'))));
}

double positiveDistance(const ACHAR* prompt) {
    acedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, nullptr);
    ads_real value = 0.0;
    if (acedGetDist(nullptr, prompt, &value) != RTNORM) throw Ended{};
    return value;
}

// A point typed in the current UCS, in world coordinates.
AcGePoint3d worldPoint(const ACHAR* prompt) {
    acedInitGet(RSG_NONULL, nullptr);
    ads_point p = {0, 0, 0};
    if (acedGetPoint(nullptr, prompt, p) != RTNORM) throw Ended{};
    AcGeMatrix3d ucs;
    acedGetCurrentUCS(ucs);
    return AcGePoint3d(p[0], p[1], p[2]).transformBy(ucs);
}

// An angle typed in the current UCS (Enter: 0), as the angle about the world z axis.
double worldRotation(const ACHAR* prompt) {
    ads_real angle = 0.0;
    const int rc = acedGetAngle(nullptr, prompt, &angle);
    if (rc == RTNONE) angle = 0.0;
    else if (rc != RTNORM) throw Ended{};
    AcGeMatrix3d ucs;
    acedGetCurrentUCS(ucs);
    const AcGeVector3d direction = (std::cos(angle) * ucs.getCsXAxis() + std::sin(angle) * ucs.getCsYAxis());
    return std::atan2(direction.y, direction.x);
}

std::wstring wholeLine(const ACHAR* prompt) {
    ACHAR text[kNameSize] = {};
    if (acedGetString(1, prompt, text, kNameSize) != RTNORM) throw Ended{};
    return text;
}

void addMassElement() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    acedInitGet(0, L"Box Cylinder Extrusion");
    ACHAR kind[64] = {};
    const int rc = acedGetKword(L"\nShape [Box/Cylinder/Extrusion] <Box>: ", kind, 64);
    if (rc != RTNORM && rc != RTNONE) return;
    AecMassElemParams params;
    const std::wstring shape = rc == RTNONE ? L"Box" : kind;
    if (shape == L"Cylinder") {
        params.shape = kAecMassCylinder;
        params.radius = positiveDistance(L"\nRadius: ");
    } else {
        if (shape == L"Extrusion") {
            params.shape = kAecMassExtrusion;
            const std::wstring name = wholeLine(L"\nProfile definition name: ");
            if (aecProfileDefId(db, name.c_str(), params.profileDefId) != Acad::eOk)
                fail(L"\nNo profile definition named \"" + name + L"\".");
        }
        params.width = positiveDistance(L"\nWidth: ");
        params.depth = positiveDistance(L"\nDepth: ");
    }
    params.height = positiveDistance(L"\nHeight: ");
    params.location = worldPoint(L"\nLocation: ");
    params.rotation = worldRotation(L"\nRotation <0>: ");
    AcDbObjectId id;
    if (Acad::ErrorStatus es = aecAddMassElem(db, params, id); es != Acad::eOk)
        throw std::runtime_error("the mass element could not be added (status " + std::to_string(es) + ")");
}

void addColumn() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    std::wstring name = wholeLine(L"\nMember style <Standard>: ");
    if (name.empty()) name = L"Standard";
    AcDbObjectId styleId;
    if (aecsMemberStyleId(db, name.c_str(), styleId) != Acad::eOk) fail(L"\nNo member style named \"" + name + L"\".");
    const AcGePoint3d location = worldPoint(L"\nLocation: ");
    const double height = positiveDistance(L"\nHeight: ");
    AcDbObjectId id;
    if (Acad::ErrorStatus es = aecsAddColumn(db, styleId, location, height, id); es != Acad::eOk)
        throw std::runtime_error("the column could not be added (status " + std::to_string(es) + ")");
}

// The polyline the user picks; a pick that finds nothing asks again.
AcDbObjectId pickPolyline() {
    for (;;) {
        ads_name name = {0, 0};
        ads_point picked = {0, 0, 0};
        const int rc = acedEntSel(L"\nSelect a closed polyline: ", name, picked);
        if (rc == RTNORM) {
            AcDbObjectId id;
            acdbGetObjectId(id, name);
            return id;
        }
        resbuf errnoValue{};
        if (rc != RTERROR || acedGetVar(L"ERRNO", &errnoValue) != RTNORM || errnoValue.resval.rint != AdsErrno::kPickFailed)
            throw Ended{};
    }
}

void defineProfile() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    const std::wstring name = wholeLine(L"\nProfile definition name: ");
    AcDbObjectId existing;
    if (name.empty()) throw Ended{};
    if (aecProfileDefId(db, name.c_str(), existing) == Acad::eOk)
        fail(L"\nA profile definition named \"" + name + L"\" exists already.");
    AcDbPolyline* polyline = nullptr;
    if (acdbOpenObject(polyline, pickPolyline(), AcDb::kForRead) != Acad::eOk) fail(L"\nThe object is not a polyline.");
    const bool closed = polyline->isClosed();
    AecGeRing ring;
    const Acad::ErrorStatus read = ring.fromPolyline(*polyline);
    polyline->close();
    if (!closed || read != Acad::eOk || !ring.isValid()) fail(L"\nThe polyline is not closed.");
    AcGePoint2d a, b;
    ring.getExtents(a, b);
    ring.transformBy(AcGeMatrix2d::translation(AcGeVector2d(-a.x, -b.y)));
    AecGeProfile profile(ring);
    profile.normalise();
    AcDbObjectId id;
    if (Acad::ErrorStatus es = aecAddProfileDef(db, name.c_str(), profile, id); es != Acad::eOk)
        fail(L"\nThe profile definition \"" + name + L"\" could not be added.");
}

template <void (*Body)()>
void command() {
    try {
        Body();
    } catch (const Ended&) {
    }
}

}  // namespace

bool aecRegisterMassCommands(AcEdCommandStack* stack, const ACHAR* group) {
    if (stack == nullptr) return false;
    const auto add = [&](const ACHAR* name, AcRxFunctionPtr function) {
        const int rc = stack->addCommand(group, name, name, ACRX_CMD_MODAL, function);
        return rc == kAcEdCmdOk || rc == kAcEdCmdDuplicateKey;
    };
    return add(L"-AECMASSELEMENTADD", command<addMassElement>) && add(L"-AECCOLUMNADD", command<addColumn>) &&
           add(L"-AECPROFILEDEFINE", command<defineProfile>);
}
