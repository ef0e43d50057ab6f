#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/application.hpp"
#include "platform/app/replay.hpp"

namespace wh {

class World;

// A folder of its own, removed afterwards.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A recorded run made ready to play: its files laid out in a folder of their own (so a replay never
// writes to the player's history), and the options it was recorded with.
struct ReplaySetup {
    Replay replay;
    std::unique_ptr<TemporaryFolder> folder;
    CommandLine options;
    std::filesystem::path dataDirectory;
};

// Throws std::runtime_error with a message for the player when the file cannot be played here.
ReplaySetup prepareReplay(const Application& app, const CommandLine& options);
// For a runner: the replay the command line names set up in `replay` (nothing when it names none). False
// when it cannot be played, after one line on stderr saying why: the runner then ends with exit code 2.
bool prepareReplayOrSay(const Application& app, const CommandLine& given, std::optional<ReplaySetup>& replay);
// The recorded screen and the player; call between createWorld() and boot().
// `onBackground` is called where the recorded run went to the background.
void startReplay(World& world, ReplaySetup& setup, std::function<void(World&)> onBackground = {});

// The run so far, as a replay file (for --record); returns why it failed, or nullopt.
std::optional<std::string> writeRecording(World& world, const std::filesystem::path& file);

// Refuses a ghost that cannot race today's game: the message, or nullopt when it can.
std::optional<std::string> refuseGhost(const Application& app, const CommandLine& options, const std::string& today);

}  // namespace wh
