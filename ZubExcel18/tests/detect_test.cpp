/*
 * Checks how the four Excel version questions answer from registry entries and from files on the
 * drive. Each table row gets its own ZubRegTestFolder, in which the program files and short names
 * are set up before the row's keys are written and the questions asked. Each question fills its
 * own string, and the row says which one is compared with the expected path. A second test calls
 * ExpandLongPath directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "ZubExcelDetect.h"
#include "ZubRegTestFolder.h"
#include "win/paths.h"

namespace {

const wchar_t* const kExcel = L"C:\\Program Files\\Microsoft Office\\OFFICE\\EXCEL.EXE";
// Class A is registered under the plain Excel.Application name, class B under the numbered ones.
const wchar_t* const kClassA = L"{11111111-0000-0000-0000-000000000001}";
const wchar_t* const kClassB = L"{11111111-0000-0000-0000-000000000002}";

// Holds bare pointers, so the strings built in the test must outlive the table that refers to
// them.
struct Entry {
    const wchar_t* key;
    const wchar_t* value;  // nullptr: the key without a default value
};

struct Case {
    const char* what;
    std::vector<Entry> entries;
    int xp, y2000, y97, y95;
    const wchar_t* path;  // what the first question that finds something gives
};

// Returns void because ASSERT_TRUE needs that. A failed Create leaves only this function, and the
// row then goes on without its value.
void setEntry(const Entry& e) {
    ZubCRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CLASSES_ROOT, e.key));
    if (e.value) key.Write(nullptr, e.value);
}

std::wstring concat(const wchar_t* a, const wchar_t* b) { return std::wstring(a) + b; }

TEST(ExcelDetection, AnswersFromTheRegisteredServersAndTheirFiles) {
    std::wstring wowA = concat(L"Wow6432Node\\CLSID\\", kClassA) + L"\\LocalServer32";
    std::wstring wowB = concat(L"Wow6432Node\\CLSID\\", kClassB) + L"\\LocalServer32";
    const std::wstring fallback = L"CLSID\\{00030000-0000-0000-C000-000000000046}\\DefaultIcon";
    const std::wstring oldest = L"CLSID\\{00020811-0000-0000-C000-000000000046}\\DefaultIcon";
    // The same class outside Wow6432Node. The row that uses it expects no answer, so a server
    // registered only here must not count.
    const std::wstring nativeA = concat(L"CLSID\\", kClassA) + L"\\LocalServer32";
    // The last comma matters in the oldest version's row: cutting C:\a,b\EXCEL5.EXE,0 at the first
    // one would leave C:\a.
    const Case cases[] = {
        {"short server path with a switch",
         {{L"Excel.Application\\CLSID", kClassA}, {wowA.c_str(), L"C:\\PROGRA~1\\MICROS~1\\OFFICE\\EXCEL.EXE /automation"}},
         1, 0, 0, 0, kExcel},
        {"long path with blanks and no switch",
         {{L"Excel.Application\\CLSID", kClassA}, {wowA.c_str(), kExcel}}, 0, 0, 0, 0, L""},
        {"only a leading blank", {{L"Excel.Application\\CLSID", kClassA}, {wowA.c_str(), L" EXCEL.EXE"}}, 0, 0, 0, 0, L""},
        {"class only in the native view",
         {{L"Excel.Application\\CLSID", kClassA},
          {nativeA.c_str(), L"C:\\PROGRA~1\\MICROS~1\\OFFICE\\EXCEL.EXE /automation"}},
         0, 0, 0, 0, L""},
        {"version 9 without server value takes the fall-back icon",
         {{L"Excel.Application.9\\CLSID", kClassB}, {wowB.c_str(), nullptr}, {fallback.c_str(), L"C:\\PROGRA~1\\MICROS~1\\OFFICE\\EXCEL.EXE,1"}},
         0, 1, 0, 0, kExcel},
        {"version 8 without server value: no fall-back",
         {{L"Excel.Application.8\\CLSID", kClassB}, {wowB.c_str(), nullptr}, {fallback.c_str(), L"C:\\PROGRA~1\\MICROS~1\\OFFICE\\EXCEL.EXE,1"}},
         0, 0, 0, 0, L""},
        {"oldest version cut at the last comma", {{oldest.c_str(), L"C:\\a,b\\EXCEL5.EXE,0"}}, 0, 0, 0, 1, L"C:\\a,b\\EXCEL5.EXE"},
        {"nothing registered", {}, 0, 0, 0, 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZubRegTestFolder reg;
        std::filesystem::create_directories(reg.driveC() / "Program Files/Microsoft Office/OFFICE");
        std::ofstream(reg.driveC() / "Program Files/Microsoft Office/OFFICE/EXCEL.EXE") << "x";
        std::filesystem::create_directories(reg.driveC() / "a,b");
        std::ofstream(reg.driveC() / "a,b/EXCEL5.EXE") << "x";
        // Without these names PROGRA~1 and MICROS~1 could not be expanded to the long path in
        // kExcel.
        win::paths::setShortName(L"C:\\Program Files", L"PROGRA~1");
        win::paths::setShortName(L"C:\\Program Files\\Microsoft Office", L"MICROS~1");
        for (const Entry& e : c.entries) setEntry(e);
        CString xp, y2000, y97, y95;
        EXPECT_EQ(IsOfficeXP(xp), c.xp);
        EXPECT_EQ(IsOffice2000(y2000), c.y2000);
        EXPECT_EQ(IsOffice97(y97), c.y97);
        EXPECT_EQ(IsOffice95(y95), c.y95);
        // Chosen by the expected answers, not the returned ones. When all four are 0 it falls
        // through to y95, which must then be empty.
        CString found = c.xp ? xp : c.y2000 ? y2000 : c.y97 ? y97 : y95;
        EXPECT_STREQ(found, c.path);
        // The short names are set by free functions, not through reg, so they are cleared here to
        // keep them out of later tests.
        win::paths::clearShortNames();
    }
}

TEST(ExcelDetection, AShortPathWithoutLongFormKeepsItsShortForm) {
    ZubRegTestFolder reg;
    std::filesystem::create_directories(reg.driveC() / "XL");
    std::ofstream(reg.driveC() / "XL/EXCEL.EXE") << "x";
    CString result;
    ExpandLongPath(L"C:\\XL\\EXCEL.EXE", result, 1);
    EXPECT_STREQ(result, L"C:\\XL\\EXCEL.EXE");
    // Emptied so that the path from the first call can't be taken for the result of the second.
    result.Empty();
    ExpandLongPath(L"C:\\XL\\MISSING.EXE", result, 1);
    EXPECT_STREQ(result, L"");
}

}  // namespace
