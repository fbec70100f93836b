// The plan representations of window assemblies with their labels: the base class and one class for each
// plot scale (1:50, 1:100, 1:200), which names the label display properties of its scale.
#pragma once

#include "AecDbOpening.h"
#include "ArchOpLabelDispProps.h"
#include "ArchPlanLabel.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT ArchAssemblyDispRepPlan : public AecDbDispRepWindowAssemblyPlan {
public:
    TUNDREL_DECLARE_MEMBERS(ArchAssemblyDispRepPlan)
    void viewTypeDisplayName(std::wstring& name) const override;
    // Draws the label of the opening through the label core; 0 when nothing is drawn.
    ARCH_DECLARE_PLAN_REP_DRAW()
};

ARCH_DECLARE_SCALE_PLAN_REP(ArchAssemblyDispRepPlan50, ArchAssemblyDispRepPlan)
ARCH_DECLARE_SCALE_PLAN_REP(ArchAssemblyDispRepPlan100, ArchAssemblyDispRepPlan)
ARCH_DECLARE_SCALE_PLAN_REP(ArchAssemblyDispRepPlan200, ArchAssemblyDispRepPlan)
