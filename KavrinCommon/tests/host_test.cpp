// KavrinCommon18 in archhost, as the host loads it after Dorvan18: the designation lists written
// to a drawing and read back (checked in the DXF text itself), and the binding of the spaces
// module from the settings file, the registry and the files found (one run each, since a bound
// module stays for the process).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"
#include "arch_fixtures.h"

namespace {

namespace fs = std::filesystem;

using arch::testing::DxfRecord;
using arch::testing::readDxfRecords;

// The unique names of the objects of DXF type `type`.
std::vector<std::string> uniqueNames(const std::vector<DxfRecord>& objects, const std::string& type) {
    std::vector<std::string> names;
    for (const auto& o : objects)
        if (o.type == type) names.push_back(o.after("ArchCBasisNOD", 1));
    return names;
}

const DxfRecord* findNamed(const std::vector<DxfRecord>& objects, const std::string& type, const std::string& name) {
    for (const auto& o : objects)
        if (o.type == type && o.after("ArchCBasisNOD", 1) == name) return &o;
    return nullptr;
}

class KavrinInHost : public arch::testing::ArchHostFixture {
protected:
    KavrinInHost() : ArchHostFixture("kavrin-host-test") {}

    void SetUp() override {
        for (const char* sub : {"registry", "c", "support"}) fs::create_directories(dir_.path() / sub);
        // The runs of archhost inherit these: a registry and a drive C: of the test's own.
        ::setenv("ARCH_REGISTRY_DIR", (dir_.path() / "registry").c_str(), 1);
        ::setenv("ARCH_DRIVE_C", (dir_.path() / "c").c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"ARCH_REGISTRY_DIR", "ARCH_DRIVE_C", "ARCH_SUPPORT_DIR", "CommonProgramFiles"})
            ::unsetenv(name);
    }

    // Runs archhost with Dorvan18, KavrinCommon18 and the probe; the exit code, with the output
    // kept in out_ and err_.
    int runProbe(const std::string& args) {
        const std::string probe = (arch::testing::programFolder() / "kavrin_modules").string() + "/KavrinProbe.arx";
        const HostRun r = run("--load Dorvan18.dbx --load KavrinCommon18.dbx --load '" + probe + "' " + args);
        out_ = r.out;
        err_ = r.err;
        return r.exitCode;
    }

    void writeFile(const fs::path& relative, const std::string& text) const {
        fs::create_directories((dir_.path() / relative).parent_path());
        std::ofstream(dir_.path() / relative, std::ios::binary) << text;
    }

    void copyTestModule(const fs::path& relative) const {
        fs::create_directories((dir_.path() / relative).parent_path());
        fs::copy_file((arch::testing::programFolder() / "kavrin_modules") / "Kavrin18.dbx", dir_.path() / relative);
    }

    void expectOut(const std::string& line) { EXPECT_NE(out_.find(line), std::string::npos) << line << "\n" << out_; }

    std::string out_, err_;
};

TEST_F(KavrinInHost, StandardEntriesAndARoomNameSurviveSavingAndASecondRun) {
    write("probe.scr", "KAVRINPROBE\n");
    ASSERT_EQ(runProbe("--script probe.scr --save first.dxf"), 0) << out_ << err_;
    expectOut("standard entries: 3");
    expectOut("room name 'Office' covering 'STANDARD'");

    auto first = readDxfRecords(read(dir_.path() / "first.dxf"));
    std::vector<std::string> classes;
    for (const auto& c : first["CLASSES"])
        if (c.type == "CLASS") classes.push_back(c.first(1));
    for (const char* dxfName : {"ARCH_SPACECOVER", "ARCH_SPACENAME", "ARCH_SPACEGROUPNAME"})
        EXPECT_NE(std::find(classes.begin(), classes.end(), dxfName), classes.end()) << dxfName;
    const auto& objects = first["OBJECTS"];
    EXPECT_EQ(uniqueNames(objects, "ARCH_SPACECOVER"), std::vector<std::string>{"STANDARD"});
    EXPECT_EQ(uniqueNames(objects, "ARCH_SPACEGROUPNAME"), std::vector<std::string>{"STANDARD"});
    EXPECT_EQ(uniqueNames(objects, "ARCH_SPACENAME"), (std::vector<std::string>{"STANDARD", "Office"}));
    const DxfRecord* covering = findNamed(objects, "ARCH_SPACECOVER", "STANDARD");
    const DxfRecord* office = findNamed(objects, "ARCH_SPACENAME", "Office");
    ASSERT_NE(covering, nullptr);
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office->after("ArchCRaumbezeichnung", 340), covering->first(5));

    ASSERT_EQ(runProbe("--script probe.scr --save second.dxf first.dxf"), 0) << out_ << err_;
    expectOut("standard entries: 3");
    expectOut("room name '#Office' covering 'STANDARD'");
    auto second = readDxfRecords(read(dir_.path() / "second.dxf"));
    EXPECT_EQ(uniqueNames(second["OBJECTS"], "ARCH_SPACECOVER"), std::vector<std::string>{"STANDARD"});
    EXPECT_EQ(uniqueNames(second["OBJECTS"], "ARCH_SPACEGROUPNAME"), std::vector<std::string>{"STANDARD"});
    EXPECT_EQ(uniqueNames(second["OBJECTS"], "ARCH_SPACENAME"),
              (std::vector<std::string>{"STANDARD", "Office", "#Office"}));
}

std::string spacesVersionKey(const std::string& product, const std::string& value) {
    return "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Holdrak\\" + product +
           "\\R18.0]\r\n\"SpacesVersion\"=\"" + value + "\"\r\n";
}

TEST_F(KavrinInHost, WithoutSettingsOrSpacesModuleTheLookupsFindNothing) {
    write("spaces.scr", "KAVRINSPACES\n");
    ASSERT_EQ(runProbe("--script spaces.scr"), 0) << out_ << err_;
    expectOut("slot in use 0");
    // The module folder holds the spaces object enabler, which offers no room-usage lookups.
    expectOut("Kavrin18.dbx absent, KavraxDBX.dbx mapped");
    expectOut("standard usage 0 untouched, name 0 '?'");
    expectOut("Kitchen usage ''");
}

TEST_F(KavrinInHost, SpacesVersionChoosesTheSlot) {
    struct VersionCase {
        const char* value;
        int slot;
    };
    const VersionCase kCases[] = {{"2", 1}, {"3", 1}, {"0", 0}, {"1", 0}, {"4", 0}, {"x", 0}};
    write("spaces.scr", "KAVRINSPACES\n");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        // No settings file: the product is "vT", the release the host's.
        writeFile("registry/HKEY_CURRENT_USER.reg", spacesVersionKey("vT", c.value));
        ASSERT_EQ(runProbe("--script spaces.scr"), 0) << out_ << err_;
        expectOut("slot in use " + std::to_string(c.slot));
    }
}

TEST_F(KavrinInHost, SpacesModuleFoundInTheSupportOrTheSharedFolder) {
    write("spaces.scr", "KAVRINSPACES\n");
    copyTestModule("support/Kavrin18.dbx");
    ::setenv("ARCH_SUPPORT_DIR", (dir_.path() / "support").c_str(), 1);
    ASSERT_EQ(runProbe("--script spaces.scr"), 0) << out_ << err_;
    expectOut("slot in use 0");
    expectOut("Kavrin18.dbx mapped, KavraxDBX.dbx mapped");
    expectOut("standard usage 1 set, name 1 'Standard'");
    expectOut("Kitchen usage 'Standard'");

    copyTestModule("c/Common Files/Autodesk Shared/Kavrin18.dbx");
    ::unsetenv("ARCH_SUPPORT_DIR");
    ::setenv("CommonProgramFiles", "C:\\Common Files", 1);
    ASSERT_EQ(runProbe("--script spaces.scr"), 0) << out_ << err_;
    expectOut("Kavrin18.dbx mapped");
    expectOut("Kitchen usage 'Standard'");
}

TEST_F(KavrinInHost, SettingsBesideTheUserInterfaceModuleNameTheProductNotTheRelease) {
    // "DorvanUi.arx" found in the support folder: its settings file there names product "Prod X"
    // and another release, which the key and the room module's file name do not follow.
    writeFile("support/DorvanUi.arx", "");
    writeFile("support/DorvanUi.ini", "[Settings]\r\nProduct=Prod X\r\nVersion=R17.0\r\n");
    writeFile("registry/HKEY_CURRENT_USER.reg", spacesVersionKey("Prod X", "3"));
    copyTestModule("support/KavraxDBX.dbx");
    write("spaces.scr", "KAVRINSPACES\n");
    ::setenv("ARCH_SUPPORT_DIR", (dir_.path() / "support").c_str(), 1);
    ASSERT_EQ(runProbe("--script spaces.scr"), 0) << out_ << err_;
    expectOut("slot in use 1");
    expectOut("Kavrin18.dbx absent, KavraxDBX.dbx mapped");
    expectOut("standard usage 1 set, name 1 'Standard'");
}

}  // namespace
