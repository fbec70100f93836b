/*
 * Moves typed values between callers and two stores, the host's system variables and the product
 * variables, with a resbuf as the carrier. The system-variable getters read through readVariable
 * and then accept only their own result type, while the setters fill a local resbuf for
 * setSystemVariable. call_get_var and call_set_var pick the resbuf field by the caller's type
 * code, so the caller's pointer must refer to storage of exactly that type.
 */
#include "ZubAdsSysVar.h"

#include <cstdlib>
#include <cwchar>

#include "ArchCService.h"
#include "PDB_Error.h"
#include "ZubAdsResbuf.h"
#include "ZubAdsString.h"
#include "ZubBindUI.h"
#include "acedads.h"
#include "acedsysvar.h"
#include "detail/ZubCheck.h"

namespace {

// Reads a variable; its text (when the host gives one) is freed unless taken by `text`.
int readVariable(const ACHAR* name, resbuf& value, CString* text = nullptr) {
    value = resbuf{};
    if (name == nullptr || acedGetVar(name, &value) != RTNORM) return 0;
    if (value.restype == RTSTR) {
        if (text != nullptr) *text = value.resval.rstring != nullptr ? value.resval.rstring : L"";
        std::free(value.resval.rstring);
        // Cleared so that no caller can reach the freed text through value; whoever needs the text
        // must pass `text`.
        value.resval.rstring = nullptr;
    }
    return 1;
}

// Besides RTSTR, a buffer may carry a DXF group code as its type, such as 1 or 1000, which also
// means text. The dimension 3 only matters for point codes and does not affect the answer.
bool isTextType(int restype) { return restype == RTSTR || zub_group_type(restype, 3) == RTSTR; }

}  // namespace

int GetAutoCADVariablePoint(const ACHAR* name, ads_point point) {
    resbuf value;
    if (!readVariable(name, value)) return 0;
    if (value.restype != RTPOINT && value.restype != RT3DPOINT) return 0;
    point[0] = value.resval.rpoint[0];
    point[1] = value.resval.rpoint[1];
    // A 2D point does not carry a z to rely on, so 0 is stored instead.
    point[2] = value.restype == RT3DPOINT ? value.resval.rpoint[2] : 0.0;
    return 1;
}

int GetAutoCADVariableReal(const ACHAR* name, ads_real& result) {
    resbuf value;
    // The type must match exactly: a variable held as a short is refused here, not converted, and
    // result keeps its old value.
    if (!readVariable(name, value) || value.restype != RTREAL) return 0;
    result = value.resval.rreal;
    return 1;
}

int GetAutoCADVariableShort(const ACHAR* name, short& result) {
    resbuf value;
    if (!readVariable(name, value) || value.restype != RTSHORT) return 0;
    result = value.resval.rint;
    return 1;
}

int GetAutoCADVariableStr(const ACHAR* name, CString& result) {
    resbuf value;
    // Reading into a local text first keeps result unchanged when the variable is missing or of
    // another type.
    CString text;
    if (!readVariable(name, value, &text) || value.restype != RTSTR) return 0;
    result = text;
    return 1;
}

namespace zub::detail {

int setSystemVariable(const ACHAR* name, const resbuf& value) {
    const bool taken = name != nullptr && acedSetVar(name, &value) == RTNORM;
    ZUB_CHECK(taken);
    return taken ? 1 : 0;
}

int storePlavexValue(resbuf& value, int type, void* out) {
    // Decided from the type the buffer really has, not the one asked for, because it also governs
    // the release at the end.
    const bool holdsText = isTextType(value.restype);
    int status = RTNORM;
    switch (type) {
    case RTREAL:
        *static_cast<double*>(out) = value.resval.rreal;
        break;
    case RTSHORT:
        *static_cast<short*>(out) = value.resval.rint;
        break;
    case RTENAME: {
        auto* name = static_cast<Adesk::LongPtr*>(out);
        name[0] = value.resval.rlname[0];
        name[1] = value.resval.rlname[1];
        break;
    }
    case RTSTR: {
        // Only a buffer that holds a text has a pointer to read.
        if (!holdsText || value.resval.rstring == nullptr) {
            status = RTERROR;
            break;
        }
        const ACHAR* text = value.resval.rstring;
        auto* buffer = static_cast<ACHAR*>(out);
        // 259 characters still fit with the terminator; 260 do not, and the text is then stored
        // cut off while the status tells of the loss.
        if (std::wcslen(text) >= static_cast<std::size_t>(kPlavexTextBufferSize)) {
            PDB_Error(1, L"Error: String will be truncated: %s", text);
            status = RTERROR;
        }
        // wcsncpy fills the unused rest with zeros, so the buffer needs its full 260 characters
        // even for a short text.
        std::wcsncpy(buffer, text, kPlavexTextBufferSize - 1);
        buffer[kPlavexTextBufferSize - 1] = 0;
        break;
    }
    default:
        status = RTERROR;
        break;
    }
    // Runs for every requested type, so a text is released even when the caller asked for
    // something else.
    if (holdsText) {
        std::free(value.resval.rstring);
        value.resval.rstring = nullptr;
    }
    return status;
}

}  // namespace zub::detail

int SetAutoCADVariableShort(const ACHAR* name, short value) {
    if (!ArchIsAcadLoaded()) return 0;
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    return zub::detail::setSystemVariable(name, rb);
}

int SetAutoCADVariableReal(const ACHAR* name, ads_real value) {
    if (!ArchIsAcadLoaded()) return 0;
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    return zub::detail::setSystemVariable(name, rb);
}

int SetAutoCADVariableStr(const ACHAR* name, const ACHAR* value) {
    // A missing editor side or null text ends the call before anything is handed to the host, so
    // no internal error is reported for it.
    if (!ArchIsAcadLoaded() || value == nullptr) return 0;
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<ACHAR*>(value);  // read only by the host
    return zub::detail::setSystemVariable(name, rb);
}

int GetTableReal(const ACHAR* table, const ACHAR* name, int code, ads_real& value) {
    if (table == nullptr || name == nullptr) return 0;
    resbuf* record = acdbTblSearch(table, name, 0);
    const resbuf* rb = skip(record, code);
    const int found = rb != nullptr ? 1 : 0;
    // The value is copied before the chain is released, since rb points into it. The group's type
    // is not checked, so code must be one that holds a real, such as 40.
    if (found) value = rb->resval.rreal;
    acutRelRb(record);
    return found;
}

int call_get_var(const ACHAR* name, int type, void* out) {
    if (name == nullptr || out == nullptr) return RTERROR;
    if (type != RTREAL && type != RTSHORT && type != RTSTR && type != RTENAME) return RTERROR;
    resbuf value{};
    // The buffer goes to the service already marked with the wanted type; storePlavexValue later
    // looks at the type it comes back with.
    value.restype = static_cast<short>(type);
    if (GetPlavexVarRb(name, &value) == 0) return RTERROR;
    return zub::detail::storePlavexValue(value, type, out);
}

int call_set_var(const ACHAR* name, int type, const void* value) {
    if (name == nullptr || value == nullptr) return RTERROR;
    resbuf rb{};
    rb.restype = static_cast<short>(type);
    switch (type) {
    case RTREAL:
        rb.resval.rreal = *static_cast<const double*>(value);
        break;
    case RTSHORT:
        rb.resval.rint = *static_cast<const short*>(value);
        break;
    case RTSTR:
        // The service gets a private copy of the text, which is freed after the write whether or
        // not it succeeded.
        rb.resval.rstring = strsave(static_cast<const ACHAR*>(value));
        if (rb.resval.rstring == nullptr) return RTERROR;
        break;
    case RTENAME: {
        const auto* entity = static_cast<const Adesk::LongPtr*>(value);
        rb.resval.rlname[0] = entity[0];
        rb.resval.rlname[1] = entity[1];
        break;
    }
    default:
        return RTERROR;
    }
    const int written = SetPlavexVarRb(name, &rb);
    // Only a text owns heap memory; for other types the same union bytes hold numbers and must not
    // be freed.
    if (type == RTSTR) std::free(rb.resval.rstring);
    return written != 0 ? RTNORM : RTFAIL;
}
