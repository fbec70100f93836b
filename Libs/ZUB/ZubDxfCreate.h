// The library's free entity creators: single entities straight into model space of the working
// drawing (the block builder ZUB_CMakeBlock records into a block definition instead), the free
// 2D polyline collected vertex by vertex, polylines handed over whole, and a few string helpers.
//
// Conventions: points are arrays of three doubles, angles radians; results are ADS status codes
// (5100 success, -5001 failure) unless stated. Layer and colour follow one rule: in the tool-set
// edition the layer configuration sets the layer by the given name taken as a key; otherwise, or
// when that fails, test_layer makes sure the layer exists and the entity is put on it by name.
// Colour -1 means by layer (256); references, lines and faces take any negative colour so, the
// polylines other values as 16-bit colour indices. Failures are reported once to the
// internal-error log; an entity that cannot be placed in model space is deleted.
//
// The pending free polyline (dxf_pline to dxf_seqend) is one process-wide state, separate from a
// block builder's; two free polylines cannot be collected at the same time. Host main thread only.
#pragma once

#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcGeScale3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class ZUB_CPoint3D;
class ZUB_CPoly2D;
class ZUB_CPoly3D;

// ---- Block references, lines and faces --------------------------------------------------------

// A block reference in model space. A missing or empty block name or layer: reported, -5001
// (before the drawing is looked at). With an extrusion the point and the rotation are converted
// from the UCS into the object system of the extrusion, which becomes the normal. `unused` plays
// no part.
DORVAN18_EXPORT int dxf_insert(const ACHAR* blockName, const ACHAR* layer, int color, const ads_point point,
                               const ads_point scale, ads_real rotation, int unused, const ads_real* extrusion);
// The reference itself: no working database, or a block the drawing lacks (reported with its
// name): -5001, nothing made.
DORVAN18_EXPORT int dxf_insert_block(const ACHAR* blockName, const ACHAR* layer, int color, const AcGePoint3d& point,
                                     const AcGeScale3d& scale, ads_real rotation, int unused,
                                     const AcGeVector3d& normal);
// 1 and the id of the block of the working database; 0 after a report when there is no
// database, the name is empty, or the drawing lacks the block (the report carries its name).
DORVAN18_EXPORT int dxf_get_block_id(const ACHAR* blockName, AcDbObjectId& id);

// A line in model space. With ucsFlag exactly 1 both points are user coordinates (converted to
// the world); any other value takes them as world points. A missing layer or start equal to end:
// reported, -5001. The extrusion (may be null) becomes the normal. `trailing` has no effect.
DORVAN18_EXPORT int dxf_line(const ads_point start, const ads_point end, const ACHAR* layer, int color,
                             const ACHAR* linetype, ads_real thickness, const ads_real* extrusion, int ucsFlag,
                             int trailing);
// The same with modifiable texts: a null or empty layer gives -5001 without a report, a null
// line type counts as "".
DORVAN18_EXPORT int dxf_line(ads_point start, ads_point end, ACHAR* layer, int color, ACHAR* linetype,
                             ads_real thickness, ads_real* extrusion, int ucsFlag, int trailing);
// The line itself, with the line type by its id when the name is not empty (none found:
// reported, the default kept). No working database or no line: reported, -5001.
DORVAN18_EXPORT int dxf_make_line(const ACHAR* layer, const ACHAR* linetype, int color, const AcGePoint3d& start,
                                  const AcGePoint3d& end, ads_real thickness, const AcGeVector3d& normal);

// A 3D face in model space from three corners (cornerCount other than 4: corner 4 is not looked
// at) or four; a non-zero edge flag makes that edge invisible (edge 1 runs from corner 1 to 2,
// edge 4 from corner 4 back to 1). 5100 made; -5001 for a missing layer or a face that cannot be
// made; 0 when corners coincide (reported).
DORVAN18_EXPORT int dxf_face(const ACHAR* layer, int cornerCount, const ads_point p1, const ads_point p2,
                             const ads_point p3, const ads_point p4, int edge1, int edge2, int edge3, int edge4,
                             int color);
// The face itself: with `triangle` set from corners 1 to 3 (the fourth edge visible), else from
// all four; a visibility of 0 hides the edge. 1, or 0 after a report.
DORVAN18_EXPORT int dxf_make_face(const ACHAR* layer, const AcGePoint3d& p1, const AcGePoint3d& p2,
                                  const AcGePoint3d& p3, const AcGePoint3d& p4, int visible1, int visible2,
                                  int visible3, int visible4, int triangle, int color);
// dxf_face for four corners given as points of the 3D class library: 1 when the face was
// appended (it is then the drawing's last entity), else 0.
DORVAN18_EXPORT int dxf_face_points(const ACHAR* layer, int color, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                                    const ZUB_CPoint3D& p3, const ZUB_CPoint3D& p4, int edge1, int edge2, int edge3,
                                    int edge4);

// ---- The free 2D polyline, collected vertex by vertex ------------------------------------------

// Starts the pending free polyline on the layer (null: "0") with the line type (null: ""), the
// elevation, thickness and colour; a non-zero closed flag closes it; the flag has no effect. One
// begun and never ended is discarded. A layer or line type name of 260 characters or more is
// refused (reported, -5001). Needs no block and no database.
DORVAN18_EXPORT int dxf_pline(const ACHAR* layer, const ACHAR* linetype, ads_real elevation, ads_real thickness,
                              int color, int closed, int flag);
// Appends a vertex with the bulge of the segment that starts at it; nothing pending: -5001
// without a report. The layer is not used.
DORVAN18_EXPORT int dxf_pline_vertex(const ACHAR* layer, const ads_point point, ads_real bulge);
// With a pending polyline: writes it as a lightweight polyline into model space and forgets it,
// 5100 (the layer given here is not used). Without one: the host's acdbEntMake receives a SEQEND
// list on the layer, ending a complex entity begun through it; its status.
DORVAN18_EXPORT int dxf_seqend(const ACHAR* layer);
// The same with modifiable texts.
DORVAN18_EXPORT int dxf_pline(ACHAR* layer, ACHAR* linetype, ads_real elevation, ads_real thickness, int color,
                              int closed, int flag);
DORVAN18_EXPORT int dxf_pline_vertex(ACHAR* layer, ads_point point, ads_real bulge);
DORVAN18_EXPORT int dxf_seqend(ACHAR* layer);

// ---- Polylines handed over whole -----------------------------------------------------------------

// DXF_LwPolyFromPoly2d with colour -1 as 256 (other values as 16-bit colour indices): always 1.
DORVAN18_EXPORT int DXF_PolyCreate(const ACHAR* layer, const ACHAR* linetype, double elevation, double thickness,
                                   double width, int color, ZUB_CPoly2D& poly, int unused);
// A lightweight polyline in model space with one vertex per vertex of `poly` (x and y of its
// point, its bulge, `width` as start and end width), the colour, layer, line type by name,
// thickness and elevation, closed as `poly` is. The host's statuses are not examined; a
// polyline whose vertex cannot be read, or that model space does not take, is not made.
DORVAN18_EXPORT void DXF_LwPolyFromPoly2d(const ACHAR* layer, const ACHAR* linetype, double elevation,
                                          double thickness, double width, int color, ZUB_CPoly2D& poly);
// By the polyline's flag word: bit 8 set, a 3D polyline (1); else, without bit 64, a lightweight
// polyline of width 0 (1); a polyface mesh makes nothing (0). Colour -1 means 256.
DORVAN18_EXPORT int DXF_Poly3dCreate(const ACHAR* layer, const ACHAR* linetype, double elevation, double thickness,
                                     int color, ZUB_CPoly3D& poly, int unused);
// A simple 3D polyline in model space through the vertices, closed when bit 1 of the flag word
// is set, with layer, line type by name and colour; elevation and thickness play no part. A
// vertex that cannot be read is reported (C3D_Assert) and nothing is made.
DORVAN18_EXPORT void DXF_3dPolyFromPoly3d(const ACHAR* layer, const ACHAR* linetype, double elevation,
                                          double thickness, int color, ZUB_CPoly3D& poly);
// As DXF_LwPolyFromPoly2d from the vertices and bulges of a 3D polyline, closed exactly when its
// flag word equals 1. A vertex that cannot be read is reported (C3D_Assert), nothing is made.
DORVAN18_EXPORT void DXF_LwPolyFromPoly3d(const ACHAR* layer, const ACHAR* linetype, double elevation,
                                          double thickness, double width, int color, ZUB_CPoly3D& poly);

// ---- Strings --------------------------------------------------------------------------------------

// A copy of the text on the host's heap (acutNewString), released by the caller with
// acutDelString (or acutRelRb when it sits in a result buffer); null for null.
DORVAN18_EXPORT ACHAR* StringSave(const ACHAR* text);
// The umlauts of the text between the DOS and the Windows code page, in place, on every platform.
DORVAN18_EXPORT void UmlauteDosToWinForced(ACHAR* text);
DORVAN18_EXPORT void UmlauteWinToDosForced(ACHAR* text);
// In place: a non-empty text of fewer than 2048 characters first has its umlauts converted from
// DOS to Windows; then the text is lower-cased, and its first character and every character
// after a blank or a hyphen upper-cased ("hans-peter MUELLER" becomes "Hans-Peter Mueller").
DORVAN18_EXPORT void CapitalizeWords(CString& text);
