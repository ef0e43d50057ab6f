/*
 * Plays scripted games through the real menu and battle, then compares the typing report's tally,
 * the saved history and the on-screen text with figures worked out from the bot's settings.
 * PlayedGame runs a script such as the one botGame builds, and its world stays alive so a test can
 * inspect the report, the canvases and the data directory afterwards. The remaining tests skip
 * play and feed TypingHistory directly, either to fill a board before the menu shows it or to
 * check its limits and how it handles damaged files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "game/app/typist_bot.hpp"
#include "game/typist/typing_history.hpp"
#include "game/typist/typing_report.hpp"
#include "platform/app/script.hpp"
#include "platform/ui/canvas.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::HasSubstr;

namespace {

// A game started from the menu's Start button, a typist at CPS with WRONG slips per hundred, then the
// castle falls by hand so the report is made.
struct PlayedGame {
    // The world must be booted before the script can click menu objects, and the bot command must
    // be registered before a script that uses it is run. The script runs to its end inside the
    // constructor, so tests only look at the result.
    explicit PlayedGame(const std::string& script, WorldOptions options = {}) : w("", std::move(options)) {
        w.boot();
        ScriptDriver driver;
        registerTypistBot(driver);
        std::ostringstream out;
        code = driver.run(*w, driver.parse(script), out, err);
        output = out.str();
    }
    // The lookup result is dereferenced unchecked, so the world has to contain a TypingReport when
    // this is called.
    TypingReport& report() { return *w->findObjectOfType<TypingReport>(); }
    GameWorld w;
    std::ostringstream err;
    std::string output;
    // Stays -1 until the driver returns; tests assert 0 first and print err otherwise, since the
    // later checks mean nothing after a failed script.
    int code = -1;
};

// The bot is stopped before the defeat is called, so it types nothing while the report is being
// made. The script ends in a newline, which lets tests append further commands directly.
std::string botGame(double cps, int wrong, int seconds) {
    return "click Canvas/Menu/StartButton\nframes 3\nbot " + std::to_string(cps) + " " + std::to_string(wrong) +
           "\nwait " + std::to_string(seconds) + "\nbot 0\ncall Canvas UserInterface.lose\nframes 2\n";
}

struct BotCase {
    double cps;
    int wrong;
};

TEST(TypingReport, ABotAtAKnownSpeedAndErrorRateGetsTheWordsPerMinuteAndAccuracyItImplies) {
    for (const BotCase c : {BotCase{4, 0}, BotCase{8, 10}, BotCase{6, 25}}) {
        SCOPED_TRACE("bot " + std::to_string(c.cps) + " " + std::to_string(c.wrong));
        PlayedGame game(botGame(c.cps, c.wrong, 90));
        ASSERT_EQ(game.code, 0) << game.err.str();
        const TypingTally& tally = game.report().tally();
        const double letters = tally.right() + tally.wrong();
        // Keeps the sample large enough for the statistical bound below and rules out a division
        // by zero. At 4 letters a second, 90 seconds give roughly 360.
        ASSERT_GT(letters, 150);
        // The typist's slips are its own random draws: within four standard deviations of the rate.
        const double p = c.wrong / 100.0;
        // The floor of 0.0025 keeps the tolerance above zero when no slips are asked for: with p =
        // 0 and 360 letters it is 4 * 0.05 / 19, about 0.011. With p = 0.1 and 720 letters it is
        // about 0.045.
        const double slack = 4 * std::sqrt(std::max(p * (1 - p), 0.0025) / letters);
        EXPECT_NEAR(tally.accuracy(), 1 - p, slack);
        // Right letters at cps*(1 - p) a second are 12*cps*(1 - p) words a minute; the typist's own frame
        // rounding (a letter every 7 or 8 frames) costs a few per cent, never more than ten.
        const double implied = 12 * c.cps * tally.accuracy();
        EXPECT_NEAR(tally.wordsPerMinute(), implied, 0.1 * implied);
        // Frame rounding can only slow the typist, so the upper side is held to one per cent while
        // the lower side may fall ten short.
        EXPECT_LE(tally.wordsPerMinute(), implied * 1.01);
        // What the lose screen's report shows is that game.
        const GameRecord& record = game.report().lastRecord();
        EXPECT_EQ(record.right, tally.right());
        EXPECT_DOUBLE_EQ(record.wpm, tally.wordsPerMinute());
        EXPECT_FALSE(record.minuteWpm.empty());
    }
}

TEST(TypingReport, TheLoseScreenOpensTheReportAndTheGameIsInTheHistoryAndOnTheBoard) {
    // The rating prompt is dismissed first, and a frame passes before the report button on the end
    // panel is clicked.
    PlayedGame game(botGame(6, 10, 40) +
                    "click RateCanvas/Frame/No\nframes 1\nclick Canvas/EndPanel/ReportButton\nframes 1\n");
    ASSERT_EQ(game.code, 0) << game.err.str();
    EXPECT_TRUE(game.w->findExact("ReportCanvas")->getComponent<Canvas>()->enabled());
    const auto* summary = game.w->findExact("ReportCanvas/Panel/Summary")->getComponent<Text>();
    EXPECT_THAT(summary->text, HasSubstr("words per minute"));
    EXPECT_THAT(summary->text, HasSubstr("#1 on the board"));
    // The heat map shows the English keyboard: Q first, and the unused cells of the longest row hidden.
    EXPECT_EQ(game.w->findExact("ReportCanvas/Panel/Key1_1/Label")->getComponent<Text>()->text, "Q");
    EXPECT_FALSE(game.w->findExact("ReportCanvas/Panel/Key1_11")->activeSelf());

    // A second history opened on the same directory sees what the game wrote to disk, not the
    // state held by the running game.
    const TypingHistory history(game.w->options().dataDirectory, "ENG", game.w->log());
    ASSERT_EQ(history.games().size(), 1u);
    ASSERT_EQ(history.board().size(), 1u);
    EXPECT_EQ(history.board()[0].score, game.report().lastRecord().score);
    EXPECT_GT(history.board()[0].score, 0);
}

TEST(TypingReport, AGameThatGoesOnAfterALastDefenseStaysOneGame) {
    // The castle falls twice here, once before the continue and once ten seconds after it, so a
    // record added at each defeat would leave two entries.
    PlayedGame game(botGame(6, 10, 30) +
                    "set GameManager GameManager.totalMoney 500\nclick RateCanvas/Frame/No\n"
                    "frames 1\nclick Canvas/EndPanel/ContinueButton\nwait 10\n"
                    "call Canvas UserInterface.lose\nframes 1\n");
    ASSERT_EQ(game.code, 0) << game.err.str();
    const TypingHistory history(game.w->options().dataDirectory, "ENG", game.w->log());
    EXPECT_EQ(history.games().size(), 1u);
    EXPECT_EQ(history.board().size(), 1u);
}

TEST(LocalBoard, TheLeaderboardButtonsOpenTheTenBestOfTheLanguage) {
    WorldOptions options;
    GameWorld w("", options);
    {
        // The inner block ends this history before the world boots, so the menu finds the fourteen
        // games already recorded.
        TypingHistory history(w->options().dataDirectory, "ENG", w->log());
        for (int i = 0; i < 14; ++i) {
            GameRecord g;
            g.id = "game" + std::to_string(i);
            g.date = "2026-12-2" + std::to_string(i % 10);
            // 5 and 14 share no factor, so the scores come in mixed order without repeats. The top
            // score has i = 11, as 55 % 14 = 13, which is why the first line later shows wave 11.
            g.score = 100 * ((i * 5) % 14);  // each of 0..1300 once
            g.wave = i;
            history.record(g);
        }
        // Fourteen games go in and the scores 0 to 300 drop out, leaving 1300 down to 400.
        EXPECT_EQ(history.board().size(), TypingHistory::BOARD_SIZE);
        EXPECT_EQ(history.board().front().score, 1300);
        EXPECT_EQ(history.board().back().score, 400);
    }
    w.boot();
    ScriptDriver driver;
    std::ostringstream out, err;
    ASSERT_EQ(driver.run(*w, driver.parse("click Canvas/Menu/LeaderboardButton\nframes 1\n"), out, err), 0)
        << err.str();
    EXPECT_TRUE(w->findExact("BoardCanvas")->getComponent<Canvas>()->enabled());
    auto cell = [&](const char* path) {
        return w->findExact(std::string("BoardCanvas/Panel/") + path)->getComponent<Text>()->text;
    };
    EXPECT_EQ(cell("Line1/Place"), "1.");
    EXPECT_EQ(cell("Line1/Score"), "1300");
    EXPECT_EQ(cell("Line1/Wave"), "11");
    EXPECT_EQ(cell("Line10/Place"), "10.");
    EXPECT_EQ(cell("Line10/Score"), "400");
    EXPECT_EQ(cell("Heading/Score"), "Score");
    // The label object exists even when there are games to list; only its text is blank.
    EXPECT_EQ(cell("Empty"), "");
    // The other languages' boards are their own.
    ASSERT_EQ(driver.run(*w,
                         driver.parse("click BoardCanvas/Panel/Close\nframes 1\n"
                                      "click Canvas/Menu/LanguageRight\nframes 1\n"
                                      "click Canvas/Menu/LeaderboardButton\nframes 1\n"),
                         out, err),
              0)
        << err.str();
    // German, the language to the right: its own words on an empty board.
    EXPECT_EQ(cell("Empty"), "In dieser Sprache noch kein Spiel gespielt.");
    EXPECT_EQ(cell("Line1/Score"), "");
    EXPECT_EQ(cell("Heading/Score"), "");
    EXPECT_THAT(cell("Title"), HasSubstr("Deutsch"));
}

TEST(TypingHistory, KeepsTheLastGamesAndTheTrendBounded) {
    ScratchDirectory dir;
    Log log;
    log.setEcho(false);
    TypingHistory history(dir.path(), "RUS", log);
    for (int i = 0; i < 70; ++i) {
        GameRecord g;
        g.id = "g" + std::to_string(i);
        g.wpm = i;
        g.letters[u'Ж'] = {4, 1, 2.0, 3};
        history.record(g);
    }
    EXPECT_EQ(history.games().size(), TypingHistory::KEPT_GAMES);
    const auto trend = history.trend();
    ASSERT_EQ(trend.size(), TypingHistory::TREND_GAMES);
    // Games 50 to 69 remain, oldest first, so the trend spans the last twenty.
    EXPECT_EQ(trend.front(), 50);
    EXPECT_EQ(trend.back(), 69);
    // Each game adds 4 checks of the letter, and 80 / 4 shows that the sum covers twenty games,
    // not all those recorded.
    EXPECT_EQ(history.recentLetters().at(u'Ж').checked, 80);
    // What was saved reads back the same, Cyrillic letters included.
    const TypingHistory again(dir.path(), "RUS", log);
    EXPECT_EQ(again.games().size(), TypingHistory::KEPT_GAMES);
    EXPECT_EQ(again.games().back().letters.at(u'Ж').missed, 1);
}

TEST(TypingHistory, ADamagedFileIsSetAsideAndTheGameStartsAfresh) {
    ScratchDirectory dir;
    Log log;
    log.setEcho(false);
    // Three kinds of damage: JSON cut off midway, valid JSON with an array at the top, and a game
    // entry that has nothing but a score.
    for (const char* content : {"{\"games\": [", "[1, 2]", "{\"games\": [{\"score\": 3}]}"}) {
        SCOPED_TRACE(content);
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the history opens the file.
        std::ofstream(dir.path() / "history-ENG.json") << content;
        TypingHistory history(dir.path(), "ENG", log);
        EXPECT_TRUE(history.games().empty());
        bool setAside = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            setAside = setAside || entry.path().filename().string().rfind("history-ENG.json.corrupt-", 0) == 0;
        EXPECT_TRUE(setAside);
        // Without emptying the directory, the file set aside in one round would satisfy the check
        // in the next.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
    }
}

}  // namespace
