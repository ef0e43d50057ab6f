#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "platform/app/command_line.hpp"
#include "platform/app/window_desktop.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::HasSubstr;

namespace {

TEST(CommandLineDesktop, VersionHelpAndKeepOpen) {
    EXPECT_TRUE(parseCommandLine({"--version"}).version);
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
    const CommandLine stay = parseCommandLine({"--script", "s.txt", "--keep-open"});
    EXPECT_TRUE(stay.keepOpen);
    EXPECT_FALSE(stay.headless);
    EXPECT_FALSE(parseCommandLine({"--script", "s.txt"}).keepOpen);
    // Keeping a window open needs a window and a script that would otherwise end it.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--keep-open"}, {"--headless", "--script", "s.txt", "--keep-open"}})
        EXPECT_THROW(parseCommandLine(bad), std::invalid_argument) << bad.size();
    const std::string usage = commandLineUsage();
    // --script stands on its own line, not only as a companion of --headless.
    EXPECT_THAT(usage, HasSubstr("\n  --script FILE "));
    EXPECT_THAT(usage, HasSubstr("--keep-open"));
    EXPECT_THAT(usage, HasSubstr("--version"));
}

TEST(WindowFocus, GoingAwayCallsTheBackgroundHookAndComingBackDoesNot) {
    TestWorld world{"core"};
    int calls = 0;
    Application app;
    app.onBackground = [&calls](World&) { ++calls; };
    struct Case {
        SDL_WindowEventID id;
        int calls;
    };
    for (const Case c :
         {Case{SDL_WINDOWEVENT_FOCUS_LOST, 1}, Case{SDL_WINDOWEVENT_MINIMIZED, 1}, Case{SDL_WINDOWEVENT_HIDDEN, 1},
          Case{SDL_WINDOWEVENT_FOCUS_GAINED, 0}, Case{SDL_WINDOWEVENT_RESTORED, 0}, Case{SDL_WINDOWEVENT_SHOWN, 0},
          Case{SDL_WINDOWEVENT_MAXIMIZED, 0}, Case{SDL_WINDOWEVENT_CLOSE, 0}}) {
        calls = 0;
        SDL_WindowEvent e{};
        e.type = SDL_WINDOWEVENT;
        e.event = static_cast<Uint8>(c.id);
        handleWindowFocus(e, *world, app);
        EXPECT_EQ(calls, c.calls) << "window event " << static_cast<int>(c.id);
    }
    // An application without the hook is fine too.
    SDL_WindowEvent lost{};
    lost.event = SDL_WINDOWEVENT_FOCUS_LOST;
    handleWindowFocus(lost, *world, Application{});
}

SDL_KeyboardEvent keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_KeyboardEvent k{};
    k.type = SDL_KEYDOWN;
    k.state = SDL_PRESSED;
    k.repeat = repeat ? 1 : 0;
    k.keysym.sym = sym;
    k.keysym.mod = mod;
    return k;
}

// --- on a display ------------------------------------------------------------------------------------------

TEST(DisplayDesktopWindow, F11AndAltEnterToggleFullScreenAndOtherKeysPassToTheGame) {
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("desktop test", 0, 0, 320, 200, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto full = [window] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; };
    struct Case {
        const char* what;
        SDL_KeyboardEvent key;
        bool taken;
        bool fullAfter;
    };
    for (const Case& c :
         {Case{"F11", keyDown(SDLK_F11), true, true}, Case{"F11 held", keyDown(SDLK_F11, KMOD_NONE, true), true, true},
          Case{"Return", keyDown(SDLK_RETURN), false, true},
          Case{"Alt+Enter", keyDown(SDLK_RETURN, KMOD_LALT), true, false},
          Case{"a letter", keyDown(SDLK_a), false, false},
          Case{"Alt+keypad Enter", keyDown(SDLK_KP_ENTER, KMOD_RALT), true, true},
          Case{"F11 again", keyDown(SDLK_F11), true, false}}) {
        EXPECT_EQ(handleFullscreenKey(window, c.key), c.taken) << c.what;
        EXPECT_EQ(full(), c.fullAfter) << c.what;
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int runGame(const std::string& arguments, std::string& output, const std::string& environment = "") {
    const std::string command = environment + "timeout 120 " + WORDHOLD_BINARY + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a window as headless: the script starts once the boot scene has handed over to the menu, so its own
// first load is not undone, and the game ends with the script.
TEST(DisplayWindowRunner, AScriptStartsAfterTheBootAndEndsTheGame) {
    if (!SDL_getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchDirectory dir;
    const auto script = dir.path() / "script.txt";
    // Only the game scene has a game screen (the menu would fail the command). Whether it is paused is not
    // asked: other tests' windows on the same display may take the focus, which pauses it.
    std::ofstream(script) << "load Game\nframes 5\nexpect @UserInterface UserInterface.onLoseScreen false\n";
    for (const std::string mode : {"--headless ", ""}) {
        std::string output;
        EXPECT_EQ(runGame(mode + "--window 320x200 --data-dir " + dir.path().string() + " --script " + script.string(),
                          output),
                  0)
            << mode << output;
    }
}

// Whatever the machine's sound: the sound library's own lines stay out of the terminal, and the game says
// at most once that it plays silent.
TEST(DisplayWindowRunner, TheSoundLibraryKeepsQuiet) {
    if (!SDL_getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchDirectory dir;
    std::string output;
    ASSERT_EQ(runGame("--window 320x200 --data-dir " + dir.path().string() + " --screenshot " +
                          (dir.path() / "shot.png").string() + " --frames 2",
                      output, "SDL_AUDIODRIVER=alsa "),
              0)
        << output;
    EXPECT_THAT(output, ::testing::Not(HasSubstr("ALSA lib")));
    std::size_t silent = 0;
    for (std::size_t at = output.find("no sound device"); at != std::string::npos;
         at = output.find("no sound device", at + 1))
        ++silent;
    EXPECT_LE(silent, 1u) << output;
}

TEST(GameBinary, VersionAndHelp) {
    std::string version;
    EXPECT_EQ(runGame("--version", version), 0);
    EXPECT_THAT(version, ::testing::MatchesRegex("Wordhold [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    std::string help;
    EXPECT_EQ(runGame("--help", help), 0);
    EXPECT_THAT(help, HasSubstr("--keep-open"));
}

}  // namespace
