/*
 * Loads a small test library through the Windows loader calls and checks lookup by name and
 * ordinal, reference counts and the entry-point messages the library records. It is reached either
 * through LoadLibraryW alone or after dlopen has already mapped it, when the loader meets a
 * library it did not load itself. The record grows while the library stays mapped, so tests that
 * map it first compare with the earlier text or look only at its end.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "libloaderapi.h"
#include "errhandlingapi.h"
#include "arch_fixtures.h"

namespace {

using MessagesFn = const char* (*)();
using IntFn = int (*)();

class Modules : public ::testing::Test {
protected:
    void SetUp() override { win::setModuleFolder(arch::testing::moduleFolder().string()); }
    // Maps the test module beside the loader, as a module linked by the program is, and keeps it
    // mapped; answers its record of entry-point messages.
    static MessagesFn mapBesideTheLoader() {
        // The native handle is not closed, which is what keeps the library mapped. A failed load
        // or lookup gives null, which the callers assert against.
        void* native = ::dlopen((arch::testing::moduleFolder().string() + "/ArchTestModule.Dll").c_str(), RTLD_NOW);
        return native ? reinterpret_cast<MessagesFn>(::dlsym(native, "ArchTestModuleMessages")) : nullptr;
    }
};

TEST_F(Modules, FindsOnlyExportedSymbols) {
    HMODULE m = LoadLibraryW(L"ArchTestModule.Dll");
    ASSERT_NE(m, nullptr);
    auto f = reinterpret_cast<IntFn>(GetProcAddress(m, "f"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f(), 42);
    // The module defines g but does not export it, so it is missing just like a name that does not
    // exist.
    EXPECT_EQ(GetProcAddress(m, "g"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // A symbol of a library the module links is not the module's own export.
    EXPECT_EQ(GetProcAddress(m, "LoadLibraryW"), nullptr);
    EXPECT_TRUE(FreeLibrary(m));
}

TEST_F(Modules, FindsExportsByTheOrdinalsOfTheModulesTable) {
    HMODULE m = LoadLibraryW(L"ArchTestModule.Dll");
    ASSERT_NE(m, nullptr);
    // The module's table gives 7 to f and 9 to g, and has no entry for 8. An ordinal leads to the
    // same address as the name.
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(7)), GetProcAddress(m, "f"));
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(8)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(9)), nullptr);  // its name is not exported
    EXPECT_TRUE(FreeLibrary(m));
}

TEST_F(Modules, NameMatchesInAnyLetterCaseAndCountsReferences) {
    HMODULE a = LoadLibraryW(L"archtestmodule.dll");
    ASSERT_NE(a, nullptr);
    HMODULE b = LoadLibraryW(L"ARCHTESTMODULE");  // ".dll" assumed, any case
    EXPECT_EQ(a, b);
    EXPECT_EQ(win::moduleReferenceCount(a), 2);
    // Asking for the handle adds no reference: the count was 2 before, and a single FreeLibrary
    // then brings it to 1.
    EXPECT_EQ(GetModuleHandleW(L"ArchTestModule.DLL"), a);
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(a, path, MAX_PATH), 0u);
    EXPECT_NE(std::wstring(path).find(L"ArchTestModule.Dll"), std::wstring::npos);
    FreeLibrary(b);
    EXPECT_EQ(win::moduleReferenceCount(a), 1);
    FreeLibrary(a);
    EXPECT_EQ(GetModuleHandleW(L"ArchTestModule.Dll"), nullptr);
}

TEST_F(Modules, EntryPointSeesAttachThenDetach) {
    HMODULE m = LoadLibraryW(L"ArchTestModule.Dll");
    ASSERT_NE(m, nullptr);
    auto messages = reinterpret_cast<MessagesFn>(GetProcAddress(m, "ArchTestModuleMessages"));
    ASSERT_NE(messages, nullptr);
    // 1 is the attach reason. The function lies inside the module, so it is called before
    // FreeLibrary.
    EXPECT_STREQ(messages(), "1");
    FreeLibrary(m);
}

TEST_F(Modules, ModuleFirstMetByAddressIsAttachedWhenLoaded) {
    const MessagesFn messages = mapBesideTheLoader();
    ASSERT_NE(messages, nullptr);
    // Copied into a string, because the returned pointer leads into the module's own record, which
    // changes with the next message.
    const std::string before = messages();
    HMODULE byAddress = win::moduleOfAddress(reinterpret_cast<const void*>(messages));
    ASSERT_NE(byAddress, nullptr);
    EXPECT_EQ(messages(), before) << "finding a module by address runs none of its code";
    // The first load by name sends the attach message; the second only adds a reference. Two loads
    // are matched by two calls of FreeLibrary.
    EXPECT_EQ(LoadLibraryW(L"ArchTestModule.Dll"), byAddress);
    EXPECT_EQ(messages(), before + "1");
    EXPECT_EQ(LoadLibraryW(L"ArchTestModule.Dll"), byAddress);
    EXPECT_EQ(messages(), before + "1") << "attached once";
    FreeLibrary(byAddress);
    FreeLibrary(byAddress);
}

TEST_F(Modules, ModuleMappedWithTheProgramIsAttachedWhenFirstAskedForByName) {
    const MessagesFn messages = mapBesideTheLoader();
    ASSERT_NE(messages, nullptr);
    HMODULE m = GetModuleHandleW(L"ArchTestModule.Dll");
    ASSERT_NE(m, nullptr);
    // Earlier tests may have left messages in the record, so only its last character is checked.
    const std::string attached = messages();
    ASSERT_FALSE(attached.empty());
    EXPECT_EQ(attached.back(), '1') << "the last message is the attach";
    EXPECT_EQ(GetModuleHandleW(L"archtestmodule.dll"), m);
    EXPECT_EQ(messages(), attached) << "attached once";
}

TEST_F(Modules, MissingModuleFails) {
    EXPECT_EQ(LoadLibraryW(L"NoSuchModule.arx"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
