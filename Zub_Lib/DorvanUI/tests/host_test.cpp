// DorvanUI.arx in archhost: it loads with the core library it links, takes part in a drawing's
// work and leaves with the host.
#include <gtest/gtest.h>

#include "archhost_fixture.h"

namespace {

class DorvanUIInHost : public arch::testing::ArchHostFixture {
protected:
    DorvanUIInHost() : ArchHostFixture("dorvanui-host-test") {}
};

TEST_F(DorvanUIInHost, LoadsAloneAndWithTheCoreLibraryFirst) {
    write("zoom.scr", "ZOOM W 0,0 10,10\n");
    for (const char* load : {"--load DorvanUI.arx", "--load Dorvan18.dbx --load DorvanUI.arx"}) {
        SCOPED_TRACE(load);
        const auto run = this->run(std::string(load) + " --script zoom.scr --save out.dxf");
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
    }
}

}  // namespace
