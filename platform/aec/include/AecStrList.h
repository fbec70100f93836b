// Lists of texts of the AEC framework: an unsorted list keeps the order of adding.
#pragma once

#include <string>
#include <vector>

#include "adesk.h"

class AecStrListUnsorted {
public:
    virtual ~AecStrListUnsorted() = default;
    void add(const ACHAR* text) { m_items.emplace_back(text != nullptr ? text : L""); }
    int count() const { return static_cast<int>(m_items.size()); }
    const ACHAR* at(int index) const { return m_items[static_cast<std::size_t>(index)].c_str(); }
    bool isEmpty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }

private:
    std::vector<std::wstring> m_items;
};
