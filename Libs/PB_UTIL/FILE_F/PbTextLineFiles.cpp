/*
 * Reads text files line by line, either adding the lines to a string list or rewriting the file
 * without those equal to a given text. Both use the same line reader, which passes each line to a
 * callback. The removal collects the kept lines in a temporary file and copies it back only when
 * reading and writing both succeeded.
 */
#include "PbTextLineFiles.h"

#include <string>

#include "CFileException.h"
#include "CStdioFile.h"
#include "PbAllgem.h"
#include "PbTextFile.h"
#include "ZubEnv.h"
#include "ZubFileUtils.h"
#include "detail/ZubCheck.h"
#include "fileapi.h"

namespace {

// A new empty file with a name of its own in the product's temporary folder, or in the system's
// when the product names none; empty when none can be made.
std::wstring makeTempFile() {
    std::wstring folder = temp_findfile();
    if (folder.empty()) {
        wchar_t system[MAX_PATH] = {};
        if (GetTempPathW(MAX_PATH, system) == 0) return {};
        folder = system;
    }
    wchar_t name[MAX_PATH] = {};
    // With the number 0 the system picks a free name and creates the file, so the caller has to
    // delete it on every way out.
    if (GetTempFileNameW(folder.c_str(), L"raumtmp", 0, name) == 0) return {};
    return name;
}

}  // namespace

int pb_del_line_from_asc(const ACHAR* path, const ACHAR* text) {
    if (!ZUB_CHECK(path != nullptr && text != nullptr)) return RTERROR;
    // The file must be readable before anything is made.
    CStdioFile probe;
    if (!ZUB_CHECK(probe.Open(path, CFile::modeRead | CFile::typeText))) return RTERROR;
    probe.Close();
    const std::wstring temp = makeTempFile();
    if (!ZUB_CHECK(!temp.empty())) return RTERROR;
    CStdioFile out;
    if (!ZUB_CHECK(out.Open(temp.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText))) {
        ZUB_DeleteFile(temp.c_str());
        return RTERROR;
    }
    bool written = true;
    const bool read = pb::detail::readLines(path, 0, [&](std::wstring_view line, bool ended) {
        const std::wstring piece(line);
        if (pb_my_strcmp(piece.c_str(), text) == 0) return;
        try {
            // `ended` tells whether the line had a line end, so a last line without one gains
            // none.
            out.WriteString((ended ? piece + L"\n" : piece).c_str());
        } catch (CFileException* e) {
            e->Delete();
            // The exception stays inside the callback; the flag carries the failure to the copy
            // step.
            written = false;
        }
    });
    // Closing writes out buffered text, which the copy would otherwise miss.
    out.Close();
    const bool copied = ZUB_CHECK(read && written) && ZUB_CHECK(ZUB_CopyFile(temp.c_str(), path, 0) != 0);
    ZUB_DeleteFile(temp.c_str());
    return copied ? RTNORM : RTERROR;
}

int pb_read_asc(const ACHAR* path, LISTE_STRING** list) {
    const bool read = pb::detail::readLines(path, 0, [&](std::wstring_view line, bool) {
        pb_append_liste_string(list, std::wstring(line).c_str());
    });
    return ZUB_CHECK(read) ? RTNORM : RTERROR;
}
