/*
 * Paints the control's own text in place of the edit window's content. OnPaint scales the font to
 * the screen's resolution, fills the client area, and draws either the whole text at once or one
 * strip per line. With m_noFit at 0, fitLine first adjusts each line to the strip's width, trying
 * character widths through selectFont and then blanks through insertBlank. The base font height is
 * shared by all these controls in the process, so the first one painted sets the size for the
 * later ones.
 */
#include "CBigFontEdit.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <vector>

#include "gdi_objects.h"

namespace {

// The absolute font height of the first control painted in the process.
std::optional<int> baseFontHeight;

constexpr int kStartCharWidth = 8;
constexpr int kInset = 2;
constexpr int kStripExtra = 4;

int lineWidth(CDC& dc, const std::wstring& line) { return dc.GetTextExtent(CString(line.c_str())).cx; }

// Selects a font made from `font` into `dc` and frees the one tried before; the first call keeps
// the font that was selected, so that it can be put back.
void selectFont(CDC& dc, HFONT& tried, HGDIOBJ& original, const LOGFONTW& font) {
    // The new font is selected before the earlier one is deleted, because GDI does not delete a
    // font that is still selected into a context.
    HFONT next = ::CreateFontIndirectW(&font);
    HGDIOBJ before = ::SelectObject(dc.GetSafeHdc(), next);
    if (!tried) original = before;
    if (tried) ::DeleteObject(tried);
    tried = next;
}

// Adds one blank to run number `counter` of blanks (from 0, from the left); without such a run
// to the first one, and the counter starts again. A line without blanks gets one at its end.
void insertBlank(std::wstring& line, int& counter) {
    std::vector<std::size_t> runs;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == L' ' && (i == 0 || line[i - 1] != L' ')) runs.push_back(i);
    if (runs.empty()) {
        line += L' ';
        return;
    }
    // Successive calls go round the runs, so the blanks spread over the line. In "a b c" the runs
    // start at 1 and 3; calls 0 and 1 widen one each, and the third call finds 2 >= 2 and returns
    // to the first.
    if (static_cast<std::size_t>(counter) >= runs.size()) counter = 0;
    line.insert(runs[static_cast<std::size_t>(counter)], 1, L' ');
    ++counter;
}

}  // namespace

// WM_SETFOCUS ends here without reaching the edit control, which would create its caret there. The
// reflected EN_SETFOCUS returns TRUE, so the parent does not get it either.
BEGIN_MESSAGE_MAP(CBigFontEdit, CEdit)
ON_WM_PAINT()
ON_MESSAGE(WM_ERASEBKGND, &CBigFontEdit::OnEraseBackground)
ON_MESSAGE(WM_SETFOCUS, &CBigFontEdit::OnFocusSwallowed)
ON_CONTROL_REFLECT_EX(EN_SETFOCUS, &CBigFontEdit::OnSetFocusNotification)
END_MESSAGE_MAP()

CBigFontEdit::CBigFontEdit() {
    m_font.lfHeight = -10;
    m_font.lfWeight = 600;
    m_font.lfOutPrecision = 4;
    m_font.lfQuality = 2;
    m_font.lfPitchAndFamily = 0x22;
    std::wcscpy(m_font.lfFaceName, L"MS Sans Serif");
}

CBigFontEdit::~CBigFontEdit() = default;

std::wstring CBigFontEdit::fitLine(CDC& dc, std::wstring line, int width, LOGFONTW& font) {
    HFONT tried = nullptr;
    HGDIOBJ original = nullptr;
    int difference = lineWidth(dc, line) - width;
    if (fitsWidth(difference)) return line;
    LOGFONTW attempt = font;
    attempt.lfWidth = kStartCharWidth;
    std::optional<int> lastNegative;
    bool anyTried = false;
    for (int step = 0; step < kMaxFitSteps && !fitsWidth(difference); ++step) {
        // The same negative difference seen twice means that the widths swing around the target or
        // no longer grow. With -12, 3, -12 the loop stops on the narrower font and leaves the last
        // 12 pixels to the blanks.
        if (lastNegative && difference == *lastNegative) break;
        if (difference < 0) lastNegative = difference;
        attempt.lfWidth += difference < 0 ? 1 : -1;
        selectFont(dc, tried, original, attempt);
        anyTried = true;
        difference = lineWidth(dc, line) - width;
    }
    int counter = 0;
    for (int blanks = 0; blanks < kMaxFitSteps && !fitsWidth(difference); ++blanks) {
        insertBlank(line, counter);
        difference = lineWidth(dc, line) - width;
    }
    // A line that fitted at once returned earlier, so `font` changes only when a width was really
    // tried.
    if (anyTried) font = attempt;
    if (tried) {
        ::SelectObject(dc.GetSafeHdc(), original);
        ::DeleteObject(tried);
    }
    return line;
}

void CBigFontEdit::OnPaint() {
    CPaintDC dc(this);
    CBrush brush(m_backColour);
    // The base is kept apart because m_font.lfHeight is overwritten below. With base 10 at 96 dots
    // per inch the height becomes -13; scaling that result again at the next paint would give -17.
    if (!baseFontHeight) baseFontHeight = std::abs(static_cast<int>(m_font.lfHeight));
    const int perInch = dc.GetDeviceCaps(LOGPIXELSY);
    m_font.lfHeight = -static_cast<LONG>(std::lround(*baseFontHeight * perInch / 72.0));
    CFont font;
    font.CreateFontIndirect(&m_font);
    CFont* old = dc.SelectObject(&font);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(&client, &brush);
    dc.SetBkMode(m_backMode);
    dc.SetTextColor(m_textColour);
    if (m_singleLine) {
        dc.DrawText(m_text, &client, DT_CENTER | DT_VCENTER);
    } else {
        client.DeflateRect(kInset, kInset);
        const std::wstring text = m_text.GetString();
        std::vector<std::wstring> lines;
        // A text that begins with a line break stays in one piece; any other is cut at each break,
        // and a break at the end yields an empty last line.
        if (!text.empty() && text.front() == L'\n') {
            lines.push_back(text);
        } else {
            std::size_t from = 0;
            for (std::size_t at; (at = text.find(L'\n', from)) != std::wstring::npos; from = at + 1)
                lines.push_back(text.substr(from, at - from));
            lines.push_back(text.substr(from));
        }
        int top = client.top;
        for (const auto& line : lines) {
            CRect strip(client.left, top, client.right, top + std::abs(static_cast<int>(m_font.lfHeight)) + kStripExtra);
            std::wstring drawn = line;
            CFont fitted;
            if (!m_noFit) {
                LOGFONTW lineFont = m_font;
                drawn = fitLine(dc, line, strip.Width(), lineFont);
                fitted.CreateFontIndirect(&lineFont);
                dc.SelectObject(&fitted);
            }
            dc.DrawText(CString(drawn.c_str()), &strip, DT_LEFT | DT_TOP);
            // The common font must be back in the context before `fitted` is destroyed at the end
            // of this pass, and the next line is measured with it.
            if (!m_noFit) dc.SelectObject(&font);
            top = strip.bottom;
        }
    }
    if (old) dc.SelectObject(old);
}
