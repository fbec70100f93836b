// External functions: acedDefun, acedRegFunc, acedInvoke and the handlers' results.
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "acedcmd.h"
#include "command_exec.h"
#include "win/text.h"

namespace aced::detail {

namespace {

// Links a function name to a code, while handlers links the code to a C function. The two are
// filled separately, by acedDefun and acedRegFunc, so a name can be defined while no handler
// exists yet; call() joins them at the moment of the call.
struct Definition {
    std::wstring name;
    int code = 0;
};

// One running call. It is pushed before the handler starts and popped after it ends, and the
// acedGet and acedRet functions work on the innermost one.
struct Invocation {
    int code = 0;
    resbuf* args = nullptr;    // owned
    resbuf* result = nullptr;  // owned until handed to the caller
};

struct FunctionTable {
    std::vector<Definition> definitions;
    std::map<int, int (*)()> handlers;
    std::vector<Invocation> running;  // innermost last
};

// A static inside the function is built on first use, so functions may be registered during
// start-up whatever the order of initialisation between source files.
FunctionTable& table() {
    static FunctionTable t;
    return t;
}

// The returned pointer points into the definitions vector, so it is valid only until an entry is
// added or erased. Callers that run a handler copy the entry first.
Definition* definition(std::wstring_view name) {
    for (auto& d : table().definitions)
        if (win::equalNoCase(d.name, name)) return &d;
    return nullptr;
}

// Calls the handler of the function with a copy of args; RSRSLT, or RSERR when the handler
// failed, threw or is missing. The handler's result goes to result (owned by the caller).
int call(const Definition& def, const resbuf* args, resbuf*& result) {
    result = nullptr;
    auto handler = table().handlers.find(def.code);
    if (handler == table().handlers.end() || handler->second == nullptr) return RSERR;
    // The handler gets its own copy of the arguments, so the caller's chain keeps its owner and
    // the copy can be released below whatever the handler did.
    table().running.push_back(Invocation{def.code, acutCopyRbChain(args), nullptr});
    int rc = RSERR;
    // A handler may call acedInvoke and so nest another entry. Catching every exception ensures
    // that the pop below is reached and the stack stays balanced.
    try {
        rc = handler->second();
    } catch (...) {
        rc = RSERR;
    }
    // The entry is copied out before the pop because pop_back destroys it while its two chains
    // still have to be released or passed on.
    Invocation done = table().running.back();
    table().running.pop_back();
    acutRelRb(done.args);
    // A result set before the handler failed is dropped here, so the caller gets a chain only
    // together with RSRSLT.
    if (rc != RSRSLT) {
        acutRelRb(done.result);
        return RSERR;
    }
    result = done.result;
    return RSRSLT;
}

// Takes ownership of rb in every case: it is stored in the innermost call or, when no handler is
// running, released at once.
int setResult(resbuf* rb) {
    if (table().running.empty()) {
        acutRelRb(rb);
        return RTERROR;
    }
    Invocation& inv = table().running.back();
    // A handler may set a result more than once; the last one counts and the earlier one is
    // released.
    acutRelRb(inv.result);
    inv.result = rb;
    return RTNORM;
}

resbuf* node(int type) { return acutNewRb(type); }

}  // namespace

bool functionDefined(std::wstring_view name) { return definition(name) != nullptr; }

std::pair<CommandResult::Status, std::wstring> callFunctionCommand(const std::wstring& functionName) {
    const Definition* def = definition(functionName);
    if (def == nullptr) return {CommandResult::Status::Failed, L"the function is not defined"};
    const Definition copy = *def;  // the handler may undefine it
    resbuf* result = nullptr;
    const int rc = call(copy, nullptr, result);
    // A function run as a command has nobody to receive its value, so the result is released.
    acutRelRb(result);
    if (rc != RSRSLT) return {CommandResult::Status::Failed, L"the function " + copy.name + L" failed"};
    return {CommandResult::Status::Ended, {}};
}

}  // namespace aced::detail

using aced::detail::table;

int acedDefun(const ACHAR* pszName, int nFuncNum) {
    if (pszName == nullptr || *pszName == L'\0') return RTERROR;
    // Defining a known name again, in any letter case, replaces its code instead of adding a
    // second entry, which keeps names unique in the table.
    if (auto* def = aced::detail::definition(pszName)) {
        def->code = nFuncNum;
        return RTNORM;
    }
    table().definitions.push_back({pszName, nFuncNum});
    return RTNORM;
}

int acedUndef(const ACHAR* pszName, int nFuncNum) {
    if (pszName == nullptr) return RTERROR;
    auto& defs = table().definitions;
    // Both name and code must agree, so a name that has since been given another code is not
    // removed by its old one.
    auto it = std::find_if(defs.begin(), defs.end(), [&](const auto& d) {
        return d.code == nFuncNum && win::equalNoCase(d.name, pszName);
    });
    if (it == defs.end()) return RTERROR;
    defs.erase(it);
    return RTNORM;
}

int acedRegFunc(int (*fhdl)(), int fcode) {
    // A null handler unregisters the code. Definitions that use it stay, and calling them then
    // gives RSERR.
    if (fhdl == nullptr)
        table().handlers.erase(fcode);
    else
        table().handlers[fcode] = fhdl;
    return RTNORM;
}

int acedGetFunCode() { return table().running.empty() ? -1 : table().running.back().code; }

resbuf* acedGetArgs() { return table().running.empty() ? nullptr : table().running.back().args; }

int acedRetInt(int ival) {
    // The smallest fitting type is chosen: 32767 becomes RTSHORT, 32768 becomes RTLONG.
    resbuf* rb = aced::detail::node(ival >= -32768 && ival <= 32767 ? RTSHORT : RTLONG);
    if (rb == nullptr) return RTERROR;
    if (rb->restype == RTSHORT) rb->resval.rint = static_cast<short>(ival);
    else rb->resval.rlong = ival;
    return aced::detail::setResult(rb);
}

int acedRetReal(ads_real rval) {
    resbuf* rb = aced::detail::node(RTREAL);
    if (rb == nullptr) return RTERROR;
    rb->resval.rreal = rval;
    return aced::detail::setResult(rb);
}

int acedRetPoint(const ads_point pt) {
    if (pt == nullptr) return RTERROR;
    resbuf* rb = aced::detail::node(RT3DPOINT);
    if (rb == nullptr) return RTERROR;
    for (int k = 0; k < 3; ++k) rb->resval.rpoint[k] = pt[k];
    return aced::detail::setResult(rb);
}

int acedRetStr(const ACHAR* s) {
    resbuf* rb = aced::detail::node(RTSTR);
    if (rb == nullptr) return RTERROR;
    // A null string is returned as an empty one; n + 1 leaves room for the terminator, which
    // wmemcpy copies too.
    const std::size_t n = s ? std::wcslen(s) : 0;
    rb->resval.rstring = static_cast<ACHAR*>(std::malloc((n + 1) * sizeof(ACHAR)));
    if (rb->resval.rstring == nullptr) {
        acutRelRb(rb);
        return RTERROR;
    }
    std::wmemcpy(rb->resval.rstring, s ? s : L"", n + 1);
    return aced::detail::setResult(rb);
}

int acedRetName(const ads_name aname, int type) {
    if (aname == nullptr || (type != RTENAME && type != RTPICKS)) return RTERROR;
    resbuf* rb = aced::detail::node(type);
    if (rb == nullptr) return RTERROR;
    rb->resval.rlname[0] = aname[0];
    rb->resval.rlname[1] = aname[1];
    return aced::detail::setResult(rb);
}

int acedRetVal(const resbuf* rbuf) {
    if (rbuf == nullptr) return RTERROR;
    // A shallow copy with its link cut makes acutCopyRbChain copy this one node and not those that
    // follow it.
    resbuf one = *rbuf;
    one.rbnext = nullptr;
    return aced::detail::setResult(acutCopyRbChain(&one));
}

int acedRetList(const resbuf* rbuf) { return aced::detail::setResult(acutCopyRbChain(rbuf)); }
int acedRetNil() { return aced::detail::setResult(aced::detail::node(RTNIL)); }
int acedRetT() { return aced::detail::setResult(aced::detail::node(RTT)); }
int acedRetVoid() { return aced::detail::setResult(aced::detail::node(RTVOID)); }

int acedInvoke(const resbuf* args, resbuf** result) {
    if (result != nullptr) *result = nullptr;
    // The first node names the function; the nodes after it become its arguments.
    if (args == nullptr || args->restype != RTSTR || args->resval.rstring == nullptr) return RTERROR;
    const aced::detail::Definition* def = aced::detail::definition(args->resval.rstring);
    if (def == nullptr) return RTERROR;
    const aced::detail::Definition copy = *def;
    resbuf* out = nullptr;
    if (aced::detail::call(copy, args->rbnext, out) != RSRSLT) return RTERROR;
    // A handler that succeeded without setting a result counts as having returned nil, so a caller
    // that passed result gets a node for it.
    if (out == nullptr) out = aced::detail::node(RTNIL);
    if (result != nullptr)
        *result = out;
    else
        acutRelRb(out);
    return RTNORM;
}
