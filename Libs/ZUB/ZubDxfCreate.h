// The library's free entity creators: single entities straight into model space of the working
// drawing (the block builder ZUB_CMakeBlock records into a block definition instead), and the
// string copy on the host's heap.
//
// Layer and colour follow one rule: in the tool-set edition the layer configuration sets the
// layer by the given name taken as a key; otherwise, or when that fails, test_layer makes sure
// the layer exists and the entity is put on it by name. Colour -1 (for faces any negative value)
// means by layer (256). Failures are reported once to the internal-error log; an entity that
// cannot be placed in model space is deleted.
#pragma once

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class ZUB_CPoint3D;
class ZUB_CPoly2D;

// A lightweight polyline with one vertex per vertex of `poly` (x and y of its point, its bulge,
// `width` as start and end width), the thickness, elevation, closed flag of the record, layer,
// line type and colour, appended to model space. The host's statuses are not examined: always 1.
DORVAN18_EXPORT int DXF_PolyCreate(const ACHAR* layer, const ACHAR* linetype, double elevation, double thickness,
                                   double width, int color, ZUB_CPoly2D& poly, int unused);

// A 3D face in model space from three corners (cornerCount other than 4: corner 4 is not looked
// at) or four; a non-zero edge flag makes that edge invisible (edge 1 runs from corner 1 to 2,
// edge 4 from corner 4 back to 1). 5100 made; -5001 for a missing layer or a face that cannot be
// made; 0 when corners coincide (reported).
DORVAN18_EXPORT int dxf_face(const ACHAR* layer, int cornerCount, const ads_point p1, const ads_point p2,
                             const ads_point p3, const ads_point p4, int edge1, int edge2, int edge3, int edge4,
                             int color);
// dxf_face for four corners given as points of the 3D class library: 1 when the face was
// appended (it is then the drawing's last entity), else 0.
DORVAN18_EXPORT int dxf_face_points(const ACHAR* layer, int color, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                                    const ZUB_CPoint3D& p3, const ZUB_CPoint3D& p4, int edge1, int edge2, int edge3,
                                    int edge4);

// A copy of the text on the host's heap, released by the caller with free (or acutRelRb when
// it sits in a result buffer); null for null.
DORVAN18_EXPORT ACHAR* StringSave(const ACHAR* text);
