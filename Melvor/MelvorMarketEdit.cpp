/*
 * Creates, renames and deletes markets, keeping each market's folder below the project folder in
 * step with its row in the model. CMarktEdit gathers and checks the input; newMarket and
 * editMarket then act on the disk first and take over the name only when that succeeded. Deleting
 * only sets marks. Names pass isSafeFolderName before they are used in a path, because they become
 * folder names.
 */
#include "MelvorMarketEdit.h"

#include <cwchar>
#include <memory>

#include "CFileDialog.h"
#include "MelvorDrawingAccess.h"
#include "MelvorMarketModel.h"
#include "MelvorTexts.h"
#include "afxmsgbox.h"
#include "fileapi.h"

namespace {

// A drawing file (or the saved drawing that stands in for its name), not a folder.
bool exists(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

CString fileNameOf(const CString& path) { return path.Mid(path.ReverseFind(L'\\') + 1); }

CString joined(const CString& folder, const CString& name) { return folder + L"\\" + name; }

// Rows marked deleted are left out; editMarket uses the count to decide whether the market can
// still be edited.
int visibleDrawings(const CoMarkt& market) {
    int count = 0;
    for (const CoZeichnung* drawing : market.drawings) count += drawing->deleted ? 0 : 1;
    return count;
}

// Marks the market and its drawing rows together after the user agrees; folders and files on disk
// are not touched here.
MarketEditOutcome deleteMarket(CoMarkt& market) {
    CString question;
    question.Format(L"Wollen Sie den Markt: %s wirklich löschen ?", market.name.GetString());
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return kMarketUnchanged;
    market.deleted = true;
    for (CoZeichnung* drawing : market.drawings) drawing->deleted = true;
    return kMarketDeleted;
}

}  // namespace

bool isSafeFolderName(const CString& name) {
    const int length = name.GetLength();
    // Must come first, since the test of the first and last character below needs at least one.
    if (length == 0) return false;
    for (int i = 0; i < length; ++i) {
        const wchar_t c = name[i];
        if (c < 0x20 || std::wcschr(L"\\/:*?\"<>|", c) != nullptr) return false;
    }
    // Two dots are refused anywhere, so "A..B" fails. A single dot is refused only at the ends:
    // "Nord." fails and "Nord.1" passes.
    if (name.Find(L"..") >= 0) return false;
    for (const wchar_t end : {name[0], name[length - 1]})
        if (end == L'.' || end == L' ') return false;
    return true;
}

void showUnsafeFolderName(const CString& name) {
    CString message;
    message.Format(L"Die Bezeichnung '%s' kann nicht als Verzeichnisname verwendet werden! Sie darf keines der "
                   L"Zeichen \\ / : * ? \" < > | und kein \"..\" enthalten und nicht mit einem Punkt oder "
                   L"Leerzeichen beginnen oder enden.",
                   name.GetString());
    AfxMessageBox(message, MB_OK);
}

// ---- CMarktEdit --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMarktEdit, AecRmCDialog)
ON_BN_CLICKED(CMarktEdit::kChooseButton, &CMarktEdit::OnChooseDrawing)
END_MESSAGE_MAP()

CMarktEdit::CMarktEdit(CWnd* parent) : AecRmCDialog(getAppName(), IDD, parent) {}

BOOL CMarktEdit::OnInitDialog() {
    AecRmCDialog::OnInitDialog();
    // For an existing market the path is shown but locked; only its name can be edited, or its
    // deletion ticked.
    if (!m_bNew) {
        SetDlgItemText(kNameEdit, m_name);
        SetDlgItemText(kPathEdit, m_path);
        for (int id : {kPathEdit, kChooseButton})
            if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
        return TRUE;
    }
    if (CWnd* box = GetDlgItem(kDeleteBox)) box->ShowWindow(SW_HIDE);
    if (CWnd* edit = GetDlgItem(kNameEdit)) edit->SetFocus();
    // FALSE keeps the focus just set on the name field; TRUE would let the dialog move it to its
    // first control.
    return FALSE;
}

void CMarktEdit::OnChooseDrawing() {
    CFileDialog dialog(TRUE, nullptr, L"*.DWG", OFN_FILEMUSTEXIST, L"Zeichnungen (*.dwg)|*.dwg||", this);
    if (dialog.DoModal() == IDOK) SetDlgItemText(kPathEdit, dialog.GetPathName());
}

void CMarktEdit::OnOK() {
    // Read before the checks, because a market that is to be deleted may have an empty or unusable
    // name.
    m_bDelete = !m_bNew && IsDlgButtonChecked(kDeleteBox) == BST_CHECKED;
    GetDlgItemText(kNameEdit, m_name);
    GetDlgItemText(kPathEdit, m_path);
    if (!m_bDelete) {
        if (m_name.IsEmpty()) {
            AfxMessageBox(L"Die Bezeichnung darf nicht leer sein!", MB_OK);
            return;
        }
        // The name becomes a folder below the project folder.
        if (!isSafeFolderName(m_name)) {
            showUnsafeFolderName(m_name);
            return;
        }
    }
    if (m_bNew) {
        if (m_path.IsEmpty()) {
            AfxMessageBox(L"Keine Zeichnung wurde eingegeben", MB_OK);
            return;
        }
        if (!exists(m_path)) {
            AfxMessageBox(L"Die Zeichnung existiert nicht!", MB_OK);
            return;
        }
    }
    AecRmCDialog::OnOK();
}

// ---- the actions -------------------------------------------------------------------------------

CoMarkt* newMarket(MarketModel& model, CWnd* parent) {
    if (model.shellGroupName.IsEmpty()) {
        AfxMessageBox(L"Keine Baukörper-Gruppe in der Datenbank!", MB_OK);
        return nullptr;
    }
    if (!isSafeFolderName(model.shellGroupName)) {
        showUnsafeFolderName(model.shellGroupName);
        return nullptr;
    }
    CMarktEdit dialog(parent);
    dialog.m_bNew = true;
    if (dialog.DoModal() != IDOK) return nullptr;

    const CString marketFolderPath = joined(model.projectPath, dialog.m_name);
    // A folder that already exists is refused too, so a new market does not mix its files with
    // others. The shell folder can only be made after this one, as each call creates a single
    // level.
    if (GetFileAttributesW(marketFolderPath) != INVALID_FILE_ATTRIBUTES || !CreateDirectoryW(marketFolderPath, nullptr)) {
        AfxMessageBox(L"Das Anlegen des Verzeichnisses für den Markt war nicht erfolgreich!", MB_OK);
        return nullptr;
    }
    const CString shellFolder = joined(marketFolderPath, model.shellGroupName);
    if (!CreateDirectoryW(shellFolder, nullptr)) {
        AfxMessageBox(L"Das Anlegen des Verzeichnisses für den Baukörper war nicht erfolgreich!", MB_OK);
        return nullptr;
    }
    const CString fileName = fileNameOf(dialog.m_path);
    if (!copyDrawingFile(dialog.m_path, joined(shellFolder, fileName), true)) {
        AfxMessageBox(L"Die Zeichnungsdatei konnte nicht kopiert werden!", MB_OK);
        return nullptr;
    }

    // The row is added last, so a market enters the model only when its folders and its drawing
    // copy exist.
    CoMarkt* market = appendNewMarket(model, dialog.m_name, dialog.m_path, fileName);
    market->type = dialog.m_type;
    return market;
}

MarketEditOutcome editMarket(MarketModel& model, CoMarkt& market, CWnd* parent) {
    // With more than one visible drawing the edit dialog is skipped and the only offer is to
    // delete the market.
    if (visibleDrawings(market) > 1) return deleteMarket(market);
    CMarktEdit dialog(parent);
    dialog.m_bNew = false;
    dialog.m_name = market.name;
    dialog.m_path = market.sourceDrawing;
    dialog.m_type = market.type;
    if (dialog.DoModal() != IDOK) return kMarketUnchanged;
    if (dialog.m_bDelete) return deleteMarket(market);
    if (dialog.m_name == market.name && dialog.m_path == market.sourceDrawing) return kMarketUnchanged;
    market.sourceDrawing = dialog.m_path;
    market.changed = true;
    if (dialog.m_name.CompareNoCase(market.name) != 0) {
        // A name read from the database may not be a sound folder name either.
        if (!isSafeFolderName(market.name)) {
            showUnsafeFolderName(market.name);
        } else if (MoveFileW(joined(model.projectPath, market.name), joined(model.projectPath, dialog.m_name))) {
            // The name follows only after the folder was moved; if the move fails, the old name
            // still matches the folder on disk.
            market.name = dialog.m_name;
        } else {
            AfxMessageBox(L"Das Umbenennen des Verzeichnisses war nicht erfolgreich!", MB_OK);
        }
    }
    return kMarketChanged;
}
