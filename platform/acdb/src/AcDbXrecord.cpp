/*
 * Stores a free-form list of typed group values on an object and converts it to and from resbuf
 * chains, DWG and DXF. Data enters through setFromRbChain or one of the two input methods; each
 * builds a separate list and moves it into m_items only at the end, so a failure leaves the old
 * contents in place. The flag for translating references is filed in DWG only.
 */
#include "AcDbXrecord.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "core/DwgCount.h"
#include "core/ItemFiling.h"

using AcDbDxf::ValueType;

AcDbXrecord::AcDbXrecord() = default;
AcDbXrecord::~AcDbXrecord() = default;

// Builds a new chain on each call, which the caller releases with acutRelRb. An empty record gives
// eOk with a null chain, so callers must test the pointer as well as the status.
Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** ppRb, AcDbDatabase*) const {
    if (ppRb == nullptr) return Acad::eInvalidInput;
    assertReadEnabled();
    *ppRb = nullptr;
    // Has to come before the conversion, since a null result from there is reported as out of
    // memory.
    if (m_items.empty()) return Acad::eOk;
    *ppRb = acdbItemsToResbufChain(m_items);
    return *ppRb != nullptr ? Acad::eOk : Acad::eOutOfMemory;
}

// Replaces the whole list, it does not append. One bad item refuses the entire chain.
Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& pRb, AcDbDatabase*) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    AcDbDxfItemList items;
    if (!acdbResbufChainToItems(&pRb, items)) return Acad::eInvalidResBuf;
    for (const AcDbDxfItem& item : items) {
        // Codes 5 and 105 are object handles in DXF and cannot serve as plain data. An item
        // without a value type could not be filed.
        if (item.code == 5 || item.code == 105 || item.code >= 5000 || item.type() == ValueType::kNone)
            return Acad::eInvalidResBuf;
    }
    assertWriteEnabled();
    m_items = std::move(items);
    return Acad::eOk;
}

bool AcDbXrecord::isXlateReferences() const { return m_xlateReferences; }

void AcDbXrecord::setXlateReferences(bool translate) {
    assertWriteEnabled();
    m_xlateReferences = translate;
}

// Refers to the live list, so its contents change with the next setFromRbChain or filing in.
const AcDbDxfItemList& AcDbXrecord::items() const { return m_items; }

// ---- Filing ------------------------------------------------------------------------------------
//
// DWG, after the object's fields: Int32 n; n items, each Int16 group code then the value by its
// type (String, Double, Point3d, Int16, Int32, Int64, BChunk, id of the code's reference kind:
// core/ItemFiling.h); Boolean translate-references.
// DXF, after the object's groups: 100 "AcDbXrecord", 280 1 (merge style), then the groups.

Acad::ErrorStatus AcDbXrecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    // The count goes first because the items have no end mark; dwgInFields loops exactly that many
    // times.
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_items.size()));
    for (const AcDbDxfItem& item : m_items) acdbcore::writeDwgItem(pFiler, item);
    pFiler->writeBoolean(m_xlateReferences);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    Adesk::Int32 n = 0;
    if (acdbcore::readCount(pFiler, n) != Acad::eOk) return pFiler->filerStatus();
    AcDbDxfItemList items;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        AcDbDxfItem item;
        if (acdbcore::readDwgItem(pFiler, item) != Acad::eOk) return pFiler->filerStatus();
        if (item.type() == ValueType::kNone) {   // never written: setFromRbChain refuses them
            // The filer is marked as failed too, so that code looking only at its status also sees
            // the error.
            pFiler->setFilerStatus(Acad::eInvalidResBuf);
            return Acad::eInvalidResBuf;
        }
        items.push_back(std::move(item));
    }
    bool xlate = true;
    if (pFiler->readBoolean(&xlate) != Acad::eOk) return pFiler->filerStatus();
    m_items = std::move(items);
    m_xlateReferences = xlate;
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbXrecord");
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(280), 1);
    for (const AcDbDxfItem& item : m_items) {
        // Each resbuf is allocated for one item and released right after it is written.
        resbuf* rb = item.toResbuf();
        if (rb == nullptr) return pFiler->setError(Acad::eOutOfMemory, L"");
        pFiler->writeItem(*rb);
        acutRelRb(rb);
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    if (!pFiler->atSubclassData(L"AcDbXrecord")) return pFiler->filerStatus();
    AcDbDxfItemList items;
    resbuf rb;
    bool first = true;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        // Only the very first group can be the merge style. After 280 1, a further 280 7 is data
        // and becomes an item.
        if (first && rb.restype == 280) {   // merge style
            first = false;
            continue;
        }
        first = false;
        // Codes from 1000 up are extended data and not part of the record's list, so the item goes
        // back to the filer.
        if (rb.restype >= 1000 || rb.restype == AcDb::kDxfXDataStart) {   // extended data follows
            pFiler->pushBackItem();
            break;
        }
        AcDbDxfItem item;
        // Items that cannot be converted are left out without an error.
        if (AcDbDxfItem::fromResbuf(rb, item)) items.push_back(std::move(item));
    }
    // The loop ends in the same way at the end of the data and on a failure, so the filer's status
    // decides whether the new list is taken over.
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    m_items = std::move(items);
    return pFiler->filerStatus();
}
