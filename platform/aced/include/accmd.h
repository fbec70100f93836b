// The host's command stack: the commands that modules register by group, with a global
// (untranslated) name and a local (translated) one.
//
// The stack lives in the system registry under "ACAD_REGISTERED_COMMANDS" for the whole process;
// acedRegCmds reaches it. Groups are stacked: a new group goes on top, and name lookups search the
// groups from the top, so a later group's command hides an earlier group's command of the same
// name. Names compare without regard to case.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rxdict.h"

#define ACRX_CMD_MODAL 0x00000000
#define ACRX_CMD_TRANSPARENT 0x00000001
#define ACRX_CMD_USEPICKSET 0x00000002
#define ACRX_CMD_REDRAW 0x00000004

#define ACRX_COMMAND_DOCK L"ACAD_REGISTERED_COMMANDS"

using AcRxFunctionPtr = void (*)();
class AcEdUIContext;  // context menus of a command (not modelled yet)

// Results of the command stack. They carry the numbers of the host's error status (eOk,
// eInvalidInput, eKeyNotFound, eDuplicateKey) and become Acad::ErrorStatus once that type exists.
enum AcEdCommandStackResult : int {
    kAcEdCmdOk = 0,
    kAcEdCmdInvalidInput = 3,
    kAcEdCmdKeyNotFound = 22,
    kAcEdCmdDuplicateKey = 33,
};

class AcEdCommand : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcEdCommand);

    AcEdCommand(const ACHAR* groupName, const ACHAR* globalName, const ACHAR* localName,
                Adesk::Int32 commandFlags, AcRxFunctionPtr function, AcEdUIContext* uiContext,
                int functionCode, HINSTANCE resourceHandle);
    ~AcEdCommand() override;

    virtual AcRxFunctionPtr functionAddr() const;
    virtual Adesk::Int32 commandFlags() const;
    virtual const ACHAR* globalName() const;
    virtual const ACHAR* localName() const;
    virtual const ACHAR* groupName() const;
    virtual AcEdUIContext* UIContext() const;  // not owned
    virtual int functionCode() const;
    virtual HINSTANCE resourceHandle() const;

private:
    std::wstring group_, global_, local_;
    Adesk::Int32 flags_;
    AcRxFunctionPtr function_;
    AcEdUIContext* uiContext_;
    int functionCode_;
    HINSTANCE resourceHandle_;
};

// Walks the commands as they were when the iterator was made: groups from the top, commands of a
// group in the order they were added. Do not remove commands while iterating.
class AcEdCommandIterator : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcEdCommandIterator);

    ~AcEdCommandIterator() override;
    virtual bool done() const;
    virtual bool next();
    virtual const AcEdCommand* command() const;
    virtual const ACHAR* commandGroup() const;

private:
    friend class AcEdCommandStack;
    explicit AcEdCommandIterator(std::vector<const AcEdCommand*> commands);
    std::vector<const AcEdCommand*> commands_;
    std::size_t pos_ = 0;
};

class AcEdCommandStack : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcEdCommandStack);

    AcEdCommandStack();
    ~AcEdCommandStack() override;
    AcEdCommandStack(const AcEdCommandStack&) = delete;
    AcEdCommandStack& operator=(const AcEdCommandStack&) = delete;

    // Adds a command to the group (made and put on top when new). A null local name means the
    // global one. kAcEdCmdDuplicateKey when the group has a command of that global or local name
    // already; kAcEdCmdInvalidInput for a missing group, global name or function. The command
    // belongs to the stack; cmdPtrRet, when given, receives it.
    virtual int addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                           const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                           AcRxFunctionPtr functionAddr, AcEdUIContext* uiContext = nullptr,
                           int fcode = -1, HINSTANCE hResourceHandle = nullptr,
                           AcEdCommand** cmdPtrRet = nullptr);
    // A new iterator; the caller deletes it.
    virtual AcEdCommandIterator* iterator();
    virtual AcEdCommand* lookupGlobalCmd(const ACHAR* cmdName);
    virtual AcEdCommand* lookupLocalCmd(const ACHAR* cmdName);
    virtual AcEdCommand* lookupCmd(const ACHAR* cmdName, bool globalFlag);
    // Moves the group to the top; kAcEdCmdKeyNotFound when there is no such group.
    virtual int popGroupToTop(const ACHAR* groupName);
    // Removes one command by its global name (an emptied group goes too), or a whole group;
    // kAcEdCmdKeyNotFound when there is nothing to remove.
    virtual int removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName);
    virtual int removeGroup(const ACHAR* groupName);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

#define acedRegCmds AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK))
