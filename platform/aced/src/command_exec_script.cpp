// The host's SCRIPT command and the AEC export commands:
//   SCRIPT                     reads a script file and runs it after the commands running now
//                              have ended: its text is typed input as the command line takes
//                              it (each blank or line end is Enter, "..." keeps blanks, a line
//                              starting with ";" is a comment, a (command ...) expression runs)
//   AECEXPORTTOAUTOCAD2000,    write the drawing as DXF under the name given (the platform
//   AECEXPORTTOAUTOCADR12DXF   writes DXF only; a ".dwg" name is written under ".dxf")
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "aced/output.h"
#include "command_exec_edit.h"
#include "doc_state.h"
#include "edit_common.h"
#include "typed_input.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/script_text.h"
#include "win/text.h"

namespace aced::detail {

namespace {

// Scripts larger than this are refused rather than read whole.
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;

std::wstring withScriptExtension(const std::wstring& name) {
    const std::size_t slash = name.find_last_of(L"\\/");
    const std::size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash) ? name + L".scr" : name;
}

// The script's text without its comment lines; nothing, with the reason, when the file cannot
// be used.
std::optional<std::wstring> scriptText(const std::wstring& name, std::wstring& why) {
    const std::optional<std::string> native = win::paths::toNative(name);
    std::error_code ec;
    if (!native || !std::filesystem::is_regular_file(*native, ec)) {
        why = L"it cannot be found";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(*native, ec);
    if (ec) {
        why = L"it cannot be read";
        return std::nullopt;
    }
    if (size > kMaxScriptBytes) {
        why = L"it is larger than " + std::to_wstring(kMaxScriptBytes / 1024) + L" KB";
        return std::nullopt;
    }
    std::ifstream in(*native, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        why = L"it cannot be read";
        return std::nullopt;
    }
    if (bytes.find('\0') != std::string::npos && !(bytes.size() >= 2 && (bytes[0] == '\xFF' || bytes[0] == '\xFE'))) {
        why = L"it is no text file";
        return std::nullopt;
    }
    // Scripts are 8-bit text of the Windows code page unless they start with a byte-order mark.
    std::wstring text;
    const bool marked = bytes.rfind("\xEF\xBB\xBF", 0) == 0 || bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0;
    if (marked) {
        std::string error;
        std::optional<std::wstring> decoded = win::decodeScriptText(bytes, error);
        if (!decoded) {
            why = win::fromUtf8(error);
            return std::nullopt;
        }
        text = std::move(*decoded);
    } else {
        text = win::fromCp1252(bytes);
    }
    std::wstring kept;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(L'\n', pos);
        end = end == std::wstring::npos ? text.size() : end + 1;
        const std::wstring_view line(text.data() + pos, end - pos);
        const std::size_t first = line.find_first_not_of(L" \t");
        if (first == std::wstring_view::npos || line[first] != L';') kept.append(line);
        pos = end;
    }
    return kept;
}

class ScriptCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply r = co_await promptLine(L"\nEnter script file name: ");
        if (r.kind != HostReply::Kind::Value || r.text.empty()) co_return Step::Done;
        const std::wstring name = withScriptExtension(r.text);
        std::wstring why;
        const std::optional<std::wstring> text = scriptText(name, why);
        if (!text) co_return fail(L"the script file \"" + name + L"\" cannot be run: " + why);
        // Its input follows the commands running now, as input sent to the document does.
        holdSentInput(typedAnswers(*text));
        co_return Step::Done;
    }
};

class ExportCommand : public FlowCommand {
public:
    explicit ExportCommand(std::wstring format) : format_(std::move(format)) {}

private:
    Flow<Step> body() override {
        AcApDocument* doc = acDocManager->curDocument();
        if (doc == nullptr) co_return fail(L"there is no drawing");
        const HostReply r = co_await promptLine(L"\nExport the drawing to " + format_ + L" as: ");
        if (r.kind != HostReply::Kind::Value || r.text.empty()) co_return Step::Cancelled;
        std::wstring message;
        if (acdbWriteDxfFile(edit::drawing(), r.text.c_str(), 16, &message) != Acad::eOk)
            co_return fail(L"the drawing cannot be exported as \"" + r.text + L"\"" + (message.empty() ? L"" : L": " + message));
        output::write(L"\nThe drawing was exported as \"" + acdbDxfFileName(r.text) + L"\".");
        co_return Step::Done;
    }
    std::wstring format_;
};

}  // namespace

std::unique_ptr<HostCommand> makeScriptCommand(const std::wstring& name) {
    if (name == L"SCRIPT") return std::make_unique<ScriptCommand>();
    if (name == L"AECEXPORTTOAUTOCAD2000") return std::make_unique<ExportCommand>(L"AutoCAD 2000");
    if (name == L"AECEXPORTTOAUTOCADR12DXF") return std::make_unique<ExportCommand>(L"AutoCAD R12 DXF");
    return nullptr;
}

}  // namespace aced::detail
