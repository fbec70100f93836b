// Typed reading and setting of system variables, the drawing name and the host's version.
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

#include "DorvanUI.h"
#include "PDB_Error.h"
#include "ZubDxfCreate.h"
#include "acedsysvar.h"

namespace {

constexpr const wchar_t* kSource = L"SYSVAR";

// The variable as the host gives it; false (reported) when it cannot be read.
bool ReadVariable(const ACHAR* name, resbuf& value) {
    value = resbuf{};
    if (name != nullptr && acedGetVar(name, &value) == RTNORM) return true;
    ZubInternalError(0, kSource, __LINE__);
    return false;
}

}  // namespace

// Sets the variable only when its present type or value differs from the wanted one. `value` must
// point to a short for RTSHORT and to a double for RTREAL. Every path returns RTNORM, so a failure
// shows only in the report.
int c_sysvar(const ACHAR* name, const void* value, int type) {
    if (value == nullptr || (type != RTSHORT && type != RTREAL)) {
        ZubInternalError(0, kSource, __LINE__);
        return RTNORM;
    }
    resbuf present{};
    if (!ReadVariable(name, present)) return RTNORM;
    resbuf wanted{};
    wanted.restype = static_cast<short>(type);
    bool same = false;
    if (type == RTSHORT) {
        wanted.resval.rint = *static_cast<const short*>(value);
        // The type is compared too, because only the member of the union that belongs to restype
        // may be read.
        same = present.restype == RTSHORT && present.resval.rint == wanted.resval.rint;
    } else {
        wanted.resval.rreal = *static_cast<const double*>(value);
        same = present.restype == RTREAL && present.resval.rreal == wanted.resval.rreal;
    }
    // The string of an RTSTR result belongs to the caller and must be freed; the numeric types
    // hold nothing to release.
    if (present.restype == RTSTR) std::free(present.resval.rstring);
    if (!same && acedSetVar(name, &wanted) != RTNORM) ZubInternalError(0, kSource, __LINE__);
    return RTNORM;
}

// When the read fails or the variable has another type, `*value` keeps what it held and RTNORM
// still comes back, so a caller needs a default in it beforehand.
int g_sysvRTSHORT(const ACHAR* name, short* value) {
    resbuf present{};
    if (value == nullptr || !ReadVariable(name, present)) return RTNORM;
    if (present.restype == RTSHORT) *value = present.resval.rint;
    else ZubInternalError(0, kSource, __LINE__);
    if (present.restype == RTSTR) std::free(present.resval.rstring);
    return RTNORM;
}

// Follows the same rule as g_sysvRTSHORT: `*value` changes only when the variable is an RTREAL,
// and a short is not converted.
int g_sysvRTREAL(const ACHAR* name, double* value) {
    resbuf present{};
    if (value == nullptr || !ReadVariable(name, present)) return RTNORM;
    if (present.restype == RTREAL) *value = present.resval.rreal;
    else ZubInternalError(0, kSource, __LINE__);
    if (present.restype == RTSTR) std::free(present.resval.rstring);
    return RTNORM;
}

// Gives the drawing name without folder and ending: `C:\Plans\House.dwg` becomes `House`. On
// RTERROR `result` is left as it was.
int GetvarDWGNAME(resbuf* result) {
    if (result == nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return RTERROR;
    }
    resbuf present{};
    if (acedGetVar(L"DWGNAME", &present) != RTNORM || present.restype != RTSTR || present.resval.rstring == nullptr)
        return RTERROR;
    // Copied first, so that the host's string can be freed at once and the later steps need no
    // release of their own.
    std::wstring name = present.resval.rstring;
    std::free(present.resval.rstring);
    // More than 4 characters are asked for, so a name that is only `.dwg` is kept instead of
    // becoming empty.
    if (name.size() > 4) {
        std::wstring ending = name.substr(name.size() - 4);
        // Only the copy of the ending is put in upper case; the name itself keeps its spelling.
        for (wchar_t& c : ending) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        if (ending == L".DWG") name.resize(name.size() - 4);
    }
    if (const auto slash = name.rfind(L'\\'); slash != std::wstring::npos) name.erase(0, slash + 1);
    result->restype = RTSTR;
    result->resval.rstring = StringSave(name.c_str());
    return RTNORM;
}

int ArchExport_ZUB_GetvarDWGNAME(resbuf* result) { return GetvarDWGNAME(result); }

// The main version number of the host; 13 when ACADVER cannot be read, and 0 when it is not a
// text.
int VersionsnummerAutoCAD() {
    resbuf present{};
    if (acedGetVar(L"ACADVER", &present) != RTNORM) return 13;
    if (present.restype != RTSTR || present.resval.rstring == nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    // Only the first two characters are converted: `24.1s` gives 24, while `9.0` is cut to `9.`,
    // where wcstol stops at the point and gives 9. The minimum keeps the copy inside a shorter
    // text.
    const std::wstring version(present.resval.rstring, std::min<std::size_t>(2, std::wcslen(present.resval.rstring)));
    std::free(present.resval.rstring);
    return static_cast<int>(std::wcstol(version.c_str(), nullptr, 10));
}
