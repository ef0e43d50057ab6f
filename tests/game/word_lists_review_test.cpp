// The shipped word lists as a teacher would read them: no rude word in any of its forms, insults alike
// in every language, no two words that the game's capitals make one, no stray foreign words or lone
// particles, and Russian ё where the word has it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/text.hpp"

namespace wh {
namespace {

const std::filesystem::path SOURCE_DIR = WORDHOLD_SOURCE_DIR;
const char* const CODES[] = {"ENG", "GER", "ESP", "POR", "RUS", "TR"};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every word of a language, by list length.
std::map<int, std::vector<std::string>> listsOf(const std::string& code) {
    std::map<int, std::vector<std::string>> lists;
    for (int n = 3; n <= 9; ++n) {
        std::istringstream lines(readFile(SOURCE_DIR / "resources" / code / (code + "_" + std::to_string(n) + ".txt")));
        std::string word;
        while (std::getline(lines, word)) lists[n].push_back(word);
    }
    return lists;
}

// A review file: words separated by white space, "#" to the end of a line is a comment.
std::set<std::string> reviewWords(const std::filesystem::path& path) {
    std::set<std::string> words;
    std::istringstream lines(readFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream tokens(line.substr(0, line.find('#')));
        std::string token;
        while (tokens >> token) words.insert(token);
    }
    return words;
}

std::set<std::string> shippedWords(const std::string& code) {
    std::set<std::string> all;
    for (const auto& [length, words] : listsOf(code)) all.insert(words.begin(), words.end());
    return all;
}

// The builder denies a review word with all its inflections, which it finds through hunspell's stems,
// and writes the inflected forms it denied beside the review files: none of them may be shipped.
TEST(WordListReview, NoDeniedWordInAnyOfItsForms) {
    const auto deny = SOURCE_DIR / "tools" / "wordlists" / "deny";
    for (const std::string code : CODES) {
        const auto stems = reviewWords(deny / (code + ".stems.txt"));
        const auto forms = reviewWords(deny / "forms" / (code + ".txt"));
        EXPECT_FALSE(stems.empty()) << code;
        EXPECT_FALSE(forms.empty()) << code << ": no generated forms: run tools/wordlists/build.js";
        for (const std::string& word : shippedWords(code)) {
            EXPECT_EQ(stems.count(word), 0u) << code << " ships the denied " << word;
            EXPECT_EQ(forms.count(word), 0u) << code << " ships " << word << ", a form of a denied word";
        }
    }
}

// Words found in the lists before their inflections were denied, and words of the same kind that must
// stay out in every language.
TEST(WordListReview, RudeInsultingAndForeignWordsAreOut) {
    const std::map<std::string, std::vector<std::string>> out = {
        {"ENG", {"idiot", "idiots", "stupid", "moron", "damn", "sexy"}},
        {"GER", {"schwanz", "idiot", "idioten", "okay", "cool", "deal", "party", "dumm"}},
        {"ESP", {"pene", "idiota", "idiotas", "estúpido", "cap", "sexo", "imbécil", "mierda"}},
        {"POR", {"sexo", "idiota", "idiotas", "estúpido", "spa", "merda"}},
        {"RUS", {"секса", "секс", "идиот", "идиоты", "дурак", "дурака", "придурок"}},
        {"TR", {"sürtük", "boku", "bok", "aptal", "salak", "misin", "mısın", "musun", "müsün", "miyim", "mıyım"}},
    };
    for (const auto& [code, words] : out) {
        const auto shipped = shippedWords(code);
        for (const std::string& word : words) EXPECT_EQ(shipped.count(word), 0u) << code << " ships " << word;
    }
}

// "Idiot" goes in every language, with all its forms: one rule for insults, not one per reviewer.
TEST(WordListReview, EveryLanguageDeniesItsInsultsAndCurses) {
    const std::map<std::string, std::vector<std::string>> insults = {
        {"ENG", {"idiot", "stupid", "damn"}},       {"GER", {"idiot", "dumm", "verdammt"}},
        {"ESP", {"idiota", "estúpido", "maldito"}}, {"POR", {"idiota", "estúpido", "maldito"}},
        {"RUS", {"идиот", "дурак", "черт"}},        {"TR", {"aptal", "salak", "lanet"}},
    };
    for (const auto& [code, words] : insults) {
        const auto denied = reviewWords(SOURCE_DIR / "tools" / "wordlists" / "deny" / (code + ".stems.txt"));
        for (const std::string& word : words) EXPECT_EQ(denied.count(word), 1u) << code << " does not deny " << word;
    }
}

// The game upper-cases with the en-US rules (Turkish ı and i both become I), and a Russian typist's е
// meets the word's ё: two entries that look alike then are one word that comes twice as often.
TEST(WordListReview, NoTwoEntriesAreOneWordToThePlayer) {
    for (const char* code : CODES) {
        for (const auto& [length, words] : listsOf(code)) {
            std::map<std::u16string, std::string> seen;
            for (const std::string& word : words) {
                std::u16string key = toUpperEnUs(utf8ToUtf16(word));
                for (char16_t& c : key)
                    if (c == u'\u0401') c = u'\u0415';
                const auto [at, fresh] = seen.emplace(key, word);
                EXPECT_TRUE(fresh) << code << "_" << length << ": " << word << " and " << at->second;
            }
        }
    }
}

TEST(WordListReview, RussianWordsKeepTheirYo) {
    const auto shipped = shippedWords("RUS");
    for (const char* word : {"ещё", "всё", "идём", "ребёнок"}) EXPECT_EQ(shipped.count(word), 1u) << word;
    for (const char* word : {"еще", "идем", "ребенок"}) EXPECT_EQ(shipped.count(word), 0u) << word;
}

// Where the frequency sources hold enough common three-letter words, the list has at least 250. The
// sources' ten thousand most common German, Spanish and Portuguese words hold fewer.
TEST(WordListReview, ThreeLetterListsAreLongWhereTheSourcesAllow) {
    for (const char* code : {"ENG", "RUS", "TR"}) EXPECT_GE(listsOf(code)[3].size(), 250u) << code;
    for (const char* code : {"GER", "ESP", "POR"}) EXPECT_GE(listsOf(code)[3].size(), 130u) << code;
}

}  // namespace
}  // namespace wh
