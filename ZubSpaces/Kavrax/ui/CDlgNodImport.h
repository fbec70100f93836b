// CDlgNodImport: dialog 151 "Import space names". It compares one designation list (floor
// coverings, room designations or space groups) of the current drawing (right) with the same
// list of another drawing file (left), matched by unique name, and copies or deletes entries in
// either direction. The other drawing is read into a side database when it is chosen and written
// back to its file when it is closed after a change.
//
// The filter check boxes select rows of the active list: "all" every row, "missing" the names the
// other list lacks (letter case ignored), "newer date" those and the ones newer on the active
// side. Deleting moves the objects that use an entry to STANDARD first, in either drawing.
#pragma once

#include "CButton.h"
#include "CComboBox.h"
#include "CDialog.h"
#include "CListBox.h"
#include "CString.h"
#include "collArray.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbDatabase;

class KAVRAX_EXPORT CDlgNodImport : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 151 };
    enum { kSideOther = -1, kSideCurrent = 1 };

    CDlgNodImport(const CString& dictName, CWnd* parent);
    ~CDlgNodImport() override;
    CDlgNodImport(const CDlgNodImport&) = delete;
    CDlgNodImport& operator=(const CDlgNodImport&) = delete;

    // Chooses another drawing and reads it (also "<- Select"); 1 when one was opened.
    int selectOtherDrawing();
    // Writes the other drawing back when it was changed, then lets it go.
    void closeOtherDrawing();
    void setOtherDatabase(AcDbDatabase* db);
    void setCurrentDatabase(AcDbDatabase* db);
    int fillSide(int side);
    void applyFilter();
    void updateButtons();
    int getSelectedNames(CStringArray& names);

    // The handlers, public so that the debug command and tests reach them as a click would.
    void OnDelete();
    void OnCopyToCurrent();
    void OnCopyToExtern();
    void OnAlle();
    void OnVerschieden();
    void OnFehlend();
    void OnNeuer();
    void OnSelect();
    void OnSelchangeExtern();
    void OnSetfocusExtern();
    void OnSelchangeAktuell();
    void OnSetfocusAktuell();
    void OnSelchangeListe();
    void OnClose();

    CComboBox m_comboListe;
    CButton m_btnDelete;
    CButton m_btnCopyToCurrent;
    CButton m_btnCopyToExtern;
    CListBox m_listExtern;
    CListBox m_listAktuell;
    CString m_cStrExtern;
    CString m_cStrAktuell;
    int m_bNeuer = 0;
    int m_bFehlend = 0;
    int m_bVerschieden = 0;
    int m_bAlle = 0;
    CButton m_checkNeuer;
    CButton m_checkFehlend;
    CButton m_checkVerschieden;
    CButton m_checkAlle;
    int m_iSeite = kSideOther;
    int m_bExternSpeichern = 0;
    CString m_cStrDictName;
    AcDbDatabase* m_pDbExtern = nullptr;   // owned while open
    AcDbDatabase* m_pDbAktuell = nullptr;  // not owned

    // Index for index: the dictionary names of the three lists and their names in the combo box.
    static CStringArray s_arrDictNames;
    static CStringArray s_arrListNames;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // The database and list box of a side.
    AcDbDatabase* sideDatabase(int side) const;
    CListBox& sideList(int side);
    void deselectSide(int side);
    // Copies the selected entries of side `from` into the drawing of the other side.
    void copySelected(int from);
};
