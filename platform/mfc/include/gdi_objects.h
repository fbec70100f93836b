// Device contexts and drawing objects of the class library over wingdi.h: what is drawn is
// recorded (win::gdi::lastRecording of the window). CPaintDC records one paint of a window.
#pragma once

#include <utility>

#include "CWnd.h"
#include "wingdi.h"

// Owner of one drawing object handle: the destructor deletes whatever is still attached. A handle
// that has to outlive the object, or that belongs to someone else, must be taken out with Detach
// before then.
class CGdiObject : public CObject {
public:
    ~CGdiObject() override { DeleteObject(); }
    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Refuses null, so a creation call that failed comes out as FALSE here, and refuses a second
    // handle, so the one already held is not overwritten.
    BOOL Attach(HGDIOBJ h) {
        if (m_hObject || !h) return FALSE;
        m_hObject = h;
        return TRUE;
    }
    HGDIOBJ Detach() { return std::exchange(m_hObject, nullptr); }
    // Detach empties the member before the handle is deleted, so a second call, or the destructor
    // after it, finds null and returns FALSE.
    BOOL DeleteObject() { return m_hObject ? ::DeleteObject(Detach()) : FALSE; }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A constructor has no result to return; GetSafeHandle gives null afterwards if the pen could
    // not be created.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTW* lpLogFont) { return Attach(::CreateFontIndirectW(lpLogFont)); }
    int GetLogFont(LOGFONTW* pLogFont) const { return ::GetObjectW(m_hObject, sizeof(LOGFONTW), pLogFont); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

// Unlike CGdiObject, this class does not free its handle: the destructor is defaulted. A device
// context made with CreateCompatibleDC therefore needs a DeleteDC call, while one attached from
// elsewhere is simply left alone.
class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override = default;
    HDC m_hDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    // A temporary object for a handle (owner draw hands over an HDC).
    static CDC* FromHandle(HDC hDC);
    BOOL Attach(HDC hDC) {
        if (m_hDC || !hDC) return FALSE;
        m_hDC = hDC;
        return TRUE;
    }
    HDC Detach() { return std::exchange(m_hDC, nullptr); }
    // A null pDC is allowed and passes a null handle on. The object must be empty beforehand, as
    // Attach takes one handle only.
    BOOL CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }
    BOOL DeleteDC() { return m_hDC ? ::DeleteDC(Detach()) : FALSE; }

    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    HGDIOBJ SelectStockObject(int nIndex) { return ::SelectObject(m_hDC, GetStockObject(nIndex)); }
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
    CPoint MoveTo(int x, int y) {
        // Zeroed first, so the result is (0, 0) if the call stores no old position.
        POINT old{};
        ::MoveToEx(m_hDC, x, y, &old);
        return CPoint(old);
    }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL Polygon(const POINT* pts, int n) { return ::Polygon(m_hDC, pts, n); }
    // A null brush pointer becomes a null handle here instead of being dereferenced.
    void FillRect(LPCRECT r, CBrush* pBrush) { ::FillRect(m_hDC, r, pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr); }
    void FrameRect(LPCRECT r, CBrush* pBrush) { ::FrameRect(m_hDC, r, pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr); }
    // A fill in one colour (recorded as a fill with that colour).
    void FillSolidRect(LPCRECT r, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
        // Turns origin and size into corners: x 10, y 20, cx 30, cy 40 gives the rectangle 10, 20,
        // 40, 60.
        RECT r{x, y, x + cx, y + cy};
        FillSolidRect(&r, clr);
    }
    void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
    BOOL DrawIcon(int x, int y, HICON hIcon);  // winicons.h: draws nothing
    BOOL TextOut(int x, int y, const CString& s) { return ::TextOutW(m_hDC, x, y, s.GetString(), s.GetLength()); }
    int DrawText(const CString& s, LPRECT r, UINT nFormat) { return ::DrawTextW(m_hDC, s.GetString(), s.GetLength(), r, nFormat); }
    CSize GetTextExtent(const CString& s) const {
        // Starts at zero, so a failed measurement reads as an empty extent and not as random
        // numbers.
        SIZE sz{};
        ::GetTextExtentPoint32W(m_hDC, s.GetString(), s.GetLength(), &sz);
        return CSize(sz.cx, sz.cy);
    }
    BOOL GetTextMetrics(TEXTMETRICW* tm) const { return ::GetTextMetricsW(m_hDC, tm); }
};

// Records one paint of the window from construction to destruction.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
};

using CClientDC = CPaintDC;
