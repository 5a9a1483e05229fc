/*
 * Exercises calls from the engine to host methods that are found by class path, method name and
 * JNI-style signature. A test adds a lambda to the shared HostRegistry as the host's answer, calls
 * through the lb::host functions, then checks the returned value, the arguments the lambda got, or
 * the registry's record of calls. The record also holds calls that nothing answered, which is how
 * several tests see them. The registry is one shared object, so the fixture clears it before and
 * after the test body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HostBridge.h"
#include "engine/HostRegistry.h"

namespace {

using lb::host::HostArg;
using lb::host::HostRegistry;
using lb::host::HostResult;

constexpr const char* kClass = "com/example/Host";

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { HostRegistry::shared().clear(); }
    // The handlers added below capture test locals by reference; clearing here keeps them from
    // staying registered once those locals are gone.
    void TearDown() override { HostRegistry::shared().clear(); }
    HostRegistry& registry() { return HostRegistry::shared(); }
};

TEST_F(HostBridgeTest, UnregisteredMethodsGiveTheSilentDefaults) {
    lb::host::callVoid(kClass, "nothing", "()V");
    EXPECT_FALSE(lb::host::callBool(kClass, "flag", "()Z"));
    EXPECT_EQ(0, lb::host::callInt(kClass, "count", "()I"));
    EXPECT_FALSE(lb::host::callString(kClass, "text", "()Ljava/lang/String;").has_value());
    lb::host::HostStringBuffer buffer;
    // The buffer's blank is a single space, not an empty string, while callString reports the same
    // missing answer as no value.
    EXPECT_STREQ(" ", buffer.fetch(kClass, "text", "()Ljava/lang/String;"));
    // The fetch is recorded like the four calls before it, so five entries are expected although
    // no handler exists.
    ASSERT_EQ(5u, registry().calls().size());
    for (const auto& call : registry().calls()) EXPECT_FALSE(call.answered);
}

TEST_F(HostBridgeTest, LookupNeedsClassNameAndSignatureToMatch) {
    registry().add(kClass, "count", "()I", [](const auto&) { return HostResult::ofInt(7); });
    EXPECT_EQ(7, lb::host::callInt(kClass, "count", "()I"));
    // From here each call changes one part of the key: the class, the case of the name, then the
    // signature. The handler would give 7, so 0 shows that it was not found.
    EXPECT_EQ(0, lb::host::callInt("com/example/Other", "count", "()I"));
    EXPECT_EQ(0, lb::host::callInt(kClass, "Count", "()I"));
    EXPECT_EQ(0, lb::host::callInt(kClass, "count", "(I)I", {1}));
}

TEST_F(HostBridgeTest, ArgumentsArriveAsTheSignatureSays) {
    std::vector<HostArg> seen;
    registry().add(kClass, "slot", "(Ljava/lang/String;JIZ)V", [&](const auto& args) {
        // Copied, because the values are checked after the call has returned.
        seen = args;
        return HostResult::none();
    });
    const int32_t slot = -2;
    // The negative slot checks that widening to 64 bits keeps the sign: -2 must not turn into
    // 4294967294.
    lb::host::callVoid(kClass, "slot", "(Ljava/lang/String;JIZ)V",
                       {"app", static_cast<long long>(slot), 5, true});
    ASSERT_EQ(4u, seen.size());
    EXPECT_EQ(HostArg::Kind::String, seen[0].kind());
    EXPECT_EQ("app", seen[0].text());
    EXPECT_EQ(HostArg::Kind::Long, seen[1].kind());
    EXPECT_EQ(-2, seen[1].integer());
    EXPECT_EQ(HostArg::Kind::Int, seen[2].kind());
    EXPECT_TRUE(seen[3].boolean());

    // An int given for a J parameter is widened too.
    lb::host::callVoid(kClass, "slot", "(Ljava/lang/String;JIZ)V", {"app", 123456789, 0, false});
    EXPECT_EQ(HostArg::Kind::Long, seen[1].kind());
    EXPECT_EQ(123456789, seen[1].integer());
}

TEST_F(HostBridgeTest, CallsThatDoNotFitTheSignatureAreNotMade) {
    bool called = false;
    registry().add(kClass, "two", "(Ljava/lang/String;I)V", [&](const auto&) {
        called = true;
        return HostResult::none();
    });
    lb::host::callVoid(kClass, "two", "(Ljava/lang/String;I)V", {"only one"});
    // The count is right here, but the kinds are in the wrong order for String then int.
    lb::host::callVoid(kClass, "two", "(Ljava/lang/String;I)V", {1, "swapped"});
    // This signature also differs from the registered one, so the lookup alone would keep the
    // handler from running.
    lb::host::callVoid(kClass, "two", "(Ljava/lang/Object;I)V", {"x", 1});
    // The arguments fit, but the signature returns V while callInt wants an int, so the default 0
    // comes back.
    EXPECT_EQ(0, lb::host::callInt(kClass, "two", "(Ljava/lang/String;I)V", {"x", 1}));
    EXPECT_FALSE(called);
}

TEST_F(HostBridgeTest, TextArgumentsAreMadeValidUtf8AndNullStaysNull) {
    std::vector<HostArg> seen;
    registry().add(kClass, "texts", "(Ljava/lang/String;Ljava/lang/String;)V", [&](const auto& a) {
        seen = a;
        return HostResult::none();
    });
    lb::host::callVoid(kClass, "texts", "(Ljava/lang/String;Ljava/lang/String;)V",
                       {"Bride \xF0\x9F\x91\xB0 \xFF!", static_cast<const char*>(nullptr)});
    ASSERT_EQ(2u, seen.size());
    // The four-byte sequence F0 9F 91 B0 is valid and stays. A lone FF cannot occur in UTF-8 and
    // becomes EF BF BD, the replacement character U+FFFD.
    EXPECT_EQ("Bride \xF0\x9F\x91\xB0 \xEF\xBF\xBD!", seen[0].text());
    EXPECT_TRUE(seen[1].isNull());
}

TEST_F(HostBridgeTest, StringBufferIsResetEveryCallAndReused) {
    const char* sig = "()Ljava/lang/String;";
    std::vector<HostResult> answers = {HostResult::ofString("first@example.com"),
                                       HostResult::nullString(), HostResult::ofString("")};
    size_t next = 0;
    // Hands out one answer per fetch; at() would throw on a fourth fetch, so an extra host call
    // cannot pass unnoticed.
    registry().add(kClass, "mail", sig, [&](const auto&) { return answers.at(next++); });
    lb::host::HostStringBuffer buffer;
    const char* first = buffer.fetch(kClass, "mail", sig);
    EXPECT_STREQ("first@example.com", first);
    const char* second = buffer.fetch(kClass, "mail", sig);
    // Both fetches return the same storage, so the first text is gone by now. That is why it is
    // compared before the second fetch.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(" ", second);  // a null answer leaves the one blank
    // An empty string from the host is a real answer and replaces the blank; null is not.
    EXPECT_STREQ("", buffer.fetch(kClass, "mail", sig));
}

TEST_F(HostBridgeTest, RecorderKeepsEveryCallInOrder) {
    registry().add(kClass, "a", "()V", [](const auto&) { return HostResult::none(); });
    lb::host::callVoid(kClass, "a", "()V");
    lb::host::callVoid(kClass, "b", "(I)V", {3});
    lb::host::callVoid(kClass, "a", "()V");
    ASSERT_EQ(3u, registry().calls().size());
    EXPECT_TRUE(registry().calls()[0].answered);
    EXPECT_FALSE(registry().calls()[1].answered);
    // Arguments are kept for an unanswered call too.
    EXPECT_EQ(3, registry().calls()[1].args.at(0).integer());
    EXPECT_EQ(2u, registry().callsOf("a").size());
    registry().clearCalls();
    EXPECT_TRUE(registry().calls().empty());
}

TEST_F(HostBridgeTest, RecorderOfALongRunKeepsTheLatestCalls) {
    // Ten calls past the limit, so the recorder has to drop some.
    const int total = static_cast<int>(HostRegistry::kMaxRecordedCalls) + 10;
    for (int i = 0; i < total; ++i) lb::host::callVoid(kClass, "tick", "(I)V", {i});
    const auto& calls = registry().calls();
    EXPECT_LE(calls.size(), HostRegistry::kMaxRecordedCalls);
    // The lower bound leaves the recorder free to drop old calls in blocks, as long as half the
    // limit remains.
    EXPECT_GE(calls.size(), HostRegistry::kMaxRecordedCalls / 2);
    EXPECT_EQ(total - 1, calls.back().args.at(0).integer());
    // The arguments count up from 0, so the first one kept tells whether the oldest were dropped.
    // With a limit of 100, 110 calls are made; if 60 remain, the first must be 110 - 60 = 50.
    EXPECT_EQ(total - static_cast<int>(calls.size()), calls.front().args.at(0).integer());
}

TEST_F(HostBridgeTest, OpenUrlGoesToTheEngineActivity) {
    // No handler is added: the record alone shows where the call went.
    lb::host::openURL("market://details?id=a.b");
    ASSERT_EQ(1u, registry().calls().size());
    const auto& call = registry().calls()[0];
    EXPECT_EQ("org/lacebloom/engine/EngineActivity", call.classPath);
    EXPECT_EQ("openURL", call.method);
    EXPECT_EQ("(Ljava/lang/String;)V", call.signature);
    EXPECT_EQ("market://details?id=a.b", call.args.at(0).text());
}

}  // namespace
