// CDlgCreateRoom: the modeless dialog 149 "Room creation" that stays open while rooms are made by
// picked points or from closed polylines. It shows and sets what the next rooms get: the room
// name, the floor covering and the area group (kept as defaults in the room preferences: members
// 0, 1 and 2) and the number text of the next room. Match copies those choices from an existing
// room, Pps opens the options sheet on the defaults of spaces, Undo erases the last room made
// while the dialog is open. Close ends the pick prompt and clears the user-interface object's
// pointer; the room-creation command owns the dialog and destroys it.
//
// Every change to the drawing made from the dialog runs under a document lock.
#pragma once

#include <functional>
#include <utility>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CButton.h"
#include "CComboBox.h"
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

    // What Pps opens on the defaults of spaces (the options sheet, given the parent window): set by
    // the command that owns the dialog; without it Pps only shows the defaults again.
    void setOptionsOpener(std::function<void(CWnd*)> opener) { m_openOptions = std::move(opener); }

    // A room made while the dialog is open: remembered for Undo; the defaults are loaded again
    // and shown (the number field then holds the next number).
    void addCreatedSpace(const AcDbObjectId& id);

    CButton m_btnViewer;
    CButton m_btnUndo;
    CButton m_btnMatch;
    CButton m_btnPps;
    CComboBox m_cmbName;
    CComboBox m_cmbAreaGroup;
    CComboBox m_cmbCovering;
    double m_dHeight = 0.0;
    CString m_cStrNumber;
    AcDbObjectId m_idCovering;
    AcDbObjectId m_idAreaGroup;
    AcDbObjectId m_idName;
    AcDbObjectIdArray m_arrCreatedSpaces;
    int m_bKeepFocus = 0;

    // The handlers, public so that the command and tests reach them as a click would.
    void OnSelchangeName();
    void OnSelchangeAreaGroup();
    void OnSelchangeCovering();
    LRESULT OnAcadKeepFocus(WPARAM, LPARAM);
    void OnSetfocusEdit();
    void OnKillfocusEdit();
    void OnPps();
    void OnMatch();
    void OnUndo();
    void OnViewer() {}
    void OnHelp();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The owner keeps the object.
    void PostNcDestroy() override {}

private:
    // The defaults of the room preferences, the combo boxes refilled and the chosen entries
    // selected, the height and the next room number.
    void loadDefaults();
    void updateUndoButton();
    // The selected entry of `combo` becomes `chosen` and the preferences' object-id `member`.
    void storeChoice(const CComboBox& combo, int member, AcDbObjectId& chosen);
    // Selects the entry of `combo` whose item data is `id`; false when none matches.
    static bool selectById(CComboBox& combo, const AcDbObjectId& id);
    // The id of the selected entry; null without a selection.
    static AcDbObjectId selectedId(const CComboBox& combo);

    std::function<void(CWnd*)> m_openOptions;
};
