/*
 * Keeps the choice of one definition file and prepares its lines for the record templates of the
 * header. A choice must succeed before records are read or saved, since both templates give 0
 * without one. Text comes from readDefLines, is filtered and converted here, and only then reaches
 * the record parser.
 */
#include "CfgDefLocation.h"

#include "ZubEnv.h"
#include "detail/ZubCheck.h"

namespace cfglib {

CfgDefLocation::CfgDefLocation(LPCWSTR fileName, MissingFileRule reportMissing)
    : m_fileName(fileName), m_reportMissing(reportMissing) {}

int CfgDefLocation::choose(int projectFlag) {
    m_path.Empty();
    m_nameSet = 0;
    m_fileExists = 0;
    bool folderSet = false;
    const std::wstring path = defFilePath(projectFlag, m_fileName, folderSet);
    if (!folderSet) return m_fileExists;
    if (!defFileExists(path)) {
        // A rule that answers true makes this check fail, and the failed check is the report; the
        // result is 0 either way.
        ZUB_CHECK(!m_reportMissing(projectFlag));
        return m_fileExists;
    }
    m_path = path.c_str();
    m_nameSet = 1;
    m_fileExists = 1;
    return m_fileExists;
}

int CfgDefLocation::chooseByName(LPCWSTR fileName) {
    if (!ZUB_CHECK(fileName)) return 0;
    const std::wstring name = withDefExtension(fileName);
    if (name.size() > 1 && name[1] == L':' && defFileExists(name)) {
        m_path = name.c_str();
        m_nameSet = 1;
        m_fileExists = 1;
        return 1;
    }
    // The name only picks the folder; choose() builds the path from m_fileName. With
    // "LAY_EXKL.DEF" as own name, "lay_exkl" selects the common file and "other" the project file.
    const int projectFlag = name.find(m_fileName) == std::wstring::npos ? 1 : 0;
    if (!ZUB_CHECK(choose(projectFlag))) return 0;
    return 1;
}

bool CfgDefLocation::readRecordLines(bool skipComments, std::vector<std::wstring>& lines) const {
    std::vector<std::wstring> pieces;
    if (!ZUB_CHECK(readDefLines(m_path.GetString(), pieces))) return false;
    lines.clear();
    for (auto& line : pieces) {
        if (line.size() < 2) continue;
        if (skipComments && (line[0] == L';' || line[0] == L'\n')) continue;
        if (line.back() == L'\n' || line.back() == L'\r') line.pop_back();
        ZUB_ChangePlatformSymbols(line.data());
        lines.push_back(std::move(line));
    }
    return true;
}

}  // namespace cfglib
