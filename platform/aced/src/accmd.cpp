/*
 * Keeps the editor's commands in named groups that are searched from the top of a stack down.
 * addCommand builds a command and files it under its group, the lookups return the first match
 * from the top group on, and popGroupToTop changes which group wins when two hold the same name.
 * The stack owns the commands through unique_ptr, so the pointers given out by addCommand, the
 * lookups and the iterator hold only until that command or its group is removed. Names are
 * compared without regard to case throughout.
 */
#include "accmd.h"

#include <algorithm>

#include "rxclass.h"
#include "win/text.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcEdCommand, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcEdCommandIterator, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject)

namespace {

std::wstring textOf(const ACHAR* s) { return s ? std::wstring(s) : std::wstring(); }

// A null name matches nothing, so callers may pass a null argument straight on and get "not
// found".
bool sameName(const std::wstring& a, const ACHAR* b) { return b && win::equalNoCase(a, b); }

}  // namespace

// A null or empty local name falls back to the global name, so such a command is also found by
// lookupLocalCmd.
AcEdCommand::AcEdCommand(const ACHAR* groupName, const ACHAR* globalName, const ACHAR* localName,
                         Adesk::Int32 commandFlags, AcRxFunctionPtr function,
                         AcEdUIContext* uiContext, int functionCode, HINSTANCE resourceHandle)
    : group_(textOf(groupName)),
      global_(textOf(globalName)),
      local_(localName && *localName ? std::wstring(localName) : textOf(globalName)),
      flags_(commandFlags),
      function_(function),
      uiContext_(uiContext),
      functionCode_(functionCode),
      resourceHandle_(resourceHandle) {}

AcEdCommand::~AcEdCommand() = default;

AcRxFunctionPtr AcEdCommand::functionAddr() const { return function_; }
Adesk::Int32 AcEdCommand::commandFlags() const { return flags_; }
const ACHAR* AcEdCommand::globalName() const { return global_.c_str(); }
const ACHAR* AcEdCommand::localName() const { return local_.c_str(); }
const ACHAR* AcEdCommand::groupName() const { return group_.c_str(); }
AcEdUIContext* AcEdCommand::UIContext() const { return uiContext_; }
int AcEdCommand::functionCode() const { return functionCode_; }
HINSTANCE AcEdCommand::resourceHandle() const { return resourceHandle_; }

// Holds a list of plain pointers taken when the iterator was made: commands added later do not
// show up, and the listed ones must not be removed while it is in use.
AcEdCommandIterator::AcEdCommandIterator(std::vector<const AcEdCommand*> commands)
    : commands_(std::move(commands)) {}
AcEdCommandIterator::~AcEdCommandIterator() = default;
bool AcEdCommandIterator::done() const { return pos_ >= commands_.size(); }

// Tells whether there is a command at the new position, not whether it moved: with one command the
// first call returns false. Read command() before the first next().
bool AcEdCommandIterator::next() {
    if (done()) return false;
    ++pos_;
    return !done();
}

const AcEdCommand* AcEdCommandIterator::command() const { return done() ? nullptr : commands_[pos_]; }

const ACHAR* AcEdCommandIterator::commandGroup() const {
    return done() ? nullptr : commands_[pos_]->groupName();
}

struct AcEdCommandStack::Impl {
    struct Group {
        std::wstring name;
        std::vector<std::unique_ptr<AcEdCommand>> commands;
    };
    std::vector<Group> groups;  // the top of the stack is the back

    // The pointer goes into the groups vector, so it is good only until a group is added, removed
    // or moved.
    Group* group(const ACHAR* name) {
        for (auto& g : groups)
            if (sameName(g.name, name)) return &g;
        return nullptr;
    }
    // Walks the groups from the back, the top of the stack, and each group's commands in the order
    // they were added. A command in a higher group thus hides one of the same name below it.
    AcEdCommand* lookup(const ACHAR* name, bool global) {
        if (name == nullptr || *name == L'\0') return nullptr;
        for (auto g = groups.rbegin(); g != groups.rend(); ++g)
            for (auto& c : g->commands)
                if (win::equalNoCase(global ? c->globalName() : c->localName(), name)) return c.get();
        return nullptr;
    }
};

AcEdCommandStack::AcEdCommandStack() : impl_(std::make_unique<Impl>()) {}
AcEdCommandStack::~AcEdCommandStack() = default;

int AcEdCommandStack::addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                                 const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                                 AcRxFunctionPtr functionAddr, AcEdUIContext* uiContext, int fcode,
                                 HINSTANCE hResourceHandle, AcEdCommand** cmdPtrRet) {
    if (!cmdGroupName || !*cmdGroupName || !cmdGlobalName || !*cmdGlobalName || !functionAddr)
        return kAcEdCmdInvalidInput;
    auto command = std::make_unique<AcEdCommand>(cmdGroupName, cmdGlobalName, cmdLocalName,
                                                 commandFlags, functionAddr, uiContext, fcode,
                                                 hResourceHandle);
    Impl::Group* g = impl_->group(cmdGroupName);
    if (g != nullptr) {
        // Names must be unique within the group only, global against global and local against
        // local. The same name in another group is accepted, and the stack order decides between
        // them.
        for (auto& c : g->commands)
            if (win::equalNoCase(c->globalName(), command->globalName()) ||
                win::equalNoCase(c->localName(), command->localName()))
                return kAcEdCmdDuplicateKey;
    } else {
        // A new group starts on top of the stack; adding to an existing group leaves its place
        // unchanged.
        impl_->groups.push_back(Impl::Group{cmdGroupName, {}});
        g = &impl_->groups.back();
    }
    // Taken before the move empties the unique_ptr. The command itself stays at the same address,
    // and the stack keeps ownership.
    if (cmdPtrRet) *cmdPtrRet = command.get();
    g->commands.push_back(std::move(command));
    return kAcEdCmdOk;
}

// Lists the commands in the order lookups try them, top group first. The iterator is allocated
// with new and is the caller's to delete.
AcEdCommandIterator* AcEdCommandStack::iterator() {
    std::vector<const AcEdCommand*> all;
    for (auto g = impl_->groups.rbegin(); g != impl_->groups.rend(); ++g)
        for (auto& c : g->commands) all.push_back(c.get());
    return new AcEdCommandIterator(std::move(all));
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const ACHAR* cmdName) { return impl_->lookup(cmdName, true); }
AcEdCommand* AcEdCommandStack::lookupLocalCmd(const ACHAR* cmdName) { return impl_->lookup(cmdName, false); }

AcEdCommand* AcEdCommandStack::lookupCmd(const ACHAR* cmdName, bool globalFlag) {
    return impl_->lookup(cmdName, globalFlag);
}

int AcEdCommandStack::popGroupToTop(const ACHAR* groupName) {
    auto& groups = impl_->groups;
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](auto& g) { return sameName(g.name, groupName); });
    if (it == groups.end()) return kAcEdCmdKeyNotFound;
    // Moves the group to the back and keeps the others in order: A B C with A popped becomes B C
    // A. A group already on top stays where it is.
    std::rotate(it, it + 1, groups.end());
    return kAcEdCmdOk;
}

int AcEdCommandStack::removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName) {
    Impl::Group* g = impl_->group(cmdGroupName);
    if (g == nullptr) return kAcEdCmdKeyNotFound;
    auto& cmds = g->commands;
    auto it = std::find_if(cmds.begin(), cmds.end(),
                           [&](auto& c) { return sameName(c->globalName(), cmdGlobalName); });
    if (it == cmds.end()) return kAcEdCmdKeyNotFound;
    cmds.erase(it);
    // The last command takes its group with it, so adding to that name later makes a new group on
    // top. g and cmds refer to the erased group after this and must not be used.
    if (cmds.empty()) removeGroup(cmdGroupName);
    return kAcEdCmdOk;
}

// Destroys the group's commands along with it.
int AcEdCommandStack::removeGroup(const ACHAR* groupName) {
    auto& groups = impl_->groups;
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](auto& g) { return sameName(g.name, groupName); });
    if (it == groups.end()) return kAcEdCmdKeyNotFound;
    groups.erase(it);
    return kAcEdCmdOk;
}
