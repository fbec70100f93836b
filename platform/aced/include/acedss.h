// Selection sets: the host's sets of entity names, made by acedSSGet or acedSSAdd and kept for the
// process until acedSSFree.
//
// A set keeps its members in the order they were added, each once. Its name (ads_name) stays
// valid until the set is freed; a name with both words 0 holds no set. The host keeps at most
// 128 sets open at a time: making one more fails with RTERROR and ERRNO kTooManySelectionSets
// (acedads.h), until a set is freed.
//
// Selection by the user (acedSSGet with a null mode) reads the input queue as typed answers to
// "Select objects: ", until an empty answer (Enter):
//   "#2F"                  the entity of that handle (hexadecimal, any case)
//   a point "x,y[,z]"      the entity nearest to the point within the pick box (PICKBOX pixels
//                          of the view: VIEWSIZE / SCREENSIZE height); "*x,y" is a WCS point,
//                          "@dx,dy" relative to the last point. A point that hits nothing is the
//                          first corner of a box: the next answer is the opposite corner; to the
//                          right a window, to the left a crossing selection
//   W, C, BOX              window, crossing, box: two corners follow ("Specify first corner: ",
//                          "Specify opposite corner: ")
//   WP, CP                 window or crossing polygon: points until Enter
//   ALL, L, P              every entity a pick can reach (the current space, layers on and
//                          thawed), the last entity, the previous set
//   R, A                   remove the next picks from the set; add again
//   U                      take back the last pick
//   "<Esc>"                cancels: RTCAN, no set is made
// Each pick prints "<n> found" (", <m> total" after the first) or "<n> removed, <m> total". Picks
// take entities of the current space on layers that are on and thawed; windows and crossings
// compare the entities' extents (getGeomExtents) with the corners in the current UCS.
// Mode letters may carry a leading "_" and any case.
#pragma once

#include "AcDbArrays.h"
#include "acadstrc.h"
#include "adscodes.h"
#include "adsdef.h"

// Selects entities into a new set. Modes:
//   null         the user selects (above)
//   "X"          every entity of the drawing (model and paper space, not the entities of
//                block definitions, not VERTEX/ATTRIB parts), on any layer
//   "A", "ALL"   every entity a pick can reach (as the ALL answer below)
//   "I"          the pick-first set (acedSSSetFirst)
//   "P"          the previous set: the last set acedSSGet made
//   "L"          the last entity (acdbEntLast)
//   "W", "C"     window and crossing with pt1 and pt2 (const ads_real*, UCS)
//   "WP", "CP"   window and crossing polygon: pt1 is a chain of RTPOINT/RT3DPOINT nodes (UCS)
// The filter (a DXF-style chain, may be null) keeps the entities whose groups pass every test:
// a text group matches with wildcards (acutWcMatch, any case: 0 "LINE,ARC", 0 "*POLYLINE",
// 8 "WALL*"), other groups are equal. A -4 group before a test names its operator: "=", "!=",
// "/=", "<>", "<", "<=", ">", ">=", "*" (any), "&" (some bits), "&=" (all bits); for points
// one operator or three separated by "," (e.g. ">,>,*"). "<AND" ... "AND>", "<OR" ... "OR>",
// "<XOR" two tests "XOR>", "<NOT" one test "NOT>" group tests (any case). -3 followed by
// 1001 names keeps entities with extended data of those applications. A group the entity
// lacks takes the host's default (62 256, 67 0, 66 0, 6 "BYLAYER", 39 0, 210 the z axis).
// Results: RTNORM with the new set in ss; RTERROR when nothing was selected (no set is made),
// for a bad mode, for a bad filter (ERRNO kFilter...) or at the set limit; RTCAN when the user
// cancelled.
int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss);
// Adds to a set. A null ename makes a new empty set in result; an entity without sname makes a
// new set holding it; an entity and a set add the entity to the set (kept once; result names
// the set). RTERROR for a name that is no entity or no set, or at the set limit (new sets).
int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result);
// Removes the entity from the set: RTNORM; RTERROR when it is no member or the set is unknown.
int acedSSDel(const ads_name ename, const ads_name ss);
// Frees the set: RTNORM; RTERROR for a name that holds no set.
int acedSSFree(const ads_name sname);
// The number of members (Adesk::Int32): RTNORM; RTERROR for a name that holds no set.
int acedSSLength(const ads_name sname, Adesk::Int32* len);
// The member at index i (from 0): RTNORM; RTERROR for an index out of range or an unknown set.
int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres);
// RTNORM when the entity is a member, else RTERROR.
int acedSSMemb(const ads_name ename, const ads_name ss);

// The pick-first set (the entities selected before a command) and the gripped set. Setting
// copies the set given (null: none; the grip set is taken as given and ignored otherwise).
int acedSSSetFirst(const ads_name pset, const ads_name unused);
// New sets of the gripped and the pick-first entities as RTPICKS nodes (the caller frees the
// sets and releases the nodes); a node of RTNONE when there are none. Either pointer may be null.
int acedSSGetFirst(resbuf** gset, resbuf** pset);
// The ids of the pick-first set: eOk, or eInvalidInput when there is none.
Acad::ErrorStatus acedGetCurrentSelectionSet(AcDbObjectIdArray& sset);
