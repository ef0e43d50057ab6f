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

GameObject* findDescendant(GameObject& root, std::string_view name) {
    for (Transform* child : root.transform().children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (GameObject* deeper = findDescendant(child->gameObject(), name)) return deeper;
    }
    return nullptr;
}

namespace audio_switches {

void applyMusic(World& world, bool on) {
    for (MusicPlayer* player : world.findObjectsOfType<MusicPlayer>(true))
        if (auto* source = player->getComponent<AudioSource>()) source->setMute(!on);
}

void applySound(World& world, bool on) {
    for (AudioSource* source : world.findObjectsOfType<AudioSource>(true))
        if (!source->getComponent<MusicPlayer>()) source->setMute(!on);
}

Language storedLanguage(World& world) {
    SettingsStore& settings = *world.services().settings;
    const std::int32_t stored = settings.getInt("Language");
    if (stored >= 0 && stored < Helper::NUMBER_OF_LANGUAGES) return static_cast<Language>(stored);
    world.log().write("stored language " + std::to_string(stored) + " is not one of the six; using English");
    settings.setInt("Language", 0);
    return Language::ENGLISH;
}

std::int32_t flipped(World& world, const char* key) { return 1 - world.services().settings->getInt(key); }

Language stepLanguage(World& world, bool left) {
    std::int32_t language = static_cast<std::int32_t>(storedLanguage(world)) + (left ? -1 : 1);
    if (language >= Helper::NUMBER_OF_LANGUAGES) language = 0;
    if (language < 0) language = Helper::NUMBER_OF_LANGUAGES - 1;
    world.services().settings->setInt("Language", language);
    return static_cast<Language>(language);
}

Language stepToLoadableLanguage(World& world, Parser& parser, bool left) {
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
    changeMusic(settings.getInt("MusicEnabled"));
    changeSound(settings.getInt("SoundEnabled"));

    const Screen& screen = world().screen();
    if (static_cast<float>(screen.width()) / static_cast<float>(screen.height()) > 2.0f)
        if (GameObject* canvas = world().find("Canvas"))
            if (auto* scaler = canvas->getComponent<CanvasScaler>()) scaler->match = 1.0f;
}

void MainMenu::update() {
    if (world().input().getKeyDown(KeyCode::Escape)) world().quit();
}

Text* MainMenu::label(const char* name) const {
    GameObject* object = findDescendant(gameObject(), name);
    return object ? object->getComponentInChildren<Text>(true) : nullptr;
}

void MainMenu::setImage(const char* name, const Asset<Sprite>& sprite) const {
    if (GameObject* object = findDescendant(gameObject(), name))
        if (auto* image = object->getComponent<Image>()) image->sprite = sprite;
}

void MainMenu::setLanguage() {
    const auto& texts = parser->mainMenuElements;
    const std::pair<const char*, std::string> labels[] = {
        {"StartButton", texts[0]},
        {"LanguageText", texts[1]},
        {"LanguageValue", parser->currentLanguageName},
        {"HighscoreText", texts[2]},
        {"HighscoreValue", std::to_string(world().services().settings->getInt("Highscore"))},
        {"LeaderboardButton", texts[3]},
        {"Achievements", texts[4]},
    };
    for (const auto& [name, text] : labels)
        if (Text* t = label(name)) t->text = text;
}

void MainMenu::clickChangeLanguage(bool left) {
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
    setImage("MusicButton", musicEnabledInt == 1 ? musicIconOn : musicIconOff);
}

void MainMenu::changeSound(std::int32_t soundEnabledInt) {
    audio_switches::applySound(world(), soundEnabledInt == 1);
    setImage("SoundButton", soundEnabledInt == 1 ? soundIconOn : soundIconOff);
}

void MainMenu::ClickLeaderboardButton() { openLocalBoard(world()); }

void MainMenu::ClickAchievementsButton() { world().findObjectOfType<Leaderboard>()->showAchievements(); }

}  // namespace wh
