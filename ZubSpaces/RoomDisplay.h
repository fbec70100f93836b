// RoomDisplay: the spaces overview, a modeless window (template 145) that the options sheet opens
// over itself. For now it keeps the outlines it is given and draws nothing: its own work comes
// later.
#pragma once

#include "AcDbArrays.h"
#include "AecRmDialogs.h"

class RoomDisplay : public AecRmCDialog {
public:
    enum { IDD = 145 };
    explicit RoomDisplay(CWnd* sheet) : AecRmCDialog(L"Kavrax", IDD, sheet), m_pSheet(sheet) {}
    // The AEC spaces shown and the highlighted ones among them.
    void setRooms(const AcDbObjectIdArray& all, const AcDbObjectIdArray& highlighted) {
        m_rooms = all;
        m_highlighted = highlighted;
    }
    void setHighlighted(const AcDbObjectIdArray& ids) { m_highlighted = ids; }
    void restorePlacement() {}

    AcDbObjectIdArray m_rooms;
    AcDbObjectIdArray m_highlighted;
    CWnd* m_pSheet = nullptr;  // not owned
};
