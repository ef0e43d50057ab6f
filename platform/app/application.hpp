#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/command_line.hpp"

namespace wh {

class ScriptDriver;
class World;

// What a game hands the engine: its name, its component types, its script commands and its achievements.
struct Application {
    std::string name = "game";  // for --version and the window's title
    std::string version;
    std::string windowIcon;  // a resource path of a PNG, e.g. "icons/wordhold-128"; empty: the system's
    std::vector<std::string> achievementIds;
    std::function<void(World&)> registerTypes;
    std::function<void(ScriptDriver&)> registerCommands;
    // The scenes that the build list must hold, the boot scene first; checked before the first load.
    // Each scene then checks everything it names when it loads.
    std::vector<std::string> requiredScenes;
    // Called between frames when the window loses focus or is minimised, as a phone app is told when it
    // goes to the background. A game that pauses itself then does it here.
    std::function<void(World&)> onBackground;
    // Why a replay's game part cannot be raced as today's ghost, or nullopt.
    std::function<std::optional<std::string>(const nlohmann::json& game)> checkGhost;
};

// The folder that holds build.json and the scene files, beside the executable when installed or built.
std::filesystem::path findSceneRoot(const std::filesystem::path& executable);
std::filesystem::path executablePath(const char* argv0);

// A world with the engine's and the game's types registered, not yet booted.
std::unique_ptr<World> createWorld(const Application& app, const CommandLine& options,
                                   const std::filesystem::path& executable, const std::filesystem::path& dataDirectory,
                                   const std::string& systemLanguage);
// Loads build index 0 (the boot scene). Returns false, with the reason in the log, when it fails.
bool boot(World& world);
// Runs frames until the boot scene has handed over to the next scene (at least one frame, and no more than
// a few seconds of them), so that a script starts on the scene a player would meet, in a window as headless.
void runUntilBootHandsOver(World& world, const std::function<void(World&)>& frame);

// The whole program: parses the command line and runs the window or a headless script.
int runApplication(int argc, char** argv, const Application& app);

}  // namespace wh
