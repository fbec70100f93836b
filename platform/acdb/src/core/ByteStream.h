// A growable byte buffer with a read/write position, little-endian scalars.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace acdbcore {

class ByteStream {
public:
    std::vector<std::uint8_t>& data() { return m_data; }
    const std::vector<std::uint8_t>& data() const { return m_data; }
    std::size_t pos() const { return m_pos; }
    void setPos(std::size_t pos) { m_pos = pos; }
    std::size_t size() const { return m_data.size(); }
    void clear() { m_data.clear(); m_pos = 0; }
    // A stream that only counts: writes move the position and keep no bytes.
    void setCountOnly(bool countOnly) { m_countOnly = countOnly; }

    // Writes at the position (overwriting what is there, growing at the end).
    void write(const void* src, std::size_t n) {
        if (m_countOnly) {
            m_pos += n;
            return;
        }
        if (m_pos + n > m_data.size()) m_data.resize(m_pos + n);
        if (n > 0) std::memcpy(m_data.data() + m_pos, src, n);
        m_pos += n;
    }
    // False, and nothing read, when fewer than n bytes are left.
    bool read(void* dest, std::size_t n) {
        if (m_pos + n > m_data.size()) return false;
        if (n > 0) std::memcpy(dest, m_data.data() + m_pos, n);
        m_pos += n;
        return true;
    }
    bool peek(std::uint8_t& byte) const {
        if (m_pos >= m_data.size()) return false;
        byte = m_data[m_pos];
        return true;
    }

    // Scalars as little-endian bytes (the machines we build for are little-endian; the
    // static_assert keeps it so).
    template <class T>
    void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        write(&value, sizeof(T));
    }
    template <class T>
    bool get(T& value) {
        return read(&value, sizeof(T));
    }

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_countOnly = false;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the byte format is little-endian");

}  // namespace acdbcore
