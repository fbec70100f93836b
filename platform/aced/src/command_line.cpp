#include "aced/command_line.h"

#include <exception>

#include "accmd.h"
#include "aced/output.h"
#include "win/text.h"

namespace aced {

namespace {

std::wstring upper(std::wstring_view s) {
    std::wstring u(s);
    for (auto& c : u) c = win::upperChar(c);
    return u;
}

}  // namespace

CommandOutcome runCommand(std::wstring_view typed) {
    CommandOutcome outcome;
    bool global = false;
    std::wstring_view name = typed;
    while (!name.empty() && (name.front() == L'_' || name.front() == L'.')) {
        if (name.front() == L'_') global = true;
        name.remove_prefix(1);
    }
    std::wstring key(name);
    AcEdCommandStack* stack = acedRegCmds;
    AcEdCommand* command = nullptr;
    if (stack != nullptr && !key.empty()) {
        command = global ? stack->lookupGlobalCmd(key.c_str()) : stack->lookupLocalCmd(key.c_str());
        if (command == nullptr && !global) command = stack->lookupGlobalCmd(key.c_str());
    }
    if (command == nullptr) {
        outcome.status = CommandOutcome::Status::Unknown;
        outcome.name = upper(name);
        outcome.message = L"Unknown command \"" + outcome.name + L"\".  Press F1 for help.";
        output::write(L"\n" + outcome.message);
        return outcome;
    }
    // The command may remove itself while it runs: nothing of it is touched after the call.
    outcome.name = command->globalName();
    AcRxFunctionPtr function = command->functionAddr();
    try {
        function();
        return outcome;
    } catch (const std::exception& e) {
        outcome.message = win::fromUtf8(e.what());
    } catch (...) {
        outcome.message = L"unknown exception";
    }
    outcome.status = CommandOutcome::Status::Failed;
    output::write(L"\n; error: " + outcome.name + L": " + outcome.message);
    return outcome;
}

}  // namespace aced
