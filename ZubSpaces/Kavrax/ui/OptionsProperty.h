// COptionsProperty: the modal options sheet of the spaces application. The application builds
// one sheet per run of its options command and shows it again and again: a page ends the sheet
// with the command id of one of its buttons, the application carries the command out and opens
// the sheet once more on the page where the user left it.
//
// The application's mode decides at construction which pages the sheet holds and whether it
// works on space groups. Besides hosting the pages the sheet keeps what they share: the header
// text of the mode, the current space among the selected ones, the spaces overview, a table of 17
// stamp attribute texts with change flags and 4 affixes, the help context and the tooltips of OK
// and Cancel.
//
// The overview window goes with the sheet's window at the end of every showing; the sheet then
// deletes the overview object and shows it again when it is next shown, as long as the overview
// is on.
#pragma once

#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AecRmDialogs.h"
#include "CString.h"
#include "CToolTipCtrl.h"
#include "ProPageFmExtension.h"
#include "ProPagePartialSpace.h"
#include "collArray.h"
#include "optionspages.h"
#include "propertypage1.h"
#include "propertypage5.h"

class RoomDisplay;

// What the sheet reads of the spaces application's user-interface state: the mode the sheet is
// opened for, the selected spaces and space groups (in selection order) and the numbers of new
// spaces of the routes from AEC spaces (mode 23) and from closed polylines (mode 24). The
// application hands its state over with COptionsProperty::setUiState before it builds a sheet;
// without one the mode is 0 and nothing is selected.
class COptionsUiState {
public:
    virtual int getMode() const = 0;
    virtual const AcDbObjectIdArray& getSelectedSpaces() const = 0;
    virtual const AcDbObjectIdArray& getSelectedGroups() const = 0;
    virtual int getNumNewAecSpaces() const = 0;
    virtual int getNumNewGeometries() const = 0;
    // A page applied in a creating mode (9, 10, 23, 24): makes the rooms and moves the mode on;
    // 1 when they were made, -1 when that failed (mode -1), 0 in other modes. Without an
    // application nothing is made.
    virtual int createSpacesOnApply() const { return 0; }

protected:
    ~COptionsUiState() = default;
};

class KAVRAX_EXPORT COptionsProperty : public AecRmCPropertySheet {
    DECLARE_MESSAGE_MAP()

public:
    // The system-menu item of the about box.
    enum { kAboutItem = 16 };
    static constexpr int kNumAttributes = 17;
    static constexpr int kNumAffixes = 4;
    static constexpr int kHelpContextDefault = 105537;
    static constexpr int kHelpContextSpaceDescription = 131183;
    static constexpr int kHelpContextGroupDescription = 131187;

    explicit COptionsProperty(CWnd* pParentWnd);
    ~COptionsProperty() override;

    // The application's state for the sheets built from now on; not owned (null: none).
    static void setUiState(const COptionsUiState* state);
    static const COptionsUiState* getUiState();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The space whose partial geometry is `id` becomes the current one (a click in the overview).
    void selectSpace(const AcDbObjectId& id);
    // Step through the selected spaces, wrapping at both ends.
    void nextSpace();
    void previousSpace();

    void showOverview(const int& bShow);
    void updateOverview();
    void closeOverview();

    CString getModeText();
    // 131183 becomes 131187 in a group mode.
    void setHelpContext(int id);
    int getbGroupMode() const { return m_bGroupMode; }
    void setbGroupMode(const int& bGroupMode) { m_bGroupMode = bGroupMode; }

    // ---- stamp attributes, by stamp attribute number 0..16 ----
    void setAttributeValue(const int& index, const CString& text);
    // name := the attribute tag, value := the text with its affix; 0 (reported) when the tags
    // cannot be read or the index lies outside them.
    int getAttribute(const int& index, CString& name, CString& value);
    int isAttributeChanged(const int& index);
    void clearAttributeChanges();
    // Attribute 3 from a room or hierarchy designation, attribute 4 from a floor covering.
    void setAttributeFromDesignation(const AcDbObjectId& id);
    void setAffix(const int& k, const CString& text);

    CMyPropertyPage1 m_page1;
    CMyPropertyPage2 m_page2;
    CProPagePartialSpace m_pagePartialSpace;
    CMyPropertyPage4 m_page4;
    CMyPropertyPage5 m_page5;
    CMyPropertyPage7 m_page7;
    CPropPageFmExtension m_pageFmExtension;
    int m_iStartPage = 0;
    CToolTipCtrl m_ToolTip;
    int m_bToolTips = 1;
    HICON m_hIcon = nullptr;
    int m_bGroupMode = 0;
    CString m_cStrModeText;
    int m_iCurrentSpace = 0;
    int m_bOverview = 0;
    int m_dwHelpContext = kHelpContextDefault;
    RoomDisplay* m_pOverview = nullptr;  // owned
    CStringArray m_arrAttributeValues;
    std::vector<int> m_arrAttributeChanged;
    CStringArray m_arrAffixes;

protected:
    void OnClose();
    void OnDestroy();
    void OnSysCommand(UINT nID, LPARAM lParam);
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    void OnHelp();

private:
    // The mode's count text: N and `many` for N >= 2, "1" and `one` for 1, `none` for 0.
    static CString countText(int n, UINT many, UINT one, UINT none);
    void callHelp();
};
