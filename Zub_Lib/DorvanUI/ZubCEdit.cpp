/*
 * Copies the window text to m_text on every change and writes it back on focus, so a value
 * assigned in between shows then.
 */
#include "ZubCEdit.h"

BEGIN_MESSAGE_MAP(ZubCEdit, CEdit)
ON_CONTROL_REFLECT_EX(EN_CHANGE, &ZubCEdit::OnTextChanged)
ON_CONTROL_REFLECT_EX(EN_UPDATE, &ZubCEdit::OnTextChanged)
ON_MESSAGE(WM_SETFOCUS, &ZubCEdit::OnFocusGained)
ON_MESSAGE(WM_PAINT, &ZubCEdit::OnPaintNothing)
ON_MESSAGE(WM_DRAWITEM, &ZubCEdit::OnOwnerDraw)
END_MESSAGE_MAP()

BOOL ZubCEdit::OnTextChanged() {
    GetWindowText(m_text);
    // FALSE lets the parent receive the notification too.
    return FALSE;
}

LRESULT ZubCEdit::OnFocusGained(WPARAM, LPARAM) {
    SetWindowText(m_text.GetString());
    return Default();
}
