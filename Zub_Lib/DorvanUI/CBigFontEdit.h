// An edit window that paints a text of its own, light on dark, in a font scaled to the screen,
// and shows no caret.
#pragma once

#include <string>

#include "CEdit.h"
#include "CString.h"
#include "msgmap.h"
#include "wingdi.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

class CDC;

// The most font steps, and then the most inserted blanks, tried to fit one line.
constexpr int kMaxFitSteps = 200;

// A line fits a width when it is at most 9 pixels narrower and not wider.
inline bool fitsWidth(int difference) { return difference <= 0 && difference >= -9; }

class CBigFontEdit : public CEdit {
public:
    DORVANUI_EXPORT CBigFontEdit();
    DORVANUI_EXPORT ~CBigFontEdit() override;

    LOGFONTW m_font{};
    COLORREF m_textColour = 0xFFFFFF;
    COLORREF m_backColour = 0;
    int m_backMode = TRANSPARENT;
    CString m_text;
    int m_singleLine = 0;
    int m_noFit = 1;

    // Fits `line` to `width` in `dc` (whose font is `font`): first by the character width, then
    // by inserting blanks, each for at most kMaxFitSteps tries. `font` becomes the last font
    // tried; the result is the line as drawn in it.
    static std::wstring fitLine(CDC& dc, std::wstring line, int width, LOGFONTW& font);

protected:
    void OnPaint();
    LRESULT OnEraseBackground(WPARAM, LPARAM) { return TRUE; }
    LRESULT OnFocusSwallowed(WPARAM, LPARAM) { return 0; }
    BOOL OnSetFocusNotification() { return TRUE; }
    DECLARE_MESSAGE_MAP()
};
