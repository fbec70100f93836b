#include "ArchInsertDisp.h"

TUNDREL_DEFINE_CLASS(ArchAssemblyInsertDispProps, AecDbDispProps, ARCH_ASSEMBLY_INSERT_DISP_PROPS)
TUNDREL_DEFINE_CLASS(ArchAssemblyInsertDispRep, AecDbDispRepWindowAssemblyPlan, ARCH_ASSEMBLY_INSERT_DISP_REP)
TUNDREL_DEFINE_CLASS(ArchDoorInsertDispProps, AecDbDispProps, ARCH_DOOR_INSERT_DISP_PROPS)
TUNDREL_DEFINE_CLASS(ArchDoorInsertDispRep, AecDbDispRepDoorPlan, ARCH_DOOR_INSERT_DISP_REP)
TUNDREL_DEFINE_CLASS(ArchWindowInsertDispProps, AecDbDispProps, ARCH_WIN_INSERT_DISP_PROPS)
TUNDREL_DEFINE_CLASS(ArchWindowInsertDispRep, AecDbDispRepWindowPlan, ARCH_WIN_INSERT_DISP_REP)

TUNDREL_DEFINE_REP_NAMING(ArchDoorInsertDispRep, 49, ArchDoorInsertDispProps)
TUNDREL_DEFINE_REP_NAMING(ArchWindowInsertDispRep, 15, ArchWindowInsertDispProps)
TUNDREL_DEFINE_REP_NAMING(ArchAssemblyInsertDispRep, 104, ArchAssemblyInsertDispProps)

int ArchDoorInsertDispRep::draw(AecStreamAcad*, AecDispRepTData*) { return 0; }
int ArchWindowInsertDispRep::draw(AecStreamAcad*, AecDispRepTData*) { return 0; }
int ArchAssemblyInsertDispRep::draw(AecStreamAcad*, AecDispRepTData*) { return 0; }
