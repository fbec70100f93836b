// The pages of the label settings of area groups in the display-properties sheet, and the
// command objects that offer them.
#include "AreaGroupTextCmd.h"

#include "AecDbZone.h"
#include "AreaCheck.h"
#include "ArchAreaGroupDispProps.h"
#include "CComboBox.h"
#include "ddx.h"

namespace {

// Moves label settings between display-properties objects, page members and dialog controls. A
// command object's sheetHook adds the fitting page; loadFromObject copies the properties into
// members, the dialog shows them, OnOK turns list selections back into ids or numbers, and
// writeToObject stores the result. The shared base page handles the text fields and style, and the
// area-group page adds the area check, which is read and saved for the drawing apart from the
// properties. Loading has to come before OnInitDialog, which fills the lists from what was loaded.
constexpr int kIdStyle = 1003, kIdHeight = 1005, kIdSuffix = 1010, kIdDecimals = 1011, kIdOffset = 1009;
constexpr int kIdShowCheck = 1042, kIdCheckOn = 1043, kIdMarketTypes = 1044;

// Adds the page when the sheet edits display properties of exactly that class.
template <class Page>
void addPageFor(AecUiPropertySheet* sheet, AcRxClass* propsClass) {
    if (sheet == nullptr || std::wstring(sheet->name()) != kAecDispPropsSheet || sheet->editedClass() != propsClass)
        return;
    sheet->addOwnedPage(new Page);
}

// The cast is not checked, so the id must belong to a combo box. A control missing from the page
// gives null, which the callers test for.
CComboBox* comboOf(CWnd* page, int id) { return static_cast<CComboBox*>(page->GetDlgItem(id)); }

// The label fields both properties classes share, read into and written from the page.
template <class Props>
void loadLabelFields(const Props& props, ArchLabelTextPage& page) {
    page.m_textHeight = props.textHeight;
    page.m_decimals = props.decimals;
    page.m_suffix = props.areaSuffix.c_str();
    page.m_textStyle = props.textStyle;
}

template <class Props>
void writeLabelFields(const ArchLabelTextPage& page, Props& props) {
    props.textHeight = page.m_textHeight;
    // The page edits an int, but the properties hold 16 bits, so the value is narrowed here.
    props.decimals = static_cast<Adesk::Int16>(page.m_decimals);
    props.areaSuffix = page.m_suffix.GetString();
    props.textStyle = page.m_textStyle;
}

}  // namespace

AreaGroupTextCmd::~AreaGroupTextCmd() = default;
AreaGroupPaTextCmd::~AreaGroupPaTextCmd() = default;

void AreaGroupTextCmd::sheetHook(AecUiPropertySheet* sheet) {
    addPageFor<ArchAreaGroupText>(sheet, ArchAreaGroupDispProps::desc());
}
void AreaGroupTextCmd::classList(std::vector<AcRxClass*>& classes) { classes.push_back(AecDbZone::desc()); }

void AreaGroupPaTextCmd::sheetHook(AecUiPropertySheet* sheet) {
    addPageFor<ArchAreaPaGroupText>(sheet, ArchAreaGroupPaDispProps::desc());
}
void AreaGroupPaTextCmd::classList(std::vector<AcRxClass*>& classes) { classes.push_back(AecDbZone::desc()); }

// ---- shared fields ----

void ArchLabelTextPage::loadTextStyles(AcDbDatabase* db, AcDbObjectId current) {
    // The list is kept because a position in it later stands for a style in the combo box. When
    // the current style is not found, the position remains -1.
    m_styles = textStyleRecords(db);
    m_currentStyle = -1;
    for (std::size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i].id == current) m_currentStyle = static_cast<int>(i);
}

void ArchLabelTextPage::DoDataExchange(CDataExchange* pDX) {
    AecUiPpObject::DoDataExchange(pDX);
    DDX_Text(pDX, kIdHeight, m_textHeight);
    DDX_Text(pDX, kIdDecimals, m_decimals);
    DDX_Text(pDX, kIdSuffix, m_suffix);
}

BOOL ArchLabelTextPage::OnInitDialog() {
    AecUiPpObject::OnInitDialog();
    if (CComboBox* styles = comboOf(this, kIdStyle)) {
        styles->ResetContent();
        // Styles are added in the order of m_styles; OnOK uses the selected position as an index
        // into that list, so the two orders must agree.
        for (const SymbolRecord& style : m_styles) styles->AddString(style.name);
        // A position of -1 leaves the combo box without a selection.
        styles->SetCurSel(m_currentStyle);
    }
    return TRUE;
}

void ArchLabelTextPage::OnOK() {
    // No selection keeps the style.
    const CComboBox* styles = comboOf(this, kIdStyle);
    const int selected = styles != nullptr ? styles->GetCurSel() : -1;
    // m_textStyle changes only for a different, valid position. With the current style at 2,
    // selecting 2 again keeps the id that was loaded.
    if (selected >= 0 && selected != m_currentStyle && selected < static_cast<int>(m_styles.size()))
        m_textStyle = m_styles[static_cast<std::size_t>(selected)].id;
    AecUiPpObject::OnOK();
}

// ---- area groups ----

void ArchAreaGroupText::DoDataExchange(CDataExchange* pDX) {
    ArchLabelTextPage::DoDataExchange(pDX);
    DDX_Text(pDX, kIdOffset, m_textOffset);
    DDX_Check(pDX, kIdShowCheck, m_showCheck);
    DDX_Check(pDX, kIdCheckOn, m_checkOn);
}

// An object of another class is refused before any member changes. The label fields come from the
// properties, whereas market type, check state and layer come from getAreaCheckSettings;
// m_settingRead records whether that second source could be read.
bool ArchAreaGroupText::loadFromObject(AcDbObject* object) {
    const ArchAreaGroupDispProps* props = ArchAreaGroupDispProps::cast(object);
    if (props == nullptr) return false;
    loadTextStyles(props->database(), props->textStyle);
    loadLabelFields(*props, *this);
    m_textOffset = props->areaTextOffset;
    m_settingRead = getAreaCheckSettings(m_readMarketType, m_readCheckOn, m_readLayer);
    // Both boxes start cleared when the settings could not be read.
    m_checkOn = m_settingRead && m_readCheckOn ? 1 : 0;
    m_showCheck = m_settingRead && props->showAreaCheck ? 1 : 0;
    // Starting with the value read means that a write without a visit to OnOK finds no change of
    // market type.
    m_chosenMarketType = m_readMarketType;
    return true;
}

void ArchAreaGroupText::disableCheck() {
    for (int id : {kIdMarketTypes, kIdShowCheck, kIdCheckOn})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
}

BOOL ArchAreaGroupText::OnInitDialog() {
    ArchLabelTextPage::OnInitDialog();
    CStringArray names;
    // If the names cannot be had, the setting counts as unread as well. That greys out the
    // controls and also keeps writeToObject from storing an area-check setting the user could not
    // edit.
    if (!m_settingRead || !getMarketTypeNames(names)) {
        m_settingRead = false;
        disableCheck();
        return TRUE;
    }
    if (CComboBox* types = comboOf(this, kIdMarketTypes)) {
        types->ResetContent();
        // Names are added in array order, since a market type is the position of its name in this
        // list.
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            CString name = names[i];
            name.Trim();
            types->AddString(name);
        }
        // A stored type outside the list, such as 5 among four names, selects nothing; OnOK then
        // keeps the 5.
        if (m_readMarketType >= 0 && m_readMarketType < names.GetSize()) types->SetCurSel(m_readMarketType);
    }
    return TRUE;
}

void ArchAreaGroupText::OnOK() {
    const CComboBox* types = comboOf(this, kIdMarketTypes);
    const int selected = types != nullptr ? types->GetCurSel() : -1;
    // Without a selection the market type read stays.
    m_chosenMarketType = selected >= 0 ? selected : m_readMarketType;
    // The base class runs last, after the market type has been taken from its control.
    ArchLabelTextPage::OnOK();
}

bool ArchAreaGroupText::writeToObject(AcDbObject* object) {
    ArchAreaGroupDispProps* props = ArchAreaGroupDispProps::cast(object);
    if (props == nullptr) return false;
    writeLabelFields(*this, *props);
    props->areaTextOffset = m_textOffset;
    props->showAreaCheck = m_showCheck != 0;
    const bool on = m_checkOn != 0;
    // The drawing's setting is written only when it differs from what was read. Going from type 2
    // to 3 stores 3 and makes it the new value read, so writing again does nothing. If storing
    // fails, the old values stay and the next write tries again. The layer is passed back as it
    // was read.
    if (m_settingRead && (m_chosenMarketType != m_readMarketType || on != m_readCheckOn)) {
        if (setAreaCheckSettings(m_chosenMarketType, on, m_readLayer)) {
            m_readMarketType = m_chosenMarketType;
            m_readCheckOn = on;
        }
        // Runs after each attempt to store the setting, successful or not.
        regenerateCurrentDocument();
    }
    return true;
}

// ---- partial-area groups ----

bool ArchAreaPaGroupText::loadFromObject(AcDbObject* object) {
    const ArchAreaGroupPaDispProps* props = ArchAreaGroupPaDispProps::cast(object);
    if (props == nullptr) return false;
    loadTextStyles(props->database(), props->textStyle);
    loadLabelFields(*props, *this);
    return true;
}

// Writes the shared label fields only; partial-area groups have no area check here.
bool ArchAreaPaGroupText::writeToObject(AcDbObject* object) {
    ArchAreaGroupPaDispProps* props = ArchAreaGroupPaDispProps::cast(object);
    if (props == nullptr) return false;
    writeLabelFields(*this, *props);
    return true;
}
