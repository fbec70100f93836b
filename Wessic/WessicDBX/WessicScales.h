// Plot scales of the display configurations of a drawing.
//
// Each configuration name has a scale kept in the drawing: the product dictionary
// "ARCH_ADT_CFG_EXT" holds one extended record per name with one item (40, scale). A name's
// first scale comes from the name itself ("Plan 1-200" gives 200; see scaleFromConfigurationName).
#pragma once

#include "CString.h"

#ifndef WESSICDBX_EXPORT
#define WESSICDBX_EXPORT
#endif

// The scale of the working drawing's current display configuration (ArchGetCurrDispConfName); 1.0
// when there is no drawing, no current configuration or no scale for it. Exported under its plain name.
WESSICDBX_EXPORT double ArchGetCurrentScaleADT() __asm__("ArchGetCurrentScaleADT");

// The stored scale of a configuration, the name's scale stored first when there is none (or when
// the entry holds no scale); 1 when a value was read or stored.
WESSICDBX_EXPORT int ArchGetScaleForGonfig(const CString& configurationName, double& scale);
// Stores a scale for a configuration (nothing is written when it holds that scale already); 1 on
// success.
WESSICDBX_EXPORT int ArchSetScaleForGonfig(const CString& configurationName, double& scale);

// The scale a configuration name stands for: the first of 1-1000, 1-500, 1-200, 1-100, 1-50,
// 1-25, 1-20, 1-10, 1-5 (or with ":") found in the name with no digit behind it; else the number
// behind the first other "1-" or "1:" ("Plan 1-250" gives 250); 1 without any.
double scaleFromConfigurationName(const CString& configurationName);
