// An edit control that mirrors its window text into a string member and draws nothing of its
// own.
#pragma once

#include "CEdit.h"
#include "CString.h"
#include "msgmap.h"

class ZubCEdit : public CEdit {
public:
    ZubCEdit() = default;
    ~ZubCEdit() override = default;

    CString m_text;

protected:
    BOOL OnTextChanged();
    LRESULT OnFocusGained(WPARAM, LPARAM);
    LRESULT OnPaintNothing(WPARAM, LPARAM) { return 0; }
    LRESULT OnOwnerDraw(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()
};
