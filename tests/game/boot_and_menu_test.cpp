/*
 * Runs the game from its boot through the menu, the rating prompt and the achievement reports, and
 * checks the settings, labels and log lines that result. Each test builds its own worlds, mostly
 * works them through the components' own methods, and reads the outcome from the world and its
 * services. The restart tests give two worlds the same data directory one after the other. Where a
 * failure is wanted, a scripted service takes the place of the world's own before the calls that
 * it has to answer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/localisation/parser.hpp"
#include "game/screens/ad_manager.hpp"
#include "game/screens/main_menu.hpp"
#include "game/screens/music_player.hpp"
#include "game/services/canvas_rate.hpp"
#include "game/services/leaderboard.hpp"
#include "platform/services/game_service.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

WorldOptions device(const std::string& language, const std::filesystem::path& data = {}) {
    WorldOptions o;
    o.systemLanguage = language;
    o.dataDirectory = data;
    return o;
}

// By the objects' names, apart from the fields through which the menu itself reaches them.
GameObject* findDescendant(GameObject& root, std::string_view name) {
    for (Transform* child : root.transform().children()) {
        // Each child is compared before its descendants, and those before the next sibling, so of
        // two equal names the one in the earlier branch is found. The root itself is not compared.
        if (child->gameObject().name() == name) return &child->gameObject();
        if (GameObject* deeper = findDescendant(child->gameObject(), name)) return deeper;
    }
    return nullptr;
}

// Needs a loaded scene with Canvas/Menu, which is used unchecked. A missing label gives a marker
// text, so the comparison fails with a readable message.
std::string menuLabel(World& world, const char* name) {
    GameObject* menu = world.find("Canvas/Menu");
    GameObject* object = findDescendant(*menu, name);
    return object ? object->getComponentInChildren<Text>(true)->text : "<missing>";
}

SettingsStore& settings(World& world) { return *world.services().settings; }

TEST(Boot, FreshInstallTakesTheDeviceLanguageAndWritesTheDefaults) {
    // Three codes have a language of their own; "fr" has none here and falls back to 0, which is
    // English.
    const std::pair<const char*, int> cases[] = {{"ru", 4}, {"fr", 0}, {"pt", 3}, {"tr", 5}};
    for (const auto& [code, language] : cases) {
        GameWorld w("", device(code));
        w.boot();
        ASSERT_EQ(w->sceneName(), "Menu") << code;
        EXPECT_EQ(settings(*w).getInt("Language"), language) << code;
        EXPECT_EQ(settings(*w).getInt("MusicEnabled"), 1);
        EXPECT_EQ(settings(*w).getInt("SoundEnabled"), 1);
        // Asks for the key and not the value: the default must be written although nobody has
        // played yet.
        EXPECT_TRUE(settings(*w).hasKey("Highscore"));
        EXPECT_EQ(menuLabel(*w, "HighscoreValue"), "0");
        const Parser* parser = w->findObjectOfType<Parser>(true);
        // Compared with the parser's own tables, so the labels must follow the chosen language
        // while the test spells out no translations.
        EXPECT_EQ(menuLabel(*w, "LanguageValue"), parser->languageNames[static_cast<std::size_t>(language)]);
        EXPECT_EQ(menuLabel(*w, "StartButton"), parser->mainMenuElements[0]);
    }
}

TEST(Boot, StoredSettingsSurviveARestartAndTheDeviceLanguageNoLongerMatters) {
    ScratchDirectory data;
    {
        GameWorld first("", device("ru", data.path()));
        first.boot();
        // One click turns the default 1 into 0.
        first->findObjectOfType<MainMenu>()->clickMusicButton();
        EXPECT_EQ(settings(*first).getInt("MusicEnabled"), 0);
    }
    // The first world ended with the block above, so this one starts from what was left in the
    // directory. Its device language differs, yet Language must still be the 4 that "ru" gave.
    GameWorld second("", device("de", data.path()));
    second.boot();
    EXPECT_EQ(settings(*second).getInt("MusicEnabled"), 0);
    EXPECT_EQ(settings(*second).getInt("Language"), 4);
    EXPECT_TRUE(second->findObjectOfType<MusicPlayer>()->audioSource->mute);
}

TEST(Boot, AStoredLanguageOutsideTheSixFallsBackToEnglish) {
    ScratchDirectory data;
    {
        GameWorld first("", device("en", data.path()));
        first.boot();
        // Written past the menu, which keeps to 0 to 5.
        settings(*first).setInt("Language", 9);
    }
    GameWorld second("", device("en", data.path()));
    second.boot();
    EXPECT_EQ(second->findObjectOfType<Parser>(true)->currentLanguage, Language::ENGLISH);
    // The repaired value must be stored as well, not just used for this run.
    EXPECT_EQ(settings(*second).getInt("Language"), 0);
}

TEST(Boot, AFailingAdvertisingServiceRepeatsTheBootAFewTimesThenLetsThePlayerBe) {
    // One count that the retries may outlast and one that should exhaust them. With 2 failures and
    // a limit of at least 2, the requests are the two that fail and one that succeeds, 3; with 50
    // they stop at the limit plus one.
    for (int failures : {2, 50}) {
        GameWorld w;
        auto scripted = std::make_unique<ScriptedAdvertisingService>(failures);
        // Ownership moves to the world on the next line, so a plain pointer is kept for counting
        // the requests.
        ScriptedAdvertisingService* ads = scripted.get();
        // Has to happen before the boot, which is what makes the requests.
        w->services().ads = std::move(scripted);
        w.boot();
        w.frames(20);
        EXPECT_EQ(w->sceneName(), "Menu");
        EXPECT_EQ(ads->requests(), static_cast<std::size_t>(std::min(failures, AdManager::MAX_INIT_RETRIES) + 1))
            << failures;
    }
}

TEST(Menu, LanguageCyclingWrapsBothWaysAndRelabels) {
    // Turkish is 5, the last language, so one step forward (false) must wrap to 0 and one step
    // back (true) must return to 5.
    GameWorld w("", device("tr"));
    w.boot();
    MainMenu* menu = w->findObjectOfType<MainMenu>();
    menu->clickChangeLanguage(false);
    EXPECT_EQ(settings(*w).getInt("Language"), 0);
    EXPECT_EQ(menuLabel(*w, "LanguageValue"), "English");
    menu->clickChangeLanguage(true);
    EXPECT_EQ(settings(*w).getInt("Language"), 5);
    EXPECT_EQ(menuLabel(*w, "LanguageValue"), "Türkçe");
}

TEST(Menu, MusicOffMutesTheMusicPlayerOnlyAndTheSwitchesShowTheirFaces) {
    GameWorld w;
    w.boot();
    MainMenu* menu = w->findObjectOfType<MainMenu>();
    // An audio source that is not the music player's, to show which switch reaches it.
    AudioSource* other = w->createObject("Effects")->addComponent<AudioSource>();
    menu->clickMusicButton();
    EXPECT_TRUE(w->findObjectOfType<MusicPlayer>()->audioSource->mute);
    EXPECT_FALSE(other->mute);
    EXPECT_EQ(findDescendant(*w->find("Canvas/Menu"), "MusicButton")->getComponent<Image>()->sprite.path,
              "art/icon_music_off");
    menu->clickSoundButton();
    EXPECT_TRUE(other->mute);
    EXPECT_EQ(settings(*w).getInt("SoundEnabled"), 0);
    // The sound is still off here, so the music has to come back without regard to the sound
    // switch.
    menu->clickMusicButton();
    EXPECT_FALSE(w->findObjectOfType<MusicPlayer>()->audioSource->mute);
}

TEST(Menu, EscapeQuitsAndStartLoadsTheGame) {
    GameWorld w;
    w.boot();
    w->findObjectOfType<MainMenu>()->clickStartButton();
    w.frames(2);
    EXPECT_EQ(w->sceneName(), "Game");

    // A second world, because the first has already left the menu.
    GameWorld q;
    q.boot();
    // Queued as pending input, which the next frame takes up.
    q->pendingInput().addKey(KeyCode::Escape);
    q.frames(1);
    EXPECT_TRUE(q->quitRequested());
}

TEST(Menu, AWideScreenMatchesTheCanvasToItsHeight) {
    // Both screens are 1080 high: 2160 is exactly twice that and still gives 0, while 2340, about
    // 2.17 times, gives 1.
    for (const auto& [width, match] : {std::pair{2340, 1.0f}, std::pair{2160, 0.0f}}) {
        GameWorld w;
        // Set before the boot, so the scaler works with this size from the start.
        w->screen().set(width, 1080, 420);
        w.boot();
        EXPECT_EQ(w->find("Canvas")->getComponent<CanvasScaler>()->match, match) << width;
    }
}

TEST(RatingPrompt, ShowsOncePerInstallationAndYesOpensTheStore) {
    GameWorld w;
    w.boot();
    w->loadSceneNow("Game");
    CanvasRate* rate = w->findObjectOfType<CanvasRate>();
    rate->Show();
    EXPECT_TRUE(rate->canvas->enabled());
    // Stored as soon as the prompt shows, before any answer, which is why the second Show below
    // must leave the canvas off.
    EXPECT_TRUE(settings(*w).hasKey("ratingasked"));
    rate->ClickNo();
    EXPECT_FALSE(rate->canvas->enabled());
    rate->Show();
    EXPECT_FALSE(rate->canvas->enabled());
    rate->ClickYes();
    // The cast gives null if the world uses another kind of opener; the assertion then stops the
    // test before the pointer is used.
    auto* opener = dynamic_cast<LoggingUrlOpener*>(w->services().urlOpener.get());
    ASSERT_NE(opener, nullptr);
    EXPECT_THAT(opener->opened(), ::testing::ElementsAre(CanvasRate::storeLink()));
    // Searching backwards from position 0 can match only at the start, so this tests the link's
    // prefix.
    EXPECT_EQ(CanvasRate::storeLink().rfind("market://details?id=", 0), 0u);
}

TEST(Achievements, ReportedOnlyWhenSignedInWith101AndTheAnswerIsLogged) {
    for (bool signedIn : {true, false}) {
        WorldOptions o;
        o.signedIn = signedIn;
        GameWorld w("", o);
        w.boot();
        // Marks the place in the log, so that lines from the boot are not taken for the report's
        // answer.
        const auto logged = w->log().written();
        w->findObjectOfType<Leaderboard>()->ReportAchievementProgress("WORDHOLD_LAST_DEFENSE", 1, 1);
        w.frames(2);
        const auto lines = w->log().since(logged);
        // Stays 0 when the service has no entry for the achievement, which is what the signed-out
        // case expects.
        double progress = 0;
        for (const auto& a : w->services().gameService->achievements())
            if (a.id == "WORDHOLD_LAST_DEFENSE") progress = a.progress;
        if (signedIn) {
            EXPECT_EQ(progress, 101.0);
            EXPECT_THAT(lines, ::testing::Contains("achievement successful"));
        } else {
            EXPECT_EQ(progress, 0.0);
            // Looks for the bare word, so a logged failure would be caught as well as a success.
            EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::HasSubstr("achievement"))));
        }
    }
}

// A long game repeats its thresholds after every word: each report is still sent, but the log hears only
// of an answer that differs from the last one for that achievement.
TEST(Achievements, RepeatedAnswersAreSentButLoggedOnce) {
    GameWorld w;
    w.boot();
    // Put in place after the boot, so it counts only the reports made below.
    auto service = std::make_unique<FailingGameService>(w.data.path() / "achievements-test.json",
                                                        wordholdApplication().achievementIds, true, w->log());
    FailingGameService* failing = service.get();
    w->services().gameService = std::move(service);
    Leaderboard* reporter = w->findObjectOfType<Leaderboard>();
    ASSERT_NE(reporter, nullptr);
    auto report = [&](const char* id, bool fail) {
        // Set for one report at a time, so each failing call has to ask again.
        if (fail) failing->setFailNext(1);
        reporter->ReportAchievementProgress(id, 1, 1);
        w.frames(2);
    };
    const auto logged = w->log().written();
    report("WORDHOLD_ABOVE_1000", false);
    report("WORDHOLD_ABOVE_1000", false);
    report("WORDHOLD_ABOVE_10000", false);  // another achievement's first answer
    // The same answer as this achievement's last one. The other achievement's report in between
    // must not make it count as new, so the last answer has to be kept for each achievement apart.
    report("WORDHOLD_ABOVE_1000", false);
    report("WORDHOLD_ABOVE_1000", true);  // a change: logged
    report("WORDHOLD_ABOVE_1000", true);
    report("WORDHOLD_ABOVE_1000", false);  // back again: logged
    // All seven calls reach the service, but only the first, third, fifth and seventh bring a new
    // answer, which makes the four lines expected below.
    EXPECT_EQ(failing->reports(), 7u);
    std::vector<std::string> answers;
    for (const std::string& line : w->log().since(logged))
        if (line.find("achievement ") == 0) answers.push_back(line);
    EXPECT_THAT(answers, ::testing::ElementsAre("achievement successful", "achievement successful",
                                                "achievement failed", "achievement successful"));
}

}  // namespace
