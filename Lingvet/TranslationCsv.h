// A translation table saved as UTF-16 text, turned into a translation CSV file.
//
// Input: UTF-16 little-endian code units, columns separated by tabs, lines ended by CR LF (a
// line ends after its line feed; the last line may have none). A byte-order mark U+FEFF at the
// start is dropped; without one the first character is kept. Lines may be of any length.
//
// Output, one record per input line in the input's order, each ended by CR LF:
//   - code units 1 to 127 as the byte of that value (";" and "\" too, nothing is quoted);
//   - every code unit of 128 and above as "\U+" and four upper-case hexadecimal digits, so a
//     character outside the Basic Multilingual Plane becomes the two escapes of its surrogates;
//   - a zero code unit ends the record's text (the rest of that line is dropped);
//   - white space (space, tab, CR, LF, vertical tab, form feed) removed at both ends, then
//     every tab left inside replaced by ";" (empty inner fields stay as ";;").
// The first record that is empty after trimming ends the conversion: it is not written and
// the rest of the input is not looked at. The output holds bytes 0x01 to 0x7F only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TranslationCsvConverter {
public:
    // Takes the next bytes of the input (a code unit may be split between two calls). Returns
    // false once the conversion has ended; further input is then ignored.
    bool feed(std::string_view bytes);
    // The input has ended: converts a last line without line end. A last odd byte is no code
    // unit and is dropped.
    void finish();
    bool ended() const { return ended_; }
    // The CSV text written so far.
    const std::string& csv() const { return csv_; }

private:
    void takeUnit(char16_t unit);
    void endLine();

    std::string csv_;
    std::u16string line_;  // the code units of the current line, its line feed included
    bool firstUnit_ = true;
    bool haveHalf_ = false;
    unsigned char half_ = 0;  // the low byte of a code unit whose high byte is still to come
    bool ended_ = false;
};

// The whole conversion of an input held in memory.
std::string ConvertTranslationText(std::string_view utf16le);
