// Small helpers kept from the older product line: whether an entity lies on an old wall layer,
// the drawing scale of the current view, the hand-over of a value to the maker's tool-set module,
// a selection set stored in the library between two commands, and a list of (point, real) nodes.
#pragma once
#include "AcGePoint2d.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbViewport;

// The maker's tool-set module, looked for in the host's module folder only.
inline constexpr const wchar_t* kZubToolSetModule = L"ZubToolSet.arx";

// RTNORM when the entity's layer is longer than two characters, begins with M or m and has "_"
// as its second character; else RTERROR (a layer that cannot be read is reported).
DORVAN18_EXPORT int liegt_auf_wandlayer(const ads_name ent);
// True when the viewport's extension dictionary holds the record "ARCH_SCALE" whose data starts
// with group 10 (the view centre) followed by group 40 (the scale); centre and scale are then
// filled.
DORVAN18_EXPORT bool ArchReadVportExtDict(const AcDbViewport* viewport, double& scale, AcGePoint2d& centre);
// The scale of the current view: the viewport record's scale in a model viewport of a layout,
// 1000.0 in the paper space of a layout, else the drawing's USERR1 (100.0 when it is below 1e-5).
// 100.0 without a working database (reported); never fails.
DORVAN18_EXPORT double ZUB_GetScaleOfMansfen();
// Calls "thset_direct" (or "chtext_direct") of the tool-set module with the value, when the module
// and the function are there; nothing happens otherwise.
DORVAN18_EXPORT void ZUB_THSet(int value);
void ZUB_CHText(int value);
// Stores a copy of the set, in its order; 1 on success, 0 for a zero name, a set the host does not
// know, an empty set or a failed step (reported). The stored set lives until the next store (or
// the end of the session) and takes one of the host's selection sets meanwhile.
DORVAN18_EXPORT int ZUB_SetSelectionSet(const ads_name set);
// Replaces the given set by a copy of the stored one; 1 on success, 0 when nothing valid is
// stored, the stored set is empty, or a step fails (reported).
DORVAN18_EXPORT int ZUB_GetSelectionSet(ads_name set);

// A singly linked list of (3D point, real) nodes on the host's heap; the list is the address of
// its head pointer, null when empty.
struct ZubPointRealNode {
    ads_point point;
    double value;
    ZubPointRealNode* next;
};
// Appends a node at the end; 0 when no memory is left, else 1.
int ZubPointRealAppend(ZubPointRealNode** list, const ads_point point, double value);
// Removes the last node (nothing for an empty list).
void ZubPointRealRemoveLast(ZubPointRealNode** list);
// The node before the given one; null for the head and for a node not in the list.
ZubPointRealNode* ZubPointRealBefore(ZubPointRealNode* list, const ZubPointRealNode* node);
// Frees every node; the head becomes null.
void ZubPointRealFree(ZubPointRealNode** list);
