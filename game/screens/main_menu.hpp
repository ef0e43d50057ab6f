#pragma once

#include "game/helper.hpp"
#include "game/localisation/parser.hpp"
#include "platform/core/operations.hpp"
#include "platform/render/sprite.hpp"

namespace wh {

class CanvasScaler;
class Image;
class Parser;
class Text;

// The menu scene's controller: shows the stored language's labels and the best score, cycles the
// language, switches music and sound, opens the achievements, starts the game and quits on Escape.
class MainMenu : public Component {
  public:
    Ref<Parser> parser;
    Asset<Sprite> soundIconOn;
    Asset<Sprite> soundIconOff;
    Asset<Sprite> musicIconOn;
    Asset<Sprite> musicIconOff;
    // The labels the menu writes in the current language, its two switches and the canvas it widens.
    Ref<Text> startLabel;
    Ref<Text> languageText;
    Ref<Text> languageValue;
    Ref<Text> highscoreText;
    Ref<Text> highscoreValue;
    Ref<Text> leaderboardLabel;
    Ref<Text> achievementsLabel;
    Ref<Image> musicButtonImage;
    Ref<Image> soundButtonImage;
    Ref<CanvasScaler> canvasScaler;

    void describe(Fields& f) override;
    static void operations(Operations& o);

    void start() override;
    void update() override;

    void setLanguage();
    void clickChangeLanguage(bool left);
    void clickStartButton();
    void clickMusicButton();
    void clickSoundButton();
    void changeMusic(std::int32_t musicEnabledInt);
    void changeSound(std::int32_t soundEnabledInt);
    void ClickAchievementsButton();
    void ClickLeaderboardButton();
};

// Shared with the game screen, whose switches follow the same rules.
namespace audio_switches {
// Mutes the music player's source when off.
void applyMusic(World& world, bool on);
// Mutes every other audio source in the loaded scenes when off.
void applySound(World& world, bool on);
// The stored language, or English for a value outside the six (a hand-edited or damaged file).
Language storedLanguage(World& world);
// A switch's new value: 1 minus the stored one under `key`. The caller applies it, then stores it.
std::int32_t flipped(World& world, const char* key);
// Steps the stored language left or right, wrapping at both ends, and stores it.
Language stepLanguage(World& world, bool left);
// The next language in that direction whose files load (a damaged one is skipped), stored and selected.
Language stepToLoadableLanguage(World& world, Parser& parser, bool left);
}  // namespace audio_switches

}  // namespace wh
