// The process set-up of the in-process tests of KavraxDBX: a temporary folder for the registry
// and drive C:, the build's module folder, and Dorvan18 and KavraxDBX loaded through the dynamic
// linker as the host loads them (KavraxDBX brings its required modules and peers). Each test
// gets a working drawing of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "AcDbObjectId.h"
#include "AcDbObjectReactor.h"

#include "arch_working_drawing.h"

class AcDbDatabase;

namespace kavraxtest {

// The test process's temporary folder (registry, drive C:).
const std::filesystem::path& tempFolder();
// The text of the module's error log "Kavrax" so far; empty when nothing was reported.
std::string kavraxLog();

using WorkingDrawing = arch::testing::WorkingDrawing;

// The update queue of a drawing's room settings in order: (id, reason bits) per entry.
using Entries = std::vector<std::pair<AcDbObjectId, int>>;
Entries queueOf(AcDbDatabase* db);
// Takes every entry off the queue.
void emptyQueue(AcDbDatabase* db);

// Whether the object is erased; false when it cannot be opened.
bool isErased(const AcDbObjectId& id);
// A new hierarchy node, initialised in the working drawing; its id.
AcDbObjectId newNode();

// Keeps the update queue of a drawing's room settings each time the settings object is modified,
// while it lives.
class QueueRecorder : public AcDbObjectReactor {
public:
    explicit QueueRecorder(AcDbDatabase* db);
    ~QueueRecorder() override;
    void modified(const AcDbObject* dbObj) override;

    // The bits that each change of `id`'s entry took away, in order, while it was queued.
    std::vector<int> clearedBits(const AcDbObjectId& id) const;
    bool everQueued(const AcDbObjectId& id) const;

    std::vector<Entries> states;

private:
    AcDbObjectId m_prefs;
};

}  // namespace kavraxtest
