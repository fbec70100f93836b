// The registry-key holder of the space commands against the host's registry.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MelvorRegistryKey.h"
#include "ZubRegTestFolder.h"
#include "winerror.h"

namespace {

// Values go in through the raw registry calls and are read back through CRegistryKey, then the
// other way round, so neither direction is checked only against itself. Both tests work under this
// one key in HKEY_CURRENT_USER, and each creates a ZubRegTestFolder before its first registry
// call. The second test also reads the stored hive text, which it does after the holder has gone
// out of scope.
const wchar_t* const kKey = L"Software\\Holdrak\\KeyTest";

// Stores raw bytes under a name, as another writer may have left them.
void storeRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(RegistryKey, ValuesReadAsStoredOrRefused) {
    ZubRegTestFolder folder;
    const wchar_t noNull[] = {L'a', L'b', L'c'};
    // The size covers exactly three characters, so the stored text has no terminator and the
    // reader must end it itself.
    storeRaw(L"NoNull", REG_SZ, noNull, sizeof(noNull));
    const wchar_t inner[] = {L'x', L'\0', L'y', L'\0'};
    storeRaw(L"Inner", REG_SZ, inner, sizeof(inner));
    const DWORD dw = 7;
    storeRaw(L"Dword", REG_DWORD, &dw, sizeof(dw));
    const unsigned char two[] = {1, 2};
    storeRaw(L"Short", REG_BINARY, two, sizeof(two));
    // The value 5 would fit a DWORD, yet the read is refused because the stored value is a QWORD
    // of eight bytes.
    const unsigned long long eight = 5;
    storeRaw(L"Long", REG_QWORD, &eight, sizeof(eight));

    CRegistryKey key;
    ASSERT_TRUE(key.openRead(HKEY_CURRENT_USER, kKey));
    struct StringCase {
        const wchar_t* name;
        bool found;
        const wchar_t* text;
    };
    for (const StringCase& c : {StringCase{L"Missing", false, L""}, StringCase{L"NoNull", true, L"abc"},
                                StringCase{L"Inner", true, L"x"}}) {
        // Starting with text shows that a missing value empties the output.
        CString out = L"left over";
        EXPECT_EQ(key.getString(out, c.name), c.found) << c.name;
        EXPECT_STREQ(out.GetString(), c.text) << c.name;
    }
    struct DwordCase {
        const wchar_t* name;
        bool found;
        DWORD value;
    };
    for (const DwordCase& c : {DwordCase{L"Dword", true, 7}, DwordCase{L"Missing", false, 99},
                               DwordCase{L"Short", false, 99}, DwordCase{L"Long", false, 99}}) {
        // Unlike getString, a refused getDword leaves the output alone, so 99 must survive.
        DWORD out = 99;
        EXPECT_EQ(key.getDword(out, c.name), c.found) << c.name;
        EXPECT_EQ(out, c.value) << c.name;
    }
    // Read access only: writing is refused.
    EXPECT_FALSE(key.setDword(1, L"Dword"));
    // The holder still has kKey open here; a failed open must leave it closed, not on the earlier
    // key.
    EXPECT_FALSE(key.openRead(HKEY_CURRENT_USER, L"Software\\Holdrak\\Absent"));
    EXPECT_FALSE(key.isOpen());
}

TEST(RegistryKey, WritesTextWithItsNullAndClosesWhenDestroyed) {
    ZubRegTestFolder folder;
    {
        CRegistryKey key;
        ASSERT_TRUE(key.create(HKEY_CURRENT_USER, kKey));
        // The value comes first and the name second.
        EXPECT_TRUE(key.setString(L"SpaceMid", L"SpaceTagName"));
        EXPECT_TRUE(key.setDword(3, L"CreateType"));
    }
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &raw), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExW(raw, L"SpaceTagName", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    // Eight characters of "SpaceMid" plus the null make 9.
    EXPECT_EQ(size, DWORD(9 * sizeof(wchar_t)));
    RegCloseKey(raw);
    // The holder closed its key on destruction, so the values reached the hive file.
    const std::string hive = folder.hiveText("HKEY_CURRENT_USER");
    EXPECT_NE(hive.find("\"SpaceTagName\"=\"SpaceMid\""), std::string::npos) << hive;
    EXPECT_NE(hive.find("\"CreateType\"=dword:00000003"), std::string::npos) << hive;
}

}  // namespace
