// Command targets and windows.
//
// Windows are headless: a window is a record of the window tree (class, text, styles, id,
// rectangle in pixels, parent and children, control state) behind an HWND; a CWnd object is
// attached to it and receives its messages. A message goes to the attached object's WindowProc:
// the message map first (from the object's class up to its bases), else DefWindowProc, which
// does what the window class does on the platform (a button checks itself and tells its parent,
// an edit keeps its text, ...). Control state lives in the window, so control classes hold no
// data and any CWnd* of a control can send it the control's messages.
//
// A window that nobody attached an object to (the controls of a dialog template) gets a plain
// CWnd of its own; SubclassWindow (DDX_Control) attaches the caller's object instead.
// Calls on a CWnd without a window do nothing, return failure and leave an "error" record.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "atltypes.h"
#include "messages.h"
#include "msgmap.h"
#include "ole2.h"

class CDataExchange;
class CMenu;

class CCmdTarget : public CObject {
public:
    // Routes a command or control notification through the message map. nCode is the
    // notification code (0 for commands and menu items).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    friend class CWnd;
    friend BOOL AfxDispatchMessageMap(CCmdTarget*, UINT, UINT, UINT, WPARAM, LPARAM, LRESULT*);
};

// Walks a message map chain for an entry; the thunk's FALSE (an *_EX handler declining) lets the
// search go on. Returns TRUE when a handler took the message.
BOOL AfxDispatchMessageMap(CCmdTarget* target, UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam,
                           LRESULT* result);

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

class CWnd : public CCmdTarget {
    DECLARE_MESSAGE_MAP()

public:
    CWnd();
    ~CWnd() override;  // destroys the window when it still has one

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to a window, or (for FromHandle) the window's own plain object.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // A child control or a top-level window of `lpszClassName` ("Button", "Edit", "ComboBox",
    // "ListBox", "Static", "SysListView32", ...). The rectangle is in pixels.
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;  // winicons.h
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
    void SetWindowText(LPCWSTR lpszString);
    int GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    void SetDlgItemText(int nID, LPCWSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    int GetDlgItemText(int nID, LPWSTR lpStr, int nMaxCount) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    // The next (or previous) tab stop after `pWndCtl` among this dialog's children.
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    // The window's rectangle (in its parent's coordinates, as MoveWindow takes it) as its normal
    // position; setting it moves the window there.
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
    void ClientToScreen(LPPOINT lpPoint) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPRECT lpRect) const;
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, void* prgnUpdate = nullptr, UINT flags = 0);

    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* GetParent() const;
    CWnd* GetOwner() const { return GetParent(); }
    CWnd* GetTopLevelParent() const;
    BOOL IsChild(const CWnd* pWnd) const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD));
    BOOL KillTimer(UINT_PTR nIDEvent);
    int MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption = nullptr, UINT nType = MB_OK);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    // The window's system menu (Move, Close to start); bRevert TRUE restores the standard one.
    CMenu* GetSystemMenu(BOOL bRevert) const;

    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // ActiveX controls (ole_control.h): a control of the class id as a child window whose site
    // keeps the control's dispatch properties by id, and the dispatch calls through that site.
    BOOL CreateControl(REFCLSID clsid, LPCWSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID);
    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);

    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A message from this control to its parent offered back to the control first (reflection);
    // TRUE when the control consumed it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void PreSubclassWindow();
    // Called after the window's last message; the object may delete itself here.
    virtual void PostNcDestroy();

protected:
    // The default handling of the message being handled.
    LRESULT Default();

    // Handlers of the ON_WM_* entries; each does the default handling.
    void OnClose();
    void OnDestroy();
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    void OnSysCommand(UINT nID, LPARAM lParam);
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);

    // Hands a child's WM_COMMAND / WM_NOTIFY / WM_DRAWITEM to the child's reflect entries.
    static BOOL ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

private:
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
};

// The text of item `index` of a combo or list box, read with its length and text messages;
// empty for a missing item.
CString AfxItemText(HWND control, UINT lengthMessage, UINT textMessage, int index);

// The application's main window (the host frame inside the host), or null.
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* pWnd);
