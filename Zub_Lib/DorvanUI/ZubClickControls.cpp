/*
 * Lets an edit field and a combo box open a folder chooser through a small "..." button inside
 * them. A double click, or two left-button releases close together, shows the button and gives it
 * the focus; it hides itself when it loses the focus. Its release callback carries no object, so
 * the control that showed its button last is kept in a file-wide pointer, which must be set before
 * the button can be used. The callback writes the chosen folder into that control. A list control
 * that remembers the mouse position stands apart from this.
 */
#include "ZubClickControls.h"

#include <cstdint>
#include <optional>

#include "ZubFolderChoosers.h"
#include "winkeys.h"
#include "win/ui_driver.h"

namespace {

constexpr int kButtonWidth = 30;
// The left button's bit in the key state of a mouse message.
constexpr WPARAM kLeftButtonDown = 0x0001;
// Two releases whose whole seconds differ by less than this make a double click.
constexpr std::uint64_t kPairSeconds = 3;

// The whole second of the last single left-button release on controls of one kind: a release
// less than kPairSeconds after it completes a pair, which is then used up.
class ReleasePair {
public:
    bool completes() {
        // Whole seconds are compared, so the real span varies: 10.0 and 12.9 make a pair (12 - 10
        // = 2), 10.9 and 13.0 do not (13 - 10 = 3).
        const std::uint64_t now = win::ui::clockMilliseconds() / 1000;
        if (last_ && now - *last_ < kPairSeconds) {
            // Used up, so a third quick release starts a new pair instead of completing another.
            last_.reset();
            return true;
        }
        last_ = now;
        return false;
    }

private:
    std::optional<std::uint64_t> last_;
};

// The control of each kind whose button was shown last; cleared when it goes.
CEditWithClick* activeEdit = nullptr;
CComboWithClick* activeCombo = nullptr;
// Shared by all edit fields: a release on one and a quick second on another completes the pair on
// the second.
ReleasePair editReleases;
ReleasePair comboReleases;

}  // namespace

// ---- CFloatingButton ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFloatingButton, CButton)
ON_MESSAGE(WM_LBUTTONDOWN, &CFloatingButton::OnPress)
ON_MESSAGE(WM_LBUTTONUP, &CFloatingButton::OnRelease)
ON_MESSAGE(WM_KILLFOCUS, &CFloatingButton::OnLoseFocus)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &CFloatingButton::OnClickedSelf)
END_MESSAGE_MAP()

LRESULT CFloatingButton::OnPress(WPARAM wParam, LPARAM) {
    if ((wParam & kLeftButtonDown) && IsWindowVisible() && IsWindowEnabled() && m_onPress) m_onPress();
    return Default();
}

LRESULT CFloatingButton::OnRelease(WPARAM, LPARAM) {
    if (IsWindowVisible() && IsWindowEnabled() && m_onRelease) m_onRelease();
    return Default();
}

LRESULT CFloatingButton::OnLoseFocus(WPARAM, LPARAM) {
    // This relies on showButton giving the button the focus; without that no loss of focus would
    // come to hide it.
    if (IsWindowVisible() && IsWindowEnabled()) ShowWindow(SW_HIDE);
    return Default();
}

// ---- CEditWithClick -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CEditWithClick, CEdit)
ON_MESSAGE(WM_CREATE, &CEditWithClick::OnCreateEdit)
ON_MESSAGE(WM_LBUTTONDBLCLK, &CEditWithClick::OnDoubleClick)
ON_MESSAGE(WM_LBUTTONUP, &CEditWithClick::OnRelease)
ON_MESSAGE(WM_KEYDOWN, &CEditWithClick::OnEnterOrEscape)
ON_MESSAGE(WM_KEYUP, &CEditWithClick::OnEnterOrEscape)
END_MESSAGE_MAP()

CEditWithClick::CEditWithClick() = default;

CEditWithClick::~CEditWithClick() {
    // chooseForActive reads this pointer later, so it must not outlive the control.
    if (activeEdit == this) activeEdit = nullptr;
}

CRect CEditWithClick::buttonRect(const CRect& client, bool narrowFromLeft) {
    CRect r = client;
    r.top += 1;
    r.bottom -= 1;
    // A client area 100 wide gives left 70 and right 99. One 20 wide would give left -10; with
    // narrowFromLeft it starts at -1 instead.
    r.left = narrowFromLeft && client.Width() < kButtonWidth ? client.left - 1 : client.right - kButtonWidth;
    r.right = client.right - 1;
    return r;
}

LRESULT CEditWithClick::OnCreateEdit(WPARAM, LPARAM) {
    m_keyHandled = 0;
    return Default();
}

void CEditWithClick::showButton() {
    if (!m_buttonEnabled) return;
    CRect client;
    GetClientRect(&client);
    const CRect place = buttonRect(client);
    // Created on first use, or again when its window is gone; otherwise it is only moved, to
    // follow a resized edit field.
    if (!m_buttonCreated || !m_button.GetSafeHwnd()) {
        m_button.m_onRelease = &CEditWithClick::chooseForActive;
        m_buttonCreated = m_button.Create(L"...", WS_CHILD | WS_TABSTOP, place, this, kFloatingButtonId) ? 1 : 0;
        if (!m_buttonCreated) return;
    } else {
        m_button.MoveWindow(&place);
    }
    // Set before the button appears, as its release callback finds the edit field only through
    // this pointer.
    activeEdit = this;
    m_button.ShowWindow(SW_SHOW);
    m_button.SetFocus();
}

LRESULT CEditWithClick::OnDoubleClick(WPARAM, LPARAM) {
    showButton();
    return Default();
}

LRESULT CEditWithClick::OnRelease(WPARAM, LPARAM) {
    // completes() stands first so that a release is counted even while the button is disabled.
    if (editReleases.completes() && m_buttonEnabled) showButton();
    return Default();
}

LRESULT CEditWithClick::OnEnterOrEscape(WPARAM key, LPARAM) {
    if (key == VK_RETURN || key == VK_ESCAPE) {
        // The flag is cleared before the focus moves, so code that reacts to the loss of focus
        // already sees an unmodified field. The text itself stays.
        if (key == VK_ESCAPE && !m_keyHandled) SetModify(FALSE);
        if (!m_keyHandled) {
            if (CWnd* parent = GetParent()) parent->SetFocus();
            // Key down and key up both arrive here; once this is set, further Enter and Escape
            // messages only get the default handling.
            m_keyHandled = 1;
        }
    }
    return Default();
}

void CEditWithClick::chooseForActive() {
    CEditWithClick* edit = activeEdit;
    if (!edit || !edit->GetSafeHwnd()) return;
    CString old;
    edit->GetWindowText(old);
    CString chosen;
    if (edit->m_chooser) {
        LPCWSTR text = edit->m_chooser(old.GetString(), edit->GetParent());
        chosen = text ? text : L"";
    } else {
        chosen = AVSelectDirectory(old.GetString(), edit->GetParent());
    }
    // An empty result counts as cancelled. It or an unchanged folder leaves text, modify flag and
    // focus alone.
    if (chosen.IsEmpty() || chosen.Compare(old.GetString()) == 0) return;
    edit->SetWindowText(chosen.GetString());
    edit->SetSel(chosen.GetLength(), chosen.GetLength());
    // Must follow SetWindowText, because setting the text of an edit control clears its modify
    // flag.
    edit->SetModify(TRUE);
    edit->SetFocus();
}

// ---- CComboWithClick ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CComboWithClick, CComboBox)
ON_MESSAGE(WM_CREATE, &CComboWithClick::OnCreateCombo)
ON_MESSAGE(WM_LBUTTONDBLCLK, &CComboWithClick::OnDoubleClick)
ON_CONTROL_REFLECT_EX(CBN_DBLCLK, &CComboWithClick::OnDoubleClickNotification)
ON_MESSAGE(WM_LBUTTONUP, &CComboWithClick::OnRelease)
END_MESSAGE_MAP()

CComboWithClick::CComboWithClick() = default;

CComboWithClick::~CComboWithClick() {
    if (activeCombo == this) activeCombo = nullptr;
}

bool CComboWithClick::createButton(int showCommand) {
    // An existing button is kept as it is; showCommand matters only for a new one.
    if (m_buttonCreated && m_button.GetSafeHwnd()) return true;
    CRect client;
    GetClientRect(&client);
    m_button.m_onRelease = &CComboWithClick::chooseForActive;
    m_buttonCreated =
        m_button.Create(L"...", WS_CHILD | WS_TABSTOP, CEditWithClick::buttonRect(client, false), this, kFloatingButtonId)
            ? 1
            : 0;
    if (m_buttonCreated) m_button.ShowWindow(showCommand);
    return m_buttonCreated != 0;
}

LRESULT CComboWithClick::OnCreateCombo(WPARAM, LPARAM) {
    // The combo box finishes its own creation first, so the button gets a complete parent and a
    // valid client area.
    const LRESULT result = Default();
    createButton(SW_HIDE);
    return result;
}

void CComboWithClick::showButton() {
    if (!m_buttonEnabled || !createButton(SW_HIDE)) return;
    activeCombo = this;
    m_button.ShowWindow(SW_SHOW);
    m_button.SetFocus();
}

LRESULT CComboWithClick::OnDoubleClick(WPARAM, LPARAM) {
    showButton();
    return Default();
}

BOOL CComboWithClick::OnDoubleClickNotification() {
    showButton();
    // FALSE passes the notification on to the parent as well.
    return FALSE;
}

LRESULT CComboWithClick::OnRelease(WPARAM, LPARAM) {
    if (comboReleases.completes() && m_buttonEnabled) showButton();
    return Default();
}

void CComboWithClick::chooseForActive() {
    CComboWithClick* combo = activeCombo;
    if (!combo || !combo->GetSafeHwnd()) return;
    const int selected = combo->GetCurSel();
    CString old;
    // Without a selection the old text stays empty and the chooser starts from that.
    if (selected != CB_ERR) combo->GetLBText(selected, old);
    CString chosen;
    if (combo->m_chooser) {
        LPCWSTR text = combo->m_chooser(old.GetString(), combo->GetParent());
        chosen = text ? text : L"";
    } else {
        chosen = old;
        // Cancelling here leaves at once, while an empty result of m_chooser still reaches the
        // SetFocus at the end.
        if (!ZUB_OpenDirAV(old, chosen, nullptr, nullptr, nullptr, nullptr) || chosen.IsEmpty()) return;
    }
    if (!chosen.IsEmpty()) {
        // The chosen folder replaces the selected entry; without a selection it is just added.
        if (selected != CB_ERR) combo->DeleteString(static_cast<UINT>(selected));
        const int index = combo->AddString(chosen.GetString());
        // The index comes from AddString, as the new entry need not take the old place: in an
        // unsorted list A, B, C with B replaced by D, it is 2.
        combo->SetCurSel(index);
        ::SendMessageW(combo->GetSafeHwnd(), CB_SETEDITSEL, 0, MAKELPARAM(chosen.GetLength(), chosen.GetLength()));
    }
    combo->SetFocus();
}

// ---- CListCtrlMouseMove ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CListCtrlMouseMove, CListCtrl)
ON_MESSAGE(WM_MOUSEMOVE, &CListCtrlMouseMove::OnMouseMoved)
ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGING, &CListCtrlMouseMove::OnItemChanging)
END_MESSAGE_MAP()

CListCtrlMouseMove::CListCtrlMouseMove() = default;
CListCtrlMouseMove::~CListCtrlMouseMove() = default;

LRESULT CListCtrlMouseMove::OnMouseMoved(WPARAM, LPARAM lParam) {
    // The macros keep the sign, so positions left of or above the client area, as seen during
    // mouse capture, stay negative.
    m_point = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return Default();
}
