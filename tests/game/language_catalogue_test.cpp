/*
 * Loads language folders through the catalogue and checks both the interface texts and the word
 * lists that come with them. Setting a language fills the parser's tables and the word bank in one
 * call, and a failure must leave both as they were. Most tests point the first language at a small
 * fixture folder, good or deliberately broken, and the last one runs over the folders that ship
 * with the game. Choosing a loadable language builds on the same loading: it walks through the
 * list in a given direction until one succeeds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/duel/word_bank.hpp"
#include "game/localisation/parser.hpp"
#include "game/wordhold_application.hpp"
#include "platform/services/errors.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The catalogue and the word bank on one object, over the fixture's resources or the shipped ones.
struct Catalogue : ::testing::Test {
    // The flag picks the resource folders. The parser and the bank share an object, and no test
    // hands one to the other, yet setting a language on the parser fills this bank.
    explicit Catalogue(bool shipped = false) : world("localisation", shipped ? shippedResources() : WorldOptions{}) {
        registerGameTypes(*world);
        GameObject* o = world->createObject("Persistent");
        parser = o->addComponent<Parser>();
        bank = o->addComponent<WordBank>();
    }
    static WorldOptions shippedResources() {
        WorldOptions o;
        // Replaces the list of resource folders, so the shipped tests read the real files and not
        // the fixture's.
        o.resourceRoots = {sourcePath("resources")};
        return o;
    }
    // Points one language at a fixture folder.
    void useFolder(const std::string& code) { parser->languageDirs[0] = code; }

    TestWorld world;
    // This pointer and the next one refer to components of an object in the world and do not own
    // them.
    Parser* parser = nullptr;
    WordBank* bank = nullptr;
};

// The folder replaces entry 0 of the list, which is the entry for English, so English is the
// language to set after it.
TEST_F(Catalogue, ElementsFillTheTablesInDocumentOrderAndTheListsLoadBeforeSetLanguageReturns) {
    useFolder("GOOD");
    parser->setLanguage(Language::ENGLISH);
    // The fixture swaps the last two menu entries: the texts follow the document, not any name.
    EXPECT_THAT(parser->mainMenuElements, ElementsAre("Start", "Language", "Best", "Trophies", "Leaders"));
    EXPECT_EQ(parser->gamePanelElements.size(), 10u);
    // The table keeps its full ten entries even when the file stops early, and the last one stays
    // empty, so its index remains valid.
    EXPECT_EQ(parser->gamePanelElements[9], "");  // unread last entry left out of the file
    EXPECT_EQ(parser->currentLanguageDir, "GOOD");
    EXPECT_EQ(parser->currentLanguageName, "English");
    // Read straight after the call with no frame in between, so the lists cannot still be loading.
    EXPECT_THAT(bank->words_6, ElementsAre(u"CASTLE"));
}

TEST_F(Catalogue, WordListsLoseOnlyTheirCarriageReturnAndComeOutUpperCase) {
    useFolder("GOOD");
    parser->setLanguage(Language::ENGLISH);
    // All four words arrive in file order. A carriage return left at the end would make a word
    // four characters long and could never be typed.
    EXPECT_THAT(bank->words_3, ElementsAre(u"CAT", u"DOG", u"SUN", u"SKY"));
    EXPECT_THAT(bank->words_4, ElementsAre(u"TREE"));
    EXPECT_THAT(bank->words_5, ElementsAre(u"BILGI"));  // Turkish dotted i meets the plain I
}

TEST_F(Catalogue, EachKindDrawsFromItsOwnListAndAOneWordListAlwaysGivesThatWord) {
    useFolder("GOOD");
    parser->setLanguage(Language::ENGLISH);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(bank->getWord(EnemyType::CATAPULT), u"CATAPULT");
        EXPECT_EQ(bank->getWord(EnemyType::BERSERKER), u"BERSERK");
        EXPECT_EQ(bank->getWord(EnemyType::ELEPHANT), u"ELEPHANTS");
    }
    std::set<std::u16string> drawn;
    // With four words and even draws, the chance that 200 draws miss one is about 4 * 0.75^200,
    // far too small to make this test flicker.
    for (int i = 0; i < 200; ++i) drawn.insert(bank->getWord(EnemyType::SWORDSMAN));
    EXPECT_EQ(drawn.size(), 4u);
}

TEST_F(Catalogue, BrokenFilesFailWithTheFileAndLineAndKeepWhatWasLoaded) {
    useFolder("GOOD");
    // A good language comes first, so there is something to keep when the broken ones fail.
    parser->setLanguage(Language::ENGLISH);
    struct Case {
        const char* folder;
        const char* message;
    };
    const Case cases[] = {{"EMPTYLINE", "EMPTYLINE/EMPTYLINE_5.txt:2: empty line"},
                          {"TWOENDS", "TWOENDS/TWOENDS_6.txt:2: empty line"},
                          {"MISSING", "MISSING/MISSING_8"},
                          {"BADXML", "BADXML/BADXML.xml:3"},
                          {"TOOMANY", "TOOMANY/TOOMANY.xml:"},
                          {"NOWHERE", "NOWHERE/NOWHERE"}};
    for (const Case& c : cases) {
        useFolder(c.folder);
        try {
            parser->setLanguage(Language::ENGLISH);
            // Not fatal, so the remaining folders are still tried when one loads by mistake.
            ADD_FAILURE() << c.folder << " loaded";
        } catch (const ResourceError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.folder;
        }
    }
    // Checked after all six failures: none of them may have replaced or emptied the list.
    EXPECT_THAT(bank->words_6, ElementsAre(u"CASTLE"));
}

// Most editors end a file with a line end: one after the last word ends that word's line.
TEST_F(Catalogue, OneLineEndAfterTheLastWordEndsItsLine) {
    useFolder("TRAILING");
    parser->setLanguage(Language::ENGLISH);
    // Exactly one element: the line end must not add an empty word after CASTLE.
    EXPECT_THAT(bank->words_6, ElementsAre(u"CASTLE"));
    EXPECT_THAT(bank->words_3, ElementsAre(u"CAT", u"DOG", u"SUN", u"SKY"));
}

// A language whose files fail leaves the one before in place, strings and words together; the choice
// steps on to the next language that loads, and says so once.
TEST_F(Catalogue, ADamagedLanguageIsSkippedOnceAndNothingLoadsIsAnError) {
    // The folders stand in the order of the language values: English 0, German 1, Spanish 2,
    // Portuguese 3, Russian 4, Turkish 5. Starting at German and stepping by 1 fails at 1 and 2
    // and loads 3. Starting at Spanish and stepping by -1 fails at 2 and 1 and loads 0. Starting
    // at Russian fails at 4 and 5 and wraps round to 0.
    parser->languageDirs = {"GOOD", "BADXML", "EMPTYLINE", "TRAILING", "MISSING", "NOWHERE"};
    parser->setLanguage(Language::ENGLISH);
    const auto menu = parser->mainMenuElements;
    // Marks the place in the log, so that only lines written by the choices below are counted.
    const std::uint64_t logged = world->log().written();
    EXPECT_EQ(parser->selectLoadable(Language::GERMAN, 1), Language::PORTUGUES);  // BADXML, EMPTYLINE skipped
    EXPECT_EQ(parser->currentLanguageDir, "TRAILING");
    EXPECT_EQ(parser->selectLoadable(Language::SPANISH, -1), Language::ENGLISH);  // EMPTYLINE, BADXML skipped
    // The texts are back to those of the first folder, which shows that stepping back really
    // loaded it again.
    EXPECT_EQ(parser->mainMenuElements, menu);
    EXPECT_EQ(parser->selectLoadable(Language::RUSSIAN, 1), Language::ENGLISH);  // MISSING, NOWHERE wrap
    const auto lines = world->log().since(logged);
    // Fatal on failure, because the next line reads the first element.
    ASSERT_EQ(lines.size(), 4u);  // each damaged language once, however often it was stepped over
    EXPECT_THAT(lines[0], HasSubstr("BADXML/BADXML.xml:3"));

    // No entry loads now. The same broken folder is both first and last, so the message may quote
    // either failure and still match.
    parser->languageDirs = {"BADXML", "EMPTYLINE", "MISSING", "NOWHERE", "TOOMANY", "BADXML"};
    try {
        parser->selectLoadable(Language::ENGLISH, 1);
        ADD_FAILURE() << "a catalogue without a loadable language loaded";
    } catch (const ResourceError& e) {
        EXPECT_THAT(e.what(), HasSubstr("no language loads"));
        EXPECT_THAT(e.what(), HasSubstr("BADXML/BADXML.xml:3"));
    }
    // The failed search has changed neither the folder name nor the words, so the game could go on
    // with the language it had.
    EXPECT_EQ(parser->currentLanguageDir, "GOOD");  // still what was loaded last
    EXPECT_THAT(bank->words_6, ElementsAre(u"CASTLE"));
}

TEST(LearnLanguage, DeviceLanguagesMapToTheSixAndEverythingElseToEnglish) {
    const std::pair<const char*, Language> cases[] = {
        {"de", Language::GERMAN},    {"ru", Language::RUSSIAN}, {"es", Language::SPANISH}, {"tr", Language::TURKISH},
        {"pt", Language::PORTUGUES}, {"fr", Language::ENGLISH}, {"en", Language::ENGLISH}, {"", Language::ENGLISH}};
    // The mapping is static and needs no catalogue or files. Languages outside the list, French
    // for instance, fall back to English.
    for (const auto& [code, language] : cases) EXPECT_EQ(Parser::learnLanguage(code), language) << code;
}

// The test framework builds fixtures without arguments, so this type exists only to pass the flag
// for the shipped files.
struct ShippedCatalogue : Catalogue {
    ShippedCatalogue() : Catalogue(true) {}
};

// Every shipped UI-strings file and word list loads through the game's own loaders.
TEST_F(ShippedCatalogue, AllSixLanguagesLoadWithEveryEntryTheGameReads) {
    for (int l = 0; l < Helper::NUMBER_OF_LANGUAGES; ++l) {
        parser->setLanguage(static_cast<Language>(l));
        // Adds the folder to every failure message below, since the same checks run for each
        // language.
        SCOPED_TRACE(parser->currentLanguageDir);
        // Lists the indices that must hold text. Entry 9 of the game panel and entry 1 of the
        // errors are left out on purpose, so they may be empty.
        const std::pair<const std::vector<std::string>*, std::vector<int>> read[] = {
            {&parser->mainMenuElements, {0, 1, 2, 3, 4}}, {&parser->gamePanelElements, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
            {&parser->pausePanelElements, {0}},           {&parser->adsPanelElements, {0, 1}},
            {&parser->endPanelElements, {0, 1, 2, 3, 4}}, {&parser->errors, {0, 2, 3, 4, 5}}};
        for (const auto& [table, indices] : read)
            for (int i : indices) EXPECT_FALSE(table->at(static_cast<std::size_t>(i)).empty()) << i;
        // This text and the one below must keep their asterisk in every language. A translation
        // that drops it fails here.
        EXPECT_THAT(parser->pausePanelElements[0], HasSubstr("*"));
        EXPECT_THAT(parser->adsPanelElements[1], HasSubstr("*"));
        for (int n = 3; n <= 9; ++n) {
            // A list can only be asked for by unit kind, so the word length is turned into the
            // kind that draws words of that length, from 3 for the swordsman to 9 for the
            // elephant.
            const auto& list = bank->listFor(n == 3   ? EnemyType::SWORDSMAN
                                             : n == 4 ? EnemyType::ARCHER
                                             : n == 5 ? EnemyType::SPEARMAN
                                             : n == 6 ? EnemyType::CAMEL
                                             : n == 7 ? EnemyType::BERSERKER
                                             : n == 8 ? EnemyType::CATAPULT
                                                      : EnemyType::ELEPHANT);
            // An empty list would pass the loop below without a single check, so it has to be
            // ruled out first.
            ASSERT_FALSE(list.empty()) << n;
            // The size counts UTF-16 units, so a letter stored as a base character plus a
            // combining mark would count as two and fail.
            for (const auto& word : list) ASSERT_EQ(word.size(), static_cast<std::size_t>(n));
        }
    }
}

}  // namespace
