// Filing of the fields every object has.
//
// DWG order (all filer types):
//   1. soft pointer   owner
//   2. Int32 n, then n soft pointers   persistent reactors
//   3. hard ownership   extension dictionary
//   4. Int32 a, the applications with extended data; per application: String name, Int32 k,
//      then k items, each Int16 group code and the value by its type (String for texts and
//      handles, Double, Point3d, Int16, Int32, Int64, BChunk, soft pointer for ids)
// DXF (dxfOutFields): 5 handle, 102 "{ACAD_REACTORS" 330... 102 "}", 102 "{ACAD_XDICTIONARY"
// 360 102 "}", 330 owner. dxfOut adds 0 with the class's DXF name before, and the extended
// data (1001 and its groups per application) after the class's fields.
#include "AcDbObject.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbDxfItem.h"
#include "core/DwgCount.h"
#include "core/ItemFiling.h"
#include "core/Store.h"

using acdbcore::ObjectState;

namespace {

constexpr Adesk::Int32 kMaxCount = 1 << 24;   // a count beyond this is a damaged stream

}  // namespace

// Writes each list as its count followed by its elements, which is how dwgInFields knows where a
// list ends. The stream carries no tags, so a field added or moved here must be added or moved in
// dwgInFields at the same place. Write errors are not tested one by one; the filer's status is
// returned at the end.
Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    const ObjectState& s = *m_state;
    pFiler->writeSoftPointerId(s.owner);
    pFiler->writeInt32(static_cast<Adesk::Int32>(s.persistentReactors.size()));
    for (AcDbObjectId id : s.persistentReactors) pFiler->writeSoftPointerId(id);
    pFiler->writeHardOwnershipId(s.extDict);
    pFiler->writeInt32(static_cast<Adesk::Int32>(s.xdata.size()));
    for (const acdbcore::XDataApp& app : s.xdata) {
        pFiler->writeString(app.appName);
        pFiler->writeInt32(static_cast<Adesk::Int32>(app.items.size()));
        for (const AcDbDxfItem& item : app.items) acdbcore::writeDwgItem(pFiler, item);
    }
    return pFiler->filerStatus();
}

// Reads the whole record into locals and stores them only after the last read has succeeded. A
// stream that breaks off in the third application therefore leaves owner, reactors, dictionary and
// extended data as they were.
Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* pFiler) {
    assertWriteEnabled();
    AcDbSoftPointerId owner;
    std::vector<AcDbObjectId> reactors;
    AcDbHardOwnershipId extDict;
    std::vector<acdbcore::XDataApp> xdata;
    Adesk::Int32 n = 0;
    if (pFiler->readSoftPointerId(&owner) != Acad::eOk) return pFiler->filerStatus();
    if (acdbcore::readCount(pFiler, n, kMaxCount) != Acad::eOk) return pFiler->filerStatus();
    for (Adesk::Int32 i = 0; i < n; ++i) {
        AcDbSoftPointerId id;
        if (pFiler->readSoftPointerId(&id) != Acad::eOk) return pFiler->filerStatus();
        reactors.push_back(id);
    }
    if (pFiler->readHardOwnershipId(&extDict) != Acad::eOk) return pFiler->filerStatus();
    if (acdbcore::readCount(pFiler, n, kMaxCount) != Acad::eOk) return pFiler->filerStatus();
    for (Adesk::Int32 i = 0; i < n; ++i) {
        acdbcore::XDataApp app;
        Adesk::Int32 k = 0;
        if (pFiler->readString(app.appName) != Acad::eOk) return pFiler->filerStatus();
        if (acdbcore::readCount(pFiler, k, kMaxCount) != Acad::eOk) return pFiler->filerStatus();
        for (Adesk::Int32 j = 0; j < k; ++j) {
            AcDbDxfItem item;
            if (acdbcore::readDwgItem(pFiler, item) != Acad::eOk) return pFiler->filerStatus();
            app.items.push_back(std::move(item));
        }
        xdata.push_back(std::move(app));
    }
    ObjectState& s = *m_state;
    // A clone's owner is whoever placed it (clone and id-translation filers leave it alone).
    const AcDb::FilerType type = pFiler->filerType();
    // The owner had to be read even where it is dropped: it stands first in the stream, and
    // skipping it would shift each later read.
    if (type != AcDb::kDeepCloneFiler && type != AcDb::kWblockCloneFiler && type != AcDb::kIdXlateFiler)
        s.owner = owner;
    s.persistentReactors = std::move(reactors);
    s.extDict = extDict;
    s.xdata = std::move(xdata);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbObject::dwgOut(AcDbDwgFiler* pFiler) const {
    if (pFiler == nullptr) return Acad::eNullObjectPointer;
    return dwgOutFields(pFiler);
}

Acad::ErrorStatus AcDbObject::dwgIn(AcDbDwgFiler* pFiler) {
    if (pFiler == nullptr) return Acad::eNullObjectPointer;
    return dwgInFields(pFiler);
}

Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    const ObjectState& s = *m_state;
    AcDbHandle handle;
    getAcDbHandle(handle);
    pFiler->writeAcDbHandle(AcDb::kDxfHandle, handle);
    // An empty list writes no group at all. dxfInFields then sees no reactors and keeps those the
    // object has.
    if (!s.persistentReactors.empty()) {
        pFiler->writeString(AcDb::kDxfControlString, L"{ACAD_REACTORS");
        for (AcDbObjectId id : s.persistentReactors) pFiler->writeObjectId(AcDb::kDxfSoftPointerId, id);
        pFiler->writeString(AcDb::kDxfControlString, L"}");
    }
    if (!s.extDict.isNull()) {
        pFiler->writeString(AcDb::kDxfControlString, L"{ACAD_XDICTIONARY");
        pFiler->writeObjectId(AcDb::kDxfHardOwnershipId, s.extDict);
        pFiler->writeString(AcDb::kDxfControlString, L"}");
    }
    // This 330 stands outside the braces, which is how dxfInFields tells the owner from the 330s
    // of the reactors.
    pFiler->writeObjectId(AcDb::kDxfSoftPointerId, s.owner);
    return pFiler->filerStatus();
}

namespace {

AcDbObjectId idOf(const resbuf& rb) {
    AcDbObjectId id;
    acdbGetObjectId(id, rb.resval.rlname);
    return id;
}

std::wstring textOf(const resbuf& rb) { return rb.resval.rstring != nullptr ? rb.resval.rstring : L""; }

}  // namespace

// Reads groups until one that is none of 5, 330 or 102, and pushes that one back for the derived
// class. For 102 "{ACAD_REACTORS", 330 A, 330 B, 102 "}", 330 C, 100, the reactors become A and B,
// the owner becomes C, and the 100 is left for the next reader.
Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* pFiler) {
    assertWriteEnabled();
    ObjectState& s = *m_state;
    // When the filer edits an existing object the references are still read, to move past them,
    // but none is stored.
    const bool takeRefs = !pFiler->isModifyingExistingObject();
    std::vector<AcDbObjectId> reactors;
    AcDbObjectId extDict;
    // Starts from the present owner so that data without a 330 outside the groups leaves it
    // unchanged.
    AcDbObjectId owner = s.owner;
    // These flags turn true on the first reference, not on the opening 102, so a missing group and
    // an empty one both keep the old value.
    bool sawReactors = false;
    bool sawDict = false;
    resbuf rb;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        if (rb.restype == AcDb::kDxfHandle) continue;   // handles are the file reader's affair
        if (rb.restype == AcDb::kDxfSoftPointerId) {
            owner = idOf(rb);
            continue;
        }
        if (rb.restype != AcDb::kDxfControlString) {
            pFiler->pushBackItem();
            break;
        }
        // A 102 group opens an application group that runs to the 102 "}".
        const std::wstring tag = textOf(rb);
        // The tag was copied out beforehand because each read overwrites rb. Groups with other
        // tags are read to their end and dropped, and whatever 102 comes next ends the group,
        // since its text is not compared.
        while (pFiler->readItem(&rb) == Acad::eOk) {
            if (rb.restype == AcDb::kDxfControlString) break;
            if (tag == L"{ACAD_REACTORS" && rb.restype == AcDb::kDxfSoftPointerId) {
                reactors.push_back(idOf(rb));
                sawReactors = true;
            } else if (tag == L"{ACAD_XDICTIONARY" && rb.restype == AcDb::kDxfHardOwnershipId) {
                extDict = idOf(rb);
                sawDict = true;
            }
        }
    }
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    if (takeRefs) {
        s.owner = owner;
        if (sawReactors) s.persistentReactors = std::move(reactors);
        if (sawDict) s.extDict = extDict;
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfOut(AcDbDxfFiler* pFiler) const {
    if (pFiler == nullptr) return Acad::eNullObjectPointer;
    AcRxClass* cls = isA();
    const ACHAR* name = cls != nullptr ? cls->dxfName() : nullptr;
    if (name == nullptr || *name == 0) name = cls != nullptr ? cls->name() : L"";
    pFiler->writeString(AcDb::kDxfStart, name);
    if (Acad::ErrorStatus es = dxfOutFields(pFiler); es != Acad::eOk) return es;
    for (const acdbcore::XDataApp& app : m_state->xdata) {
        pFiler->writeString(AcDb::kDxfRegAppName, app.appName.c_str());
        for (const AcDbDxfItem& item : app.items) {
            // The resbuf belongs to this loop and is released as soon as it has been written.
            resbuf* rb = item.toResbuf();
            if (rb == nullptr) {
                pFiler->setError(Acad::eOutOfMemory, L"");
                break;
            }
            pFiler->writeItem(*rb);
            acutRelRb(rb);
        }
    }
    return pFiler->filerStatus();
}

// Takes an optional leading 0 group, lets dxfInFields read the fields, then gathers the extended
// data that follows. The class's dxfInFields has to push back the first group of the extended
// data, or it would be missing here.
Acad::ErrorStatus AcDbObject::dxfIn(AcDbDxfFiler* pFiler) {
    if (pFiler == nullptr) return Acad::eNullObjectPointer;
    resbuf rb;
    if (pFiler->readItem(&rb) == Acad::eOk && rb.restype != AcDb::kDxfStart) pFiler->pushBackItem();
    if (Acad::ErrorStatus es = dxfInFields(pFiler); es != Acad::eOk) return es;
    // Extended data after the class's groups; the applications were registered by the file.
    std::vector<acdbcore::XDataApp> xdata;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        if (rb.restype == AcDb::kDxfXDataStart) continue;
        if (rb.restype == AcDb::kDxfRegAppName) {
            // Later items go to the last application in the list, so a 1001 must come before its
            // values.
            xdata.push_back({textOf(rb), {}});
            continue;
        }
        // A value with no application before it, or a group below 1000, is not taken as extended
        // data and goes back to the filer.
        if (xdata.empty() || rb.restype < 1000) {
            pFiler->pushBackItem();
            break;
        }
        AcDbDxfItem item;
        if (AcDbDxfItem::fromResbuf(rb, item)) xdata.back().items.push_back(std::move(item));
    }
    // Data without a 1001 group keeps the extended data the object already has.
    if (!xdata.empty()) {
        m_state->xdata = std::move(xdata);
        m_state->modifiedXData = true;
    }
    return pFiler->filerStatus();
}
