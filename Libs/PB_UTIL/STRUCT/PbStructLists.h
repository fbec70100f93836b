// Structure lists of the older element model: singly linked lists of texts, points, reals,
// handles and entity names on the host's heap (malloc and free). A list is reached through the
// address of its head pointer, which the caller owns; an empty list is a null head. Texts held by
// records are copies on the host's heap and belong to the record. Results: RTNORM, or RTERROR
// when a record cannot be allocated (the list then stays as it was); releasing and unlinking
// always give RTNORM.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// A handle text of at most 19 characters and its terminator; the host's handles have at most 16
// digits.
inline constexpr int kPbHandleTextSize = 20;

extern "C" {
struct LISTE_STRING {
    ACHAR* text;
    LISTE_STRING* next;
};
struct LISTE_POINT {
    double x, y, z;
    LISTE_POINT* next;
};
struct LISTE_REAL {
    double value;
    LISTE_REAL* next;
};
struct LISTE_HANDLE {
    ACHAR text[kPbHandleTextSize];
    LISTE_HANDLE* next;
};
struct LISTE_ENAME {
    ads_name name;
    LISTE_ENAME* next;
};

DORVAN18_EXPORT int pb_append_liste_string(LISTE_STRING** list, const ACHAR* text);
DORVAN18_EXPORT int pb_append_liste_string_front(LISTE_STRING** list, const ACHAR* text);
DORVAN18_EXPORT int pb_release_liste_string(LISTE_STRING** list);
// Frees the head record and its text; its successor (or null) becomes the head.
int pb_del_first_liste_string(LISTE_STRING** list);
// Unlinks and frees the record's successor, when it has one.
int pb_del_next_liste_string(LISTE_STRING* record);
// Links the second list in between the record and its successor; nothing when the second list
// is empty or the record is the last of its list.
int pb_insert_liste_string(LISTE_STRING* record, LISTE_STRING* second);

DORVAN18_EXPORT int pb_append_liste_points(LISTE_POINT** list, const ads_point point);
DORVAN18_EXPORT int pb_release_liste_point(LISTE_POINT** list);

DORVAN18_EXPORT int pb_append_liste_real(LISTE_REAL** list, double value);
DORVAN18_EXPORT int pb_append_liste_real_front(LISTE_REAL** list, double value);
DORVAN18_EXPORT int pb_release_liste_real(LISTE_REAL** list);

// RTERROR, reported, also for a null text or one of 20 characters or more.
int pb_append_liste_handle_front(LISTE_HANDLE** list, const ACHAR* handle);
int pb_release_liste_handle(LISTE_HANDLE** list);

int pb_append_liste_ename_front(LISTE_ENAME** list, const ads_name name);
int pb_release_liste_ename(LISTE_ENAME** list);

// A new record in front of the entity-name list; RTERROR when no memory is left.
DORVAN18_EXPORT int pb_add_ename_to_list(LISTE_ENAME** list, const ads_name name);
// A new record in front of the string list holding a copy of at most the text's first 19
// characters; RTERROR, reported, when no memory is left.
DORVAN18_EXPORT int pb_add_string_to_list(LISTE_STRING** list, const ACHAR* text);
// A new group-1005 item holding a copy of the handle text, put at the head of the chain.
int pb_append_rb_handle_front(resbuf** chain, const ACHAR* handle);
}
