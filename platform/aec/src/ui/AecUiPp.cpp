// Object property pages and the display-properties sheet.
#include "AecUiPp.h"

#include <algorithm>

#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AecDispProps.h"
#include "AecUiCmd.h"
#include "afxcmn.h"
#include "afxwin.h"
#include "ddx.h"
#include "libloaderapi.h"
#include "winresource.h"

// ---- object pages ------------------------------------------------------------------------

AecUiPpObject::AecUiPpObject(const wchar_t* moduleName, UINT nIDTemplate) : AecRmCPropertyPage(moduleName, nIDTemplate) {}

// The object is read before the base call because the base OnInitDialog moves the members into the
// controls. If the object can't be opened, the page still appears, showing the members as they
// stand.
BOOL AecUiPpObject::OnInitDialog() {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, m_objectId, AcDb::kForRead) == Acad::eOk) {
        loadFromObject(object);
        object->close();
    }
    return AecRmCPropertyPage::OnInitDialog();
}

void AecUiPpObject::OnOK() {
    // Cleared first, so a failed validation or a failed open leaves it false instead of keeping
    // the result of an earlier OK.
    m_wrote = false;
    if (!UpdateData(TRUE)) return;
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, m_objectId, AcDb::kForWrite) != Acad::eOk) return;
    m_wrote = writeToObject(object);
    object->close();
    // The object is closed by now, so objectWritten can open it again in whatever mode it needs.
    if (m_wrote) objectWritten();
}

bool AecUiPpObject::loadFromObject(AcDbObject*) { return true; }
bool AecUiPpObject::writeToObject(AcDbObject*) { return true; }
void AecUiPpObject::objectWritten() {}

// ---- components page ---------------------------------------------------------------------

AecUiPpDispComponents::AecUiPpDispComponents() : AecUiPpObject(L"", IDD) {}

const win::res::DialogTemplate* AecUiPpDispComponents::FindTemplate() const {
    // The address of a static variable of this code tells which module the code was linked into.
    // That module is searched first, since the constructor passes an empty module name; the base
    // lookup is the fallback.
    static const int anchor = 0;
    if (const auto* t = win::res::findDialog(win::moduleOfAddress(&anchor), IDD)) return t;
    return AecUiPpObject::FindTemplate();
}

// Copies the components into m_rows, which the page edits until writeToObject puts them back. Row
// i stands for component i, and the first row becomes the current one.
bool AecUiPpDispComponents::loadFromObject(AcDbObject* object) {
    AecDbDispProps* props = AecDbDispProps::cast(object);
    if (props == nullptr) return false;
    // Kept for DoDataExchange, which looks up typed layer names after the object has been closed.
    m_db = props->database();
    m_rows.clear();
    std::vector<std::wstring> names;
    std::vector<AecDispCompEnt*> comps;
    props->getDisplayComponents(names, comps);
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Row row;
        row.name = names[i];
        row.visible = comps[i]->isVisible() ? 1 : 0;
        row.color = comps[i]->colorIndex();
        AcDbObject* layer = nullptr;
        // A null layer id, or a layer that can't be opened, leaves the row's layer name empty. The
        // layer is held open just long enough to copy its name.
        if (!comps[i]->layerId().isNull() && acdbOpenAcDbObject(layer, comps[i]->layerId(), AcDb::kForRead) == Acad::eOk) {
            const ACHAR* name = nullptr;
            if (auto* record = AcDbSymbolTableRecord::cast(layer)) record->getName(name);
            row.layer = name != nullptr ? name : L"";
            layer->close();
        }
        m_rows.push_back(row);
    }
    // -1 means there is no component to edit; DoDataExchange then stores nothing in m_rows.
    m_current = m_rows.empty() ? -1 : 0;
    if (m_current >= 0) {
        m_visible = m_rows[0].visible;
        m_color = m_rows[0].color;
        m_layer = m_rows[0].layer;
    }
    return true;
}

// The base call comes first because it leads to loadFromObject, which fills m_rows. List positions
// are used as row indexes later, so the list has to keep the order in which the names are added.
BOOL AecUiPpDispComponents::OnInitDialog() {
    const BOOL result = AecUiPpObject::OnInitDialog();
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_LIST))) {
        list->ResetContent();
        for (const Row& row : m_rows) list->AddString(row.name.c_str());
        list->SetCurSel(m_current);
    }
    return result;
}

void AecUiPpDispComponents::DoDataExchange(CDataExchange* pDX) {
    AecUiPpObject::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_VISIBLE, m_visible);
    DDX_Text(pDX, IDC_COLOR, m_color);
    // Must directly follow the exchange of the colour field, so that a refused value puts the
    // focus back there. 0 and 256 are both accepted and 257 is refused, which also keeps the value
    // within the UInt16 that writeToObject casts to.
    DDV_MinMaxInt(pDX, m_color, 0, 256);
    DDX_Text(pDX, IDC_LAYER, m_layer);
    // Checked just when saving, not when filling the fields. An empty name passes, and
    // writeToObject turns it into a null layer id.
    if (pDX->m_bSaveAndValidate && !m_layer.IsEmpty() && m_db != nullptr) {
        AcDbLayerTable* layers = nullptr;
        bool known = false;
        if (m_db->getLayerTable(layers, AcDb::kForRead) == Acad::eOk) {
            known = layers->has(static_cast<const wchar_t*>(m_layer));
            layers->close();
        }
        if (!known) {
            // PrepareEditCtrl names the field that gets the focus back. Fail throws, so the row
            // below keeps its old values; this is also why the layer table is closed beforehand.
            pDX->PrepareEditCtrl(IDC_LAYER);
            pDX->Fail();
        }
    }
    // Reached once all the fields have passed, so a row never takes half of a refused entry.
    if (pDX->m_bSaveAndValidate && m_current >= 0) {
        Row& row = m_rows[static_cast<std::size_t>(m_current)];
        row.visible = m_visible;
        row.color = m_color;
        row.layer = m_layer;
    }
}

BOOL AecUiPpDispComponents::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_LIST && HIWORD(wParam) == CBN_SELCHANGE) {
        // Keep what the fields show for the component left, then show the chosen one.
        if (!UpdateData(TRUE)) return TRUE;
        auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_LIST));
        const int chosen = list != nullptr ? list->GetCurSel() : -1;
        if (chosen >= 0 && chosen < static_cast<int>(m_rows.size())) {
            // Changed only after UpdateData(TRUE) has stored the fields, because DoDataExchange
            // uses m_current to pick the row to fill. Changing it earlier would write the old
            // component's values into the chosen one.
            m_current = chosen;
            m_visible = m_rows[static_cast<std::size_t>(chosen)].visible;
            m_color = m_rows[static_cast<std::size_t>(chosen)].color;
            m_layer = m_rows[static_cast<std::size_t>(chosen)].layer;
            UpdateData(FALSE);
        }
        return TRUE;
    }
    return AecUiPpObject::OnCommand(wParam, lParam);
}

// Puts the edited rows back on the components. Both are paired by index, as in loadFromObject, and
// the loop stops at the shorter of the two.
bool AecUiPpDispComponents::writeToObject(AcDbObject* object) {
    AecDbDispProps* props = AecDbDispProps::cast(object);
    if (props == nullptr) return false;
    std::vector<std::wstring> names;
    std::vector<AecDispCompEnt*> comps;
    props->getDisplayComponents(names, comps);
    AcDbLayerTable* layers = nullptr;
    if (props->database() == nullptr || props->database()->getLayerTable(layers, AcDb::kForRead) != Acad::eOk) layers = nullptr;
    for (std::size_t i = 0; i < comps.size() && i < m_rows.size(); ++i) {
        comps[i]->setVisible(m_rows[i].visible != 0);
        comps[i]->setColorIndex(static_cast<Adesk::UInt16>(m_rows[i].color));
        // Starts out null for each component, so an empty layer name is written as a null id, the
        // counterpart of how loadFromObject reads it.
        AcDbObjectId layerId;
        if (layers != nullptr && !m_rows[i].layer.IsEmpty()) layers->getAt(static_cast<const wchar_t*>(m_rows[i].layer), layerId);
        comps[i]->setLayerId(layerId);
    }
    if (layers != nullptr) layers->close();
    return true;
}

// ---- sheets ------------------------------------------------------------------------------

namespace {

// Returns the class descriptor, which belongs to the class and not to the object, so it stays
// usable after the close. Null when the object can't be opened.
AcRxClass* classOf(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) return nullptr;
    AcRxClass* c = object->isA();
    object->close();
    return c;
}

}  // namespace

AecUiPropertySheet::AecUiPropertySheet(const ACHAR* name, AcDbObjectId objectId, AcDbObjectId editedId)
    : AecRmCPropertySheet(L"", 0), m_name(name != nullptr ? name : L""), m_objectId(objectId), m_editedId(editedId),
      m_objectClass(classOf(objectId)), m_editedClass(classOf(editedId)) {
    SetTitle(L"Display Properties");
}

AecUiPropertySheet::~AecUiPropertySheet() = default;

// A page derived from AecUiPpObject gets the id of the edited object before it is added, so the id
// is set when its OnInitDialog opens the object. Other pages are added as they are; null is
// ignored.
void AecUiPropertySheet::addOwnedPage(CPropertyPage* page) {
    if (page == nullptr) return;
    if (auto* objectPage = dynamic_cast<AecUiPpObject*>(page)) objectPage->setObjectId(m_editedId);
    m_pages.emplace_back(page);
    AddPage(page);
}

// Lets a command add to the sheet when its class list names the exact class of m_objectClass.
// Descriptors are compared by pointer, so a list that names just a base class doesn't match.
void AecUiPropertySheet::callSheetHooks() {
    for (AecUiCmd* cmd : aecUiCommandObjects()) {
        std::vector<AcRxClass*> classes;
        cmd->classList(classes);
        if (std::find(classes.begin(), classes.end(), m_objectClass) != classes.end()) cmd->sheetHook(this);
    }
}

INT_PTR aecUiEditDisplayProps(AcDbObjectId objectId, AcDbObjectId propsId) {
    AecUiPropertySheet sheet(kAecDispPropsSheet, objectId, propsId);
    // Added before the hooks run, so the components page comes ahead of pages that commands add.
    // The hooks in turn must run before DoModal builds the sheet.
    sheet.addOwnedPage(new AecUiPpDispComponents);
    sheet.callSheetHooks();
    return sheet.DoModal();
}
