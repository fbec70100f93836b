// archhost on damaged and hostile input: scripts in other encodings, library errors, registry
// files it cannot read, templates that lie about themselves, drawings saved over through links.
// Each either runs or fails with a message that names the input; none ends the process.
#include <minizip/zip.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "archhost_fixture.h"

namespace {

namespace fs = std::filesystem;

class UntrustedInput : public arch::testing::ArchHostFixture {
protected:
    UntrustedInput() : ArchHostFixture("archhost-input") {
        // Registry and drive C: both point into the test's own folder, so a test can plant a
        // damaged registry file or a template there before it starts archhost.
        environment_ = "ARCH_REGISTRY_DIR='" + (dir_.path() / "registry").string() + "' ARCH_DRIVE_C='" +
                       (dir_.path() / "c").string() + "'";
        fs::create_directories(dir_.path() / "registry");
        fs::create_directories(dir_.path() / "c");
    }
};

TEST_F(UntrustedInput, ScriptsInUtf16AreReadAndInvalidUtf8IsRefusedWithItsLine) {
    const std::string text = "\nNOSUCH\n";
    std::string utf16 = "\xFF\xFE";
    // Little-endian UTF-16 after the FF FE mark: each character is followed by a zero byte. This
    // holds only while the text is plain ASCII.
    for (char c : text) utf16 += std::string{c, '\0'};
    write("wide.scr", utf16);
    HostRun r = run("--script wide.scr");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("wide.scr:2: error: unknown command \"NOSUCH\""), std::string::npos) << r.err;

    write("latin1.scr", "; Räume\n\"R\xE4ume\"\n");
    r = run("--script latin1.scr");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("latin1.scr, line 2: not UTF-8"), std::string::npos) << r.err;
}

TEST_F(UntrustedInput, ALibrarysRangeErrorNamesTheCommandNotTheLibrary) {
    write("script.scr", "THROWRANGE\n");
    HostRun r = run("--load ArchHostTestApp.arx --script script.scr");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("script.scr:1: error: command THROWRANGE failed: a size or position out of range"),
              std::string::npos)
        << r.err;
    // Standard library range errors can carry "basic_string" in their own text, which must not
    // reach the user.
    EXPECT_EQ(r.err.find("basic_string"), std::string::npos) << r.err;
}

TEST_F(UntrustedInput, AnUnreadableRegistryFileStopsTheRunUnlessDefaultsAreAsked) {
    const std::string damaged =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\"Language\"=English\r\n";
    write("registry/HKEY_CURRENT_USER.reg", damaged);
    write("empty.scr", "");
    HostRun r = run("--script empty.scr");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("HKEY_CURRENT_USER.reg, line 4"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--registry-defaults"), std::string::npos) << r.err;
    r = run("--registry-defaults --script empty.scr");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Running on defaults must leave the damaged file byte for byte as it was, so that its owner
    // can still repair it.
    EXPECT_EQ(read(dir_.path() / "registry" / "HKEY_CURRENT_USER.reg"), damaged);
}

TEST_F(UntrustedInput, SavingOverKeepsTheDrawingsModeAndTheLinkToIt) {
    write("empty.scr", "");
    ASSERT_EQ(run("--script empty.scr --save real.dxf").exitCode, 0);
    ::chmod((dir_.path() / "real.dxf").c_str(), 0600);
    // The link's target is relative and resolves in the link's own folder.
    fs::create_symlink("real.dxf", dir_.path() / "plan.dxf");
    write("change.scr", "ROOMLAYER\n");
    HostRun r = run("--load ArchHostTestApp.arx --script change.scr --save-over plan.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Renaming a new file onto plan.dxf would replace the link with a plain file. The link must
    // survive, and the ROOMS change must arrive in real.dxf behind it.
    EXPECT_TRUE(fs::is_symlink(dir_.path() / "plan.dxf"));
    EXPECT_NE(read(dir_.path() / "real.dxf").find("ROOMS"), std::string::npos);
    struct stat st {};
    ::stat((dir_.path() / "real.dxf").c_str(), &st);
    // The mask keeps only the permission bits. A file created afresh with the common mode 0644
    // would fail here.
    EXPECT_EQ(st.st_mode & 0777, mode_t(0600));
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// A template whose active sheet lies outside its sheets.
void writeTemplate(const fs::path& file, const std::string& activeTab) {
    // The smallest workbook this test needs: one sheet, its relationship and its data. Sheet tabs
    // count from 0, so "0" is the only valid activeTab and "-1" lies outside.
    const std::map<std::string, std::string> parts = {
        {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><bookViews><workbookView activeTab=\"" + activeTab +
                                "\"/></bookViews><sheets><sheet name=\"Rooms\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"},
    };
    // APPEND_STATUS_CREATE starts a new archive over an existing file, so a second call with the
    // same path replaces the first template.
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    // A failed ASSERT leaves only this helper; the calling test goes on with whatever file is
    // there.
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : parts) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1), ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, data.data(), unsigned(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

TEST_F(UntrustedInput, ADamagedTemplateFailsItsCommandAndTheRunGoesOn) {
    writeTemplate(dir_.path() / "c" / "Rooms.xltx", "-1");
    // The ".." steps can't climb above the root of C:, so the path still finds Rooms.xltx directly
    // in the folder "c".
    write("book.scr", "@xl-new \"C:\\..\\..\\Rooms.xltx\"\n@xl-select C3\n");
    HostRun r = run("--script book.scr");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("book.scr:1: error"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Rooms.xltx is damaged: its active sheet (-1)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("book.scr:2: error"), std::string::npos) << r.err;  // no workbook to select in
    EXPECT_EQ(r.err.find("internal error"), std::string::npos) << r.err;

    // The same script with a valid tab succeeds, which shows that the -1 alone caused both errors
    // and not the path or the other parts.
    writeTemplate(dir_.path() / "c" / "Rooms.xltx", "0");
    r = run("--script book.scr");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
