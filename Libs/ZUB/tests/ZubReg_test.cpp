/*
 * Checks the registry helpers against a temporary registry and C: drive, comparing what they store
 * and find with plain registry calls. Values written by a helper are read back raw from a
 * spelled-out key, and the host's own keys are written raw before a helper looks them up. This way
 * a mistake made equally in reading and writing still shows. The product name and the priority
 * outlive a single call, so they are reset before each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "ZubReg.h"
#include "ZubRegTestFolder.h"


namespace {

// Reads a REG_SZ straight from the registry, bypassing the product key logic.
bool rawRead(HKEY root, const wchar_t* path, const wchar_t* name, std::wstring& text) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    wchar_t buffer[512] = {};
    // The size is given in bytes, not characters. The buffer is zeroed, so a value stored without
    // its terminator still ends properly if it is shorter than the buffer.
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    const bool ok = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer),
                                     &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    // The caller's text changes only on success, so a failed read leaves the old content.
    if (ok) text = buffer;
    return ok;
}

// Creates the keys missing along the path, so a test can write a deep value in one call. An empty
// name writes the default value of the key.
bool rawWrite(HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* text) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // A REG_SZ is measured in bytes and includes its terminator: "1" takes two characters of
    // sizeof(wchar_t) each.
    const auto bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
    const bool ok = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) ==
                    ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

class ZubRegTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Null clears the name, so each test starts with the default product key whatever the test
        // before it selected.
        SetPlavexOtherProduct(nullptr);
        SetPriority(1);
    }
    // The test framework builds a new fixture for each test, so the folders exist before SetUp
    // runs and are removed after the test body.
    ZubRegTestFolder folder;
};

// The short form is the bare number; the form used in key names puts an R in front of it.
TEST_F(ZubRegTest, ReleaseComesFromAcadver) {
    CString version;
    ASSERT_EQ(GetAcadVerShort(version), 1);
    EXPECT_STREQ(version, L"18.0");
    EXPECT_STREQ(GetPlavexCurrentVersion(), L"R18.0");
}

TEST_F(ZubRegTest, PerUserValueGoesUnderDefaultProductKeyOfRelease18) {
    ASSERT_EQ(SetPlavex14VarToUser(L"Raumbuch\\Hoehe", L"2.50"), 1);
    // Reads the hive file itself, which shows both the key and the value as written: the part
    // before the backslash becomes a subkey, the rest the value name.
    const std::string hive = folder.hiveText("HKEY_CURRENT_USER");
    EXPECT_NE(hive.find("[HKEY_CURRENT_USER\\Software\\Holdrak\\Holdrak BD\\R18.0\\Raumbuch]"),
              std::string::npos)
        << hive;
    EXPECT_NE(hive.find("\"Hoehe\"=\"2.50\""), std::string::npos) << hive;

    CString text;
    ASSERT_EQ(GetPlavex14VarFromUser(L"Raumbuch\\Hoehe", text), 1);
    EXPECT_STREQ(text, L"2.50");
    // Per machine is a tree of its own.
    CString untouched = L"as before";
    // The value exists only per user. A read that finds nothing returns 0 and leaves the text
    // alone, so callers can put a default in it beforehand.
    EXPECT_EQ(GetPlavex14VarFromLocal(L"Raumbuch\\Hoehe", untouched), 0);
    EXPECT_STREQ(untouched, L"as before");
}

struct ValuePathCase {
    const char* desc;
    const wchar_t* valuePath;
    const wchar_t* keyPath;    // where the value must land
    const wchar_t* valueName;
};
// The last backslash separates key and value name, except when it is also the first character:
// "\Lead" has no subkey and keeps its backslash in the name. With nothing after the last backslash
// the name is empty, which means the default value of the key.
const ValuePathCase kValuePaths[] = {
    {"plain name in the product key", L"PLAVEX", L"Software\\Holdrak\\Holdrak BD\\R18.0", L"PLAVEX"},
    {"only backslash first: name keeps it", L"\\Lead", L"Software\\Holdrak\\Holdrak BD\\R18.0", L"\\Lead"},
    {"three names: two subkeys and a value", L"One\\Two\\Three",
     L"Software\\Holdrak\\Holdrak BD\\R18.0\\One\\Two", L"Three"},
    {"trailing backslash: default value", L"Sect\\", L"Software\\Holdrak\\Holdrak BD\\R18.0\\Sect", L""},
};

TEST_F(ZubRegTest, ValuePathsSplitAtTheLastBackslash) {
    for (const auto& c : kValuePaths) {
        SCOPED_TRACE(c.desc);
        ASSERT_EQ(SetPlavex14VarToLocal(c.valuePath, L"v"), 1);
        std::wstring raw;
        ASSERT_TRUE(rawRead(HKEY_LOCAL_MACHINE, c.keyPath, c.valueName, raw));
        EXPECT_EQ(raw, L"v");
        CString back;
        EXPECT_EQ(GetPlavex14VarFromLocal(c.valuePath, back), 1);
        EXPECT_STREQ(back, L"v");
    }
}

TEST_F(ZubRegTest, EmptyValueNameOfExistingKeyReadsEmpty) {
    // Only the value x is written, so the key exists but its default value does not. Reading that
    // default succeeds with an empty text, while a missing key fails and keeps the old text.
    ASSERT_TRUE(rawWrite(HKEY_CURRENT_USER, L"Software\\Holdrak\\Holdrak BD\\R18.0\\Leer", L"x", L"1"));
    CString text = L"old";
    EXPECT_EQ(GetPlavex14VarFromUser(L"Leer\\", text), 1);
    EXPECT_STREQ(text, L"");
    text = L"old";
    EXPECT_EQ(GetPlavex14VarFromUser(L"Fehlt\\", text), 0);
    EXPECT_STREQ(text, L"old");
}

struct ProductCase {
    const char* desc;
    const wchar_t* name;
    const wchar_t* stored;
};
const ProductCase kProducts[] = {
    {"backslash is added", L"Holdrak AEC Modules", L"\\Holdrak AEC Modules"},
    {"backslash is kept", L"\\Holdrak Raum", L"\\Holdrak Raum"},
    {"empty empties", L"", L""},
    {"null empties", nullptr, L""},
};

TEST_F(ZubRegTest, ProductNameIsStoredWithLeadingBackslash) {
    for (const auto& c : kProducts) {
        SCOPED_TRACE(c.desc);
        // Another name is stored first, so the empty and the null row prove that a name is really
        // cleared and not just absent from the start.
        SetPlavexOtherProduct(L"Something");
        SetPlavexOtherProduct(c.name);
        EXPECT_STREQ(GetPlavexOtherProduct(), c.stored);
    }
}

TEST_F(ZubRegTest, FullProductKeepsNoOtherProductName) {
    // While the query answers 1, a product name is not kept. Taking the query away with null makes
    // the same call work again.
    SetFullProductQuery([] { return 1; });
    SetPlavexOtherProduct(L"Holdrak Raum");
    EXPECT_STREQ(GetPlavexOtherProduct(), L"");
    SetFullProductQuery(nullptr);
    SetPlavexOtherProduct(L"Holdrak Raum");
    EXPECT_STREQ(GetPlavexOtherProduct(), L"\\Holdrak Raum");
}

TEST_F(ZubRegTest, OverlongProductNameIsRefused) {
    SetPlavexOtherProduct(L"Holdrak Raum");
    // A refused name leaves the earlier one in force and is not shortened. The longest accepted
    // here is 258 characters, 259 with the backslash.
    const std::wstring tooLong(259, L'x');  // 260 with its backslash
    SetPlavexOtherProduct(tooLong.c_str());
    EXPECT_STREQ(GetPlavexOtherProduct(), L"\\Holdrak Raum");
    const std::wstring fits(258, L'y');
    SetPlavexOtherProduct(fits.c_str());
    EXPECT_EQ(std::wstring(GetPlavexOtherProduct()), L"\\" + fits);
}

TEST_F(ZubRegTest, ProductNameSelectsTheProductKeyAndOutlivesTheSetter) {
    {
        CZubSetRegistry setter;
        // The flag tells whether a name was set through this object; it turns to 1 with
        // SetProductName. The inner scope then destroys the object, and name and priority must
        // still hold afterwards.
        EXPECT_EQ(setter.m_productSet, 0);
        setter.SetProductName(L"Holdrak AEC Modules");
        EXPECT_EQ(setter.m_productSet, 1);
        setter.SetPriority(0);
    }
    EXPECT_STREQ(GetPlavexOtherProduct(), L"\\Holdrak AEC Modules");
    EXPECT_EQ(GetPriority(), 0);
    ASSERT_EQ(SetPlavex14VarToUser(L"USER", L"anna"), 1);
    std::wstring raw;
    // The chosen name takes the place of the default product in the path, with the release below
    // it as before.
    EXPECT_TRUE(rawRead(HKEY_CURRENT_USER, L"Software\\Holdrak\\Holdrak AEC Modules\\R18.0", L"USER", raw));
    EXPECT_EQ(raw, L"anna");
}

// Classification happens once per process: this test checks the rule and that it sticks.
TEST_F(ZubRegTest, ProductKeyWithoutDashClassifiesAsNeitherForGood) {
    // The first call decides, so the key without a dash has to come before any other
    // classification in the process. The two later keys do have the dash and still change nothing.
    SetToAcadProduct(L"ACAD5001:409");
    EXPECT_EQ(ArchIsStandaloneAutoCAD(), 0);
    EXPECT_EQ(ArchIsADT_AutoCAD(), 0);
    SetToAcadProduct(L"ACAD-4001:409");
    EXPECT_EQ(ArchIsADT_AutoCAD(), 0);
    SetToAcadProduct(L"ACAD-1001:409");
    EXPECT_EQ(ArchIsStandaloneAutoCAD(), 0);
}

TEST_F(ZubRegTest, HostLanguageFromLocaleId) {
    CString language;
    // With no host keys in the registry the language falls back to English.
    EXPECT_EQ(GetAcadCurrentLanguage(language), 1);
    EXPECT_STREQ(language, L"English");

    // The lookup takes two steps: CurVer in the user's tree names the installed product, and
    // LocaleId is then read under that name in the machine's tree. 0407 gives German.
    ASSERT_TRUE(rawWrite(HKEY_CURRENT_USER, L"Software\\Autodesk\\AutoCAD\\R18.0", L"CurVer", L"ACAD-8001:407"));
    ASSERT_TRUE(rawWrite(HKEY_LOCAL_MACHINE, L"Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-8001:407", L"LocaleId",
                         L"0407"));
    EXPECT_EQ(GetAcadCurrentLanguage(language), 1);
    EXPECT_STREQ(language, L"German");

    CString current;
    ASSERT_EQ(GetAcadCurrentVersion(current), 1);
    EXPECT_STREQ(current, L"ACAD-8001:407");
}

TEST_F(ZubRegTest, HostProfileValues) {
    ASSERT_TRUE(rawWrite(HKEY_CURRENT_USER, L"Software\\Autodesk\\AutoCAD\\R18.0", L"CurVer", L"ACAD-8001:407"));
    // The default value of the Profiles key holds the name of the current profile; the settings
    // lie below the key of that name.
    ASSERT_TRUE(rawWrite(HKEY_CURRENT_USER, L"Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-8001:407\\Profiles", L"",
                         L"Holdrak_BD"));
    ASSERT_TRUE(rawWrite(HKEY_CURRENT_USER,
                         L"Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-8001:407\\Profiles\\Holdrak_BD\\General",
                         L"TemplatePath", L"C:\\Vorlagen"));
    CString profile, path;
    ASSERT_EQ(GetAcadCurrentProfil(profile), 1);
    EXPECT_STREQ(profile, L"Holdrak_BD");
    ASSERT_EQ(GetTemplatePath(profile, path), 1);
    EXPECT_STREQ(path, L"C:\\Vorlagen");
    // No last template was written for this profile, so the read returns 0.
    EXPECT_EQ(GetLastTemplate(profile, path), 0);
    // An empty profile name is refused, although the value exists in the current profile.
    EXPECT_EQ(GetStringFromProfile(L"", L"General", L"TemplatePath", path), 0);
}

TEST_F(ZubRegTest, ProductFoundByItsInstallationDirectory) {
    ASSERT_TRUE(rawWrite(HKEY_LOCAL_MACHINE, L"Software\\Holdrak\\Holdrak BD\\R18.0", L"PLAVEX", L"C:\\Holdrak\\BD"));
    ASSERT_TRUE(rawWrite(HKEY_LOCAL_MACHINE, L"Software\\Holdrak\\Holdrak Raum\\R18.0", L"PLAVEX",
                         L"C:\\Holdrak\\Raum"));
    CString product = L"stale";
    // The product is found by comparing the folder of the program with the installation folder in
    // each product's PLAVEX value. Upper and lower case do not matter, and the result is the key
    // name without a backslash.
    ASSERT_EQ(GetProductNameFromFullAppName(L"c:\\holdrak\\raum\\Kavrax.arx", product), 1);
    EXPECT_STREQ(product, L"Holdrak Raum");
    // A folder that belongs to no product clears the result instead of keeping the last match; a
    // bare file name without a folder also finds nothing.
    EXPECT_EQ(GetProductNameFromFullAppName(L"C:\\Other\\Kavrax.arx", product), 0);
    EXPECT_STREQ(product, L"");
    EXPECT_EQ(GetProductNameFromFullAppName(L"Kavrax.arx", product), 0);
    EXPECT_STREQ(GetPlavexCurrentVersion(), L"R18.0");
}

TEST_F(ZubRegTest, HostProgramFromAcadLocation) {
    // The mapped C: drive gets a real file, since the registry entry names only the folder. The
    // result ends in "Acad.Exe" although the file is written in lower case, so the name is not
    // taken from the disk.
    std::filesystem::create_directories(folder.driveC() / "Acad");
    std::ofstream(folder.driveC() / "Acad" / "acad.exe") << "x";
    ASSERT_TRUE(rawWrite(HKEY_LOCAL_MACHINE, L"Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-8001:407", L"AcadLocation",
                         L"C:\\Acad"));
    CString path;
    ASSERT_EQ(GetAcadFullPathFromLocal(L"ACAD-8001:407", path), 1);
    EXPECT_STREQ(path, L"C:\\Acad\\Acad.Exe");
    EXPECT_EQ(GetAcadFullPathFromLocal(L"ACAD-9999:409", path), 0);
    EXPECT_STREQ(path, L"");
}

TEST_F(ZubRegTest, ToolbarsOfTheProductProfileAreRemoved) {
    const wchar_t* profiles = L"Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-8001:407\\Profiles";
    ASSERT_TRUE(rawWrite(HKEY_CURRENT_USER, L"Software\\Autodesk\\AutoCAD\\R18.0", L"CurVer", L"ACAD-8001:407"));
    // The profile of a product is named "PLAVEX-" plus the product name, so the argument "Raum"
    // must lead to this key.
    ASSERT_TRUE(rawWrite(HKEY_CURRENT_USER, (std::wstring(profiles) + L"\\PLAVEX-Raum\\Toolbars").c_str(), L"a",
                         L"1"));
    RemoveToolBarsForUser(L"Raum");
    std::wstring raw;
    // The read fails once the key or the value is gone; the test does not tell the two apart.
    EXPECT_FALSE(rawRead(HKEY_CURRENT_USER, (std::wstring(profiles) + L"\\PLAVEX-Raum\\Toolbars").c_str(), L"a", raw));

    ASSERT_TRUE(rawWrite(HKEY_LOCAL_MACHINE, L"Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-8001:407", L"ProductName",
                         L"AutoCAD 2010"));
    CString name = L"old";
    EXPECT_EQ(GetAcadFullNameFromLocal(L"ACAD-8001:407", name), 1);
    EXPECT_STREQ(name, L"AutoCAD 2010");
    // An unknown product key returns 0 and clears the text, unlike the value reads above, which
    // keep it.
    EXPECT_EQ(GetAcadFullNameFromLocal(L"ACAD-9999:409", name), 0);
    EXPECT_STREQ(name, L"");
    // Without a product name the default profile name is given. A null module below has no file
    // name, and the call returns 0.
    GetProfileName(nullptr, name);
    EXPECT_STREQ(name, L"Holdrak_BD");
    EXPECT_EQ(ZubGetMyFullFileName(nullptr, name), 0);
}

}  // namespace
