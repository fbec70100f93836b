// Least form of the area tree window registry: records and their destruction; the tree windows
// themselves are not made yet.
#include "MelvorAreaTree.h"

#include <cwchar>

#include "CWnd.h"

std::vector<ArchAreaTreeRecord>& areaTreeRegistry() {
    static std::vector<ArchAreaTreeRecord> records;
    return records;
}

ArchAreaTreeRecord* findAreaTreeRecord(const ACHAR* fileName) {
    for (ArchAreaTreeRecord& record : areaTreeRegistry())
        if (::wcscasecmp(record.fileName.GetString(), fileName != nullptr ? fileName : L"") == 0) return &record;
    return nullptr;
}

void destroyAllAreaTrees() {
    for (ArchAreaTreeRecord& record : areaTreeRegistry())
        for (CWnd* window : record.windows)
            if (window != nullptr && window->GetSafeHwnd() != nullptr) window->DestroyWindow();
    areaTreeRegistry().clear();
}
