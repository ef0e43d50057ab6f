#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/localisation/typist_texts.hpp"
#include "game/typist/typing_history.hpp"
#include "game/typist/typing_tally.hpp"
#include "platform/core/operations.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace wh {

class GameManager;
class EnemySpawner;
class Parser;

// The typist's report: it counts the duel's letters during a game, keeps the game in the history, on the
// local board and as a replay when the game is lost, and shows the report (speed, accuracy, the weak
// letters as a heat map on the language's keyboard, a chart over the game's minutes and the trend of the
// last games). In the menu it shows the last game of the current language. It also starts the day's
// game from the day's seed, leans practice toward weak letters and shows the ghost of the daily game.
class TypingReport : public Component {
  public:
    static constexpr std::size_t KEYS_PER_ROW = 13;
    static constexpr std::size_t KEY_ROWS = 3;
    static constexpr double TIMELINE_STEP = 1.0;

    Ref<Canvas> canvas;
    Ref<Text> title;
    Ref<Text> summary;
    Ref<Text> missed;
    Ref<Text> slow;
    Ref<Text> comparison;
    Ref<Text> ghostLine;
    Ref<Text> chartTitle;
    Ref<Text> trendTitle;
    Ref<Text> closeLabel;
    Ref<Text> reportButtonLabel;       // the lose screen's way here
    std::vector<Ref<Image>> keyCells;  // KEY_ROWS rows of KEYS_PER_ROW
    std::vector<Ref<Text>> keyLabels;
    std::vector<Ref<Image>> minuteBars;
    std::vector<Ref<Image>> trendBars;
    std::vector<Ref<Text>> minuteValues;  // under each bar, its words per minute
    std::vector<Ref<Text>> trendValues;
    // Per language, in the game's order: the keyboard's rows, split by "|".
    std::vector<std::string> layouts;
    bool inMenu = false;

    void describe(Fields& f) override;
    static void operations(Operations& o);
    void awake() override;
    void update() override;

    void show();
    void close();
    // The castle fell: the game goes into the history, the board and the replays.
    void gameOver();

    // The duel's letters.
    void wordShown() { tally_.wordShown(tally_.typingSeconds()); }
    void letterRight(char16_t letter) { tally_.letterRight(letter, tally_.typingSeconds()); }
    void letterWrong(char16_t expected) { tally_.letterWrong(expected, tally_.typingSeconds()); }
    void wordCompleted(const std::u16string& word, std::size_t from) {
        tally_.wordCompleted(word, from, tally_.typingSeconds());
    }
    const TypingTally& tally() const { return tally_; }
    const GameRecord& lastRecord() const { return record_; }
    // Where the ghost stood at a moment of its game: [wave, score], or nullopt without a ghost.
    std::optional<std::pair<int, int>> ghostAt(double gameTime) const;

  private:
    std::string languageCode() const;
    GameRecord buildRecord() const;
    void keepReplays(int boardPlace);
    void loadGhost();
    // The game as played in `language` (its keyboard), in the texts of the current one.
    void render(const GameRecord& game, const TypingHistory& history, int boardPlace, std::size_t language);
    void paintKeyboard(const std::map<char16_t, LetterRecord>& letters, std::size_t language);
    std::size_t currentLanguageIndex() const;
    const TypistTexts& texts() const;
    // "Daily challenge 2026-12-26", as the menu names the day's game.
    std::string dailyName(const std::string& date) const;
    // The labels that do not change with the game, in the current language.
    void relabel();

    Ref<GameManager> duel_;
    Ref<EnemySpawner> spawner_;
    Ref<Parser> parser_;
    TypingTally tally_;
    GameRecord record_;
    std::string gameId_;
    std::string mode_ = "normal";
    nlohmann::json timeline_ = nlohmann::json::array();
    double nextSample_ = 0;
    nlohmann::json ghost_ = nlohmann::json::array();
    std::string ghostSource_;
    int boardPlace_ = 0;
    std::string recordCode_;  // the language the recorded game was played in
    std::size_t recordLanguage_ = 0;
    int labelled_ = -1;             // the language the fixed labels are in
    std::vector<Vec2> keyOffsets_;  // the key cells' places as the scene lays them out
};

}  // namespace wh
