#include "WessicDisplayCopy.h"

#include <memory>
#include <new>
#include <string>

#include "AecDisplay.h"
#include "ZubBindUI.h"
#include "afxmsgbox.h"
#include "detail/ZubScopedObject.h"

namespace {

using zub::detail::ScopedObject;

// The fixed texts of the two failures (not taken from a language library).
constexpr const wchar_t* kNotCreated = L"Datatabase konnte nicht erzeugt werden!";
constexpr const wchar_t* kNotRead = L"Datatbase konnte nicht gelesen werden!";

// A copy in `target` of the source set `sourceSetId` under the set's name, holding the target's
// representations of the names the source set holds; null when the target has a set of that name
// already or the copy cannot be made.
AcDbObjectId copyDisplaySet(AcDbDatabase* target, const AcDbObjectId& sourceSetId) {
    AecDbDispSet* raw = nullptr;
    if (aecOpenObject(raw, sourceSetId, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
    ScopedObject<AecDbDispSet> source(raw);
    const std::wstring name = aecStyleName(sourceSetId);
    AcDbObjectId copyId;
    if (name.empty() || aecDisplaySetId(target, name.c_str(), copyId) == Acad::eOk) return AcDbObjectId();
    if (aecAddDisplaySet(target, name.c_str(), copyId) != Acad::eOk) return AcDbObjectId();
    AecDbDispSet* copy = nullptr;
    if (aecOpenObject(copy, copyId, AcDb::kForWrite) != Acad::eOk) return copyId;
    ScopedObject<AecDbDispSet> opened(copy);
    for (int i = 0; i < source->repCount(); ++i) {
        AecDbDispRep* rep = nullptr;
        if (aecOpenObject(rep, source->repAt(i), AcDb::kForRead) != Acad::eOk) continue;
        const std::wstring repName = rep->name();
        rep->close();
        AcDbObjectId targetRep;
        if (aecRepByName(target, repName.c_str(), targetRep) == Acad::eOk) copy->addRep(targetRep);
    }
    return copyId;
}

// Adds the copy of the open source configuration to `target` under `newName`.
void copyConfiguration(AcDbDatabase* target, const CString& newName, const AecDbDispConfig* source) {
    AcDbObjectId copyId;
    if (aecAddDisplayConfig(target, newName.GetString(), copyId) != Acad::eOk) return;
    AecDbDispConfig* raw = nullptr;
    if (aecOpenObject(raw, copyId, AcDb::kForWrite) != Acad::eOk) return;
    ScopedObject<AecDbDispConfig> copy(raw);
    copy->setAlternateName(source->alternateName());
    copy->setTransientName(source->transientName());
    copy->setFlag(source->flag());
    for (const AecDbDispConfig::Entry& entry : source->entries()) {
        const AcDbObjectId setId = copyDisplaySet(target, entry.setId);
        if (!setId.isNull()) copy->setEntry(entry.viewDirection, setId);
    }
}

}  // namespace

void copyDisplayConfiguration(const CString& newName, AcDbDatabase* target, const CString& sourceFile,
                              const CString& sourceName) {
    AcDbObjectId existing;
    if (target == nullptr || aecDisplayConfigNames(target).empty() ||
        aecDisplayConfigId(target, newName.GetString(), existing) == Acad::eOk)
        return;
    std::unique_ptr<AcDbDatabase> source(new (std::nothrow) AcDbDatabase(false, true));
    if (!source) {
        AfxMessageBox(kNotCreated, MB_OK);
        return;
    }
    if (readDwgDbxAfterNew(source.get(), sourceFile.GetString()) == 0) {
        AfxMessageBox(kNotRead, MB_OK);
        return;
    }
    AcDbObjectId sourceId;
    if (aecDisplayConfigId(source.get(), sourceName.GetString(), sourceId) != Acad::eOk) return;
    AecDbDispConfig* raw = nullptr;
    if (aecOpenObject(raw, sourceId, AcDb::kForRead) != Acad::eOk) return;
    ScopedObject<AecDbDispConfig> config(raw);
    copyConfiguration(target, newName, config.get());
}
