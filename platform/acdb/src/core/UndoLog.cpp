/*
 * Gathers undo records in one open list and moves it onto a stack of closed groups, taken off
 * newest first. Records added outside any group form an implicit one, closed by closePending or
 * the next outermost startGroup. Bytes written through the shared partial filer become a record
 * only in finishPartial, which runs before other records are added or a group closes, so order is
 * kept.
 */
#include "core/UndoLog.h"

#include "core/Store.h"

namespace acdbcore {

UndoLog::UndoLog() = default;
UndoLog::~UndoLog() = default;

void UndoLog::startGroup() {
    if (m_depth == 0) closePending();
    ++m_depth;
}

void UndoLog::endGroup() {
    if (m_depth == 0) return;
    // Nested groups merge: at depth 2 the first end only leaves 1, the second closes.
    if (--m_depth > 0) return;
    finishPartial();
    if (!m_open.empty()) m_groups.push_back(std::move(m_open));
    m_open.clear();
    // Advances even for an empty group, so headerRecorded turns false again.
    ++m_serial;
}

void UndoLog::add(UndoRecord record) {
    if (record.kind != UndoRecord::kPartial) finishPartial();
    m_open.push_back(std::move(record));
}

void UndoLog::closePending() {
    if (m_depth > 0) return;
    finishPartial();
    if (!m_open.empty()) m_groups.push_back(std::move(m_open));
    m_open.clear();
    ++m_serial;
}

int UndoLog::groupCount() const {
    return static_cast<int>(m_groups.size()) + ((m_depth == 0 && !m_open.empty()) ? 1 : 0);
}

std::vector<UndoRecord> UndoLog::popGroup() {
    // Loose records counted by groupCount are not reachable here until closePending has run.
    if (m_groups.empty()) return {};
    std::vector<UndoRecord> group = std::move(m_groups.back());
    m_groups.pop_back();
    return group;
}

AcDbDwgMemoryFiler* UndoLog::beginPartial(AcDbStub* stub) {
    finishPartial();
    if (!m_partialFiler) m_partialFiler = std::make_unique<AcDbDwgMemoryFiler>(AcDb::kUndoFiler);
    m_partialFiler->clear();
    m_partialFiler->setDatabase(stub != nullptr && stub->store != nullptr ? stub->store->database()
                                                                          : nullptr);
    m_partialStub = stub;
    return m_partialFiler.get();
}

void UndoLog::finishPartial() {
    if (m_partialStub == nullptr || !m_partialFiler) return;
    AcDbStub* stub = m_partialStub;
    // Cleared even when no bytes were written, so currentPartialFiler gives null from here on.
    m_partialStub = nullptr;
    if (m_partialFiler->bytes().empty()) return;
    UndoRecord rec;
    rec.kind = UndoRecord::kPartial;
    rec.stub = stub;
    rec.bytes = m_partialFiler->bytes();
    m_partialFiler->clear();
    m_open.push_back(std::move(rec));
}

}  // namespace acdbcore
