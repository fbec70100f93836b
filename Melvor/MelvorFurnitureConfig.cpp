#include "MelvorFurnitureConfig.h"

#include <cwchar>
#include <cwctype>
#include <utility>
#include <vector>

#include "AecDbZone.h"
#include "AcDbObjectPointer.h"
#include "CStdioFile.h"
#include "MelvorAreaTreeNodes.h"
#include "MelvorFurniture.h"
#include "MelvorFurnitureAssign.h"
#include "MelvorGeometry.h"
#include "MelvorProtocolService.h"
#include "MelvorTexts.h"
#include "acedfindfile.h"
#include "adscodes.h"
#include "afxmsgbox.h"

namespace {

constexpr const wchar_t* kConfigFile = L"eval_blocks.cfg";
constexpr int kFindBuffer = 511;
constexpr int kFontSize = 10;

void showMessage(unsigned int number) { AfxMessageBox(melvorText(number), MB_OK); }

// The configuration: prefixes and the group lengths that belong to them.
struct Config {
    CStringArray prefixes;
    std::vector<unsigned> numbers;
};

// A group length past the longest block name can match nothing.
constexpr int kMaxGroupLength = 255;

// Leading blanks skipped, digits up to the first other character; 0 without any, and 0 for a
// number past kMaxGroupLength (which would otherwise overflow and come back as a small one).
int leadingNumber(const CString& text) {
    const wchar_t* p = text.GetString();
    while (*p == L' ' || *p == L'\t') ++p;
    int n = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        n = n * 10 + (*p - L'0');
        if (n > kMaxGroupLength) return 0;
    }
    return n;
}

// Reads the file into the configuration; the message number that ends the evaluation, or 0.
unsigned readConfig(Config& config) {
    wchar_t path[kFindBuffer + 1] = {};
    if (acedFindFile(kConfigFile, path, kFindBuffer) != RTNORM) return 29;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) return 30;
    CString line;
    while (file.ReadString(line)) {
        line.TrimRight(L"\r");
        const int separator = line.Find(L';');
        if (separator < 0) continue;
        const int n = leadingNumber(line.Mid(separator + 1));
        if (n < 1) continue;
        config.prefixes.Add(line.Left(separator));
        config.numbers.push_back(static_cast<unsigned>(n));
    }
    file.Close();
    return config.prefixes.GetSize() == 0 ? 31 : 0;
}

bool inSelection(const AcDbObjectIdArray& selection, const AcDbObjectId& id) {
    for (const AcDbObjectId& selected : selection)
        if (selected == id) return true;
    return false;
}

// Deletes and removes the block objects for which `drop` holds.
template <class Drop>
void dropBlocks(CBlockList& blocks, Drop drop) {
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr;) {
        const POSITION here = pos;
        auto* block = static_cast<CBlockObject*>(blocks.GetNext(pos));
        if (!drop(*block)) continue;
        blocks.RemoveAt(here);
        delete block;
    }
}

// Assigns the blocks to the area group alone and keeps those that lie in it; false after message
// 34 when the group cannot be opened. `name` receives the group's name.
bool keepBlocksInGroup(const AcDbObjectId& groupId, CString& name) {
    CFlaechenGruppe group;
    {
        AcDbObjectPointer<AecDbZone> zone(groupId, AcDb::kForRead);
        if (zone.openStatus() != Acad::eOk) {
            showMessage(34);
            return false;
        }
        name = zone->name();
        getAreaGroupRings(zone, group.m_rings);
    }
    CObList groups;
    if (!group.m_rings.empty()) {
        group.m_name = name;
        group.m_groupId = groupId;
        group.m_ringCount = static_cast<int>(group.m_rings.size());
        group.m_groupColor = getTreeNodeNumber(groupId);
        groups.AddTail(&group);
    }
    assignBlocksToAreaGroups(groups, false);
    dropBlocks(furnitureBlockList(), [](const CBlockObject& b) { return b.m_assignmentCount != 1; });
    return true;
}

// Orders by the index of the prefix, then by the rest of the name behind the prefix (without
// regard to case), exchanging neighbours until a pass exchanges nothing.
void sortByConfig(CBlockList& blocks, const Config& config) {
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        POSITION pos = blocks.GetHeadPosition();
        while (pos != nullptr) {
            const POSITION first = pos;
            blocks.GetNext(pos);
            if (pos == nullptr) break;
            auto* a = static_cast<CBlockObject*>(blocks.GetAt(first));
            auto* b = static_cast<CBlockObject*>(blocks.GetAt(pos));
            const int ia = findConfigPrefix(a->m_name, config.prefixes), ib = findConfigPrefix(b->m_name, config.prefixes);
            bool swap = ia > ib;
            if (ia == ib && ia >= 0) {
                const int length = config.prefixes[ia].GetLength();
                swap = a->m_name.Mid(length).CompareNoCase(b->m_name.Mid(length)) > 0;
            }
            if (swap) {
                blocks.SetAt(first, b);
                blocks.SetAt(pos, a);
                exchanged = true;
            }
        }
    }
}

void cell(const wchar_t* column, const CString& text) { svcSetZelle(column, text.GetString(), kFontSize, 0); }

// Writes the sheet of the sorted block list (ending in the sentinel).
void writeSheet(CBlockList& blocks, const Config& config, int mode, const CString& groupName) {
    auto valueOf = [mode](const CBlockObject& b) {
        if (mode != 2) return b.m_totalMeterLength;
        return b.m_assignments.empty() ? 0.0 : b.m_assignments.front().m_length;
    };
    // The group of a name: its first n characters, n configured for its prefix.
    auto groupPart = [&config](const CString& name, int index) {
        return index >= 0 ? name.Left(static_cast<int>(config.numbers[index])) : name;
    };

    svcSetStartZelle(1, 1);
    svcNeueZeile(0);
    if (mode == 2) {
        CString title;
        title.Format(melvorText(36).GetString(), groupName.GetString());
        cell(L"A", title);
        svcNeueZeile(0);
    }
    svcNeueZeile(0);
    cell(L"A", melvorText(37));
    cell(L"B", melvorText(38));
    cell(L"C", melvorText(39));
    svcNeueZeile(0);
    svcNeueZeile(0);

    POSITION pos = blocks.GetHeadPosition();
    const auto* first = static_cast<const CBlockObject*>(blocks.GetNext(pos));
    CString name = first->m_name, type = first->m_furnType;
    int index = findConfigPrefix(name, config.prefixes);
    double itemSum = valueOf(*first), groupSum = itemSum;
    while (pos != nullptr) {
        const auto* block = static_cast<const CBlockObject*>(blocks.GetNext(pos));
        const double v = valueOf(*block);
        if (block->m_name.CompareNoCase(name) == 0) {
            itemSum += v;
            groupSum += v;
            continue;
        }
        CString text;
        cell(L"A", name);
        cell(L"B", type);
        text.Format(L"%.2lf", itemSum / 100.0);
        cell(L"C", text);
        svcNeueZeile(0);
        const int blockIndex = findConfigPrefix(block->m_name, config.prefixes);
        const bool groupChanges =
            blockIndex != index || groupPart(block->m_name, index).CompareNoCase(groupPart(name, index)) != 0;
        if (groupChanges) {
            svcNeueZeile(0);
            text.Format(L"Sum %s: %.2lf", groupPart(name, index).GetString(), groupSum / 100.0);
            cell(L"A", text);
            svcNeueZeile(0);
            svcNeueZeile(0);
            groupSum = v;
        } else {
            groupSum += v;
        }
        itemSum = v;
        // In mode 2 a block outside the group keeps the current item.
        if (mode == 2 && block->m_assignments.empty()) continue;
        name = block->m_name;
        type = block->m_furnType;
        index = blockIndex;
    }
    svcPrintToExcel(nullptr);
}

}  // namespace

int findConfigPrefix(const CString& name, const CStringArray& prefixes) {
    for (INT_PTR i = 0; i < prefixes.GetSize(); ++i) {
        const int length = prefixes[i].GetLength();
        if (name.GetLength() >= length && name.Left(length).CompareNoCase(prefixes[i]) == 0) return static_cast<int>(i);
    }
    return -1;
}

void evaluateBlocksWithConfig(int mode, const AcDbObjectIdArray& selection, const AcDbObjectId& areaGroup) {
    Config config;
    if (const unsigned message = readConfig(config); message != 0) {
        showMessage(message);
        return;
    }
    clearFurnitureBlockLists();
    CStringList types;
    CStringArray tags;
    if (collectFurnitureBlocks(types, tags, AcDbObjectId(), nullptr) == 0) {
        showMessage(32);
        return;
    }
    CBlockList& blocks = furnitureBlockList();
    dropBlocks(blocks, [&](const CBlockObject& b) {
        return !b.m_metered || b.m_totalMeterLength <= 0.0 || (mode == 1 && !inSelection(selection, b.m_referenceId)) ||
               findConfigPrefix(b.m_name, config.prefixes) < 0;
    });
    if (blocks.IsEmpty()) {
        showMessage(33);
        return;
    }
    CString groupName;
    if (mode == 2 && !keepBlocksInGroup(areaGroup, groupName)) {
        clearFurnitureBlockLists();
        return;
    }
    sortByConfig(blocks, config);
    blocks.AddTail(newSentinelBlock());
    if (svcCreateExlProtokoll(0) == 0) {
        clearFurnitureBlockLists();
        showMessage(35);
        return;
    }
    writeSheet(blocks, config, mode, groupName);
    svcDeleteExlProtokoll();
    clearFurnitureBlockLists();
}
