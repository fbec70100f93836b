/*
 * Keeps a draw order for one block by giving entities sort handles other than their own. A move
 * works out the full order from the block's live entities, rearranges it, and lists as pairs only
 * the entities whose sort handle now differs; the rest sort by their own handle, so an empty list
 * means handle order. The table sits in the block's extension dictionary under a fixed key, where
 * acdbGetSortentsTable finds or creates it. The DWG and DXF methods file the block id and the
 * pairs.
 */
#include "AcDbSortentsTable.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "AcDbBlockTable.h"
#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "core/DwgCount.h"
#include "core/Store.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

namespace {

constexpr const ACHAR* kSortentsKey = L"ACAD_SORTENTS";

struct StubHash {
    std::size_t operator()(const AcDbObjectId& id) const { return std::hash<const void*>()(id.stub()); }
};

}  // namespace

AcDbSortentsTable::AcDbSortentsTable() = default;
AcDbSortentsTable::~AcDbSortentsTable() = default;

AcDbObjectId AcDbSortentsTable::blockId() const {
    assertReadEnabled();
    return m_blockId;
}

Acad::ErrorStatus AcDbSortentsTable::setBlockId(AcDbObjectId id) { return setField(this, m_blockId, id); }

std::vector<AcDbObjectId> AcDbSortentsTable::blockEntities() const {
    std::vector<AcDbObjectId> ids;
    // The record is often open for write while its table is used: it is read where it stands.
    const auto* block = AcDbBlockTableRecord::cast(acdbcore::Store::peek(m_blockId));
    if (block == nullptr || m_blockId.isErased()) return ids;
    for (const AcDbObjectId& id : block->entityIds())
        if (!id.isErased()) ids.push_back(id);
    return ids;
}

// An entity without a pair sorts by its own handle. Membership in the block is not checked, so any
// id that is not null gets an answer.
Acad::ErrorStatus AcDbSortentsTable::getSortHandle(AcDbObjectId id, AcDbHandle& handle) const {
    assertReadEnabled();
    for (const auto& [entity, sort] : m_pairs) {
        if (entity == id) {
            handle = sort;
            return Acad::eOk;
        }
    }
    handle = id.handle();
    return id.isNull() ? Acad::eNullObjectId : Acad::eOk;
}

// Sorts the block's live entities by the handle of their pair or, failing that, their own, lowest
// first. Pairs whose entity is erased or not in the block play no part.
Acad::ErrorStatus AcDbSortentsTable::getFullDrawOrder(AcDbObjectIdArray& ids, Adesk::UInt8) const {
    assertReadEnabled();
    std::unordered_map<AcDbObjectId, AcDbHandle, StubHash> sortOf;
    for (const auto& [entity, sort] : m_pairs) sortOf[entity] = sort;
    std::vector<std::pair<Adesk::UInt64, AcDbObjectId>> keyed;
    for (const AcDbObjectId& id : blockEntities()) {
        const auto it = sortOf.find(id);
        keyed.emplace_back(it != sortOf.end() ? it->second.value() : id.handle().value(), id);
    }
    // Stable, so entities with equal sort handles keep the block's order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ids.setLogicalLength(0);
    for (const auto& k : keyed) ids.append(k.second);
    return Acad::eOk;
}

// Rearranges the full order and deals the entities' own handles out over it. With handles 10, 11
// and 12 in that order, sending 12 to the bottom gives 12, 10, 11, and the pairs become 12 to 10,
// 10 to 11 and 11 to 12. Sorting by those handles gives the new order back.
Acad::ErrorStatus AcDbSortentsTable::reorder(const AcDbObjectIdArray& ids, bool toBottom) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    AcDbObjectIdArray order;
    getFullDrawOrder(order);
    std::unordered_set<AcDbObjectId, StubHash> moved;
    for (int i = 0; i < ids.length(); ++i) {
        // An id that is erased or of another block is refused here, before anything has changed. A
        // repeated id counts once, as moved is a set.
        if (!order.contains(ids[i])) return Acad::eInvalidInput;
        moved.insert(ids[i]);
    }
    std::vector<AcDbObjectId> front, back;
    for (int i = 0; i < order.length(); ++i) {
        // Bottom means first in the order. The moved entities go ahead of the others for
        // moveToBottom and after them for moveToTop, and both groups keep their inner order.
        const bool isMoved = moved.count(order[i]) != 0;
        (isMoved == toBottom ? front : back).push_back(order[i]);
    }
    front.insert(front.end(), back.begin(), back.end());
    // The entities' own handles, dealt out again in the new order.
    std::vector<AcDbHandle> handles;
    for (const AcDbObjectId& id : front) handles.push_back(id.handle());
    std::sort(handles.begin(), handles.end());
    std::vector<std::pair<AcDbObjectId, AcDbHandle>> pairs;
    for (std::size_t i = 0; i < front.size(); ++i)
        if (front[i].handle() != handles[i]) pairs.emplace_back(front[i], handles[i]);
    return setField(this, m_pairs, std::move(pairs));
}

Acad::ErrorStatus AcDbSortentsTable::moveToBottom(const AcDbObjectIdArray& ids) { return reorder(ids, true); }
Acad::ErrorStatus AcDbSortentsTable::moveToTop(const AcDbObjectIdArray& ids) { return reorder(ids, false); }

// ---- The table of a block ----------------------------------------------------------------------

Acad::ErrorStatus acdbGetSortentsTable(AcDbBlockTableRecord* block, AcDbSortentsTable*& pSortents,
                                       AcDb::OpenMode mode, bool createIfNecessary) {
    pSortents = nullptr;
    if (block == nullptr) return Acad::eNullObjectPointer;
    AcDbObjectId dictId = block->extensionDictionary();
    AcDbObjectId tableId;
    if (!dictId.isNull()) {
        AcDbDictionary* dict = nullptr;
        if (acdbOpenObject(dict, dictId, AcDb::kForRead) == Acad::eOk) {
            dict->getAt(kSortentsKey, tableId);
            dict->close();
        }
    }
    if (tableId.isNull()) {
        if (!createIfNecessary) return Acad::eKeyNotFound;
        // Creating the table can add an extension dictionary to the block, so the block must be
        // open for write already.
        if (!block->isWriteEnabled()) return Acad::eNotOpenForWrite;
        if (dictId.isNull()) {
            if (Acad::ErrorStatus es = block->createExtensionDictionary(); es != Acad::eOk) return es;
            dictId = block->extensionDictionary();
        }
        AcDbDictionary* dict = nullptr;
        if (Acad::ErrorStatus es = acdbOpenObject(dict, dictId, AcDb::kForWrite); es != Acad::eOk) return es;
        auto* table = new AcDbSortentsTable;
        table->setBlockId(block->objectId());
        const Acad::ErrorStatus es = dict->setAt(kSortentsKey, table, tableId);
        dict->close();
        if (es != Acad::eOk) {
            // Until setAt succeeds the table belongs to this function, which must delete it.
            delete table;
            return es;
        }
        // The new table is still open for write, so a caller who wants that gets this pointer; for
        // another mode it is closed and opened again.
        if (mode == AcDb::kForWrite) {
            pSortents = table;
            return Acad::eOk;
        }
        table->close();
    }
    return acdbOpenObject(pSortents, tableId, mode);
}

// ---- Filing ------------------------------------------------------------------------------------

Acad::ErrorStatus AcDbSortentsTable::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSoftPointerId(m_blockId);
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_pairs.size()));
    for (const auto& [entity, sort] : m_pairs) {
        pFiler->writeSoftPointerId(entity);
        pFiler->writeAcDbHandle(sort);
    }
    return pFiler->filerStatus();
}

// The block and the pairs are stored only when all pairs have been read, but the base class's
// fields have been replaced by then.
Acad::ErrorStatus AcDbSortentsTable::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcDbSoftPointerId block;
    pFiler->readSoftPointerId(&block);
    Adesk::Int32 n = 0;
    if (acdbcore::readCount(pFiler, n) != Acad::eOk) return pFiler->filerStatus();
    std::vector<std::pair<AcDbObjectId, AcDbHandle>> pairs;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        AcDbSoftPointerId entity;
        AcDbHandle sort;
        pFiler->readSoftPointerId(&entity);
        if (pFiler->readAcDbHandle(&sort) != Acad::eOk) return pFiler->filerStatus();
        pairs.emplace_back(entity, sort);
    }
    m_blockId = block;
    m_pairs = std::move(pairs);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbSortentsTable::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbSortentsTable");
    pFiler->writeObjectId(AcDb::kDxfSoftPointerId, m_blockId);
    for (const auto& [entity, sort] : m_pairs) {
        // DXF leaves out pairs of null or erased entities, whereas dwgOutFields writes all of them
        // to match the count it has put first.
        if (entity.isNull() || entity.isErased()) continue;
        pFiler->writeObjectId(static_cast<AcDb::DxfCode>(331), entity);
        pFiler->writeAcDbHandle(AcDb::kDxfHandle, sort);
    }
    return pFiler->filerStatus();
}

// Reads 330 for the block and then pairs of 331 and 5. The 5 is a sort handle here; the object's
// own 5 stands before the marker and was taken by the base class. Groups of other codes are
// skipped.
Acad::ErrorStatus AcDbSortentsTable::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    if (!pFiler->atSubclassData(L"AcDbSortentsTable")) return pFiler->filerStatus();
    AcDbObjectId block;
    std::vector<std::pair<AcDbObjectId, AcDbHandle>> pairs;
    AcDbObjectId pending;   // the entity of a pair waiting for its sort handle
    resbuf rb{};
    while (pFiler->readItem(&rb) == Acad::eOk) {
        // Extended data is left for dxfIn, which reads it next.
        if (rb.restype >= 1000 || rb.restype == AcDb::kDxfXDataStart) {
            pFiler->pushBackItem();
            break;
        }
        if (rb.restype == AcDb::kDxfSoftPointerId) {
            block = itemId(rb);
        } else if (rb.restype == 331) {
            pending = itemId(rb);
        } else if (rb.restype == AcDb::kDxfHandle) {
            // A pair whose entity the file does not hold, or whose handle is unreadable, is left
            // out: that entity is drawn by its own handle.
            const AcDbHandle sort(itemText(rb).c_str());
            if (!pending.isNull() && !sort.isNull()) pairs.emplace_back(pending, sort);
            // Each 331 serves one handle, so a second 5 in a row adds no pair.
            pending.setNull();
        }
    }
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    m_blockId = block;
    m_pairs = std::move(pairs);
    return Acad::eOk;
}
