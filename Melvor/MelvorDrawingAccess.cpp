/*
 * Reads, locks and copies drawing files for commands that work on several drawings. When a read
 * into a side database fails, the cause is looked for in a fixed order: open in this session, lock
 * file present, otherwise unreadable, and one message is shown. Cloning into model space first
 * drops objects that do not open, and file copies go through the name under which a drawing is
 * really stored.
 */
#include "MelvorDrawingAccess.h"

#include <filesystem>
#include <fstream>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "AcDbIdMapping.h"
#include "AcDbObjectPointer.h"
#include "afxmsgbox.h"
#include "fileapi.h"
#include "win/paths.h"
#include "win/text.h"

bool findOpenDocument(const CString& path, AcApDocument*& document) {
    document = nullptr;
    std::unique_ptr<AcApDocumentIterator> it(acDocManager->newAcApDocumentIterator());
    for (; it && !it->done(); it->step()) {
        AcApDocument* doc = it->document();
        if (doc && doc->fileName() && win::equalNoCase(doc->fileName(), path.GetString())) {
            document = doc;
            return true;
        }
    }
    return false;
}

CString lockFilePath(const CString& drawingPath) {
    // Only a point in the file name starts the extension; one in a folder name does not.
    const int point = drawingPath.ReverseFind(L'.');
    const int slash = drawingPath.ReverseFind(L'\\');
    // With "C:\v1.2\plan" the point is at 5 and the slash at 7, so the whole path is kept;
    // "C:\v1\plan.dwg" has them at 10 and 5 and becomes "C:\v1\plan.dwl".
    return (point > slash ? drawingPath.Left(point) : drawingPath) + L".dwl";
}

bool isDrawingLocked(const CString& drawingPath, bool showMessage) {
    const std::optional<std::string> file = win::paths::toNative(lockFilePath(drawingPath).GetString());
    if (!file) return false;
    std::ifstream in(*file, std::ios::binary);  // read only; the host keeps it open for others
    if (!in) return false;
    std::wstring lines[3];
    // The message takes the lines as user, computer and time, in that order. A shorter file leaves
    // the remaining texts empty, and the drawing still counts as locked.
    for (std::wstring& line : lines) {
        std::string text;
        if (!std::getline(in, text)) break;
        // Binary mode leaves the carriage return of a CRLF line end in the text.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        line = win::fromUtf8(text);
    }
    in.close();
    if (showMessage) {
        CString message;
        message.Format(L"Die Zeichnung %s wurde am %s von Benutzer %s auf dem Rechner %s geöffnet!",
                       drawingPath.GetString(), lines[2].c_str(), lines[0].c_str(), lines[1].c_str());
        AfxMessageBox(message, MB_OK);
    }
    return true;
}

bool readDrawingFile(AcDbDatabase& database, const CString& path) {
    constexpr int kDenyReadWrite = 0x10;
    if (database.readDwgFile(path, kDenyReadWrite) == Acad::eOk) return true;
    AcApDocument* open = nullptr;
    CString message;
    // Asked before the lock file, so that a drawing open in this session brings the request to
    // close it and not the name of a user.
    if (findOpenDocument(path, open)) {
        message.Format(L"Die Zeichnung %s ist bereits geöffnet! Bitte schließen Sie diese Zeichnung, sonst kann "
                       L"dieser Befehl nicht ausgeführt werden!",
                       path.GetString());
    } else if (isDrawingLocked(path, true)) {
        // The lock test has already told the user, so a second message is avoided.
        return false;
    } else {
        message.Format(L"Die Zeichnung %s konnte nicht gelesen werden!", path.GetString());
    }
    AfxMessageBox(message, MB_OK);
    return false;
}

bool copyObjectsToDrawing(AcDbDatabase& target, AcDbObjectIdArray& objects) {
    AcDbObjectPointer<AcDbBlockTable> table(target.blockTableId(), AcDb::kForWrite);
    if (table.openStatus() != Acad::eOk) return false;
    AcDbObjectId modelSpace;
    if (table->getAt(L"*Model_Space", modelSpace) != Acad::eOk) return false;
    bool lost = false;
    // Runs backwards because removeAt moves the later entries down: if B fails in A, B, C, then C
    // moves to index 1, which has been visited, and A is still met at 0.
    for (int i = objects.length() - 1; i >= 0; --i) {
        AcDbObjectPointer<AcDbObject> object(objects[i], AcDb::kForRead);
        if (object.openStatus() == Acad::eOk) continue;
        objects.removeAt(i);
        lost = true;
    }
    if (lost) AfxMessageBox(L"Es wurden Objekte gefunden, die mehr als einer Gruppe zugeordnet wurden!", MB_OK);
    if (objects.isEmpty()) return true;
    AcDbIdMapping map;
    // kDrcIgnore keeps the target's own layers, styles and other named records where a cloned one
    // has the same name.
    const Acad::ErrorStatus es = target.wblockCloneObjects(objects, modelSpace, map, AcDb::kDrcIgnore);
    return es == Acad::eOk;
}

namespace {

// A file of that very name, not the saved drawing that stands in for it.
bool fileOfItsOwn(const CString& path) {
    const std::optional<std::string> file = win::paths::toNative(path.GetString());
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error);
}

}  // namespace

bool copyDrawingFile(const CString& from, const CString& to, bool failIfExists) {
    if (failIfExists && GetFileAttributesW(to) != INVALID_FILE_ATTRIBUTES) return false;
    const CString source = fileOfItsOwn(from) ? from : CString(acdbDxfFileName(from.GetString()).c_str());
    const CString target = acdbDxfFileName(to.GetString()).c_str();
    // The flag is passed on because the earlier test looked at the name asked for, while the file
    // written may have another one.
    if (!CopyFileW(source, target, failIfExists ? TRUE : FALSE)) return false;
    // A file under the name itself would be read in place of the copy.
    if (target.CompareNoCase(to) != 0 && fileOfItsOwn(to)) return DeleteFileW(to) != FALSE;
    return true;
}
