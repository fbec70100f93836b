#include "ArchWindowDispRepPlan.h"

TUNDREL_DEFINE_CLASS(ArchWindowDispRepPlan, AecDbDispRepWindowPlan, ARCH_DISP_REP_WINDOW_PLAN)
TUNDREL_DEFINE_CLASS(ArchWindowDispRepPlan50, ArchWindowDispRepPlan, ARCH_DISP_REP_WINDOW_PLAN_50)
TUNDREL_DEFINE_CLASS(ArchWindowDispRepPlan100, ArchWindowDispRepPlan, ARCH_DISP_REP_WINDOW_PLAN_100)
TUNDREL_DEFINE_CLASS(ArchWindowDispRepPlan200, ArchWindowDispRepPlan, ARCH_DISP_REP_WINDOW_PLAN_200)

void ArchWindowDispRepPlan::viewTypeDisplayName(std::wstring& name) const { name = tundrelText(4).GetString(); }

int ArchWindowDispRepPlan::draw(AecStreamAcad*, AecDispRepTData*) { return 0; }

TUNDREL_DEFINE_REP_NAMING(ArchWindowDispRepPlan50, 6, ArchWinLabelDispProps50)
TUNDREL_DEFINE_REP_NAMING(ArchWindowDispRepPlan100, 4, ArchWinLabelDispProps100)
TUNDREL_DEFINE_REP_NAMING(ArchWindowDispRepPlan200, 58113, ArchWinLabelDispProps200)
