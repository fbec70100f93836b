// Command objects of AEC modules: commands registered by global name and number, run by
// number.
//
// A module's command object registers its commands in registerCommands through addCommand
// (global name, number, handler, flags: 0 modal, 2 using the pick-first set). The commands go
// into the command group named after the application; the local name of command n is text n of
// the application's language library, or the global name when it has none. runCommand(n) runs
// the command of number n as if its global name had been typed ("_" + name), so editor reactors
// see its global name.
#pragma once

#include <string>
#include <vector>

#include "accmd.h"
#include "acadstrc.h"

class AcRxClass;
class AecAppArx;
class AecUiPropertySheet;

class AecUiCmd {
public:
    AecUiCmd();
    virtual ~AecUiCmd();
    AecUiCmd(const AecUiCmd&) = delete;
    AecUiCmd& operator=(const AecUiCmd&) = delete;

    // Maps a menu item id to a command and runs it; 0 when the id runs nothing.
    virtual int dispatchMenuId(Adesk::UInt32 menuId);
    // Registers the commands of the object; the result of the last registration.
    virtual Acad::ErrorStatus registerCommands();
    // Offered every property sheet of the framework (see AecUiPp.h) for an object whose class
    // is in the class list; adds pages to it when it wants to. Nothing by default.
    virtual void sheetHook(AecUiPropertySheet* sheet);
    // Appends the object classes whose sheets the hook serves. None by default.
    virtual void classList(std::vector<AcRxClass*>& classes);

    // eDuplicateKey when the group has the name or the number already; eInvalidInput for a
    // missing name or handler or an object that belongs to no application.
    Acad::ErrorStatus addCommand(const ACHAR* globalName, int number, AcRxFunctionPtr handler, Adesk::Int32 flags);
    // eKeyNotFound for a number without a command; eOk once it ran (whatever it did).
    Acad::ErrorStatus runCommand(int number, bool flag = true);

    AecAppArx* app() const { return m_app; }
    void setApp(AecAppArx* app) { m_app = app; }

    struct Entry {
        std::wstring globalName, localName;
        int number;
    };
    const std::vector<Entry>& commands() const { return m_entries; }

private:
    AecAppArx* m_app = nullptr;
    std::vector<Entry> m_entries;
};

// The command objects alive, in the order they were made.
std::vector<AecUiCmd*> aecUiCommandObjects();
