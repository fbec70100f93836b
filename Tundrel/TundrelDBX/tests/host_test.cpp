// TundrelDBX in archhost: a new drawing saved with the module's data, and opened and saved
// again without growing.
#include <gtest/gtest.h>

#include <string>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::readDxfRecords;

class TundrelHost : public arch::testing::ArchHostFixture {
protected:
    TundrelHost() : ArchHostFixture("tundrel-host") {}
};

// What a saved drawing holds of the module.
struct Saved {
    int settingsDictionaries = 0;
    int labelRecords = 0;
    int moduleClasses = 0;
    bool mixedCaseClass = false;
    int appIds = 0;
    int moduleProps = 0;
    std::string text;
};

Saved inspect(const std::string& text) {
    Saved saved;
    saved.text = text;
    auto sections = readDxfRecords(text);
    for (const auto& r : sections["CLASSES"]) {
        if (r.first(3) != "TundrelDBX|Custom Application") continue;
        ++saved.moduleClasses;
        if (r.first(1) == "ARCH_WIN_ArchFormeln_DISP_REP") saved.mixedCaseClass = true;
    }
    for (const auto& r : sections["TABLES"])
        if (r.type == "APPID" && r.first(2).rfind("ARCH_OFFS_", 0) == 0) ++saved.appIds;
    for (const auto& r : sections["OBJECTS"]) {
        if (r.type.rfind("ARCH_", 0) == 0 && r.type.find("_PROPS") != std::string::npos) ++saved.moduleProps;
        if (r.type == "XRECORD") ++saved.labelRecords;
    }
    return saved;
}

TEST_F(TundrelHost, NewDrawingIsSavedWithTheModulesDataAndDoesNotGrow) {
    const HostRun first = run("--load TundrelDBX.dbx --save first.dxf");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const std::string text = read(dir_.path() / "first.dxf");
    const Saved saved = inspect(text);
    EXPECT_TRUE(saved.mixedCaseClass);
    EXPECT_GE(saved.moduleClasses, 14);
    EXPECT_EQ(saved.appIds, 3);
    EXPECT_EQ(saved.moduleProps, 14) << "the defaults of the fourteen representations";
    EXPECT_EQ(saved.labelRecords, 30) << "three kinds of ten records";
    for (const char* name : {"BDP_FEN", "BDP_TUE", "BDP_TFK", "BaseSettings", "BKL_TEXT", "RB_BREITE"})
        EXPECT_NE(text.find(std::string("\r\n") + name + "\r\n"), std::string::npos) << name;

    const HostRun second = run("--load TundrelDBX.dbx --save second.dxf first.dxf");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    const std::string again = read(dir_.path() / "second.dxf");
    const Saved resaved = inspect(again);
    EXPECT_EQ(resaved.labelRecords, saved.labelRecords);
    EXPECT_EQ(resaved.appIds, saved.appIds);
    EXPECT_EQ(resaved.moduleProps, saved.moduleProps);
    EXPECT_EQ(resaved.moduleClasses, saved.moduleClasses);
    // The host adds its layouts to a drawing it opens once; from then on a run changes nothing.
    const HostRun third = run("--load TundrelDBX.dbx --save third.dxf second.dxf");
    ASSERT_EQ(third.exitCode, 0) << third.out << third.err;
    EXPECT_EQ(read(dir_.path() / "third.dxf"), again);
}

}  // namespace
