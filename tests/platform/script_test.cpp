/*
 * Runs scripts against the driver in two ways: in process on a small fixture world, and through
 * the real binary, whose exit code and printed output are captured. In process, parsing and
 * running are separate steps: malformed text throws from the parse with its line number, while the
 * run returns 0, 1 for a failed expectation or 3 for a command that cannot be carried out. The
 * binary turns malformed text into exit code 2. Fixture components write to one shared journal,
 * which has to be emptied before each test.
 */
#include "platform/app/script.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/recorder.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::HasSubstr;

namespace {

struct Scripts : ::testing::Test {
    TestWorld world{"core"};
    ScriptDriver driver;
    std::ostringstream out;
    std::ostringstream err;
    void SetUp() override {
        // The journal hangs on the type and not on a world, so entries of an earlier test would
        // still be in it.
        Recorder::journal().clear();
        registerFixtureTypes(*world);
        world->loadSceneNow("First");
    }
    // The whole text is parsed before the first command runs, so malformed text throws out of here
    // and gives no exit code. Both streams keep growing over several calls within one test.
    int run(const std::string& text) { return driver.run(*world, driver.parse(text), out, err); }
};

TEST_F(Scripts, TokensKeepJsonValuesWholeAndCommentsStartAToken) {
    // The # in A#2 sits inside a token and stays; the one after the space begins a token and so a
    // comment. The spaces inside the JSON value do not split it.
    EXPECT_EQ(tokenizeScriptLine(R"(set A#2 T.f {"a": [1, "x y"]} # note)", 1),
              (std::vector<std::string>{"set", "A#2", "T.f", R"({"a": [1, "x y"]})"}));
    // The string comes back raw, with its quotes and backslashes, and the escaped quotes do not
    // end it.
    EXPECT_EQ(tokenizeScriptLine(R"(type "say \"hi\" # not a comment")", 1),
              (std::vector<std::string>{"type", R"("say \"hi\" # not a comment")"}));
}

TEST_F(Scripts, MalformedScriptsAreRefusedWithTheLineBeforeAnyFrameRuns) {
    struct Case {
        const char* script;
        int line;
    };
    const Case cases[] = {{"frames 1\nfly away\n", 2}, {"frames -1\n", 1},       {"frames 1\nscreen 800 600 96\n", 2},
                          {"type unquoted\n", 1},      {"key F13\n", 1},         {"set A Recorder.label\n", 1},
                          {"\n\ntype \"open\n", 3},    {"expect A nodot 1\n", 1}};
    for (const Case& c : cases) {
        try {
            driver.parse(c.script);
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << c.script;
        }
    }
    // Two of the scripts open with a valid "frames 1", so a count of zero shows that parsing runs
    // nothing.
    EXPECT_EQ(world->time().frameCount(), 0);
}

TEST_F(Scripts, SetCallAndExpectGoThroughTheFieldTable) {
    // The counter goes 5, then 6 after bump, then 16 after adding 10.
    EXPECT_EQ(run("set A Recorder.counter 5\n"
                  "call A Recorder.bump\n"
                  "call A Recorder.add 10\n"
                  "expect A Recorder.counter 16\n"
                  "set A Recorder.speed 0.1\n"
                  "expect A Recorder.speed 0.1\n"
                  "set A Recorder.peer \"Keeper\"\n"
                  "expect A Recorder.peer \"Keeper\"\n"
                  "set C GameObject.active false\n"
                  "expect C GameObject.active false\n"
                  "expect C GameObject.position [1, 2, 0]\n"),
              0)
        << err.str();
    // The script gave the peer as an object name; the field ends up pointing at a component, the
    // one labelled K.
    EXPECT_EQ(world->findExact("A")->getComponent<Recorder>()->peer->label, "K");
}

TEST_F(Scripts, FailedExpectationExitsOneAndNamesBothValues) {
    EXPECT_EQ(run("frames 2\nexpect A Recorder.counter 3\nframes 100\n"), 1);
    EXPECT_THAT(err.str(), HasSubstr("script:2:"));
    EXPECT_THAT(err.str(), HasSubstr("is 0, expected 3"));
    // The run stops at the failed line, so the hundred frames after it never happen.
    EXPECT_EQ(world->time().frameCount(), 2);
}

TEST_F(Scripts, CommandsThatCannotBeCarriedOutExitThree) {
    // All of these are well formed and fail only when they meet the world: an unknown object,
    // field, component, method or scene, a value of the wrong type, or an object that cannot be
    // clicked.
    const char* cases[] = {"set Nowhere Recorder.counter 1\n",
                           "set A Recorder.nothing 1\n",
                           "set A Missing.counter 1\n",
                           "call A Recorder.fly\n",
                           "call A Recorder.add \"ten\"\n",
                           "set A Recorder.counter \"x\"\n",
                           "load NoSuchScene\n",
                           "click A\n"};
    for (const char* script : cases) {
        err.str("");
        EXPECT_EQ(run(script), 3) << script;
        EXPECT_THAT(err.str(), HasSubstr("script:1:")) << script;
    }
}

TEST_F(Scripts, TypeAndKeyReachTheNextFrameOnly) {
    struct Typist : Component {
        std::string seen;
        bool escape = false;
        void update() override {
            // Appending on each update makes input that lingers into a second frame show up as
            // repeated letters.
            seen += world().input().inputString();
            escape = escape || world().input().getKeyDown(KeyCode::Escape);
        }
    };
    auto* typist = world->createObject("Typist")->addComponent<Typist>();
    // Input gathers until "frames 1" delivers it all at once. The letter and digit keys also count
    // as typed text, while Escape adds none.
    EXPECT_EQ(run("type \"ş\"\nkey a\nkey 1\nkey Escape\nframes 1\n"), 0);
    EXPECT_EQ(typist->seen, "şa1");
    EXPECT_TRUE(typist->escape);
    EXPECT_EQ(run("frames 3\n"), 0);
    EXPECT_EQ(typist->seen, "şa1");
}

TEST_F(Scripts, WaitRunsFramesWhateverTheTimeScaleAndLoadRunsUntilTheNewSceneHadAFrame) {
    world->time().setTimeScale(0);
    // With the time scale at 0 scaled time stands still, so the wait has to count unscaled steps:
    // 1 second at 0.05 makes 20 frames.
    EXPECT_EQ(run("dt 0.05\nwait 1\n"), 0);
    EXPECT_EQ(world->time().frameCount(), 20);
    // No "frames" command stands between the two, so the load itself must have run the frame in
    // which S was updated.
    EXPECT_EQ(run("load Second\nexpect S Recorder.label \"S\"\n"), 0) << err.str();
    EXPECT_EQ(world->sceneName(), "Second");
    EXPECT_THAT(Recorder::journal(), ::testing::Contains("S:update"));
}

TEST_F(Scripts, DumpPrintsOneJsonLineOfTheObjectsUnderAPath) {
    EXPECT_EQ(run("frames 1\nset C GameObject.tag \"Tower\"\ndump C\nlog\n"), 0);
    std::istringstream lines(out.str());
    std::string line;
    // Only the first line is the dump; what "log" prints comes after it and is left unread.
    std::getline(lines, line);
    const auto dump = nlohmann::json::parse(line);
    EXPECT_EQ(dump["frame"], 1);
    EXPECT_EQ(dump["scene"], "First");
    // The object at the path comes first, followed by its child.
    ASSERT_EQ(dump["objects"].size(), 2u);
    EXPECT_EQ(dump["objects"][0]["path"], "C");
    EXPECT_EQ(dump["objects"][0]["tag"], "Tower");
    EXPECT_EQ(dump["objects"][0]["rotation"], 90.0);
    EXPECT_EQ(dump["objects"][1]["path"], "C/D");
    EXPECT_EQ(dump["objects"][1]["components"]["Recorder"]["label"], "D");
    EXPECT_EQ(dump["objects"][1]["components"]["Recorder"]["peer"], nullptr);
}

TEST_F(Scripts, TypeSelectorAndCopyIndexPickObjects) {
    world->createObject("A")->addComponent<Recorder>()->label = "second A";
    // Copies count from one: the scene's own A is the first and the object made above is A#2, so
    // A#3 finds nothing.
    EXPECT_EQ(run("expect A#2 Recorder.label \"second A\"\nexpect @EarlyRecorder EarlyRecorder.label \"E\"\n"), 0)
        << err.str();
    EXPECT_EQ(run("expect A#3 Recorder.label \"x\"\n"), 3);
}

// The real binary, the real scenes.
std::string runBinary(const std::string& script, int& exitCode) {
    // Lives until the function returns, so the script file is there for as long as the binary
    // runs.
    ScratchDirectory dir;
    const auto file = dir.path() / "script.txt";
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the binary opens it.
    std::ofstream(file) << script;
    // popen hands over standard output only, so error messages are merged into it for the tests to
    // see.
    const std::string command = std::string(WORDHOLD_BINARY) + " --headless --script " + file.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // pclose waits for the process and returns a wait status, not an exit code; a process ended by
    // a signal is reported as -1.
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

TEST(HeadlessRunner, LoadsTheGameAndPrintsItAsJson) {
    int code = 0;
    const std::string output = runBinary("load Game\nframes 10\ndump\n", code);
    ASSERT_EQ(code, 0) << output;
    // Other output may come before the dump, so parsing starts at the last place where one begins.
    const auto dump = nlohmann::json::parse(output.substr(output.rfind("{\"frame\"")));
    EXPECT_EQ(dump["scene"], "Game");
    EXPECT_FALSE(dump["objects"].empty());
}

TEST(HeadlessRunner, ExitCodesTellMalformedFromImpossible) {
    int code = 0;
    EXPECT_THAT(runBinary("frames 1\nbogus\n", code), HasSubstr("line 2"));
    EXPECT_EQ(code, 2);
    runBinary("load Game\nset Nowhere GameObject.active true\n", code);
    EXPECT_EQ(code, 3);
    // A script without commands is valid and succeeds.
    runBinary("# nothing but a comment\n", code);
    EXPECT_EQ(code, 0);
}

}  // namespace
