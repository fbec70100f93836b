// Record lists that the older element model builds from the drawing to work on its walls and
// faces without reading the entities again: a list is the pointer to its first record (null when
// empty), its records live on the host's heap and each list owns its records and what they own.
// Results are the host's status codes (RTNORM 5100, RTERROR -5001) unless a comment says otherwise.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

struct STRLIST {
    STRLIST* next;
    ACHAR* text;  // owned
};

// One element with its data and its memberships of a W, R and Q list ("X", "0", "0" for none).
struct WLIST {
    WLIST* next;
    int type;         // by get_Etyp_ptr: 0 line, 1 3D face, 2 polyline, 666 other
    resbuf* data;     // with the "PLAVEX-ARCH" data, owned
    ads_name entity;
    ACHAR handle[20];
    ads_point start;  // as get_ApEp_ptr reads them (world coordinates for lines and faces)
    ads_point end;
    double bulge;     // of a polyline's first vertex
    ACHAR* layer;     // owned
    ACHAR wName[20], wPred[18], wSucc[18];
    ACHAR rName[20], rPred[18], rSucc[18];
    ACHAR qName[20], qPred[18], qSucc[18];
};

struct WLISTNODE {
    WLISTNODE* next;
    WLIST* list;  // owned
};

// A 3D face of an element, corners in the order 1, 4, 2, 3 of the face (user coordinates), with
// the 2D element it names in its "3D_REF" entry (null and "0" when none).
struct FDATA {
    FDATA* next;
    ads_name face;
    ads_point corner1, corner4, corner2, corner3;
    ACHAR* layer;  // owned
    int mark;      // 1 when made
    ads_name element2d;
    ACHAR handle2d[20];
};

// A 2D line element: its data (owned) and its end points in user coordinates.
struct EN2D {
    ads_name entity;
    ACHAR handle[20];
    resbuf* data;
    ads_point start;
    ads_point end;
    ACHAR* layer;  // owned
};

extern "C" {
// Appends a copy of the text; with `duplicates` 0 nothing happens when an equal text is listed.
DORVAN18_EXPORT void app_STRLIST(STRLIST** list, const ACHAR* text, int duplicates);
DORVAN18_EXPORT void free_STRLIST(STRLIST** list);

// Appends the element's record; RTNORM also when it has one already.
DORVAN18_EXPORT int app_WLIST(WLIST** list, const ads_name entity);
DORVAN18_EXPORT void free_WLIST(WLIST** list);
DORVAN18_EXPORT void app_WLISTNODE(WLISTNODE** list, WLIST* wallList);
DORVAN18_EXPORT void free_WLISTNODE(WLISTNODE** list);
// Unlinks and frees the record; the pointer moves to its predecessor, to its successor when it
// was the first, or to null when it was the only record.
DORVAN18_EXPORT void del_WLIST_record(WLIST** list, WLIST** record);
// Neighbours of a record in the list; null when there is none or the record is not listed. The
// _R forms take the list as a ring.
DORVAN18_EXPORT WLIST* vorg_WLIST(WLIST* list, const WLIST* record);
DORVAN18_EXPORT WLIST* vorg_WLIST_R(WLIST* list, const WLIST* record);
DORVAN18_EXPORT WLIST* nachf_WLIST(WLIST* list, const WLIST* record);
DORVAN18_EXPORT WLIST* nachf_WLIST_R(WLIST* list, const WLIST* record);
// Inserts a record of the new entity after the record of `after`; RTNORM without a change when
// `after` has no record.
DORVAN18_EXPORT int insert_WLIST(WLIST* list, const ads_name after, const ads_name entity);
// RTNORM when the list has a record of the record's entity.
DORVAN18_EXPORT int ssmemb_WLIST(WLIST* list, const WLIST* record);
// Refreshes the end points (user coordinates) of every record whose entity exists; the number
// of records.
DORVAN18_EXPORT int update_WLIST_pts(WLIST* list);

DORVAN18_EXPORT void free_FDATALIST(FDATA** list);
// Appends a face record for every existing entity of the chain's "3D" entry; RTERROR for a null
// chain or one that ends inside the entry.
DORVAN18_EXPORT int get_3dobjects(const resbuf* data, FDATA** list);
// The record of a line; RTERROR and null for anything else.
DORVAN18_EXPORT int get_en2d_data(const ads_name entity, EN2D** record);
DORVAN18_EXPORT void free_en2d_data(EN2D** record);
}

// Used within the library: prints every text of the list.
void print_STRLIST(const STRLIST* list);
// 0 when the point meets the record's start or end in x and y, -1 otherwise; RTERROR, reported,
// for a null record.
int pcmp_WLIST(const WLIST* record, const ads_point point);
