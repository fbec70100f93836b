// The Space description page's stamp values, its block preview with the drawing thumbnail, and
// the block list. The tag mode shows the thumbnail in the place of the block preview.
#include "propertypage1.h"

#include "AcDbDwgPreview.h"
#include "AcDbObjectPointer.h"
#include "AecApp.h"
#include "PDB_Error.h"
#include "fileapi.h"
#include "CHierarchiebez_Common.h"
#include "OptionsSheet.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "propertypage1_objects.h"
#include "propertypage1_ui.h"

namespace {

using Prefs = QuorvelSpacePrefs;
constexpr int kIdNumber = 1012;
constexpr int kIdThumbnail = 1047;
// These numbers are saved in the profile and also handed to the block preview, so changing them
// would change what a saved setting means.
constexpr int kPreviewTags = 0, kPreviewPrompts = 1, kPreviewValues = 2;
constexpr const wchar_t* kSection = L"Settings";
constexpr const wchar_t* kPreviewKey = L"PreviewType";

// The result must be tested: it is null when no application is registered under this name.
AecAppProfile* spacesProfile() {
    AecAppDbx* app = AecAppDbx::find(L"Kavrax");
    return app != nullptr ? app->profile() : nullptr;
}

// The number filled by the hierarchy designation; empty when the designation cannot be read.
CString formattedNumber(const AcDbObjectId& designation, const CString& number) {
    // formatRaumnummer changes the number in place, so it works on a copy here; the separator it
    // fills is not used.
    CString formatted = number, separator;
    return QuorvelSpaceBase::formatRaumnummer(designation, formatted, separator) ? formatted : CString();
}

}  // namespace

// Fills the sheet's stamp attributes according to the tool mode. The modes for new spaces take
// levels and height from the preferences, modes 2 and 11 set only figures, number and hierarchy
// designation, and modes 13 to 16 set designations alone.
void CMyPropertyPage1::setNewObjectValues() {
    if (m_pSheet == nullptr) return;
    COptionsSheet& sheet = *m_pSheet;
    const auto setFigures = [&sheet] {
        for (const int index : {5, 14, 6, 10}) sheet.setAttributeValue(index, L"0.00");
    };
    // Attributes 1 and 2 take the plain number, 7 and 8 the formatted one. If formatting fails, 7
    // and 8 keep their former text instead of being emptied.
    const auto setNumbers = [&](const AcDbObjectId& designation) {
        sheet.setAttributeValue(1, m_cStrRaumnummer);
        sheet.setAttributeValue(2, m_cStrRaumnummer);
        const CString formatted = formattedNumber(designation, m_cStrRaumnummer);
        if (!formatted.IsEmpty()) {
            sheet.setAttributeValue(7, formatted);
            sheet.setAttributeValue(8, formatted);
        }
        sheet.setAttributeValue(0, KavrinGetMessage(4201));
    };
    switch (zubpage::toolMode()) {
    case 1: case 9: case 10: case 23: case 24:
        sheet.setAttributeValue(11, Prefs::getCStringMember(Prefs::kFinishedFloor, nullptr));
        sheet.setAttributeValue(12, Prefs::getCStringMember(Prefs::kStructuralFloor, nullptr));
        sheet.setAttributeValue(9, ZubPrintlf(Prefs::getDoubleMember(Prefs::kRoomHeight, nullptr), 2, 0));
        setFigures();
        // The number format comes from a hierarchy designation. Spaces use the STANDARD one, while
        // the group modes below use the page's current one.
        setNumbers(ArchCHierarchiebezeichnung::getIdSTANDARD(nullptr));
        sheet.setAttributeFromDesignation(g_idRaumbezeichnung);
        sheet.setAttributeFromDesignation(g_idBodenbelag);
        break;
    case 2: case 11:
        setFigures();
        setNumbers(g_idHierarchiebezeichnung);
        sheet.setAttributeFromDesignation(g_idHierarchiebezeichnung);
        break;
    case 13: case 14:
        sheet.setAttributeFromDesignation(g_idRaumbezeichnung);
        sheet.setAttributeFromDesignation(g_idBodenbelag);
        break;
    case 15: case 16: sheet.setAttributeFromDesignation(g_idHierarchiebezeichnung); break;
    default: break;
    }
    // The affixes are set after the switch because they belong to every mode. The Options page
    // passes its edits on under the same indexes 0 to 3.
    sheet.setAffix(0, Prefs::getCStringMember(Prefs::kHeightPrefix, nullptr));
    sheet.setAffix(1, Prefs::getcStrSuffixLength(nullptr));
    sheet.setAffix(2, Prefs::getcStrSuffixArea(nullptr));
    sheet.setAffix(3, Prefs::getcStrSuffixVolume(nullptr));
}

// Takes the typed number into the page and the sheet. The plain number goes to attributes 1 and 2;
// the formatted number, preceded by the path of the parent, goes to 7 and 8.
void CMyPropertyPage1::OnChangeNumber() {
    if (m_bImUpdate) return;  // the page fills the number itself
    if (m_pSheet != nullptr) {
        if (CWnd* number = GetDlgItem(kIdNumber)) number->GetWindowText(m_cStrRaumnummer);
        m_pSheet->setAttributeValue(1, m_cStrRaumnummer);
        m_pSheet->setAttributeValue(2, m_cStrRaumnummer);
        const AcDbObjectIdArray& spaces = zubpage::selectedSpaces();
        const AcDbObjectIdArray& groups = zubpage::selectedGroups();
        const bool space = !spaces.isEmpty();
        // Only the first selected object decides the path, and spaces go before groups. With
        // nothing selected the id is null and the path stays empty.
        const AcDbObjectId object = space ? spaces[0] : !groups.isEmpty() ? groups[0] : AcDbObjectId::kNull;
        const AcDbObjectId designation = space ? ArchCHierarchiebezeichnung::getIdSTANDARD(nullptr) : g_idHierarchiebezeichnung;
        CString path;
        if (!object.isNull()) {
            AcDbObjectPointer<QuorvelSpaceBase> base(object, AcDb::kForRead);
            AcDbObjectId parent;
            // The parent's id is copied out while the object is open, because the same pointer is
            // then reused for the parent.
            if (base.openStatus() == Acad::eOk) parent = base->getObjectIdMember(QuorvelSpaceBase::kIdParent);
            // Opening the parent closes the object first.
            if (!parent.isNull() && base.open(parent, AcDb::kForRead) == Acad::eOk) base->getNameRaumbuch(path, 1);
        }
        CString number = m_cStrRaumnummer, separator;
        QuorvelSpaceBase::formatRaumnummer(designation, number, separator);  // unchanged when unreadable
        // With the path "1." and the formatted number "02", both attributes become "1.02".
        m_pSheet->setAttributeValue(7, path + number);
        m_pSheet->setAttributeValue(8, path + number);
    }
    SetModified(TRUE);
    updateAttributePreview(1);
}

// ---- preview mode -------------------------------------------------------------------------------

namespace {

// The block preview shown and the thumbnail hidden, or the other way round for the tag mode.
void showPreview(CMyPropertyPage1& page, int shown) {
    if (CWnd* preview = page.GetDlgItem(1123)) preview->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    // The thumbnail has no window until createThumbnail has succeeded, so it is tested before it
    // is shown or hidden.
    if (page.m_thumbnail.GetSafeHwnd() != nullptr) page.m_thumbnail.ShowWindow(shown ? SW_HIDE : SW_SHOW);
}

void redraw(CWnd& window) {
    if (window.GetSafeHwnd() != nullptr) window.Invalidate();
}

// 0 for the checked radio, 1 for the others.
void checkRadio(int& prompt, int& tag, int& value, int mode) {
    prompt = mode == kPreviewPrompts ? 0 : 1;
    tag = mode == kPreviewTags ? 0 : 1;
    value = mode == kPreviewValues ? 0 : 1;
}

}  // namespace

namespace {

// A preview radio clicked: the block preview for prompts and values, the thumbnail for tags.
void choosePreview(CMyPropertyPage1& page, int mode) {
    // The controls are read first, so that UpdateData(FALSE) below does not put older values over
    // what the user has entered. The radio members are set from the mode only after this read,
    // which would otherwise overwrite them.
    page.UpdateData(TRUE);
    page.m_bBlockPreview = mode == kPreviewTags ? 0 : 1;
    checkRadio(page.m_iRadioPrompt, page.m_iRadioTag, page.m_iRadioValue, mode);
    page.UpdateData(FALSE);
    showPreview(page, page.m_bBlockPreview);
    page.m_blockPreview.SetDisplayMode(mode);
    // Attribute changes that waited during the prompt or tag mode are handed over here once the
    // values mode is chosen.
    page.updateAttributePreview(0);
    redraw(page.m_bBlockPreview ? static_cast<CWnd&>(page.m_blockPreview) : page.m_thumbnail);
}

}  // namespace

void CMyPropertyPage1::OnAttributePrompt() { choosePreview(*this, kPreviewPrompts); }

void CMyPropertyPage1::OnAttributeValue() { choosePreview(*this, kPreviewValues); }

void CMyPropertyPage1::OnAttributeTag() { choosePreview(*this, kPreviewTags); }

void CMyPropertyPage1::initPreviewType() {
    m_bBlockPreview = 1;
    int type = kPreviewValues;
    if (AecAppProfile* profile = spacesProfile()) {
        // The default -1 stands for no stored setting, and the values mode chosen above then
        // stays.
        const int stored = profile->getInt(kSection, kPreviewKey, -1);
        if (stored != -1) type = stored;
    }
    m_iRadioPrompt = m_iRadioTag = m_iRadioValue = 1;
    if (type == kPreviewTags) {
        m_iRadioTag = 0;
        m_bBlockPreview = 0;
    } else if (type == kPreviewPrompts) {
        m_iRadioPrompt = 0;
    } else if (type == kPreviewValues) {
        m_iRadioValue = 0;
    }
    // The tag mode is not passed on here, since the block preview is hidden in that mode.
    if (m_bBlockPreview) m_blockPreview.SetDisplayMode(type);
    showPreview(*this, m_bBlockPreview);
}

void CMyPropertyPage1::savePreviewType() {
    AecAppProfile* profile = spacesProfile();
    if (profile == nullptr) return;
    // The tag radio is asked first, then the prompt radio; if neither holds 0, the values mode is
    // saved.
    profile->setInt(kSection, kPreviewKey, m_iRadioTag == 0 ? kPreviewTags : m_iRadioPrompt == 0 ? kPreviewPrompts : kPreviewValues);
}

// Hands the sheet's changed attributes to the block preview and redraws it if one was accepted, or
// if redrawn is non-zero. In tag mode only the thumbnail is redrawn.
void CMyPropertyPage1::updateAttributePreview(int redrawn) {
    if (!m_bBlockPreview) {
        redraw(m_thumbnail);
        return;
    }
    // Returning before the marks are cleared is what keeps the changes for later: prompts do not
    // show values, so the sheet still lists them as changed when the values mode comes back.
    if (m_pSheet == nullptr || m_iRadioValue != 0) return;  // changed values wait
    int passed = 0;
    for (int i = 0; i < 17; ++i) {
        if (!m_pSheet->isAttributeChanged(i)) continue;
        CString tag, text;
        if (m_pSheet->getAttribute(i, tag, text) && m_blockPreview.SetAttributeValue(tag, text)) ++passed;
    }
    // The marks are also cleared for attributes that the block did not accept, so they are not
    // offered again until their next change.
    m_pSheet->clearAttributeChanges();
    if (passed > 0 || redrawn) redraw(m_blockPreview);
}

// Shows the block of the selected variant in both previews. It finds the drawing file, hands its
// path to the block preview and the thumbnail, and then restores the visibility that belongs to
// the preview mode.
void CMyPropertyPage1::updateBlockPreview() {
    const int row = m_listBlocks.getiAktZeile();
    // Without a selected row in the variant range, the block chosen last stays current.
    if (row >= 0 && row < kVariants) {
        m_iAktTakeBlock = m_aiTakeBlock[row];
        m_cStrAktBlock = m_acStrBlockName[row];
    }
    // Only the state 1 has one definite block to show. A block that is off or varies, an empty
    // name or the varies text leaves the previews as they are.
    if (m_iAktTakeBlock != 1 || m_cStrAktBlock.IsEmpty() || m_cStrAktBlock == zubpage::variesText()) return;
    const CZubAecSpacesApp& app = GetAppFromDbx();
    const auto exists = [](const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; };
    CString path;
    bool found = true;
    if (app.strBlockLangDir.IsEmpty()) {
        path = app.strBlockDir + L"\\" + m_cStrAktBlock;
        // A missing file is reported, but the method goes on with found false, so that the
        // thumbnail is emptied below.
        found = exists(path);
        if (!found) ZubInternalErrorText(0, L"propertypage1", __LINE__, path);
    } else {
        path = app.strBlockDir + L"\\" + app.strBlockLangDir + L"\\" + m_cStrAktBlock;
        // The language folder goes first and the common folder is the fallback. With the language
        // folder "de", "Raum1.dwg" is looked for in "de" under the block folder and then in the
        // block folder itself.
        if (!exists(path)) path = app.strBlockDir + L"\\" + m_cStrAktBlock;
        if (!exists(path)) {
            ZubInternalErrorText(0, L"propertypage1", __LINE__, path);
            return;
        }
    }
    m_blockPreview.SetBlockFile(path);
    // The window is hidden while the drawing's preview is loaded into it; the end of the method
    // shows it again unless the tag mode is on.
    if (m_blockPreview.GetSafeHwnd() != nullptr) m_blockPreview.ShowWindow(SW_HIDE);
    const bool shown = found && acdbDisplayPreviewFromDwg(path, m_blockPreview.GetSafeHwnd());
    if (m_thumbnail.GetSafeHwnd() != nullptr) {
        m_thumbnail.SetValue(shown ? path.GetString() : L"");
        m_thumbnail.Invalidate();
    }
    if (m_blockPreview.GetSafeHwnd() != nullptr) {
        m_blockPreview.ShowWindow(m_bBlockPreview ? SW_SHOW : SW_HIDE);
        m_blockPreview.Invalidate();
    }
}

// The thumbnail takes the place and the visibility of control 1047, which holds the place in the
// template; without it the thumbnail stays without a window.
void CMyPropertyPage1::createThumbnail() {
    CWnd* place = GetDlgItem(kIdThumbnail);
    // A second call does nothing, because the thumbnail already has its window.
    if (place == nullptr || m_thumbnail.GetSafeHwnd() != nullptr) return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    place->GetWindowPlacement(&placement);
    // Style and position must be read before the placeholder is destroyed. Its control id is then
    // free for the thumbnail, which takes it over.
    const DWORD visible = place->GetStyle() & WS_VISIBLE;
    place->DestroyWindow();
    if (!m_thumbnail.Create(nullptr, L"", WS_CHILD | visible, placement.rcNormalPosition, this, kIdThumbnail))
        ZubInternalError(0, L"propertypage1", __LINE__);
}

// ---- the block list -----------------------------------------------------------------------------

void CMyPropertyPage1::fillBlockList() { m_listBlocks.FillList(this); }

int CMyPropertyPage1::isBlockListComboOpen() const { return m_listBlocks.isComboOpen(); }

void CMyPropertyPage1::sendKeyToBlockList(int key) { m_listBlocks.passSheetKey(key); }
