// Which definition file a file object of this library reads and writes, and the reading and
// writing of its records, as LAYER.DEF and LAY_EXKL.DEF share them (not exported).
//
// The file lives in the project folder ("PLVXPRJ" + "\" + name) or the product's common folder
// ("PLAVEX" + "\COMMON\" + name). The object keeps the chosen path, whether a path was chosen and
// whether the file existed when it was chosen; a new object has no file.
#pragma once

#include <new>
#include <string>
#include <vector>

#include "CString.h"
#include "PDB_Error.h"
#include "collList.h"
#include "wintypes.h"

#include "CfgDefFile.h"

namespace cfglib {

class CfgDefLocation {
public:
    // Whether a missing file is reported, given the folder that was chosen (project flag).
    using MissingFileRule = bool (*)(int projectFlag);

    // `fileName` ("LAYER.DEF", ...) is the file's own name and must outlive the object.
    CfgDefLocation(LPCWSTR fileName, MissingFileRule reportMissing);

    // Chooses the project file (flag not 0) or the common file (0). A file chosen before is
    // forgotten first, so that a failed choice never reads the old one. An unset folder value
    // gives no file without a report; a missing file gives no file, reported as the rule says.
    // Result: 1 when the chosen file exists.
    int choose(int projectFlag);
    // The name is upper-cased and given the extension ".DEF". A full path ("X:...") of an
    // existing file is used as it is; any other name selects the common file when it contains
    // the file's own name, else the project file. 1, or 0 after a report (null name, no file).
    int chooseByName(LPCWSTR fileName);

    // Appends the file's records to `list`. Pieces of fewer than 2 characters are skipped, and
    // comment lines (";" or a line feed first) when `skipComments`; every other line loses one
    // final line feed or carriage return, has its DOS umlauts converted, is parsed into `work`,
    // and a copy of `work` is handed to list.AddValue. Result: 1 when every line was read;
    // without an existing file 0, not reported. A failed step is reported and ends reading with
    // 0; the records read before stay.
    template <class Record, class List>
    [[nodiscard]] int readRecords(bool skipComments, Record& work, List& list) const;
    // Writes the GetLine of every record of `list` (elements of type Record) through
    // writeDefLines. Without a chosen file or with an empty list: 0. A record that gives an
    // empty line is reported and gives 0 with the file left as it was.
    template <class Record>
    [[nodiscard]] int saveRecords(CObList& list) const;

    // The chosen path ("" when none) and whether it existed when chosen.
    LPCWSTR path() const { return m_path.GetString(); }
    int fileExists() const { return m_fileExists; }

private:
    // The record lines of the file as readRecords describes them; false after a report when
    // the file cannot be read.
    [[nodiscard]] bool readRecordLines(bool skipComments, std::vector<std::wstring>& lines) const;

    LPCWSTR m_fileName;  // not owned: a literal of the file object's class
    MissingFileRule m_reportMissing;
    CString m_path;
    int m_nameSet = 0;
    int m_fileExists = 0;
};

template <class Record, class List>
int CfgDefLocation::readRecords(bool skipComments, Record& work, List& list) const {
    if (!m_nameSet || !m_fileExists) return 0;
    std::vector<std::wstring> lines;
    if (!readRecordLines(skipComments, lines)) return 0;
    for (const auto& line : lines) {
        if (!work.SetFromLine(line.c_str())) {
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
        }
        auto* record = new (std::nothrow) Record(work);
        if (!record) {
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
        }
        if (!list.AddValue(record)) {
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
        }
    }
    return 1;
}

template <class Record>
int CfgDefLocation::saveRecords(CObList& list) const {
    if (!m_nameSet || list.IsEmpty()) return 0;
    std::vector<std::wstring> lines;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CString line = static_cast<Record*>(list.GetNext(pos))->GetLine();
        if (line.IsEmpty()) {
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
        }
        lines.emplace_back(line.GetString());
    }
    return writeDefLines(m_path.GetString(), lines) ? 1 : 0;
}

}  // namespace cfglib
