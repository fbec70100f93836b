// The Evaluation page: settings of the traceable area calculation, the kind of room-book
// evaluation with its attribute list, and the two start buttons that end the sheet.
#include "OptionsSheet.h"
#include "QuorvelSpacePrefs.h"
#include "ZubExcelDetect.h"
#include "ZubSpacesApp.h"
#include "ZubTestLayer.h"
#include "adscodes.h"
#include "commctrl.h"
#include "ddx.h"
#include "msgmap.h"
#include "optionspages.h"
#include "propertypage1.h"

namespace {

using Prefs = QuorvelSpacePrefs;

// These ids have to match the controls of the dialog template, because DoDataExchange and the
// message map find the controls by them alone.
constexpr int kIdGroups = 1128, kIdTotals = 1127, kIdStandard = 1125, kIdStyles = 1126, kIdAttributes = 1124;
constexpr int kIdDown = 1080, kIdUp = 1079, kIdOverview = 1022, kIdSubdivision = 1020, kIdAdd = 1075;
constexpr int kIdRemove = 1076, kIdPercent = 1027, kIdList = 1074, kIdDistanceRounding = 1025;
// kIdExcel and kIdInsert do double duty: besides naming the buttons, they are the codes that
// startEvaluation hands to endSheet.
constexpr int kIdAreaRounding = 1023, kIdExcel = 1034, kIdInsert = 1139;
constexpr int kIdTextHeight = 1008, kIdDimHeight = 1006, kIdTextLayer = 1011, kIdDimLayer = 1010, kIdLimit = 1115;
constexpr int kHelpContext = 131186;
constexpr UINT kTextTagColumn = 5193, kTextPreviewColumn = 5263;
// Upper bound of the search in describeAttribute, which tries the indexes 0 to 16.
constexpr int kNumStampAttributes = 17;

// Whether any of the spreadsheet versions the evaluation can drive is installed.
bool spreadsheetFound() {
    // The tests run from left to right and stop at the first hit. The path they fill in is
    // dropped, since only the yes or no matters here.
    CString path;
    return IsOffice2000(path) || IsOffice97(path) || IsOffice95(path);
}

// Does nothing while the control has no window, so callers may run before DDX_Control has attached
// the members.
void showControl(CWnd& control, bool visible) {
    if (control.GetSafeHwnd() != nullptr) control.ShowWindow(visible ? SW_SHOW : SW_HIDE);
}
void enableControl(CWnd& control, bool enabled) {
    if (control.GetSafeHwnd() != nullptr) control.EnableWindow(enabled ? TRUE : FALSE);
}

}  // namespace

// The overview and subdivision boxes have no handler here; their state reaches the members only
// when UpdateData(TRUE) runs DoDataExchange.
BEGIN_MESSAGE_MAP(CMyPropertyPage4, COptionsPage)
ON_BN_CLICKED(kIdInsert, &CMyPropertyPage4::OnInsertIntoDrawing)
ON_BN_CLICKED(kIdExcel, &CMyPropertyPage4::OnStartExcel)
ON_EN_CHANGE(kIdTextHeight, &CMyPropertyPage4::OnModified)
ON_EN_CHANGE(kIdDimHeight, &CMyPropertyPage4::OnModified)
ON_EN_CHANGE(kIdTextLayer, &CMyPropertyPage4::OnModified)
ON_EN_CHANGE(kIdDimLayer, &CMyPropertyPage4::OnModified)
ON_EN_CHANGE(kIdAreaRounding, &CMyPropertyPage4::OnModified)
ON_EN_CHANGE(kIdDistanceRounding, &CMyPropertyPage4::OnModified)
ON_EN_CHANGE(kIdLimit, &CMyPropertyPage4::OnModified)
ON_BN_CLICKED(kIdRemove, &CMyPropertyPage4::OnRemoveAttribute)
ON_BN_CLICKED(kIdAdd, &CMyPropertyPage4::OnAddAttribute)
ON_BN_CLICKED(kIdPercent, &CMyPropertyPage4::OnPercent)
ON_BN_CLICKED(kIdTotals, &CMyPropertyPage4::OnCalculateTotals)
ON_BN_CLICKED(kIdGroups, &CMyPropertyPage4::OnGroups)
ON_NOTIFY(LVN_ENDLABELEDIT, kIdList, &CMyPropertyPage4::OnEndLabelEditAttribute)
ON_BN_CLICKED(kIdDown, &CMyPropertyPage4::OnMoveDown)
ON_BN_CLICKED(kIdUp, &CMyPropertyPage4::OnMoveUp)
ON_NOTIFY(LVN_ITEMCHANGED, kIdList, &CMyPropertyPage4::OnItemChangedAttribute)
ON_BN_CLICKED(kIdAttributes, &CMyPropertyPage4::OnKindAttributes)
ON_BN_CLICKED(kIdStyles, &CMyPropertyPage4::OnKindStyles)
ON_BN_CLICKED(kIdStandard, &CMyPropertyPage4::OnKindStandard)
END_MESSAGE_MAP()

CMyPropertyPage4::CMyPropertyPage4() : COptionsPage(IDD) {}

// Runs in both directions: UpdateData(TRUE) reads the controls into the members, UpdateData(FALSE)
// writes the members out. A field that fails ends the exchange there, so the fields listed after
// it keep their old member values.
void CMyPropertyPage4::DoDataExchange(CDataExchange* pDX) {
    COptionsPage::DoDataExchange(pDX);
    DDX_Control(pDX, kIdGroups, m_btnGroups);
    DDX_Control(pDX, kIdTotals, m_btnTotals);
    DDX_Control(pDX, kIdStandard, m_radioStandard);
    DDX_Control(pDX, kIdStyles, m_radioStyles);
    DDX_Control(pDX, kIdAttributes, m_radioAttributes);
    DDX_Control(pDX, kIdDown, m_btnDown);
    DDX_Control(pDX, kIdUp, m_btnUp);
    DDX_Control(pDX, kIdOverview, m_btnOverview);
    DDX_Control(pDX, kIdSubdivision, m_btnSubdivision);
    DDX_Control(pDX, kIdAdd, m_btnAdd);
    DDX_Control(pDX, kIdRemove, m_btnRemove);
    DDX_Control(pDX, kIdPercent, m_btnPercent);
    DDX_Control(pDX, kIdList, m_listAttributes);
    DDX_Control(pDX, kIdExcel, m_btnExcel);
    DDX_Control(pDX, kIdInsert, m_btnInsert);
    DDX_Text(pDX, kIdTextHeight, m_dHoeheZahlen);
    // Each range check has to follow directly on the DDX_Text of its own field, because MFC puts
    // the focus back on the control exchanged last. The lower bounds differ: 0.005 passes as a
    // text height but is refused as a dimension height.
    DDV_MinMaxDouble(pDX, m_dHoeheZahlen, 0.001, 3000.0);
    DDX_Text(pDX, kIdDimHeight, m_dHoeheMasse);
    DDV_MinMaxDouble(pDX, m_dHoeheMasse, 0.01, 3000.0);
    DDX_Text(pDX, kIdTextLayer, m_cStrLayerZahlen);
    DDX_Text(pDX, kIdDimLayer, m_cStrLayerMasse);
    DDX_Text(pDX, kIdAreaRounding, m_dRundungFlaeche);
    DDX_Text(pDX, kIdDistanceRounding, m_dRundungStrecke);
    DDX_Text(pDX, kIdLimit, m_dAbzugGroesser);
    DDV_MinMaxDouble(pDX, m_dAbzugGroesser, 0.0, 1e12);
    DDX_Check(pDX, kIdSubdivision, m_bMitTeilung);
    DDX_Check(pDX, kIdOverview, m_bMitUebersicht);
}

BOOL CMyPropertyPage4::OnInitDialog() {
    // Has to come first: the base call runs the first data exchange, which attaches the control
    // members used below.
    COptionsPage::OnInitDialog();
    // The new bits are added to the styles already set, so those are kept.
    m_listAttributes.SetExtendedStyle(m_listAttributes.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    if (!spreadsheetFound()) m_btnInsert.EnableWindow(FALSE);
    m_btnExcel.EnableWindow(TRUE);
    m_radioStyles.ShowWindow(SW_HIDE);
    CRect client;
    m_listAttributes.GetClientRect(&client);
    m_listAttributes.InsertColumn(0, KavrinGetMessage(kTextTagColumn), LVCFMT_LEFT, 100);
    // The preview column takes the width left over by the tag column. In a client area 400 wide it
    // gets 278, which with the 100 of the first column leaves 22 free.
    m_listAttributes.InsertColumn(1, KavrinGetMessage(kTextPreviewColumn), LVCFMT_LEFT, client.Width() - 122);
    return 1;
}

// Reloads the members from the preferences on every activation, so a change made on another page
// and stored there shows up here. Member values of this page that were not stored by then are
// replaced.
BOOL CMyPropertyPage4::OnSetActive() {
    enableControl(m_btnUp, false);
    enableControl(m_btnDown, false);
    if (m_pSheet) m_pSheet->setHelpContext(kHelpContext);
    m_bNachvollziehbar = Prefs::getIntMember(Prefs::kTraceableMode, nullptr);
    m_bMitUebersicht = Prefs::getIntMember(Prefs::kAddSketch, nullptr);
    // Subdivision depends on the traceable mode. With that mode off the member becomes 0 whatever
    // is stored, and the next storeSettings writes this 0 back.
    m_bMitTeilung = m_bNachvollziehbar ? Prefs::getIntMember(Prefs::kAddTraceable, nullptr) : 0;
    m_dAbzugGroesser = Prefs::getDoubleMember(Prefs::kSubtractLimit, nullptr);
    m_dRundungFlaeche = Prefs::getDoubleMember(Prefs::kAreaAccuracy, nullptr);
    m_dRundungStrecke = Prefs::getDoubleMember(Prefs::kDistanceAccuracy, nullptr);
    m_dHoeheZahlen = Prefs::getDoubleMember(Prefs::kSketchTextHeight, nullptr);
    m_dHoeheMasse = Prefs::getDoubleMember(Prefs::kSketchDimHeight, nullptr);
    m_cStrLayerZahlen = Prefs::getCStringMember(Prefs::kSketchTextLayer, nullptr);
    m_cStrLayerMasse = Prefs::getCStringMember(Prefs::kSketchDimLayer, nullptr);
    m_iArtAuswertung = Prefs::getIntMember(Prefs::kEvaluationKind, nullptr);
    if (m_listAttributes.GetSafeHwnd() != nullptr) {
        enableControl(m_btnUp, m_iAktAttribut > 0);
        enableControl(m_btnDown, m_iAktAttribut < m_listAttributes.GetItemCount() - 1);
    }
    enableControl(m_btnSubdivision, m_bNachvollziehbar != 0);
    // One button stands for all of them, since DoDataExchange attaches the controls together.
    // Totals, percent and groups come from globals, which this page does not write to the
    // preferences; the other two come from the members loaded above.
    if (m_btnTotals.GetSafeHwnd() != nullptr) {
        m_btnTotals.SetCheck(g_bSummenBilden);
        m_btnPercent.SetCheck(g_bProzentWerte);
        m_btnGroups.SetCheck(g_bGruppenBilden);
        m_btnOverview.SetCheck(m_bMitUebersicht);
        m_btnSubdivision.SetCheck(m_bMitTeilung);
    }
    // Has to follow the loading above, because it chooses the visible controls by m_iArtAuswertung
    // and writes the members into the fields.
    showKindControls();
    return COptionsPage::OnSetActive();
}

// Brings the page in line with m_iArtAuswertung: 0 is standard, 1 the attribute list, 2 the
// styles. The three groups of controls exclude one another, so kind 1 shows the list with its four
// buttons and hides the boxes of the other two kinds.
void CMyPropertyPage4::showKindControls() {
    if (m_listAttributes.GetSafeHwnd() == nullptr) return;
    m_radioStandard.SetCheck(m_iArtAuswertung == 0);
    m_radioAttributes.SetCheck(m_iArtAuswertung == 1);
    m_radioStyles.SetCheck(m_iArtAuswertung == 2);
    const bool attributes = m_iArtAuswertung == 1, standard = m_iArtAuswertung == 0, styles = m_iArtAuswertung == 2;
    // The casts give the braced list a single element type; without them the list control and the
    // buttons would differ and the loop would not compile. The loop over plain buttons below needs
    // none.
    for (CWnd* control : {static_cast<CWnd*>(&m_listAttributes), static_cast<CWnd*>(&m_btnAdd),
                          static_cast<CWnd*>(&m_btnRemove), static_cast<CWnd*>(&m_btnUp), static_cast<CWnd*>(&m_btnDown)})
        showControl(*control, attributes);
    showControl(m_btnOverview, standard);
    showControl(m_btnSubdivision, standard);
    for (CButton* control : {&m_btnTotals, &m_btnPercent, &m_btnGroups}) showControl(*control, styles);
    if (standard) enableControl(m_btnSubdivision, m_bNachvollziehbar != 0);
    // The list is filled only for this kind, from the stored tags, which is why storeAttributeList
    // refuses to write for the others.
    if (attributes) fillAttributeList();
    // Overwrites the edit fields with the members. Typed text that should survive has to be read
    // with UpdateData(TRUE) beforehand, as OnApply does.
    UpdateData(FALSE);
}

// ---- storing --------------------------------------------------------------------------------

void CMyPropertyPage4::storeSettings() {
    Prefs::setIntMember(Prefs::kAddSketch, m_bMitUebersicht, nullptr);
    Prefs::setIntMember(Prefs::kAddTraceable, m_bMitTeilung, nullptr);
    Prefs::setDoubleMember(Prefs::kSubtractLimit, m_dAbzugGroesser, nullptr);
    Prefs::setDoubleMember(Prefs::kAreaAccuracy, m_dRundungFlaeche, nullptr);
    Prefs::setDoubleMember(Prefs::kDistanceAccuracy, m_dRundungStrecke, nullptr);
    Prefs::setDoubleMember(Prefs::kSketchTextHeight, m_dHoeheZahlen, nullptr);
    Prefs::setDoubleMember(Prefs::kSketchDimHeight, m_dHoeheMasse, nullptr);
    // A layer that cannot be made keeps the one stored.
    if (test_layer(m_cStrLayerZahlen.GetString(), 0) == RTNORM) Prefs::setCStringMember(Prefs::kSketchTextLayer, m_cStrLayerZahlen, nullptr);
    // Tested separately from the text layer, so one refused name does not stop the other from
    // being stored.
    if (test_layer(m_cStrLayerMasse.GetString(), 0) == RTNORM) Prefs::setCStringMember(Prefs::kSketchDimLayer, m_cStrLayerMasse, nullptr);
    Prefs::setIntMember(Prefs::kEvaluationKind, m_iArtAuswertung, nullptr);
    storeAttributeList();
}

void CMyPropertyPage4::storeAttributeList() {
    // For the other kinds the list may be empty or out of date, and writing it would replace the
    // stored columns.
    if (m_iArtAuswertung != 1 || m_listAttributes.GetSafeHwnd() == nullptr) return;
    CStringArray tags;
    // Only the tags are kept. The preview in column 1 is worked out again by describeAttribute at
    // each fill.
    for (int i = 0; i < m_listAttributes.GetItemCount(); ++i) tags.Add(m_listAttributes.GetItemText(i, 0));
    Prefs::setCStringArrayMember(Prefs::kEvaluationColumns, tags, nullptr);
}

// Rebuilds the rows from the stored tags, not from what the list shows, so an edit of the rows has
// to be stored before this is called or it is lost.
void CMyPropertyPage4::fillAttributeList() {
    if (m_listAttributes.GetSafeHwnd() == nullptr) return;
    m_listAttributes.DeleteAllItems();
    CStringArray tags;
    if (Prefs::getCStringArrayMember(Prefs::kEvaluationColumns, tags, nullptr)) {
        for (int i = 0; i < tags.GetSize(); ++i) {
            m_listAttributes.InsertItem(i, tags[i]);
            m_listAttributes.SetItemText(i, 1, describeAttribute(tags[i]));
        }
    }
    // The rebuild drops the selection, so the current row is selected again. An index outside the
    // list, such as 3 with three rows left, selects nothing.
    if (m_iAktAttribut >= 0 && m_iAktAttribut < m_listAttributes.GetItemCount())
        m_listAttributes.SetItemState(m_iAktAttribut, LVIS_SELECTED, LVIS_SELECTED);
}

// Finds the preview text for a tag by the choices made on the description page. Prompt display is
// tried first, and an empty prompt falls through to the value choice; if neither applies, the tag
// itself is shown. Without a sheet or description page the result is a question mark.
CString CMyPropertyPage4::describeAttribute(const CString& tag) {
    if (m_pSheet == nullptr || m_pSheet->m_pDescriptionPage == nullptr) return L" ? ";
    const CMyPropertyPage1& description = *m_pSheet->m_pDescriptionPage;
    if (description.m_iRadioPrompt == 0) {
        const CString shown = description.m_blockPreview.GetDisplayText(tag.GetString());
        if (!shown.IsEmpty()) return shown;
    }
    if (description.m_iRadioValue == 0) {
        for (int i = 0; i < kNumStampAttributes; ++i) {
            CString name, value;
            // Stopping at the first failure keeps the message from appearing once for each
            // remaining index; the tag then gets the question mark.
            if (!m_pSheet->getAttribute(i, name, value)) break;  // reported once
            if (name == tag) return value;
        }
        return L" ? ";
    }
    return tag;
}

// ---- Apply and the start buttons -------------------------------------------------------------

BOOL CMyPropertyPage4::OnApply() {
    if (GetSafeHwnd() != nullptr) UpdateData(TRUE);
    // The preferences already hold the new values when updateRooms runs, and showKindControls then
    // refills the list from them.
    storeSettings();
    GetAppFromDbx().updateRooms(nullptr);
    showKindControls();
    return COptionsPage::OnApply();
}

void CMyPropertyPage4::startEvaluation(int code) {
    // A failed check has shown its message: the settings are stored as far as they were read.
    if (GetSafeHwnd() != nullptr) UpdateData(TRUE);
    storeSettings();
    storeAttributeList();
    // Comes last, after everything is stored. The code is the id of the pressed button, 1034 or
    // 1139, and tells the two starts apart.
    endSheet(code);
}

void CMyPropertyPage4::OnStartExcel() { startEvaluation(kIdExcel); }
void CMyPropertyPage4::OnInsertIntoDrawing() { startEvaluation(kIdInsert); }

// ---- switches and kinds ----------------------------------------------------------------------

void CMyPropertyPage4::OnModified() { SetModified(TRUE); }
// Inverts the global without asking the button for its state; the two agree because OnSetActive
// sets the check mark from the same global.
void CMyPropertyPage4::OnPercent() { g_bProzentWerte = !g_bProzentWerte; }
void CMyPropertyPage4::OnGroups() { g_bGruppenBilden = !g_bGruppenBilden; }

void CMyPropertyPage4::OnCalculateTotals() {
    g_bSummenBilden = !g_bSummenBilden;
    // Percent and groups can be changed only while totals are on. Switching totals off greys them
    // but leaves their flags as they were.
    enableControl(m_btnPercent, g_bSummenBilden != 0);
    enableControl(m_btnGroups, g_bSummenBilden != 0);
    UpdateData(TRUE);
}

void CMyPropertyPage4::OnKindStandard() {
    // Changes the kind in the member only; the preferences learn of it in storeSettings.
    m_iArtAuswertung = 0;
    showKindControls();
}
void CMyPropertyPage4::OnKindAttributes() {
    m_iArtAuswertung = 1;
    showKindControls();
}
void CMyPropertyPage4::OnKindStyles() {
    m_iArtAuswertung = 2;
    showKindControls();
}

// ---- the attribute list ----------------------------------------------------------------------

void CMyPropertyPage4::OnAddAttribute() {
    // The new row goes to the top. Storing it and then refilling gives it a preview like the other
    // rows.
    m_listAttributes.InsertItem(0, kNewAttribute);
    storeAttributeList();
    fillAttributeList();
}

void CMyPropertyPage4::OnRemoveAttribute() {
    const int selected = m_listAttributes.GetNextItem(-1, LVNI_SELECTED);
    // With no row selected GetNextItem gives -1, nothing is deleted, and the same tags are stored
    // again.
    if (selected >= 0) m_listAttributes.DeleteItem(selected);
    storeAttributeList();
    fillAttributeList();
}

// Swaps the entries in the stored tags and rebuilds the list from them, so tag and preview move
// together. With A, B, C and current row 2 the order becomes A, C, B and the current row 1.
void CMyPropertyPage4::OnMoveUp() {
    CStringArray tags;
    if (!Prefs::getCStringArrayMember(Prefs::kEvaluationColumns, tags, nullptr)) return;
    const int i = m_iAktAttribut;
    if (i - 1 >= 0 && i < tags.GetSize()) {
        const CString above = tags[i - 1];
        tags[i - 1] = tags[i];
        tags[i] = above;
        Prefs::setCStringArrayMember(Prefs::kEvaluationColumns, tags, nullptr);
    }
    m_iAktAttribut = i - 1;
    fillAttributeList();
}

// The mirror image of OnMoveUp: with A, B, C and current row 0 the order becomes B, A, C and the
// current row 1, so repeated clicks carry the same tag further down.
void CMyPropertyPage4::OnMoveDown() {
    CStringArray tags;
    if (!Prefs::getCStringArrayMember(Prefs::kEvaluationColumns, tags, nullptr)) return;
    const int i = m_iAktAttribut;
    if (i >= 0 && i + 1 < tags.GetSize()) {
        const CString below = tags[i + 1];
        tags[i + 1] = tags[i];
        tags[i] = below;
        Prefs::setCStringArrayMember(Prefs::kEvaluationColumns, tags, nullptr);
    }
    m_iAktAttribut = i + 1;
    fillAttributeList();
}

void CMyPropertyPage4::OnItemChangedAttribute(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The list control reports -1 when a change concerns all items at once; that names no row, so
    // the current one stays.
    if (change->iItem >= 0) {
        m_iAktAttribut = change->iItem;
        enableControl(m_btnUp, m_iAktAttribut >= 1);
        // The last row cannot go down: with three rows, index 2 fails the test 2 < 2.
        enableControl(m_btnDown, m_iAktAttribut < m_listAttributes.GetItemCount() - 1);
    }
    *pResult = 0;
}

void CMyPropertyPage4::OnEndLabelEditAttribute(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = -1;
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    const int item = info->item.iItem;
    if (item < 0) return;
    CStringArray tags;
    // The row index is also the index into the stored tags, so a row without a stored counterpart
    // is left alone.
    if (!Prefs::getCStringArrayMember(Prefs::kEvaluationColumns, tags, nullptr) || item >= tags.GetSize()) return;
    if (CEdit* edit = m_listAttributes.GetEditControl()) {
        CString text;
        edit->GetWindowText(text);
        tags[item] = text;
        // The label is set here by hand, because the result 0 below tells the list control not to
        // take over the edited text itself.
        m_listAttributes.SetItemText(item, 0, text);
        Prefs::setCStringArrayMember(Prefs::kEvaluationColumns, tags, nullptr);
    }
    *pResult = 0;
}
