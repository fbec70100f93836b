#include "ArchAssemblyDispRepPlan.h"

TUNDREL_DEFINE_CLASS(ArchAssemblyDispRepPlan, AecDbDispRepWindowAssemblyPlan, ARCH_DISP_REP_ASSEMBLY_PLAN)
TUNDREL_DEFINE_CLASS(ArchAssemblyDispRepPlan50, ArchAssemblyDispRepPlan, ARCH_DISP_REP_ASSEMBLY_PLAN_50)
TUNDREL_DEFINE_CLASS(ArchAssemblyDispRepPlan100, ArchAssemblyDispRepPlan, ARCH_DISP_REP_ASSEMBLY_PLAN_100)
TUNDREL_DEFINE_CLASS(ArchAssemblyDispRepPlan200, ArchAssemblyDispRepPlan, ARCH_DISP_REP_ASSEMBLY_PLAN_200)

void ArchAssemblyDispRepPlan::viewTypeDisplayName(std::wstring& name) const { name = tundrelText(30).GetString(); }

int ArchAssemblyDispRepPlan::draw(AecStreamAcad*, AecDispRepTData*) { return 0; }

TUNDREL_DEFINE_REP_NAMING(ArchAssemblyDispRepPlan50, 28, ArchAssemblyLabelDispProps50)
TUNDREL_DEFINE_REP_NAMING(ArchAssemblyDispRepPlan100, 30, ArchAssemblyLabelDispProps100)
TUNDREL_DEFINE_REP_NAMING(ArchAssemblyDispRepPlan200, 32, ArchAssemblyLabelDispProps200)
