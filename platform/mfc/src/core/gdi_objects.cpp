#include "gdi_objects.h"

#include <map>
#include <memory>

namespace {

// Frees a wrapper without deleting its handle: the owner of the object does that.
struct DetachAndDelete {
    void operator()(CGdiObject* w) const {
        w->Detach();
        delete w;
    }
};

template <class T>
T* wrapper(HGDIOBJ h) {
    // Temporary wrappers of handles selected out of a device context, one per handle, kept for
    // the process.
    static std::map<HGDIOBJ, std::unique_ptr<T, DetachAndDelete>> wrappers;
    if (!h) return nullptr;
    auto& w = wrappers[h];
    if (!w) {
        w.reset(new T);
        w->m_hObject = h;
    }
    return w.get();
}

}  // namespace

CDC* CDC::FromHandle(HDC hDC) {
    static std::map<HDC, std::unique_ptr<CDC>> temporary;
    if (!hDC) return nullptr;
    auto& dc = temporary[hDC];
    if (!dc) dc = std::make_unique<CDC>();
    dc->m_hDC = hDC;
    return dc.get();
}

CPen* CDC::SelectObject(CPen* pPen) { return wrapper<CPen>(::SelectObject(m_hDC, pPen ? pPen->m_hObject : nullptr)); }

CBrush* CDC::SelectObject(CBrush* pBrush) {
    return wrapper<CBrush>(::SelectObject(m_hDC, pBrush ? pBrush->m_hObject : nullptr));
}

CFont* CDC::SelectObject(CFont* pFont) { return wrapper<CFont>(::SelectObject(m_hDC, pFont ? pFont->m_hObject : nullptr)); }

void CDC::FillSolidRect(LPCRECT r, COLORREF clr) {
    HBRUSH brush = ::CreateSolidBrush(clr);
    ::FillRect(m_hDC, r, brush);
    ::DeleteObject(brush);
}

CPaintDC::CPaintDC(CWnd* pWnd) { m_hDC = win::gdi::beginRecording(pWnd ? pWnd->m_hWnd : nullptr); }

CPaintDC::~CPaintDC() { win::gdi::endRecording(Detach()); }
