/*
 * Drives the menu scene from the settings store. On start the stored language is selected in the
 * parser, the labels are copied out of it and the two audio switches are applied; a click then
 * changes one setting, applies it and writes it back. The functions in `audio_switches` hold the
 * rules for these settings and keep no state of their own, so the game screen can call them too.
 * The parser has to be found and its language selected before `setLanguage` runs, because the
 * labels come from its tables.
 */
#include "game/screens/main_menu.hpp"

#include "game/duel/word_bank.hpp"
#include "game/screens/music_player.hpp"
#include "game/services/leaderboard.hpp"
#include "game/typist/local_board_view.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace wh {

namespace audio_switches {

void applyMusic(World& world, bool on) {
    for (MusicPlayer* player : world.findObjectsOfType<MusicPlayer>(true))
        if (auto* source = player->getComponent<AudioSource>()) source->setMute(!on);
}

void applySound(World& world, bool on) {
    // A source that shares its object with a MusicPlayer is passed over, so the sound switch
    // leaves the music to applyMusic.
    for (AudioSource* source : world.findObjectsOfType<AudioSource>(true))
        if (!source->getComponent<MusicPlayer>()) source->setMute(!on);
}

Language storedLanguage(World& world) {
    SettingsStore& settings = *world.services().settings;
    const std::int32_t stored = settings.getInt("Language");
    // The range is tested before the cast, so no number outside the enum's six languages gets
    // through. A bad value is overwritten with 0 below, and the next read then passes this test
    // without another log line.
    if (stored >= 0 && stored < Helper::NUMBER_OF_LANGUAGES) return static_cast<Language>(stored);
    world.log().write("stored language " + std::to_string(stored) + " is not one of the six; using English");
    settings.setInt("Language", 0);
    return Language::ENGLISH;
}

// Relies on the setting being 0 or 1: a stored 1 gives 0 and a stored 0 gives 1.
std::int32_t flipped(World& world, const char* key) { return 1 - world.services().settings->getInt(key); }

Language stepLanguage(World& world, bool left) {
    // With six languages, a step right from 5 gives 6 and wraps to 0; a step left from 0 gives -1
    // and wraps to 5.
    std::int32_t language = static_cast<std::int32_t>(storedLanguage(world)) + (left ? -1 : 1);
    if (language >= Helper::NUMBER_OF_LANGUAGES) language = 0;
    if (language < 0) language = Helper::NUMBER_OF_LANGUAGES - 1;
    world.services().settings->setInt("Language", language);
    return static_cast<Language>(language);
}

Language stepToLoadableLanguage(World& world, Parser& parser, bool left) {
    // stepLanguage has already stored the neighbouring language, but selectLoadable may settle on
    // another, so its answer is stored over the first. The direction goes along so that the search
    // carries on the way the player pressed.
    const Language shown = parser.selectLoadable(stepLanguage(world, left), left ? -1 : 1);
    world.services().settings->setInt("Language", static_cast<std::int32_t>(shown));
    return shown;
}

}  // namespace audio_switches

void MainMenu::describe(Fields& f) {
    f.ref("parser", parser);
    f.asset("soundIconOn", soundIconOn);
    f.asset("soundIconOff", soundIconOff);
    f.asset("musicIconOn", musicIconOn);
    f.asset("musicIconOff", musicIconOff);
    f.requiredRef("startLabel", startLabel);
    f.requiredRef("languageText", languageText);
    f.requiredRef("languageValue", languageValue);
    f.requiredRef("highscoreText", highscoreText);
    f.requiredRef("highscoreValue", highscoreValue);
    f.requiredRef("leaderboardLabel", leaderboardLabel);
    f.requiredRef("achievementsLabel", achievementsLabel);
    f.requiredRef("musicButtonImage", musicButtonImage);
    f.requiredRef("soundButtonImage", soundButtonImage);
    f.requiredRef("canvasScaler", canvasScaler);
}

void MainMenu::operations(Operations& o) {
    o.add("setLanguage", &MainMenu::setLanguage);
    o.add("clickChangeLanguage", &MainMenu::clickChangeLanguage);
    o.add("clickStartButton", &MainMenu::clickStartButton);
    o.add("clickMusicButton", &MainMenu::clickMusicButton);
    o.add("clickSoundButton", &MainMenu::clickSoundButton);
    o.add("changeMusic", &MainMenu::changeMusic);
    o.add("changeSound", &MainMenu::changeSound);
    o.add("ClickAchievementsButton", &MainMenu::ClickAchievementsButton);
    o.add("ClickLeaderboardButton", &MainMenu::ClickLeaderboardButton);
}

void MainMenu::start() {
    parser = world().findObjectOfType<Parser>(true);
    // The stored choice stays as it is when its files are damaged: the player gets it back once they load.
    parser->selectLoadable(audio_switches::storedLanguage(world()), 1);
    world().findObjectOfType<WordBank>(true)->setWordBank();
    setLanguage();
    SettingsStore& settings = *world().services().settings;
    // These calls only apply the stored values; writing them is left to the click handlers.
    changeMusic(settings.getInt("MusicEnabled"));
    changeSound(settings.getInt("SoundEnabled"));

    const Screen& screen = world().screen();
    // The casts matter: 2400 by 1080 is 2.22 and passes, while integer division would give 2 and
    // fail the test. At 1920 by 1080 the ratio is 1.78 and the scene's own match stays.
    if (static_cast<float>(screen.width()) / static_cast<float>(screen.height()) > 2.0f) canvasScaler->match = 1.0f;
}

void MainMenu::update() {
    if (world().input().getKeyDown(KeyCode::Escape)) world().quit();
}

void MainMenu::setLanguage() {
    // The labels are tied to fixed positions in the parser's table, so its entries must keep their
    // order in every language.
    const auto& texts = parser->mainMenuElements;
    startLabel->text = texts[0];
    languageText->text = texts[1];
    languageValue->text = parser->currentLanguageName;
    highscoreText->text = texts[2];
    highscoreValue->text = std::to_string(world().services().settings->getInt("Highscore"));
    leaderboardLabel->text = texts[3];
    achievementsLabel->text = texts[4];
    if (TypistMenu* typist = world().findObjectOfType<TypistMenu>()) typist->relabel();
}

void MainMenu::clickChangeLanguage(bool left) {
    // The parser changes language first, since setLanguage below copies its texts; the other way
    // round the labels would show the previous language.
    audio_switches::stepToLoadableLanguage(world(), *parser, left);
    world().findObjectOfType<WordBank>(true)->setWordBank();
    setLanguage();
}

void MainMenu::clickStartButton() { world().loadScene("Game"); }

void MainMenu::clickMusicButton() {
    const std::int32_t value = audio_switches::flipped(world(), "MusicEnabled");
    changeMusic(value);
    world().services().settings->setInt("MusicEnabled", value);
}

void MainMenu::clickSoundButton() {
    const std::int32_t value = audio_switches::flipped(world(), "SoundEnabled");
    changeSound(value);
    world().services().settings->setInt("SoundEnabled", value);
}

void MainMenu::changeMusic(std::int32_t musicEnabledInt) {
    audio_switches::applyMusic(world(), musicEnabledInt != 0);
    musicButtonImage->sprite = musicEnabledInt == 1 ? musicIconOn : musicIconOff;
}

void MainMenu::changeSound(std::int32_t soundEnabledInt) {
    audio_switches::applySound(world(), soundEnabledInt == 1);
    soundButtonImage->sprite = soundEnabledInt == 1 ? soundIconOn : soundIconOff;
}

void MainMenu::ClickLeaderboardButton() { openLocalBoard(world()); }

void MainMenu::ClickAchievementsButton() { world().findObjectOfType<Leaderboard>()->showAchievements(); }

}  // namespace wh
