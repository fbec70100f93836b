// DorvanUI.arx in archhost: it loads with the core library it links, sets up a new user, shows
// its commands and about box, and leaves with the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "archhost_fixture.h"
#include "arch_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a host process with its own machine. The temporary folder dir_ serves as home,
// temporary folder and drive C:, and the .reg files in its registry folder are the registry hives.
// A test writes the hives and files first, starts archhost through runWithRegistry, then reads the
// printed output and the user hive. A second run in the same test starts from what the first one
// left on disk.
class DorvanUIInHost : public arch::testing::ArchHostFixture {
protected:
    DorvanUIInHost() : ArchHostFixture("dorvanui-host-test") {}

    // Reads the hive file straight from disk, so it shows a run's result only when called after
    // that run.
    std::string userRegistry() const { return read(dir_.path() / "registry" / "HKEY_CURRENT_USER.reg"); }
    // An existing folder is no error here, so a test may call this before it writes its hives and
    // runWithRegistry may call it again.
    void prepareRegistry() const { fs::create_directories(dir_.path() / "registry"); }
    // Puts the two variables in front of the program so that the shell sets them for this one
    // process. Drive C: is dir_, so a registry value of C:\Project means dir_/Project on disk. The
    // single quotes keep spaces in the paths together.
    std::string withRegistry(const std::string& args) const {
        return "ARCH_REGISTRY_DIR='" + (dir_.path() / "registry").string() + "' ARCH_DRIVE_C='" + dir_.path().string() +
               "' " + arch::testing::moduleFolder().string() + "/archhost " + args;
    }
    // Builds one shell line: change to dir_, set the variables, start the host, send both output
    // streams to files. The cd comes first because script and output names such as first.scr and
    // out.txt are relative. environment_ goes in as it stands, so a test that sets it must do its
    // own quoting.
    HostRun runWithRegistry(const std::string& args) const {
        prepareRegistry();
        const std::string dir = dir_.path().string();
        const std::string command = "cd '" + dir + "' && HOME='" + dir + "' TMPDIR='" + dir + "' " + environment_ + " " +
                                    withRegistry(args) + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        HostRun r;
        // The status holds an exit code only when the process ended by itself. After a signal, or
        // when no shell could be started, the result is -1, which no comparison with 0 accepts.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = read(dir_.path() / "out.txt");
        r.err = read(dir_.path() / "err.txt");
        return r;
    }
    // A module folder of the test's own: DorvanUI and its English library copied, the core
    // library linked, so that the start file, the support folder and Pellmoor beside DorvanUI
    // are the test's.
    std::string makeModuleFolder() const {
        // The folder lies inside dir_, which is drive C:, so the modules see themselves in
        // C:\modules and a support path in the registry can name that folder.
        const fs::path modules = dir_.path() / "modules";
        fs::create_directories(modules);
        for (const char* file : {"DorvanUI.arx", "DorvanUIEnu.Dll"})
            fs::copy_file(arch::testing::moduleFolder() / file, modules / file, fs::copy_options::overwrite_existing);
        // Creating a link over an existing name throws, so the check lets a test call this twice.
        // The two modules above need no check because their copies overwrite.
        for (const char* file : {"Dorvan18.dbx", "DorvanDbx17Enu.Dll", "DorvanDbx17Deu.Dll"})
            if (!fs::exists(modules / file)) fs::create_symlink(arch::testing::moduleFolder() / file, modules / file);
        // The result is a piece of the command line, already quoted, for the caller to put in
        // front of its --load arguments.
        return "--modules '" + modules.string() + "'";
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// Loaded alone, DorvanUI has to bring in the core library through its own link; in the second
// round the core library is already there when DorvanUI arrives. Both orders must give exit code 0
// and an empty error stream.
TEST_F(DorvanUIInHost, LoadsAloneAndWithTheCoreLibraryFirst) {
    write("zoom.scr", "ZOOM W 0,0 10,10\n");
    for (const char* load : {"--load DorvanUI.arx", "--load Dorvan18.dbx --load DorvanUI.arx"}) {
        SCOPED_TRACE(load);
        // The new variable hides the fixture's method of the same name even inside its own
        // initializer, so the call needs this->.
        const auto run = this->run(std::string(load) + " --script zoom.scr --save out.dxf");
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
    }
}

// A new user: the version box, English chosen in the language dialog, and the about box of a
// module that calls DorvanUI's.
TEST_F(DorvanUIInHost, NewUserSeesTheVersionChoosesEnglishAndOpensTheAboutBox) {
    // The two @dialog lines stand after ArchLang because they answer dialog 129: a click on
    // control 1001, then OK. That choice is what the registry check at the end finds as PLVXLANG
    // "1".
    write("first.scr", "Dorvan\nArchLang\n@dialog 129 click 1001\n@dialog 129 ok\nDUIABOUT\n");
    // The probe lies outside the module folder, so it is loaded by its full path. It calls into
    // DorvanUI and therefore comes second on the command line.
    const std::string probe = (arch::testing::programFolder() / "dorvanui_modules").string() + "/DorvanUIProbe.arx";
    const auto run = runWithRegistry("--load DorvanUI.arx --load '" + probe + "' --script first.scr");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(has(run.out, "msgbox \"DorvanUI, 15.0\"")) << run.out;
    EXPECT_TRUE(has(run.out, "snapshot \"Holdrak BD language\"")) << run.out;
    EXPECT_TRUE(has(run.out, "snapshot \"About Spaces\"")) << run.out;
    EXPECT_TRUE(has(run.out, "1044 Static \"Application Spaces. Version 15.0.\"")) << run.out;
    EXPECT_FALSE(has(run.out, "Unknown command")) << run.out;
    const std::string user = userRegistry();
    EXPECT_TRUE(has(user, "\"PLVXLANG\"=\"1\"")) << user;
    // Only the name is checked, because this test sets no APPDATA. The first-start test below sets
    // it and checks the whole value.
    EXPECT_TRUE(has(user, "\"PLVXTEMP\"=")) << user;
}

// The machine's settings reach the user, the set-up program runs on the first start only, and
// the menu group loads when the support path names every folder, also one that ends the path.
TEST_F(DorvanUIInHost, FirstStartCopiesSettingsRunsPellmoorAndLoadsTheMenu) {
    const std::string modules = makeModuleFolder();
    // Backslashes are doubled twice, once for C++ and once for the .reg format: four in the source
    // are two in the file and one in the value, here C:\Plavex.
    const std::string machine = "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\Holdrak BD\\R18.0]\r\n"
                                "\"PLAVEX\"=\"C:\\\\Plavex\"\r\n\"PLVXPRJ\"=\"C:\\\\Project\"\r\n\"PLVXLANG\"=\"1\"\r\n"
                                "\"ProductName\"=\"Holdrak BD\"\r\n\"AutoCAD Profile\"=\"Holdrak_BD\"\r\n";
    prepareRegistry();
    write("registry/HKEY_LOCAL_MACHINE.reg", "Windows Registry Editor Version 5.00\r\n\r\n" + machine);
    // The user's profile names the project folder and, last and without a semicolon, the module folder.
    write("registry/HKEY_CURRENT_USER.reg",
          "Windows Registry Editor Version 5.00\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R18.0]\r\n\"CurVer\"=\"ACAD-4001:409\"\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-4001:409\\Profiles]\r\n@=\"Holdrak_BD\"\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-4001:409\\Profiles\\Holdrak_BD\\General]\r\n"
          "\"ACAD\"=\"C:\\\\Project;C:\\\\modules\"\r\n");
    fs::create_directories(dir_.path() / "Plavex");
    fs::create_directories(dir_.path() / "Project");
    fs::create_directories(dir_.path() / "Roaming");
    // A shell script under the program's name gives the host something it can start, and it ends
    // at once with code 0. The host finds it through the PLAVEX value, which names this folder.
    // Without the execute permission set on the next line it could not be started.
    write("Plavex/Pellmoor.exe", "#!/bin/sh\nexit 0\n");
    fs::permissions(dir_.path() / "Plavex" / "Pellmoor.exe", fs::perms::owner_all);
    // MenuFile gives the bare name Spaces. The file of that name lies in the project folder, and
    // the group name SPACES in the expected output is the one written inside it.
    write("modules/ArchStart.ini", "[General]\r\nMenuFile=Spaces\r\nProduct=Holdrak BD\r\n");
    write("Project/Spaces.cuix", "MenuGroup=SPACES\nMenu=Spaces\nToolbar=Spaces Tools\n");
    // The single quotes keep the shell from touching the backslash. The variable stays set for
    // both runs, and the temporary folder is expected below it: C:\Roaming becomes
    // C:\Roaming\ZUB_R18.0.
    environment_ = "APPDATA='C:\\Roaming'";

    const auto first = runWithRegistry(modules + " --load DorvanUI.arx");
    EXPECT_EQ(first.exitCode, 0) << first.out << first.err;
    // The program gets the product's registry key as a quoted argument. Of the two quotes before
    // "started", the first closes that argument and the second closes the host's own quoting of
    // the whole command line.
    EXPECT_TRUE(has(first.out, "process \"C:\\Plavex\\Pellmoor.exe \"Software\\Holdrak\\Holdrak BD\\R18.0\"\" started"))
        << first.out;
    EXPECT_TRUE(has(first.out, "menu \"load C:\\Project\\Spaces.cuix as SPACES\"")) << first.out;
    EXPECT_TRUE(has(first.out, "menu \"insert Spaces at 99\"")) << first.out;
    EXPECT_TRUE(has(first.out, "menu \"toolbar Spaces Tools shown\"")) << first.out;
    const std::string user = userRegistry();
    // The values are compared as the hive file spells them, with doubled backslashes. The first
    // five come unchanged from the machine hive; PLVXTEMP is in neither hive beforehand and is
    // made by the first start.
    for (const char* value : {"\"PLAVEX\"=\"C:\\\\Plavex\"", "\"PLVXPRJ\"=\"C:\\\\Project\"", "\"PLVXLANG\"=\"1\"",
                              "\"ProductName\"=\"Holdrak BD\"", "\"AutoCAD Profile\"=\"Holdrak_BD\"",
                              "\"PLVXTEMP\"=\"C:\\\\Roaming\\\\ZUB_R18.0\""}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(has(user, value)) << user;
    }
    // The registry value alone is not enough: the folder it names must also have been made on
    // disk.
    EXPECT_TRUE(fs::is_directory(dir_.path() / "Roaming" / "ZUB_R18.0"));

    // The second start: the user has the temporary folder, so nothing runs.
    const auto second = runWithRegistry(modules + " --load DorvanUI.arx");
    EXPECT_EQ(second.exitCode, 0) << second.out << second.err;
    // No hive is rewritten between the two runs, so the second one finds the PLVXTEMP that the
    // first one stored. The search text names no program, so a start of any program would fail the
    // check.
    EXPECT_FALSE(has(second.out, "process ")) << second.out;
}

// The support path holds C:\Project but not the module folder, and C:\Other is no substitute for
// it. The user must get a message that lists the needed folders, and the menu must stay unloaded.
TEST_F(DorvanUIInHost, IncompleteSupportPathIsToldAndLoadsNoMenu) {
    const std::string modules = makeModuleFolder();
    prepareRegistry();
    write("registry/HKEY_LOCAL_MACHINE.reg", "Windows Registry Editor Version 5.00\r\n\r\n"
                                             "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\Holdrak BD\\R18.0]\r\n"
                                             "\"PLVXPRJ\"=\"C:\\\\Project\"\r\n");
    // The path is reached in steps: CurVer names the key ACAD-4001:409, the default value of its
    // Profiles key names the profile Holdrak_BD, and the ACAD value under that profile's General
    // key holds the folders. A break in this chain would leave the test without its support path.
    write("registry/HKEY_CURRENT_USER.reg",
          "Windows Registry Editor Version 5.00\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R18.0]\r\n\"CurVer\"=\"ACAD-4001:409\"\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-4001:409\\Profiles]\r\n@=\"Holdrak_BD\"\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-4001:409\\Profiles\\Holdrak_BD\\General]\r\n"
          "\"ACAD\"=\"C:\\\\Project;C:\\\\Other\"\r\n");
    fs::create_directories(dir_.path() / "Project");
    // The Support folder exists here, so the message names it as a needed folder. The first-start
    // test has none beside its modules, and there the project and module folders are enough.
    fs::create_directories(dir_.path() / "modules" / "Support");
    write("modules/ArchStart.ini", "[General]\r\nMenuFile=Spaces\r\nProduct=Holdrak BD\r\n");
    write("Project/Spaces.cuix", "MenuGroup=SPACES\nMenu=Spaces\n");
    const auto run = runWithRegistry(modules + " --load DorvanUI.arx");
    EXPECT_TRUE(has(run.out, "Eines der erforderlichen Support-Verzeichnisse für Holdrak BD ist im aktuellen Profil "
                             "nicht vorhanden!"))
        << run.out;
    // The module folder and its support folder are told in upper case, while the project folder
    // keeps the spelling of its registry value.
    EXPECT_TRUE(has(run.out, "Pfad für das Programm-Verzeichnis: C:\\MODULES")) << run.out;
    EXPECT_TRUE(has(run.out, "Pfad für das Verzeichnis in dem die Menü-Datei liegt: C:\\Project")) << run.out;
    EXPECT_TRUE(has(run.out, "Pfad für das Support-Verzeichnis: C:\\MODULES\\SUPPORT")) << run.out;
    // The menu file does exist in the project folder, so it is the incomplete path and not a
    // missing file that keeps the menu out.
    EXPECT_FALSE(has(run.out, "menu \"load")) << run.out;
}

// The folder browser from a command: the chosen folder, or nothing when cancelled.
TEST_F(DorvanUIInHost, FolderChoiceThroughTheProbe) {
    fs::create_directories(dir_.path() / "Data");
    // Each @folder line answers the browser opened by the command above it, first with a folder
    // and then with a cancel.
    write("folder.scr", "DUIFOLDER\n@folder \"C:\\Data\"\nDUIFOLDER\n@folder cancel\n");
    const std::string probe = (arch::testing::programFolder() / "dorvanui_modules").string() + "/DorvanUIProbe.arx";
    const auto run = runWithRegistry("--load DorvanUI.arx --load '" + probe + "' --script folder.scr");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(has(run.out, "DUIFOLDER C:\\Data\n")) << run.out;
    // After a cancel the command name is followed by a space and no path. The line may be the last
    // of the output and lack its line end, hence the second form.
    EXPECT_TRUE(has(run.out, "DUIFOLDER \n") || run.out.ends_with("DUIFOLDER ")) << run.out;
}

// The fence drag from a command: the start point and the placed points; a step back takes the
// last placed point away; nothing of the drag stays in the drawing.
TEST_F(DorvanUIInHost, FenceDragThroughTheProbe) {
    // Five drags in one session. The second places 2,1 and takes it back, and the fourth and fifth
    // end right after their start point. The step-back word is split into two literals because a
    // hex escape takes in every hex digit that follows, and the c after \xBC would be one.
    write("fence.scr", "DUIMLINE\n0,0\n3,0\n3,4\n<Enter>\nDUIMLINE\n1,1\n2,1\nZur\xC3\xBC" "ck\n<Enter>\n"
                       "DUIMLINE\nAbstandszaun\n0\n5,5\n6,5\n7,5\n<Enter>\n"
                       "DUIMLINE\nAbstandszaun\n0.25\n0,0\n<Enter>\nDUIMLINE\nAbstandszaun\n<Enter>\n0,0\n<Enter>\n");
    const std::string probe = (arch::testing::programFolder() / "dorvanui_modules").string() + "/DorvanUIProbe.arx";
    const auto run = runWithRegistry("--load DorvanUI.arx --load '" + probe + "' --script fence.scr --save out.dxf");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(has(run.out, "DUIMLINE 3 0,0 3,0 3,4")) << run.out;
    EXPECT_TRUE(has(run.out, "DUIMLINE 0")) << run.out;
    // The prompt offers the present width with three decimals. No script line enters 1, so 1.000
    // is the width the module starts with. The 0.25 entered in the fourth drag is offered as 0.250
    // in the fifth, so the width lasts from one drag to the next.
    EXPECT_TRUE(has(run.out, "Neue Breite f\xC3\xBCr Abstandszaun <1.000>: ")) << run.out;
    // With a width of 0 the points come back just as they were placed.
    EXPECT_TRUE(has(run.out, "DUIMLINE 3 5,5 6,5 7,5")) << run.out;
    EXPECT_TRUE(has(run.out, "Neue Breite f\xC3\xBCr Abstandszaun <0.250>: ")) << run.out;
    const std::string saved = read(dir_.path() / "out.dxf");
    EXPECT_NE(saved.find("ACAD_MLINESTYLE"), std::string::npos);
    EXPECT_EQ(saved.find("\nMLINE\n"), std::string::npos);
}

}  // namespace

// The configuration, project and folder helpers through the probe's commands: a values file
// rewritten and its values kept in the saved drawing, a project file made, a folder path made.
TEST_F(DorvanUIInHost, ConfigurationProjectAndFoldersThroughTheProbe) {
    fs::create_directories(dir_.path() / "Proj");
    write("Proj/ARCH.CFG", "WDA 5001 0.250000\r\n");
    // The last command gets a path with forward slashes of which no level exists yet. All three
    // folders must be made, and the path is reported back with backslashes.
    write("helpers.scr", "DUICFG C:\\Proj\\ARCH.CFG\nDUIPROJECT C:\\Proj\nDUIMKDIR C:/t/u/v\n");
    const std::string probe = (arch::testing::programFolder() / "dorvanui_modules").string() + "/DorvanUIProbe.arx";
    const auto run = runWithRegistry("--load DorvanUI.arx --load '" + probe + "' --script helpers.scr --save out.dxf");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The record keeps its name, its integer and its six decimals; only the real number changes,
    // from 0.25 to 0.3.
    EXPECT_EQ(read(dir_.path() / "Proj" / "ARCH.CFG"), "WDA 5001 0.300000\r\n");
    // On a file system that tells letter case apart, proj and Proj are two folders. Joining both
    // readings makes the check independent of the case in which the path was written.
    const std::string project = read(dir_.path() / "proj" / "project.pvx") + read(dir_.path() / "Proj" / "project.pvx");
    EXPECT_TRUE(has(project, "[PLAVEX Project]")) << project;
    EXPECT_TRUE(has(project, "Vorgabezeichnung=Arch.Dwt")) << project;
    EXPECT_TRUE(has(run.out, "DUIMKDIR 1 C:\\t\\u\\v")) << run.out;
    EXPECT_TRUE(fs::is_directory(dir_.path() / "t" / "u" / "v"));
    std::string drawing = read(dir_.path() / "out.dxf");
    // Carriage returns are taken out so that the searches below can use plain line feeds.
    std::erase(drawing, '\r');
    EXPECT_TRUE(has(drawing, "ZUB_CONFIGURATION")) << "the values stored in the drawing";
    // In DXF a value is followed by the group code of the next one, so this finds the name WDA
    // with an integer (code 70) after it and not some other mention of the name.
    const auto wda = drawing.find("\nWDA\n 70\n");
    // The test must stop here when nothing is found, because substr with npos would throw.
    ASSERT_NE(wda, std::string::npos) << drawing;
    // The real number (code 40) must be the 0.3 that was also written to the file. The cut of 60
    // characters holds the 22 needed and keeps a match far down the drawing from passing for this
    // record.
    EXPECT_TRUE(has(drawing.substr(wda, 60), "\n 70\n5001\n 40\n0.3\n")) << drawing.substr(wda, 60);
}
