// The command stack: groups, duplicates, lookup by global and local name, removal, iteration.
#include <gtest/gtest.h>

#include "accmd.h"

namespace {

// Empty bodies are enough, since the tests register the two functions and never run them. In the
// tables and calls below, first goes with TEST_A and second with TEST_B.
void first() {}
void second() {}

class CommandStack : public ::testing::Test {
protected:
    // The stack outlives a test, so both groups are taken off after each one, also when an ASSERT
    // ended it early. The result is not checked: a group the test never made, or already removed,
    // gives kAcEdCmdKeyNotFound.
    void TearDown() override {
        for (const ACHAR* g : {L"TEST_A", L"TEST_B"}) acedRegCmds->removeGroup(g);
    }
    static AcEdCommandStack& stack() { return *acedRegCmds; }
};

TEST_F(CommandStack, LivesInTheSystemRegistry) {
    ASSERT_NE(acedRegCmds, nullptr);
    EXPECT_EQ(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"), acedRegCmds);
    EXPECT_TRUE(acedRegCmds->isKindOf(AcEdCommandStack::desc()));
}

TEST_F(CommandStack, AddRejectsDuplicatesWithinAGroupAndBadInput) {
    struct Case {
        const char* desc;
        const ACHAR* group;
        const ACHAR* global;
        const ACHAR* local;
        AcRxFunctionPtr function;
        int result;
    };
    // The rows build on each other and must keep their order: the first adds ArchLang/PlvxLang,
    // the next two collide with it by global and by local name, and the fourth shows that the same
    // pair is free in another group.
    const Case cases[] = {
        {"new command", L"TEST_A", L"ArchLang", L"PlvxLang", first, kAcEdCmdOk},
        {"same global name, other case", L"test_a", L"ARCHLANG", L"Other", first, kAcEdCmdDuplicateKey},
        {"same local name", L"TEST_A", L"Other", L"plvxlang", first, kAcEdCmdDuplicateKey},
        {"same name in another group", L"TEST_B", L"ArchLang", L"PlvxLang", second, kAcEdCmdOk},
        {"local name left out", L"TEST_A", L"Dorvan", nullptr, first, kAcEdCmdOk},
        {"no function", L"TEST_A", L"NoFunction", nullptr, nullptr, kAcEdCmdInvalidInput},
        {"no global name", L"TEST_A", L"", nullptr, first, kAcEdCmdInvalidInput},
        {"no group", nullptr, L"NoGroup", nullptr, first, kAcEdCmdInvalidInput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(stack().addCommand(c.group, c.global, c.local, ACRX_CMD_MODAL, c.function), c.result);
    }
    // Added with a null local name, so the global name has to serve as the local one too; the
    // lookup in capitals also shows that case does not count.
    AcEdCommand* dorvan = stack().lookupLocalCmd(L"DORVAN");
    ASSERT_NE(dorvan, nullptr);
    EXPECT_STREQ(dorvan->localName(), L"Dorvan");
    EXPECT_EQ(dorvan->functionCode(), -1);
    // Global and local names are looked up apart: PlvxLang exists only as a local name and
    // ArchLang only as a global one.
    EXPECT_EQ(stack().lookupGlobalCmd(L"PlvxLang"), nullptr);
    EXPECT_EQ(stack().lookupLocalCmd(L"ArchLang"), nullptr);
}

TEST_F(CommandStack, LaterGroupHidesEarlierOneUntilPoppedOrRemoved) {
    AcEdCommand* a = nullptr;
    AcEdCommand* b = nullptr;
    ASSERT_EQ(stack().addCommand(L"TEST_A", L"SHOW", L"ZEIGEN", 0, first, nullptr, -1, nullptr, &a), kAcEdCmdOk);
    ASSERT_EQ(stack().addCommand(L"TEST_B", L"SHOW", L"ZEIGEN", 0, second, nullptr, -1, nullptr, &b), kAcEdCmdOk);
    // TEST_B was added last and so lies on top; its SHOW is found although TEST_A has one too.
    EXPECT_EQ(stack().lookupGlobalCmd(L"show"), b);
    EXPECT_EQ(stack().popGroupToTop(L"TEST_A"), kAcEdCmdOk);
    // ZEIGEN is a local name, so false makes the lookup go by local names. TEST_A is on top by
    // now, which gives a.
    EXPECT_EQ(stack().lookupCmd(L"zeigen", false), a);
    EXPECT_EQ(stack().popGroupToTop(L"NO_GROUP"), kAcEdCmdKeyNotFound);

    EXPECT_EQ(stack().removeCmd(L"TEST_A", L"Show"), kAcEdCmdOk);
    // With a gone from TEST_A, the SHOW of TEST_B below it is found again.
    EXPECT_EQ(stack().lookupGlobalCmd(L"SHOW"), b);
    EXPECT_EQ(stack().removeCmd(L"TEST_A", L"SHOW"), kAcEdCmdKeyNotFound);
    EXPECT_EQ(stack().removeGroup(L"test_b"), kAcEdCmdOk);
    EXPECT_EQ(stack().lookupGlobalCmd(L"SHOW"), nullptr);
    EXPECT_EQ(stack().removeGroup(L"TEST_B"), kAcEdCmdKeyNotFound);
}

TEST_F(CommandStack, IteratesFromTheTopGroupInAddingOrder) {
    stack().addCommand(L"TEST_A", L"ONE", nullptr, 0, first);
    stack().addCommand(L"TEST_A", L"TWO", nullptr, 0, first);
    stack().addCommand(L"TEST_B", L"THREE", nullptr, 0, second);
    std::vector<std::wstring> seen;
    std::unique_ptr<AcEdCommandIterator> it(stack().iterator());
    for (; !it->done(); it->next()) {
        std::wstring group = it->commandGroup();
        // rfind with position 0 matches at the start of the text only, so groups that others put
        // on the shared stack are left out of the comparison.
        if (group.rfind(L"TEST_", 0) == 0) seen.push_back(group + L":" + it->command()->globalName());
    }
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"TEST_B:THREE", L"TEST_A:ONE", L"TEST_A:TWO"}));
    EXPECT_EQ(it->command(), nullptr);
}

}  // namespace
