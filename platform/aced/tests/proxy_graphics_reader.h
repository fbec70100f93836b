// A reader of the proxy graphics stream for tests, written from the format's description
// (aced/proxy_graphics.h) independently of the writer: each command with its values.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "AcGePoint3d.h"

namespace proxytest {

// Decodes a byte stream of drawing commands into plain values a test can compare. Reader::read()
// checks the stream's total size, then takes one command at a time: it sets the bounds m_start,
// m_at and m_end, and body() picks by type which values to pull from between them into a Command.
// The small readers move m_at forward and fail at m_end, and the failure passes up until read()
// returns nothing. Lightweight polylines are packed in bits, which Bits unpacks.
struct Command {
    std::uint32_t type = 0;
    std::vector<AcGePoint3d> points;   // points and vectors in their order
    std::vector<double> reals;
    std::vector<std::int64_t> ints;
    std::vector<double> bulges;        // lightweight polylines
    std::wstring text, font, bigFont;  // texts
};

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : m_b(bytes) {}

    // The commands, or nothing when the stream is damaged (sizes that do not add up, data
    // beyond a command's end).
    std::optional<std::vector<Command>> read() {
        std::uint32_t total = 0, count = 0;
        // The total includes these eight header bytes, so a stream without commands has total 8
        // and count 0 and gives an empty list, not nothing.
        if (!u32(0, total) || !u32(4, count) || total != m_b.size()) return std::nullopt;
        std::vector<Command> out;
        std::size_t at = 8;
        while (at < m_b.size()) {
            std::uint32_t size = 0, type = 0;
            // A command's size includes its own eight bytes of size and type. The lower limit also
            // keeps the loop moving: a size of 0 would read the same place for ever.
            if (!u32(at, size) || !u32(at + 4, type) || size < 8 || size % 4 != 0 || at + size > m_b.size())
                return std::nullopt;
            m_start = at;
            m_end = at + size;
            m_at = at + 8;
            Command c;
            c.type = type;
            if (!body(c)) return std::nullopt;
            out.push_back(std::move(c));
            // Steps by the written size and not by m_at, so values that body() leaves unread are
            // skipped.
            at += size;
        }
        if (out.size() != count) return std::nullopt;
        return out;
    }

private:
    bool body(Command& c) {
        switch (c.type) {
        case 2: return pt(c) && real(c) && pt(c);                                 // circle
        case 4: return pt(c) && real(c) && pt(c) && pt(c) && real(c) && num(c);  // arc
        case 6: case 7: return counted(c, 0);                                     // polyline, polygon
        case 32: return counted(c, 1);                                            // polyline + normal
        case 8: {                                                                 // mesh
            std::uint32_t rows = 0, cols = 0;
            if (!next(rows) || !next(cols)) return false;
            c.ints = {rows, cols};
            // The product is made in 64 bits: 65536 rows of 65536 columns would wrap to 0 in 32
            // bits and pass as an empty mesh.
            for (std::uint64_t i = 0; i < std::uint64_t{rows} * cols; ++i)
                if (!pt(c)) return false;
            return num(c) && num(c) && num(c);
        }
        case 9: {                                                                 // shell
            if (!counted(c, 0)) return false;
            std::uint32_t n = 0;
            if (!next(n)) return false;
            // The entries go to ints without their count: five entries and the three values after
            // them make eight ints.
            for (std::uint32_t i = 0; i < n; ++i) {
                std::uint32_t v = 0;
                if (!next(v)) return false;
                c.ints.push_back(static_cast<std::int32_t>(v));
            }
            return num(c) && num(c) && num(c);
        }
        case 12: case 13: return pt(c) && pt(c);                                  // xline, ray
        case 14: case 16: case 18: case 20: case 22: case 23: return num(c);      // traits
        case 24: case 25: return real(c);
        case 33: return lwpolyline(c);
        case 38: {                                                                // text
            if (!pt(c) || !pt(c) || !pt(c) || !utf16(c.text)) return false;
            if (!num(c) || !num(c)) return false;
            for (int i = 0; i < 4; ++i)
                if (!real(c)) return false;
            for (int i = 0; i < 9; ++i)
                if (!num(c)) return false;
            // Kept in a local only to move m_at past it to the two font names.
            std::wstring typeface;
            return utf16(typeface) && utf16(c.font) && utf16(c.bigFont);
        }
        default: return true;   // not read
        }
    }

    bool u32(std::size_t at, std::uint32_t& v) const {
        if (at + 4 > m_b.size()) return false;
        std::memcpy(&v, m_b.data() + at, 4);
        return true;
    }
    bool next(std::uint32_t& v) {
        if (m_at + 4 > m_end || !u32(m_at, v)) return false;
        m_at += 4;
        return true;
    }
    // Testing against m_end is enough, since read() has already held m_end within the buffer.
    bool nextReal(double& v) {
        if (m_at + 8 > m_end) return false;
        std::memcpy(&v, m_b.data() + m_at, 8);
        m_at += 8;
        return true;
    }
    // The cast to a signed 32-bit value keeps negatives through the widening: 0xFFFFFFFF is stored
    // as -1, not 4294967295.
    bool num(Command& c) {
        std::uint32_t v = 0;
        if (!next(v)) return false;
        c.ints.push_back(static_cast<std::int32_t>(v));
        return true;
    }
    bool real(Command& c) {
        double v = 0.0;
        if (!nextReal(v)) return false;
        c.reals.push_back(v);
        return true;
    }
    bool pt(Command& c) {
        double x = 0, y = 0, z = 0;
        if (!nextReal(x) || !nextReal(y) || !nextReal(z)) return false;
        c.points.emplace_back(x, y, z);
        return true;
    }
    // Reads n points and then the extra ones that n does not count, such as a polyline's normal.
    // The sum is 64-bit so that the largest n plus 1 does not wrap to 0.
    bool counted(Command& c, std::uint32_t extra) {
        std::uint32_t n = 0;
        if (!next(n)) return false;
        for (std::uint64_t i = 0; i < std::uint64_t{n} + extra; ++i)
            if (!pt(c)) return false;
        return true;
    }
    // Units are two bytes, low byte first, up to a zero unit; then m_at moves to a multiple of
    // four from the command's start. An empty string thus takes four bytes, two of them padding.
    bool utf16(std::wstring& out) {
        out.clear();
        for (;;) {
            if (m_at + 2 > m_end) return false;
            const unsigned u = m_b[m_at] | (m_b[m_at + 1] << 8);
            m_at += 2;
            if (u == 0) break;
            // A surrogate pair becomes one character: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            if (u >= 0xD800 && u < 0xDC00 && m_at + 2 <= m_end) {
                const unsigned low = m_b[m_at] | (m_b[m_at + 1] << 8);
                m_at += 2;
                out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            } else {
                out += static_cast<wchar_t>(u);
            }
        }
        while ((m_at - m_start) % 4 != 0 && m_at < m_end) ++m_at;
        return true;
    }

    // Bits, most significant first.
    struct Bits {
        const std::uint8_t* p;
        std::size_t size, bit = 0;
        // Once false it stays false, so a caller can go on reading and test it once at the end.
        bool ok = true;
        // With p at the byte 0xA0, take(2) gives binary 10, which is 2, and the next take(2) gives
        // 2 again. Past the end it returns 0 and clears ok.
        std::uint32_t take(int n) {
            std::uint32_t v = 0;
            for (int i = 0; i < n; ++i) {
                if (bit / 8 >= size) {
                    ok = false;
                    return 0;
                }
                v = (v << 1) | ((p[bit / 8] >> (7 - bit % 8)) & 1u);
                ++bit;
            }
            return v;
        }
        void bytes(void* out, int n) {
            auto* o = static_cast<std::uint8_t*>(out);
            for (int i = 0; i < n; ++i) o[i] = static_cast<std::uint8_t>(take(8));
        }
        double rd() {
            double v = 0;
            bytes(&v, 8);
            return v;
        }
        // A two-bit prefix tells how the value is stored: 0 for 16 bits in full, 1 for one
        // unsigned byte, 2 for the value 0 and 3 for 256, the last two with no further bits.
        int bs() {
            switch (take(2)) {
            case 0: { std::int16_t s = 0; bytes(&s, 2); return s; }
            case 1: return static_cast<int>(take(8));
            case 2: return 0;
            default: return 256;
            }
        }
        std::int32_t bl() {
            switch (take(2)) {
            case 0: { std::int32_t l = 0; bytes(&l, 4); return l; }
            case 1: return static_cast<std::int32_t>(take(8));
            case 2: return 0;
            default: ok = false; return 0;
            }
        }
        double bd() {
            switch (take(2)) {
            case 0: return rd();
            case 1: return 1.0;
            case 2: return 0.0;
            default: ok = false; return 0.0;
            }
        }
        // Prefix 0 repeats def, so an unchanged coordinate costs two bits; 3 brings a full double.
        double dd(double def) {
            switch (take(2)) {
            case 0: return def;
            case 3: return rd();
            default: ok = false; return 0.0;   // partial patches: not written
            }
        }
    };

    // points: the vertices (x, y, elevation); ints: flags; reals: the normal's z.
    bool lwpolyline(Command& c) {
        Bits b{m_b.data() + m_at, m_end - m_at};
        const int flags = b.bs();
        double elevation = 0.0, nz = 1.0;
        // Values that the Command does not keep must still be read, or all later bits would be
        // taken from the wrong place.
        if (flags & 4) b.bd();
        if (flags & 8) elevation = b.bd();
        if (flags & 2) b.bd();
        if (flags & 1) {
            b.bd();
            b.bd();
            nz = b.bd();
        }
        const std::int32_t n = b.bl();
        const std::int32_t nb = (flags & 16) ? b.bl() : 0;
        const std::int32_t ids = b.bl();
        const std::int32_t nw = (flags & 32) ? b.bl() : 0;
        // Checked before the loops, so that a damaged count cannot make them run long.
        if (!b.ok || n < 1 || nb < 0 || ids != 0 || nw != 0 || n > 1000000 || nb > n) return false;
        double x = b.rd(), y = b.rd();
        c.points.emplace_back(x, y, elevation);
        for (std::int32_t i = 1; i < n; ++i) {
            // Each coordinate defaults to the one before it: from (0, 0) to (2, 0) only x needs a
            // full double.
            x = b.dd(x);
            y = b.dd(y);
            c.points.emplace_back(x, y, elevation);
        }
        for (std::int32_t i = 0; i < nb; ++i) c.bulges.push_back(b.bd());
        c.ints.push_back(flags);
        c.reals.push_back(nz);
        return b.ok;
    }

    // Held by reference: the bytes must outlive the Reader, though not the commands it returns.
    const std::vector<std::uint8_t>& m_b;
    std::size_t m_start = 0, m_at = 0, m_end = 0;
};

}  // namespace proxytest
