/*
 * Checks that games can be repeated: recorded replays, the daily game that is the same for
 * everyone, and the practice mode's leaning towards weak letters. Replay tests that need a whole
 * process run the game binary through a shell and compare its exit code and printed dumps. The
 * others call the parser directly or drive a world in this process with a script. Repeatability
 * rests on seeds throughout, so the order in which a test seeds, boots and draws is part of what
 * it checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/app/typist_bot.hpp"
#include "game/duel/game_manager.hpp"
#include "game/duel/word_bank.hpp"
#include "game/typist/play_mode.hpp"
#include "game/typist/typing_history.hpp"
#include "game/typist/typing_report.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "platform/app/replay.hpp"
#include "platform/app/script.hpp"
#include "platform/services/errors.hpp"
#include "platform/services/random.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::HasSubstr;

namespace {

struct BinaryRun {
    std::string output;
    // Stays -1 when the program did not end by itself, for instance when a signal stopped it, so
    // it cannot be taken for an exit code.
    int code = -1;
};

// Runs the binary and waits for it to finish. The arguments go through the shell as they are, so a
// path with a space in it would be split. Standard error is joined to the output, so that refusal
// messages can be searched and printed as well.
BinaryRun runWordhold(const std::string& arguments) {
    const std::string command = std::string(WORDHOLD_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    BinaryRun run;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose waits for the program and returns a wait status, not the exit code itself; the code
    // can be taken out only after a normal exit.
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Finds the last dump in the output and cuts it off at the end of its line. If no line end
// follows, the count is larger than what is left and substr stops at the end of the text. Without
// a dump the result is empty, which callers have to check before comparing.
std::string lastDump(const std::string& output) {
    const auto at = output.rfind("{\"frame\"");
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

// --- replays -------------------------------------------------------------------------------------------------

TEST(Replay, ARecordedGameReplayedHeadlessGivesIdenticalDumps) {
    ScratchDirectory dir;
    // Everything a player does: a click on Start, typing with slips, a shortcut key, a pause and back.
    std::ofstream(dir.path() / "play.txt") << "click Canvas/Menu/StartButton\nframes 3\nbot 7 8\nwait 45\n"
                                              "key 4\nframes 2\nclick Canvas/GamePanel/PauseButton\nframes 30\n"
                                              "click Canvas/PausePanel/ContinueButton\nwait 20\ndump\n";
    // The second run's script gives no input; whatever happens in that game has to come from the
    // recording.
    std::ofstream(dir.path() / "end.txt") << "dump\n";
    const auto recording = (dir.path() / "game.wreplay").string();
    // Seed and language are given to this run alone. The replayed run gets neither, so it must
    // find them in the recording to arrive at the same dump.
    const BinaryRun original = runWordhold("--headless --seed 5 --system-language de --script " +
                                           (dir.path() / "play.txt").string() + " --record " + recording);
    ASSERT_EQ(original.code, 0) << original.output;
    const BinaryRun replayed =
        runWordhold("--headless --replay " + recording + " --script " + (dir.path() / "end.txt").string());
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    const std::string a = lastDump(original.output), b = lastDump(replayed.output);
    // Two runs without a dump would compare as equal, so an empty one is ruled out first.
    ASSERT_FALSE(a.empty());
    EXPECT_THAT(a, HasSubstr("\"scene\":\"Game\""));
    // Compared inside EXPECT_TRUE so that a failure prints the position of the first difference
    // and not two whole dumps. The four-iterator form of mismatch stops at the end of the shorter
    // text.
    EXPECT_TRUE(a == b) << "the replay parts from the game at character "
                        << std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    // Not a run in which nothing happened.
    const auto dump = nlohmann::json::parse(a);
    for (const auto& o : dump["objects"])
        if (o["components"].contains("GameManager")) {
            EXPECT_GT(o["components"]["GameManager"]["currentScore"], 0);
        }
}

TEST(Replay, TheBestGameOfALanguageKeepsItsReplayAndItPlaysBackToTheSameLoseScreen) {
    ScratchDirectory dir;
    // The expect line makes the run fail if the game has not been lost by then, so the summary
    // dumped afterwards belongs to a finished game.
    std::ofstream(dir.path() / "play.txt") << "click Canvas/Menu/StartButton\nframes 3\nbot 2 20\nwait 600\n"
                                              "expect Canvas UserInterface.onLoseScreen true\n"
                                              "dump ReportCanvas/Panel/Summary\n";
    std::ofstream(dir.path() / "end.txt") << "expect Canvas UserInterface.onLoseScreen true\n"
                                             "dump ReportCanvas/Panel/Summary\n";
    // Only the first run is pointed at this directory; the replay gets no such option, and the
    // history is counted at the end to show that it stayed untouched.
    const auto data = dir.path() / "data";
    const BinaryRun played = runWordhold("--headless --seed 3 --data-dir " + data.string() + " --script " +
                                         (dir.path() / "play.txt").string());
    ASSERT_EQ(played.code, 0) << played.output;
    const auto best = data / "replays" / "best-ENG.wreplay";
    // The header is read from this file next, so the test stops here if it was not written.
    ASSERT_TRUE(std::filesystem::exists(best));
    EXPECT_TRUE(std::filesystem::exists(data / "replays" / "last.wreplay"));
    EXPECT_EQ(readReplayHeader(best).game["mode"], "normal");
    const BinaryRun replayed =
        runWordhold("--headless --replay " + best.string() + " --script " + (dir.path() / "end.txt").string());
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    // Works because the script dumps a single object, the summary, which is therefore the first in
    // the list.
    const auto summary = [](const std::string& output) {
        return nlohmann::json::parse(lastDump(output))["objects"][0]["components"]["Text"]["text"].get<std::string>();
    };
    // Fixes what the first run shows before comparing, so two equal but wrong summaries cannot
    // pass.
    EXPECT_THAT(summary(played.output), HasSubstr("#1 on the board"));
    EXPECT_EQ(summary(played.output), summary(replayed.output));
    // The replay kept nothing in the player's data: the history still holds the one game.
    const TypingHistory history(data, "ENG", *std::make_unique<Log>());
    EXPECT_EQ(history.games().size(), 1u);
}

// Covers two layers: the program turns a version mismatch into exit code 2 and a message, while
// parseReplay throws for malformed text and names the file and line.
TEST(Replay, FilesOfAnotherVersionOrMalformedOnesAreRefusedWithAReason) {
    ScratchDirectory dir;
    const auto file = dir.path() / "r.wreplay";
    // Each call replaces the file's content, and the stream is closed before the program is
    // started.
    auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
    const std::string header =
        R"({"wordholdReplay":1,"version":"0.1","seed":1,"systemLanguage":"en","today":"2026-01-02","screen":[800,600,96],"files":{}})";
    // The frame is well formed, so the version is the only thing left to refuse.
    write(header + "\n[0.016]\n");
    BinaryRun run = runWordhold("--headless --replay " + file.string());
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.output, HasSubstr("recorded by Wordhold 0.1"));

    struct Bad {
        std::string text;
        std::string expected;
    };
    for (const Bad& bad : {Bad{"", ": empty file"}, Bad{"{\"x\":1}\n", ":1: not a Wordhold replay"},
                           Bad{header + "\n[0.016]\n[0.016, 1, {\"k\": [999]}]\n", ":3: unknown key code"},
                           Bad{header + "\n[0.016, 0]\n", ":2: a run of frames"}, Bad{header + "\n{oops\n", ":2:"}}) {
        SCOPED_TRACE(bad.text);
        try {
            parseReplay(bad.text, "r.wreplay");
            // Reached only when the parser returns without throwing, which would mean a bad file
            // was accepted.
            ADD_FAILURE() << "accepted";
        } catch (const ResourceError& e) {
            EXPECT_THAT(e.what(), HasSubstr("r.wreplay" + bad.expected));
        }
    }
}

// Writes six frames and reads them back. Neighbouring idle frames with the same time step become
// one line, but the parsed replay must have all six again.
TEST(Replay, TheFileFoldsIdleFramesAndReadsBackFrameForFrame) {
    Replay r;
    r.header.version = "1.0";
    // A file's content is itself JSON with quotes, so it has to be escaped inside the header line.
    r.header.files["data/settings.json"] = "{\"Language\": 4}";
    r.header.game = {{"mode", "daily"}};
    ReplayFrame idle;
    idle.dt = 1.0f / 60.0f;
    ReplayFrame typed = idle;
    // Two Cyrillic letters and a quote test both the encoding and the escaping of typed text.
    typed.text = "ЖЁ\"";
    typed.keys = {KeyCode::Digit3, KeyCode::Escape};
    typed.pointers = {{PointerEvent::Phase::Press, {10.25f, 300.5f}, 3}};
    typed.screen = ReplayFrame::ScreenSize{1280, 720, 96.5f};
    ReplayFrame odd = idle;
    // Idle like the others but with its own time step, so it cannot join a run, and it parts the
    // last idle frame from the first three. Its many digits also have to survive the way through
    // text.
    odd.dt = 0.0123456789f;
    r.frames = {idle, idle, idle, typed, odd, idle};
    const std::string text = serialiseReplay(r);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);  // header, 3 idle, typed, odd, idle
    const Replay back = parseReplay(text, "x");
    // The sizes must agree before both lists are read by the same index.
    ASSERT_EQ(back.frames.size(), r.frames.size());
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        // Compared exactly on purpose: a time step that came back slightly changed would let a
        // replay drift away from its game.
        EXPECT_EQ(back.frames[i].dt, r.frames[i].dt) << i;
        EXPECT_EQ(back.frames[i].text, r.frames[i].text) << i;
        EXPECT_EQ(back.frames[i].keys, r.frames[i].keys) << i;
        EXPECT_EQ(back.frames[i].screen.has_value(), r.frames[i].screen.has_value()) << i;
    }
    // Index 3 is the typed frame, the only one with a pointer and a screen size.
    EXPECT_EQ(back.frames[3].pointers[0].position.y, 300.5f);
    EXPECT_EQ(back.frames[3].screen->dpi, 96.5f);
    EXPECT_EQ(back.header.files, r.header.files);
    EXPECT_EQ(back.header.game["mode"], "daily");
}

// --- the daily game ------------------------------------------------------------------------------------------

TEST(Daily, TheSeedIsTheSameForOneDateAndDiffersOnTheNext) {
    EXPECT_EQ(dailySeed("2026-12-26"), dailySeed("2026-12-26"));
    EXPECT_NE(dailySeed("2026-12-26"), dailySeed("2026-12-27"));
    // The step into a new year changes every part of the date and must change the seed as well.
    EXPECT_NE(dailySeed("2026-12-31"), dailySeed("2027-01-01"));
}

// The day's first words and the first endless wave, from the menu's Daily button.
struct DailyStart {
    std::vector<std::u16string> words;
    std::vector<EnemyType> wave;
    std::string ghostLine;
};

// Starts the day's game from the menu in a world with the given seed and returns what the game
// then deals. Since the seed is the caller's choice, two results for one date can agree only if
// the daily game does not depend on it.
DailyStart playDaily(const std::string& date, std::uint64_t worldSeed, const std::string& extra = "") {
    WorldOptions options;
    options.today = date;
    options.seed = worldSeed;
    GameWorld w("", options);
    w.boot();
    ScriptDriver driver;
    // Has to come before the script is parsed and run, because it supplies the bot command used
    // there.
    registerTypistBot(driver);
    std::ostringstream out, err;
    // The menu's frames differ from run to run; the day's game does not care.
    EXPECT_EQ(driver.run(*w,
                         driver.parse("frames " + std::to_string(worldSeed % 7) +
                                      "\nclick Canvas/Menu/DailyButton\n"
                                      "frames 3\nbot 5 0\nwait 20\n" +
                                      extra),
                         out, err),
              0)
        << err.str();
    DailyStart start;
    // The words and the wave are drawn after the script, in the same order in each run, so they
    // depend on the state that the played part of the game left behind.
    for (int i = 0; i < 8; ++i) start.words.push_back(w->findObjectOfType<WordBank>(true)->getWord(EnemyType::CAMEL));
    start.wave = w->findObjectOfType<EnemySpawner>()->createEndlessWave();
    start.ghostLine = w->findExact("GhostCanvas/GhostLine")->getComponent<Text>()->text;
    EXPECT_EQ(w->findObjectOfType<PlayMode>(true)->mode, "daily");
    return start;
}

TEST(Daily, EveryPlayerMeetsTheSameGameOnTheSameDay) {
    // a and b share the date but not the seed; a and c share the seed but not the date. So a
    // difference in c can come only from the date.
    const DailyStart a = playDaily("2026-12-26", 1), b = playDaily("2026-12-26", 99), c = playDaily("2026-12-27", 1);
    EXPECT_EQ(a.words, b.words);
    EXPECT_EQ(a.wave, b.wave);
    EXPECT_NE(a.words, c.words);
    // The line carries the challenge's date here; the next test shows the text it has once a kept
    // game is there to race.
    EXPECT_EQ(a.ghostLine, "Daily challenge 2026-12-26");
}

TEST(Daily, TheDaysBestGameIsKeptAsAGhostAndRacedTheNextTime) {
    WorldOptions options;
    options.today = "2026-12-26";
    GameWorld w("", options);
    w.boot();
    ScriptDriver driver;
    registerTypistBot(driver);
    std::ostringstream out, err;
    // Plays a daily game, ends it by calling lose directly, answers the rating question with No
    // and restarts. The ghost is kept at the loss and raced in the second game, so this order
    // cannot be changed.
    ASSERT_EQ(driver.run(*w,
                         driver.parse("click Canvas/Menu/DailyButton\nframes 3\nbot 6 5\nwait 40\n"
                                      "call Canvas UserInterface.lose\nframes 1\nclick RateCanvas/Frame/No\n"
                                      "frames 1\nclick Canvas/EndPanel/RestartButton\nframes 3\nwait 10\n"),
                         out, err),
              0)
        << err.str();
    EXPECT_TRUE(std::filesystem::exists(w->options().dataDirectory / "daily-ghost-ENG.json"));
    const TypingReport& report = *w->findObjectOfType<TypingReport>();
    // Asked for at the world's present time, with no frame run in between, so it must agree with
    // the line on the screen. The pair holds the wave first and the points second.
    const auto ghost = report.ghostAt(w->time().time());
    ASSERT_TRUE(ghost.has_value());
    EXPECT_THAT(w->findExact("GhostCanvas/GhostLine")->getComponent<Text>()->text,
                HasSubstr("Ghost: " + std::to_string(ghost->second) + "\u00a0points, wave\u00a0" +
                          std::to_string(ghost->first)));
}

TEST(Daily, AGhostOfAnotherDayIsRefusedWithAClearMessage) {
    ScratchDirectory dir;
    const auto file = dir.path() / "ghost.wreplay";
    // Written with the running program's own version so that the file is not refused for its
    // version, which leaves the date as the reason.
    std::ofstream(file) << R"({"wordholdReplay":1,"version":")" << wordholdApplication().version
                        << R"(","seed":1,"systemLanguage":"en","today":"2026-12-25",)"
                        << R"("screen":[800,600,96],"files":{},"game":{"mode":"daily","timeline":[]}})"
                        << "\n";
    std::ofstream(dir.path() / "s.txt") << "frames 1\n";
    const BinaryRun run = runWordhold("--headless --date 2026-12-26 --ghost " + file.string() + " --script " +
                                      (dir.path() / "s.txt").string());
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.output, HasSubstr("is the daily game of 2026-12-25; today's is 2026-12-26"));
    // The same file is accepted when the date matches, which shows that the first refusal was
    // about the day and not about the file.
    const BinaryRun same = runWordhold("--headless --date 2026-12-25 --ghost " + file.string() + " --script " +
                                       (dir.path() / "s.txt").string());
    EXPECT_EQ(same.code, 0) << same.output;
}

// --- practice ------------------------------------------------------------------------------------------------

TEST(Practice, TheDrawFavoursWeakLettersOverManyDraws) {
    // ZAP and ZOO are the two words of ten with a Z, so an even draw picks one of them in about
    // 4,000 of 20,000 draws.
    std::vector<std::u16string> list;
    for (const char16_t* w : {u"ZAP", u"CAT", u"DOG", u"SUN", u"ZOO", u"MAP", u"PEN", u"BUS", u"HAT", u"LOG"})
        list.push_back(w);
    PracticeDraw draw;
    std::map<char16_t, LetterRecord> letters;
    letters[u'Z'] = {20, 8, 10, 12};  // often missed, and slow
    // Covers the other fifteen letters of the list with one common record, so Z alone stands out.
    for (char16_t c : std::u16string(u"ACTDOGSUNMPEBHL")) letters[c] = {20, 0, 4, 20};
    draw.setWeakness(letterWeakness(letters));
    ASSERT_GT(draw.weakness().at(u'Z'), 0.4);
    // A letter without a weakness is left out of the map altogether instead of being held with a
    // value of 0.
    EXPECT_EQ(draw.weakness().count(u'A'), 0u);
    // A fixed seed makes the counts the same on each run, so the limits below cannot fail by
    // chance.
    Random random(3);
    int withZ = 0;
    constexpr int DRAWS = 20000;
    // draw returns an index into the list, and the comparison adds 1 for a word with a Z and 0
    // otherwise.
    for (int i = 0; i < DRAWS; ++i) withZ += list[draw.draw(list, random)].find(u'Z') != std::u16string::npos;
    // Two words in ten have a Z: a plain draw gives them a fifth of the draws.
    EXPECT_GT(withZ, DRAWS * 2 / 5);
    // No weak letters: as even as the plain draw.
    draw.setWeakness({});
    withZ = 0;
    for (int i = 0; i < DRAWS; ++i) withZ += list[draw.draw(list, random)].find(u'Z') != std::u16string::npos;
    // Allows 400 either way around 4,000, wide enough for ordinary scatter and far below the 8,000
    // of the weak-letter draw.
    EXPECT_NEAR(withZ, DRAWS / 5.0, DRAWS / 50.0);
}

// Two generators with one seed run side by side: the game's shared one behind getWord and a
// separate plain one. In a normal game they must pick the same word every time, which fails as
// soon as a draw uses one number more or fewer.
TEST(Practice, ANormalGamesDrawsAreThePlainDrawOfTheSharedGenerator) {
    for (const char* mode : {"normal", "practice"}) {
        SCOPED_TRACE(mode);
        GameWorld w;
        w.boot();
        w->findObjectOfType<PlayMode>(true)->setMode(mode);
        // A weak Z, as if from the history.
        std::map<char16_t, LetterRecord> letters;
        letters[u'Z'] = {30, 15, 10, 15};
        // Set in both modes, so the normal game has a weakness at hand and must ignore it.
        w->findObjectOfType<PlayMode>(true)->practiceDraw().setWeakness(letterWeakness(letters));
        WordBank& bank = *w->findObjectOfType<WordBank>(true);
        // Seeded after boot, so numbers drawn while starting up do not put the two generators out
        // of step.
        w->random().seed(77);
        Random plain(77);
        int same = 0;
        // The bank draws first and the plain generator picks from the same list, words_5, which is
        // the one used for a spearman. The upper bound of range is left out of the draw, so the
        // result is always a valid index.
        for (int i = 0; i < 200; ++i) {
            const std::u16string word = bank.getWord(EnemyType::SPEARMAN);
            same +=
                word == bank.words_5[static_cast<std::size_t>(plain.range(0, static_cast<int>(bank.words_5.size())))];
        }
        if (std::string(mode) == "normal")
            EXPECT_EQ(same, 200);
        else
            EXPECT_LT(same, 150);
    }
}

// Goes the whole way from a history file through the menu button to the weights of the draw, and
// then back to an ordinary game.
TEST(Practice, TheMenusPracticeLeansTheGameTowardTheHistorysWeakLetters) {
    GameWorld w;
    {
        // Written before boot, under the language code the game starts in, so the record is on
        // disk when the game looks for it. The inner block ends this history object before the
        // game opens its own.
        TypingHistory history(w->options().dataDirectory, "ENG", w->log());
        GameRecord g;
        g.id = "earlier";
        // X has 20 in its second field against 40 in the first, while E has 4 against 400, so only
        // X should come out as clearly weak.
        g.letters[u'X'] = {40, 20, 30, 20};
        g.letters[u'E'] = {400, 4, 100, 396};
        history.record(g);
    }
    w.boot();
    ScriptDriver driver;
    std::ostringstream out, err;
    ASSERT_EQ(driver.run(*w, driver.parse("click Canvas/Menu/PracticeButton\nframes 3\n"), out, err), 0) << err.str();
    // The same object is read again after Escape, so it has to survive the change of scene.
    PlayMode& mode = *w->findObjectOfType<PlayMode>(true);
    EXPECT_TRUE(mode.practice());
    EXPECT_GT(mode.practiceDraw().weakness().at(u'X'), 0.4);
    // Back in the menu, Start is the ordinary game again.
    ASSERT_EQ(driver.run(*w, driver.parse("key Escape\nframes 3\n"), out, err), 0) << err.str();
    // Practice must not stick: going back to the menu resets the mode, or the next Start would
    // still lean towards weak letters.
    EXPECT_EQ(mode.mode, "normal");
}

}  // namespace
