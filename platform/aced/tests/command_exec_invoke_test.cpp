// External functions: acedDefun and acedRegFunc, acedInvoke with arguments and results, and
// "C:" functions as commands.
#include <cwctype>
#include <stdexcept>

#include "aced/command_exec.h"
#include "acedcmd.h"
#include "editor_test_support.h"

namespace {

// Registers functions with the editor under a name and an integer code, then calls them through
// acedInvoke or as typed commands and checks results and return codes. The code is the link:
// acedDefun ties a name to it and acedRegFunc ties it to a handler, so both calls must use the
// same one. The fixture sets up both halves before a test and takes them down after it. A handler
// reads its call with acedGetFunCode and acedGetArgs, and answers with RSRSLT or RSERR.
constexpr int kUpper = 901, kFails = 902, kThrows = 903, kSilent = 904, kHello = 905;
int helloRuns = 0;

// ("upper" "text") -> "TEXT"
int upperFn() {
    // The list starts at the first argument, without the function's name: for ("UPPER" "walls")
    // its first node is "walls".
    const resbuf* args = acedGetArgs();
    if (acedGetFunCode() != kUpper || args == nullptr || args->restype != RTSTR) return RSERR;
    std::wstring s = args->resval.rstring;
    for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
    acedRetStr(s.c_str());
    return RSRSLT;
}
int failsFn() { return RSERR; }
int throwsFn() { throw std::runtime_error("broken"); }
int silentFn() { return RSRSLT; }
int helloFn() {
    ++helloRuns;
    return RSRSLT;
}

class Functions : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        const struct { const wchar_t* name; int code; int (*fn)(); } defs[] = {
            {L"upper", kUpper, upperFn}, {L"fails", kFails, failsFn}, {L"throws", kThrows, throwsFn},
            {L"silent", kSilent, silentFn}, {L"C:HELLO", kHello, helloFn}};
        for (const auto& d : defs) {
            ASSERT_EQ(acedDefun(d.name, d.code), RTNORM);
            ASSERT_EQ(acedRegFunc(d.fn, d.code), RTNORM);
        }
    }
    void TearDown() override {
        // Results are ignored here because a test may already have undefined C:HELLO, and a second
        // acedUndef gives RTERROR.
        for (auto [name, code] : {std::pair{L"upper", kUpper}, {L"fails", kFails}, {L"throws", kThrows},
                                  {L"silent", kSilent}, {L"C:HELLO", kHello}}) {
            acedUndef(name, code);
            acedRegFunc(nullptr, code);
        }
        EditorTest::TearDown();
    }
};

TEST_F(Functions, InvokeCallsByNameWithArguments) {
    // The name is sent in capitals though it was defined as "upper", so this also checks that
    // lookup ignores case.
    resbuf* args = acutBuildList(RTSTR, L"UPPER", RTSTR, L"walls", 0);
    resbuf* result = nullptr;
    ASSERT_EQ(acedInvoke(args, &result), RTNORM);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->restype, RTSTR);
    EXPECT_STREQ(result->resval.rstring, L"WALLS");
    acutRelRb(result);
    acutRelRb(args);
}

TEST_F(Functions, InvokeFailures) {
    struct Case { const char* desc; const wchar_t* name; int rc; short resultType; };
    // A handler that returns RSRSLT without setting a value still succeeds, and the caller gets
    // one RTNIL node. The failing cases leave result null, which the check below counts as type 0.
    const Case cases[] = {
        {"not defined", L"nosuch", RTERROR, 0},
        {"handler refuses", L"fails", RTERROR, 0},
        {"handler throws", L"throws", RTERROR, 0},
        {"no result given", L"silent", RTNORM, RTNIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        resbuf* args = acutBuildList(RTSTR, c.name, 0);
        resbuf* result = nullptr;
        EXPECT_EQ(acedInvoke(args, &result), c.rc);
        EXPECT_EQ(result ? result->restype : 0, c.resultType);
        acutRelRb(result);
        acutRelRb(args);
    }
    // The first node must be a string naming the function, so a short is refused, as is a null
    // list.
    resbuf notAName{};
    notAName.restype = RTSHORT;
    EXPECT_EQ(acedInvoke(&notAName, nullptr), RTERROR);
    EXPECT_EQ(acedInvoke(nullptr, nullptr), RTERROR);
    // The handler that threw must not leave its code or arguments behind as the current call.
    EXPECT_EQ(acedGetFunCode(), -1);
    EXPECT_EQ(acedGetArgs(), nullptr);
    EXPECT_EQ(acedRetInt(1), RTERROR);  // no function is running
}

TEST_F(Functions, FunctionNamedCColonIsACommand) {
    helloRuns = 0;
    EXPECT_EQ(aced::runTypedCommand(L"hello").status, aced::CommandResult::Status::Ended);
    EXPECT_EQ(acedCommand(RTSTR, L"HELLO", RTNONE), RTNORM);
    // One run came from the lower-case typed name and one from acedCommand. The counter is global,
    // hence the reset at the top.
    EXPECT_EQ(helloRuns, 2);
    EXPECT_EQ(log_.only({"command"}).front(), "commandWillStart HELLO");
    ASSERT_EQ(acedUndef(L"C:HELLO", kHello), RTNORM);
    EXPECT_EQ(aced::runTypedCommand(L"HELLO").status, aced::CommandResult::Status::Unknown);
    EXPECT_EQ(acedUndef(L"C:HELLO", kHello), RTERROR);
}

}  // namespace
