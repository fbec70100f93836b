// The host's main frame window.
#include "rxmfcapi.h"

#include "libloaderapi.h"

CMDIFrameWnd* acedGetAcadFrame() {
    static CMDIFrameWnd* frame = [] {
        auto* f = new CMDIFrameWnd;  // lives as long as the process, as the host's frame does
        f->CreateEx(0, L"AfxMDIFrame", L"HOLDRAK AEC", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, RECT{0, 0, 1024, 768},
                    nullptr, 0);
        AfxSetMainWnd(f);
        return f;
    }();
    return frame;
}

HWND adsw_acadMainWnd() { return acedGetAcadFrame()->m_hWnd; }

HINSTANCE acedGetAcadResourceInstance() { return GetModuleHandleW(nullptr); }
