// What a player meets on the real game scene, played through the script driver as the tests and the
// headless runner play it: input while the clock stands, the command titles, the construction
// animation, the rating prompt and the price labels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "game/app/typist_bot.hpp"
#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/localisation/parser.hpp"
#include "game/screens/show_info.hpp"
#include "game/screens/user_interface.hpp"
#include "platform/app/script.hpp"
#include "platform/services/text.hpp"
#include "platform/services/url_opener.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// The game scene of a fresh install, with enemies on the field and gold in the purse.
struct PlayedGame : ::testing::Test {
    GameWorld w;
    ScriptDriver driver;
    // These three point into the loaded scene. startGame looks them up again after each load, so a
    // copy kept from before a restart must not be used.
    GameManager* duel = nullptr;
    Castle* castle = nullptr;
    UserInterface* ui = nullptr;

    void SetUp() override {
        // The scripts below use the "bot" command, so it is registered before the first of them is
        // parsed.
        registerTypistBot(driver);
        w.boot();
        startGame();
    }
    // A new game scene, as the restart button makes one.
    void startGame() {
        play("load Game\nwait 9\ncall @GameManager GameManager.addMoney 1000\nframes 1\n");
        duel = w->findObjectOfType<GameManager>();
        castle = w->findObjectOfType<Castle>();
        ui = w->findObjectOfType<UserInterface>();
        // A failed ASSERT leaves only this function. When SetUp made the call, gtest then skips
        // the test body.
        ASSERT_TRUE(duel && castle && ui);
        ASSERT_TRUE(duel->currentEnemy) << "no enemy after nine seconds";
    }
    // Runs a piece of script; every piece must run to its end.
    void play(const std::string& script) {
        std::ostringstream out, err;
        ASSERT_EQ(driver.run(*w, driver.parse(script), out, err), 0) << script << err.str();
    }
    std::string label(const std::string& path) {
        GameObject* o = w->find(path);
        // A missing object or text gives a marker with the path in it, so the comparison fails
        // with a readable message instead of a null dereference.
        return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "<no label at " + path + ">";
    }
    // The prompt's object is in the scene whether or not it shows; its canvas being enabled is
    // what tells.
    bool ratingShown() { return w->find("RateCanvas")->getComponent<Canvas>()->enabled(); }
    const std::vector<std::string>& linksOpened() {
        // The cast to a reference throws std::bad_cast if the world was given another kind of
        // opener.
        return dynamic_cast<LoggingUrlOpener&>(*w->services().urlOpener).opened();
    }
};

// Everything the duel, the purse and the castle hold that a keystroke could change.
struct Holdings {
    // The defaulted comparison covers every field, so a value added here is checked by the tests
    // without further code.
    std::int32_t score, money, combo, currentChar, hp;
    std::u16string chosen, typed;
    bool upgrading, repairing, mortar, slowed;
    bool operator==(const Holdings&) const = default;
};
Holdings holdings(const GameManager& d, const Castle& c) {
    // The values are matched to the fields by position. Two neighbours of the same type, such as
    // score and money, could be swapped without a compile error.
    return {d.currentScore, d.totalMoney, d.comboCounter, d.currentChar,  c.currentHP, d.chosenWord,
            d.userWord,     c.upgrading,  c.repairing,    c.mortarFiring, c.slowedDown};
}

// Typed words, on-screen keys and the four shortcut digits, all while the clock stands.
constexpr const char* EVERY_KIND_OF_INPUT =
    "bot 20\nwait 2\nbot 0\n"
    "call Canvas/Keyboards/KeyboardMain KeyboardMain.pressLetter \"A\"\nframes 1\n"
    "key 1\nframes 1\nkey 2\nframes 1\nkey 3\nframes 1\nkey 4\nframes 1\n";

TEST_F(PlayedGame, NothingTypedOrPressedWhileTheClockStandsReachesTheDuelThePurseOrTheCastle) {
    struct Case {
        const char* name;
        const char* stop;
    };
    for (const Case& c : {Case{"pause", "call Canvas UserInterface.clickPauseButton\nframes 1\n"},
                          Case{"loss", "call @Castle Castle.damageCastle 100000\nframes 1\n"}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a new scene: the pause case leaves the clock stopped and its panel open.
        startGame();
        play(c.stop);
        ASSERT_EQ(w->time().timeScale(), 0.0f);
        // Taken after the stop, because the loss itself takes the castle's hit points.
        const Holdings before = holdings(*duel, *castle);
        play(EVERY_KIND_OF_INPUT);
        EXPECT_TRUE(holdings(*duel, *castle) == before);
        // The comparison above can only say true or false; these two print the numbers when they
        // differ.
        EXPECT_EQ(duel->currentScore, before.score);
        EXPECT_EQ(duel->totalMoney, before.money);
    }
}

TEST_F(PlayedGame, AfterThePauseTheWordComesBackAndTypingScoresAgain) {
    const std::u16string word = duel->chosenWord;
    play("call Canvas UserInterface.clickPauseButton\nframes 1\n");
    // The input sent during the pause must leave no trace in the word compared below.
    play(EVERY_KIND_OF_INPUT);
    play("click Canvas/PausePanel/ContinueButton\nframes 1\n");
    EXPECT_EQ(w->time().timeScale(), 1.0f);
    EXPECT_EQ(duel->chosenWord, word);
    EXPECT_EQ(label("ChosenWord"), utf16ToUtf8(word));
    const std::int32_t score = duel->currentScore;
    // The same bot that was ignored during the pause must now raise the score, which shows that
    // input is alive again.
    play("bot 20\nwait 3\nbot 0\n");
    EXPECT_GT(duel->currentScore, score);
}

TEST_F(PlayedGame, OnTheLoseScreenTheMortarDigitLeavesTheGoldForTheLastDefense) {
    // Spends all but 200 coins: a purse of 1000 would lose 800.
    play("call @GameManager GameManager.decreaseMoney " + std::to_string(duel->totalMoney - 200) + "\n");
    play("call @Castle Castle.damageCastle 100000\nframes 1\n");
    // The rating prompt is answered first, because it takes the presses while it shows. Only then
    // does key 3 meet the lose screen itself.
    play("click RateCanvas/Frame/No\nframes 1\nkey 3\nframes 1\n");
    EXPECT_EQ(duel->totalMoney, 200);
    EXPECT_FALSE(castle->mortarFiring);
    play("click Canvas/EndPanel/LastDefenseButton\nframes 1\n");
    // The last defense takes 180 of the 200 coins. Had key 3 spent any gold, the purse would not
    // come out at 20.
    EXPECT_EQ(duel->totalMoney, 20);
    EXPECT_TRUE(castle->lastDefenseActivated);
    EXPECT_EQ(w->time().timeScale(), 1.0f);
}

TEST_F(PlayedGame, ALanguageChangeDuringAnUpgradeOrARepairKeepsItsStopTitle) {
    struct Case {
        const char* name;
        // Script to run before the first click. A repair is refused at full health, so that case
        // damages the castle first; the upgrade needs nothing.
        const char* start;
        const char* title;
        // The one button both starts and stops the work, so this path is clicked twice.
        const char* stopsWith;
    };
    for (const Case& c : {Case{"upgrade", "", "Canvas/Keyboards/UpgradeButton/Title", "Canvas/Keyboards/UpgradeButton"},
                          Case{"repair", "call @Castle Castle.damageCastle 60\n", "Canvas/Keyboards/RepairButton/Title",
                               "Canvas/Keyboards/RepairButton"}}) {
        SCOPED_TRACE(c.name);
        startGame();
        play(std::string(c.start) + "click " + c.stopsWith + "\nframes 1\n");
        ASSERT_TRUE(castle->upgrading || castle->repairing);
        Parser* parser = w->findObjectOfType<Parser>(true);
        const Language before = parser->currentLanguage;
        play("call Canvas UserInterface.clickChangeLanguage false\nframes 1\n");
        EXPECT_NE(parser->currentLanguage, before);
        // Element 7 is the stop title. It is read after the change, so it is the text of the new
        // language.
        EXPECT_EQ(label(c.title), parser->gamePanelElements[7]);
        // The title told the truth: the next press stops what runs.
        play(std::string("click ") + c.stopsWith + "\nframes 1\n");
        EXPECT_FALSE(castle->upgrading || castle->repairing);
        // Once stopped, the button shows its ordinary title again, also in the new language:
        // element 0 for the upgrade, 1 for the repair.
        EXPECT_EQ(label(c.title), parser->gamePanelElements[std::string(c.name) == "upgrade" ? 0 : 1]);
    }
}

TEST_F(PlayedGame, TheShortcutNumbersStayOnTheTitlesThroughEveryLaterChange) {
    const auto titles = [this] {
        return std::vector<std::string>{label("Keyboards/UpgradeButton/Title"), label("Keyboards/RepairButton/Title"),
                                        label("Keyboards/MortarButton/Title"), label("Keyboards/SlowButton/Title")};
    };
    const auto numbered = [&](const std::vector<std::string>& t) {
        // The number must be the very end of the title, so a title rebuilt without it fails here.
        return t[0].ends_with(" (1)") && t[1].ends_with(" (2)") && t[2].ends_with(" (3)") && t[3].ends_with(" (4)");
    };
    // The first hardware key is a shortcut: the upgrade starts and its stop title is numbered at once.
    play("key 1\nframes 1\n");
    ASSERT_TRUE(castle->upgrading);
    EXPECT_TRUE(numbered(titles())) << testing::PrintToString(titles());
    struct Step {
        const char* name;
        const char* script;
    };
    // The steps share one scene and depend on their order. Key 1 stops the upgrade started above,
    // key 1 starts it again and wait 9 sees it finish. The later heal to full before 4 points of
    // damage keeps that repair short enough to end within its wait 4.
    for (const Step& s :
         {Step{"upgrade cancelled", "key 1\nframes 1\n"}, Step{"upgrade started again", "key 1\nframes 1\n"},
          Step{"upgrade finished", "wait 9\n"},
          Step{"repair started", "call @Castle Castle.damageCastle 100\nkey 2\nframes 1\n"},
          Step{"repair stopped", "key 2\nframes 1\n"},
          Step{"repair started and finished",
               "call @Castle Castle.healCastle 1000\ncall @Castle Castle.damageCastle 4\nkey 2\nwait 4\n"},
          Step{"language changed", "call Canvas UserInterface.clickChangeLanguage true\nframes 1\n"}}) {
        play(s.script);
        EXPECT_TRUE(numbered(titles())) << s.name << ": " << testing::PrintToString(titles());
    }
    // Shows that the steps did what their names say: the cancelled upgrade added no level, the
    // finished one did, and the last repair came to its end.
    EXPECT_EQ(castle->currentLevel, 1);
    EXPECT_FALSE(castle->repairing);
}

TEST_F(PlayedGame, RepairAtFullHealthDuringAnUpgradeLeavesTheScaffoldingUp) {
    // Five seconds bring the upgrade far enough for HalfDone to be set while it still runs.
    play("click Canvas/Keyboards/UpgradeButton\nwait 5\n");
    ASSERT_TRUE(castle->upgrading);
    play("click Canvas/Keyboards/RepairButton\nframes 1\n");
    // The refused repair must not touch the flags the upgrade set, so all three are checked on
    // both animators.
    for (const Animator* a : {castle->construction1.get(), castle->construction2.get()}) {
        EXPECT_TRUE(a->getBool("Constructing"));
        EXPECT_TRUE(a->getBool("Upgrading"));
        EXPECT_TRUE(a->getBool("HalfDone"));
    }
    // The refusal of a repair at full health, as before.
    EXPECT_EQ(w->findObjectOfType<ShowInfo>()->getComponent<Text>()->text,
              w->findObjectOfType<Parser>(true)->errors[3]);
}

TEST_F(PlayedGame, TheRepairPriceIsWhatMendingTheMissingHitPointsCosts) {
    const auto price = [this] { return label("Canvas/Keyboards/RepairButton/Cost"); };
    ASSERT_EQ(castle->currentHP, castle->getMaxHP());
    // With nothing missing the price is 0.
    EXPECT_EQ(price(), "0");
    // Two hit points a coin: an odd point lost still costs a whole coin.
    struct Case {
        int damage;
        const char* price;
    };
    // The damage adds up from case to case, and the price is half the total, rounded up: 1 point
    // lost costs 1, 2 cost 1, 39 cost 20 and 139 cost 70.
    for (const Case& c : {Case{1, "1"}, Case{1, "1"}, Case{37, "20"}, Case{100, "70"}}) {
        play("call @Castle Castle.damageCastle " + std::to_string(c.damage) + "\n");
        EXPECT_EQ(price(), c.price) << "at " << castle->currentHP;
    }
    // While the repair runs the price falls with every coin spent, and is 0 once the walls are whole.
    play("call @Castle Castle.healCastle 1000\ncall @Castle Castle.damageCastle 8\n");
    EXPECT_EQ(price(), "4");
    play("click Canvas/Keyboards/RepairButton\nwait 2.5\n");
    EXPECT_TRUE(castle->repairing);
    // Adding 1 before the integer division rounds up: 5 points missing give 6 / 2 = 3, and 4 give
    // 5 / 2 = 2.
    EXPECT_EQ(price(), std::to_string((castle->getMaxHP() - castle->currentHP + 1) / 2));
    // The formula alone would also hold if the repair had not begun; a price below 4 shows that
    // points were mended.
    EXPECT_LT(std::stoi(price()), 4);
    play("wait 4\n");
    EXPECT_FALSE(castle->repairing);
    EXPECT_EQ(castle->currentHP, castle->getMaxHP());
    EXPECT_EQ(price(), "0");
}

TEST_F(PlayedGame, TheRatingPromptTakesEveryPressWhileItShows) {
    // A loss in a fresh install brings up the prompt over the lose screen.
    play("call @Castle Castle.damageCastle 100000\nframes 1\n");
    ASSERT_TRUE(ratingShown());
    const std::int32_t money = duel->totalMoney;
    // Each control of the lose screen, pressed where it lies: the prompt's shade takes the press.
    for (const char* path :
         {"Canvas/EndPanel/LastDefenseButton", "Canvas/EndPanel/VideoButton", "Canvas/EndPanel/ContinueButton",
          "Canvas/EndPanel/RestartButton", "Canvas/EndPanel/BackButton", "Canvas/LanguagePanel/Left",
          "Canvas/LanguagePanel/Right", "Canvas/AudioPanel/MusicButton", "Canvas/AudioPanel/SoundButton"}) {
        // The checks below cover what these controls could change: the prompt itself, the scene,
        // the lose screen, the gold and the language.
        play(std::string("click ") + path + "\nframes 1\n");
        EXPECT_TRUE(ratingShown()) << path;
        EXPECT_EQ(w->sceneName(), "Game") << path;
        EXPECT_TRUE(ui->onLoseScreen) << path;
        EXPECT_EQ(duel->totalMoney, money) << path;
        EXPECT_EQ(w->findObjectOfType<Parser>(true)->currentLanguage, Language::ENGLISH) << path;
    }
    EXPECT_TRUE(linksOpened().empty());
    // Answered, it goes; the lose screen takes presses again.
    play("click RateCanvas/Frame/No\nframes 1\nclick Canvas/EndPanel/LastDefenseButton\nframes 1\n");
    EXPECT_FALSE(ratingShown());
    EXPECT_TRUE(linksOpened().empty());
    EXPECT_TRUE(castle->lastDefenseActivated);
}

TEST(RatingPromptAndAchievementsView, SpeakTheCurrentLanguage) {
    // Sets keep distinct texts only, so their sizes tell how many languages have a text of their
    // own.
    std::set<std::string> questions, titles, names;
    for (int l = 0; l < Helper::NUMBER_OF_LANGUAGES; ++l) {
        SCOPED_TRACE(l);
        // A fresh install per language, so that the prompt shows at its first loss.
        GameWorld w;
        w.boot();
        Parser* parser = w->findObjectOfType<Parser>(true);
        // Set before the Game scene loads, so that the scene comes up in this language.
        parser->setLanguage(static_cast<Language>(l));
        ScriptDriver driver;
        std::ostringstream out, err;
        auto play = [&](const std::string& script) {
            // A failed ASSERT returns from the lambda only, and the test goes on with its next
            // line.
            ASSERT_EQ(driver.run(*w, driver.parse(script), out, err), 0) << script << err.str();
        };
        auto label = [&](const char* path) { return w->find(path)->getComponent<Text>()->text; };
        play("load Game\nframes 2\ncall @Castle Castle.damageCastle 100000\nframes 1\n");
        ASSERT_TRUE(w->find("RateCanvas")->getComponent<Canvas>()->enabled());
        EXPECT_EQ(label("RateCanvas/Frame/Question"), parser->ratingQuestion);
        questions.insert(parser->ratingQuestion);
        // The prompt is dismissed first, then the achievements view is opened by calling the
        // handler.
        play("click RateCanvas/Frame/No\nframes 1\ncall Canvas UserInterface.clickAchievementButton\nframes 2\n");
        ASSERT_TRUE(w->find("AchievementsCanvas")->getComponent<Canvas>()->enabled());
        // The title may hold more than the translated word, so a substring is looked for.
        EXPECT_THAT(label("AchievementsCanvas/Panel/Title"), ::testing::HasSubstr(parser->achievementsTitle));
        EXPECT_EQ(label("AchievementsCanvas/Panel/Close/Label"), parser->achievementsClose);
        const std::string line = label("AchievementsCanvas/Panel/Line5");
        EXPECT_THAT(line, ::testing::HasSubstr(parser->achievementName("WORDHOLD_LAST_DEFENSE")));
        // A name equal to its own identifier would mean that no text was found for it.
        EXPECT_NE(parser->achievementName("WORDHOLD_ABOVE_1000"), "WORDHOLD_ABOVE_1000");
        titles.insert(parser->achievementsTitle);
        names.insert(line);
    }
    // Six languages, six texts each: none left in English.
    EXPECT_EQ(questions.size(), 6u);
    EXPECT_EQ(titles.size(), 6u);
    EXPECT_EQ(names.size(), 6u);
}

}  // namespace
