// The plan representations of windows with their labels: the base class and one class for each
// plot scale (1:50, 1:100, 1:200), which names the label display properties of its scale.
#pragma once

#include "AecDbOpening.h"
#include "ArchOpLabelDispProps.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT ArchWindowDispRepPlan : public AecDbDispRepWindowPlan {
public:
    TUNDREL_DECLARE_MEMBERS(ArchWindowDispRepPlan)
    void viewTypeDisplayName(std::wstring& name) const override;
    // The label is not drawn yet: nothing is drawn.
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override;
};

TUNDREL_DECLARE_SCALE_REP(ArchWindowDispRepPlan50, ArchWindowDispRepPlan)
TUNDREL_DECLARE_SCALE_REP(ArchWindowDispRepPlan100, ArchWindowDispRepPlan)
TUNDREL_DECLARE_SCALE_REP(ArchWindowDispRepPlan200, ArchWindowDispRepPlan)
