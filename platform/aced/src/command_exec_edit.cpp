/*
 * Turns the name of an editing command into a new command object, in two steps over one table. The
 * lookup by typed name ignores case and gives the global name; the maker takes that global name,
 * finds its row again by exact match and calls the row's family factory. findHostCommand and
 * makeHostCommand in command_exec_host.cpp use the two steps in that order. The table is constant,
 * so nothing is kept between calls.
 */
#include "command_exec_edit.h"

#include <array>

#include "win/text.h"

namespace aced::detail {

namespace {

struct Entry {
    const wchar_t* name;        // as typed
    const wchar_t* globalName;  // as the reactors hear it
    // Receives the global name, so that one factory can serve a whole family and pick the command
    // itself.
    std::unique_ptr<HostCommand> (*make)(const std::wstring&);
};

// A new command needs a row here and a case for the same global name in its family factory, which
// otherwise gives null. SAVE and SAVEAS, for example, both lead to makeFileCommand.
constexpr std::array kEntries{
    Entry{L"MOVE", L"MOVE", &makeModifyCommand},       Entry{L"COPY", L"COPY", &makeModifyCommand},
    Entry{L"ROTATE", L"ROTATE", &makeModifyCommand},   Entry{L"SCALE", L"SCALE", &makeModifyCommand},
    Entry{L"MIRROR", L"MIRROR", &makeModifyCommand},   Entry{L"ERASE", L"ERASE", &makeModifyCommand},
    Entry{L"OOPS", L"OOPS", &makeModifyCommand},       Entry{L"STRETCH", L"STRETCH", &makeModifyCommand},
    Entry{L"LINE", L"LINE", &makeDrawCommand},         Entry{L"PLINE", L"PLINE", &makeDrawCommand},
    Entry{L"RECTANG", L"RECTANG", &makeDrawCommand},   Entry{L"CIRCLE", L"CIRCLE", &makeDrawCommand},
    Entry{L"ARC", L"ARC", &makeDrawCommand},           Entry{L"-TEXT", L"-TEXT", &makeDrawCommand},
    Entry{L"TEXT", L"TEXT", &makeDrawCommand},        Entry{L"POINT", L"POINT", &makeDrawCommand},
    Entry{L"EXPLODE", L"EXPLODE", &makeChangeCommand}, Entry{L"CHPROP", L"CHPROP", &makeChangeCommand},
    Entry{L"CHANGE", L"CHANGE", &makeChangeCommand},  Entry{L"OFFSET", L"OFFSET", &makeCurveCommand},
    Entry{L"PEDIT", L"PEDIT", &makeCurveCommand},      Entry{L"AUDIT", L"AUDIT", &makeQueryCommand},
    Entry{L"LIST", L"LIST", &makeQueryCommand},        Entry{L"QSAVE", L"QSAVE", &makeFileCommand},
    Entry{L"SAVE", L"SAVE", &makeFileCommand},         Entry{L"SAVEAS", L"SAVEAS", &makeFileCommand},
    Entry{L"OPEN", L"OPEN", &makeFileCommand},         Entry{L"NEW", L"NEW", &makeFileCommand},
    Entry{L"CLOSE", L"CLOSE", &makeFileCommand},       Entry{L"-PLOT", L"-PLOT", &makeFileCommand},
    Entry{L"PLOT", L"PLOT", &makeFileCommand},         Entry{L"BLOCK", L"BLOCK", &makeBlockCommand},
    Entry{L"-BLOCK", L"-BLOCK", &makeBlockCommand},    Entry{L"WBLOCK", L"WBLOCK", &makeBlockCommand},
    Entry{L"-WBLOCK", L"-WBLOCK", &makeBlockCommand},  Entry{L"PURGE", L"PURGE", &makeBlockCommand},
    Entry{L"-PURGE", L"-PURGE", &makeBlockCommand},    Entry{L"ATTEDIT", L"ATTEDIT", &makeBlockCommand},
    Entry{L"-ATTEDIT", L"-ATTEDIT", &makeBlockCommand}, Entry{L"ARRAY", L"ARRAY", &makeModifyCommand},
    Entry{L"-ARRAY", L"-ARRAY", &makeModifyCommand},   Entry{L"XREF", L"XREF", &makeBlockCommand},
    Entry{L"-XREF", L"-XREF", &makeBlockCommand},    Entry{L"-ATTDEF", L"-ATTDEF", &makeDrawCommand},
    Entry{L"MTEXT", L"MTEXT", &makeDrawCommand},
    Entry{L"SCRIPT", L"SCRIPT", &makeScriptCommand},
    Entry{L"AecExportToAutoCAD2000", L"AECEXPORTTOAUTOCAD2000", &makeScriptCommand},
    Entry{L"AecExportToAutoCADR12DXF", L"AECEXPORTTOAUTOCADR12DXF", &makeScriptCommand},
};

}  // namespace

// The flag is true for each row, so an editing command gets an undo group of its own. Typed
// "qsave" gives QSAVE and true.
std::optional<HostCommandInfo> findEditCommand(std::wstring_view name) {
    for (const Entry& e : kEntries)
        if (win::equalNoCase(e.name, name)) return HostCommandInfo{e.globalName, true};
    return std::nullopt;
}

// Case matters here: "AecExportToAutoCAD2000", as the table spells the typed name, finds nothing,
// while its upper-case global name does. On null makeHostCommand goes on to its own names.
std::unique_ptr<HostCommand> makeEditCommand(const std::wstring& globalName) {
    for (const Entry& e : kEntries)
        if (globalName == e.globalName) return e.make(globalName);
    return nullptr;
}

}  // namespace aced::detail
