// COptionsSheet: the options sheet as its pages and its overview see it. It keeps what the pages
// share: the current space among the selected ones, the spaces overview, the header text of the
// mode, a table of 17 stamp attribute texts with change flags and 4 affixes, the help context,
// the page it opens on next, and the pages that other pages add, remove or read. COptionsProperty
// builds it with its pages.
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
#include "RoomDisplay.h"
#include "collArray.h"

class CMyPropertyPage1;
class CPropertyPage;

// What the sheet reads of the spaces application's user-interface state: the mode the sheet is
// opened for, the selected spaces and space groups (in selection order) and the numbers of new
// spaces of the routes from AEC spaces (mode 23) and from closed polylines (mode 24). The
// application hands its state over with COptionsSheet::setUiState before it builds a sheet;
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

class KAVRAX_EXPORT COptionsSheet : public AecRmCPropertySheet, public CRoomDisplayOwner {
public:
    static constexpr int kNumAttributes = 17;
    static constexpr int kNumAffixes = 4;
    static constexpr int kHelpContextDefault = 105537;
    static constexpr int kHelpContextSpaceDescription = 131183;
    static constexpr int kHelpContextGroupDescription = 131187;

    explicit COptionsSheet(CWnd* pParentWnd);
    ~COptionsSheet() override;

    // The application's state for the sheets built from now on; not owned (null: none).
    static void setUiState(const COptionsUiState* state);
    static const COptionsUiState* getUiState();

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

    // The sheet's pages that other pages add, remove or read; set by the sheet that builds them.
    CMyPropertyPage1* m_pDescriptionPage = nullptr;
    CPropertyPage* m_pPartialSpacePage = nullptr;
    CPropertyPage* m_pAssignmentsPage = nullptr;
    CPropertyPage* m_pFmExtensionPage = nullptr;

    int m_iStartPage = 0;
    int m_bGroupMode = 0;
    CString m_cStrModeText;
    int m_iCurrentSpace = 0;
    int m_bOverview = 0;
    int m_dwHelpContext = kHelpContextDefault;
    RoomDisplay* m_pOverview = nullptr;  // owned
    CStringArray m_arrAttributeValues;
    std::vector<int> m_arrAttributeChanged;
    CStringArray m_arrAffixes;

private:
    // The mode's count text: N and `many` for N >= 2, "1" and `one` for 1, `none` for 0.
    static CString countText(int n, UINT many, UINT one, UINT none);
};
