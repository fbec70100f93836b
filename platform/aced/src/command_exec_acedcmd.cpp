// acedCommand and acedCmd: commands run from code with their answers given as items.
#include "acedcmd.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectId.h"
#include "aced/input.h"
#include "aced/picks.h"
#include "aced/output.h"
#include "acedsysvar.h"
#include "acutunits.h"
#include "command_exec.h"
#include "command_exec_input.h"
#include "geom_number.h"
#include "ss_detail.h"

namespace aced::detail {

namespace {

// One item of a call, as acedCommand was given it.
struct CallItem {
    // Angle is kept apart from Real because it is in radians already and must not be read in the
    // drawing's units. Point2d is kept apart from Point because its z is filled in when it answers
    // a prompt.
    enum class Kind { Text, Real, Angle, Integer, Point, Point2d, Pause, Selection };
    Kind kind = Kind::Text;
    std::wstring text;  // Text (an entity is given as its handle, "#2F")
    double real = 0.0;  // Real, Angle (radians)
    int integer = 0;
    AcGePoint3d point;
    std::vector<AcDbObjectId> objects;  // Selection: the set's entities when the call was made
};

std::wstring numberText(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return formatFixed(v, 8);
    return std::wstring(buf, end);
}

// The item as one typed answer.
std::wstring answerText(const CallItem& item) {
    switch (item.kind) {
    case CallItem::Kind::Text: return item.text;
    case CallItem::Kind::Real: return numberText(item.real);
    // The suffix marks radians, so 1.5 is typed as "1.5r" and is not taken in the drawing's angle
    // units.
    case CallItem::Kind::Angle: return numberText(item.real) + L"r";
    case CallItem::Kind::Integer: return std::to_wstring(item.integer);
    case CallItem::Kind::Point: return numberText(item.point.x) + L"," + numberText(item.point.y) + L"," + numberText(item.point.z);
    case CallItem::Kind::Point2d: return numberText(item.point.x) + L"," + numberText(item.point.y);
    case CallItem::Kind::Pause: return PAUSE;
    // Serves for the echo only in practice: replyOf passes on the objects and runOnItems turns
    // them into handles.
    case CallItem::Kind::Selection: return L"<Selection set: " + std::to_wstring(item.objects.size()) + L">";
    }
    return {};
}

// The handle token of an entity ("#2F"); empty for a null id.
std::wstring handleToken(AcDbObjectId id) {
    // Room for the 16 hex digits of a 64-bit handle and the terminator.
    ACHAR hex[17] = L"";
    if (id.isNull() || !id.handle().getIntoAsciiBuffer(hex, 17)) return {};
    return L"#" + std::wstring(hex);
}

// The handle of an entity name as "#2F"; empty when the name is no object.
std::wstring entityText(const Adesk::LongPtr* name) {
    AcDbObjectId id;
    if (name == nullptr || acdbGetObjectId(id, name) != Acad::eOk) return {};
    return handleToken(id);
}

// Reads one item of a resbuf-like (type, value); false for a type that cannot be an answer.
bool itemOf(int type, const resbuf* rb, va_list* args, CallItem& item) {
    // Reads from the node when rb is given and from the argument list otherwise, so one of the two
    // must be there. The list comes by pointer so that the caller goes on behind the value taken
    // here.
    switch (type) {
    case RTSTR: {
        const ACHAR* s = rb ? rb->resval.rstring : va_arg(*args, const ACHAR*);
        if (s == nullptr) return false;
        item.text = s;
        // The pause is recognised by its text, so a copy of the string works as well as the
        // constant itself.
        item.kind = item.text == PAUSE ? CallItem::Kind::Pause : CallItem::Kind::Text;
        return true;
    }
    case RTREAL:
    case RTORINT:
        item.kind = CallItem::Kind::Real;
        item.real = rb ? rb->resval.rreal : va_arg(*args, double);
        return true;
    case RTANG:
        item.kind = CallItem::Kind::Angle;
        item.real = rb ? rb->resval.rreal : va_arg(*args, double);
        return true;
    case RTSHORT:
        item.kind = CallItem::Kind::Integer;
        // A short passed through an ellipsis arrives as int, so it has to be taken as int here.
        item.integer = rb ? rb->resval.rint : va_arg(*args, int);
        return true;
    case RTLONG:
        item.kind = CallItem::Kind::Integer;
        item.integer = rb ? rb->resval.rlong : va_arg(*args, int);
        return true;
    case RTPOINT:
    case RT3DPOINT: {
        const ads_real* p = rb ? rb->resval.rpoint : va_arg(*args, const ads_real*);
        if (p == nullptr) return false;
        item.kind = type == RTPOINT ? CallItem::Kind::Point2d : CallItem::Kind::Point;
        // For a 2D point the third number is not read, since the caller's array may hold only two.
        item.point = AcGePoint3d(p[0], p[1], type == RTPOINT ? 0.0 : p[2]);
        return true;
    }
    case RTENAME: {
        const Adesk::LongPtr* name = rb ? rb->resval.rlname : va_arg(*args, const Adesk::LongPtr*);
        item.kind = CallItem::Kind::Text;
        item.text = entityText(name);
        // A name that leads to no object makes the whole call fail, rather than passing as an
        // empty text, which would mean Enter.
        return !item.text.empty();
    }
    case RTPICKS: {
        const Adesk::LongPtr* name = rb ? rb->resval.rlname : va_arg(*args, const Adesk::LongPtr*);
        const aced::ss::Members* members = name ? aced::ss::findSet(name) : nullptr;
        if (members == nullptr) return false;
        item.kind = CallItem::Kind::Selection;
        // Entities erased since they were selected are left out. A known set that ends up empty is
        // still a valid item, while an unknown set fails the call.
        for (const auto& m : *members)
            if (auto id = aced::ss::idOf(m); id && !id->isErased()) item.objects.push_back(*id);
        return true;
    }
    default:
        return false;  // lists are not answers here
    }
}

bool cmdEcho() {
    resbuf rb{};
    // A variable that cannot be read counts as on, so the echo is lost only when it is switched
    // off.
    return acedGetVar(L"CMDECHO", &rb) != RTNORM || rb.resval.rint != 0;
}

// The z given to points that come without one. Zero when there is no working database.
double elevation() {
    const AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    return db ? db->elevation() : 0.0;
}

std::optional<HostReply> keywordReply(const HostRequest& request, const std::wstring& text) {
    if (request.keywords.empty()) return std::nullopt;
    auto word = input::Keywords(request.keywords).match(text);
    if (!word) return std::nullopt;
    HostReply reply;
    reply.kind = HostReply::Kind::Keyword;
    // Gives back the word the matcher found, not what was typed, so a command can compare it with
    // its own keywords.
    reply.text = *word;
    return reply;
}

// A point typed as "x,y" or "x,y,z" (UCS).
std::optional<AcGePoint3d> pointOf(std::wstring_view text) {
    // z starts as the elevation, so "1,2" gives (1, 2, elevation) and "1,2,3" replaces it.
    double c[3] = {0.0, 0.0, elevation()};
    std::size_t pos = 0;
    int n = 0;
    text = trimBlanks(text);
    while (n < 3) {
        auto v = scanNumber(text, pos);
        if (!v) return std::nullopt;
        c[n++] = *v;
        if (pos == text.size()) break;
        if (text[pos++] != L',') return std::nullopt;
    }
    // A single number such as "5" is no point. Text left after three numbers is refused too: for
    // "1,2,3,4" the scan stops in front of the 4.
    if (n < 2 || pos != text.size()) return std::nullopt;
    return AcGePoint3d(c[0], c[1], c[2]);
}

// The reply an item gives to a request; message says why an item does not fit.
std::optional<HostReply> replyOf(const HostRequest& request, const CallItem& item, std::wstring& message) {
    using Kind = HostRequest::Kind;
    HostReply reply;
    reply.kind = HostReply::Kind::Value;
    const bool isText = item.kind == CallItem::Kind::Text;
    // Handled before the rest because here a text is passed on unread, for the command to
    // interpret, and sets and points are answers of their own.
    if (request.kind == Kind::Selection) {
        if (isText) {
            reply.kind = item.text.empty() ? HostReply::Kind::Empty : HostReply::Kind::Value;
            reply.text = item.text;
            return reply;
        }
        if (item.kind == CallItem::Kind::Selection) {
            reply.objects = item.objects;
            return reply;
        }
        if (item.kind == CallItem::Kind::Point || item.kind == CallItem::Kind::Point2d) {
            reply.isPoint = true;
            reply.point = item.point;
            // The z stored with a 2D item is just a zero, so the current elevation takes its
            // place.
            if (item.kind == CallItem::Kind::Point2d) reply.point.z = elevation();
            return reply;
        }
        message = L"*Invalid selection*";
        return std::nullopt;
    }
    // A set fits no other kind of prompt.
    if (item.kind == CallItem::Kind::Selection) {
        message = L"Invalid input.";
        return std::nullopt;
    }
    // Empty text is Enter at the prompts that follow, so it is never tried as a keyword or a
    // number.
    if (isText && item.text.empty()) {
        reply.kind = HostReply::Kind::Empty;
        return reply;
    }
    const bool isNumber = item.kind == CallItem::Kind::Real || item.kind == CallItem::Kind::Integer;
    const bool isPoint = item.kind == CallItem::Kind::Point || item.kind == CallItem::Kind::Point2d;
    switch (request.kind) {
    case Kind::Keyword:
        // Matches on the item's text form, so the integer 2 can choose a keyword written "2".
        if (auto kw = keywordReply(request, answerText(item))) return kw;
        message = L"Invalid option keyword.";
        return std::nullopt;
    case Kind::Text:
        if (isPoint) break;
        reply.text = answerText(item);
        return reply;
    case Kind::Point:
        if (isPoint) {
            reply.point = item.point;
            if (item.kind == CallItem::Kind::Point2d) reply.point.z = elevation();
            return reply;
        }
        // Keywords are tried first, then plain coordinates, then the forms that depend on more
        // than the text. The first that fits wins.
        if (isText) {
            if (auto kw = keywordReply(request, item.text)) return kw;
            if (auto p = pointOf(item.text)) {
                reply.point = *p;
                return reply;
            }
            if (auto p = aced::picks::parsePoint(item.text)) {  // "@dx,dy" and "*x,y" forms
                reply.point = *p;
                return reply;
            }
        }
        message = L"Invalid point.";
        return std::nullopt;
    case Kind::Real:
    case Kind::Integer:
    case Kind::Angle: {
        std::optional<double> value;
        if (isNumber) value = item.kind == CallItem::Kind::Real ? item.real : item.integer;
        // Already in radians, so it is taken as it stands. At a real or integer prompt an angle
        // item yields no value and is refused.
        if (item.kind == CallItem::Kind::Angle && request.kind == Kind::Angle) value = item.real;
        if (isText) {
            // Comes before the number, so a keyword that looks like one is still taken as a
            // keyword.
            if (auto kw = keywordReply(request, item.text)) return kw;
            value = parseNumber(item.text);
        }
        if (value && request.kind == Kind::Angle && item.kind != CallItem::Kind::Angle) {
            // A number at an angle prompt is typed in the drawing's angle units.
            ads_real radians = 0.0;
            // Typed text is converted as it was written, other numbers from their text form. With
            // decimal degrees as the unit, 90 becomes about 1.5708.
            const std::wstring typed = isText ? item.text : answerText(item);
            value = acdbAngToF(typed.c_str(), -1, &radians) == RTNORM ? std::optional<double>(radians) : std::nullopt;
        }
        if (!value) break;
        if (request.kind == Kind::Integer) {
            // Real items are accepted when they are whole: 3.0 passes, 3.5 and 40000 do not. The
            // range check stands before the cast, so the conversion to int cannot overflow.
            if (*value != std::floor(*value) || std::fabs(*value) > 32767) {
                message = L"Requires an integer value.";
                return std::nullopt;
            }
            reply.integer = static_cast<int>(*value);
        }
        reply.real = *value;
        return reply;
    }
    case Kind::Selection:  // not answered by an item
        break;
    }
    // Reached by the cases above that leave the switch without an answer of their own.
    message = request.kind == Kind::Point ? L"Invalid point." : L"Requires numeric value.";
    return std::nullopt;
}

// A host command that acedCommand left waiting for more items, in the frame it runs in.
struct Waiting {
    std::unique_ptr<HostCommand> command;
    // The index beginCommand gave. The command is the innermost one exactly when this index plus
    // one equals commandDepth().
    std::size_t frame = 0;
};

// A stack like frames(): the back is the command that started to wait last, in the highest frame.
// Each entry owns its command until it is moved out.
std::vector<Waiting>& waiting() {
    static std::vector<Waiting> w;
    return w;
}

// Feeds items from index i on until the command ends or the items run out (NeedInput). A pause
// takes one answer from the input queue.
HostCommand::Step feed(HostCommand& command, HostCommand::Step step, const std::vector<CallItem>& items,
                       std::size_t& i) {
    while (step == HostCommand::Step::NeedInput && i < items.size()) {
        // The index belongs to the caller and moves with each item taken, so items left when the
        // command ends go on to the next command name.
        const CallItem& item = items[i++];
        // Fetched again on each pass, since every reply can change what the command asks for next.
        const HostRequest& request = command.request();
        if (item.kind == CallItem::Kind::Pause) {
            std::optional<HostReply> reply = askInput(request);
            if (!reply) {
                // No answer from the input means the user cancelled. The command is told before
                // the step is returned, so it can put back what it had begun.
                command.cancel();
                return HostCommand::Step::Cancelled;
            }
            step = command.reply(*reply);
            continue;
        }
        std::wstring message;
        std::optional<HostReply> reply = replyOf(request, item, message);
        // Echoed before the reply is checked, so an item that does not fit is still shown ahead of
        // its message.
        if (cmdEcho()) output::write(request.prompt + answerText(item));
        if (!reply) {
            output::write(L"\n" + message);
            // The command is cancelled, but the step given back is Failed, so that the call ends
            // with RTERROR and not RTCAN.
            command.cancel();
            return HostCommand::Step::Failed;
        }
        step = command.reply(*reply);
    }
    return step;
}

// The code acedCommand and acedCmd return. A failed command gives RTERROR, an unknown name RTREJ.
int codeOf(CommandResult::Status status) {
    switch (status) {
    case CommandResult::Status::Ended: return RTNORM;
    case CommandResult::Status::Cancelled: return RTCAN;
    case CommandResult::Status::Unknown: return RTREJ;
    default: return RTERROR;
    }
}

// Ends a host command's frame after the step it reached (not NeedInput).
CommandResult finish(HostCommand& command, std::size_t frame, HostCommand::Step step) {
    CommandResult::Status status = CommandResult::Status::Ended;
    if (step == HostCommand::Step::Cancelled) status = CommandResult::Status::Cancelled;
    if (step == HostCommand::Step::Failed) status = CommandResult::Status::Failed;
    // endCommand may still change the status, for example when a cancel was counted meanwhile, so
    // callers go by the returned result and not by the step they passed.
    return endCommand(frame, status, status == CommandResult::Status::Failed ? command.failure() : std::wstring());
}

// Runs a registered command (or a "C:" function) on the items from i on: while it runs the
// input holds nothing else, and the items it leaves become the call's items again.
CommandResult runOnItems(const ResolvedCommand& command, std::vector<CallItem>& items, std::size_t& i) {
    CommandResult result;
    std::vector<win::ui::ScriptItem> left;
    {
        // The block limits how long the other input is set aside. The items left over must be
        // taken before its end, while the queue still holds nothing but this call's tokens.
        InputAside aside;
        std::vector<win::ui::ScriptItem> answers;
        // All remaining items are queued before the start, because a registered function fetches
        // its answers itself and cannot be fed one by one as a host command is. A set of three
        // entities becomes three handle tokens.
        for (; i < items.size(); ++i) {
            if (items[i].kind == CallItem::Kind::Selection) {
                // A set at a prompt of a registered command: its entities picked one by one.
                for (AcDbObjectId id : items[i].objects) answers.push_back(tokenItem(handleToken(id)));
            } else if (items[i].kind != CallItem::Kind::Pause) {
                answers.push_back(tokenItem(answerText(items[i])));
            } else if (auto fromScript = aside.takeAsideFront()) {
                // A pause is filled with the next token of the input that was set aside. When
                // there is none, it adds nothing.
                answers.push_back(*fromScript);
            }
        }
        putInFront(answers);
        result = runResolved(command);
        left = takeAllInput();
    }
    // The leftovers come back as plain texts, whatever kind they had before, and the index starts
    // again at the first. This invalidates references the caller holds into the vector.
    items.clear();
    for (const auto& token : left) {
        CallItem item;
        item.text = token.text;
        items.push_back(item);
    }
    i = 0;
    return result;
}

// Works through the items, each round either feeding a waiting command or starting the one the
// next item names. It stops at the first command that does not end normally, and items behind that
// are dropped.
int run(std::vector<CallItem> items) {
    if (items.empty()) return RTERROR;
    std::size_t i = 0;
    while (i < items.size()) {
        // A host command left waiting by an earlier call takes the items first.
        if (!waiting().empty() && waiting().back().frame + 1 == commandDepth()) {
            // Only the innermost command takes items. One waiting in frame 0 is fed at depth 1. At
            // depth 2 another command runs above it, and the items name a new command instead.
            Waiting& w = waiting().back();
            HostCommand::Step step = feed(*w.command, HostCommand::Step::NeedInput, items, i);
            // The items ran out first. The command keeps its place in the stack and its frame
            // stays open for a later call.
            if (step == HostCommand::Step::NeedInput) return RTNORM;
            // Moved out and removed before the frame is ended, since reactors told of the end may
            // call back into this code and must not find a finished command waiting. After the
            // removal w no longer refers to anything.
            Waiting done = std::move(w);
            waiting().pop_back();
            CommandResult result = finish(*done.command, done.frame, step);
            if (result.status != CommandResult::Status::Ended) return codeOf(result.status);
            continue;
        }
        // Valid only until runOnItems, which empties the vector, so it is not used after that
        // call.
        const CallItem& first = items[i++];
        // A number, point, set or pause cannot name a command. Commands that already ran in this
        // call stay done.
        if (first.kind != CallItem::Kind::Text) return RTERROR;
        if (first.text.empty()) continue;  // Enter at the command prompt
        std::wstring upperTyped;
        std::optional<ResolvedCommand> command = resolveCommand(first.text, upperTyped);
        if (!command) return codeOf(reportUnknown(upperTyped).status);
        if (cmdEcho()) output::write(L"\nCommand: " + first.text);
        if (command->kind != ResolvedCommand::Kind::Host) {
            CommandResult result = runOnItems(*command, items, i);
            if (result.status != CommandResult::Status::Ended) return codeOf(result.status);
            continue;
        }
        // Opened before the command object exists, so its whole life lies within the frame, its
        // lock and its undo group.
        const std::size_t frame = beginCommand(command->globalName, command->host.undoGroup);
        std::unique_ptr<HostCommand> host = makeHostCommand(command->host);
        HostCommand::Step step = feed(*host, host->start(), items, i);
        if (step == HostCommand::Step::NeedInput) {
            // Ownership passes to the waiting stack and the frame stays open past the return. It
            // is closed by a later call with more items, by continueWaitingCommand, or when a
            // command below it ends.
            waiting().push_back(Waiting{std::move(host), frame});
            return RTNORM;
        }
        CommandResult result = finish(*host, frame, step);
        if (result.status != CommandResult::Status::Ended) return codeOf(result.status);
    }
    return RTNORM;
}

}  // namespace

// Goes from the innermost outwards: with commands waiting in frames 1 and 2, ending frame 0
// cancels 2, then 1. The test is strictly greater, so the frame being ended is not itself touched.
void cancelWaitingCommandsAbove(std::size_t frame) {
    while (!waiting().empty() && waiting().back().frame > frame) {
        Waiting done = std::move(waiting().back());
        // Removed before finish, because finish leads through endCommand back into this function.
        // An entry still on the stack could be met there again.
        waiting().pop_back();
        done.command->cancel();
        finish(*done.command, done.frame, HostCommand::Step::Cancelled);
    }
}

}  // namespace aced::detail

bool aced::continueWaitingCommand() {
    using namespace aced::detail;
    // False when nothing waits, or when another command was started above the waiting one and has
    // to end first.
    if (waiting().empty() || waiting().back().frame + 1 != commandDepth()) return false;
    Waiting w = std::move(waiting().back());
    // Taken off the stack before it is driven, so a nested acedCommand call cannot feed the same
    // command while it takes its answers from the input.
    waiting().pop_back();
    // Starts at NeedInput because that is the only step at which a command is put on the stack.
    // The caller learns that it was continued, not how it ended.
    HostCommand::Step step = driveFromInput(*w.command, HostCommand::Step::NeedInput);
    finish(*w.command, w.frame, step);
    return true;
}

// Reads type and value pairs up to RTNONE or 0 and runs nothing before all are read, so a bad item
// fails the call without a half-run command.
int acedCommand(int rtype, ...) {
    std::vector<aced::detail::CallItem> items;
    va_list args;
    va_start(args, rtype);
    int type = rtype;
    bool ok = true;
    while (type != RTNONE && type != 0) {
        aced::detail::CallItem item;
        if (!aced::detail::itemOf(type, nullptr, &args, item)) {
            ok = false;
            // Behind an item that cannot be read, the size of the remaining arguments is unknown,
            // so reading stops. It leaves by break and not by return so that va_end is still
            // reached.
            break;
        }
        items.push_back(std::move(item));
        type = va_arg(args, int);
    }
    va_end(args);
    if (!ok) return RTERROR;
    return aced::detail::run(std::move(items));
}

// The same as acedCommand with the items taken from a chain. They are copied before anything runs,
// so the chain stays the caller's. A null chain gives no items, which run answers with RTERROR.
int acedCmd(const resbuf* rbp) {
    std::vector<aced::detail::CallItem> items;
    for (const resbuf* rb = rbp; rb != nullptr && rb->restype != RTNONE; rb = rb->rbnext) {
        aced::detail::CallItem item;
        if (!aced::detail::itemOf(rb->restype, rb, nullptr, item)) return RTERROR;
        items.push_back(std::move(item));
    }
    return aced::detail::run(std::move(items));
}
