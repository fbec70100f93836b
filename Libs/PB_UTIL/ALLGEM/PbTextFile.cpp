#include "PbTextFile.h"

#include <vector>

#include "CFileException.h"
#include "CStdioFile.h"

namespace pb::detail {

bool readLines(const ACHAR* path, std::size_t pieceSize, const std::function<void(std::wstring_view, bool)>& take) {
    if (path == nullptr) return false;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) return false;
    // A piece buffer as large as the piece and its terminator, or a working size for whole lines.
    std::vector<wchar_t> buffer((pieceSize > 0 ? pieceSize : 512) + 1);
    std::wstring line;
    bool cutPiece = false;  // the last piece handed on was a line cut off before its end
    try {
        while (file.ReadString(buffer.data(), static_cast<UINT>(buffer.size())) != nullptr) {
            line += buffer.data();
            const bool ended = !line.empty() && line.back() == L'\n';
            if (!ended && pieceSize == 0) continue;  // the rest of the line follows
            if (ended) line.pop_back();
            // The line end of a line that filled its last piece exactly is no line of its own.
            if (!(ended && line.empty() && cutPiece)) take(line, ended);
            cutPiece = !ended;
            line.clear();
        }
        if (!line.empty()) take(line, false);
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
    file.Close();
    return true;
}

bool appendText(const ACHAR* path, std::wstring_view text) {
    if (path == nullptr) return false;
    CStdioFile file;
    if (!file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::typeText)) return false;
    try {
        file.Seek(0, CFile::end);
        file.WriteString(std::wstring(text).c_str());
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
    file.Close();
    return true;
}

}  // namespace pb::detail
