/*
 * Runs the registry calls against hives kept as .reg text files, one per root key, in a temporary
 * folder. Changes are made in memory and reach the file when a key is closed or the registry is
 * flushed, so tests either read the file's text or call reload() and query the keys again. Other
 * tests place a file in the folder themselves, as an export, a damaged file or another process's
 * version, and check what the calls make of it. The registry folder is state shared by the whole
 * process, so the fixture saves it before each test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arch_fixtures.h"
#include "arch_fuzz.h"
#include "win/registry_check.h"
#include "winerror.h"
#include "winreg.h"

namespace {

namespace fs = std::filesystem;

// Binary mode, since the tests compare the \r\n line ends and whole files byte by byte.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Written beside and renamed over, as another process's registry writes it.
void writeFile(const fs::path& p, const std::string& bytes) {
    fs::path temp = p.string() + ".other";
    std::ofstream(temp, std::ios::binary) << bytes;
    fs::rename(temp, p);
}

// Takes the length from the string object, so zeros inside the text survive and no terminator is
// added. Each character takes sizeof(wchar_t) bytes, which is the layout the calls use for text
// data in memory.
std::vector<BYTE> bytesOf(const std::wstring& textWithZeros) {
    std::vector<BYTE> b(textWithZeros.size() * sizeof(wchar_t));
    std::memcpy(b.data(), textWithZeros.data(), b.size());
    return b;
}

// A REG_SZ as the system writes it: the characters and the terminating zero.
std::vector<BYTE> sz(const std::wstring& text) { return bytesOf(text + L'\0'); }

struct Stored {
    DWORD type = 0;
    std::vector<BYTE> data;
};

// Asks for the size first, then fetches the data into a buffer of just that size. A missing value
// leaves data empty, so a caller that must tell it from an empty value has to pass status.
Stored query(HKEY key, const wchar_t* name, LSTATUS* status = nullptr) {
    Stored s;
    DWORD size = 0;
    LSTATUS st = RegQueryValueExW(key, name, nullptr, &s.type, nullptr, &size);
    if (st == ERROR_SUCCESS) {
        s.data.resize(size);
        st = RegQueryValueExW(key, name, nullptr, &s.type, s.data.data(), &size);
    }
    if (status) *status = st;
    return s;
}

std::vector<std::wstring> subkeyNames(HKEY key) {
    std::vector<std::wstring> names;
    wchar_t name[260];
    for (DWORD i = 0;; ++i) {
        // Set anew in each round because the call replaces the buffer's capacity with the length
        // of the name. Without this, a short name would make the next longer one fail and end the
        // list early.
        DWORD length = 260;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

// Returns the names in the order the registry enumerates them, which the round-trip test relies
// on. Any failure ends the list, also a name too long for the buffer.
std::vector<std::wstring> valueNames(HKEY key) {
    std::vector<std::wstring> names;
    wchar_t name[260];
    for (DWORD i = 0;; ++i) {
        DWORD length = 260;
        if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = win::registryFolder();
        win::setRegistryFolder(folder_.path().string());
    }
    // Members are destroyed after TearDown, so folder_ still exists while the registry switches
    // away from it and anything unsaved still has a place to go.
    void TearDown() override { win::setRegistryFolder(saved_); }

    // Writes the unsaved changes and reads every hive again from its file.
    void reload() { win::setRegistryFolder(folder_.path().string()); }

    // Creates the missing levels of the path, or opens the key if it is there already. The caller
    // must close the handle; closing is also what brings the changes to disk.
    HKEY create(HKEY root, const wchar_t* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    void set(HKEY key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
        EXPECT_EQ(RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    }

    const arch::testing::TempFolder folder_{"registry-test"};
    std::string saved_;
};

struct TypedValue {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
};

// The same table drives the writing and the checking, so its order is part of the test. An empty
// name stands for the key's default value. NoTerminator must come back without a zero added. List
// needs its explicit length of 6, since the literal would otherwise end at its first zero; its
// U+1F600 is one wchar_t here but does not fit into one two-byte unit of the file.
const std::vector<TypedValue> kTypedValues = {
    {L"", REG_SZ, sz(L"default")},
    {L"PLAVEX", REG_SZ, sz(L"C:\\Programme\\Holdrak \"BD\"")},
    {L"Grüße", REG_SZ, sz(L"Größe € ✓")},
    {L"TwoLines", REG_SZ, sz(L"first\r\nsecond")},  // no "..." form: kept as hex(1)
    {L"NoTerminator", REG_SZ, bytesOf(L"abc")},
    {L"Count", REG_DWORD, {0x0a, 0x00, 0x00, 0x00}},
    {L"Big", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
    {L"Blob", REG_BINARY, std::vector<BYTE>(70, 0xab)},  // long enough to continue on more lines
    {L"Empty", REG_BINARY, {}},
    {L"Path", REG_EXPAND_SZ, sz(L"%TEMP%\\x")},
    {L"List", REG_MULTI_SZ, bytesOf(std::wstring(L"a\0b\U0001F600\0\0", 6))},
    {L"Nothing", REG_NONE, {}},
};

TEST_F(Registry, RoundTripThroughTheFileKeepsKeysValuesTypesAndOrder) {
    HKEY product = create(HKEY_CURRENT_USER, L"Software\\Holdrak\\Holdrak BD\\R18.0");
    for (const auto& v : kTypedValues) set(product, v.name, v.type, v.data);
    // The names are in neither alphabetical nor reverse order, so a registry that sorted its
    // subkeys would fail the check further down.
    for (const wchar_t* name : {L"Zeta", L"alpha", L"Mid"}) RegCloseKey(create(product, name));
    // Goes into the existing Zeta, which must not appear twice or move in the list.
    RegCloseKey(create(product, L"Zeta\\Deep"));
    RegCloseKey(product);

    // The values are on disk once the key is closed, in the registry editor's notation.
    std::string text = readFile(folder_.path() / "HKEY_CURRENT_USER.reg");
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with".
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\r\n", 0), 0u);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Holdrak\\Holdrak BD\\R18.0]\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"PLAVEX\"=\"C:\\\\Programme\\\\Holdrak \\\"BD\\\"\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"Count\"=dword:0000000a\r\n"), std::string::npos);
    // The file holds text as two-byte units, low byte first, although memory uses four bytes for
    // each character: the 8 characters of %TEMP%\x and the zero give 9 pairs.
    EXPECT_NE(text.find("\"Path\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,5c,00,78,00,00,00\r\n"), std::string::npos);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Holdrak\\Holdrak BD\\R18.0\\alpha]\r\n"), std::string::npos);

    reload();
    HKEY key = nullptr;
    // An assertion that stops the test, because everything after it uses the handle.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Holdrak\\Holdrak BD\\R18.0", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (const auto& v : kTypedValues) {
        SCOPED_TRACE(std::string(v.name, v.name + std::wcslen(v.name)));
        LSTATUS status = 0;
        Stored s = query(key, v.name, &status);
        EXPECT_EQ(status, ERROR_SUCCESS);
        EXPECT_EQ(s.type, v.type);
        EXPECT_EQ(s.data, v.data);
    }
    std::vector<std::wstring> expectedNames;
    for (const auto& v : kTypedValues) expectedNames.emplace_back(v.name);
    EXPECT_EQ(valueNames(key), expectedNames);
    EXPECT_EQ(subkeyNames(key), (std::vector<std::wstring>{L"Zeta", L"alpha", L"Mid"}));
    HKEY deep = nullptr;
    // Each level of a path is matched without regard to case, not just the last one.
    EXPECT_EQ(RegOpenKeyExW(key, L"zeta\\DEEP", 0, KEY_READ, &deep), ERROR_SUCCESS);
    RegCloseKey(deep);
    RegCloseKey(key);
}

TEST_F(Registry, ReadsWhatTheRegistryEditorExports) {
    // UTF-16 with byte-order mark, as the registry editor saves; hex data continued over lines.
    std::wstring text =
        L"Windows Registry Editor Version 5.00\r\n\r\n"
        L"; exported\r\n"
        L"[hkey_local_machine\\SOFTWARE\\Holdrak\\Holdrak BD\\R18.0]\r\n"
        L"@=\"Plvx\"\r\n"
        L"\"PLAVEX\"=\"C:\\\\Holdrak\"\r\n"
        L"\"Flags\"=hex:01,02,\\\r\n"
        L"  03,04\r\n"
        L"\"LocaleId\"=dword:00000407\r\n";
    // The byte-order mark for low byte first; the loop writes each character in that order. Two
    // bytes per character are enough because the text is plain ASCII.
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    writeFile(folder_.path() / "HKEY_LOCAL_MACHINE.reg", bytes);
    reload();

    HKEY key = nullptr;
    // The file spells the root in small letters and SOFTWARE in capitals; both must be found under
    // the usual spelling.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Holdrak\\Holdrak BD\\R18.0", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // A null name asks for the default value, which the file writes as @.
    EXPECT_EQ(query(key, nullptr).data, sz(L"Plvx"));
    EXPECT_EQ(query(key, L"plavex").data, sz(L"C:\\Holdrak"));
    // The backslash at the line's end joins the next line to it, so both halves form one value of
    // four bytes.
    EXPECT_EQ(query(key, L"Flags").data, (std::vector<BYTE>{1, 2, 3, 4}));
    // The file gives the number as 00000407, while the data holds it low byte first: 07 04 00 00.
    EXPECT_EQ(query(key, L"LocaleId").data, (std::vector<BYTE>{0x07, 0x04, 0, 0}));
    RegCloseKey(key);
}

const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// One key `depth` levels below the hive's root.
std::string deepKey(int depth) {
    // Names only the deepest key; the levels above it have no line of their own and must be made
    // from the path.
    std::string path = "HKEY_CURRENT_USER";
    for (int i = 0; i < depth; ++i) path += "\\K";
    return "[" + path + "]\r\n\"v\"=\"deep\"\r\n";
}

// `count` keys side by side, each with a value.
std::string siblingKeys(int count) {
    // The number is i % 10 so that the dword always has its eight digits.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "[HKEY_CURRENT_USER\\Wide\\K" + std::to_string(i) + "]\r\n\"v\"=dword:0000000" + std::to_string(i % 10) + "\r\n";
    return text;
}

// Sits on the limit from the permitted side: 512 levels load here, while
// DamagedFileIsRefusedWithOneMessageAndLeftAsItWas expects 513 to be refused.
TEST_F(Registry, DeepAndWideFilesWithinTheLimitsReadAndWriteBack) {
    for (const std::string& content : {kHeader + deepKey(512), kHeader + siblingKeys(50000)}) {
        fs::path file = folder_.path() / "HKEY_CURRENT_USER.reg";
        writeFile(file, content);
        reload();
        EXPECT_TRUE(win::unreadableRegistryFiles().empty());
        // The deep file has no such key, so the first round creates it. In the second round it is
        // the last of the 50000 siblings, K0 to K49999.
        HKEY key = create(HKEY_CURRENT_USER, L"Wide\\k49999");  // an existing key, any case
        set(key, L"added", REG_DWORD, {1, 0, 0, 0});
        RegCloseKey(key);
        ASSERT_TRUE(win::flushRegistry());
        const std::string written = readFile(file);
        // The fixed part of 1 MiB is for the deep file, which is only about 1 KB when read. If
        // each of its 512 levels gets a line with its full path, the paths alone come to 512 * 17
        // + 2 * (1 + ... + 512) = 271360 characters.
        EXPECT_LT(written.size(), 2 * content.size() + (1 << 20));  // each key's path once
        EXPECT_NE(written.find("\"added\"=dword:00000001"), std::string::npos);
    }
}

// Mutants of a file: each one is read or refused with its reason, and left as it was.
TEST_F(Registry, SurvivesMutatedFiles) {
    // Holds each notation once or more: default value, string, dword, hex over two lines, hex(2)
    // and hex(b), so that a mutation can hit any of them.
    const std::string sample = kHeader +
                               "[HKEY_CURRENT_USER\\Software\\Holdrak\\Spaces]\r\n@=\"default\"\r\n"
                               "\"PLAVEX\"=\"C:\\\\Programme\\\\Holdrak\"\r\n\"Count\"=dword:0000000a\r\n"
                               "\"Blob\"=hex:01,02,ff,\\\r\n  03\r\n\"Path\"=hex(2):25,00,54,00,00,00\r\n\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Holdrak\\Spaces\\Sub]\r\n\"Big\"=hex(b):0a,00,00,00,00,00,00,00\r\n";
    const fs::path file = folder_.path() / "HKEY_CURRENT_USER.reg";
    const int mutants = arch::testing::fuzzMutants(200);
    ::testing::internal::CaptureStderr();
    // Standard error is captured around the loop because each refused file reports there; the text
    // is dropped, as only the outcome counts.
    for (int i = 0; i < mutants; ++i) {
        const std::string mutant = arch::testing::mutate(sample, i, {"[HKEY_CURRENT_USER\\", "\\..", "hex(", "dword:", "\"=\""});
        writeFile(file, mutant);
        reload();
        const bool unreadable = !win::unreadableRegistryFiles().empty();
        HKEY key = nullptr;
        // Either result is right, since the mutation may have changed the key's own path. What
        // must not happen is that a refused file still yields a key.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Holdrak\\Spaces", 0, KEY_READ, &key) == ERROR_SUCCESS) {
            EXPECT_FALSE(unreadable);
            // The result is ignored: the mutated data may be anything, and the call only has to
            // get through it.
            query(key, L"PLAVEX");
            RegCloseKey(key);
        }
        // Loading, querying and closing change nothing, so the file must not be rewritten, not
        // even into a tidier form of the same content.
        EXPECT_EQ(readFile(file), mutant) << "mutant " << i;
    }
    ::testing::internal::GetCapturedStderr();
}

TEST_F(Registry, DamagedFileIsRefusedWithOneMessageAndLeftAsItWas) {
    struct Case {
        const char* desc;
        std::string content;
        const char* where;  // what the message names
    };
    const Case cases[] = {
        {"wrong header", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n", "line 1"},
        {"unknown value data", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=12\r\n",
         "line 4"},
        {"string without closing quote",
         "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"open\r\n", "line 3"},
        {"bare backslash in a string",
         "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"C:\\Temp\"\r\n", "line 3"},
        {"key of another hive", "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\A]\r\n", "line 2"},
        {"value before any key", "Windows Registry Editor Version 5.00\r\n\"x\"=\"y\"\r\n", "line 2"},
        {"key deeper than 512 levels", kHeader + deepKey(513), "deeper than 512 levels"},
        {"more than 100000 keys", kHeader + siblingKeys(100001), "more than 100000 keys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        fs::path file = folder_.path() / "HKEY_CURRENT_USER.reg";
        writeFile(file, c.content);
        ::testing::internal::CaptureStderr();
        reload();
        HKEY key = nullptr;
        // Several of these files name key A before the fault, and it is still not found: a damaged
        // file is refused as a whole, with no part kept.
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"A", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        // Writing fails with a different error than reading. If it went through, the next save
        // would replace the damaged file and lose what could still be recovered from it.
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_REGISTRY_CORRUPT);
        std::vector<BYTE> one = sz(L"1");
        EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, L"v", 0, REG_SZ, one.data(), static_cast<DWORD>(one.size())),
                  ERROR_REGISTRY_CORRUPT);
        RegCloseKey(HKEY_CURRENT_USER);
        // Succeeds because the refused changes left nothing to write; the comparison of the file
        // below confirms that it was not touched.
        EXPECT_TRUE(win::flushRegistry());
        const std::vector<std::string> unreadable = win::unreadableRegistryFiles();
        std::string message = ::testing::internal::GetCapturedStderr();

        // Stops the test on any other count, as the next lines use the first element.
        ASSERT_EQ(unreadable.size(), 1u);
        EXPECT_NE(unreadable[0].find("HKEY_CURRENT_USER.reg"), std::string::npos) << unreadable[0];
        EXPECT_NE(unreadable[0].find(c.where), std::string::npos) << unreadable[0];
        EXPECT_EQ(readFile(file), c.content);
        EXPECT_NE(message.find("HKEY_CURRENT_USER.reg"), std::string::npos) << message;
        EXPECT_NE(message.find(c.where), std::string::npos) << message;
        // Equal first and last positions mean that the prefix occurs no more than once, although
        // several calls ran into the damaged hive. That the message came at all is checked by the
        // two lines before.
        EXPECT_EQ(message.find("registry:"), message.rfind("registry:")) << "reported more than once: " << message;
    }
    // The other hives are not affected.
    HKEY key = create(HKEY_LOCAL_MACHINE, L"Software\\Holdrak");
    // Closing the key writes its hive, so the file exists now even though the other hive in the
    // same folder is still refused.
    RegCloseKey(key);
    EXPECT_TRUE(fs::exists(folder_.path() / "HKEY_LOCAL_MACHINE.reg"));
}

TEST_F(Registry, DeleteKeyIsRefusedWhileSubkeysExist) {
    RegCloseKey(create(HKEY_CURRENT_USER, L"Software\\Holdrak\\Section\\Child"));
    HKEY section = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Holdrak\\Section", 0, KEY_READ, &section), ERROR_SUCCESS);

    // A refused deletion must leave the child alone, which the successful deletion of CHILD below
    // confirms.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Holdrak\\Section"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Holdrak\\Section\\Missing"), ERROR_FILE_NOT_FOUND);
    // The path is relative to the open handle, and KEY_READ on that handle is enough for the
    // deletion.
    EXPECT_EQ(RegDeleteKeyW(section, L"CHILD"), ERROR_SUCCESS);
    // Works although section is still open on this very key.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Holdrak\\Section"), ERROR_SUCCESS);

    // The handle outlives its key.
    DWORD size = 0;
    // The handle stays valid but reports that its key is gone. It still has to be closed once, and
    // only the second close finds it invalid.
    EXPECT_EQ(RegQueryValueExW(section, L"x", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(section), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(section), ERROR_INVALID_HANDLE);

    // Reading the hive again shows that the deletion reached the file and was not just made in
    // memory. The parent key stays, now without subkeys.
    reload();
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Holdrak\\Section", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Holdrak", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_TRUE(subkeyNames(key).empty());
    RegCloseKey(key);
}

TEST_F(Registry, SizesAndBuffersFollowWindows) {
    HKEY key = create(HKEY_CURRENT_USER, L"Software\\Holdrak");
    // Four characters and the zero: 5 units, or 20 bytes, which is the size expected below.
    std::vector<BYTE> plvx = sz(L"Plvx");
    set(key, L"Name", REG_SZ, plvx);
    set(key, std::wstring(259, L'n').c_str(), REG_DWORD, {1, 0, 0, 0});
    set(key, std::wstring(260, L'm').c_str(), REG_DWORD, {2, 0, 0, 0});

    DWORD type = 0, size = 0;
    // Type alone, then the size: the terminating zero counts, in wchar_t units of 4 bytes.
    EXPECT_EQ(RegQueryValueExW(key, L"name", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(RegQueryValueExW(key, L"Name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 5 * sizeof(wchar_t));
    wchar_t small[2];
    size = sizeof small;
    // The buffer holds 8 bytes and the value needs 20. The call fails but still reports the full
    // size, so a caller can allocate that much and ask again.
    EXPECT_EQ(RegQueryValueExW(key, L"Name", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5 * sizeof(wchar_t));
    // The default value was never set, so asking for it is the same as asking for a missing name.
    EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExW(key, L"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    // A 260-character buffer lists names up to 259 characters; the next one does not fit.
    wchar_t name[260];
    DWORD length = 260;
    // Index 0 is Name; 1 and 2 are the long names in the order they were set. The length goes in
    // as capacity with the zero and comes back without it: 260 in, 259 out.
    EXPECT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(length, 259u);
    length = 260;
    EXPECT_EQ(RegEnumValueW(key, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    length = 260;
    EXPECT_EQ(RegEnumValueW(key, 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    // Each start value differs from the expected result, so a field the call does not fill shows
    // up as a failure.
    DWORD subkeys = 9, values = 0, longestName = 0, longestData = 0;
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, &longestName,
                               &longestData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 0u);
    EXPECT_EQ(values, 3u);
    // The longest name is counted in characters without its zero, but the longest data in bytes
    // with it. Here the 20 bytes of Name exceed the 4 of each number.
    EXPECT_EQ(longestName, 260u);
    EXPECT_EQ(longestData, 5 * sizeof(wchar_t));
    RegCloseKey(key);
}

TEST_F(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    RegCloseKey(create(HKEY_CURRENT_USER, L"Software\\Holdrak"));
    HKEY key = nullptr;
    DWORD disposition = 0;
    // The path differs in case and ends with a backslash, yet must open the existing key instead
    // of making a second one.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\holdrak\\", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    set(key, L"Value", REG_SZ, sz(L"1"));
    set(key, L"VALUE", REG_SZ, sz(L"2"));
    // The second write replaced the data but not the name, so there is one value, in its first
    // spelling.
    EXPECT_EQ(valueNames(key), std::vector<std::wstring>{L"Value"});
    EXPECT_EQ(query(key, L"value").data, sz(L"2"));
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"software", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(subkeyNames(key), std::vector<std::wstring>{L"Holdrak"});
    RegCloseKey(key);
}

// What counts is the right each call needs from the handle it is given, not what the key itself
// would permit.
TEST_F(Registry, HandleGrantsOnlyTheAccessItAskedFor) {
    RegCloseKey(create(HKEY_CURRENT_USER, L"Software\\Holdrak\\Sub"));
    std::vector<BYTE> one = sz(L"1");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Holdrak", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, L"v", 0, REG_SZ, one.data(), static_cast<DWORD>(one.size())), ERROR_ACCESS_DENIED);
    wchar_t name[260];
    DWORD length = 260;
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, L"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
    // Sub exists, so nothing has to be created under key and the call merely opens it. The new
    // handle gets its own access and is not bound by the narrow one of its parent.
    EXPECT_EQ(RegCreateKeyExW(key, L"Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS);
    RegCloseKey(sub);
    RegCloseKey(key);
}

// Covers a merge of three sources: a value already saved, one still only in memory, and a key
// added to the file from outside. None of them may be lost.
TEST_F(Registry, TakesInChangesThatAnotherProcessWrote) {
    HKEY key = create(HKEY_CURRENT_USER, L"Software\\Holdrak");
    set(key, L"Mine", REG_SZ, sz(L"saved"));
    // The close writes Mine to the file; the key is then opened again so that Pending can stay
    // unsaved while the handle is open.
    RegCloseKey(key);
    key = create(HKEY_CURRENT_USER, L"Software\\Holdrak");
    set(key, L"Pending", REG_DWORD, {7, 0, 0, 0});  // not written yet

    // Another process (the set-up program, say) rewrites the file meanwhile.
    fs::path file = folder_.path() / "HKEY_CURRENT_USER.reg";
    // This text has Mine but not Pending, so taking over the new file without a merge would lose
    // the pending value.
    std::string text = readFile(file);
    text += "[HKEY_CURRENT_USER\\Software\\Holdrak\\Copied]\r\n\"Theirs\"=\"from machine\"\r\n\r\n";
    writeFile(file, text);

    // No reload() comes before this: the query itself has to notice that the file was replaced.
    EXPECT_EQ(query(key, L"Mine").data, sz(L"saved"));
    EXPECT_EQ(query(key, L"Pending").data, (std::vector<BYTE>{7, 0, 0, 0}));
    EXPECT_EQ(subkeyNames(key), std::vector<std::wstring>{L"Copied"});
    RegCloseKey(key);

    // Closing the key saved the merged state, so the file must now hold the other process's value
    // beside the pending one.
    std::string saved = readFile(file);
    EXPECT_NE(saved.find("\"Theirs\"=\"from machine\""), std::string::npos);
    EXPECT_NE(saved.find("\"Pending\"=dword:00000007"), std::string::npos);
}

}  // namespace
