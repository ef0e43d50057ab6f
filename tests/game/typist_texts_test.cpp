// The typist's screens speak the player's language: every shipped language carries every text with the same
// blanks as English, and a game played in it shows none of the English texts.
#include "game/localisation/typist_texts.hpp"

#include <SDL_ttf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "game/app/typist_bot.hpp"
#include "game/localisation/parser.hpp"
#include "platform/app/script.hpp"
#include "platform/render/sdl_render_backend.hpp"
#include "platform/services/errors.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/text.hpp"
#include "platform/services/xml.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::HasSubstr;

namespace {

const char* const DIRS[] = {"ENG", "GER", "ESP", "POR", "RUS", "TR"};

std::set<std::string> blanks(const std::string& text) {
    std::set<std::string> found;
    static const std::regex BLANK(R"(\{[a-z]+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), BLANK); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

TEST(TypistTexts, EveryLanguageHasEveryTextInItsOwnWordsWithTheBlanksOfEnglish) {
    const Resources resources({sourcePath("resources")});
    const TypistTexts english = TypistTexts::load(resources, "ENG");
    // Texts that may read as in English: numbers' signs and the close button's OK.
    const std::set<std::string> shared = {"Number/Decimal", "Number/Percent", "Report/Close"};
    for (const char* dir : DIRS) {
        SCOPED_TRACE(dir);
        const TypistTexts texts = TypistTexts::load(resources, dir);
        ASSERT_FALSE(texts.empty());
        for (const char* key : TypistTexts::keys()) {
            EXPECT_EQ(blanks(texts.get(key)), blanks(english.get(key))) << key << ": " << texts.get(key);
            if (std::string(dir) != "ENG" && !shared.contains(key)) {
                EXPECT_NE(texts.get(key), english.get(key)) << key << " is left in English";
            }
        }
        EXPECT_EQ(texts.get("Number/Percent").find("{n}") != std::string::npos, true);
    }
}

TEST(TypistTexts, TheRatingPromptAsksWhatItsYesDoesInEveryLanguage) {
    const Resources resources({sourcePath("resources")});
    std::set<std::string> pages;
    for (const char* dir : DIRS) {
        SCOPED_TRACE(dir);
        const std::string resource = std::string(dir) + "/" + dir + "_services";
        const XmlDocument doc = XmlDocument::parse(resources.text(resource), resource);
        const auto store = doc.select("/Services/RatingPrompt/Question");
        const auto page = doc.select("/Services/RatingPrompt/PageQuestion");
        ASSERT_EQ(store.size(), 1u);
        ASSERT_EQ(page.size(), 1u);
        EXPECT_NE(store[0].innerText(), page[0].innerText());
        pages.insert(page[0].innerText());
    }
    EXPECT_EQ(pages.size(), std::size(DIRS));

    // The catalogue picks the one that matches where Yes leads.
    for (bool opensPage : {false, true}) {
        GameWorld w;
        w.boot();
        Parser& parser = *w->findObjectOfType<Parser>(true);
        parser.ratingOpensPage = opensPage;
        parser.setLanguage(Language::GERMAN);
        EXPECT_EQ(parser.ratingQuestion, opensPage ? "Gefällt dir Wordhold? Sieh nach, wie du es teilst und auf den "
                                                     "Startbildschirm legst!"
                                                   : "Gefällt dir Wordhold? Bewerte es im Store!");
    }
}

TEST(TypistTexts, FillInTheirBlanksAndWriteNumbersAsTheLanguageDoes) {
    const Resources resources({sourcePath("resources")});
    const TypistTexts german = TypistTexts::load(resources, "GER"), turkish = TypistTexts::load(resources, "TR");
    EXPECT_EQ(german.fill("Report/Result", {{"score", "1200"}, {"wave", "7"}}), "1200\u00a0Punkte, Welle\u00a07");
    EXPECT_EQ(turkish.fill("Report/Result", {{"score", "1200"}, {"wave", "7"}}), "1200\u00a0puan, 7.\u00a0dalga");
    EXPECT_EQ(german.decimal(42.25, 1), "42,2");
    EXPECT_EQ(TypistTexts::load(resources, "ENG").decimal(42.75, 1), "42.8");
    EXPECT_EQ(turkish.fill("Number/Percent", {{"n", turkish.decimal(97.5, 1)}}), "%97,5");
    // A blank used twice is filled twice; a value holding a blank's name is not filled again.
    EXPECT_EQ(german.fill("Board/Title", {{"language", "{language}"}}), "Beste Spiele  \u2013  {language}");
    // A key no file holds shows as itself, not as an empty label.
    EXPECT_EQ(german.get("Report/Nothing"), "Report/Nothing");
}

// Every letter of every language's texts (UI strings, services, the typist's) is in the game's fonts, regular
// and bold: a missing glyph would draw as an empty box.
TEST(TypistTexts, TheGamesFontsHaveEveryLetterOfEveryLanguagesTexts) {
    const Resources resources({sourcePath("resources")});
    const FontFiles fonts = findFontFiles(&resources);
    ASSERT_FALSE(fonts.regular.empty());
    ASSERT_FALSE(fonts.bold.empty());
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    std::set<char32_t> letters;
    for (const char* dir : DIRS)
        for (const char* suffix : {"", "_services", "_typist"}) {
            const std::string text = resources.text(std::string(dir) + "/" + dir + suffix);
            for (char16_t c : utf8ToUtf16(text)) letters.insert(c);  // the texts lie in the basic plane
        }
    EXPECT_TRUE(letters.contains(U'\u0451') && letters.contains(U'\u015F') && letters.contains(U'\u201E'));
    for (const auto& file : {fonts.regular, fonts.bold}) {
        TTF_Font* font = TTF_OpenFont(file.string().c_str(), 24);
        ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
        for (char32_t c : letters) {
            if (c < 0x20) continue;  // line ends and tabs of the files' layout
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << file << " lacks U+" << std::hex << int(c);
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

TEST(TypistTexts, AFileWithoutOneOfTheTextsIsRefusedByNameAndKey) {
    ScratchDirectory root;
    std::filesystem::create_directories(root.path() / "GER");
    std::ifstream in(sourcePath("resources/GER/GER_typist.xml"));
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string full = whole.str();
    const std::string cut = std::regex_replace(full, std::regex(R"(\s*<Slowest>[^<]*</Slowest>)"), "");
    ASSERT_NE(cut, full);
    std::ofstream(root.path() / "GER" / "GER_typist.xml") << cut;
    const Resources resources({root.path()});
    try {
        TypistTexts::load(resources, "GER");
        ADD_FAILURE() << "a file without Report/Slowest loaded";
    } catch (const ResourceError& e) {
        EXPECT_THAT(e.what(), HasSubstr("GER/GER_typist.xml"));
        EXPECT_THAT(e.what(), HasSubstr("Report/Slowest is missing"));
    }
    const std::string twice = std::regex_replace(full, std::regex("<Slowest>"), "<Missed>x</Missed><Slowest>");
    std::ofstream(root.path() / "GER" / "GER_typist.xml") << twice;
    EXPECT_THROW(TypistTexts::load(resources, "GER"), ResourceError);
    // A language without the file keeps what it has.
    EXPECT_TRUE(TypistTexts::load(resources, "ESP").empty());
}

// Every label of the typist's screens, by path: the menu's choices and own-words line, the report and the
// board in the menu, then a daily game's ghost line, lose screen button and report.
std::map<std::string, std::string> typistLabels(int language) {
    WorldOptions options;
    options.today = "2026-12-26";
    ScratchDirectory words;
    options.wordsDirectory = words.path();
    for (const char* dir : DIRS)  // a word too short in every language's 3-letter list
        std::ofstream(words.path() / (std::string(dir) + "_3.txt")) << "ab\n";
    GameWorld w("", options);
    w->services().settings->setInt("Language", language);
    w.boot();
    ScriptDriver driver;
    registerTypistBot(driver);
    std::ostringstream out, err;
    std::map<std::string, std::string> labels;
    auto collect = [&](const char* root) {
        GameObject* o = w->findExact(root);
        if (!o) {
            ADD_FAILURE() << root;
            return;
        }
        std::function<void(GameObject&)> walk = [&](GameObject& g) {
            if (const Text* t = g.getComponent<Text>(); t && !t->text.empty()) labels[g.path()] = t->text;
            for (Transform* c : g.transform().children()) walk(c->gameObject());
        };
        walk(*o);
    };
    auto play = [&](const std::string& script) {
        EXPECT_EQ(driver.run(*w, driver.parse(script), out, err), 0) << script << err.str();
    };
    play("frames 2\nclick Canvas/Menu/ReportButton\nframes 1\n");
    for (const char* path : {"Canvas/Menu/DailyButton", "Canvas/Menu/PracticeButton", "Canvas/Menu/ReportButton",
                             "Canvas/Menu/OwnWordsLine", "ReportCanvas"})
        collect(path);
    play("click ReportCanvas/Panel/Close\nframes 1\nclick Canvas/Menu/LeaderboardButton\nframes 1\n");
    collect("BoardCanvas");
    play(
        "click BoardCanvas/Panel/Close\nframes 1\nclick Canvas/Menu/DailyButton\nframes 3\nbot 6 10\nwait 30\n"
        "call Canvas UserInterface.lose\nframes 1\nclick RateCanvas/Frame/No\nframes 1\n");
    collect("GhostCanvas");
    collect("Canvas/EndPanel/ReportButton");
    play("click Canvas/EndPanel/ReportButton\nframes 1\n");
    collect("ReportCanvas");
    play("click ReportCanvas/Panel/Close\nframes 1\nclick Canvas/LanguagePanel/Leaderboard\nframes 1\n");
    collect("BoardCanvas");
    return labels;
}

// The longest run of letters in a text (UTF-8 letters counted by their bytes): a label in words has three
// or more, a number, a date or a key's letter has fewer.
std::size_t letterRun(const std::string& text, bool asciiOnly) {
    std::size_t longest = 0, run = 0;
    for (unsigned char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (!asciiOnly && c >= 0x80);
        run = letter ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

bool inWords(const std::string& text) { return letterRun(text, false) >= 3; }

TEST(TypistTexts, NoEnglishIsLeftOnTheTypistsScreensOfAnotherLanguage) {
    const auto english = typistLabels(0);
    for (const char* path : {"Canvas/Menu/OwnWordsLine", "GhostCanvas/GhostLine", "ReportCanvas/Panel/Summary",
                             "BoardCanvas/Panel/Line1/Score", "Canvas/EndPanel/ReportButton/Label"}) {
        bool seen = false;
        for (const auto& [p, t] : english) seen = seen || p.starts_with(path);
        EXPECT_TRUE(seen) << path << " was not shown";
    }
    for (int language = 1; language < 6; ++language) {
        SCOPED_TRACE(DIRS[language]);
        const auto labels = typistLabels(language);
        int compared = 0;
        for (const auto& [path, text] : labels) {
            const auto it = english.find(path);
            if (it == english.end() || !inWords(it->second)) continue;
            ++compared;
            EXPECT_NE(text, it->second) << path << " is in English";
            // Not a word of its English text of six letters or more (names and the game's name aside).
            std::istringstream words(it->second);
            for (std::string word; words >> word;)
                if (letterRun(word, true) >= 6 && word.find("Wordhold") == std::string::npos &&
                    word.find("English") == std::string::npos && word.find(".txt") == std::string::npos) {
                    EXPECT_EQ(text.find(word), std::string::npos) << path << ": \"" << word << "\" in " << text;
                }
        }
        EXPECT_GE(compared, 12);
    }
}

}  // namespace
