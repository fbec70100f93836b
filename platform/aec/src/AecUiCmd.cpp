/*
 * Registers numbered commands with the editor's command stack and runs them again by number, while
 * a process-wide list tracks the live command objects. Each object enters that list in its
 * constructor and leaves it in its destructor. addCommand needs m_app to be set and fills
 * m_entries, the table runCommand searches, so a number can be run only after it was added.
 */
#include "AecUiCmd.h"

#include <algorithm>

#include "AecApp.h"
#include "aced/command_exec.h"

namespace {

// Never destroyed: command objects belong to application objects that modules and tests may keep
// in statics destroyed after this list would be, and each command object leaves the list in its
// destructor.
std::vector<AecUiCmd*>& liveCommandObjects() {
    static auto* objects = new std::vector<AecUiCmd*>;
    return *objects;
}

}  // namespace

AecUiCmd::AecUiCmd() { liveCommandObjects().push_back(this); }

AecUiCmd::~AecUiCmd() { std::erase(liveCommandObjects(), this); }

// Returns a copy, so a caller's loop survives objects being created or destroyed meanwhile; the
// pointers themselves are not owned.
std::vector<AecUiCmd*> aecUiCommandObjects() { return liveCommandObjects(); }

void AecUiCmd::sheetHook(AecUiPropertySheet*) {}
void AecUiCmd::classList(std::vector<AcRxClass*>&) {}

int AecUiCmd::dispatchMenuId(Adesk::UInt32) { return 0; }

Acad::ErrorStatus AecUiCmd::registerCommands() { return Acad::eOk; }

Acad::ErrorStatus AecUiCmd::addCommand(const ACHAR* globalName, int number, AcRxFunctionPtr handler,
                                       Adesk::Int32 flags) {
    if (m_app == nullptr || globalName == nullptr || *globalName == 0 || handler == nullptr)
        return Acad::eInvalidInput;
    if (std::any_of(m_entries.begin(), m_entries.end(), [number](const Entry& e) { return e.number == number; }))
        return Acad::eDuplicateKey;
    CString local = m_app->text(static_cast<unsigned int>(number));
    if (local.IsEmpty()) local = globalName;
    const int result = acedRegCmds->addCommand(m_app->appName(), globalName, local, flags, handler, nullptr, number,
                                               m_app->resourceInstance());
    if (result != kAcEdCmdOk) return static_cast<Acad::ErrorStatus>(result);
    // Recorded only once the stack has accepted the command, so a refused number stays free for
    // another try.
    m_entries.push_back({globalName, std::wstring(local), number});
    return Acad::eOk;
}

Acad::ErrorStatus AecUiCmd::runCommand(int number, bool) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [number](const Entry& e) { return e.number == number; });
    if (it == m_entries.end()) return Acad::eKeyNotFound;
    // The underscore makes the editor read the name as the global one, whatever the local name is.
    aced::runTypedCommand(L"_" + it->globalName);
    return Acad::eOk;
}
