/*
 * Holds the two tables behind the commands of Kavrax and the lookups over them. registerCommands
 * hands each row of kCommands to the framework, while dispatchMenuId turns a menu id into a
 * command number through kMenuIds and runs it. The number is the link between the tables, so a
 * change to it has to be made in both.
 */
#include "KavrinCmd.h"

#include <array>

#include "ZubSpacesCmd.h"

namespace {

struct Command {
    const wchar_t* globalName;
    int number;
    AcRxFunctionPtr handler;
    Adesk::Int32 flags;  // 2: uses the pick-first set; 0: plain modal
};

// Not every command has a menu item: ArchRoomByPoint (15), for example, is missing from kMenuIds.
const std::array<Command, 15> kCommands = {{
    {L"Arch_Space", 1, SpaceCommand, 2},
    {L"Arch_Space_Group", 2, SpaceGroupCommand, 2},
    {L"Arch_Space_Info", 4, SpaceInfoCommand, 0},
    {L"Arch_Space_Calc", 5, SpaceCalcCommand, 0},
    {L"Arch_Space_Excel", 6, SpaceExcelCommand, 2},
    {L"Arch_Scale", 7, checkSpacesOverlapAndZones, 0},
    {L"Kavrin_About", 12, AboutCommand, 0},
    {L"Arch_Space_Wall", 18, SpaceWallCommand, 2},
    {L"ArchRoomByPoint", 15, RoomByPointCommand, 0},
    {L"ArchDEBUG_RB", 17, DebugCommand, 2},
    {L"Arch_SplitArea", 24, SplitAreaCommand, 0},
    {L"Arch_GrossArea", 35, GrossAreaCommand, 0},
    {L"Arch_ExpArea", 36, ExpAreaCommand, 0},
    {L"Arch_PolyRooms", 40, PolyRoomsCommand, 0},
    {L"Arch_Space_Blocks_Update", 25, BlocksUpdateCommand, 0},
}};

// Menu item id and the command number it runs.
constexpr std::array<std::pair<Adesk::UInt32, int>, 15> kMenuIds = {{
    {40001, 1}, {40002, 2}, {40004, 4}, {40005, 5}, {40006, 6}, {40007, 7}, {40008, 8}, {40009, 9},
    {40010, 10}, {40011, 11}, {40012, 12}, {40017, 17}, {40018, 18}, {40022, 24}, {40023, 25},
}};

}  // namespace

KavrinCmd::~KavrinCmd() = default;

// Needs the table because an id is not always 40000 plus the number: 40012 gives 12, but 40022
// gives 24. No entry maps to 0, which leaves 0 free to mean "not found".
int KavrinCmd::commandNumberOfMenuId(Adesk::UInt32 menuId) {
    for (const auto& [id, number] : kMenuIds)
        if (id == menuId) return number;
    return 0;
}

int KavrinCmd::dispatchMenuId(Adesk::UInt32 menuId) {
    const int number = commandNumberOfMenuId(menuId);
    if (number == 0) return 0;
    return static_cast<int>(runCommand(number, true));
}

Acad::ErrorStatus KavrinCmd::registerCommands() {
    Acad::ErrorStatus result = Acad::eOk;
    // A failed row does not stop the loop; the status returned is that of the last row.
    for (const Command& c : kCommands) result = addCommand(c.globalName, c.number, c.handler, c.flags);
    return result;
}
