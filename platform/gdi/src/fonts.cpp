// The fonts of the machine and their enumeration, over the fixed metrics.
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "wingdi.h"

namespace {

// Describes a fixed set of fonts, enumerates them through a callback and derives text metrics from
// a LOGFONT by arithmetic instead of from font files. Enumeration walks the font table, builds a
// LOGFONT for each match and passes it through fontMetrics, so the callback sees the same numbers
// a context with that font would report. The metrics in turn look the face up in the table for its
// pitch, family and raster kind. Both lookups compare whole face names without regard to letter
// case.
bool sameFace(const wchar_t* a, const wchar_t* b) {
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b)) return false;
    return *a == *b;
}

const win::gdi::InstalledFont* installedFace(const wchar_t* face) {
    for (const win::gdi::InstalledFont& font : win::gdi::installedFonts())
        if (sameFace(font.face, face)) return &font;
    return nullptr;
}

}  // namespace

namespace win::gdi {

TEXTMETRICW fontMetrics(const LOGFONTW& font) {
    // For a height of -11 the cell is 14, the ascent 11, the descent 3, the internal leading 14 -
    // 11 = 3, the average width 7 and the maximum 12.
    const LONG h = fontCellHeight(font);
    TEXTMETRICW tm{};
    tm.tmHeight = h;
    tm.tmAscent = static_cast<LONG>(std::lround(0.8 * h));
    tm.tmDescent = h - tm.tmAscent;
    tm.tmInternalLeading = font.lfHeight < 0 ? h + font.lfHeight : 0;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = static_cast<LONG>((50 * h + 50) / 100);
    tm.tmMaxCharWidth = static_cast<LONG>((83 * h + 50) / 100);
    tm.tmWeight = font.lfWeight;
    const InstalledFont* installed = installedFace(font.lfFaceName);
    const bool raster = installed != nullptr && installed->raster;
    // A face outside the table keeps the pitch and family of its own LOGFONT and counts as
    // TrueType.
    const BYTE pitch = installed != nullptr ? installed->pitchAndFamily : font.lfPitchAndFamily;
    // TMPF_FIXED_PITCH has the reverse sense of its name, so it is set when the pitch is not
    // fixed. Courier New (0x31) gives 0x36, Arial (0x22) gives 0x27.
    tm.tmPitchAndFamily = static_cast<BYTE>((pitch & 0xF0) | ((pitch & 3) == FIXED_PITCH ? 0 : TMPF_FIXED_PITCH) |
                                            (raster ? 0 : TMPF_VECTOR | TMPF_TRUETYPE));
    tm.tmCharSet = font.lfCharSet;
    return tm;
}

const std::vector<InstalledFont>& installedFonts() {
    static const std::vector<BYTE> kWestern = {ANSI_CHARSET,  EASTEUROPE_CHARSET, RUSSIAN_CHARSET,
                                               GREEK_CHARSET, TURKISH_CHARSET,    BALTIC_CHARSET};
    static const std::vector<InstalledFont> fonts = {
        {L"Arial", false, VARIABLE_PITCH | FF_SWISS, kWestern},
        {L"Courier New", false, FIXED_PITCH | FF_MODERN, kWestern},
        {L"Times New Roman", false, VARIABLE_PITCH | FF_ROMAN, kWestern},
        {L"Tahoma", false, VARIABLE_PITCH | FF_SWISS, {ANSI_CHARSET}},
        {L"Symbol", false, VARIABLE_PITCH | FF_DECORATIVE, {SYMBOL_CHARSET}},
        {L"MS Sans Serif", true, VARIABLE_PITCH | FF_SWISS, {ANSI_CHARSET}},
        {L"Courier", true, FIXED_PITCH | FF_MODERN, {ANSI_CHARSET}},
        {L"System", true, VARIABLE_PITCH | FF_SWISS, {ANSI_CHARSET}},
    };
    return fonts;
}

}  // namespace win::gdi

int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam, DWORD) {
    TEXTMETRICW probe{};
    // The probe's metrics are not used; the call serves to find out whether the context exists.
    if (lpLogfont == nullptr || lpProc == nullptr || !GetTextMetricsW(hdc, &probe)) return 0;
    int answer = 1;
    // An empty face with DEFAULT_CHARSET calls back once per face and character set, so Arial
    // alone accounts for six calls.
    for (const win::gdi::InstalledFont& font : win::gdi::installedFonts()) {
        if (lpLogfont->lfFaceName[0] != 0 && !sameFace(font.face, lpLogfont->lfFaceName)) continue;
        for (const BYTE charset : font.charsets) {
            if (lpLogfont->lfCharSet != DEFAULT_CHARSET && lpLogfont->lfCharSet != charset) continue;
            // Starting from zeros keeps the face terminated, since at most LF_FACESIZE - 1
            // characters are copied. The structure is a local of this pass, so a procedure that
            // wants to keep it must copy it.
            LOGFONTW found{};
            found.lfHeight = 16;
            found.lfWeight = FW_NORMAL;
            found.lfCharSet = charset;
            found.lfOutPrecision = font.raster ? 1 : 3;   // string, stroke
            found.lfClipPrecision = font.raster ? 0 : 2;  // default, stroke
            found.lfQuality = 1;                          // draft
            found.lfPitchAndFamily = font.pitchAndFamily;
            std::wcsncpy(found.lfFaceName, font.face, LF_FACESIZE - 1);
            const TEXTMETRICW metrics = win::gdi::fontMetrics(found);
            // The width is filled in after the metrics that yield it: a cell of 16 gives an
            // average of 8.
            found.lfWidth = metrics.tmAveCharWidth;
            answer = lpProc(&found, &metrics, font.raster ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE, lParam);
            if (answer == 0) return 0;
        }
    }
    return answer;
}
