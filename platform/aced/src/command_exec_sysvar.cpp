// A system variable typed as a command: "Enter new value for NAME <value>: "; Enter keeps the
// value. A read-only variable is shown and nothing is asked.
#include <cstdlib>
#include <cwchar>

#include "aced/output.h"
#include "acedsysvar.h"
#include "command_exec_host.h"
#include "sysvar_table.h"

namespace aced::detail {

namespace {

// Two steps: start() shows the value and asks, and reply() stores the answer. The name and type
// are kept in fields because they are needed across the two calls.
class SysVarCommand : public HostCommand {
public:
    explicit SysVarCommand(std::wstring name) : name_(std::move(name)) {}

    Step start() override {
        const SysVar* var = findSysVar(name_);
        SysVarValue value;
        // A variable that is unknown and one whose value cannot be read end the command with the
        // same message.
        if (var == nullptr || !var->get(value)) return fail(name_ + L" has no value without a drawing");
        const std::wstring shown = sysVarText(*var, value);
        if (!var->set) {
            output::write(L"\n" + name_ + L" = " + shown + L" (read only)");
            return Step::Done;
        }
        // Point stands for the types not tested below, and the last branch of reply() fills the
        // three coordinates to match.
        HostRequest::Kind kind = HostRequest::Kind::Point;
        if (var->type == RTSHORT) kind = HostRequest::Kind::Integer;
        if (var->type == RTREAL) kind = HostRequest::Kind::Real;
        if (var->type == RTSTR) kind = HostRequest::Kind::Text;
        type_ = var->type;
        return ask(kind, L"\nEnter new value for " + name_ + L" <" + shown + L">: ", {}, 0, kind == HostRequest::Kind::Text);
    }

    Step reply(const HostReply& r) override {
        // Anything but a value, such as plain Enter, ends here with the variable unchanged.
        if (r.kind != HostReply::Kind::Value) return Step::Done;
        // The buffer's type must agree with the member of the union filled below. A string is not
        // copied: rstring points into the reply's text, which lives until acedSetVar has returned.
        resbuf rb{};
        rb.restype = type_;
        if (type_ == RTSHORT) rb.resval.rint = static_cast<short>(r.integer);
        else if (type_ == RTREAL) rb.resval.rreal = r.real;
        else if (type_ == RTSTR) rb.resval.rstring = const_cast<ACHAR*>(r.text.c_str());
        else {
            rb.resval.rpoint[0] = r.point.x;
            rb.resval.rpoint[1] = r.point.y;
            rb.resval.rpoint[2] = r.point.z;
        }
        if (acedSetVar(name_.c_str(), &rb) != RTNORM) output::write(L"\nInvalid value for " + name_ + L".");
        return Step::Done;
    }

private:
    std::wstring name_;
    short type_ = RTSHORT;
};

}  // namespace

std::unique_ptr<HostCommand> makeSysVarCommand(std::wstring name) {
    return std::make_unique<SysVarCommand>(std::move(name));
}

}  // namespace aced::detail
