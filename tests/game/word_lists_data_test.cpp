// Checks the shipped word lists themselves: the word bank loads them without any checks of
// its own, so a bad line would reach the player as a word that cannot be typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace wh {
namespace {

const std::filesystem::path SOURCE_DIR = WORDHOLD_SOURCE_DIR;

// One language to check. The alphabet is stored as UTF-8 and must be decoded before use, since a
// letter such as "ä" takes two bytes.
struct LanguageLetters {
    const char* code;
    const char* alphabet;  // every lower-case letter the language's words may use
};

// The code serves as folder name, file name prefix and deny list name, so it has to match the
// files on disk exactly.
const LanguageLetters LANGUAGES[] = {
    {"ENG", "abcdefghijklmnopqrstuvwxyz"},        {"GER", "abcdefghijklmnopqrstuvwxyzäöü"},
    {"ESP", "abcdefghijklmnopqrstuvwxyzáéíóúüñ"}, {"POR", "abcdefghijklmnopqrstuvwxyzáâãàçéêíóôõú"},
    {"RUS", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"}, {"TR", "abcçdefgğhıijklmnoöprsştuüvyz"},
};

const int LENGTHS[] = {3, 4, 5, 6, 7, 8, 9};

// Even the shortest lists hold well over this; fewer means a list was cut short.
constexpr std::size_t MIN_WORDS = 100;

// Binary mode keeps carriage returns visible on platforms whose text mode would strip them. A file
// that can't be opened reads as an empty string, which readReviewWords relies on for missing
// files.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<std::u32string> decodeUtf8(const std::string& text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for ASCII in the
        // comparison below; the cast prevents that.
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes. It stays 0 for ASCII, where no
        // shorter form exists.
        char32_t min = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            // Reached by a continuation byte (10xxxxxx) in lead position and by 0xF8 and above.
            return std::nullopt;
        }
        // i + extra is the index of the last byte needed. For a lone 0xC3 that is 1 in a text of
        // size 1, so the sequence is cut off and must not be read.
        if (extra > 0 && i + extra >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits. For "ç", bytes C3 A7, the lead gives 3, and 3
            // << 6 | 0x27 makes U+00E7.
            cp = (cp << 6) | (next & 0x3F);
        }
        // The range can only be judged on the finished value: C0 AF decodes to 0x2F, which is
        // below the two-byte minimum of 0x80 and so overlong.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Starts with one line and adds another per line feed, so a final line feed yields an empty last
// word and an empty text yields one empty word.
std::vector<std::u32string> splitLines(const std::u32string& text) {
    std::vector<std::u32string> lines(1);
    for (const char32_t c : text) {
        if (c == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

// The builder's review files: words separated by white space, "#" to the end of a line is
// a comment. A missing file denies nothing.
std::vector<std::u32string> readReviewWords(const std::filesystem::path& path) {
    std::vector<std::u32string> words;
    std::istringstream lines(readFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        // Without a "#", find returns npos and substr keeps the whole line. A line that holds only
        // a comment yields no tokens.
        std::istringstream tokens(line.substr(0, line.find('#')));
        std::string token;
        while (tokens >> token) {
            if (auto word = decodeUtf8(token)) words.push_back(*word);
        }
    }
    return words;
}

// The reverse of decodeUtf8, for failure messages. The lead byte takes the top bits and each
// following byte six more: "ё", U+0451, becomes D1 91. It checks nothing, because its input has
// already passed the decoder.
std::string printable(const std::u32string& word) {
    std::string out;
    for (const char32_t c : word) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct ListCase {
    LanguageLetters language;
    int length;
};

// Names the list in failure messages instead of dumping the parameter's bytes.
void PrintTo(const ListCase& list, std::ostream* out) { *out << list.language.code << "_" << list.length; }

// Crosses six languages with seven lengths into 42 cases, grouped by language.
std::vector<ListCase> allLists() {
    std::vector<ListCase> cases;
    for (const auto& language : LANGUAGES) {
        for (const int length : LENGTHS) cases.push_back({language, length});
    }
    return cases;
}

class WordListData : public ::testing::TestWithParam<ListCase> {
  protected:
    // For ENG and length 3 this is resources/ENG/ENG_3.txt under the source directory.
    std::filesystem::path listPath() const {
        const std::string code = GetParam().language.code;
        return SOURCE_DIR / "resources" / code / (code + "_" + std::to_string(GetParam().length) + ".txt");
    }

    std::filesystem::path reviewPath(const std::string& suffix) const {
        return SOURCE_DIR / "tools" / "wordlists" / "deny" / (std::string(GetParam().language.code) + suffix);
    }
};

TEST_P(WordListData, IsOneWellFormedWordPerLine) {
    const auto path = listPath();
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const std::string bytes = readFile(path);
    // Has to stop the test here, because back() below is undefined on an empty string.
    ASSERT_FALSE(bytes.empty()) << path;
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << path << " has a carriage return";
    EXPECT_NE(bytes.back(), '\n') << path << " ends in a line feed, which loads as an empty word";

    const auto text = decodeUtf8(bytes);
    ASSERT_TRUE(text.has_value()) << path << " is not valid UTF-8";
    const auto words = splitLines(*text);
    EXPECT_GE(words.size(), MIN_WORDS) << path;

    const auto alphabet = decodeUtf8(GetParam().language.alphabet);
    ASSERT_TRUE(alphabet.has_value());
    const std::set<char32_t> letters(alphabet->begin(), alphabet->end());
    std::set<std::u32string> seen;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& word = words[i];
        const std::string where =
            path.filename().string() + " line " + std::to_string(i + 1) + " \"" + printable(word) + "\"";
        // Counts code points, not bytes: "ağaç" is six bytes long but four letters.
        EXPECT_EQ(word.size(), static_cast<std::size_t>(GetParam().length)) << where;
        // Capitals, spaces, digits and hyphens fail here too, since the set holds lower-case
        // letters only.
        EXPECT_TRUE(std::all_of(word.begin(), word.end(), [&](char32_t c) { return letters.count(c) > 0; }))
            << where << " has a letter outside the language's lower-case alphabet";
        // insert reports false in second when the word was already there, so the later occurrence
        // is the one named.
        EXPECT_TRUE(seen.insert(word).second) << where << " is a duplicate";
    }
}

TEST_P(WordListData, HoldsNoDeniedWord) {
    const auto text = decodeUtf8(readFile(listPath()));
    ASSERT_TRUE(text.has_value());
    const auto words = splitLines(*text);
    const auto denied = readReviewWords(reviewPath(".txt"));
    // The two files deny differently: an entry in the first must equal the whole word, while a
    // root rules out every word that contains it, at any position.
    const auto roots = readReviewWords(reviewPath(".roots.txt"));
    const std::set<std::u32string> deniedSet(denied.begin(), denied.end());
    for (const auto& word : words) {
        EXPECT_EQ(deniedSet.count(word), 0u) << printable(word) << " is on the deny list";
        // An empty root would be found in every word, but reading tokens with >> never produces
        // one.
        for (const auto& root : roots) {
            EXPECT_EQ(word.find(root), std::u32string::npos) << printable(word) << " contains " << printable(root);
        }
    }
}

// GoogleTest requires unique suffixes made of ASCII letters, digits and underscores; code and
// length give names such as ENG_3.
std::string listName(const ::testing::TestParamInfo<ListCase>& info) {
    return std::string(info.param.language.code) + "_" + std::to_string(info.param.length);
}

INSTANTIATE_TEST_SUITE_P(ShippedLists, WordListData, ::testing::ValuesIn(allLists()), listName);

TEST(WordListUtf8, RejectsMalformedSequences) {
    EXPECT_TRUE(decodeUtf8("ağaç").has_value());
    // Four bytes must come out as two code points, which a decoder that merely copied bytes would
    // get wrong.
    EXPECT_EQ(decodeUtf8("ёж")->size(), 2u);
    EXPECT_FALSE(decodeUtf8("\xC3").has_value());          // truncated
    EXPECT_FALSE(decodeUtf8("\xC0\xAF").has_value());      // overlong
    EXPECT_FALSE(decodeUtf8("\xED\xA0\x80").has_value());  // surrogate
    // 0xFF matches none of the four lead patterns, so it is refused before any length check.
    EXPECT_FALSE(decodeUtf8("\xFF").has_value());
}

}  // namespace
}  // namespace wh
