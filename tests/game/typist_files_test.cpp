/*
 * Checks the typist's files on disk: the typing history with its board, and the player's own word
 * lists. The history is tested by killing a child process in the middle of its saves and reading
 * the directory back in the parent. The word lists are tested first through the loader alone, then
 * through a booted game whose word bank has to take them up. A last test compares the letters the
 * loader accepts with the keyboards in the scene file, so that the two cannot drift apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "game/duel/own_words.hpp"
#include "game/duel/word_bank.hpp"
#include "game/typist/typing_history.hpp"
#include "platform/services/log.hpp"
#include "platform/services/text.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::HasSubstr;

namespace {

// --- a kill during a write --------------------------------------------------------------------------------

GameRecord numbered(int i) {
    // The fields are derived from i, so a record read back tells which game it was and whether its
    // parts belong together. With i = 30 the score and the letters' checked count are both 30,
    // while i / 3 is whole-number division and gives 10.
    GameRecord g;
    g.id = "g" + std::to_string(i);
    g.score = i;
    g.wpm = i;
    for (char16_t c = u'A'; c <= u'Z'; ++c) g.letters[c] = {i, i / 3, 0.1 * i, i};
    return g;
}

// Parent and child share one directory. The child saves without end, the parent waits for the
// first save, sleeps a little, kills the child and opens the files itself. Files left by one round
// are the starting point of the next.
TEST(TypingHistory, TheBoardAndHistorySurviveAKillDuringAWrite) {
    ScratchDirectory dir;
    Log log;
    log.setEcho(false);
    // A writer that never stops saving is killed at a different moment each round; whatever it was doing,
    // both files read back whole (an older or a newer game count), nothing is set aside, no temporary
    // file is left behind to be read.
    int previous = 0;
    for (int round = 0; round < 12; ++round) {
        int ready[2];
        // Has to come before the fork so that both processes hold the pipe's ends.
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // From here the child runs alone. It leaves only through _exit or the kill, so it
            // never returns into the test runner and the remaining tests are not run twice.
            Log quiet;
            quiet.setEcho(false);
            TypingHistory history(dir.path(), "ENG", quiet);
            // Numbering goes on from the last game that survived, so scores rise from round to
            // round and the newest game is also the best one.
            for (int i = previous + 1;; ++i) {
                history.record(numbered(i));
                // Killed only once it has saved a game of this round.
                if (i == previous + 1 && write(ready[1], "1", 1) != 1) _exit(1);
            }
        }
        char byte = 0;
        // The parent must give up its copy of the write end. If the child died before reporting,
        // the read below would otherwise wait for ever; this way it sees the end of the pipe and
        // the assertion fails.
        close(ready[1]);
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // The wait grows from 500 microseconds in round 0 to 14,800 in round 11, so the kill falls
        // at different points of the saving.
        usleep(static_cast<useconds_t>(500 + 1300 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Makes sure the kill ended the child, and not its own _exit(1) after a failed write to
        // the pipe.
        ASSERT_TRUE(WIFSIGNALED(status));

        const TypingHistory history(dir.path(), "ENG", log);
        // Both lists must hold something before back() and front() are called on them below.
        ASSERT_FALSE(history.games().empty()) << "round " << round;
        ASSERT_FALSE(history.board().empty()) << "round " << round;
        const int last = history.games().back().score;
        // Holds because the child reported only after record() had returned for game previous + 1,
        // so at least that game must be on disk.
        EXPECT_GT(last, previous);
        // The letters have to come from the same game as the score; a record mixed from two saves
        // would differ here.
        EXPECT_EQ(history.games().back().letters.at(u'Q').checked, last);
        // The board holds the best ten of what was kept, the history's newest game among them or just past.
        EXPECT_GE(history.board().front().score, last - 1);
        // Taken from what was read back and not from what the child attempted, which the parent
        // cannot know.
        previous = last;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
    }
}

// --- word lists of one's own -------------------------------------------------------------------------------

struct ListCase {
    const char* name;
    // The name carries meaning: the part before the underscore is the keyboard's code and the
    // digit is the word length the list takes.
    const char* file;
    const char* content;
    const char* expected;  // in the refusal, "" when accepted
};

TEST(OwnWords, BadListsAreRefusedWithTheirFileAndLine) {
    // Lines are counted from 1, so the third word is reported as :3:. The offending letter is
    // named in upper case while the word is quoted as written, as in 'Ñ' in 'ñus'. The last three
    // rows pin down what must be accepted, and that each language is held to its own letters.
    const ListCase cases[] = {
        {"a letter off the keyboard", "ENG_3.txt", "cat\ndog\nñus\n",
         "ENG_3.txt:3: 'Ñ' in 'ñus' is not on the ENG keyboard"},
        {"a Cyrillic word in English", "ENG_4.txt", "tree\nдом\n", "ENG_4.txt:2:"},
        {"a word of the wrong length", "ENG_5.txt", "apple\npear\n",
         "ENG_5.txt:2: 'pear' has 4 letters; this list takes words of 5"},
        {"an empty list", "ENG_6.txt", "", "ENG_6.txt: the list is empty"},
        {"an empty line", "ENG_3.txt", "cat\n\ndog\n", "ENG_3.txt:2: empty line"},
        {"not UTF-8", "ENG_3.txt", "ca\xff\n", "ENG_3.txt: not UTF-8 text"},
        {"lower case and Windows line ends", "ENG_3.txt", "cat\r\ndog\r\n", ""},
        {"Turkish dotless and dotted i", "TR_3.txt", "kız\nçiş\n", ""},
        {"Turkish has no W", "TR_3.txt", "kız\nwok\n", "TR_3.txt:2: 'W' in 'wok' is not on the TR keyboard"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        // Binary mode keeps the \r\n and the stray \xff byte as they are. The stream is a
        // temporary that closes at the end of the statement, so the list is complete on disk
        // before it is loaded.
        std::ofstream(dir.path() / c.file, std::ios::binary) << c.content;
        // Cuts the name at the underscore: "ENG_3.txt" gives "ENG" and "TR_3.txt" gives "TR".
        const std::string code = std::string(c.file).substr(0, std::string(c.file).find('_'));
        const OwnWords own = loadOwnWords(dir.path(), code);
        // Looks at the first character, which is the terminating zero when nothing is expected,
        // that is, when the list is to be accepted.
        if (*c.expected) {
            // The message has to name the directory too, so that a player can tell which copy of
            // the file is meant.
            EXPECT_THAT(own.error, HasSubstr(dir.path().string()));
            EXPECT_THAT(own.error, HasSubstr(c.expected));
            // A refused list must not leave a part of its words behind, even if the lines before
            // the bad one were good.
            EXPECT_FALSE(own.any());
        } else {
            EXPECT_EQ(own.error, "");
            EXPECT_TRUE(own.any());
        }
    }
}

TEST(OwnWords, ReplaceTheLanguagesListsInTheGameAndABadOneKeepsThemAll) {
    WorldOptions options;
    ScratchDirectory words;
    // The option is set and the files are written before the world is made and booted, so they are
    // in place when the lists are loaded.
    options.wordsDirectory = words.path();
    std::ofstream(words.path() / "ENG_3.txt") << "cat\ndog\n";
    std::ofstream(words.path() / "ENG_5.txt") << "apple\nlemon\n";
    std::ofstream(words.path() / "GER_3.txt") << "öl\n";  // refused: only German is kept as shipped
    GameWorld w("", options);
    w.boot();
    // The same bank is read again after the menu is loaded below, so it has to outlive the change
    // of scene.
    WordBank& bank = *w->findObjectOfType<WordBank>(true);
    // The files are in lower case and the bank holds upper case, so the words are converted on the
    // way in.
    EXPECT_EQ(bank.words_3, (std::vector<std::u16string>{u"CAT", u"DOG"}));
    EXPECT_EQ(bank.words_5, (std::vector<std::u16string>{u"APPLE", u"LEMON"}));
    // A length without a file keeps the language's own list.
    EXPECT_GT(bank.words_4.size(), 100u);

    w->services().settings->setInt("Language", 1);
    w->loadScene("Menu");
    w.frames(3);
    // More than a hundred words shows that neither the two-word English list nor the refused
    // German one is in use.
    EXPECT_GT(bank.words_3.size(), 100u);
    // Both phrases must stand in one line, so the reason and its consequence are told together.
    // The search starts at 0 to take in whatever was logged during boot.
    bool logged = false;
    for (const auto& line : w->log().since(0))
        logged = logged || (line.find("GER_3.txt:1: 'öl' has 2 letters") != std::string::npos &&
                            line.find("keeps its own GER lists") != std::string::npos);
    EXPECT_TRUE(logged);
}

TEST(OwnWords, AWordsFolderInTheDataDirectoryIsUsedWithoutTheOption) {
    // The world is made first because its options name the data directory; the folder then has to
    // exist before boot.
    GameWorld w;
    std::filesystem::create_directories(w->options().dataDirectory / "words");
    std::ofstream(w->options().dataDirectory / "words" / "ENG_9.txt") << "pineapple\n";
    w.boot();
    EXPECT_EQ(w->findObjectOfType<WordBank>(true)->words_9, (std::vector<std::u16string>{u"PINEAPPLE"}));
}

// The letters the lists are held to are those of the scene's keyboards.
TEST(OwnWords, TheKeyboardLettersAreThoseOfTheGameScenesKeyboards) {
    std::ifstream in(sourcePath("scenes/Game.json"));
    std::stringstream text;
    text << in.rdbuf();
    const auto scene = nlohmann::json::parse(text.str());
    std::map<std::string, std::u16string> found;
    // A std::function because the walk calls itself. The keyboard's code is handed down, so a
    // button belongs to the nearest keyboard above it, however deep it lies.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& keyboard) {
        // A copy, so that entering a keyboard changes the code for its own children and not for
        // its siblings.
        std::string kb = keyboard;
        const std::string name = o.value("name", "");
        // "KeyboardENG" and the like, not "KeyboardMain".
        static const std::map<std::string, std::string> KEYBOARDS = {{"KeyboardENG", "ENG"}, {"KeyboardGER", "GER"},
                                                                     {"KeyboardESP", "ESP"}, {"KeyboardPOR", "POR"},
                                                                     {"KeyboardRUS", "RUS"}, {"KeyboardTR", "TR"}};
        if (auto it = KEYBOARDS.find(name); it != KEYBOARDS.end()) kb = it->second;
        if (!kb.empty() && o.contains("components"))
            for (const auto& c : o["components"])
                if (c.value("type", "") == "KeyboardButton") {
                    // Relies on the scene's layout: the label is the first component of the
                    // button's first child. If the buttons are rebuilt in another shape, this path
                    // has to follow.
                    const auto& label = o["children"][0]["components"][0]["text"];
                    std::u16string letter = utf8ToUtf16(label.get<std::string>());
                    if (c.value("turkishLetterI", false)) letter.assign(1, u'I');
                    found[kb] += letter;
                }
        if (o.contains("children"))
            for (const auto& child : o["children"]) walk(child, kb);
    };
    for (const auto& o : scene["objects"]) walk(o, "");
    // Without this, a walk that found no keyboards would leave the loop below empty and the test
    // would pass.
    ASSERT_EQ(found.size(), 6u);
    for (const auto& [code, letters] : found) {
        SCOPED_TRACE(code);
        // Sorted copies are compared, so the order of the keys is free, but a letter that is
        // missing, extra or doubled on either side still fails.
        std::u16string a(letters), b(keyboardLetters(code));
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
    }
}

}  // namespace
