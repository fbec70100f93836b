// KavrinCmd: the command object of the spaces application. It registers the fifteen commands of
// Kavrax in table order and turns menu item ids into command numbers.
#pragma once

#include "AecUiCmd.h"

class KavrinCmd : public AecUiCmd {
public:
    KavrinCmd() = default;
    ~KavrinCmd() override;

    int dispatchMenuId(Adesk::UInt32 menuId) override;
    Acad::ErrorStatus registerCommands() override;

    // The command number of a menu item id; 0 for an id that runs nothing.
    static int commandNumberOfMenuId(Adesk::UInt32 menuId);
};
