/*
 * Turns UTF-16 bytes into CSV text in stages: feed pairs bytes into code units, takeUnit gathers
 * them into a line, and endLine adds its record or ends the conversion. A half unit and an
 * unfinished line stay in members between calls, so the input may be cut anywhere, and finish has
 * to follow the last feed.
 */
#include "TranslationCsv.h"

#include <cstdio>

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kLineFeed = 0x000A;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// One line's record: its characters up to the first zero unit, escaped, trimmed, tabs as ";".
std::string recordOf(std::u16string_view line) {
    std::string text;
    for (char16_t unit : line) {
        if (unit == 0) break;
        if (unit < 128) {
            text += static_cast<char>(unit);
            continue;
        }
        // Seven characters, such as "\U+00E8", and the terminating zero fill this exactly.
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(unit));
        text += escape;
    }
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    // Trimming precedes the tab replacement; otherwise outer tabs would survive as ";".
    std::string record = text.substr(begin, end - begin);
    for (char& c : record)
        if (c == '\t') c = ';';
    return record;
}

}  // namespace

void TranslationCsvConverter::takeUnit(char16_t unit) {
    if (firstUnit_) {
        firstUnit_ = false;
        if (unit == kByteOrderMark) return;
    }
    line_ += unit;
    if (unit == kLineFeed) endLine();
}

void TranslationCsvConverter::endLine() {
    const std::string record = recordOf(line_);
    line_.clear();
    if (record.empty()) {
        ended_ = true;
        return;
    }
    csv_ += record;
    csv_ += "\r\n";
}

bool TranslationCsvConverter::feed(std::string_view bytes) {
    for (char b : bytes) {
        if (ended_) return false;
        const auto byte = static_cast<unsigned char>(b);
        if (!haveHalf_) {
            half_ = byte;
            haveHalf_ = true;
            continue;
        }
        haveHalf_ = false;
        // The low byte comes first: 0xE8 and then 0x00 give 0x00E8.
        takeUnit(static_cast<char16_t>(half_ | (byte << 8)));
    }
    return !ended_;
}

void TranslationCsvConverter::finish() {
    // A half unit still held is never looked at, which drops an odd last byte.
    if (!ended_ && !line_.empty()) endLine();
    ended_ = true;
}

std::string ConvertTranslationText(std::string_view utf16le) {
    TranslationCsvConverter converter;
    converter.feed(utf16le);
    converter.finish();
    return converter.csv();
}
