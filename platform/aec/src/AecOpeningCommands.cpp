// The host commands that put openings into walls:
//   -AECDOORADD, -AECWINDOWADD, -AECWINDOWASSEMBLYADD
//     "\nSelect a wall: " (a point on the wall or its handle; another object prints "\nThe
//     object is not a wall.", an arc wall "\nOpenings go into straight walls only.", and the
//     wall is asked again), then "\nDistance from wall start <0>: ", "\nWidth <W>: ",
//     "\nHeight <H>: ", "\nSill height <S>: ". Defaults in metres, scaled to the drawing's unit:
//     doors 1.01 x 2.135 on sill 0, windows 1.26 x 1.51 on sill 0.9, assemblies 2.4 x 2.1 on
//     sill 0. An opening that does not fit in the wall prints "\nThe opening does not fit in
//     the wall." and the distance and sizes are asked again.
// The opening is placed centred in the wall (references 0/0, no offset, no flips). Each command
// posts "ArchOp" for the drawing once before it ends.
#include <cwchar>
#include <stdexcept>
#include <string>

#include "AecCommandDrawing.h"
#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "AecDrawingSetup.h"
#include "AecHostCommands.h"
#include "AecNotification.h"
#include "accmd.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedsysvar.h"
#include "adscodes.h"

namespace {

// Thrown when the user ends a command at a prompt: the command stops without adding anything.
struct Ended {};

struct OpeningCommand {
    Acad::ErrorStatus (*add)(AcDbDatabase*, const AecOpeningParams&, AcDbObjectId&);
    double width, height, sill;   // defaults in metres
    const char* what;
};

// Posts "ArchOp" for the drawing when the command ends, however it ends.
class PostArchOp {
public:
    explicit PostArchOp(AcDbDatabase* db) : m_db(db) {}
    ~PostArchOp() { AecNotificationService::instance()->postNotification(m_db, kAecArchOpNotification); }
    PostArchOp(const PostArchOp&) = delete;
    PostArchOp& operator=(const PostArchOp&) = delete;

private:
    AcDbDatabase* m_db;
};

// The straight wall the user picks; other picks ask again.
AcDbObjectId pickWall() {
    for (;;) {
        ads_name name = {0, 0};
        ads_point picked = {0, 0, 0};
        const int rc = acedEntSel(L"\nSelect a wall: ", name, picked);
        if (rc == RTNORM) {
            AcDbObjectId id;
            acdbGetObjectId(id, name);
            AecDbWall* wall = nullptr;
            if (aecOpenObject(wall, id, AcDb::kForRead) != Acad::eOk) {
                acutPrintf(L"\nThe object is not a wall.");
                continue;
            }
            const bool linear = wall->isLinear();
            wall->close();
            if (linear) return id;
            acutPrintf(L"\nOpenings go into straight walls only.");
            continue;
        }
        resbuf errnoValue{};
        if (rc != RTERROR || acedGetVar(L"ERRNO", &errnoValue) != RTNORM || errnoValue.resval.rint != AdsErrno::kPickFailed)
            throw Ended{};
    }
}

// A length with a default (Enter), at a prompt naming the default.
double length(const ACHAR* label, double fallback, int flags) {
    wchar_t prompt[128];
    std::swprintf(prompt, 128, L"\n%ls <%g>: ", label, fallback);
    acedInitGet(flags, nullptr);
    ads_real value = 0.0;
    const int rc = acedGetDist(nullptr, prompt, &value);
    if (rc == RTNONE) return fallback;
    if (rc != RTNORM) throw Ended{};
    return value;
}

void addOpening(const OpeningCommand& command) {
    AcDbDatabase* db = aeccmd::workingDrawing();
    PostArchOp post(db);
    if (Acad::ErrorStatus es = aecEnsureOpeningContent(db); es != Acad::eOk)
        throw std::runtime_error("the opening styles could not be made (status " + std::to_string(es) + ")");
    AecOpeningParams params;
    params.wallId = pickWall();
    for (;;) {
        params.distance = length(L"Distance from wall start", 0.0, 0);
        params.width = length(L"Width", aecFromMetres(db, command.width), RSG_NOZERO | RSG_NONEG);
        params.height = length(L"Height", aecFromMetres(db, command.height), RSG_NOZERO | RSG_NONEG);
        params.sill = length(L"Sill height", aecFromMetres(db, command.sill), 0);
        AcDbObjectId id;
        const Acad::ErrorStatus es = command.add(db, params, id);
        if (es == Acad::eOk) return;
        if (es != Acad::eInvalidIndex)
            throw std::runtime_error(std::string("the ") + command.what + " could not be added (status " +
                                     std::to_string(es) + ")");
        acutPrintf(L"\nThe opening does not fit in the wall.");
    }
}

template <const OpeningCommand& Command>
void command() {
    try {
        addOpening(Command);
    } catch (const Ended&) {
    }
}

constexpr OpeningCommand kDoor{aecAddDoor, 1.01, 2.135, 0.0, "door"};
constexpr OpeningCommand kWindow{aecAddWindow, 1.26, 1.51, 0.9, "window"};
constexpr OpeningCommand kAssembly{aecAddWindowAssembly, 2.4, 2.1, 0.0, "window assembly"};

}  // namespace

bool aecRegisterOpeningCommands(AcEdCommandStack* stack, const ACHAR* group) {
    if (stack == nullptr) return false;
    const auto add = [&](const ACHAR* name, AcRxFunctionPtr function) {
        const int rc = stack->addCommand(group, name, name, ACRX_CMD_MODAL, function);
        return rc == kAcEdCmdOk || rc == kAcEdCmdDuplicateKey;
    };
    return add(L"-AECDOORADD", command<kDoor>) && add(L"-AECWINDOWADD", command<kWindow>) &&
           add(L"-AECWINDOWASSEMBLYADD", command<kAssembly>);
}
