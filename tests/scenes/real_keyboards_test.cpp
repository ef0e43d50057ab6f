// Real keyboards on the real game scene: SDL's key and text events as a French (AZERTY) layout sends
// them, through the window's own event translation; composed and Turkish and Russian letters; the device
// language in the forms an environment gives.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/localisation/parser.hpp"
#include "game/wordhold_application.hpp"
#include "platform/app/application.hpp"
#include "platform/app/sdl_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/services/text.hpp"
#include "support/game_scene.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// One physical key of a French keyboard: where it sits, what the layout calls it, what it types.
struct AzertyKey {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    const char* text;
};
constexpr AzertyKey AMPERSAND_1{SDL_SCANCODE_1, SDLK_AMPERSAND, "&"};
constexpr AzertyKey E_ACUTE_2{SDL_SCANCODE_2, 0xE9, "\xC3\xA9"};  // é
constexpr AzertyKey QUOTE_3{SDL_SCANCODE_3, SDLK_QUOTEDBL, "\""};
constexpr AzertyKey APOSTROPHE_4{SDL_SCANCODE_4, SDLK_QUOTE, "'"};
constexpr AzertyKey PAREN_5{SDL_SCANCODE_5, SDLK_LEFTPAREN, "("};
constexpr AzertyKey A_ON_Q{SDL_SCANCODE_Q, SDLK_a, "a"};

// The events SDL sends for one press of the key (or one auto-repeat of it): the key, then its text.
std::vector<SDL_Event> pressed(const AzertyKey& key, bool repeat = false) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.repeat = repeat ? 1 : 0;
    down.key.keysym.scancode = key.scancode;
    down.key.keysym.sym = key.sym;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strncpy(text.text.text, key.text, sizeof text.text.text - 1);
    return {down, text};
}
SDL_Event released(const AzertyKey& key) {
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.scancode = key.scancode;
    up.key.keysym.sym = key.sym;
    return up;
}

TEST(SdlKeyTranslation, TheDigitRowIsKnownByItsPlaceAndItsRepeatsTypeNothing) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        KeyCode down;  // None: no key went down
        std::string typed;
    };
    std::vector<SDL_Event> held = pressed(AMPERSAND_1);
    for (int i = 0; i < 3; ++i)
        for (const SDL_Event& e : pressed(AMPERSAND_1, true)) held.push_back(e);
    std::vector<SDL_Event> heldThenLetter = pressed(PAREN_5, true);
    for (const SDL_Event& e : pressed(A_ON_Q)) heldThenLetter.push_back(e);
    std::vector<SDL_Event> repeatWithoutText = {pressed(QUOTE_3, true)[0], released(QUOTE_3)};
    for (const SDL_Event& e : pressed(A_ON_Q)) repeatWithoutText.push_back(e);
    const Case cases[] = {
        {"& is the key 1", pressed(AMPERSAND_1), KeyCode::Digit1, "&"},
        {"é is the key 2", pressed(E_ACUTE_2), KeyCode::Digit2, "\xC3\xA9"},
        {"\" is the key 3", pressed(QUOTE_3), KeyCode::Digit3, "\""},
        {"' is the key 4", pressed(APOSTROPHE_4), KeyCode::Digit4, "'"},
        {"a held key goes down once and types once", held, KeyCode::Digit1, "&"},
        {"the repeat's own text only", heldThenLetter, KeyCode::A, "a"},
        {"a repeat without text leaves the next key's text alone", repeatWithoutText, KeyCode::A, "a"},
        {"a letter is what the layout calls it", pressed(A_ON_Q), KeyCode::A, "a"},
    };
    for (const Case& c : cases) {
        SdlKeyTranslator translator;
        InputQueue queue;
        for (const SDL_Event& e : c.events) EXPECT_TRUE(translator.take(e, queue)) << c.name;
        Input input;
        input.beginFrame(queue);
        EXPECT_EQ(input.inputString(), c.typed) << c.name;
        for (KeyCode k : {KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4, KeyCode::Digit5,
                          KeyCode::A, KeyCode::Q})
            EXPECT_EQ(input.getKeyDown(k), k == c.down) << c.name << " key " << static_cast<int>(k);
    }
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEMOTION;
    SdlKeyTranslator translator;
    InputQueue queue;
    EXPECT_FALSE(translator.take(mouse, queue));
    EXPECT_TRUE(queue.empty());
}

// The game scene with a target, gold, and the events of a French keyboard delivered as the window does.
struct FrenchKeyboard : RealGameScene {
    SdlKeyTranslator translator;

    void SetUp() override {
        RealGameScene::SetUp();
        if (HasFatalFailure()) return;
        for (int i = 0; i < 900 && !duel->currentEnemy; ++i) w.frames(1);
        ASSERT_TRUE(duel->currentEnemy);
        duel->addMoney(1000);
        duel->comboCounter = 3;
    }
    // Each list of events is one frame's worth.
    void frame(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) translator.take(e, w->pendingInput());
        w.frames(1);
    }
};

TEST_F(FrenchKeyboard, TheAmpersandKeyUpgradesAndItsCharacterNeverReachesTheDuel) {
    const std::u16string word = duel->chosenWord;
    frame(pressed(AMPERSAND_1));
    EXPECT_TRUE(castle->upgrading);
    EXPECT_EQ(duel->userWord, u"");
    EXPECT_EQ(duel->chosenWord, word);
    EXPECT_EQ(duel->comboCounter, 3);
    // Held down: a second of auto-repeat cancels nothing and types nothing.
    for (int i = 0; i < 30; ++i) frame(pressed(AMPERSAND_1, true));
    frame({released(AMPERSAND_1)});
    EXPECT_TRUE(castle->upgrading);
    EXPECT_EQ(duel->userWord, u"");
    EXPECT_EQ(duel->chosenWord, word);
    EXPECT_EQ(duel->comboCounter, 3);
    // The é key is the repair's shortcut: refused while the upgrade runs, and still no letter.
    frame(pressed(E_ACUTE_2));
    EXPECT_FALSE(castle->repairing);
    EXPECT_EQ(duel->userWord, u"");
    EXPECT_EQ(duel->comboCounter, 3);
}

TEST_F(FrenchKeyboard, AHeldDigitOutsideTheShortcutsTypesItsCharacterOnce) {
    const std::u16string word = duel->chosenWord;
    frame(pressed(PAREN_5));
    // A wrong letter, once: the word changes and the combo breaks, as for any other key.
    EXPECT_EQ(duel->comboCounter, 0);
    duel->comboCounter = 2;
    const std::u16string next = duel->chosenWord;
    for (int i = 0; i < 30; ++i) frame(pressed(PAREN_5, true));
    EXPECT_EQ(duel->comboCounter, 2);
    EXPECT_EQ(duel->chosenWord, next);
}

// The letters a keyboard of the language may send for the word's letter, and what they make of it.
TEST_F(FrenchKeyboard, ComposedDottedAndYoLettersMeetTheWordAsItIsWritten) {
    struct Case {
        const char* name;
        std::u16string word;
        std::vector<std::string> intakes;  // one per frame
        int checked;                       // letters found right; -1: the word was completed
    };
    const Case cases[] = {
        {"e and a combining acute are é", u"ÉTÉ", {"e\xCC\x81", "t", "e\xCC\x81"}, -1},
        {"a decomposed letter in one intake with the next", u"ÉTÉ", {"e\xCC\x81t"}, 1},
        {"the dotted capital İ is the word's I", u"KIŞ", {"k", "\xC4\xB0", "\xC5\x9F"}, -1},
        {"the dotted small i too, as before", u"KIŞ", {"k", "i"}, 2},
        {"the dotless ı too, as before", u"KIŞ", {"k", "\xC4\xB1"}, 2},
        {"İ is no other letter", u"KAŞ", {"k", "\xC4\xB0"}, 0},
        {"е is the word's ё", u"ЁЛКА", {"е", "л", "к", "а"}, -1},
        {"ё is the word's ё", u"ЁЛКА", {"ё", "Л"}, 2},
        {"ё is no е of the word", u"ЕЛЬ", {"ё"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A completed word dooms its target: wait for the next one.
        for (int i = 0; i < 1800 && (!duel->currentEnemy || duel->waitingForEnemy); ++i) w.frames(1);
        ASSERT_TRUE(duel->currentEnemy);
        duel->chosenWord = c.word;
        duel->currentChar = 0;
        duel->userWord.clear();
        duel->oldUserWord.reset();
        const std::int32_t score = duel->currentScore;
        for (const std::string& intake : c.intakes) {
            w->pendingInput().addText(intake);
            w.frames(1);
        }
        if (c.checked < 0) {
            EXPECT_GT(duel->currentScore, score);
        } else if (c.checked == 0) {
            // A wrong letter: a new word.
            EXPECT_NE(duel->chosenWord, c.word);
        } else {
            EXPECT_EQ(duel->currentScore, score);
            EXPECT_EQ(duel->chosenWord, c.word);
            EXPECT_EQ(duel->currentChar, c.checked);
        }
    }
}

TEST(SystemLanguageOption, TakesTheFormsAnEnvironmentGives) {
    struct Case {
        const char* given;
        const char* code;
        Language language;
    };
    const Case cases[] = {{"pt_BR", "pt", Language::PORTUGUES}, {"pt-BR", "pt", Language::PORTUGUES},
                          {"DE", "de", Language::GERMAN},       {"ru_RU.UTF-8", "ru", Language::RUSSIAN},
                          {"tr", "tr", Language::TURKISH},      {"fr_FR", "fr", Language::ENGLISH}};
    const std::filesystem::path binary = WORDHOLD_BINARY;
    for (const Case& c : cases) {
        const CommandLine options =
            parseCommandLine({"--headless", "--script", "unused", "--system-language", c.given});
        const auto data =
            std::filesystem::temp_directory_path() / ("wordhold-language-" + std::to_string(::getpid()) + "-" + c.code);
        std::filesystem::remove_all(data);
        auto world = createWorld(wordholdApplication(), options, binary, data, options.systemLanguage);
        EXPECT_EQ(world->services().systemLanguage, c.code) << c.given;
        ASSERT_TRUE(boot(*world)) << c.given;
        for (int i = 0; i < 5 && world->sceneName() != "Menu"; ++i) world->tick(1.0f / 60);
        world->tick(1.0f / 60);
        EXPECT_EQ(world->findObjectOfType<Parser>(true)->currentLanguage, c.language) << c.given;
        world.reset();
        std::filesystem::remove_all(data);
    }
}

}  // namespace
