/*
 * Loads small resource libraries and checks where strings, dialogs and message box texts are
 * found: first in the current resource module, then along the chain of extension modules in the
 * order of their creation. The fixture loads two extensions, which join the chain, and a language
 * library, which does not; its teardown makes the program current again before it unloads them.
 * The message box tests build on that fixture and add the driver's queue and transcript. One test
 * fills and ends an extension record by hand, without a library.
 */
#include <gtest/gtest.h>

#include <string>

#include "afxwin.h"
#include "win/ui_driver.h"
#include "arch_fixtures.h"

namespace {

using ModuleRecordFn = AFX_EXTENSION_MODULE* (*)();

class ResourceChain : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the loads, which name the libraries without a path.
        win::setModuleFolder(arch::testing::moduleFolder().string());
        // The chain is shared by the whole process; an entry left over from another test would
        // upset the counts and the order.
        ASSERT_TRUE(afx::resourceChain().empty());
        first_ = LoadLibraryW(L"ArchResExt.Dll");
        second_ = LoadLibraryW(L"ArchResExt2.Dll");
        language_ = LoadLibraryW(L"ArchResLang.Dll");
        ASSERT_NE(first_, nullptr);
        ASSERT_NE(second_, nullptr);
        ASSERT_NE(language_, nullptr);
    }
    void TearDown() override {
        // The program becomes current first, so that no library is current while it is unloaded.
        AfxSetResourceHandle(AfxGetInstanceHandle());
        // A test that unloads a library sets its handle to null, and the loop then skips it.
        for (HMODULE m : {language_, second_, first_})
            if (m) FreeLibrary(m);
        EXPECT_TRUE(afx::resourceChain().empty());
    }

    static std::wstring load(UINT id) {
        // The buffer starts with text, so a missing string passes only if the call really writes
        // an empty one. The returned length must agree with what was written.
        wchar_t buffer[256] = L"garbage";
        int n = AfxLoadString(id, buffer, 256);
        EXPECT_EQ(n, static_cast<int>(std::wcslen(buffer)));
        return buffer;
    }

    HMODULE first_ = nullptr, second_ = nullptr, language_ = nullptr;
};

TEST_F(ResourceChain, ExtensionModulesJoinInOrderOfCreation) {
    auto libs = afx::resourceChain();
    ASSERT_EQ(libs.size(), 2u);
    EXPECT_EQ(libs[0]->m_hModule, first_);
    EXPECT_EQ(libs[0]->m_hResource, first_);
    EXPECT_EQ(libs[1]->m_hModule, second_);

    // The exported function returns the extension's own record, which shows the state set while
    // the library was loaded.
    auto record = reinterpret_cast<ModuleRecordFn>(GetProcAddress(first_, "ArchResExtModule"))();
    EXPECT_TRUE(record->bInitialized);
    EXPECT_EQ(record->hModule, first_);
    // A second initialisation succeeds and changes nothing.
    EXPECT_TRUE(AfxInitExtensionModule(*record, second_));
    EXPECT_EQ(record->hModule, first_);

    FreeLibrary(first_);  // DllMain ends the extension module: its entry leaves the chain
    // Keeps the teardown from freeing the library a second time.
    first_ = nullptr;
    libs = afx::resourceChain();
    ASSERT_EQ(libs.size(), 1u);
    EXPECT_EQ(libs[0]->m_hModule, second_);
}

struct ChainCase {
    const char* desc;
    int current;  // 0 the program, 1 the language library, 2 the second extension
    UINT id;
    const wchar_t* text;  // empty: missing
};

// Id 2001 is in both extensions and so shows who wins: the first one by its place in the chain,
// the second one when it is the current module.
const ChainCase kChainCases[] = {
    {"program first: it has no strings, the first extension has", 0, 1001, L"extension's 1001"},
    {"program first: the first created extension wins", 0, 2001, L"only in the extensions, first one"},
    {"program first: found further down the chain", 0, 4001, L"only in the second extension"},
    {"program first: a language library is not in the chain", 0, 3001, L""},
    {"language library first", 1, 1001, L"language library's 1001"},
    {"language library first, its own string", 1, 3001, L"only in the language library"},
    {"language library first, then the chain", 1, 2001, L"only in the extensions, first one"},
    {"an extension first, ahead of its place in the chain", 2, 2001, L"only in the extensions, second one"},
    {"missing everywhere", 1, 9999, L""},
};

TEST_F(ResourceChain, StringsAreFoundInTheCurrentModuleThenAlongTheChain) {
    // The order must match the numbers in ChainCase::current. The array is built here because the
    // handles exist only after SetUp.
    const HMODULE current[] = {AfxGetInstanceHandle(), language_, second_};
    for (const auto& c : kChainCases) {
        SCOPED_TRACE(c.desc);
        AfxSetResourceHandle(current[c.current]);
        EXPECT_EQ(AfxGetResourceHandle(), current[c.current]);
        EXPECT_EQ(load(c.id), c.text);
    }
}

TEST_F(ResourceChain, LoadStringEdges) {
    wchar_t small[4];
    // A buffer of four holds three characters and the terminator, so the text is cut to ext and
    // the result counts the characters stored. With a size of 0 or no buffer the result is 0.
    EXPECT_EQ(AfxLoadString(1001, small, 4), 3);
    EXPECT_STREQ(small, L"ext");
    EXPECT_EQ(AfxLoadString(1001, small, 0), 0);
    EXPECT_EQ(AfxLoadString(1001, nullptr, 4), 0);

    AfxSetResourceHandle(nullptr);  // ignored
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());

    // A resource module that was unloaded while current is passed over, not followed.
    AfxSetResourceHandle(language_);
    FreeLibrary(language_);
    language_ = nullptr;
    EXPECT_EQ(load(3001), L"");
    // The chain is still searched although the current module is gone.
    EXPECT_EQ(load(1001), L"extension's 1001");
}

TEST_F(ResourceChain, FindResourceHandleSearchesLikeStrings) {
    // Dialog 129 is in both extensions, so the chain's order decides here; further down the second
    // extension wins because it is current.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(129), RT_DIALOG), first_);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(149), RT_DIALOG), second_);
    AfxSetResourceHandle(second_);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(129), RT_DIALOG), second_);
    AfxSetResourceHandle(language_);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(777), RT_DIALOG), language_);  // missing: the current one
}

TEST(ExtensionModule, RecordAndEntryWithoutADll) {
    AFX_EXTENSION_MODULE state{};
    // A null module is refused and the record stays uninitialised.
    EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
    EXPECT_FALSE(state.bInitialized);
    HMODULE program = AfxGetInstanceHandle();
    ASSERT_TRUE(AfxInitExtensionModule(state, program));
    // An entry joins the chain in its constructor. Both come from new, because ending the module
    // deletes them.
    auto* a = new CDynLinkLibrary(state);
    auto* b = new CDynLinkLibrary(state);
    EXPECT_EQ(afx::resourceChain().size(), 2u);
    (void)a;
    (void)b;
    AfxTermExtensionModule(state);  // deletes both entries of the module
    EXPECT_TRUE(afx::resourceChain().empty());
    EXPECT_FALSE(state.bInitialized);
    EXPECT_EQ(state.hModule, nullptr);
    AfxTermExtensionModule(state);  // a second end does nothing
}

class AppMessageBoxes : public ResourceChain {
protected:
    void SetUp() override {
        // The libraries come first; then answers, records and failures of earlier tests are
        // cleared, since the tests read the last record and the failure flag.
        ResourceChain::SetUp();
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::clearRunFailure();
        win::ui::setStrict(true);
    }
    void TearDown() override {
        win::ui::inputQueue().clear();
        ResourceChain::TearDown();
    }
    // Needs at least one record in the transcript, so call it only after a box was shown.
    static const win::ui::UiRecord& lastBox() { return win::ui::transcript().back(); }
};

TEST_F(AppMessageBoxes, TextFromTheChainCaptionFromTheProgram) {
    std::vector<win::ui::MessageBoxInfo> seen;
    // Notes the box and returns no answer of its own, which leaves the answer to the queue or to
    // the default.
    win::ui::setMessageBoxHandler([&seen](const win::ui::MessageBoxInfo& box) -> std::optional<int> {
        seen.push_back(box);
        return std::nullopt;
    });
    EXPECT_EQ(AfxMessageBox(5401), IDOK);
    // Queued after the first box has ended, so it answers the yes/no box; the boxes without a
    // queued answer return IDOK.
    win::ui::inputQueue().pushEvent(L"answer No");
    EXPECT_EQ(AfxMessageBox(L"The sum of all areas is larger than the total area!", MB_YESNO, 0), IDNO);
    EXPECT_EQ(AfxMessageBox(L"Stop", MB_OK | MB_ICONHAND, 7), IDOK);
    // The handler refers to the local vector, so it is removed before the test ends.
    win::ui::setMessageBoxHandler({});

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, L"Directory of blocks not found !");
    EXPECT_EQ(seen[0].caption, L"platmfc_tests");
    EXPECT_EQ(seen[0].style, static_cast<unsigned>(MB_OK | MB_ICONEXCLAMATION));  // icon added
    EXPECT_EQ(seen[0].contextHelpId, 5401u);  // help context: the string id
    // The icon added depends on the buttons: a yes/no box gets the question mark, the plain OK box
    // above got the exclamation mark.
    EXPECT_EQ(seen[1].style, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(seen[1].contextHelpId, 0u);
    EXPECT_EQ(seen[2].style, static_cast<unsigned>(MB_OK | MB_ICONHAND));  // an icon given is kept
    EXPECT_EQ(seen[2].contextHelpId, 7u);
    EXPECT_FALSE(win::ui::runFailed());
}

TEST_F(AppMessageBoxes, MissingStringShowsAnEmptyBox) {
    // An id found nowhere still shows a box, with empty text, and without a queued answer it
    // returns OK, not Cancel.
    EXPECT_EQ(AfxMessageBox(9999, MB_OKCANCEL), IDOK);
    EXPECT_EQ(lastBox().kind, "msgbox");
    EXPECT_EQ(lastBox().text, L"");
}

}  // namespace
