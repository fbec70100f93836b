/*
 * Parses line type definitions line by line and holds a built-in set in the same format. parseLin
 * opens a definition at each header line and fills it from the pattern line that follows.
 * splitTopLevel cuts the pattern at its outer commas, and applyComplex puts a bracketed element
 * onto the dash before it. Malformed input raises no error: lines that do not fit are skipped, and
 * a number that cannot be read becomes 0, as wcstod returns it.
 */
#include "core/LinFile.h"

#include <cwchar>
#include <cwctype>

namespace acdbcore {

// The lengths of a pattern add up to one period: DASHDOT has .5 + .25 + 0 + .25 = 1 unit.
// CONTINUOUS has the pattern "A,", which splits into "A" and an empty item; parseLin skips the
// empty one, so the definition ends up without dashes.
const wchar_t* const kBuiltinAcadLin =
    L";; Line types of the standard line type file (units: drawing units at scale 1).\n"
    L"*CONTINUOUS,Solid line ________________________________________\n"
    L"A,\n"
    L"*BORDER,Border __ __ . __ __ . __ __ . __ __ . __ __ .\n"
    L"A,.5,-.25,.5,-.25,0,-.25\n"
    L"*BORDER2,Border (.5x) __.__.__.__.__.__.__.__.__.__.__.\n"
    L"A,.25,-.125,.25,-.125,0,-.125\n"
    L"*BORDERX2,Border (2x) ____  ____  .  ____  ____  .\n"
    L"A,1.0,-.5,1.0,-.5,0,-.5\n"
    L"*CENTER,Center ____ _ ____ _ ____ _ ____ _ ____ _ ____\n"
    L"A,1.25,-.25,.25,-.25\n"
    L"*CENTER2,Center (.5x) ___ _ ___ _ ___ _ ___ _ ___ _ ___\n"
    L"A,.75,-.125,.125,-.125\n"
    L"*CENTERX2,Center (2x) ________  __  ________  __  _____\n"
    L"A,2.5,-.5,.5,-.5\n"
    L"*DASHDOT,Dash dot __ . __ . __ . __ . __ . __ . __ . __\n"
    L"A,.5,-.25,0,-.25\n"
    L"*DASHDOT2,Dash dot (.5x) _._._._._._._._._._._._._._._.\n"
    L"A,.25,-.125,0,-.125\n"
    L"*DASHDOTX2,Dash dot (2x) ____  .  ____  .  ____  .  ___\n"
    L"A,1.0,-.5,0,-.5\n"
    L"*DASHED,Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _\n"
    L"A,.5,-.25\n"
    L"*DASHED2,Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _\n"
    L"A,.25,-.125\n"
    L"*DASHEDX2,Dashed (2x) ____  ____  ____  ____  ____  ___\n"
    L"A,1.0,-.5\n"
    L"*DIVIDE,Divide ____ . . ____ . . ____ . . ____ . . ____\n"
    L"A,.5,-.25,0,-.25,0,-.25\n"
    L"*DIVIDE2,Divide (.5x) __..__..__..__..__..__..__..__.._\n"
    L"A,.25,-.125,0,-.125,0,-.125\n"
    L"*DIVIDEX2,Divide (2x) ________  .  .  ________  .  .  _\n"
    L"A,1.0,-.5,0,-.5,0,-.5\n"
    L"*DOT,Dot . . . . . . . . . . . . . . . . . . . . . . . .\n"
    L"A,0,-.25\n"
    L"*DOT2,Dot (.5x) ........................................\n"
    L"A,0,-.125\n"
    L"*DOTX2,Dot (2x) .  .  .  .  .  .  .  .  .  .  .  .  .  .\n"
    L"A,0,-.5\n"
    L"*HIDDEN,Hidden __ __ __ __ __ __ __ __ __ __ __ __ __ __\n"
    L"A,.25,-.125\n"
    L"*HIDDEN2,Hidden (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _\n"
    L"A,.125,-.0625\n"
    L"*HIDDENX2,Hidden (2x) ____ ____ ____ ____ ____ ____ ____\n"
    L"A,.5,-.25\n"
    L"*PHANTOM,Phantom ______  __  __  ______  __  __  ______\n"
    L"A,1.25,-.25,.25,-.25,.25,-.25\n"
    L"*PHANTOM2,Phantom (.5x) ___ _ _ ___ _ _ ___ _ _ ___ _ _\n"
    L"A,.625,-.125,.125,-.125,.125,-.125\n"
    L"*PHANTOMX2,Phantom (2x) ____________    ____    ____   _\n"
    L"A,2.5,-.5,.5,-.5,.5,-.5\n";

namespace {

std::wstring trim(std::wstring_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::iswspace(static_cast<wint_t>(s[b]))) ++b;
    while (e > b && std::iswspace(static_cast<wint_t>(s[e - 1]))) --e;
    // For a text of blanks alone b has reached e, and the result is empty.
    return std::wstring(s.substr(b, e - b));
}

// Splits at commas outside brackets and quotes.
std::vector<std::wstring> splitTopLevel(std::wstring_view s) {
    std::vector<std::wstring> parts;
    std::wstring cur;
    // Depth and quote state decide which commas split: A,.5,["GAS",STANDARD,S=.1],-.2 gives the
    // four items A, .5, the whole bracket and -.2. Quotes and brackets stay in the items, as
    // applyComplex needs them.
    int depth = 0;
    bool quoted = false;
    for (wchar_t c : s) {
        if (c == L'"') quoted = !quoted;
        // Brackets inside quotes are text and do not count, so a text containing "]" does not end
        // its element early.
        if (!quoted && c == L'[') ++depth;
        if (!quoted && c == L']') --depth;
        if (c == L',' && depth == 0 && !quoted) {
            parts.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last item has no comma after it and is added here. The result therefore has at least one
    // item, an empty one for an empty text.
    parts.push_back(trim(cur));
    return parts;
}

// [ "text",STYLE,S=..,R=..,A=..,X=..,Y=.. ] or [ SHAPE,file.shx,... ] onto dash.
void applyComplex(const std::wstring& element, LinDash& dash) {
    // Cuts off the first and the last character, the brackets. An element of just "[" gives an
    // empty inner text.
    std::wstring inner = element.substr(1, element.size() >= 2 ? element.size() - 2 : 0);
    std::vector<std::wstring> items = splitTopLevel(inner);
    if (items.empty()) return;
    std::wstring first = items[0];
    // Quotes tell a text from a shape name. The size test keeps a single quote character from
    // counting as both the opening and the closing one.
    if (first.size() >= 2 && first.front() == L'"' && first.back() == L'"') {
        dash.hasText = true;
        dash.text = first.substr(1, first.size() - 2);
    } else {
        dash.hasShape = true;
        dash.text = first;
    }
    if (items.size() > 1) dash.styleName = items[1];
    // Items 0 and 1 are the text or shape and its style or file, so the settings start at 2.
    for (std::size_t i = 2; i < items.size(); ++i) {
        const std::wstring& it = items[i];
        // A setting is one letter, "=" and a number: "S=.1" has its value from the third character
        // on. Items of another form are passed over.
        if (it.size() < 2 || it[1] != L'=') continue;
        const double v = std::wcstod(it.c_str() + 2, nullptr);
        switch (std::towupper(static_cast<wint_t>(it[0]))) {
        case L'S': dash.scale = v; break;
        case L'R': dash.rotation = v; break;
        // A and R share the rotation field, so the later one gives the angle, but once an A was
        // seen the angle stays marked as absolute.
        case L'A': dash.rotation = v; dash.absoluteRotation = true; break;
        case L'X': dash.x = v; break;
        case L'Y': dash.y = v; break;
        default: break;
        }
    }
}

}  // namespace

std::vector<LinDefinition> parseLin(std::wstring_view text) {
    std::vector<LinDefinition> defs;
    std::size_t pos = 0;
    bool expectPattern = false;
    // pos moves one past each line end, so the last line leaves it at size() + 1 and the loop
    // stops. A text ending in a line break gets one more round at size(), with an empty line that
    // is skipped.
    while (pos <= text.size()) {
        std::size_t end = text.find(L'\n', pos);
        if (end == std::wstring_view::npos) end = text.size();
        // Trimming also removes the carriage return of files with CR LF line ends.
        const std::wstring line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == L';') continue;
        if (line[0] == L'*') {
            const std::size_t comma = line.find(L',');
            LinDefinition def;
            // For "*DASHED,Dashed" the comma is at 7, so the name is the 6 characters from index
            // 1. A header without a comma is all name and has no description.
            def.name = trim(std::wstring_view(line).substr(1, comma == std::wstring::npos ? std::wstring::npos : comma - 1));
            if (comma != std::wstring::npos) def.description = trim(std::wstring_view(line).substr(comma + 1));
            defs.push_back(std::move(def));
            expectPattern = true;
            continue;
        }
        if (!expectPattern || defs.empty()) continue;
        // Only the first line after a header that is neither empty nor a comment is its pattern;
        // further lines are ignored until the next header. A header directly after another leaves
        // the earlier definition without dashes.
        expectPattern = false;
        std::vector<std::wstring> items = splitTopLevel(line);
        for (std::size_t i = 1; i < items.size(); ++i) {   // items[0] is the alignment "A"
            const std::wstring& it = items[i];
            if (it.empty()) continue;
            if (it[0] == L'[') {
                // A bracketed element before the first dash has nothing to belong to and is
                // dropped.
                if (!defs.back().dashes.empty()) applyComplex(it, defs.back().dashes.back());
                continue;
            }
            LinDash dash;
            dash.length = std::wcstod(it.c_str(), nullptr);
            defs.back().dashes.push_back(dash);
        }
    }
    return defs;
}

}  // namespace acdbcore
