// Wall lines of the older element model and their 3D twins. A wall line is a LINE; its 3D twin a
// vertical 3DFACE whose corners are, in group order, 10 bottom at the line's start, 11 bottom at
// its end, 12 top at the end and 13 top at the start, on the 3D layer of the line's layer (the
// family digit, third of four characters or more, made "3": "MW2A" gives "MW3A"; a shorter name
// is used as it stands). The line names the face in its "3D" entry and the face the line in its
// "3D_REF" entry. Points are in the current UCS; results are the host's status codes (RTNORM
// 5100, RTERROR -5001) unless a comment says otherwise.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// ---- Creation ----
// A LINE, colour by layer, extrusion (0, 0, 1), thickness the start point's z.
DORVAN18_EXPORT int cr_line(const ads_point start, const ads_point end, const ACHAR* layer, ads_name made);
// A 3DFACE with the corners in the given order, all edges visible (the _vis form: bits 1, 2, 4, 8
// hide edges 1 to 4); coinciding corners are refused.
DORVAN18_EXPORT int cr_3dface(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4,
                              const ACHAR* layer, ads_name made);
DORVAN18_EXPORT int cr_3dface_vis(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4,
                                  const ACHAR* layer, short flags, ads_name made);
// A wall line from start to end with, when `with3d` and a height, its face over the top points
// and the link both ways (the _vis form hides the face's vertical edges).
DORVAN18_EXPORT int cr_line2d3d(const ads_point start, const ads_point end, const ads_point topEnd,
                                const ads_point topStart, const ACHAR* layer, ads_name made, int with3d);
DORVAN18_EXPORT int cr_line2d3d_vis(const ads_point start, const ads_point end, const ads_point topEnd,
                                    const ads_point topStart, const ACHAR* layer, ads_name made, int with3d);
// The same with the top points the ends raised by the height.
DORVAN18_EXPORT int cr_wline(const ads_point start, const ads_point end, double height, const ACHAR* layer,
                             ads_name made, int with3d);
DORVAN18_EXPORT int cr_wline_vis(const ads_point start, const ads_point end, double height, const ACHAR* layer,
                                 ads_name made, int with3d);
DORVAN18_EXPORT int cr_wline3d(const ads_point start, const ads_point end, const ads_point topEnd,
                               const ads_point topStart, const ACHAR* layer, ads_name made, int with3d);
// A wall of two lines P1 P2 and P3 P4 of one height; the second only when the lines run the same
// way at a distance.
DORVAN18_EXPORT int cr_wall(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4,
                            double height, const ACHAR* layer, ads_name first, ads_name second, int with3d);
// The same sloped from the start height to the end height; the start height then holds the end
// height, so that consecutive calls chain.
DORVAN18_EXPORT int cr_3D_wall(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4,
                               double* startHeight, double endHeight, const ACHAR* layer, ads_name first,
                               ads_name second, int with3d);
// A one-segment 2D polyline arc from start to end with the bulge, the thickness and the start's z
// as elevation. While a block is being filled RTNORM without an entity name.
DORVAN18_EXPORT int Make_Poly_Arc(const ads_point start, const ads_point end, double bulge, const ads_point unused,
                                  const ACHAR* layer, double thickness, ads_name made);
// An arc wall line with, when `with3d`, its twin of the height on the 3D layer, linked both ways.
DORVAN18_EXPORT int cr_round_wl(const ads_point start, const ads_point end, double bulge, const ads_point unused,
                                const ACHAR* layer, double height, ads_name made, int with3d);

// ---- Modification ----
DORVAN18_EXPORT int set_line_start(const ads_point point, const ads_name line);
DORVAN18_EXPORT int set_line_end(const ads_point point, const ads_name line);
// set_line_start (or set_line_end), then the face's corner pair of that end follows the new point
// (mod_face_end_at_point); the status of the first step.
DORVAN18_EXPORT int modify_beginofline(const ads_point point, const ads_name line);
DORVAN18_EXPORT int modify_endofline(const ads_point point, const ads_name line);
// Moves the start (atStart 1) or end pair of the line's face to the point, the top at the face's
// top-edge height there. RTERROR while the user-interface library is not loaded; RTNORM for a
// line without face.
DORVAN18_EXPORT int mod_face_end_at_point(const ads_name line, const ads_point point, int atStart);
// set_line_start (or set_line_end), then the face's corner pair of that end set to the point and
// the point raised by the height; the status of the first step.
DORVAN18_EXPORT int modify_beginof3D_line(const ads_point point, double height, const ads_name line);
DORVAN18_EXPORT int modify_endof3D_line(const ads_point point, double height, const ads_name line);
// The start (or end) of line 1 to point 1 and, when line 2 exists, of line 2 to point 2; the
// status of the last call made. The 3D forms set the faces' corner pairs to the height.
DORVAN18_EXPORT int modify_beginofwall(const ads_point p1, const ads_point p2, const ads_name line1,
                                       const ads_name line2);
DORVAN18_EXPORT int modify_endofwall(const ads_point p1, const ads_point p2, const ads_name line1,
                                     const ads_name line2);
DORVAN18_EXPORT int modify_beginof3D_wall(const ads_point p1, const ads_point p2, const ads_name line1,
                                          const ads_name line2, double height);
DORVAN18_EXPORT int modify_endof3D_wall(const ads_point p1, const ads_point p2, const ads_name line1,
                                        const ads_name line2, double height);
// Moves the end of the line that meets the old point (x and y), the start first; RTERROR,
// reported, when neither does. The _same_h form keeps that end's height and gives RTNORM.
DORVAN18_EXPORT int modify_element(const ads_name line, const ads_point oldPoint, const ads_point newPoint);
DORVAN18_EXPORT int modify_element_same_h(const ads_name element, const ads_point oldPoint,
                                          const ads_point newPoint);
// The corner pair of an end of the line's face: bottom at the point, top raised by the height,
// or keeping that end's height (the twin must then be a 3DFACE). RTERROR while the
// user-interface library is not loaded or without a 3D twin.
DORVAN18_EXPORT int mod_face_end_with_height(const ads_name line, const ads_point point, double height,
                                             int atStart);
DORVAN18_EXPORT int mod_face_end_same_height(const ads_name line, const ads_point point, int atStart);
// Moves the face's corner pair whose bottom is nearer the old point to the new point, the top
// onto the face's top edge there (handed out as well).
DORVAN18_EXPORT int move_face_corner_interpolated(const ads_name face, const ads_point oldPoint,
                                                  const ads_point newPoint, ads_point top);
// Moves the corner pair at the old point (corner 10 or 11) to the new point, the top keeping its
// z; RTERROR, reported, when the old point is at neither.
DORVAN18_EXPORT int move_face_corner_keep_top(const ads_name face, const ads_point oldPoint,
                                              const ads_point newPoint);
// Writes the start (10, 13) or end (11, 12) corners of the face; RTERROR when it lacks one.
DORVAN18_EXPORT int set_face_end_corners(const ads_name face, const ads_point bottom, const ads_point top,
                                         int atStart);
// Moves the end of the wall line at the old point to the new point on the line's direction and
// rebuilds its face: the top follows the old face's top edge (extrapolated beyond it).
DORVAN18_EXPORT int mod_wline(const ads_name line, const ads_point oldPoint, const ads_point newPoint);
// Writes the four corners (converted to world coordinates) into the face's data; RTERROR when
// one of the groups 10 to 13 is missing.
DORVAN18_EXPORT int set_face_corners(resbuf* face, const ads_point c10, const ads_point c11, const ads_point c12,
                                     const ads_point c13);

// ---- Geometry ----
// The top point over P on the top edge of the face with bottom and top at its start (A, B) and
// end (C, D), extrapolated beyond the ends; RTERROR, reported, for P off the line A C.
DORVAN18_EXPORT int face_interpolation(const ads_point a, const ads_point b, const ads_point c, const ads_point d,
                                       const ads_point p, ads_point top);
// P at the height of the top edge of the element's face (or of the face itself) over P.
DORVAN18_EXPORT int get_Pans_ob(const ads_name element, const ads_point p, ads_point result);
// The point moved from P by |length| in the direction from P1 to P2.
DORVAN18_EXPORT void P_mit_Laenge_und_Richtung_rechnen(const ads_point p1, const ads_point p2, const ads_point p,
                                                       double length, ads_point result);
// The distance between the face's corners 10 and 13; RTERROR with 2.5 when they cannot be read.
DORVAN18_EXPORT int get_face_height(const ads_point unused1, const ads_point unused2, const resbuf* face,
                                    double* height);
// The rise from Q to P over their horizontal distance; 0 for coinciding points or equal heights.
DORVAN18_EXPORT double get_gradient(const ads_point p, const ads_point q);
DORVAN18_EXPORT double grad_rad(double degrees);
DORVAN18_EXPORT double rad_grad(double radians);
// The UCS's z axis: UCSXDIR x UCSYDIR.
DORVAN18_EXPORT int ucs_normal(ads_point normal);
DORVAN18_EXPORT void vector_cross(ads_point out, const ads_point a, const ads_point b);
}
