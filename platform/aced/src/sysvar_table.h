// The table of system variables behind acedGetVar and acedSetVar (see acedsysvar.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "AcGePoint3d.h"

namespace aced::detail {

// A variable's value: RTSHORT as int, RTREAL as double, RTSTR as text, RTPOINT and RT3DPOINT as a
// point (a 2D point has z 0).
using SysVarValue = std::variant<int, double, std::wstring, AcGePoint3d>;

enum class SysVarScope {
    Drawing,   // the working database's header: its own notifications tell the editor
    Document,  // the current document
    Session,   // the process
};

struct SysVar {
    const wchar_t* name;
    short type;  // RTSHORT, RTREAL, RTSTR, RTPOINT or RT3DPOINT
    SysVarScope scope;
    // Reads the value; false when there is none now (no drawing, no document).
    std::function<bool(SysVarValue&)> get;
    // Sets a value of the variable's type; false when refused (range, no drawing, no such
    // layer). Empty for read-only variables.
    std::function<bool(const SysVarValue&)> set;
};

// The variable of that name (any case); null when none.
const SysVar* findSysVar(std::wstring_view name);

// The value as the command line shows it ("1", "2.5000", "\"0\"", "0.0000,0.0000,0.0000").
std::wstring sysVarText(const SysVar& var, const SysVarValue& value);

}  // namespace aced::detail
