/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions, with emphasis on malformed
 * input. Bad sequences must become U+FFFD without swallowing the valid text around them. A table
 * drives the UTF-8 side, a short list the other, and a final test joins the two.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "jni/Utf16.h"

namespace {

using lb::detail::utf16ToUtf8;
using lb::detail::utf8ToUtf16;

struct Utf8Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.what; }

class Utf8ToUtf16 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, Converts) { EXPECT_EQ(GetParam().utf16, utf8ToUtf16(GetParam().utf8)); }

// The emoji U+1F470 less 0x10000 is 0xF470, which splits into 0xD83D and 0xDC70. A cut-off but
// valid start yields one replacement, while a byte that cannot follow its lead is replaced
// separately: E0 80 AF gives three.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16,
    ::testing::Values(
        Utf8Case{"ascii", "Bride", u"Bride"},
        Utf8Case{"two and three bytes", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
        Utf8Case{"emoji as a surrogate pair", "\xF0\x9F\x91\xB0!", u"\xD83D\xDC70!"},
        Utf8Case{"highest character", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        Utf8Case{"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        Utf8Case{"byte never used", "\xFF\xFE", u"\uFFFD\uFFFD"},
        Utf8Case{"truncated at the end", "end\xF0\x9F\x91", u"end\uFFFD"},
        Utf8Case{"truncated before ascii", "\xE2\x82(", u"\uFFFD("},
        Utf8Case{"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        Utf8Case{"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"modified UTF-8 null", "\xC0\x80", u"\uFFFD\uFFFD"}),
    [](const auto& info) {
        std::string name;
        // Test names may not hold spaces or signs, so "above U+10FFFF" becomes "above_U_10FFFF".
        // The cast matters because isalnum is undefined for negative char values.
        for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(Utf16ToUtf8, PairsJoinAndLoneSurrogatesAreReplaced) {
    const struct {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {u"Bride", "Bride"},
        {u"\xD83D\xDC70", "\xF0\x9F\x91\xB0"},
        {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},  // never the modified C0 80
        {u"x\xD800y", "x\xEF\xBF\xBDy"},
        {u"\xDC00", "\xEF\xBF\xBD"},
        {u"\xD83D", "\xEF\xBF\xBD"},
    };
    // EF BF BD in the expected strings is U+FFFD in UTF-8.
    for (const auto& c : cases) EXPECT_EQ(c.utf8, utf16ToUtf8(c.utf16));
}

// Holds for valid text only, since a replaced character cannot be recovered.
TEST(Utf16ToUtf8, ValidTextSurvivesTheRoundTrip) {
    const std::string text = "Veil \xF0\x9F\x91\xB0 \xC3\xA9t\xC3\xA9 \xE2\x9C\xA8";
    EXPECT_EQ(text, utf16ToUtf8(utf8ToUtf16(text)));
}

}  // namespace
