// Values files: naming, reading and writing.
#include "ZUB_CCfgFile.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "DorvanUI.h"
#include "PDB_Error.h"
#include "ZUB_CCfgPlavex.h"
#include "ZubEnv.h"
#include "ZubFileUtils.h"
#include "acedsysvar.h"
#include "fileapi.h"
#include "detail/ZubTextLines.h"

namespace {

constexpr const wchar_t* kSource = L"Cfglibex";
// The reader takes lines of up to 511 characters; a longer one comes in pieces, each a line.
constexpr std::size_t kLinePiece = 511;

// The text of a system variable, "" when it is none.
std::wstring textVariable(const wchar_t* name) {
    resbuf value{};
    if (acedGetVar(name, &value) != RTNORM || value.restype != RTSTR || value.resval.rstring == nullptr) return {};
    std::wstring text(value.resval.rstring);
    std::free(value.resval.rstring);
    return text;
}

short shortVariable(const wchar_t* name) {
    resbuf value{};
    if (acedGetVar(name, &value) != RTNORM) return 0;
    if (value.restype == RTSTR) std::free(value.resval.rstring);
    return value.restype == RTSHORT ? value.resval.rint : 0;
}

// The name with the extension "CFG", judged on its last name so that a dot in a folder does not
// count: none appends ".CFG", one of up to three characters is replaced (unless it is CFG), a
// longer one gets ".CFG" behind it.
CString withCfgExtension(CString name) {
    const int slash = name.ReverseFind(L'\\');
    const int dot = name.ReverseFind(L'.');
    if (dot < 0 || dot < slash) return name + L".CFG";
    const int extensionLength = name.GetLength() - dot - 1;
    if (extensionLength > 3) return name + L".CFG";
    if (name.Right(3) == L"CFG" && extensionLength == 3) return name;
    return name.Left(dot + 1) + L"CFG";
}

}  // namespace

ZUB_CCfgFile::ZUB_CCfgFile() = default;
ZUB_CCfgFile::ZUB_CCfgFile(const wchar_t* name) { InitFileName(name); }
ZUB_CCfgFile::ZUB_CCfgFile(int kind) { SetStandardFileName(kind); }
ZUB_CCfgFile::~ZUB_CCfgFile() = default;

int ZUB_CCfgFile::InitFileName(const wchar_t* name) {
    if (name == nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    CString upper(name);
    upper.MakeUpper();
    const CString file = withCfgExtension(upper);
    if (file.GetLength() > 1 && file[1] == L':') {
        m_fileName = file;
        m_hasName = 1;
        m_exists = dorvanui::detail::IsFile(m_fileName) ? 1 : 0;
        return 1;
    }
    const int kind = file.Find(L"ARCH.CFG") >= 0 || file.Find(L"ARCHW.CFG") >= 0 ? kProjectFile : kDrawingFile;
    if (!SetStandardFileName(kind)) {
        ZubInternalErrorText(0, kSource, __LINE__, name);
        return 0;
    }
    return 1;
}

int ZUB_CCfgFile::SetStandardFileName(int kind) {
    m_fileName.Empty();
    m_hasName = m_exists = 0;
    if (kind == kDrawingFile) {
        resbuf name{};
        if (GetvarDWGNAME(&name) == RTNORM && name.resval.rstring != nullptr) {
            // Beside the drawing: a drawing never saved has no file of its own.
            if (shortVariable(L"DWGTITLED") == 1)
                m_fileName = CString(textVariable(L"DWGPREFIX").c_str()) + name.resval.rstring + L".CFG";
            std::free(name.resval.rstring);
        }
    } else if (kind == kProjectFile) {
        const CString folder = CM_Getenv(L"PLVXPRJ", 1);
        if (folder.IsEmpty()) return 0;
        const CString file = folder + L"\\ARCH.CFG";
        if (!dorvanui::detail::IsFile(file)) {
            const CString pattern = folder + L"\\ARCHW.CFG";
            if (!dorvanui::detail::IsFile(pattern)) return 0;
            if (!ZUB_CopyFile(pattern, file, 1)) {
                ZubInternalErrorText(0, kSource, __LINE__, file);
                return 0;
            }
        }
        m_fileName = file;
    } else {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    if (!m_fileName.IsEmpty()) {
        m_hasName = 1;
        m_exists = dorvanui::detail::IsFile(m_fileName) ? 1 : 0;
    }
    return 1;
}

int ZUB_CCfgFile::FileExists() const { return m_hasName && dorvanui::detail::IsFile(m_fileName) ? 1 : 0; }

int ZUB_CCfgFile::ReadAllValues() {
    if (!m_hasName || !m_exists) return 0;
    std::vector<std::wstring> lines;
    if (!dorvanui::detail::ReadTextLines(m_fileName, kLinePiece, lines, kSource)) return 0;
    for (std::wstring& line : lines) {
        if (line.empty() || line[0] == L';') continue;
        ZUB_ChangePlatformSymbols(line.data());
        if (!m_buffer.SetFromLine(line.c_str())) {
            ZubInternalErrorText(0, kSource, __LINE__, line.c_str());
            return 0;
        }
        if (!m_buffer.HasValue()) continue;
        m_last = new ZUB_CObjCfgRecord(m_buffer);
        if (!m_last->HasValue() || !AddValue(m_last)) {
            ZubInternalErrorText(0, kSource, __LINE__, line.c_str());
            if (!m_last->HasValue()) delete m_last;
            m_last = nullptr;
            return 0;
        }
    }
    return 1;
}

int ZUB_CCfgFile::SaveValuesInFile() {
    if (!m_hasName || IsEmpty()) return 0;
    ZUB_CCfgPlavex definitions;
    if (definitions.ReadAllValues()) {
        // Values without a definition go; a value whose name differs from its key only in case
        // stays under the key's spelling (every lookup finds it for the key).
        for (POSITION at = GetHeadPosition(); at != nullptr;) {
            const POSITION here = at;
            auto* record = static_cast<ZUB_CObjCfgRecord*>(GetNext(at));
            const ZUB_CObjPlavexCfg* definition = nullptr;
            for (POSITION d = definitions.GetHeadPosition(); d != nullptr && definition == nullptr;) {
                const auto* candidate = static_cast<const ZUB_CObjPlavexCfg*>(definitions.GetNext(d));
                if (record->IsName(candidate->GetName())) definition = candidate;
            }
            if (definition == nullptr) {
                RemoveAt(here);
                delete record;
            } else {
                record->SetNameSpelling(definition->GetName());
            }
        }
    }
    std::vector<std::wstring> lines;
    int result = 1;
    for (POSITION at = GetHeadPosition(); at != nullptr;) {
        const auto* record = static_cast<const ZUB_CObjCfgRecord*>(GetNext(at));
        CString line;
        if (!record->FormatLine(line)) {
            // A value that cannot be written must not cost the values behind it their place.
            ZubInternalErrorText(0, kSource, __LINE__, record->GetName());
            result = 0;
            continue;
        }
        lines.emplace_back(static_cast<LPCWSTR>(line));
    }
    if (!dorvanui::detail::WriteTextLines(m_fileName, lines, kSource)) return 0;
    m_exists = 1;
    return result;
}
