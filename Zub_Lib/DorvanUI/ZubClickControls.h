// Controls that pop up a small "..." button over their right end on a double click; the button
// lets the user choose a folder (or runs the owner's chooser) and puts the result into the
// control. And a list control that remembers where the mouse last moved.
#pragma once

#include "CButton.h"
#include "CComboBox.h"
#include "CEdit.h"
#include "CListCtrl.h"
#include "atltypes.h"
#include "msgmap.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

// The id of the "..." button.
constexpr UINT kFloatingButtonId = 13011;

// The "..." button: calls its callbacks on the left button's press and release while it is
// visible and enabled, hides itself when it loses the focus.
class CFloatingButton : public CButton {
public:
    using Callback = void (*)();
    CFloatingButton() = default;
    ~CFloatingButton() override = default;

    Callback m_onPress = nullptr;
    Callback m_onRelease = nullptr;

protected:
    LRESULT OnPress(WPARAM, LPARAM);
    LRESULT OnRelease(WPARAM, LPARAM);
    LRESULT OnLoseFocus(WPARAM, LPARAM);
    BOOL OnClickedSelf() { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

// The chooser of a click control's owner: the current text and the control's parent in, the new
// text out.
using ZubChooserCallback = LPCWSTR (*)(LPCWSTR currentText, CWnd* parent);

class CEditWithClick : public CEdit {
public:
    DORVANUI_EXPORT CEditWithClick();
    DORVANUI_EXPORT ~CEditWithClick() override;

    // The button's place over the right end of a client rectangle; for a rectangle narrower
    // than the button with `narrowFromLeft` it starts 1 pixel left of it.
    static CRect buttonRect(const CRect& client, bool narrowFromLeft = true);

    CFloatingButton m_button;
    int m_buttonCreated = 0;
    ZubChooserCallback m_chooser = nullptr;
    int m_buttonEnabled = 1;
    int m_keyHandled = 0;

protected:
    LRESULT OnCreateEdit(WPARAM, LPARAM);
    LRESULT OnDoubleClick(WPARAM, LPARAM);
    LRESULT OnRelease(WPARAM, LPARAM);
    LRESULT OnEnterOrEscape(WPARAM key, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void showButton();
    static void chooseForActive();
};

// The combo box of the same kind; its action chooses with the folders-only open dialog and puts
// the result in place of the selected entry.
class CComboWithClick : public CComboBox {
public:
    CComboWithClick();
    ~CComboWithClick() override;

    CFloatingButton m_button;
    int m_buttonCreated = 0;
    ZubChooserCallback m_chooser = nullptr;
    int m_buttonEnabled = 1;

protected:
    LRESULT OnCreateCombo(WPARAM, LPARAM);
    LRESULT OnDoubleClick(WPARAM, LPARAM);
    BOOL OnDoubleClickNotification();
    LRESULT OnRelease(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    bool createButton(int showCommand);
    void showButton();
    static void chooseForActive();
};

class CListCtrlMouseMove : public CListCtrl {
public:
    DORVANUI_EXPORT CListCtrlMouseMove();
    DORVANUI_EXPORT ~CListCtrlMouseMove() override;
    // The last mouse point in client coordinates; (0, 0) before any move.
    DORVANUI_EXPORT CPoint GetCurrentPoint() { return m_point; }

protected:
    LRESULT OnMouseMoved(WPARAM, LPARAM);
    BOOL OnItemChanging(NMHDR*, LRESULT* result) {
        *result = 0;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()

private:
    CPoint m_point{0, 0};
};
