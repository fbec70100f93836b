// CDlgCreateRoom: the modeless dialog 149 "Room creation" that stays open while rooms are made by
// picked points. It holds the number text the next room gets and the rooms made while it is open;
// its "Close" button ends the pick prompt and tells the room finding that the dialog is gone.
#pragma once

#include "AcDbArrays.h"
#include "CDialog.h"
#include "CString.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class KAVRAX_EXPORT CDlgCreateRoom : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 149 };
    explicit CDlgCreateRoom(CWnd* parent = nullptr);

    // Appends a room made while the dialog is open and shows the next number.
    void addCreatedSpace(const AcDbObjectId& id);

    CString m_cStrNumber;
    AcDbObjectIdArray m_arrCreatedSpaces;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // The next room number of the working drawing, the counter not advanced.
    void loadDefaults();
};
