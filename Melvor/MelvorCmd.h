// MelvorCmd: the command object that registers all commands of the partial-area application and
// of the retail edition with the AEC framework.
#pragma once

#include "AecUiCmd.h"

class MelvorCmd : public AecUiCmd {
public:
    MelvorCmd() = default;
    ~MelvorCmd() override;
    Acad::ErrorStatus registerCommands() override;
};
