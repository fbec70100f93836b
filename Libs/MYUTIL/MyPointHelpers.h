// Point helpers on ADS points (x, y, z), with C linkage for the older C-style code.
// Points compare in x and y within 1e-5 (z is not compared), or in x, y and z by the _3d forms.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// The host's angle of the line from P to Q; a value within 1e-5 of 2pi gives 0, so the result
// lies in [0, 2pi).
DORVAN18_EXPORT double My_angle(const ads_point p, const ads_point q);
// 0 when x and y agree within 1e-5, else -1.
DORVAN18_EXPORT int compare_point(const ads_point p, const ads_point q);
DORVAN18_EXPORT int pcmp(const ads_point p, const ads_point q);
// 0 when x, y and z each agree within 1e-5, else -1.
int compare_point_3d(const ads_point p, const ads_point q);
int pcmp_3d(const ads_point p, const ads_point q);
// Copies x, y and z; RTNORM.
DORVAN18_EXPORT int copy_point(const ads_point source, ads_point destination);
// Copies x, y and z; returns the source.
DORVAN18_EXPORT const double* pcpy(const ads_point source, ads_point destination);
}
