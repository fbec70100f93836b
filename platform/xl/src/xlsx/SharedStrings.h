// The texts of a package's cells, each distinct one kept once in the order it first came, and
// written as xl/sharedStrings.xml.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "XmlBuffer.h"
#include "ZipPackage.h"

namespace xl {

class SharedStrings {
public:
    SharedStrings();
    // The index of `s` among the texts. It is kept by reference: the cells outlive the writing.
    int index(std::wstring_view s);
    void write(ZipPackage& zip) const;

private:
    // An open table of the texts by hash, at most half full.
    struct Slot {
        std::uint64_t hash = 0;
        int index = -1;
    };
    void grow();

    std::vector<Slot> slots_;
    std::vector<std::wstring_view> strings_;
    XmlBuffer xml_;  // the <si> elements so far
    long count_ = 0;
};

}  // namespace xl
