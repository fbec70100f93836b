/*
 * Splits a market's shell drawing into one drawing per group and merges chosen group drawings back
 * into a composition drawing. makeGroupDrawings obtains the shell database, settles which groups
 * are marked and fills the transfer list, then makeGroupDrawing copies each marked group's objects
 * into its file and erases them from the shell. makeCompositionDrawing works the other way, on a
 * copy of the shell file in the Temp folder. Two pieces of state link the steps: the selected mark
 * of each group, which CGruppenWahl or the caller sets, and the shared transfer list, which has to
 * be cleared before it is filled for another source drawing.
 */
#include "MelvorGroupDrawings.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <set>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "AcDbEntity.h"
#include "AcDbObjectPointer.h"
#include "MelvorDrawingAccess.h"
#include "MelvorDrawingUtils.h"
#include "MelvorMarketEdit.h"
#include "MelvorMarketModel.h"
#include "MelvorMerchandising.h"
#include "MelvorTexts.h"
#include "MelvorTransfer.h"
#include "afxmsgbox.h"
#include "commctrl.h"
#include "fileapi.h"

namespace {

constexpr int kDenyWrite = 0x20;  // others may read the file while it is read
constexpr const wchar_t* kNoShellDrawing = L"Die Zeichnung für den Baukörper ist nicht definiert!";

// True for folders as well as files; the callers below test both kinds of path with it.
bool exists(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// The drawing file serving the name may be written.
bool writable(const CString& drawingPath) {
    // The drawing's own name is tried first, then its DXF name. The first one that exists decides
    // by its read-only flag; when neither exists the answer is false.
    for (const CString& name : {drawingPath, CString(acdbDxfFileName(drawingPath.GetString()).c_str())}) {
        const DWORD attributes = GetFileAttributesW(name);
        if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    }
    return false;
}

// Without a backslash ReverseFind returns -1, so Mid starts at 0 and the whole text is returned.
CString fileNameOf(const CString& path) { return path.Mid(path.ReverseFind(L'\\') + 1); }

// The shell drawing's file name without its last four characters, as the composition drawing names it.
CString shortBaseNameOf(const CString& fileName) { return fileName.Left(std::max(0, fileName.GetLength() - 4)); }

// Id and name must both match; a group that shares only one of them with the shell group is
// treated as an ordinary group.
bool isShellGroup(const MarketModel& model, const CoGruppe& group) {
    return group.id == model.shellGroupId && group.name == model.shellGroupName;
}

// The format must hold exactly one %s, because a single string is passed to it.
void showFormatted(const wchar_t* format, const CString& value) {
    CString message;
    message.Format(format, value.GetString());
    AfxMessageBox(message, MB_OK);
}

// Names from the database become folders: both must stay below the project folder.
bool safeFolders(const CoMarkt& market, const CoGruppe& group) {
    // Stops at the first unusable name, so the user sees one message even when both names are bad.
    for (const CString* name : {&market.name, &group.name}) {
        if (isSafeFolderName(*name)) continue;
        showUnsafeFolderName(*name);
        return false;
    }
    return true;
}

// Objects that cannot be opened for writing are passed over and stay in their drawing; the caller
// is not told.
void eraseAll(const AcDbObjectIdArray& ids) {
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<AcDbEntity> entity(ids[i], AcDb::kForWrite);
        if (entity.openStatus() == Acad::eOk) entity->erase();
    }
}

// The ids of the list that are not transfer objects: the border outlines made for a copy.
AcDbObjectIdArray bordersAmong(const AcDbObjectIdArray& ids) {
    // The transfer list must still hold the furniture here. Once it is cleared, each id would
    // count as a border and the furniture would be erased along with the outlines.
    AcDbObjectIdArray furniture, borders;
    appendTransObjectIds(furniture);
    for (int i = 0; i < ids.length(); ++i)
        if (!furniture.contains(ids[i])) borders.append(ids[i]);
    return borders;
}

Acad::ErrorStatus saveDrawing(AcDbDatabase& database, const CString& path) {
    return database.saveAs(path, true, AcDb::kDHL_CURRENT);
}

// Adds the row of a new group drawing to the market when it has none of that group yet.
void addDrawingRow(MarketModel& model, CoMarkt& market, const CoGruppe& group, const CString& name,
                   const DrawingAddedFn& drawingAdded) {
    // Rows marked deleted do not count, so a group whose row was deleted gets a new one, while
    // creating a drawing again adds no second row.
    for (const CoZeichnung* drawing : market.drawings)
        if (!drawing->deleted && drawing->groupName == group.name) return;
    auto drawing = std::make_unique<CoZeichnung>();
    drawing->name = name;
    drawing->groupName = group.name;
    drawing->groupId = group.id;
    drawing->marketId = market.id;
    drawing->isNew = true;
    // The model owns the row and the market keeps only a plain pointer. That pointer is taken
    // before the move empties the unique_ptr; the row itself stays at the same address.
    market.drawings.push_back(drawing.get());
    model.drawings.push_back(std::move(drawing));
    if (drawingAdded) drawingAdded(*model.drawings.back());
}

}  // namespace

// ---- CGruppenWahl ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGruppenWahl, AecRmCDialog)
ON_BN_CLICKED(CGruppenWahl::kSelectAllBox, &CGruppenWahl::OnSelectAll)
END_MESSAGE_MAP()

CGruppenWahl::CGruppenWahl(MarketModel& model, const CoMarkt& market, bool filter, bool selectAll, CWnd* parent)
    : AecRmCDialog(getAppName(), IDD, parent),
      m_model(model),
      m_market(market),
      m_filter(filter),
      m_selectAll(selectAll),
      m_marketFolder(marketFolder(model, market)) {}

void CGruppenWahl::DoDataExchange(CDataExchange* pDX) {
    AecRmCDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kGroupList, m_list);
    DDX_Control(pDX, kSelectAllBox, m_selectAllBox);
}

BOOL CGruppenWahl::OnInitDialog() {
    AecRmCDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    m_list.InsertColumn(0, L"Vorhandene Gruppen", LVCFMT_LEFT, 235);
    const CString base = shortBaseNameOf(m_market.drawingFileName);
    m_listed.clear();
    // Each mark is reset first, so the shell group and groups dropped by the filter stay unmarked
    // for callers that later walk all groups of the model.
    for (const auto& group : m_model.groups) {
        group->selected = false;
        if (isShellGroup(m_model, *group)) continue;
        if (m_filter) {
            // With the drawing file "Plan.dwg" and the group "Obst" this gives
            // "Obst\Plan_Obst.dwg" below the market folder. makeCompositionDrawing builds the same
            // path, so a listed group can be found there again.
            const CString drawing = m_marketFolder + L"\\" + group->name + L"\\" + base + L"_" + group->name + L".dwg";
            if (!exists(drawing)) continue;
        }
        group->selected = true;  // listed
        // The row number is the size before the push, so row i always belongs to m_listed[i]; OnOK
        // depends on this.
        m_list.InsertItem(static_cast<int>(m_listed.size()), group->name);
        m_listed.push_back(group.get());
    }
    if (m_selectAll) {
        // SetCheck sends no click notification, so the handler is called directly to tick the rows
        // and lock the list.
        m_selectAllBox.SetCheck(BST_CHECKED);
        OnSelectAll();
    } else {
        m_selectAllBox.ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CGruppenWahl::OnSelectAll() {
    const bool all = m_selectAllBox.GetCheck() == BST_CHECKED;
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, all ? TRUE : FALSE);
    // While the box is ticked the rows cannot be changed one by one. Clearing it also clears all
    // ticks, and the user starts from an empty choice.
    m_list.EnableWindow(all ? FALSE : TRUE);
}

void CGruppenWahl::OnOK() {
    bool any = false;
    for (size_t i = 0; i < m_listed.size(); ++i) {
        // The marks are written before the check for an empty choice. If nothing is ticked the
        // dialog stays open and the next OK writes them again.
        m_listed[i]->selected = m_list.GetCheck(static_cast<int>(i)) != FALSE;
        any = any || m_listed[i]->selected;
    }
    if (!any) {
        AfxMessageBox(L"Es muss zumindest eine Gruppe selektiert werden!", MB_OK);
        return;
    }
    AecRmCDialog::OnOK();
}

// ---- group drawings ----------------------------------------------------------------------------

void makeGroupDrawing(MarketModel& model, CoGruppe& group, CoMarkt& market, bool create, AcDbDatabase& shell,
                      const DrawingAddedFn& drawingAdded) {
    // Must come before any path is built, since both names become folder levels below the project
    // folder.
    if (!safeFolders(market, group)) return;
    const CString path = groupDrawingStem(model, market, group) + L".dwg";
    const CString name = fileNameOf(path);
    const CString folder = path.Left(path.ReverseFind(L'\\'));
    if (create) {
        AcApDocument* open = nullptr;
        // The checks that can refuse run before the template copy overwrites anything: open
        // document, lock, folder, then the user's consent.
        if (findOpenDocument(path, open)) {
            showFormatted(L"Die Zeichnung %s ist derzeit geöffnet und kann deshalb nicht neu erzeugt werden!", path);
            return;
        }
        if (isDrawingLocked(path, true)) return;
        // CreateDirectoryW makes only the last level, so the market folder must already be there.
        if (!exists(folder) && !CreateDirectoryW(folder, nullptr)) {
            showFormatted(L"Der Pfad %s konnte nicht erzeugt werden!", folder);
            return;
        }
        if (exists(path)) {
            CString question;
            question.Format(L"Die Zeichnung %s existiert bereits, soll sie überschrieben werden?", path.GetString());
            if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
        }
        if (!copyDrawingFile(model.projectPath + L"\\TQD_template.dwt", path, false)) {
            showFormatted(L"Die Erstellen der Zeichnung %s war nicht erfolgreich!", path);
            return;
        }
        addDrawingRow(model, market, group, name, drawingAdded);
    }
    // The database is created without default contents, as reading a DWG into it requires, and
    // without being tied to a document.
    auto drawing = std::make_unique<AcDbDatabase>(false, true);
    if (!readDrawingFile(*drawing, path)) return;
    std::vector<CString> zones;
    for (const CoProduktgruppe* product : group.productGroups) zones.push_back(product->zone);
    // A refresh keeps the existing file and first removes its old outlines, which would otherwise
    // remain beside the new ones. Both the layer and the colour setting are needed for that.
    if (!create) {
        CString layer, colour;
        if (getMerchandisingValue(kMerchLayerBorders, layer) && getMerchandisingValue(kMerchColourBorders, colour)) {
            // The colour is stored as decimal text: "3" becomes 3, and text without leading digits
            // becomes 0.
            const AcDbObjectId layerId = ensureLayer(
                layer, static_cast<int>(std::wcstol(colour.GetString(), nullptr, 10)), L"CONTINUOUS", false, drawing.get());
            AcDbObjectIdArray oldBorders;
            if (!layerId.isNull()) collectPolylinesOnLayer(drawing.get(), layerId, oldBorders);
            // So far this changes only the database in memory; the file keeps its old outlines if
            // a later step returns before saving.
            eraseAll(oldBorders);
        }
    }
    AcDbObjectIdArray ids;
    // The ids belong to the shell database and can mix furniture from the transfer list with
    // freshly made outlines. In a refresh the transfer list is empty, so no furniture is moved.
    if (!collectObjectsInZones(&shell, zones, ids)) {
        showFormatted(L"Für die Zeichnung %s wurden keine Einrichtungsgegenstände zum Verlagern gefunden!", path);
    } else {
        // The furniture leaves the shell drawing only once the group drawing holding it is saved;
        // the borders made for the copy leave it in any case.
        const bool moved = copyObjectsToDrawing(*drawing, ids) && saveDrawing(*drawing, path) == Acad::eOk;
        if (!moved) {
            // The copy or the save failed, so the furniture remains in the shell and only the
            // outlines made for this attempt are taken out.
            eraseAll(bordersAmong(ids));
            showFormatted(L"Das Verlagern der Einrichtungsgegenstände in die Ziel-Zeichnung für die Zeichnung %s war "
                          L"nicht erfolgreich!",
                          path);
            return;
        }
        // Erases furniture and outlines from the shell database. For a closed shell drawing this
        // reaches the file only when makeGroupDrawings saves it at the end.
        eraseAll(ids);
        return;
    }
    // Reached only when no objects were found; a refresh still has to store the removal of its old
    // outlines.
    saveDrawing(*drawing, path);
}

void makeGroupDrawings(MarketModel& model, CoMarkt& market, bool allGroups, bool refreshOnly, CWnd* parent,
                       const DrawingAddedFn& drawingAdded) {
    const CString shellPath = shellDrawingPath(model, market);
    if (shellPath.IsEmpty()) {
        AfxMessageBox(kNoShellDrawing, MB_OK);
        return;
    }
    std::unique_ptr<AcDbDatabase> privateShell;
    AcDbDatabase* shell = nullptr;
    AcApDocument* open = nullptr;
    // An open shell drawing is edited in its document and not saved here. A closed one is loaded
    // privately and written back after the last group.
    if (findOpenDocument(shellPath, open)) {
        if (open != acDocManager->curDocument()) {
            AfxMessageBox(L"Die Zeichnung für den Baukörper ist geöffnet, aber nicht das aktuelle Dokument!\nBitte "
                          L"machen Sie die Baukörper-Zeichnng zum aktuellen Dokument und wiederholen die Funktion!",
                          MB_OK);
            return;
        }
        shell = open->database();
    } else {
        privateShell = std::make_unique<AcDbDatabase>(false, true);
        if (!readDrawingFile(*privateShell, shellPath)) return;
        shell = privateShell.get();
    }
    if (!checkShellRootAreaGroup(shell)) return;
    // Three cases: all groups are marked, the user chooses in the dialog, or, for a refresh, the
    // marks set by the caller are used unchanged.
    if (allGroups && !refreshOnly) {
        for (const auto& group : model.groups)
            if (!isShellGroup(model, *group)) group->selected = true;
    } else if (!allGroups && !refreshOnly) {
        CGruppenWahl choice(model, market, false, false, parent);
        if (choice.DoModal() != IDOK) return;
    }
    // Drops entries left by an earlier action. The list is then filled only when drawings are
    // created, which is why a refresh copies outlines alone.
    clearTransObjects();
    if (!refreshOnly) collectTransObjects(shell, L"M_");
    // A group that fails reports it and returns; the remaining groups are still processed.
    for (const auto& group : model.groups)
        if (!isShellGroup(model, *group) && group->selected)
            makeGroupDrawing(model, *group, market, !refreshOnly, *shell, drawingAdded);
    if (privateShell) saveDrawing(*privateShell, shellPath);
    clearTransObjects();
}

// ---- the composition drawing -------------------------------------------------------------------

namespace {

constexpr const wchar_t* kCompositionFailed = L"Die neue Zusammenstellungszeichnung konnte nicht erstellt werden!";

// Erases the references of the group drawings' blocks and the blocks themselves.
void removeGroupReferences(AcDbDatabase& composition, const std::vector<CString>& blockNames) {
    AcDbObjectPointer<AcDbBlockTable> table(composition.blockTableId(), AcDb::kForWrite);
    if (table.openStatus() != Acad::eOk) return;
    for (const CString& name : blockNames) {
        AcDbObjectId blockId;
        // A group whose block is not in the composition is skipped, as there is nothing to remove
        // for it.
        if (table->getAt(name, blockId) != Acad::eOk) continue;
        AcDbObjectPointer<AcDbBlockTableRecord> block(blockId, AcDb::kForWrite);
        if (block.openStatus() != Acad::eOk) continue;
        AcDbObjectIdArray references;
        block->getBlockReferenceIds(references);
        // The references go before the block, so that none is left pointing to an erased
        // definition.
        eraseAll(references);
        block->erase();
    }
}

}  // namespace

void makeCompositionDrawing(MarketModel& model, CoMarkt& market, CWnd* parent) {
    const CString shellPath = shellDrawingPath(model, market);
    // An empty path has no backslash and gives -1, so this test also catches a market without a
    // shell drawing.
    const int slash = shellPath.ReverseFind(L'\\');
    if (slash < 0) {
        AfxMessageBox(kNoShellDrawing, MB_OK);
        return;
    }
    if (!isSafeFolderName(market.name)) {
        showUnsafeFolderName(market.name);
        return;
    }
    const CString tempFolder = shellPath.Left(slash) + L"\\Temp";
    if (!exists(tempFolder) && !CreateDirectoryW(tempFolder, nullptr)) {
        AfxMessageBox(L"Das Verzeichnis \"Temp\" für die neue Zusammenstellungszeichnung konnte nicht erzeugt werden!",
                      MB_OK);
        return;
    }
    const CString compositionPath = tempFolder + L"\\" + fileNameOf(shellPath);
    // The question appears only for an existing copy that can be written. In the other cases the
    // copy below is tried at once and reports its own failure.
    if (exists(compositionPath) && writable(compositionPath) &&
        AfxMessageBox(L"Es existiert bereits eine Kopie der Baukörperzeichnung im Verzeichnis \"Temp\". Soll diese "
                      L"überschrieben werden?",
                      MB_YESNO) != IDYES)
        return;
    if (!copyDrawingFile(shellPath, compositionPath, false)) {
        AfxMessageBox(L"Das Erestellen einer Kopie der Baukörperzeichnung im Verzeichnis \"Temp\" war nicht erfolgreich!",
                      MB_OK);
        return;
    }
    CGruppenWahl choice(model, market, true, true, parent);
    if (choice.DoModal() != IDOK) return;

    const CString base = shortBaseNameOf(market.drawingFileName);
    std::vector<CString> paths, blockNames;
    // All chosen drawings are checked before the first is read, so one open or locked drawing ends
    // the action before any content is copied.
    for (const auto& group : model.groups) {
        if (isShellGroup(model, *group) || !group->selected) continue;
        if (!isSafeFolderName(group->name)) {
            showUnsafeFolderName(group->name);
            return;
        }
        const CString path = marketFolder(model, market) + L"\\" + group->name + L"\\" + base + L"_" + group->name + L".dwg";
        AcApDocument* open = nullptr;
        if (findOpenDocument(path, open)) {
            showFormatted(L"Die Zeichnug %s ist zum Bearbeiten geöffnet, bitte Schließen Sie die Zeichnung vor der "
                          L"Ausführung dieser Funktion!",
                          path);
            return;
        }
        if (isDrawingLocked(path, true)) return;
        paths.push_back(path);
        // The block name is the file name without its extension; removeGroupReferences looks the
        // blocks up by it.
        blockNames.push_back(base + L"_" + group->name);
    }
    auto composition = std::make_unique<AcDbDatabase>(false, true);
    if (!readDrawingFile(*composition, compositionPath)) {
        AfxMessageBox(kCompositionFailed, MB_OK);
        return;
    }
    // The source databases stay loaded until copying is finished, because the collected ids point
    // into them.
    std::vector<std::unique_ptr<AcDbDatabase>> groupDrawings;
    for (const CString& path : paths) {
        groupDrawings.push_back(std::make_unique<AcDbDatabase>(false, true));
        if (groupDrawings.back()->readDwgFile(path, kDenyWrite) != Acad::eOk) {
            AfxMessageBox(kCompositionFailed, MB_OK);
            return;
        }
    }
    CString borderLayer;
    if (!getMerchandisingValue(kMerchLayerBorders, borderLayer)) borderLayer = L"F_borderlines";
    // One copy per group drawing: a copy takes the objects of one drawing only.
    bool copied = true;
    for (const auto& drawing : groupDrawings) {
        clearTransObjects();
        AcDbObjectIdArray copies;
        if (collectEntitiesOffLayer(drawing.get(), borderLayer) > 0) appendTransObjectIds(copies);
        // After the first failure the short circuit skips further copying, while the loop runs on
        // to its end.
        copied = copied && copyObjectsToDrawing(*composition, copies);
    }
    // The list is emptied before the databases are destroyed, so it never holds ids of a drawing
    // that is gone.
    clearTransObjects();
    groupDrawings.clear();
    if (!copied) {
        AfxMessageBox(L"Das Übernehmen der Einrichtung in die neue Zusammenstellungszeichnung war nicht erfolgreich!",
                      MB_OK);
        return;
    }
    // Done only after each copy succeeded. On failure the function returns unsaved, and the file
    // in Temp remains a plain copy of the shell drawing.
    removeGroupReferences(*composition, blockNames);
    saveDrawing(*composition, compositionPath);
}
