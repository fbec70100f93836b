#include "ArchFormeln.h"

TUNDREL_DEFINE_CLASS(ArchFormelnDispProps, AecDbDispProps, ARCH_WIN_FORMELN_DISP_PROPS)
// The one mixed-case DXF name of the module, filed exactly so.
TUNDREL_DEFINE_CLASS(ArchFormelnDispRep, AecDbDispRepWindowPlan, ARCH_WIN_ArchFormeln_DISP_REP)
TUNDREL_DEFINE_CLASS(ArchFormelnAssemblyDispRep, AecDbDispRepWindowAssemblyPlan, ARCH_ASSEMBLY_FORMELN_DISP_REP)

TUNDREL_DEFINE_REP_NAMING(ArchFormelnDispRep, 47, ArchFormelnDispProps)
TUNDREL_DEFINE_REP_NAMING(ArchFormelnAssemblyDispRep, 47, ArchFormelnDispProps)

int ArchFormelnDispRep::draw(AecStreamAcad*, AecDispRepTData*) { return 0; }
int ArchFormelnAssemblyDispRep::draw(AecStreamAcad*, AecDispRepTData*) { return 0; }
