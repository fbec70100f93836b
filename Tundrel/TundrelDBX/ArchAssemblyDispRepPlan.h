// The plan representations of window assemblies with their labels: the base class and one class for each
// plot scale (1:50, 1:100, 1:200), which names the label display properties of its scale.
#pragma once

#include "AecDbOpening.h"
#include "ArchOpLabelDispProps.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT ArchAssemblyDispRepPlan : public AecDbDispRepWindowAssemblyPlan {
public:
    TUNDREL_DECLARE_MEMBERS(ArchAssemblyDispRepPlan)
    void viewTypeDisplayName(std::wstring& name) const override;
    // The label is not drawn yet: nothing is drawn.
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override;
};

TUNDREL_DECLARE_SCALE_REP(ArchAssemblyDispRepPlan50, ArchAssemblyDispRepPlan)
TUNDREL_DECLARE_SCALE_REP(ArchAssemblyDispRepPlan100, ArchAssemblyDispRepPlan)
TUNDREL_DECLARE_SCALE_REP(ArchAssemblyDispRepPlan200, ArchAssemblyDispRepPlan)
