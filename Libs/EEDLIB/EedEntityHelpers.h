// References between single elements of the older element model, kept in their extended data of
// "PLAVEX-ARCH" as bracketed entries (1002 "{", a group-1000 kind name, the kind's items, 1002
// "}"; handles as group-1005 texts, "0" for no entity):
//   "3D"       on a 2D element: the handles of its 3D elements, the latest first
//   "3D_REF"   on a 3D element: the handle of its 2D element
//   "LOE"      on an owner: the handles of the elements deleted with it
//   "LOE_REF"  on each of those: the owner's handle
//   markers    a lone group-1000 text: "WAND_RAUM_ANZEIGE_OBJEKT", "PLAVEX_WAND_SCHRAFFUR"
// Results are the ADS status codes (RTNORM 5100, RTERROR -5001) unless a comment says 1 or 0.
// The object-level functions open the entity by its object id, read its application data and
// upgrade to write for the new data, all within one call. Failures of the host are reported.
#pragma once
#include "MyEntityAccess.h"
#include "MyHandleList.h"
#include "MyTrans.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbObjectId;

extern "C" {
// ---- Deletion lists ----
// When the handle names an existing object, appends 1002 "{", 1000 "LOE_REF", 1005 handle,
// 1002 "}" to the entity's extended data (every call appends another entry). 1 when written,
// else 0.
DORVAN18_EXPORT int SchreibLOE_REF_Eintrag(const ads_name ent, const ACHAR* handle);
// Appends a "LOE" entry with the list's handles that name entities (in list order) to the owner,
// then a "LOE_REF" entry naming the owner to each of those entities. 1, or 0 when no handle of
// the list names an entity or the owner cannot be written.
DORVAN18_EXPORT int Write_LOE_Info(const ads_name owner, const hanlist* handles);
// The handles of the element's "3D" entry (get_3D_elements) or "LOE" entry (Get_LOE_REF_Objects)
// appended to a list that starts empty (the head is overwritten). RTNORM when the entry ended at
// an item of another group after at least one handle.
DORVAN18_EXPORT int get_3D_elements(const ads_name ent, hanlist** handles);
DORVAN18_EXPORT int Get_LOE_REF_Objects(const ads_name ent, hanlist** handles);
// The element's deletion owner: itself when its data hold a group-1000 "NIS_LINE", else the
// entity of the handle after its "LOE_REF"; RTERROR when that names no entity or there is none.
DORVAN18_EXPORT int get_LOE_obj(const ads_name ent, ads_name owner);
// The handle after the chain's first 1000 "LOE_REF" into a buffer of 20 characters ("0" first);
// RTERROR when there is none.
DORVAN18_EXPORT int read_LOE_REF(const resbuf* chain, ACHAR* handle);

// ---- 2D and 3D elements ----
// The handles of the "3D" entry (a group-1070 item right after "3D" skipped) appended to a list
// that starts empty; RTNORM when the entry ended at an item of another group.
DORVAN18_EXPORT int get_3dhandles(const ads_name ent, hanlist** handles);
// The entity of the first handle of the 3D element's "3D_REF" entry that names one; RTERROR
// with both words 0 when none does.
DORVAN18_EXPORT int get_2dobj(const ads_name ent3d, ads_name ent2d);
// Links the 2D element and the 3D element both ways ("3D" on the first, "3D_REF" on the second)
// and writes both back; RTNORM when both writes were accepted.
DORVAN18_EXPORT int ref_2d3d(const ads_name ent2d, const ads_name ent3d);

// ---- Markers ----
DORVAN18_EXPORT int SchreibEedKennungWandRaumAnzeigeObjekt(const ads_name ent);
DORVAN18_EXPORT int SchreibEedKennungWandSchraffur(const ads_name ent);
DORVAN18_EXPORT int IstPlavexWandschraffur(const ads_name ent);
}

// Used within the library.
// The first handle after the chain's 1000 "3D_REF" into a buffer of 20 characters; "0" and
// RTERROR when there is none.
int get_3dref_ptr(const resbuf* chain, ACHAR* handle);
// Appends every 1005 handle that directly follows the chain's first group-1000 item equal to the
// text, up to the first item of another group. RTERROR only when that item ends the chain.
int get_handles_after(const resbuf* chain, const ACHAR* text, hanlist** handles);
// Writes a reference into an entity's chain that the caller writes back: mode 0 puts the handle
// first into the "3D" entry, mode 1 replaces the handle of the "3D_REF" entry; an entity without
// such an entry gets one at the end (with -3 and 1001 "PLAVEX-ARCH" when missing).
int write_3d_ref(resbuf* chain, const ACHAR* handle, int mode);
// Puts the list's handles, in list order, in front of the handles of the chain's "3D" entry.
int add_3d_handles(resbuf* chain, const hanlist* handles);
// Replaces the first handle after the chain's 1000 "3D_REF".
int set_3d_ref(resbuf* chain, const ACHAR* handle);
int IstWandRaumAnzeigeObjekt(const ads_name ent);
// 1 when any group-1000 item of the entity's application data equals the text.
int IstEedKennung(const ads_name ent, const ACHAR* marker);
int SchreibEedKennung(const ads_name ent, const ACHAR* marker);
// Appends the chain (its first item of group 1000 or above) to the entity's application data; the
// chain is released in every case. RTNORM, or 0 on failure.
int append_xdata(const ads_name ent, resbuf** chain);
int append_xdata_id(const AcDbObjectId& id, resbuf** chain);
// Removes all of the entity's "PLAVEX-ARCH" data. 1, or 0 when it cannot be opened.
int del_app_xdata(const ads_name ent);
int del_app_xdata_id(const AcDbObjectId& id);
