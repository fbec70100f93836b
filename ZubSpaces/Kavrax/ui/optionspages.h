// The Options (113), Evaluation (115) and Database (1102) pages of the options sheet.
#pragma once

#include "RaumAuswerungKreuztabelle.h"

#include "CButton.h"
#include "CListCtrl.h"
#include "CString.h"
#include "CToolTipCtrl.h"
#include "OptionsPage.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class CMyPropertyPage1;
struct NMHDR;

// CMyPropertyPage2: the "Options" page. It holds the values of the spaces being described
// (height, floor levels, prefix, subtraction factor, area subdivision), written into the selected
// spaces and, for the defaults, into the room preferences, and the drawing-wide options of the
// room preferences (info graphics, error symbol, traceable areas, suffixes, room-finder
// tolerance, number increment, open polylines, error polyline width). Its buttons end the sheet
// for creating a space or space group (1029) and for adding or removing bounding objects (1113,
// 1114); in the creating modes Apply makes the spaces.
//
// A group's sheet writes only the drawing-wide options: it loads none of the space values, so it
// must not reset the defaults for new spaces.
class CMyPropertyPage2 : public COptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 113 };
    static constexpr int kCreateButton = 1029;
    // The space values that may differ among several selected spaces (bits of m_iDiffers).
    enum eField { kSubdivision = 1, kFinishedFloor = 2, kStructuralFloor = 4, kHeight = 8, kPrefix = 16, kFactor = 32 };

    CMyPropertyPage2();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void OnOK() override { COptionsPage::OnOK(); }
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Reads the selected space `index`: taken when the sheet shows the overview or index is 0,
    // else merged (a value that differs marks its field and leaves it disabled).
    void loadSpace(const int& index);
    // Writes the enabled (not differing) space values into the selected space `index`.
    void applyToSpace(const int& index);
    // The values into the controls while the page is the sheet's active page.
    void refreshIfActive();

    // Button handlers, public so that the sheet's tests reach them as a click would.
    void OnSingle();
    void OnDeltaposSpin(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCreate();
    void OnExcelTemplates();

    int m_bInfoGrafik = 0;
    int m_bErrorSymbol = 0;
    CString m_cStrWasTun;
    double m_dRaumhoehe = 0.0;
    CString m_cStrSuffixArea, m_cStrSuffixLength, m_cStrSuffixVolume;
    int m_bTeilung = 0;  // 2 (indeterminate) while it differs among the spaces read
    int m_bNachvollziehbar = 0;
    CString m_cStrOkFb = L"0.00";
    CString m_cStrOkRb = L"-0.12";
    int m_bEinzeln = 0;
    double m_dFaktor = 1.0;
    double m_dTolerance = 0.0;
    CString m_cStrPrefix;
    int m_iIncrement = 0;
    int m_bOpenPolylines = 0;
    double m_dErrorWidth = 0.0;
    CString m_cStrErrorWidthShown;  // the width as edit 1184 showed it
    int m_iDiffers = 0;
    int m_bLoaded = 0;  // the space values were read (defaults or spaces)
    int m_bToolTips = 1;
    CToolTipCtrl m_ToolTip;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnModified();
    void OnTraceable();
    void OnSelectBlocks();
    void OnAddObjects();
    void OnRemoveObjects();
    // Typing in a stamp field: the text goes to the sheet's stamp value or affix.
    void stampFieldChanged(int control);
    void OnChangeHeight();
    void OnChangeFinishedFloor();
    void OnChangeStructuralFloor();
    void OnChangePrefix();
    void OnChangeLengthSuffix();
    void OnChangeAreaSuffix();
    void OnChangeVolumeSuffix();
    void loadDefaults();
    void loadSelection();
    void enableSpaceEdits();
    void putValues();
    int createSpaces();
    bool groupMode() const;
    void OnDestroy();

    int m_bImUpdate = 1;  // 0 while the controls show the page's values
};

// CMyPropertyPage4: the "Evaluation" page. It holds the settings of the traceable area
// calculation, the kind of room-book evaluation with its options (the attribute tags of the
// attribute evaluation among them) and starts the evaluation as a workbook (1034) or as a table in
// the drawing (1139) by ending the sheet with that code.
class CMyPropertyPage4 : public COptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 115 };
    static constexpr const wchar_t* kNewAttribute = L"zus. Attribut";

    CMyPropertyPage4();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void OnOK() override { COptionsPage::OnOK(); }

    // The settings into the room preferences; layers only when they can be made.
    void storeSettings();
    void storeAttributeList();
    void fillAttributeList();
    // What the stamp shows for the tag, after the preview radios of the Space description page.
    CString describeAttribute(const CString& tag);
    void showKindControls();

    // Handlers, public so that the sheet's tests reach them as a click would.
    void OnStartExcel();
    void OnInsertIntoDrawing();
    void OnAddAttribute();
    void OnRemoveAttribute();
    void OnMoveUp();
    void OnMoveDown();
    void OnCalculateTotals();
    void OnItemChangedAttribute(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEditAttribute(NMHDR* pNMHDR, LRESULT* pResult);

    int m_iArtAuswertung = 0;
    CButton m_btnGroups, m_btnTotals, m_radioStandard, m_radioStyles, m_radioAttributes;
    CButton m_btnDown, m_btnUp, m_btnOverview, m_btnSubdivision, m_btnAdd, m_btnRemove, m_btnPercent;
    CListCtrl m_listAttributes;
    CButton m_btnExcel, m_btnInsert;
    double m_dHoeheZahlen = 2.5;
    double m_dHoeheMasse = 1.8;
    CString m_cStrLayerZahlen = L"Z_129";
    CString m_cStrLayerMasse = L"Z_128";
    double m_dRundungFlaeche = 0.01;
    double m_dRundungStrecke = 0.005;
    double m_dAbzugGroesser = 0.5;
    int m_bMitTeilung = 0;
    int m_bMitUebersicht = 0;
    int m_iAktAttribut = 0;
    int m_bNachvollziehbar = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnModified();
    void OnPercent();
    void OnGroups();
    void OnKindStandard();
    void OnKindAttributes();
    void OnKindStyles();
    // The settings stored, then the sheet ended with the output's code.
    void startEvaluation(int code);
};

// The cross table's three switches (g_bSummenBilden, g_bProzentWerte, g_bGruppenBilden) are
// the cross table's; this page sets them.


// CMyPropertyPage7: the "Database" page. It shows the folder and file of the room-book database,
// lets the user select an existing one or name a new one (made from the template
// "ZubSpacesEmpty.Mdb" of the main directory), stores the connection text in the room
// preferences and ends the sheet with the database actions' codes.
class CMyPropertyPage7 : public COptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 1102 };
    static constexpr const wchar_t* kTemplateName = L"ZubSpacesEmpty.Mdb";

    CMyPropertyPage7();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void OnOK() override { COptionsPage::OnOK(); }

    // The connection text of the database file at `path` in `folder` (with its backslash).
    static CString connectionText(const CString& path, const CString& folder);

    void OnSelect();
    void OnNew();
    void OnRemoveParent();

    CButton m_btnRemoveParent, m_btnUpdateDrawing, m_btnOpenDatabase, m_btnNewParent, m_btnItemData, m_btnUpdateDatabase;
    CString m_cStrPath;
    CString m_cStrName;
    int m_bCheckAutoSave = 0;
    int m_bToolTips = 1;
    CToolTipCtrl m_ToolTip;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnUpdateDatabase();
    void OnItemData() { endSheet(1098); }
    void OnNewParent() { endSheet(1096); }
    void OnOpenDatabase() { endSheet(1099); }
    void OnUpdateDrawing() { endSheet(1101); }
    // Splits the path at its last backslash and stores the connection text; false without one.
    bool storePath(const CString& path);
};
