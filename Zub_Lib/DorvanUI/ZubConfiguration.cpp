// Configuration values stored in a drawing's dictionary.
#include "ZubConfiguration.h"

#include <cstdlib>
#include <memory>

#include "AcApDocManager.h"
#include "AcApDocument.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrecord.h"
#include "DorvanUI.h"
#include "PDB_Error.h"
#include "ZubPlvxDict.h"
#include "detail/ZubTextLines.h"
#include "wincrt.h"

namespace {

// Moves named configuration values between lists in memory and extended records in a drawing's
// dictionary. A read turns each record's resbuf chain into m_buffer and copies that buffer out; a
// save copies a value into m_buffer and builds a chain from it. The buffer holds just the latest
// value, so it must be filled before StoreBuffer or WriteRecord runs. The static overloads that
// take a file name pick the working database or open a side database, then use the same member
// functions on it.
constexpr const wchar_t* kSource = L"ZubConfiguration";
constexpr const wchar_t* kDictionary = L"ZUB_CONFIGURATION";
// Values can be stored and read back as 5001, 5003 and 5005 only; the other type codes exist as
// results of DxfCodeToType, and ReadRecord turns them down.
constexpr int kTypeReal = 5001;
constexpr int kTypeShort = 5003;
constexpr int kTypeText = 5005;
constexpr int kTypeEntity = 5006;
constexpr int kTypePoint = 5009;
constexpr int kTypeLong = 5010;
constexpr short kGroupName = 1;
// Group 70 marks both the type and a short value, and group 1 both the name and a text value, so a
// node's place in the chain tells them apart, not its group number.
constexpr short kGroupType = 70;
constexpr short kGroupReal = 40;
constexpr short kGroupShort = 70;
constexpr short kGroupText = 1;

// Frees the whole chain from its head, so no node may be released on its own while a Chain owns
// it.
struct ChainRelease {
    void operator()(resbuf* chain) const { acutRelRb(chain); }
};
using Chain = std::unique_ptr<resbuf, ChainRelease>;

// The host's write lock on the current document for the life of the scope.
class CurrentDocumentLock {
public:
    CurrentDocumentLock() {
        AcApDocument* document = acDocManager ? acDocManager->curDocument() : nullptr;
        // The document is remembered only once the lock is granted, so the destructor never
        // unlocks what this object did not lock.
        if (document != nullptr && acDocManager->lockDocument(document, AcAp::kWrite) == Acad::eOk) m_document = document;
    }
    ~CurrentDocumentLock() {
        if (m_document != nullptr) acDocManager->unlockDocument(m_document);
    }
    // A copy would unlock the same document a second time.
    CurrentDocumentLock(const CurrentDocumentLock&) = delete;
    CurrentDocumentLock& operator=(const CurrentDocumentLock&) = delete;

private:
    AcApDocument* m_document = nullptr;
};

// The chain of one value: name, type code and value.
Chain chainOf(const ZUB_CObjCfgRecord& value) {
    // A real 2.5 named "H" becomes the nodes 1 "H", 70 5001, 40 2.5; RTNONE ends the argument
    // list. A type outside the three stored ones gives a null chain, which WriteRecord reports.
    const wchar_t* name = value.GetName();
    switch (value.GetIntType()) {
        case kTypeReal:
            return Chain(acutBuildList(kGroupName, name, kGroupType, kTypeReal, kGroupReal, value.GetDouble(name), RTNONE));
        case kTypeShort:
            return Chain(acutBuildList(kGroupName, name, kGroupType, kTypeShort, kGroupShort,
                                       static_cast<int>(value.GetShort(name)), RTNONE));
        case kTypeText:
            return Chain(acutBuildList(kGroupName, name, kGroupType, kTypeText, kGroupText, value.GetString(name), RTNONE));
        default: return nullptr;
    }
}

}  // namespace

ZubConfiguration::~ZubConfiguration() = default;

int ZubConfiguration::DxfCodeToType(int code) {
    // Codes outside 0 to 998 pass through unchanged, which is how a stored 5001 stays 5001. The
    // tests below depend on their order, since each relies on the earlier ones having taken the
    // lower codes: 40 fails the text and point tests and ends as a real at the limit 59.
    if (code < 0 || code >= 999) return code;
    if (code <= 9 || (code >= 100 && code <= 105) || (code >= 290 && code <= 319)) return kTypeText;
    if (code <= 37 || (code >= 370 && code <= 998)) return kTypePoint;
    if (code <= 59 || (code >= 106 && code <= 147)) return kTypeReal;
    if (code <= 79 || (code >= 148 && code <= 289)) return kTypeShort;
    if (code <= 99) return kTypeLong;
    return kTypeEntity;  // 320 to 369
}

AcDbDictionary* ZubConfiguration::OpenDictionary(bool forWrite, AcDbDatabase* database) {
    // The dictionary is returned open, and the caller has to close it on every path.
    if (database == nullptr) database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr) return nullptr;
    return getPlvxDict(kDictionary, forWrite ? AcDb::kForWrite : AcDb::kForRead, database);
}

int ZubConfiguration::ReadRecord(const AcDbXrecord& record) {
    resbuf* raw = nullptr;
    if (record.rbChain(&raw) != Acad::eOk) ZubInternalError(0, kSource, __LINE__);
    // The chain is owned before anything is checked, so each return below frees it.
    const Chain chain(raw);
    if (!chain) return 0;
    const resbuf* name = chain.get();
    if (name->restype != kGroupName || name->resval.rstring == nullptr || name->resval.rstring[0] == L'\0') {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    // The nodes are taken by position: name, type, value. A chain with fewer than three gives 0.
    const resbuf* type = name->rbnext;
    const resbuf* value = type ? type->rbnext : nullptr;
    if (value == nullptr) return 0;
    // Cleared only after the structure checks, so a malformed record leaves the previous buffer
    // contents in place, while an unsupported type leaves the buffer reset.
    m_buffer.Reset();
    // A second node that is not group 70 counts as code 0, which DxfCodeToType maps to text; the
    // record is then accepted only if its value sits under group 1.
    const int code = type->restype == kGroupType ? type->resval.rint : 0;
    switch (DxfCodeToType(code)) {
        case kTypeReal:
            // The value's group must fit the type before the matching member of the resval union
            // is read.
            return value->restype == kGroupReal && m_buffer.SetDouble(name->resval.rstring, value->resval.rreal);
        case kTypeShort:
            return value->restype == kGroupShort && m_buffer.SetShort(name->resval.rstring, value->resval.rint);
        case kTypeText:
            return value->restype == kGroupText && m_buffer.SetString(name->resval.rstring, value->resval.rstring);
        default: return 0;
    }
}

int ZubConfiguration::WriteRecord(AcDbXrecord& record) {
    if (!m_buffer.HasValue()) return 0;
    const Chain chain = chainOf(m_buffer);
    // The null test has to come first, because the chain is dereferenced in the same condition.
    if (!chain || record.setFromRbChain(*chain) != Acad::eOk) ZubInternalErrorText(0, kSource, __LINE__, m_buffer.GetName());
    return 1;
}

int ZubConfiguration::StoreBuffer(AcDbDictionary& dictionary) {
    const wchar_t* name = m_buffer.GetName();
    AcDbObjectId entry;
    // An existing record is rewritten in place and keeps its object id; only an unknown name gets
    // a new record.
    if (dictionary.getAt(name, entry) == Acad::eOk) {
        AcDbObjectPointer<AcDbXrecord> record(entry, AcDb::kForWrite);
        if (record.openStatus() != Acad::eOk) {
            ZubInternalErrorText(0, kSource, __LINE__, name);
            return 0;
        }
        WriteRecord(*record);
        return 1;
    }
    auto* record = new AcDbXrecord();
    AcDbObjectId added;
    // Until setAt succeeds the record belongs to this function and is deleted on failure.
    // Afterwards the database owns it, so it must be closed and not deleted.
    if (dictionary.setAt(name, record, added) != Acad::eOk) {
        ZubInternalErrorText(0, kSource, __LINE__, name);
        delete record;
        return 0;
    }
    WriteRecord(*record);
    record->close();
    return 1;
}

int ZubConfiguration::ReadAllValues(ZUB_CListCfgRecords& values, AcDbDatabase* database) {
    AcDbDictionary* dictionary = OpenDictionary(false, database);
    if (dictionary == nullptr) return 0;
    // The iterator is made while the dictionary is open and is all the loop needs, so the
    // dictionary can be closed before any record is opened.
    std::unique_ptr<AcDbDictionaryIterator> entries(dictionary->newIterator());
    dictionary->close();
    if (!entries) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    for (; !entries->done(); entries->next()) {
        AcDbObjectPointer<AcDbXrecord> record(entries->objectId(), AcDb::kForRead);
        // Entries that cannot be opened as extended records, or hold no readable value, are
        // skipped without failing the call.
        if (record.openStatus() != Acad::eOk || !ReadRecord(*record)) continue;
        // Each value gets its own object, because the next ReadRecord overwrites m_buffer.
        if (!values.AddValue(new ZUB_CObjCfgRecord(m_buffer))) {
            ZubInternalError(0, kSource, __LINE__);
            return 0;
        }
    }
    return 1;
}

int ZubConfiguration::SaveAllValues(ZUB_CListCfgRecords& values, AcDbDatabase* database) {
    // Declared before the dictionary is opened, so the lock is released last, after the dictionary
    // has been closed.
    const CurrentDocumentLock lock;
    AcDbDictionary* dictionary = OpenDictionary(true, database);
    if (dictionary == nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    int result = 1;
    for (POSITION at = values.GetHeadPosition(); at != nullptr && result;) {
        const auto* value = static_cast<const ZUB_CObjCfgRecord*>(values.GetNext(at));
        // The name serves as the dictionary key, so an empty one stops the save; values stored
        // earlier in the loop remain.
        if (value->GetName()[0] == L'\0' || !m_buffer.CopyFrom(*value)) {
            ZubInternalErrorText(0, kSource, __LINE__, value->GetName());
            result = 0;
            break;
        }
        result = StoreBuffer(*dictionary);
    }
    dictionary->close();
    return result;
}

int ZubConfiguration::ReadValue(ZUB_CObjCfgRecord& record, AcDbDatabase* database) {
    if (record.GetName()[0] == L'\0') {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    AcDbDictionary* dictionary = OpenDictionary(false, database);
    if (dictionary == nullptr) return 0;
    AcDbObjectId entry;
    const bool found = dictionary->getAt(record.GetName(), entry) == Acad::eOk;
    // The object id is enough to open the record, so the dictionary need not stay open.
    dictionary->close();
    if (!found) return 0;
    AcDbObjectPointer<AcDbXrecord> stored(entry, AcDb::kForRead);
    if (stored.openStatus() != Acad::eOk) {
        ZubInternalErrorText(0, kSource, __LINE__, record.GetName());
        return 0;
    }
    // Reading goes through m_buffer, so a stored record that cannot be read leaves the caller's
    // record untouched.
    if (!ReadRecord(*stored)) return 0;
    return record.CopyFrom(m_buffer);
}

int ZubConfiguration::SaveValue(ZUB_CObjCfgRecord& record, AcDbDatabase* database) {
    if (record.GetName()[0] == L'\0') {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    AcDbDictionary* dictionary = OpenDictionary(true, database);
    if (dictionary == nullptr) {
        ZubInternalErrorText(0, kSource, __LINE__, record.GetName());
        return 0;
    }
    int result = 0;
    // StoreBuffer takes both key and value from m_buffer, so the copy must succeed first.
    if (m_buffer.CopyFrom(record)) result = StoreBuffer(*dictionary);
    else ZubInternalErrorText(0, kSource, __LINE__, record.GetName());
    dictionary->close();
    return result;
}

namespace {

// Whether the file is the current drawing's: its file when that exists on disk (names compared
// regardless of case), else a drawing never saved whose name the given one contains.
bool isCurrentDrawing(const wchar_t* fileName) {
    AcApDocument* document = acDocManager ? acDocManager->curDocument() : nullptr;
    if (document == nullptr || document->fileName() == nullptr) return false;
    const wchar_t* own = document->fileName();
    // A file on disk must match by its whole name. For an unsaved "Drawing1.dwg", the given
    // "C:\Temp\Drawing1.dwg" matches because it contains that name; this second test does respect
    // case.
    if (dorvanui::detail::IsFile(own)) return _wcsicmp(own, fileName) == 0;
    return std::wcsstr(fileName, own) != nullptr;
}

}  // namespace

int ZubConfiguration::ReadAllValues(ZUB_CListCfgRecords& values, const wchar_t* fileName) {
    if (acDocManager == nullptr || acDocManager->curDocument() == nullptr || fileName == nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (working == nullptr) return 0;
    ZubConfiguration configuration;
    if (isCurrentDrawing(fileName)) return configuration.ReadAllValues(values, working);
    AcDbDatabase* side = nullptr;
    if (!ZUB_openDrawing(side, fileName, 0)) {
        ZubInternalErrorText(0, kSource, __LINE__, fileName);
        return 0;
    }
    // The result is kept until the side database is closed, which happens after success and
    // failure alike.
    const int result = configuration.ReadAllValues(values, side);
    ZUB_closeOtherDrawing(side, 0, CString());
    return result;
}

int ZubConfiguration::SaveAllValues(ZUB_CListCfgRecords& values, const wchar_t* fileName) {
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (working == nullptr || fileName == nullptr) return 0;
    ZubConfiguration configuration;
    const ACHAR* own = nullptr;
    if (working->getFilename(own) == Acad::eOk && own != nullptr && _wcsicmp(own, fileName) == 0)
        return configuration.SaveAllValues(values, working);
    AcDbDatabase* side = nullptr;
    if (!ZUB_openDrawing(side, fileName, 0)) {
        ZubInternalErrorText(0, kSource, __LINE__, fileName);
        return 0;
    }
    int result = configuration.SaveAllValues(values, side);
    // The values go back into the file, so that the call does what it says.
    const CString target(fileName);
    // This runs even when a value failed, so the values stored before it still go to the file. If
    // writing fails, the result becomes 0 although the side database took the values.
    if (!ZUB_closeOtherDrawing(side, 1, target)) {
        ZubInternalErrorText(0, kSource, __LINE__, fileName);
        ZUB_closeOtherDrawing(side, 0, CString());
        result = 0;
    }
    return result;
}
