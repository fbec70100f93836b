// The host's search for support files: the current drawing's folder, the support folder, then the
// program's module folder, names compared without regard to case, results in Windows form.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "acedfindfile.h"
#include "adscodes.h"
#include "arch_fixtures.h"
#include "libloaderapi.h"
#include "win/paths.h"
#include "win/text.h"

namespace {

TEST(AcedFindFile, SupportFolderThenModuleFolder) {
    const arch::testing::TempFolder support{"aced-find-support"};
    const arch::testing::TempFolder modules{"aced-find-modules"};
    std::ofstream(support.file("Settings.ini")) << "x";
    std::ofstream(support.file("Both.dbx")) << "x";
    std::ofstream(modules.file("Both.dbx")) << "x";
    std::ofstream(modules.file("Only.dbx")) << "x";
    // The module folder is a setting of the whole process, so the old value is kept here and put
    // back at the end for the tests that follow.
    const std::string previousModules = win::moduleFolder();
    ::setenv("ARCH_SUPPORT_DIR", support.path().c_str(), 1);
    win::setModuleFolder(modules.path().string());

    struct FindCase {
        const wchar_t* name;
        std::string expected;  // native path, empty: not found
    };
    // Both.dbx lies in both folders and must come from the support folder, while Only.dbx shows
    // that the search goes on to the modules. settings.INI finds Settings.ini, and the result has
    // the spelling on disk, not the one asked for.
    const FindCase kCases[] = {
        {L"settings.INI", support.file("Settings.ini")},
        {L"Both.dbx", support.file("Both.dbx")},
        {L"Only.dbx", modules.file("Only.dbx")},
        {L"Missing.dbx", ""},
        {L"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(win::toUtf8(c.name));
        // The start text shows that a failed search leaves the caller's buffer as it was.
        ACHAR result[512] = L"untouched";
        const int status = acedFindFile(c.name, result, 512);
        if (c.expected.empty()) {
            EXPECT_EQ(status, RTERROR);
            EXPECT_STREQ(result, L"untouched");
        } else {
            EXPECT_EQ(status, RTNORM);
            EXPECT_EQ(std::wstring(result), win::paths::fromNative(c.expected));
        }
    }
    // A name with a folder is taken as given; a result too long for the buffer is refused.
    ACHAR result[512] = {};
    EXPECT_EQ(acedFindFile(win::paths::fromNative(modules.file("Only.dbx")).c_str(), result, 512), RTNORM);
    // Four characters hold "abc" and its end. The name Only.dbx alone needs 9, so the path cannot
    // fit, and the buffer must stay unchanged instead of getting a cut path.
    ACHAR tiny[4] = L"abc";
    EXPECT_EQ(acedFindFile(L"Only.dbx", tiny, 4), RTERROR);
    EXPECT_STREQ(tiny, L"abc");

    ::unsetenv("ARCH_SUPPORT_DIR");
    win::setModuleFolder(previousModules);
}

TEST(AcedFindFile, TheDrawingsFolderComesFirst) {
    const arch::testing::TempFolder drawing{"aced-find-drawing"};
    const arch::testing::TempFolder support{"aced-find-support2"};
    std::ofstream(drawing.file("eval.cfg")) << "x";
    std::ofstream(support.file("eval.cfg")) << "x";
    std::ofstream(support.file("other.cfg")) << "x";
    ::setenv("ARCH_SUPPORT_DIR", support.path().c_str(), 1);
    AcDbDatabase db;
    // plan.dwg is not created on disk; the search needs just the folder part of the database's
    // file name.
    db.setFilename(win::paths::fromNative(drawing.file("plan.dwg")).c_str());
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    AcDbDatabase* previous = services->workingDatabase();
    services->setWorkingDatabase(&db);

    ACHAR result[512] = {};
    EXPECT_EQ(acedFindFile(L"EVAL.cfg", result, 512), RTNORM);
    EXPECT_EQ(std::wstring(result), win::paths::fromNative(drawing.file("eval.cfg")));
    EXPECT_EQ(acedFindFile(L"other.cfg", result, 512), RTNORM) << "then the support folder";
    EXPECT_EQ(std::wstring(result), win::paths::fromNative(support.file("other.cfg")));
    // With the file name gone, the same search passes over the drawing's folder and finds the
    // other eval.cfg in the support folder.
    db.setFilename(L"");
    EXPECT_EQ(acedFindFile(L"eval.cfg", result, 512), RTNORM) << "a drawing never saved has no folder";
    EXPECT_EQ(std::wstring(result), win::paths::fromNative(support.file("eval.cfg")));

    // db is a local object, so it must not stay the working database after the return. The checks
    // since it was set are EXPECT and not ASSERT, so a failed one still reaches this line.
    services->setWorkingDatabase(previous);
    ::unsetenv("ARCH_SUPPORT_DIR");
}

}  // namespace
