/*
 * Tests how the input queue splits a script into items and hands them out in order. An item
 * carries its kind, its text, whether it was quoted and its line number, and these must survive
 * when items are taken out and put back.
 */
#include <gtest/gtest.h>

#include "win/ui_driver.h"

namespace {

using win::ui::InputQueue;
using win::ui::ScriptItem;

std::vector<std::wstring> texts(InputQueue& q) {
    std::vector<std::wstring> out;
    while (auto item = q.take())
        out.push_back((item->kind == ScriptItem::Kind::Event ? L"@" : L"") + item->text + L":" +
                      std::to_wstring(item->line));
    return out;
}

TEST(InputQueue, SplitsScriptIntoTokensAndEvents) {
    struct Case {
        const char* desc;
        const wchar_t* script;
        std::vector<std::wstring> items;
    };
    const Case cases[] = {
        {"one command per line", L"HELLO\nQUIT\n", {L"HELLO:1", L"QUIT:2"}},
        {"blanks separate answers", L"LINE 0,0 10,0 <Enter>", {L"LINE:1", L"0,0:1", L"10,0:1", L":1"}},
        {"comments and blank lines carry nothing", L"; header\n\n  HELLO ; greet\n", {L"HELLO:3"}},
        {"quotes keep blanks and semicolons", L"TEXT \"a b; c\" \"\"", {L"TEXT:1", L"a b; c:1", L":1"}},
        {"event lines are whole", L"X\n  @answer Yes ; default would be No\nY", {L"X:1", L"@answer Yes:2", L"Y:3"}},
        {"CR LF line ends", L"A\r\nB\r\n", {L"A:1", L"B:2"}},
        {"relative points are tokens, not events", L"@1,0\n@\n@2<90 @3,4", {L"@1,0:1", L"@:2", L"@2<90:3", L"@3,4:3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        InputQueue q;
        q.loadScript(c.script);
        EXPECT_EQ(texts(q), c.items);
    }
}

// The joined text ends with its line, so NEXT stays in the queue. On an empty queue the call
// returns no value.
TEST(InputQueue, RestOfLineJoinsTheRemainingTokensOfOneLine) {
    InputQueue q;
    q.loadScript(L"NAME Room 101 north\nNEXT");
    EXPECT_EQ(q.take()->text, L"NAME");
    EXPECT_EQ(q.takeRestOfLine()->text, L"Room 101 north");
    EXPECT_EQ(q.take()->text, L"NEXT");
    EXPECT_TRUE(q.empty());
    EXPECT_FALSE(q.takeRestOfLine().has_value());
}

TEST(InputQueue, ItemsPutInFrontKeepTheirKindAndQuotesAndCountNoCancel) {
    InputQueue q;
    q.loadScript(L"FIRST \"<Esc>\"\nLAST");
    EXPECT_EQ(q.take()->text, L"FIRST");
    auto rest = q.takeAll();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_TRUE(q.empty());
    std::vector<ScriptItem> sent(1);
    sent[0].text = L"SENT";
    q.pushFront(std::move(sent));
    // The remaining items go behind the new one in their old order, giving SENT, the quoted text,
    // then LAST.
    for (auto& item : rest) q.pushBack(std::move(item));
    const int before = q.cancelCount();
    EXPECT_EQ(q.take()->text, L"SENT");
    auto quoted = q.take();
    EXPECT_TRUE(quoted->quoted) << "a quoted <Esc> is a text, not a cancel";
    EXPECT_EQ(q.cancelCount(), before);
    EXPECT_EQ(q.take()->text, L"LAST");
}

}  // namespace
