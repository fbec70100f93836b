/*
 * Holds the page's shared designations and varies masks, initially unset.
 */
#include "propertypage1_state.h"

AcDbObjectId g_idRaumbezeichnung;
AcDbObjectId g_idBodenbelag;
AcDbObjectId g_idHierarchiebezeichnung;
AcDbObjectId g_idAreaGroup;
int g_iVariesMask = 0;
int g_aiVariesMaskReason[3] = {0, 0, 0};
