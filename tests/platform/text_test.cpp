/*
 * Checks upper-casing and the conversions between UTF-8 and UTF-16, including what becomes of
 * ill-formed input. Upper-casing keeps the number of UTF-16 units, so words can be compared
 * position by position. Broken input never fails a conversion: it turns into U+FFFD.
 */
#include "platform/services/text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wh {
namespace {

// The two strings match by position: the letter at one index of lower becomes the one at the same
// index of upper.
struct UpperCase {
    const char* language;
    const char* lower;
    const char* upper;
};

// Every letter the six languages type, as the words are compared: one letter to one letter.
const UpperCase UPPER_CASES[] = {
    {"English", "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"German", "äöüß", "ÄÖÜß"},
    {"Spanish", "áéíóúüñ", "ÁÉÍÓÚÜÑ"},
    {"Portuguese", "áâãàçéêíóôõú", "ÁÂÃÀÇÉÊÍÓÔÕÚ"},
    {"Russian", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
    {"Turkish", "çğıöşüi", "ÇĞIÖŞÜI"},
    {"Turkish dotted capital", "İ", "İ"},
};

// The rules do not depend on the language: both the dotted and the dotless Turkish i become a
// plain I, and ß stays ß instead of growing into SS.
TEST(TextTest, UpperCasesEveryLetterOfTheSixLanguagesOneToOne) {
    for (const UpperCase& row : UPPER_CASES) {
        SCOPED_TRACE(row.language);
        // In UTF-16 each of these letters is a single unit, so one index addresses the same letter
        // in both strings.
        const std::u16string lower = utf8ToUtf16(row.lower);
        const std::u16string upper = utf8ToUtf16(row.upper);
        ASSERT_EQ(lower.size(), upper.size());
        EXPECT_EQ(toUpperEnUs(std::string(row.lower)), row.upper);
        EXPECT_EQ(toUpperEnUs(std::u16string_view(lower)), upper);
        EXPECT_EQ(toUpperEnUs(std::u16string_view(upper)), upper) << "upper case must stay as it is";
        for (std::size_t i = 0; i < lower.size(); ++i) EXPECT_EQ(toUpperEnUs(lower[i]), upper[i]) << i;
    }
}

TEST(TextTest, UpperCasingLeavesSurrogatesAndNonLettersAlone) {
    const std::u16string text = u"a1-\U0001D44E\U00010428 z";  // 𝑎 and Deseret 𐐨 are outside the basic plane
    // Unicode has a capital for the Deseret letter, but it takes two surrogate units here and is
    // left as it is.
    EXPECT_EQ(toUpperEnUs(std::u16string_view(text)), u"A1-\U0001D44E\U00010428 Z");
    EXPECT_EQ(toUpperEnUs(std::string("x\xF0\x90\x90\xA8y")), "X\xF0\x90\x90\xA8Y");
}

TEST(TextTest, ConvertsBetweenUtf8AndUtf16BothWays) {
    const std::string utf8 = "Ab\xC3\xA9\xD1\x8F\xE2\x82\xAC\xF0\x9F\x8F\xB0";  // A b é я € 🏰
    const std::u16string utf16 = u"Ab\u00E9\u044F\u20AC\U0001F3F0";
    EXPECT_EQ(utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(utf16ToUtf8(utf16), utf8);
    // Six characters, but the castle needs a surrogate pair, which makes seven units.
    EXPECT_EQ(utf16.size(), 7u);
}

struct BadUtf8 {
    const char* what;
    std::string bytes;
    std::u16string decoded;
};

TEST(TextTest, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
    // Bytes that begin a valid sequence and are then cut short share one replacement, as E2 82
    // before z. Where the second byte cannot follow the first, each byte gets its own: E0 80 AF
    // gives three.
    const BadUtf8 cases[] = {
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated three-byte", "a\xE2\x82z", u"a\uFFFDz"},
        {"truncated at end", "a\xF0\x9F\x8F", u"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF", u"\uFFFD"},
    };
    for (const BadUtf8& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(isValidUtf8(row.bytes));
        EXPECT_EQ(utf8ToUtf16(row.bytes), row.decoded);
        const std::string clean = sanitiseUtf8(row.bytes);
        EXPECT_TRUE(isValidUtf8(clean));
        // Cleaning has to agree with decoding and encoding again.
        EXPECT_EQ(clean, utf16ToUtf8(row.decoded));
    }
    // The last sequence is U+10FFFF, the highest code point and still valid.
    EXPECT_TRUE(isValidUtf8("plain, \xC3\xA9, \xF4\x8F\xBF\xBF"));
    EXPECT_EQ(sanitiseUtf8("ok \xC3\xA9"), "ok \xC3\xA9");
}

TEST(TextTest, UnpairedSurrogatesBecomeReplacementInUtf8) {
    // The high surrogate is followed by b instead of a low one; only the surrogate is replaced and
    // b is kept.
    const std::u16string loneHigh = {u'a', char16_t(0xD83C), u'b'};
    const std::u16string loneLow = {char16_t(0xDFF0)};
    EXPECT_EQ(utf16ToUtf8(loneHigh), "a\uFFFDb");
    EXPECT_EQ(utf16ToUtf8(loneLow), "\uFFFD");
}

}  // namespace
}  // namespace wh
