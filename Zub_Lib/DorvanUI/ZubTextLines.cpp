// The small text files of the configuration and project classes.
#include "detail/ZubTextLines.h"

#include <fstream>
#include <optional>

#include "PDB_Error.h"
#include "fileapi.h"
#include "win/atomic_file.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace dorvanui::detail {

namespace {
// Values and project files hold a few hundred short lines; anything far beyond is no such file.
constexpr std::size_t kMaxFileBytes = 4u << 20;
}  // namespace

// Appends to `lines` and does not clear what the caller has in it. `pieceLength` must be at least
// 1, because the loop over the pieces advances by it.
bool ReadTextLines(const wchar_t* path, std::size_t pieceLength, std::vector<std::wstring>& lines,
                   const wchar_t* source) {
    const auto native = path ? win::paths::toNative(path) : std::nullopt;
    std::ifstream in;
    if (native) in.open(*native, std::ios::binary);
    if (!in) {
        ZubInternalErrorText(0, source, __LINE__, path ? path : L"");
        return false;
    }
    // One byte more than the limit is asked for, which tells a file at the limit from a longer
    // one: 4194304 bytes pass, 4194305 are refused.
    std::string bytes(kMaxFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A shorter file ends the read early, so gcount and not the stream's state says how much of
    // the buffer is filled.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxFileBytes) {
        ZubInternalErrorText(0, source, __LINE__, path);
        return false;
    }
    const std::wstring text = win::fromCp1252(bytes);
    // A line feed at the very end adds no empty line: `A\nB` and `A\nB\n` both give two lines.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        start = end == std::wstring::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == L'\r') line.pop_back();  // text mode: CR LF ends a line
        // An empty line would never enter the loop over the pieces, so it is added here to keep
        // the line count right.
        if (line.empty()) lines.emplace_back();
        // With a pieceLength of 4, a line `ABCDEFGHIJ` comes as `ABCD`, `EFGH` and `IJ`.
        for (std::size_t piece = 0; piece < line.size(); piece += pieceLength) lines.push_back(line.substr(piece, pieceLength));
    }
    return true;
}

bool WriteTextLines(const wchar_t* path, const std::vector<std::wstring>& lines, const wchar_t* source) {
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\r\n";
    const auto native = path ? win::paths::toNative(path) : std::nullopt;
    // The optional holds an error text, so a filled one means failure. A path without a native
    // form is turned into such an error too, and both cases share the report below.
    const auto failed = native ? win::writeFileAtomically(*native, win::toCp1252(text)) : std::optional<std::string>("no drive");
    if (!failed) return true;
    ZubInternalErrorText(0, source, __LINE__, path ? path : L"");
    return false;
}

bool IsFile(const wchar_t* path) {
    // A null path is treated like a missing file, so callers need not test for it.
    const DWORD attributes = path ? GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace dorvanui::detail
