/*
 * Builds the paths and names of the definition files and moves their text between disk and memory.
 * Both directions treat one byte as one character code, so codes 0 to 255 survive a read followed
 * by a write. Paths stay in Windows form until a stream or the atomic writer needs one, and
 * win::paths::toNative converts it at that point. Reading leaves the report of a failure to its
 * caller, while writing reports for itself.
 */
#include "CfgDefFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "PDB_Error.h"
#include "ZubEnv.h"
#include "fileapi.h"
#include "win/atomic_file.h"
#include "win/paths.h"
#include "win/text.h"
#include "detail/ZubCheck.h"

namespace cfglib {

namespace {

constexpr char kCtrlZ = 0x1A;  // end of file in text mode
constexpr unsigned long kLastByteCharacter = 0xFF;

}  // namespace

std::wstring defFilePath(int projectFlag, LPCWSTR fileName, bool& folderSet) {
    const LPCWSTR value = CM_Getenv(projectFlag ? L"PLVXPRJ" : L"PLAVEX", 1);
    // A null and an empty value both count as unset; otherwise an empty one would give a path such
    // as "\COMMON\LAYER.DEF".
    folderSet = value && *value;
    if (!folderSet) return {};
    std::wstring path = value;
    path += projectFlag ? L"\\" : L"\\COMMON\\";
    path += fileName;
    return path;
}

bool defFileExists(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring withDefExtension(LPCWSTR fileName) {
    std::wstring name;
    for (const wchar_t* c = fileName; *c; ++c) name += win::upperChar(*c);
    const std::size_t dot = name.rfind(L'.');
    // The last dot starts an extension only when at most three characters follow it: "LAYER.TXT"
    // becomes "LAYER.DEF", while "A.BACK" (dot 1, size 6, 5 < 6) becomes "A.BACK.DEF".
    if (dot == std::wstring::npos || dot + 4 < name.size()) return name + L".DEF";
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, L"DEF") == 0) return name;
    return name.substr(0, dot) + L".DEF";
}

bool readDefLines(const std::wstring& path, std::vector<std::wstring>& pieces) {
    const auto native = win::paths::toNative(path);
    if (!native) return false;
    std::ifstream in(*native, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;

    // Text mode: Ctrl-Z ends the file, CR LF becomes LF (a lone CR stays).
    if (const auto end = bytes.find(kCtrlZ); end != std::string::npos) bytes.resize(end);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    std::wstring wide;
    wide.reserve(text.size());
    // The step through unsigned char matters where char is signed: byte 142 would otherwise widen
    // from a negative value and miss its code.
    for (const char byte : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(byte));

    // Cleared only after the read succeeded, so on false the caller's vector is unchanged.
    pieces.clear();
    std::size_t start = 0;
    while (start < wide.size()) {
        std::size_t end = wide.find(L'\n', start);
        end = end == std::wstring::npos ? wide.size() : end + 1;
        // A line of 600 characters and its line feed gives a piece of 511 and one of 90; only the
        // second ends in the line feed. A last line without one runs to the end of the text, and
        // an empty file gives no pieces but still true.
        end = std::min(end, start + kMaxLinePiece);
        pieces.emplace_back(wide, start, end - start);
        start = end;
    }
    return true;
}

bool writeDefLines(const std::wstring& path, const std::vector<std::wstring>& lines) {
    // Everything is encoded before the disk is touched: a character without a byte fails the
    // whole write instead of leaving a half-written file.
    std::string bytes;
    for (const auto& line : lines) {
        for (const wchar_t c : line) {
            if (static_cast<unsigned long>(c) > kLastByteCharacter) {
                ZubInternalErrorText(0, __FILE__, __LINE__, L"character without a byte in the file");
                return false;
            }
            bytes += static_cast<char>(static_cast<unsigned char>(c));
        }
        bytes += "\r\n";
    }

    auto native = win::paths::toNative(path);
    if (!ZUB_CHECK(native)) return false;
    // INVALID_FILE_ATTRIBUTES has every bit set, the read-only bit included, so a file that does
    // not exist yet must be ruled out first or it would be refused as read-only.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES &&
        (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY)) {
        ZubInternalErrorText(0, __FILE__, __LINE__, L"file is read-only");
        return false;
    }
    // A value here is the error text in UTF-8, so having one means the write failed.
    if (const auto failed = win::writeFileAtomically(*native, bytes)) {
        ZubInternalErrorText(0, __FILE__, __LINE__, win::fromUtf8(*failed).c_str());
        return false;
    }
    return true;
}

}  // namespace cfglib
