// Exchange of named objects with another drawing file, opened as a side database for the length
// of one export or import.
#include "ArchCBasisNOD.h"

#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "CResourceManager.h"
#include "PDB_Error.h"
#include "ZubBindUI.h"
#include "ZubResString.h"
#include "ZubPlvxDict.h"
#include "acedinput.h"
#include "acedsysvar.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"

using zub::detail::ScopedObject;

namespace {

constexpr UINT kTextChooseDrawing = 39450;
constexpr UINT kTextIsWorkingDrawing = 39451;
constexpr UINT kTextExportTitle = 39452;
constexpr UINT kTextImportTitle = 39453;
constexpr const wchar_t* kStandardName = L"STANDARD";
constexpr int kOpenDialogFlags = 34;

// The module's side-database slot: export and import are not re-entrant.
struct OtherDrawing {
    std::unique_ptr<AcDbDatabase> db;
    CString path;
    int needSave = 0;
};

// The state is built on the first call and shared by the methods below. A second export or import
// started during the first would replace its database and path.
OtherDrawing& other() {
    static OtherDrawing state;
    return state;
}

// Releases a result buffer's text on every path.
struct StringResult {
    resbuf rb{};
    StringResult() { rb.restype = RTSTR; rb.resval.rstring = nullptr; }
    ~StringResult() {
        if (rb.restype == RTSTR && rb.resval.rstring != nullptr) std::free(rb.resval.rstring);
    }
    // A copy would hold the same text pointer, and both destructors would free it.
    StringResult(const StringResult&) = delete;
    StringResult& operator=(const StringResult&) = delete;
};

// The text is copied into the returned CString before the StringResult is destroyed and frees its
// buffer. A failed query, a variable that is not text and a null text all give an empty string.
CString hostString(const wchar_t* name) {
    StringResult value;
    if (acedGetVar(name, &value.rb) != RTNORM || value.rb.restype != RTSTR ||
        value.rb.resval.rstring == nullptr)
        return CString();
    return CString(value.rb.resval.rstring);
}

}  // namespace

// The slot keeps ownership: the pointer is good only until closeOtherDrawing or a further
// openOtherDrawing deletes the database.
AcDbDatabase* ArchCBasisNOD::getpOtherDrawing() { return other().db.get(); }
int ArchCBasisNOD::getbOtherDrawingNeedSave() { return other().needSave; }
void ArchCBasisNOD::setbOtherDrawingNeedSave(const int& needSave) { other().needSave = needSave; }

// Each turn of the loop asks for one file. A cancelled dialog gives 0, the working drawing's own
// path leads to a retry question, and another path goes on to the reading. The path stays in the
// slot because closeOtherDrawing saves to it.
int ArchCBasisNOD::openOtherDrawing(const CString& givenTitle) {
    const CString title = givenTitle.IsEmpty() ? CString(ZubLoadResString(kTextChooseDrawing))
                                               : givenTitle;
    for (;;) {
        StringResult chosen;
        {
            CResourceManager scope(0);
            if (ArchGetAcadResourceInstance() == nullptr) return 0;
            if (acedGetFileD(title, nullptr, L"Dwg;Dwt;DBf", kOpenDialogFlags, &chosen.rb) != RTNORM ||
                chosen.rb.restype != RTSTR || chosen.rb.resval.rstring == nullptr)
                return 0;
        }
        other().path = chosen.rb.resval.rstring;
        // DWGPREFIX ends with a separator, so plain joining gives the full path: "C:\Jobs\" and
        // "Plan.dwg" make "C:\Jobs\Plan.dwg", which a choice of "c:\jobs\plan.dwg" matches because
        // case is ignored.
        const CString prefix = hostString(L"DWGPREFIX");
        const CString name = hostString(L"DWGNAME");
        if (!prefix.IsEmpty() && !name.IsEmpty() && (prefix + name).CompareNoCase(other().path) == 0) {
            const CString question = title + ZubLoadResString(kTextIsWorkingDrawing);
            int answer = 0;
            // When the question call fails, its text is reported instead and the answer counts as
            // cancel, so the loop cannot go round without the user.
            if (!PDB_Alter_RetryCancel(&answer, L"%s", static_cast<const wchar_t*>(question))) {
                ZubInternalErrorText(0, __FILE__, __LINE__, question);
                answer = 0;
            }
            if (answer == 0) return 0;
            continue;
        }
        break;
    }
    // The false leaves the new database empty, as reading a drawing file into it requires; the
    // true ties it to no document. The assignment deletes a database still held in the slot.
    other().db = std::make_unique<AcDbDatabase>(false, true);
    if (!ZUB_CHECK(readDwgDbxAfterNew(other().db.get(), other().path))) {
        other().db.reset();
        return 0;
    }
    // Nothing is written into this drawing yet: a flag left from an earlier call must not save it.
    other().needSave = 0;
    return 1;
}

// With no side database this returns 1 and changes nothing. The save must come before the reset
// that deletes the database; after a failed save the database is deleted all the same and its
// changes are dropped.
int ArchCBasisNOD::closeOtherDrawing() {
    OtherDrawing& state = other();
    if (!state.db) return 1;
    int result = 1;
    if (!state.path.IsEmpty() && state.needSave &&
        state.db->saveAs(state.path, true, AcDb::kDHL_CURRENT) != Acad::eOk) {
        ZubInternalErrorText(0, __FILE__, __LINE__, state.path);
        result = 0;
    }
    state.db.reset();
    state.needSave = 0;
    return result;
}

int ArchCBasisNOD::exportToOtherDrawing(const CString& dictName, const CString& key) {
    int result = 0;
    {
        // The dictionary is closed before the other drawing is saved and closed.
        const ScopedObject<AcDbDictionary> dict(getPlvxDict(dictName, AcDb::kForRead, nullptr));
        if (!ZUB_CHECK(dict)) return 0;
        if (!openOtherDrawing(ZubLoadResString(kTextExportTitle))) return 0;
        // Takes over the opened entry, so that it is closed on every path, also when it is
        // skipped. The name test heeds case: "STANDARD" is left out, "Standard" would be copied.
        const auto exportEntry = [](AcDbObject* raw) {
            const ScopedObject<AcDbObject> obj(raw);
            auto* named = ArchCBasisNOD::cast(obj.get());
            if (named != nullptr && named->getcStrUnicName().Compare(kStandardName) != 0)
                named->copyToOtherDrawing(nullptr);
        };
        if (key.IsEmpty()) {
            std::unique_ptr<AcDbDictionaryIterator> it(dict->newIterator());
            if (it) {
                for (; !it->done(); it->next()) {
                    AcDbObject* obj = nullptr;
                    if (it->getObject(obj, AcDb::kForRead) != Acad::eOk || obj == nullptr) continue;
                    exportEntry(obj);
                }
                result = 1;
            }
        } else {
            AcDbObject* obj = nullptr;
            if (dict->getAt(key, obj, AcDb::kForRead) == Acad::eOk && obj != nullptr) {
                exportEntry(obj);
                result = 1;
            }
        }
    }
    if (!closeOtherDrawing()) result = 0;
    return result;
}

int ArchCBasisNOD::importFromOtherDrawing(const CString& dictName, const CString& unicName) {
    if (!openOtherDrawing(ZubLoadResString(kTextImportTitle)) || getpOtherDrawing() == nullptr)
        return 0;
    int result = 0;
    // The dictionary lives only as long as this if statement and each entry only for one turn of
    // the loop, so both are closed before closeOtherDrawing deletes the database they belong to.
    if (const ScopedObject<AcDbDictionary> dict(getPlvxDict(dictName, AcDb::kForRead, getpOtherDrawing()));
        ZUB_CHECK(dict)) {
        std::unique_ptr<AcDbDictionaryIterator> it(dict->newIterator());
        if (it) {
            for (; !it->done(); it->next()) {
                AcDbObject* raw = nullptr;
                if (it->getObject(raw, AcDb::kForRead) != Acad::eOk || raw == nullptr) continue;
                const ScopedObject<AcDbObject> obj(raw);
                auto* named = ArchCBasisNOD::cast(obj.get());
                // An empty name takes every named object, "STANDARD" included. The result is 1
                // once the entries have been walked, even when no name matched.
                if (named != nullptr &&
                    (unicName.IsEmpty() || named->getcStrUnicName().Compare(unicName) == 0))
                    named->copyFromOtherDrawing();
            }
            result = 1;
        }
    }
    // An import writes into the working drawing only: the drawing read from is not saved.
    setbOtherDrawingNeedSave(0);
    closeOtherDrawing();
    return result;
}
