// Readers of entities for the older element model, on ADS entity names and entity lists:
// element type, end points, heights, the linked 3D element, layer and block names, the
// drawing's folder, handles, and the groups of an entity list. Results are the host's status
// codes (RTNORM 5100, RTERROR -5001) unless a comment says otherwise; points come back in the
// current UCS unless a comment says otherwise. The functions keep their working values in
// module-wide storage and are not reentrant.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Element types of get_TYPE.
enum EedElementType { EED_LINE = 0, EED_FACE = 1, EED_POLYLINE = 2, EED_ARC = 3, EED_NO_TYPE = 99 };

// Buffers that take a name out of the drawing: a layer or block name (256 characters with the
// terminator) and the drawing's folder (260). A longer value is refused, the buffer untouched.
inline constexpr int kMyNameBufferSize = 256;
inline constexpr int kMyPathBufferSize = 260;
// The result type read_dxf leaves when it finds no item.
inline constexpr short kMyNoItemType = 9876;

class CString;

extern "C" {
// 0 "LINE", 1 "3DFACE", 2 "POLYLINE" or "LWPOLYLINE", 3 "ARC". RTERROR with 99 for any other
// type; RTERROR with the type untouched when the entity cannot be read.
DORVAN18_EXPORT int get_TYPE(const ads_name ent, int* type);
// Start and end of a line (groups 10 and 11) or the first two corners of a 3D face, in the UCS;
// the first two vertices of a polyline as the polyline reads them (world coordinates); an arc
// gives RTNORM and leaves both points as they were.
DORVAN18_EXPORT int get_ApEp(const ads_name ent, ads_point start, ads_point end);
// The heights at the start and the end of the element's 3D element (get_3dobj) or, without one,
// of the element itself: a line's or polyline's thickness (group 39; 0 without one) at both, the
// edges from corner 1 to 4 and from corner 2 to 3 of a vertical 3D face, 0 for an arc.
DORVAN18_EXPORT int get_Hoehe(const ads_name ent, double* heightStart, double* heightEnd);
// The first existing entity among the handles of the element's "3D" entry (a group-1070 item
// right after "3D" is skipped; the first item that is no handle ends them). RTERROR with both
// words 0 when there is none; RTERROR with the output untouched when the entity cannot be read.
DORVAN18_EXPORT int get_3dobj(const ads_name ent, ads_name object3d);
// Copies both words; RTNORM.
DORVAN18_EXPORT int copy_entity(const ads_name source, ads_name destination);
// 0 when both words are equal, -1 otherwise.
DORVAN18_EXPORT int compare_entity(const ads_name a, const ads_name b);
DORVAN18_EXPORT int entcmp(const ads_name a, const ads_name b);
// The number of members of the set, 0 for a set the host does not know; always RTNORM.
DORVAN18_EXPORT int My_sslength(const ads_name set, Adesk::Int32* count);
// The layer name (group 8) into a buffer of kMyNameBufferSize characters.
DORVAN18_EXPORT int get_Layer(const ads_name ent, ACHAR* layer);
// The block name (group 2) into a buffer of kMyNameBufferSize characters.
DORVAN18_EXPORT int get_blockname(const ads_name ent, ACHAR* name);
// The entity's list with the extended data of "PLAVEX-ARCH"; the caller releases it; null when
// the entity cannot be read.
DORVAN18_EXPORT resbuf* My_entgetx(const ads_name ent);
// RTNORM with the entity of the handle when it names an entity that is not erased.
DORVAN18_EXPORT int My_handent(const ACHAR* handle, ads_name ent);
int existing_handle(const ACHAR* handle);
// RTNORM when the entity's list can be read (it exists and is not erased).
DORVAN18_EXPORT int existing_enti(const ads_name ent);
// The item whose next is `item`, in any singly linked list whose items begin with their next
// pointer (result-buffer chains, handle lists); null for a null head, for the head itself and for
// an item that is not in the list.
DORVAN18_EXPORT resbuf* vorgaenger_von(resbuf* head, const resbuf* item);
// The value of DWGPREFIX into a buffer of kMyPathBufferSize characters; reported when it cannot
// be read.
int get_dwgprefix(ACHAR* folder);

// ---- Entity lists ----
// The corners of a 3D face's list: group 10 to corner1, 11 to corner2, 12 to corner3, 13 to
// corner4 (note the argument order), up to group 13, converted from the WCS to the UCS. RTNORM
// when group 13 was met. A list of another type is reported and read all the same.
DORVAN18_EXPORT int get_fpts(const resbuf* face, ads_point corner1, ads_point corner4, ads_point corner2,
                             ads_point corner3);
// The same read from the entity (note the argument order); RTERROR, reported, unless all four
// corners were met.
DORVAN18_EXPORT int get_facepts(const ads_name face, ads_point corner1, ads_point corner2, ads_point corner4,
                                ads_point corner3);
// A copy of group 8 on the host's heap (the caller frees it); the pointer is null first, and
// stays null for a null list or one without group 8 (RTERROR).
DORVAN18_EXPORT int get_layer_ptr(const resbuf* list, ACHAR** layer);
// The first group 0 only: "LINE" 0, "3DFACE" 1, "POLYLINE" 2; anything else (and a null list)
// leaves 666 and gives RTERROR.
DORVAN18_EXPORT int get_Etyp_ptr(const resbuf* list, int* type);
// get_ApEp from a list: a polyline through its entity name; a line or 3D face by the first
// group 10 and the group 11 after it, without any conversion.
DORVAN18_EXPORT int get_ApEp_ptr(const resbuf* list, ads_point start, ads_point end);
// The handle (group 5) into a buffer of 20 characters.
int get_handle_ptr(const resbuf* list, ACHAR* handle);
// The bulge of the first vertex of an old-style polyline whose list begins with its name
// (group -1) and group 0 "POLYLINE"; the bulge is left alone when the vertex has none.
int get_first_bulge_ptr(const resbuf* list, double* bulge);
// The first item of the group into `result`, typed by the group's class: -1 entity name; 0, 2,
// 3, 5, 8 text (a copy on the host's heap, freed by the caller); 10 to 18 and 210 point; 39 to
// 43, 50, 52, 53 real; 62, 66, 70 short. RTERROR, with the type kMyNoItemType, when there is no
// such item or the group is of no class here; a null list is reported.
DORVAN18_EXPORT int read_dxf(const resbuf* list, int code, resbuf* result);
// Vertex 0 and 1, the bulge of vertex 0 and the thickness of a 2D or lightweight polyline of at
// least two vertices, in world coordinates. RTNORM, or 0 (reported) when it cannot be read.
int read_pl_first_segment(const ads_name ent, ads_point start, ads_point end, double* thickness, double* bulge);
}

// The first item of the "3D" entry's handles in an entity's extended data: the item after the
// group-1000 "3D" (after one group-1070 item right behind it); null when the list has no "3D".
// The handles are the group-1005 items from there on, up to the first item of another group.
const resbuf* first3dEntryItem(const resbuf* list);

// The layer, block name and drawing folder into string objects.
int get_Layer_cstr(const ads_name ent, CString& layer);
int get_blockname_cstr(const ads_name ent, CString& name);
int get_dwgprefix_cstr(CString& folder);
