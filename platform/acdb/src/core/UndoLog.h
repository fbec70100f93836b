// The undo log of a database: groups of records, replayed newest first.
//
// A record is one of: an object was created (undo erases it for good), an object's copy taken
// at its first change in the group (undo reads it back), an erase or unerase (undo toggles it
// back), a partial record the object wrote itself, or a copy of the header variables.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AcDbDwgMemoryFiler.h"
#include "core/Header.h"

class AcDbStub;

namespace acdbcore {

struct UndoRecord {
    enum Kind { kCreated, kChanged, kErased, kPartial, kHeader };
    Kind kind = kChanged;
    AcDbStub* stub = nullptr;
    std::vector<std::uint8_t> bytes;
    bool wasErased = false;
    // Only header records carry the variables; the others stay small, as a command writes many.
    std::unique_ptr<Header> header;
};

class UndoLog {
public:
    UndoLog();
    ~UndoLog();

    bool recording() const { return !m_disabled && !m_replaying; }
    void setDisabled(bool disabled) { m_disabled = disabled; }
    bool disabled() const { return m_disabled; }
    bool replaying() const { return m_replaying; }
    void setReplaying(bool replaying) { m_replaying = replaying; }

    void startGroup();
    void endGroup();
    // The serial number of the group changes go to now (a new one after each group closes).
    std::uint64_t currentSerial() const { return m_serial; }
    void add(UndoRecord record);
    bool headerRecorded() const { return m_headerSerial == m_serial; }
    void markHeaderRecorded() { m_headerSerial = m_serial; }
    // Closes the implicit group of changes made outside any group (when it has records).
    void closePending();
    int groupCount() const;
    // Takes the newest closed group out of the log (empty when there is none).
    std::vector<UndoRecord> popGroup();

    // Partial records: the filer objects write to; begin marks where this object's record
    // starts, finish moves the bytes since then into a record of the open group.
    AcDbDwgMemoryFiler* beginPartial(AcDbStub* stub);
    void finishPartial();
    // The filer of the partial record being written; null when none is.
    AcDbDwgMemoryFiler* currentPartialFiler() const {
        return m_partialStub != nullptr ? m_partialFiler.get() : nullptr;
    }

private:
    bool m_disabled = false;
    bool m_replaying = false;
    int m_depth = 0;
    std::uint64_t m_serial = 1;
    std::uint64_t m_headerSerial = 0;
    std::vector<std::vector<UndoRecord>> m_groups;
    std::vector<UndoRecord> m_open;
    std::unique_ptr<AcDbDwgMemoryFiler> m_partialFiler;
    AcDbStub* m_partialStub = nullptr;
};

}  // namespace acdbcore
