#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/typist/typing_tally.hpp"
#include "platform/services/persistent_json_file.hpp"

namespace wh {

class Log;

// One finished game as the report, the trend and the board remember it.
struct GameRecord {
    std::string id;  // unique within a data directory: date, time of day and a counter
    std::string date;
    std::string mode = "normal";  // normal, daily, practice
    std::int32_t score = 0;
    std::int32_t wave = 0;
    double wpm = 0;
    double accuracy = 1;
    int right = 0;
    int wrong = 0;
    double typingSeconds = 0;
    std::vector<double> minuteWpm;
    std::map<char16_t, LetterRecord> letters;
    // In a daily game with a ghost: where the ghost ended.
    std::int32_t ghostScore = -1;
    std::int32_t ghostWave = -1;

    nlohmann::json toJson() const;
    static GameRecord fromJson(const nlohmann::json& j);
};

// A line of the local board.
struct BoardEntry {
    std::string id;
    std::string date;
    std::int32_t score = 0;
    std::int32_t wave = 0;
    double wpm = 0;
    double accuracy = 1;
};

// The history of the last games and the board of the ten best, per language, each in a file of its own
// in the data directory ("history-ENG.json", "board-ENG.json"), kept by the same rules as the settings:
// every save atomic, a damaged file set aside.
class TypingHistory {
  public:
    static constexpr std::size_t KEPT_GAMES = 50;
    static constexpr std::size_t BOARD_SIZE = 10;
    static constexpr std::size_t TREND_GAMES = 20;

    TypingHistory(const std::filesystem::path& dataDirectory, const std::string& languageCode, Log& log);

    const std::vector<GameRecord>& games() const { return games_; }
    const std::vector<BoardEntry>& board() const { return board_; }
    // Adds the game, or replaces the one with the same id (a game that went on after a last defense).
    // Returns the game's place on the board from 1, or 0 when it is not on it.
    int record(const GameRecord& game);
    // The words per minute of the last TREND_GAMES games, oldest first.
    std::vector<double> trend() const;
    // Letters over the last TREND_GAMES games.
    std::map<char16_t, LetterRecord> recentLetters() const;

    static std::string historyFileName(const std::string& languageCode) { return "history-" + languageCode + ".json"; }
    static std::string boardFileName(const std::string& languageCode) { return "board-" + languageCode + ".json"; }

  private:
    PersistentJsonFile historyFile_;
    PersistentJsonFile boardFile_;
    std::vector<GameRecord> games_;
    std::vector<BoardEntry> board_;
};

}  // namespace wh
