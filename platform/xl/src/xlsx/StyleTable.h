// The cell formats of a package being written: one format per distinct cell style (with its
// quote prefix), each font, fill, border and number format kept once, written as xl/styles.xml.
#pragma once

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "XmlBuffer.h"
#include "xl/Workbook.h"

namespace xl {

class StyleTable {
public:
    StyleTable();

    // The index of the cell format for `style`. Format 0 is the workbook's Normal style; every
    // cell gets a format of its own kind from 1 on, so that each carries its whole style.
    int index(const CellStyle& style, bool quotePrefix) {
        for (const Recent& r : recent_)
            if (r.style != nullptr && r.quotePrefix == quotePrefix && *r.style == style) return r.index;
        return lookUp(style, quotePrefix);
    }

    void write(XmlBuffer& out) const;

private:
    struct Format {
        int numberFormat, font, fill, border;
        bool locked, quotePrefix;
    };
    struct Key {
        CellStyle style;
        bool quotePrefix;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    // The last few styles asked for: neighbouring cells mostly share one of them.
    struct Recent {
        const CellStyle* style = nullptr;
        bool quotePrefix = false;
        int index = 0;
    };
    using FontKey = std::tuple<std::wstring, double, Colour, bool, bool>;
    using BorderKey = std::array<std::pair<int, Colour>, 4>;

    int lookUp(const CellStyle& style, bool quotePrefix);
    // The index of `key` in `table`, a new one (after `first` - 1 reserved ones) when it is new;
    // `order` lists the keys by index.
    template <class K>
    static int intern(std::map<K, int>& table, std::vector<const K*>& order, const K& key, int first);

    std::unordered_map<Key, int, KeyHash> formats_;
    std::vector<Format> list_;  // by index, from 1
    std::map<FontKey, int> fonts_;
    std::vector<const FontKey*> fontList_;
    std::map<Colour, int> fills_;
    std::vector<const Colour*> fillList_;
    std::map<BorderKey, int> borders_;
    std::vector<const BorderKey*> borderList_;
    std::map<std::wstring, int> numberFormats_;
    std::vector<const std::wstring*> numberFormatList_;
    std::array<Recent, 8> recent_;
    std::size_t nextRecent_ = 0;
};

}  // namespace xl
