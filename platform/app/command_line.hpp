#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wh {

struct CommandLine {
    bool headless = false;
    std::string script;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    float dpi = 0;               // 0: the display's own
    std::string systemLanguage;  // empty: from the environment (or "en" for scripts)
    std::string dataDirectory;   // empty: the user's data directory (or a fresh one for scripts)
    std::optional<std::uint64_t> seed;
    bool signedOut = false;
    std::string screenshot;
    int frames = 0;
    bool keepOpen = false;  // a window's script: play on when the script ends
    bool help = false;
    bool version = false;
    // For the typist: replays, the daily game's ghost and word lists of one's own.
    std::string replay;  // play this recorded run back
    std::string record;  // keep this run's recording in this file when it ends
    std::string wordsDirectory;
    std::string ghost;
    std::string today;  // YYYY-MM-DD, UTC; empty: the system clock's
};

// Throws std::invalid_argument with a message for the user on a bad option.
CommandLine parseCommandLine(const std::vector<std::string>& args);
const char* commandLineUsage();

}  // namespace wh
