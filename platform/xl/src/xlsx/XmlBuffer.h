// A growing buffer of XML text in UTF-8, with the few kinds of content an .xlsx part needs:
// raw markup, integers, numbers that read back exactly, cell names, and texts escaped for
// element content or for an attribute.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace xl {

class XmlBuffer {
public:
    void raw(std::string_view s) {
        char* p = room(s.size());
        s.copy(p, s.size());
        size_ += s.size();
    }
    void raw(char c) {
        *room(1) = c;
        ++size_;
    }
    void integer(long long v) {
        char* p = room(24);
        size_ = std::size_t(std::to_chars(p, p + 24, v).ptr - data_.get());
    }
    // The shortest form that reads back as the same double.
    void number(double v) {
        char* p = room(32);
        size_ = std::size_t(std::to_chars(p, p + 32, v).ptr - data_.get());
    }
    // "B7" for column 2, row 7.
    void cellName(int column, int row) {
        char* p = room(16);
        char letters[3];
        int n = 0;
        for (int c = column; c > 0 && n < 3; c = (c - 1) / 26) letters[n++] = char('A' + (c - 1) % 26);
        while (n > 0) *p++ = letters[--n];
        size_ = std::size_t(std::to_chars(p, p + 12, row).ptr - data_.get());
    }
    // "RRGGBB" of a colour given as 0x00BBGGRR.
    void rgb(std::uint32_t bgr);
    // `s` as element content or as an attribute value in double quotes: markup characters as
    // entities; characters XML cannot carry in the spreadsheet's "_xHHHH_" form, and in element
    // content also a text that would be taken for such an escape ("_x005F_" for its "_");
    // anything past Unicode as U+FFFD. Attributes (sheet names, fonts, number formats) are
    // read as they stand, so there "_x0041_" stays itself.
    void text(std::wstring_view s) { escaped(s, false); }
    void attribute(std::wstring_view s) { escaped(s, true); }

    // Room for `n` more bytes at once, for a text whose size is about known.
    void reserve(std::size_t n) { room(n); }

    std::string_view view() const { return {data_.get(), size_}; }
    std::size_t size() const { return size_; }
    void clear() { size_ = 0; }

private:
    char* room(std::size_t n) {
        if (capacity_ - size_ < n) grow(n);
        return data_.get() + size_;
    }
    void grow(std::size_t n);
    void escaped(std::wstring_view s, bool attribute);

    std::unique_ptr<char[]> data_;  // capacity_ bytes, the first size_ written
    std::size_t capacity_ = 0, size_ = 0;
};

// Whether `s` starts or ends with white space, which a reader keeps only when told to.
bool hasOuterSpace(std::wstring_view s);

}  // namespace xl
