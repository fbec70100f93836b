/*
 * Answers a document's queries from its DocumentData, which DocumentAccess::make attaches right
 * after construction; the accessors read it unchecked, so a document has to be made there.
 */
#include "AcApDocument.h"

#include "AcDbDatabase.h"
#include "AcDbDatabaseReactor.h"
#include "doc_state.h"
#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcApDocument, AcRxObject)

namespace aced::detail {

// Detaches the watcher while both it and the database still exist. When closing or cancelling has
// already reset the watcher, nothing is left to do.
DocumentData::~DocumentData() {
    if (watcher && database) database->removeReactor(watcher.get());
}

std::unique_ptr<AcApDocument> DocumentAccess::make() {
    std::unique_ptr<AcApDocument> doc(new AcApDocument());
    doc->data_ = std::make_unique<DocumentData>();
    return doc;
}

}  // namespace aced::detail

AcApDocument::AcApDocument() = default;
AcApDocument::~AcApDocument() = default;

const ACHAR* AcApDocument::fileName() const { return data_->fileName.c_str(); }
AcDbDatabase* AcApDocument::database() const { return data_->database.get(); }

const ACHAR* AcApDocument::docTitle() const {
    if (!data_->title.empty()) return data_->title.c_str();
    const std::wstring& name = data_->fileName;
    std::size_t slash = name.find_last_of(L"\\/");
    // Kept in the document so that the returned pointer outlives the call. "C:\a\b.dwg" gives
    // "b.dwg", and a name without a slash is used whole.
    data_->titleBuffer = slash == std::wstring::npos ? name : name.substr(slash + 1);
    return data_->titleBuffer.c_str();
}

void AcApDocument::setDocTitle(const ACHAR* title) { data_->title = title ? title : L""; }
bool AcApDocument::isUntitled() const { return data_->untitled; }
bool AcApDocument::isReadOnly() const { return data_->readOnly; }

AcAp::DocLockMode AcApDocument::lockMode(bool) const { return myLockMode(); }

// The newest lock, at the back of the list, sets the mode.
AcAp::DocLockMode AcApDocument::myLockMode() const {
    return data_->locks.empty() ? AcAp::kNotLocked : data_->locks.back().mode;
}

bool AcApDocument::isQuiescent() const { return data_->runningCommands == 0; }
bool AcApDocument::isCommandInputInactive() const { return data_->runningCommands > 0; }
