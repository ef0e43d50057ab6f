#include "game/typist/typing_history.hpp"

#include <algorithm>

namespace wh {

namespace {

using PlainJson = nlohmann::json;

std::string arrayOfObjects(const PlainJson& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_array())
        return std::string("expected {\"") + key + "\": [...]}";
    for (const PlainJson& e : j[key])
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("score") ||
            !e["score"].is_number_integer())
            return std::string("an entry of \"") + key + "\" lacks its id or score";
    return "";
}

PlainJson boardJson(const BoardEntry& e) {
    return {{"id", e.id},     {"date", e.date}, {"score", e.score},
            {"wave", e.wave}, {"wpm", e.wpm},   {"accuracy", e.accuracy}};
}

BoardEntry boardFrom(const PlainJson& j) {
    BoardEntry e;
    e.id = j.value("id", "");
    e.date = j.value("date", "");
    e.score = j.value("score", 0);
    e.wave = j.value("wave", 0);
    e.wpm = j.value("wpm", 0.0);
    e.accuracy = j.value("accuracy", 1.0);
    return e;
}

}  // namespace

PlainJson GameRecord::toJson() const {
    PlainJson j = {{"id", id},
                   {"date", date},
                   {"mode", mode},
                   {"score", score},
                   {"wave", wave},
                   {"wpm", wpm},
                   {"accuracy", accuracy},
                   {"right", right},
                   {"wrong", wrong},
                   {"typingSeconds", typingSeconds},
                   {"minuteWpm", minuteWpm},
                   {"letters", lettersToJson(letters)}};
    if (ghostScore >= 0) j["ghost"] = {{"score", ghostScore}, {"wave", ghostWave}};
    return j;
}

GameRecord GameRecord::fromJson(const PlainJson& j) {
    GameRecord g;
    g.id = j.value("id", "");
    g.date = j.value("date", "");
    g.mode = j.value("mode", "normal");
    g.score = j.value("score", 0);
    g.wave = j.value("wave", 0);
    g.wpm = j.value("wpm", 0.0);
    g.accuracy = j.value("accuracy", 1.0);
    g.right = j.value("right", 0);
    g.wrong = j.value("wrong", 0);
    g.typingSeconds = j.value("typingSeconds", 0.0);
    if (j.contains("minuteWpm") && j["minuteWpm"].is_array())
        for (const PlainJson& v : j["minuteWpm"])
            if (v.is_number()) g.minuteWpm.push_back(v.get<double>());
    if (j.contains("letters")) g.letters = lettersFromJson(j["letters"]);
    if (j.contains("ghost") && j["ghost"].is_object()) {
        g.ghostScore = j["ghost"].value("score", -1);
        g.ghostWave = j["ghost"].value("wave", -1);
    }
    return g;
}

TypingHistory::TypingHistory(const std::filesystem::path& dataDirectory, const std::string& languageCode, Log& log)
    : historyFile_(dataDirectory / historyFileName(languageCode), log, "typing history"),
      boardFile_(dataDirectory / boardFileName(languageCode), log, "local board") {
    const PlainJson history = historyFile_.load([](const PlainJson& j) { return arrayOfObjects(j, "games"); });
    if (history.contains("games"))
        for (const PlainJson& g : history["games"]) games_.push_back(GameRecord::fromJson(g));
    const PlainJson board = boardFile_.load([](const PlainJson& j) { return arrayOfObjects(j, "best"); });
    if (board.contains("best"))
        for (const PlainJson& e : board["best"]) board_.push_back(boardFrom(e));
}

int TypingHistory::record(const GameRecord& game) {
    auto same = [&](const auto& e) { return e.id == game.id; };
    if (auto it = std::find_if(games_.begin(), games_.end(), same); it != games_.end())
        *it = game;
    else
        games_.push_back(game);
    // Bounded: the oldest games go first.
    if (games_.size() > KEPT_GAMES) games_.erase(games_.begin(), games_.end() - KEPT_GAMES);
    PlainJson list = PlainJson::array();
    for (const GameRecord& g : games_) list.push_back(g.toJson());
    historyFile_.save({{"games", list}});

    board_.erase(std::remove_if(board_.begin(), board_.end(), same), board_.end());
    board_.push_back({game.id, game.date, game.score, game.wave, game.wpm, game.accuracy});
    // Best score first; of equal scores the earlier game keeps its place.
    std::stable_sort(board_.begin(), board_.end(),
                     [](const BoardEntry& a, const BoardEntry& b) { return a.score > b.score; });
    if (board_.size() > BOARD_SIZE) board_.resize(BOARD_SIZE);
    PlainJson best = PlainJson::array();
    for (const BoardEntry& e : board_) best.push_back(boardJson(e));
    boardFile_.save({{"best", best}});
    for (std::size_t i = 0; i < board_.size(); ++i)
        if (board_[i].id == game.id) return static_cast<int>(i) + 1;
    return 0;
}

std::vector<double> TypingHistory::trend() const {
    std::vector<double> out;
    const std::size_t from = games_.size() > TREND_GAMES ? games_.size() - TREND_GAMES : 0;
    for (std::size_t i = from; i < games_.size(); ++i) out.push_back(games_[i].wpm);
    return out;
}

std::map<char16_t, LetterRecord> TypingHistory::recentLetters() const {
    std::map<char16_t, LetterRecord> sum;
    const std::size_t from = games_.size() > TREND_GAMES ? games_.size() - TREND_GAMES : 0;
    for (std::size_t i = from; i < games_.size(); ++i)
        for (const auto& [letter, r] : games_[i].letters) {
            LetterRecord& s = sum[letter];
            s.checked += r.checked;
            s.missed += r.missed;
            s.seconds += r.seconds;
            s.timed += r.timed;
        }
    return sum;
}

}  // namespace wh
