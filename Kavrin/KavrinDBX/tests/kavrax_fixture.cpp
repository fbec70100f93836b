/*
 * Sets up the test process once and gives the tests access to the update queue of the room
 * settings. A global environment redirects the platform to a temporary folder and then loads the
 * modules, in that order, before the first test runs. The queue is kept in two parallel arrays,
 * ids and reason bits, which are joined into entries by index. QueueRecorder attaches itself to
 * the settings object as a reactor and stores successive queue states, from which its queries are
 * answered afterwards.
 */
#include "kavrax_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "arch_fixtures.h"

#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDbHelpers.h"
#include "arch_module_sandbox.h"
#include "rxdlinker.h"

namespace kavraxtest {
namespace {

namespace fs = std::filesystem;

class KavraxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        ::unsetenv("PLVXTEMP");
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"KavraxDBX.dbx", false));
    }
};

// Registered during static initialisation, so that it is in place before the tests are run;
// GoogleTest takes ownership of the object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new KavraxEnvironment);

}  // namespace

const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"kavrax-test"};
    return folder.path();
}

std::string kavraxLog() {
    std::ifstream in(tempFolder() / "c" / "Kavrax.err", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Entries queueOf(AcDbDatabase* db) {
    using P = QuorvelSpacePrefs;
    const AcDbObjectIdArray ids = P::getObjectIdArrayMember(P::kQueueIds, db);
    const AcDbIntArray bits = P::getIntArrayMember(P::kQueueReasons, db);
    Entries entries;
    for (int i = 0; i < ids.length() && i < bits.length(); ++i) entries.emplace_back(ids[i], bits[i]);
    return entries;
}

void emptyQueue(AcDbDatabase* db) {
    while (QuorvelSpacePrefs::getNumRoomsToUpdate(db) > 0) QuorvelSpacePrefs::setFirstRoomUpdateOk(db);
}

bool isErased(const AcDbObjectId& id) {
    // The last argument also opens erased objects; without it an erased one would fail to open and
    // be reported as not erased.
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead, true) != Acad::eOk) return false;
    const bool erased = obj->isErased();
    obj->close();
    return erased;
}

AcDbObjectId newNode() {
    auto* node = new QuorvelSpaceGroup();
    EXPECT_EQ(node->Initialisierung(L"ZUB_HIER"), 1);
    const AcDbObjectId id = node->objectId();
    node->close();
    return id;
}

QueueRecorder::QueueRecorder(AcDbDatabase* db) : m_prefs(QuorvelSpacePrefs::getObjectId(db)) {
    AcDbObject* prefs = nullptr;
    if (acdbOpenAcDbObject(prefs, m_prefs, AcDb::kForWrite) != Acad::eOk) return;
    ZubAddReactor(prefs, this);
    prefs->close();
}

QueueRecorder::~QueueRecorder() {
    AcDbObject* prefs = nullptr;
    // Opens the settings even if they were erased meanwhile, so that no pointer to this recorder
    // stays behind in them.
    if (acdbOpenAcDbObject(prefs, m_prefs, AcDb::kForWrite, true) != Acad::eOk) return;
    ZubRemoveReactor(prefs, this);
    prefs->close();
}

void QueueRecorder::modified(const AcDbObject* dbObj) {
    const auto* prefs = QuorvelSpacePrefs::cast(dbObj);
    if (prefs == nullptr) return;
    const AcDbObjectIdArray ids = prefs->getStdMember().getObjectIdArrayMember(QuorvelSpacePrefs::kQueueIds);
    const AcDbIntArray bits = prefs->getStdMember().getIntArrayMember(QuorvelSpacePrefs::kQueueReasons);
    Entries entries;
    for (int i = 0; i < ids.length() && i < bits.length(); ++i) entries.emplace_back(ids[i], bits[i]);
    // A change that leaves the queue as it was adds no state, so neighbouring states differ.
    if (states.empty() || states.back() != entries) states.push_back(entries);
}

namespace {
int bitsOf(const Entries& entries, const AcDbObjectId& id) {
    for (const auto& [queued, bits] : entries)
        if (queued == id) return bits;
    return -1;
}
}  // namespace

std::vector<int> QueueRecorder::clearedBits(const AcDbObjectId& id) const {
    std::vector<int> cleared;
    int before = -1;
    for (const Entries& state : states) {
        const int now = bitsOf(state, id);
        // An entry that leaves the queue gives now = -1 and does not count as cleared. From 0x11
        // to 0x10 the cleared bits are 0x01.
        if (before > 0 && now >= 0 && (before & ~now) != 0) cleared.push_back(before & ~now);
        before = now;
    }
    return cleared;
}

bool QueueRecorder::everQueued(const AcDbObjectId& id) const {
    for (const Entries& state : states)
        if (bitsOf(state, id) >= 0) return true;
    return false;
}

}  // namespace kavraxtest
