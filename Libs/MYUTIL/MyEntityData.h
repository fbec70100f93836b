// Data of single entities for the older element model: the corners of a 3D face, the handles of
// an element's reference entry, and the attributes of a block reference.
#pragma once
#include "MyHandleList.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The attribute text FindeAttribut hands out: at most 255 characters and the terminator.
inline constexpr int kMyAttributeTextSize = 256;

extern "C" {
// The corners (groups 10 to 13) of a 3D face in the UCS; RTNORM when group 13 was read, RTERROR
// for any other entity (an unreadable one is reported).
DORVAN18_EXPORT int get_points_of_face(const ads_name face, ads_point p10, ads_point p11, ads_point p12,
                                       ads_point p13);
// Appends to the list every handle (not empty, not "0") of the first entry of the kind ("LOE" or
// "3D") in the extended-data list, up to the next group-1002 item. 1 when the list is not empty
// afterwards, else 0; another kind is reported and gives 0.
DORVAN18_EXPORT int Lies_REF_Elemente(const resbuf* list, const ACHAR* kind, hanlist** handles);
// The first attribute after the block reference whose tag equals the tag regardless of case;
// RTERROR when none does.
DORVAN18_EXPORT int find_attrib_entity(const ads_name insert, const ACHAR* tag, ads_name attribute);
// That attribute's text into a buffer of kMyAttributeTextSize characters; RTERROR when there is
// no such attribute, or (reported) when it has no text or a longer one.
DORVAN18_EXPORT int FindeAttribut(const ads_name insert, const ACHAR* tag, ACHAR* text);
}
