// Reading area_check.csv: the symbol code, the market types and the limits per area name.
#include <cwchar>

#include "AreaCheck.h"
#include "CStdioFile.h"
#include "acedfindfile.h"
#include "adscodes.h"
#include "afxmsgbox.h"

namespace {

// Characters of one read; a longer line continues as the next line.
constexpr UINT kReadLength = 511;

// The tried flag is kept apart from the table's complete flag, so a failed read is remembered and
// not repeated at each question. With a market type of −1, getAreaLimits finds nothing.
struct ModuleAreaCheck {
    bool tried = false;
    AreaCheckTable table;
    int marketType = -1;
    bool checkOn = false;
    AcDbObjectId layer;
};

ModuleAreaCheck& moduleState() {
    static ModuleAreaCheck state;
    return state;
}

// The next line with its line break, at most 510 characters; false at the end of the file.
bool readLine(CStdioFile& file, CString& line) {
    wchar_t buffer[kReadLength] = {};
    if (file.ReadString(buffer, kReadLength) == nullptr) return false;
    line = buffer;
    return true;
}

// Takes a copy, so the caller's line stays as read; the trim also removes the line break that
// readLine leaves on it.
CString trimmed(CString text) {
    text.Trim();
    return text;
}

// A whole record of `count` limit pairs from the line; null when a field is empty.
AreaCheck* recordOf(const CString& line, int count) {
    auto* record = new AreaCheck();
    record->name = getCsvField(line, 0);
    for (int i = 0; i < count; ++i) {
        // Field 0 is the name and the pairs follow it: with two market types, i = 1 takes fields 3
        // and 4 of name;l0;u0;l1;u1.
        const CString lower = getCsvField(line, 2 * i + 1);
        const CString upper = getCsvField(line, 2 * i + 2);
        if (lower.IsEmpty() || upper.IsEmpty()) {
            delete record;
            return nullptr;
        }
        // wcstod stops at the first character that is not part of a number, so the line break
        // after the last field does not disturb the value; text without a number counts as 0.
        record->lowerLimits[i] = std::wcstod(lower.GetString(), nullptr);
        record->upperLimits[i] = std::wcstod(upper.GetString(), nullptr);
    }
    return record;
}

}  // namespace

void AreaCheckTable::clearAreaChecks() {
    // GetNext moves pos on before the record is deleted. Emptying the list afterwards drops the
    // dead pointers, so a second call, such as the destructor's, finds nothing to delete.
    for (POSITION pos = areaChecks.GetHeadPosition(); pos != nullptr;) delete areaChecks.GetNext(pos);
    areaChecks.RemoveAll();
}

// Skips k separators, then cuts up to the next one. For "Office;10;20" and k = 1, start is 7 and
// end is 9, which gives "10"; k = 2 finds no further separator and takes the rest.
CString getCsvField(const CString& line, int k) {
    int start = 0;
    for (int i = 0; i < k; ++i) {
        const int separator = line.Find(L';', start);
        if (separator < 0) return CString();
        start = separator + 1;
    }
    const int end = line.Find(L';', start);
    return end < 0 ? line.Mid(start) : line.Mid(start, end - start);
}

CString readAreaCheckFile(const wchar_t* path, AreaCheckTable& table) {
    table.complete = false;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return L"file area_check.csv not found!";
    CString line;
    if (!readLine(file, line)) return L"area_check.csv seems to be empty!";
    table.symbolCode = trimmed(line);
    if (!readLine(file, line)) return L"Error reaading code in area_check.csv!";
    table.marketTypeCount = static_cast<int>(std::wcstol(line.GetString(), nullptr, 10));
    // More names than the limit arrays hold are not read at all.
    if (table.marketTypeCount > kMaxMarketTypes) return L"More than 10 Market types are not possible!";
    for (int i = 0; i < table.marketTypeCount; ++i) {
        if (!readLine(file, line)) return L"Error reading names of market-types in file area_check.csv";
        table.marketTypeNames.Add(trimmed(line));
    }
    table.clearAreaChecks();
    while (readLine(file, line)) {
        // One bad line ends the reading before complete is set, so getMarketTypeNames then refuses
        // the whole file.
        AreaCheck* record = getCsvField(line, 0).IsEmpty() ? nullptr : recordOf(line, table.marketTypeCount);
        if (record == nullptr) return L"Error reading area limits in area_check.csv";
        table.areaChecks.AddTail(record);
    }
    table.complete = true;
    return CString();
}

void loadAreaCheckFile() {
    ModuleAreaCheck& state = moduleState();
    // Set before the search, so areaCheckFileRead does not search again for a file that was not
    // found; that case returns without a message.
    state.tried = true;
    state.table.complete = false;
    wchar_t path[257] = {};
    if (acedFindFile(L"area_check.csv", path, 257) != RTNORM) return;
    const CString message = readAreaCheckFile(path, state.table);
    if (!message.IsEmpty()) AfxMessageBox(message, MB_OK);
}

bool areaCheckFileRead() {
    ModuleAreaCheck& state = moduleState();
    if (!state.tried) loadAreaCheckFile();
    return state.table.complete;
}

bool getMarketTypeNames(CStringArray& names) {
    if (!areaCheckFileRead()) return false;
    const CStringArray& found = moduleState().table.marketTypeNames;
    for (INT_PTR i = 0; i < found.GetSize(); ++i) names.Add(found[i]);
    return true;
}

bool getAreaLimits(const CString& areaName, double& lower, double& upper) {
    // Does not start the reading itself: until the file is read the list is empty and the answer
    // is false.
    const ModuleAreaCheck& state = moduleState();
    const int index = state.marketType;
    if (index < 0 || index >= kMaxMarketTypes) return false;
    for (POSITION pos = state.table.areaChecks.GetHeadPosition(); pos != nullptr;) {
        const auto* record = static_cast<const AreaCheck*>(state.table.areaChecks.GetNext(pos));
        // The first match wins, so a later row with the same name has no effect.
        if (record->name.CompareNoCase(areaName) != 0) continue;
        lower = record->lowerLimits[index];
        upper = record->upperLimits[index];
        return true;
    }
    return false;
}

void cacheAreaCheckSettings(int marketType, bool checkOn, AcDbObjectId layer) {
    ModuleAreaCheck& state = moduleState();
    state.marketType = marketType;
    state.checkOn = checkOn;
    state.layer = layer;
}

AreaCheckState cachedAreaCheckState() {
    const ModuleAreaCheck& state = moduleState();
    return {state.marketType, state.checkOn, state.layer, state.table.symbolCode, state.table.marketTypeCount};
}

// The flags are left alone, so a file already tried is not read again by areaCheckFileRead after
// this.
void freeAreaChecks() { moduleState().table.clearAreaChecks(); }
