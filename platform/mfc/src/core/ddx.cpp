// Dialog data exchange and validation.
#include "ddx.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

#include "afxmsgbox.h"
#include "win/ui_driver.h"
#include "window_tree.h"

namespace {

// The buffer has one extra place for the terminator and is then cut to the count actually copied.
// For "abc" the length is 3, the buffer 4, and the result 3 characters with no trailing null.
std::wstring controlText(HWND h) {
    std::wstring buf(static_cast<std::size_t>(::GetWindowTextLengthW(h)) + 1, L'\0');
    int n = ::GetWindowTextW(h, buf.data(), static_cast<int>(buf.size()));
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

// The result is a view into the caller's text, so it must not outlive that text. Text of nothing
// but whitespace gives an empty view.
std::wstring_view trimmed(std::wstring_view s) {
    while (!s.empty() && std::iswspace(s.front())) s.remove_prefix(1);
    while (!s.empty() && std::iswspace(s.back())) s.remove_suffix(1);
    return s;
}

// Shows the message first because Fail always leaves by exception. Callers rely on this never
// returning: the assignment after a failed parse must not run.
[[noreturn]] void failWith(CDataExchange* pDX, const std::wstring& message) {
    AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Accepts the text only if the whole of it is a decimal number: "12abc" stops at the "a" and is
// refused, " 42 " is trimmed and gives 42. On failure out may already have been overwritten, so
// callers must go by the return value.
bool parseLong(std::wstring_view text, long long& out) {
    // Copied because wcstoll needs a terminated string, which a trimmed view does not guarantee.
    std::wstring s(trimmed(text));
    if (s.empty()) return false;
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but never clears it, so an old error would make a good number
    // fail.
    errno = 0;
    out = std::wcstoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == 0;
}

bool parseDouble(std::wstring_view text, double& out) {
    std::wstring s(trimmed(text));
    if (s.empty()) return false;
    wchar_t* end = nullptr;
    errno = 0;
    out = std::wcstod(s.c_str(), &end);
    return errno == 0 && end && *end == 0;
}

// With %g, digits counts significant digits and trailing zeros are dropped. A float 0.1 widened to
// double is slightly off, but at FLT_DIG (6) it still prints as "0.1"; 1234567 at 6 digits prints
// as "1.23457e+06".
std::wstring formatNumber(double value, int digits) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.*g", digits, value);
    return buf;
}

// The range test is made in long long, before the cast to T, so a number that does not fit is
// refused instead of wrapping. For a UINT, "-1" parses to -1 and fails against 0, and "4294967296"
// fails against UINT_MAX. On failure value keeps its old content.
template <class T>
void exchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long minV, long long maxV) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowTextW(h, std::to_wstring(value).c_str());
        return;
    }
    long long v = 0;
    if (!parseLong(controlText(h), v) || v < minV || v > maxV) failWith(pDX, L"Please enter an integer.");
    value = static_cast<T>(v);
}

template <class T>
void exchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowTextW(h, formatNumber(value, digits).c_str());
        return;
    }
    double v = 0;
    if (!parseDouble(controlText(h), v)) failWith(pDX, L"Please enter a number.");
    value = static_cast<T>(v);
}

// Range checks only validate when saving, on the control of the last exchange.
template <class T>
void checkRange(CDataExchange* pDX, T value, T minV, T maxV, const std::wstring& minText, const std::wstring& maxText,
                const wchar_t* what) {
    if (!pDX->m_bSaveAndValidate) return;
    // Both limits are allowed: with 1 to 10, 10 passes and 11 is refused. A NaN fails both
    // comparisons and so is refused too.
    if (value >= minV && value <= maxV) return;
    failWith(pDX, std::wstring(L"Please enter ") + what + L" between " + minText + L" and " + maxText + L".");
}

}  // namespace

// Remembers the control for what follows: Fail puts the focus on it and DDV_MaxChars sends its
// limit to it. A DDV call therefore belongs directly after the DDX call for the same control. A
// missing control throws in both directions, which ends the exchange.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!h) {
        win::ui::record({0, "error", L"data exchange with control " + std::to_wstring(nIDC) + L", which is missing", {}});
        throw new CUserException();
    }
    m_idLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which resets the flag. Fail selects the text only when it is
    // set.
    m_bEditLastControl = TRUE;
    return h;
}

// Throws in either direction, but moves the focus only when saving and only if the control still
// exists. In an edit control the range 0 to -1 selects all text, so the user can type over the bad
// entry.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl && ::IsWindow(m_idLastControl)) {
        afx::core::setFocus(m_idLastControl);
        if (m_bEditLastControl) ::SendMessageW(m_idLastControl, EM_SETSEL, 0, -1);
    }
    throw new CUserException();
}

// The text is taken as it stands, with no trimming and no check.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = controlText(h).c_str();
    else ::SetWindowTextW(h, value.GetString());
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { exchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { exchangeInteger(pDX, nIDC, value, 0, UINT_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { exchangeInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { exchangeReal(pDX, nIDC, value, DBL_DIG); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { exchangeReal(pDX, nIDC, value, FLT_DIG); }

// The button state is passed through unchanged, so a three-state box can also give 2
// (BST_INDETERMINATE), not just 0 or 1.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = static_cast<int>(::SendMessageW(h, BM_GETCHECK, 0, 0));
    else ::SendMessageW(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// nIDC names the first button of the group, and value is the zero-based position among the radio
// buttons from there on. With three radio buttons and the second one checked, saving gives 1.
// Other controls in between are skipped without using up a position. The walk follows the order of
// the parent's child list, so reordering the controls changes the meaning of stored values.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND first = pDX->PrepareCtrl(nIDC);
    HWND parent = ::GetParent(first);
    afx::core::Window* p = afx::core::find(parent);
    if (!p) return;
    // Stays -1 if no button in the group is checked.
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    bool started = false;
    for (HWND c : p->children) {
        afx::core::Window* w = afx::core::find(c);
        if (!w) continue;
        // The first button may carry WS_GROUP itself, so the style ends the walk only on a later
        // control, where the next group starts.
        if (c == first) started = true;
        else if (started && (w->style & WS_GROUP)) break;
        if (!started || w->kind != afx::core::Kind::Button) continue;
        DWORD type = w->style & BS_TYPEMASK;
        if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) continue;
        if (pDX->m_bSaveAndValidate) {
            if (w->check == BST_CHECKED) value = index;
        } else {
            // Sets every radio button in the group, so the old choice is cleared along with
            // setting the new one. A value of -1 matches no position and leaves them all
            // unchecked.
            w->check = index == value ? BST_CHECKED : BST_UNCHECKED;
        }
        ++index;
    }
}

// With no selection the combo box reports CB_ERR (-1), and sending -1 back clears the selection,
// so "nothing chosen" survives a round trip.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessageW(h, CB_GETCURSEL, 0, 0));
    else ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Reads the control's own text, so an entry typed into an editable combo box is returned
        // even if it is not in the list.
        value = controlText(h).c_str();
    } else if (::SendMessageW(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
        ::SetWindowTextW(h, value.GetString());
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessageW(h, LB_GETCURSEL, 0, 0));
    else ::SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The exchange can run many times for one dialog, but a control may be subclassed just once, so an
// attached object is left alone. In that case PrepareCtrl is not called and the last control stays
// the one from the exchange before.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    rControl.SubclassWindow(h);
}

// On loading, the edit control is told to limit typing; on saving, the length is checked, because
// EM_LIMITTEXT does not shorten text set by the program. With nChars 8, 8 characters pass and 9
// are refused.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        if (pDX->m_idLastControl) ::SendMessageW(pDX->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    if (value.GetLength() > nChars)
        failWith(pDX, L"Please enter no more than " + std::to_wstring(nChars) + L" characters.");
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    checkRange(pDX, value, minVal, maxVal, std::to_wstring(minVal), std::to_wstring(maxVal), L"an integer");
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    checkRange(pDX, value, minVal, maxVal, std::to_wstring(minVal), std::to_wstring(maxVal), L"an integer");
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    checkRange(pDX, value, minVal, maxVal, std::to_wstring(minVal), std::to_wstring(maxVal), L"an integer");
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
    checkRange(pDX, value, minVal, maxVal, formatNumber(minVal, DBL_DIG), formatNumber(maxVal, DBL_DIG), L"a number");
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
    checkRange(pDX, value, minVal, maxVal, formatNumber(minVal, FLT_DIG), formatNumber(maxVal, FLT_DIG), L"a number");
}
