// The command objects that add Melvor's display-property pages of area groups to the framework's
// property sheets: one for the area-group representation, one for the partial-area-group one.
#pragma once

#include "AecUiCmd.h"

class AreaGroupTextCmd : public AecUiCmd {
public:
    ~AreaGroupTextCmd() override;
};

class AreaGroupPaTextCmd : public AecUiCmd {
public:
    ~AreaGroupPaTextCmd() override;
};
