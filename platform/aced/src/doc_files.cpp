// Drawings into documents and back to files: open, new, save and close.
#include "aced/documents.h"

#include <filesystem>
#include <memory>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "AcDbHostApplicationServices.h"
#include "command_exec_host.h"
#include "doc_state.h"
#include "editor_notify.h"
#include "win/paths.h"
#include "win/text.h"

namespace aced::documents {

namespace {

using detail::notifyEditorReactors;

// Looks at the second character only, so "C:a.dwg" counts as having a drive although it is not an
// absolute path.
bool hasDrive(const std::wstring& name) { return name.size() >= 2 && name[1] == L':'; }

// The name the document shows: the host's form of an absolute path. Names with a drive letter
// are kept as given.
std::wstring documentName(const std::wstring& fileName, const std::string& native) {
    if (hasDrive(fileName)) return fileName;
    std::error_code ec;
    // The error_code form does not throw for a path that cannot be resolved; the native name is
    // then used unchanged. Normalising works on the text alone: "/a/../b.dxf" becomes "/b.dxf".
    std::filesystem::path absolute = std::filesystem::absolute(native, ec);
    return win::paths::fromNative(ec ? native : absolute.lexically_normal().string());
}

AcDbHostApplicationServices& services() { return *acdbHostApplicationServices(); }

// Reads the file into the new, empty database of a document being made, with the editor told
// as the host tells it. eOk, or the reader's status (the document is then taken back).
Acad::ErrorStatus readInto(AcApDocument* doc, const std::wstring& fileName, std::wstring* message) {
    AcDbDatabase* db = doc->database();
    // Remembered for the failure path. After a successful read the new database stays the working
    // one, and finishCreate then makes its document current.
    AcDbDatabase* before = services().workingDatabase();
    services().setWorkingDatabase(db);
    notifyEditorReactors([&](AcEditorReactor* r) { r->beginDxfIn(db); });
    const Acad::ErrorStatus es = acdbReadDrawingFile(db, fileName.c_str(), message);
    if (es == Acad::eOk) {
        notifyEditorReactors([&](AcEditorReactor* r) { r->dxfInComplete(db); });
        return es;
    }
    // Reactors hear of the abort and the coming destruction while the database still exists. The
    // former working database is put back before cancelCreate hands over the failed one, which is
    // deleted when gone leaves scope. The caller's document pointer is dead from then on.
    notifyEditorReactors([&](AcEditorReactor* r) { r->abortDxfIn(db); });
    notifyEditorReactors([&](AcEditorReactor* r) { r->databaseToBeDestroyed(db); });
    services().setWorkingDatabase(before);
    std::unique_ptr<AcDbDatabase> gone = detail::cancelCreate(doc);
    return es;
}

}  // namespace

Acad::ErrorStatus openDrawing(const std::wstring& fileName, AcApDocument*& doc, std::wstring* message) {
    std::optional<std::string> native = win::paths::toNative(fileName);
    // Checked before a document is made, so a missing file causes no reactor calls and leaves the
    // document list alone.
    if (!native || !acdbDrawingFilePath(fileName.c_str())) {
        if (message) *message = L"no such file";
        return Acad::eFileNotFound;
    }
    std::wstring name = documentName(fileName, *native);
    // The database starts without the default drawing content, since the file is to fill it.
    AcApDocument* created = detail::beginCreate(std::make_unique<AcDbDatabase>(false, false), name, false);
    AcDbDatabase* db = created->database();
    // beginDwgOpen and dwgFileOpened get a writable buffer. A reactor that writes into it changes
    // this copy, not the name the document holds.
    std::wstring mutableName = name;
    notifyEditorReactors([&](AcEditorReactor* r) { r->beginDwgOpen(mutableName.data()); });
    notifyEditorReactors([&](AcEditorReactor* r) { r->databaseConstructed(db); });
    const Acad::ErrorStatus es = readInto(created, fileName, message);
    // readInto has already taken the document back, so created must not be touched here and doc
    // keeps the caller's value.
    if (es != Acad::eOk) return es;
    notifyEditorReactors([&](AcEditorReactor* r) { r->endDwgOpen(name.c_str(), db); });
    notifyEditorReactors([&](AcEditorReactor* r) { r->dwgFileOpened(db, mutableName.data()); });
    detail::finishCreate(created);
    notifyEditorReactors([&](AcEditorReactor* r) { r->initialDwgFileOpenComplete(db); });
    doc = created;
    return Acad::eOk;
}

Acad::ErrorStatus newDrawing(AcApDocument*& doc, const std::wstring& templateName, std::wstring* message) {
    // Without a template the database builds its default content itself; with one it starts empty
    // and is filled by readInto.
    const bool fromTemplate = !templateName.empty();
    if (fromTemplate) {
        if (!acdbDrawingFilePath(templateName.c_str())) {
            if (message) *message = L"no such file";
            return Acad::eFileNotFound;
        }
    }
    // Takes the next untitled number. A template that is not found returns above without using one
    // up, but a template that fails to read has already used its number.
    AcApDocument* created = detail::beginCreate(std::make_unique<AcDbDatabase>(!fromTemplate, false),
                                                detail::nextUntitledName(), true);
    AcDbDatabase* db = created->database();
    notifyEditorReactors([&](AcEditorReactor* r) { r->databaseConstructed(db); });
    if (fromTemplate) {
        const Acad::ErrorStatus es = readInto(created, templateName, message);
        if (es != Acad::eOk) return es;
        // The new drawing must not keep the template's file name as its own.
        db->setFilename(L"");
    }
    detail::finishCreate(created);
    doc = created;
    return Acad::eOk;
}

Acad::ErrorStatus saveDrawing(AcApDocument* doc, const std::wstring& fileName, std::wstring* message) {
    // A closed document is refused here, before doc is dereferenced.
    if (!detail::isOpen(doc) || fileName.empty()) return Acad::eInvalidInput;
    std::optional<std::string> native = win::paths::toNative(fileName);
    if (!native) {
        if (message) *message = L"the drive does not exist";
        return Acad::eFileNotFound;
    }
    AcDbDatabase* db = doc->database();
    const std::wstring name = documentName(fileName, *native);
    notifyEditorReactors([&](AcEditorReactor* r) { r->beginSave(db, name.c_str()); });
    // Comes before the write, so that what it changes in the database reaches the file.
    detail::updateExtents(db);
    notifyEditorReactors([&](AcEditorReactor* r) { r->beginDxfOut(db); });
    const Acad::ErrorStatus es = acdbSaveDrawingFile(db, fileName.c_str(), false, 16, message);
    if (es != Acad::eOk) {
        // The aborts mirror the begin calls in reverse: the inner output first, then the save
        // around it.
        notifyEditorReactors([&](AcEditorReactor* r) { r->abortDxfOut(db); });
        notifyEditorReactors([&](AcEditorReactor* r) { r->abortSave(db); });
        return es;
    }
    notifyEditorReactors([&](AcEditorReactor* r) { r->dxfOutComplete(db); });
    detail::DocumentData& data = detail::dataOf(doc);
    // Reached only after a successful write: a failed save keeps the old name, the untitled mark
    // and DBMOD. Saving under another name renames the open document.
    data.fileName = name;
    data.untitled = false;
    data.dbmod = 0;
    notifyEditorReactors([&](AcEditorReactor* r) { r->saveComplete(db, name.c_str()); });
    return Acad::eOk;
}

// Takes the current document, else the active one, else the first that the iterator finds. It
// stops as soon as a close is refused, for example because a command is running; otherwise the
// loop would try the same document forever.
void closeAll(bool tellReactors) {
    for (;;) {
        AcApDocument* doc = acDocManager->curDocument();
        if (doc == nullptr) doc = acDocManager->mdiActiveDocument();
        if (doc == nullptr) {
            std::unique_ptr<AcApDocumentIterator> it(acDocManager->newAcApDocumentIterator());
            if (!it->done()) doc = it->document();
        }
        if (doc == nullptr || detail::closeDocument(doc, tellReactors) != Acad::eOk) return;
    }
}

int lockCount(const AcApDocument* doc) {
    return detail::isOpen(doc) ? static_cast<int>(detail::dataOf(doc).locks.size()) : 0;
}

}  // namespace aced::documents

Acad::ErrorStatus AcApDocManager::appContextNewDocument(const ACHAR* pszTemplateName) {
    // finishCreate activates the new document without looking at this setting, so it has to be
    // tested before anything is made.
    if (!isDocumentActivationEnabled()) return Acad::eNotApplicable;
    AcApDocument* doc = nullptr;
    return aced::documents::newDrawing(doc, pszTemplateName ? pszTemplateName : L"");
}

Acad::ErrorStatus AcApDocManager::appContextOpenDocument(const ACHAR* pszDrawingName) {
    if (pszDrawingName == nullptr) return Acad::eInvalidInput;
    if (!isDocumentActivationEnabled()) return Acad::eNotApplicable;
    AcApDocument* doc = nullptr;
    return aced::documents::openDrawing(pszDrawingName, doc);
}
