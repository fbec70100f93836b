// The host commands' lookup and the driver that feeds them from the input queue.
#include "command_exec_host.h"
#include "command_exec_edit.h"

#include <array>

#include "aced/input.h"
#include "acedinput.h"
#include "adscodes.h"
#include "sysvar_table.h"
#include "win/text.h"

namespace aced::detail {

// Stores the question and gives back NeedInput, so a command can set its state and write "return
// ask(...)". Each call replaces the request before it.
HostCommand::Step HostCommand::ask(HostRequest::Kind kind, std::wstring prompt, std::wstring keywords,
                                   int flags, bool wholeLine) {
    request_ = HostRequest{kind, std::move(prompt), std::move(keywords), flags, wholeLine};
    return Step::NeedInput;
}

// Keeps the text for failure() and gives back Failed for the command to return; nothing is printed
// here.
HostCommand::Step HostCommand::fail(std::wstring message) {
    failure_ = std::move(message);
    return Step::Failed;
}

namespace {

struct Entry {
    const wchar_t* name;
    const wchar_t* globalName;
    bool undoGroup;
};

// UNDO and U work on the undo groups themselves and so run outside one.
constexpr std::array kEntries{
    Entry{L"LAYER", L"LAYER", true},     Entry{L"-LAYER", L"-LAYER", true},
    Entry{L"UNDO", L"UNDO", false},      Entry{L"U", L"U", false},
    Entry{L"INSERT", L"INSERT", true},   Entry{L"-INSERT", L"-INSERT", true},
    Entry{L"REGEN", L"REGEN", true},     Entry{L"REGENALL", L"REGENALL", true},
    Entry{L"REDRAW", L"REDRAW", true},   Entry{L"REDRAWALL", L"REDRAWALL", true},
    Entry{L"ZOOM", L"ZOOM", true},       Entry{L"PAN", L"PAN", true},
    // COLOR sets the colour of new objects: the variable CECOLOR under the command's name.
    Entry{L"COLOR", L"CECOLOR", true},
};

}  // namespace

// The order decides who wins a name: this table, then the editing commands, then the system
// variables. COLOR gives CECOLOR even when systemVariables is false, because it is a row of the
// table.
std::optional<HostCommandInfo> findHostCommand(std::wstring_view name, bool systemVariables) {
    for (const Entry& e : kEntries)
        if (win::equalNoCase(e.name, name)) return HostCommandInfo{e.globalName, e.undoGroup};
    if (auto edit = findEditCommand(name)) return edit;
    if (!systemVariables) return std::nullopt;
    if (const SysVar* var = findSysVar(name)) return HostCommandInfo{var->name, true};
    return std::nullopt;
}

// Expects a result of findHostCommand. Whatever matches no command is taken for a system variable,
// which is how COLOR, by now CECOLOR, reaches makeSysVarCommand.
std::unique_ptr<HostCommand> makeHostCommand(const HostCommandInfo& info) {
    const std::wstring& n = info.globalName;
    if (auto edit = makeEditCommand(n)) return edit;
    if (n == L"LAYER" || n == L"-LAYER") return makeLayerCommand();
    if (n == L"UNDO" || n == L"U") return makeUndoCommand(n == L"U");
    if (n == L"INSERT" || n == L"-INSERT") return makeInsertCommand();
    if (n == L"REGEN" || n == L"REGENALL") return makeRegenCommand(L"\nRegenerating model.");
    if (n == L"REDRAW" || n == L"REDRAWALL") return makeRegenCommand(L"");
    if (n == L"ZOOM") return makeZoomCommand();
    if (n == L"PAN") return makePanCommand();
    return makeSysVarCommand(n);
}

std::optional<HostReply> askInput(const HostRequest& request) {
    HostReply reply;
    ACHAR text[512] = L"";
    ads_point pt = {0.0, 0.0, 0.0};
    const ACHAR* keywords = request.keywords.empty() ? nullptr : request.keywords.c_str();
    const ACHAR* prompt = request.prompt.c_str();
    // Stays an error unless a prompt below sets it, and so would count as cancelled.
    int rc = RTERROR;
    switch (request.kind) {
    case HostRequest::Kind::Keyword:
        // acedInitGet holds for the next acedGet call only, so it is repeated directly before each
        // prompt that uses it.
        acedInitGet(request.flags, keywords);
        rc = acedGetKword(prompt, text, std::size(text));
        // A normal return here means a keyword was given, so it is recoded to reach the keyword
        // branch below instead of Value.
        if (rc == RTNORM) rc = RTKWORD;
        break;
    case HostRequest::Kind::Text:
        rc = acedGetString(request.wholeLine ? 1 : 0, prompt, text, std::size(text));
        // acedGetString reports a bare Enter as a normal, empty text. Recoding it lets commands
        // see Empty, as with the other prompts.
        if (rc == RTNORM && text[0] == L'\0') rc = RTNONE;
        reply.text = text;
        break;
    case HostRequest::Kind::Point:
        acedInitGet(request.flags, keywords);
        rc = acedGetPoint(nullptr, prompt, pt);
        reply.point = AcGePoint3d(pt[0], pt[1], pt[2]);
        break;
    case HostRequest::Kind::Real:
        acedInitGet(request.flags, keywords);
        rc = acedGetReal(prompt, &reply.real);
        break;
    case HostRequest::Kind::Integer:
        acedInitGet(request.flags, keywords);
        rc = acedGetInt(prompt, &reply.integer);
        break;
    case HostRequest::Kind::Angle:
        acedInitGet(request.flags, keywords);
        rc = acedGetAngle(nullptr, prompt, &reply.real);
        break;
    case HostRequest::Kind::Selection: {
        // Reads the queue directly and returns from here, since there is no acedGet code to
        // translate. Of the answer only the text and the script line are passed on.
        const input::Answer a = input::take(request.prompt);
        if (a.kind == input::Answer::Kind::Cancel) return std::nullopt;
        reply.kind = a.kind == input::Answer::Kind::Empty ? HostReply::Kind::Empty : HostReply::Kind::Value;
        reply.text = a.text;
        reply.line = a.line;
        return reply;
    }
    }
    switch (rc) {
    case RTNORM:
        reply.kind = HostReply::Kind::Value;
        return reply;
    case RTNONE:
        reply.kind = HostReply::Kind::Empty;
        return reply;
    case RTKWORD:
        // acedGetKword has already put the keyword into text; the other prompts only report that
        // there was one, and acedGetInput fetches it.
        if (request.kind != HostRequest::Kind::Keyword) acedGetInput(text, std::size(text));
        reply.kind = HostReply::Kind::Keyword;
        reply.text = text;
        return reply;
    default:
        // Cancel and errors alike give no reply, which driveFromInput turns into a cancelled
        // command.
        return std::nullopt;
    }
}

// A step that is already an end, such as Done from start(), is returned without any prompt.
// Otherwise each reply gives the next step, and request() is read afresh every time round.
HostCommand::Step driveFromInput(HostCommand& command, HostCommand::Step step) {
    while (step == HostCommand::Step::NeedInput) {
        std::optional<HostReply> reply = askInput(command.request());
        if (!reply) {
            // The command learns of the cancel before the driver returns, since it gets no further
            // reply.
            command.cancel();
            return HostCommand::Step::Cancelled;
        }
        step = command.reply(*reply);
    }
    return step;
}

}  // namespace aced::detail
