// Edit boxes: the number checks of real and integer texts, which also give the print format of
// an accepted number, and the dispatcher that checks a changed text against the box's value type
// and check list, stores the normalised text and runs the box's action.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

#include "PdbToolkit.h"
#include "ZubAtof.h"
#include "wincrt.h"

namespace pdb {

namespace {

// Texts longer than this are refused: they fit neither the record's buffer nor the scratch text.
constexpr std::size_t kLongestText = kEditBuffer - 1;
// Printing can lengthen a text, so editDispatch tests the result against this size again after the
// input length was checked.
constexpr std::size_t kScratchSize = 2048;

// Accepts the ASCII digits only, independent of the locale.
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Skips blanks only; a tab stays and is refused by the character checks.
const wchar_t* skipBlanks(const wchar_t* p) {
    while (*p == L' ') ++p;
    return p;
}

// The plain check of a real text from its first non-blank character.
bool checkPlain(const wchar_t* first, int16_t& width, int16_t& decimals) {
    // Decimals keep the caller's preset until a point is met, which sets them to 0 and starts the
    // count: "12.50" gives 2, while "12" keeps the preset 3.
    int points = 0, minus = 0, plus = 0;
    const wchar_t* p = first;
    for (; *p; ++p) {
        wchar_t c = *p;
        if (isDigit(c)) {
            if (points == 1) ++decimals;
        } else if (c == L'.') {
            if (++points > 1) return box(kInfoBox, 39066), false;
            decimals = 0;
        } else if (c == L'-') {
            if (++minus > 1) return box(kInfoBox, 39067), false;
        } else if (c == L'+') {
            if (++plus > 1) return box(kInfoBox, 39068), false;
        } else {
            return box(kInfoBox, 39065, static_cast<wint_t>(c)), false;
        }
    }
    // One minus and one plus each pass the counts above, but not both in one text.
    if (minus && plus) return box(kInfoBox, 39069), false;
    // Characters after the last digit or point do not count for the format.
    for (const wchar_t* q = p; q-- > first + 1 && !isDigit(*q) && *q != L'.';) {
        --width;
        --decimals;
    }
    return true;
}

// The check of a real text with an exponent letter.
bool checkExponent(const wchar_t* first, int16_t& decimals, int32_t& exponent) {
    int letters = 0, points = 0, minus = 0, plus = 0;
    for (const wchar_t* p = first; *p; ++p) {
        wchar_t c = *p;
        // The counters run over the whole text, while the stricter limits hold only before the
        // letter. So "-1E-5" passes with two minus signs, and "--1E5" is refused at the second.
        bool mantissa = letters == 0;
        if (isDigit(c)) {
            if (points == 1) ++decimals;
        } else if (c == L'E' || c == L'e') {
            if (++letters > 1) return box(kInfoBox, 39056), false;
            exponent = 1;
        } else if (c == L'.') {
            if (++points > 2) return box(kInfoBox, 39057), false;
            if (mantissa) {
                if (points != 1) return box(kInfoBox, 39058), false;
                decimals = 0;
            }
        } else if (c == L'-') {
            if (++minus > 2) return box(kInfoBox, 39059), false;
            if (mantissa && minus > 1) return box(kInfoBox, 39060), false;
            if (mantissa && plus) return box(kInfoBox, 39061), false;
        } else if (c == L'+') {
            if (++plus > 2) return box(kInfoBox, 39062), false;
            if (mantissa && plus > 1) return box(kInfoBox, 39063), false;
            if (mantissa && minus) return box(kInfoBox, 39064), false;
        } else {
            return box(kInfoBox, 39065, static_cast<wint_t>(c)), false;
        }
    }
    if (plus >= 2 && minus >= 2) return box(kInfoBox, 39061), false;
    // The result is a flag and not the exponent's value: "1E5" gives 1, which makes printReal
    // choose the E format.
    exponent = 1;
    return true;
}

// A decimal integer text narrowed to 16 bits, as the check lists hold their limits.
int16_t narrowed(const std::wstring& text) { return static_cast<int16_t>(std::wcstol(text.c_str(), nullptr, 10)); }

// A missing list and a list that is too short both give null, so callers need a single test to
// fall back on a default.
const std::wstring* entry(const CheckList* list, std::size_t index) {
    return list && list->size() > index ? &(*list)[index] : nullptr;
}

// Limits of a number box; a check list with fewer than two entries takes the default limits of
// its value type for the missing ones.
struct Limits {
    double lower, upper;
};
// A list holding only "0" gives the range 0 to 100000.
Limits realLimits(const CheckList* list) {
    const std::wstring* lo = entry(list, 0);
    const std::wstring* hi = entry(list, 1);
    return {lo ? ZUB_atof(lo->c_str()) : -100000., hi ? ZUB_atof(hi->c_str()) : 100000.};
}
// The defaults span the full 16-bit range, so without a check list every number that PDB_CheckInt
// accepts is within limits.
Limits intLimits(const CheckList* list) {
    const std::wstring* lo = entry(list, 0);
    const std::wstring* hi = entry(list, 1);
    return {lo ? narrowed(*lo) : -32768., hi ? narrowed(*hi) : 32767.};
}

bool acceptReal(PDB_WIDGET& w, const wchar_t* text, const CheckList* list, std::wstring& scratch) {
    Limits limits = realLimits(list);
    int16_t width = 0, decimals = 0;
    int32_t exponent = 0;
    // PDB_CheckReal reports bad characters itself, so no further message is needed here.
    if (!PDB_CheckReal(text, &width, &exponent, &decimals)) return false;
    scratch = printReal(text, width, exponent, decimals);
    // The value is read back from the printed text, so the limit test, the stored number and the
    // text shown agree. "12" has width 2 and 3 decimals, is printed as "12.000" and stored as 12.
    double value = ZUB_atof(scratch.c_str());
    if (value < limits.lower || value > limits.upper) {
        box(kInfoBox, 39050, value, limits.lower, limits.upper);
        return false;
    }
    // Stored only after the limits hold, so a text refused before this keeps the record's previous
    // number.
    w.value.real = value;
    return true;
}

bool acceptInt(PDB_WIDGET& w, const wchar_t* text, const CheckList* list, std::wstring& scratch) {
    Limits limits = intLimits(list);
    int16_t width = 0;
    if (!PDB_CheckInt(text, &width)) return false;
    scratch = printInt(text, width);
    // Nothing is lost in the narrowing, as PDB_CheckInt has already refused values outside 16
    // bits. " 007" counts as width 3 and comes back as two blanks and a 7.
    int value = narrowed(scratch);
    if (value < limits.lower || value > limits.upper) {
        box(kErrorBox, 39051, value, static_cast<int>(limits.lower), static_cast<int>(limits.upper));
        return false;
    }
    w.value.integer = static_cast<int16_t>(value);
    return true;
}

bool sameIgnoringCase(const std::wstring& a, const wchar_t* b) { return ::wcscasecmp(a.c_str(), b) == 0; }

// The first list entry decides the check. NO_EMPTY refuses an empty text, PDB_Leer and a missing
// list accept everything, and any other entry makes the whole list a set of allowed beginnings.
bool acceptString(PDB_WIDGET& w, const wchar_t* text, const CheckList* list, std::wstring& scratch) {
    const std::wstring* first = entry(list, 0);
    bool accepted = true;
    if (first && sameIgnoringCase(*first, L"NO_EMPTY")) {
        if (!*text) {
            box(kErrorBox, 39053);
            accepted = false;
        }
    } else if (first && !sameIgnoringCase(*first, L"PDB_Leer")) {
        // Beginnings are compared with case, unlike the two keywords: a list of "AB" and "C" takes
        // "AB12" and refuses "ab12".
        accepted = false;
        for (const std::wstring& start : *list)
            if (std::wcsncmp(text, start.c_str(), start.size()) == 0) {
                accepted = true;
                break;
            }
        if (!accepted) box(kErrorBox, 39052, text);
    }
    if (!accepted) return false;
    // The target buffer is optional but must hold kEditBuffer characters whatever the text's
    // length, since wcsncpy pads with zeros. It adds no terminator to a text that fills its count,
    // so the last place is set by hand.
    if (w.value.string) {
        std::wcsncpy(w.value.string, text, kEditBuffer - 1);
        w.value.string[kEditBuffer - 1] = 0;
    }
    scratch = text;
    return true;
}

}  // namespace

// The format is itself printed first: width 5 and 2 decimals give "%5.2f", or "%5.2E" with the
// exponent flag set. Decimals below 0, which the trimming in checkPlain can produce, are raised to
// 0.
std::wstring printReal(const wchar_t* text, int16_t width, int32_t exponent, int16_t decimals) {
    std::wstring format = win::format(exponent ? L"%%%d%c%dE" : L"%%%d%c%df", static_cast<int>(width), L'.',
                                      static_cast<int>(decimals < 0 ? 0 : decimals));
    return win::format(format.c_str(), ZUB_atof(text ? text : L""));
}

// A width of 4 builds "%4d", so "42" is padded on the left to four characters; a longer number is
// not cut.
std::wstring printInt(const wchar_t* text, int16_t width) {
    std::wstring format = win::format(L"%%%dd", static_cast<int>(width));
    return win::format(format.c_str(), static_cast<int>(std::wcstol(text ? text : L"", nullptr, 10)));
}

void editDispatch(int slot, ads_callback_packet* packet) {
    // The decimal point has to be settled before any real text or limit is converted.
    PDB_ProbeDecimalPoint();
    Toolkit& t = toolkit();
    // The slot is used as an index without a check; dispatch has tested it against the pool.
    int channel = t.pools[kEdit][static_cast<std::size_t>(slot)];
    Channel& c = t.channels[static_cast<std::size_t>(channel)];
    PDB_WIDGET* w = findBySlot(channel, kEdit, slot);
    if (!w) {
        internalError(__LINE__);
        return;
    }
    c.lastClicked = w;
    // A missing packet or value is checked like an emptied box.
    const wchar_t* text = packet && packet->value ? packet->value : L"";
    const CheckList* list = t.checkLists[static_cast<std::size_t>(slot)] ? &*t.checkLists[static_cast<std::size_t>(slot)]
                                                                          : nullptr;
    std::wstring scratch;
    bool accepted = false;
    // Too long a text is refused without a message and shows only in the record's state.
    if (std::wcslen(text) > kLongestText) {
        accepted = false;
    } else {
        switch (w->valueType) {
        case 1: accepted = acceptReal(*w, text, list, scratch); break;
        case 2: accepted = acceptInt(*w, text, list, scratch); break;
        case 3: accepted = acceptString(*w, text, list, scratch); break;
        // Other value types have no check, and their text is stored unchanged.
        default:
            accepted = true;
            scratch = text;
            break;
        }
    }
    if (accepted && scratch.size() >= kScratchSize) accepted = false;
    if (accepted) {
        w->state = 1;
        setText(*w, scratch.c_str());
    } else {
        // State 3 marks a refused text. The record keeps its last accepted text, while the tile is
        // not reset here.
        w->state = 3;
    }
    // The action runs after a refusal too, so it has to look at the state before it uses the text
    // or the number.
    if (w->action) w->action();
}

}  // namespace pdb

extern "C" {

int PDB_ProbeDecimalPoint() {
    // Under a locale with a decimal comma "25.5" is read as 25, which is 0.5 off, and the numeric
    // locale of the whole process is then switched to "C".
    if (std::fabs(std::wcstod(L"25.5", nullptr) - 25.5) > 0.001) std::setlocale(LC_NUMERIC, "C");
    return 1;
}

int PDB_CheckReal(const wchar_t* text, int16_t* width, int32_t* exponent, int16_t* decimals) {
    PDB_ProbeDecimalPoint();
    // These presets are the answer for a null text, which is accepted.
    int16_t w = 6, d = 3;
    int32_t e = 0;
    bool ok = true;
    if (text) {
        const wchar_t* first = pdb::skipBlanks(text);
        std::size_t length = std::wcslen(first);
        if (length > pdb::kLongestText) {
            ok = false;
        } else {
            // The width counts from the first non-blank character. Only checkPlain may shorten it;
            // a text with an exponent letter keeps its full length.
            w = static_cast<int16_t>(length);
            bool hasLetter = std::wcspbrk(first, L"Ee") != nullptr;
            ok = hasLetter ? pdb::checkExponent(first, d, e) : pdb::checkPlain(first, w, d);
        }
    }
    // The results are written even when the text is refused, and each pointer may be null.
    if (width) *width = w;
    if (exponent) *exponent = e;
    if (decimals) *decimals = d;
    return ok ? 1 : 0;
}

// Refuses, without a message, any character but digits and one leading sign, and values outside
// 16 bits, which would otherwise be narrowed into another value before the limits are compared.
int PDB_CheckInt(const wchar_t* text, int16_t* width) {
    int16_t w = 3;
    bool ok = true;
    if (text) {
        const wchar_t* first = pdb::skipBlanks(text);
        w = 0;
        for (const wchar_t* p = first; *p && ok; ++p) {
            if (w < INT16_MAX) ++w;
            bool sign = *p == L'-' || *p == L'+';
            ok = pdb::isDigit(*p) || (sign && p == first);
        }
        if (ok) {
            // wcstol sets errno on overflow but does not clear it on success, so an old error
            // would refuse a good number.
            errno = 0;
            long value = std::wcstol(first, nullptr, 10);
            ok = errno == 0 && value >= INT16_MIN && value <= INT16_MAX;
        }
    }
    if (width) *width = w;
    return ok ? 1 : 0;
}

}  // extern "C"
