// The plan representations of windows with their labels: the base class and one class for each
// plot scale (1:50, 1:100, 1:200), which names the label display properties of its scale.
#pragma once

#include "AecDbOpening.h"
#include "ArchOpLabelDispProps.h"
#include "ArchPlanLabel.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT ArchWindowDispRepPlan : public AecDbDispRepWindowPlan {
public:
    TUNDREL_DECLARE_MEMBERS(ArchWindowDispRepPlan)
    void viewTypeDisplayName(std::wstring& name) const override;
    // Draws the label of the opening through the label core; 0 when nothing is drawn.
    ARCH_DECLARE_PLAN_REP_DRAW()
};

ARCH_DECLARE_SCALE_PLAN_REP(ArchWindowDispRepPlan50, ArchWindowDispRepPlan)
ARCH_DECLARE_SCALE_PLAN_REP(ArchWindowDispRepPlan100, ArchWindowDispRepPlan)
ARCH_DECLARE_SCALE_PLAN_REP(ArchWindowDispRepPlan200, ArchWindowDispRepPlan)
