/*
 * Follows one game from its first frame to its loss and draws the result. awake fixes the mode,
 * seeds a daily game and loads its ghost; update then feeds typing time to the tally and samples
 * wave and score into a timeline. gameOver freezes both into a record, stores it in the history
 * and the replay files, and renders it. The menu's copy skips all of that and renders the last
 * stored game when shown. Both ways end in render, which needs only a record, a history and the
 * index of a keyboard layout.
 */
#include "game/typist/typing_report.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "game/duel/game_manager.hpp"
#include "game/localisation/parser.hpp"
#include "game/typist/play_mode.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "platform/app/replay.hpp"
#include "platform/core/world.hpp"
#include "platform/services/atomic_file.hpp"
#include "platform/services/text.hpp"
#include "platform/ui/rect_transform.hpp"

namespace wh {

namespace {

using PlainJson = nlohmann::json;

// Key colours: UNTRIED for a letter with no checks, otherwise a blend from STEADY at no misses to
// WEAK at the worst miss rate of the game.
constexpr Color UNTRIED{0.78f, 0.74f, 0.68f, 1};
constexpr Color STEADY{0.55f, 0.8f, 0.45f, 1};
constexpr Color WEAK{0.9f, 0.25f, 0.15f, 1};

std::string letterList(const std::vector<char16_t>& letters) {
    if (letters.empty()) return "-";
    std::string out;
    for (char16_t c : letters) out += (out.empty() ? "" : "  ") + utf16ToUtf8(std::u16string(1, c));
    return out;
}

// The clamp keeps the result between the two colours, and alpha is 1 whatever the inputs have.
// Halfway from STEADY to WEAK, red is 0.55 + 0.35 * 0.5 = 0.725.
Color blend(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Bars scaled to the highest value, the latest values when there are more than bars. Each bar's value is
// written under it, or with `onlyLatestAndBest` (bars too narrow for a number each) only under the latest
// and the highest.
void fillBars(std::vector<Ref<Image>>& bars, std::vector<Ref<Text>>& labels, const std::vector<double>& values,
              bool onlyLatestAndBest) {
    // With 25 values and 20 bars this is 5, so the first bar shows values[5] and the last bar the
    // latest value. With fewer values than bars it is 0 and the bars left over are emptied.
    const std::size_t from = values.size() > bars.size() ? values.size() - bars.size() : 0;
    // Starting at 1 keeps the division below defined when there are no values or only zeros.
    double top = 1;
    for (std::size_t i = from; i < values.size(); ++i) top = std::max(top, values[i]);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (!bars[i]) continue;
        const std::size_t at = from + i;
        bars[i]->setFillAmount(at < values.size() ? static_cast<float>(values[at] / top) : 0.0f);
        // Comparing doubles for equality works here because top is a copy of one of these values,
        // unless all are below 1. Equal highest values each get their number.
        const bool named = at < values.size() && (!onlyLatestAndBest || at + 1 == values.size() || values[at] == top);
        if (i < labels.size() && labels[i]) labels[i]->text = named ? std::to_string(std::lround(values[at])) : "";
    }
}

// loadGhost and keepReplays both get the file here, so they agree on its name: one ghost per
// language.
PersistentJsonFile ghostFile(World& world, const std::string& code) {
    return PersistentJsonFile(world.options().dataDirectory / ("daily-ghost-" + code + ".json"), world.log(),
                              "daily ghost");
}

}  // namespace

void TypingReport::describe(Fields& f) {
    f.ref("canvas", canvas);
    f.ref("title", title);
    f.ref("summary", summary);
    f.ref("missed", missed);
    f.ref("slow", slow);
    f.ref("comparison", comparison);
    f.ref("ghostLine", ghostLine);
    f.ref("chartTitle", chartTitle);
    f.ref("trendTitle", trendTitle);
    f.ref("closeLabel", closeLabel);
    f.ref("reportButtonLabel", reportButtonLabel);
    f.ref("keyCells", keyCells);
    f.ref("keyLabels", keyLabels);
    f.ref("minuteBars", minuteBars);
    f.ref("trendBars", trendBars);
    f.ref("minuteValues", minuteValues);
    f.ref("trendValues", trendValues);
    f.value("layouts", layouts);
    f.value("inMenu", inMenu);
    // The game's duel and spawner that the report follows; the menu's copy, which only shows the last
    // game, has neither.
    f.ref("duel", duel_);
    f.ref("spawner", spawner_);
}

void TypingReport::operations(Operations& o) {
    o.add("show", &TypingReport::show);
    o.add("close", &TypingReport::close);
    o.add("gameOver", &TypingReport::gameOver);
}

void TypingReport::awake() {
    // Comes before the menu's return and before languageCode(), which falls back to "ENG" while
    // there is no parser.
    parser_ = world().findObjectOfType<Parser>(true);
    if (inMenu) return;
    PlayMode* mode = world().findObjectOfType<PlayMode>(true);
    mode_ = mode ? mode->mode : "normal";
    // Before anything in the game scene draws: the day's game is the same for everyone.
    if (mode_ == "daily") world().random().seed(dailySeed(world().services().today));
    // Practice weights come from the recent games in the current language, read from disk once at
    // the start of the game.
    if (mode_ == "practice" && mode)
        mode->practiceDraw().setWeakness(letterWeakness(
            TypingHistory(world().options().dataDirectory, languageCode(), world().log()).recentLetters()));
    // In the other modes ghost_ stays an empty array, so ghostAt gives nullopt and the record
    // keeps its ghostScore of -1.
    if (mode_ == "daily") loadGhost();
}

std::string TypingReport::languageCode() const { return parser_ ? parser_->currentLanguageDir : "ENG"; }

const TypistTexts& TypingReport::texts() const {
    // Static because the function returns a reference, which must outlive the call when there is
    // no parser.
    static const TypistTexts NONE;
    return parser_ ? parser_->typist : NONE;
}

std::string TypingReport::dailyName(const std::string& date) const { return texts().get("Menu/Daily") + " " + date; }

void TypingReport::relabel() {
    // Remembers which language the labels are in, so update relabels only after a change. The
    // initial -1 makes the first update with a parser do it.
    labelled_ = parser_ ? static_cast<int>(parser_->currentLanguage) : 0;
    const TypistTexts& t = texts();
    if (chartTitle) chartTitle->text = t.get("Report/MinuteChart");
    if (trendTitle) trendTitle->text = t.get("Report/TrendChart");
    if (closeLabel) closeLabel->text = t.get("Report/Close");
    if (reportButtonLabel) reportButtonLabel->text = t.get("Menu/Report");
}

void TypingReport::update() {
    // The pause screen can change the language mid-game.
    if (parser_ && static_cast<int>(parser_->currentLanguage) != labelled_) relabel();
    // The menu's copy follows language changes but counts and samples nothing.
    if (inMenu) return;
    const Time& t = world().time();
    GameManager* duel = duel_.get();
    // Time counts only while an enemy is there and a word is chosen. The letter callbacks use the
    // tally's typing seconds as their clock, so waiting between enemies does not make a letter
    // look slow.
    if (duel && duel->currentEnemy && !duel->waitingForEnemy && !duel->chosenWord.empty())
        tally_.addTypingTime(t.deltaTime(), t.time());
    // Takes at most one sample a frame, stamped with the time it was due and not the time of the
    // frame. After a long frame the following frames catch up one step each. The order time, wave,
    // score is the one ghostAt reads.
    if (t.time() >= nextSample_) {
        timeline_.push_back({nextSample_, spawner_ ? spawner_->currentWaveNo : 0, duel ? duel->currentScore : 0});
        nextSample_ += TIMELINE_STEP;
    }
    if (ghostLine && mode_ == "daily") {
        const TypistTexts& texts = this->texts();
        // The pair is wave first, then score. A ghost from a replay file is shown with its file
        // name, one's own without, and with no ghost the line names the day's game.
        if (const auto g = ghostAt(t.time())) {
            const std::string result =
                texts.fill("Report/Result", {{"score", std::to_string(g->second)}, {"wave", std::to_string(g->first)}});
            ghostLine->text = ghostSource_.empty()
                                  ? texts.fill("Ghost/Line", {{"result", result}})
                                  : texts.fill("Ghost/LineOf", {{"file", ghostSource_}, {"result", result}});
        } else {
            ghostLine->text = dailyName(world().services().today);
        }
    }
}

// Finds the last sample not later than gameTime, which relies on samples in rising time order.
// With samples [0,1,0], [1,1,40] and [2,1,90], a gameTime of 1.5 gives wave 1 and score 40. Past
// the end the last sample stands, so a ghost that finished early keeps its final result.
std::optional<std::pair<int, int>> TypingReport::ghostAt(double gameTime) const {
    if (!ghost_.is_array() || ghost_.empty()) return std::nullopt;
    const PlainJson* at = &ghost_.front();
    for (const PlainJson& sample : ghost_) {
        if (!sample.is_array() || sample.size() != 3 || sample[0].get<double>() > gameTime) break;
        at = &sample;
    }
    return std::pair{(*at)[1].get<int>(), (*at)[2].get<int>()};
}

void TypingReport::loadGhost() {
    const std::string today = world().services().today;
    // Another player's replay first (the command line has refused one of another day), else one's own.
    if (const auto& file = world().options().ghostFile; !file.empty()) {
        // A replay that can be read settles the ghost, even if its timeline is missing and there
        // is nothing to show. One that cannot be read is logged, and the player's own ghost is
        // tried instead.
        try {
            const ReplayHeader h = readReplayHeader(file);
            ghost_ = h.game.value("timeline", PlainJson::array());
            ghostSource_ = file.filename().string();
            return;
        } catch (const std::exception& e) {
            world().log().write(std::string("daily ghost: ") + e.what());
        }
    }
    PersistentJsonFile own = ghostFile(world(), languageCode());
    const PlainJson stored = own.load([](const PlainJson& j) {
        return j.is_object() && j.contains("timeline") && j["timeline"].is_array() ? "" : "expected a timeline";
    });
    // A ghost of another day belongs to a game with another seed, so it is left out.
    if (stored.value("date", "") == today) ghost_ = stored["timeline"];
}

// Takes a snapshot of the game as it stands. gameId_ has to be set before, as the history
// recognises a game by its id.
GameRecord TypingReport::buildRecord() const {
    GameRecord g;
    g.id = gameId_;
    g.date = world().services().today;
    g.mode = mode_;
    g.score = duel_ ? duel_->currentScore : 0;
    g.wave = spawner_ ? spawner_->currentWaveNo : 0;
    g.wpm = tally_.wordsPerMinute();
    g.accuracy = tally_.accuracy();
    g.right = tally_.right();
    g.wrong = tally_.wrong();
    g.typingSeconds = tally_.typingSeconds();
    g.minuteWpm = tally_.minuteChart();
    g.letters = tally_.letters();
    // The ghost is read at the moment this game ends, so both results are compared after the same
    // game time.
    if (const auto ghost = ghostAt(world().time().time())) {
        g.ghostWave = ghost->first;
        g.ghostScore = ghost->second;
    }
    return g;
}

void TypingReport::gameOver() {
    if (inMenu) return;
    // The id is made at the first loss only. If the game goes on and is lost again, it keeps its
    // id and the history replaces the earlier entry.
    if (gameId_.empty()) {
        // Unique in the data directory: the date, the time of day and the frame.
        const std::time_t now = std::time(nullptr);
        // The clock is in UTC. A loss at 18:42:05 in frame 5321 gives an id ending in
        // "T184205-5321".
        std::tm parts{};
        gmtime_r(&now, &parts);
        char clock[16];
        std::strftime(clock, sizeof clock, "%H%M%S", &parts);
        gameId_ = world().services().today + "T" + clock + "-" + std::to_string(world().time().frameCount());
    }
    record_ = buildRecord();
    // Code and keyboard index are kept with the record because the language can change before the
    // report is shown again.
    recordCode_ = languageCode();
    recordLanguage_ = currentLanguageIndex();
    TypingHistory history(world().options().dataDirectory, recordCode_, world().log());
    // The order matters: keepReplays needs the place on the board and reads record_, and render
    // draws the trend from a history that already holds this game.
    boardPlace_ = history.record(record_);
    keepReplays(boardPlace_);
    render(record_, history, boardPlace_, recordLanguage_);
}

void TypingReport::keepReplays(int boardPlace) {
    // Null when the input tap is absent or is not a recorder.
    auto* recorder = dynamic_cast<InputRecorder*>(world().inputTap());
    const std::string code = languageCode();
    // Travels with the replay; loadGhost later takes the timeline out of the header when the file
    // is used as a ghost.
    const PlainJson game = {{"mode", mode_},        {"language", code},     {"score", record_.score},
                            {"wave", record_.wave}, {"date", record_.date}, {"timeline", timeline_}};
    if (mode_ == "daily") {
        PersistentJsonFile own = ghostFile(world(), code);
        const PlainJson stored = own.load([](const PlainJson& j) { return j.is_object() ? "" : "expected an object"; });
        // The day's first game is stored, then only a higher score: against a stored 900, another
        // 900 changes nothing and 901 replaces it. This happens before the recorder is checked, so
        // the ghost does not depend on a recording. Setting boardPlace to -1 changes the local
        // copy only, not the place shown in the report.
        if (stored.value("date", "") != record_.date || stored.value("score", -1) < record_.score)
            own.save(
                {{"date", record_.date}, {"score", record_.score}, {"wave", record_.wave}, {"timeline", timeline_}});
        else
            boardPlace = -1;  // not the day's best: its replay is not kept as the ghost
    }
    // A replay plays in a world of its own and keeps nothing; an unrecorded run has nothing to keep.
    if (!recorder) return;
    // The recorder said once, when it stopped, that no game keeps a replay any more.
    const std::optional<std::string> text = recorder->serialise(game);
    if (!text) return;
    const auto folder = world().options().dataDirectory / "replays";
    std::error_code error;
    // The error code form does not throw, so a folder that cannot be made does not break off the
    // end of the game.
    std::filesystem::create_directories(folder, error);
    std::vector<std::filesystem::path> targets = {folder / "last.wreplay"};
    // A normal or practice game in first place writes "last" and "best", a daily game that beat
    // the stored score writes "last" and "daily", and other games write "last" alone.
    if (boardPlace == 1 && mode_ != "daily") targets.push_back(folder / ("best-" + code + ".wreplay"));
    if (mode_ == "daily" && boardPlace != -1) targets.push_back(folder / ("daily-" + code + ".wreplay"));
    for (const auto& target : targets)
        if (const auto failed = writeFileAtomically(target, *text))
            world().log().write("replays: cannot keep " + target.string() + " (" + *failed + ")");
}

void TypingReport::show() {
    if (inMenu) {
        // Opened anew on each show, so the menu reads what is on disk now.
        TypingHistory history(world().options().dataDirectory, languageCode(), world().log());
        if (history.games().empty()) {
            render(GameRecord{}, history, 0, currentLanguageIndex());
            // Has to follow render, which would otherwise overwrite it with the summary of an
            // empty record.
            if (summary) summary->text = texts().get("Report/NoGame");
        } else {
            render(history.games().back(), history, 0, currentLanguageIndex());
        }
    } else if (!record_.id.empty()) {
        // Again, in the language of the moment: the lose screen can change it.
        render(record_, TypingHistory(world().options().dataDirectory, recordCode_, world().log()), boardPlace_,
               recordLanguage_);
    }
    if (canvas) canvas->setEnabled(true);
}

void TypingReport::close() {
    if (canvas) canvas->setEnabled(false);
}

void TypingReport::render(const GameRecord& game, const TypingHistory& history, int boardPlace, std::size_t language) {
    const TypistTexts& t = texts();
    relabel();
    if (title)
        title->text = t.get("Report/Title") + (game.mode == "daily"      ? "  \u2013  " + dailyName(game.date)
                                               : game.mode == "practice" ? "  \u2013  " + t.get("Menu/Practice")
                                                                         : "");
    // Accuracy is a fraction, so 0.95 is shown as 95 percent. A place of 0 means the game is not
    // on the board, or that the menu is showing it, and leaves the place out.
    if (summary)
        summary->text =
            t.fill("Report/Summary",
                   {{"wpm", t.decimal(game.wpm, 1)},
                    {"accuracy", t.fill("Number/Percent", {{"n", t.decimal(game.accuracy * 100, 1)}})},
                    {"right", std::to_string(game.right)},
                    {"wrong", std::to_string(game.wrong)}}) +
            (boardPlace > 0 ? "    " + t.fill("Report/BoardPlace", {{"place", std::to_string(boardPlace)}}) : "");
    // Both lists use the default minimum of two checks, so a letter typed once does not appear.
    if (missed) missed->text = t.fill("Report/Missed", {{"letters", letterList(mostMissed(game.letters, 5))}});
    if (slow) slow->text = t.fill("Report/Slowest", {{"letters", letterList(slowest(game.letters, 5))}});
    auto result = [&t](int score, int wave) {
        return t.fill("Report/Result", {{"score", std::to_string(score)}, {"wave", std::to_string(wave)}});
    };
    // A ghostScore of -1 marks a game without a ghost; 0 is a real result and is compared.
    if (comparison)
        comparison->text = game.ghostScore >= 0
                               ? t.fill("Report/Comparison", {{"ghost", result(game.ghostScore, game.ghostWave)},
                                                              {"you", result(game.score, game.wave)}})
                               : result(game.score, game.wave);
    paintKeyboard(game.letters, language);
    fillBars(minuteBars, minuteValues, game.minuteWpm, false);
    fillBars(trendBars, trendValues, history.trend(), true);
}

std::size_t TypingReport::currentLanguageIndex() const {
    return parser_ ? static_cast<std::size_t>(parser_->currentLanguage) : 0;
}

void TypingReport::paintKeyboard(const std::map<char16_t, LetterRecord>& letters, std::size_t language) {
    // A language without a layout gets an empty one, and every key cell is then hidden. "ABC|DE"
    // becomes the two rows ABC and DE.
    const std::u16string layout = language < layouts.size() ? utf8ToUtf16(layouts[language]) : u"";
    std::vector<std::u16string> rows(1);
    for (char16_t c : layout) {
        if (c == u'|')
            rows.emplace_back();
        else
            rows.back() += c;
    }
    // Colours are relative to the worst letter: with miss rates of 0.1 and 0.2, the first is
    // painted halfway and the second fully WEAK. Without any misses the divisor is 1 and every
    // checked letter is STEADY.
    const double worst = [&] {
        double w = 0;
        for (const auto& [c, r] : letters) w = std::max(w, r.missRate());
        return w > 0 ? w : 1;
    }();
    // The scene lays out the widest rows; a language with shorter ones has them centred under each other.
    if (keyOffsets_.empty())
        for (const Ref<Image>& cell : keyCells) {
            const RectTransform* r = cell ? cell->gameObject().getComponent<RectTransform>() : nullptr;
            keyOffsets_.push_back(r ? r->offset : Vec2{});
        }
    // The distance between the first two cells stands for the spacing of the whole keyboard.
    const float pitch = keyOffsets_.size() > 1 ? keyOffsets_[1].x - keyOffsets_[0].x : 0.0f;
    for (std::size_t row = 0; row < KEY_ROWS; ++row)
        for (std::size_t i = 0; i < KEYS_PER_ROW; ++i) {
            const std::size_t at = row * KEYS_PER_ROW + i;
            if (at >= keyCells.size() || !keyCells[at]) continue;
            Image& cell = *keyCells[at];
            const std::size_t length = row < rows.size() ? rows[row].size() : 0;
            const bool used = i < length;
            // Cells are switched on again too, as the language shown before may have had shorter
            // rows.
            cell.gameObject().setActive(used);
            if (!used) continue;
            if (RectTransform* r = cell.gameObject().getComponent<RectTransform>())
                r->offset.x = keyOffsets_[at].x + pitch * static_cast<float>(KEYS_PER_ROW - length) * 0.5f;
            const char16_t letter = rows[row][i];
            if (at < keyLabels.size() && keyLabels[at]) keyLabels[at]->text = utf16ToUtf8(std::u16string(1, letter));
            // The match is exact, so the layout must write its letters just as the duel reports
            // them; otherwise the key stays UNTRIED.
            const auto it = letters.find(letter);
            cell.color = it == letters.end() || it->second.checked == 0
                             ? UNTRIED
                             : blend(STEADY, WEAK, static_cast<float>(it->second.missRate() / worst));
        }
}

}  // namespace wh
