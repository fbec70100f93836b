/*
 * Inserts multi-view block references by dragging an unattached preview and adding a copy of it to
 * the drawing at a pick. ArchMultiBlockPrompt runs the loop and owns both the preview and the
 * dialog; the dialog holds the chosen block, the texts for scales and angle, and the index of the
 * insertion point. The dialog's handlers change just these fields, and update() reads them and
 * moves the preview. A block must have gone through setupForBlock before it can be placed, as that
 * call finds its markers, its layer and its definition. The registry supplies the starting values
 * and takes the texts back on OK.
 */
#include "MelvorMultiBlock.h"

#include <cmath>
#include <cwchar>

#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcDbPoint.h"
#include "AcGeMatrix3d.h"
#include "MelvorCommands.h"
#include "MelvorTexts.h"
#include "ZubCRegValues.h"
#include "ZubReg.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adscodes.h"
#include "afxmsgbox.h"
#include "ddx.h"
#include "msgmap.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"MelvorMultiBlock";

constexpr int kIdBlocks = 17204, kIdXScale = 1001, kIdYScale = 1002, kIdZScale = 1000, kIdAngle = 1003;
constexpr int kIdNext = 1017, kIdPrevious = 1019, kIdRotate = 1018;
constexpr int kTemplate = 18822;
constexpr double kPi = 3.14159265358979323846;

bool openRegistry(ZubCRegValues& registry) {
    SetPlavexOtherProduct(L"Holdrak AEC Modules");
    return registry.SetSection(L"MultiBlock", L"") != 0;
}

// Two decimals are kept, and update() reads the text back, so a stored scale of 0.333 is shown and
// used as 0.33.
CString formatNumber(double value) {
    CString text;
    text.Format(L"%.2lf", value);
    return text;
}

// Gives 0 for a text that does not begin with a number and ignores what follows one: "2x" reads as
// 2. update() relies on the 0 to recognise an unusable scale.
double numberOf(const CString& text) { return std::wcstod(text.GetString(), nullptr); }

bool sameNoCase(const ACHAR* a, const wchar_t* b) { return a != nullptr && b != nullptr && ::wcscasecmp(a, b) == 0; }

}  // namespace

int collectInsertionMarkers(AcDbObjectId blockId, const wchar_t* markerKind, const wchar_t* markerLayer,
                            std::vector<AcGePoint3d>& points, const std::vector<CString>& excludedLayers, CString& layer) {
    // The ids are copied so that the block record is closed again before its entities are opened
    // one by one.
    std::vector<AcDbObjectId> entities;
    {
        AcDbObjectPointer<AcDbBlockTableRecord> block(blockId, AcDb::kForRead);
        if (block.openStatus() != Acad::eOk) return 0;
        entities = block->entityIds();
    }
    bool layerTaken = false;
    for (const AcDbObjectId& id : entities) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk) continue;
        // layer() hands over an allocated string, so it is copied into a CString and freed at
        // once, before any branch can leave the round.
        ACHAR* entityLayer = entity->layer();
        const CString onLayer(entityLayer != nullptr ? entityLayer : L"");
        std::free(entityLayer);
        // An entity of the marker kind never supplies the layer, even when it lies on another
        // layer than the markers. Among the others, the first one outside the excluded layers wins
        // and later ones are ignored.
        if (!sameNoCase(entity->isA()->dxfName(), markerKind)) {
            bool excluded = false;
            for (const CString& e : excludedLayers) excluded = excluded || onLayer.CompareNoCase(e) == 0;
            if (!layerTaken && !excluded) {
                layer = onLayer;
                layerTaken = true;
            }
        } else if (onLayer.CompareNoCase(markerLayer) == 0) {
            AcGePoint3d at;
            if (const AcDbCircle* circle = AcDbCircle::cast(entity.object())) at = circle->center();
            else if (const AcDbPoint* point = AcDbPoint::cast(entity.object())) at = point->position();
            else continue;
            // The caller has already put the origin into the list, so a marker there would be a
            // duplicate. With the origin given and circles at (0,0,0) and (5,0,0), the result is 2
            // points.
            if (!at.asVector().isZeroLength()) points.push_back(at);
        }
    }
    if (!layerTaken) layer = L"0";
    return static_cast<int>(points.size());
}

// ---- The dialog --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ArchMultiBlockDlg, AecUiDlgObjCreate)
ON_BN_CLICKED(kIdNext, &ArchMultiBlockDlg::nextInsertionPoint)
ON_BN_CLICKED(kIdPrevious, &ArchMultiBlockDlg::previousInsertionPoint)
ON_BN_CLICKED(kIdRotate, &ArchMultiBlockDlg::rotateBy90)
ON_CBN_SELCHANGE(kIdBlocks, &ArchMultiBlockDlg::onBlockSelChange)
END_MESSAGE_MAP()

ArchMultiBlockDlg::ArchMultiBlockDlg(AecDbMvBlockRef* preview)
    : AecUiDlgObjCreate(getAppName(), kTemplate), m_preview(preview) {
    showNumbers();
}

void ArchMultiBlockDlg::showNumbers() {
    m_xText = formatNumber(m_xScale);
    m_yText = formatNumber(m_yScale);
    m_zText = formatNumber(m_zScale);
    m_angleText = formatNumber(Winkel);
}

// Just records the name; OnInitDialog is where it takes effect, so it has to be set before the
// dialog is initialised. An empty name withdraws an earlier one.
void ArchMultiBlockDlg::setGivenName(const CString& name) {
    m_nameGiven = !name.IsEmpty();
    m_givenName = name;
}

void ArchMultiBlockDlg::DoDataExchange(CDataExchange* pDX) {
    AecUiDlgObjCreate::DoDataExchange(pDX);
    DDX_Control(pDX, kIdBlocks, m_blockList);
    DDX_Text(pDX, kIdXScale, m_xText);
    DDX_Text(pDX, kIdYScale, m_yText);
    DDX_Text(pDX, kIdZScale, m_zText);
    DDX_Text(pDX, kIdAngle, m_angleText);
}

BOOL ArchMultiBlockDlg::OnInitDialog() {
    AecUiDlgObjCreate::OnInitDialog();
    // Start from neutral values, since a registry entry that is missing leaves its member as it
    // is.
    m_xScale = m_yScale = m_zScale = 1.0;
    Winkel = 0.0;
    LastBlock.Empty();
    ZubCRegValues registry(1);
    if (openRegistry(registry)) {
        CString text;
        registry.GetPlvxRegVarString(L"Block", text);  // read and not used: the list shows definitions
        if (registry.GetPlvxRegVarString(L"XScale", text)) m_xScale = numberOf(text);
        if (registry.GetPlvxRegVarString(L"YScale", text)) m_yScale = numberOf(text);
        if (registry.GetPlvxRegVarString(L"ZScale", text)) m_zScale = numberOf(text);
        if (registry.GetPlvxRegVarString(L"Winkel", text)) Winkel = numberOf(text);
        if (registry.GetPlvxRegVarString(L"LastBlock", text)) LastBlock = text;
    }
    showNumbers();
    UpdateData(FALSE);
    // The given name replaces the stored last block, so this must come after the registry is read
    // and before the list is searched.
    if (m_nameGiven) LastBlock = m_givenName;
    fillBlockList();
    int found = -1;
    if (!LastBlock.IsEmpty()) found = m_blockList.FindString(0, LastBlock);
    if (found < 0) {
        LastBlock.Empty();
        if (m_blockList.GetCount() > 0) {
            m_blockList.SetCurSel(0);
            m_blockList.GetLBText(0, LastBlock);
        }
    } else {
        // The match is the block: the typed beginning alone names no definition.
        m_blockList.SetCurSel(found);
        m_blockList.GetLBText(found, LastBlock);
    }
    // Both buttons stay off until setupForBlock has counted the markers and resetInsertionPoints
    // decides about them.
    if (CWnd* next = GetDlgItem(kIdNext)) next->EnableWindow(FALSE);
    if (CWnd* previous = GetDlgItem(kIdPrevious)) previous->EnableWindow(FALSE);
    return TRUE;
}

// Without a window the count is 0, which makes run() end with a message instead of dragging.
int ArchMultiBlockDlg::blockCount() const { return m_blockList.GetSafeHwnd() != nullptr ? m_blockList.GetCount() : 0; }

void ArchMultiBlockDlg::fillBlockList() {
    if (m_blockList.GetSafeHwnd() == nullptr) return;
    m_blockList.ResetContent();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    for (const std::wstring& name : aecMvBlockDefNames(db)) m_blockList.AddString(name.c_str());
    // Selects the first entry without touching LastBlock; OnInitDialog brings the two into step
    // afterwards.
    if (m_blockList.GetCount() > 0) m_blockList.SetCurSel(0);
}

void ArchMultiBlockDlg::resetInsertionPoints() {
    m_current = 0;
    const BOOL several = m_count != 1 ? TRUE : FALSE;
    if (GetSafeHwnd() == nullptr) return;
    if (CWnd* next = GetDlgItem(kIdNext)) next->EnableWindow(several);
    if (CWnd* previous = GetDlgItem(kIdPrevious)) previous->EnableWindow(several);
}

void ArchMultiBlockDlg::nextInsertionPoint() {
    if (m_count <= 1) return;
    // Wraps round at the end: with 3 points the index goes 0, 1, 2, 0. Just the index changes
    // here, and the next update() moves the preview.
    m_current = m_current + 1 >= m_count ? 0 : m_current + 1;
}

void ArchMultiBlockDlg::previousInsertionPoint() {
    if (m_count <= 1) return;
    m_current = m_current == 0 ? m_count - 1 : m_current - 1;
}

void ArchMultiBlockDlg::rotateBy90() {
    // Fetch the typed text first, or an angle the user has just entered would be lost. From 300
    // the sum is 390, which becomes 30.
    transferTexts();
    double angle = numberOf(m_angleText) + 90.0;
    if (angle >= 360.0) angle -= 360.0;
    Winkel = angle;
    m_angleText = formatNumber(angle);
    if (GetSafeHwnd() != nullptr) SetDlgItemText(kIdAngle, m_angleText);
}

void ArchMultiBlockDlg::onBlockSelChange() {
    const int selected = m_blockList.GetCurSel();
    // Storing the name is enough: update() compares it with the block that is set up and prepares
    // the new one when they differ.
    if (selected >= 0) m_blockList.GetLBText(selected, LastBlock);
}

void ArchMultiBlockDlg::transferTexts() {
    if (GetSafeHwnd() != nullptr) UpdateData(TRUE);
}

void ArchMultiBlockDlg::OnOK() {
    // The texts are stored as typed, not the parsed numbers, so numberOf interprets them when they
    // are loaded again. LastBlock is written empty when no entry is selected.
    UpdateData(TRUE);
    ZubCRegValues registry(1);
    if (openRegistry(registry)) {
        registry.SetPlvxRegVarString(L"Block", L"1");
        registry.SetPlvxRegVarString(L"XScale", m_xText);
        registry.SetPlvxRegVarString(L"YScale", m_yText);
        registry.SetPlvxRegVarString(L"ZScale", m_zText);
        registry.SetPlvxRegVarString(L"Winkel", m_angleText);
        CString selected;
        if (m_blockList.GetSafeHwnd() != nullptr && m_blockList.GetCurSel() >= 0)
            m_blockList.GetLBText(m_blockList.GetCurSel(), selected);
        registry.SetPlvxRegVarString(L"LastBlock", selected);
    }
    AecUiDlgObjCreate::OnOK();
}

// ---- The prompt --------------------------------------------------------------------------------

ArchMultiBlockPrompt::ArchMultiBlockPrompt()
    : m_preview(std::make_unique<AecDbMvBlockRef>()),
      m_dialog(std::make_unique<ArchMultiBlockDlg>(m_preview.get())),
      m_db(acdbHostApplicationServices()->workingDatabase()) {
    // Without a database the null id makes the open fail, and m_definitions stays null. run()
    // takes that as nothing to insert.
    AcDbObjectPointer<AcDbDictionary> nod(m_db != nullptr ? m_db->namedObjectsDictionaryId() : AcDbObjectId(), AcDb::kForRead);
    if (nod.openStatus() == Acad::eOk) nod->getAt(kAecMvBlockDefs, m_definitions);
}

ArchMultiBlockPrompt::~ArchMultiBlockPrompt() {
    // The window goes before the members do. The dialog keeps a plain pointer to the preview, so
    // m_preview must stay declared before m_dialog: it is then built first and destroyed last.
    if (m_dialog != nullptr) m_dialog->hideFloating();
}

AecUiDlgObjCreate* ArchMultiBlockPrompt::floatingDialog() const { return m_dialog.get(); }

AcDbEntity* ArchMultiBlockPrompt::entity() const { return m_preview.get(); }

void ArchMultiBlockPrompt::updatePrompt() {
    // "DBOX" is a keyword but not shown.
    const CString next = melvorText(64), previous = melvorText(65);
    // The words before the underscore are the localised ones, those after it their global
    // counterparts in the same order. dragLoop compares with the global words, so it works in any
    // language as long as both halves stay parallel.
    const CString keywords = L"DBOX " + next + L" " + previous + L" _ DBOX Next Prev";
    setKeywordList(keywords);
    CString prompt;
    if (m_singlePoint) {
        prompt = melvorText(62);
    } else {
        prompt.Format(melvorText(63), (next + L"/" + previous).GetString());
    }
    if (!prompt.IsEmpty()) setDispPrompt(prompt);
}

bool ArchMultiBlockPrompt::setupForBlock(const CString& name) {
    // Cleared first, so that each failing return below leaves the prompt unable to insert; it is
    // set again after the last step.
    m_previewReady = false;
    AcDbObjectId defId;
    if (aecFindMvBlockDef(m_db, name, defId) != Acad::eOk) return false;
    AcDbObjectId setId;
    if (aecCurrentTopViewSet(m_db, setId) != Acad::eOk) return false;
    std::vector<AcDbObjectId> reps;
    {
        AcDbObjectPointer<AecDbDispSet> set(setId, AcDb::kForRead);
        if (set.openStatus() != Acad::eOk) return false;
        // Keep the representations for multi-view block references that the current top view set
        // contains. They tell which view of the definition is the plan view.
        for (const AcDbObjectId& rep : aecRepsFor(m_db, AecDbMvBlockRef::desc()))
            if (set->contains(rep)) reps.push_back(rep);
    }
    AcDbObjectId planBlock;
    {
        AcDbObjectPointer<AecDbMvBlockDef> def(defId, AcDb::kForRead);
        if (def.openStatus() != Acad::eOk) return false;
        for (const AecMvBlockView& view : def->views()) {
            // The first view that uses one of these representations decides, and its first block
            // is searched for markers. If that view has no blocks, the setup fails without trying
            // later views.
            if (std::find(reps.begin(), reps.end(), view.repId) == reps.end()) continue;
            if (view.blocks.empty()) return false;
            planBlock = view.blocks.front().blockId;
            break;
        }
    }
    if (planBlock.isNull()) return false;
    ArchMultiBlockDlg& dlg = *m_dialog;
    // The list must start with the origin alone: collectInsertionMarkers appends to it and returns
    // the total. A block without markers therefore gives 1, which m_singlePoint and the buttons
    // rely on.
    dlg.m_insertionPoints.assign(1, AcGePoint3d::kOrigin);
    CString layer = L"0";
    dlg.m_count = collectInsertionMarkers(planBlock, L"CIRCLE", L"M_point", dlg.m_insertionPoints,
                                          {L"0", L"METER_LINE", L"ZUORDNUNG", L"M_BIB_TEXT"}, layer);
    dlg.m_assignmentLayer = layer;
    dlg.resetInsertionPoints();
    m_singlePoint = dlg.m_count == 1;
    m_preview->setMvBlockDefId(defId);
    m_preview->setDatabaseDefaults(m_db);
    m_preview->setLocation(AcGePoint3d::kOrigin);
    m_previewReady = true;
    return true;
}

Adesk::Boolean ArchMultiBlockPrompt::update() {
    ArchMultiBlockDlg& dlg = *m_dialog;
    // The costly setup runs just when the chosen block changes. m_currentBlock is taken over after
    // success, so a block that failed is tried again at the next call.
    if (dlg.LastBlock != m_currentBlock) {
        if (!setupForBlock(dlg.LastBlock)) return Adesk::kFalse;
        m_currentBlock = dlg.LastBlock;
        updatePrompt();
    }
    dlg.transferTexts();
    // A scale that reads 0 keeps the one before.
    const CString* texts[3] = {&dlg.m_xText, &dlg.m_yText, &dlg.m_zText};
    // Typing "0.5" passes through "0" and "0.", which both read as 0; the last usable scale
    // bridges that moment so that the preview does not collapse.
    for (int i = 0; i < 3; ++i) {
        const double value = numberOf(*texts[i]);
        if (value != 0.0) m_lastScale[i] = value;
    }
    dlg.m_xScale = m_lastScale[0];
    dlg.m_yScale = m_lastScale[1];
    dlg.m_zScale = m_lastScale[2];
    dlg.Winkel = numberOf(dlg.m_angleText);
    const double angle = dlg.Winkel * kPi / 180.0;
    const AcGeScale3d scale(m_lastScale[0], m_lastScale[1], m_lastScale[2]);
    // An index outside the list falls back to 0, the origin.
    const int index = dlg.m_current >= 0 && dlg.m_current < static_cast<int>(dlg.m_insertionPoints.size()) ? dlg.m_current : 0;
    const AcGePoint3d marker = dlg.m_insertionPoints[static_cast<std::size_t>(index)];
    // Finds where the marker lies relative to the block's origin, scaled along the block's own
    // axes first and then rotated. Marker (2,0,0) with scale 3 and 90 degrees gives (6,0,0), then
    // (0,6,0). Subtracting that from the picked point puts the marker, not the origin, under the
    // cursor.
    AcGeVector3d offset(marker.x * scale.sx, marker.y * scale.sy, marker.z * scale.sz);
    offset.transformBy(AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis));
    m_preview->setLocation(acquiredPoint() - offset);
    m_preview->setScale(scale);
    m_preview->setRotation(angle);
    return Adesk::kTrue;
}

AcDbObjectId ArchMultiBlockPrompt::appendCopy() {
    // The preview itself stays out of the drawing so that it can be dragged on, hence a new
    // reference with its values.
    auto copy = std::make_unique<AecDbMvBlockRef>();
    copy->setMvBlockDefId(m_preview->mvBlockDefId());
    copy->setLocation(m_preview->location());
    copy->setScale(m_preview->scale());
    copy->setRotation(m_preview->rotation());
    copy->setDatabaseDefaults(m_db);
    // Must follow setDatabaseDefaults, which sets the layer to the drawing's current one.
    copy->setLayer(m_dialog->m_assignmentLayer, true);
    AcDbObjectPointer<AcDbBlockTableRecord> space(m_db->currentSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    // Until the append succeeds the unique_ptr owns the copy and deletes it on failure. Afterwards
    // the database owns it, so it is released and closed, not deleted.
    if (!ZUB_CHECK_AS(kSource, space.openStatus() == Acad::eOk && space->appendAcDbEntity(id, copy.get()) == Acad::eOk))
        return AcDbObjectId();
    copy.release()->close();
    return id;
}

int ArchMultiBlockPrompt::dragLoop() {
    // The preview is set up before the first point, as the host's drag shows it at once, so that
    // the markers can be switched before the first pick.
    if (m_dialog->LastBlock != m_currentBlock && setupForBlock(m_dialog->LastBlock)) m_currentBlock = m_dialog->LastBlock;
    updatePrompt();
    m_dialog->onPromptUpdate();
    const DragStatus status = drag();
    if (status == kNormal) return 1;
    // Of the negative results, kNoChange goes on with another round and the others end the
    // command. What is left after this line is treated as a keyword.
    if (status < 0) return status == kNoChange ? 2 : 0;
    const std::wstring keyword = lastKeyword();
    if (keyword == L"DBOX") {
        int result = 2;
        dialogResult(dialogInteraction(), result);
        return result;
    }
    if (keyword == L"Next") m_dialog->nextInsertionPoint();
    else if (keyword == L"Prev") m_dialog->previousInsertionPoint();
    // After a switched marker the next round drags with the new index.
    return 2;
}

int ArchMultiBlockPrompt::run() {
    if (m_definitions.isNull()) return 0;
    if (m_dialog->blockCount() == 0) {
        AfxMessageBox(melvorText(32), MB_OK);
        return 0;
    }
    for (;;) {
        const int result = dragLoop();
        if (result == 0) break;
        // A result of 2 means a keyword or no change: drag again without inserting.
        if (result != 1) continue;
        // A pick while the chosen block could not be set up would insert the block before it.
        if (!m_previewReady || m_currentBlock != m_dialog->LastBlock) {
            acutPrintf(L"\nThe block cannot be inserted.");
            continue;
        }
        appendCopy();
    }
    m_dialog->hideFloating();
    return 3;
}

void multiBlockCommand() {
    ACHAR name[512] = {};
    // The 1 lets the name contain spaces, and the limit matches the buffer. Enter alone gives an
    // empty name, in which case the stored last block is used.
    if (acedGetString(1, melvorText(66), name, 512) != RTNORM) return;
    ArchMultiBlockPrompt prompt;
    if (*name != 0) {
        prompt.dialog()->setGivenName(name);
    } else {
        prompt.clearCurrentBlock();
        prompt.dialog()->setGivenName(CString());
    }
    prompt.execute();
}
