// The copy of a registry subtree from the machine to the user.
#include <string>
#include <vector>

#include "RegistryCopy.h"
#include "pellmoor_registry.h"
#include "unreadable_keys.h"

namespace {

using Values = std::vector<std::wstring>;

class RegistryCopyTest : public PellmoorRegistryTest {};

TEST_F(RegistryCopyTest, CopiesTextsAndNumbersAndPassesOverOtherTypes) {
    // The number in hex(n) is the registry type, so hex(1) is a REG_SZ given as raw UTF-16 bytes,
    // low byte first: 41,00 is "A". That is how "Nullmitte" gets a zero character in its middle.
    machine(
        "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X]\r\n"
        "@=\"beliebig\"\r\n"
        "\"Name\"=\"Wert\"\r\n"
        "\"Ausdruck\"=hex(2):25,00,50,00,00,00\r\n"
        "\"Zahl\"=dword:0000002a\r\n"
        "\"Liste\"=hex(7):61,00,00,00,00,00\r\n"
        "\"Roh\"=hex:01,02\r\n"
        "\"Gross\"=hex(b):01,00,00,00,00,00,00,00\r\n"
        "\"Nichts\"=hex(0):\r\n"
        "\"Nullmitte\"=hex(1):41,00,00,00,42,00,00,00\r\n"
        "\"Letzte\"=\"ende\"\r\n");
    // True although five values are left out: a type that is passed over does not count as a
    // failure.
    EXPECT_TRUE(CopyRegistryTree(kKey, kKey, true));
    EXPECT_EQ(userValues(kKey), (Values{L"@=Plvx", L"Name=Wert", L"Zahl=dword:42", L"Nullmitte=A", L"Letzte=ende"}));
    // Texts are written with their terminating zero.
    EXPECT_EQ(userValueSize(kKey, L""), 5 * sizeof(WCHAR));
    EXPECT_EQ(userValueSize(kKey, L"Name"), 5 * sizeof(WCHAR));
    // The source holds "A", a zero, "B" and a zero; reading stops at the first zero, so one
    // character and its new terminator are written.
    EXPECT_EQ(userValueSize(kKey, L"Nullmitte"), 2 * sizeof(WCHAR));
    EXPECT_EQ(userValueSize(kKey, L"Zahl"), 4u);
}

TEST_F(RegistryCopyTest, TheDefaultValueBecomesTheProductsText) {
    struct Case {
        const char* desc;
        const char* machineDefault;  // the line of the source key's default value, if any
        const wchar_t* userDefault;  // the destination's default value afterwards
    };
    // Whatever the type, the default value is listed under the empty name and replaced without
    // being read. In the last case no empty name is listed, so nothing touches the user's value.
    const Case cases[] = {
        {"a text", "@=\"beliebig\"\r\n", L"@=Plvx"},
        {"an empty text", "@=\"\"\r\n", L"@=Plvx"},
        {"a number", "@=dword:00000001\r\n", L"@=Plvx"},
        {"binary data", "@=hex:01,02\r\n", L"@=Plvx"},
        {"none: the user's own stays", "", L"@=alt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Puts "alt" back before each copy, so that the text written in the preceding case cannot
        // pass for this one's result.
        user("[HKEY_CURRENT_USER\\Software\\Holdrak\\X]\r\n@=\"alt\"\r\n");
        machine(std::string("[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X]\r\n") + c.machineDefault + "\"Name\"=\"Wert\"\r\n");
        EXPECT_TRUE(CopyRegistryTree(kKey, kKey, true));
        EXPECT_EQ(userValues(kKey), (Values{c.userDefault, L"Name=Wert"}));
    }
}

TEST_F(RegistryCopyTest, KeysAreMadeOnlyForValuesDepthFirst) {
    machine(
        "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X]\r\n"
        "\"A\"=\"1\"\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X\\Leer]\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X\\Pfad]\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X\\Pfad\\Tief]\r\n"
        "\"T\"=dword:00000002\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X\\B]\r\n"
        "\"B\"=\"2\"\r\n");
    // "Leer" has neither values nor subkeys, and a key whose subkey listing is empty counts as
    // copied, so it does not spoil the result.
    EXPECT_TRUE(CopyRegistryTree(kKey, kKey, true));
    EXPECT_EQ(userValues(kKey), Values{L"A=1"});
    // "Pfad" comes before "B" because its deeper key is written first, and creating that key
    // creates the path above it.
    EXPECT_EQ(userSubkeys(kKey), (Values{L"Pfad", L"B"})) << "the empty key is not made";
    EXPECT_EQ(userValues(L"Software\\Holdrak\\X\\Pfad"), Values{}) << "made as the path of the deeper key only";
    EXPECT_EQ(userValues(L"Software\\Holdrak\\X\\Pfad\\Tief"), Values{L"T=dword:2"});
    EXPECT_EQ(userValues(L"Software\\Holdrak\\X\\B"), Values{L"B=2"});
}

TEST_F(RegistryCopyTest, NothingToCopyCreatesNothing) {
    // A neighbouring key with a value gives the copy something to find if it ever started above
    // the path it was given.
    machine("[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\Andere]\r\n\"A\"=\"1\"\r\n");
    // The first path names a key that the machine lacks, so opening it fails; the other three are
    // turned away by the check for a path without a name, before any key is opened.
    for (const wchar_t* path : {L"Software\\Holdrak\\X", L"", L"\\", L"\\\\"}) {
        SCOPED_TRACE(win::toUtf8(path));
        EXPECT_FALSE(CopyRegistryTree(path, path, true));
        EXPECT_FALSE(userKey(L"Software"));
    }
}

TEST_F(RegistryCopyTest, KeepsTheUsersOwnValuesAndOverwritesTheSameNames) {
    user("[HKEY_CURRENT_USER\\Software\\Holdrak\\X]\r\n\"Eigen\"=\"bleibt\"\r\n\"Name\"=\"alt\"\r\n");
    machine("[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X]\r\n\"Name\"=\"neu\"\r\n\"Zahl\"=dword:00000007\r\n");
    EXPECT_TRUE(CopyRegistryTree(kKey, kKey, true));
    // "Name" is overwritten in its old place, while "Zahl" is new to the user and therefore comes
    // last.
    EXPECT_EQ(userValues(kKey), (Values{L"Eigen=bleibt", L"Name=neu", L"Zahl=dword:7"}));
}

TEST_F(RegistryCopyTest, AValueNameThatDoesNotFitEndsItsKeysListing) {
    // The listing buffer takes 260 characters with the terminating zero: 259 plus one just fits,
    // 260 plus one does not.
    const std::string fits(259, 'f'), tooLong(260, 'z');
    machine("[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X]\r\n\"A\"=\"1\"\r\n\"" + fits + "\"=\"passt\"\r\n\"B\"=\"2\"\r\n\"" +
            tooLong + "\"=\"zu lang\"\r\n\"C\"=\"3\"\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X\\S]\r\n\"D\"=\"4\"\r\n");
    // Still true: the names listed before the one that is too long are enough for the listing to
    // succeed, so the missing "C" is not reported.
    EXPECT_TRUE(CopyRegistryTree(kKey, kKey, true));
    EXPECT_EQ(userValues(kKey), (Values{L"A=1", win::fromUtf8(fits) + L"=passt", L"B=2"}));
    EXPECT_EQ(userValues(L"Software\\Holdrak\\X\\S"), Values{L"D=4"}) << "the subkeys are copied still";
}

TEST_F(RegistryCopyTest, AnUnreadableSubtreeDoesNotStopItsSiblings) {
    machine(
        "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X\\A]\r\n\"A\"=\"1\"\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X\\Kaputt]\r\n\"K\"=\"0\"\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X\\Z]\r\n\"Z\"=\"9\"\r\n");
    setUnreadableKey(L"\\Kaputt");
    const bool whole = CopyRegistryTree(kKey, kKey, true);
    // Lifted before the checks, so that they and the second copy below find every key readable.
    setUnreadableKey({});
    EXPECT_FALSE(whole) << "the gap is reported";
    EXPECT_EQ(userSubkeys(kKey), (Values{L"A", L"Z"})) << "the sibling after the unreadable key is copied";
    EXPECT_EQ(userValues(L"Software\\Holdrak\\X\\Z"), Values{L"Z=9"});
    // The stand-in key opens again once it is readable.
    EXPECT_TRUE(CopyRegistryTree(kKey, kKey, true));
    // "Kaputt" is last because only the second copy creates it, when the user already has "A" and
    // "Z".
    EXPECT_EQ(userSubkeys(kKey), (Values{L"A", L"Z", L"Kaputt"}));
}

}  // namespace
