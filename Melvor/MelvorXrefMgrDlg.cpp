/*
 * Shows the markets and their drawings as a tree and offers the actions that fit the selected
 * node. The model is loaded when the dialog starts and written back when its window is destroyed;
 * the nodes point into it without owning anything, so the tree is rebuilt after a market is added
 * or deleted. Actions on markets and group drawings run while the dialog stays open. Opening,
 * moving and closing only note a path and a flag and end the dialog, and the manager command then
 * carries them out.
 */
#include "MelvorXrefMgrDlg.h"

#include "AcApDocManager.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrefGraph.h"
#include "MelvorDrawingAccess.h"
#include "MelvorGroupDrawings.h"
#include "MelvorMarketEdit.h"
#include "MelvorMerchandising.h"
#include "MelvorTexts.h"
#include "acedsysvar.h"
#include "afxmsgbox.h"
#include "fileapi.h"
#include "win/text.h"

namespace {

// The icons of the tree, in image-list order: root, market, drawing, then the same selected.
constexpr unsigned int kIcons[] = {135, 132, 134, 136, 137, 138};
// The buttons that depend on the selection; fillTree turns all of them off together.
constexpr int kAllButtons[] = {CXrefMgrDlg::kNewMarket,          CXrefMgrDlg::kEditMarket,
                               CXrefMgrDlg::kAllGroupDrawings,   CXrefMgrDlg::kChosenGroupDrawings,
                               CXrefMgrDlg::kCompositionDrawing, CXrefMgrDlg::kOpenDrawing,
                               CXrefMgrDlg::kMoveObjects,        CXrefMgrDlg::kCloseDrawing};

// Asks only for the attributes, so the file is not opened and one in use elsewhere still counts as
// present.
bool exists(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }
CString fileNameOf(const CString& path) { return path.Mid(path.ReverseFind(L'\\') + 1); }
// Empty when there is no current document or it has no file name; the callers compare it with
// drawing names.
CString currentDocumentFileName() {
    AcApDocument* document = acDocManager->curDocument();
    return document != nullptr && document->fileName() != nullptr ? fileNameOf(document->fileName()) : CString();
}

// A reference to the block at the origin, scale 1 and the drawing's defaults, in model space; a
// block that cannot be placed is discarded.
bool appendBlockReference(AcDbDatabase& drawing, AcDbObjectId block) {
    {
        // The inner block closes the model space before the block record is opened for writing
        // below.
        AcDbObjectPointer<AcDbBlockTableRecord> space(drawing.modelSpaceId(), AcDb::kForWrite);
        if (space.openStatus() == Acad::eOk) {
            auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
            reference->setDatabaseDefaults(&drawing);
            AcDbObjectId id;
            if (space->appendAcDbEntity(id, reference) == Acad::eOk) {
                // Now owned by the drawing, so it is closed; a reference that could not be added
                // still belongs to this code and is deleted instead.
                reference->close();
                return true;
            }
            delete reference;
        }
    }
    // Attaching has already made the block record. Without a reference to it the drawing would
    // list an external reference that shows nothing, so the record is erased.
    AcDbObjectPointer<AcDbBlockTableRecord> record(block, AcDb::kForWrite);
    if (record.openStatus() == Acad::eOk) record->erase();
    return false;
}

}  // namespace

// Ties the tree's notifications and the buttons to their handlers. The selection handler decides
// which buttons are enabled, and the button handlers check the selected node once more before they
// act.
BEGIN_MESSAGE_MAP(CXrefMgrDlg, AecRmCDialog)
ON_NOTIFY(TVN_SELCHANGED, CXrefMgrDlg::kTree, &CXrefMgrDlg::onSelectionChanged)
ON_NOTIFY(NM_DBLCLK, CXrefMgrDlg::kTree, &CXrefMgrDlg::onDoubleClick)
ON_BN_CLICKED(CXrefMgrDlg::kNewMarket, &CXrefMgrDlg::onNewMarket)
ON_BN_CLICKED(CXrefMgrDlg::kEditMarket, &CXrefMgrDlg::onEditMarket)
ON_BN_CLICKED(CXrefMgrDlg::kAllGroupDrawings, &CXrefMgrDlg::onAllGroupDrawings)
ON_BN_CLICKED(CXrefMgrDlg::kChosenGroupDrawings, &CXrefMgrDlg::onChosenGroupDrawings)
ON_BN_CLICKED(CXrefMgrDlg::kCompositionDrawing, &CXrefMgrDlg::onCompositionDrawing)
ON_BN_CLICKED(CXrefMgrDlg::kOpenDrawing, &CXrefMgrDlg::onOpenDrawing)
ON_BN_CLICKED(CXrefMgrDlg::kMoveObjects, &CXrefMgrDlg::onMoveObjects)
ON_BN_CLICKED(CXrefMgrDlg::kCloseDrawing, &CXrefMgrDlg::onCloseDrawing)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CXrefMgrDlg::CXrefMgrDlg(CWnd* parent) : AecRmCDialog(getAppName(), 502, parent) {}
CXrefMgrDlg::~CXrefMgrDlg() = default;

BOOL CXrefMgrDlg::OnInitDialog() {
    AecRmCDialog::OnInitDialog();
    m_open = m_move = m_close = m_saveBeforeClose = false;
    // Without a model there is nothing to show, so the dialog ends as if cancelled, before the
    // tree is set up.
    if (!loadMarketModel(m_model)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Must come before the first use of m_tree, which has no window until then.
    m_tree.SubclassDlgItem(kTree, this);
    // Held by the dialog because the tree control does not take ownership of the image list.
    m_images = std::make_unique<CImageList>();
    // Starts with room for three images and grows by one, so all six icons fit.
    m_images->Create(16, 16, ILC_COLOR16, 3, 1);
    const HINSTANCE module = AecRmFindResourceModule(getAppName());
    for (unsigned int icon : kIcons) m_images->Add(::LoadIconW(module, MAKEINTRESOURCEW(icon)));
    m_tree.SetImageList(m_images.get(), TVSIL_NORMAL);
    fillTree();
    CString current;
    // Selects the market that OnOK stored in the last run. If it is gone or was never stored,
    // nothing is selected and the buttons stay off.
    if (getMerchandisingValue(kMerchCurMarket, current)) {
        for (const auto& node : m_nodes) {
            if (!node->isMarket || !win::equalNoCase(node->market()->name.GetString(), current.GetString())) continue;
            m_tree.SelectItem(node->item);
            m_tree.EnsureVisible(node->item);
            m_tree.Expand(node->item, TVE_EXPAND);
            break;
        }
    }
    return TRUE;
}

// A null parent makes the node a root item. The children list holds plain pointers, as m_nodes
// alone owns the nodes.
CXrefTreeNode* CXrefMgrDlg::addNode(const wchar_t* text, int image, int selectedImage, CXrefTreeNode* parent,
                                    CObject* object, bool isMarket) {
    auto node = std::make_unique<CXrefTreeNode>();
    node->parent = parent;
    node->object = object;
    node->isMarket = isMarket;
    node->item = m_tree.InsertItem(text, image, selectedImage, parent != nullptr ? parent->item : TVI_ROOT, TVI_LAST);
    // The item carries a pointer to its node for the selection handler. The node lives on the
    // heap, so its address stays valid when m_nodes grows; it must not be freed while the item can
    // still be selected.
    m_tree.SetItemData(node->item, reinterpret_cast<DWORD_PTR>(node.get()));
    if (parent != nullptr) parent->children.push_back(node.get());
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

void CXrefMgrDlg::fillTree() {
    // The selection is dropped first, since it points to a node that is freed a few lines below.
    m_selected = nullptr;
    m_tree.SelectItem(nullptr);
    // Nothing is selected afterwards: no action is offered until a selection is made.
    for (int id : kAllButtons) enable(id, false);
    // The items go before the nodes, because each item holds a pointer to its node.
    m_tree.DeleteAllItems();
    m_nodes.clear();
    CXrefTreeNode* root = addNode(kRootText, 0, 3, nullptr, nullptr, false);
    for (const auto& market : m_model.markets) {
        if (market->deleted) continue;
        // The selected image is always three places after the normal one: 0 and 3 for the root, 1
        // and 4 for a market, 2 and 5 for a drawing.
        CXrefTreeNode* marketNode = addNode(market->name, 1, 4, root, market.get(), true);
        for (CoZeichnung* drawing : market->drawings)
            if (!drawing->deleted && !drawing->hidden) addNode(drawing->groupName, 2, 5, marketNode, drawing, false);
    }
    m_tree.Expand(root->item, TVE_EXPAND);
}

void CXrefMgrDlg::enable(int control, bool on) {
    if (CWnd* button = GetDlgItem(control)) button->EnableWindow(on ? TRUE : FALSE);
}

void CXrefMgrDlg::onSelectionChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    // The actions for a drawing are turned off for every new selection; only selectDrawing turns
    // them on again.
    for (int id : {kMoveObjects, kOpenDrawing, kCloseDrawing}) enable(id, false);
    const auto* change = reinterpret_cast<NMTREEVIEW*>(header);
    // The selection was removed, as fillTree does; there is no node to read.
    if (change->itemNew.hItem == nullptr) return;
    auto* node = reinterpret_cast<CXrefTreeNode*>(m_tree.GetItemData(change->itemNew.hItem));
    if (node == nullptr) return;
    m_selected = node;
    // Only the root has no parent, and a new market can be made only from there.
    if (node->parent == nullptr) {
        enable(kNewMarket, true);
        for (int id : {kEditMarket, kChosenGroupDrawings, kAllGroupDrawings, kCompositionDrawing}) enable(id, false);
    } else if (node->isMarket) {
        selectMarket(*node);
    } else {
        selectDrawing(*node);
    }
}

void CXrefMgrDlg::selectMarket(const CXrefTreeNode& node) {
    const CoMarkt& market = *node.market();
    enable(kNewMarket, false);
    // Counted as the tree shows them: a drawing whose file is gone is no longer the market's.
    std::size_t shown = 0;
    for (const CoZeichnung* drawing : market.drawings) shown += drawing->deleted || drawing->hidden ? 0 : 1;
    // Three drawings of which one is deleted and one hidden count as one. With two or more, the
    // edit button offers deletion alone and the composition drawing becomes available; with one or
    // none, the market can still be changed.
    const bool several = shown > 1;
    if (CWnd* button = GetDlgItem(kEditMarket))
        button->SetWindowText(several ? L"Markt l\u00f6schen" : L"Markt \u00e4ndern / l\u00f6schen");
    enable(kEditMarket, true);
    enable(kCompositionDrawing, several);
    enable(kChosenGroupDrawings, true);
    enable(kAllGroupDrawings, true);
    // Kept with the dialog, so it always belongs to the market selected last.
    m_shellDrawingPath = ::shellDrawingPath(m_model, market);
}

void CXrefMgrDlg::selectDrawing(const CXrefTreeNode& node) {
    // The new-market action belongs to the root alone.
    enable(kNewMarket, false);
    for (int id : {kEditMarket, kChosenGroupDrawings, kAllGroupDrawings, kCompositionDrawing}) enable(id, false);
    const CoZeichnung& drawing = *node.drawing();
    const CString current = currentDocumentFileName();
    // The selected drawing is the one being worked in, so it can only be closed, neither opened
    // nor used as a target for moving.
    if (win::equalNoCase(current.GetString(), drawing.name.GetString())) {
        enable(kCloseDrawing, true);
        return;
    }
    enable(kOpenDrawing, true);
    const CoMarkt* market = node.parentMarket();
    if (market == nullptr) return;
    // Objects can be moved only out of a drawing of the same market, recognised by its file name
    // without regard to case.
    bool ofThisMarket = false;
    for (const CoZeichnung* other : market->drawings)
        ofThisMarket = ofThisMarket || win::equalNoCase(current.GetString(), other->name.GetString());
    // The shell drawing is no target for furnishing items, and nothing is moved out of the drawing
    // named by the market's own file name.
    if (ofThisMarket)
        enable(kMoveObjects, drawing.groupName != m_model.shellGroupName && current != market->drawingFileName);
}

void CXrefMgrDlg::onDoubleClick(NMHDR*, LRESULT* result) {
    *result = 1;
    // The state of the open button decides, so a double click can do no more than the button; on
    // the root, a market or the current drawing the message appears instead. The result of 1 keeps
    // the tree from its own reaction to the double click.
    CWnd* open = GetDlgItem(kOpenDrawing);
    if (open != nullptr && open->IsWindowEnabled()) {
        onOpenDrawing();
        return;
    }
    AfxMessageBox(L"Die Funktion \"Bearbeiten\" ist aufgrund des aktuell gew\u00e4hlten Elementes nicht m\u00f6glich!",
                  MB_OK);
}

// ---- the market and group-drawing actions -----------------------------------------------------------

void CXrefMgrDlg::onNewMarket() {
    // A null result means no market was made, and the tree with its selection is left alone.
    if (newMarket(m_model, this) != nullptr) fillTree();
}

void CXrefMgrDlg::onEditMarket() {
    if (m_selected == nullptr || !m_selected->isMarket) return;
    CoMarkt& market = *m_selected->market();
    switch (editMarket(m_model, market, this)) {
        // The whole tree is rebuilt, which also clears m_selected; neither it nor the market
        // reference may be used after this.
        case kMarketDeleted: fillTree(); break;
        // The node still points to the same market, so a new caption is enough and the selection
        // is kept.
        case kMarketChanged: m_tree.SetItemText(m_selected->item, market.name); break;
        case kMarketUnchanged: break;
    }
}

// Called back for a drawing while makeGroupDrawings runs; it relies on the market staying
// selected, since the new node goes under m_selected.
void CXrefMgrDlg::addDrawingNode(CoZeichnung& drawing) {
    if (m_selected == nullptr || !m_selected->isMarket) return;
    addNode(drawing.groupName, 2, 5, m_selected, &drawing, false);
}

void CXrefMgrDlg::onAllGroupDrawings() { makeDrawingsOfGroups(true); }
void CXrefMgrDlg::onChosenGroupDrawings() { makeDrawingsOfGroups(false); }

void CXrefMgrDlg::makeDrawingsOfGroups(bool allGroups) {
    if (m_selected == nullptr || !m_selected->isMarket) return;
    // Both buttons end up here and differ only in whether all groups are taken. The tree grows
    // through the callback, so it needs no rebuild.
    makeGroupDrawings(m_model, *m_selected->market(), allGroups, false, this,
                      [this](CoZeichnung& drawing) { addDrawingNode(drawing); });
    // With the new drawings the market may offer the composition drawing.
    selectMarket(*m_selected);
}

void CXrefMgrDlg::onCompositionDrawing() {
    if (m_selected == nullptr || !m_selected->isMarket) return;
    makeCompositionDrawing(m_model, *m_selected->market(), this);
}

// Relies on m_drawingPath already holding the path of the shell drawing, which onCloseDrawing sets
// beforehand.
void CXrefMgrDlg::refreshGroupBorders(CoMarkt& market) {
    const CString shellPath = m_drawingPath;
    CString unavailable;
    bool any = false;
    for (const auto& group : m_model.groups) {
        // Cleared for every group first, so that a mark left from an earlier action cannot remain.
        group->selected = false;
        const CString candidate = groupDrawingStem(m_model, market, *group) + L".dwg";
        // The shell drawing itself is passed over, and so is a group that has no drawing file;
        // neither is reported to the user.
        if (candidate == shellPath || !exists(candidate)) continue;
        AcApDocument* open = nullptr;
        // A drawing that is open or locked cannot be rewritten, so its group is named in the
        // message and left unmarked.
        if (findOpenDocument(candidate, open) || isDrawingLocked(candidate, false)) {
            unavailable += group->name + L", ";
        } else {
            group->selected = true;
            any = true;
        }
    }
    if (!unavailable.IsEmpty()) {
        CString message;
        // The list ends with a separator, which Left cuts off: "Obst, Brot, " is shown as "Obst,
        // Brot".
        message.Format(L"Beim Abspeichern der Bauk\u00f6rper-Zeichnung werden automatisch die Abteilunsgrenzen f\u00fcr "
                       L"die Gruppen-Zeichnungen akualisiert.\nDa aber Gruppenzeichnungen offen oder gesperrt waren "
                       L"konnte das f\u00fcr folgende Gruppen nicht durchgef\u00fchrt werden: \n%s",
                       unavailable.Left(unavailable.GetLength() - 2).GetString());
        AfxMessageBox(message, MB_OK);
    }
    // Without a group drawing to renew the shell drawing is left as it is.
    if (any) makeGroupDrawings(m_model, market, true, true, this);
}

// ---- the actions that leave the dialog -------------------------------------------------------------

void CXrefMgrDlg::onOpenDrawing() {
    if (m_selected == nullptr || m_selected->isMarket || m_selected->parentMarket() == nullptr) return;
    const CoMarkt& market = *m_selected->parentMarket();
    m_open = true;
    // Set before the references are gathered, because the drawing must not be listed as a
    // reference to itself.
    m_drawingPath = marketDrawingPath(m_model, market, *m_selected->drawing());
    m_references.clear();
    for (const auto& group : m_model.groups) {
        // The path is kept without its extension: ".dwg" is added to test or attach the file,
        // while the bare name serves as the reference name.
        const CString candidate = groupDrawingStem(m_model, market, *group);
        if (candidate + L".dwg" != m_drawingPath && exists(candidate + L".dwg")) m_references.push_back(candidate);
    }
    AcApDocument* open = nullptr;
    // An open drawing is only activated by the command, so nothing is attached in its file.
    if (findOpenDocument(m_drawingPath, open)) {
        OnOK();
        return;
    }
    if (isDrawingLocked(m_drawingPath, true)) {
        // No is the default answer. On Yes the file is left unwritten, and the command attaches
        // the references in the opened drawing instead.
        if (AfxMessageBox(L"Wollen Sie die Zeichnung trotzdem schreibgesch\u00fctzt \u00f6ffnen?",
                          MB_YESNO | MB_DEFBUTTON2) == IDYES) {
            OnOK();
        } else {
            // The dialog stays open, so the flag is taken back; otherwise a later OK would still
            // open the drawing.
            m_open = false;
        }
        return;
    }
    attachReferencesInFile();
    OnOK();
}

// Attaches the references in the file before it is opened. Whatever fails here is passed over
// without a message, because openDrawingAndAttach tries again for each listed drawing that is
// still not referenced.
void CXrefMgrDlg::attachReferencesInFile() {
    constexpr int kDenyWrite = 0x20;
    // A local database, released on return and so before the command opens the same file.
    AcDbDatabase drawing(false, true);
    if (drawing.readDwgFile(m_drawingPath, kDenyWrite) != Acad::eOk) return;
    AcDbXrefGraph graph;
    acdbGetHostDwgXrefGraph(&drawing, graph);
    bool placed = false;
    for (const CString& reference : m_references) {
        const CString name = fileNameOf(reference);
        // Already referenced under this name; attaching it again would give a second copy.
        if (graph.xrefNode(name) != nullptr) continue;
        AcDbObjectId block;
        if (acdbAttachXref(&drawing, reference + L".dwg", name, block) != Acad::eOk) continue;
        if (appendBlockReference(drawing, block)) placed = true;
    }
    // Written only when at least one reference was placed, so an unchanged drawing keeps its file
    // as it is.
    if (placed) drawing.saveAs(m_drawingPath, true, AcDb::kDHL_CURRENT);
}

void CXrefMgrDlg::onMoveObjects() {
    if (m_selected == nullptr || m_selected->parent == nullptr || m_selected->isMarket) return;
    const CoMarkt* market = m_selected->parentMarket();
    if (market == nullptr) return;
    const CString& group = m_selected->drawing()->groupName;
    // Drops the four characters of ".dwg" from the market's file name.
    const CString base = market->drawingFileName.Left(market->drawingFileName.GetLength() - 4);
    CString target;
    // For project path P, market "Nord" with the file "Nord.dwg" and group "Obst" this gives
    // P\Nord\Obst\Nord_Obst.dwg.
    target.Format(L"%s\\%s\\%s\\%s_%s.dwg", m_model.projectPath.GetString(), market->name.GetString(),
                  group.GetString(), base.GetString(), group.GetString());
    AcApDocument* open = nullptr;
    // The objects are written into the file from aside, which would clash with a copy open in the
    // editor; the dialog stays open so the user can choose again.
    if (findOpenDocument(target, open)) {
        CString message;
        message.Format(L"Die Zeichnug %s ist zum Bearbeiten ge\u00f6ffnet, bitte Schlie\u00dfen Sie die Zeichnung vor der "
                       L"Ausf\u00fchrung dieser Funktion!",
                       target.GetString());
        AfxMessageBox(message, MB_OK);
        return;
    }
    if (isDrawingLocked(target, true)) return;
    m_drawingPath = target;
    m_move = true;
    OnOK();
}

void CXrefMgrDlg::onCloseDrawing() {
    if (m_selected == nullptr || m_selected->isMarket || m_selected->parentMarket() == nullptr) return;
    CoMarkt& market = *m_selected->parentMarket();
    const CoZeichnung& drawing = *m_selected->drawing();
    m_drawingPath = marketDrawingPath(m_model, market, drawing);
    m_close = true;
    m_saveBeforeClose = false;
    resbuf modified{};
    // DBMOD belongs to the current drawing. That is the selected one here, because the close
    // button is enabled only for the current document.
    if (acedGetVar(L"DBMOD", &modified) == RTNORM && modified.resval.rint != 0) {
        CString question;
        question.Format(L"Wollen Sie die \u00c4nderung in der Zeichnung %s abspeichern?", drawing.name.GetString());
        // Asked only when there are changes. On No, or without changes, the flag stays false and
        // the drawing is closed unsaved.
        m_saveBeforeClose = AfxMessageBox(question, MB_YESNO) == IDYES;
    }
    // Saving the shell drawing renews the department borders of the group drawings.
    if (drawing.groupName == m_model.shellGroupName && m_saveBeforeClose) refreshGroupBorders(market);
    OnOK();
}

void CXrefMgrDlg::OnOK() {
    // Remembers the market for the next start, taken from the node itself or from the market above
    // a drawing. On the root, or with no selection, the stored value stays as it was.
    if (m_selected != nullptr && m_selected->parent != nullptr && m_selected->object != nullptr) {
        const CoMarkt* market = m_selected->isMarket ? m_selected->market() : m_selected->parentMarket();
        if (market != nullptr) setMerchandisingValue(kMerchCurMarket, market->name);
    }
    AecRmCDialog::OnOK();
}

void CXrefMgrDlg::OnDestroy() {
    // Done here and not in OnOK, so that markets and drawings made while the dialog was open are
    // kept after Cancel too.
    saveMarketModel(m_model);
    m_selected = nullptr;
    m_nodes.clear();
    AecRmCDialog::OnDestroy();
}
