#include "ArchDoorDispRepPlan.h"

TUNDREL_DEFINE_CLASS(ArchDoorDispRepPlan, AecDbDispRepDoorPlan, ARCH_DISP_REP_DOOR_PLAN)
TUNDREL_DEFINE_CLASS(ArchDoorDispRepPlan50, ArchDoorDispRepPlan, ARCH_DISP_REP_DOOR_PLAN_50)
TUNDREL_DEFINE_CLASS(ArchDoorDispRepPlan100, ArchDoorDispRepPlan, ARCH_DISP_REP_DOOR_PLAN_100)
TUNDREL_DEFINE_CLASS(ArchDoorDispRepPlan200, ArchDoorDispRepPlan, ARCH_DISP_REP_DOOR_PLAN_200)

void ArchDoorDispRepPlan::viewTypeDisplayName(std::wstring& name) const { name = tundrelText(5).GetString(); }

int ArchDoorDispRepPlan::draw(AecStreamAcad*, AecDispRepTData*) { return 0; }

TUNDREL_DEFINE_REP_NAMING(ArchDoorDispRepPlan50, 7, ArchDoorLabelDispProps50)
TUNDREL_DEFINE_REP_NAMING(ArchDoorDispRepPlan100, 5, ArchDoorLabelDispProps100)
TUNDREL_DEFINE_REP_NAMING(ArchDoorDispRepPlan200, 58112, ArchDoorLabelDispProps200)
