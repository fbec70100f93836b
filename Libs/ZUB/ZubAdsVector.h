// Vector and point arithmetic on ADS points (three doubles), the z axis of the current user
// coordinate system, and the scale code of a drawing scale.
#pragma once

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// out = a + b and out = a - b; out may be a or b. RTNORM.
DORVAN18_EXPORT int vplus(const ads_point a, const ads_point b, ads_point out);
DORVAN18_EXPORT int vminus(const ads_point a, const ads_point b, ads_point out);
// out = a + (dx, dy, dz); out may be a. RTNORM.
DORVAN18_EXPORT int vplusr(const ads_point a, ads_real dx, ads_real dy, ads_real dz, ads_point out);
// out = origin + (dx cos angle - dy sin angle, dx sin angle + dy cos angle), with the z of the
// origin: the point (dx, dy) of a system turned by `angle` about the origin. RTNORM.
DORVAN18_EXPORT int cootr(const ads_point origin, ads_real angle, ads_real dx, ads_real dy, ads_point out);
// 1 when |a - b| < eps, else 0.
DORVAN18_EXPORT int real_eq_EPS(ads_real a, ads_real b, ads_real eps);
// The z axis of the current UCS in world coordinates: the UCS point (0, 0, 1) in the WCS minus
// the system variable UCSORG. RTNORM; RTERROR (reported) when the variable or the transform
// fails, out then unchanged.
DORVAN18_EXPORT int get_norm(ads_point out);
// The scale code of a scale: 9 from 1000, 8 from 500, 7 from 200, 6 from 100, 5 from 50, 4 from
// 20, 3 from 10, 2 from 5, 1 from 2.5, else 0.
DORVAN18_EXPORT int Best_MST_Code(double scale);

// Not used within the library: out = a - (dx, dy, dz). RTNORM.
int vminusr(const ads_point a, ads_real dx, ads_real dy, ads_real dz, ads_point out);
