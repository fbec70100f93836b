// The host's point geometry on ADS points: polar points, angles, distances and the intersection
// of two lines.
#pragma once

#include "adsdef.h"

// result = pt moved by dist in the direction angle (radians, counter-clockwise from the x axis)
// in the XY plane; z is kept. result may be pt itself.
void acutPolar(const ads_point pt, ads_real angle, ads_real dist, ads_point result);

// The angle of the line from pt1 to pt2 projected on the XY plane, counter-clockwise from the x
// axis, in [0, 2pi). Directions just below the x axis come out close to 2pi. Equal points give 0.
ads_real acutAngle(const ads_point pt1, const ads_point pt2);

// The distance of the two points in space.
ads_real acutDistance(const ads_point pt1, const ads_point pt2);

// The intersection of the line through from1 and to1 with the line through from2 and to2, in
// space. With teston not 0 the point must lie on both segments (end points included); with 0
// the lines are unbounded. RTNORM with the point; RTNONE when the lines are parallel (also when
// they overlap), do not meet (skew lines), a line is a single point, or the point lies outside a
// segment under teston. Closeness is judged relative to the size of the coordinates (1e-10).
int acdbInters(const ads_point from1, const ads_point to1, const ads_point from2,
               const ads_point to2, int teston, ads_point result);
