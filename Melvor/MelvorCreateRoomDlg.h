// CDlgCreateRoom: dialog 149 of the retail edition. Modeless, it floats beside the host's space
// command and gives every space the command creates the room name, zone, number prefix and room
// number chosen in it (recorded as pending space items). Modal in modify mode, it edits one
// existing space and applies the change at once. CDlgNewRoom (141) asks a new room name;
// CDlgSelTag (142) chooses the multi-view block used as space tag.
#pragma once

#include "AcDbObjectId.h"
#include "CComboBox.h"
#include "AecRmDialogs.h"
#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;

// Kavrax has a dialog class of the same name; this one stays inside Melvor.
class CDlgCreateRoom : public AecRmCDialog {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 149 };
    explicit CDlgCreateRoom(CWnd* parent = nullptr);
    ~CDlgCreateRoom() override;

    // Modify mode edits the space `spaceId` (modal); creation mode floats beside the space command.
    void setModifyMode(bool modify, AcDbObjectId spaceId = AcDbObjectId());
    // The text of the room name selected when the dialog was initialised.
    const CString& initialRoomName() const { return m_initialName; }

    // The current choices. The zone id is left as it is when no zone is selected.
    void getSpaceSettings(CString& name, AcDbObjectId& zoneId, CString& number, CString& prefix, bool& usePosition,
                          bool& rotate, bool& fixedNumber, CString& listName);

    void OnSelchangeName();
    void OnSelchangeZone();
    void OnMakeDefaultZone();
    void OnDeleteName();
    void OnNewName();
    void OnChooseTag();
    void OnSetfocusNumber();
    void OnKillfocusNumber();
    LRESULT OnAcadKeepFocus(WPARAM, LPARAM);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The application object owns and deletes the modeless dialog.
    void PostNcDestroy() override {}

private:
    bool loadModifiedSpace();
    void showSpaceNumbers();
    void refreshPrefixes();
    void selectZone(AcDbObjectId zoneId);
    AcDbObjectId selectedZone() const;
    AcDbObjectId selectedName() const;
    void readCheckBoxes();
    void writeCheckBoxes();

    CComboBox m_cmbName;
    CComboBox m_cmbZone;
    CComboBox m_cmbPrefix;
    CString m_number;
    bool m_fixedNumber = true;
    CString m_listName;
    CString m_outPrefix, m_outNumber;
    CString m_tagName;
    CString m_initialName;
    bool m_modify = false;
    AcDbObjectId m_spaceId;
    AcDbObjectId m_chosenZone;
    AcDbObjectId m_zoneBefore;
    AcDbDatabase* m_db = nullptr;
    AcDbObjectId m_zoneId;
    AcDbObjectId m_nameId;
    int m_keepFocus = 0;
};

// Shows the tag-block chooser for `db`; on OK `blockName` becomes the chosen name, which is also
// stored as the room settings' tag-block name. True on OK.
bool selectTagBlock(AcDbDatabase* db, CString& blockName, CWnd* parent);

// A name that may go to the command line as the answer of a prompt: no control characters and no
// double quotes, which would end or split the answer.
MELVOR_EXPORT bool isSendableRoomName(const CString& name);

// Opens the creation-mode dialog modeless beside the host's space command and keeps it as the
// open dialog; null when the window cannot be made.
MELVOR_EXPORT CDlgCreateRoom* openCreateRoomDlg(CWnd* parent);
// The open modeless create-room dialog; null when none is open.
MELVOR_EXPORT CDlgCreateRoom* openedCreateRoomDlg();
// Makes `dialog` the open dialog (the one before is forgotten, not destroyed).
MELVOR_EXPORT void setOpenedCreateRoomDlg(CDlgCreateRoom* dialog);
// Destroys the open dialog's window, deletes it and forgets it; nothing without one.
MELVOR_EXPORT void destroyOpenedCreateRoomDlg();
// A new creation-mode dialog without a window; the caller makes it the open dialog.
MELVOR_EXPORT CDlgCreateRoom* newCreateRoomDlg();
// How many create-room dialogs exist at the moment.
MELVOR_EXPORT int createRoomDlgsAlive();
