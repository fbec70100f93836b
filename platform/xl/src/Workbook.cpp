/*
 * Keeps the cells of a sheet in 16-byte slots, sorted by row and then column in runs of at most
 * 512, and works out row positions and outline levels. Worksheet calls use find to get a slot and
 * then enter or full to work on it. Styles and texts lie in a store that the slots refer to by
 * position. Formulas, long texts and cells handed out by reference become full cells, and no code
 * here makes them compact again. Walks go through shown instead, which leaves the slots compact.
 */
#include "xl/Workbook.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace xl {

namespace {

constexpr size_t kRun = 512;              // slots of one run at most
constexpr size_t kTextBlock = 1 << 16;    // characters of one text block
constexpr size_t kLongText = 4096;        // longer texts are kept in a full cell
constexpr size_t kMaxTextBlocks = 65535;  // so that a text's place fits 32 bits

enum Kind : std::uint8_t { kEmpty, kNumber, kBoolean, kText, kFull };

struct StyleHash {
    size_t operator()(const CellStyle& s) const {
        size_t h = std::hash<std::wstring_view>{}(s.fontName);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<double>{}(s.fontSize));
        mix(s.fontColour);
        mix(size_t(s.bold) | size_t(s.italic) << 1 | size_t(s.filled) << 2 | size_t(s.locked) << 3);
        mix(s.fillColour);
        for (const BorderEdge* e : {&s.left, &s.top, &s.bottom, &s.right}) mix(size_t(std::uint32_t(e->lineStyle)) << 32 | e->colour);
        mix(std::hash<std::wstring>{}(s.numberFormat));
        return h;
    }
};

}  // namespace

// 16 bytes a cell: where it is, what it holds and its style.
struct CellMap::Slot {
    std::uint32_t row : 24;
    std::uint32_t kind : 4;
    std::uint32_t quotePrefix : 1;
    std::uint16_t column;
    std::uint16_t style;
    // `kind` says which member counts: `number`, `boolean`, `text` or, for a full cell, `full` as
    // an index into the store's full cells. An empty cell uses none.
    union {
        double number;
        bool boolean;
        struct {
            std::uint32_t offset, length;
        } text;
        std::uint32_t full;
    } v;

    static Slot at(key_type at) {
        static_assert(sizeof(Slot) == 16);
        // The limits are those of the fields, row 16,777,215 and column 65,535; a larger value
        // would be cut off and land on another cell.
        if (at.first < 0 || at.first > 0xFFFFFF || at.second < 0 || at.second > 0xFFFF)
            throw std::out_of_range("no cell of a sheet");
        Slot s{};
        s.row = std::uint32_t(at.first);
        s.column = std::uint16_t(at.second);
        return s;
    }
    key_type key() const { return {int(row), int(column)}; }
};

// What the slots refer to: the styles, the texts and the full cells; and the cells a walk has
// handed out.
struct CellMap::Store {
    std::vector<CellStyle> styles{CellStyle{}};
    std::unordered_map<CellStyle, std::uint32_t, StyleHash> styleIndex{{CellStyle{}, 0}};
    std::uint32_t recent[4] = {};  // the styles found last, looked at before the index
    // Each distinct text once, in blocks of kTextBlock characters that never move.
    std::vector<std::vector<wchar_t>> texts;
    std::unordered_map<std::wstring_view, std::uint32_t> textIndex;
    std::deque<Cell> full;
    // Compact cells as handed out by walks, by what they hold.
    struct Shown {
        // The raw bits of the number, the Boolean, or a text's offset in the low and its length in
        // the high 32 bits. Each distinct text is stored once, so equal texts give equal payloads.
        std::uint64_t payload;
        std::uint32_t kind, style;
        bool operator==(const Shown&) const = default;
    };
    struct ShownHash {
        size_t operator()(const Shown& s) const {
            return std::hash<std::uint64_t>{}(s.payload ^ (std::uint64_t(s.kind) << 59) ^ (std::uint64_t(s.style) << 40));
        }
    };
    std::unordered_map<Shown, const Cell*, ShownHash> shownIndex;
    std::deque<Cell> shown;
    // Blocks of runs of slots, growing to 64 runs a block.
    std::vector<std::unique_ptr<Slot[]>> slotBlocks;
    Slot* nextRun = nullptr;
    size_t runsLeft = 0, blockRuns = 4;

    // Room for one run of slots.
    Slot* carve() {
        // Blocks hold 4, 8, 16, 32 and then 64 runs, so a small sheet takes 2048 slots (32 KB) at
        // first. New slots are uninitialised; a run's count says how many may be read.
        if (runsLeft == 0) {
            nextRun = slotBlocks.emplace_back(new Slot[blockRuns * kRun]).get();
            runsLeft = blockRuns;
            blockRuns = std::min<size_t>(blockRuns * 2, 64);
        }
        Slot* run = nextRun;
        nextRun += kRun;
        --runsLeft;
        return run;
    }

    Store() = default;
    // Slots refer to styles, texts and full cells by position, so copying these lists in order
    // keeps copied slots right. The text index has to be built anew, as its keys must view this
    // store's characters and not those of `other`. The cells handed out to walks are not copied.
    Store(const Store& other)
        : styles(other.styles), styleIndex(other.styleIndex), texts(other.texts), full(other.full) {
        for (auto [text, offset] : other.textIndex) textIndex.emplace(view(offset, text.size()), offset);
    }

    std::uint32_t intern(const CellStyle& style) {
        // A stretch of cells in the same style is settled here without hashing. The result is 32
        // bits wide because it may pass what a slot can hold; restyle checks for that.
        for (std::uint32_t index : recent)
            if (styles[index] == style) return index;
        auto [it, added] = styleIndex.try_emplace(style, std::uint32_t(styles.size()));
        if (added) styles.push_back(style);
        std::copy_backward(recent, recent + 3, recent + 4);
        return recent[0] = it->second;
    }
    std::wstring_view view(std::uint32_t offset, size_t length) const {
        return {texts[offset / kTextBlock].data() + offset % kTextBlock, length};
    }
    // Keeps the text for the slot; false when there is no room (a full cell takes it then).
    bool addText(std::wstring_view t, Slot& slot) {
        if (t.size() > kLongText) return false;
        auto known = textIndex.find(t);
        if (known == textIndex.end()) {
            // view reads a text from a single block, so one that does not fit into the rest of the
            // last block begins a new one.
            if (texts.empty() || texts.back().size() + t.size() > kTextBlock) {
                if (texts.size() >= kMaxTextBlocks) return false;
                texts.emplace_back().reserve(kTextBlock);
            }
            std::vector<wchar_t>& block = texts.back();
            // With 100 characters in the third block the offset is 2 * 65536 + 100 = 131172, which
            // view divides back into block 2 and position 100.
            const auto offset = std::uint32_t((texts.size() - 1) * kTextBlock + block.size());
            block.insert(block.end(), t.begin(), t.end());
            known = textIndex.emplace(view(offset, t.size()), offset).first;
        }
        slot.kind = kText;
        slot.v.text.offset = known->second;
        slot.v.text.length = std::uint32_t(t.size());
        return true;
    }
    std::wstring_view text(const Slot& slot) const { return view(slot.v.text.offset, slot.v.text.length); }
    // The compact cell of `slot` as a `Cell`.
    Cell make(const Slot& slot) const {
        Cell cell;
        switch (slot.kind) {
        case kNumber: cell.value = slot.v.number; break;
        case kBoolean: cell.value = slot.v.boolean; break;
        case kText: cell.value = std::wstring(text(slot)); break;
        default: break;
        }
        cell.quotePrefix = slot.quotePrefix;
        cell.style = styles[slot.style];
        return cell;
    }
};

CellMap::CellMap() : store_(std::make_unique<Store>()) {}

CellMap::CellMap(const CellMap& other)
    : store_(std::make_unique<Store>(*other.store_)), size_(other.size_) {
    for (const Run& run : other.chunks_) {
        chunks_.push_back(Run{store_->carve(), run.count});
        std::copy(run.slots, run.slots + run.count, chunks_.back().slots);
    }
}

CellMap::~CellMap() = default;

CellMap::const_iterator CellMap::end() const { return const_iterator(this, chunks_.size(), 0); }

// Finds the slot of `at`. If there is none it returns null or, with `make`, inserts an empty slot
// in key order. An insertion can shift slots or split a run, so slot pointers from earlier calls
// must not be used after it.
CellMap::Slot* CellMap::find(key_type at, bool make) {
    // The slot found last or the one after it: a cell written and then styled, or a row
    // walked cell by cell.
    if (lastChunk_ < chunks_.size()) {
        Run& run = chunks_[lastChunk_];
        if (lastSlot_ < run.count && run.slots[lastSlot_].key() == at) return &run.slots[lastSlot_];
        if (lastSlot_ + 1 < run.count && run.slots[lastSlot_ + 1].key() == at) return &run.slots[++lastSlot_];
    }
    // After the last cell: a sheet filled row by row.
    if (chunks_.empty() || chunks_.back().slots[chunks_.back().count - 1].key() < at) {
        if (!make) return nullptr;
        // Appending begins a new run when the last one is full instead of splitting it, so a sheet
        // filled in order gets runs of 512 slots.
        if (chunks_.empty() || chunks_.back().count >= kRun) chunks_.push_back(Run{store_->carve(), 0});
        Run& run = chunks_.back();
        run.slots[run.count++] = Slot::at(at);
        ++size_;
        lastChunk_ = chunks_.size() - 1;
        lastSlot_ = run.count - 1;
        return &run.slots[lastSlot_];
    }
    // The run that holds it: the last one that does not begin after it.
    auto found = std::upper_bound(chunks_.begin(), chunks_.end(), at,
                                  [](const key_type& k, const Run& r) { return k < r.slots[0].key(); });
    if (found != chunks_.begin()) --found;
    size_t ci = size_t(found - chunks_.begin());
    Run* run = &chunks_[ci];
    Slot* slot = std::lower_bound(run->slots, run->slots + run->count, at,
                                  [](const Slot& s, const key_type& k) { return s.key() < k; });
    size_t si = size_t(slot - run->slots);
    if (si == run->count || slot->key() != at) {
        if (!make) return nullptr;
        if (run->count == kRun) {  // a full run is split in halves first
            Run upper{store_->carve(), std::uint32_t(kRun / 2)};
            std::copy(run->slots + kRun / 2, run->slots + kRun, upper.slots);
            run->count = std::uint32_t(kRun / 2);
            chunks_.insert(chunks_.begin() + std::ptrdiff_t(ci) + 1, upper);
            // With `si` 300 the new slot goes to place 44 of the upper half; with 256 it becomes
            // the last slot of the lower half.
            if (si > kRun / 2) ++ci, si -= kRun / 2;
            run = &chunks_[ci];
        }
        std::copy_backward(run->slots + si, run->slots + run->count, run->slots + run->count + 1);
        run->slots[si] = Slot::at(at);
        ++run->count;
        ++size_;
    }
    lastChunk_ = ci;
    lastSlot_ = si;
    return &chunks_[ci].slots[si];
}

// Turns a compact slot into a full cell and returns that. make has to read the slot before
// `v.full` overwrites the value in the union. Later additions to the end of the deque leave the
// reference valid.
Cell& CellMap::full(Slot& slot) {
    if (slot.kind == kFull) return store_->full[slot.v.full];
    store_->full.push_back(store_->make(slot));
    slot.kind = kFull;
    slot.v.full = std::uint32_t(store_->full.size() - 1);
    return store_->full.back();
}

// Gives a walk a `Cell` without making the slot full. Slots with equal kind, value, prefix and
// style share one cell, so a column of 10,000 equal numbers in one style adds a single one.
const Cell& CellMap::shown(const Slot& slot) const {
    if (slot.kind == kFull) return store_->full[slot.v.full];
    Store::Shown key{0, slot.kind | std::uint32_t(slot.quotePrefix) << 4, slot.style};
    if (slot.kind == kNumber) std::memcpy(&key.payload, &slot.v.number, sizeof key.payload);
    else if (slot.kind == kBoolean) key.payload = slot.v.boolean;
    else if (slot.kind == kText) key.payload = slot.v.text.offset | std::uint64_t(slot.v.text.length) << 32;
    auto [it, added] = store_->shownIndex.try_emplace(key, nullptr);
    if (added) it->second = &store_->shown.emplace_back(store_->make(slot));
    return *it->second;
}

// Types into a slot and keeps it compact where it can. The style stays unless a percentage is
// typed, and an emptied cell keeps its slot.
void CellMap::enter(Slot& slot, std::wstring_view typed) {
    if (slot.kind == kFull) return Worksheet::enter(full(slot), typed);
    EntryView e = typedEntryView(typed);
    // Formulas and long texts are kept in full cells.
    if (e.kind == Entry::Kind::Formula || (e.kind == Entry::Kind::Text && !store_->addText(e.text, slot)))
        return Worksheet::enter(full(slot), typed);
    slot.quotePrefix = e.quotePrefix;
    switch (e.kind) {
    case Entry::Kind::Empty: slot.kind = kEmpty; break;
    case Entry::Kind::Number:
        slot.kind = kNumber;
        slot.v.number = e.number;
        // The number must already be in the slot, since restyle may make the cell full and copies
        // the value then.
        if (e.percent) restyle(slot, [](CellStyle& s, const void*) { s.numberFormat = L"0%"; }, nullptr);
        break;
    case Entry::Kind::Boolean:
        slot.kind = kBoolean;
        slot.v.boolean = e.boolean;
        break;
    case Entry::Kind::Text:  // kept above
    case Entry::Kind::Formula: break;
    }
}

const CellStyle& CellMap::styleOf(const Slot& slot) const {
    return slot.kind == kFull ? store_->full[slot.v.full].style : store_->styles[slot.style];
}

// Applies `change` to a copy of the style and points the slot at the result. `change` may run
// twice, on the copy and again on a full cell when the index passes 65535, so it must depend on
// its arguments alone.
void CellMap::restyle(Slot& slot, void (*change)(CellStyle&, const void*), const void* context) {
    if (slot.kind == kFull) return change(full(slot).style, context);
    CellStyle style = store_->styles[slot.style];
    change(style, context);
    if (style == store_->styles[slot.style]) return;
    const std::uint32_t index = store_->intern(style);
    if (index > 0xFFFF) return change(full(slot).style, context);  // more styles than a slot holds
    slot.style = std::uint16_t(index);
}

CellMap::const_iterator& CellMap::const_iterator::operator=(const const_iterator& other) {
    map_ = other.map_;
    chunk_ = other.chunk_;
    slot_ = other.slot_;
    entry_.reset();
    return *this;
}

CellMap::const_iterator::reference CellMap::const_iterator::operator*() const {
    const Slot& slot = map_->chunks_[chunk_].slots[slot_];
    if (!entry_) entry_.emplace(value_type{slot.key(), map_->shown(slot)});
    return *entry_;
}

CellMap::const_iterator& CellMap::const_iterator::operator++() {
    // After the last run this gives chunk `chunks_.size()` and slot 0, which is what end returns.
    if (++slot_ == map_->chunks_[chunk_].count) ++chunk_, slot_ = 0;
    entry_.reset();
    return *this;
}

Worksheet::Worksheet(const Worksheet& other)
    : name_(other.name_), cells_(std::make_unique<CellMap>(*other.cells_)), widths_(other.widths_),
      heights_(other.heights_),
      heightSums_(other.heightSums_), stale_(other.stale_), levels_(other.levels_), pictures_(other.pictures_), selection_(other.selection_) {}

Worksheet& Worksheet::operator=(const Worksheet& other) {
    if (this != &other) *this = Worksheet(other);
    return *this;
}

// Null where the sheet has no cell. A compact cell becomes full even for this read, so that the
// pointer leads to the cell's own storage and shows later edits.
const Cell* Worksheet::cell(CellRef at) const {
    CellMap::Slot* slot = cells_->find({at.row, at.column}, false);
    return slot ? &cells_->full(*slot) : nullptr;
}

Cell& Worksheet::cellAt(CellRef at) { return cells_->full(*cells_->find({at.row, at.column}, true)); }

void Worksheet::enter(CellRef at, std::wstring_view typed) { cells_->enter(*cells_->find({at.row, at.column}, true), typed); }

// Formula, value and prefix are replaced together, so nothing of the old entry remains. The style
// stays, except for the number format when a percentage is typed.
void Worksheet::enter(Cell& c, std::wstring_view typed) {
    EntryView e = typedEntryView(typed);
    c.formula.clear();
    c.quotePrefix = e.quotePrefix;
    switch (e.kind) {
    case Entry::Kind::Empty: c.value = std::monostate{}; break;
    case Entry::Kind::Number:
        c.value = e.number;
        if (e.percent) c.style.numberFormat = L"0%";
        break;
    case Entry::Kind::Boolean: c.value = e.boolean; break;
    case Entry::Kind::Text: c.value = std::wstring(e.text); break;
    case Entry::Kind::Formula:
        c.value = std::monostate{};
        c.formula = e.text;
        break;
    }
}

double Worksheet::columnWidth(int column) const {
    auto it = widths_.find(column);
    return it == widths_.end() ? kDefaultColumnWidth : it->second;
}

double Worksheet::rowHeight(int row) const {
    auto it = heights_.find(row);
    return it == heights_.end() ? kDefaultRowHeight : it->second;
}

void Worksheet::setRowHeight(int row, double height) {
    heights_[row] = height;
    stale_ = std::min(stale_, row);
}

// The default heights of the rows above plus their summed differences from the default. With rows
// 3 and 5 each 10 higher than the default, the sums are (3, 10) and (5, 20), so row 5 is moved
// down by 10 and row 6 by 20.
double Worksheet::rowTop(int row) const {
    if (stale_ <= kMaxRow) {
        // Only the sums from the lowest changed row on are made again: a sheet filled from the
        // top keeps them in one pass.
        const auto byRow = [](const std::pair<int, double>& sum, int r) { return sum.first < r; };
        heightSums_.erase(std::lower_bound(heightSums_.begin(), heightSums_.end(), stale_, byRow), heightSums_.end());
        double added = heightSums_.empty() ? 0.0 : heightSums_.back().second;
        for (auto it = heights_.lower_bound(stale_); it != heights_.end(); ++it)
            heightSums_.emplace_back(it->first, added += it->second - kDefaultRowHeight);
        stale_ = kMaxRow + 1;
    }
    const auto above = std::lower_bound(heightSums_.begin(), heightSums_.end(), row,
                                        [](const std::pair<int, double>& sum, int r) { return sum.first < r; });
    return (row - 1) * kDefaultRowHeight + (above == heightSums_.begin() ? 0.0 : std::prev(above)->second);
}

// Binary search over the row tops, which needs heights that are not negative. A point on a border
// belongs to the row below it; one above the sheet gives row 1 and one beyond the end gives the
// last row.
int Worksheet::rowAt(double at, double& top) const {
    // The first row whose bottom lies below the point.
    int first = 1, last = kMaxRow;
    while (first < last) {
        const int middle = first + (last - first) / 2;
        if (rowTop(middle + 1) > at)
            last = middle;
        else
            first = middle + 1;
    }
    top = rowTop(first);
    return first;
}

int Worksheet::rowLevel(int row) const {
    auto it = levels_.find(row);
    return it == levels_.end() ? 0 : it->second;
}

// The whole range is checked before a level is changed, so a refusal leaves the levels as they
// were.
bool Worksheet::groupRows(int first, int last) {
    for (int r = first; r <= last; ++r)
        if (rowLevel(r) >= kMaxOutlineLevel) return false;
    for (int r = first; r <= last; ++r) levels_[r] = rowLevel(r) + 1;
    return true;
}

Worksheet& Workbook::addSheet(std::wstring name) { return sheets_.emplace_back(std::move(name)); }

}  // namespace xl
