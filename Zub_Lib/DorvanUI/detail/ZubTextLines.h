// The small text files of the configuration and project classes: 8-bit text (code page 1252)
// with CR LF line ends, read as a C program reads them line by line into a fixed buffer, and
// replaced whole when written.
#pragma once

#include <string>
#include <vector>

namespace dorvanui::detail {

// The lines of the file without their line ends; a line longer than `pieceLength` comes in
// pieces of that length, each a line. False (reported under `source`) when the file cannot be
// read or is far beyond the size of such a file.
bool ReadTextLines(const wchar_t* path, std::size_t pieceLength, std::vector<std::wstring>& lines,
                   const wchar_t* source);
// Writes the lines, each ended with CR LF, replacing the file whole. False (reported) on failure.
bool WriteTextLines(const wchar_t* path, const std::vector<std::wstring>& lines, const wchar_t* source);
// Whether the path names an existing file (not a folder).
bool IsFile(const wchar_t* path);

}  // namespace dorvanui::detail
