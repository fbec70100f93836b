// Reading single values of an entity's data list, and tests of an entity's kind.
//
// The getters read the first group of a code in the entity's list (acdbEntGet) and release the
// list before they return. Each getter expects codes of its own range (points 10-18, reals
// 10-59, texts 0-9); another code is reported and still looked up. They do nothing and return 0
// unless the editor side is present (ArchIsAcadLoaded); the zub::detail forms do the same work
// without that check.
#pragma once

#include "CString.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The point of the first group `code`: 1, or 0 when there is none (point unchanged).
DORVAN18_EXPORT int GetEntityPoint(const ads_name entity, int code, ads_point point);
// The real of the first group `code`: 1, or 0 when there is none (value unchanged).
DORVAN18_EXPORT int GetEntityReal(const ads_name entity, int code, ads_real& value);
// The text of the first group `code`: 1, or 0 when there is none (text unchanged).
DORVAN18_EXPORT int GetEntityStr(const ads_name entity, int code, CString& text);

// 1 when the entity is of the class that `type` names, compared without regard to case: "LINE",
// "TEXT" (attributes are texts as well), "3DFACE", "INSERT", "SOLID". 0 for another, empty or
// null type, and for an entity that cannot be opened.
DORVAN18_EXPORT int IstEntity(const ads_name entity, const ACHAR* type);
// 1 when the entity is a "DIMENSION" whose type (group 70, lower five bits) is 0 (rotated,
// horizontal or vertical) or 1 (aligned) and whose text (group 1) is not empty and consists only
// of digits, ".", "%" and "u" or "U" right after a "%"; else 0.
DORVAN18_EXPORT int IstDIMENSIONLinearbemassung(const ads_name entity);

// Not used within the library.
// The 16-bit value of the first group `code` (60-79 expected): 1, or 0 when there is none.
int GetEntityShort(const ads_name entity, int code, short& value);
// Sets the first group `code` (10-18 expected) to the point and hands the list to acdbEntMod:
// 1 when the group was found (a failed modification is reported), else 0.
int SetEntityPoint(const ads_name entity, int code, const ads_point point);
// Sets the first group `code` to a host-heap copy of the text and hands the list to acdbEntMod:
// 1 when the group was found (a failed modification is reported), else 0.
int SetEntityStr(const ads_name entity, int code, const ACHAR* text);

namespace zub::detail {

// The getters and setters above without the editor-side check.
int entityPoint(const ads_name entity, int code, ads_point point);
int entityReal(const ads_name entity, int code, ads_real& value);
int entityStr(const ads_name entity, int code, CString& text);
int entityShort(const ads_name entity, int code, short& value);
int setEntityPoint(const ads_name entity, int code, const ads_point point);
int setEntityStr(const ads_name entity, int code, const ACHAR* text);

// Whether a dimension text is a plain measurement: not empty, only digits, ".", "%" and "u" or
// "U" right after a "%".
bool isMeasurementText(const ACHAR* text);

}  // namespace zub::detail
