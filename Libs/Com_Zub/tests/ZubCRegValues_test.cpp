/*
 * Exercises the registry section cursor ZubCRegValues: selecting, extending, shortening and
 * deleting a section, and reading and writing values in it. The tests work through the cursor and
 * then look at the registry directly, to see under which root and which product key a section
 * really lies. The constructor argument picks the root: 1 the per-user and 0 the per-machine one.
 * The running product is set outside the cursor, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "ZubCRegValues.h"
#include "ZubReg.h"
#include "ZubRegTestFolder.h"

namespace {

constexpr const wchar_t* kDefaultKey = L"Software\\Holdrak\\Holdrak BD\\R18.0";
constexpr const wchar_t* kProductKey = L"Software\\Holdrak\\Holdrak Raum\\R18.0";

// Opens without creating, so a check cannot bring about the key it asks for.
bool keyExists(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Creates missing parent levels as well, and also succeeds when the key exists already.
bool makeKey(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::wstring under(const wchar_t* key, const wchar_t* path) { return std::wstring(key) + L"\\" + path; }

class ZubCRegValuesTest : public ::testing::Test {
protected:
    // A null product selects the default one. The setting outlives a cursor object, so it is reset
    // on both sides of a test and no test depends on the one before.
    void SetUp() override { SetPlavexOtherProduct(nullptr); }
    void TearDown() override { SetPlavexOtherProduct(nullptr); }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it covers both
    // resets.
    ZubRegTestFolder folder;
};

TEST_F(ZubCRegValuesTest, CursorWalksAddsAndRemovesSections) {
    ZubCRegValues values(1);
    EXPECT_EQ(values.AddSection(L"EG", nullptr), 0) << "no section selected yet";
    EXPECT_EQ(values.RemoveLastSection(), 0);

    ASSERT_EQ(values.SetSection(L"Raumbuch\\Geschosse", L"Stockwerke"), 1);
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, under(kDefaultKey, L"Raumbuch\\Geschosse")));
    CString text;
    // An empty value name reads the default value of the section, which SetSection filled from its
    // second argument on creation.
    EXPECT_EQ(values.GetPlvxRegVarString(L"", text), 1);
    EXPECT_STREQ(text, L"Stockwerke") << "the default value of a created section";

    ASSERT_EQ(values.AddSection(L"EG", nullptr), 1);
    EXPECT_STREQ(values.GetSection(), L"Raumbuch\\Geschosse\\EG");
    EXPECT_EQ(values.SetPlvxRegVarInt(L"Hoehe", 250), 1);
    int height = 0;
    EXPECT_EQ(values.GetPlvxRegVarInt(L"Hoehe", height), 1);
    EXPECT_EQ(height, 250);

    // This special default text forbids creation: a missing section makes the call fail, and the
    // cursor stays where it was.
    EXPECT_EQ(values.AddSection(L"OG", L"_NO_CREATE_SECTION"), 0);
    EXPECT_STREQ(values.GetSection(), L"Raumbuch\\Geschosse\\EG");
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, under(kDefaultKey, L"Raumbuch\\Geschosse\\EG\\OG")));

    // Only shortens the cursor; the key EG stays in the registry, as the list below shows.
    ASSERT_EQ(values.RemoveLastSection(), 1);
    EXPECT_STREQ(values.GetSection(), L"Raumbuch\\Geschosse");
    ASSERT_EQ(values.AddSection(L"OG", nullptr), 1);
    ASSERT_EQ(values.RemoveLastSection(), 1);
    CStringArray floors;
    // An empty name lists the sections directly below the current one. Exactly two are expected.
    ASSERT_EQ(values.GetPlvxRegList(L"", floors), 1);
    ASSERT_EQ(floors.GetSize(), 2);
    EXPECT_STREQ(floors[0], L"EG");
    EXPECT_STREQ(floors[1], L"OG");

    ASSERT_EQ(values.RemoveLastSection(), 1);
    EXPECT_STREQ(values.GetSection(), L"Raumbuch");
    EXPECT_EQ(values.RemoveLastSection(), 0) << "a section without parent stays";
    // Here the name is taken relative to the current section, now "Raumbuch", and leads to the
    // same two floors.
    ASSERT_EQ(values.GetPlvxRegList(L"Geschosse", floors), 1);
    EXPECT_EQ(floors.GetSize(), 2);
}

TEST_F(ZubCRegValuesTest, IntegerValues) {
    ZubCRegValues values(0);
    ASSERT_EQ(values.SetSection(L"Zahlen", nullptr), 1);
    ASSERT_EQ(values.SetPlvxRegVarString(L"Buchstaben", L"abc"), 1);
    // Starting from 7 tells a value read as 0 apart from a variable left alone.
    int number = 7;
    EXPECT_EQ(values.GetPlvxRegVarInt(L"Buchstaben", number), 1);
    EXPECT_EQ(number, 0) << "letters only read as 0";
    number = 7;
    EXPECT_EQ(values.GetPlvxRegVarInt(L"Fehlt", number), 0);
    EXPECT_EQ(number, 7) << "unchanged on failure";
    ASSERT_EQ(values.SetPlvxRegVarInt(L"Negativ", -12), 1);
    EXPECT_EQ(values.GetPlvxRegVarInt(L"Negativ", number), 1);
    EXPECT_EQ(number, -12);
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, under(kDefaultKey, L"Zahlen")));
}

TEST_F(ZubCRegValuesTest, SectionOfTheDefaultProductIsFoundForAnotherProduct) {
    // The section exists only under the default product, so selecting it has to fall back to that
    // key.
    ASSERT_TRUE(makeKey(HKEY_CURRENT_USER, under(kDefaultKey, L"Gemeinsam")));
    SetPlavexOtherProduct(L"Holdrak Raum");
    ZubCRegValues values(1);
    ASSERT_EQ(values.SetSection(L"Gemeinsam", nullptr), 1);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, under(kProductKey, L"Gemeinsam")))
        << "an existing section is selected, not created again";
    // A section found under neither product is created under the running one.
    ASSERT_EQ(values.SetSection(L"Eigen", nullptr), 1);
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, under(kProductKey, L"Eigen")));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, under(kDefaultKey, L"Eigen")));
}

// The section lives under the default product part only; deleting it while another product runs
// must delete it there and must not create the product's keys on the way.
TEST_F(ZubCRegValuesTest, DeleteCurrentSectionDeletesWhereFoundAndCreatesNoKey) {
    // The nested keys below "Moebel" require the deletion to take a whole subtree, while the
    // sibling "Lampen" shows that the parent and its other sections survive.
    ASSERT_TRUE(makeKey(HKEY_CURRENT_USER, under(kDefaultKey, L"Listen\\Moebel\\Stuehle\\Holz")));
    ASSERT_TRUE(makeKey(HKEY_CURRENT_USER, under(kDefaultKey, L"Listen\\Moebel\\Tische")));
    ASSERT_TRUE(makeKey(HKEY_CURRENT_USER, under(kDefaultKey, L"Listen\\Lampen")));
    SetPlavexOtherProduct(L"Holdrak Raum");

    ZubCRegValues values(1);
    ASSERT_EQ(values.SetSection(L"Listen\\Moebel", nullptr), 1);
    ASSERT_EQ(values.DeleteCurrentSection(), 1);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, under(kDefaultKey, L"Listen\\Moebel")));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, under(kDefaultKey, L"Listen\\Lampen")));
    // Checks the product key without its version level, so that even a partly created path would
    // show.
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, L"Software\\Holdrak\\Holdrak Raum"));
    EXPECT_STREQ(values.GetSection(), L"Listen\\Moebel") << "the cursor keeps naming it";
    EXPECT_EQ(values.DeleteCurrentSection(), 0) << "already gone";
}

TEST_F(ZubCRegValuesTest, DeleteCurrentSectionPrefersTheRunningProduct) {
    ASSERT_TRUE(makeKey(HKEY_LOCAL_MACHINE, under(kDefaultKey, L"Listen\\Moebel")));
    // The section exists under both products, and the running product's copy has a section below
    // it. One call must remove that copy only.
    ASSERT_TRUE(makeKey(HKEY_LOCAL_MACHINE, under(kProductKey, L"Listen\\Moebel\\Stuehle")));
    SetPlavexOtherProduct(L"Holdrak Raum");
    ZubCRegValues values(0);
    ASSERT_EQ(values.SetSection(L"Listen\\Moebel", nullptr), 1);
    ASSERT_EQ(values.DeleteCurrentSection(), 1);
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, under(kProductKey, L"Listen\\Moebel")));
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, under(kDefaultKey, L"Listen\\Moebel")));
}

TEST_F(ZubCRegValuesTest, DeleteCurrentSectionRefusesSectionsWithoutParent) {
    ZubCRegValues values(1);
    EXPECT_EQ(values.DeleteCurrentSection(), 0) << "no section";
    ASSERT_EQ(values.SetSection(L"Oben", nullptr), 1);
    // "Oben" has no parent section, so the call is refused, and the key must still be there
    // afterwards.
    EXPECT_EQ(values.DeleteCurrentSection(), 0);
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, under(kDefaultKey, L"Oben")));
}

}  // namespace
