// What the Space description page shares with the lists it holds: the current designations and
// area group, and what varies among the objects the page has read. The page sets them while it
// reads spaces or groups; the designation lists show and change them.
#pragma once

#include "AcDbObjectId.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

extern KAVRAX_EXPORT AcDbObjectId g_idRaumbezeichnung;
extern KAVRAX_EXPORT AcDbObjectId g_idBodenbelag;
extern KAVRAX_EXPORT AcDbObjectId g_idHierarchiebezeichnung;
extern KAVRAX_EXPORT AcDbObjectId g_idAreaGroup;
// Bits: 1 number, 2 designation, 4 floor covering, 8 area group.
extern KAVRAX_EXPORT int g_iVariesMask;
// Per stamp variant: 1 block shown, 4 block name, 16 width factor, 32 text height.
extern KAVRAX_EXPORT int g_aiVariesMaskReason[3];
