// The host's own commands of this platform (LAYER, UNDO, INSERT, ZOOM, ... and system variables
// by name), written as machines that are fed one answer at a time: from the input queue through
// the host's prompts when typed, or from the items of acedCommand, which may feed a command over
// several calls.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AcDbObjectId.h"
#include "AcGePoint3d.h"

class AcApDocument;
class AcDbDatabase;

namespace aced::detail {

// What a host command asks next.
struct HostRequest {
    enum class Kind {
        Keyword,  // a keyword of the list (acedGetKword)
        Text,     // any text (acedGetString)
        Point,    // a point, or a keyword of the list (acedGetPoint)
        Real,     // a number, or a keyword (acedGetReal)
        Integer,  // a whole number, or a keyword (acedGetInt)
        Angle,    // an angle in the drawing's units, or a keyword (acedGetAngle)
        Selection,  // an answer at "Select objects:": a typed token (a pick point, a handle, a
                    // selection keyword), a point, or the entities of a selection set
    };
    Kind kind = Kind::Keyword;
    std::wstring prompt;    // as printed, with its leading "\n"
    std::wstring keywords;  // acedInitGet's list; empty for none
    int flags = 0;          // acedInitGet's bits
    bool wholeLine = false; // a text with blanks
};

struct HostReply {
    enum class Kind { Value, Keyword, Empty };
    Kind kind = Kind::Empty;
    std::wstring text;  // the text of a Text request, or the keyword (its global name)
    AcGePoint3d point;  // a Point request's point, UCS
    double real = 0.0;  // a Real (an Angle's radians) request's number
    int integer = 0;
    // A Selection request's answer: the token typed (text), a point given as one (isPoint and
    // point), or a selection set's entities.
    bool isPoint = false;
    std::vector<AcDbObjectId> objects;
    int line = 0;  // the script line of a typed answer, 0 for none
};

class HostCommand {
public:
    enum class Step { NeedInput, Done, Cancelled, Failed };
    virtual ~HostCommand() = default;

    // The first step: NeedInput with request() set, or the end of a command that asks nothing.
    virtual Step start() = 0;
    // The answer to request().
    virtual Step reply(const HostReply& reply) = 0;
    // The command is cancelled while it waits (Esc, or its caller ended).
    virtual void cancel() {}

    const HostRequest& request() const { return request_; }
    const std::wstring& failure() const { return failure_; }

protected:
    Step ask(HostRequest::Kind kind, std::wstring prompt, std::wstring keywords = {}, int flags = 0,
             bool wholeLine = false);
    Step fail(std::wstring message);

private:
    HostRequest request_;
    std::wstring failure_;
};

struct HostCommandInfo {
    std::wstring globalName;  // upper case
    bool undoGroup = true;    // runs inside an undo group of its own
};

// The host command of that name (any case), or with systemVariables a system variable by name;
// nothing when none.
std::optional<HostCommandInfo> findHostCommand(std::wstring_view name, bool systemVariables = true);
std::unique_ptr<HostCommand> makeHostCommand(const HostCommandInfo& info);

// Feeds the command from the input queue through the host's prompts until it ends. The first
// step is the result of start() (or of an earlier reply).
HostCommand::Step driveFromInput(HostCommand& command, HostCommand::Step step);

// Asks the user (the input queue) one request; nothing when the prompt was cancelled.
std::optional<HostReply> askInput(const HostRequest& request);

// A colour typed at the host's colour prompts: a name of the first seven indexes ("red") or an
// index 1..255; nothing for anything else.
std::optional<int> colorIndexOf(std::wstring_view text);

// Reads the drawing file into the drawing as the block name ("NAME" finds NAME.dwg, read as DXF,
// or NAME.dxf in the support folders); says why and gives a null id when it cannot be found or
// read. foundPath, when given, receives the file read.
AcDbObjectId blockFromFile(AcDbDatabase& db, const std::wstring& name, std::wstring file,
                           std::wstring* foundPath = nullptr);

// The drawing's extents ($EXTMIN, $EXTMAX) made anew from the entities of model space; a drawing
// without any gets the empty box (1e20 above -1e20). ZOOM Extents and All, and saving, use it.
void updateExtents(AcDbDatabase* db);
// Grows the document's extents by the model-space entities added or changed since they last grew,
// as the host keeps them while the user draws (ZOOM Extents and saving make them anew).
void growExtents(AcApDocument* doc);

// The commands (command_exec_*.cpp).
std::unique_ptr<HostCommand> makeLayerCommand();
std::unique_ptr<HostCommand> makeUndoCommand(bool justOne);
std::unique_ptr<HostCommand> makeInsertCommand();
std::unique_ptr<HostCommand> makeRegenCommand(std::wstring message);
std::unique_ptr<HostCommand> makeZoomCommand();
std::unique_ptr<HostCommand> makePanCommand();
std::unique_ptr<HostCommand> makeSysVarCommand(std::wstring name);

}  // namespace aced::detail
