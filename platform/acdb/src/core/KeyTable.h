// A table from nonzero 64-bit keys (handles, record addresses) to values, in one array with
// open addressing: no allocation per entry, as a drawing has an entry per object or record.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace acdbcore {

template <class Value>
class KeyTable {
public:
    void reserve(std::size_t n) {
        if (n * 2 > m_slots.size()) rehash(n * 2);
    }
    std::size_t size() const { return m_size; }
    // The value under the key, made (value-initialised) when missing; true when it was made.
    std::pair<Value*, bool> tryEmplace(std::uint64_t key) {
        if ((m_size + 1) * 2 > m_slots.size()) rehash(std::max<std::size_t>(16, m_slots.size() * 2));
        std::size_t i = slotOf(key);
        while (m_slots[i].key != 0) {
            if (m_slots[i].key == key) return {&m_slots[i].value, false};
            i = (i + 1) & (m_slots.size() - 1);
        }
        m_slots[i].key = key;
        ++m_size;
        return {&m_slots[i].value, true};
    }
    bool insert(std::uint64_t key) { return tryEmplace(key).second; }
    Value* find(std::uint64_t key) {
        return const_cast<Value*>(std::as_const(*this).find(key));
    }
    const Value* find(std::uint64_t key) const {
        if (m_slots.empty()) return nullptr;
        for (std::size_t i = slotOf(key); m_slots[i].key != 0; i = (i + 1) & (m_slots.size() - 1))
            if (m_slots[i].key == key) return &m_slots[i].value;
        return nullptr;
    }
    bool contains(std::uint64_t key) const { return find(key) != nullptr; }
    template <class F>
    void forEach(F f) const {
        for (const Slot& slot : m_slots)
            if (slot.key != 0) f(slot.key, slot.value);
    }

private:
    struct Slot {
        std::uint64_t key = 0;   // 0: empty
        Value value{};
    };
    // The top bits of the key times 2^64 / golden ratio: handles that follow each other spread
    // over the whole table.
    std::size_t slotOf(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void rehash(std::size_t atLeast) {
        std::size_t n = 16;
        int bits = 4;
        for (; n < atLeast; n *= 2) ++bits;
        m_shift = 64 - bits;
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(n));
        m_size = 0;
        for (Slot& slot : old)
            if (slot.key != 0) *tryEmplace(slot.key).first = std::move(slot.value);
    }

    std::vector<Slot> m_slots;   // a power of two in size, at most half full
    std::size_t m_size = 0;
    int m_shift = 64;            // 64 - log2 of the table's size
};

}  // namespace acdbcore
