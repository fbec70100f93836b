// The host's system variables, symbol-table values and the product variables at the ADS level.
//
// System-variable getters give 1 only when the host returns the variable with the type asked
// for; setters give 1 when the host took the value, 0 when it refused (reported) or when the
// editor side is absent (ArchIsAcadLoaded). The product variables go through the product-
// variables service (GetPlavexVarRb, SetPlavexVarRb); without it every read gives RTERROR and
// every write RTFAIL.
#pragma once

#include "CString.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// A 2D or 3D point variable (a 2D point gets z 0).
DORVAN18_EXPORT int GetAutoCADVariablePoint(const ACHAR* name, ads_point point);
DORVAN18_EXPORT int GetAutoCADVariableReal(const ACHAR* name, ads_real& value);
DORVAN18_EXPORT int GetAutoCADVariableShort(const ACHAR* name, short& value);
// A text variable, copied into value (the host's copy is freed).
DORVAN18_EXPORT int GetAutoCADVariableStr(const ACHAR* name, CString& value);

DORVAN18_EXPORT int SetAutoCADVariableShort(const ACHAR* name, short value);
DORVAN18_EXPORT int SetAutoCADVariableReal(const ACHAR* name, ads_real value);
// 0 for a null value as well.
DORVAN18_EXPORT int SetAutoCADVariableStr(const ACHAR* name, const ACHAR* value);

// The real of the first group `code` in the record `name` of the host's symbol table `table`
// ("LAYER", "STYLE", ...): 1, or 0 (value unchanged) when there is no such record or group.
DORVAN18_EXPORT int GetTableReal(const ACHAR* table, const ACHAR* name, int code, ads_real& value);

// Reads a product variable and stores it at `out` by the type asked for: RTREAL a double, RTSHORT
// a short, RTSTR a text into a buffer of 260 characters, RTENAME an ads_name. RTNORM; RTERROR for
// a null name or out, another type, or a variable that cannot be read. A text of 260 or more
// characters is shown in an information box, its first 259 characters are stored and the result
// is RTERROR.
DORVAN18_EXPORT int call_get_var(const ACHAR* name, int type, void* out);
// Writes a product variable of the type from `value` (a double, a short, a text, an ads_name, as
// for call_get_var): RTNORM; RTERROR for a null name or value or another type; RTFAIL when the
// write is refused.
DORVAN18_EXPORT int call_set_var(const ACHAR* name, int type, const void* value);

// Size of the text buffer call_get_var fills, terminator included.
inline constexpr int kPlavexTextBufferSize = 260;

namespace zub::detail {

// The setters above without the editor-side check: 1, or 0 after a report when the host refused.
int setSystemVariable(const ACHAR* name, const resbuf& value);

// Stores the value of one result buffer of a product variable at `out` by `type`, as
// call_get_var does (the text of a text buffer is freed): RTNORM or RTERROR.
int storePlavexValue(resbuf& value, int type, void* out);

}  // namespace zub::detail
