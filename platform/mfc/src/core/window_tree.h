// The window tree behind HWNDs: records, dispatch, focus, keys and the modal loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CWnd.h"
#include "commctrl.h"
#include "winresource.h"

namespace afx::core {

enum class Kind { Generic, Dialog, Button, Edit, Static, ComboBox, ListBox, ListView, Frame };

struct ListViewState;  // list_view.cpp
struct TreeViewState;  // tree_view.cpp
struct ControlSiteState;  // ole_control.cpp

struct ListItem {
    std::wstring text;
    ULONG_PTR data = 0;
    bool selected = false;  // multiple-selection list boxes
};

struct Window {
    HWND handle = nullptr;
    Kind kind = Kind::Generic;
    std::wstring className;
    std::wstring text;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    RECT rect{};  // pixels, in the parent's client coordinates
    HWND parent = nullptr;
    std::vector<HWND> children;  // in creation (tab) order
    CWnd* object = nullptr;
    std::unique_ptr<CWnd> plain;  // the window's own object when nobody attached one
    bool destroying = false;
    bool needsPaint = true;  // painted (WM_PAINT, owner draw) when the UI is next idle
    bool hScrollDisabled = false, vScrollDisabled = false;

    // Buttons.
    int check = BST_UNCHECKED;
    // Edits.
    bool modified = false;
    int selStart = 0, selEnd = 0;
    int limit = 0;
    // Combo and list boxes.
    std::vector<ListItem> items;
    int curSel = -1;
    // Spin buttons and progress bars.
    int rangeLow = 0, rangeHigh = 100;
    int position = 0;
    HWND buddy = nullptr;
    // List views.
    std::shared_ptr<ListViewState> listView;
    // Tree views.
    std::shared_ptr<TreeViewState> treeView;
    // Dialogs.
    UINT templateId = 0;
    int defId = IDOK;
    bool modal = false;
    bool ending = false;
    int result = 0;
    bool modeless = false;  // opened with Create: its destruction is its close record
    // ActiveX controls: the site of the control the window holds.
    std::shared_ptr<ControlSiteState> controlSite;
};

Window* find(HWND hWnd);
// The object a window gets when nobody attached one: a control window's is of the control's class
// (CComboBox for "ComboBox", CEdit for "Edit", ...), so code that takes a dialog item for the class
// it knows the item to be holds a true object of that class.
std::unique_ptr<CWnd> makePlainObject(const std::wstring& className);
// Creates a window record; the rectangle is in pixels.
HWND create(const std::wstring& className, const std::wstring& text, DWORD style, DWORD exStyle, const RECT& rect,
            HWND parent, int id, CWnd* object);
// Dialog from a template: the dialog window and its controls (WM_INITDIALOG is the caller's).
HWND createFromTemplate(const win::res::DialogTemplate& tmpl, HWND parent, CWnd* object, bool child);
void destroy(HWND hWnd);
// The top-level windows, oldest first.
std::vector<HWND> topLevelWindows();
HWND topLevelOf(HWND hWnd);

LRESULT send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sends WM_COMMAND(code, id) from a control to its parent.
void notifyParent(HWND control, UINT code);
// Delivers the messages posted meanwhile.
void deliverPosted();
void post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

HWND focus();
// Moves the focus: WM_KILLFOCUS to the old window, then WM_SETFOCUS to the new one.
void setFocus(HWND hWnd);
// Moves the focus without messages (the window that has it is being destroyed).
void setFocusQuietly(HWND hWnd);
// PreTranslateMessage from the message's window up to its top-level window; TRUE when taken.
BOOL preTranslate(MSG& msg);

// A key as the user presses it on the focus window: chord keys down, WM_KEYDOWN after the
// PreTranslateMessage walk, WM_KEYUP to the then focus window, keys up.
void pressKey(UINT vk, const std::vector<int>& modifiers);

// The dialog manager on one key message; TRUE when it handled the message.
BOOL dialogMessage(HWND dialog, MSG* msg);
// The next or previous tab stop of a dialog after `from`.
HWND nextTabStop(HWND dialog, HWND from, bool previous);
HWND firstTabStop(HWND dialog);

// Runs the modal loop of an open dialog until EndDialog; returns its result.
int runModal(HWND dialog);
void endDialog(HWND dialog, int result);

// Paints the visible windows that need it: WM_PAINT, and WM_DRAWITEM to the parent of owner-drawn
// buttons with a recording device context.
// Paints the window and its children now when they are visible and invalid (UpdateWindow).
void paintWindow(HWND h);
void paintPending();

// Spin buttons and progress bars: their messages (true when handled) and an arrow click.
bool rangeControlMessage(Window& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
void spin(HWND spinButton, int delta);

// List views: their default handling of a message (true when handled), a click at a client
// point, the end of label editing, a column click.
bool listViewMessage(Window& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
void endLabelEdit(HWND list, bool cancel);
bool isLabelEditor(HWND edit);
// Tree views: a selection (false when vetoed), a right click, a double click.
bool selectTreeItem(HWND tree, HTREEITEM item, UINT action);
void treeRightClick(HWND tree);
void treeDoubleClick(HWND tree);

// Reports a call on a CWnd without a window.
void noWindow(const char* call);

// The text of a button caption without its mnemonic ampersands.
std::wstring plainCaption(std::wstring_view text);

// Dialog units to pixels: base units 6 x 13.
int dluToPixelsX(int x);
int dluToPixelsY(int y);

// The message spy of tests.
void setSpy(std::function<void(HWND, UINT, WPARAM, LPARAM)> spy);

}  // namespace afx::core

namespace afx::core {

// Transcript records of a dialog: "open" (kind of dialog and template id), "snapshot" (its
// controls), "close" (template id and result).
void recordOpen(HWND dialog, const wchar_t* how);
void recordSnapshot(HWND dialog, const wchar_t* when);
void recordClose(HWND dialog, int result);
// How a dialog is named in records and errors: its template id, else its caption.
std::wstring dialogName(HWND dialog);

}  // namespace afx::core
