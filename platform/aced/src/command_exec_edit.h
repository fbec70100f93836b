// The host's drawing and editing commands (command_exec_modify.cpp, command_exec_draw.cpp, ...),
// found by name beside the other host commands.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "command_exec_host.h"

namespace aced::detail {

// The editing command of that name (any case); nothing when none.
std::optional<HostCommandInfo> findEditCommand(std::wstring_view name);
// The command of a global name that findEditCommand gave.
std::unique_ptr<HostCommand> makeEditCommand(const std::wstring& globalName);

// The families; null for a name not theirs.
std::unique_ptr<HostCommand> makeModifyCommand(const std::wstring& name);
std::unique_ptr<HostCommand> makeDrawCommand(const std::wstring& name);
std::unique_ptr<HostCommand> makeChangeCommand(const std::wstring& name);
std::unique_ptr<HostCommand> makeCurveCommand(const std::wstring& name);
std::unique_ptr<HostCommand> makeQueryCommand(const std::wstring& name);
std::unique_ptr<HostCommand> makeBlockCommand(const std::wstring& name);
std::unique_ptr<HostCommand> makeFileCommand(const std::wstring& name);
std::unique_ptr<HostCommand> makeScriptCommand(const std::wstring& name);

// Closes the documents CLOSE asked to close; run when the outermost command has ended.
void closeDocumentsAfterCommands();

}  // namespace aced::detail
