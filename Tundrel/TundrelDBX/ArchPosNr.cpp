#include "ArchPosNr.h"

TUNDREL_DEFINE_CLASS(ArchPosOpObj, AecDbObject, ARCH_OP_OBJ)
TUNDREL_DEFINE_CLASS(ArchPosNrObj, AecDbObject, ARCH_NR_OBJ)

bool getPosNrSettings(AcDbDatabase*, PosNrSettings&) { return false; }
