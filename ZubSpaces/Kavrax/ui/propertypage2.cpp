// The Options page: space values for new and selected spaces, the drawing-wide options of the
// room preferences, creation on Apply and the buttons that end the sheet.
#include <cwchar>

#include "AcDbObjectPointer.h"
#include "CSpinButtonCtrl.h"
#include "FindRooms.h"
#include "OptionsSheet.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "commctrl.h"
#include "ddx.h"
#include "msgmap.h"
#include "optionspages.h"
#include "optionspages_ui.h"
#include "propertypage1_ui.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"propertypage2";
using Prefs = QuorvelSpacePrefs;

constexpr int kIdTask = 1046, kIdHeight = 1035, kIdFinishedFloor = 1041, kIdStructuralFloor = 1048;
constexpr int kIdPrefix = 1119, kIdFactor = 1116, kIdTolerance = 1117, kIdIncrement = 1160;
constexpr int kIdInfoGraphics = 1016, kIdErrorSymbol = 1013, kIdSubdivision = 1015, kIdTraceable = 1014;
constexpr int kIdHatch = 1018, kIdBoundaries = 1024, kIdIcon = 1129, kIdSingle = 1111, kIdSpin = 1112;
constexpr int kIdAddObjects = 1113, kIdRemoveObjects = 1114, kIdBlocks = 1158, kIdTemplates = 1159;
constexpr int kIdOpenPolylines = 1185, kIdErrorWidth = 1184;
constexpr int kIdAreaSuffix = 1039, kIdLengthSuffix = 1037, kIdVolumeSuffix = 1040;
constexpr int kHelpContext = 131184;
constexpr UINT kTextGroupTip = 4201, kTextCreateSpace = 5253, kTextCreateGroup = 5254, kTextErrorSymbol = 5256;
constexpr UINT kTextNewTemplate = 5402;

// These tool modes work on space groups, for which the page's space values are neither edited nor
// saved as defaults.
bool isGroupMode(int mode) { return mode == 2 || mode == 11 || mode == 12 || mode == 15 || mode == 16; }

void show(CWnd* page, int id, bool visible) {
    if (CWnd* control = page->GetDlgItem(id)) control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}
void enable(CWnd* page, int id, bool enabled) {
    if (CWnd* control = page->GetDlgItem(id)) control->EnableWindow(enabled ? TRUE : FALSE);
}

// The result is for display only: 12.346 becomes "12.35", so the stored width must not be taken
// from an unedited text.
CString widthText(double width) {
    CString text;
    text.Format(L"%.2lf", width);
    return text;
}

int foundRoomCount() {
    // The room search may have left no result array; that counts as no rooms found.
    const CRoomObArray* found = GetAppFromDbx().pRoomObArray;
    return found != nullptr ? found->getRoomCount() : 0;
}

// Takes the space's value, or merges it: a differing value marks the field; the page keeps its own.
template <class T>
void takeOrMerge(T& current, const T& value, bool taken, int field, int& differs) {
    if (taken) {
        current = value;
        differs &= ~field;
    } else if (!(current == value)) {
        differs |= field;
    }
}

}  // namespace

// The seven edits that also appear in the stamp have handlers of their own, which pass the text to
// the sheet at once. The other edits and most check boxes go to OnModified, which reads the whole
// page.
BEGIN_MESSAGE_MAP(CMyPropertyPage2, COptionsPage)
ON_BN_CLICKED(kIdBlocks, &CMyPropertyPage2::OnSelectBlocks)
ON_BN_CLICKED(kIdTemplates, &CMyPropertyPage2::OnExcelTemplates)
ON_BN_CLICKED(kIdErrorSymbol, &CMyPropertyPage2::OnModified)
ON_BN_CLICKED(kIdInfoGraphics, &CMyPropertyPage2::OnModified)
ON_BN_CLICKED(kIdHatch, &CMyPropertyPage2::OnModified)
ON_BN_CLICKED(kIdBoundaries, &CMyPropertyPage2::OnModified)
ON_BN_CLICKED(kIdSubdivision, &CMyPropertyPage2::OnModified)
ON_BN_CLICKED(kIdTraceable, &CMyPropertyPage2::OnTraceable)
ON_BN_CLICKED(CMyPropertyPage2::kCreateButton, &CMyPropertyPage2::OnCreate)
ON_BN_CLICKED(kIdSingle, &CMyPropertyPage2::OnSingle)
ON_NOTIFY(UDN_DELTAPOS, kIdSpin, &CMyPropertyPage2::OnDeltaposSpin)
ON_BN_CLICKED(kIdAddObjects, &CMyPropertyPage2::OnAddObjects)
ON_BN_CLICKED(kIdRemoveObjects, &CMyPropertyPage2::OnRemoveObjects)
ON_EN_CHANGE(kIdHeight, &CMyPropertyPage2::OnChangeHeight)
ON_EN_CHANGE(kIdFinishedFloor, &CMyPropertyPage2::OnChangeFinishedFloor)
ON_EN_CHANGE(kIdStructuralFloor, &CMyPropertyPage2::OnChangeStructuralFloor)
ON_EN_CHANGE(kIdPrefix, &CMyPropertyPage2::OnChangePrefix)
ON_EN_CHANGE(kIdAreaSuffix, &CMyPropertyPage2::OnChangeAreaSuffix)
ON_EN_CHANGE(kIdLengthSuffix, &CMyPropertyPage2::OnChangeLengthSuffix)
ON_EN_CHANGE(kIdVolumeSuffix, &CMyPropertyPage2::OnChangeVolumeSuffix)
ON_EN_CHANGE(kIdFactor, &CMyPropertyPage2::OnModified)
ON_EN_CHANGE(kIdTolerance, &CMyPropertyPage2::OnModified)
ON_EN_CHANGE(kIdIncrement, &CMyPropertyPage2::OnModified)
ON_EN_CHANGE(kIdErrorWidth, &CMyPropertyPage2::OnModified)
ON_BN_CLICKED(kIdOpenPolylines, &CMyPropertyPage2::OnModified)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CMyPropertyPage2::CMyPropertyPage2() : COptionsPage(IDD) {}

// Moves values between the controls and the members in both directions. The width for open
// polylines and its check box are not exchanged here; putValues and OnApply handle them, so that
// an unchanged width is not rounded.
void CMyPropertyPage2::DoDataExchange(CDataExchange* pDX) {
    COptionsPage::DoDataExchange(pDX);
    DDX_Check(pDX, kIdInfoGraphics, m_bInfoGrafik);
    DDX_Check(pDX, kIdErrorSymbol, m_bErrorSymbol);
    DDX_Text(pDX, kIdTask, m_cStrWasTun);
    DDX_Text(pDX, kIdHeight, m_dRaumhoehe);
    DDX_Text(pDX, kIdAreaSuffix, m_cStrSuffixArea);
    DDX_Text(pDX, kIdLengthSuffix, m_cStrSuffixLength);
    DDX_Text(pDX, kIdVolumeSuffix, m_cStrSuffixVolume);
    DDX_Check(pDX, kIdSubdivision, m_bTeilung);
    DDX_Check(pDX, kIdTraceable, m_bNachvollziehbar);
    DDX_Text(pDX, kIdFinishedFloor, m_cStrOkFb);
    DDX_Text(pDX, kIdStructuralFloor, m_cStrOkRb);
    DDX_Check(pDX, kIdSingle, m_bEinzeln);
    DDX_Text(pDX, kIdFactor, m_dFaktor);
    DDX_Text(pDX, kIdTolerance, m_dTolerance);
    // The range check has to follow the exchange of the tolerance directly, because it applies to
    // the control exchanged last.
    DDV_MinMaxDouble(pDX, m_dTolerance, 0.0, 10000000.0);
    DDX_Text(pDX, kIdPrefix, m_cStrPrefix);
    DDX_Text(pDX, kIdIncrement, m_iIncrement);
}

// The sheet's flag counts as well as the tool mode, since the sheet can be in group mode while the
// tool mode alone does not say so.
bool CMyPropertyPage2::groupMode() const {
    return isGroupMode(zubpage::toolMode()) || (m_pSheet != nullptr && m_pSheet->getbGroupMode() != 0);
}

// ---- showing and activation ---------------------------------------------------------------

void CMyPropertyPage2::loadDefaults() {
    // This preference fills m_bTeilung, the subdivision check box. The switch that allows the box
    // to be edited is m_bNachvollziehbar, which OnInitDialog reads from another preference.
    m_bTeilung = Prefs::getIntMember(Prefs::kDefaultTraceableFlag, nullptr);
    m_cStrOkFb = Prefs::getCStringMember(Prefs::kFinishedFloor, nullptr);
    m_cStrOkRb = Prefs::getCStringMember(Prefs::kStructuralFloor, nullptr);
    m_dRaumhoehe = Prefs::getDoubleMember(Prefs::kRoomHeight, nullptr);
    m_cStrPrefix = Prefs::getCStringMember(Prefs::kHeightPrefix, nullptr);
    m_dFaktor = Prefs::getDoubleMember(Prefs::kAreaFactor, nullptr);
    // Defaults come from one source and cannot differ. With m_bLoaded set, applyToSpace may write
    // them into spaces that are made later.
    m_iDiffers = 0;
    m_bLoaded = 1;
}

void CMyPropertyPage2::loadSelection() {
    const AcDbObjectIdArray& spaces = zubpage::selectedSpaces();
    // The overview shows one space at a time, so only the current one is read. Otherwise the
    // selected spaces are merged, with index 0 giving the values and later ones marking
    // differences.
    if (m_pSheet != nullptr && m_pSheet->m_bOverview) {
        loadSpace(m_pSheet->m_iCurrentSpace);
        return;
    }
    for (int i = 0; i < spaces.length(); ++i) loadSpace(i);
}

// The controls' notifications pass nothing on until the page has put its values into them.
void CMyPropertyPage2::OnDestroy() {
    m_bImUpdate = 1;
    COptionsPage::OnDestroy();
}

// Reads the starting values by tool mode: preferences for the modes that make spaces, the selected
// spaces for 13 and 14. The group modes load no space values, so m_bLoaded is not set for them
// here.
BOOL CMyPropertyPage2::OnInitDialog() {
    COptionsPage::OnInitDialog();
    m_bOpenPolylines = Prefs::getIntMember(Prefs::kShowOpenPolylines, nullptr);
    m_dErrorWidth = Prefs::getDoubleMember(Prefs::kOpenPolylineDistance, nullptr);
    switch (zubpage::toolMode()) {
    case 1: case 9: case 10: case 23: case 24:
        loadDefaults();
        // The button starts disabled; OnSetActive enables it once the tool mode is 1.
        enable(this, kCreateButton, false);
        break;
    case 2: enable(this, kCreateButton, false); break;
    case 11:
    case 12:
        enable(this, kCreateButton, false);
        if (m_pSheet) m_pSheet->setbGroupMode(1);
        break;
    case 13: case 14: loadSelection(); break;
    case 15:
    case 16:
        if (m_pSheet) m_pSheet->setbGroupMode(1);
        break;
    default: break;
    }
    m_bInfoGrafik = Prefs::getIntMember(Prefs::kInfoGraphics, nullptr);
    if (CWnd* errorSymbol = GetDlgItem(kIdErrorSymbol)) errorSymbol->SetWindowText(KavrinGetMessage(kTextErrorSymbol));
    m_bErrorSymbol = Prefs::getIntMember(Prefs::kShowPrimitives, nullptr);
    m_bNachvollziehbar = Prefs::getIntMember(Prefs::kTraceableMode, nullptr);
    m_cStrSuffixArea = Prefs::getcStrSuffixArea(nullptr);
    m_cStrSuffixLength = Prefs::getcStrSuffixLength(nullptr);
    m_cStrSuffixVolume = Prefs::getcStrSuffixVolume(nullptr);
    show(this, kIdHatch, false);
    show(this, kIdBoundaries, false);
    // The tooltip window must exist before a tool is added; if it cannot be created, the page
    // works without tips.
    if (m_bToolTips && m_ToolTip.Create(this)) {
        m_ToolTip.Activate(TRUE);
        if (CWnd* create = GetDlgItem(kCreateButton)) m_ToolTip.AddTool(create, kTextGroupTip);
    }
    m_iIncrement = Prefs::getIntMember(Prefs::kRoomNumberIncrement, nullptr);
    // The values go into the controls only after they have been read above. This call also ends
    // the blocking of change notifications.
    putValues();
    return TRUE;
}

// Sets buttons, texts and edits for the current tool mode each time the page is shown. If a
// creating mode has nothing left to make, the mode becomes 1 and the settings are made a second
// time.
BOOL CMyPropertyPage2::OnSetActive() {
    if (m_pSheet == nullptr) return COptionsPage::OnSetActive();
    // One pass sets the page up for the mode. A second is needed only when the pass finds its
    // source empty: mode 23 without AEC spaces becomes mode 1, and the next pass then enables the
    // create button with its text for spaces.
    for (;;) {
        m_pSheet->setHelpContext(kHelpContext);
        // Each pass first returns these controls to their basic state, so that nothing set for the
        // former mode remains when the mode changes.
        enable(this, kIdAddObjects, false);
        enable(this, kIdRemoveObjects, false);
        show(this, kIdIcon, false);
        if (CWnd* create = GetDlgItem(kCreateButton)) create->SetWindowText(KavrinGetMessage(kTextCreateGroup));
        if (!m_pSheet->m_bOverview) {
            show(this, kIdSingle, false);
            show(this, kIdSpin, false);
        }
        // The check box follows the sheet, because the overview can have been switched while
        // another page was active.
        m_bEinzeln = m_pSheet->m_bOverview;
        const int mode = zubpage::toolMode();
        bool again = false;
        switch (mode) {
        case 1:
            enable(this, kCreateButton, true);
            if (CWnd* create = GetDlgItem(kCreateButton)) create->SetWindowText(KavrinGetMessage(kTextCreateSpace));
            break;
        case 2:
            m_pSheet->setbGroupMode(1);
            enable(this, kCreateButton, false);
            break;
        case 9:
        // Modes 9 and 10 live from the room search. With no rooms found, there is nothing to
        // create.
        case 10: again = foundRoomCount() == 0; break;
        case 11: case 15: case 16: m_pSheet->setbGroupMode(1); break;
        case 13:
            enable(this, kIdAddObjects, true);
            enable(this, kIdRemoveObjects, true);
            break;
        case 14:
            show(this, kIdSingle, true);
            // The spin button steps from space to space, which has a use only while the overview
            // shows single spaces.
            if (m_pSheet->m_bOverview) show(this, kIdSpin, true);
            break;
        case 23: again = zubpage::numAecSpacesToConvert() == 0; break;
        case 24: again = zubpage::numGeometries() == 0; break;
        default: break;
        }
        if (!again) break;
        // Nothing left to make: the page shows the defaults for new spaces.
        zubpage::setToolMode(1);
        // The mode is read back, so the loop ends instead of running on if the change was not
        // accepted.
        if (zubpage::toolMode() != 1) break;
    }
    enableSpaceEdits();
    // The text is fetched after the loop, since the tool mode may have changed in it.
    m_cStrWasTun = m_pSheet->getModeText();
    m_dTolerance = Prefs::getdTolFindRooms(nullptr);
    // This remembers the exact text put into the edit. OnApply compares with it to tell whether
    // the user changed the width.
    m_cStrErrorWidthShown = widthText(m_dErrorWidth);
    // Filling the page is no change by the user, and putValues blocks the notifications, so the
    // page stays unmodified.
    SetModified(FALSE);
    putValues();
    return COptionsPage::OnSetActive();
}

// Enables the space fields only outside group mode, and among the edits only those whose value is
// the same in the spaces read.
void CMyPropertyPage2::enableSpaceEdits() {
    if (GetSafeHwnd() == nullptr) return;
    const bool enabled = !groupMode();
    const struct {
        int control, field;
    } edits[] = {{kIdHeight, kHeight}, {kIdPrefix, kPrefix}, {kIdFactor, kFactor},
                 {kIdStructuralFloor, kStructuralFloor}, {kIdFinishedFloor, kFinishedFloor}};
    // A field whose bit is set is locked. If the heights differ, for example, the height edit is
    // disabled, while the others remain usable.
    for (const auto& edit : edits) enable(this, edit.control, enabled && (m_iDiffers & edit.field) == 0);
    enable(this, kIdHatch, enabled);
    enable(this, kIdBoundaries, enabled);
    // The subdivision can be changed only while the traceable mode is on; OnTraceable applies the
    // same rule after a click.
    enable(this, kIdSubdivision, enabled && m_bNachvollziehbar != 0);
}

// The values into the controls; the edits' change notifications meanwhile pass nothing on.
void CMyPropertyPage2::putValues() {
    if (GetSafeHwnd() == nullptr) return;
    // Setting text in an edit sends a change notification. The flag makes the handlers return at
    // once, so that the page is not marked as modified and the sheet is not fed its own values.
    m_bImUpdate = 1;
    UpdateData(FALSE);
    // The plain exchange knows only the page's value, so the box is set again here to show the
    // undecided state when the spaces differ.
    if (CButton* subdivision = static_cast<CButton*>(GetDlgItem(kIdSubdivision)))
        subdivision->SetCheck(m_iDiffers & kSubdivision ? BST_INDETERMINATE : m_bTeilung);
    // Before the page has first been activated there is no remembered text, and the width is
    // formatted afresh.
    SetDlgItemText(kIdErrorWidth, m_cStrErrorWidthShown.IsEmpty() ? widthText(m_dErrorWidth) : m_cStrErrorWidthShown);
    CheckDlgButton(kIdOpenPolylines, m_bOpenPolylines ? BST_CHECKED : BST_UNCHECKED);
    m_bImUpdate = 0;
}

void CMyPropertyPage2::refreshIfActive() {
    // A page that is not active needs no refresh here, because OnSetActive sets the edits and the
    // values when it is shown.
    if (m_pSheet != nullptr && m_pSheet->GetActivePage() == this) {
        enableSpaceEdits();
        putValues();
    }
}

// ---- one space ----------------------------------------------------------------------------

void CMyPropertyPage2::loadSpace(const int& index) {
    const AcDbObjectIdArray& spaces = zubpage::selectedSpaces();
    if (!ZUB_CHECK_AS(kSource, index >= 0 && index < spaces.length())) return;
    AcDbObjectPointer<QuorvelSpace> space(spaces[index], AcDb::kForRead);
    if (space.openStatus() != Acad::eOk) return;  // skipped
    // In the overview each space replaces the values of the one before it. Otherwise only index 0
    // does so, and the spaces after it are compared with what the page holds.
    const bool taken = (m_pSheet != nullptr && m_pSheet->m_bOverview) || index == 0;
    takeOrMerge(m_bTeilung, space->getIntMember(QuorvelSpace::kNachvollziehbar), taken, kSubdivision, m_iDiffers);
    takeOrMerge(m_cStrOkFb, space->getCStringMember(QuorvelSpace::kOkFb), taken, kFinishedFloor, m_iDiffers);
    takeOrMerge(m_cStrOkRb, space->getCStringMember(QuorvelSpace::kOkRb), taken, kStructuralFloor, m_iDiffers);
    takeOrMerge(m_dRaumhoehe, space->getdRaumhoehe(), taken, kHeight, m_iDiffers);
    takeOrMerge(m_cStrPrefix, space->QuorvelSpaceBase::getCStringMember(QuorvelSpaceBase::kHoehenPrefix), taken,
                kPrefix, m_iDiffers);
    takeOrMerge(m_dFaktor, space->getDoubleMember(QuorvelSpace::kFlaechenfaktor), taken, kFactor, m_iDiffers);
    m_bLoaded = 1;
}

// Writes the page's values into one selected space. A field whose bit is set stays as the space
// has it, so differing spaces are not levelled to one value.
void CMyPropertyPage2::applyToSpace(const int& index) {
    const AcDbObjectIdArray& spaces = zubpage::selectedSpaces();
    if (!ZUB_CHECK_AS(kSource, index >= 0 && index < spaces.length())) return;
    // A page that has read no space holds no space values: it writes none (the sheet steps
    // through the spaces also while this page was never shown).
    if (!m_bLoaded) return;
    AcDbObjectPointer<QuorvelSpace> space(spaces[index], AcDb::kForWrite);
    if (space.openStatus() != Acad::eOk) return;  // skipped
    // The undecided state of the check box is not a value for a space, so it is left out even if
    // the field's bit is clear.
    if ((m_iDiffers & kSubdivision) == 0 && m_bTeilung != BST_INDETERMINATE)
        space->setIntMember(QuorvelSpace::kNachvollziehbar, m_bTeilung);
    if ((m_iDiffers & kFinishedFloor) == 0) space->setOkFb(m_cStrOkFb);
    if ((m_iDiffers & kStructuralFloor) == 0) space->setOkRb(m_cStrOkRb);
    if ((m_iDiffers & kHeight) == 0) space->setdRaumhoehe(m_dRaumhoehe);
    if ((m_iDiffers & kPrefix) == 0) space->QuorvelSpaceBase::setCStringMember(QuorvelSpaceBase::kHoehenPrefix, m_cStrPrefix);
    if ((m_iDiffers & kFactor) == 0) space->setDoubleMember(QuorvelSpace::kFlaechenfaktor, m_dFaktor);
}

// ---- Apply --------------------------------------------------------------------------------

int CMyPropertyPage2::createSpaces() {
    // The Space description page, applied first, has usually made the spaces and moved the mode
    // on already; then the mode is no creating one any more and nothing is made here.
    const int made = zubpage::createSpacesOnApply();
    // 0 makes OnApply return FALSE and stop before the preferences are written.
    if (made < 0) return 0;
    if (made > 0) {
        // The new spaces have been appended to the selection, so writing to the whole selection
        // gives them the page's values.
        for (int i = 0; i < zubpage::selectedSpaces().length(); ++i) applyToSpace(i);
        // The spaces exist now and closing the sheet does not undo that, so its buttons change
        // from OK and Cancel to Close.
        CancelToClose();
    }
    return 1;
}

// Reads the controls, writes the spaces that the tool mode calls for, then saves the drawing-wide
// options and lets the rooms update. A page without a window skips the reading and works from its
// members.
BOOL CMyPropertyPage2::OnApply() {
    if (GetSafeHwnd() != nullptr) {
        UpdateData(TRUE);  // a failed check has shown its message; the values stand as read
        if (CButton* subdivision = static_cast<CButton*>(GetDlgItem(kIdSubdivision))) {
            const int state = subdivision->GetCheck();
            // A definite state chosen by the user ends the difference, and the subdivision is then
            // written to the spaces. An undecided box keeps its bit, and each space keeps its own
            // setting.
            if (state != BST_INDETERMINATE) m_iDiffers &= ~kSubdivision;
            m_bTeilung = state == BST_INDETERMINATE ? m_bTeilung : state;
        }
    }
    // This is read before the switch, because creating the spaces can move the tool mode on.
    const bool group = groupMode();
    switch (zubpage::toolMode()) {
    case 9: case 10: case 23: case 24:
        if (!createSpaces()) return FALSE;
        break;
    case 13:
    case 14:
        if (m_pSheet != nullptr && m_pSheet->m_bOverview) applyToSpace(m_pSheet->m_iCurrentSpace);
        else
            for (int i = 0; i < zubpage::selectedSpaces().length(); ++i) applyToSpace(i);
        break;
    default: break;
    }
    // A group's sheet loaded none of the space values: the defaults for new spaces stay.
    if (!group) {
        // While the subdivision differs among the spaces there is no single value to save, so the
        // default for new spaces stays as it is.
        if ((m_iDiffers & kSubdivision) == 0) Prefs::setIntMember(Prefs::kDefaultTraceableFlag, m_bTeilung, nullptr);
        Prefs::setCStringMember(Prefs::kFinishedFloor, m_cStrOkFb, nullptr);
        Prefs::setCStringMember(Prefs::kStructuralFloor, m_cStrOkRb, nullptr);
        Prefs::setDoubleMember(Prefs::kRoomHeight, m_dRaumhoehe, nullptr);
        Prefs::setCStringMember(Prefs::kHeightPrefix, m_cStrPrefix, nullptr);
        Prefs::setDoubleMember(Prefs::kAreaFactor, m_dFaktor, nullptr);
    }
    Prefs::setIntMember(Prefs::kTraceableMode, m_bNachvollziehbar, nullptr);
    Prefs::setIntMember(Prefs::kInfoGraphics, m_bInfoGrafik, nullptr);
    Prefs::setcStrSuffixArea(m_cStrSuffixArea, nullptr);
    Prefs::setcStrSuffixLength(m_cStrSuffixLength, nullptr);
    Prefs::setcStrSuffixVolume(m_cStrSuffixVolume, nullptr);
    Prefs::setIntMember(Prefs::kShowPrimitives, m_bErrorSymbol, nullptr);
    Prefs::setdTolFindRooms(m_dTolerance, nullptr);
    Prefs::setIntMember(Prefs::kRoomNumberIncrement, m_iIncrement, nullptr);
    if (GetSafeHwnd() != nullptr) {
        // The width is written only when its text was changed: the shown text has two decimals,
        // and an untouched edit must not round the stored width.
        CString text;
        GetDlgItemText(kIdErrorWidth, text);
        // A stored 12.346 is shown as "12.35". If that text is still there, 12.346 stays; if the
        // user types "12.4", 12.4 is stored.
        if (text != m_cStrErrorWidthShown) {
            // wcstod stops at the first character that is not part of a number: "0.5 m" gives 0.5,
            // and text that starts with no number gives 0.
            const double width = std::wcstod(text.GetString(), nullptr);
            if (width != m_dErrorWidth) {
                m_dErrorWidth = width;
                Prefs::setDoubleMember(Prefs::kOpenPolylineDistance, width, nullptr);
            }
            // The new text becomes the base for the next comparison, so a second Apply without an
            // edit writes nothing.
            m_cStrErrorWidthShown = text;
        }
        const int open = IsDlgButtonChecked(kIdOpenPolylines) == BST_CHECKED ? 1 : 0;
        if (open != m_bOpenPolylines) {
            m_bOpenPolylines = open;
            Prefs::setIntMember(Prefs::kShowOpenPolylines, open, nullptr);
        }
    }
    // The update comes after the writes above, so it meets the new values in the spaces and the
    // preferences.
    GetAppFromDbx().updateRooms(nullptr);
    return COptionsPage::OnApply();
}

// ---- controls -----------------------------------------------------------------------------

void CMyPropertyPage2::OnModified() {
    // Notifications that come from putValues filling the controls are no changes by the user.
    if (m_bImUpdate) return;
    SetModified(TRUE);
    UpdateData(TRUE);
}

void CMyPropertyPage2::OnTraceable() {
    OnModified();
    // The switch has just been read into the member by OnModified, so the subdivision box follows
    // the click immediately. This call has to stay after it.
    enable(this, kIdSubdivision, !groupMode() && m_bNachvollziehbar != 0);
}

// Takes one edited stamp field into its member and then passes the typed text to the sheet, where
// the stamp preview gets its values. The first switch also works without a sheet; the second needs
// one.
void CMyPropertyPage2::stampFieldChanged(int control) {
    if (m_bImUpdate) return;
    SetModified(TRUE);
    // Only the edited field is read: a half-typed value elsewhere must not raise its message at
    // every key.
    CString text;
    GetDlgItemText(control, text);
    switch (control) {
    // A half-typed number is accepted as far as it goes: "2." gives 2, and an empty field gives 0.
    case kIdHeight: m_dRaumhoehe = std::wcstod(text.GetString(), nullptr); break;
    case kIdFinishedFloor: m_cStrOkFb = text; break;
    case kIdStructuralFloor: m_cStrOkRb = text; break;
    case kIdPrefix: m_cStrPrefix = text; break;
    case kIdLengthSuffix: m_cStrSuffixLength = text; break;
    case kIdAreaSuffix: m_cStrSuffixArea = text; break;
    case kIdVolumeSuffix: m_cStrSuffixVolume = text; break;
    default: break;
    }
    if (m_pSheet == nullptr) return;
    switch (control) {
    // The text goes on as typed, not reformatted. Indexes 9, 11 and 12 and the affixes 0 to 3 are
    // the ones that the description page fills for new objects.
    case kIdHeight: m_pSheet->setAttributeValue(9, text); break;
    case kIdFinishedFloor: m_pSheet->setAttributeValue(11, text); break;
    case kIdStructuralFloor: m_pSheet->setAttributeValue(12, text); break;
    case kIdPrefix: m_pSheet->setAffix(0, text); break;
    case kIdLengthSuffix: m_pSheet->setAffix(1, text); break;
    case kIdAreaSuffix: m_pSheet->setAffix(2, text); break;
    case kIdVolumeSuffix: m_pSheet->setAffix(3, text); break;
    default: break;
    }
}

void CMyPropertyPage2::OnChangeHeight() { stampFieldChanged(kIdHeight); }
void CMyPropertyPage2::OnChangeFinishedFloor() { stampFieldChanged(kIdFinishedFloor); }
void CMyPropertyPage2::OnChangeStructuralFloor() { stampFieldChanged(kIdStructuralFloor); }
void CMyPropertyPage2::OnChangePrefix() { stampFieldChanged(kIdPrefix); }
void CMyPropertyPage2::OnChangeLengthSuffix() { stampFieldChanged(kIdLengthSuffix); }
void CMyPropertyPage2::OnChangeAreaSuffix() { stampFieldChanged(kIdAreaSuffix); }
void CMyPropertyPage2::OnChangeVolumeSuffix() { stampFieldChanged(kIdVolumeSuffix); }

void CMyPropertyPage2::OnSelectBlocks() { zubpage::selectBlockDirectory(this); }

void CMyPropertyPage2::OnExcelTemplates() {
    // The two templates are asked for one after the other. Cancelling the first choice only skips
    // it, and the second is still offered.
    for (int kind = 0; kind < 2; ++kind) {
        CString path = zubpage::getExcelTemplate(kind);
        if (!zubpage::selectExcelTemplate(this, path)) continue;
        // The message with the new path appears only when the template was accepted.
        if (zubpage::setExcelTemplate(path, kind))
            PDB_Error(1, L"%s\n'%s'", KavrinGetMessage(kTextNewTemplate), path.GetString());
    }
}

void CMyPropertyPage2::OnAddObjects() { endSheet(kIdAddObjects); }
void CMyPropertyPage2::OnRemoveObjects() { endSheet(kIdRemoveObjects); }

// Ends the sheet with the button's id as the result, after taking out pages by tool mode. The
// modes 2, 11 and 12 leave the sheet open.
void CMyPropertyPage2::OnCreate() {
    if (m_pSheet == nullptr) return;
    const int mode = zubpage::toolMode();
    // The pages the next mode does not show go first.
    auto remove = [&](CPropertyPage* page) {
        // A sheet need not contain the page, so its index is tested before it is removed.
        if (m_pSheet->GetPageIndex(page) >= 0) m_pSheet->RemovePage(page);
    };
    if (mode == 13 || mode == 14 || mode == 15) remove(m_pSheet->m_pFmExtensionPage);
    // Mode 15 is in both conditions and loses both pages, while 13 and 14 lose only the first and
    // 16 only the second.
    if (mode == 15 || mode == 16) remove(m_pSheet->m_pAssignmentsPage);
    if (mode == 2 || mode == 11 || mode == 12) return;
    // This must be set before EndDialog; it names the first page as the one to start with.
    m_pSheet->m_iStartPage = 0;
    m_pSheet->EndDialog(kCreateButton);
}

// Switches between one space at a time and the merged view of the selection, then reads the spaces
// again for the new view.
void CMyPropertyPage2::OnSingle() {
    if (m_pSheet == nullptr) return;
    // The click has changed the check box, and this read brings its state into m_bEinzeln for the
    // call below.
    UpdateData(TRUE);
    if (CWnd* single = GetDlgItem(kIdSingle)) single->SetFocus();
    m_pSheet->showOverview(m_bEinzeln);
    // The sheet's own state decides, not the check box, so the spin button appears only if the
    // overview is really on.
    show(this, kIdSpin, m_pSheet->m_bOverview != 0);
    // The old marks would outlast the switch, since merging adds bits and clears them only for a
    // space that is taken over.
    m_iDiffers = 0;
    loadSelection();
    m_cStrWasTun = m_pSheet->getModeText();
    enableSpaceEdits();
    putValues();
}

// Writes the shown space, steps to its neighbour and shows that one. The order matters: after the
// step the sheet's index names another space, and the edits would go to it.
void CMyPropertyPage2::OnDeltaposSpin(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    if (m_pSheet == nullptr) return;
    // The edits are read before the focus moves and before the space is written, so the latest
    // input is included.
    UpdateData(TRUE);
    if (CWnd* spin = GetDlgItem(kIdSpin)) spin->SetFocus();
    applyToSpace(m_pSheet->m_iCurrentSpace);
    const auto* change = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    // A delta of -1 goes forward to the next space; other deltas go back.
    if (change->iDelta == -1) m_pSheet->nextSpace();
    else m_pSheet->previousSpace();
    // If the new space cannot be opened, the page keeps the values of the one before.
    loadSpace(m_pSheet->m_iCurrentSpace);
    refreshIfActive();
}

BOOL CMyPropertyPage2::PreTranslateMessage(MSG* pMsg) {
    // A tooltip control learns of mouse movement over the button only through the messages relayed
    // to it here.
    if (m_bToolTips && m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.RelayEvent(pMsg);
    return COptionsPage::PreTranslateMessage(pMsg);
}
