// The byte level of the proxy graphics stream (aced/proxy_graphics.h): commands of
// little-endian values, and the bit-coded data of lightweight polylines.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"

namespace aced {

namespace cmd {
constexpr std::uint32_t kCircle = 2, kArc = 4, kPolyline = 6, kPolygon = 7, kMesh = 8, kShell = 9, kXline = 12,
                        kRay = 13, kColor = 14, kLayer = 16, kLinetype = 18, kFill = 20, kTrueColor = 22,
                        kLineWeight = 23, kLinetypeScale = 24, kThickness = 25, kPolylineWithNormal = 32,
                        kLwPolyline = 33, kUnicodeText2 = 38;
}

// The commands of one stream; finish() puts the head (total size, command count) before them.
class StreamWriter {
public:
    void begin(std::uint32_t type) {
        m_start = m_body.size();
        u32(0);   // the size, set by end()
        u32(type);
    }
    void end() {
        while ((m_body.size() - m_start) % 4 != 0) m_body.push_back(0);
        const auto size = static_cast<std::uint32_t>(m_body.size() - m_start);
        std::memcpy(m_body.data() + m_start, &size, 4);
        ++m_count;
    }
    void u32Command(std::uint32_t type, std::uint32_t value) {
        begin(type);
        u32(value);
        end();
    }
    void doubleCommand(std::uint32_t type, double value) {
        begin(type);
        real(value);
        end();
    }

    void u32(std::uint32_t v) { raw(&v, 4); }
    void real(double v) { raw(&v, 8); }
    void point(const AcGePoint3d& p) {
        real(p.x);
        real(p.y);
        real(p.z);
    }
    void vector(const AcGeVector3d& v) {
        real(v.x);
        real(v.y);
        real(v.z);
    }
    // UTF-16, two zero bytes, then zeros up to the next multiple of 4 from the command's start.
    void utf16(const std::wstring& text) {
        auto unit = [this](std::uint32_t u) {
            m_body.push_back(static_cast<std::uint8_t>(u & 0xFF));
            m_body.push_back(static_cast<std::uint8_t>(u >> 8));
        };
        for (wchar_t c : text) {
            auto u = static_cast<std::uint32_t>(c);
            if (u >= 0x10000 && u <= 0x10FFFF) {
                u -= 0x10000;
                unit(0xD800 | (u >> 10));
                unit(0xDC00 | (u & 0x3FF));
            } else {
                unit(u <= 0xFFFF ? u : 0xFFFD);
            }
        }
        unit(0);
        while ((m_body.size() - m_start) % 4 != 0) m_body.push_back(0);
    }
    void bytes(const std::vector<std::uint8_t>& b) { m_body.insert(m_body.end(), b.begin(), b.end()); }

    // The stream (replacing `out`): its head alone when it has no command.
    void finish(std::vector<std::uint8_t>& out) const {
        out.clear();
        out.reserve(m_body.size() + 8);
        const auto total = static_cast<std::uint32_t>(m_body.size() + 8);
        const std::uint8_t* t = reinterpret_cast<const std::uint8_t*>(&total);
        const std::uint8_t* n = reinterpret_cast<const std::uint8_t*>(&m_count);
        out.insert(out.end(), t, t + 4);
        out.insert(out.end(), n, n + 4);
        out.insert(out.end(), m_body.begin(), m_body.end());
    }

private:
    void raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        m_body.insert(m_body.end(), b, b + n);
    }

    std::vector<std::uint8_t> m_body;
    std::size_t m_start = 0;
    std::uint32_t m_count = 0;
};

// Bit-coded values, most significant bit first; multi-byte values with their low byte first.
class BitWriter {
public:
    // The low `count` bits of value (count at most 32).
    void bits(std::uint32_t value, int count) {
        m_acc = (m_acc << count) | (value & ((std::uint64_t{1} << count) - 1));
        m_pending += count;
        while (m_pending >= 8) {
            m_pending -= 8;
            m_bytes.push_back(static_cast<std::uint8_t>(m_acc >> m_pending));
        }
        m_acc &= (std::uint64_t{1} << m_pending) - 1;
    }
    void rawBytes(const void* p, int n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        for (int i = 0; i < n; ++i) bits(b[i], 8);
    }
    void rawDouble(double v) { rawBytes(&v, 8); }
    // BS: 10 zero, 11 256, 01 and a byte, 00 and a short.
    void bitShort(int v) {
        if (v == 0) bits(2, 2);
        else if (v == 256) bits(3, 2);
        else if (v > 0 && v < 256) { bits(1, 2); bits(static_cast<std::uint32_t>(v), 8); }
        else { bits(0, 2); const auto s = static_cast<std::int16_t>(v); rawBytes(&s, 2); }
    }
    // BL: 10 zero, 01 and a byte, 00 and a long.
    void bitLong(std::int32_t v) {
        if (v == 0) bits(2, 2);
        else if (v > 0 && v < 256) { bits(1, 2); bits(static_cast<std::uint32_t>(v), 8); }
        else { bits(0, 2); rawBytes(&v, 4); }
    }
    // BD: 01 one, 10 zero, 00 and a double.
    void bitDouble(double v) {
        if (v == 1.0) bits(1, 2);
        else if (v == 0.0 && !std::signbit(v)) bits(2, 2);
        else { bits(0, 2); rawDouble(v); }
    }
    // DD: 00 the default, 11 and a double.
    void defaultDouble(double v, double def) {
        if (std::memcmp(&v, &def, 8) == 0) bits(0, 2);
        else { bits(3, 2); rawDouble(v); }
    }
    // The bytes written, the last one filled up with zero bits.
    const std::vector<std::uint8_t>& bytes() {
        if (m_pending > 0) {
            m_bytes.push_back(static_cast<std::uint8_t>(m_acc << (8 - m_pending)));
            m_acc = 0;
            m_pending = 0;
        }
        return m_bytes;
    }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_acc = 0;   // the bits not yet in a whole byte, in its low m_pending bits
    int m_pending = 0;
};

}  // namespace aced
