/*
 * Loads the Game scene and checks the on-screen keyboards against the word bank, the screen and
 * the duel. The fixture boots a new world for each test. Boards are found by path, "Keyboard" plus
 * a language code, and their keys by component. Layout is judged by the rectangles the keys get,
 * and typing by sending a click through the script driver and then reading the duel's state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "game/duel/game_manager.hpp"
#include "game/duel/keyboard.hpp"
#include "game/duel/word_bank.hpp"
#include "game/localisation/parser.hpp"
#include "platform/app/script.hpp"
#include "platform/services/text.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_layout.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

struct Keyboards : ::testing::Test {
    GameWorld w;
    void SetUp() override {
        w.boot();
        w->loadScene("Game");
        w.frames(2);
    }
    // The letters a keyboard sends: its keys' labels, or "I" for the flagged Turkish key.
    std::set<char16_t> lettersOf(const std::string& code) {
        // A missing board is recorded with EXPECT, since ASSERT cannot be used in a function that
        // returns a value. The caller then gets an empty set and reports the letters as lacking
        // too.
        GameObject* board = w->findExact("Canvas/Keyboards/Keyboard" + code);
        EXPECT_NE(board, nullptr) << code;
        std::set<char16_t> letters;
        if (!board) return letters;
        std::vector<KeyboardButton*> keys;
        board->getComponentsInChildren(keys, true);
        for (KeyboardButton* key : keys) {
            const std::u16string label = utf8ToUtf16(key->gameObject().getComponentInChildren<Text>(true)->text);
            EXPECT_EQ(label.size(), 1u) << code;
            letters.insert(key->turkishLetterI ? u'I' : label.at(0));
        }
        return letters;
    }
};

// Every letter of every word a language can hand out is on that language's own keyboard.
TEST_F(Keyboards, EachLanguagesKeysCoverEveryLetterOfItsWords) {
    Parser* parser = w->findObjectOfType<Parser>(true);
    WordBank* bank = w->findObjectOfType<WordBank>(true);
    for (int l = 0; l < Helper::NUMBER_OF_LANGUAGES; ++l) {
        parser->setLanguage(static_cast<Language>(l));
        // Read after setLanguage, because the parser's current directory names the board to look
        // at.
        const std::string code = parser->currentLanguageDir;
        const std::set<char16_t> keys = lettersOf(code);
        // A set names each lacking letter once, however many words use it.
        std::set<char16_t> missing;
        for (auto* list : {&bank->words_3, &bank->words_4, &bank->words_5, &bank->words_6, &bank->words_7,
                           &bank->words_8, &bank->words_9})
            for (const auto& word : *list)
                for (char16_t c : word)
                    if (!keys.count(c)) missing.insert(c);
        EXPECT_TRUE(missing.empty()) << code << " lacks "
                                     << utf16ToUtf8(std::u16string(missing.begin(), missing.end()));
    }
}

TEST_F(Keyboards, TheTurkishKeyboardHasOneFlaggedKeyForTheDottedCapital) {
    GameObject* board = w->findExact("Canvas/Keyboards/KeyboardTR");
    std::vector<KeyboardButton*> keys;
    board->getComponentsInChildren(keys, true);
    int flagged = 0;
    for (KeyboardButton* key : keys)
        if (key->turkishLetterI) {
            ++flagged;
            EXPECT_EQ(key->gameObject().getComponentInChildren<Text>(true)->text, "İ");
        }
    // With no flagged key the label check above would never run, so the count has to catch that
    // case.
    EXPECT_EQ(flagged, 1);
}

// Big enough to hit on a phone, and inside the screen on every shape.
TEST_F(Keyboards, KeysAreFingerSizedAndOnScreenAtEveryShape) {
    struct Shape {
        int width, height;
        float dpi;
    };
    // A 16:9 phone, a 20:9 phone and a 4:3 tablet.
    for (const Shape& s : {Shape{1920, 1080, 420}, Shape{2400, 1080, 400}, Shape{2048, 1536, 264}}) {
        const int width = s.width;
        w->screen().set(s.width, s.height, s.dpi);
        // A frame runs between the resize and the reading of the rectangles, so that the layout
        // can follow the new size.
        w.frames(1);
        for (const char* code : {"ENG", "GER", "ESP", "POR", "RUS", "TR"}) {
            GameObject* board = w->findExact(std::string("Canvas/Keyboards/Keyboard") + code);
            std::vector<KeyboardButton*> keys;
            board->getComponentsInChildren(keys, true);
            for (KeyboardButton* key : keys) {
                const RectF r = screenRectOf(key->gameObject());
                // An inch is 25.4 mm. At 420 dpi a pixel is about 0.06 mm, so 5.5 mm of width
                // takes 91 pixels and 8 mm of height 133; at 264 dpi it takes 58 and 84.
                const float millimetres = 25.4f / s.dpi;
                EXPECT_GE(r.w * millimetres, 5.5f) << code << " at " << width;
                EXPECT_GE(r.h * millimetres, 8.0f) << code << " at " << width;
                EXPECT_GE(r.x, 0.0f);
                EXPECT_LE(r.x + r.w, static_cast<float>(width) + 0.5f) << code << " at " << width;
            }
        }
    }
}

TEST_F(Keyboards, AClickOnAKeyTypesItsLetterOnce) {
    GameManager* duel = w->findObjectOfType<GameManager>();
    // Waits at most 600 frames, so a duel that brings no enemy fails at the assertion instead of
    // hanging.
    for (int i = 0; i < 600 && !duel->currentEnemy; ++i) w.frames(1);
    ASSERT_TRUE(duel->currentEnemy);
    const std::u16string first = duel->chosenWord.substr(0, 1);
    GameObject* board = w->findExact("Canvas/Keyboards/KeyboardENG");
    std::string path;
    std::vector<KeyboardButton*> keys;
    board->getComponentsInChildren(keys, true);
    for (KeyboardButton* key : keys)
        if (utf8ToUtf16(key->gameObject().getComponentInChildren<Text>(true)->text) == first)
            path = key->gameObject().path();
    ASSERT_FALSE(path.empty());
    ScriptDriver driver;
    std::ostringstream out, err;
    ASSERT_EQ(driver.run(*w, driver.parse("click " + path + "\nframes 2\n"), out, err), 0) << err.str();
    EXPECT_EQ(duel->userWord, first);
    EXPECT_EQ(duel->currentChar, 1);
    EXPECT_FALSE(duel->keyboardDetected);
}

}  // namespace
