#include "kavrax_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "arch_fixtures.h"
#include "QuorvelSpacePrefs.h"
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

}  // namespace kavraxtest
