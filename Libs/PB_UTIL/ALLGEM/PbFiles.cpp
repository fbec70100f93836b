// Text files read into and written from string lists.
#include <string>

#include "PbAllgem.h"
#include "PbTextFile.h"

namespace {

// The line buffer of the library's readers: 124 characters and the terminator.
constexpr std::size_t kLinePiece = 124;

// Entries are added while the file is being read, so a read failure part-way returns RTERROR with
// the earlier entries already in the list.
int readInto(const ACHAR* path, LISTE_STRING** list, const ACHAR* comment) {
    const bool read = pb::detail::readLines(path, kLinePiece, [&](std::wstring_view line, bool) {
        // The test sees a piece, not a whole line: 130 characters arrive as pieces of 124 and 6,
        // each judged by its own first character. Empty lines are kept.
        if (comment != nullptr && !line.empty() && line.front() == *comment) return;
        pb_append_liste_string(list, std::wstring(line).c_str());
    });
    return read ? RTNORM : RTERROR;
}

}  // namespace

int pb_read_file(const ACHAR* path, LISTE_STRING** list) { return readInto(path, list, nullptr); }

int pb_read_file_stchar(const ACHAR* path, LISTE_STRING** list, ACHAR comment) { return readInto(path, list, &comment); }

int pb_add_to_file(const ACHAR* path, const ACHAR* text) {
    return pb::detail::appendText(path, std::wstring(text != nullptr ? text : L"") + L"\n") ? RTNORM : RTERROR;
}

int pb_write_list_to_file(const ACHAR* path, const LISTE_STRING* list) {
    std::wstring text;
    for (; list != nullptr; list = list->next) text += std::wstring(list->text != nullptr ? list->text : L"") + L"\n";
    // A further line end follows the last entry: "a" and "b" append "a", "b" and an empty line.
    return pb::detail::appendText(path, text + L"\n") ? RTNORM : RTERROR;
}
