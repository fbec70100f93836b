// acedGetVar and acedSetVar over the table of sysvar_table.cpp.
#include "acedsysvar.h"

#include <climits>
#include <cstdlib>
#include <cwchar>

#include "AcApDocManager.h"
#include "AcDbHostApplicationServices.h"
#include "editor_notify.h"
#include "sysvar_table.h"

namespace {

using aced::detail::SysVar;
using aced::detail::SysVarScope;
using aced::detail::SysVarValue;

// The copy comes from malloc, terminator included, and passes to the caller, who must release it.
// Null when memory runs out.
ACHAR* hostCopy(const std::wstring& text) {
    auto* copy = static_cast<ACHAR*>(std::malloc((text.size() + 1) * sizeof(ACHAR)));
    if (copy != nullptr) std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The value of val for a variable of that type; false for a value of another type.
bool valueFor(short type, const resbuf& val, SysVarValue& out) {
    // Integers widen freely to longs and reals, but a long goes into a short variable only if it
    // fits: 300 is taken, 40000 refused. A real is not cut down to an integer.
    switch (type) {
    case RTSHORT:
        if (val.restype == RTSHORT) out = static_cast<int>(val.resval.rint);
        else if (val.restype == RTLONG && val.resval.rlong >= SHRT_MIN && val.resval.rlong <= SHRT_MAX)
            out = static_cast<int>(val.resval.rlong);
        else return false;
        return true;
    case RTLONG:
        if (val.restype == RTLONG) out = static_cast<int>(val.resval.rlong);
        else if (val.restype == RTSHORT) out = static_cast<int>(val.resval.rint);
        else return false;
        return true;
    case RTREAL:
        if (val.restype == RTREAL || val.restype == RTANG) out = val.resval.rreal;
        else if (val.restype == RTSHORT) out = static_cast<double>(val.resval.rint);
        else if (val.restype == RTLONG) out = static_cast<double>(val.resval.rlong);
        else return false;
        return true;
    case RTSTR:
        // The null test must come first, as a std::wstring cannot be built from a null pointer.
        if (val.restype != RTSTR || val.resval.rstring == nullptr) return false;
        out = std::wstring(val.resval.rstring);
        return true;
    case RTPOINT:
    case RT3DPOINT:
        if (val.restype != RTPOINT && val.restype != RT3DPOINT) return false;
        // Z survives only when both the value and the variable are 3D; (1,2,3) given to an RTPOINT
        // variable is stored as (1,2,0).
        out = AcGePoint3d(val.resval.rpoint[0], val.resval.rpoint[1],
                          val.restype == RT3DPOINT && type == RT3DPOINT ? val.resval.rpoint[2] : 0.0);
        return true;
    default:
        return false;
    }
}

// True when the database's own notifications tell the editor about the change.
bool databaseTells(const SysVar& var) {
    // A drawing variable counts only while the working database belongs to an open document. For a
    // database without one, acedSetVar has to notify the reactors itself.
    if (var.scope != SysVarScope::Drawing) return false;
    return acDocManager->document(acdbHostApplicationServices()->workingDatabase()) != nullptr;
}

}  // namespace

int acedGetVar(const ACHAR* sym, resbuf* result) {
    if (sym == nullptr || result == nullptr) return RTERROR;
    const SysVar* var = aced::detail::findSysVar(sym);
    if (var == nullptr) return RTERROR;
    SysVarValue value;
    if (!var->get(value)) return RTERROR;
    // std::get throws when the value holds another alternative, so a variable's getter must store
    // what its type calls for: int for both RTSHORT and RTLONG, and a point for the types that
    // reach the default case.
    switch (var->type) {
    case RTSHORT:
        result->resval.rint = static_cast<short>(std::get<int>(value));
        break;
    case RTLONG:
        result->resval.rlong = std::get<int>(value);
        break;
    case RTREAL:
        result->resval.rreal = std::get<double>(value);
        break;
    case RTSTR:
        // The caller owns this string and has to free it after use.
        result->resval.rstring = hostCopy(std::get<std::wstring>(value));
        if (result->resval.rstring == nullptr) return RTERROR;
        break;
    default: {
        const AcGePoint3d& p = std::get<AcGePoint3d>(value);
        result->resval.rpoint[0] = p.x;
        result->resval.rpoint[1] = p.y;
        result->resval.rpoint[2] = var->type == RT3DPOINT ? p.z : 0.0;
        break;
    }
    }
    // Set last, so a failed call leaves the caller's restype as it was.
    result->restype = var->type;
    return RTNORM;
}

int acedSetVar(const ACHAR* sym, const resbuf* val) {
    if (sym == nullptr || val == nullptr) return RTERROR;
    const SysVar* var = aced::detail::findSysVar(sym);
    // A variable without a setter is read-only.
    if (var == nullptr || !var->set) return RTERROR;
    SysVarValue value;
    if (!valueFor(var->type, *val, value)) return RTERROR;
    // Returns early because the database's notifications already reach the editor; going on would
    // announce the change twice.
    if (databaseTells(*var)) return var->set(value) ? RTNORM : RTERROR;
    // Reactors get the name as the table spells it, not as the caller typed it.
    const ACHAR* name = var->name;
    aced::detail::notifyEditorReactors([&](AcEditorReactor* r) { r->sysVarWillChange(name); });
    const bool ok = var->set(value);
    // Sent even when the setter fails, with ok false, so each sysVarWillChange is followed by its
    // sysVarChanged.
    aced::detail::notifyEditorReactors([&](AcEditorReactor* r) { r->sysVarChanged(name, ok); });
    return ok ? RTNORM : RTERROR;
}
